// Renders scores into seamless loops and encodes them with libvorbisenc.
#include "music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "asset_list.h"
#include "score.h"
#include "synth.h"

namespace assetgen {

namespace {

// These voices go to RenderDrum, which takes neither pitch nor length from the event; every other
// voice name is played by RenderNote.
bool IsDrum(const std::string& voice) {
    return voice == "kick" || voice == "snare" || voice == "hat";
}

// Adds `value` at sample index `i` of a loop, wrapping past its end so that tails ring
// on into the loop's beginning.
inline void AddWrapped(std::vector<float>& buf, long i, float value) {
    const long n = static_cast<long>(buf.size());
    // The second modulo brings negative indices back into range: with n = 100, i = 103 lands on 3
    // and i = -5 on 95. The buffer must hold at least one sample.
    buf[((i % n) + n) % n] += value;
}

void RenderDrum(const Instrument& ins, long start, std::vector<float>& mono, uint32_t& noise) {
    const double dur = ins.voice == "kick" ? 0.25 : ins.voice == "snare" ? 0.18 : 0.05;
    const int count = static_cast<int>(dur * kMusicRate);
    OnePole lp;
    // The snare uses the filtered noise itself, the hat what remains after the filtered part is
    // subtracted, and the kick no filter at all.
    lp.SetCutoff(ins.voice == "snare" ? 5000 : 9000, kMusicRate);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        float s = 0;
        if (ins.voice == "kick") {
            // The pitch drops from 160 Hz towards 50; halfway through it is 50 + 110 * 0.125 =
            // 63.75 Hz. Adding up the phase keeps the wave continuous while the frequency changes.
            phase += (50 + 110 * std::pow(1 - t, 3)) / kMusicRate;
            s = static_cast<float>(std::sin(phase * 6.283185307179586) * std::pow(1 - t, 1.5));
        } else if (ins.voice == "snare") {
            // The 190 Hz tone fades with the fourth power and the noise with the square, so at t =
            // 0.5 they are down to 0.0625 and 0.25 and the noise outlasts the tone.
            phase += 190.0 / kMusicRate;
            s = static_cast<float>(0.6 * lp.LowPass(WaveAt(Wave::Noise, 0, noise)) *
                                       std::pow(1 - t, 2) +
                                   0.4 * std::sin(phase * 6.283185307179586) * std::pow(1 - t, 4));
        } else {
            float n = WaveAt(Wave::Noise, 0, noise);
            s = static_cast<float>((n - lp.LowPass(n)) * std::pow(1 - t, 2));
        }
        AddWrapped(mono, start + i, static_cast<float>(s * ins.volume));
    }
}

void RenderNote(const Instrument& ins, int midi, long start, double seconds,
                std::vector<float>& mono, uint32_t& noise) {
    const double hz = MidiToHz(midi);
    const long held = static_cast<long>(seconds * kMusicRate);
    // The release is added after the held part, so a note sounds longer than it is held and may
    // run past the loop's end, where AddWrapped takes over.
    const long total = held + static_cast<long>(ins.release * kMusicRate);
    // The ramp lasts at least 3 ms, because a wave that starts at full level is heard as a click.
    const double attack = std::max(0.003, ins.attack) * kMusicRate;
    // The second phase is used only by "pad"; its offset keeps the two saws from starting in step.
    double phase = 0, phase2 = 0.37;
    // Square also serves any voice name not matched below; "pulse12" keeps it too, but computes
    // its own samples.
    Wave wave = Wave::Square;
    if (ins.voice == "sine")
        wave = Wave::Sine;
    else if (ins.voice == "pulse25")
        wave = Wave::Pulse25;
    else if (ins.voice == "triangle")
        wave = Wave::Triangle;
    else if (ins.voice == "saw" || ins.voice == "pad")
        wave = Wave::Saw;
    // Remembers the envelope of the last held sample, so the release starts from the level
    // actually reached: a note let go halfway up its attack fades from about 0.5.
    double level = 0;
    for (long i = 0; i < total; ++i) {
        // Attack, decay to the sustain level, release after the note is let go.
        double env;
        // After the linear attack, the part above `sustain` shrinks to about 37 % every `decay`
        // seconds: with a sustain of 0.5 the level is then near 0.68. The + 1 keeps the divisor
        // above zero when the decay is 0.
        if (i < attack)
            env = i / attack;
        else
            env = ins.sustain +
                  (1 - ins.sustain) * std::exp(-(i - attack) / (ins.decay * kMusicRate + 1));
        if (i < held)
            level = env;
        else
            env = level * (1.0 - static_cast<double>(i - held) / (total - held));
        double f = hz;
        // Vibrato sets in after an eighth of a second, so short notes stay steady. Its depth is in
        // semitones: 0.5 swings the pitch by a factor of up to about 1.029.
        if (ins.vibrato > 0 && i > kMusicRate / 8)
            f *= std::pow(2.0,
                          ins.vibrato * std::sin(6.283185307179586 * 5.5 * i / kMusicRate) / 12);
        phase += f / kMusicRate;
        float s;
        if (ins.voice == "pulse12") {
            double p = phase - std::floor(phase);
            s = p < 0.125 ? 0.8f : -0.8f;
        } else if (ins.voice == "pad") {
            // The second saw runs 0.6 % sharp, so at 440 Hz the pair beats about 2.6 times a
            // second; halving the sum keeps it in the range of one wave.
            phase2 += f * 1.006 / kMusicRate;
            s = 0.5f * (WaveAt(wave, phase, noise) + WaveAt(wave, phase2, noise));
        } else {
            s = WaveAt(wave, phase, noise);
        }
        AddWrapped(mono, start + i, static_cast<float>(s * env * ins.volume));
    }
}

}  // namespace

