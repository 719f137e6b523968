// Tells which of a few game sound ids the sound library played, by ear: each id gets a WAV
// of its own constant level, and the mix after a call shows which one sounds.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace gamecore {

class SoundProbe {
public:
    // Starts the sound library and loads one WAV per id from files in `folder`.
    SoundProbe(const std::string& folder, const std::vector<int>& ids);
    ~SoundProbe();
    SoundProbe(const SoundProbe&) = delete;
    SoundProbe& operator=(const SoundProbe&) = delete;

    bool Ready() const { return ready_; }
    // The id heard since the last call, or -1 for silence; then stops every sound.
    int Heard();

private:
    bool ready_ = false;
    std::map<int, int> levels_;  // id -> mixed sample level
};

}  // namespace gamecore
