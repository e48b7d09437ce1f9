// What a drawn frame of the real game costs in software, held against a floor.
//
// Level 10 is played from its three-star replay with every frame drawn through the engine
// onto the 960 x 540 software surface of headless runs, and each frame's draw list is
// recorded. A raw SDL loop then draws the same recorded frames with nothing but SDL calls:
// every rectangle from a copy made beforehand at the size, mirroring, colour and opacity it
// is drawn with, opaque ones without blending. Engine rounds and raw rounds alternate in the
// one run; the counters give the time per frame of each and "ratio", engine over raw (the
// best round of each).
//
// The replay's 4,600 frames of play are measured, up to its level-end panel: what the
// panel leads to differs from round to round (the first round's finish is stored, and a
// later one may bring the rate dialog), so the recorded frames would no longer be the ones
// the engine draws. BERRY_BENCH_FRAMES shortens the run for a quick look.
#include "bench/RecordingRenderer.h"
#include "engine/backend/ImageResampler.h"
#include "engine/backend/SdlTexture.h"
#include "engine/backend/SoftwareRenderer.h"
#include "engine/core/Director.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/LevelStart.h"
#include "tests/support/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using benchsupport::Op;
using benchsupport::RecordingRenderer;

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kLevel = 10;
constexpr int kRounds = 3;

int framesToPlay() {
    const char* text = std::getenv("BERRY_BENCH_FRAMES");
    constexpr int kPlay = 4600; // the panel opens on frame 4605
    return text ? std::clamp(std::atoi(text), 1, kPlay) : kPlay;
}

// The level played from its replay; each round starts the level afresh.
class LevelPlay {
public:
    LevelPlay() {
        if (!game_.open("bench-render")) {
            return;
        }
        surface_ = engine::SoftwareRenderer::create(kWidth, kHeight);
        recorder_ = std::make_unique<RecordingRenderer>(*surface_);
        engine::Director::instance().setRenderer(recorder_.get());
        ok_ = true;
    }
    ~LevelPlay() {
        engine::Director::instance().reset();
        game_.close();
    }
    bool ok() const { return ok_; }
    RecordingRenderer& recorder() { return *recorder_; }

