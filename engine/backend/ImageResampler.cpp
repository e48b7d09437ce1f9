/*
 * Scales a rectangle of a surface in two passes, across and then down, so an output pixel needs
 * two short weighted sums instead of one over a whole block. filterTaps works out beforehand, once
 * per axis, which source positions feed each output position and with what weight; mirroring is
 * just the order of its lists. The second pass drives the first: for each output row it asks for
 * the source rows it needs, which are widened on demand and kept as floats in a small ring.
 * Colours stay premultiplied until the last step.
 */
#include "engine/backend/ImageResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

struct Tap {
    int index;
    float weight;
};

// For each output position, the source positions (0..srcLen-1) that feed it.
std::vector<std::vector<Tap>> filterTaps(int srcLen, int dstLen, bool flip) {
    // Shrinking 4 to 2 gives step 2 and radius 2. Output 0 is centred on 1.0, so positions -1, 0,
    // 1 and 2 weigh 0.25, 0.75, 0.75 and 0.25 before the division by their total of 2.
    const float step = static_cast<float>(srcLen) / static_cast<float>(dstLen);
    // At least 1, so that growing still reaches a texel centre from every output position and the
    // total below is never zero.
    const float radius = std::max(step, 1.0f);
    std::vector<std::vector<Tap>> taps(dstLen);
    for (int out = 0; out < dstLen; ++out) {
        const float centre = (static_cast<float>(out) + 0.5f) * step;
        const int first = static_cast<int>(std::floor(centre - radius));
        const int last = static_cast<int>(std::ceil(centre + radius));
        std::vector<Tap>& list = taps[flip ? dstLen - 1 - out : out];
        float total = 0;
        for (int i = first; i <= last; ++i) {
            const float distance = std::fabs(static_cast<float>(i) + 0.5f - centre);
            const float weight = 1.0f - distance / radius;
            if (weight <= 0) {
                continue;
            }
            // A position past an edge repeats the edge texel, so a list can hold the same index
            // twice.
            list.push_back({std::clamp(i, 0, srcLen - 1), weight});
            total += weight;
        }
        for (Tap& tap : list) {
            tap.weight /= total;
        }
    }
    return taps;
}

Uint8 toByte(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

SDL_Surface* ImageResampler::resample(SDL_Surface* source, const SDL_Rect& sourceRect, int dstW,
                                      int dstH, bool flipX, bool flipY) {
    const SDL_Rect whole{0, 0, source->w, source->h};
    SDL_Rect rect;
    if (dstW <= 0 || dstH <= 0 || !SDL_IntersectRect(&sourceRect, &whole, &rect)) {
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dstW, dstH, 32, source->format->format);
    if (!out) {
        return nullptr;
    }
    const auto columns = filterTaps(rect.w, dstW, flipX);
    const auto rows = filterTaps(rect.h, dstH, flipY);

    // Pass 1 gives a source row at the output width, premultiplied, as floats; pass 2 runs
    // down the columns. Only the rows one output row reads are kept, in a ring.
    std::size_t span = 1;
    for (const std::vector<Tap>& list : rows) {
        const auto [low, high] = std::minmax_element(
            list.begin(), list.end(), [](const Tap& l, const Tap& r) { return l.index < r.index; });
        if (low != list.end()) {
            // The indices from low to high then fall in different slots of the ring, so the
            // pointers gathered in `taken` stay valid for the whole output row.
            span = std::max(span, static_cast<std::size_t>(high->index - low->index + 1));
        }
    }
    std::vector<float> wide(span * dstW * 4);
    std::vector<int> held(span, -1);
    const auto* in = static_cast<const Uint8*>(source->pixels);
    const auto wideRow = [&](int y) {
        float* dst = &wide[static_cast<std::size_t>(y) % span * dstW * 4];
        if (held[static_cast<std::size_t>(y) % span] == y) {
            return dst;
        }
        held[static_cast<std::size_t>(y) % span] = y;
        const Uint8* row = in + (rect.y + y) * source->pitch + rect.x * 4;
        for (int x = 0; x < dstW; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& tap : columns[x]) {
                const Uint8* p = row + tap.index * 4;
                const float alpha = p[3] / 255.0f * tap.weight;
                r += p[0] / 255.0f * alpha;
                g += p[1] / 255.0f * alpha;
                b += p[2] / 255.0f * alpha;
                a += alpha;
            }
            dst[x * 4 + 0] = r;
            dst[x * 4 + 1] = g;
            dst[x * 4 + 2] = b;
            dst[x * 4 + 3] = a;
        }
        return dst;
    };

    // Pass 2: back to straight alpha.
    auto* pixels = static_cast<Uint8*>(out->pixels);
    std::vector<const float*> taken;
    for (int y = 0; y < dstH; ++y) {
        taken.clear();
        for (const Tap& tap : rows[y]) {
            taken.push_back(wideRow(tap.index));
        }
        Uint8* dst = pixels + y * out->pitch;
        for (int x = 0; x < dstW; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (std::size_t t = 0; t < taken.size(); ++t) {
                const float* p = taken[t] + static_cast<std::size_t>(x) * 4;
                const float weight = rows[y][t].weight;
                r += p[0] * weight;
                g += p[1] * weight;
                b += p[2] * weight;
                a += p[3] * weight;
            }
            // An opaque red texel averaged equally with a clear one gives r 0.5 and a 0.5;
            // dividing restores full red at half opacity. With a at 0 there is no colour to
            // restore, and the division is avoided.
            const float unmultiply = a > 0 ? 1.0f / a : 0.0f;
            dst[x * 4 + 0] = toByte(r * unmultiply);
            dst[x * 4 + 1] = toByte(g * unmultiply);
            dst[x * 4 + 2] = toByte(b * unmultiply);
            dst[x * 4 + 3] = toByte(a);
        }
    }
    return out;
}

} // namespace engine
