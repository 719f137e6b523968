// Filling buffers from the start of the data, and keeping a stream's ten-second ring ahead
// of its play cursor.
#include <cstring>

#include "slot.h"

namespace {

constexpr u32 kRefillIntervalMs = 1000;
constexpr u32 kSeekFillBytes = 264600;  // 1.5 seconds of 44.1 kHz 16-bit stereo

void FillSilence(void* to, unsigned long bytes, const WAVEFORMATEX* format) {
    int silence = format != nullptr && format->wBitsPerSample == 8 ? 0x80 : 0x00;
    std::memset(to, silence, bytes);
}

}  // namespace

bool CSoundSlot::FillFromStart() {
    if (midi || buffer == nullptr) return false;
    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(buffer->Lock(0, bufferBytes, &part1, &bytes1, &part2, &bytes2, 0))) return false;
    auto* to = static_cast<unsigned char*>(part1);
    if (stream) {
        // A looping stream shorter than its ring gets the ring filled pass after pass, so the
        // first time round has no stretch of silence.
        bytesDelivered = 0;
        StreamInto(CTIAudioFile::kFromStart, to, bytes1);
    } else {
        unsigned long got = ReadInto(CTIAudioFile::kFromStart, to, bytes1);
        if (got < bytes1) FillSilence(to + got, bytes1 - got, reader->GetFormat());
        bytesDelivered = static_cast<u32>(got);
    }
    buffer->Unlock(part1, bytes1, part2, 0);
    return true;
}

void CSoundSlot::StreamInto(long position, void* to, unsigned long bytes) {
    auto* at = static_cast<unsigned char*>(to);
    unsigned long done = 0;
    while (done < bytes) {
        if (position == CTIAudioFile::kContinue && bytesDelivered >= dataBytes) {
            if (!loop) break;
            position = CTIAudioFile::kFromStart;
        }
        if (position == CTIAudioFile::kFromStart) bytesDelivered = 0;
        const unsigned long got = ReadInto(position, at + done, bytes - done);
        done += got;
        bytesDelivered += static_cast<u32>(got);
        if (got == 0) {
            // The reader is at its end although the count may say otherwise: a looping stream
            // starts its next pass, unless even its start gives nothing.
            if (!loop || position == CTIAudioFile::kFromStart) break;
            position = CTIAudioFile::kFromStart;
            continue;
        }
        position = CTIAudioFile::kContinue;
    }
    if (done < bytes) FillSilence(at + done, bytes - done, reader->GetFormat());
}

void CSoundSlot::UpdateStream() {
    if (midi || buffer == nullptr) return;
    u32 now = timeGetTime();
    if (!loop && now - startTime >= durationMs) {
        StopBuffer();
        return;
    }
    if (now - lastRefillTime < kRefillIntervalMs && !refillForced) return;

    refillForced = false;
    DWORD play = 0, write = 0;
    buffer->GetCurrentPosition(&play, &write);
    lastRefillTime = timeGetTime();

    // As much as the write cursor moved since the last refill, but never into the part that
    // is playing.
    u32 n = (write + bufferBytes - lastWriteCursor) % bufferBytes;
    const u32 toPlay = (play + bufferBytes - writeOffset) % bufferBytes;
    if (toPlay > 0 && toPlay < n) n = toPlay;
    lastWriteCursor = write;
    if (n == 0) return;

    // The lock runs on across the ring's end, so the data written ahead never shrinks.
    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(buffer->Lock(writeOffset, n, &part1, &bytes1, &part2, &bytes2, 0))) return;
    StreamInto(CTIAudioFile::kContinue, part1, bytes1);
    if (part2 != nullptr) StreamInto(CTIAudioFile::kContinue, part2, bytes2);
    buffer->Unlock(part1, bytes1, part2, bytes2);
    writeOffset = static_cast<u32>((writeOffset + bytes1 + bytes2) % bufferBytes);
}

void CSoundSlot::RefillAt(u32 ms) {
    if (midi || buffer == nullptr) return;
    // The playing time of a looping stream counts on across passes; the reader wants the
    // place within the data.
    if (loop && durationMs > 0) ms %= durationMs;
    u32 align = BlockAlign();
    // Where the reader will be after moving to `ms`, to the byte, so the end of the data is
    // recognised even after a seek to a fraction of a second.
    unsigned long long startBytes =
        static_cast<unsigned long long>(AverageBytesPerSecond()) * ms / 1000;
    startBytes -= startBytes % align;

    DWORD play = 0, write = 0;
    buffer->GetCurrentPosition(&play, &write);
    // Rings of slow formats are smaller than the usual fill; they get filled whole.
    u32 lockBytes = kSeekFillBytes < bufferBytes ? kSeekFillBytes : bufferBytes;
    lockBytes -= lockBytes % align;
    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (lockBytes == 0 ||
        FAILED(buffer->Lock(write, lockBytes, &part1, &bytes1, &part2, &bytes2, 0)))
        return;
    bytesDelivered = static_cast<u32>(startBytes);
    StreamInto(static_cast<long>(ms), part1, bytes1);
    if (part2 != nullptr) StreamInto(CTIAudioFile::kContinue, part2, bytes2);
    buffer->Unlock(part1, bytes1, part2, bytes2);

    lastWriteCursor = write;
    refillForced = true;
    writeOffset = static_cast<u32>((write + bytes1 + bytes2) % bufferBytes);
}
