/*
 * Blends, copies, fills and tints runs of ARGB pixels in a target. The blend states are first
 * reduced to a Kernel, and BlendRowsFor turns that kernel, the tint and the reading direction into
 * template arguments, so the inner loops do not test them. The loops work on eight, four or one
 * pixel at a time with the same rounding, so the width chosen does not show in the picture. State
 * combinations without a kernel of their own go through BlendPixel. Separately, Combine works out
 * the texture stage for one pixel, and StageIsModulate tells when that is a plain product the
 * tinted runs can stand in for.
 */
#include "d3d9/raster_spans.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__)
#include <immintrin.h>
// Compiles the eight-pixel code in. Whether it runs is settled by kHasAvx2, so a call to one of
// those functions has to stay behind that test: a processor without AVX2 cannot execute them.
#define RASTER_AVX2 1
#endif

namespace platform::d3d9::raster {
namespace {

std::uint32_t Channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

// The blend factor of one channel (shift 24 is alpha).
std::uint32_t Factor(DWORD blend, std::uint32_t src, std::uint32_t dst, int shift) {
    std::uint32_t srcAlpha = src >> 24, dstAlpha = dst >> 24;
    switch (blend) {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_ONE:
            return 255;
        case D3DBLEND_SRCCOLOR:
            return Channel(src, shift);
        case D3DBLEND_INVSRCCOLOR:
            return 255 - Channel(src, shift);
        case D3DBLEND_SRCALPHA:
            return srcAlpha;
        case D3DBLEND_INVSRCALPHA:
            return 255 - srcAlpha;
        case D3DBLEND_DESTALPHA:
            return dstAlpha;
        case D3DBLEND_INVDESTALPHA:
            return 255 - dstAlpha;
        case D3DBLEND_DESTCOLOR:
            return Channel(dst, shift);
        case D3DBLEND_INVDESTCOLOR:
            return 255 - Channel(dst, shift);
        default:
            return blend == D3DBLEND_ONE ? 255 : 0;
    }
}

// Reads the factors and the operation but not s.blend, so blending must be on when this is called.
// Alpha is blended like the colours. With SRCALPHA and INVSRCALPHA, 0x80FF0000 over 0xFF0000FF
// gives red 128, blue 127 and alpha 64 + 127 = 191, that is 0xBF80007F.
std::uint32_t BlendPixel(std::uint32_t src, std::uint32_t dst, const States& s) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t a = Mul255(Channel(src, shift), Factor(s.srcBlend, src, dst, shift));
        std::uint32_t b = Mul255(Channel(dst, shift), Factor(s.destBlend, src, dst, shift));
        int value;
        switch (s.blendOp) {
            case D3DBLENDOP_SUBTRACT:
                value = static_cast<int>(a) - static_cast<int>(b);
                break;
            case D3DBLENDOP_REVSUBTRACT:
                value = static_cast<int>(b) - static_cast<int>(a);
                break;
            // MIN and MAX compare the channels as they are; the factors play no part in them.
            case D3DBLENDOP_MIN:
                value = static_cast<int>(std::min(Channel(src, shift), Channel(dst, shift)));
                break;
            case D3DBLENDOP_MAX:
                value = static_cast<int>(std::max(Channel(src, shift), Channel(dst, shift)));
                break;
            default:
                value = static_cast<int>(a + b);
                break;
        }
        // A sum can pass 255 and a difference can fall below 0. Without the clamp the extra bits
        // would spill into the neighbouring channels.
        out |= static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << shift;
    }
    return out;
}

