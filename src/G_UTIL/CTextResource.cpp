#include "G_UTIL/CTextResource.h"

#include <utility>

namespace G_UTIL {

namespace {
CTextResource::Reader& CurrentReader() {
    static CTextResource::Reader reader;
    return reader;
}
} // namespace

CTextResource::Reader CTextResource::SetReader(Reader reader) {
    return std::exchange(CurrentReader(), std::move(reader));
}

std::optional<std::vector<uint8_t>> CTextResource::Load(const std::string& path) {
    const Reader& reader = CurrentReader();
    if (!reader) {
        return std::nullopt;
    }
    try {
        return reader(path);
    } catch (...) {
        // A loader failure is a missing resource to the parsers, which report it as false.
        return std::nullopt;
    }
}

} // namespace G_UTIL
