// The drawing side of the game-core tests: the program's window, device and graphics object up
// on the headless host in a temporary working folder, bitmaps written there, and one frame
// drawn and read back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/headless_game.h"

namespace gamecore {

class Picture {
public:
    Picture(std::vector<std::uint32_t> pixels, int width)
        : pixels_(std::move(pixels)), width_(width) {}
    std::uint32_t At(int x, int y) const {
        return pixels_.at(static_cast<std::size_t>(y) * width_ + x);
    }

private:
    std::vector<std::uint32_t> pixels_;
    int width_;
};

// Each channel of a over b by alpha, as the blend computes it (within one step of rounding).
std::uint32_t Blend(std::uint32_t top, int alpha, std::uint32_t bottom);
// Whether the colours differ by at most `tolerance` in each of red, green and blue.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 2);

class Screen {
public:
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Ready() const { return game_ && game_->Ready(); }
    const std::string& Folder() const { return folder_.Path(); }
    // Clears to `background`, runs `draw` inside a scene, presents and reads the picture back.
    Picture Draw(const std::function<void()>& draw, std::uint32_t background = 0xFF406080);
    // The same frame, not presented nor read back.
    void Render(const std::function<void()>& draw, std::uint32_t background = 0xFF406080);
    // Writes a 24-bit bitmap of width x height whose pixel (x, y) is color(x, y), at `name`
    // under the working folder.
    void WriteBitmap(const std::string& name, int width, int height,
                     const std::function<std::uint32_t(int, int)>& color);

private:
    testsupport::TempFolder folder_;
    std::string previousFolder_;
    std::unique_ptr<testsupport::HeadlessGame> game_;
};

}  // namespace gamecore
