// stagerun: recorded runs and pictures of the stages.
//
//   stagerun search <stage> <out.rec> [--source FILE.stage] [--beam N] [--frames N]
//       searches over the real game step for a run that clears the stage and writes it;
//       --prefix FILE plays that stage recording first and searches on from where it ends,
//       --keep FILE writes the best run so far there whenever it gets better;
//       --fight-beam N widens the beam in boss fights, --hp-cost N and --fight-hp-cost N set
//       what a lost hit point costs (tiles of the way; boss hit points), --jump-cost N what a
//       jump from the ground costs outside fights (tiles of the way)
//   stagerun search-game <out.rec> [--last N] [--guides DIR] [--beam N] [--frames N]
//                        [--prefix FILE --from N]
//       searches a whole game from the title: stages 1..N in order (10 by default, which goes
//       on through the ending back to the title), each from where the one before ended, each
//       stage's own recording in DIR tried first (game/stages/recordings unless stage sources
//       are given), tried again after waits at the stage's start of up to 240 frames (or
//       --guide-wait N); --prefix FILE --from N plays that whole-game run up to stage N's start and
//       searches from there, so a change to a late stage leaves the earlier ones as they were
//   stagerun play <recording.rec> [--source FILE.stage]
//       plays a recording in this process and says whether and when it clears its stage (a
//       run from the title: which stages it reached, and where it ended), and how the hands
//       played it: the shortest press and gap of a button, airborne frames and jumps on land
//   stagerun check <stage> [--source FILE.stage] [--states N] [--workers N]
//       a person's check of the stage (enemies out, moves a person makes): prints each fault
//       with its (row, col) and fails when there is one; the ending (11) has nothing to check;
//       each breadth of its search is split over N processes (one a processor by default)
//   stagerun difficulty [--jumps]
//       per stage: enemies weighted by kind per screen, hazard strips, hearts and the like;
//       --jumps runs the person's check on each stage for its narrowest jump window
//   stagerun pictures <folder> [--source FILE.stage --stage N]
//       writes stageNN.png, each whole map with its objects, for all twelve stages
//
// --source puts a stage source file in place of the compiled stage; --stage-source N FILE (any
// number of times) puts one in place of stage N, for every command. The program runs in its
// run folder (the assets and DEBUG.TXT), CORVALT_RUN_DIR unless --run-dir says otherwise.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "difficulty.h"
#include "framework/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/stage.h"
#include "game/state.h"
#include "game_search.h"
#include "hands.h"
#include "in_process_game.h"
#include "person_check.h"
#include "platform/testing.h"
#include "recording.h"
#include "search.h"
#include "stage_picture.h"
#include "stage_run.h"
#include "stage_sources.h"

