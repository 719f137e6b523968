// Effect recipes: each effect is a few tones, sweeps and noise bursts laid on a timeline.
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "asset_list.h"
#include "synth.h"

namespace assetgen {

namespace {

// One voice of an effect: a waveform sweeping from f0 to f1 (exponentially) between
// `start` and `start + dur` seconds, with a short attack and a decay of the given shape.
struct Voice {
    double start, dur;
    Wave wave;
    double f0, f1;
    double volume;
    double decay = 1;    // 0: flat, 1: linear fade, >1 faster fades
    double vibrato = 0;  // depth in semitones, at 12 Hz
    double lowpass = 0;  // Hz; 0 leaves the voice unfiltered
};

class EffectBuilder {
public:
    EffectBuilder& Add(Voice v) {
        voices_.push_back(v);
        return *this;
    }
    // A note by MIDI number, held `dur` seconds.
    EffectBuilder& Note(double start, double dur, int midi, Wave w, double vol, double decay = 1) {
        return Add({start, dur, w, MidiToHz(midi), MidiToHz(midi), vol, decay});
    }
    std::vector<float> Render() const {
        double end = 0;
        for (const Voice& v : voices_) end = std::max(end, v.start + v.dur);
        std::vector<float> out(static_cast<size_t>(end * kEffectRate) + 64, 0.0f);
        for (const Voice& v : voices_) RenderVoice(v, out);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::fabs(s));
        if (peak > 0)
            for (float& s : out) s *= 0.85f / peak;
        return out;
    }

private:
    static void RenderVoice(const Voice& v, std::vector<float>& out) {
        uint32_t noise = 12345u + static_cast<uint32_t>(v.f0);
        OnePole filter;
        if (v.lowpass > 0) filter.SetCutoff(v.lowpass, kEffectRate);
        const int first = static_cast<int>(v.start * kEffectRate);
        const int count = static_cast<int>(v.dur * kEffectRate);
        double phase = 0;
        for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
            const double t = static_cast<double>(i) / count;
            double hz = v.f0 * std::pow(v.f1 / v.f0, t);
            if (v.vibrato > 0)
                hz *= std::pow(2.0, v.vibrato * std::sin(6.2831853 * 12 * i / kEffectRate) / 12);
            phase += hz / kEffectRate;
            float s = WaveAt(v.wave, phase, noise);
            if (v.lowpass > 0) s = filter.LowPass(s);
            const double attack = std::min(1.0, i / (0.004 * kEffectRate));
            const double env = v.decay == 0 ? 1.0 : std::pow(1.0 - t, v.decay);
            out[first + i] += static_cast<float>(s * v.volume * attack * env);
        }
    }
    std::vector<Voice> voices_;
};

using W = Wave;

