#pragma once
// A fresh user data store per test: a settings store in its own folder, a key text resource the test
// chooses (or none), a new-process CUserData and a seeded random source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "G_UTIL/CTextResource.h"
#include "engine/store/SettingsStore.h"
#include "frame/CRandomUtil.h"
#include "services/CUserData.h"
#include "support/TestDir.h"

namespace services_test {

// 32 bytes: AES-256. Test keys only; the game's key is a build setting.
inline std::string TestKey(char fill = 'k') {
    return std::string(32, fill);
}

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        NewProcess();
        mTestDir = std::make_unique<testing_support::TestDir>("services");
        mDir = mTestDir->Path();
        SetKinfo(TestKey());
        mPreviousReader = G_UTIL::CTextResource::SetReader([this](const std::string& path) {
            std::optional<std::vector<uint8_t>> bytes;
            if (path == "kinfo" && mKinfo)
                bytes.emplace(mKinfo->begin(), mKinfo->end());
            return bytes;
        });
        OpenStore();
    }
    void TearDown() override {
        engine::SettingsStore::SetCurrent(nullptr);
        mStore.reset();
        G_UTIL::CTextResource::SetReader(mPreviousReader);
        mUserData.reset();
        mRandom.reset();
        mTestDir.reset();
    }

    void SetKinfo(std::optional<std::string> text) { mKinfo = std::move(text); }
    // (Re)opens the settings store from disk, as a new process would.
    void OpenStore() {
        engine::SettingsStore::SetCurrent(nullptr);
        mStore.reset(); // the old process is gone before the new one locks the folder
        mStore = std::make_unique<engine::SettingsStore>(mDir.string());
        engine::SettingsStore::SetCurrent(mStore.get());
    }
    // A new process: fresh store object, fresh user data, another random seed; then Init and Load.
    CUserData& Restart(uint32_t seed) {
        OpenStore();
        NewProcess();
        CRandomUtil::Testing::Seed(seed);
        CUserData& u = CUserData::GetInstance().Init();
        u.Load();
        return u;
    }
    // The process is gone: its store (and its lock on the folder) with it.
    // What a new process starts with: fresh user data and an unseeded random source.
    void NewProcess() {
        mUserData.reset();
        mRandom.reset();
        mRandom.emplace();
        mUserData.emplace();
    }
    // Fresh user data only (the random source goes on).
    void NewUserData() {
        mUserData.reset();
        mUserData.emplace();
    }
    void CloseStore() {
        engine::SettingsStore::SetCurrent(nullptr);
        mStore.reset();
    }
    const std::filesystem::path& Dir() const { return mDir; }
    std::string SettingsFile() const {
        std::ifstream in(mDir / "settings.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool SettingsFileExists() const { return std::filesystem::exists(mDir / "settings.json"); }

    engine::SettingsStore& Store() { return *mStore; }

private:
    std::unique_ptr<testing_support::TestDir> mTestDir;
    std::filesystem::path mDir;
    std::unique_ptr<engine::SettingsStore> mStore;
    std::optional<CRandomUtil::Owner> mRandom;
    std::optional<CUserData::Owner> mUserData;
    std::optional<std::string> mKinfo;
    G_UTIL::CTextResource::Reader mPreviousReader;
};

} // namespace services_test
