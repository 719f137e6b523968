// Murmex: the sound library's exported interface.
#pragma once

#define MURMEX_API __attribute__((visibility("default")))

class CSoundEngine;
class CTIAudioFile;

class MURMEX_API CMurmex {
public:
    CMurmex();
    CMurmex& operator=(const CMurmex& other);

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
    unsigned long GetPlayingTimeByMSec(int slot);
    bool SeekToTime(int slot, unsigned long milliseconds);
    bool RegisterAudioFormat(const char* extension, CTIAudioFile& prototype);
    const char* GetAudioName(int slot);
    void CallByFrame();

private:
    CSoundEngine* engine;
};

MURMEX_API extern CMurmex gSound;
