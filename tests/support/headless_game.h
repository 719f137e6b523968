// The program brought up in this process on the headless host as far as its frame loop:
// window, device and graphics object, so a test can run frames one at a time.
#pragma once

namespace testsupport {

class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One frame as the frame loop runs it: input, the game's MainLoop between begin and end
    // of the scene, present. Returns MainLoop's result.
    int Frame();
    bool Ready() const { return ready_; }

private:
    bool ready_ = false;
};

}  // namespace testsupport
