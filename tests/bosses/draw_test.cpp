// The pictures of the bosses and the ranged enemies, read off the screen from a sprite sheet
// whose every 8 x 8 block has a colour of its own.
#include <functional>

#include "boss_fixture.h"
#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"

namespace bosstest {
namespace {

// Red holds the block column times 4 and green the block row times 4, so the 64 x 64 blocks of a
// 512 texel sheet reach 252 at most and no two share a colour. Texel (224, 128) lies in block (28,
// 16) and gives 0xFF704040.
std::uint32_t BlockColor(int x, int y) {
    if (x < 8 && y < 8) return 0xFFFF00FF;  // the colour key's block
    return 0xFF000000u | static_cast<std::uint32_t>((x / 8) * 4) << 16 |
           static_cast<std::uint32_t>((y / 8) * 4) << 8 | 0x40;
}

class BossDrawTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        screen->WriteBitmap("unit/u_unit01.bmp", 512, 512, BlockColor);
        // The bitmap has to be written before this call, which loads it by its path. The magenta
        // block at the top left supplies the transparent colour, so no case may expect a picture
        // from there.
        ASSERT_EQ(g_Graphics.CreateTexture(TEX_UNITS, "./unit/u_unit01.bmp", COLORKEY_TOPLEFT), 0);
    }
    // The sheet texel that the sprite's pixel (dx, dy) from its top left shows, by the flips.
    static std::uint32_t Expected(int srcX, int srcY, int size, int flip, int dx, int dy) {
        // Bit 0 of flip mirrors across, bit 1 upside down. In a 32 texel sprite, dx 3 reads column
        // 3 unflipped and column 28 when mirrored.
        const int sx = srcX + ((flip & 1) != 0 ? size - 1 - dx : dx);
        const int sy = srcY + ((flip & 2) != 0 ? size - 1 - dy : dy);
        return BlockColor(sx, sy);
    }
};

