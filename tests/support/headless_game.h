// The program brought up in this process on the headless host as far as its frame loop:
// window, device and graphics object, so a test can run frames one at a time.
#pragma once

namespace testsupport {

// A keyboard reader left from an earlier run in this process is bound to that run's window;
// this makes it set itself up again on the next frame.
void ResetKeyboardReader();

// The start of a whole-program run in its child: the host's scripts and records back to their
// defaults, a fresh keyboard reader, and "No" to the full-screen question.
void PrepareWindowedRun();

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
