// The order of the system calls behind every save: the bytes are written and flushed to the disk before
// the rename makes them the file, and the folder is flushed after it. A save that renames first survives
// a killed process but not a crash of the machine, which no kill test sees: only the order shows it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/store/SettingsStore.h"
#include "unit/engine_store/StoreTestDir.h"

namespace {
using engine::FileSystem;

std::vector<std::string> calls;
int fileFd = -1; // the descriptor the bytes went to
int failFsyncs = 0;

std::string Who(int fd) {
    return fd == fileFd ? "file" : "folder";
}

const FileSystem::Calls kRecording{
    [](int fd, const void* data, std::size_t size) {
        fileFd = fd;
        calls.push_back("write");
        return FileSystem::SystemCalls().write(fd, data, size);
    },
    [](int fd) {
        calls.push_back("fsync " + Who(fd));
        if (failFsyncs > 0) {
            --failFsyncs;
            errno = EIO;
            return -1;
        }
        return FileSystem::SystemCalls().fsync(fd);
    },
    [](int fd) {
        calls.push_back("close " + Who(fd));
        if (fd == fileFd)
            fileFd = -1; // the folder may get the same number next
        return FileSystem::SystemCalls().close(fd);
    },
    [](const char* from, const char* to) {
        calls.push_back("rename");
        return FileSystem::SystemCalls().rename(from, to);
    },
};

class AtomicWriteOrderTest : public store_test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        calls.clear();
        fileFd = -1;
        failFsyncs = 0;
        FileSystem::SetCalls(&kRecording);
    }
    void TearDown() override {
        FileSystem::SetCalls(nullptr);
        TempDirTest::TearDown();
    }
};

TEST_F(AtomicWriteOrderTest, WriteThenFsyncThenCloseThenRenameThenFsyncOfTheFolder) {
    const std::vector<std::string> want = {"write",  "fsync file",   "close file",
                                           "rename", "fsync folder", "close folder"};
    ASSERT_TRUE(FileSystem::WriteFileAtomic(SettingsPath(), std::string_view("{}\n")));
    EXPECT_EQ(calls, want);
    // A settings store's save goes the same way.
    engine::SettingsStore store(Dir());
    calls.clear();
    ASSERT_TRUE(store.SetString("uc", "x"));
    EXPECT_EQ(calls, want);
}

TEST_F(AtomicWriteOrderTest, AFailedFsyncRenamesNothingAndKeepsTheOldFile) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(SettingsPath(), std::string_view("old")));
    calls.clear();
    failFsyncs = 1;
    std::string error;
    EXPECT_FALSE(FileSystem::WriteFileAtomic(SettingsPath(), std::string_view("new"), &error));
    EXPECT_NE(error.find("cannot fsync"), std::string::npos) << error;
    EXPECT_EQ(calls, (std::vector<std::string>{"write", "fsync file", "close file"}));
    EXPECT_EQ(store_test::ReadRaw(SettingsPath()), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.json"}) << "no temporary file left";
}

// In a folder the platform holds in memory and writes back whole (the browser's), a save is kept and
// the write-back asked for; the write-back's flush writes it in place: nothing there is safer for the
// temporary file, the fsyncs and the rename. Elsewhere nothing changes.
TEST_F(AtomicWriteOrderTest, AFolderHeldInMemoryIsWrittenInPlaceByTheWriteBack) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(SettingsPath(), std::string_view("old and longer")));
    int asked = 0;
    FileSystem::SetHeldInMemory(Dir(), [&asked] { ++asked; });
    calls.clear();
    const bool kept = FileSystem::WriteFileAtomic(SettingsPath(), std::string_view("newer")) &&
                      FileSystem::WriteFileAtomic(SettingsPath(), std::string_view("new"));
    const std::vector<std::string> keeping = calls;
    const auto read = FileSystem::ReadFile(SettingsPath());
    const std::string onDisk = store_test::ReadRaw(SettingsPath());
    const std::optional<std::string> flushed = FileSystem::FlushHeldInMemory();
    const std::vector<std::string> flushing = calls;
    calls.clear();
    const std::string elsewhere = Dir() + "-not-held";
    const bool other = FileSystem::CreateDirectories(elsewhere) &&
                       FileSystem::WriteFileAtomic(elsewhere + "/settings.json", std::string_view("x"));
    FileSystem::SetHeldInMemory("");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(keeping.empty()) << "nothing written in the frame";
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), "new") << "a read finds the kept bytes";
    EXPECT_EQ(onDisk, "old and longer");
    EXPECT_FALSE(flushed.has_value()) << flushed.value_or("");
    EXPECT_EQ(flushing, (std::vector<std::string>{"write", "close file"})) << "the latest bytes, once";
    EXPECT_EQ(store_test::ReadRaw(SettingsPath()), "new") << "truncated, not overwritten in part";
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.json"});
    ASSERT_TRUE(other);
    EXPECT_EQ(calls.size(), 6u) << "a folder beside it is written crash-safely as before";
    std::filesystem::remove_all(elsewhere);
}

} // namespace