namespace {

struct Options {
    std::vector<std::string> positional;
    std::string source;
    std::vector<std::pair<int, std::string>> stageSources;
    std::string runDir = CORVALT_RUN_DIR;
    int stage = 0;
    int lastStage = stagerun::kFinalStage;
    int fromStage = 1;
    int guideWait = -1;
    std::string guides;
    std::string prefix;
    std::string keep;
    stagerun::SearchOptions search;
    stagerun::PersonCheckOptions check;
    bool jumps = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--source" && hasValue) {
            o.source = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--stage-source" && i + 2 < argc) {
            const int stage = std::atoi(argv[++i]);
            if (stage < 1 || stage > 12) return false;
            o.stageSources.emplace_back(stage, std::filesystem::absolute(argv[++i]).string());
        } else if (arg == "--last" && hasValue) {
            o.lastStage = std::atoi(argv[++i]);
            if (o.lastStage < 1 || o.lastStage > stagerun::kFinalStage) return false;
        } else if (arg == "--guide-wait" && hasValue) {
            o.guideWait = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--from" && hasValue) {
            o.fromStage = std::atoi(argv[++i]);
            if (o.fromStage < 1 || o.fromStage > stagerun::kFinalStage) return false;
        } else if (arg == "--guides" && hasValue) {
            o.guides = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--prefix" && hasValue) {
            o.prefix = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--keep" && hasValue) {
            o.keep = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--run-dir" && hasValue) {
            o.runDir = argv[++i];
        } else if (arg == "--stage" && hasValue) {
            o.stage = std::atoi(argv[++i]);
        } else if (arg == "--beam" && hasValue) {
            o.search.beamWidth = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--fight-beam" && hasValue) {
            o.search.fightBeamWidth = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--hp-cost" && hasValue) {
            o.search.hitPointCost.onTheWay = std::max(0.0, std::atof(argv[++i])) * 16;
        } else if (arg == "--jump-cost" && hasValue) {
            o.search.jumpCost = std::max(0.0, std::atof(argv[++i])) * 16;
        } else if (arg == "--fight-hp-cost" && hasValue) {
            o.search.hitPointCost.inFight = std::max(0.0, std::atof(argv[++i]));
        } else if (arg == "--states" && hasValue) {
            o.check.maxStates = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--workers" && hasValue) {
            o.check.workers = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--frames" && hasValue) {
            o.search.maxFrames = static_cast<std::uint32_t>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--jumps") {
            o.jumps = true;
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            // Paths, not stage numbers, are taken from where the tool was started.
            const bool number = arg.find_first_not_of("0123456789") == std::string::npos;
            o.positional.push_back(number ? arg : std::filesystem::absolute(arg).string());
        }
    }
    return true;
}

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: stagerun search <stage> <out.rec> [--source FILE] [--beam N] "
                 "[--frames N] [--prefix FILE] [--keep FILE]\n"
                 "       stagerun search-game <out.rec> [--last N] [--guides DIR] [--beam N] "
                 "[--frames N] [--prefix FILE --from N] [--guide-wait N]\n"
                 "       stagerun play <recording.rec> [--source FILE]\n"
                 "       stagerun check <stage> [--source FILE] [--states N] [--workers N]\n"
                 "       stagerun difficulty [--jumps]\n"
                 "       stagerun pictures <folder> [--source FILE --stage N]\n"
                 "       (all take --run-dir DIR and --stage-source N FILE)\n");
    return 2;
}

bool WriteRecording(const std::string& path, const std::string& header,
                    const stagerun::Recording& recording) {
    std::ofstream out(path, std::ios::trunc);
    out << header << stagerun::FormatRecording(recording);
    out.close();
    if (!out) std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return static_cast<bool>(out);
}

// The prefix's frames, played from the stage's first play frame; false if it is not a
// recording of this stage or the player goes down on the way.
bool PlayPrefix(const Options& o, stagerun::InProcessGame& game, int stage,
                stagerun::Recording& prefix) {
    std::string text, error;
    if (!ReadText(o.prefix, text) || !stagerun::ParseRecording(text, prefix, error) ||
        prefix.fromTitle || prefix.stage != stage) {
        std::fprintf(stderr, "%s: not a recording of stage %d %s\n", o.prefix.c_str(), stage,
                     error.c_str());
        return false;
    }
    for (const stagerun::Buttons& buttons : prefix.frames) {
        game.Step(buttons);
        if (stagerun::PlayerDown()) {
            std::fprintf(stderr, "%s: the player goes down on the way\n", o.prefix.c_str());
            return false;
        }
    }
    return true;
}

stagerun::Recording Joined(const stagerun::Recording& prefix, const stagerun::Recording& rest) {
    stagerun::Recording joined = prefix;
    joined.frames.insert(joined.frames.end(), rest.frames.begin(), rest.frames.end());
    return joined;
}

