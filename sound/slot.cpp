/*
 * Loads a sound through a reader into a DirectSound buffer, then plays, pauses, seeks and times
 * it. Load picks the reader by extension, sizes the buffer from its format, and either fills a
 * stream's ring or starts decoding a whole sound. For whole sounds, starting, resuming and seeking
 * wait until the stretch about to play is decoded. Their time comes from the play cursor, but a
 * stream's comes from the clock and startTime, because its cursor wraps round the ring.
 */
#include "slot.h"

#include <algorithm>
#include <cstring>

#include "registry.h"

namespace {
constexpr DWORD kBufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                               DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY |
                               DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
static_assert(kBufferFlags == 0x181E2);
constexpr DWORD kBufferDescSize = 36;
constexpr u32 kStreamSeconds = 10;
}  // namespace

const char* ExtensionOf(const char* file) {
    std::size_t length = std::strlen(file);
    // For "a.ogg" the dot is found at back = 4, giving offset 5 - 4 + 1 = 2, the "ogg". A dot at
    // the very end gives an empty string.
    for (std::size_t back = 1; back <= 9 && back <= length; ++back)
        if (file[length - back] == '.') return file + length - back + 1;
    return length > 9 ? file + length - 9 : file;
}

u32 CSoundSlot::AverageBytesPerSecond() const {
    const WAVEFORMATEX* format = reader != nullptr ? reader->GetFormat() : nullptr;
    return format != nullptr ? format->nAvgBytesPerSec : 0;
}

u32 CSoundSlot::BlockAlign() const {
    const WAVEFORMATEX* format = reader != nullptr ? reader->GetFormat() : nullptr;
    // Never zero, since RefillAt takes remainders by it.
    return format != nullptr && format->nBlockAlign != 0 ? format->nBlockAlign : 1;
}

unsigned long CSoundSlot::ReadInto(long position, void* to, unsigned long bytes) {
    if (reader == nullptr || bytes == 0) return 0;
    unsigned long got = bytes;
    reader->Read(position, to, &got);
    return got <= bytes ? got : bytes;  // a reader never gets to write past what was locked
}

void CSoundSlot::Release() {
    // The worker uses both reader and buffer, so it has to be joined before either goes.
    StopDecoding();
    loadedFile.clear();
    if (reader != nullptr) {
        reader->Close();
        delete reader;
        reader = nullptr;
    }
    if (buffer != nullptr) {
        buffer->Release();
        buffer = nullptr;
    }
}

bool CSoundSlot::Load(const char* file, IDirectSound* device) {
    if (device == nullptr) return false;
    pausedPlayCursor = 0;
    if (!stream && SameFileLoaded(file)) {
        // As a fresh buffer of it would be: stopped, at the start, at full volume.
        buffer->Stop();
        buffer->SetCurrentPosition(0);
        buffer->SetVolume(DSBVOLUME_MAX);
        buffer->SetPan(DSBPAN_CENTER);
        buffer->SetFrequency(DSBFREQUENCY_ORIGINAL);
        state = SLOT_STOPPED;
        return true;
    }
    Release();

    reader = g_AudioFormatRegistry.CreateReader(ExtensionOf(file));
    if (reader == nullptr) return false;
    if (!reader->Open(file)) {
        Release();
        return false;
    }
    WAVEFORMATEX* format = reader->GetFormat();
    // A zero byte rate would divide by zero in the duration below.
    if (format == nullptr || format->nAvgBytesPerSec == 0 || format->nBlockAlign == 0) {
        Release();
        return false;
    }
    unsigned long long size =
        stream ? static_cast<unsigned long long>(kStreamSeconds) * format->nAvgBytesPerSec
               : reader->GetDataSize();
    if (size == 0 || size > DSBSIZE_MAX) {
        Release();
        return false;
    }
    DSBUFFERDESC desc{};
    desc.dwSize = kBufferDescSize;
    desc.dwFlags = kBufferFlags;
    desc.dwBufferBytes = static_cast<DWORD>(size);
    desc.lpwfxFormat = format;
    bufferBytes = desc.dwBufferBytes;
    if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) {
        buffer = nullptr;
        Release();
        return false;
    }
    state = SLOT_STOPPED;
    // Set before the fill, because StreamInto compares bytesDelivered with dataBytes to find the
    // end of the data.
    unsigned long long data = reader->GetDataSize();
    dataBytes = data > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(data);
    // The product needs 64 bits: 5,292,000 bytes at 176,400 a second is 5,292,000,000 / 176,400 =
    // 30,000 ms.
    durationMs = static_cast<u32>(static_cast<unsigned long long>(dataBytes) * 1000 /
                                  format->nAvgBytesPerSec);
    if (stream ? !FillFromStart() : !StartDecoding()) {
        Release();
        return false;
    }
    if (!stream) loadedFile = FileIdentity(file);
    return true;
}

