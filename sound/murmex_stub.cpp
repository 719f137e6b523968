// Placeholder until the sound engine lands: every call answers as with no engine.
#include "murmex.h"

// Defines the same object and members as murmex.cpp, so a program can link only one of the two.
CMurmex gSound;

CMurmex::CMurmex() : engine(nullptr) {}
CMurmex& CMurmex::operator=(const CMurmex& other) {
    engine = other.engine;
    return *this;
}
// Creates nothing, so `engine` stays null and a host that checks this result learns at once that
// there is no sound.
bool CMurmex::Initialize(bool) {
    return false;
}
bool CMurmex::Deinitialize() {
    return false;
}
bool CMurmex::Load(int, const char*, bool, const char*) {
    return false;
}
bool CMurmex::Unload(int) {
    return false;
}
bool CMurmex::Play(int, bool) {
    return false;
}
bool CMurmex::Stop(int) {
    return false;
}
bool CMurmex::StopAll() {
    return false;
}
bool CMurmex::Pause(int) {
    return false;
}
bool CMurmex::Resume(int) {
    return false;
}
bool CMurmex::PauseAll() {
    return false;
}
bool CMurmex::ResumeAll() {
    return false;
}
bool CMurmex::CtrlVolume(int, int) {
    return false;
}
bool CMurmex::CtrlPan(int, int) {
    return false;
}
int CMurmex::GetVolume(int) {
    return 0;
}
int CMurmex::GetPan(int) {
    return 0;
}
bool CMurmex::SetFrequency(int, int) {
    return false;
}
int CMurmex::GetFrequency(int) {
    return 0;
}
unsigned long CMurmex::GetPlayingTimeByMSec(int) {
    return 0;
}
bool CMurmex::SeekToTime(int, unsigned long) {
    return false;
}
// Differs from the full member, which passes the prototype to the registry even without an engine;
// here no format is ever registered.
bool CMurmex::RegisterAudioFormat(const char*, CTIAudioFile&) {
    return false;
}
const char* CMurmex::GetAudioName(int) {
    return nullptr;
}
void CMurmex::CallByFrame() {}
