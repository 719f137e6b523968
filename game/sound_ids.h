// The game's sound ids (slots of the sound library) and the calls that play them.
#pragma once

#include <cstdint>

struct CObject;

enum SoundIdName : std::int32_t {
    SE_SELECT = 0,
    SE_DECIDE = 1,
    SE_JUMP = 2,
    SE_SWIM = 3,
    SE_WEAPON = 4,
    SE_KUNAIWALL = 5,
    SE_KUNAIJUMP = 6,
    SE_WPNCHANGE = 7,
    SE_WNDCHANGE = 8,
    SE_MISS = 9,
    SE_DAMAGE = 10,
    SE_SUMI = 11,
    SE_HIT1 = 12,
    SE_HIT2 = 13,
    SE_BEAT = 14,
    SE_GUARD1 = 15,
    SE_GUARD2 = 16,
    SE_SMOKE = 17,
    SE_MIGAWARI = 18,
    SE_SHOT = 19,
    SE_BOMB = 20,
    SE_DASH = 21,
    SE_CLASH = 22,
    SE_LIFE1 = 23,
    SE_LIFE2 = 24,
    SE_LIFE3 = 25,
    SE_ONEUP = 26,
    SE_BOX = 27,
    SE_SWITCH = 28,
    SE_GOAL = 29,
    BGM_STAGE = 30,
    BGM_SEMIBOSS = 31,
    BGM_BOSS = 32,
};

// The effects are the ids below this one.
constexpr std::int32_t SE_COUNT = 30;

// The effects, the two boss themes and the effect volumes of "./se/volume.ini".
void LoadSounds();

bool LoadSound(std::int32_t id, const char* path);
// With a source, the effect plays only while the source was last drawn near the screen.
void PlaySe(CObject* source, std::int32_t id);
void PlayBgm(std::uint32_t id);
void StopSound(std::int32_t id);
void StopAllSounds();
void SetSoundVolume(std::int32_t id, std::int32_t volume);
// The sound library's service call, every 120 frames.
void UpdateSound();
