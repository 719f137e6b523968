#include "game/records.h"

#include "game/state.h"

namespace {

constexpr std::uint32_t kSplitEntries = 50;
constexpr std::uint32_t kLastTimedStage = 12;
// A run with splits of both stages has played every stage from the first to the ending.
constexpr std::uint32_t kFirstStage = 1;
constexpr std::uint32_t kEndingStage = 11;

std::uint32_t g_SplitCount = 0;
std::uint32_t g_SplitTimes[kSplitEntries] = {};
std::uint32_t g_SplitStages[kSplitEntries] = {};

// The first entry from `from` on with the id, stopping at an id of 0; kSplitEntries if none.
std::uint32_t FindSplit(std::uint32_t from, std::uint32_t stage) {
    for (std::uint32_t i = from; i < kSplitEntries && g_SplitStages[i] != 0; ++i)
        if (g_SplitStages[i] == stage) return i;
    return kSplitEntries;
}

bool Beats(std::uint32_t time, std::uint32_t best) {
    return time < best || best == 0;
}

}  // namespace

void LogSplit(std::uint32_t stage) {
    g_SplitTimes[g_SplitCount] = g_RunTime;
    g_SplitStages[g_SplitCount] = stage;
    // Once full, every further split overwrites the last entry.
    if (++g_SplitCount == kSplitEntries) g_SplitCount = kSplitEntries - 1;
}

void ClearSplitLog() {
    g_SplitCount = 0;
    for (std::uint32_t i = 0; i < kSplitEntries; ++i) g_SplitTimes[i] = g_SplitStages[i] = 0;
}

std::uint32_t GetSplitTime(std::uint32_t stage) {
    const std::uint32_t first = FindSplit(0, stage);
    if (first == kSplitEntries) return 0;
    const std::uint32_t next = FindSplit(first, stage + 1);
    if (next == kSplitEntries) return 0;
    return g_SplitTimes[next] - g_SplitTimes[first];
}

void UpdateRecords() {
    UpdateBestTimes();
}

void UpdateBestTimes() {
    std::uint32_t total = 0;
    int marks = 0;
    for (std::uint32_t stage = 1; stage <= kLastTimedStage; ++stage) {
        const std::uint32_t time = GetSplitTime(stage);
        if (time == 0) continue;
        total += time;
        if (stage == kFirstStage || stage == kEndingStage) ++marks;
        if (Beats(time, g_Record.bestTimes[stage])) g_Record.bestTimes[stage] = time;
    }
    if (marks == 2 && Beats(total, g_Record.bestTimes[0])) g_Record.bestTimes[0] = total;
}

void ResetBestTimes() {
    for (std::uint32_t i = 0; i <= kLastTimedStage; ++i) g_Record.bestTimes[i] = DEFAULT_BEST_TIME;
}

void CountFinishedGame() {
    if (g_Record.header[1] < MAX_FINISHED_GAMES) ++g_Record.header[1];
}
