#pragma once
// One registered sound: the id the game plays it by and its clip (a packaged asset, shared, not owned),
// with the clip's variations (other takes of the same sound, picked at random when it is played).
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace SOUND_MANAGER {

class CSoundClip {
public:
    static CSoundClip Create(int32_t soundId, engine::AudioClipPtr clip);

    int32_t soundId = -1;
    engine::AudioClipPtr clip;
    std::vector<engine::AudioClipPtr> variations;
    int32_t lastPick = -1; // the take played last (0 the clip, 1.. a variation); the next one differs
};

} // namespace SOUND_MANAGER
