/*
 * Locates test data under the TABLORA_TEST_DATA folder and reads it as raw bytes, text or table
 * rows, with a helper that turns hex digits into bytes. The readers report no errors: a file that
 * cannot be opened gives an empty result.
 */
#pragma once
// Reads the checked-in fixtures of tests/unit/G_UTIL/data.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace gutil_test {

inline std::string DataPath(const std::string& name) {
    return std::string(TABLORA_TEST_DATA) + "/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Tab-separated rows; lines starting with '#' are comments.
inline std::vector<std::vector<std::string>> ReadTsv(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream ss(line);
        // Empty cells between tabs are kept, but one after a final tab is not: "a\t" gives one
        // cell.
        for (std::string cell; std::getline(ss, cell, '\t');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

inline std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    // A leftover odd digit is ignored, so "C7D" gives only 0xC7; std::stoi throws on a pair that
    // does not start as a number.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

} // namespace gutil_test
