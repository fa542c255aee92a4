#pragma once
// A fresh folder for the running test (named after it and the process), removed when the test ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testing_support {

class TestDir {
public:
    explicit TestDir(const std::string& group) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        mPath = std::filesystem::path(TABLORA_BINARY_DIR) / "test-tmp" / group /
                (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TestDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace testing_support
