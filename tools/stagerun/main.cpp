// stagerun: recorded runs and pictures of the stages.
//
//   stagerun search <stage> <out.rec> [--source FILE.stage] [--beam N] [--frames N]
//       searches over the real game step for a run that clears the stage and writes it
//   stagerun play <recording.rec> [--source FILE.stage]
//       plays a recording in this process and says whether and when it clears its stage
//   stagerun pictures <folder> [--source FILE.stage --stage N]
//       writes stageNN.png, each whole map with its objects, for all twelve stages
//
// --source puts a stage source file in place of the compiled stage. The program runs in its
// run folder (the assets and DEBUG.TXT), CORVALT_RUN_DIR unless --run-dir says otherwise.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/hooks.h"
#include "in_process_game.h"
#include "recording.h"
#include "search.h"
#include "stage_picture.h"
#include "stage_run.h"
#include "stage_sources.h"

namespace {

struct Options {
    std::vector<std::string> positional;
    std::string source;
    std::string runDir = CORVALT_RUN_DIR;
    int stage = 0;
    stagerun::SearchOptions search;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--source" && hasValue) {
            o.source = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--run-dir" && hasValue) {
            o.runDir = argv[++i];
        } else if (arg == "--stage" && hasValue) {
            o.stage = std::atoi(argv[++i]);
        } else if (arg == "--beam" && hasValue) {
            o.search.beamWidth = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--frames" && hasValue) {
            o.search.maxFrames = static_cast<std::uint32_t>(std::max(1, std::atoi(argv[++i])));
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
                 "[--frames N]\n"
                 "       stagerun play <recording.rec> [--source FILE]\n"
                 "       stagerun pictures <folder> [--source FILE --stage N]\n"
                 "       (all take --run-dir DIR)\n");
    return 2;
}

int Search(const Options& o, stagerun::InProcessGame& game) {
    const int stage = std::atoi(o.positional[0].c_str());
    if (stage < 1 || stage > 12 || o.positional.size() != 2) return Usage();
    if (!game.Enter(static_cast<std::uint16_t>(stage))) {
        std::fprintf(stderr, "stage %d did not start\n", stage);
        return 1;
    }
    const stagerun::SearchResult result = stagerun::SearchStage(
        game, static_cast<std::uint16_t>(stage), o.search,
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    std::fprintf(stderr, "%llu frames stepped\n",
                 static_cast<unsigned long long>(result.framesStepped));
    if (!result.cleared) {
        std::fprintf(stderr, "no run found that clears stage %d\n", stage);
        return 1;
    }
    std::ofstream out(o.positional[1], std::ios::trunc);
    out << "; Found by stagerun search; " << result.recording.frames.size() << " frames.\n"
        << stagerun::FormatRecording(result.recording);
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", o.positional[1].c_str());
        return 1;
    }
    std::printf("%s: clears stage %d in %zu frames\n", o.positional[1].c_str(), stage,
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
    if (!game.Enter(recording.stage)) return 1;
    for (std::uint32_t frame = 0; frame < recording.frames.size() + 120; ++frame) {
        game.Step(frame < recording.frames.size() ? recording.frames[frame] : stagerun::Buttons{});
        if (stagerun::StageCleared(recording.stage)) {
            std::printf("clears stage %d in frame %u\n", recording.stage, frame);
            return 0;
        }
        if (stagerun::PlayerDown()) {
            std::printf("the player is down in frame %u\n", frame);
            return 1;
        }
    }
    std::printf("stage %d not cleared\n", recording.stage);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    Options o;
    if (!ParseOptions(argc, argv, o) || o.positional.empty()) return Usage();
    stagerun::LoadedStageSource source;
    if (!o.source.empty() && !source.Load(o.source, CORVALT_SOURCE_DIR "/game/object_kinds.h")) {
        return 1;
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
