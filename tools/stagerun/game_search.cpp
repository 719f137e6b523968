#include "game_search.h"

#include "game/overlays.h"
#include "game/state.h"
#include "game/title_scene.h"
#include "in_process_game.h"
#include "stage_run.h"

namespace stagerun {
namespace {

// Frames no title, clear screen or stage start comes near; more means the game is stuck.
constexpr int kWaitLimit = 3000;

class RunBuilder {
public:
    RunBuilder(InProcessGame& game, GameSearchResult& result) : game_(game), result_(result) {}

    void Step(const Buttons& buttons) {
        game_.Step(buttons);
        result_.recording.frames.push_back(buttons);
        ++result_.framesStepped;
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
// then the start's blink and fade into the first stage.
bool StartGame(RunBuilder& run) {
    const Buttons none, decide{.a = true};
    if (!run.StepUntil(none, [] { return g_TitleState == TITLE_PRESS_KEY; })) return false;
    run.Step(decide);
    run.Step(none);
    run.Step(decide);
    return g_TitleState == TITLE_START && run.StepUntil(none, [] { return Playing(1); });
}

// The search stops once the player stands in the goal holding up; the goal ends the stage in
// its next update, while up is still held.
bool LeaveClearedStage(RunBuilder& run, const Buttons& last, std::uint16_t next) {
    return run.StepUntil(last, [] { return g_GameState != GAME_PLAY; }) &&
           run.StepUntil(Buttons{}, [next] { return Playing(next); });
}

}  // namespace

GameSearchResult SearchGame(InProcessGame& game, std::uint16_t lastStage,
                            const SearchOptions& options,
                            const std::function<void(const std::string&)>& log) {
    GameSearchResult result;
    result.recording = Recording{lastStage, {}, true};
    RunBuilder run(game, result);
    if (!StartGame(run)) {
        log("the title never started stage 1");
        return result;
    }
    for (std::uint16_t stage = 1; stage <= lastStage; ++stage) {
        const std::uint32_t start = static_cast<std::uint32_t>(result.recording.frames.size());
        result.stageStarts.push_back(start);
        log("stage " + std::to_string(stage) + " from frame " + std::to_string(start));
        const SearchResult found = SearchStage(game, stage, options, log);
        result.framesStepped += found.framesStepped;
        auto& frames = result.recording.frames;
        frames.insert(frames.end(), found.recording.frames.begin(), found.recording.frames.end());
        if (!found.cleared) {
            log("no run found that clears stage " + std::to_string(stage));
            return result;
        }
        if (stage == lastStage) break;
        const Buttons last = found.recording.frames.empty() ? Buttons{} : frames.back();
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
