// CParser over arbitrary bytes (comments, quotes, code page 949) and over arbitrary text it encodes.
// CUtilException from a number getter is the documented answer to a bad token, so it is caught.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "G_UTIL/CParser.h"
#include "G_UTIL/CUtilException.h"

namespace {
void Drain(G_UTIL::CParser& p, uint8_t selector) {
    for (int i = 0; i < 4096 && !p.AtEnd(); ++i) {
        try {
            switch ((selector + i) % 8) {
            case 0:
                (void)p.GetInt();
                break;
            case 1:
                (void)p.GetLong();
                break;
            case 2:
                (void)p.GetUInt();
                break;
            case 3:
                (void)p.GetByte();
                break;
            case 4:
                (void)p.GetShort();
                break;
            case 5:
                (void)p.GetUShort();
                break;
            case 6:
                (void)p.GetFloat();
                break;
            default:
                (void)p.GetString();
                break;
            }
        } catch (const G_UTIL::CUtilException&) {
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    G_UTIL::CParser p;
    if (p.ParseFromMemory(std::span<const uint8_t>(data + 1, size - 1))) {
        Drain(p, data[0]);
    }
    if (p.ParseFromMemory(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1))) {
        (void)p.SkipDefaultHeader();
        (void)p.CheckDefaultEndMark();
        Drain(p, data[0]);
    }
    return 0;
}
