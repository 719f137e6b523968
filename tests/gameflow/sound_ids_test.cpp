// The sound ids over the sound library on its null audio device: which file each id loads,
// which sources are heard, music looping, and the effect volumes file.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/object.h"
#include "game/sound_ids.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "murmex.h"
#include "platform/testing_audio.h"
#include "sound_probe.h"
#include "support/files.h"

namespace {

// Indexed by effect id, so the order must follow the ids. The list holds 30 names; a larger
// SE_COUNT would still compile but leave null entries, which WriteEffectFiles cannot join to a
// string.
const char* const kEffectNames[SE_COUNT] = {
    "select",    "decide", "jump",     "swim", "weapon", "kunaiwall", "kunaijump", "wpnchange",
    "wndchange", "miss",   "damage",   "sumi", "hit1",   "hit2",      "beat",      "guard1",
    "guard2",    "smoke",  "migawari", "shot", "bomb",   "dash",      "clash",     "life1",
    "life2",     "life3",  "oneup",    "box",  "switch", "goal",
};

std::vector<int> AllEffects() {
    std::vector<int> ids;
    for (int id = 0; id < SE_COUNT; ++id) ids.push_back(id);
    return ids;
}

// Each test runs with its own temporary folder as the current folder, because LoadSounds takes no
// path and the files are put under se in that folder.
class SoundIdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        std::filesystem::create_directories("se");
    }
    void TearDown() override { std::filesystem::current_path(previous); }
    // Each effect's file is the probe sound of its own id.
    void WriteEffectFiles() {
        // The probe files must exist by now, so callers build a SoundProbe over all effects first;
        // copy_file throws when its source is missing.
        for (int id = 0; id < SE_COUNT; ++id)
            std::filesystem::copy_file(folder.File("probe" + std::to_string(id) + ".wav"),
                                       folder.File(std::string("se/") + kEffectNames[id] + ".wav"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void WriteVolumes(const std::string& text) {
        testsupport::WriteFile(folder.File("se/volume.ini"), text);
    }
    static std::vector<int> Volumes() {
        std::vector<int> volumes;
        for (int id = 0; id < SE_COUNT; ++id) volumes.push_back(gSound.GetVolume(id));
        return volumes;
    }
    testsupport::TempFolder folder;
    std::filesystem::path previous;
};

TEST_F(SoundIdsTest, EachEffectIdPlaysItsOwnFile) {
    gamecore::SoundProbe sound(folder.Path(), AllEffects());
    ASSERT_TRUE(sound.Ready());
    // Empties the ids first, so that a sound heard below can only come from LoadSounds.
    for (int id = 0; id < SE_COUNT; ++id) gSound.Unload(id);
    WriteEffectFiles();
    // The probe files are named by id; the effect files by name, in the id order.
    std::filesystem::rename(folder.File("se/select.wav"), folder.File("se/select.tmp"));
    // The swap goes through a temporary name, since renaming straight onto goal.wav would lose its
    // sound. Afterwards select.wav holds the probe sound of SE_GOAL and goal.wav that of
    // SE_SELECT.
    std::filesystem::rename(folder.File("se/goal.wav"), folder.File("se/select.wav"));
    std::filesystem::rename(folder.File("se/select.tmp"), folder.File("se/goal.wav"));
    LoadSounds();
    for (int id = 1; id < SE_GOAL; ++id) {
        PlaySe(nullptr, id);
        EXPECT_EQ(sound.Heard(), id) << kEffectNames[id];
    }
    PlaySe(nullptr, SE_SELECT);
    EXPECT_EQ(sound.Heard(), SE_GOAL);
    PlaySe(nullptr, SE_GOAL);
    EXPECT_EQ(sound.Heard(), SE_SELECT);
}

TEST_F(SoundIdsTest, ASourceIsHeardOnlyNearTheScreen) {
    gamecore::SoundProbe sound(folder.Path(), {SE_JUMP});
    ASSERT_TRUE(sound.Ready());
    struct Case {
        std::int32_t x, y;
        bool heard;
    };
    // Both sides of each limit are tested: x is heard from -31 to 351 and y from -31 to 271, a 320
    // by 240 screen with less than 32 added at each edge.
    const Case cases[] = {
        {-31, 0, true},   {-32, 0, false},      {351, 0, true},   {352, 0, false},
        {0, -31, true},   {0, -32, false},      {0, 271, true},   {0, 272, false},
        {160, 120, true}, {-1000, 5000, false}, {351, 271, true}, {-31, -31, true},
    };
    for (const Case& c : cases) {
        CObject source{};
        source.screenX = c.x;
        source.screenY = c.y;
        PlaySe(&source, SE_JUMP);
        // -1 stands for silence. Unheard cases come right after heard ones, so an earlier play
        // must not be reported again.
        EXPECT_EQ(sound.Heard(), c.heard ? SE_JUMP : -1) << c.x << "," << c.y;
    }
    PlaySe(nullptr, SE_JUMP);
    EXPECT_EQ(sound.Heard(), SE_JUMP);
}

TEST_F(SoundIdsTest, MusicLoopsEffectsPlayOnceAndStopsSilenceThem) {
    gamecore::SoundProbe sound(folder.Path(), {SE_GOAL, BGM_BOSS});
    ASSERT_TRUE(sound.Ready());
    // Each probe sound lasts one second.
    const std::size_t twoSeconds = 2 * platform::testing::kMixRate;
    PlayBgm(BGM_BOSS);
    EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_BOSS));
    // Two seconds is twice the length of a probe sound, so music that did not loop would have
    // ended by now.
    platform::testing::MixAudio(twoSeconds);
    EXPECT_EQ(sound.Heard(), BGM_BOSS);
    PlaySe(nullptr, SE_GOAL);
    platform::testing::MixAudio(twoSeconds);
    EXPECT_EQ(sound.Heard(), -1);

    PlayBgm(BGM_BOSS);
    StopSound(BGM_BOSS);
    EXPECT_EQ(sound.Heard(), -1);
    PlayBgm(BGM_BOSS);
    PlaySe(nullptr, SE_GOAL);
    StopAllSounds();
    EXPECT_EQ(sound.Heard(), -1);
    UpdateSound();  // nothing is streamed: the service has nothing to do
    EXPECT_EQ(sound.Heard(), -1);
}

