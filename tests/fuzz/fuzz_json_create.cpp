// CJSONMng2::Create of arbitrary text must never throw or crash, and reading an accepted document is safe.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "G_UTIL/CJSONMng2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<G_UTIL::CJSONMng2> json = G_UTIL::CJSONMng2::Create(text);
    if (!json) {
        return 0;
    }
    // Keys taken from the text itself, so members that exist are found too.
    for (std::string_view key : {std::string_view("result"), std::string_view("ret"), text.substr(0, 8),
                                 text.substr(size / 2, 4), std::string_view()}) {
        (void)json->GetString(key);
        (void)json->GetString(key, "d");
        (void)json->TestString(key, "x");
        (void)json->GetInt(key, 1);
        (void)json->GetShort(key, 1);
        (void)json->GetByte(key, 1);
        (void)json->GetLong(key, 1);
        (void)json->GetFloat(key, 1);
        (void)json->GetDouble(key, 1);
        (void)json->GetDecimal(key, "1");
        (void)json->DecodeString(key);
        if (G_UTIL::CJSONMng2::Node node = json->GetNode(key)) {
            (void)G_UTIL::CJSONMng2(node).GetString("a");
        }
    }
    (void)json->GetResultCode();
    return 0;
}
