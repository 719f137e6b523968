// The records of play: the split log of the current run, the best times and the count of
// finished games, kept in g_Record and in the records file "option.ini".
#pragma once

#include <cstddef>
#include <cstdint>

// The best time that stands for "none yet": 99 minutes.
constexpr std::uint32_t DEFAULT_BEST_TIME = 356400;
constexpr std::uint16_t MAX_FINISHED_GAMES = 10000;
// The size of "option.ini".
constexpr std::size_t RECORDS_FILE_SIZE = 214;

// The split log of the run: the run timer at each stage start and at the end of the run.
void LogSplit(std::uint32_t stage);
void ClearSplitLog();
// Frames from the first start of `stage` to the first start of stage + 1 after it; 0 if either
// is missing.
std::uint32_t GetSplitTime(std::uint32_t stage);
// Folds the split log into the best times.
void UpdateRecords();
void UpdateBestTimes();
void ResetBestTimes();
void CountFinishedGame();

// Reads "option.ini" into g_Record, or sets the defaults when it is missing or rejected.
void LoadRecords();
// Writes g_Record to "option.ini"; a failed write leaves the old file. False on failure.
bool SaveRecords();
// The record from the bytes of a records file, as LoadRecords takes it.
void ReadRecordsImage(const unsigned char* bytes, std::size_t size);
// The bytes that SaveRecords writes for g_Record (which gets its marker and check word).
void WriteRecordsImage(unsigned char (&bytes)[RECORDS_FILE_SIZE]);
