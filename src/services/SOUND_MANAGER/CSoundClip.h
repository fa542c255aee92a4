#pragma once
// One registered sound: the id the game plays it by and its clip (a packaged asset, shared, not owned).
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace SOUND_MANAGER {

class CSoundClip {
public:
    static CSoundClip Create(int32_t soundId, engine::AudioClipPtr clip);

    int32_t soundId = -1;
    engine::AudioClipPtr clip;
};

} // namespace SOUND_MANAGER
