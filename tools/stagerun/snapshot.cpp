/*
 * Copies the game's state out of its globals into a GameSnapshot and back, and turns such a value
 * into bytes. Saving, restoring, comparing and serialising all expand STAGERUN_GAME_GLOBALS, so a
 * global added to that list is covered by all of them; the pool, random generator, key counters
 * and library random numbers are written out by hand in each function. The library numbers take
 * part only once OwnLibraryRandom has run.
 */
#include "snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace stagerun {
namespace {

// Two state buffers taken in turn: setstate() stores the position of the state it leaves in that
// state's own buffer, so a restore loads the saved bytes into the buffer not in use.
char g_LibraryRandom[2][kLibraryRandomBytes];
// -1 until OwnLibraryRandom installs a buffer; until then saving and loading leave the library's
// generator alone.
int g_LibraryRandomInUse = -1;

void SaveLibraryRandom(std::array<char, kLibraryRandomBytes>& out) {
    if (g_LibraryRandomInUse < 0) return;
    char* current = g_LibraryRandom[g_LibraryRandomInUse];
    // Switching to the buffer already in use does not disturb the draws, but without it the copy
    // would hold an out-of-date position.
    setstate(current);  // writes the position into the buffer
    std::memcpy(out.data(), current, kLibraryRandomBytes);
}

void LoadLibraryRandom(const std::array<char, kLibraryRandomBytes>& in) {
    if (g_LibraryRandomInUse < 0) return;
    // With buffer 0 in use the bytes go into buffer 1. Loaded into buffer 0 instead, they would
    // have their position overwritten by setstate() as it leaves that buffer.
    g_LibraryRandomInUse = 1 - g_LibraryRandomInUse;
    char* next = g_LibraryRandom[g_LibraryRandomInUse];
    std::memcpy(next, in.data(), kLibraryRandomBytes);
    setstate(next);
}

}  // namespace

void OwnLibraryRandom() {
    g_LibraryRandomInUse = 0;
    initstate(1, g_LibraryRandom[0], kLibraryRandomBytes);
}

GameSnapshot TakeSnapshot() {
    GameSnapshot s;
    // Every slot is copied, those of kind 0 too, so each object goes back to its own slot.
    s.objects.assign(std::begin(g_Objects), std::end(g_Objects));
// memcpy, so the tables copy as the plain values do.
#define STAGERUN_SAVE(name) std::memcpy(&s.name##_, &::name, sizeof s.name##_);
    STAGERUN_GAME_GLOBALS(STAGERUN_SAVE)
#undef STAGERUN_SAVE
    std::copy(std::begin(g_Random.state), std::end(g_Random.state), s.randomState.begin());
    s.randomIndex = g_Random.index;
    std::copy(std::begin(g_Key.latches), std::end(g_Key.latches), s.keyLatches.begin());
    std::copy(std::begin(g_Key.counters), std::end(g_Key.counters), s.keyCounters.begin());
    SaveLibraryRandom(s.libraryRandom);
    return s;
}

void RestoreSnapshot(const GameSnapshot& s) {
    // Fills the pool from slot 0. The snapshot must not hold more objects than the pool has slots;
    // one from TakeSnapshot holds exactly as many.
    std::copy(s.objects.begin(), s.objects.end(), std::begin(g_Objects));
#define STAGERUN_LOAD(name) std::memcpy(&::name, &s.name##_, sizeof s.name##_);
    STAGERUN_GAME_GLOBALS(STAGERUN_LOAD)
#undef STAGERUN_LOAD
    std::copy(s.randomState.begin(), s.randomState.end(), std::begin(g_Random.state));
    g_Random.index = s.randomIndex;
    std::copy(s.keyLatches.begin(), s.keyLatches.end(), std::begin(g_Key.latches));
    std::copy(s.keyCounters.begin(), s.keyCounters.end(), std::begin(g_Key.counters));
    LoadLibraryRandom(s.libraryRandom);
}

