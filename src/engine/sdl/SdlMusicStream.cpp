#include "engine/sdl/SdlMusicStream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr size_t BLOCK_BYTES = 16 * 1024;

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

std::unique_ptr<SdlMusicStream> SdlMusicStream::Open(const std::filesystem::path& file, std::string& error) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) {
        error = "the mixer is not open";
        return nullptr;
    }
    std::unique_ptr<SdlMusicStream> s(new SdlMusicStream);
    s->mFile = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!s->mFile) {
        error = SDL_GetError();
        return nullptr;
    }
    const int64_t size = SDL_RWsize(s->mFile);
    uint8_t head[12];
    if (SDL_RWread(s->mFile, head, 1, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    int fileChannels = 0, fileRate = 0, bits = 0;
    bool haveFormat = false;
    for (;;) {
        uint8_t chunk[8];
        if (SDL_RWread(s->mFile, chunk, 1, 8) != 8) {
            error = "no sound data in the file";
            return nullptr;
        }
        const int64_t at = SDL_RWtell(s->mFile);
        const uint32_t length = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (length < 16 || SDL_RWread(s->mFile, fmt, 1, 16) != 16) {
                error = "damaged format header";
                return nullptr;
            }
            if (Le16(fmt) != 1) {
                error = "not plain PCM";
                return nullptr;
            }
            fileChannels = Le16(fmt + 2);
            fileRate = static_cast<int>(Le32(fmt + 4));
            bits = Le16(fmt + 14);
            haveFormat = fileChannels > 0 && fileRate > 0 && (bits == 8 || bits == 16);
            if (!haveFormat) {
                error = "unsupported PCM layout";
                return nullptr;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "sound data before its format";
                return nullptr;
            }
            s->mFrameBytes = fileChannels * bits / 8;
            s->mDataStart = at;
            // A length running past the end (a file cut short) plays what is there.
            s->mDataBytes = std::min<int64_t>(length, size - at) / s->mFrameBytes * s->mFrameBytes;
            break;
        }
        // Chunks are padded to an even length.
        if (SDL_RWseek(s->mFile, at + length + (length & 1), RW_SEEK_SET) < 0) {
            error = "damaged file";
            return nullptr;
        }
    }
    if (s->mDataBytes <= 0) {
        error = "no sound data in the file";
        return nullptr;
    }
    s->mConvert = SDL_NewAudioStream(bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(fileChannels),
                                     fileRate, format, static_cast<Uint8>(channels), rate);
    if (!s->mConvert) {
        error = SDL_GetError();
        return nullptr;
    }
    s->mBlock.resize(BLOCK_BYTES / static_cast<size_t>(s->mFrameBytes) * static_cast<size_t>(s->mFrameBytes));
    return s;
}

SdlMusicStream::~SdlMusicStream() {
    if (mConvert)
        SDL_FreeAudioStream(mConvert);
    if (mFile)
        SDL_RWclose(mFile);
}

bool SdlMusicStream::Play(int channel, Mix_Chunk* silence) {
    // A channel that is not playing keeps an effect registered now; starting it then cannot drop it.
    Mix_HaltChannel(channel);
    if (SDL_RWseek(mFile, mDataStart, RW_SEEK_SET) < 0)
        return false;
    mRead = 0;
    SDL_AudioStreamClear(mConvert);
    if (!Mix_RegisterEffect(channel, &SdlMusicStream::Effect, nullptr, this))
        return false;
    if (Mix_PlayChannel(channel, silence, -1) < 0) {
        Mix_UnregisterEffect(channel, &SdlMusicStream::Effect);
        return false;
    }
    return true;
}

void SdlMusicStream::Effect(int, void* buffer, int bytes, void* self) {
    static_cast<SdlMusicStream*>(self)->Fill(static_cast<uint8_t*>(buffer), bytes);
}

void SdlMusicStream::Fill(uint8_t* out, int bytes) {
    int got = 0;
    while (got < bytes) {
        const int n = SDL_AudioStreamGet(mConvert, out + got, bytes - got);
        if (n < 0)
            break;
        got += n;
        if (got >= bytes)
            break;
        if (mRead >= mDataBytes) { // the end of the tune: round again
            if (SDL_RWseek(mFile, mDataStart, RW_SEEK_SET) < 0)
                break;
            mRead = 0;
        }
        const size_t want =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(mBlock.size()), mDataBytes - mRead));
        const size_t read = SDL_RWread(mFile, mBlock.data(), 1, want);
        if (read == 0)
            break; // the file went away: silence rather than noise
        mRead += static_cast<int64_t>(read);
        if (SDL_AudioStreamPut(mConvert, mBlock.data(), static_cast<int>(read)) < 0)
            break;
    }
    if (got < bytes) // zero is silence in the mixer's signed format
        std::memset(out + got, 0, static_cast<size_t>(bytes - got));
}

} // namespace engine