int Search(const Options& o, stagerun::InProcessGame& game) {
    const int stage = std::atoi(o.positional[0].c_str());
    if (stage < 1 || stage > 12 || o.positional.size() != 2) return Usage();
    if (!game.Enter(static_cast<std::uint16_t>(stage))) {
        std::fprintf(stderr, "stage %d did not start\n", stage);
        return 1;
    }
    stagerun::Recording prefix{static_cast<std::uint16_t>(stage), {}};
    if (!o.prefix.empty() && !PlayPrefix(o, game, stage, prefix)) return 1;
    stagerun::SearchOptions options = o.search;
    options.hands = stagerun::HandsAfter(prefix.frames);
    if (!o.keep.empty()) {
        options.onBetter = [&o, &prefix](const stagerun::Recording& best) {
            const stagerun::Recording kept = Joined(prefix, best);
            WriteRecording(
                o.keep, "; Best run so far; " + std::to_string(kept.frames.size()) + " frames.\n",
                kept);
        };
    }
    const stagerun::SearchResult result = stagerun::SearchStage(
        game, static_cast<std::uint16_t>(stage), options,
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    std::fprintf(stderr, "%llu frames stepped\n",
                 static_cast<unsigned long long>(result.framesStepped));
    if (!result.cleared) {
        std::fprintf(stderr, "no run found that clears stage %d\n", stage);
        return 1;
    }
    const stagerun::Recording found = Joined(prefix, result.recording);
    const std::string header =
        "; Found by stagerun search; " + std::to_string(found.frames.size()) + " frames.\n";
    if (!WriteRecording(o.positional[1], header, found)) return 1;
    std::printf("%s: clears stage %d in %zu frames\n", o.positional[1].c_str(), stage,
                found.frames.size());
    return 0;
}

// The ending stage has no player control: nothing a person could be stopped by.
constexpr int kEndingStage = 11;

int Check(const Options& o, stagerun::InProcessGame& game) {
    const int stage = std::atoi(o.positional[0].c_str());
    if (stage < 1 || stage > 12 || o.positional.size() != 1) return Usage();
    if (stage == kEndingStage) {
        std::printf("stage %d: the ending, played without the player's hands; nothing to check\n",
                    stage);
        return 0;
    }
    if (!game.Enter(static_cast<std::uint16_t>(stage))) {
        std::fprintf(stderr, "stage %d did not start\n", stage);
        return 1;
    }
    const stagerun::StageDifficulty difficulty = stagerun::MeasureDifficulty();
    const stagerun::PersonCheckResult result =
        stagerun::CheckStage(game, static_cast<std::uint16_t>(stage), o.check);
    std::printf("stage %d: %zu states, %llu frames stepped%s\n", stage, result.states,
                static_cast<unsigned long long>(result.framesStepped),
                result.finished ? "" : " (state limit reached: the check is incomplete)");
    std::printf("stage %d: %s\n", stage,
                stagerun::DescribeDifficulty(difficulty, result.narrowestJump).c_str());
    for (const stagerun::StageFault& fault : result.faults)
        std::printf("stage %d: %s\n", stage, stagerun::DescribeFault(fault).c_str());
    if (result.faults.empty() && result.finished) {
        std::printf("stage %d: passes\n", stage);
        return 0;
    }
    return 1;
}

// The difficulty of each stage the player plays, from its level data.
int Difficulty(const Options& o, stagerun::InProcessGame& game) {
    int failed = 0;
    for (int stage = 1; stage <= 12; ++stage) {
        if (stage == kEndingStage) continue;
        if (!o.jumps) {
            LoadStage(static_cast<std::uint16_t>(stage));
            std::printf("stage %d: %s\n", stage,
                        stagerun::DescribeDifficulty(stagerun::MeasureDifficulty()).c_str());
            continue;
        }
        if (!game.Restart(static_cast<std::uint16_t>(stage))) {
            std::fprintf(stderr, "stage %d did not start\n", stage);
            failed = 1;
            continue;
        }
        const stagerun::StageDifficulty difficulty = stagerun::MeasureDifficulty();
        const stagerun::PersonCheckResult result =
            stagerun::CheckStage(game, static_cast<std::uint16_t>(stage), o.check);
        std::printf("stage %d: %s%s\n", stage,
                    stagerun::DescribeDifficulty(difficulty, result.narrowestJump).c_str(),
                    result.goalReached ? "" : " (the check never reached the goal)");
        std::fflush(stdout);
    }
    return failed;
}

// The stages' own recordings in the folder, by stage.
std::map<std::uint16_t, stagerun::Recording> ReadGuides(const std::string& folder) {
    std::map<std::uint16_t, stagerun::Recording> guides;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string text, damage;
        stagerun::Recording recording;
        if (entry.path().extension() == ".rec" && ReadText(entry.path().string(), text) &&
            stagerun::ParseRecording(text, recording, damage) && !recording.fromTitle) {
            guides[recording.stage] = std::move(recording);
        }
    }
    return guides;
}

