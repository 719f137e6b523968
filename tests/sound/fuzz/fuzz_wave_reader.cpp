// libFuzzer target: the WAV reader over the mmio stand-in, on a file holding the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "wave_reader.h"

namespace {
std::string InputPath() {
    static std::string path = "/tmp/murmex-fuzz-wave-" + std::to_string(getpid()) + ".wav";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = InputPath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CWaveAudioFile reader;
    if (reader.Open(path.c_str())) {
        std::vector<char> buffer(4096);
        (void)reader.GetLengthMs();
        long positions[] = {-2, -1, 3, 1000, -1, 0x7FFFFFFF, -2};
        for (long position : positions) {
            unsigned long bytes = buffer.size();
            reader.Read(position, buffer.data(), &bytes);
            if (bytes > buffer.size()) __builtin_trap();
        }
    }
    reader.Close();
    return 0;
}
