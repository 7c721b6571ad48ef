#include "engine/backend/sdl/SoftDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SOFTDRAW_AVX2 1
#endif

namespace engine::sdl {

namespace {

#if defined(SOFTDRAW_AVX2)
const bool g_avx2 = __builtin_cpu_supports("avx2");
#endif

// Corners snap to 1/256 of a pixel, so that which pixel centres a triangle holds is decided in
// integers: exactly, and the same for both triangles along an edge they share.
constexpr int kSub = 256;
// Texture coordinates step in 16.16 fixed point.
constexpr int kFrac = 16;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

struct Edge {
    std::int64_t ax, ay, dx, dy;
    bool tie;  // a centre exactly on the edge is inside
    // The columns kept in the row whose centre is at `py` (fixed point).
    void Limit(std::int64_t py, std::int64_t& lo, std::int64_t& hi) const {
        // E(px) = dx * (py - ay) - dy * (px - ax), px = kSub * i + kSub / 2; inside: E > 0, or
        // E == 0 on a tie edge.
        const std::int64_t k = -dy * kSub;
        const std::int64_t m = dx * (py - ay) + dy * (ax - kSub / 2);
        const std::int64_t need = (tie ? 0 : 1) - m;
        if (k > 0) {
            lo = std::max(lo, -FloorDiv(-need, k));
        } else if (k < 0) {
            hi = std::min(hi, FloorDiv(-need, -k));
        } else if (need > 0) {
            lo = INT64_MAX;
        }
    }
};

Edge MakeEdge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    Edge e{ax, ay, bx - ax, by - ay, false};
    // Walked the other way round by a neighbour, an edge gets the opposite answer here.
    e.tie = e.dy > 0 || (e.dy == 0 && e.dx < 0);
    return e;
}

// x * m / 255 rounded, for x, m <= 255.
inline Uint32 Scale(Uint32 x, Uint32 m) {
    x = x * m + 128;
    return (x + (x >> 8)) >> 8;
}

// A texel modulated by a colour (SDL's colour and alpha modulation).
inline Uint32 Modulated(Uint32 p, SDL_Color c) {
    return Scale(p >> 24, c.a) << 24 | Scale((p >> 16) & 255, c.r) << 16 | Scale((p >> 8) & 255, c.g) << 8 |
           Scale(p & 255, c.b);
}

// A run of texels modulated by `color` (`white`: it is white) put into `row`: blended over
// what is there, or replacing it.
inline void PutRun(Uint32* row, Uint32* run, int n, SDL_Color color, bool white, bool blend) {
    if (!white)
        for (int k = 0; k < n; ++k) run[k] = Modulated(run[k], color);
    if (blend)
        BlendSpan(row, run, n, white ? color.a : 255);
    else
        std::copy(run, run + n, row);
}

// Two 8-bit channels at a time (bits 0-7 and 16-23), each x / 255 rounded.
inline Uint32 PairDiv255(Uint32 x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// SDL_BLENDMODE_BLEND of a straight-alpha ARGB pixel `s` of alpha `a` over `d`:
// dst = src * a + dst * (1 - a), and so for the alpha. The four-pixel path below computes
// the same, to the bit.
inline Uint32 Over(Uint32 d, Uint32 s, Uint32 a) {
    const Uint32 ia = 255 - a;
    s |= 0xFF000000u;  // the alpha channel blends as a source of 1
    const Uint32 rb = PairDiv255((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
    const Uint32 ag = PairDiv255(((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia);
    return rb | (ag << 8);
}

#if defined(__SSE2__)
// Over for two pixels whose channels are 16-bit lanes, alphas `a` spread over each one's lanes.
inline __m128i Over16(__m128i d, __m128i s, __m128i a) {
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i x =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
#endif

// The affine map of one texture coordinate over the screen: its fixed-point value at pixel
// (i, j)'s centre is at + i * dx + j * dy, the same wherever a clipped row starts.
struct Plane {
    std::int64_t at, dx, dy;
};

Plane MakePlane(const double x[3], const double y[3], const double q[3], double det) {
    const double gx = ((q[1] - q[0]) * (y[2] - y[0]) - (q[2] - q[0]) * (y[1] - y[0])) / det;
    const double gy = ((q[2] - q[0]) * (x[1] - x[0]) - (q[1] - q[0]) * (x[2] - x[0])) / det;
    const double at = q[0] + gx * (0.5 - x[0]) + gy * (0.5 - y[0]);
    constexpr double kOne = 1 << kFrac;
    return {std::llround(at * kOne), std::llround(gx * kOne), std::llround(gy * kOne)};
}

inline Uint32 Texel(const RasterSource& tex, int s, int t) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(tex.pixels) +
                                           static_cast<std::ptrdiff_t>(t) * tex.pitch)[s];
}

#if defined(SOFTDRAW_AVX2)
// The texels of `n` pixels whose coordinates all lie inside the texture, eight at a time;
// returns how many it took (a multiple of eight, or none where the steps are too long).
__attribute__((target("avx2"))) int GatherAvx2(Uint32* out, int n, std::int64_t u, std::int64_t v,
                                               std::int64_t du, std::int64_t dv, const RasterSource& tex) {
    constexpr std::int64_t kMost = std::int64_t{1} << 27;  // eight steps stay within 32 bits
    if (du <= -kMost || du >= kMost || dv <= -kMost || dv >= kMost) return 0;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(du))));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i du8 = _mm256_set1_epi32(static_cast<int>(du * 8)),
                  dv8 = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i stride = _mm256_set1_epi32(tex.pitch / 4);
    const auto* base = static_cast<const int*>(tex.pixels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vv, kFrac), stride),
                                            _mm256_srli_epi32(uu, kFrac));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_i32gather_epi32(base, at, 4));
        uu = _mm256_add_epi32(uu, du8);
        vv = _mm256_add_epi32(vv, dv8);
    }
    return i;
}
#endif