int SearchGame(const Options& o, stagerun::InProcessGame& game) {
    if (o.positional.size() != 1) return Usage();
    stagerun::GameSearchOptions options;
    options.lastStage = static_cast<std::uint16_t>(o.lastStage);
    options.search = o.search;
    std::string guides = o.guides;
    // The stages' own recordings fit the compiled stages only.
    if (guides.empty() && o.stageSources.empty())
        guides = CORVALT_SOURCE_DIR "/game/stages/recordings";
    if (!guides.empty()) options.guides = ReadGuides(guides);
    if (o.guideWait >= 0) options.longestGuideWait = static_cast<std::uint32_t>(o.guideWait);
    if (o.fromStage > 1) {
        std::string text, error;
        if (o.prefix.empty() || !ReadText(o.prefix, text)) return Usage();
        if (!stagerun::ParseRecording(text, options.prefix, error) || !options.prefix.fromTitle) {
            std::fprintf(stderr, "%s: %s\n", o.prefix.c_str(),
                         error.empty() ? "not a run from the title" : error.c_str());
            return 1;
        }
        options.fromStage = static_cast<std::uint16_t>(o.fromStage);
    }
    if (!game.EnterTitle()) {
        std::fprintf(stderr, "the title did not come up\n");
        return 1;
    }
    const std::uint16_t lastStage = options.lastStage;
    const stagerun::GameSearchResult result = stagerun::SearchGame(
        game, options, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    std::fprintf(stderr, "%llu frames stepped\n",
                 static_cast<unsigned long long>(result.framesStepped));
    if (!result.cleared) return 1;
    std::string header = "; Found by stagerun search-game; " +
                         std::to_string(result.recording.frames.size()) + " frames from the title";
    header +=
        lastStage == stagerun::kFinalStage ? " through the ending back to the title.\n" : ".\n";
    for (std::size_t i = 0; i < result.stageStarts.size(); ++i) {
        header += "; stage " + std::to_string(i + 1) + " from frame " +
                  std::to_string(result.stageStarts[i]) + "\n";
    }
    if (!WriteRecording(o.positional[0], header, result.recording)) return 1;
    std::printf("%s: plays stages 1 to %d in %zu frames\n", o.positional[0].c_str(), o.lastStage,
                result.recording.frames.size());
    return 0;
}

int Play(const Options& o, stagerun::InProcessGame& game) {
    std::string text, error;
    stagerun::Recording recording;
    if (o.positional.size() != 1 || !ReadText(o.positional[0], text)) return Usage();
    if (!stagerun::ParseRecording(text, recording, error)) {
        std::fprintf(stderr, "%s: %s\n", o.positional[0].c_str(), error.c_str());
        return 1;
    }
    stagerun::RecordingPlayer player(recording);
    std::size_t stagesShown = 0;
    // The title, the stage starts and clear screens, the ending and the grace come on top of
    // the recorded frames.
    const std::size_t limit = recording.frames.size() + 20000;
    // How the hands played it: frames in play on land, of them airborne, and jumps taken.
    std::size_t onLand = 0, airborne = 0, jumps = 0;
    for (std::size_t frame = 0; frame < limit && !player.Done(); ++frame) {
        const CObject* before = FindObject(KIND_PLAYER);
        const bool grounded = before != nullptr && before->airState == 0;
        game.Frame();
        player.AfterFrame();
        const CObject* after = FindObject(KIND_PLAYER);
        if (after != nullptr && g_Scene == SCENE_GAME && g_GameState == GAME_PLAY &&
            g_UnderWater == 0) {
            ++onLand;
            airborne += after->airState != 0;
            jumps += grounded && after->airState != 0 && after->vy < 0;
        }
        for (; stagesShown < player.stagesReached().size(); ++stagesShown) {
            std::printf("stage %d from frame %u\n", player.stagesReached()[stagesShown],
                        player.frame());
        }
    }
    const stagerun::HoldReport holds = stagerun::CheckHolds(recording);
    std::printf("shortest hold %u frames (frame %zu), shortest gap %u frames (frame %zu)\n",
                holds.shortestHold, holds.holdAt, holds.shortestGap, holds.gapAt);
    if (onLand > 0) {
        std::printf("on land %zu frames: %.0f %% airborne, %.1f jumps a minute\n", onLand,
                    100.0 * static_cast<double>(airborne) / static_cast<double>(onLand),
                    static_cast<double>(jumps) * 3600.0 / static_cast<double>(onLand));
    }
    const char* what = recording.fromTitle ? "plays up to stage" : "clears stage";
    switch (player.phase()) {
        case stagerun::RecordingPlayer::Phase::Cleared:
            std::printf("%s %d in frame %u\n", what, recording.stage, player.frame());
            return 0;
        case stagerun::RecordingPlayer::Phase::Failed:
            if (stagerun::PlayerDown())
                std::printf("the player is down in frame %u\n", player.frame());
            else
                std::printf("stage %d not cleared in frame %u\n", recording.stage, player.frame());
            return 1;
        default:
            std::printf("the recording never started\n");
            return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    Options o;
    if (!ParseOptions(argc, argv, o) || (o.positional.empty() && command != "difficulty"))
        return Usage();
    const std::string kindsHeader = CORVALT_SOURCE_DIR "/game/object_kinds.h";
    stagerun::LoadedStageSource source;
    if (!o.source.empty() && !source.Load(o.source, kindsHeader)) return 1;
    std::vector<std::unique_ptr<stagerun::LoadedStageSource>> stageSources;
    for (const auto& [stage, path] : o.stageSources) {
        stageSources.push_back(std::make_unique<stagerun::LoadedStageSource>());
        if (!stageSources.back()->Load(path, kindsHeader)) return 1;
        stageSources.back()->Install(static_cast<std::uint16_t>(stage));
    }
    if (chdir(o.runDir.c_str()) != 0) {
        std::fprintf(stderr, "%s: no such run folder\n", o.runDir.c_str());
        return 1;
    }
    stagerun::InProcessGame game;
    if (!game.Ready()) {
        std::fprintf(stderr, "the headless host did not come up\n");
        return 1;
    }
    PostStartUp();
    // A search needs only the game's state: the pictures would cost it nearly all its time.
    if (command == "search" || command == "search-game") platform::testing::SetDrawing(false);
    if (command == "search-game") return SearchGame(o, game);
    if (command == "difficulty") return Difficulty(o, game);
    if (command == "check") {
        const int stage = std::atoi(argv[2]);
        if (!o.source.empty() && stage >= 1 && stage <= 12)
            source.Install(static_cast<std::uint16_t>(stage));
        return Check(o, game);
    }
    if (command == "search" || command == "play") {
        // Which stage a source stands in for: the search's stage, or the recording's.
        int stage = command == "search" ? std::atoi(argv[2]) : 0;
        if (command == "play") {
            std::string text, error;
            stagerun::Recording recording;
            if (ReadText(o.positional[0], text) && stagerun::ParseRecording(text, recording, error))
                stage = recording.stage;
        }
        if (!o.source.empty() && stage >= 1 && stage <= 12)
            source.Install(static_cast<std::uint16_t>(stage));
        if (command == "search") return Search(o, game);
        return Play(o, game);
    }
    if (command == "pictures") {
        if (!o.source.empty()) {
            if (o.stage < 1 || o.stage > 12) return Usage();
            source.Install(static_cast<std::uint16_t>(o.stage));
        }
        return stagerun::WriteStagePictures(o.positional[0], o.source.empty() ? 0 : o.stage) ? 0
                                                                                             : 1;
    }
    return Usage();
}