// Multiplying by 255 gives the channel back exactly, so white leaves a pixel unchanged. That is
// why the callers may skip the tint for 0xFFFFFFFF.
std::uint32_t ModulatePixel(std::uint32_t a, std::uint32_t b) {
    return Mul255(a & 0xFF, b & 0xFF) | Mul255((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8 |
           Mul255((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16 | Mul255(a >> 24, b >> 24) << 24;
}

// What a blend comes down to, channel by channel: Copy is the source; Alpha is source x alpha +
// target x (255 - alpha); Add is source x alpha + target; Inverse is target x (255 - source).
// Generic stands for the rest and is worked out from the states for each pixel.
enum class Kernel { Copy, Alpha, Add, Inverse, Generic };

// The order matters: with blending off the factors and the operation must not be looked at, and
// the factor pairs below mean what their kernels do only when the operation is ADD.
[[gnu::always_inline]] inline Kernel KernelFor(const States& s) {
    if (!s.blend) return Kernel::Copy;
    if (s.blendOp != D3DBLENDOP_ADD) return Kernel::Generic;
    // One times the source plus zero times the target is the source exactly, so this pair is a
    // copy even with blending on.
    if (s.srcBlend == D3DBLEND_ONE && s.destBlend == D3DBLEND_ZERO) return Kernel::Copy;
    if (s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA)
        return Kernel::Alpha;
    if (s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_ONE) return Kernel::Add;
    if (s.srcBlend == D3DBLEND_ZERO && s.destBlend == D3DBLEND_INVSRCCOLOR) return Kernel::Inverse;
    return Kernel::Generic;
}

#if defined(__SSE2__)
// Rounded a*b/255 on eight 16-bit lanes holding 8-bit values.
// (t + (t >> 8)) >> 8 is (t * 257) >> 16 for every t up to 255 * 255 + 128: one multiply
// in place of two shifts and an add.
inline __m128i Mul255x8(__m128i a, __m128i b) {
    // The largest value here is 255 * 255 + 128 = 65153, which fits 16 bits only as unsigned, so
    // the high multiply below must be the unsigned one. For 200 and 100, t is 20128, and 20128 *
    // 257 >> 16 is 78.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Repeats each pixel's alpha over its four lanes. A pixel lies in memory as blue, green, red,
// alpha, so alpha is lane 3 of its group of four, and 0xFF picks lane 3 four times.
inline __m128i AlphaLanes(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// Four pixels of one kernel; the scalar tail below computes the same values.
template <Kernel K>
inline __m128i BlendFour(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    // Bytes are widened to 16 bits so that products fit: the Lo registers hold pixels 0 and 1, the
    // Hi ones pixels 2 and 3, and the pack at the end puts them back in that order.
    __m128i sLo = _mm_unpacklo_epi8(src, zero), sHi = _mm_unpackhi_epi8(src, zero);
    __m128i dLo = _mm_unpacklo_epi8(dst, zero), dHi = _mm_unpackhi_epi8(dst, zero);
    __m128i lo, hi;
    if constexpr (K == Kernel::Alpha) {
        __m128i aLo = AlphaLanes(sLo), aHi = AlphaLanes(sHi);
        lo = _mm_add_epi16(Mul255x8(sLo, aLo), Mul255x8(dLo, _mm_sub_epi16(full, aLo)));
        hi = _mm_add_epi16(Mul255x8(sHi, aHi), Mul255x8(dHi, _mm_sub_epi16(full, aHi)));
    } else if constexpr (K == Kernel::Add) {
        lo = _mm_add_epi16(Mul255x8(sLo, AlphaLanes(sLo)), dLo);
        hi = _mm_add_epi16(Mul255x8(sHi, AlphaLanes(sHi)), dHi);
    } else {
        // This branch is Inverse. FourPixels has returned before this point for Copy, and Generic
        // does not come here.
        lo = Mul255x8(dLo, _mm_sub_epi16(full, sLo));
        hi = Mul255x8(dHi, _mm_sub_epi16(full, sHi));
    }
    // The pack saturates, which is the clamp to 255: an added 200 + 100 = 300 comes out as 255.
    // The sums stay below 32768, so the pack's signed reading of the lanes does no harm.
    return _mm_packus_epi16(lo, hi);
}
#endif

// The one-pixel form of BlendFour, for builds without SSE2. K must be Alpha, Add or Inverse:
// another kernel would fall into the Inverse formula, so BlendRowsOf deals with Copy before
// calling.
template <Kernel K>
std::uint32_t BlendOne(std::uint32_t src, std::uint32_t dst) {
    std::uint32_t out = 0;
    std::uint32_t alpha = src >> 24;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t s = Channel(src, shift), d = Channel(dst, shift), value;
        if constexpr (K == Kernel::Alpha)
            value = Mul255(s, alpha) + Mul255(d, 255 - alpha);
        else if constexpr (K == Kernel::Add)
            value = Mul255(s, alpha) + d;
        else
            value = Mul255(d, 255 - s);
        out |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Four pixels of a run: `source` blended into `target` (each first multiplied by the tint when
// Tint is set).
template <Kernel K, bool Tint>
class FourPixels {
public:
    explicit FourPixels(std::uint32_t color)
        : tint_(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), _mm_setzero_si128())) {
        // White texels tinted are the tint itself, whose share of the blend is the same for
        // every pixel (a coloured overlay over a white mask): only the target's share is left.
        const __m128i tintWide = _mm_unpacklo_epi64(tint_, tint_);
        // For the colour 0x80FF0000 the alpha is 128: the tint's share is then red 128 and alpha
        // 64, and the target keeps 127 of 255. Inverse does not scale by alpha, so its share stays
        // zero and is not read.
        const __m128i tintAlpha = AlphaLanes(tintWide);
        tintShare_ = K == Kernel::Alpha || K == Kernel::Add ? Mul255x8(tintWide, tintAlpha)
                                                            : _mm_setzero_si128();
        targetShare_ = _mm_sub_epi16(_mm_set1_epi16(255), tintAlpha);
    }

    [[gnu::always_inline]] void operator()(std::uint32_t* target,
                                           const std::uint32_t* source) const {
        (*this)(target, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
    }

    // The tests run from the cheapest outcome to the dearest, and each shortcut gives the value
    // the full blend would give. Both loads and stores of the target are unaligned, so a run may
    // start at any pixel.
    [[gnu::always_inline]] void operator()(std::uint32_t* target, __m128i src) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        auto* out = reinterpret_cast<__m128i*>(target);
        if constexpr (Tint && (K == Kernel::Alpha || K == Kernel::Add)) {
            // Looks at the texels before the tint, since white times the tint is the tint. One
            // texel that is not white sends all four down the general way.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, _mm_set1_epi32(-1))) == 0xFFFF) {
                __m128i dst = _mm_loadu_si128(out);
                __m128i dLo = _mm_unpacklo_epi8(dst, zero), dHi = _mm_unpackhi_epi8(dst, zero);
                // Add leaves the target's part whole, so only Alpha scales it here.
                if constexpr (K == Kernel::Alpha) {
                    dLo = Mul255x8(dLo, targetShare_);
                    dHi = Mul255x8(dHi, targetShare_);
                }
                _mm_storeu_si128(out, _mm_packus_epi16(_mm_add_epi16(tintShare_, dLo),
                                                       _mm_add_epi16(tintShare_, dHi)));
                return;
            }
        }
        // The tint goes in before the alpha tests below because it changes alpha too: an opaque
        // texel under a half-clear tint is no longer opaque.
        if constexpr (Tint) {
            __m128i lo = Mul255x8(_mm_unpacklo_epi8(src, zero), tint_);
            __m128i hi = Mul255x8(_mm_unpackhi_epi8(src, zero), tint_);
            src = _mm_packus_epi16(lo, hi);
        }
        if constexpr (K == Kernel::Copy) {
            _mm_storeu_si128(out, src);
            return;
        }
        __m128i alpha = _mm_and_si128(src, alphaMask);
        __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        // The mask has four bits a pixel: 0x000F means only the first pixel is clear, 0xFFFF means
        // all four are. Inverse makes no use of it, because there a source with zero alpha still
        // darkens the target through its colours.
        int clearMask = _mm_movemask_epi8(clear);
        // Fully transparent sources change nothing.
        if constexpr (K == Kernel::Add || K == Kernel::Alpha)
            if (clearMask == 0xFFFF) return;
        if constexpr (K == Kernel::Alpha) {
            // Fully opaque sources replace the target and fully transparent ones keep it, so
            // four pixels that are each one or the other (keyed sprites) are a selection.
            __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
            int opaqueMask = _mm_movemask_epi8(opaque);
            if (opaqueMask == 0xFFFF) {
                _mm_storeu_si128(out, src);
                return;
            }
            // Each pixel is opaque or clear here, so the opaque mask alone decides: all ones take
            // the source, all zeros keep the target.
            if ((opaqueMask | clearMask) == 0xFFFF) {
                __m128i dst = _mm_loadu_si128(out);
                _mm_storeu_si128(
                    out, _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, dst)));
                return;
            }
        }
        _mm_storeu_si128(out, BlendFour<K>(src, _mm_loadu_si128(out)));
    }

private:
    __m128i tint_, tintShare_, targetShare_;
};
#endif

// Blends a run; with Tint each source pixel is first multiplied by `color` (the stage's
// modulate with a constant vertex colour), in registers. Reversed runs read the source
// backwards from `source` (a mirrored sprite's row).
#if defined(RASTER_AVX2)
// The same steps eight pixels at a time, for processors with AVX2 (chosen when the program
// runs). Each 128-bit half does what FourPixels does, so every pixel comes out the same.
#define AVX2_FUNCTION __attribute__((target("avx2")))

AVX2_FUNCTION inline __m256i Mul255x16(__m256i a, __m256i b) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

AVX2_FUNCTION inline __m256i AlphaLanes16(__m256i wide) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// Unpacking works inside each 128-bit half, so the Lo registers hold pixels 0, 1, 4 and 5 and the
// Hi ones 2, 3, 6 and 7. The pack works by halves as well and so restores the order; replacing
// just one of the two would shuffle the pixels.
template <Kernel K>
AVX2_FUNCTION inline __m256i BlendEight(__m256i src, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    __m256i sLo = _mm256_unpacklo_epi8(src, zero), sHi = _mm256_unpackhi_epi8(src, zero);
    __m256i dLo = _mm256_unpacklo_epi8(dst, zero), dHi = _mm256_unpackhi_epi8(dst, zero);
    __m256i lo, hi;
    if constexpr (K == Kernel::Alpha) {
        __m256i aLo = AlphaLanes16(sLo), aHi = AlphaLanes16(sHi);
        lo = _mm256_add_epi16(Mul255x16(sLo, aLo), Mul255x16(dLo, _mm256_sub_epi16(full, aLo)));
        hi = _mm256_add_epi16(Mul255x16(sHi, aHi), Mul255x16(dHi, _mm256_sub_epi16(full, aHi)));
    } else if constexpr (K == Kernel::Add) {
        lo = _mm256_add_epi16(Mul255x16(sLo, AlphaLanes16(sLo)), dLo);
        hi = _mm256_add_epi16(Mul255x16(sHi, AlphaLanes16(sHi)), dHi);
    } else {
        lo = Mul255x16(dLo, _mm256_sub_epi16(full, sLo));
        hi = Mul255x16(dHi, _mm256_sub_epi16(full, sHi));
    }
    return _mm256_packus_epi16(lo, hi);
}

template <Kernel K, bool Tint>
class EightPixels {
public:
    AVX2_FUNCTION explicit EightPixels(std::uint32_t color) {
        // The colour fills both halves, four copies in all, so the same register serves the Lo and
        // the Hi pixels.
        tint_ = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)),
                                     _mm256_setzero_si256());
        const __m256i tintAlpha = AlphaLanes16(tint_);
        tintShare_ = K == Kernel::Alpha || K == Kernel::Add ? Mul255x16(tint_, tintAlpha)
                                                            : _mm256_setzero_si256();
        targetShare_ = _mm256_sub_epi16(_mm256_set1_epi16(255), tintAlpha);
    }

    AVX2_FUNCTION void operator()(std::uint32_t* target, __m256i src) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        auto* out = reinterpret_cast<__m256i*>(target);
        if constexpr (Tint && (K == Kernel::Alpha || K == Kernel::Add)) {
            // The mask now has 32 bits, four a pixel, so all of them set reads as -1 in an int.
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(src, _mm256_set1_epi32(-1))) == -1) {
                __m256i dst = _mm256_loadu_si256(out);
                __m256i dLo = _mm256_unpacklo_epi8(dst, zero),
                        dHi = _mm256_unpackhi_epi8(dst, zero);
                if constexpr (K == Kernel::Alpha) {
                    dLo = Mul255x16(dLo, targetShare_);
                    dHi = Mul255x16(dHi, targetShare_);
                }
                _mm256_storeu_si256(out, _mm256_packus_epi16(_mm256_add_epi16(tintShare_, dLo),
                                                             _mm256_add_epi16(tintShare_, dHi)));
                return;
            }
        }
        if constexpr (Tint) {
            __m256i lo = Mul255x16(_mm256_unpacklo_epi8(src, zero), tint_);
            __m256i hi = Mul255x16(_mm256_unpackhi_epi8(src, zero), tint_);
            src = _mm256_packus_epi16(lo, hi);
        }
        if constexpr (K == Kernel::Copy) {
            _mm256_storeu_si256(out, src);
            return;
        }
        __m256i alpha = _mm256_and_si256(src, alphaMask);
        __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        int clearMask = _mm256_movemask_epi8(clear);
        if constexpr (K == Kernel::Add || K == Kernel::Alpha)
            if (clearMask == -1) return;
        if constexpr (K == Kernel::Alpha) {
            __m256i opaque = _mm256_cmpeq_epi32(alpha, alphaMask);
            int opaqueMask = _mm256_movemask_epi8(opaque);
            if (opaqueMask == -1) {
                _mm256_storeu_si256(out, src);
                return;
            }
            if ((opaqueMask | clearMask) == -1) {
                // The byte blend goes by the top bit of each mask byte. The compare has made whole
                // pixels ones or zeros, so no pixel is split.
                _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_loadu_si256(out), src, opaque));
                return;
            }
        }
        _mm256_storeu_si256(out, BlendEight<K>(src, _mm256_loadu_si256(out)));
    }

