// The title and the set-up menu run through the program's own frame on the headless host, with
// a font sheet whose glyphs read back from the picture as characters.
#pragma once

#include <initializer_list>
#include <string>

#include "font_sheet.h"
#include "gtest/gtest.h"
#include "screen_fixture.h"

namespace title {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame; returns MainLoop's result.
    int Frame();
    void Frames(int count);
    // One frame with the keys going down together on it, then released.
    int Press(std::initializer_list<int> scanCodes);
    int Press(int scanCode) { return Press({scanCode}); }
    // A press and then a frame with the key up, so the same key can go down again.
    void Tap(int scanCode) {
        Press(scanCode);
        Frame();
    }
    // Frames until the scene changes, at most `limit`; returns how many ran.
    int FramesWhileScene(std::uint16_t scene, int limit);

    gamecore::Picture Picture() const;
    // `count` glyphs of the text font (or of the icon font) at (x, y) in the last picture; a
    // cell that shows nothing reads as a space.
    std::string Text(int x, int y, int count) const;
    std::string Icons(int x, int y, int count) const;

    gamecore::Screen screen;
};

}  // namespace title
