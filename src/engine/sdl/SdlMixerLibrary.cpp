#include "engine/sdl/SdlMixerLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build links the library itself (no dlopen in wasm): it is always there.
#include <string>

namespace engine {
bool SdlMixerLibrary::Load(std::string&) {
    return true;
}
bool SdlMixerLibrary::IsLoaded() {
    return true;
}
void SdlMixerLibrary::SetName(const std::string&) {}
} // namespace engine

#else

#include "engine/sdl/SdlLateLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <mutex>
#include <type_traits>
#include <vector>

namespace engine {
namespace {

using PostMix = void(SDLCALL*)(void* udata, Uint8* stream, int len);

// The opened library's functions, one for each defined below.
struct Functions {
    int (*Init)(int flags) = nullptr;
    void (*Quit)() = nullptr;
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize) = nullptr;
    int (*OpenAudioDevice)(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                           int allowed_changes) = nullptr;
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    int (*AllocateChannels)(int numchans) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc) = nullptr;
    Mix_Chunk* (*LoadWAV)(const char* file) = nullptr;
    Mix_Chunk* (*QuickLoad_WAV)(Uint8* mem) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(Uint8* mem, Uint32 len) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    void (*SetPostMix)(PostMix mix_func, void* arg) = nullptr;
    int (*RegisterEffect)(int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg) = nullptr;
    int (*UnregisterEffect)(int channel, Mix_EffectFunc_t f) = nullptr;
    int (*UnregisterAllEffects)(int channel) = nullptr;
    int (*ReserveChannels)(int num) = nullptr;
    int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*FadeInChannel)(int channel, Mix_Chunk* chunk, int loops, int ms) = nullptr;
    int (*FadeInChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    int (*VolumeChunk)(Mix_Chunk* chunk, int volume) = nullptr;
    int (*MasterVolume)(int volume) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*ExpireChannel)(int channel, int ticks) = nullptr;
    int (*FadeOutChannel)(int which, int ms) = nullptr;
    void (*Pause)(int channel) = nullptr;
    void (*Resume)(int channel) = nullptr;
    int (*Paused)(int channel) = nullptr;
    int (*Playing)(int channel) = nullptr;
    Mix_Chunk* (*GetChunk)(int channel) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*SetPanning)(int channel, Uint8 left, Uint8 right) = nullptr;
    const SDL_version* (*Linked_Version)() = nullptr;
};

std::mutex gLoadMutex;
std::string gName = SdlMixerLibrary::kDefaultName;
Functions gFunctions;
std::atomic<bool> gLoaded{false};

// Whether the functions can be called; `open`: try to open the library first.
bool Ready(bool open) {
    if (gLoaded.load(std::memory_order_acquire))
        return true;
    if (!open)
        return false;
    std::string error;
    if (SdlMixerLibrary::Load(error))
        return true;
    SDL_SetError("%s", error.c_str());
    return false;
}

} // namespace

bool SdlMixerLibrary::IsLoaded() {
    return gLoaded.load(std::memory_order_acquire);
}

void SdlMixerLibrary::SetName(const std::string& name) {
    std::lock_guard<std::mutex> lock(gLoadMutex);
    gName = name;
}

bool SdlMixerLibrary::Load(std::string& error) {
    std::lock_guard<std::mutex> lock(gLoadMutex);
    if (gLoaded.load(std::memory_order_relaxed))
        return true;
    std::vector<void*> found;
    if (!sdl::OpenLibrary(gName,
                          {"Mix_Init",
                           "Mix_Quit",
                           "Mix_OpenAudio",
                           "Mix_OpenAudioDevice",
                           "Mix_QuerySpec",
                           "Mix_AllocateChannels",
                           "Mix_LoadWAV_RW",
                           "Mix_LoadWAV",
                           "Mix_QuickLoad_WAV",
                           "Mix_QuickLoad_RAW",
                           "Mix_FreeChunk",
                           "Mix_SetPostMix",
                           "Mix_RegisterEffect",
                           "Mix_UnregisterEffect",
                           "Mix_UnregisterAllEffects",
                           "Mix_ReserveChannels",
                           "Mix_PlayChannel",
                           "Mix_PlayChannelTimed",
                           "Mix_FadeInChannel",
                           "Mix_FadeInChannelTimed",
                           "Mix_Volume",
                           "Mix_VolumeChunk",
                           "Mix_MasterVolume",
                           "Mix_HaltChannel",
                           "Mix_ExpireChannel",
                           "Mix_FadeOutChannel",
                           "Mix_Pause",
                           "Mix_Resume",
                           "Mix_Paused",
                           "Mix_Playing",
                           "Mix_GetChunk",
                           "Mix_CloseAudio",
                           "Mix_SetPanning",
                           "Mix_Linked_Version"},
                          found, error))
        return false;
    Functions f;
    size_t next = 0;
    auto take = [&](auto& fn) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(found[next++]);
    };
    take(f.Init);
    take(f.Quit);
    take(f.OpenAudio);
    take(f.OpenAudioDevice);
    take(f.QuerySpec);
    take(f.AllocateChannels);
    take(f.LoadWAV_RW);
    take(f.LoadWAV);
    take(f.QuickLoad_WAV);
    take(f.QuickLoad_RAW);
    take(f.FreeChunk);
    take(f.SetPostMix);
    take(f.RegisterEffect);
    take(f.UnregisterEffect);
    take(f.UnregisterAllEffects);
    take(f.ReserveChannels);
    take(f.PlayChannel);
    take(f.PlayChannelTimed);
    take(f.FadeInChannel);
    take(f.FadeInChannelTimed);
    take(f.Volume);
    take(f.VolumeChunk);
    take(f.MasterVolume);
    take(f.HaltChannel);
    take(f.ExpireChannel);
    take(f.FadeOutChannel);
    take(f.Pause);
    take(f.Resume);
    take(f.Paused);
    take(f.Playing);
    take(f.GetChunk);
    take(f.CloseAudio);
    take(f.SetPanning);
    take(f.Linked_Version);
    gFunctions = f;
    gLoaded.store(true, std::memory_order_release);
    return true;
}

} // namespace engine

