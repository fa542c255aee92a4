// CCommaPaser with an arbitrary delimiter over bytes and text, plus the two users of it: CheckEMail and
// the comma splitter.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "G_UTIL/CByteUtil.h"
#include "G_UTIL/CCommaPaser.h"
#include "G_UTIL/CStringSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint8_t splitter = data[0];
    const int len = int(data[1]) * 16;
    std::span<const uint8_t> bytes(data + 2, size - 2);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    G_UTIL::CCommaPaser p;
    p.Parse(bytes, len, splitter);
    p.Parse(text, splitter);
    for (int i = -1; i <= p.GetNumArgs(); ++i) {
        (void)p.GetArg(i);
        (void)p.GetInt(i);
        (void)p.GetShort(i);
        (void)p.GetByte(i);
    }
    (void)G_UTIL::CByteUtil::CheckEMail(text);
    G_UTIL::CStringSplitter s;
    s.Split(text);
    for (int i = -1; i <= s.GetNumArgs() && i < 256; ++i) {
        (void)s.GetLong(i);
        (void)s.GetFloat(i);
    }
    return 0;
}
