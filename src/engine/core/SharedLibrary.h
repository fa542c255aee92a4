#pragma once
// Opening a shared library at run time, for the libraries the game does not link (SDL_mixer, SDL_image,
// libcrypto): the library by name and every symbol the caller lists, all or nothing. Not in the browser
// build, which links what it uses.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Opens `name` (kept open for the life of the process) and finds each symbol, in order, into `found`;
// false with why in `error` ("cannot load NAME: ...", or "NAME lacks" the symbols it lacks).
bool OpenLibrary(const std::string& name, const std::vector<const char*>& symbols, std::vector<void*>& found,
                 std::string& error);

// OpenLibrary into `out`, a struct of function pointers declared in the order of `symbols`; `out` is
// left as it was on failure.
template <class Functions>
bool OpenFunctionTable(const std::string& name, const std::vector<const char*>& symbols, Functions& out,
                       std::string& error) {
    static_assert(std::is_trivially_copyable_v<Functions>);
    if (symbols.size() * sizeof(void*) != sizeof(Functions)) {
        error = name + ": the symbol list does not match the function table";
        return false;
    }
    std::vector<void*> found;
    if (!OpenLibrary(name, symbols, found, error))
        return false;
    // dlsym's answers are the functions' addresses; POSIX makes them convertible to function pointers.
    std::memcpy(&out, found.data(), sizeof(Functions));
    return true;
}

} // namespace engine
