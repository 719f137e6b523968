// The records: the split log folded into the best times, the finished games, and the records
// file "option.ini" read and written byte for byte.
#include <unistd.h>

#include <string>
#include <vector>

#include "game/records.h"
#include "game/settings.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "support/files.h"

namespace {

constexpr std::uint32_t kNone = DEFAULT_BEST_TIME;

// A records file built from its layout: fields stored complemented at their offsets.
class RecordsImage {
public:
    // 0xFF is the complement of 0, so fields that a test does not set read as zero.
    RecordsImage() : bytes_(RECORDS_FILE_SIZE, '\xFF') {}
    RecordsImage& Word(std::size_t offset, std::uint16_t value) {
        Put(offset, static_cast<std::uint16_t>(~value), 2);
        return *this;
    }
    RecordsImage& Long(std::size_t offset, std::uint32_t value) {
        Put(offset, ~value, 4);
        return *this;
    }
    RecordsImage& BestTime(std::size_t index, std::uint32_t frames) {
        // Best times take 4 bytes each from offset 34, so index 3 lies at 46 and index 14, the
        // check word, at 90.
        return Long(34 + 4 * index, frames);
    }
    // The check word: the sum of best times 0..13.
    RecordsImage& Checked() {
        std::uint32_t sum = 0;
        // Get returns the stored complement, so ~ restores the plain time before it is added; the
        // sum wraps modulo 2^32. This has to follow the last change to a best time, or the check
        // word no longer matches.
        for (std::size_t i = 0; i < 14; ++i) sum += ~Get(34 + 4 * i);
        return BestTime(14, sum);
    }
    std::string Bytes(std::size_t size = RECORDS_FILE_SIZE) const { return bytes_.substr(0, size); }

private:
    void Put(std::size_t offset, std::uint32_t value, int size) {
        // Low byte first, whatever the host's byte order: the word 7 has the complement 0xFFF8 and
        // is stored as F8 FF.
        for (int i = 0; i < size; ++i) bytes_[offset + i] = static_cast<char>(value >> (8 * i));
    }
    std::uint32_t Get(std::size_t offset) const {
        std::uint32_t value = 0;
        // Each byte goes through unsigned char, because a negative char would extend its sign over
        // the higher bytes.
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + i]))
                     << (8 * i);
        return value;
    }
    std::string bytes_;
};

// The record, the run time and the split log are globals shared by the tests of this process, so
// SetUp clears them after it has learnt the marker. The option.ini it saved stays in the folder,
// and a test of a missing file has to unlink it.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        // The marker that every save writes, from the save of a fresh record.
        LoadRecords();
        SaveRecords();
        const std::string saved = testsupport::ReadFile("option.ini");
        ASSERT_EQ(saved.size(), RECORDS_FILE_SIZE);
        // Undoes the complement of the first two bytes, low byte first. The tests need the true
        // marker, since a wrong check word causes a rejection only when the marker matches.
        marker = static_cast<std::uint16_t>(
            ~(static_cast<unsigned char>(saved[0]) | static_cast<unsigned char>(saved[1]) << 8));
        ClearSplitLog();
        g_Record = {};
        g_RunTime = 0;
    }
    void TearDown() override { ClearSplitLog(); }

    // A record that the game wrote: our marker, 7 finished games, highest stage 9, some times.
    RecordsImage Written() const {
        RecordsImage image;
        image.Word(0, marker).Word(2, 7).Word(30, 9);
        // Best time 3 becomes 3000, and the check word over all fourteen is 91000.
        for (std::size_t i = 0; i < 14; ++i)
            image.BestTime(i, 1000 * static_cast<std::uint32_t>(i));
        return image.Checked();
    }
    static bool HasDefaults() {
        for (int i = 0; i <= 12; ++i)
            if (g_Record.bestTimes[i] != kNone) return false;
        return g_Record.highestStage == 1 && g_Record.header[1] == 0 && g_Record.bestTimes[13] == 0;
    }

    testsupport::TempFolder folder;
    std::uint16_t marker = 0;
};

