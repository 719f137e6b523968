// Murmex: the sound library's exported interface. One class over one global instance, and the
// same operations as plain functions on that instance.
#pragma once

// Keeps a symbol exported even when the library is built with hidden visibility by default.
#define MURMEX_API __attribute__((visibility("default")))

// Forward declarations are enough because the interface uses these types only through pointers and
// references, so a host needs neither definition.
class CSoundEngine;
class CTIAudioFile;

class MURMEX_API CMurmex {
public:
    // An object made this way has no engine until its own Initialize succeeds in creating one, or
    // until it is assigned from another.
    CMurmex();
    CMurmex& operator=(const CMurmex& other);

    bool Initialize(bool flag);
    bool Deinitialize();
    // `plugin` may be null: Murmex_Load passes null for it.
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
    // Lets the library constant-initialise gSound: its engine is null before any code runs.
    struct NullEngine {};
    // The tag tells this constexpr constructor apart from the public one, whose body is in a
    // source file and so cannot be used in a constant expression.
    constexpr explicit CMurmex(NullEngine) : engine(nullptr) {}
    friend struct MurmexGlobal;

    // Created by Initialize and deleted by Deinitialize. The class has no destructor, so an object
    // that goes away without Deinitialize does not free it.
    CSoundEngine* engine;
};

extern MURMEX_API CMurmex gSound;

extern "C" {
MURMEX_API bool Murmex_Initialize(bool flag);
MURMEX_API bool Murmex_Deinitialize();
MURMEX_API bool Murmex_Load(int slot, const char* file, bool stream);
// Has a name of its own because functions with C linkage cannot be overloaded.
MURMEX_API bool Murmex_Load_UsePlugin(int slot, const char* file, bool stream, const char* plugin);
MURMEX_API bool Murmex_Unload(int slot);
MURMEX_API bool Murmex_Play(int slot, bool loop);
MURMEX_API bool Murmex_Stop(int slot);
MURMEX_API bool Murmex_StopAll();
MURMEX_API bool Murmex_Pause(int slot);
MURMEX_API bool Murmex_Resume(int slot);
MURMEX_API bool Murmex_PauseAll();
MURMEX_API bool Murmex_ResumeAll();
MURMEX_API bool Murmex_CtrlVolume(int slot, int volume);
MURMEX_API bool Murmex_CtrlPan(int slot, int pan);
MURMEX_API int Murmex_GetVolume(int slot);
MURMEX_API int Murmex_GetPan(int slot);
MURMEX_API bool Murmex_SetFrequency(int slot, int hertz);
MURMEX_API int Murmex_GetFrequency(int slot);
MURMEX_API unsigned long Murmex_GetPlayingTimeByMSec(int slot);
MURMEX_API bool Murmex_SeekToTime(int slot, unsigned long milliseconds);
// Takes a pointer where the member takes a reference; null is answered with false.
MURMEX_API bool Murmex_RegisterAudioFormat(const char* extension, CTIAudioFile* prototype);
MURMEX_API const char* Murmex_GetAudioName(int slot);
MURMEX_API void Murmex_CallByFrame();
}
