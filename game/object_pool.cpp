/*
 * Keeps a fixed array of object records and takes it through each frame: update callbacks propose
 * a next position, the commit pass makes it the current one, and the draw pass derives the screen
 * position from that. KIND_NONE marks a free slot, and state 0 a record that still has to
 * initialise. Spawning, freeing and respawning clear the whole record, and a respawn carries over
 * only the origin and the kind.
 */
#include "game/object_pool.h"

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/kind_table.h"
#include "game/stage.h"
#include "game/state.h"

CObject g_Objects[OBJECT_COUNT];

namespace {

constexpr std::uint16_t kStageWithBottomStrip = 8;

// A kind past the end of the tables gets the empty callbacks, so the lookup stays inside them.
void InstallCallbacks(CObject* object) {
    if (object->kind < KIND_COUNT) {
        object->update = g_UpdateTable[object->kind];
        object->draw = g_DrawTable[object->kind];
    } else {
        object->update = UpdateNone;
        object->draw = DrawNone;
    }
}

bool FadeRunning() {
    return g_FadeInLevel != 0 || g_FadeOutLevel != 0;
}

void PlaceAtOrigin(CObject* object) {
    object->nextX = object->x = static_cast<std::uint32_t>(object->originX) * 256;
    object->nextY = object->y = static_cast<std::uint32_t>(object->originY) * 256;
}

// A whole-pixel step of the screen wave since the last frame, in 24.8.
std::uint32_t WaveStep(std::int16_t now, std::int16_t before) {
    // Both values are cut to whole pixels before subtracting, so slow drift is not lost: going
    // from 240 to 260 crosses a pixel border and gives 1 - 0 = 1, returned as 256. A negative step
    // wraps as unsigned and still adds correctly.
    return static_cast<std::uint32_t>(((now >> 8) - (before >> 8)) * 256);
}

void FollowWaveAndCommit(CObject& object, std::uint32_t wdx, std::uint32_t wdy) {
    // Only airborne records and those with a contact ride the wave; the rest keep the position
    // their update chose.
    if (g_WaveMode > WAVE_FLAT && (object.airState != 0 || object.contact != nullptr)) {
        if (wdx != 0) object.nextX += wdx;
        if (wdy != 0) object.nextY += wdy;
    }
    object.x = object.nextX;
    object.y = object.nextY;
}

// Stage 8's animated strip across the bottom of the screen.
void DrawBottomStrip() {
    const std::uint32_t phase = g_FrameCount % 32;
    const int srcX = phase < 8 ? 0 : phase < 16 ? 32 : phase < 24 ? 64 : 96;
    const int offset = static_cast<int>(g_CameraX % 32);
    // Eleven tiles span 352 px, so even at the largest offset of 31 they reach x = 321.
    for (int i = 0; i < 11; ++i)
        g_Graphics.effect.DrawSprite(TEX_UNITS, 32 * i - offset, 216, srcX, 192, 32, 32, 0);
}

}  // namespace

// Takes the first free slot, so a record spawned during the update pass still runs in that pass if
// its slot lies after the caller's, and otherwise waits a frame.
CObject* SpawnObject(std::uint32_t x, std::uint32_t y, std::uint16_t kind) {
    for (CObject& object : g_Objects) {
        if (object.kind != KIND_NONE) continue;
        object = CObject{};
        object.nextX = object.x = x * 256;
        object.nextY = object.y = y * 256;
        object.originX = static_cast<std::uint16_t>(x);
        object.originY = static_cast<std::uint16_t>(y);
        object.kind = kind;
        InstallCallbacks(&object);
        return &object;
    }
    return nullptr;
}

void FreeObject(CObject* object) {
    if (object == nullptr) return;
    *object = CObject{};
    object->update = UpdateNone;
    object->draw = DrawNone;
}

std::uint16_t RespawnObject(CObject* object) {
    // The cast to signed makes an origin left of the camera a negative distance: 100 - 150 becomes
    // -50, inside the 64 px margin.
    const std::int32_t dx = static_cast<std::int32_t>(object->originX - g_CameraX);
    const std::int32_t dy = static_cast<std::int32_t>(object->originY - g_CameraY);
    const std::uint16_t originX = object->originX;
    const std::uint16_t originY = object->originY;
    const std::uint16_t kind = object->kind;
    *object = CObject{};
    object->originX = originX;
    object->originY = originY;
    object->kind = kind;
    PlaceAtOrigin(object);
    InstallCallbacks(object);
    return (dx >= -64 && dx <= 384 && dy >= -64 && dy <= 304) ? 1 : 0;
}

CObject* FindObject(std::uint16_t kind) {
    for (CObject& object : g_Objects) {
        if (object.kind == kind) return &object;
    }
    return nullptr;
}

void MoveObjectOrigin(CObject* object, std::int32_t dx, std::int32_t dy) {
    object->originX = static_cast<std::uint16_t>(object->originX + dx);
    object->originY = static_cast<std::uint16_t>(object->originY + dy);
    PlaceAtOrigin(object);
}

void UpdateObjects() {
    // During a fade only records that still have to initialise run, so the world stands still.
    const bool fading = FadeRunning();
    for (CObject& object : g_Objects) {
        if (fading && object.state != 0) continue;
        if (object.update != nullptr) object.update(&object);
    }
}

void CommitObjects() {
    const std::uint32_t wdx = WaveStep(g_WaveX, g_PrevWaveX);
    const std::uint32_t wdy = WaveStep(g_WaveY, g_PrevWaveY);
    // While fading out, only records in state 0 commit; the background reload and the second zone
    // run are left out too.
    if (g_FadeOutLevel != 0) {
        for (CObject& object : g_Objects) {
            if (object.state == 0) FollowWaveAndCommit(object, wdx, wdy);
        }
        return;
    }
    for (CObject& object : g_Objects) {
        if (object.kind == KIND_PLAYER && object.reloadBackground != 0) {
            ApplyBackground();
            object.reloadBackground = 0;
        }
        // The darkness and water zones act once more after everything has moved.
        if (object.kind >= KIND_DARKNESS_ON_ZONE && object.kind <= KIND_WATER_EXIT &&
            object.update != nullptr)
            object.update(&object);
        FollowWaveAndCommit(object, wdx, wdy);
    }
}

void DrawObjects() {
    // One sweep per layer, low to high, sets what covers what; inside a layer a later slot covers
    // an earlier one.
    for (std::uint16_t layer = 0; layer < LAYER_COUNT; ++layer) {
        for (CObject& object : g_Objects) {
            if (object.layer != layer) continue;
            // Updates run before this, so they read the screen position of the previous draw.
            object.screenX = static_cast<std::int32_t>((object.x >> 8) - g_ViewX);
            object.screenY = static_cast<std::int32_t>((object.y >> 8) - g_ViewY);
            if (object.draw != nullptr) object.draw(&object);
        }
    }
    if (g_Stage == kStageWithBottomStrip) DrawBottomStrip();
}