private:
    __m256i tint_, tintShare_, targetShare_;
};

// Eight pixels of one colour at a time; returns how many pixels it did.
template <Kernel K>
AVX2_FUNCTION int BlendColorEights(std::uint32_t* target, int count, std::uint32_t color) {
    // The source is white texels, so the tint must be on: it is what brings the colour in. Alpha
    // and Add take the white shortcut, while Inverse multiplies white by the tint. Up to seven
    // pixels are left for the caller.
    const EightPixels<K, true> eight(color);
    int i = 0;
    for (; i + 8 <= count; i += 8) eight(target + i, _mm256_set1_epi32(-1));
    return i;
}

// Sets whole groups of eight pixels, from the first on a 32-byte line; returns how many
// pixels it set.
AVX2_FUNCTION std::size_t FillEights(std::uint32_t* pixels, std::size_t count,
                                     std::uint32_t color) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(color));
    std::size_t i = 0;
    // The stores below need addresses on a multiple of 32 and fault otherwise, so single pixels
    // lead up to one. If the address is 12 past such a line, five pixels are set here; seven is
    // the most.
    for (; i < count && reinterpret_cast<std::uintptr_t>(pixels + i) % 32 != 0; ++i)
        pixels[i] = color;
    for (; i + 32 <= count; i += 32) {
        auto* out = reinterpret_cast<__m256i*>(pixels + i);
        _mm256_store_si256(out, eight);
        _mm256_store_si256(out + 1, eight);
        _mm256_store_si256(out + 2, eight);
        _mm256_store_si256(out + 3, eight);
    }
    for (; i + 8 <= count; i += 8)
        _mm256_store_si256(reinterpret_cast<__m256i*>(pixels + i), eight);
    // As the aligned start shifts the groups, the result need not be a multiple of eight. Up to
    // seven pixels are left for the caller.
    return i;
}

