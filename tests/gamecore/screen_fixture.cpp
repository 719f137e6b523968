/*
 * Brings the game up on the headless host inside a temporary working folder, so tests can draw a
 * frame and compare its pixels. The constructor enters the folder before building the game, and
 * the destructor takes the game down before leaving. Draw goes through Render, then presents and
 * hands the last frame to a Picture. Blend and Near supply the expected colour and the tolerance.
 */
#include "screen_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "framework/d3d.h"
#include "framework/graphics.h"
#include "platform/testing.h"

namespace gamecore {

namespace {

std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

int Channel(std::uint32_t color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

}  // namespace

std::uint32_t Blend(std::uint32_t top, int alpha, std::uint32_t bottom) {
    std::uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        // Adding 127 rounds to nearest: 101 over 0 at alpha 128 gives 13055 / 255 = 51, not 50.
        // Alpha must stay within 0 to 255, or a value could spill into the neighbouring channel.
        const int value =
            (Channel(top, shift) * alpha + Channel(bottom, shift) * (255 - alpha) + 127) / 255;
        out |= static_cast<std::uint32_t>(value) << shift;
    }
    return out;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

Screen::Screen() {
    previousFolder_ = std::filesystem::current_path().string();
    // On failure game_ stays null, so Ready() returns false.
    if (chdir(folder_.Path().c_str()) != 0) return;
    g_D3D.SetResolution(320, 240);
    game_ = std::make_unique<testsupport::HeadlessGame>();
    if (game_->Ready()) g_Graphics.SetFilter(FILTER_POINT);
}

Screen::~Screen() {
    // g_Graphics is a global that outlives this object, so it is torn down here while the game
    // still exists.
    g_Graphics.Destroy();
    game_.reset();
    // Later tests would run in the wrong folder, so a failed return ends the process.
    if (chdir(previousFolder_.c_str()) != 0) std::abort();
}

Picture Screen::Draw(const std::function<void()>& draw, std::uint32_t background) {
    Render(draw, background);
    CXD3D::g_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    return Picture(platform::testing::LastFrame(), platform::testing::LastFrameWidth());
}

void Screen::Render(const std::function<void()>& draw, std::uint32_t background) {
    IDirect3DDevice9* device = CXD3D::g_pDevice;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    if (device->BeginScene() == D3D_OK) {
        draw();
        device->EndScene();
    }
}

void Screen::WriteBitmap(const std::string& name, int width, int height,
                         const std::function<std::uint32_t(int, int)>& color) {
    // Bitmap rows are padded to a multiple of four bytes: width 5 needs 15, stored as 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::string pixels;
    // A positive height in the header means the bottom row comes first.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += Le(color(x, y) & 0xFFFFFF, 3);
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        pixels += row;
    }
    const std::uint32_t offset = 14 + 40;
    std::string bytes =
        "BM" + Le(offset + static_cast<std::uint32_t>(pixels.size()), 4) + Le(0, 4) + Le(offset, 4);
    bytes += Le(40, 4) + Le(static_cast<std::uint32_t>(width), 4) +
             Le(static_cast<std::uint32_t>(height), 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
             Le(static_cast<std::uint32_t>(pixels.size()), 4) + Le(2835, 4) + Le(2835, 4) +
             Le(0, 4) + Le(0, 4);
    bytes += pixels;
    const std::filesystem::path path = std::filesystem::path(folder_.Path()) / name;
    std::filesystem::create_directories(path.parent_path());
    testsupport::WriteFile(path.string(), bytes);
}

}  // namespace gamecore
