#pragma once
// While one lives, every file write fails as on a full disk (ENOSPC), through the file system's seam.
#include <cerrno>
#include <cstddef>

#include "engine/platform/FileSystem.h"

namespace testing_support {

class FullDisk {
public:
    FullDisk() {
        mCalls = engine::FileSystem::SystemCalls();
        mCalls.write = [](int, const void*, std::size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        engine::FileSystem::SetCalls(&mCalls);
    }
    ~FullDisk() { engine::FileSystem::SetCalls(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    engine::FileSystem::Calls mCalls{};
};

} // namespace testing_support