// The texels of `n` pixels from (u, v) on, each coordinate clamped into the texture where
// `clamp`.
void Gather(Uint32* out, int n, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
            const RasterSource& tex, bool clamp) {
    int i = 0;
    if (clamp) {
        for (; i < n; ++i, u += du, v += dv)
            out[i] = Texel(tex, static_cast<int>(std::clamp<std::int64_t>(u >> kFrac, 0, tex.w - 1)),
                           static_cast<int>(std::clamp<std::int64_t>(v >> kFrac, 0, tex.h - 1)));
        return;
    }
#if defined(SOFTDRAW_AVX2)
    if (g_avx2 && n >= 8) {
        i = GatherAvx2(out, n, u, v, du, dv, tex);
        u += i * du, v += i * dv;
    }
#endif
    for (; i < n; ++i, u += du, v += dv)
        out[i] = Texel(tex, static_cast<int>(u >> kFrac), static_cast<int>(v >> kFrac));
}

// Pixels x0..x1 of a row, the first at texture coordinates (u, v), each next one (du, dv) on.
void Span(Uint32* row, int x0, int x1, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
          const RasterSource& tex, SDL_Color c, bool white) {
    // The coordinates change linearly along the span, so those inside the texture are one run
    // [in0, in1]: only the pixels on either side of it need clamping.
    const std::int64_t maxU = (static_cast<std::int64_t>(tex.w) << kFrac) - 1,
                       maxV = (static_cast<std::int64_t>(tex.h) << kFrac) - 1;
    auto inside = [&](int x) {
        const std::int64_t uu = u + (x - x0) * du, vv = v + (x - x0) * dv;
        return uu >= 0 && uu <= maxU && vv >= 0 && vv <= maxV;
    };
    int in0 = x0, in1 = x1;
    while (in0 <= x1 && !inside(in0)) ++in0;
    while (in1 >= in0 && !inside(in1)) --in1;
    // Sampled a run at a time, then blended.
    constexpr int kRun = 64;
    Uint32 run[kRun];
    for (int x = x0; x <= x1;) {
        const int n = std::min(kRun, x1 - x + 1);
        for (int i = 0; i < n;) {
            const int at = x + i;
            const bool clamp = at < in0 || at > in1;
            const int m =
                clamp ? (at < in0 ? std::min(n - i, in0 - at) : n - i) : std::min(n - i, in1 - at + 1);
            Gather(run + i, m, u + (at - x0) * du, v + (at - x0) * dv, du, dv, tex, clamp);
            i += m;
        }
        PutRun(row + x, run, n, c, white, true);
        x += n;
    }
}

