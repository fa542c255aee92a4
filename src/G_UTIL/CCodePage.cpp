#include "G_UTIL/CCodePage.h"

#include <cerrno>
#include <iconv.h>

#include "G_UTIL/CCp949.h"
#include "G_UTIL/CUtf8.h"

namespace G_UTIL {

namespace {

constexpr char REPLACEMENT_UTF8[] = "\xEF\xBF\xBD";

std::string IconvName(int codePage) {
    switch (codePage) {
    case CCodePage::CP_UTF8:
        return "UTF-8";
    case CCodePage::CP_ASCII:
        return "ASCII";
    case 1200:
        return "UTF-16LE";
    default:
        return "CP" + std::to_string(codePage);
    }
}

class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : mCd(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (Ok()) {
            iconv_close(mCd);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Ok() const { return mCd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; onInvalid(remaining input) appends a replacement to out and answers how many
    // input bytes to skip (0 stops the conversion).
    template <typename OnInvalid>
    void Run(std::span<const uint8_t> in, std::vector<uint8_t>& out, OnInvalid onInvalid) {
        char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
        size_t inLeft = in.size();
        std::vector<char> chunk(4 * in.size() + 16);
        while (inLeft > 0) {
            char* outPtr = chunk.data();
            size_t outLeft = chunk.size();
            const size_t rc = iconv(mCd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.insert(out.end(), chunk.data(), outPtr);
            if (rc != static_cast<size_t>(-1)) {
                break;
            }
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ (invalid or unencodable) or EINVAL (cut short at the end).
            const size_t skip = onInvalid(std::span<const uint8_t>(reinterpret_cast<uint8_t*>(inPtr), inLeft),
                                          errno == EINVAL);
            if (skip == 0 || skip > inLeft) {
                break;
            }
            inPtr += skip;
            inLeft -= skip;
            iconv(mCd, nullptr, nullptr, nullptr, nullptr); // reset shift state after a skip
        }
        char* outPtr = chunk.data();
        size_t outLeft = chunk.size();
        iconv(mCd, nullptr, nullptr, &outPtr, &outLeft); // flush
        out.insert(out.end(), chunk.data(), outPtr);
    }

private:
    iconv_t mCd;
};

} // namespace

std::optional<std::vector<uint8_t>> CCodePage::Encode(std::string_view utf8, int codePage) {
    std::span<const uint8_t> in(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
    if (codePage == CP_UTF8) {
        std::string clean = SanitiseUtf8(in);
        return std::vector<uint8_t>(clean.begin(), clean.end());
    }
    // The table made from glibc's iconv, on every platform: the browser's libc cannot encode CP949, and
    // glibc itself stops at a stray 0xFC or 0xFD in the text, losing the rest of it.
    if (codePage == CP_KOREAN) {
        return CCp949::Encode(utf8);
    }
    Iconv cd(IconvName(codePage), "UTF-8");
    if (!cd.Ok()) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(utf8.size());
    cd.Run(in, out, [&out](std::span<const uint8_t> rest, bool truncated) -> size_t {
        out.push_back('?');
        if (truncated) {
            return 0;
        }
        char32_t cp;
        const size_t len = CUtf8::Decode(rest, cp);
        return len == 0 ? 1 : len; // one '?' per character, or per stray byte
    });
    return out;
}

std::optional<std::string> CCodePage::Decode(std::span<const uint8_t> bytes, int codePage) {
    if (codePage == CP_UTF8) {
        return SanitiseUtf8(bytes);
    }
    // As for Encode; glibc also swallows the byte after some invalid pairs.
    if (codePage == CP_KOREAN) {
        return CCp949::Decode(bytes);
    }
    Iconv cd("UTF-8", IconvName(codePage));
    if (!cd.Ok()) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(bytes.size() * 2);
    cd.Run(bytes, out, [&out](std::span<const uint8_t>, bool truncated) -> size_t {
        out.insert(out.end(), REPLACEMENT_UTF8, REPLACEMENT_UTF8 + 3);
        return truncated ? 0 : 1;
    });
    return std::string(out.begin(), out.end());
}

std::string CCodePage::SanitiseUtf8(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp;
        const size_t len = CUtf8::Decode(bytes.subspan(i), cp);
        if (len == 0) {
            out += REPLACEMENT_UTF8;
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), len);
            i += len;
        }
    }
    return out;
}

std::u16string CCodePage::Utf8ToUtf16(std::string_view utf8) {
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp;
        size_t len = CUtf8::Decode(bytes.subspan(i), cp);
        if (len == 0) {
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string CCodePage::Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        CUtf8::Append(out, cp);
    }
    return out;
}

} // namespace G_UTIL
