// CByteUtil: the text form of byte arrays and the e-mail shape check, which rest on the parsers.
#include "G_UTIL/CByteUtil.h"
#include "G_UTIL/CCommaPaser.h"
#include "G_UTIL/CParser.h"

namespace G_UTIL {

std::string CByteUtil::ConvertByteArrayToString(std::span<const uint8_t> arr, int len) {
    std::string out = std::to_string(len) + " ";
    for (uint8_t b : arr) {
        out += std::to_string(b);
        out += ' ';
    }
    return out;
}

std::string CByteUtil::ConvertByteArrayToSignedString(std::span<const uint8_t> arr, int len,
                                                      std::string_view strPadding) {
    std::string out = std::to_string(len);
    out += strPadding;
    for (uint8_t b : arr) {
        out += std::to_string(b < 128 ? int(b) : 127 - int(b));
        out += strPadding;
    }
    return out;
}

std::optional<std::vector<uint8_t>> CByteUtil::ConvertStringToByteArray(std::string_view inputData) {
    CParser parser;
    if (!parser.ParseFromMemory(inputData)) {
        return std::nullopt;
    }
    const int32_t n = parser.GetInt();
    if (n <= 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    while (out.size() < size_t(n) && !parser.AtEnd()) {
        out.push_back(parser.GetByte());
    }
    out.resize(size_t(n), 0); // missing bytes are 0
    return out;
}

bool CByteUtil::CheckEMail(std::string_view strInput) {
    if (strInput.empty()) {
        return false;
    }
    try {
        CCommaPaser parts;
        parts.Parse(strInput, uint8_t('@'));
        if (parts.GetNumArgs() < 2) {
            return false;
        }
        CCommaPaser host;
        host.Parse(parts.GetArg(1), uint8_t('.'));
        return host.GetNumArgs() > 1;
    } catch (...) {
        return false;
    }
}

} // namespace G_UTIL
