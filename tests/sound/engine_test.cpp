// The exported interface on the headless host: loads, playback through the captured mix,
// controls, and the out-of-range and no-engine answers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "audio_file.h"
#include "murmex.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace soundtest;

// Drives the global gSound on the simulated host and checks what callers can observe: return
// values, getters, message boxes, MIDI messages and mixed samples. The fixture starts the engine
// before each test and stops it afterwards, because gSound is shared and refuses a second start
// while running. Sounds are generated as Pcm data, written as WAV files to a temporary folder,
// loaded into a slot and played. MixAudio then advances playback and returns interleaved stereo
// frames to compare with the source samples. Tests that need the engine absent or failing use
// plain TEST.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHost();
        EnsureWindow();
        ASSERT_TRUE(gSound.Initialize(false));
    }
    void TearDown() override { gSound.Deinitialize(); }

    std::string WriteWav(const std::string& name, const Pcm& pcm) {
        std::string path = folder.File(name);
        Write(path, MakeWav(pcm));
        return path;
    }

    TempFolder folder;
};

TEST(NoEngineTest, EveryMemberAnswersFalseZeroOrNull) {
    ResetHost();
    // This object is never initialised, so GetVolume and GetFrequency give 0 where a running
    // engine answers 100 and -1 for an empty slot.
    CMurmex sound;
    EXPECT_FALSE(sound.Deinitialize());
    EXPECT_FALSE(sound.Load(0, "a.wav", false, nullptr));
    EXPECT_FALSE(sound.Unload(0));
    EXPECT_FALSE(sound.Play(0, false));
    EXPECT_FALSE(sound.Stop(0));
    EXPECT_FALSE(sound.StopAll());
    EXPECT_FALSE(sound.Pause(0));
    EXPECT_FALSE(sound.Resume(0));
    EXPECT_FALSE(sound.PauseAll());
    EXPECT_FALSE(sound.ResumeAll());
    EXPECT_FALSE(sound.CtrlVolume(0, 50));
    EXPECT_FALSE(sound.CtrlPan(0, 50));
    EXPECT_EQ(sound.GetVolume(0), 0);
    EXPECT_EQ(sound.GetPan(0), 0);
    EXPECT_FALSE(sound.SetFrequency(0, 22050));
    EXPECT_EQ(sound.GetFrequency(0), 0);
    EXPECT_EQ(sound.GetPlayingTimeByMSec(0), 0u);
    EXPECT_FALSE(sound.SeekToTime(0, 10));
    EXPECT_EQ(sound.GetAudioName(0), nullptr);
    sound.CallByFrame();
    EXPECT_FALSE(Murmex_Play(0, false));
}

TEST_F(EngineTest, OutOfRangeSlotsTouchNothing) {
    std::string path = WriteWav("a.wav", Noise(1, 16, 44100, 100));
    EXPECT_FALSE(gSound.Load(256, path.c_str(), false, nullptr));
    EXPECT_FALSE(gSound.Load(-1, path.c_str(), false, nullptr));
    EXPECT_FALSE(gSound.Play(-1, false));
    EXPECT_FALSE(gSound.Play(256, true));
    // -1 and 256 sit just outside the slots, 300 well beyond. Stop, CtrlVolume, CtrlPan and
    // SetFrequency still answer true there, while Unload, Pause, Resume and SeekToTime answer
    // false, so true is no proof that a sound exists.
    for (int slot : {-1, 256, 300}) {
        EXPECT_TRUE(gSound.Stop(slot));
        EXPECT_TRUE(gSound.CtrlVolume(slot, 10));
        EXPECT_TRUE(gSound.CtrlPan(slot, 10));
        EXPECT_TRUE(gSound.SetFrequency(slot, 8000));
        EXPECT_FALSE(gSound.Unload(slot));
        EXPECT_FALSE(gSound.Pause(slot));
        EXPECT_FALSE(gSound.Resume(slot));
        EXPECT_FALSE(gSound.SeekToTime(slot, 5));
        EXPECT_EQ(gSound.GetVolume(slot), 100);
        EXPECT_EQ(gSound.GetPan(slot), 0);
        EXPECT_EQ(gSound.GetFrequency(slot), -1);
        EXPECT_EQ(gSound.GetPlayingTimeByMSec(slot), 0u);
        EXPECT_EQ(gSound.GetAudioName(slot), nullptr);
    }
    EXPECT_TRUE(gSound.StopAll());
    EXPECT_TRUE(gSound.PauseAll());
    EXPECT_TRUE(gSound.ResumeAll());
    EXPECT_TRUE(gSound.Play(7, false));  // an empty slot in range
    EXPECT_EQ(gSound.GetVolume(7), 100);
}

