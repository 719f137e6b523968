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
    unsigned long got = ReadInto(CTIAudioFile::kFromStart, to, bytes1);
    unsigned long currentPass = got;
    // A looping stream shorter than its ring gets the ring filled pass after pass, so the
    // first time round has no stretch of silence.
    while (stream && loop && got < bytes1) {
        unsigned long pass = ReadInto(CTIAudioFile::kFromStart, to + got, bytes1 - got);
        if (pass == 0) break;
        got += pass;
        currentPass = pass;
    }
    if (got < bytes1) FillSilence(to + got, bytes1 - got, reader->GetFormat());
    buffer->Unlock(part1, bytes1, part2, 0);
    bytesDelivered = static_cast<u32>(currentPass);
    return true;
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

    unsigned long long n =
        write >= lastWriteCursor ? write - lastWriteCursor : write + bufferBytes - lastWriteCursor;
    if (writeOffset < play && play < writeOffset + n) n = play - writeOffset;
    lastWriteCursor = write;

    n += carry;
    carry = 0;
    if (writeOffset + n > bufferBytes) {
        carry = static_cast<u32>(n - (bufferBytes - writeOffset));
        n = bufferBytes - writeOffset;
    }
    if (n == 0) return;

    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(
            buffer->Lock(writeOffset, static_cast<DWORD>(n), &part1, &bytes1, &part2, &bytes2, 0)))
        return;

    unsigned long m;
    if (bytesDelivered < dataBytes) {
        m = ReadInto(CTIAudioFile::kContinue, part1, bytes1);
        if (m == 0 && loop) {
            // The reader is at its end although the count says otherwise: start the next pass
            // rather than stall.
            m = ReadInto(CTIAudioFile::kFromStart, part1, bytes1);
            bytesDelivered = 0;
        }
    } else if (loop) {
        m = ReadInto(CTIAudioFile::kFromStart, part1, bytes1);
        bytesDelivered = 0;
    } else {
        m = bytes1;  // nothing more to read; the ring plays on until the duration stops it
    }
    buffer->Unlock(part1, static_cast<DWORD>(m), part2, 0);

    if (m < bytes1) carry += static_cast<u32>(bytes1 - m);
    writeOffset = static_cast<u32>((writeOffset + m) % bufferBytes);
    bytesDelivered += static_cast<u32>(m);
}

void CSoundSlot::RefillAt(u32 ms) {
    if (midi || buffer == nullptr) return;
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
    unsigned long count1 = ReadInto(static_cast<long>(ms), part1, bytes1);
    unsigned long count2 = part2 != nullptr ? ReadInto(CTIAudioFile::kContinue, part2, bytes2) : 0;
    buffer->Unlock(part1, static_cast<DWORD>(count1), part2, static_cast<DWORD>(count2));

    lastWriteCursor = write;
    bytesDelivered = static_cast<u32>(startBytes + count1 + count2);
    carry = 0;
    refillForced = true;
    writeOffset = static_cast<u32>((write + count1 + count2) % bufferBytes);
}
