// A forked writer saves the store in a tight loop and is killed with SIGKILL at random moments; after every
// kill the file must read back whole, holding the last write the writer reported done or the one it was
// in the middle of (its rename may have landed just before the kill), and keep the key it never touched.
#include "StoreTestDir.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SettingsStore;

constexpr int kKills = 250;
constexpr auto kTimeBudget = std::chrono::seconds(18);

// Varying lengths (a few hundred bytes to several kilobytes) so a torn file cannot pass for a whole one.
std::string Record(std::int64_t n) {
    return std::to_string(n) + ":" +
           std::string(static_cast<std::size_t>(100 + (n * 7919) % 6000), static_cast<char>('a' + n % 26));
}

// The number in a record, or -1 if the text is not exactly a record.
std::int64_t ParseRecord(const std::string& text) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        return -1;
    std::int64_t n = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        n = n * 10 + (text[i] - '0');
    }
    return Record(n) == text ? n : -1;
}

[[noreturn]] void RunWriter(const std::string& dir, int reportFd) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    SettingsStore store(dir);
    std::int64_t n = ParseRecord(store.GetString("rec"));
    if (n < 0)
        ::_exit(3);
    for (;;) {
        ++n;
        if (!store.SetString("rec", Record(n)))
            ::_exit(2);
        // One write(2) of 8 bytes to a pipe is atomic, so the parent never reads half a number.
        if (::write(reportFd, &n, sizeof n) != sizeof n)
            ::_exit(4);
    }
}

class SettingsStoreKillTest : public store_test::TempDirTest {};

TEST_F(SettingsStoreKillTest, SigkillDuringWritesNeverLeavesADamagedFile) {
    std::int64_t previous = 9;
    // How long one save takes in this build (debug and sanitizer builds are several times slower), so
    // that the kill moments spread over whole writes whatever the build.
    std::int64_t writeUs = 1;
    {
        SettingsStore store(Dir());
        ASSERT_TRUE(store.SetString("fixed", "kept"));
        const auto t0 = std::chrono::steady_clock::now();
        for (std::int64_t i = 0; i <= previous; ++i)
            ASSERT_TRUE(store.SetString("rec", Record(i)));
        const auto elapsed = std::chrono::steady_clock::now() - t0;
        writeUs = std::max<std::int64_t>(
            1, std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / (previous + 1));
    }
    const unsigned seed = std::random_device{}();
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Let the writer finish 0 to 3 writes (0: it may still be starting up), then kill it somewhere within
    // the next two writes.
    std::uniform_int_distribution<int> writesFirst(0, 3);
    std::uniform_int_distribution<std::int64_t> jitterUs(0, 2 * writeUs);

    const auto start = std::chrono::steady_clock::now();
    int kills = 0, failures = 0, midWrite = 0, renamedUnreported = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget; ++kills) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(Dir(), fds[1]);
        }
        ::close(fds[1]);
        std::int64_t reported = previous, value = 0;
        for (int seen = 0, target = writesFirst(rng); seen < target; ++seen) {
            pollfd ready{fds[0], POLLIN, 0};
            if (::poll(&ready, 1, 5000) <= 0 || ::read(fds[0], &value, sizeof value) != sizeof value)
                break; // the writer died or hangs: the status check below reports it
            reported = value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(jitterUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        while (::read(fds[0], &value, sizeof value) == sizeof value)
            reported = value;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;

        for (const auto& name : Entries())
            midWrite += name.find(".tmp-") != std::string::npos;

        engine::LogCapture log; // the reader reports the leftover it removes; not a failure
        SettingsStore reread(Dir());
        const std::int64_t n = ParseRecord(reread.GetString("rec"));
        const bool ok = reread.GetLoadState() == SettingsStore::LoadState::Loaded &&
                        reread.GetString("fixed") == "kept" && (n == reported || n == reported + 1);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "after kill " << kills << ": state " << static_cast<int>(reread.GetLoadState())
                          << ", record " << n << ", last reported " << reported;
            // Repair, so the loop goes on and counts every kill that would have lost the save.
            reread.SetString("fixed", "kept");
            reread.SetString("rec", Record(previous));
        }
        renamedUnreported += n == reported + 1;
        previous = n < 0 ? previous : n;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ kill test ] %d kills, %d failures, %d during a write, %d after an unreported rename, "
                "%lld writes, %.1f s\n",
                kills, failures, midWrite, renamedUnreported, static_cast<long long>(previous), seconds);
    EXPECT_GE(kills, 200) << "the time budget ran out";
    EXPECT_EQ(failures, 0);
    // The test proves nothing unless many kills hit a write in progress.
    EXPECT_GE(midWrite, kills / 8);
    // No damaged file was ever set aside, and the last reader removed the last leftover.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"settings.json"}));
}

} // namespace