TEST_F(EngineTest, StartUpRefusesASecondInitializeAndReleasesOnDeinitialize) {
    EXPECT_FALSE(gSound.Initialize(false));
    CMurmex other;
    EXPECT_FALSE(other.Initialize(false));  // the library runs once
    EXPECT_TRUE(platform::testing::AudioDeviceOpen());
    EXPECT_TRUE(platform::testing::MidiOutIsOpen());
    EXPECT_TRUE(gSound.Deinitialize());
    EXPECT_FALSE(platform::testing::AudioDeviceOpen());
    EXPECT_FALSE(platform::testing::MidiOutIsOpen());
    EXPECT_FALSE(gSound.Play(0, false));
    EXPECT_TRUE(platform::testing::MessageBoxes().empty());
    // Starting again works once the engine is released, and it gives TearDown an engine to stop.
    ASSERT_TRUE(gSound.Initialize(true));
}

TEST(StartUpFailureTest, ShowsItsMessagesAndLoadsFailAfterwards) {
    TempFolder folder;
    std::string path = folder.File("a.wav");
    Write(path, MakeWav(Noise(1, 16, 44100, 100)));
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;  // null: none
    } cases[] = {
        {"DirectSoundCreate fails",
         [] { platform::testing::SetFault(platform::testing::Fault::DirectSoundCreate); },
         "DirectSoundCreate()\nError."},
        {"no MIDI output", [] { platform::testing::SetMidiOutDeviceCount(0); }, nullptr},
        {"midiOutOpen fails",
         [] { platform::testing::SetFault(platform::testing::Fault::MidiOutOpen); }, nullptr},
        {"primary buffer fails",
         [] { platform::testing::SetAudioFault(platform::testing::AudioFault::CreateSoundBuffer); },
         "CreatePrimaryBuffer()\nError."},
    };
    // Each round must end with Deinitialize, since even a failed Initialize blocks the next one
    // until then. The reference matters too: the address comparison below finds the first case
    // only because c is the array element itself.
    for (const Case& c : cases) {
        ResetHost();
        EnsureWindow();
        c.arrange();
        EXPECT_FALSE(gSound.Initialize(false)) << c.what;
        const auto& boxes = platform::testing::MessageBoxes();
        // Both MIDI failures make Initialize answer false but show no box, so the caller has only
        // the return value to go by.
        if (c.message == nullptr) {
            EXPECT_TRUE(boxes.empty()) << c.what;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.what;
            EXPECT_EQ(boxes[0].text, c.message);
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
            EXPECT_EQ(boxes[0].owner, nullptr);
        }
        platform::testing::ResetAudio();
        if (&c == &cases[0]) {  // no device, so nothing loads
            EXPECT_FALSE(gSound.Load(0, path.c_str(), false, nullptr)) << c.what;
        }
        EXPECT_FALSE(gSound.Initialize(false)) << c.what;  // until Deinitialize
        // Answers true although the start failed, unlike on an object that was never initialised,
        // where it answers false.
        EXPECT_TRUE(gSound.Deinitialize());
    }
}

TEST_F(EngineTest, PlaysWholeSoundsOnceLoopedStoppedAndPaused) {
    Pcm pcm = Noise(2, 16, 44100, 4410, 3);
    std::string path = WriteWav("a.wav", pcm);
    ASSERT_TRUE(gSound.Load(3, path.c_str(), false, nullptr));
    EXPECT_STREQ(gSound.GetAudioName(3), path.c_str());
    EXPECT_TRUE(gSound.Play(3, false));
    // 5000 frames run 590 past the end of the sound. Frame f has its two channels at 2 * f and 2 *
    // f + 1: the first loop checks the second channel, the other expects silence in the first.
    auto mix = platform::testing::MixAudio(5000);
    for (std::size_t f = 0; f < 4410; ++f) ASSERT_EQ(mix[2 * f + 1], Sample16(pcm, f, 1));
    for (std::size_t f = 4410; f < 5000; ++f) ASSERT_EQ(mix[2 * f], 0);

    EXPECT_TRUE(gSound.Play(3, true));
    // Two whole passes and 10 frames. Mix frame 4415 is then frame 5 of the second pass, which
    // shows that the loop joins without a gap.
    mix = platform::testing::MixAudio(4410 * 2 + 10);
    EXPECT_EQ(mix[2 * (4410 + 5)], Sample16(pcm, 5, 0));
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(3), 0u);  // 10 frames into the third pass
    // Playback now stands 10 + 2205 = 2215 frames into the pass: 2215 * 1000 / 44100 is 50.2,
    // reported as 50.
    platform::testing::MixAudio(2205);
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(3), 50u);

    EXPECT_TRUE(gSound.Pause(3));
    EXPECT_FALSE(gSound.Pause(3));
    EXPECT_TRUE(gSound.Stop(3));  // a paused slot stays paused
    mix = platform::testing::MixAudio(100);
    EXPECT_EQ(mix[0], 0);
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(3), 50u);
    EXPECT_TRUE(gSound.Resume(3));
    EXPECT_FALSE(gSound.Resume(3));
    mix = platform::testing::MixAudio(10);
    // Resume goes on at frame 2215, where Pause left off; the 100 frames mixed meanwhile did not
    // count.
    EXPECT_EQ(mix[0], Sample16(pcm, 2215, 0));

    EXPECT_TRUE(gSound.PauseAll());
    EXPECT_TRUE(gSound.ResumeAll());
    mix = platform::testing::MixAudio(1);
    EXPECT_EQ(mix[0], Sample16(pcm, 2225, 0));
    EXPECT_TRUE(gSound.StopAll());
    mix = platform::testing::MixAudio(10);
    EXPECT_EQ(mix[0], 0);
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(3), 0u);  // rewound

    EXPECT_TRUE(gSound.Unload(3));
    EXPECT_FALSE(gSound.Unload(3));
    EXPECT_EQ(gSound.GetFrequency(3), -1);
}

