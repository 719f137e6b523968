#include "dsound/voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsound/mixer.h"

namespace platform::dsound {
namespace {

// Gain in 16.16 fixed point for an attenuation in hundredths of a decibel; 0 dB is exactly 1,
// so full-volume output is bit-exact.
std::int64_t Gain(std::int32_t hundredthsDb) {
    if (hundredthsDb >= 0) return 65536;
    if (hundredthsDb <= -10000) return 0;
    return std::lround(65536.0 * std::pow(10.0, hundredthsDb / 2000.0));
}

}  // namespace

Voice::Voice(const WAVEFORMATEX& format, std::uint32_t bytes)
    : frequency(format.nSamplesPerSec),
      data_(bytes),
      format_(format),
      frames_(bytes / format.nBlockAlign) {
    // Zero is silence for 16-bit samples; 8-bit ones are unsigned around 0x80.
    if (format.wBitsPerSample == 8) std::memset(data_.Data(), 0x80, bytes);
}

std::uint32_t Voice::PlayCursor() const {
    return static_cast<std::uint32_t>(position_ >> 32) * format_.nBlockAlign;
}

std::uint32_t Voice::WriteCursor() const {
    if (!playing || frames_ < 2) return PlayCursor();
    // Past everything the next mix can read: the frame under its last step, counted from the
    // position with its fraction (below the device rate a fraction can add a frame), and the
    // frame after it that the interpolation looks at.
    const std::uint64_t step = (static_cast<std::uint64_t>(frequency) << 32) / kDeviceRate;
    const std::uint32_t frame = static_cast<std::uint32_t>(position_ >> 32);
    const std::uint64_t lastStep = (position_ & 0xFFFFFFFFu) + (kMixChunkFrames - 1) * step;
    const std::uint64_t lead = std::min<std::uint64_t>((lastStep >> 32) + 2, frames_ - 1);
    return static_cast<std::uint32_t>((frame + lead) % frames_) * format_.nBlockAlign;
}

void Voice::SetPosition(std::uint32_t byteOffset) {
    position_ = static_cast<std::uint64_t>(byteOffset / format_.nBlockAlign) << 32;
}

int Voice::Sample(std::uint32_t frame, int channel) const {
    const std::uint8_t* data = data_.Data();
    std::size_t at = static_cast<std::size_t>(frame) * format_.nBlockAlign;
    if (format_.wBitsPerSample == 8) return (static_cast<int>(data[at + channel]) - 128) * 256;
    at += static_cast<std::size_t>(channel) * 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8)));
}

void Voice::MixInto(std::int32_t* accumulator, std::size_t frames) {
    const std::int64_t gainLeft = Gain(volume + (pan > 0 ? -pan : 0));
    const std::int64_t gainRight = Gain(volume + (pan < 0 ? pan : 0));
    const std::uint64_t step = (static_cast<std::uint64_t>(frequency) << 32) / kDeviceRate;
    const bool stereo = format_.nChannels == 2;
    const std::uint64_t end = static_cast<std::uint64_t>(frames_) << 32;

    for (std::size_t i = 0; i < frames && playing; ++i) {
        std::uint32_t frame = static_cast<std::uint32_t>(position_ >> 32);
        std::uint32_t fraction = static_cast<std::uint32_t>(position_);
        std::uint32_t next = frame + 1 < frames_ ? frame + 1 : (looping ? 0 : frame);
        int left = Sample(frame, 0);
        int right = stereo ? Sample(frame, 1) : left;
        if (fraction != 0) {
            int nextLeft = Sample(next, 0);
            int nextRight = stereo ? Sample(next, 1) : nextLeft;
            left += static_cast<int>((static_cast<std::int64_t>(nextLeft - left) * fraction) >> 32);
            right +=
                static_cast<int>((static_cast<std::int64_t>(nextRight - right) * fraction) >> 32);
        }
        accumulator[2 * i] += static_cast<std::int32_t>((left * gainLeft) >> 16);
        accumulator[2 * i + 1] += static_cast<std::int32_t>((right * gainRight) >> 16);

        position_ += step;
        if (position_ >= end) {
            if (looping) {
                position_ %= end;
            } else {
                playing = false;
                position_ = 0;
            }
        }
    }
}

}  // namespace platform::dsound
