// The real program on the headless host, each in a process of its own:
// - start-up: from the exec of the program to its first picture;
// - every stage played by its recording (stage 11, the ending, by stage 10's): mean and 99th
//   percentile of the play frames, run as fast as they go, and the longest frame of each stage
//   start, run in real time (frames paced to 60 a second, so the sound library's decode workers
//   run as they do in the game);
// - stage 1 with every record of the pool in use.
// Beside each frame's time, the main thread's processor time in it: on a busy machine the
// frame's time also holds the waits for a processor, which the processor time leaves out.
//
// Run: build/bench/whole_frame_bench [frames of the full pool, default 1200]
//      build/bench/whole_frame_bench --stage N   (only stage N's recording, for profiling)
//      build/bench/whole_frame_bench --pool      (only the full pool)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "recording.h"
#include "stage_run.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/headless_game.h"

namespace {

namespace api = platform::testing;
using Clock = std::chrono::steady_clock;
using stagerun::RecordingPlayer;

constexpr int kStartUpRuns = 5;
constexpr std::uint16_t kEndingStage = 11;
// Frames after the stage-start frame that still count as the stage start (the first draws
// of the new stage).
constexpr int kStageStartTail = 5;
// Real time lasts this many frames past a stage start.
constexpr int kRealTimeAfterStart = 60;
constexpr auto kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double MicrosSince(Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

// The processor time of this thread, which a busy machine's other work does not add to.
double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// ---- Start-up ------------------------------------------------------------------------------

// In the exec'd child: the time from `execAt` (taken by the parent just before its exec) to
// the first presented picture.
int RunStartUpChild(std::int64_t execAt) {
    api::Reset();
    api::QueueMessageBoxAnswer(IDNO);
    api::SetFrameHook([execAt](int frame) {
        if (frame != 1) return;
        std::printf("%.3f\n", static_cast<double>(MonotonicNanoseconds() - execAt) / 1e6);
        std::fflush(stdout);
        _exit(0);
    });
    char commandLine[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    return 1;
}

double StartUpFromExec(const std::string& folder) {
    int out[2];
    if (pipe(out) != 0) return -1;
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(2);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string at = std::to_string(MonotonicNanoseconds());
        execl("/proc/self/exe", "whole_frame_bench", "--start-up", at.c_str(),
              static_cast<char*>(nullptr));
        _exit(3);
    }
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return text.empty() ? -1 : std::atof(text.c_str());
}

// ---- Stages ---------------------------------------------------------------------------------

struct StageFigures {
    std::vector<double> play;     // microseconds, frames run as fast as they go
    std::vector<double> playCpu;  // the main thread's processor time in the same frames
    double longestStart = 0;      // microseconds, real time
    double longestStartCpu = 0;   // microseconds of the main thread's processor time
    int starts = 0;
};

bool InGame() {
    return g_Scene == SCENE_GAME;
}

// Plays a recording in the child, frame by frame; writes what it measured to `reportPath`.
class RecordingBench {
public:
    RecordingBench(stagerun::Recording recording, std::string reportPath)
        : player_(std::move(recording)), reportPath_(std::move(reportPath)) {}

    void OnFrame() {
        const double micros = MicrosSince(frameStart_);
        Account(micros, ThreadCpuMicros() - cpuStart_);
        if (!player_.Done()) {
            player_.AfterFrame();
        } else {
            // Escape to the title, then Escape again ends the program.
            ++quitIn_;
            api::SetKey(DIK_ESCAPE, quitIn_ == 1 || quitIn_ >= 4);
        }
        // The state the next frame starts in.
        startingNow_ = InGame() && g_GameState == GAME_STAGE_START;
        stageNow_ = g_Stage;
        playingNow_ = InGame() && (g_GameState == GAME_PLAY || g_GameState == GAME_ENDING) &&
                      player_.phase() == RecordingPlayer::Phase::Playing;
        if (startingNow_) framesSinceStart_ = 0;
        realTimeNow_ = RealTime();
        if (realTimeNow_) {
            deadline_ = std::max(deadline_ + kFramePeriod, Clock::now());
            std::this_thread::sleep_until(deadline_);
        } else {
            deadline_ = Clock::now();
        }
        frameStart_ = Clock::now();
        cpuStart_ = ThreadCpuMicros();
    }

    void Write() const {
        std::ofstream out(reportPath_);
        for (const auto& [stage, figures] : stages_) {
            out << "stage " << stage << ' ' << figures.longestStart << ' '
                << figures.longestStartCpu << ' ' << figures.starts << ' ' << figures.play.size();
            for (double t : figures.play) out << ' ' << t;
            for (double t : figures.playCpu) out << ' ' << t;
            out << '\n';
        }
    }

private:
    // Real time from the program's start to past the first stage start, and from a stage's
    // clear to past the next start; the rest runs as fast as it goes.
    bool RealTime() const {
        if (player_.phase() == RecordingPlayer::Phase::Boot ||
            player_.phase() == RecordingPlayer::Phase::Starting)
            return true;
        if (framesSinceStart_ < kRealTimeAfterStart) return true;
        return InGame() && (g_GameState == GAME_STAGE_CLEAR || g_GameState == GAME_ALL_CLEAR ||
                            g_GameState == GAME_NEXT_STAGE || g_GameState == GAME_STAGE_START);
    }

    void Account(double micros, double cpuMicros) {
        if (startingNow_) {
            StageFigures& figures = stages_[g_Stage];  // the stage it started
            ++figures.starts;
            startStage_ = g_Stage;
            figures.longestStart = std::max(figures.longestStart, micros);
            figures.longestStartCpu = std::max(figures.longestStartCpu, cpuMicros);
        } else if (framesSinceStart_ < kStageStartTail && startStage_ != 0 && realTimeNow_) {
            StageFigures& figures = stages_[startStage_];
            figures.longestStart = std::max(figures.longestStart, micros);
            figures.longestStartCpu = std::max(figures.longestStartCpu, cpuMicros);
        }
        ++framesSinceStart_;
        if (playingNow_ && !realTimeNow_ && !startingNow_) {
            stages_[stageNow_].play.push_back(micros);
            stages_[stageNow_].playCpu.push_back(cpuMicros);
        }
    }

    RecordingPlayer player_;
    std::string reportPath_;
    std::map<int, StageFigures> stages_;
    Clock::time_point frameStart_ = Clock::now();
    Clock::time_point deadline_ = Clock::now();
    double cpuStart_ = ThreadCpuMicros();
    int quitIn_ = -1;
    int framesSinceStart_ = kRealTimeAfterStart;
    std::uint16_t startStage_ = 0;
    std::uint16_t stageNow_ = 0;
    bool startingNow_ = false;
    bool playingNow_ = false;
    bool realTimeNow_ = true;
};

std::map<int, StageFigures> PlayRecording(const std::string& folder, const std::string& path) {
    std::map<int, StageFigures> result;
    stagerun::Recording recording;
    std::string error;
    if (!stagerun::ParseRecording(testsupport::ReadFile(path), recording, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return result;
    }
    const std::string report = folder + "/bench_report.txt";
    std::remove(report.c_str());
    std::fflush(stdout);  // the child would print what is buffered again
    static RecordingBench* bench = nullptr;
    testsupport::RunProgram(
        folder,
        [&] {
            testsupport::PrepareWindowedRun();
            bench = new RecordingBench(recording, report);
            api::SetFrameHook([](int) { bench->OnFrame(); });
        },
        [](int) { bench->Write(); }, 1200);
    std::istringstream in(testsupport::ReadFile(report));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        int stage = 0;
        StageFigures figures;
        std::size_t frames = 0;
        words >> word >> stage >> figures.longestStart >> figures.longestStartCpu >>
            figures.starts >> frames;
        for (double t; words >> t;)
            (figures.play.size() < frames ? figures.play : figures.playCpu).push_back(t);
        result[stage] = figures;
    }
    return result;
}

// ---- Full pool ------------------------------------------------------------------------------

constexpr int kPoolStartFrame = 2;  // the title shows; the stage starts as GAME START would
constexpr int kPoolWarmUp = 150;    // past the stage's first fade

// The buttons of a player who runs right, jumps every second and throws now and then.
void ScriptedKeys(int frame) {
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

struct FrameTimes {
    std::vector<double> wall, cpu;  // microseconds
};

FrameTimes FullPool(const std::string& folder, int frames) {
    const std::string report = folder + "/bench_pool.txt";
    std::remove(report.c_str());
    std::fflush(stdout);
    static FrameTimes* times = nullptr;
    static Clock::time_point last;
    static double lastCpu = 0;
    testsupport::RunProgram(
        folder,
        [frames] {
            testsupport::PrepareWindowedRun();
            times = new FrameTimes;
            api::SetFrameHook([frames](int frame) {
                const double micros = MicrosSince(last);
                const double cpuMicros = ThreadCpuMicros() - lastCpu;
                const int end = kPoolWarmUp + frames;
                if (frame == kPoolStartFrame) {
                    g_GameState = GAME_STAGE_START;
                    g_RunTime = 0;
                    g_Scene = SCENE_GAME;
                }
                // Unpaced warm-up frames are far faster than the game's: give the music's
                // decoding the time it would have had.
                if (frame == kPoolWarmUp) std::this_thread::sleep_for(std::chrono::seconds(1));
                if (frame > kPoolWarmUp + 1 && frame <= end) {
                    times->wall.push_back(micros);
                    times->cpu.push_back(cpuMicros);
                }
                if (frame >= kPoolStartFrame && frame < end) ScriptedKeys(frame);
                if (frame >= kPoolWarmUp && frame < end) FillPool();
                if (frame == end) {
                    for (int key : {DIK_RIGHT, DIK_LEFT, DIK_X, DIK_Z}) api::SetKey(key, false);
                }
                // Escape to the title, then Escape again ends the program.
                if (frame > end) api::SetKey(DIK_ESCAPE, frame == end + 1 || frame >= end + 4);
                last = Clock::now();
                lastCpu = ThreadCpuMicros();
            });
        },
        [report](int) {
            std::ofstream out(report);
            for (std::size_t i = 0; i < times->wall.size(); ++i)
                out << times->wall[i] << ' ' << times->cpu[i] << '\n';
        },
        600);
    FrameTimes result;
    std::istringstream in(testsupport::ReadFile(report));
    for (double wall, cpu; in >> wall >> cpu;) {
        result.wall.push_back(wall);
        result.cpu.push_back(cpu);
    }
    return result;
}

// ---- Report ---------------------------------------------------------------------------------

struct Summary {
    double mean = 0, p99 = 0;
};

Summary Summarise(std::vector<double> times) {
    Summary s;
    if (times.empty()) return s;
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    s.mean = sum / static_cast<double>(times.size());
    s.p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    return s;
}

std::string RecordingFor(int stage) {
    char name[64];
    std::snprintf(name, sizeof name, "/stage%02d.rec", stage == kEndingStage ? 10 : stage);
    return std::string(CORVALT_SOURCE_DIR) + "/game/stages/recordings" + name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--start-up")
        return RunStartUpChild(std::atoll(argv[2]));
    const bool oneStage = argc == 3 && std::string(argv[1]) == "--stage";
    const int onlyStage = oneStage ? std::atoi(argv[2]) : 0;
    if (oneStage && (onlyStage < 1 || onlyStage > 12)) {
        std::fprintf(stderr, "stages are 1 to 12\n");
        return 2;
    }
    const bool onlyPool = argc == 2 && std::string(argv[1]) == "--pool";
    const int poolFrames =
        argc > 1 && !oneStage && !onlyPool ? std::max(100, std::atoi(argv[1])) : 1200;
    signal(SIGPIPE, SIG_IGN);

    testsupport::TempFolder folder;
    if (!testsupport::LinkAssetFolders(CORVALT_RUN_DIR, folder)) {
        std::fprintf(stderr, "no generated assets in %s\n", CORVALT_RUN_DIR);
        return 1;
    }
    if (!oneStage && !onlyPool) {
        std::vector<double> startUps;
        for (int i = 0; i < kStartUpRuns; ++i) startUps.push_back(StartUpFromExec(folder.Path()));
        std::sort(startUps.begin(), startUps.end());
        std::printf("start-up from exec to the first picture: median %.1f ms (of %d: %.1f..%.1f)\n",
                    startUps[startUps.size() / 2], kStartUpRuns, startUps.front(), startUps.back());
    }

    std::printf("%-10s %7s %10s %10s %12s %12s %18s %12s\n", "stage", "frames", "mean us", "p99 us",
                "cpu mean us", "cpu p99 us", "longest start ms", "its cpu ms");
    std::map<int, StageFigures> all;
    for (int stage : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        if (onlyPool || (oneStage && stage != (onlyStage == kEndingStage ? 10 : onlyStage)))
            continue;
        for (auto& [played, figures] : PlayRecording(folder.Path(), RecordingFor(stage)))
            if ((played == stage || (stage == 10 && played == kEndingStage)) &&
                (!oneStage || played == onlyStage))
                all[played] = figures;
    }
    double worstStart = 0;
    for (const auto& [stage, figures] : all) {
        const Summary s = Summarise(figures.play), cpu = Summarise(figures.playCpu);
        worstStart = std::max(worstStart, figures.longestStart);
        std::printf("stage %-4d %7zu %10.1f %10.1f %12.1f %12.1f %18.2f %12.2f\n", stage,
                    figures.play.size(), s.mean, s.p99, cpu.mean, cpu.p99,
                    figures.longestStart / 1000, figures.longestStartCpu / 1000);
    }
    std::printf(
        "stages played %zu of 12; longest stage-start frame %.2f ms (real time; cpu: the "
        "main thread's processor time in the stage-start frames)\n",
        all.size(), worstStart / 1000);
    if (oneStage) return 0;
    const FrameTimes poolTimes = FullPool(folder.Path(), poolFrames);
    const Summary pool = Summarise(poolTimes.wall), poolCpu = Summarise(poolTimes.cpu);
    std::printf("full pool  %7d %10.1f %10.1f %12.1f %12.1f\n", poolFrames, pool.mean, pool.p99,
                poolCpu.mean, poolCpu.p99);
    std::printf(
        "(mean and p99: the time a frame takes; cpu: the main thread's processor time in it, "
        "which other programs on the machine do not add to)\n");
    return 0;
}
