// The files of the sample asset set, relative to the run folder.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct BitmapFile {
    std::string path;
    int width, height;
    bool keyed;  // loaded with the top-left pixel as colour key
};

const std::vector<BitmapFile>& BitmapFiles();
// The thirty effects, in sound id order 0..29.
const std::vector<std::string>& EffectNames();
// The nine music pieces.
const std::vector<std::string>& MusicNames();

inline std::string EffectPath(const std::string& name) {
    return "se/" + name + ".wav";
}
inline std::string MusicPath(const std::string& name) {
    return "bgm/" + name + ".ogg";
}
inline const char* VolumeIniPath() {
    return "se/volume.ini";
}

}  // namespace assetgen
