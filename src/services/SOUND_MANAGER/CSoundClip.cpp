/*
 * Builds a record with its main take alone; variations start empty and are added later.
 */
#include "services/SOUND_MANAGER/CSoundClip.h"

namespace SOUND_MANAGER {

CSoundClip CSoundClip::Create(int32_t soundId, engine::AudioClipPtr clip) {
    CSoundClip c;
    c.soundId = soundId;
    c.clip = std::move(clip);
    return c;
}

} // namespace SOUND_MANAGER
