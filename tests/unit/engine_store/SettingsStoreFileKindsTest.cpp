// What may sit at the settings path besides a regular file, and a second writer of one data folder.
#include "StoreTestDir.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::SettingsStore;
using LoadState = SettingsStore::LoadState;
using store_test::ReadRaw;
using store_test::WriteRaw;

// A socket file named settings.json in dir (bound by a relative name: socket paths are short).
void MakeSocket(const std::string& dir) {
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the assertion, which returns from the function when it fails.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // copy() writes no terminator; the zeroed addr and the one byte held back from the size leave
    // the name null-terminated.
    std::string("settings.json").copy(addr.sun_path, sizeof addr.sun_path - 1);
    // The result is kept and asserted at the end, so a failed bind still closes the descriptor and
    // restores the directory. Closing a bound socket leaves its entry in the folder, which is what
    // the case needs.
    const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    fs::current_path(cwd);
    ASSERT_EQ(bound, 0);
}

// Each case puts something that is not a regular file at the settings path. Opening it must not block,
// the store starts empty with one clear error, the entry is moved aside untouched (a link still points
// where it did; what it points at is never moved), and the first write puts a regular file in its place.
struct NonRegularCase {
    const char* name;
    std::function<void(const std::string& settingsPath, const std::string& dir)> make;
    fs::file_type asideType; // what settings.json.damaged is afterwards (symlink_status)
};

// GoogleTest finds this by the argument's type and prints the name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const NonRegularCase& c, std::ostream* os) {
    *os << c.name;
}

class NonRegularSettingsTest : public store_test::TempDirTest,
                               public ::testing::WithParamInterface<NonRegularCase> {};

