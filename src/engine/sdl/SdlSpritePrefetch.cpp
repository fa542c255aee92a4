#include "engine/sdl/SdlSpritePrefetch.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/ReadOnlyFile.h"

namespace engine {

SdlSpritePrefetch::~SdlSpritePrefetch() {
    Join();
}

void SdlSpritePrefetch::Add(const std::filesystem::path& file, bool half) {
    if (!mHelpers.empty())
        return;
    for (const Job& j : mJobs)
        if (j.half == half && j.file == file)
            return;
    mJobs.push_back(Job{file, half, false, {}});
}

void SdlSpritePrefetch::Start() {
#ifndef __EMSCRIPTEN__
    if (mJobs.empty() || !mHelpers.empty())
        return;
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>({mJobs.size(), kMaxHelpers, cores - 1});
    // Each helper takes the next job not yet taken; the jobs are not touched by anyone else until Join.
    mNext = 0;
    try {
        for (size_t h = 0; h < helpers; ++h)
            mHelpers.emplace_back([this] {
                std::vector<uint8_t> bytes;
                std::string error;
                for (size_t i = mNext.fetch_add(1); i < mJobs.size(); i = mNext.fetch_add(1)) {
                    Job& job = mJobs[i];
                    try {
                        job.decoded =
                            ReadOnlyFile(job.file).ReadAll(bytes) &&
                            QoiImage::Decode(bytes.data(), bytes.size(), job.half, job.pixels, error);
                    } catch (...) {
                        job.decoded = false; // out of memory: the draw tries again and reports it
                    }
                }
            });
    } catch (...) {
        // A thread that could not be started: those started do every job; with none, the draw does.
    }
#endif
}

void SdlSpritePrefetch::Join() {
    for (std::thread& t : mHelpers)
        if (t.joinable())
            t.join();
}

bool SdlSpritePrefetch::Take(const std::filesystem::path& file, bool half, QoiPixels& out) {
    if (mHelpers.empty())
        return false;
    Join();
    for (Job& j : mJobs)
        if (j.decoded && j.half == half && j.file == file) {
            std::swap(out, j.pixels);
            j.decoded = false;
            return true;
        }
    return false;
}

void SdlSpritePrefetch::Finish() {
    Join();
    mHelpers.clear();
    mJobs.clear();
    mJobs.shrink_to_fit();
}

} // namespace engine
