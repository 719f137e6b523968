/*
 * Plays sounds in numbered slots, each holding either a DirectSound buffer or a MIDI song. The
 * file name given to Load decides which, and later calls follow the slot's midi flag to the buffer
 * or to the MIDI player, which is shared by all slots. Initialize has to come before Load, which
 * hands the device on to the slot, and CallByFrame has to run regularly to keep playing streams
 * supplied. The slot's state decides whether Stop, Pause and Resume act at all.
 */
#include "engine.h"

#include <algorithm>
#include <cstring>

#include "midi_player.h"
#include "ogg_reader.h"
#include "registry.h"
#include "wave_reader.h"

bool g_SoundInitialized = false;

namespace {

void ShowError(const char* text) {
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

// Looks at the last three characters only, all lower or all upper case: "song.mid" and "SONG.MID"
// match, while "song.Mid" goes to the audio readers.
bool IsMidiFileName(const char* file) {
    std::size_t length = std::strlen(file);
    if (length < 3) return false;
    const char* last = file + length - 3;
    return std::memcmp(last, "mid", 3) == 0 || std::memcmp(last, "MID", 3) == 0;
}

}  // namespace

CSoundSlot* CSoundEngine::SlotAt(int slot) {
    return slot >= 0 && slot < SOUND_SLOT_COUNT ? &slots[slot] : nullptr;
}

// MIDI slots give null even if they have a buffer, so the volume, pan and frequency calls leave
// them alone and the getters return their defaults.
IDirectSoundBuffer* CSoundEngine::BufferOf(int slot) {
    CSoundSlot* s = SlotAt(slot);
    return s != nullptr && !s->midi ? s->buffer : nullptr;
}

bool CSoundEngine::Initialize(bool flag) {
    if (g_SoundInitialized) return false;
    // SetCooperativeLevel needs a window: the calling thread's active one is preferred, then the
    // foreground one, then whichever top-level window is found.
    HWND window = GetActiveWindow();
    if (window == nullptr) window = GetForegroundWindow();
    if (window == nullptr) window = FindWindowA(nullptr, nullptr);
    if (window == nullptr) {
        ShowError("Murmex_Initialize()\nCannotGetHWND-Error.");
        return false;
    }
    initFlag = flag;
    if (FAILED(DirectSoundCreate(nullptr, &device, nullptr))) {
        device = nullptr;
        ShowError("DirectSoundCreate()\nError.");
        return false;
    }
    if (FAILED(device->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        ShowError("DirectSoundCreate()\nError.");
        return false;
    }
    DSBUFFERDESC desc{};
    desc.dwSize = 36;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(device->CreateSoundBuffer(&desc, &primaryBuffer, nullptr))) {
        primaryBuffer = nullptr;
        ShowError("CreatePrimaryBuffer()\nError.");
        return false;
    }
    // 2 channels of 16 bits make 4 bytes a frame, and 44100 frames make 176400 bytes a second.
    primaryFormat = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    primaryBuffer->SetFormat(&primaryFormat);
    g_SoundInitialized = true;

    if (!Midi_Open()) return false;

    CWaveAudioFile wave;
    g_AudioFormatRegistry.Register("wav", wave);
    COggAudioFile ogg;
    g_AudioFormatRegistry.Register("ogg", ogg);
    return true;
}

bool CSoundEngine::Deinitialize() {
    Midi_Stop();
    Midi_Close();
    // Buffers go before the device that created them; MIDI slots were dealt with by closing the
    // player above.
    for (CSoundSlot& slot : slots)
        if (!slot.midi) slot.Release();
    if (primaryBuffer != nullptr) primaryBuffer->Release();
    primaryBuffer = nullptr;
    if (device != nullptr) device->Release();
    device = nullptr;
    g_SoundInitialized = false;
    return true;
}

bool CSoundEngine::Load(int slot, const char* file, bool stream, const char*) {
    CSoundSlot* s = SlotAt(slot);
    if (s == nullptr || file == nullptr) return false;
    if (IsMidiFileName(file)) {
        // Drops what the slot held before, so that no buffer is left behind a slot now marked as
        // MIDI.
        s->Release();
        Midi_Load(slot, file);
        s->midi = true;
        return true;
    }
    s->midi = false;
    s->stream = stream;
    return s->Load(file, device);
}

bool CSoundEngine::Unload(int slot) {
    CSoundSlot* s = SlotAt(slot);
    if (s == nullptr) return false;
    if (s->midi) return Midi_Unload(slot) == 1;
    return s->Unload();
}

bool CSoundEngine::Play(int slot, bool loop) {
    CSoundSlot* s = SlotAt(slot);
    if (s == nullptr) return false;
    // A sound that is already playing is halted first, so the rewind and refill below do not
    // happen under a running buffer.
    if (!s->midi && s->buffer != nullptr) {
        s->state = SLOT_STOPPED;
        s->buffer->Stop();
    }
    s->loop = loop;
    if (s->midi) {
        s->state = SLOT_PLAYING;
        Midi_Play(slot, loop ? 1 : 0);
        return true;
    }
    if (s->buffer != nullptr) {
        s->buffer->SetCurrentPosition(0);
        // A streaming buffer still holds data from wherever it last played, so rewinding it is not
        // enough: it is filled again from the start of the file.
        if (s->stream) s->FillFromStart();
    }
    s->Start(0);
    return true;
}

bool CSoundEngine::Stop(int slot) {
    CSoundSlot* s = SlotAt(slot);
    // Nothing to stop counts as success. A paused slot is also left as it is, keeping its position
    // for Resume.
    if (s == nullptr || !s->HasBufferOrMidi() || s->state != SLOT_PLAYING) return true;
    s->state = SLOT_STOPPED;
    if (s->midi) {
        Midi_Stop();
    } else {
        s->buffer->Stop();
        s->buffer->SetCurrentPosition(0);
    }
    return true;
}

bool CSoundEngine::StopAll() {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) Stop(slot);
    return true;
}

