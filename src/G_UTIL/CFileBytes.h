#pragma once
// Whole-file reads for the token parsers (std::filesystem / fstream).
#include <cstdint>
#include <string>
#include <vector>

namespace G_UTIL {

class CFileBytes {
public:
    enum class Result { OK, NOT_FOUND, OPEN_FAILED, READ_FAILED };

    // Reads the whole file into out. On OPEN_FAILED / READ_FAILED, failure describes why and out is
    // empty. Files of 2 GiB and more are a read failure: the parsers count in 32 bits.
    static Result Read(const std::string& path, std::vector<uint8_t>& out, std::string& failure);
};

} // namespace G_UTIL