// Copies rows of at least eight pixels; the last eight of a row are copied again where the
// groups of eight do not end on the row's end (the source and target lie apart).
AVX2_FUNCTION void CopyRowsAvx2(std::uint32_t* target, std::ptrdiff_t targetStride,
                                const std::uint32_t* source, std::ptrdiff_t sourceStep, int count,
                                int rows) {
    for (int row = 0; row < rows; ++row, target += targetStride, source += sourceStep) {
        int i = 0;
        for (; i + 32 <= count; i += 32) {
            const auto* from = reinterpret_cast<const __m256i*>(source + i);
            auto* to = reinterpret_cast<__m256i*>(target + i);
            const __m256i a = _mm256_loadu_si256(from), b = _mm256_loadu_si256(from + 1);
            const __m256i c = _mm256_loadu_si256(from + 2), d = _mm256_loadu_si256(from + 3);
            _mm256_storeu_si256(to, a);
            _mm256_storeu_si256(to + 1, b);
            _mm256_storeu_si256(to + 2, c);
            _mm256_storeu_si256(to + 3, d);
        }
        for (; i + 8 <= count; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)));
        // For 13 pixels the groups cover 0 to 7, and this copies 5 to 12. With fewer than eight
        // pixels it would reach in front of the row, hence the callers' test for count >= 8.
        if (i < count)
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(target + count - 8),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + count - 8)));
    }
}

