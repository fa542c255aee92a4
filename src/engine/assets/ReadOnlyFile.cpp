/*
 * Serves reads at explicit offsets from a descriptor held for the object's lifetime. The size is
 * taken once at opening and bounds each read; an mFd of -1 marks a file that did not open or is
 * not a regular one, and makes reads fail.
 */
#include "engine/assets/ReadOnlyFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& file)
    : mFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (mFd >= 0 && ::fstat(mFd, &st) == 0 && S_ISREG(st.st_mode)) {
        mSize = static_cast<uint64_t>(st.st_size);
    } else if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
}

ReadOnlyFile::~ReadOnlyFile() {
    if (mFd >= 0)
        ::close(mFd);
}

bool ReadOnlyFile::Read(uint64_t at, unsigned char* out, size_t n) const {
    // at is checked first, so mSize - at cannot wrap.
    if (mFd < 0 || at > mSize || n > mSize - at)
        return false;
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(mFd, out + done, n - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file now ends before mSize.
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool ReadOnlyFile::ReadAll(std::vector<uint8_t>& bytes) const {
    if (mFd < 0 || mSize >= (uint64_t{1} << 30))
        return false;
    bytes.resize(static_cast<size_t>(mSize));
    return Read(0, bytes.data(), bytes.size());
}

} // namespace engine
