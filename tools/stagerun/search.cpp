#include "search.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/state.h"
#include "hands.h"
#include "in_process_game.h"
#include "progress_score.h"
#include "snapshot.h"
#include "stage_run.h"

namespace stagerun {
namespace {

// A move is a few stretches of held buttons, each at least a press long, so runs built of
// moves hold every button as a person's hands would.
struct Stretch {
    Buttons buttons;
    int frames;
};

struct Move {
    std::vector<Stretch> stretches;
    int frames = 0;
};

Move MakeMove(std::initializer_list<Stretch> stretches) {
    Move move{stretches, 0};
    for (const Stretch& s : stretches) move.frames += s.frames;
    return move;
}

Buttons ButtonsAt(const Move& move, int frame) {
    for (const Stretch& s : move.stretches) {
        if (frame < s.frames) return s.buttons;
        frame -= s.frames;
    }
    return Buttons{};
}

// Swimming: a stroke of A, then a glide; a stroke each 14 frames climbs steadily where short
// moves only hover.
constexpr int kStrokes = 6;
constexpr int kStrokeFrames = static_cast<int>(kShortestHold);
constexpr int kGlideFrames = 10;
// Down held this long changes the weapon.
constexpr int kWeaponChangeFrames = 18;

// Runs of three lengths and waiting (for a platform, a gap in the shots; longer in a boss fight,
// to let a star pass), jumps of three heights, throws standing, running and jumping, and up for
// doors, standing or to either side; under water strokes as well, and in a boss fight upward
// throws and a change of weapon.
std::vector<Move> Moves(bool fighting, bool underWater) {
    std::vector<Move> moves;
    for (int side = 0; side < 3; ++side) {
        Buttons b;
        b.left = side == 1;
        b.right = side == 2;
        if (side == 0) {
            moves.push_back(MakeMove({{b, fighting ? 16 : 8}}));
        } else {
            for (int frames : {4, 8, 16}) moves.push_back(MakeMove({{b, frames}}));
        }
        Buttons jump = b;
        jump.a = true;
        moves.push_back(MakeMove({{jump, 6}}));
        moves.push_back(MakeMove({{jump, 12}}));
        // Keeps a jump going that an earlier move began, or a short hop.
        moves.push_back(MakeMove({{jump, kStrokeFrames}}));
        Buttons throwing = b;
        throwing.b = true;
        moves.push_back(MakeMove({{throwing, 4}}));
        Buttons jumpThrow = jump;
        jumpThrow.b = true;
        moves.push_back(MakeMove({{jumpThrow, 4}}));
        Buttons up = b;
        up.up = true;
        moves.push_back(MakeMove({{up, 4}}));
        if (underWater) {
            Move swim;
            for (int i = 0; i < kStrokes; ++i) {
                swim.stretches.push_back({jump, kStrokeFrames});
                swim.stretches.push_back({b, kGlideFrames});
            }
            swim.frames = kStrokes * (kStrokeFrames + kGlideFrames);
            moves.push_back(std::move(swim));
        }
        if (fighting) {
            // An armoured boss is hurt only by upward throws and by caltrops on the ground.
            Buttons upThrow = up;
            upThrow.b = true;
            moves.push_back(MakeMove({{upThrow, 4}}));
        }
    }
    if (fighting) moves.push_back(MakeMove({{Buttons{.down = true}, kWeaponChangeFrames}}));
    return moves;
}

// Moves of the run so far, shared between the beam's nodes: the frames of a move played (all but
// for the move that won), then, after a move through a door, the frames of its fade with no
// buttons held.
struct Path {
    const Move* move;
    int frames;
    int fadeFrames;
    std::shared_ptr<const Path> parent;
};

struct Node {
    GameSnapshot snapshot;
    std::shared_ptr<const Path> path;
    std::uint32_t frames = 0;
    double score = 0;
    bool fighting = false;
    HandsState hands;
    std::uint32_t jumps = 0;  // taken from the ground on land, outside fights
};

Recording BuildRecording(std::uint16_t stage, const Path* path) {
    std::vector<const Path*> steps;
    for (const Path* p = path; p != nullptr; p = p->parent.get()) steps.push_back(p);
    std::reverse(steps.begin(), steps.end());
    Recording recording{stage, {}};
    for (const Path* p : steps) {
        for (int f = 0; f < p->frames; ++f) recording.frames.push_back(ButtonsAt(*p->move, f));
        recording.frames.insert(recording.frames.end(), p->fadeFrames, Buttons{});
    }
    return recording;
}

// Whether a person's hands can play the whole move from where they are.
bool HandsCanPlay(HandsState hands, const Move& move) {
    for (int f = 0; f < move.frames; ++f) {
        const Buttons b = ButtonsAt(move, f);
        if (!MayHold(hands, b)) return false;
        Advance(hands, b);
    }
    return true;
}

// The state's key with what the hands may do next: a player standing with A just let go cannot
// jump yet where one at the same place can.
std::uint64_t KeyWithHands(const HandsState& hands) {
    std::uint64_t bits = 0;
    const bool held[] = {hands.held.left, hands.held.right, hands.held.up,
                         hands.held.down, hands.held.a,     hands.held.b};
    for (std::size_t i = 0; i < 6; ++i) {
        bits = bits << 2 | (held[i] ? 2u : 0u) | (hands.frames[i] >= kShortestHold ? 1u : 0u);
    }
    const bool mayTurn =
        MayHold(hands, Buttons{.left = true}) && MayHold(hands, Buttons{.right = true});
    bits = bits << 1 | (mayTurn ? 1u : 0u);
    return StateKey() ^ (bits * 0x9E3779B97F4A7C15ull);
}

// A jump from the ground on land, where running might have done: what the search counts
// against a run. Strokes under water and jumps in a fight are free.
bool JumpFromGround(const HandsState& hands, const Buttons& next) {
    if (!next.a || hands.held.a || g_UnderWater != 0) return false;
    const CObject* player = FindObject(KIND_PLAYER);
    return player != nullptr && player->airState == 0 && !ProgressScore::Fighting();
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
    // A press that brings the title back is held on to its full length there.
    bool back = false;
    for (std::uint32_t f = 0; f < kEndingFrames; ++f) {
        const bool pressing = f % 60 >= 60 - kShortestHold;
        if (back && !pressing) return true;
        const Buttons buttons{.a = pressing};
        game.Step(buttons);
        ++stepped;
        recording.frames.push_back(buttons);
        back = back || StageCleared(kFinalStage);
    }
    return back;
}

SearchResult SearchStage(InProcessGame& game, std::uint16_t stage, const SearchOptions& options,
                         const std::function<void(const std::string&)>& log) {
    SearchResult result;
    ProgressScore progress(options.hitPointCost);
    // By fighting and by under water.
    const std::vector<Move> moveSets[2][2] = {{Moves(false, false), Moves(false, true)},
                                              {Moves(true, false), Moves(true, true)}};
    std::vector<Node> beam;
    beam.push_back(Node{TakeSnapshot(), nullptr, 0, progress.Score(), ProgressScore::Fighting(),
                        options.hands});
    std::unordered_set<std::uint64_t> seen{KeyWithHands(options.hands)};
    std::deque<std::vector<Node>> reserve;
    double best = beam.front().score;
    // The run up to a move that won, of which `moved` frames were played, then `fade` more; a
    // press the win cut short is held on to its full length.
    const auto win = [&](const Node& node, const Move& move, int moved, int fade) {
        const Path last{&move, moved, fade, node.path};
        result.recording = BuildRecording(stage, &last);
        HandsState hands = options.hands;
        for (const Buttons& b : result.recording.frames) Advance(hands, b);
        while (!MayHold(hands, Buttons{})) {
            const Buttons held = hands.held;
            game.Step(held);
            ++result.framesStepped;
            result.recording.frames.push_back(held);
            Advance(hands, held);
        }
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
            const std::vector<Move>& moves =
                moveSets[ProgressScore::Fighting() ? 1 : 0][g_UnderWater != 0 ? 1 : 0];
            for (const Move& move : moves) {
                if (!HandsCanPlay(node.hands, move)) continue;
                RestoreSnapshot(node.snapshot);
                HandsState hands = node.hands;
                std::uint32_t jumps = node.jumps;
                Outcome outcome = Outcome::Going;
                int f = 0;
                while (outcome == Outcome::Going && f < move.frames) {
                    const Buttons b = ButtonsAt(move, f);
                    jumps += JumpFromGround(hands, b) ? 1 : 0;
                    Advance(hands, b);
                    outcome = StepOnce(game, stage, b, result.framesStepped), ++f;
                }
                if (outcome == Outcome::Won) return win(node, move, f, 0);
                // Through a door: the fade runs out as one move, the player frozen in it.
                int fade = 0;
                while (outcome == Outcome::Going && Fading() && fade < kFadeLimit) {
                    Advance(hands, Buttons{});
                    outcome = StepOnce(game, stage, Buttons{}, result.framesStepped), ++fade;
                }
                if (outcome == Outcome::Won) return win(node, move, f, fade);
                if (outcome == Outcome::Down || !seen.insert(KeyWithHands(hands)).second) continue;
                auto path = std::make_shared<const Path>(Path{&move, f, fade, node.path});
                next.push_back(Node{TakeSnapshot(), std::move(path),
                                    node.frames + static_cast<std::uint32_t>(move.frames + fade),
                                    progress.Score() + jumps * options.jumpCost,
                                    ProgressScore::Fighting(), hands, jumps});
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
