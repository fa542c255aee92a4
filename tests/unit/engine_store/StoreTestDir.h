/*
 * Derived fixtures get their folder from SetUp and lose it in TearDown, so an override calls the
 * base SetUp before it uses a path and the base TearDown last. WriteRaw and ReadRaw go around the
 * store to plant or inspect exact bytes.
 */
#pragma once
// A fresh folder per test under the build tree, removed afterwards, plus small file helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/TestDir.h"

#include <unistd.h>

namespace store_test {

inline void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
inline std::string ReadRaw(const std::string& path) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        mTestDir = std::make_unique<testing_support::TestDir>("engine_store");
        mDir = mTestDir->Path();
    }
    void TearDown() override { mTestDir.reset(); }

    std::string Dir() const { return mDir.string(); }
    std::string SettingsPath() const { return (mDir / "settings.json").string(); }

    // Names in the test folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(mDir))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<testing_support::TestDir> mTestDir;
    std::filesystem::path mDir;
};

} // namespace store_test
