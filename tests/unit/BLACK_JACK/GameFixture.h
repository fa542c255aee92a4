#pragma once
// A rules object on a manual clock with a fixed-seed random source and no queued shoes.
#include "BLACK_JACK/CBlackJackGame.h"
#include "engine/core/Clock.h"
#include "frame/CRandomUtil.h"

#include <optional>

#include <gtest/gtest.h>

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FreshRandom();
        CRandomUtil::Testing::Seed(12345);
        BLACK_JACK::CBlackJackGame::ClearNextShoes();
        SetMillisecond(100);
    }
    void TearDown() override {
        mRandom.reset();
        BLACK_JACK::CBlackJackGame::ClearNextShoes();
    }
    // The random source as a new process finds it: not seeded.
    void FreshRandom() {
        mRandom.reset();
        mRandom.emplace();
    }
    void SetMillisecond(int millisecond) {
        mClock.SetTicks(engine::Clock::TicksOf(2026, 5, 1, 20, 0, 10, millisecond));
    }
    // A round dealt from a shoe that starts with these cards.
    void DealFrom(BLACK_JACK::CBlackJackGame::CardList shoeStart) {
        BLACK_JACK::CBlackJackGame::SetNextShoe(std::move(shoeStart));
        mGame.InitCardList();
        mGame.StartGame();
    }

    std::optional<CRandomUtil::Owner> mRandom;
    engine::ManualClock mClock;
    engine::ScopedClock mScoped{mClock};
    BLACK_JACK::CBlackJackGame mGame;
};
