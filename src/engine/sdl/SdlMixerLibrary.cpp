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

namespace engine {
namespace {

using PostMix = void(SDLCALL*)(void* udata, Uint8* stream, int len);

// The opened library's functions, one for each defined below, in the order Load lists their symbols.
struct Functions {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
    int (*OpenAudioDevice)(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                           int allowed_changes);
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    int (*AllocateChannels)(int numchans);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc);
    Mix_Chunk* (*LoadWAV)(const char* file);
    Mix_Chunk* (*QuickLoad_WAV)(Uint8* mem);
    Mix_Chunk* (*QuickLoad_RAW)(Uint8* mem, Uint32 len);
    void (*FreeChunk)(Mix_Chunk* chunk);
    void (*SetPostMix)(PostMix mix_func, void* arg);
    int (*RegisterEffect)(int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg);
    int (*UnregisterEffect)(int channel, Mix_EffectFunc_t f);
    int (*UnregisterAllEffects)(int channel);
    int (*ReserveChannels)(int num);
    int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*FadeInChannel)(int channel, Mix_Chunk* chunk, int loops, int ms);
    int (*FadeInChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks);
    int (*Volume)(int channel, int volume);
    int (*VolumeChunk)(Mix_Chunk* chunk, int volume);
    int (*MasterVolume)(int volume);
    int (*HaltChannel)(int channel);
    int (*ExpireChannel)(int channel, int ticks);
    int (*FadeOutChannel)(int which, int ms);
    void (*Pause)(int channel);
    void (*Resume)(int channel);
    int (*Paused)(int channel);
    int (*Playing)(int channel);
    Mix_Chunk* (*GetChunk)(int channel);
    void (*CloseAudio)();
    int (*SetPanning)(int channel, Uint8 left, Uint8 right);
    const SDL_version* (*Linked_Version)();
};

sdl::LateLibrary<Functions> gLibrary{SdlMixerLibrary::kDefaultName};

// Whether the functions can be called; `open`: try to open the library first.
bool Ready(bool open) {
    return gLibrary.Ready(open, SdlMixerLibrary::Load);
}

const Functions& F() {
    return gLibrary.Get();
}

} // namespace

bool SdlMixerLibrary::IsLoaded() {
    return gLibrary.IsLoaded();
}

void SdlMixerLibrary::SetName(const std::string& name) {
    gLibrary.SetName(name);
}

bool SdlMixerLibrary::Load(std::string& error) {
    return gLibrary.Load({"Mix_Init",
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
                         error);
}

} // namespace engine

using engine::F;
using engine::PostMix;
using engine::Ready;

// The mixer's own functions, as SDL_mixer.h declares them.
extern "C" {
int SDLCALL Mix_Init(int flags) {
    return Ready(true) ? F().Init(flags) : 0;
}
void SDLCALL Mix_Quit(void) {
    if (Ready(false))
        F().Quit();
}
int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    return Ready(true) ? F().OpenAudio(frequency, format, channels, chunksize) : -1;
}
int SDLCALL Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                                int allowed_changes) {
    return Ready(true) ? F().OpenAudioDevice(frequency, format, channels, chunksize, device, allowed_changes)
                       : -1;
}
int SDLCALL Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    return Ready(false) ? F().QuerySpec(frequency, format, channels) : 0;
}
int SDLCALL Mix_AllocateChannels(int numchans) {
    return Ready(false) ? F().AllocateChannels(numchans) : 0;
}
Mix_Chunk* SDLCALL Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    return Ready(false) ? F().LoadWAV_RW(src, freesrc) : nullptr;
}
Mix_Chunk* SDLCALL Mix_LoadWAV(const char* file) {
    return Ready(false) ? F().LoadWAV(file) : nullptr;
}
Mix_Chunk* SDLCALL Mix_QuickLoad_WAV(Uint8* mem) {
    return Ready(false) ? F().QuickLoad_WAV(mem) : nullptr;
}
Mix_Chunk* SDLCALL Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    return Ready(false) ? F().QuickLoad_RAW(mem, len) : nullptr;
}
void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    if (Ready(false))
        F().FreeChunk(chunk);
}
void SDLCALL Mix_SetPostMix(PostMix mix_func, void* arg) {
    if (Ready(false))
        F().SetPostMix(mix_func, arg);
}
int SDLCALL Mix_RegisterEffect(int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg) {
    return Ready(false) ? F().RegisterEffect(chan, f, d, arg) : 0;
}
int SDLCALL Mix_UnregisterEffect(int channel, Mix_EffectFunc_t f) {
    return Ready(false) ? F().UnregisterEffect(channel, f) : 0;
}
int SDLCALL Mix_UnregisterAllEffects(int channel) {
    return Ready(false) ? F().UnregisterAllEffects(channel) : 0;
}
int SDLCALL Mix_ReserveChannels(int num) {
    return Ready(false) ? F().ReserveChannels(num) : 0;
}
int SDLCALL Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return Ready(false) ? F().PlayChannel(channel, chunk, loops) : -1;
}
int SDLCALL Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    return Ready(false) ? F().PlayChannelTimed(channel, chunk, loops, ticks) : -1;
}
int SDLCALL Mix_FadeInChannel(int channel, Mix_Chunk* chunk, int loops, int ms) {
    return Ready(false) ? F().FadeInChannel(channel, chunk, loops, ms) : -1;
}
int SDLCALL Mix_FadeInChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks) {
    return Ready(false) ? F().FadeInChannelTimed(channel, chunk, loops, ms, ticks) : -1;
}
int SDLCALL Mix_Volume(int channel, int volume) {
    return Ready(false) ? F().Volume(channel, volume) : 0;
}
int SDLCALL Mix_VolumeChunk(Mix_Chunk* chunk, int volume) {
    return Ready(false) ? F().VolumeChunk(chunk, volume) : 0;
}
int SDLCALL Mix_MasterVolume(int volume) {
    return Ready(false) ? F().MasterVolume(volume) : 0;
}
int SDLCALL Mix_HaltChannel(int channel) {
    return Ready(false) ? F().HaltChannel(channel) : 0;
}
int SDLCALL Mix_ExpireChannel(int channel, int ticks) {
    return Ready(false) ? F().ExpireChannel(channel, ticks) : 0;
}
int SDLCALL Mix_FadeOutChannel(int which, int ms) {
    return Ready(false) ? F().FadeOutChannel(which, ms) : 0;
}
void SDLCALL Mix_Pause(int channel) {
    if (Ready(false))
        F().Pause(channel);
}
void SDLCALL Mix_Resume(int channel) {
    if (Ready(false))
        F().Resume(channel);
}
int SDLCALL Mix_Paused(int channel) {
    return Ready(false) ? F().Paused(channel) : 0;
}
int SDLCALL Mix_Playing(int channel) {
    return Ready(false) ? F().Playing(channel) : 0;
}
Mix_Chunk* SDLCALL Mix_GetChunk(int channel) {
    return Ready(false) ? F().GetChunk(channel) : nullptr;
}
void SDLCALL Mix_CloseAudio(void) {
    if (Ready(false))
        F().CloseAudio();
}
int SDLCALL Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
    return Ready(false) ? F().SetPanning(channel, left, right) : 0;
}
const SDL_version* SDLCALL Mix_Linked_Version(void) {
    return Ready(true) ? F().Linked_Version() : nullptr;
}
}

#endif // __EMSCRIPTEN__
