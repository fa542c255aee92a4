#include "G_UTIL/CFileBytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace G_UTIL {

CFileBytes::Result CFileBytes::Read(const std::string& path, std::vector<uint8_t>& out,
                                    std::string& failure) {
    out.clear();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        return Result::NOT_FOUND;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failure = errno != 0 ? std::strerror(errno) : "cannot open";
        return Result::OPEN_FAILED;
    }
    const std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (ec || length >= std::uintmax_t(std::numeric_limits<int32_t>::max())) {
        failure = ec ? ec.message() : "file too large";
        return Result::READ_FAILED;
    }
    out.resize(size_t(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(length))) {
        failure = "short read";
        out.clear();
        return Result::READ_FAILED;
    }
    return Result::OK;
}

} // namespace G_UTIL