// Span, passing over the pixels that sample outside round art's ring. A pixel's coordinates
// lie in the texel it samples, so one farther from the centre than every visible texel's
// farthest corner, or nearer than every one's nearest point, samples a clear texel. Its
// distance along the row is a quadratic: each circle cuts the row in one interval, widened (or,
// for the hole, narrowed) by a pixel for rounding.
void TexturedSpan(Uint32* row, int x0, int x1, std::int64_t u, std::int64_t v, std::int64_t du,
                  std::int64_t dv, const RasterSource& tex, SDL_Color c, bool white) {
    // Clamped coordinates sample the texture's edge: clear only if the ring stays off it.
    const float edge = static_cast<float>(std::min(tex.w, tex.h)) / 2 - 1;
    if (tex.ring.outer < 0 || tex.ring.outer >= edge) {
        Span(row, x0, x1, u, v, du, dv, tex, c, white);
        return;
    }
    constexpr double kOne = 1 << kFrac;
    const double a = static_cast<double>(du) / kOne, b = static_cast<double>(dv) / kOne;
    const double p = static_cast<double>(u) / kOne - tex.w / 2.0,
                 q = static_cast<double>(v) / kOne - tex.h / 2.0;
    const double A = a * a + b * b, B = 2 * (p * a + q * b), C = p * p + q * q;
    // The steps t from x0 within distance r of the centre: [t0, t1], or none.
    auto within = [&](double r, double& t0, double& t1) {
        if (A <= 0) {
            t0 = -1e18, t1 = C <= r * r ? 1e18 : -1e18;
            return C <= r * r;
        }
        const double disc = B * B - 4 * A * (C - r * r);
        if (disc < 0) return false;
        const double root = std::sqrt(disc);
        t0 = (-B - root) / (2 * A), t1 = (-B + root) / (2 * A);
        return true;
    };
    auto at = [&](double t) { return static_cast<double>(x0) + t; };
    double o0 = 0, o1 = 0;
    if (!within(tex.ring.outer, o0, o1)) return;
    const int from = static_cast<int>(std::max<double>(x0, std::floor(at(o0)) - 1));
    const int to = static_cast<int>(std::min<double>(x1, std::ceil(at(o1)) + 1));
    auto span = [&](int s0, int s1) {
        if (s0 <= s1) Span(row, s0, s1, u + (s0 - x0) * du, v + (s0 - x0) * dv, du, dv, tex, c, white);
    };
    double i0 = 0, i1 = 0;
    if (tex.ring.inner > 1 && within(tex.ring.inner, i0, i1)) {
        const double hole0 = std::ceil(at(i0)) + 1, hole1 = std::floor(at(i1)) - 1;
        if (hole0 <= hole1 && hole1 >= from && hole0 <= to) {
            span(from, static_cast<int>(std::max<double>(from - 1, hole0 - 1)));
            span(static_cast<int>(std::min<double>(to + 1, hole1 + 1)), to);
            return;
        }
    }
    span(from, to);
}

}  // namespace

#if defined(SOFTDRAW_AVX2)
namespace {
__attribute__((target("avx2"))) inline __m256i Over16Avx2(__m256i d, __m256i s, __m256i a) {
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i x = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)),
                                       _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// BlendSpan eight pixels at a time, on processors that have AVX2: the same arithmetic in
// wider lanes. Returns how many pixels it blended (a multiple of eight).
__attribute__((target("avx2"))) int BlendSpanAvx2(Uint32* dst, const Uint32* src, int n, unsigned alpha) {
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i full = _mm256_set1_epi32(255), mod = _mm256_set1_epi32(static_cast<int>(alpha));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i s = _mm256_or_si256(p, opaque);
        __m256i a = _mm256_srli_epi32(p, 24);
        if (alpha != 255) {
            const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, mod), _mm256_set1_epi32(128));
            a = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, full)) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        // Unpacking and packing work within each half alike, so the pixels keep their order.
        const __m256i lo = Over16Avx2(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero),
                                      _mm256_unpacklo_epi32(a2, a2));
        const __m256i hi = Over16Avx2(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero),
                                      _mm256_unpackhi_epi32(a2, a2));
        _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
    }
    return i;
}
}  // namespace
#endif

