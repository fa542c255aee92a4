#pragma once
// A looping tune played from its WAV file instead of from memory: the background music is tens of seconds
// long, several MB once decoded, and plays all the time. The stream rides on a mixer channel that loops a
// short silent chunk; a channel effect replaces that silence with the file's samples, converted to the
// device's format, so the channel's volume, pause and halt work as for any chunk. The effect runs on the
// audio thread and is the only thing touching the stream once attached; halting the channel detaches it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct SDL_RWops;
struct _SDL_AudioStream;

namespace engine {

class SdlMusicStream {
public:
    // Opens a 16-bit or 8-bit PCM WAV for the mixer's current format; null (with the reason) if the file
    // cannot be read or is not plain PCM, so the caller can load it whole instead.
    static std::unique_ptr<SdlMusicStream> Open(const std::filesystem::path& file, std::string& error);
    ~SdlMusicStream();
    SdlMusicStream(const SdlMusicStream&) = delete;
    SdlMusicStream& operator=(const SdlMusicStream&) = delete;

    // Starts the stream looping on the channel (halted first), riding on `silence`, a short chunk of zero
    // samples in the device's (signed) format. The stream must outlive the channel's play: halt the channel
    // before destroying it.
    bool Play(int channel, Mix_Chunk* silence);

private:
    SdlMusicStream() = default;
    static void Effect(int channel, void* buffer, int bytes, void* self);
    // Fills out with converted samples, rewinding at the end of the data.
    void Fill(uint8_t* out, int bytes);

    SDL_RWops* mFile = nullptr;
    _SDL_AudioStream* mConvert = nullptr;
    int64_t mDataStart = 0, mDataBytes = 0, mRead = 0;
    int mFrameBytes = 0;
    std::vector<uint8_t> mBlock;
};

} // namespace engine
