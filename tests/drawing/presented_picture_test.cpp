// The presented picture as tests read it back, and the back buffer after a Present: Present
// hands the picture over without copying it, yet what was drawn stays in the back buffer, and
// the picture read back is the one presented whatever is drawn, cleared or reset after it.
#include <cstdint>
#include <functional>
#include <vector>

#include "drawing_fixture.h"
#include "framework/d3d.h"
#include "platform/testing.h"

namespace drawingtest {
namespace {

constexpr std::uint32_t kFirst = 0xFF804020;
constexpr std::uint32_t kSecond = 0xFF2050A0;

IDirect3DDevice9* Device() {
    return CXD3D::g_pDevice;
}

class PresentedPictureTest : public DrawingTest {
protected:
    // A picture that tells its pixels apart: the first colour with a flat square of the second.
    void DrawFirstPicture() {
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kFirst, 1.0f, 0);
        ASSERT_EQ(Device()->BeginScene(), D3D_OK);
        g_Graphics.effect.FillRect(100, 50, 20, 10, kSecond, kSecond, kSecond, kSecond);
        Device()->EndScene();
    }

    static std::uint32_t FirstPictureAt(int x, int y) {
        return x >= 100 && x < 120 && y >= 50 && y < 60 ? kSecond : kFirst;
    }

    static std::vector<std::uint32_t> Picture() { return platform::testing::LastFrame(); }

    void Present() { ASSERT_EQ(Device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK); }
};

// What a frame drawn on top of the first one, without clearing it first, leaves.
TEST_F(PresentedPictureTest, TheBackBufferKeepsWhatWasDrawnAcrossPresents) {
    const RECT strip{0, 0, 320, 4};
    struct Case {
        const char* name;
        std::function<void(IDirect3DDevice9*)> draw;
        std::function<bool(int x, int y)> changed;  // pixels the second frame set to kSecond
    };
    const Case cases[] = {
        {"nothing drawn", [](IDirect3DDevice9*) {}, [](int, int) { return false; }},
        {"a strip cleared",
         [&](IDirect3DDevice9* device) {
             device->Clear(1, &strip, D3DCLEAR_TARGET, kSecond, 1.0f, 0);
         },
         [](int, int y) { return y < 4; }},
        {"a rectangle drawn",
         [](IDirect3DDevice9* device) {
             device->BeginScene();
             g_Graphics.effect.FillRect(0, 200, 8, 8, kSecond, kSecond, kSecond, kSecond);
             device->EndScene();
         },
         [](int x, int y) { return x < 8 && y >= 200 && y < 208; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFirstPicture();
        Present();
        c.draw(Device());
        Present();
        const std::vector<std::uint32_t> picture = Picture();
        ASSERT_EQ(picture.size(), 320u * 240u);
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const std::uint32_t want = c.changed(x, y) ? kSecond : FirstPictureAt(x, y);
                if (picture[y * 320 + x] != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << picture[y * 320 + x] << ", expected " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PresentedPictureTest, TheBackBufferLockedAfterAPresentHoldsThePicture) {
    DrawFirstPicture();
    Present();
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
    const auto* pixels = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(pixels[55 * 320 + 110], kSecond);
    EXPECT_EQ(pixels[0], kFirst);
    back->UnlockRect();
    back->Release();
}

// Drawing after a Present, a device reset and the device's end each come before the test
// reads the picture back: it is still the one presented.
TEST_F(PresentedPictureTest, ThePictureReadBackIsThePresentedOneWhateverFollows) {
    struct Case {
        const char* name;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"the next frame drawn",
         [] {
             Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kSecond, 1.0f, 0);
             Device()->BeginScene();
             g_Graphics.effect.FillRect(0, 0, 320, 240, kSecond, kSecond, kSecond, kSecond);
             Device()->EndScene();
         }},
        {"the device reset",
         [] {
             D3DPRESENT_PARAMETERS params = g_D3D.presentParams;
             ASSERT_EQ(Device()->Reset(&params), D3D_OK);
             Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kSecond, 1.0f, 0);
         }},
        {"the program's end",
         [this] {
             g_Graphics.Destroy();  // its surfaces hold the device too
             game.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!game) {
            game = std::make_unique<testsupport::HeadlessGame>();
            ASSERT_TRUE(game->Ready());
        }
        DrawFirstPicture();
        Present();
        c.after();
        const std::vector<std::uint32_t> picture = Picture();
        ASSERT_EQ(picture.size(), 320u * 240u);
        EXPECT_EQ(picture[55 * 320 + 110], kSecond);
        EXPECT_EQ(picture[0], kFirst);
        EXPECT_EQ(picture[239 * 320 + 319], kFirst);
    }
}

}  // namespace
}  // namespace drawingtest
