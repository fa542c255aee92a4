#pragma once
// Opening a shared library at run time, for the libraries the game does not link (SDL_mixer, SDL_image,
// libcrypto): the library by name and every symbol the caller lists, all or nothing. Not in the browser
// build, which links what it uses.
#include <string>
#include <vector>

namespace engine {

// Opens `name` (kept open for the life of the process) and finds each symbol, in order, into `found`;
// false with why in `error` ("cannot load NAME: ...", or "NAME lacks" the symbols it lacks).
bool OpenLibrary(const std::string& name, const std::vector<const char*>& symbols, std::vector<void*>& found,
                 std::string& error);

} // namespace engine
