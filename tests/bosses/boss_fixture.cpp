/*
 * Step is the heart of the fixture: it compares the object pool before and after a frame, logs the
 * enemy shots that are new, and frees them while `catchShots` is set. The other helpers pass their
 * frames through it, except StandPlayer, which runs plain frames without counting them. A test
 * calls SetUp, then StandPlayer, then Place or WakeBoss.
 */
#include "boss_fixture.h"

#include <set>

#include "../gamecore/game_core_fixture.h"
#include "../gameflow/font_sheet.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "game/status_display.h"

namespace bosstest {

namespace {

bool IsEnemyShot(std::uint16_t kind) {
    return kind == KIND_ENEMY_STAR || kind == KIND_ENEMY_KNIFE || kind == KIND_INK_SHOT;
}

}  // namespace

void BossTest::SetUp() {
    // Also run again by table-driven tests between their cases.
    map = gamecore::FixtureMap(kWidth, kHeight);
    // Dropped first, so that no pointer into the last case is left; `catchShots` and `playerHurts`
    // keep their values over a rerun.
    player = nullptr;
    followCamera = true;
    shots.clear();
    frame = 0;
    PlayerTest::SetUp();
    ASSERT_TRUE(gameflow::LoadFontSheet(*screen));
    g_BossHp = -1;
    g_BossMaxHp = 0;
}

void BossTest::StandPlayer(std::uint32_t playerX) {
    SolidFloor();
    SpawnPlayer(playerX, kFloorY);
    Frames(2);
}

CObject* BossTest::Place(std::uint16_t kind, std::uint32_t x, std::uint32_t y) {
    CObject* o = SpawnObject(x, y, kind);
    if (o != nullptr) Step();
    return o;
}

CObject* BossTest::WakeBoss(std::uint16_t kind, std::uint32_t x) {
    CObject* boss = Place(kind, x, kFloorY);
    for (int i = 0; i < 4 && boss != nullptr && boss->state == 0; ++i) Step();
    return boss != nullptr && boss->state == 1 ? boss : nullptr;
}

void BossTest::Step(const Keys& keys) {
    std::set<const CObject*> before;
    for (const CObject& o : g_Objects)
        if (IsEnemyShot(o.kind)) before.insert(&o);
    // Set anew before every frame, so that the protection does not run out between steps.
    if (player != nullptr && !playerHurts) player->invincibleTimer = 2;
    Frame(keys);
    ++frame;
    for (CObject& o : g_Objects) {
        if (!IsEnemyShot(o.kind) || before.count(&o) != 0) continue;
        shots.push_back(Shot{frame, o.kind, o.link, o.vx, o.vy, o.x >> 8, o.y >> 8});
        if (catchShots) FreeObject(&o);
    }
}

void BossTest::Strike(const CObject* target, std::uint16_t weaponKind) {
    CObject* w = SpawnObject(target->x >> 8, (target->y >> 8) - 4, weaponKind);
    ASSERT_NE(w, nullptr);
    w->state = 1;  // in flight
    w->hitHalfWidth = 10;
    w->hitHeight = 12;
    w->layer = LAYER_SHOT;
}

std::string BossTest::BossBar() {
    const gamecore::Picture hud = screen->Draw([] { DrawHud(); });
    // The cell at 304 is the rightmost one; "?" makes a comparison with "" fail if anything is
    // drawn there.
    if (g_BossHp < 0) return gameflow::Blank(hud, 304, 0) ? "" : "?";
    // One cell stands for 5 points and is 16 pixels wide: 15 points give 3 cells from x 272, 25
    // give 5 from x 240, both ending at 320.
    const int cells = g_BossMaxHp / 5;
    return gameflow::ReadGlyphs(hud, 320 - 16 * cells, 16, cells, gameflow::kIconOrigin);
}

int BossTest::FillPool() {
    int filled = 0;
    while (gamecore::SpawnScripted(0, 0) != nullptr) ++filled;
    return filled;
}

}  // namespace bosstest
