#include "engine/platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

const FileSystem::Calls kSystemCalls{
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};
const FileSystem::Calls* calls = &kSystemCalls;
std::string heldInMemory; // with a trailing '/'; empty: none
std::function<void()> heldWriteBack;
// The files written under heldInMemory since the last flush, their latest bytes.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> heldWrites;

std::string Describe(std::string_view step, const std::string& path, int err) {
    return std::string(step) + " " + path + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::string ParentOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Opens a new, exclusive temporary file next to path. The name carries the pid and a counter so two
// writers never share one; O_EXCL skips a name that a killed process with the same pid left behind.
int OpenTemp(const std::string& path, std::string& tempPath, int& err) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + std::string(kTempMarker) + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1));
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            return fd;
        err = errno;
        if (err != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err) {
    while (size > 0) {
        ssize_t n = calls->write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    int err = 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Describe("cannot open", path, errno));
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size(), err)) {
        calls->close(fd);
        SetError(error, Describe("cannot write", path, err));
        return false;
    }
    if (calls->close(fd) != 0) {
        SetError(error, Describe("cannot close", path, errno));
        return false;
    }
    return true;
}

std::vector<std::uint8_t>* HeldWrite(const std::string& path) {
    for (auto& [held, bytes] : heldWrites)
        if (held == path)
            return &bytes;
    return nullptr;
}
} // namespace

bool FileSystem::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::int64_t> FileSystem::FileLength(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadFile(const std::string& path, std::error_code* error,
                                                              std::uint64_t maxBytes) {
    auto fail = [error](int err) -> std::optional<std::vector<std::uint8_t>> {
        if (error)
            *error = std::error_code(err, std::generic_category());
        return std::nullopt;
    };
    if (const std::vector<std::uint8_t>* held = HeldWrite(path))
        return held->size() <= maxBytes ? std::optional(*held) : fail(EFBIG);
    // Sockets cannot even be opened: tell them, like every other kind that is not a file, by their type.
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(EINVAL);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(EINVAL);
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(EFBIG);
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            return fail(err);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    if (error)
        error->clear();
    return bytes;
}

void FileSystem::SetHeldInMemory(std::string folder, std::function<void()> writeBack) {
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    heldInMemory = std::move(folder);
    heldWriteBack = std::move(writeBack);
    heldWrites.clear();
}

std::optional<std::string> FileSystem::FlushHeldInMemory() {
    std::optional<std::string> failure;
    for (const auto& [path, bytes] : heldWrites)
        if (std::string error; !WriteInPlace(path, bytes, &error) && !failure)
            failure = error;
    heldWrites.clear();
    return failure;
}

bool FileSystem::WriteFileAtomic(const std::string& linkPath, std::span<const std::uint8_t> bytes,
                                 std::string* error) {
    if (!heldInMemory.empty() && linkPath.starts_with(heldInMemory)) {
        if (std::vector<std::uint8_t>* held = HeldWrite(linkPath))
            held->assign(bytes.begin(), bytes.end());
        else
            heldWrites.emplace_back(linkPath, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (heldWriteBack)
            heldWriteBack();
        return true;
    }
    // Renaming over a symlink would replace the link and leave its target stale for ever after.
    const std::string path = ResolveLinks(linkPath);
    std::string tempPath;
    int err = 0;
    int fd = OpenTemp(path, tempPath, err);
    if (fd < 0) {
        SetError(error, Describe("cannot create a temporary file for", path, err));
        return false;
    }
    auto abandon = [&](const std::string& step) {
        SetError(error, Describe(step, tempPath, err));
        ::unlink(tempPath.c_str());
        return false;
    };
    if (!WriteAll(fd, bytes.data(), bytes.size(), err)) {
        calls->close(fd);
        return abandon("cannot write");
    }
    // Without the fsync, a crash of the machine after the rename could leave the new name pointing at
    // blocks that never reached the disk.
    if (calls->fsync(fd) != 0) {
        err = errno;
        calls->close(fd);
        return abandon("cannot fsync");
    }
    // close can report a deferred write error (network file systems); a file that failed here is not
    // one to rename over the good one.
    if (calls->close(fd) != 0) {
        err = errno;
        return abandon("cannot close");
    }
    if (calls->rename(tempPath.c_str(), path.c_str()) != 0) {
        err = errno;
        SetError(error, Describe("cannot rename " + tempPath + " over", path, err));
        ::unlink(tempPath.c_str());
        return false;
    }
    // The rename lives in the folder; fsync it so the new entry itself survives a crash of the machine.
    // Some file systems cannot fsync a folder (EINVAL): the file is in place, which is all they offer.
    std::string folder = ParentOf(path);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        SetError(error, Describe("cannot open folder", folder, errno));
        return false;
    }
    if (calls->fsync(dirFd) != 0 && errno != EINVAL) {
        err = errno;
        calls->close(dirFd);
        SetError(error, Describe("cannot fsync folder", folder, err));
        return false;
    }
    calls->close(dirFd);
    return true;
}

bool FileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteFileAtomic(
        path,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        error);
}

int FileSystem::RemoveAtomicLeftovers(const std::string& linkPath) {
    namespace fs = std::filesystem;
    const std::string path = ResolveLinks(linkPath);
    const std::string prefix = fs::path(path).filename().string() + std::string(kTempMarker);
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(ParentOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && it->is_regular_file(ec) && fs::remove(it->path(), ec))
            ++removed;
    }
    return removed;
}

std::string FileSystem::ResolveLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p = path;
    // The kernel's own limit on links followed in one lookup; a longer chain is a loop.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

bool FileSystem::IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::CreateDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        SetError(error, "cannot create folder " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool FileSystem::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, "cannot rename " + from + " to " + to + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

const FileSystem::Calls& FileSystem::SystemCalls() {
    return kSystemCalls;
}

void FileSystem::SetCalls(const Calls* c) {
    calls = c ? c : &kSystemCalls;
}

} // namespace engine