Ring RingOf(const RasterSource& tex) {
    const float cx = static_cast<float>(tex.w) / 2, cy = static_cast<float>(tex.h) / 2;
    // The nearest and farthest distances from `c` of the points in [i, i + 1].
    auto span = [](int i, float c, float& near, float& far) {
        const float a = static_cast<float>(i) - c, b = static_cast<float>(i + 1) - c;
        far = std::max(std::fabs(a), std::fabs(b));
        near = a <= 0 && b >= 0 ? 0 : std::min(std::fabs(a), std::fabs(b));
    };
    float most = -1, least = 0;
    for (int y = 0; y < tex.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(tex.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * tex.pitch);
        float nearY = 0, farY = 0;
        span(y, cy, nearY, farY);
        for (int x = 0; x < tex.w; ++x) {
            if (!(row[x] >> 24)) continue;
            float nearX = 0, farX = 0;
            span(x, cx, nearX, farX);
            const float far = farX * farX + farY * farY, near = nearX * nearX + nearY * nearY;
            least = most < 0 ? near : std::min(least, near);
            most = std::max(most, far);
        }
    }
    if (most < 0) return {0, 0};  // all clear
    return {std::sqrt(least), std::sqrt(most)};
}

void BlendSpan(Uint32* dst, const Uint32* src, int n, unsigned alpha) {
    int i = 0;
#if defined(SOFTDRAW_AVX2)
    if (g_avx2 && n >= 8) i = BlendSpanAvx2(dst, src, n, alpha);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i full = _mm_set1_epi32(255), mod = _mm_set1_epi32(static_cast<int>(alpha));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), opaque);
        __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), 24);
        if (alpha != 255) {
            const __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, mod), _mm_set1_epi32(128));
            a = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // each alpha in both halves
        const __m128i lo =
            Over16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi32(a2, a2));
        const __m128i hi =
            Over16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi32(a2, a2));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const Uint32 a = alpha == 255 ? src[i] >> 24 : Scale(src[i] >> 24, alpha);
        if (a != 0) dst[i] = Over(dst[i], src[i], a);
    }
}

void Copy(SDL_Surface* dst, const SDL_Rect& clip, int x, int y, const RasterSource& src, const SDL_Rect& from,
          SDL_Color color, bool blend) {
    SDL_Rect to{x, y, from.w, from.h}, in{};
    if (!SDL_IntersectRect(&to, &clip, &in)) return;
    const bool white = color.r == 255 && color.g == 255 && color.b == 255;
    constexpr int kRun = 64;
    Uint32 run[kRun];
    for (int j = in.y; j < in.y + in.h; ++j) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                              static_cast<std::ptrdiff_t>(j) * dst->pitch) +
                    in.x;
        const auto* from32 =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src.pixels) +
                                            static_cast<std::ptrdiff_t>(from.y + j - y) * src.pitch) +
            (from.x + in.x - x);
        if (white && !blend) {
            std::copy(from32, from32 + in.w, row);
        } else if (white) {
            BlendSpan(row, from32, in.w, color.a);
        } else {
            for (int i = 0; i < in.w; i += kRun) {
                const int n = std::min(kRun, in.w - i);
                std::copy(from32 + i, from32 + i + n, run);
                PutRun(row + i, run, n, color, false, blend);
            }
        }
    }
}

namespace {

// Where destination pixel `i` of `m` samples a source run of `n`: its centre mapped back, in
// 1/256 of a source pixel, clamped to the run's first and last centres.
struct Tap {
    int at, next;
    Uint32 frac;  // weight of `next`, 0..255
};

Tap TapOf(int i, int n, int m) {
    const std::int64_t p =
        (static_cast<std::int64_t>(2 * i + 1) * n * 256) / (2 * static_cast<std::int64_t>(m)) - 128;
    if (p <= 0) return {0, 0, 0};
    if (p >= static_cast<std::int64_t>(n - 1) * 256) return {n - 1, n - 1, 0};
    const int at = static_cast<int>(p >> 8);
    return {at, at + 1, static_cast<Uint32>(p & 255)};
}

// p * (256 - f) + q * f over 256, rounded, each channel (straight alpha, as SDL interpolates).
inline Uint32 Lerp(Uint32 p, Uint32 q, Uint32 f) {
    const Uint32 g = 256 - f;
    const Uint32 rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const Uint32 ag =
        ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    return rb | ag << 8;
}

#if defined(SOFTDRAW_AVX2)
__attribute__((target("avx2"))) inline __m256i LerpHalf(__m256i p, __m256i q, __m256i f) {
    const __m256i g = _mm256_sub_epi16(_mm256_set1_epi16(256), f);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p, g), _mm256_mullo_epi16(q, f)),
                         _mm256_set1_epi16(128)),
        8);
}

