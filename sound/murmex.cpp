// The exported class: every member forwards to the engine; without an engine members do
// nothing and answer false, 0 or null.
#include "murmex.h"

#include <new>

#include "engine.h"
#include "registry.h"

// As a friend of CMurmex it can reach the private tag and constructor, which gSound's initialiser
// could not name itself.
struct MurmexGlobal {
    static constexpr CMurmex Make() { return CMurmex(CMurmex::NullEngine{}); }
};

// constinit makes the compiler reject any run-time initialisation, so constructors of other
// globals may already use gSound and no later initialiser resets its engine.
constinit CMurmex gSound = MurmexGlobal::Make();

namespace {
bool InRange(int slot) {
    return slot >= 0 && slot < SOUND_SLOT_COUNT;
}
}  // namespace

CMurmex::CMurmex() : engine(nullptr) {}

// Copies the pointer, not the engine: both objects then share one engine, and Deinitialize clears
// only the pointer of the object it is called on.
CMurmex& CMurmex::operator=(const CMurmex& other) {
    engine = other.engine;
    return *this;
}

bool CMurmex::Initialize(bool flag) {
    // Refused before anything is allocated while an engine exists or the library is running,
    // so a second call cannot lose the first engine.
    if (engine != nullptr || g_SoundInitialized) return false;
    engine = new (std::nothrow) CSoundEngine;
    if (engine == nullptr) return false;
    // When this fails the engine object stays, so another Initialize is refused until Deinitialize
    // has removed it.
    return engine->Initialize(flag);
}

bool CMurmex::Deinitialize() {
    if (engine == nullptr) return false;
    // The engine is deleted whatever this answers; the result only reports how its shutdown went.
    bool result = engine->Deinitialize();
    delete engine;
    engine = nullptr;
    return result;
}

bool CMurmex::Load(int slot, const char* file, bool stream, const char* plugin) {
    // Load and Play check the slot here; the other members pass it to the engine as it is.
    if (engine == nullptr || !InRange(slot)) return false;
    return engine->Load(slot, file, stream, plugin);
}

bool CMurmex::Unload(int slot) {
    return engine != nullptr && engine->Unload(slot);
}

bool CMurmex::Play(int slot, bool loop) {
    if (engine == nullptr || !InRange(slot)) return false;
    return engine->Play(slot, loop);
}

bool CMurmex::Stop(int slot) {
    return engine != nullptr && engine->Stop(slot);
}
bool CMurmex::StopAll() {
    return engine != nullptr && engine->StopAll();
}
bool CMurmex::Pause(int slot) {
    return engine != nullptr && engine->Pause(slot);
}
bool CMurmex::Resume(int slot) {
    return engine != nullptr && engine->Resume(slot);
}
bool CMurmex::PauseAll() {
    return engine != nullptr && engine->PauseAll();
}
bool CMurmex::ResumeAll() {
    return engine != nullptr && engine->ResumeAll();
}

bool CMurmex::CtrlVolume(int slot, int volume) {
    return engine != nullptr && engine->CtrlVolume(slot, volume);
}

bool CMurmex::CtrlPan(int slot, int pan) {
    return engine != nullptr && engine->CtrlPan(slot, pan);
}
int CMurmex::GetVolume(int slot) {
    // A 0 given for want of an engine looks the same to the caller as a 0 from the engine.
    return engine != nullptr ? engine->GetVolume(slot) : 0;
}
int CMurmex::GetPan(int slot) {
    return engine != nullptr ? engine->GetPan(slot) : 0;
}

bool CMurmex::SetFrequency(int slot, int hertz) {
    return engine != nullptr && engine->SetFrequency(slot, hertz);
}

int CMurmex::GetFrequency(int slot) {
    return engine != nullptr ? engine->GetFrequency(slot) : 0;
}

unsigned long CMurmex::GetPlayingTimeByMSec(int slot) {
    return engine != nullptr ? engine->GetPlayingTimeByMSec(slot) : 0;
}

// The time is clamped, not cut to 32 bits: 5,000,000,000 becomes 4,294,967,295, where truncation
// would seek to 705,032,704.
bool CMurmex::SeekToTime(int slot, unsigned long milliseconds) {
    if (engine == nullptr) return false;
    // Milliseconds beyond 32 bits are past any sound's end.
    u32 ms = milliseconds > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<u32>(milliseconds);
    return engine->SeekToTime(slot, ms);
}

bool CMurmex::RegisterAudioFormat(const char* extension, CTIAudioFile& prototype) {
    // The registry is library-wide and works without an engine.
    return g_AudioFormatRegistry.Register(extension, prototype);
}

const char* CMurmex::GetAudioName(int slot) {
    return engine != nullptr ? engine->GetAudioName(slot) : nullptr;
}

void CMurmex::CallByFrame() {
    if (engine != nullptr) engine->CallByFrame();
}
