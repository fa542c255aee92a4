// CStringParser over arbitrary text: every getter, the end-mark skips and a tiny caller buffer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "G_UTIL/CStringParser.h"

// Parses the input after its first byte, then calls the getters in rotation, with the first byte
// deciding where the rotation starts. Results are dropped, since the target looks only for crashes
// and hangs. Text that the parser refuses ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    G_UTIL::CStringParser p;
    if (!p.ParseFromMemory(text)) {
        return 0;
    }
    // Room for only three units, so longer tokens meet a buffer that is too small.
    std::array<char16_t, 3> tiny{};
    for (size_t i = 0; i < size; ++i) { // a token takes at least one character
        // With selector 7 the calls run 7, 8, 9, 0 and so on.
        switch ((selector + i) % 10) {
        case 0:
            (void)p.GetInt();
            break;
        case 1:
            (void)p.GetUInt();
            break;
        case 2:
            (void)p.GetByte();
            break;
        case 3:
            (void)p.GetShort();
            break;
        case 4:
            (void)p.GetUShort();
            break;
        case 5:
            (void)p.GetFloat();
            break;
        case 6:
            (void)p.GetOne(tiny);
            break;
        case 7:
            (void)p.CheckDefaultEndMark();
            break;
        case 8:
            (void)p.GetString();
            break;
        default:
            (void)p.SkipDefaultHeader();
            break;
        }
    }
    // The loop has moved through the text, so it is parsed again to give SkipFirstLine a fresh
    // start.
    p.ParseFromMemory(text);
    (void)p.SkipFirstLine("x", std::nullopt, "END");
    (void)p.Compare(std::span<const uint8_t>(data, size), text);
    return 0;
}