bool CSoundSlot::Unload() {
    if (buffer == nullptr) return false;
    Release();
    return true;
}

void CSoundSlot::Start(u32 priority) {
    if (midi || buffer == nullptr) return;
    if (!stream) WaitForDecoding(AverageBytesPerSecond());
    state = SLOT_PLAYING;
    // The ring was filled whole from offset 0, so the first refill begins there, over the data
    // played first.
    writeOffset = 0;
    lastWriteCursor = 0;
    playPriority = priority;
    if (stream) {
        // The ring loops even when the sound does not; UpdateStream stops it once durationMs has
        // passed.
        buffer->Play(0, priority, DSBPLAY_LOOPING);
        startTime = timeGetTime();
    } else {
        buffer->Play(0, priority, loop ? DSBPLAY_LOOPING : 0);
    }
}

void CSoundSlot::StopBuffer() {
    state = SLOT_STOPPED;
    if (buffer != nullptr) buffer->Stop();
}

// Leaves state alone, as Resume does. While state is SLOT_PAUSED, GetPlayingTimeMs returns the
// stored pausedMs instead of a fresh time.
bool CSoundSlot::Pause() {
    if (buffer == nullptr) return false;
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    pausedPlayCursor = play;
    pausedMs = GetPlayingTimeMs();
    buffer->Stop();
    return true;
}

bool CSoundSlot::Resume() {
    if (buffer == nullptr) return false;
    if (stream) {
        RefillAt(pausedMs);
        // Moves the start back so the pause is not counted: paused at 4,000 ms and resumed at
        // clock 90,000, the start becomes 86,000.
        startTime = timeGetTime() - pausedMs;
    } else {
        WaitForDecoding(pausedPlayCursor + AverageBytesPerSecond());
        buffer->SetCurrentPosition(pausedPlayCursor);
    }
    buffer->Play(0, playPriority, loop || stream ? DSBPLAY_LOOPING : 0);
    pausedPlayCursor = 0;
    return true;
}

u32 CSoundSlot::GetPlayingTimeMs() {
    if (buffer == nullptr) return 0;
    if (state == SLOT_PAUSED) return pausedMs;
    // Unsigned subtraction stays right when the millisecond clock wraps.
    if (stream) return timeGetTime() - startTime;
    u32 average = AverageBytesPerSecond();
    if (average == 0) return 0;
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    return static_cast<u32>(static_cast<unsigned long long>(play) * 1000 / average);
}

bool CSoundSlot::SeekToTime(u32 ms) {
    if (midi || buffer == nullptr) return false;
    if (stream) {
        RefillAt(ms);
        pausedMs = ms;
        startTime = timeGetTime() - ms;
    } else {
        // Whole sounds seek to whole seconds: 2,700 ms at 176,400 bytes a second gives 2 * 176,400
        // = 352,800.
        unsigned long long position =
            static_cast<unsigned long long>(AverageBytesPerSecond()) * (ms / 1000);
        if (position <= 0xFFFFFFFFull) {
            WaitForDecoding(static_cast<u32>(
                std::min<unsigned long long>(position + AverageBytesPerSecond(), 0xFFFFFFFFull)));
            buffer->SetCurrentPosition(static_cast<DWORD>(position));
        }
    }
    return true;
}
