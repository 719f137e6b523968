// The eraser: an invisible column that frees whatever enters it.
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/switches.h"
#include "game/objects/weapons.h"

namespace {

// Records the rest of the game relies on: the player (the camera's and every enemy's target),
// the bosses (their hit points keep the goal shut) and the ending's director.
bool Erasable(const CObject& record, std::uint16_t eraserKind) {
    if (record.kind == KIND_NONE || record.kind == eraserKind || record.kind == KIND_PLAYER)
        return false;
    if (record.kind >= KIND_BOSS_STAGE1 && record.kind <= KIND_FINAL_BOSS) return false;
    return record.kind != KIND_ENDING;
}

}  // namespace

void UpdateEraser(CObject* eraser) {
    eraser->hitHalfWidth = 8;
    eraser->hitHeight = 200;
    for (CObject& record : g_Objects) {
        if (!Erasable(record, eraser->kind) || !HitTest(&record, eraser)) continue;
        // Goes through FreeWeapon so a player weapon frees its place in the live count.
        FreeWeapon(&record);
    }
}
