#include "game_search.h"

#include "game/overlays.h"
#include "game/state.h"
#include "game/title_scene.h"
#include "hands.h"
#include "in_process_game.h"
#include "snapshot.h"
#include "stage_run.h"

namespace stagerun {
namespace {

// Frames no title, clear screen or stage start comes near; more means the game is stuck.
constexpr int kWaitLimit = 3000;
// How often a guided run keeps a snapshot, and how far before its failure the search takes over
// (0: from the stage's start).
constexpr std::size_t kCheckpointEvery = 60;
constexpr std::size_t kTakeOverBefore[] = {120, 600, 0};

// The whole run's recording as it grows, the game stepped along with it.
class RunBuilder {
public:
    RunBuilder(InProcessGame& game, GameSearchResult& result) : game_(game), result_(result) {}

    void Step(const Buttons& buttons) {
        game_.Step(buttons);
        result_.recording.frames.push_back(buttons);
        ++result_.framesStepped;
    }
    std::size_t Frames() const { return result_.recording.frames.size(); }
    const std::vector<Buttons>& Recorded() const { return result_.recording.frames; }
    void Rewind(std::vector<Buttons> frames) { result_.recording.frames = std::move(frames); }
    // Forgets the frames from `frames` on, for a run that goes back to a snapshot taken there.
    void TruncateTo(std::size_t frames) { result_.recording.frames.resize(frames); }
    // A search from the game as it is now; its frames go on the end.
    bool Search(std::uint16_t stage, const SearchOptions& options,
                const std::function<void(const std::string&)>& log) {
        SearchOptions from = options;
        from.hands = HandsAfter(result_.recording.frames);
        const SearchResult found = SearchStage(game_, stage, from, log);
        result_.framesStepped += found.framesStepped;
        auto& frames = result_.recording.frames;
        frames.insert(frames.end(), found.recording.frames.begin(), found.recording.frames.end());
        return found.cleared;
    }
    bool FinishFinalStage() {
        return PlayThroughEnding(game_, result_.recording, result_.framesStepped);
    }
    // Holds the buttons for as long as a person's press lasts.
    void Press(const Buttons& buttons) {
        for (std::uint32_t f = 0; f < kShortestHold; ++f) Step(buttons);
    }
    // Holds the buttons until the game is in the state asked for; false if it never comes.
    template <typename Condition>
    bool StepUntil(const Buttons& buttons, Condition reached) {
        for (int f = 0; f < kWaitLimit; ++f) {
            if (reached()) return true;
            Step(buttons);
        }
        return reached();
    }

private:
    InProcessGame& game_;
    GameSearchResult& result_;
};

// In play with the fade in over: while a fade runs nothing moves, and a search from there
// would see every move end where it began.
bool Playing(std::uint16_t stage) {
    return g_Scene == SCENE_GAME && g_GameState == GAME_PLAY && g_Stage == stage &&
           g_FadeInLevel == 0 && g_FadeOutLevel == 0;
}

// A key to leave the press-key screen, the same key on GAME START (the menu's first row),
// then the start's blink and fade into the first stage. Each press and the pause between
// last as long as a person's.
bool StartGame(RunBuilder& run) {
    const Buttons none, decide{.a = true};
    if (!run.StepUntil(none, [] { return g_TitleState == TITLE_PRESS_KEY; })) return false;
    run.Press(decide);
    run.Press(none);
    run.Press(decide);
    return g_TitleState == TITLE_START && run.StepUntil(none, [] { return Playing(1); });
}

// The search stops once the player stands in the goal holding up; the goal ends the stage in
// its next update, while up is still held.
bool LeaveClearedStage(RunBuilder& run, const Buttons& last, std::uint16_t next) {
    // The press that won the stage lasts as long as a person's; the clear screen ignores it.
    run.Press(last);
    return run.StepUntil(last, [] { return g_GameState != GAME_PLAY; }) &&
           run.StepUntil(Buttons{}, [next] { return Playing(next); });
}

struct Checkpoint {
    std::size_t frame;  // of the whole run
    GameSnapshot snapshot;
};

// Plays the guide from here; false, with snapshots of the way, where the player goes down or
// the guide ends before the stage is won.
bool FollowGuide(RunBuilder& run, std::uint16_t stage, const Recording& guide,
                 std::vector<Checkpoint>& checkpoints) {
    const std::size_t frames = guide.frames.size() + RecordingPlayer::kGraceFrames;
    for (std::size_t f = 0; f < frames; ++f) {
        if (f % kCheckpointEvery == 0) checkpoints.push_back({run.Frames(), TakeSnapshot()});
        run.Step(f < guide.frames.size() ? guide.frames[f] : Buttons{});
        if (StageWon(stage)) return stage != kFinalStage || run.FinishFinalStage();
        if (PlayerDown()) return false;
    }
    return false;
}

// Plays the prefix's frames until stage `from` starts, noting where each stage before it began;
// returns `from`, or 0 if the prefix never gets there.
std::uint16_t ReplayPrefix(RunBuilder& run, const Recording& prefix, std::uint16_t from,
                           std::vector<std::uint32_t>& stageStarts) {
    std::uint16_t next = 1;
    for (const Buttons& buttons : prefix.frames) {
        if (Playing(next)) {
            if (next == from) return next;
            stageStarts.push_back(static_cast<std::uint32_t>(run.Frames()));
            ++next;
        }
        run.Step(buttons);
    }
    if (next != from) return 0;
    if (Playing(from)) return from;
    // A run searched only up to the stage before ends as that stage is won: leave it as the
    // search would have.
    return !prefix.frames.empty() && LeaveClearedStage(run, prefix.frames.back(), from) ? from : 0;
}

bool ClearStage(RunBuilder& run, std::uint16_t stage, const GameSearchOptions& options,
                const std::function<void(const std::string&)>& log) {
    const auto guide = options.guides.find(stage);
    if (guide == options.guides.end()) return run.Search(stage, options.search, log);
    const GameSnapshot start = TakeSnapshot();
    const std::size_t startFrame = run.Frames();
    std::vector<Checkpoint> checkpoints;
    if (FollowGuide(run, stage, guide->second, checkpoints)) {
        log("stage " + std::to_string(stage) + ": its own recording clears it from here");
        return true;
    }
    const std::size_t failed = run.Frames();
    const std::vector<Buttons> guided = run.Recorded();
    // The enemies' timing follows the frame count and the random numbers carried over from the
    // stages before: the recording may still clear the stage when started a little later.
    for (std::uint32_t wait = 1; wait <= options.longestGuideWait; ++wait) {
        RestoreSnapshot(start);
        run.TruncateTo(startFrame);
        for (std::uint32_t f = 0; f < wait; ++f) run.Step(Buttons{});
        std::vector<Checkpoint> unused;
        if (FollowGuide(run, stage, guide->second, unused)) {
            log("stage " + std::to_string(stage) +
                ": its own recording clears it after a wait of " + std::to_string(wait) +
                " frames");
            return true;
        }
    }
    run.Rewind(guided);
    for (std::size_t before : kTakeOverBefore) {
        const Checkpoint* from = &checkpoints.front();
        for (const Checkpoint& c : checkpoints) {
            if (before != 0 && c.frame + before <= failed) from = &c;
        }
        log("stage " + std::to_string(stage) + ": its own recording fails at frame " +
            std::to_string(failed) + "; searching from frame " + std::to_string(from->frame));
        RestoreSnapshot(from->snapshot);
        run.TruncateTo(from->frame);
        if (run.Search(stage, options.search, log)) return true;
    }
    return false;
}

}  // namespace

GameSearchResult SearchGame(InProcessGame& game, const GameSearchOptions& options,
                            const std::function<void(const std::string&)>& log) {
    const std::uint16_t lastStage = options.lastStage;
    GameSearchResult result;
    result.recording = Recording{lastStage, {}, true};
    RunBuilder run(game, result);
    std::uint16_t first = 1;
    if (options.fromStage > 1) {
        first = ReplayPrefix(run, options.prefix, options.fromStage, result.stageStarts);
        if (first != options.fromStage) {
            log("the prefix never started stage " + std::to_string(options.fromStage));
            return result;
        }
    } else if (!StartGame(run)) {
        log("the title never started stage 1");
        return result;
    }
    for (std::uint16_t stage = first; stage <= lastStage; ++stage) {
        const std::uint32_t start = static_cast<std::uint32_t>(result.recording.frames.size());
        result.stageStarts.push_back(start);
        log("stage " + std::to_string(stage) + " from frame " + std::to_string(start));
        if (!ClearStage(run, stage, options, log)) {
            log("no run found that clears stage " + std::to_string(stage));
            return result;
        }
        if (stage == lastStage) break;
        const Buttons last = result.recording.frames.back();
        if (!LeaveClearedStage(run, last, static_cast<std::uint16_t>(stage + 1))) {
            log("stage " + std::to_string(stage + 1) + " never started after stage " +
                std::to_string(stage));
            return result;
        }
    }
    result.cleared = true;
    return result;
}

}  // namespace stagerun
