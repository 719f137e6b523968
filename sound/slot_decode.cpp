// Whole sounds decoded on a worker thread: loading decodes the first second itself and
// returns, the worker fills the rest of the buffer in pieces, and starting to play (or going
// on from a later place) waits only until the second from there on is there. Decoding runs
// hundreds of times faster than playing, so the play cursor never catches up.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "slot.h"

namespace {

// Small enough that a waiter for a stretch wakes close to when it is there.
constexpr u32 kPieceBytes = 16 * 1024;

}  // namespace

bool CSoundSlot::StartDecoding() {
    if (buffer == nullptr || reader == nullptr) return false;
    // A buffer that cannot be written fails the load at once, as filling it there would.
    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(buffer->Lock(0, bufferBytes, &part1, &bytes1, &part2, &bytes2, 0))) return false;
    buffer->Unlock(part1, bytes1, part2, 0);
    decodedBytes = 0;
    decodeCancelled = false;
    decodePosition = CTIAudioFile::kFromStart;
    dataEnded = false;
    // What playing waits for (a sound effect whole, a song's first second) is decoded here: a
    // worker would first have to be given a processor, and on a busy machine the caller would
    // wait for that as well.
    if (!DecodeUntil(std::min(bufferBytes, AverageBytesPerSecond())) ||
        decodedBytes.load(std::memory_order_relaxed) >= bufferBytes) {
        PublishDecoded(bufferBytes);
        return true;
    }
    decoder = std::thread([this] {
        DecodeUntil(bufferBytes);
        // However it ended, nobody waits for more.
        PublishDecoded(bufferBytes);
    });
    return true;
}

bool CSoundSlot::DecodeUntil(u32 until) {
    const WAVEFORMATEX* format = reader->GetFormat();
    const int silence = format != nullptr && format->wBitsPerSample == 8 ? 0x80 : 0x00;
    for (u32 done = decodedBytes.load(std::memory_order_relaxed);
         done < until && !decodeCancelled;) {
        const u32 piece = std::min(kPieceBytes, until - done);
        LPVOID part1 = nullptr, part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        // Each piece is locked on its own: the lock orders the writes before the mixer's
        // later reads of them.
        if (FAILED(buffer->Lock(done, piece, &part1, &bytes1, &part2, &bytes2, 0))) return false;
        auto* to = static_cast<unsigned char*>(part1);
        unsigned long got = dataEnded ? 0 : ReadInto(decodePosition, to, bytes1);
        decodePosition = CTIAudioFile::kContinue;
        if (got < bytes1) {
            // A file shorter than it said: the rest is silence.
            std::memset(to + got, silence, bytes1 - got);
            dataEnded = true;
        }
        buffer->Unlock(part1, bytes1, part2, 0);
        done += bytes1;
        PublishDecoded(done);
    }
    return true;
}

void CSoundSlot::PublishDecoded(u32 bytes) {
    decodedBytes.store(bytes, std::memory_order_release);
    // Taking the lock between the store and the notice means a waiter either sees the new
    // count or is already waiting when the notice comes.
    { std::lock_guard guard(decodeLock); }
    decodeProgress.notify_all();
}

void CSoundSlot::WaitForDecoding(u32 bytes) {
    if (!decoder.joinable()) return;
    const u32 wanted = std::min(bytes, bufferBytes);
    std::unique_lock lock(decodeLock);
    decodeProgress.wait(lock,
                        [&] { return decodedBytes.load(std::memory_order_acquire) >= wanted; });
}

void CSoundSlot::StopDecoding() {
    if (!decoder.joinable()) return;
    decodeCancelled = true;
    decoder.join();
}

std::string CSoundSlot::FileIdentity(const char* file) {
    struct stat info {};
    if (file == nullptr || stat(file, &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return std::string(file) + '\n' + std::to_string(info.st_dev) + ':' +
           std::to_string(info.st_ino) + ':' + std::to_string(info.st_size) + ':' +
           std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec);
}

bool CSoundSlot::SameFileLoaded(const char* file) const {
    if (buffer == nullptr || reader == nullptr || midi || loadedFile.empty()) return false;
    return FileIdentity(file) == loadedFile;
}