// The inner scope ends the first store before the file is looked at, so reread gets its value from
// the disk and not beside a live writer.
TEST_P(NonRegularSettingsTest, IsReportedWithoutBlockingAndKeptAside) {
    const NonRegularCase& c = GetParam();
    c.make(SettingsPath(), Dir());
    {
        LogCapture log;
        SettingsStore store(Dir()); // a FIFO opened for reading would wait here for ever
        EXPECT_EQ(store.GetLoadState(), LoadState::Damaged);
        EXPECT_TRUE(log.Contains("not a regular file")) << c.name;
        EXPECT_TRUE(store.SetInt("tac", 1));
    }
    // symlink_status does not follow links: a link to a FIFO counts as a symlink here, which shows
    // that the link itself was moved.
    EXPECT_EQ(fs::symlink_status(SettingsPath() + ".damaged").type(), c.asideType);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SettingsPath())));
    // This matters for LinkToDevNull: a move or a rename that followed the link would hit the
    // device itself, which a run as root could really replace.
    EXPECT_TRUE(fs::exists("/dev/null") && fs::is_character_file("/dev/null"));
    SettingsStore reread(Dir());
    EXPECT_EQ(reread.GetLoadState(), LoadState::Loaded);
    EXPECT_EQ(reread.GetInt("tac"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NonRegularSettingsTest,
    ::testing::Values(
        NonRegularCase{
            "Fifo", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
            fs::file_type::fifo},
        NonRegularCase{"Socket", [](const std::string&, const std::string& dir) { MakeSocket(dir); },
                       fs::file_type::socket},
        NonRegularCase{"LinkToFifo",
                       [](const std::string& p, const std::string& dir) {
                           // The link's text is resolved from the folder the link is in, so the
                           // bare name finds the pipe whatever the working directory is.
                           ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
                           fs::create_symlink("pipe", p);
                       },
                       fs::file_type::symlink},
        NonRegularCase{"LinkToDevNull",
                       [](const std::string& p, const std::string&) { fs::create_symlink("/dev/null", p); },
                       fs::file_type::symlink},
        NonRegularCase{"LinkToFolder",
                       [](const std::string& p, const std::string& dir) {
                           fs::create_directory(dir + "/folder");
                           fs::create_symlink(dir + "/folder", p);
                       },
                       fs::file_type::symlink}),
    [](const auto& info) { return std::string(info.param.name); });

class SettingsLinkTest : public store_test::TempDirTest {};

// Two saves go through the link: if the first one swapped the link for a regular file, the target
// would miss the second.
TEST_F(SettingsLinkTest, ALinkIsFollowedAndItsTargetReplacedCrashSafely) {
    fs::create_directory(Dir() + "/real");
    const std::string target = Dir() + "/real/kept.json";
    WriteRaw(target, R"({"tac": 1})");
    fs::create_symlink("real/kept.json", SettingsPath()); // relative to the link's folder
    {
        SettingsStore store(Dir());
        EXPECT_EQ(store.GetInt("tac"), 1);
        EXPECT_TRUE(store.SetString("uc", "saved"));
        EXPECT_TRUE(store.SetString("uc", "saved again"));
    }
    EXPECT_TRUE(fs::is_symlink(SettingsPath())) << "the link stays a link";
    EXPECT_EQ(SettingsStore(Dir()).GetString("uc"), "saved again");
    EXPECT_NE(ReadRaw(target).find("saved again"), std::string::npos) << "the target gets every save";
    // Entries() lists just the top folder, so the subfolder that holds the target needs its own
    // walk.
    for (const auto& e : fs::directory_iterator(Dir() + "/real"))
        EXPECT_EQ(e.path().filename(), "kept.json") << "no temporary file left beside the target";
}

// Unlike a link to a FIFO or a folder, this link leads to a regular file with bad contents. So the
// target is what moves aside, under a name built from its own (target.json.damaged), and the link
// stays to lead to the new file.
TEST_F(SettingsLinkTest, ADamagedTargetIsKeptAsideBesideItselfAndTheLinkKeepsWorking) {
    const std::string target = Dir() + "/target.json";
    WriteRaw(target, "damaged {");
    fs::create_symlink(target, SettingsPath());
    {
        LogCapture log;
        SettingsStore store(Dir());
        EXPECT_EQ(store.GetLoadState(), LoadState::Damaged);
        EXPECT_TRUE(store.SetInt("tac", 1));
    }
    EXPECT_EQ(ReadRaw(target + ".damaged"), "damaged {");
    EXPECT_TRUE(fs::is_symlink(SettingsPath()));
    EXPECT_EQ(SettingsStore(Dir()).GetInt("tac"), 1);
}

class DataFolderLockTest : public store_test::TempDirTest {};

// Both stores live in one process and the second is still refused, so the folder is held per store
// and not per process.
TEST_F(DataFolderLockTest, ASecondWriterOnlyReadsAndNeverRemovesAnotherWritersTemporaryFile) {
    SettingsStore first(Dir());
    ASSERT_TRUE(first.SetInt("tac", 1));
    // A lone store removes files of this shape when it opens. Here the holder of the folder may be
    // about to rename it, and removing it would make that save fail.
    const std::string inProgress = SettingsPath() + ".tmp-99999-0";
    WriteRaw(inProgress, "the first writer is half way through");
    {
        LogCapture log;
        SettingsStore second(Dir());
        EXPECT_TRUE(second.IsHeldElsewhere());
        EXPECT_TRUE(log.Contains("in use by another running instance"));
        EXPECT_EQ(second.GetInt("tac"), 1) << "it still reads";
        EXPECT_FALSE(second.SetInt("tac", 5));
        EXPECT_TRUE(fs::exists(inProgress));
    }
    EXPECT_TRUE(first.SetInt("tac", 2)) << "the first writer is not disturbed";
}

TEST_F(DataFolderLockTest, ALockHeldByAnotherProcessIsSeenAndDroppedWithIt) {
    // The descriptor is opened before the fork, so parent and child share one open file and the
    // flock belongs to that. The parent has to close its copy, or the lock would outlive the
    // child.
    const int fd = ::open(Dir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::flock(fd, LOCK_EX);
        ::pause(); // holds the lock until killed
        ::_exit(0);
    }
    ::close(fd);
    bool seen = false;
    // The child may not have taken the lock yet, so this tries up to 200 times with 10 ms between
    // tries, about two seconds of waiting. Each try uses a new store that is gone before the
    // pause, and the child's LOCK_EX waits for a busy lock instead of failing.
    for (int i = 0; i < 200 && !seen; ++i) {
        LogCapture quiet;
        seen = SettingsStore(Dir()).IsHeldElsewhere();
        if (!seen)
            ::usleep(10'000);
    }
    // EXPECT and not ASSERT: the child must be killed and reaped below even when the lock was
    // never seen.
    EXPECT_TRUE(seen);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned, so the child's descriptor is closed and its lock released; one try is
    // enough.
    SettingsStore after(Dir());
    EXPECT_FALSE(after.IsHeldElsewhere()) << "a dead writer's lock is gone with it";
    EXPECT_TRUE(after.SetInt("tac", 1));
}

} // namespace