bool CSoundEngine::Pause(int slot) {
    CSoundSlot* s = SlotAt(slot);
    if (s == nullptr || !s->HasBufferOrMidi() || s->state != SLOT_PLAYING) return false;
    if (s->midi) {
        s->state = SLOT_PAUSED;
        return Midi_Pause() == 1;
    }
    bool paused = s->Pause();
    s->state = SLOT_PAUSED;
    return paused;
}

bool CSoundEngine::Resume(int slot) {
    CSoundSlot* s = SlotAt(slot);
    if (s == nullptr || !s->HasBufferOrMidi() || s->state != SLOT_PAUSED) return false;
    s->state = SLOT_PLAYING;
    if (s->midi) return Midi_Resume() == 1;
    return s->Resume();
}

bool CSoundEngine::PauseAll() {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) Pause(slot);
    return true;
}

// Resumes every paused slot, including those paused one by one before PauseAll.
bool CSoundEngine::ResumeAll() {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) Resume(slot);
    return true;
}

bool CSoundEngine::CtrlVolume(int slot, int volume) {
    volume = std::clamp(volume, 0, 100);
    // DirectSound counts in hundredths of a decibel below full level: 100 gives 0, 50 gives -5000
    // and 0 gives -10000, its minimum.
    if (IDirectSoundBuffer* buffer = BufferOf(slot)) buffer->SetVolume((volume - 100) * 100);
    return true;
}

bool CSoundEngine::CtrlPan(int slot, int pan) {
    pan = std::clamp(pan, DSBPAN_LEFT, DSBPAN_RIGHT);
    if (IDirectSoundBuffer* buffer = BufferOf(slot)) buffer->SetPan(pan);
    return true;
}

int CSoundEngine::GetVolume(int slot) {
    IDirectSoundBuffer* buffer = BufferOf(slot);
    if (buffer == nullptr) return 100;
    LONG volume = 0;
    buffer->GetVolume(&volume);
    // The inverse of CtrlVolume: -5000 gives 50. The division drops the remainder, so a level of
    // -4950 set elsewhere reads as 51.
    return 100 + volume / 100;
}

int CSoundEngine::GetPan(int slot) {
    IDirectSoundBuffer* buffer = BufferOf(slot);
    if (buffer == nullptr) return 0;
    LONG pan = 0;
    buffer->GetPan(&pan);
    return pan;
}

bool CSoundEngine::SetFrequency(int slot, int hertz) {
    if (IDirectSoundBuffer* buffer = BufferOf(slot))
        buffer->SetFrequency(static_cast<DWORD>(hertz));
    return true;
}

int CSoundEngine::GetFrequency(int slot) {
    IDirectSoundBuffer* buffer = BufferOf(slot);
    if (buffer == nullptr) return -1;
    DWORD hertz = 0;
    buffer->GetFrequency(&hertz);
    return static_cast<int>(hertz);
}

u32 CSoundEngine::GetPlayingTimeByMSec(int slot) {
    CSoundSlot* s = SlotAt(slot);
    if (s == nullptr) return 0;
    // The MIDI player keeps a single clock, so the slot number plays no part in this time.
    if (s->midi) return Midi_GetElapsedMs();
    return s->GetPlayingTimeMs();
}

bool CSoundEngine::SeekToTime(int slot, u32 ms) {
    CSoundSlot* s = SlotAt(slot);
    return s != nullptr && s->SeekToTime(ms);
}

bool CSoundEngine::RegisterAudioFormat(const char* extension, CTIAudioFile& prototype) {
    return g_AudioFormatRegistry.Register(extension, prototype);
}

const char* CSoundEngine::GetAudioName(int slot) {
    CSoundSlot* s = SlotAt(slot);
    return s != nullptr && s->reader != nullptr ? s->reader->GetName() : nullptr;
}

void CSoundEngine::CallByFrame() {
    for (CSoundSlot& slot : slots)
        if (slot.HasBufferOrMidi() && slot.state == SLOT_PLAYING && slot.stream)
            slot.UpdateStream();
}