// Mixes each instrument into a mono buffer of its own, then pans, echoes and levels the sum. Notes
// and echo are placed modulo the loop length, so whatever rings past the end is heard at the start
// and the loop closes without a seam.
bool RenderSong(const std::string& musicDir, const std::string& name, Song* song,
                std::string* error) {
    std::ifstream in(musicDir + "/" + name + ".score");
    if (!in) {
        *error = musicDir + "/" + name + ".score: cannot open";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Score score;
    if (!ParseScore(text.str(), &score, error)) {
        *error = name + ".score: " + *error;
        return false;
    }
    const double stepSeconds = score.StepSeconds();
    song->name = name;
    // Length and note starts are each rounded from the full step count and not added up step by
    // step, so rounding errors cannot accumulate over a long song.
    song->sampleCount = static_cast<int>(std::lround(score.totalSteps * stepSeconds * kMusicRate));
    std::vector<std::vector<float>> perInstrument(score.instruments.size(),
                                                  std::vector<float>(song->sampleCount, 0.0f));
    // A fixed seed for each song, advanced in event order, makes the noise the same on every run,
    // whichever thread does the rendering.
    uint32_t noise = 2024;
    for (const NoteEvent& ev : score.events) {
        const Instrument& ins = score.instruments[ev.instrument];
        const long start = std::lround(ev.startStep * stepSeconds * kMusicRate);
        if (IsDrum(ins.voice)) {
            RenderDrum(ins, start, perInstrument[ev.instrument], noise);
        } else {
            // Each pitch of a chord is rendered separately. Holding 95 % of the written length,
            // 0.475 s for 4 steps of 0.125 s, lets a repeated pitch be heard as a new note.
            for (int midi : ev.midi)
                RenderNote(ins, midi, start, ev.lengthSteps * stepSeconds * 0.95,
                           perInstrument[ev.instrument], noise);
        }
    }
    song->left.assign(song->sampleCount, 0.0f);
    song->right.assign(song->sampleCount, 0.0f);
    for (size_t k = 0; k < score.instruments.size(); ++k) {
        // The squares of the two gains add up to 1, so loudness stays even across the stereo
        // field: pan 0 gives 0.707 on both sides, pan -1 gives 1 and 0. The clamp keeps the roots
        // real.
        const double pan = std::clamp(score.instruments[k].pan, -1.0, 1.0);
        const float l = static_cast<float>(std::sqrt((1 - pan) / 2));
        const float r = static_cast<float>(std::sqrt((1 + pan) / 2));
        for (int i = 0; i < song->sampleCount; ++i) {
            song->left[i] += perInstrument[k][i] * l;
            song->right[i] += perInstrument[k][i] * r;
        }
    }
    // A ping-pong echo that wraps around the loop like everything else.
    if (score.echoLevel > 0 && score.echoSeconds > 0) {
        const long d = std::lround(score.echoSeconds * kMusicRate);
        // The echo reads from copies, since reading the channels while they change would echo the
        // echoes. Each side receives the other: with n = 100 and d = 30, sample 10 takes sample 80
        // of the opposite channel.
        std::vector<float> l = song->left, r = song->right;
        const long n = song->sampleCount;
        for (long i = 0; i < n; ++i) {
            song->left[i] += static_cast<float>(score.echoLevel) * r[((i - d) % n + n) % n];
            song->right[i] += static_cast<float>(score.echoLevel) * l[((i - d) % n + n) % n];
        }
    }
    // One gain for both channels preserves the panning. The peak is set to 0.8 because lossy
    // coding can overshoot the input, and a silent song is left alone to avoid dividing by zero.
    float peak = 0;
    for (int i = 0; i < song->sampleCount; ++i)
        peak = std::max({peak, std::fabs(song->left[i]), std::fabs(song->right[i])});
    if (peak > 0) {
        const float gain = 0.8f / peak;
        for (int i = 0; i < song->sampleCount; ++i) {
            song->left[i] *= gain;
            song->right[i] *= gain;
        }
    }
    return true;
}

// Passes samples through the encoder as blocks, packets and finally Ogg pages, draining each stage
// before feeding in more. A failed write does not leave the function early, so the clean-up at the
// end still runs.
bool EncodeOgg(const std::string& path, const Song& song, std::string* error) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Stereo with variable bitrate. A failure here returns before the common clean-up, so this
    // branch has to release the info and the file itself.
    if (vorbis_encode_init_vbr(&vi, 2, kMusicRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        *error = "the Vorbis encoder refused its settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", song.name.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Corvalt sample set");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x436F7276);  // fixed serial: identical output from run to run
    ogg_packet header, headerComm, headerCode;
    // A decoder needs these three packets first and in this order; flushing them makes the audio
    // begin on a fresh page, as the format requires.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    bool ok = true;
    auto writePage = [&] {
        // Once a write has failed, `ok` short-circuits the later ones.
        ok = ok && std::fwrite(page.header, 1, page.header_len, out) ==
                       static_cast<size_t>(page.header_len);
        ok = ok &&
             std::fwrite(page.body, 1, page.body_len, out) == static_cast<size_t>(page.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) writePage();

    const int chunk = 4096;
    int pos = 0;
    bool eos = false;
    while (!eos) {
        // A song of 10000 samples is fed as 4096, 4096 and 1808; the next round gets 0, which
        // signals the end of input.
        const int n = std::min(chunk, song.sampleCount - pos);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            std::copy(song.left.begin() + pos, song.left.begin() + pos + n, buffer[0]);
            std::copy(song.right.begin() + pos, song.right.begin() + pos + n, buffer[1]);
            vorbis_analysis_wrote(&vd, n);
            pos += n;
        } else {
            // Zero samples tell the encoder that the input is over, so it can finish the last
            // blocks and mark the end of the stream.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // This also ends the loop if no page has carried the end mark, so it cannot run on
        // forever.
        if (n <= 0 && !eos) {
            // Everything is flushed once the encoder has no more blocks after end of input.
            while (ogg_stream_flush(&os, &page) != 0) writePage();
            eos = true;
        }
    }
    // Released in the reverse order of set-up; the info comes last because the encoder state
    // refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ok = (std::fclose(out) == 0) && ok;
    if (!ok) *error = "cannot write " + path;
    return ok;
}

// Renders and encodes each piece in a thread of its own. A worker writes only to its own slot in
// `errors`, which has its full size before the first thread starts, so no lock is needed.
bool WriteMusic(const std::string& musicDir, const std::string& outDir, std::string* error) {
    const auto& names = MusicNames();
    std::vector<std::string> errors(names.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < names.size(); ++i)
        workers.emplace_back([&, i] {
            Song song;
            if (RenderSong(musicDir, names[i], &song, &errors[i]))
                EncodeOgg(outDir + "/" + MusicPath(names[i]), song, &errors[i]);
        });
    // Every thread must be joined before `errors` is read and before the locals they refer to go
    // away, even if one of them has failed.
    for (auto& w : workers) w.join();
    // A failure is recognised by its message, and the first in list order is reported, not the
    // first in time.
    for (const auto& e : errors)
        if (!e.empty()) {
            *error = e;
            return false;
        }
    return true;
}

}  // namespace assetgen