// Lerp of eight pixels, each with its own weight (0..255, one a 32-bit lane): the same to
// the bit, each channel in a 16-bit lane (p * g + q * f + 128 stays below 65536).
__attribute__((target("avx2"))) inline __m256i Lerp8(__m256i p, __m256i q, __m256i f) {
    const __m256i zero = _mm256_setzero_si256(), f2 = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
    // Unpacking works within each half alike, so the pixels keep their order.
    const __m256i lo =
        LerpHalf(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero), _mm256_unpacklo_epi32(f2, f2));
    const __m256i hi =
        LerpHalf(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero), _mm256_unpackhi_epi32(f2, f2));
    return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) int LerpRowsAvx2(Uint32* out, const Uint32* p, const Uint32* q, int n,
                                                 Uint32 f) {
    const __m256i w = _mm256_set1_epi32(static_cast<int>(f));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            Lerp8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i)), w));
    return i;
}

__attribute__((target("avx2"))) int LerpTapsAvx2(Uint32* out, const Uint32* line, const int* at,
                                                 const int* next, const int* frac, int n) {
    const auto* base = reinterpret_cast<const int*>(line);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            Lerp8(_mm256_i32gather_epi32(base, a, 4), _mm256_i32gather_epi32(base, b, 4),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frac + i))));
    }
    return i;
}
#endif

// out[k] = Lerp(p[k], q[k], f) for n pixels.
void LerpRows(Uint32* out, const Uint32* p, const Uint32* q, int n, Uint32 f) {
    int i = 0;
#if defined(SOFTDRAW_AVX2)
    if (g_avx2) i = LerpRowsAvx2(out, p, q, n, f);
#endif
    for (; i < n; ++i) out[i] = Lerp(p[i], q[i], f);
}

// out[k] = Lerp(line[at[k]], line[next[k]], frac[k]) for n pixels.
void LerpTaps(Uint32* out, const Uint32* line, const int* at, const int* next, const int* frac, int n) {
    int i = 0;
#if defined(SOFTDRAW_AVX2)
    if (g_avx2) i = LerpTapsAvx2(out, line, at, next, frac, n);
#endif
    for (; i < n; ++i) out[i] = Lerp(line[at[i]], line[next[i]], static_cast<Uint32>(frac[i]));
}

}  // namespace

void ScaledCopy(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& to, const RasterSource& src,
                const SDL_Rect& from, SDL_Color color, bool blend) {
    SDL_Rect in{};
    if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0 || !SDL_IntersectRect(&to, &clip, &in)) return;
    const bool white = color.r == 255 && color.g == 255 && color.b == 255;
    // The columns' taps, each field in a list of its own (read eight at a time).
    thread_local std::vector<int> at, next, frac;
    at.resize(static_cast<size_t>(in.w)), next.resize(at.size()), frac.resize(at.size());
    for (int i = 0; i < in.w; ++i) {
        const Tap t = TapOf(in.x + i - to.x, from.w, to.w);
        const auto k = static_cast<size_t>(i);
        at[k] = t.at + from.x, next[k] = t.next + from.x, frac[k] = static_cast<int>(t.frac);
    }
    thread_local std::vector<Uint32> mixed;
    mixed.resize(static_cast<size_t>(from.w));
    constexpr int kRun = 64;
    Uint32 run[kRun];
    auto srcRow = [&](int t) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src.pixels) +
                                               static_cast<std::ptrdiff_t>(from.y + t) * src.pitch);
    };
    for (int j = in.y; j < in.y + in.h; ++j) {
        const Tap r = TapOf(j - to.y, from.h, to.h);
        const Uint32 *above = srcRow(r.at), *below = srcRow(r.next);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                              static_cast<std::ptrdiff_t>(j) * dst->pitch) +
                    in.x;
        // The two rows mixed first, once for each source column the clip reaches, then each
        // pixel from two of those (upscaled or about its own size, fewer mixes).
        const Uint32* line = above;
        if (r.frac != 0) {
            const int first = at.front(), last = next.back();
            LerpRows(mixed.data() + (first - from.x), above + first, below + first, last - first + 1, r.frac);
            line = mixed.data() - from.x;
        }
        for (int i = 0; i < in.w; i += kRun) {
            const int n = std::min(kRun, in.w - i);
            const auto k = static_cast<size_t>(i);
            LerpTaps(run, line, &at[k], &next[k], &frac[k], n);
            PutRun(row + i, run, n, color, white, blend);
        }
    }
}