std::vector<float> Recipe(int id) {
    EffectBuilder e;
    switch (id) {
        case 0:  // select: a short bright blip
            e.Note(0, 0.05, 88, W::Pulse25, 0.6, 0.5);
            break;
        case 1:  // decide: two rising notes
            e.Note(0, 0.07, 84, W::Square, 0.5, 0.3).Note(0.07, 0.14, 91, W::Square, 0.5);
            break;
        case 2:  // jump: an upward sweep
            e.Add({0, 0.16, W::Square, 260, 780, 0.5, 1.2});
            break;
        case 3:  // swim: a soft stroke with a bubble
            e.Add({0, 0.14, W::Noise, 1, 1, 0.35, 1.5, 0, 1400})
                .Add({0.04, 0.08, W::Sine, 500, 1100, 0.5, 1});
            break;
        case 4:  // weapon: a thrown blade's whoosh
            e.Add({0, 0.13, W::Noise, 1, 1, 0.7, 2, 0, 5000})
                .Add({0, 0.08, W::Triangle, 1400, 700, 0.3, 1.5});
            break;
        case 5:  // kunaiwall: a blade biting into wood
            e.Add({0, 0.02, W::Noise, 1, 1, 0.9, 1, 0, 7000})
                .Add({0, 0.12, W::Triangle, 220, 110, 0.8, 2})
                .Add({0.01, 0.09, W::Square, 900, 820, 0.15, 3});
            break;
        case 6:  // kunaijump: a springy bounce off a stuck knife
            e.Add({0, 0.22, W::Sine, 180, 900, 0.7, 1, 0.8});
            break;
        case 7:  // wpnchange: a click and a rising triad
            e.Add({0, 0.02, W::Noise, 1, 1, 0.6, 1, 0, 6000})
                .Note(0.03, 0.05, 76, W::Pulse25, 0.4)
                .Note(0.08, 0.05, 80, W::Pulse25, 0.4)
                .Note(0.13, 0.09, 83, W::Pulse25, 0.4);
            break;
        case 8:  // wndchange: a falling sparkle
            e.Note(0, 0.06, 96, W::Sine, 0.5)
                .Note(0.05, 0.06, 91, W::Sine, 0.5)
                .Note(0.10, 0.10, 84, W::Sine, 0.5);
            break;
        case 9:  // miss: a long wavering fall
            e.Add({0, 0.7, W::Square, 700, 90, 0.5, 0.6, 0.6});
            break;
        case 10:  // damage: a harsh crunch
            e.Add({0, 0.18, W::Noise, 1, 1, 0.7, 1.5, 0, 3000})
                .Add({0, 0.22, W::Square, 160, 70, 0.5, 1});
            break;
        case 11:  // sumi: a wet squirt of ink
            e.Add({0, 0.18, W::Noise, 1, 1, 0.6, 1.2, 0, 900})
                .Add({0, 0.16, W::Sine, 260, 110, 0.6, 1});
            break;
        case 12:  // hit1: a short strike
            e.Add({0, 0.05, W::Noise, 1, 1, 0.8, 1.5, 0, 6000})
                .Add({0, 0.09, W::Square, 420, 200, 0.4, 1.5});
            break;
        case 13:  // hit2: a heavier strike
            e.Add({0, 0.12, W::Noise, 1, 1, 0.9, 1.2, 0, 4000})
                .Add({0, 0.18, W::Square, 300, 90, 0.5, 1});
            break;
        case 14:  // beat: an enemy pops and is gone
            e.Add({0, 0.06, W::Noise, 1, 1, 0.8, 1, 0, 5000})
                .Add({0.03, 0.10, W::Pulse25, 300, 1300, 0.4, 0.5})
                .Add({0.13, 0.12, W::Pulse25, 1300, 400, 0.3, 1});
            break;
        case 15:  // guard1: steel on steel
            e.Add({0, 0.25, W::Sine, 1250, 1240, 0.5, 2})
                .Add({0, 0.22, W::Sine, 1930, 1920, 0.4, 2.5})
                .Add({0, 0.03, W::Noise, 1, 1, 0.5, 1, 0, 8000});
            break;
        case 16:  // guard2: a blade glancing off stone
            e.Add({0, 0.18, W::Sine, 2600, 2500, 0.5, 2})
                .Add({0, 0.15, W::Sine, 3900, 3850, 0.3, 3})
                .Add({0, 0.02, W::Noise, 1, 1, 0.6, 1, 0, 9000});
            break;
        case 17:  // smoke: a swelling puff
            e.Add({0, 0.6, W::Noise, 1, 1, 0.8, 0.8, 0, 700})
                .Add({0, 0.3, W::Sine, 120, 60, 0.4, 1});
            break;
        case 18:  // migawari: a poof and a wooden knock
            e.Add({0, 0.25, W::Noise, 1, 1, 0.6, 1.5, 0, 1500})
                .Add({0.1, 0.05, W::Triangle, 330, 300, 0.7, 2})
                .Add({0.18, 0.06, W::Triangle, 262, 240, 0.7, 2});
            break;
        case 19:  // shot: a piercing bolt
            e.Add({0, 0.16, W::Square, 1600, 320, 0.5, 1});
            break;
        case 20:  // bomb: a dull explosion
            e.Add({0, 0.45, W::Noise, 1, 1, 0.9, 1.5, 0, 900})
                .Add({0, 0.35, W::Sine, 90, 35, 0.8, 1});
            break;
        case 21:  // dash: a rumbling charge, long; the game cuts it off
            e.Add({0, 1.3, W::Noise, 1, 1, 0.5, 0.2, 0, 500})
                .Add({0, 1.3, W::Saw, 55, 110, 0.35, 0.2, 0.4});
            break;
        case 22:  // clash: a metal crash
            e.Add({0, 0.3, W::Noise, 1, 1, 0.7, 2, 0, 9000})
                .Add({0, 0.35, W::Sine, 910, 900, 0.4, 1.5})
                .Add({0, 0.30, W::Sine, 1370, 1360, 0.35, 1.5})
                .Add({0, 0.25, W::Sine, 2110, 2100, 0.3, 2});
            break;
        case 23:  // life1: a heart
            e.Note(0, 0.08, 84, W::Triangle, 0.6).Note(0.08, 0.16, 88, W::Triangle, 0.6);
            break;
        case 24:  // life2: full health
        {
            const int steps[] = {0, 4, 7, 12};
            for (int i = 0; i < 4; ++i) e.Note(i * 0.07, 0.12, 72 + steps[i], W::Pulse25, 0.45);
        } break;
        case 25:  // life3: a new heart container
        {
            const int steps[] = {0, 4, 7, 12, 16, 19};
            for (int i = 0; i < 6; ++i) e.Note(i * 0.08, 0.14, 72 + steps[i], W::Square, 0.4);
            e.Note(0.48, 0.4, 84, W::Triangle, 0.5);
        } break;
        case 26:  // oneup: an extra life
        {
            const int steps[] = {0, 3, 7, 12, 7, 12};
            for (int i = 0; i < 6; ++i) e.Note(i * 0.09, 0.1, 76 + steps[i], W::Pulse25, 0.45);
        } break;
        case 27:  // box: a creaking lid and a chime
            e.Add({0, 0.15, W::Saw, 140, 260, 0.35, 0.3}).Note(0.14, 0.35, 88, W::Sine, 0.5, 1.5);
            break;
        case 28:  // switch: click-clack
            e.Note(0, 0.02, 96, W::Square, 0.5).Note(0.05, 0.03, 89, W::Square, 0.5);
            break;
        case 29:  // goal: a short victory jingle
        {
            const int steps[] = {0, 5, 9, 12, 17};
            for (int i = 0; i < 5; ++i) e.Note(i * 0.12, 0.12, 67 + steps[i], W::Square, 0.35);
        }
            e.Note(0.6, 0.8, 84, W::Square, 0.35, 1)
                .Note(0.6, 0.8, 79, W::Pulse25, 0.25, 1)
                .Note(0.6, 0.8, 48, W::Triangle, 0.5, 1);
            break;
        default:
            e.Note(0, 0.05, 60, W::Sine, 0.5);
            break;
    }
    return e.Render();
}