TEST_F(SoundIdsTest, TheVolumesFileSetsTheEffectsInOrderUntilAZero) {
    gamecore::SoundProbe sound(folder.Path(), AllEffects());
    ASSERT_TRUE(sound.Ready());
    WriteEffectFiles();

    // Groups of label, value and separator; the values of the given groups, the rest 100.
    auto groups = [](const std::vector<std::string>& values, const std::string& end = "\n") {
        // Three lines per value: {40, 60} becomes se0, 40, --, se1, 60, --, each followed by end,
        // which the CR LF case replaces.
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i)
            text += "se" + std::to_string(i) + end + values[i] + end + "--" + end;
        return text;
    };
    auto expect = [](std::vector<int> firsts) {
        // Pads the list to one volume per effect, so expect({50, 0}) means 50 for id 0, 0 for id 1
        // and 100 for the rest.
        firsts.resize(SE_COUNT, 100);
        return firsts;
    };
    std::vector<std::string> thirty;
    std::vector<int> thirtyVolumes;
    for (int id = 0; id < SE_COUNT; ++id) {
        // Gives 10 for id 0 up to 97 for id 29: all different, so a shift by one id would show,
        // and none is cut or ends the reading.
        thirty.push_back(std::to_string(id * 3 + 10));
        thirtyVolumes.push_back(id * 3 + 10);
    }
    std::string noFinalNewline = groups({"40", "60"}) + "se2\n55";
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        std::vector<int> volumes;
    };
    // Values above 100 become 100; negative numbers and letters become 0. A zero is kept and ends
    // the reading: of 50, -20, 70 the first two give 50 and 0, and the 70 is not reached, so id 2
    // stays at 100. In the last case the value line after 1000 is se1, which gives the 0.
    const Case cases[] = {
        {"thirty groups", groups(thirty), thirtyVolumes},
        {"no file", "", expect({})},
        {"above 100", groups({"150", "100", "1"}), expect({100, 100, 1})},
        {"negative", groups({"50", "-20", "70"}), expect({50, 0})},
        {"letters", groups({"50", "abc", "70"}), expect({50, 0})},
        {"zero second", groups({"80", "0", "70"}), expect({80, 0})},
        {"empty value line", groups({"80", "", "70"}), expect({80, 0})},
        {"digits then letters", groups({"8x", "9"}), expect({8, 9})},
        {"CR LF", groups({"100", "55", "7"}, "\r\n"), expect({100, 55, 7})},
        {"no final newline", noFinalNewline, expect({40, 60, 55})},
        {"short file", groups({"20", "30"}), expect({20, 30})},
        {"ends inside a label", groups({"20"}) + "se1", expect({20})},
        {"empty file", "\n", expect({})},
        {"label of 28", "abcdefghijklmnopqrstuvwxyz01\n45\n--\n", expect({45})},
        // The rest of a longer label is read as the value line: letters, so the reading ends.
        {"label of 36", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ\n45\n--\n", expect({0})},
        // A long value: the rest of its line is the separator, the separator the next label,
        // and the next label the next value.
        {"value of 4", groups({"1000", "50"}), expect({100, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the last case's file, so a case without one cannot read it. Each load must also
        // put the volumes back to 100, since they still hold the values of the case before.
        std::filesystem::remove(folder.File("se/volume.ini"));
        if (!c.file.empty()) WriteVolumes(c.file);
        LoadSounds();
        EXPECT_EQ(Volumes(), c.volumes);
    }
}

}  // namespace
