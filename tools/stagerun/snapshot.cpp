#include "snapshot.h"

#include <algorithm>
#include <type_traits>

namespace stagerun {

GameSnapshot TakeSnapshot() {
    GameSnapshot s;
    s.objects.assign(std::begin(g_Objects), std::end(g_Objects));
#define STAGERUN_SAVE(name) s.name##_ = ::name;
    STAGERUN_GAME_GLOBALS(STAGERUN_SAVE)
#undef STAGERUN_SAVE
    std::copy(std::begin(g_Random.state), std::end(g_Random.state), s.randomState.begin());
    s.randomIndex = g_Random.index;
    std::copy(std::begin(g_Key.latches), std::end(g_Key.latches), s.keyLatches.begin());
    std::copy(std::begin(g_Key.counters), std::end(g_Key.counters), s.keyCounters.begin());
    return s;
}

void RestoreSnapshot(const GameSnapshot& s) {
    std::copy(s.objects.begin(), s.objects.end(), std::begin(g_Objects));
#define STAGERUN_LOAD(name) ::name = s.name##_;
    STAGERUN_GAME_GLOBALS(STAGERUN_LOAD)
#undef STAGERUN_LOAD
    std::copy(s.randomState.begin(), s.randomState.end(), std::begin(g_Random.state));
    g_Random.index = s.randomIndex;
    std::copy(s.keyLatches.begin(), s.keyLatches.end(), std::begin(g_Key.latches));
    std::copy(s.keyCounters.begin(), s.keyCounters.end(), std::begin(g_Key.counters));
}

namespace {

class Bytes {
public:
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        out.insert(out.end(), p, p + sizeof value);
    }
    std::vector<std::uint8_t> out;
};

// Every field of a record, so padding never takes part in a comparison.
void AddObject(Bytes& b, const CObject& o) {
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
    for (const CObject& o : s.objects) AddObject(b, o);
#define STAGERUN_BYTES(name) b.Add(s.name##_);
    STAGERUN_GAME_GLOBALS(STAGERUN_BYTES)
#undef STAGERUN_BYTES
    b.Add(s.randomState), b.Add(s.randomIndex), b.Add(s.keyLatches), b.Add(s.keyCounters);
    return b.out;
}

}  // namespace stagerun
