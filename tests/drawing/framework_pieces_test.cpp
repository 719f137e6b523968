// The font object, the 3-D set-up and the sprite drawer's effect path.
#include <cmath>

#include "drawing_fixture.h"
#include "framework/d3d.h"
#include "framework/font.h"
#include "platform/testing.h"

namespace drawingtest {
namespace {

using platform::testing::Fault;
using testsupport::Cp932;

using FrameworkPiecesTest = DrawingTest;

TEST_F(FrameworkPiecesTest, OnlyEFailCountsAsAFailedFontCreation) {
    CXFont font;
    EXPECT_EQ(font.Init(CXD3D::g_pDevice), 0);
    EXPECT_TRUE(font.created);
    EXPECT_NE(font.font, nullptr);
    font.Destroy();
    EXPECT_EQ(font.font, nullptr);

    // With the fault on, Init reports E_FAIL and leaves created false, while initStarted is
    // already true.
    platform::testing::SetFault(Fault::FontCreate);
    CXFont failing;
    EXPECT_EQ(failing.Init(CXD3D::g_pDevice), E_FAIL);
    EXPECT_TRUE(failing.initStarted);
    EXPECT_FALSE(failing.created);
    EXPECT_EQ(failing.InitChecked(CXD3D::g_pDevice), E_FAIL);

    // The same fault with another error code: Init returns 0 and sets created although font stays
    // null, so created alone does not prove there is a font.
    platform::testing::SetFaultResult(Fault::FontCreate, D3DERR_INVALIDCALL);
    CXFont other;
    EXPECT_EQ(other.Init(CXD3D::g_pDevice), 0);
    EXPECT_TRUE(other.created);
    EXPECT_EQ(other.font, nullptr);
    platform::testing::SetFault(Fault::FontCreate, false);

    // Destroy writes its log line even with no font to release and when called twice, hence two
    // more lines.
    size_t before = LogLines().size();
    other.Destroy();
    other.Destroy();
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines.back(), "CXFont::Destroy");
    EXPECT_EQ(Cp932("ＭＳ ゴシック"), other.faceName);
}

TEST_F(FrameworkPiecesTest, TheSceneIsSetUpForAFourToThreeScreen) {
    const CX3DScene& scene = g_Graphics.scene;
    // The expected matrix is a left-handed perspective with a 45 degree field of view (0.785398
    // radians), near plane 5 and far plane 1000: yScale is about 2.414, m[0][0] about 1.811, and
    // 1000 / 995 is far / (far - near).
    float yScale = 1.0f / std::tan(0.785398f / 2);
    EXPECT_NEAR(scene.projection.m[1][1], yScale, 1e-4);
    EXPECT_NEAR(scene.projection.m[0][0], yScale / (4.0f / 3.0f), 1e-4);
    EXPECT_NEAR(scene.projection.m[2][2], 1000.0f / 995.0f, 1e-5);
    EXPECT_NEAR(scene.projection.m[3][2], -5.0f * 1000.0f / 995.0f, 1e-4);
    EXPECT_EQ(scene.projection.m[2][3], 1.0f);
    // Looking down +z from (0, 0, -10): the view moves the world 10 forward.
    EXPECT_EQ(scene.view.m[0][0], 1.0f);
    EXPECT_EQ(scene.view.m[3][2], 10.0f);
    EXPECT_EQ(scene.viewport.Width, 320u);
    EXPECT_TRUE(scene.light.lightSet[0]);
    EXPECT_FALSE(scene.light.lightEnabled[0]);
    // A direction with three equal components, scaled to length 1, has 1 / sqrt(3), about 0.577,
    // in each.
    EXPECT_NEAR(scene.light.lights[0].Direction.x, 1 / std::sqrt(3.0f), 1e-6);
    EXPECT_EQ(scene.light.lights[0].Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FALSE(scene.prim.pointSizeSupported);
    int prims = 0;
    for (const std::string& line : LogLines())
        if (line.rfind("CX3DPrim::Init", 0) == 0) ++prims;
    EXPECT_EQ(prims, 1);
}

TEST_F(FrameworkPiecesTest, TheModelTableReleasesPairsThatHaveTheirPrimary) {
    auto texture = [] {
        IDirect3DTexture9* t = nullptr;
        CXD3D::g_pDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
        return t;
    };
    CX3DModel& model = g_Graphics.scene.model;
    model.Destroy();  // an empty table: nothing to release
    IDirect3DTexture9 *primary = texture(), *secondary = texture(), *orphan = texture();
    // The extra reference is the test's own and keeps the textures alive through Destroy. A count
    // of 0 from Release below then shows that the table gave up exactly one reference to each.
    primary->AddRef();
    secondary->AddRef();
    model.primary[3] = primary;
    model.secondary[3] = secondary;
    model.secondary[5] = orphan;  // no primary: skipped
    model.Destroy();
    EXPECT_EQ(model.primary[3], nullptr);
    EXPECT_EQ(model.secondary[3], nullptr);
    EXPECT_EQ(model.secondary[5], orphan);
    EXPECT_EQ(primary->Release(), 0u);
    EXPECT_EQ(secondary->Release(), 0u);
    // Cleared before the last reference goes, or the slot would keep a pointer to a freed texture.
    model.secondary[5] = nullptr;
    EXPECT_EQ(orphan->Release(), 0u);
}

TEST_F(FrameworkPiecesTest, TheEffectPathIsOffAndFailsCleanlyWhenSwitchedOn) {
    CXEffect& effect = g_Graphics.effect;
    size_t before = LogLines().size();
    EXPECT_EQ(effect.CreateEffect(), 0);
    EXPECT_EQ(LogLines().size(), before);

    // Switched on, creation fails first with no Shader.fx written, then with one that holds a bare
    // technique, and d3dxEffect is still null at the end.
    effect.useEffect = true;
    EXPECT_EQ(effect.CreateEffect(), -1);
    EXPECT_EQ(LogLines().back(),
              Cp932("CXEffect::CreateEffect\t: Failed "
                    "※データが無効です。正しいファイルかどうか確かめてください"));
    Write("Shader.fx", "technique T {}");
    EXPECT_EQ(effect.CreateEffect(), -1);
    EXPECT_EQ(LogLines().back().rfind("CXEffect::CreateEffect\t: Failed ", 0), 0u);
    EXPECT_EQ(effect.d3dxEffect, nullptr);
    // g_Graphics is global, so the flag is put back before the tear-down.
    effect.useEffect = false;
    effect.Destroy();
}

}  // namespace
}  // namespace drawingtest