TEST_F(BossDrawTest, EachKindShowsThePictureOfItsSituation) {
    struct Case {
        const char* what;
        std::uint16_t kind;
        std::uint32_t y;
        int frames;                         // after the placing frame
        std::function<void(CObject*)> set;  // puts the record in the situation
        int srcX, srcY, size, flip;
    };
    const auto none = [](CObject*) {};
    const Case cases[] = {
        {"boss asleep, facing left", KIND_BOSS_STAGE1, 900, 1, none, 32, 128, 32, 1},
        // Awake it faces the player, on the right.
        {"boss throwing", KIND_BOSS_STAGE1, kFloorY, 3, [](CObject* o) { o->param0 = 5; }, 224, 128,
         32, 0},
        {"boss in the air", KIND_BOSS_STAGE1, kFloorY, 3, [](CObject* o) { o->airState = 1; }, 128,
         128, 32, 0},
        {"boss throwing in the air", KIND_BOSS_STAGE1, kFloorY, 3,
         [](CObject* o) {
             o->airState = 1;
             o->param0 = 5;
         },
         256, 128, 32, 0},
        {"boss in smoke", KIND_BOSS_STAGE1, kFloorY, 3,
         [](CObject* o) {
             o->state = 2;
             o->timer = 3;
         },
         336, 160, 32, 0},
        {"boss in smoke, later", KIND_BOSS_STAGE1, kFloorY, 3,
         [](CObject* o) {
             o->state = 2;
             o->timer = 14;
         },
         304, 160, 32, 0},
        {"ink shooter sideways", KIND_INK_SHOOTER_RIGHT, kFloorY, 2, none, 352, 96, 32, 0},
        {"ink shooter upward", KIND_INK_SHOOTER_UP_ALT, kFloorY, 2, none, 384, 96, 32, 0},
        {"diver throwing", KIND_DIVER, 150, 1, [](CObject* o) { o->param0 = 4; }, 368, 192, 32, 0},
        {"thrower walking", KIND_WALK_THROWER, kFloorY, 2, [](CObject* o) { o->animCounter = 0; },
         272, 224, 32, 1},
        {"thrower in the air", KIND_HOP_THROWER, kFloorY, 2, [](CObject* o) { o->airState = 1; },
         336, 224, 32, 0},
        {"heavy thrower throwing", KIND_HEAVY_THROWER, kFloorY, 2,
         [](CObject* o) { o->param0 = 4; }, 320, 256, 32, 1},
        {"diver falling", KIND_DIVER, 150, 1, [](CObject* o) { o->hp = 0; }, 336, 192, 32, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the fixture up anew, in addition to the call the test framework made
        // before the test body.
        SetUp();
        StandPlayer(600);
        FixCamera(0, 40);
        CObject* o = Place(c.kind, 160, c.y);
        ASSERT_NE(o, nullptr);
        Steps(c.frames);
        // The situation is written after the settling frames and just before one last Step, so the
        // object's own update sees it once and the draw below shows the result.
        c.set(o);
        Step();
        const std::uint32_t y = o->y >> 8;
        const gamecore::Picture picture = screen->Draw([] { DrawObjects(); });
        // x and y carry 8 fraction bits. The record's point is the middle of the sprite's bottom
        // edge: x 160 with size 32 puts the left edge at 144. The camera's 40 comes off y, while
        // its x is 0.
        const int left = static_cast<int>(o->x >> 8) - c.size / 2;
        const int top = static_cast<int>(y) - 40 - c.size;
        if (c.y == 900) {  // asleep below the view: read the fields the draw set
            EXPECT_EQ(o->srcX, c.srcX);
            EXPECT_EQ(o->facing, c.flip);
            continue;
        }
        // The two points lie near opposite corners, (3, 3) and (28, 27) for size 32, in different
        // colour blocks, so a wrong mirroring changes the colour read. The object's own facing
        // goes into the expected colour, and the check after the loop compares that facing with
        // the case.
        for (const auto& [dx, dy] : {std::pair{3, 3}, std::pair{c.size - 4, c.size - 5}})
            EXPECT_EQ(picture.At(left + dx, top + dy),
                      Expected(c.srcX, c.srcY, c.size, o->facing | (c.flip & 2), dx, dy))
                << dx << "," << dy;
        EXPECT_EQ(o->facing, c.flip & 1);
    }
}

TEST_F(BossDrawTest, AnUpwardInkShotChangesPictureAfterItsFirstFrameASidewaysOneFollowsItsSpeed) {
    StandPlayer(600);
    FixCamera(0, 40);
    ASSERT_NE(Place(KIND_INK_SHOOTER_UP, 100, kFloorY), nullptr);
    ASSERT_NE(Place(KIND_INK_SHOOTER_LEFT_ALT, 250, kFloorY), nullptr);
    // The shots have to stay in the pool here, since the loops below look for them among the
    // objects.
    catchShots = false;
    const CObject* upward = nullptr;
    while (upward == nullptr && frame < 200) {
        Step();
        for (const CObject& o : g_Objects) {
            if (o.kind == KIND_INK_SHOT && o.vy < 0) upward = &o;
        }
    }
    ASSERT_NE(upward, nullptr);
    EXPECT_EQ(upward->srcX, 448);  // its first drawn frame
    EXPECT_EQ(upward->srcY, 96);
    Step();
    EXPECT_EQ(upward->srcX, 432);
    int sideways = 0;
    // The sideways shooter's period is 60 frames against the upward one's 120, so it already has a
    // shot flying when the first upward one appears.
    for (const CObject& o : g_Objects) {
        if (o.kind != KIND_INK_SHOT || o.vx == 0) continue;
        ++sideways;
        EXPECT_EQ(o.srcX, 416);
        EXPECT_EQ(o.facing, 1);  // mirrored: it flies left
    }
    // Without this count the loop would also pass when it met no sideways shot.
    EXPECT_GT(sideways, 0);
}

}  // namespace
}  // namespace bosstest
