#pragma once
// A regular file opened for reading with plain positioned reads, without a stream's buffer and locale:
// loading a scene looks at the headers of a few hundred sprite files, and the backend reads whole sprite
// files into one buffer it keeps. Not open for anything but a regular file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& file);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return mFd >= 0; }
    uint64_t Size() const { return mSize; }
    // Exactly `n` bytes from `at`, or false.
    bool Read(uint64_t at, unsigned char* out, size_t n) const;
    // The whole file into `bytes` (resized to it, keeping its capacity), or false.
    bool ReadAll(std::vector<uint8_t>& bytes) const;

private:
    int mFd = -1;
    uint64_t mSize = 0;
};

} // namespace engine
