// Span operations of the rasteriser: colour modulation and blending of a run of pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d9/raster.h"

namespace platform::d3d9::raster {

// Sets `count` pixels to `color`.
void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t color);

// Each channel of every pixel times the same channel of `color` (the texture stage's modulate
// with a constant vertex colour).
void ModulateSpan(std::uint32_t* pixels, int count, std::uint32_t color);

// Blends `count` source pixels, each first multiplied channel by channel by `color`, into the
// target row as the blend states say (or writes them when blending is off).
void BlendSpan(std::uint32_t* target, const std::uint32_t* source, int count, const States& states,
               std::uint32_t color = 0xFFFFFFFFu);

// The same without a colour, one pixel at a time by the blend's formula: what the runs above
// must equal, pixel for pixel.
void BlendSpanPerPixel(std::uint32_t* target, const std::uint32_t* source, int count,
                       const States& states);

// The same with the source read backwards: pixel i of the run is last[-i].
void BlendSpanReversed(std::uint32_t* target, const std::uint32_t* last, int count,
                       const States& states, std::uint32_t color = 0xFFFFFFFFu);

// BlendSpan (or BlendSpanReversed) over `rows` rows at once: row r blends into the target
// from `target + r * targetStride` and reads from `source + r * sourceStep`.
void BlendRows(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
               std::ptrdiff_t sourceStep, int count, int rows, const States& states,
               std::uint32_t color, bool reversed);

// Blends `count` pixels of one colour into the target row: the same as BlendSpan over a row
// of that colour.
void BlendColor(std::uint32_t* target, int count, const States& states, std::uint32_t color);

// Copies rows as BlendRows does with blending off: each texel multiplied by `color` first.
void CopyRows(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
              std::ptrdiff_t sourceStep, int count, int rows, std::uint32_t color, bool reversed);

// True when the blend mixes by the source's alpha (source alpha, inverse source alpha): a
// source pixel of alpha 255 then replaces the target's and one of alpha 0 leaves it.
bool SelectsByAlpha(const States& states);

// Rows as BlendRows blends them with such a blend and no colour, for sources whose every
// pixel has alpha 255 or 0: each pixel is the source's where its alpha is 255.
void SelectRows(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
                std::ptrdiff_t sourceStep, int count, int rows, bool reversed);

// True when blending a source pixel of this alpha gives a result that does not depend on the
// target's pixel (with blending off, whatever the alpha).
bool ReplacesTarget(const States& states, std::uint32_t alpha);

// True when blending a source pixel of this alpha leaves the target's pixel as it was.
bool KeepsTarget(const States& states, std::uint32_t alpha);

// One pixel of the texture stage: colour and alpha operations on the texel and the diffuse.
std::uint32_t Combine(std::uint32_t texel, std::uint32_t diffuse, const States& states);

// True when the stage is texel x diffuse for colour and alpha alike.
bool StageIsModulate(const States& states);

}  // namespace platform::d3d9::raster
