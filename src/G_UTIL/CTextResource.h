#pragma once
// The hook through which G_UTIL reads packaged text resources (CStringParser::LoadResource...). G_UTIL does
// not know the engine's resource loader: the game installs a reader once at start-up, e.g.
//   G_UTIL::CTextResource::SetReader([](const std::string& p) { return loader.LoadText(p); });
// Without a reader every resource counts as missing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace G_UTIL {

class CTextResource {
public:
    // The resource's bytes, or nullopt when there is no resource at that path.
    using Reader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

    // Installs the reader (an empty one removes it). Returns the previous reader, so tests can restore it.
    static Reader SetReader(Reader reader);
    // Bytes of the resource at path; nullopt when missing, when no reader is set or the reader throws.
    static std::optional<std::vector<uint8_t>> Load(const std::string& path);
};

} // namespace G_UTIL
