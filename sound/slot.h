// One of the engine's 256 sound slots: a DirectSound buffer filled by a reader (the whole
// sound, or a ten-second ring for a stream), or a mark that a MIDI song has its number.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "audio_file.h"
#include "platform/directsound.h"
#include "platform/winmm.h"

using u32 = std::uint32_t;

enum SlotState { SLOT_STOPPED = 0, SLOT_PAUSED = 1, SLOT_PLAYING = 2 };

class CSoundSlot {
public:
    CSoundSlot() = default;
    // A program that ends without shutting the library down must not leave a worker behind.
    ~CSoundSlot() { StopDecoding(); }
    CSoundSlot(const CSoundSlot&) = delete;
    CSoundSlot& operator=(const CSoundSlot&) = delete;
    bool Load(const char* file, IDirectSound* device);
    bool Unload();
    void Release();  // closes and frees the reader and releases the buffer, if any
    void Start(u32 priority);
    void StopBuffer();
    bool Pause();
    bool Resume();
    u32 GetPlayingTimeMs();
    bool SeekToTime(u32 ms);

    // Streaming.
    bool FillFromStart();
    void UpdateStream();
    void RefillAt(u32 ms);

    bool HasBufferOrMidi() const { return buffer != nullptr || midi; }

    CTIAudioFile* reader = nullptr;
    bool stream = false;
    bool loop = false;
    bool midi = false;
    bool refillForced = false;
    int state = SLOT_STOPPED;
    u32 bufferBytes = 0;
    u32 lastWriteCursor = 0;
    u32 writeOffset = 0;
    u32 bytesDelivered = 0;
    u32 dataBytes = 0;
    u32 durationMs = 0;
    u32 startTime = 0;
    u32 pausedPlayCursor = 0;
    u32 pausedMs = 0;
    u32 playPriority = 0;
    u32 lastRefillTime = 0;  // each stream keeps its own refill clock
    bool refilledOnce = false;
    IDirectSoundBuffer* buffer = nullptr;

private:
    // A whole sound's first second is decoded by the load, the rest on a worker ahead of the
    // play cursor; starting it (or going on from a later place) waits only for its stretch.
    bool StartDecoding();
    // Fills the buffer on from what is decoded up to `until`; false when it cannot be written.
    bool DecodeUntil(u32 until);
    void WaitForDecoding(u32 bytes);
    void PublishDecoded(u32 bytes);
    void StopDecoding();
    // The same file loaded again into the slot that holds it is not decoded again.
    bool SameFileLoaded(const char* file) const;
    static std::string FileIdentity(const char* file);

    std::thread decoder;
    std::atomic<u32> decodedBytes{0};
    std::atomic<bool> decodeCancelled{false};
    // Where the reader goes on, and whether its data has run out: the loading thread's, then
    // the worker's, never both at once.
    long decodePosition = CTIAudioFile::kFromStart;
    bool dataEnded = false;
    std::mutex decodeLock;  // only for waiting on decodeProgress
    std::condition_variable decodeProgress;
    std::string loadedFile;  // identity of the whole sound in the buffer; empty: none

    u32 AverageBytesPerSecond() const;
    u32 BlockAlign() const;
    unsigned long ReadInto(long position, void* to, unsigned long bytes);
    // Fills `bytes` at `to` with the stream's data from `position` on. A looping stream starts
    // its data again whenever it runs out; after the end of a non-looping one comes silence,
    // so nothing stale plays before it is stopped.
    void StreamInto(long position, void* to, unsigned long bytes);
};

// The extension that selects a reader: the text after the last '.' among the name's last
// nine characters, or those nine characters when there is no '.'.
const char* ExtensionOf(const char* file);