void PutU16(FILE* f, uint32_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc((v >> 8) & 0xFF, f);
}
void PutU32(FILE* f, uint32_t v) {
    PutU16(f, v & 0xFFFF);
    PutU16(f, v >> 16);
}

// Relative loudness of each effect: the constant ones quieter, the rewards clear.
const int kVolumes[30] = {70, 80, 70, 60, 75, 80, 80, 75, 70, 90, 90, 75, 80, 85, 85,
                          80, 75, 85, 85, 75, 85, 60, 85, 80, 80, 85, 85, 80, 75, 90};

}  // namespace

std::vector<float> SynthesizeEffect(int id) {
    return Recipe(id);
}

bool WriteWav16(const std::string& path, const std::vector<float>& samples, int rate) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutU32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutU32(f, 16);
    PutU16(f, 1);  // PCM
    PutU16(f, 1);  // mono
    PutU32(f, static_cast<uint32_t>(rate));
    PutU32(f, static_cast<uint32_t>(rate) * 2);
    PutU16(f, 2);
    PutU16(f, 16);
    std::fwrite("data", 1, 4, f);
    PutU32(f, dataBytes);
    for (float s : samples) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(f, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF);
    }
    bool ok = !std::ferror(f);
    return (std::fclose(f) == 0) && ok;
}

bool WriteVolumeIni(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");  // binary: LF line ends on every platform
    if (!f) return false;
    const auto& names = EffectNames();
    for (size_t i = 0; i < names.size(); ++i)
        std::fprintf(f, "%s\n%d\n-\n", names[i].c_str(), kVolumes[i]);
    bool ok = !std::ferror(f);
    return (std::fclose(f) == 0) && ok;
}

bool WriteEffects(const std::string& outDir, std::string* error) {
    const auto& names = EffectNames();
    for (size_t id = 0; id < names.size(); ++id) {
        const std::string path = outDir + "/" + EffectPath(names[id]);
        if (!WriteWav16(path, SynthesizeEffect(static_cast<int>(id)), kEffectRate)) {
            *error = "cannot write " + path;
            return false;
        }
    }
    if (!WriteVolumeIni(outDir + "/" + VolumeIniPath())) {
        *error = std::string("cannot write ") + VolumeIniPath();
        return false;
    }
    return true;
}

}  // namespace assetgen
