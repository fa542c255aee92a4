#pragma once
// The one exception type of G_UTIL. Only two groups of operations let it out: the number getters of
// CParser (a token that is not a number of the type, or out of range) and the throwing cipher helpers
// (AES256Cipher::AES_encryptBin and CRijndaelManaged). Everything else answers a default instead.
#include <stdexcept>
#include <string>

namespace G_UTIL {

class CUtilException : public std::runtime_error {
public:
    explicit CUtilException(const std::string& what) : std::runtime_error(what) {}
};

} // namespace G_UTIL
