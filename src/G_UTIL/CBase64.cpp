#include "G_UTIL/CBase64.h"

#include <limits>
#ifdef __EMSCRIPTEN__
// No OpenSSL in the browser build: the same block codec in plain C++ (compared with EVP by the tests).
#include "G_UTIL/CAesPortable.h"
#else
#include "G_UTIL/CCryptoLibrary.h"
#endif

namespace G_UTIL {

namespace {
bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

std::string CBase64::Encode(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max() / 2)) {
        return {};
    }
#ifdef __EMSCRIPTEN__
    return CAesPortable::EncodeBase64Block(bytes);
#else
    const CCryptoLibrary::Functions* f = CCryptoLibrary::Get();
    if (f == nullptr) {
        return {};
    }
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        f->EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(n < 0 ? 0 : size_t(n));
    return out;
#endif
}

std::optional<std::vector<uint8_t>> CBase64::Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            compact += c;
        }
    }
    if (compact.size() % 4 != 0 || compact.size() > size_t(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    if (compact.empty()) {
        return std::vector<uint8_t>();
    }
    // EVP_DecodeBlock is lax about where '=' stands; check the shape here.
    size_t padding = 0;
    while (padding < 2 && compact[compact.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (size_t i = 0; i + padding < compact.size(); ++i) {
        if (!InAlphabet(compact[i])) {
            return std::nullopt;
        }
    }
#ifdef __EMSCRIPTEN__
    std::optional<std::vector<uint8_t>> decoded = CAesPortable::DecodeBase64Block(compact);
    if (!decoded) {
        return std::nullopt;
    }
    std::vector<uint8_t> out = std::move(*decoded);
    const int n = int(out.size());
#else
    const CCryptoLibrary::Functions* f = CCryptoLibrary::Get();
    if (f == nullptr) {
        return std::nullopt;
    }
    std::vector<uint8_t> out(compact.size() / 4 * 3);
    const int n = f->DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                 int(compact.size()));
#endif
    if (n < 0 || size_t(n) < padding) {
        return std::nullopt;
    }
    out.resize(size_t(n) - padding); // EVP counts the bytes of the '=' padding too
    return out;
}

} // namespace G_UTIL
