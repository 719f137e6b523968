/*
 * Brings the headless program up before a test and down after it, and turns a drawing callback
 * into a picture the test can read. A test may first put files in the temporary folder, then draw
 * through the global device and compare the returned frames or read the log. The device and
 * graphics object are globals, so state set in one callback stays for the next.
 */
#include "drawing_fixture.h"

#include <filesystem>

#include "framework/d3d.h"
#include "platform/testing.h"

namespace drawingtest {

int DifferingPixels(const Frame& fast, const Frame& general) {
    int differing = 0;
    // The bounds come from the first picture, so the second must be at least as large: At checks
    // no range.
    for (int y = 0; y < fast.Height(); ++y)
        for (int x = 0; x < fast.Width(); ++x)
            if (fast.At(x, y) != general.At(x, y) && ++differing <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") fast " << std::hex
                              << fast.At(x, y) << " general " << general.At(x, y);
    return differing;
}

void DrawingTest::SetUp() {
    previousFolder = std::filesystem::current_path().string();
    // Done before the game is made, so that relative paths lead into the temporary folder.
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    // The game's logical screen, as its PreStartUp sets it.
    g_D3D.SetResolution(320, 240);
    game = std::make_unique<testsupport::HeadlessGame>();
    ASSERT_TRUE(game->Ready());
}

void DrawingTest::TearDown() {
    g_Graphics.Destroy();
    game.reset();
    ASSERT_EQ(chdir(previousFolder.c_str()), 0);
}

Frame DrawingTest::Draw(const std::function<void()>& draw, std::uint32_t background) {
    IDirect3DDevice9* device = CXD3D::g_pDevice;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    draw();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return Frame(platform::testing::LastFrame(), platform::testing::LastFrameWidth(),
                 platform::testing::LastFrameHeight());
}

std::string DrawingTest::Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = std::filesystem::path(folder.Path()) / name;
    std::filesystem::create_directories(path.parent_path());
    testsupport::WriteFile(path.string(), bytes);
    return name;
}

std::vector<std::string> DrawingTest::LogLines() const {
    std::string log = testsupport::ReadFile(folder.File("DEBUG.TXT"));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last CR LF is left out.
    for (std::size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(log.substr(start, end - start));
    return lines;
}

}  // namespace drawingtest
