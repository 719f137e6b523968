// Whole sounds decoded on a worker thread: loading returns once the file is open and its
// buffer made, the worker fills the buffer from the start in pieces, and starting to play
// waits only until the first second is there. Decoding runs hundreds of times faster than
// playing, so the play cursor never catches up.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "slot.h"

namespace {

// Small enough that a waiter for the first second wakes close to when it is there.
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
    // What playing would wait for anyway (a sound effect) is decoded here, without a thread.
    if (bufferBytes <= AverageBytesPerSecond()) {
        Decode();
        return true;
    }
    decoder = std::thread([this] { Decode(); });
    return true;
}

void CSoundSlot::Decode() {
    const WAVEFORMATEX* format = reader->GetFormat();
    const int silence = format != nullptr && format->wBitsPerSample == 8 ? 0x80 : 0x00;
    long position = CTIAudioFile::kFromStart;
    bool ended = false;
    for (u32 done = 0; done < bufferBytes && !decodeCancelled;) {
        const u32 piece = std::min(kPieceBytes, bufferBytes - done);
        LPVOID part1 = nullptr, part2 = nullptr;
        DWORD bytes1 = 0, bytes2 = 0;
        // Each piece is locked on its own: the lock orders the writes before the mixer's
        // later reads of them.
        if (FAILED(buffer->Lock(done, piece, &part1, &bytes1, &part2, &bytes2, 0))) {
            ended = true;
            break;
        }
        auto* to = static_cast<unsigned char*>(part1);
        unsigned long got = ended ? 0 : ReadInto(position, to, bytes1);
        position = CTIAudioFile::kContinue;
        if (got < bytes1) {
            // A file shorter than it said: the rest is silence.
            std::memset(to + got, silence, bytes1 - got);
            ended = true;
        }
        buffer->Unlock(part1, bytes1, part2, 0);
        done += bytes1;
        PublishDecoded(done);
    }
    // However it ended, nobody waits for more.
    PublishDecoded(bufferBytes);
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
