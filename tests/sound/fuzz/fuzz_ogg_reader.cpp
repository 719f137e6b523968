// libFuzzer target: the Ogg Vorbis reader over libvorbisfile, on a file holding the input.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ogg_reader.h"
#include "support/fuzz_input_file.h"

// Opens the input as a file and, if that succeeds, reads it at several positions; a read that
// reports more bytes than the buffer holds traps, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = testsupport::WriteFuzzInput("murmex-fuzz-ogg", data, size);
    COggAudioFile reader;
    if (reader.Open(path.c_str())) {
        (void)reader.GetDataSize();
        (void)reader.GetLengthMs();
        std::vector<char> buffer(16384);
        // -2 restarts, -1 reads on, the rest are milliseconds.
        long positions[] = {-2, -1, -1, 250, -1, 100000, -2};
        for (long position : positions) {
            unsigned long bytes = buffer.size();
            reader.Read(position, buffer.data(), &bytes);
            if (bytes > buffer.size()) __builtin_trap();
        }
    }
    reader.Close();
    return 0;
}
