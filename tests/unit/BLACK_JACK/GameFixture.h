#pragma once
// A rules object on a manual clock with a fixed-seed random source and no queued shoes.
#include "BLACK_JACK/CBlackJackGame.h"
#include "engine/core/Clock.h"
#include "frame/CRandomUtil.h"

#include <gtest/gtest.h>

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CRandomUtil::Testing::Reset();
        CRandomUtil::Testing::Seed(12345);
        BLACK_JACK::CBlackJackGame::ClearNextShoes();
        SetMillisecond(100);
    }
    void TearDown() override {
        CRandomUtil::Testing::Reset();
        BLACK_JACK::CBlackJackGame::ClearNextShoes();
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

    engine::ManualClock mClock;
    engine::ScopedClock mScoped{mClock};
    BLACK_JACK::CBlackJackGame mGame;
};
