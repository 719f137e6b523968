// The plain exported functions: each does what the member of the same name does on gSound.
#include "murmex.h"

// C linkage comes from the declarations in murmex.h. If a parameter list here differed from its
// declaration, it would define a separate C++ overload and leave the exported name undefined.
bool Murmex_Initialize(bool flag) {
    return gSound.Initialize(flag);
}
bool Murmex_Deinitialize() {
    // Acts on the same object that C++ callers reach as gSound, so an engine started through
    // either interface is ended for both.
    return gSound.Deinitialize();
}
bool Murmex_Load(int slot, const char* file, bool stream) {
    // The null says that no plugin was named; otherwise this is the same call as
    // Murmex_Load_UsePlugin.
    return gSound.Load(slot, file, stream, nullptr);
}
bool Murmex_Load_UsePlugin(int slot, const char* file, bool stream, const char* plugin) {
    return gSound.Load(slot, file, stream, plugin);
}
bool Murmex_Unload(int slot) {
    return gSound.Unload(slot);
}
bool Murmex_Play(int slot, bool loop) {
    return gSound.Play(slot, loop);
}
bool Murmex_Stop(int slot) {
    return gSound.Stop(slot);
}
bool Murmex_StopAll() {
    return gSound.StopAll();
}
bool Murmex_Pause(int slot) {
    return gSound.Pause(slot);
}
bool Murmex_Resume(int slot) {
    return gSound.Resume(slot);
}
bool Murmex_PauseAll() {
    return gSound.PauseAll();
}
bool Murmex_ResumeAll() {
    return gSound.ResumeAll();
}
bool Murmex_CtrlVolume(int slot, int volume) {
    return gSound.CtrlVolume(slot, volume);
}
bool Murmex_CtrlPan(int slot, int pan) {
    return gSound.CtrlPan(slot, pan);
}
int Murmex_GetVolume(int slot) {
    return gSound.GetVolume(slot);
}
int Murmex_GetPan(int slot) {
    return gSound.GetPan(slot);
}
bool Murmex_SetFrequency(int slot, int hertz) {
    return gSound.SetFrequency(slot, hertz);
}
int Murmex_GetFrequency(int slot) {
    return gSound.GetFrequency(slot);
}
unsigned long Murmex_GetPlayingTimeByMSec(int slot) {
    return gSound.GetPlayingTimeByMSec(slot);
}
bool Murmex_SeekToTime(int slot, unsigned long milliseconds) {
    return gSound.SeekToTime(slot, milliseconds);
}
bool Murmex_RegisterAudioFormat(const char* extension, CTIAudioFile* prototype) {
    // The null test must come first, as the member takes a reference and could not detect a
    // missing prototype itself.
    return prototype != nullptr && gSound.RegisterAudioFormat(extension, *prototype);
}
const char* Murmex_GetAudioName(int slot) {
    return gSound.GetAudioName(slot);
}
void Murmex_CallByFrame() {
    gSound.CallByFrame();
}