void RasterTriangles(SDL_Surface* dst, const SDL_Rect& clip, const RasterSource* tex, SDL_Color color,
                     const SDL_Vertex* v, const int* indices, int indexCount) {
    if (clip.w <= 0 || clip.h <= 0 || (!tex && color.a == 0)) return;
    const bool white = color.r == 255 && color.g == 255 && color.b == 255;
    const Uint32 plain = Uint32{color.r} << 16 | Uint32{color.g} << 8 | color.b;
    auto* pixels = static_cast<Uint8*>(dst->pixels);
    for (int k = 0; k + 2 < indexCount; k += 3) {
        const SDL_Vertex* p[3] = {&v[indices[k]], &v[indices[k + 1]], &v[indices[k + 2]]};
        std::int64_t fx[3], fy[3];
        for (int i = 0; i < 3; ++i) {
            fx[i] = std::llround(static_cast<double>(p[i]->position.x) * kSub);
            fy[i] = std::llround(static_cast<double>(p[i]->position.y) * kSub);
        }
        std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
        if (area == 0) continue;
        // Corners taken so that the inside is where every edge function is positive.
        if (area < 0) {
            std::swap(p[1], p[2]);
            std::swap(fx[1], fx[2]);
            std::swap(fy[1], fy[2]);
        }
        const Edge edges[3] = {MakeEdge(fx[0], fy[0], fx[1], fy[1]), MakeEdge(fx[1], fy[1], fx[2], fy[2]),
                               MakeEdge(fx[2], fy[2], fx[0], fy[0])};
        const std::int64_t minY = std::min({fy[0], fy[1], fy[2]}), maxY = std::max({fy[0], fy[1], fy[2]});
        const std::int64_t minX = std::min({fx[0], fx[1], fx[2]}), maxX = std::max({fx[0], fx[1], fx[2]});
        const int top = static_cast<int>(std::max<std::int64_t>(clip.y, FloorDiv(minY, kSub)));
        const int bottom =
            static_cast<int>(std::min<std::int64_t>(clip.y + clip.h - 1, FloorDiv(maxY, kSub)));
        const std::int64_t left = std::max<std::int64_t>(clip.x, FloorDiv(minX, kSub));
        const std::int64_t right = std::min<std::int64_t>(clip.x + clip.w - 1, FloorDiv(maxX, kSub));
        if (top > bottom || left > right) continue;

        Plane pu{}, pv{};
        if (tex) {
            double x[3], y[3], s[3], t[3];
            for (int i = 0; i < 3; ++i) {
                x[i] = static_cast<double>(fx[i]) / kSub, y[i] = static_cast<double>(fy[i]) / kSub;
                s[i] = static_cast<double>(p[i]->tex_coord.x) * tex->w;
                t[i] = static_cast<double>(p[i]->tex_coord.y) * tex->h;
            }
            const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
            pu = MakePlane(x, y, s, det);
            pv = MakePlane(x, y, t, det);
        }
        for (int j = top; j <= bottom; ++j) {
            const std::int64_t py = static_cast<std::int64_t>(j) * kSub + kSub / 2;
            std::int64_t lo = left, hi = right;
            for (const Edge& e : edges) e.Limit(py, lo, hi);
            if (lo > hi) continue;
            const int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
            auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(j) * dst->pitch);
            if (!tex) {
                if (color.a == 255)
                    std::fill(row + x0, row + x1 + 1, 0xFF000000u | plain);
                else
                    for (int x = x0; x <= x1; ++x) row[x] = Over(row[x], plain, color.a);
                continue;
            }
            const std::int64_t u = pu.at + x0 * pu.dx + j * pu.dy, w = pv.at + x0 * pv.dx + j * pv.dy;
            TexturedSpan(row, x0, x1, u, w, pu.dx, pv.dx, *tex, color, white);
        }
    }
}

}  // namespace engine::sdl
