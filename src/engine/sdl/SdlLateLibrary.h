#pragma once
// Opening a library at run time, for the SDL companions that are not linked (SdlMixerLibrary,
// SdlImageLibrary): the library by name and every symbol the caller lists, all or nothing.
#include <string>
#include <vector>

namespace engine::sdl {

// Opens `name` (kept open for the life of the process) and finds each symbol, in order, into `found`;
// false with why in `error` ("cannot load NAME: ...", or the symbols it lacks).
bool OpenLibrary(const std::string& name, const std::vector<const char*>& symbols, std::vector<void*>& found,
                 std::string& error);

} // namespace engine::sdl