    // Seconds spent in the frames of one round.
    double round(int frames, std::string& error) {
        desktop::InputScript script;
        if (!desktop::InputScript::load(BERRY_SOURCE_DIR "/replays/level10-stars.txt", script,
                                        error)) {
            return 0;
        }
        desktop::LevelStart start(kLevel, "", false);
        engine::Director& director = engine::Director::instance();
        director.setRenderEveryFrame(true);
        double seconds = 0;
        for (int frame = 0; frame < frames; ++frame) {
            start.beforeFrame(static_cast<std::uint64_t>(frame));
            script.beforeFrame(static_cast<std::uint64_t>(frame));
            const auto begin = std::chrono::steady_clock::now();
            director.mainLoop(1.0f / 60);
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        return seconds;
    }

private:
    testsupport::HeadlessGame game_;
    std::unique_ptr<engine::SoftwareRenderer> surface_;
    std::unique_ptr<RecordingRenderer> recorder_;
    bool ok_ = false;
};

bool wholeOpaque(SDL_Surface* rgba, const SDL_Rect& rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            if (row[x * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

// The recorded frames drawn by plain SDL calls from copies made beforehand.
class RawLoop {
public:
    RawLoop(const std::vector<std::vector<Op>>& frames, Uint32 format) : format_(format) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        for (const auto& frame : frames) {
            std::vector<Draw> draws;
            for (const Op& op : frame) {
                draws.push_back(prepare(op));
            }
            frames_.push_back(std::move(draws));
        }
    }
    ~RawLoop() {
        for (auto& [key, texture] : copies_) {
            SDL_DestroyTexture(texture);
        }
        for (auto& [texture, pixels] : rgba_) {
            SDL_FreeSurface(pixels);
        }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    double round() {
        const auto begin = std::chrono::steady_clock::now();
        for (const auto& frame : frames_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            for (const Draw& draw : frame) {
                if (draw.texture) {
                    SDL_SetTextureBlendMode(draw.texture, draw.blend);
                    SDL_RenderCopy(renderer_, draw.texture, draw.whole ? nullptr : &draw.source,
                                   &draw.dest);
                } else {
                    SDL_SetRenderDrawBlendMode(renderer_, draw.blend);
                    SDL_SetRenderDrawColor(renderer_, draw.fill.r, draw.fill.g, draw.fill.b,
                                           draw.fill.a);
                    SDL_RenderFillRect(renderer_, &draw.dest);
                }
            }
            SDL_RenderPresent(renderer_);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }

private:
    struct Draw {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_Rect dest{};
        bool whole = false;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color fill{};
    };
    using Key = std::tuple<const void*, int, int, int, int, int, int, int, Uint32>;

    // The same look drawn again is prepared once.
    Draw prepare(const Op& op) {
        const Key key{op.texture,
                      op.source.x,
                      op.source.y,
                      op.source.w,
                      op.source.h,
                      op.dest.w,
                      op.dest.h,
                      op.flipX | op.flipY << 1,
                      Uint32(op.tint.r) << 24 | Uint32(op.tint.g) << 16 | Uint32(op.tint.b) << 8 |
                          op.tint.a};
        auto it = prepared_.find(key);
        if (it == prepared_.end()) {
            it = prepared_.emplace(key, prepareNew(op)).first;
        }
        Draw draw = it->second;
        draw.dest = op.dest;
        return draw;
    }

    // The engine's texels as RGBA32, with which the raw loop starts out; one copy per image.
    SDL_Surface* rgbaOf(engine::SdlTexture& texture) {
        auto it = rgba_.find(&texture);
        if (it == rgba_.end()) {
            SDL_Surface* converted = nullptr;
            texture.withPixels([&](SDL_Surface* texels) {
                converted = SDL_ConvertSurfaceFormat(texels, SDL_PIXELFORMAT_RGBA32, 0);
            });
            it = rgba_.emplace(&texture, converted).first;
        }
        return it->second;
    }

    Draw prepareNew(const Op& op) {
        Draw draw;
        draw.dest = op.dest;
        if (!op.texture) {
            draw.fill = op.tint;
            draw.blend = op.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            return draw;
        }
        SDL_Surface* pixels = rgbaOf(*op.texture);
        if (!pixels) {
            return draw;
        }
        const bool tinted =
            op.tint.r != 255 || op.tint.g != 255 || op.tint.b != 255 || op.tint.a != 255;
        const bool plain = !tinted && !op.flipX && !op.flipY && op.source.w == op.dest.w &&
                           op.source.h == op.dest.h;
        draw.blend = op.tint.a == 255 && wholeOpaque(pixels, op.source) ? SDL_BLENDMODE_NONE
                                                                        : SDL_BLENDMODE_BLEND;
        if (plain) {
            // The image itself, the rectangle picked at the copy, as an atlas is drawn.
            draw.source = op.source;
            draw.texture = copy({op.texture, 0, 0, 0, 0, -1, -1, 0, 0}, [&] {
                return SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGBA32, 0);
            });
            return draw;
        }
        draw.whole = true;
        const Uint32 tint =
            Uint32(op.tint.r) << 24 | Uint32(op.tint.g) << 16 | Uint32(op.tint.b) << 8 | op.tint.a;
        const Key key{op.texture,  op.source.x, op.source.y, op.source.w,
                      op.source.h, op.dest.w,   op.dest.h,   op.flipX | op.flipY << 1,
                      tint};
        draw.texture = copy(key, [&] {
            SDL_Surface* made = engine::ImageResampler::resample(pixels, op.source, op.dest.w,
                                                                 op.dest.h, op.flipX, op.flipY);
            if (made && tinted) {
                const unsigned factor[4] = {op.tint.r, op.tint.g, op.tint.b, op.tint.a};
                for (int y = 0; y < made->h; ++y) {
                    Uint8* p = static_cast<Uint8*>(made->pixels) + y * made->pitch;
                    for (int i = 0; i < made->w * 4; ++i) {
                        p[i] = static_cast<Uint8>(p[i] * factor[i % 4] / 255);
                    }
                }
            }
            return made;
        });
        return draw;
    }

    template <typename Make> SDL_Texture* copy(const Key& key, Make make) {
        auto it = copies_.find(key);
        if (it != copies_.end()) {
            return it->second;
        }
        // In the target's own format: the blitter's fastest case.
        SDL_Surface* made = make();
        SDL_Surface* surface = made ? SDL_ConvertSurfaceFormat(made, format_, 0) : nullptr;
        SDL_FreeSurface(made);
        SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        SDL_FreeSurface(surface);
        copies_.emplace(key, texture);
        return texture;
    }

    Uint32 format_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<Key, SDL_Texture*> copies_;
    std::map<Key, Draw> prepared_;
    std::map<const void*, SDL_Surface*> rgba_;
    std::vector<std::vector<Draw>> frames_;
};

void BM_Level10Frames(benchmark::State& state) {
    const int frames = framesToPlay();
    LevelPlay play;
    if (!play.ok()) {
        state.SkipWithError("cannot open the headless game");
        return;
    }
    std::string error;
    play.recorder().setRecording(true);
    play.round(frames, error); // also warms every cache
    play.recorder().setRecording(false);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto& recorded = play.recorder().frames();
    RawLoop raw(recorded, SDL_PIXELFORMAT_RGBA32);
    RawLoop rawArgb(recorded, SDL_PIXELFORMAT_ARGB8888);
    double engineBest = 1e30;
    double rawBest = 1e30;
    double rawArgbBest = 1e30;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            engineBest = std::min(engineBest, play.round(frames, error));
            rawBest = std::min(rawBest, raw.round());
            rawArgbBest = std::min(rawArgbBest, rawArgb.round());
        }
    }
    std::size_t ops = 0;
    for (const auto& frame : recorded) {
        ops += frame.size();
    }
    const double perFrame = 1e3 / static_cast<double>(frames);
    state.counters["engine_ms"] = engineBest * perFrame;
    state.counters["raw_ms"] = rawBest * perFrame;
    state.counters["raw_argb_ms"] = rawArgbBest * perFrame;
    state.counters["ratio"] = engineBest / rawBest;
    state.counters["ratio_argb"] = engineBest / rawArgbBest;
    state.counters["draws"] = static_cast<double>(ops) / static_cast<double>(frames);
}
BENCHMARK(BM_Level10Frames)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
