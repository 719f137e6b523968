// Writes small valid WAV and Ogg Vorbis files as the fuzzers' starting points.
#include <cstdio>
#include <string>

#include "sound_fixtures.h"

// Writes three WAV files under the first argument's directory and two Ogg files under the
// second's; any other argument count returns 2.
int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string wav = argv[1], ogg = argv[2];
    using namespace soundtest;
    Write(wav + "/mono8.wav", MakeWav(Noise(1, 8, 8000, 50)));
    Write(wav + "/stereo16.wav", MakeWav(Noise(2, 16, 44100, 40)));
    // Gives the fuzzer an odd-sized LIST chunk and a format with 2 extra bytes.
    Write(wav + "/extra.wav",
          Riff("WAVE", Chunk("LIST", "INFOabc") +
                           Chunk("fmt ", FmtPayload(1, 4, 22050, 256, 11100, 2) + U16(2) + "xy") +
                           Chunk("data", std::string(256, 'a'))));
    Write(ogg + "/mono.ogg", MakeOgg(1, 8000, 0.05));
    Write(ogg + "/stereo.ogg", MakeOgg(2, 22050, 0.05));
    return 0;
}