using engine::gFunctions;
using engine::PostMix;
using engine::Ready;

// The mixer's own functions, as SDL_mixer.h declares them.
extern "C" {
int SDLCALL Mix_Init(int flags) {
    return Ready(true) ? gFunctions.Init(flags) : 0;
}
void SDLCALL Mix_Quit(void) {
    if (Ready(false))
        gFunctions.Quit();
}
int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    return Ready(true) ? gFunctions.OpenAudio(frequency, format, channels, chunksize) : -1;
}
int SDLCALL Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                                int allowed_changes) {
    return Ready(true)
               ? gFunctions.OpenAudioDevice(frequency, format, channels, chunksize, device, allowed_changes)
               : -1;
}
int SDLCALL Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    return Ready(false) ? gFunctions.QuerySpec(frequency, format, channels) : 0;
}
int SDLCALL Mix_AllocateChannels(int numchans) {
    return Ready(false) ? gFunctions.AllocateChannels(numchans) : 0;
}
Mix_Chunk* SDLCALL Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    return Ready(false) ? gFunctions.LoadWAV_RW(src, freesrc) : nullptr;
}
Mix_Chunk* SDLCALL Mix_LoadWAV(const char* file) {
    return Ready(false) ? gFunctions.LoadWAV(file) : nullptr;
}
Mix_Chunk* SDLCALL Mix_QuickLoad_WAV(Uint8* mem) {
    return Ready(false) ? gFunctions.QuickLoad_WAV(mem) : nullptr;
}
Mix_Chunk* SDLCALL Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    return Ready(false) ? gFunctions.QuickLoad_RAW(mem, len) : nullptr;
}
void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    if (Ready(false))
        gFunctions.FreeChunk(chunk);
}
void SDLCALL Mix_SetPostMix(PostMix mix_func, void* arg) {
    if (Ready(false))
        gFunctions.SetPostMix(mix_func, arg);
}
int SDLCALL Mix_RegisterEffect(int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg) {
    return Ready(false) ? gFunctions.RegisterEffect(chan, f, d, arg) : 0;
}
int SDLCALL Mix_UnregisterEffect(int channel, Mix_EffectFunc_t f) {
    return Ready(false) ? gFunctions.UnregisterEffect(channel, f) : 0;
}
int SDLCALL Mix_UnregisterAllEffects(int channel) {
    return Ready(false) ? gFunctions.UnregisterAllEffects(channel) : 0;
}
int SDLCALL Mix_ReserveChannels(int num) {
    return Ready(false) ? gFunctions.ReserveChannels(num) : 0;
}
int SDLCALL Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return Ready(false) ? gFunctions.PlayChannel(channel, chunk, loops) : -1;
}
int SDLCALL Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    return Ready(false) ? gFunctions.PlayChannelTimed(channel, chunk, loops, ticks) : -1;
}
int SDLCALL Mix_FadeInChannel(int channel, Mix_Chunk* chunk, int loops, int ms) {
    return Ready(false) ? gFunctions.FadeInChannel(channel, chunk, loops, ms) : -1;
}
int SDLCALL Mix_FadeInChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks) {
    return Ready(false) ? gFunctions.FadeInChannelTimed(channel, chunk, loops, ms, ticks) : -1;
}
int SDLCALL Mix_Volume(int channel, int volume) {
    return Ready(false) ? gFunctions.Volume(channel, volume) : 0;
}
int SDLCALL Mix_VolumeChunk(Mix_Chunk* chunk, int volume) {
    return Ready(false) ? gFunctions.VolumeChunk(chunk, volume) : 0;
}
int SDLCALL Mix_MasterVolume(int volume) {
    return Ready(false) ? gFunctions.MasterVolume(volume) : 0;
}
int SDLCALL Mix_HaltChannel(int channel) {
    return Ready(false) ? gFunctions.HaltChannel(channel) : 0;
}
int SDLCALL Mix_ExpireChannel(int channel, int ticks) {
    return Ready(false) ? gFunctions.ExpireChannel(channel, ticks) : 0;
}
int SDLCALL Mix_FadeOutChannel(int which, int ms) {
    return Ready(false) ? gFunctions.FadeOutChannel(which, ms) : 0;
}
void SDLCALL Mix_Pause(int channel) {
    if (Ready(false))
        gFunctions.Pause(channel);
}
void SDLCALL Mix_Resume(int channel) {
    if (Ready(false))
        gFunctions.Resume(channel);
}
int SDLCALL Mix_Paused(int channel) {
    return Ready(false) ? gFunctions.Paused(channel) : 0;
}
int SDLCALL Mix_Playing(int channel) {
    return Ready(false) ? gFunctions.Playing(channel) : 0;
}
Mix_Chunk* SDLCALL Mix_GetChunk(int channel) {
    return Ready(false) ? gFunctions.GetChunk(channel) : nullptr;
}
void SDLCALL Mix_CloseAudio(void) {
    if (Ready(false))
        gFunctions.CloseAudio();
}
int SDLCALL Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
    return Ready(false) ? gFunctions.SetPanning(channel, left, right) : 0;
}
const SDL_version* SDLCALL Mix_Linked_Version(void) {
    return Ready(true) ? gFunctions.Linked_Version() : nullptr;
}
}

#endif // __EMSCRIPTEN__
