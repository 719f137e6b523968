// The enemies' pictures on the screen: first pictures and where they stand, mirrored by the
// facing, the alternation, the upside-down fall, nothing while dormant, and the entries that
// draw nothing on their first frame.
#include "enemy_fixture.h"
#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_rules.h"
#include "game/state.h"

namespace enemytest {
namespace {

constexpr std::uint32_t kBackground = 0xFF406080;

// Every 8 x 8 block of the sheet has a colour of its own, so a sample names the texel it
// came from to within a block.
std::uint32_t SheetColor(int x, int y) {
    if (x < 8 && y < 8) return 0xFFFF00FF;  // the colour key's block
    return 0xFF000000u | static_cast<std::uint32_t>((x / 8) * 4) << 16 |
           static_cast<std::uint32_t>((y / 8) * 4) << 8 | 0x40;
}

class EnemyDrawTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        screen->WriteBitmap("unit/u_unit01.bmp", 512, 512, SheetColor);
        ASSERT_EQ(g_Graphics.CreateTexture(TEX_UNITS, "./unit/u_unit01.bmp", COLORKEY_TOPLEFT), 0);
        StandPlayer(600);  // to the right, off the screen
        FixCamera(0, kViewTop);
    }
    gamecore::Picture Drawn() {
        return screen->Draw([] { DrawObjects(); }, kBackground);
    }
    // The screen pixel (dx, dy) into a sprite drawn with its left and top edge, and the sheet
    // texel that should be there.
    static void ExpectTexel(const gamecore::Picture& picture, const CObject* o, int left, int top,
                            int dx, int dy) {
        const bool mirrored = (o->facing & 1) != 0;
        const bool upsideDown = o->pose == 1;
        const int sx = o->srcX + (mirrored ? o->spriteWidth - 1 - dx : dx);
        const int sy = o->srcY + (upsideDown ? o->spriteHeight - 1 - dy : dy);
        EXPECT_EQ(picture.At(left + dx, top + dy), SheetColor(sx, sy))
            << "at " << left + dx << "," << top + dy;
    }
    static void ExpectSprite(const gamecore::Picture& picture, const CObject* o, int left,
                             int top) {
        ExpectTexel(picture, o, left, top, 3, 3);
        ExpectTexel(picture, o, left, top, o->spriteWidth - 4, o->spriteHeight - 4);
    }
};

