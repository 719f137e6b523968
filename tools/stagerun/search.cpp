#include "search.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/state.h"
#include "in_process_game.h"
#include "progress_score.h"
#include "snapshot.h"
#include "stage_run.h"

namespace stagerun {
namespace {

struct Move {
    Buttons buttons;
    int frames;
    // When set, A is let go but for the first frame of each period (strokes when swimming).
    int strokePeriod = 0;
};

Buttons ButtonsAt(const Move& move, int frame) {
    Buttons b = move.buttons;
    if (move.strokePeriod > 0 && frame % move.strokePeriod != 0) b.a = false;
    return b;
}

// Runs, jumps of two heights, throws and doors, to either side, and waiting (for a platform,
// a gap in the shots); in a boss fight also jumps and throws standing still, and a longer wait
// that lets a star pass.
// A swim-up move: strokes of A, each held for the first frame of its period.
constexpr int kStrokes = 6;
constexpr int kStrokePeriod = 14;
// Down held this long changes the weapon.
constexpr int kWeaponChangeFrames = 18;

std::vector<Move> Moves(bool fighting) {
    std::vector<Move> moves;
    for (int side = fighting ? 0 : 1; side < 3; ++side) {
        Buttons b;
        b.left = side == 1;
        b.right = side == 2;
        moves.push_back({b, side == 0 ? 16 : 8});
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
        // Swimming: a stroke each 14 frames climbs steadily where short moves only hover.
        moves.push_back({jump, kStrokes * kStrokePeriod, kStrokePeriod});
        if (fighting) {
            // An armoured boss is hurt only by upward throws and by caltrops on the ground.
            Buttons upThrow = up;
            upThrow.b = true;
            moves.push_back({upThrow, 4});
        }
    }
    if (fighting) moves.push_back({Buttons{.down = true}, kWeaponChangeFrames});
    if (!fighting) {
        moves.push_back({Buttons{}, 8});
        moves.push_back({Buttons{.up = true}, 2});
    }
    return moves;
}

// Moves of the run so far, shared between the beam's nodes; after a move through a door the
// frames of its fade, with no buttons held.
struct Path {
    Move move;
    int fadeFrames;
    std::shared_ptr<const Path> parent;
};

struct Node {
    GameSnapshot snapshot;
    std::shared_ptr<const Path> path;
    std::uint32_t frames = 0;
    double score = 0;
    bool fighting = false;
};

Recording BuildRecording(std::uint16_t stage, const Path* path) {
    std::vector<const Path*> steps;
    for (const Path* p = path; p != nullptr; p = p->parent.get()) steps.push_back(p);
    std::reverse(steps.begin(), steps.end());
    Recording recording{stage, {}};
    for (const Path* p : steps) {
        for (int f = 0; f < p->move.frames; ++f) recording.frames.push_back(ButtonsAt(p->move, f));
        recording.frames.insert(recording.frames.end(), p->fadeFrames, Buttons{});
    }
    return recording;
}

// After the final stage's all-clear nothing is left to search: the ending runs by itself and
// a press of A on its closing page returns to the title.
constexpr std::uint32_t kEndingFrames = 12000;
// Longer than any fade of a door; a fade that lasts longer is not one.
constexpr int kFadeLimit = 240;
// Runs put aside from each recent level, for going on from where every run in the beam died.
constexpr std::size_t kReserveLevels = 64;

// A stand-in final stage may end at a goal; its clear leads into the ending all the same.
bool InFinalEnding(std::uint16_t stage) {
    return stage == kFinalStage &&
           (g_GameState == GAME_ALL_CLEAR || g_GameState == GAME_STAGE_CLEAR || g_EndingMode == 1);
}

bool Fading() {
    return g_FadeOutLevel != 0 || g_FadeInLevel != 0;
}

enum class Outcome { Going, Won, Down };

Outcome StepOnce(InProcessGame& game, std::uint16_t stage, const Buttons& buttons,
                 std::uint64_t& stepped) {
    game.Step(buttons);
    ++stepped;
    if (StageWon(stage)) return Outcome::Won;
    return PlayerDown() ? Outcome::Down : Outcome::Going;
}

// The best run of a level for the log: its score, length, the player's place and hit points.
std::string Describe(int level, const std::vector<Node>& beam) {
    const Node& best = beam.front();
    RestoreSnapshot(best.snapshot);
    std::string text = "level " + std::to_string(level) + ": " + std::to_string(beam.size()) +
                       " runs, best " + std::to_string(static_cast<long>(best.score)) +
                       " at frame " + std::to_string(best.frames);
    if (const CObject* player = FindObject(KIND_PLAYER)) {
        text += ", player at " + std::to_string(player->x >> 8) + "," +
                std::to_string(player->y >> 8) + " hp " + std::to_string(g_PlayerHp) + " weapon " +
                std::to_string(player->param3);
        int shots = 0;
        for (const CObject& o : g_Objects) shots += o.kind == KIND_STAR && o.vy < 0;
        text += " rising " + std::to_string(shots);
    }
    if (g_BossHp >= 0) text += ", boss hp " + std::to_string(g_BossHp);
    if (const CObject* boss = CurrentBoss()) {
        text += ", boss " + std::to_string(boss->kind) + " at " + std::to_string(boss->x >> 8) +
                "," + std::to_string(boss->y >> 8);
    }
    return text;
}

}  // namespace

bool StageWon(std::uint16_t stage) {
    return InFinalEnding(stage) || StageCleared(stage);
}

bool PlayThroughEnding(InProcessGame& game, Recording& recording, std::uint64_t& stepped) {
    for (std::uint32_t f = 0; f < kEndingFrames; ++f) {
        const Buttons buttons{.a = f % 60 == 59};
        game.Step(buttons);
        ++stepped;
        recording.frames.push_back(buttons);
        if (StageCleared(kFinalStage)) return true;
    }
    return false;
}

SearchResult SearchStage(InProcessGame& game, std::uint16_t stage, const SearchOptions& options,
                         const std::function<void(const std::string&)>& log) {
    SearchResult result;
    ProgressScore progress(options.hitPointCost);
    const std::vector<Move> runMoves = Moves(false), fightMoves = Moves(true);
    std::vector<Node> beam;
    beam.push_back(Node{TakeSnapshot(), nullptr, 0, progress.Score(), ProgressScore::Fighting()});
    std::unordered_set<std::uint64_t> seen{StateKey()};
    std::deque<std::vector<Node>> reserve;
    double best = beam.front().score;
    // The run up to a move that won, of which `moved` frames were played, then `fade` more.
    const auto win = [&](const Node& node, const Move& move, int moved, int fade) {
        const Path last{Move{move.buttons, moved, move.strokePeriod}, fade, node.path};
        result.recording = BuildRecording(stage, &last);
        result.cleared = !InFinalEnding(stage) ||
                         PlayThroughEnding(game, result.recording, result.framesStepped);
        return result;
    };
    for (int level = 0;; ++level) {
        if (beam.empty()) {
            if (reserve.empty()) break;
            beam = std::move(reserve.back());
            reserve.pop_back();
            log("level " + std::to_string(level) + ": every run went down; going on from " +
                std::to_string(beam.size()) + " put aside");
        }
        std::vector<Node> next;
        for (const Node& node : beam) {
            if (node.frames >= options.maxFrames) continue;
            RestoreSnapshot(node.snapshot);
            const std::vector<Move>& moves = ProgressScore::Fighting() ? fightMoves : runMoves;
            for (const Move& move : moves) {
                RestoreSnapshot(node.snapshot);
                Outcome outcome = Outcome::Going;
                int f = 0;
                while (outcome == Outcome::Going && f < move.frames)
                    outcome = StepOnce(game, stage, ButtonsAt(move, f), result.framesStepped), ++f;
                if (outcome == Outcome::Won) return win(node, move, f, 0);
                // Through a door: the fade runs out as one move, the player frozen in it.
                int fade = 0;
                while (outcome == Outcome::Going && Fading() && fade < kFadeLimit)
                    outcome = StepOnce(game, stage, Buttons{}, result.framesStepped), ++fade;
                if (outcome == Outcome::Won) return win(node, move, f, fade);
                if (outcome == Outcome::Down || !seen.insert(StateKey()).second) continue;
                auto path = std::make_shared<const Path>(Path{move, fade, node.path});
                next.push_back(Node{TakeSnapshot(), std::move(path),
                                    node.frames + static_cast<std::uint32_t>(move.frames + fade),
                                    progress.Score(), ProgressScore::Fighting()});
            }
        }
        std::sort(next.begin(), next.end(),
                  [](const Node& a, const Node& b) { return a.score < b.score; });
        const bool fight = !next.empty() && next.front().fighting && options.fightBeamWidth > 0;
        const auto width =
            static_cast<std::size_t>(fight ? options.fightBeamWidth : options.beamWidth);
        if (next.size() > width) {
            const std::size_t kept = std::min(next.size(), 2 * width);
            reserve.emplace_back(std::make_move_iterator(next.begin() + width),
                                 std::make_move_iterator(next.begin() + kept));
            if (reserve.size() > kReserveLevels) reserve.pop_front();
            next.resize(width);
        }
        beam = std::move(next);
        if (!beam.empty() && (beam.front().score < best || level % 25 == 0)) {
            if (beam.front().score < best && options.onBetter)
                options.onBetter(BuildRecording(stage, beam.front().path.get()));
            best = std::min(best, beam.front().score);
            log(Describe(level, beam));
        }
    }
    return result;
}

}  // namespace stagerun
