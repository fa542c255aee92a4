#pragma once
// A tiny file-system service: existence, length, whole-file reads, and the crash-safe write that every
// save goes through. Errors come back to the caller (as an error code or a text), which decides what
// to log.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/types.h>

namespace engine {

class FileSystem {
public:
    // True if anything (file, folder, ...) is at path.
    static bool Exists(const std::string& path);
    // Size in bytes of the regular file at path; none if it is missing or not a regular file.
    static std::optional<std::int64_t> FileLength(const std::string& path);
    // The whole file; none on failure, with the cause in *error if given (no_such_file_or_directory
    // for a missing file, so callers can tell "absent" from "unreadable"). Only regular files are read
    // (a symlink is followed): anything else (a FIFO, a device, a socket, a folder) fails at once, without
    // blocking, with invalid_argument. A file longer than maxBytes is not read: file_too_large.
    static std::optional<std::vector<std::uint8_t>>
    ReadFile(const std::string& path, std::error_code* error = nullptr,
             std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

    // Replaces the file at path with bytes so that a reader, even after the writer was killed at any
    // moment, sees either the old file or the new one, never a part: a temporary file in the same
    // folder, fsync, checked close, rename over path, fsync of the folder. On failure path is left as
    // it was, the temporary file is removed and *error (if given) says which step failed and why.
    // A symlink at path is followed: its target is replaced, crash-safely, and the link stays.
    static bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::string* error = nullptr);
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                                std::string* error = nullptr);
    // A folder held in memory and written back whole by the platform after the frame (the browser's
    // IndexedDB folder, web/pre.js): no reader sees it while a write runs, and the write-back copies whole
    // files in one transaction, so there WriteFileAtomic only keeps the bytes and asks for the write-back
    // (writeBack), and FlushHeldInMemory, which the write-back calls first, writes them in place. The
    // temporary file, the fsyncs and the rename are no safer there and cost a phone's frame. ReadFile
    // reads a kept file's bytes. Empty folder (the default): none. Only the platform's start sets it.
    static void SetHeldInMemory(std::string folder, std::function<void()> writeBack = {});
    // Writes the kept files in place; the reason of the first that failed, none when all were written.
    static std::optional<std::string> FlushHeldInMemory();
    // Removes temporary files that a killed WriteFileAtomic(path, ...) left behind; returns how many.
    // Call only when no other writer of path is running.
    static int RemoveAtomicLeftovers(const std::string& path);

    // The path a write to path replaces: path itself, or the end of the chain of symlinks at it (also a
    // dangling one). Relative link targets are taken from the link's folder.
    static std::string ResolveLinks(const std::string& path);
    // True if path is a regular file (following symlinks).
    static bool IsRegularFile(const std::string& path);

    // Creates the folder and its parents (true if it exists already).
    static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
    // rename(2): atomically replaces to if it exists.
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

    // The system calls WriteFileAtomic makes, replaceable so a test can record their order (a write that
    // renames before its fsync is crash-safe only by luck) or make one of them fail. fd is the file's for
    // write and fsync of the file, the folder's for the folder's fsync.
    struct Calls {
        ssize_t (*write)(int fd, const void* data, std::size_t size);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
    };
    // The system's own calls.
    static const Calls& SystemCalls();
    // Installs calls (not owned; nullptr restores the system's). Tests only: not thread-safe.
    static void SetCalls(const Calls* calls);
};

} // namespace engine