TEST_F(EngineTest, VolumePanFrequencyAndSeek) {
    Pcm pcm = Ramp(1, 22050, 22050 * 3, 1);
    std::string path = WriteWav("r.wav", pcm);
    ASSERT_TRUE(gSound.Load(0, path.c_str(), false, nullptr));
    struct Volume {
        int set, get;
    } volumes[] = {{40, 40}, {150, 100}, {-5, 0}, {100, 100}, {94, 94}};
    // Volumes outside 0 to 100 are clamped, so 150 reads back as 100 and -5 as 0; values inside
    // must read back unchanged.
    for (auto v : volumes) {
        EXPECT_TRUE(gSound.CtrlVolume(0, v.set));
        EXPECT_EQ(gSound.GetVolume(0), v.get);
    }
    EXPECT_TRUE(gSound.CtrlPan(0, 20000));
    EXPECT_EQ(gSound.GetPan(0), 10000);
    EXPECT_TRUE(gSound.CtrlPan(0, -300));
    EXPECT_EQ(gSound.GetPan(0), -300);
    EXPECT_EQ(gSound.GetFrequency(0), 22050);
    EXPECT_TRUE(gSound.SetFrequency(0, 44100));
    EXPECT_EQ(gSound.GetFrequency(0), 44100);
    EXPECT_TRUE(gSound.SetFrequency(0, 5));  // refused by the buffer, still true
    EXPECT_EQ(gSound.GetFrequency(0), 44100);

    // Back to centre and full volume, so that the mixed samples can equal the source samples.
    EXPECT_TRUE(gSound.CtrlPan(0, 0));
    EXPECT_TRUE(gSound.CtrlVolume(0, 100));
    // Seeking drops to a whole second, so 2999 becomes 2000. Time is counted at the file's own
    // 22050 Hz, not at the 44100 Hz set above.
    EXPECT_TRUE(gSound.SeekToTime(0, 2999));  // the two-second point
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(0), 2000u);
    gSound.Resume(0);
    gSound.Play(0, false);
    // 1500 drops to 1000 ms, which is frame 22050. At the 44100 Hz still set, playback advances
    // one source frame per mix frame, so frame 22051 comes next.
    gSound.SeekToTime(0, 1500);
    auto mix = platform::testing::MixAudio(4);
    EXPECT_EQ(mix[0], Sample16(pcm, 22050, 0));
    EXPECT_EQ(mix[2], Sample16(pcm, 22051, 0));
}

TEST_F(EngineTest, FileNamesChooseTheReader) {
    std::string wav = WriteWav("a.wav", Noise(1, 8, 8000, 80));
    std::string upper = folder.File("A.WAV");
    Write(upper, MakeWav(Noise(1, 8, 8000, 80)));
    EXPECT_TRUE(gSound.Load(1, upper.c_str(), false, nullptr));  // extensions in any case
    std::string noDot = folder.File("sound_wav");
    Write(noDot, MakeWav(Noise(1, 8, 8000, 80)));
    // The name ends in wav but has no dot, so no reader is chosen, and the sound loaded into slot
    // 1 just before is gone as well.
    EXPECT_FALSE(gSound.Load(1, noDot.c_str(), false, nullptr));
    EXPECT_EQ(gSound.GetFrequency(1), -1);  // a failed load leaves the slot empty
    std::string farDot = folder.File("x.wav_and_more");
    Write(farDot, MakeWav(Noise(1, 8, 8000, 80)));
    EXPECT_FALSE(gSound.Load(1, farDot.c_str(), false, nullptr));
    EXPECT_FALSE(gSound.Load(1, nullptr, false, nullptr));
    EXPECT_FALSE(gSound.Load(1, folder.File("missing.wav").c_str(), false, nullptr));

    // MIDI names: exactly "mid" or "MID" at the end.
    for (const char* name : {"song.mid", "SONG.MID", "no_dot_mid"}) {
        // The test creates none of these files, yet Load answers true on the name. Such a slot has
        // no frequency and cannot seek.
        EXPECT_TRUE(gSound.Load(2, name, false, nullptr)) << name;
        EXPECT_EQ(gSound.GetFrequency(2), -1);
        EXPECT_FALSE(gSound.SeekToTime(2, 100));
        EXPECT_EQ(gSound.GetVolume(2), 100);
    }
    EXPECT_FALSE(gSound.Load(2, "song.Mid", false, nullptr));
    EXPECT_TRUE(gSound.Load(2, "song.mid", false, nullptr));
    EXPECT_TRUE(gSound.Load(2, wav.c_str(), false, nullptr));  // back to a buffer
    EXPECT_EQ(gSound.GetFrequency(2), 8000);
    EXPECT_TRUE(Murmex_Load(5, wav.c_str(), false));
    EXPECT_STREQ(Murmex_GetAudioName(5), wav.c_str());
    EXPECT_TRUE(Murmex_Load_UsePlugin(6, wav.c_str(), false, "anything"));
}

