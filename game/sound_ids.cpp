// The game's sound ids over the sound library: loading at start-up, the effect volumes file,
// and the play, stop and service calls. Every result of the library is ignored.
#include "game/sound_ids.h"

#include <cstdio>

#include "game/effect_volumes.h"
#include "game/object.h"
#include "game/state.h"
#include "murmex.h"
#include "platform/regular_file.h"

namespace {

constexpr const char* kEffectFiles[SE_COUNT] = {
    "./se/select.wav",    "./se/decide.wav",    "./se/jump.wav",      "./se/swim.wav",
    "./se/weapon.wav",    "./se/kunaiwall.wav", "./se/kunaijump.wav", "./se/wpnchange.wav",
    "./se/wndchange.wav", "./se/miss.wav",      "./se/damage.wav",    "./se/sumi.wav",
    "./se/hit1.wav",      "./se/hit2.wav",      "./se/beat.wav",      "./se/guard1.wav",
    "./se/guard2.wav",    "./se/smoke.wav",     "./se/migawari.wav",  "./se/shot.wav",
    "./se/bomb.wav",      "./se/dash.wav",      "./se/clash.wav",     "./se/life1.wav",
    "./se/life2.wav",     "./se/life3.wav",     "./se/oneup.wav",     "./se/box.wav",
    "./se/switch.wav",    "./se/goal.wav",
};

constexpr const char* kVolumeFile = "./se/volume.ini";

// The screen widened by this many pixels on each side: sources beyond it are not heard.
constexpr int kHearingMargin = 31;

void LoadEffectVolumes() {
    std::FILE* file = platform::OpenRegularFileForRead(kVolumeFile);
    if (file == nullptr) return;
    ReadEffectVolumes(file, SE_COUNT, SetSoundVolume);
    std::fclose(file);
}

}  // namespace

void LoadSounds() {
    for (std::int32_t id = 0; id < SE_COUNT; ++id) LoadSound(id, kEffectFiles[id]);
    LoadSound(BGM_SEMIBOSS, "./bgm/semiboss.ogg");
    LoadSound(BGM_BOSS, "./bgm/boss.ogg");
    LoadEffectVolumes();
}

bool LoadSound(std::int32_t id, const char* path) {
    return gSound.Load(id, path, false, nullptr);
}

void PlaySe(CObject* source, std::int32_t id) {
    if (source != nullptr &&
        (source->screenX < -kHearingMargin || source->screenX > SCREEN_WIDTH + kHearingMargin ||
         source->screenY < -kHearingMargin || source->screenY > SCREEN_HEIGHT + kHearingMargin))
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

void UpdateSound() {
    gSound.CallByFrame();
}
