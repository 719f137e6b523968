#include "game/effect_volumes.h"

#include <cstdlib>
#include <cstring>

namespace {

// Buffer sizes for one line, line end included: a label of up to 28 characters, a value or
// separator of up to 3. A longer line is cut there and its rest read as the next line.
constexpr int kLabelLine = 30;
constexpr int kShortLine = 5;
constexpr int kLineBuffer = 30;

// One line as fgets reads it, at most size - 1 characters, ending after a line end. A CR LF
// pair counts as one line end, as the file was written for a text-mode reader. Returns false
// at the end of the file with nothing read, leaving `buffer` as it was.
bool ReadLine(std::FILE* file, char* buffer, int size) {
    int length = 0;
    while (length < size - 1) {
        int c = std::fgetc(file);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        buffer[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (length == 0) return false;
    buffer[length] = '\0';
    return true;
}

// Text that is not a number counts as 0.
std::int32_t ParseVolume(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value < 0) return 0;
    if (value > 100) return 100;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void ReadEffectVolumes(std::FILE* file, std::int32_t effectCount, EffectVolumeSink setVolume) {
    char buffer[kLineBuffer] = {};
    for (std::int32_t id = 0; id < effectCount; ++id) {
        // A file that ends before the last group leaves the remaining effects as they are.
        if (!ReadLine(file, buffer, kLabelLine)) return;
        if (!ReadLine(file, buffer, kShortLine)) return;
        // Only a line end is dropped: a last line without one keeps all of its digits.
        const std::size_t length = std::strlen(buffer);
        if (length > 0 && buffer[length - 1] == '\n') buffer[length - 1] = '\0';
        const std::int32_t volume = ParseVolume(buffer);
        setVolume(id, volume);
        if (volume == 0) return;
        ReadLine(file, buffer, kShortLine);
    }
}
