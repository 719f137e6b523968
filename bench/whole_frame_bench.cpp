// The real program on the headless host, playing stage 1 with scripted keys: the time of
// each whole frame (input, update, draw, present) with the pool as the stage fills it, then
// with every record in use. Prints mean and 99th percentile of each.
//
// Run: build/bench/whole_frame_bench [frames per phase, default 1200]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "support/files.h"

namespace {

namespace api = platform::testing;
using Clock = std::chrono::steady_clock;

constexpr int kStartFrame = 2;     // the title shows; the stage starts as GAME START would
constexpr int kWarmUp = 150;       // past the stage's first fade
constexpr int kTitleFrames = 150;  // back on the title before it is left

int g_framesPerPhase = 1200;
std::vector<double> g_normal, g_full;
double g_startUp = 0, g_stageStart = 0, g_titleReturn = 0;  // longest frames, microseconds
Clock::time_point g_last;

// The buttons of a player who runs right, jumps every second and throws now and then.
void Play(int frame) {
    api::SetKey(DIK_RIGHT, (frame / 240) % 4 != 3);
    api::SetKey(DIK_LEFT, (frame / 240) % 4 == 3);
    api::SetKey(DIK_X, frame % 60 < 12);
    api::SetKey(DIK_Z, frame % 45 == 0);
}

// Every free record becomes a hit spark in view (the kinds that draw a sprite each frame),
// topped up each frame, so the pool stays full.
void FillPool() {
    const CObject* player = FindObject(KIND_PLAYER);
    if (player == nullptr) return;
    std::uint32_t px = static_cast<std::uint32_t>(player->x >> 8);
    std::uint32_t py = static_cast<std::uint32_t>(player->y >> 8);
    for (int i = 0; i < OBJECT_COUNT; ++i) {
        std::uint32_t x = px + 40 + static_cast<std::uint32_t>(i * 7 % 200);
        std::uint32_t y = py > 120 ? py - 120 + static_cast<std::uint32_t>(i * 13 % 100) : 40;
        std::uint16_t kind = i % 2 ? KIND_HIT_SPARK : KIND_BIG_HIT_SPARK;
        if (SpawnObject(x, y, kind) == nullptr) break;
    }
}

void OnFrame(int frame) {
    Clock::time_point now = Clock::now();
    double micros = std::chrono::duration<double, std::micro>(now - g_last).count();
    const int normalEnd = kWarmUp + g_framesPerPhase;
    const int fullEnd = normalEnd + g_framesPerPhase;
    if (frame == kStartFrame) {
        g_GameState = GAME_STAGE_START;
        g_RunTime = 0;
        g_Scene = SCENE_GAME;
    }
    if (frame == 1) g_startUp = micros;  // from the entry to the first picture
    if (frame > kStartFrame && frame <= kWarmUp) g_stageStart = std::max(g_stageStart, micros);
    if (frame > kWarmUp && frame <= normalEnd) g_normal.push_back(micros);
    // The warm-up's frames ran unpaced, much faster than the game's: give work that the
    // program does beside the frames in their time (decoding music) the time it would have.
    if (frame == kWarmUp) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (frame > normalEnd + 1 && frame <= fullEnd) g_full.push_back(micros);
    if (frame >= kStartFrame && frame < fullEnd) Play(frame);
    if (frame >= normalEnd && frame < fullEnd) FillPool();
    // Escape twice: back to the title, then out.
    if (frame == fullEnd) {
        for (int key : {DIK_RIGHT, DIK_LEFT, DIK_X, DIK_Z}) api::SetKey(key, false);
        api::SetKey(DIK_ESCAPE, true);
    }
    if (frame > fullEnd && frame < fullEnd + kTitleFrames)
        g_titleReturn = std::max(g_titleReturn, micros);
    if (frame == fullEnd + 1 || frame == fullEnd + kTitleFrames + 1) api::SetKey(DIK_ESCAPE, false);
    if (frame == fullEnd + kTitleFrames) api::SetKey(DIK_ESCAPE, true);
    g_last = Clock::now();
}

void Report(const char* name, std::vector<double> times) {
    if (times.empty()) {
        std::printf("%-12s no frames\n", name);
        return;
    }
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    std::printf("%-12s frames %5zu  mean %8.1f us  p99 %8.1f us\n", name, times.size(),
                sum / static_cast<double>(times.size()), p99);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_framesPerPhase = std::max(100, std::atoi(argv[1]));
    testsupport::TempFolder folder;
    if (!testsupport::LinkAssetFolders(CORVALT_RUN_DIR, folder)) {
        std::fprintf(stderr, "no generated assets in %s\n", CORVALT_RUN_DIR);
        return 1;
    }
    if (chdir(folder.Path().c_str()) != 0) return 1;
    api::Reset();
    api::QueueMessageBoxAnswer(IDNO);
    api::SetFrameHook(OnFrame);
    g_last = Clock::now();
    char commandLine[] = "";
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    api::SetFrameHook(nullptr);
    std::printf("start-up to the first picture %8.1f ms\n", g_startUp / 1000);
    std::printf("longest frame of the stage start %8.1f ms\n", g_stageStart / 1000);
    std::printf("longest frame back to the title %8.1f ms\n", g_titleReturn / 1000);
    Report("stage 1", g_normal);
    Report("full pool", g_full);
    return result;
}
