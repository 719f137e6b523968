// The game's sound ids over the sound library: loading at start-up, the effect volumes file,
// and the play, stop and service calls. Every result of the library is ignored.
#include "game/sound_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/object.h"
#include "game/state.h"
#include "murmex.h"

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

// Buffer sizes for one line of the volumes file, line end included: a label of up to 28
// characters, a value or separator of up to 3.
constexpr int kLabelLine = 30;
constexpr int kShortLine = 5;
constexpr int kLineBuffer = 30;

// One line as fgets reads it, at most size - 1 characters, ending after a line end. A CR LF
// pair counts as one line end, as the file was written for a text-mode reader. Returns false
// at the end of the file with nothing read, leaving `buffer` as it was.
bool ReadLine(std::FILE* file, char* buffer, int size) {
    int length = 0;
    while (length < size - 1) {
        int c = std::fgetc(file);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        buffer[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (length == 0) return false;
    buffer[length] = '\0';
    return true;
}

int ParseVolume(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value < 0) return 0;
    if (value > 100) return 100;
    return static_cast<int>(value);
}

void LoadEffectVolumes() {
    std::FILE* file = std::fopen(kVolumeFile, "r");
    if (file == nullptr) return;
    char buffer[kLineBuffer] = {};
    for (std::int32_t id = 0; id < SE_COUNT; ++id) {
        // A file that ends before its 30th group leaves the remaining effects at full volume.
        if (!ReadLine(file, buffer, kLabelLine)) break;
        if (!ReadLine(file, buffer, kShortLine)) break;
        // Only a line end is dropped: a last line without one keeps all of its digits.
        const std::size_t length = std::strlen(buffer);
        if (length > 0 && buffer[length - 1] == '\n') buffer[length - 1] = '\0';
        const int volume = ParseVolume(buffer);
        SetSoundVolume(id, volume);
        if (volume == 0) break;
        ReadLine(file, buffer, kShortLine);
    }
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
