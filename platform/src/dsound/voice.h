// The playing state of one secondary buffer: its sample data, position, rate and gains.
// Every member is used with the mixer's lock held.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/zero_pages.h"
#include "platform/waveformat.h"

namespace platform::dsound {

class Voice {
public:
    Voice(const WAVEFORMATEX& format, std::uint32_t bytes);

    std::uint8_t* Data() { return data_.Data(); }
    std::uint32_t Bytes() const { return static_cast<std::uint32_t>(data_.Size()); }
    const WAVEFORMATEX& Format() const { return format_; }

    std::uint32_t PlayCursor() const;
    std::uint32_t WriteCursor() const;
    void SetPosition(std::uint32_t byteOffset);

    bool playing = false;
    bool looping = false;
    std::uint32_t frequency;
    std::int32_t volume = 0;  // hundredths of a decibel, -10000..0
    std::int32_t pan = 0;     // -10000 (left only)..10000 (right only)

    // Adds this voice's next `frames` device frames to the stereo accumulator.
    void MixInto(std::int32_t* accumulator, std::size_t frames);

private:
    int Sample(std::uint32_t frame, int channel) const;

    // Silence until written; pages come as the buffer's owner writes them (a whole song's
    // buffer is filled by a decode worker, not by whoever makes the buffer).
    memory::ZeroPages data_;
    WAVEFORMATEX format_;
    std::uint32_t frames_;
    std::uint64_t position_ = 0;  // in frames, 32.32 fixed point
};

}  // namespace platform::dsound