namespace {

class Bytes {
public:
    template <typename T>
    void Add(const T& value) {
        // The raw byte copy below is valid only for such types; a field holding a vector or string
        // stops the build here.
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        out.insert(out.end(), p, p + sizeof value);
    }
    std::vector<std::uint8_t> out;
};

// Every field of a record, so padding never takes part in a comparison.
void AddObject(Bytes& b, const CObject& o) {
    // A field added to CObject has to be added here as well, or two states that differ only in it
    // compare as equal.
    b.Add(o.originX), b.Add(o.originY), b.Add(o.x), b.Add(o.y), b.Add(o.nextX), b.Add(o.nextY);
    b.Add(o.screenX), b.Add(o.screenY), b.Add(o.hitHalfWidth), b.Add(o.hitHeight);
    b.Add(o.link), b.Add(o.link2), b.Add(o.contact), b.Add(o.vx), b.Add(o.vy), b.Add(o.kind);
    b.Add(o.facing), b.Add(o.layer), b.Add(o.airState), b.Add(o.hp), b.Add(o.state);
    b.Add(o.timer), b.Add(o.param0), b.Add(o.param1), b.Add(o.param2), b.Add(o.param3);
    b.Add(o.param4), b.Add(o.param5), b.Add(o.weaponSwitchTimer), b.Add(o.doorRequest);
    b.Add(o.stunTimer), b.Add(o.invincibleTimer), b.Add(o.deathTimer), b.Add(o.throwDir);
    b.Add(o.onGround), b.Add(o.reloadBackground), b.Add(o.scrollDir), b.Add(o.hitClass);
    b.Add(o.spriteReady), b.Add(o.pose), b.Add(o.animCounter), b.Add(o.srcX), b.Add(o.srcY);
    b.Add(o.spriteWidth), b.Add(o.spriteHeight), b.Add(o.update), b.Add(o.draw);
}

}  // namespace

std::vector<std::uint8_t> SnapshotBytes(const GameSnapshot& s) {
    Bytes b;
    // No object count is written, so these bytes serve for comparison and cannot be read back by
    // ReadSnapshot.
    for (const CObject& o : s.objects) AddObject(b, o);
#define STAGERUN_BYTES(name) b.Add(s.name##_);
    STAGERUN_GAME_GLOBALS(STAGERUN_BYTES)
#undef STAGERUN_BYTES
    b.Add(s.randomState), b.Add(s.randomIndex), b.Add(s.keyLatches), b.Add(s.keyCounters);
    b.Add(s.libraryRandom);
    return b.out;
}

}  // namespace stagerun

namespace stagerun {

// Adds to the end of `out` and keeps what is there. Nothing is tagged, so ReadSnapshot must take
// the same fields in the same order.
void AppendSnapshot(const GameSnapshot& s, std::vector<std::uint8_t>& out) {
    static_assert(std::is_trivially_copyable_v<CObject>);
    const auto add = [&out](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    const std::uint32_t count = static_cast<std::uint32_t>(s.objects.size());
    add(&count, sizeof count);
    add(s.objects.data(), count * sizeof(CObject));
#define STAGERUN_APPEND(name) add(&s.name##_, sizeof s.name##_);
    STAGERUN_GAME_GLOBALS(STAGERUN_APPEND)
#undef STAGERUN_APPEND
    add(&s.randomState, sizeof s.randomState), add(&s.randomIndex, sizeof s.randomIndex);
    add(&s.keyLatches, sizeof s.keyLatches), add(&s.keyCounters, sizeof s.keyCounters);
    add(&s.libraryRandom, sizeof s.libraryRandom);
}

// Moves `at` past what it reads, so whatever follows the snapshot can be read from there. On
// false, `at` may have moved and `s` may be partly filled.
bool ReadSnapshot(const std::uint8_t*& at, const std::uint8_t* end, GameSnapshot& s) {
    bool ok = true;
    // After one failed take `ok` stays false and later takes do nothing, so the long list below
    // needs a single check at its end.
    const auto take = [&](void* p, std::size_t n) {
        if (!ok || static_cast<std::size_t>(end - at) < n) {
            ok = false;
            return;
        }
        std::memcpy(p, at, n);
        at += n;
    };
    std::uint32_t count = 0;
    take(&count, sizeof count);
    // Dividing the bytes left avoids an overflowing product and stops a bad count before resize()
    // allocates. If a record took 200 bytes and 1000 were left, 5 would pass and 6 would fail.
    if (!ok || count > static_cast<std::size_t>(end - at) / sizeof(CObject)) return false;
    s.objects.resize(count);
    take(s.objects.data(), count * sizeof(CObject));
#define STAGERUN_TAKE(name) take(&s.name##_, sizeof s.name##_);
    STAGERUN_GAME_GLOBALS(STAGERUN_TAKE)
#undef STAGERUN_TAKE
    take(&s.randomState, sizeof s.randomState), take(&s.randomIndex, sizeof s.randomIndex);
    take(&s.keyLatches, sizeof s.keyLatches), take(&s.keyCounters, sizeof s.keyCounters);
    take(&s.libraryRandom, sizeof s.libraryRandom);
    return ok;
}

}  // namespace stagerun
