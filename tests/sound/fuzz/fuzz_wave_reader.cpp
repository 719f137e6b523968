// libFuzzer target: the WAV reader over the mmio stand-in, on a file holding the input.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/fuzz_input_file.h"
#include "wave_reader.h"

// Runs the input through open, length and a series of reads, with a trap as the failure signal if
// Read claims more than the 4096 bytes offered.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = testsupport::WriteFuzzInput("murmex-fuzz-wave", data, size);
    CWaveAudioFile reader;
    if (reader.Open(path.c_str())) {
        std::vector<char> buffer(4096);
        (void)reader.GetLengthMs();
        // The largest 32-bit time strains the seek arithmetic before -2 starts over.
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
