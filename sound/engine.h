// The sound engine: the DirectSound device, the primary buffer and the 256 sound slots.
#pragma once

#include "platform/directsound.h"
#include "slot.h"

class CTIAudioFile;

constexpr int SOUND_SLOT_COUNT = 256;

extern bool g_SoundInitialized;

class CSoundEngine {
public:
    bool Initialize(bool flag);
    bool Deinitialize();
    bool Load(int slot, const char* file, bool stream, const char* plugin);
    bool Unload(int slot);
    bool Play(int slot, bool loop);
    bool Stop(int slot);
    bool StopAll();
    bool Pause(int slot);
    bool Resume(int slot);
    bool PauseAll();
    bool ResumeAll();
    bool CtrlVolume(int slot, int volume);
    bool CtrlPan(int slot, int pan);
    int GetVolume(int slot);
    int GetPan(int slot);
    bool SetFrequency(int slot, int hertz);
    int GetFrequency(int slot);
    u32 GetPlayingTimeByMSec(int slot);
    bool SeekToTime(int slot, u32 ms);
    bool RegisterAudioFormat(const char* extension, CTIAudioFile& prototype);
    const char* GetAudioName(int slot);
    void CallByFrame();

    IDirectSound* device = nullptr;
    IDirectSoundBuffer* primaryBuffer = nullptr;
    WAVEFORMATEX primaryFormat{};
    bool initFlag = false;
    CSoundSlot slots[SOUND_SLOT_COUNT];

private:
    // The slot for a number, or null outside 0..255.
    CSoundSlot* SlotAt(int slot);
    // A slot that holds a DirectSound buffer (not MIDI), or null.
    IDirectSoundBuffer* BufferOf(int slot);
};