// Looked up once, when the library loads, rather than on every run.
const bool kHasAvx2 = [] {
    // Fills in the processor data that the query below reads. Until this initialiser has run the
    // constant is zero, so an earlier call takes the four-pixel way and gets the same picture.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// A rectangle of runs: row r of the target starts r * targetStride pixels after `target`,
// and its source r * sourceStep pixels after `source` (read backwards from there when
// reversed).
struct Rows {
    // Strides and steps are counted in pixels, not bytes, and are signed, so a source may also be
    // walked upwards. When reversed, `source` is the texel for the row's first target pixel, and
    // the reading goes down in address from there.
    std::uint32_t* target;
    std::ptrdiff_t targetStride;
    const std::uint32_t* source;
    std::ptrdiff_t sourceStep;
    int count;
    int rows;
};

// Rows of a sheet lie far apart: the ends of the next row are asked for while this one
// blends (the memory's own prefetcher follows a run once it has started).
template <bool Reversed>
[[gnu::always_inline]] inline void PrefetchNextRow(const Rows& r, const std::uint32_t* source) {
    // The callers ask only while another row follows, so this does not point beyond the last one.
    // A reversed row's far end lies count - 1 pixels before its start.
    const std::uint32_t* next = source + r.sourceStep;
    __builtin_prefetch(next);
    __builtin_prefetch(Reversed ? next - (r.count - 1) : next + (r.count - 1));
}

#if defined(__SSE2__)
// The pixels of a run from `i` on, four at a time.
template <Kernel K, bool Tint, bool Reversed>
[[gnu::always_inline]] inline void BlendFours(const FourPixels<K, Tint>& four,
                                              std::uint32_t* target, const std::uint32_t* source,
                                              int i, int count) {
    for (; i + 4 <= count; i += 4) {
        if constexpr (Reversed) {
            // Target pixel i takes source[-i], so the four wanted end at source - i and the load
            // starts three before it. The shuffle then turns them round: for i = 0 it loads
            // source[-3] to source[0] and hands them over from source[0] down.
            __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source - i - 3));
            four(target + i, _mm_shuffle_epi32(src, _MM_SHUFFLE(0, 1, 2, 3)));
        } else {
            four(target + i, source + i);
        }
    }
    if (i < count) {
        // The last one to three pixels go through the same four-pixel step, padded with
        // transparent black that nobody sees.
        int left = count - i;
        alignas(16) std::uint32_t src[4] = {0, 0, 0, 0}, dst[4] = {0, 0, 0, 0};
        // Only the pixels that belong to the run are read, and only those are written back, so
        // nothing beyond either end is touched. The clear padding also counts as clear in the
        // Alpha kernel's selection test, so an opaque remainder can still take that shortcut.
        for (int k = 0; k < left; ++k) src[k] = Reversed ? source[-(i + k)] : source[i + k];
        std::memcpy(dst, target + i, static_cast<size_t>(left) * 4);
        four(dst, src);
        std::memcpy(target + i, dst, static_cast<size_t>(left) * 4);
    }
}
#endif

#if defined(RASTER_AVX2)
// Eight pixels of a selection: the source's where its alpha's top bit is set.
AVX2_FUNCTION inline void SelectEight(std::uint32_t* target, __m256i source) {
    // The float blend looks at the sign bit of each 32-bit lane, which is the top bit of alpha:
    // 127 keeps the target and 128 takes the source. The casts do no arithmetic, so the pixels'
    // bits pass through unchanged.
    auto* out = reinterpret_cast<float*>(target);
    const __m256 chosen = _mm256_castsi256_ps(source);
    _mm256_storeu_ps(out, _mm256_blendv_ps(_mm256_loadu_ps(out), chosen, chosen));
}

template <bool Reversed>
AVX2_FUNCTION inline __m256i LoadEight(const std::uint32_t* source, int i) {
    if constexpr (Reversed) {
        const __m256i backwards = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
        // The eight texels end at source - i, so the load starts seven before it. The permute
        // crosses the 128-bit halves, which a shuffle by halves could not do, and puts source[-i]
        // first.
        return _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source - i - 7)), backwards);
    } else {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    }
}

// Rows of at least eight pixels; where the groups of eight do not end on a row's end, its
// last eight are selected again, which changes nothing more.
template <bool Reversed>
AVX2_FUNCTION void SelectRowsAvx2(const Rows& r) {
    std::uint32_t* target = r.target;
    const std::uint32_t* source = r.source;
    const int count = r.count;
    for (int row = 0; row < r.rows; ++row, target += r.targetStride, source += r.sourceStep) {
        if (row + 1 < r.rows) PrefetchNextRow<Reversed>(r, source);
        int i = 0;
        for (; i + 8 <= count; i += 8) SelectEight(target + i, LoadEight<Reversed>(source, i));
        // For 13 pixels this selects 5 to 12 after 0 to 7. Reversed, it reads source[-12] to
        // source[-5], so it stays inside the row.
        if (i < count) SelectEight(target + count - 8, LoadEight<Reversed>(source, count - 8));
    }
}

