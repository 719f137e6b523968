// The program brought up on the headless host in this process (window, device, graphics
// object), in a temporary working folder, with helpers to draw one frame and read it back.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics.h"
#include "gtest/gtest.h"
#include "support/files.h"
#include "support/headless_game.h"

namespace drawingtest {

class Frame {
public:
    Frame(std::vector<std::uint32_t> pixels, int width, int height)
        : pixels_(std::move(pixels)), width_(width), height_(height) {}
    std::uint32_t At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::vector<std::uint32_t> pixels_;
    int width_, height_;
};

// Pixels that differ between two pictures of one size (the fast path's and the general one's);
// the first three are reported as failures.
int DifferingPixels(const Frame& fast, const Frame& general);

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clears the back buffer to `background`, runs `draw` inside a scene, presents, and
    // returns the presented picture.
    Frame Draw(const std::function<void()>& draw, std::uint32_t background = 0xFF102030);
    // Writes `bytes` to `name` in the working folder (folders are made as needed).
    std::string Write(const std::string& name, const std::string& bytes);
    // The log's lines so far, as code page 932 bytes.
    std::vector<std::string> LogLines() const;

    testsupport::TempFolder folder;
    std::unique_ptr<testsupport::HeadlessGame> game;
    std::string previousFolder;
};

// A texel colour that tells each image pixel apart: 0xFFRRGGBB from (x, y).
inline std::uint32_t Distinct(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
           static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
           static_cast<std::uint32_t>(((x + 3 * y) | 1) & 0xFF);
}

}  // namespace drawingtest