TEST_F(EngineTest, PausingAMidiSlotSilencesEveryChannel) {
    EXPECT_TRUE(gSound.Load(9, "song.mid", false, nullptr));
    EXPECT_TRUE(gSound.Play(9, true));
    platform::testing::ClearMidiMessages();
    EXPECT_TRUE(gSound.Pause(9));
    auto messages = platform::testing::MidiMessages();
    // Two messages for each of 16 channels. The low byte is the status, 0xB0 to 0xBF for a control
    // change on channels 0 to 15, and the next byte the controller: 0x78 is all sound off, 0x7B
    // all notes off.
    ASSERT_EQ(messages.size(), 32u);
    EXPECT_EQ(messages[0].message, 0x78B0u);
    EXPECT_EQ(messages[1].message, 0x7BB0u);
    EXPECT_EQ(messages[31].message, 0x7BBFu);
    EXPECT_TRUE(gSound.Unload(9));
}

TEST_F(EngineTest, AFailedLockOrBufferFailsTheLoad) {
    std::string path = WriteWav("a.wav", Noise(1, 16, 44100, 100));
    platform::testing::SetAudioFault(platform::testing::AudioFault::BufferLock);
    EXPECT_FALSE(gSound.Load(0, path.c_str(), false, nullptr));
    EXPECT_FALSE(gSound.Load(0, path.c_str(), true, nullptr));
    EXPECT_EQ(gSound.GetAudioName(0), nullptr);
    // The lock works again from here, so the next failure comes from creating the buffer.
    platform::testing::SetAudioFault(platform::testing::AudioFault::BufferLock, false);
    platform::testing::SetAudioFault(platform::testing::AudioFault::CreateSoundBuffer);
    EXPECT_FALSE(gSound.Load(0, path.c_str(), false, nullptr));
    EXPECT_EQ(gSound.GetAudioName(0), nullptr);
}

// A reader supplied by the host that touches no file: it keeps the name it is given and fills
// buffers with one constant byte. Its byte count is too high on purpose, to check that the engine
// copes with that.
class CustomReader : public CTIAudioFile {
public:
    bool Open(const char* file) override {
        // strdup allocates with malloc, so Close must release the name with free and not delete.
        name = strdup(file);
        return true;
    }
    bool Read(long, void* buffer, unsigned long* bytes) override {
        std::memset(buffer, 0x11, *bytes);
        *bytes += 100;  // claims more than it was given room for
        return true;
    }
    bool Close() override {
        std::free(name);
        name = nullptr;
        return true;
    }
    CTIAudioFile* CreateInstance() override { return new CustomReader; }
    WAVEFORMATEX* GetFormat() override { return &format; }
    unsigned long GetDataSize() override { return 800; }
    unsigned long GetLengthMs() override { return 0; }
    WAVEFORMATEX format{1, 1, 8000, 16000, 2, 16, 0};
};

TEST_F(EngineTest, HostReadersJoinByExtension) {
    CustomReader prototype;
    EXPECT_TRUE(Murmex_RegisterAudioFormat("cus", &prototype));
    EXPECT_FALSE(Murmex_RegisterAudioFormat("cus", nullptr));
    EXPECT_TRUE(gSound.Load(4, "anything.CUS", false, nullptr));
    EXPECT_STREQ(gSound.GetAudioName(4), "anything.CUS");
    gSound.Play(4, false);
    auto mix = platform::testing::MixAudio(10);
    // All samples are alike, so the value survives the conversion from 8000 Hz to the mix rate
    // unchanged.
    EXPECT_EQ(mix[0], 0x1111);
}

}  // namespace