// The kernel's constants are worked out once for all rows.
template <Kernel K, bool Tint, bool Reversed>
AVX2_FUNCTION void BlendRowsAvx2(const Rows& r, std::uint32_t color) {
    const EightPixels<K, Tint> eight(color);
    const FourPixels<K, Tint> four(color);
    const __m256i backwards = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    std::uint32_t* target = r.target;
    const std::uint32_t* source = r.source;
    for (int row = 0; row < r.rows; ++row, target += r.targetStride, source += r.sourceStep) {
        if (row + 1 < r.rows) PrefetchNextRow<Reversed>(r, source);
        int i = 0;
        for (; i + 8 <= r.count; i += 8) {
            if constexpr (Reversed) {
                __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source - i - 7));
                eight(target + i, _mm256_permutevar8x32_epi32(src, backwards));
            } else {
                eight(target + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)));
            }
        }
        // The remainder must not be done by stepping back over pixels already drawn, as the copy
        // and the selection do: a blend applied twice gives another result. For 13 pixels, eight
        // are done above, then four, then one with padding.
        if (i < r.count) BlendFours<K, Tint, Reversed>(four, target, source, i, r.count);
    }
}
#endif

// Chooses the width for a whole rectangle. Rows shorter than eight pixels go straight to the
// four-pixel way, since the eight-pixel loop would find nothing to do in them.
template <Kernel K, bool Tint, bool Reversed>
void BlendRowsOf(const Rows& r, std::uint32_t color) {
#if defined(RASTER_AVX2)
    if (r.count >= 8 && kHasAvx2) {
        BlendRowsAvx2<K, Tint, Reversed>(r, color);
        return;
    }
#endif
    std::uint32_t* target = r.target;
    const std::uint32_t* source = r.source;
#if defined(__SSE2__)
    const FourPixels<K, Tint> four(color);
    for (int row = 0; row < r.rows; ++row, target += r.targetStride, source += r.sourceStep) {
        if (row + 1 < r.rows) PrefetchNextRow<Reversed>(r, source);
        BlendFours<K, Tint, Reversed>(four, target, source, 0, r.count);
    }
#else
    for (int row = 0; row < r.rows; ++row, target += r.targetStride, source += r.sourceStep) {
        for (int i = 0; i < r.count; ++i) {
            std::uint32_t texel = Reversed ? source[-i] : source[i];
            std::uint32_t src = Tint ? ModulatePixel(texel, color) : texel;
            if constexpr (K == Kernel::Copy)
                target[i] = src;
            else
                target[i] = BlendOne<K>(src, target[i]);
        }
    }
#endif
}

// Turns the run-time colour into the Tint argument. A white tint changes nothing, so the version
// without the multiplication gives the same pixels.
template <Kernel K, bool Reversed>
void BlendRowsTinted(const Rows& r, std::uint32_t color) {
    if (color == 0xFFFFFFFFu)
        BlendRowsOf<K, false, Reversed>(r, color);
    else
        BlendRowsOf<K, true, Reversed>(r, color);
}

template <bool Reversed>
void BlendRowsFor(const Rows& r, const States& states, std::uint32_t color) {
    // Must come before the copies below: a negative count cast to size_t would become a huge
    // length.
    if (r.count <= 0 || r.rows <= 0) return;
    switch (KernelFor(states)) {
        case Kernel::Copy:
            // A memcpy serves only when the texels go over as they are and in order; a tint or a
            // mirrored row needs the per-pixel steps.
            if (color == 0xFFFFFFFFu && !Reversed) {
                for (int row = 0; row < r.rows; ++row)
                    std::memcpy(r.target + row * r.targetStride, r.source + row * r.sourceStep,
                                static_cast<size_t>(r.count) * 4);
            } else {
                BlendRowsTinted<Kernel::Copy, Reversed>(r, color);
            }
            return;
        case Kernel::Alpha:
            BlendRowsTinted<Kernel::Alpha, Reversed>(r, color);
            return;
        case Kernel::Add:
            BlendRowsTinted<Kernel::Add, Reversed>(r, color);
            return;
        case Kernel::Inverse:
            BlendRowsTinted<Kernel::Inverse, Reversed>(r, color);
            return;
        case Kernel::Generic:
            for (int row = 0; row < r.rows; ++row) {
                std::uint32_t* target = r.target + row * r.targetStride;
                const std::uint32_t* source = r.source + row * r.sourceStep;
                for (int i = 0; i < r.count; ++i) {
                    std::uint32_t texel = Reversed ? source[-i] : source[i];
                    // The texel is tinted first, then blended with the pixel already in the
                    // target, as the other kernels do.
                    target[i] = BlendPixel(ModulatePixel(texel, color), target[i], states);
                }
            }
            return;
    }
}

}  // namespace

// The loops share i, so each narrower one takes up where the wider one stopped. Filling 70 pixels
// without AVX2 sets 64 in sixteens, 4 in a group of four and 2 singly.
void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t color) {
    size_t i = 0;
#if defined(RASTER_AVX2)
    if (count >= 64 && kHasAvx2) i = FillEights(pixels, count, color);
#endif
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    for (; i + 16 <= count; i += 16) {
        auto* out = reinterpret_cast<__m128i*>(pixels + i);
        _mm_storeu_si128(out, four);
        _mm_storeu_si128(out + 1, four);
        _mm_storeu_si128(out + 2, four);
        _mm_storeu_si128(out + 3, four);
    }
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
#endif
    for (; i < count; ++i) pixels[i] = color;
}

