// The play calls over the sound library, in their simplest form until the sound module lands.
#include "game/object.h"
#include "game/sound_ids.h"
#include "game/state.h"
#include "murmex.h"

bool LoadSound(std::int32_t id, const char* path) {
    return gSound.Load(id, path, false, nullptr);
}

void PlaySe(CObject* source, std::int32_t id) {
    if (source != nullptr && (source->screenX < -31 || source->screenX > 351 ||
                              source->screenY < -31 || source->screenY > 271))
        return;
    gSound.Play(id, false);
}

void PlayBgm(std::uint32_t id) {
    gSound.Play(static_cast<int>(id), true);
    g_CurrentBgm = id;
}

void StopSound(std::int32_t id) {
    gSound.Stop(id);
}
void StopAllSounds() {
    gSound.StopAll();
}
void SetSoundVolume(std::int32_t id, std::int32_t volume) {
    gSound.CtrlVolume(id, volume);
}
