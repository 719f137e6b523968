#include "search.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "in_process_game.h"
#include "snapshot.h"
#include "stage_run.h"

namespace stagerun {
namespace {

constexpr std::uint32_t kTile = 32;
constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();

struct Move {
    Buttons buttons;
    int frames;
};

// Runs, jumps of two heights, throws, doors and waiting, to either side.
std::vector<Move> Moves() {
    std::vector<Move> moves;
    for (int side = 0; side < 3; ++side) {
        Buttons b;
        b.left = side == 1;
        b.right = side == 2;
        moves.push_back({b, 8});
        Buttons jump = b;
        jump.a = true;
        moves.push_back({jump, 6});
        moves.push_back({jump, 12});
        Buttons rise = jump;  // keeps a jump going that an earlier move began
        moves.push_back({rise, 4});
        Buttons throwing = b;
        throwing.b = true;
        moves.push_back({throwing, 4});
        Buttons up = b;
        up.up = true;
        moves.push_back({up, 2});
    }
    return moves;
}

// Moves of the run so far, shared between the beam's nodes.
struct Path {
    Move move;
    std::shared_ptr<const Path> parent;
};

struct Node {
    GameSnapshot snapshot;
    std::shared_ptr<const Path> path;
    std::uint32_t frames = 0;
    double score = 0;
};

// Tile distances from the target cell through every cell that is not solid.
class DistanceField {
public:
    DistanceField(std::uint32_t targetCol, std::uint32_t targetRow)
        : width_(g_MapWidth),
          height_(g_MapHeight),
          cells_(static_cast<std::size_t>(width_) * height_, kFar) {
        if (g_Map == nullptr || targetCol >= width_ || targetRow >= height_) return;
        std::deque<std::uint32_t> queue;
        const std::uint32_t start = targetCol + targetRow * width_;
        cells_[start] = 0;
        queue.push_back(start);
        while (!queue.empty()) {
            const std::uint32_t i = queue.front();
            queue.pop_front();
            const std::uint32_t col = i % width_, row = i / width_;
            const std::uint32_t next[] = {col > 0 ? i - 1 : i, col + 1 < width_ ? i + 1 : i,
                                          row > 0 ? i - width_ : i,
                                          row + 1 < height_ ? i + width_ : i};
            for (std::uint32_t n : next) {
                if (cells_[n] != kFar || g_Map[n] >= 256) continue;
                cells_[n] = cells_[i] + 1;
                queue.push_back(n);
            }
        }
    }
    std::uint32_t At(std::uint32_t col, std::uint32_t row) const {
        if (col >= width_ || row >= height_) return kFar;
        return cells_[col + row * width_];
    }

private:
    std::uint32_t width_, height_;
    std::vector<std::uint32_t> cells_;
};

bool IsBoss(std::uint16_t kind) {
    return kind >= KIND_BOSS_STAGE1 && kind <= KIND_FINAL_BOSS;
}

const CObject* LiveBoss() {
    if (g_BossHp <= 0) return nullptr;
    for (const CObject& o : g_Objects) {
        if (IsBoss(o.kind)) return &o;
    }
    return nullptr;
}

struct Targets {
    std::unique_ptr<DistanceField> goal;
    std::uint32_t goalX = 0, goalY = 0;
};

// Lower is better: tile steps to the target, then pixels, with the boss's hit points first.
double Score(const Targets& targets) {
    const CObject* player = FindObject(KIND_PLAYER);
    if (player == nullptr) return std::numeric_limits<double>::max();
    const std::uint32_t px = player->x >> 8, py = (player->y >> 8) - 1;
    double score = 0;
    std::uint32_t tx = targets.goalX, ty = targets.goalY;
    std::uint32_t steps = targets.goal ? targets.goal->At(px / kTile, py / kTile) : kFar;
    if (const CObject* boss = LiveBoss()) {
        score += 10000.0 * g_BossHp;
        tx = boss->x >> 8;
        ty = (boss->y >> 8) - 1;
        steps = DistanceField(tx / kTile, ty / kTile).At(px / kTile, py / kTile);
    }
    if (steps == kFar) steps = 100000;
    const double dx = static_cast<double>(px) - tx, dy = static_cast<double>(py) - ty;
    return score + steps * kTile + std::sqrt(dx * dx + dy * dy) * 0.25;
}

// Places that count as the same for the search: position in 4-pixel steps and the motion.
std::uint64_t StateKey() {
    const CObject* player = FindObject(KIND_PLAYER);
    if (player == nullptr) return 0;
    const std::uint64_t x = (player->x >> 10) & 0xFFFF, y = (player->y >> 10) & 0xFFFF;
    const std::uint64_t vy = static_cast<std::uint16_t>(player->vy / 256 + 8) & 0xFF;
    const std::uint64_t boss = static_cast<std::uint16_t>(g_BossHp) & 0xFF;
    return x | y << 16 | vy << 32 | static_cast<std::uint64_t>(player->airState & 0xF) << 40 |
           boss << 44;
}

Recording BuildRecording(std::uint16_t stage, const Path* path, const Move* last, int lastFrames) {
    std::vector<const Move*> moves;
    for (const Path* p = path; p != nullptr; p = p->parent.get()) moves.push_back(&p->move);
    std::reverse(moves.begin(), moves.end());
    Recording recording{stage, {}};
    for (const Move* m : moves)
        recording.frames.insert(recording.frames.end(), m->frames, m->buttons);
    if (last != nullptr) recording.frames.insert(recording.frames.end(), lastFrames, last->buttons);
    return recording;
}

}  // namespace

SearchResult SearchStage(InProcessGame& game, std::uint16_t stage, const SearchOptions& options,
                         const std::function<void(const std::string&)>& log) {
    SearchResult result;
    Targets targets;
    for (const CObject& o : g_Objects) {
        if (o.kind != KIND_GOAL) continue;
        targets.goalX = o.x >> 8;
        targets.goalY = (o.y >> 8) - 1;
        targets.goal =
            std::make_unique<DistanceField>(targets.goalX / kTile, targets.goalY / kTile);
        break;
    }
    const std::vector<Move> moves = Moves();
    std::vector<Node> beam;
    beam.push_back(Node{TakeSnapshot(), nullptr, 0, Score(targets)});
    std::unordered_set<std::uint64_t> seen{StateKey()};
    double best = beam.front().score;
    for (int level = 0; !beam.empty(); ++level) {
        std::vector<Node> next;
        for (const Node& node : beam) {
            if (node.frames >= options.maxFrames) continue;
            for (const Move& move : moves) {
                RestoreSnapshot(node.snapshot);
                bool down = false;
                for (int f = 0; f < move.frames; ++f) {
                    game.Step(move.buttons);
                    ++result.framesStepped;
                    if (StageCleared(stage)) {
                        result.cleared = true;
                        result.recording = BuildRecording(stage, node.path.get(), &move, f + 1);
                        return result;
                    }
                    if (PlayerDown()) {
                        down = true;
                        break;
                    }
                }
                if (down || !seen.insert(StateKey()).second) continue;
                auto path = std::make_shared<const Path>(Path{move, node.path});
                next.push_back(Node{TakeSnapshot(), std::move(path),
                                    node.frames + static_cast<std::uint32_t>(move.frames),
                                    Score(targets)});
            }
        }
        std::sort(next.begin(), next.end(),
                  [](const Node& a, const Node& b) { return a.score < b.score; });
        if (next.size() > static_cast<std::size_t>(options.beamWidth))
            next.resize(static_cast<std::size_t>(options.beamWidth));
        beam = std::move(next);
        if (!beam.empty() && (beam.front().score < best || level % 25 == 0)) {
            best = std::min(best, beam.front().score);
            log("level " + std::to_string(level) + ": " + std::to_string(beam.size()) +
                " runs, best " + std::to_string(static_cast<long>(beam.front().score)) +
                " at frame " + std::to_string(beam.front().frames));
        }
    }
    return result;
}

}  // namespace stagerun