// Multiplies in place, alpha included, without touching any target. A white colour returns at once
// because the product would be the same pixels.
void ModulateSpan(std::uint32_t* pixels, int count, std::uint32_t color) {
    if (color == 0xFFFFFFFFu) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    for (; i + 4 <= count; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        __m128i lo = Mul255x8(_mm_unpacklo_epi8(p, zero), c);
        __m128i hi = Mul255x8(_mm_unpackhi_epi8(p, zero), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) pixels[i] = ModulatePixel(pixels[i], color);
}

// A single row, so the stride and the step are not used to reach another and can be 0.
void BlendSpan(std::uint32_t* target, const std::uint32_t* source, int count, const States& states,
               std::uint32_t color) {
    BlendRowsFor<false>(Rows{target, 0, source, 0, count, 1}, states, color);
}

// `last` is the texel for target[0]; the run goes on with last[-1], last[-2] and so down to
// last[-(count - 1)], all of which must lie in the source.
void BlendSpanReversed(std::uint32_t* target, const std::uint32_t* last, int count,
                       const States& states, std::uint32_t color) {
    BlendRowsFor<true>(Rows{target, 0, last, 0, count, 1}, states, color);
}

void BlendRows(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
               std::ptrdiff_t sourceStep, int count, int rows, const States& states,
               std::uint32_t color, bool reversed) {
    const Rows r{target, targetStride, source, sourceStep, count, rows};
    if (reversed)
        BlendRowsFor<true>(r, states, color);
    else
        BlendRowsFor<false>(r, states, color);
}

// Takes no blend states: the tinted texels replace the target whatever they hold, so it stands in
// for a blend only where every source pixel would replace the target.
void CopyRows(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
              std::ptrdiff_t sourceStep, int count, int rows, std::uint32_t color, bool reversed) {
    const Rows r{target, targetStride, source, sourceStep, count, rows};
    if (count <= 0 || rows <= 0) return;
    if (color == 0xFFFFFFFFu && !reversed) {
#if defined(RASTER_AVX2)
        // The eight-pixel copy finishes a row by stepping back to its last eight, so shorter rows
        // must take the memcpy below.
        if (count >= 8 && kHasAvx2) {
            CopyRowsAvx2(target, targetStride, source, sourceStep, count, rows);
            return;
        }
#endif
        for (int row = 0; row < rows; ++row)
            std::memcpy(target + row * targetStride, source + row * sourceStep,
                        static_cast<size_t>(count) * 4);
    } else if (reversed) {
        BlendRowsTinted<Kernel::Copy, true>(r, color);
    } else {
        BlendRowsTinted<Kernel::Copy, false>(r, color);
    }
}

// Tells whether SelectRows may stand in for blending. That also needs texels whose alpha is 0 or
// 255, since a selection cannot mix, and no tint, since SelectRows takes no colour.
bool SelectsByAlpha(const States& states) {
    return KernelFor(states) == Kernel::Alpha;
}

void SelectRows(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
                std::ptrdiff_t sourceStep, int count, int rows, bool reversed) {
    if (count <= 0 || rows <= 0) return;
    const Rows r{target, targetStride, source, sourceStep, count, rows};
#if defined(RASTER_AVX2)
    if (count >= 8 && kHasAvx2) {
        if (reversed)
            SelectRowsAvx2<true>(r);
        else
            SelectRowsAvx2<false>(r);
        return;
    }
#endif
    for (int row = 0; row < rows; ++row) {
        std::uint32_t* out = target + row * targetStride;
        const std::uint32_t* from = source + row * sourceStep;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t texel = reversed ? from[-i] : from[i];
            // The same test as the eight-pixel way: the top bit of alpha decides, and a texel
            // without it leaves the target as it was.
            if (texel >> 31 != 0) out[i] = texel;
        }
    }
}

// `alpha` is the source's alpha after any tint. The answer errs towards false: Inverse and Generic
// are not examined further, and Add is refused even when opaque because the target still shows in
// the sum.
bool ReplacesTarget(const States& states, std::uint32_t alpha) {
    const Kernel kernel = KernelFor(states);
    return kernel == Kernel::Copy || (kernel == Kernel::Alpha && alpha == 255);
}

// With zero alpha, Alpha keeps all of the target and Add adds nothing. Inverse does not qualify,
// since its result depends on the source's colours and not on its alpha.
bool KeepsTarget(const States& states, std::uint32_t alpha) {
    const Kernel kernel = KernelFor(states);
    return (kernel == Kernel::Alpha || kernel == Kernel::Add) && alpha == 0;
}

// The way without kernels or shortcuts. It applies the factors even if states.blend is off, so the
// caller must see to that case.
void BlendSpanPerPixel(std::uint32_t* target, const std::uint32_t* source, int count,
                       const States& states) {
    for (int i = 0; i < count; ++i) target[i] = BlendPixel(source[i], target[i], states);
}

