/*
 * Runs CXD3D's set-up against a simulated graphics adapter and checks the log lines, the result
 * and the device it leaves. Most tests go through Init, which performs one set-up and tear-down
 * and turns the log file into a list of lines. Tests shape the adapter or switch on faults first,
 * then look at lines by their position, so the order of the log is part of what is tested.
 * Adapter, faults, g_pDevice and g_Graphics are shared by the whole process, which is why they are
 * reset or set again between cases.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/d3d.h"
#include "framework/graphics.h"
#include "gtest/gtest.h"
#include "platform/testing.h"
#include "support/files.h"
#include "test_window.h"

namespace {

using platform::testing::Adapter;
using platform::testing::Fault;
using platform::testing::SetFault;

class D3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::Reset();
        // The log is opened by a bare file name, so the working directory decides where DEBUG.TXT
        // lands. The temporary folder keeps runs from reading each other's logs.
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        window = testprogram::ShowPlainWindow();
    }

    // Runs InitD3D as the game configures it and returns its result and log lines.
    int Init(bool fullScreen, std::vector<std::string>& lines) {
        CXD3D d3d;
        d3d.SetResolution(320, 240);
        d3d.SetFullScreen(fullScreen);
        int result = d3d.InitD3D(window);
        // Must be noted before Destroy, which sets the shared pointer back to null.
        device = CXD3D::g_pDevice != nullptr;
        // Destroyed before the log is read, so every list of lines ends with "CXD3D::Destroy",
        // even after a failed set-up.
        d3d.Destroy();
        lines.clear();
        std::string log = testsupport::ReadFile("DEBUG.TXT"), line;
        // Splits at each CR LF pair: "A\r\nB\r\n" gives "A" and "B". Writing the bound as i + 1 <
        // size keeps an empty log from wrapping below zero, and text after the last pair is
        // dropped.
        for (size_t i = 0; i + 1 < log.size(); ++i) {
            if (log[i] == '\r' && log[i + 1] == '\n') {
                lines.push_back(line);
                line.clear();
                ++i;
            } else {
                line += log[i];
            }
        }
        // Without this, a second Init in the same test would find the first one's lines in front
        // and every index would be off.
        std::remove("DEBUG.TXT");
        return result;
    }

    testsupport::TempFolder folder;
    HWND window = nullptr;
    bool device = false;
};

TEST_F(D3DTest, ANormalStartLogsTheDeviceFacts) {
    std::vector<std::string> lines;
    ASSERT_EQ(Init(false, lines), 0);
    EXPECT_TRUE(device);
    // The other tests rely on these positions: 3 antialiasing, 4 back buffer format, 5 resolution,
    // 6 and 7 the shaders, 8 the device, 9 texture rendering.
    std::vector<std::string> expected = {
        "Direct3DCreate9\t\t: Succeeded",
        "GetAdapterDisplayMode\t: Succeeded",
        "D3DDISPLAYMODE\t\t: Width=1024 Height=768 RefreshRate=60 Format=22",
        "FullScene Antialiasing\t: OK",
        "ChangeBackBufferFormat\t: CurrentFormat(22)",
        "Resolution\t\t: 320x240",
        "VertexShader\t\t: ver3.0 support",
        "PixelShader\t\t: ver3.0 support",
        "CreateDevice\t\t: HAL & HardWare T&L",
        "TextureRendering\t\t: Support",
        "CXD3D::Destroy",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(D3DTest, TheBackBufferFormatFollowsTheDesktopWindowedAndIs21FullScreen) {
    struct Case {
        D3DFORMAT desktop;
        bool fullScreen;
        const char* line;
    };
    // The numbers are D3DFORMAT values: 21 is A8R8G8B8, 22 is X8R8G8B8 and 23 is R5G6B5. A window
    // takes the desktop's format, while full screen gives 21 whatever the desktop has.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, false, "ChangeBackBufferFormat\t: CurrentFormat(22)"},
        {D3DFMT_R5G6B5, false, "ChangeBackBufferFormat\t: CurrentFormat(23)"},
        {D3DFMT_R5G6B5, true, "ChangeBackBufferFormat\t: CurrentFormat(21)"},
        {D3DFMT_X8R8G8B8, true, "ChangeBackBufferFormat\t: CurrentFormat(21)"},
    };
    for (const Case& c : cases) {
        Adapter adapter;
        adapter.format = c.desktop;
        platform::testing::SetAdapter(adapter);
        std::vector<std::string> lines;
        ASSERT_EQ(Init(c.fullScreen, lines), 0);
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[4], c.line);
        EXPECT_EQ(lines[5], "Resolution\t\t: 320x240");
        EXPECT_EQ(platform::testing::Window().fullScreen, c.fullScreen);
    }
}

TEST_F(D3DTest, ShaderVersionsGiveOneLineEach) {
    struct Case {
        DWORD vs, ps;
        const char* vsLine;
        const char* psLine;
    };
    // The log names the highest known step that the adapter reaches, so vertex shader 2.1 is
    // reported as 2.0. Below the lowest step, 1.1, the line says "not support", and this does not
    // make the set-up fail.
    const Case cases[] = {
        {D3DVS_VERSION(2, 0), D3DPS_VERSION(1, 4), "VertexShader\t\t: ver2.0 support",
         "PixelShader\t\t: ver1.4 support"},
        {D3DVS_VERSION(2, 1), D3DPS_VERSION(2, 0), "VertexShader\t\t: ver2.0 support",
         "PixelShader\t\t: ver2.0 support"},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 3), "VertexShader\t\t: ver1.1 support",
         "PixelShader\t\t: ver1.3 support"},
        {D3DVS_VERSION(1, 0), D3DPS_VERSION(1, 2), "VertexShader\t\t: ver1.1 not support",
         "PixelShader\t\t: ver1.2 support"},
        {0, D3DPS_VERSION(1, 1), "VertexShader\t\t: ver1.1 not support",
         "PixelShader\t\t: ver1.1 support"},
        {D3DVS_VERSION(3, 0), D3DPS_VERSION(1, 0), "VertexShader\t\t: ver3.0 support",
         "PixelShader\t\t: ver1.1 not support"},
    };
    for (const Case& c : cases) {
        Adapter adapter;
        adapter.vertexShaderVersion = c.vs;
        adapter.pixelShaderVersion = c.ps;
        platform::testing::SetAdapter(adapter);
        std::vector<std::string> lines;
        ASSERT_EQ(Init(false, lines), 0);
        EXPECT_EQ(lines[6], c.vsLine);
        EXPECT_EQ(lines[7], c.psLine);
        // A search limited to position 0 tests for a prefix. CreateDevice at index 8 proves that
        // each shader kind wrote exactly one line.
        EXPECT_EQ(lines[8].rfind("CreateDevice", 0), 0u);
    }
}

TEST_F(D3DTest, ProbesOnlyReportWhatTheAdapterLacks) {
    Adapter adapter;
    adapter.multiSampleD16 = false;
    adapter.renderTargetTextures = false;
    platform::testing::SetAdapter(adapter);
    std::vector<std::string> lines;
    ASSERT_EQ(Init(false, lines), 0);
    EXPECT_EQ(lines[3], "FullScene Antialiasing\t: NG");
    EXPECT_EQ(lines[9], "TextureRendering\t\t: Not Support");
    EXPECT_FALSE(g_Graphics.renderTextureSupported);

    // Back to a full adapter, so that the unreadable caps are the only thing wrong. The flag in
    // g_Graphics is still false from the first half and has to become true again.
    platform::testing::SetAdapter(Adapter{});
    SetFault(Fault::GetDeviceCaps);  // unreadable caps: the probe says NG, shaders count as 0
    ASSERT_EQ(Init(false, lines), 0);
    EXPECT_EQ(lines[3], "FullScene Antialiasing\t: NG");
    EXPECT_EQ(lines[6], "VertexShader\t\t: ver1.1 not support");
    EXPECT_EQ(lines[7], "PixelShader\t\t: ver1.1 not support");
    EXPECT_EQ(lines[9], "TextureRendering\t\t: Support");
    EXPECT_TRUE(g_Graphics.renderTextureSupported);
}

TEST_F(D3DTest, DeviceCreationFallsBackInItsOrder) {
    struct Case {
        std::vector<Fault> faults;
        int result;
        const char* line;
    };
    // Each case blocks one more step of the order: HAL with hardware T&L, HAL with software T&L,
    // then REF. Only when all three fail does InitD3D return -1.
    const Case cases[] = {
        {{Fault::CreateDeviceHalHardware}, 0, "CreateDevice\t\t: HAL & SoftWare T&L"},
        {{Fault::CreateDeviceHalHardware, Fault::CreateDeviceHalSoftware},
         0,
         "CreateDevice\t\t: REF & SoftWare T&L"},
        {{Fault::CreateDeviceHalHardware, Fault::CreateDeviceHalSoftware, Fault::CreateDeviceRef},
         -1,
         "CreateDevice\t\t: Failed"},
    };
    for (const Case& c : cases) {
        // Clears the faults of the case before, which would otherwise add up.
        platform::testing::Reset();
        for (Fault f : c.faults) SetFault(f);
        std::vector<std::string> lines;
        EXPECT_EQ(Init(false, lines), c.result);
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[8], c.line);
        EXPECT_EQ(device, c.result == 0);
    }
}

TEST_F(D3DTest, EarlyFailuresEndTheSetUp) {
    std::vector<std::string> lines;
    SetFault(Fault::Direct3DCreate9);
    EXPECT_EQ(Init(false, lines), -1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Direct3DCreate9\t\t: Failed", "CXD3D::Destroy"}));
    // Direct3DCreate9 has to work again, or the second failure would never be reached.
    platform::testing::Reset();
    SetFault(Fault::GetAdapterDisplayMode);
    EXPECT_EQ(Init(false, lines), -1);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Direct3DCreate9\t\t: Succeeded",
                                        "GetAdapterDisplayMode\t: Failed", "CXD3D::Destroy"}));
}

TEST_F(D3DTest, DestroyTwiceReleasesOnce) {
    CXD3D d3d;
    d3d.SetResolution(320, 240);
    ASSERT_EQ(d3d.InitD3D(window), 0);
    d3d.Destroy();
    // Both the shared device pointer and the object's own d3d must be null after the first call. A
    // second Release through a stale pointer would touch a COM object that is already gone.
    EXPECT_EQ(CXD3D::g_pDevice, nullptr);
    EXPECT_EQ(d3d.d3d, nullptr);
    d3d.Destroy();
    EXPECT_EQ(CXD3D::g_pDevice, nullptr);
}

}  // namespace
