// The nine music pieces: scores read from text, synthesised and encoded as Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kMusicRate = 44100;

struct Song {
    std::string name;
    int sampleCount = 0;  // one loop
    std::vector<float> left, right;
};

// Reads "<musicDir>/<name>.score" and renders one seamless loop.
bool RenderSong(const std::string& musicDir, const std::string& name, Song* song,
                std::string* error);
bool EncodeOgg(const std::string& path, const Song& song, std::string* error);
bool WriteMusic(const std::string& musicDir, const std::string& outDir, std::string* error);

}  // namespace assetgen