TEST_F(RecordsTest, TheRecordsFileIsReadOrReplacedByTheDefaults) {
    struct Case {
        const char* what;
        std::string bytes;  // "missing" when empty and `missing` is set
        bool missing;
        bool defaults;
        std::uint16_t finished, highest;
        std::uint32_t bestTime3;
    };
    // Flipping one bit gives a marker other than the program's own. Best time 3 becomes 77 without
    // a new check word, which still says 91000 while the times add up to 88077; the record is
    // accepted all the same.
    const std::string foreign = Written().Word(0, marker ^ 1).BestTime(3, 77).Bytes();
    // In the last three cases a number out of range is brought to the nearest limit: 60000
    // finished games to 10000, stage 0 to 1 and stage 40 to 12.
    const Case cases[] = {
        {"missing", "", true, true, 0, 1, kNone},
        {"empty", "", false, true, 0, 1, kNone},
        {"one byte", Written().Bytes(1), false, true, 0, 1, kNone},
        {"cut short by one byte", Written().Bytes(213), false, true, 0, 1, kNone},
        {"as written", Written().Bytes(), false, false, 7, 9, 3000},
        {"with bytes after the record", Written().Bytes() + "junk", false, false, 7, 9, 3000},
        {"altered check word", Written().BestTime(14, 5).Bytes(), false, true, 0, 1, kNone},
        {"altered best time", Written().BestTime(3, 2999).Bytes(), false, true, 0, 1, kNone},
        {"another marker, check word not matching", foreign, false, false, 7, 9, 77},
        {"finished games beyond the counter's end",
         Written().Word(0, marker ^ 1).Word(2, 60000).Bytes(), false, false, 10000, 9, 3000},
        {"highest stage 0", Written().Word(0, marker ^ 1).Word(30, 0).Bytes(), false, false, 7, 1,
         3000},
        {"highest stage 40", Written().Word(0, marker ^ 1).Word(30, 40).Bytes(), false, false, 7,
         12, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink("option.ini");
        if (!c.missing) testsupport::WriteFile("option.ini", c.bytes);
        // No case expects 99, so a load that leaves the field alone is noticed.
        g_Record.header[1] = 99;
        LoadRecords();
        EXPECT_EQ(HasDefaults(), c.defaults);
        EXPECT_EQ(g_Record.header[1], c.finished);
        EXPECT_EQ(g_Record.highestStage, c.highest);
        EXPECT_EQ(g_Record.bestTimes[3], c.bestTime3);
    }
}

TEST_F(RecordsTest, ASaveWritesTheLayoutAndLoadsBackByteForByte) {
    testsupport::WriteFile("option.ini", Written().Bytes());
    LoadRecords();
    g_Record.bestTimes[5] = 123456;
    g_Record.header[5] = 0xBEEF;
    g_Record.reservedB[2] = 0xCAFEF00D;
    ASSERT_TRUE(SaveRecords());
    // In memory the record stays plain; the file holds the complement and the check word.
    EXPECT_EQ(g_Record.bestTimes[5], 123456u);
    // Header words take 2 bytes from offset 0, which puts header[5] at 10; reservedB has 4-byte
    // elements from 154, which puts [2] at 162.
    RecordsImage expected =
        Written().BestTime(5, 123456).Word(10, 0xBEEF).Long(154 + 8, 0xCAFEF00D);
    const std::string saved = testsupport::ReadFile("option.ini");
    // The new check word is 91000 - 5000 + 123456 = 209456.
    EXPECT_EQ(saved, expected.Checked().Bytes());

    // Emptied so that the second save can hold only what the load took from the file.
    g_Record = {};
    LoadRecords();
    ASSERT_TRUE(SaveRecords());
    EXPECT_EQ(testsupport::ReadFile("option.ini"), saved);
}

TEST_F(RecordsTest, TheFirstSaveWritesTheMarkerAndAMatchingCheckWord) {
    unlink("option.ini");
    LoadRecords();
    ASSERT_TRUE(HasDefaults());
    ASSERT_TRUE(SaveRecords());
    RecordsImage expected;
    expected.Word(0, marker).Word(30, 1);
    for (std::size_t i = 0; i <= 12; ++i) expected.BestTime(i, kNone);
    const std::string saved = testsupport::ReadFile("option.ini");
    // Everything but the fixed default words, which are the file's own choice.
    EXPECT_EQ(saved.substr(0, 28), expected.Bytes().substr(0, 28));
    // Bytes 30 to 93 run from the highest stage to the end of the check word; bytes 28 and 29 are
    // left out.
    EXPECT_EQ(saved.substr(30, 64), expected.Checked().Bytes().substr(30, 64));
    g_Record = {};
    LoadRecords();
    EXPECT_TRUE(HasDefaults());
}

TEST_F(RecordsTest, SplitsFoldIntoTheBestTimes) {
    struct Split {
        std::uint32_t time, id;
    };
    struct Case {
        const char* what;
        std::vector<Split> splits;
        std::vector<std::pair<int, std::uint32_t>> before;  // best times other than 99 minutes
        std::vector<std::pair<int, std::uint32_t>> after;   // best times that must result
        bool wholeRun;                                      // best time [0] set to the total
    };
    std::vector<Split> fullRun;
    // Stage 1 starts at 100 and stage 2 at 400, a split of 300; stage 11 takes 14400 - 12100 =
    // 2300. Id 12 marks the end of stage 11, so the whole run is 14400 - 100 = 14300.
    for (std::uint32_t stage = 1; stage <= 12; ++stage)
        fullRun.push_back({100 * stage * stage, stage});
    const std::uint32_t fullTotal = 100 * 12 * 12 - 100;
    std::vector<Split> untilEnding(fullRun.begin(), fullRun.end() - 1);
    std::vector<Split> fromStage2(fullRun.begin() + 1, fullRun.end());
    // Stage n is timed from the first entry with id n to the first with id n + 1, so the retry
    // gives 50 - 0 = 50 and 200 - 50 = 150. In the last case a signed comparison would take
    // 0xFFFFFFFF for -1 and keep it as better than 60.
    const Case cases[] = {
        {"a full run", fullRun, {}, {{1, 300}, {10, 2100}, {11, 2300}, {0, fullTotal}}, true},
        {"left with Escape during the ending",
         untilEnding,
         {},
         {{1, 300}, {10, 2100}, {11, kNone}},
         false},
        {"started at stage 2", fromStage2, {}, {{1, kNone}, {2, 500}, {11, 2300}}, false},
        {"better times stay, a time of 0 is none",
         fullRun,
         {{1, 200}, {2, 0}, {0, fullTotal - 1}},
         {{1, 200}, {2, 500}, {0, fullTotal - 1}},
         false},
        {"a retry: the split runs from the first start",
         {{0, 1}, {50, 2}, {80, 2}, {200, 3}},
         {},
         {{1, 50}, {2, 150}},
         false},
        {"two starts in one frame give no time", {{10, 1}, {10, 2}}, {}, {{1, kNone}}, false},
        {"the extra stage ends with id 13", {{0, 12}, {900, 13}}, {}, {{12, 900}}, false},
        {"an unsigned comparison: a huge best time is beaten",
         {{0, 4}, {60, 5}},
         {{4, 0xFFFFFFFF}},
         {{4, 60}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBestTimes();
        for (auto [index, time] : c.before) g_Record.bestTimes[index] = time;
        ClearSplitLog();
        for (const Split& split : c.splits) {
            // LogSplit takes its time from g_RunTime, so this has to be set first.
            g_RunTime = split.time;
            LogSplit(split.id);
        }
        const std::uint32_t wholeBefore = g_Record.bestTimes[0];
        UpdateRecords();
        for (auto [index, time] : c.after) EXPECT_EQ(g_Record.bestTimes[index], time) << index;
        if (!c.wholeRun) {
            EXPECT_EQ(g_Record.bestTimes[0], wholeBefore);
        }
    }
}

TEST_F(RecordsTest, AFullLogKeepsItsFirst49EntriesAndTheLatestSplit) {
    ClearSplitLog();
    // Stage 1 retried 52 times, then stage 2 and the run's end.
    for (std::uint32_t i = 0; i < 52; ++i) {
        g_RunTime = 10 * i;
        LogSplit(1);
    }
    g_RunTime = 1000;
    LogSplit(2);
    // Once the log is full only its last slot is overwritten, so the first start at 0 is still
    // there and stage 1 measures 1000 - 0.
    EXPECT_EQ(GetSplitTime(1), 1000u);  // entry 50 holds the latest split
    g_RunTime = 1500;
    LogSplit(3);
    EXPECT_EQ(GetSplitTime(1), 0u);  // its end was overwritten
    // Id 3 took the slot of id 2, so stage 2 has an end but no start.
    EXPECT_EQ(GetSplitTime(2), 0u);
    EXPECT_EQ(GetSplitTime(7), 0u);
    ClearSplitLog();
    EXPECT_EQ(GetSplitTime(3), 0u);
}

TEST_F(RecordsTest, FinishedGamesStopAt10000) {
    g_Record.header[1] = 9998;
    // 9998 goes to 9999, then 10000, and stays there: the same limit that loading applies.
    for (int i = 0; i < 3; ++i) CountFinishedGame();
    EXPECT_EQ(g_Record.header[1], 10000);
}

}  // namespace