TEST_F(EnemyDrawTest, EachKindShowsItsFirstPictureWhereItStands) {
    struct Case {
        std::uint16_t kind;
        std::uint32_t y;
        std::uint16_t srcX, srcY, width, height;
        int top;  // above the bottom edge
        std::uint16_t facing;
    };
    const Case cases[] = {
        {KIND_WALKER, kGround, 0, 96, 32, 32, 32, 1},
        {KIND_PATROLLER, kGround, 64, 96, 32, 32, 32, 1},
        {KIND_SHIELD_PATROLLER, kGround, 192, 96, 32, 32, 32, 1},
        {KIND_ARMOR_PATROLLER, kGround, 256, 96, 32, 32, 32, 1},
        {KIND_FLYER, 150, 128, 96, 32, 32, 24, 1},  // centred on its 16-pixel box
        {KIND_FLYER2, 150, 352, 128, 32, 32, 24, 1},
        {KIND_CRAWLER, kGround, 320, 96, 32, 16, 16, 1},
        {KIND_HOPPER_IN_PLACE, kGround, 240, 192, 32, 32, 32, 0},  // facing the player
        {KIND_HAZARD_NARROW, kGround, 64, 224, 32, 16, 16, 0},
        {KIND_LURKER_ASLEEP, kGround, 400, 192, 32, 32, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CObject* o = Spawn(c.kind, 160, c.y);
        Frames(3);
        const gamecore::Picture picture = Drawn();
        EXPECT_EQ(o->srcX, c.srcX);
        EXPECT_EQ(o->srcY, c.srcY);
        EXPECT_EQ(o->spriteWidth, c.width);
        EXPECT_EQ(o->spriteHeight, c.height);
        EXPECT_EQ(o->facing, c.facing);
        ExpectSprite(picture, o, o->screenX - c.width / 2, o->screenY - c.top);
        FreeObject(o);
    }
}

TEST_F(EnemyDrawTest, TheWideStripLaysItsPictureThreeTimes) {
    CObject* o = Spawn(KIND_HAZARD_WIDE, 160);
    Frames(2);
    const gamecore::Picture picture = Drawn();
    for (int left : {-48, -16, 16}) ExpectSprite(picture, o, o->screenX + left, o->screenY - 16);
    EXPECT_EQ(picture.At(o->screenX - 52, o->screenY - 8), kBackground);
    EXPECT_EQ(picture.At(o->screenX + 51, o->screenY - 8), kBackground);
}

TEST_F(EnemyDrawTest, PicturesAlternateAsTheCounterRuns) {
    struct Case {
        std::uint16_t kind;
        std::uint32_t y;
        int half;
        std::uint16_t first, second;
        bool byX;
    };
    const Case cases[] = {
        {KIND_WALKER, kGround, 12, 0, 32, true},
        {KIND_FLYER, 150, 28, 128, 160, true},
        {KIND_CRAWLER, kGround, 12, 96, 112, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CObject* o = Spawn(c.kind, 200, c.y);
        Frame();
        for (int i = 0; i < 4 * c.half; ++i) {
            const std::uint16_t counter = o->animCounter;
            Frame();
            if (o->state != 1) continue;
            if (c.kind == KIND_CRAWLER && o->animCounter == counter) continue;  // resting
            const std::uint16_t picture = c.byX ? o->srcX : o->srcY;
            EXPECT_EQ(picture, counter % (2 * c.half) >= c.half ? c.second : c.first)
                << "counter " << counter;
        }
        EXPECT_GE(o->animCounter, 2 * c.half);
        FreeObject(o);
    }
}

TEST_F(EnemyDrawTest, ABeatenEnemyIsDrawnUpsideDownWithItsLastPictureThenNotAtAll) {
    CObject* o = Spawn(KIND_PATROLLER, 160);
    Frames(16);  // into the second picture
    ASSERT_EQ(o->srcX, 96);
    o->hp = 0;
    ApplyDeathRule(o, 3);
    Frame();
    gamecore::Picture picture = Drawn();
    EXPECT_EQ(o->pose, 1);
    EXPECT_EQ(o->srcX, 96);
    ExpectSprite(picture, o, o->screenX - 16, o->screenY - 32);
    const std::uint16_t counter = o->animCounter;
    Frame();
    EXPECT_EQ(o->animCounter, counter);  // no animation while it falls
    FramesUntil([&] { return o->state != 3; }, 200);
    ASSERT_EQ(o->state, 4);
    picture = Drawn();
    EXPECT_EQ(picture.At(160, static_cast<int>(kGround - kViewTop) - 16), kBackground);
}

TEST_F(EnemyDrawTest, EntriesThatOnlyInstallTheirDrawShowNothingOnTheFirstFrame) {
    for (std::uint16_t kind :
         {KIND_HOPPER_FORWARD, KIND_HOPPER_CHASER, KIND_LURKER_ASLEEP, KIND_LURKER, KIND_CRAWLER}) {
        SCOPED_TRACE(kind);
        CObject* o = Spawn(kind, 160);
        const gamecore::Picture first = Drawn();
        // The crawler's own first call sets its rectangle; an entry leaves it to its body.
        EXPECT_EQ(o->spriteReady, kind == KIND_CRAWLER ? 1 : 0);
        EXPECT_EQ(first.At(160, static_cast<int>(kGround - kViewTop) - 8), kBackground);
        FreeObject(o);
    }
}

}  // namespace
}  // namespace enemytest