void BlendColor(std::uint32_t* target, int count, const States& states, std::uint32_t color) {
    if (count <= 0) return;
    Kernel kernel = KernelFor(states);
    std::uint32_t alpha = color >> 24;
    // An opaque colour over alpha blending replaces the target; a clear one (or nothing added)
    // leaves it.
    if (kernel == Kernel::Copy || (kernel == Kernel::Alpha && alpha == 255)) {
        FillPixels(target, static_cast<size_t>(count), color);
        return;
    }
    if ((kernel == Kernel::Alpha || kernel == Kernel::Add) && alpha == 0) return;
#if defined(__SSE2__)
    // White texels tinted by the colour: the blend's share of the colour is worked out once.
    const __m128i white = _mm_set1_epi32(-1);
    // Both arguments are built for one kernel and one colour. `eights` reports how many pixels it
    // did, and the four-pixel step goes on from there, so no pixel is blended twice.
    auto run = [&](auto four, auto eights) {
        int i = 0;
        if (count >= 8 && kHasAvx2) i = eights(target, count, color);
        for (; i + 4 <= count; i += 4) four(target + i, white);
        // Only the remaining one to three pixels are copied out and back. What the step makes of
        // the padding is dropped, so the pixels after the run keep their values.
        if (i < count) {
            int left = count - i;
            alignas(16) std::uint32_t dst[4] = {0, 0, 0, 0};
            std::memcpy(dst, target + i, static_cast<size_t>(left) * 4);
            four(dst, white);
            std::memcpy(target + i, dst, static_cast<size_t>(left) * 4);
        }
    };
    switch (kernel) {
        case Kernel::Alpha:
            run(FourPixels<Kernel::Alpha, true>(color), BlendColorEights<Kernel::Alpha>);
            return;
        case Kernel::Add:
            run(FourPixels<Kernel::Add, true>(color), BlendColorEights<Kernel::Add>);
            return;
        case Kernel::Inverse:
            run(FourPixels<Kernel::Inverse, true>(color), BlendColorEights<Kernel::Inverse>);
            return;
        default:
            break;
    }
#endif
    // Reached by Generic, and by all the kernels still left when SSE2 is not there. The factors
    // can depend on the target, so each pixel is worked out on its own.
    for (int i = 0; i < count; ++i) target[i] = BlendPixel(color, target[i], states);
}

namespace {

// The low four bits name the source; anything that is not the texture reads the diffuse colour.
std::uint32_t Argument(DWORD argument, std::uint32_t texel, std::uint32_t diffuse) {
    // At stage 0 the current colour is the diffuse colour.
    return (argument & 0xF) == D3DTA_TEXTURE ? texel : diffuse;
}

// Works on all four channels and keeps those in the mask, so one function serves both the colour
// and the alpha operation.
std::uint32_t Operate(DWORD op, std::uint32_t a, std::uint32_t b, std::uint32_t diffuse,
                      std::uint32_t mask) {
    std::uint32_t result;
    switch (op) {
        case D3DTOP_SELECTARG1:
            result = a;
            break;
        case D3DTOP_SELECTARG2:
            result = b;
            break;
        case D3DTOP_MODULATE:
            result = ModulatePixel(a, b);
            break;
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X:
        case D3DTOP_ADD: {
            result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint32_t x = Channel(a, shift), y = Channel(b, shift);
                // The scaling comes after the rounding: 200 and 100 give 78, doubled 156, and four
                // times 312, which the line below holds at 255.
                std::uint32_t v = op == D3DTOP_ADD          ? x + y
                                  : op == D3DTOP_MODULATE2X ? 2 * Mul255(x, y)
                                                            : 4 * Mul255(x, y);
                result |= std::min<std::uint32_t>(v, 255) << shift;
            }
            break;
        }
        default:
            result = diffuse;
            break;  // disabled: the stage passes the diffuse on
    }
    return result & mask;
}

}  // namespace

// The two operations are independent and their masks do not overlap, so the results can be joined
// with an or. With both set to modulate, texel 0xFF808080 and diffuse 0x80FF0000 give 0x80800000.
std::uint32_t Combine(std::uint32_t texel, std::uint32_t diffuse, const States& s) {
    std::uint32_t color = Operate(s.colorOp, Argument(s.colorArg1, texel, diffuse),
                                  Argument(s.colorArg2, texel, diffuse), diffuse, 0x00FFFFFFu);
    std::uint32_t alpha = Operate(s.alphaOp, Argument(s.alphaArg1, texel, diffuse),
                                  Argument(s.alphaArg2, texel, diffuse), diffuse, 0xFF000000u);
    return color | alpha;
}

// When this holds, Combine equals ModulatePixel(texel, diffuse), so a constant diffuse can be
// handed to the span functions as their `color`. Any doubt has to end in false, which costs speed
// but not correctness.
bool StageIsModulate(const States& s) {
    auto texture = [](DWORD a) { return (a & 0xF) == D3DTA_TEXTURE; };
    auto diffuse = [](DWORD a) { return (a & 0xF) == D3DTA_DIFFUSE || (a & 0xF) == D3DTA_CURRENT; };
    // The product is the same either way round, so the order of the arguments is free, but there
    // must be one of each: texture times texture does not qualify.
    auto pair = [&](DWORD a, DWORD b) {
        return (texture(a) && diffuse(b)) || (diffuse(a) && texture(b));
    };
    // Only the plain argument selectors (no complement or alpha-replicate bits) qualify.
    return s.colorOp == D3DTOP_MODULATE && s.alphaOp == D3DTOP_MODULATE && s.colorArg1 < 16 &&
           s.colorArg2 < 16 && s.alphaArg1 < 16 && s.alphaArg2 < 16 &&
           pair(s.colorArg1, s.colorArg2) && pair(s.alphaArg1, s.alphaArg2);
}

}  // namespace platform::d3d9::raster
