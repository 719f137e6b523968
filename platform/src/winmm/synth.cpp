#include "winmm/synth.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "dsound/mixer.h"

#include <fluidsynth.h>

namespace platform::winmm {
namespace {

// Debian's General MIDI SoundFont (fluid-soundfont-gm) and its alternatives link.
const char* const kDefaultSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// Louder than FluidSynth's default so that one note sits near a sound buffer's level.
constexpr double kGain = 0.6;
constexpr std::size_t kQuietFramesBeforeIdle = 3 * dsound::kDeviceRate;

class Synth final : public dsound::MixInput {
public:
    // The synthesiser lives as long as the process: the audio thread may render at exit.
    static Synth& Get() {
        static Synth* synth = new Synth;
        return *synth;
    }

    void Attach() {
        std::lock_guard guard(lock_);
        if (attached_++ > 0) return;
        if (synth_ == nullptr) Create();
        dsound::Mixer::Get().AddInput(this);
    }

    void Detach() {
        std::lock_guard guard(lock_);
        if (attached_ == 0 || --attached_ > 0) return;
        dsound::Mixer::Get().RemoveInput(this);
        if (synth_ != nullptr) fluid_synth_system_reset(synth_);
    }

    void ShortMessage(DWORD message) {
        fluid_synth_t* synth = Current();
        if (synth == nullptr) return;
        const int status = message & 0xFF;
        if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0xC0) EnsureSoundFont();
        const int channel = status & 0x0F;
        const int data1 = (message >> 8) & 0x7F;
        const int data2 = (message >> 16) & 0x7F;
        switch (status & 0xF0) {
            case 0x80:
                fluid_synth_noteoff(synth, channel, data1);
                break;
            case 0x90:
                if (data2 != 0) silenced_ &= ~(1u << channel);
                fluid_synth_noteon(synth, channel, data1, data2);
                break;
            case 0xA0:
                fluid_synth_key_pressure(synth, channel, data1, data2);
                break;
            case 0xB0:
                ControlChange(synth, channel, data1, data2);
                break;
            case 0xC0:
                fluid_synth_program_change(synth, channel, data1);
                break;
            case 0xD0:
                fluid_synth_channel_pressure(synth, channel, data1);
                break;
            case 0xE0:
                fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
                break;
            default:
                break;  // system messages have no meaning for the synthesiser
        }
    }

    void ControlChange(fluid_synth_t* synth, int channel, int controller, int value) {
        constexpr int kAllSoundOff = 120, kAllNotesOff = 123;
        // FluidSynth would move voices that All Sound Off has just cut back into their
        // release, so All Notes Off on a channel silenced since its last note does nothing.
        if (controller == kAllNotesOff && (silenced_ & (1u << channel)) != 0) return;
        if (controller == kAllSoundOff) silenced_ |= 1u << channel;
        fluid_synth_cc(synth, channel, controller, value);
    }

    void LongMessage(const std::uint8_t* bytes, std::size_t size) {
        fluid_synth_t* synth = Current();
        // FluidSynth takes the message without its framing bytes.
        if (synth == nullptr || size < 3 || bytes[size - 1] != 0xF7) return;
        fluid_synth_sysex(synth, reinterpret_cast<const char*>(bytes + 1),
                          static_cast<int>(size - 2), nullptr, nullptr, nullptr, 0);
    }

    void Reset() {
        fluid_synth_t* synth = Current();
        if (synth == nullptr) return;
        for (int channel = 0; channel < 16; ++channel) {
            fluid_synth_all_sounds_off(synth, channel);
            fluid_synth_cc(synth, channel, 121, 0);  // reset all controllers
        }
    }

    bool HasSoundFont() {
        EnsureSoundFont();
        std::lock_guard guard(lock_);
        return synth_ != nullptr && fluid_synth_sfcount(synth_) > 0;
    }

    void SetSoundFont(const std::string& path) {
        std::lock_guard guard(lock_);
        soundFont_ = path;
        if (synth_ == nullptr) return;
        while (fluid_synth_sfcount(synth_) > 0) {
            fluid_sfont_t* font = fluid_synth_get_sfont(synth_, 0);
            if (font == nullptr || fluid_synth_sfunload(synth_, fluid_sfont_get_id(font), 1) != 0)
                break;
        }
        if (fontLoaded_) LoadSoundFont();
    }

    // Called by the mixer with its lock held.
    void MixInto(std::int32_t* accumulator, std::size_t frames) override {
        fluid_synth_t* synth = Current();
        if (synth == nullptr || fluid_synth_sfcount(synth) == 0) return;
        // With no voice for a while even the reverberation has died away: skip the work.
        if (fluid_synth_get_active_voice_count(synth) > 0)
            quietFrames_ = 0;
        else if (quietFrames_ > kQuietFramesBeforeIdle)
            return;
        else
            quietFrames_ += frames;
        left_.resize(frames);
        right_.resize(frames);
        fluid_synth_write_float(synth, static_cast<int>(frames), left_.data(), 0, 1, right_.data(),
                                0, 1);
        for (std::size_t i = 0; i < frames; ++i) {
            accumulator[2 * i] += static_cast<std::int32_t>(std::lrint(left_[i] * 32767.0f));
            accumulator[2 * i + 1] += static_cast<std::int32_t>(std::lrint(right_[i] * 32767.0f));
        }
    }

private:
    // Lock-free: the mixer calls in with its own lock held, and Attach takes the two the other way.
    fluid_synth_t* Current() { return synth_.load(); }

    void Create() {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) return;
        fluid_settings_setnum(settings_, "synth.sample-rate", dsound::kDeviceRate);
        fluid_settings_setnum(settings_, "synth.gain", kGain);
        // Samples load when a program asks for them, so opening the output stays quick.
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_synth_t* synth = new_fluid_synth(settings_);
        if (synth == nullptr) return;
        synth_ = synth;
    }

    // Reading the SoundFont takes a while and much memory, and a program that opens the
    // output may never play a song: it is read when the first song starts its notes.
    void EnsureSoundFont() {
        if (fontLoaded_) return;
        std::lock_guard guard(lock_);
        if (fontLoaded_ || synth_ == nullptr) return;
        LoadSoundFont();
        fontLoaded_ = true;
    }

    void LoadSoundFont() {
        if (!soundFont_.empty()) {
            fluid_synth_sfload(synth_, soundFont_.c_str(), 1);
            return;
        }
        for (const char* path : kDefaultSoundFonts)
            if (fluid_is_soundfont(path) && fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED)
                return;
    }

    std::mutex lock_;
    int attached_ = 0;
    fluid_settings_t* settings_ = nullptr;
    std::atomic<fluid_synth_t*> synth_{nullptr};
    std::atomic<std::uint32_t> silenced_{0};  // a bit per channel
    std::string soundFont_;
    std::atomic<bool> fontLoaded_{false};
    std::vector<float> left_, right_;
    std::size_t quietFrames_ = 0;  // mixer thread only
};

}  // namespace

void SynthAttach() {
    Synth::Get().Attach();
}
void SynthDetach() {
    Synth::Get().Detach();
}
void SynthShortMessage(DWORD message) {
    Synth::Get().ShortMessage(message);
}
void SynthLongMessage(const std::uint8_t* bytes, std::size_t size) {
    Synth::Get().LongMessage(bytes, size);
}
void SynthReset() {
    Synth::Get().Reset();
}
bool SynthHasSoundFont() {
    return Synth::Get().HasSoundFont();
}
void SetSynthSoundFont(const std::string& path) {
    Synth::Get().SetSoundFont(path);
}

}  // namespace platform::winmm
