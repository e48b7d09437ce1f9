// Start-up: from an empty process state to the first menu frame on the 960 x 540 software
// surface (the menu's set-up, the run's one-time work, the images decoded, the frame
// drawn), held against a raw SDL program that decodes the image files that frame shows and
// draws its recorded draw list with plain SDL calls (SDL scaling the rectangles drawn at
// another size) onto a surface of its own; text it is given ready made. Rounds of each alternate;
// counters: the best round of each and "ratio".
#include "bench/RecordingRenderer.h"
#include "engine/core/Director.h"
#include "game/app/DataUtil.h"
#include "game/menus/MainScene.h"
#include "tests/support/HeadlessGame.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One engine start; the first frame's draw list and image files when `recorder` is given.
// Text is handed to `keepText` (the raw side is given it ready made: fonts are not its work).
using KeepText = std::function<void(const void* texture, SDL_Surface* pixels)>;
double engineStart(std::vector<benchsupport::Op>* ops, std::map<const void*, std::string>* files,
                   const KeepText& keepText) {
    testsupport::HeadlessGame game;
    if (!game.open("bench-start")) {
        return 0;
    }
    engine::Director& director = engine::Director::instance();
    auto surface = engine::SoftwareRenderer::create(960, 540);
    benchsupport::RecordingRenderer recorder(*surface);
    director.setRenderer(&recorder);
    recorder.setRecording(ops != nullptr);
    DataUtil::bIsStart = false; // as in a new process: the first menu does the run's work
    const auto begin = std::chrono::steady_clock::now();
    director.runWithScene(MainScene::createScene());
    director.setNextFrameRendered();
    director.mainLoop(1.0f / 60);
    const double seconds = secondsSince(begin);
    if (ops && !recorder.frames().empty()) {
        *ops = recorder.frames().front();
        for (const benchsupport::Op& op : *ops) {
            if (op.texture && recorder.fileOf(op.texture).empty()) {
                op.texture->withPixels([&](SDL_Surface* pixels) { keepText(op.texture, pixels); });
            } else if (op.texture) {
                (*files)[op.texture] = recorder.fileOf(op.texture);
            }
        }
    }
    director.reset();
    game.close();
    return seconds;
}

// The raw program: its surface and renderer, then decode, upload, draw, present.
double rawStart(const std::vector<benchsupport::Op>& ops,
                const std::map<const void*, std::string>& files,
                const std::map<const void*, SDL_Surface*>& texts) {
    const auto begin = std::chrono::steady_clock::now();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::map<const void*, SDL_Texture*> textures;
    for (const auto& [texture, pixels] : texts) {
        textures[texture] = SDL_CreateTextureFromSurface(renderer, pixels);
    }
    for (const auto& [texture, file] : files) {
        SDL_Surface* decoded = IMG_Load(file.c_str());
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        textures[texture] = SDL_CreateTextureFromSurface(renderer, argb);
        SDL_FreeSurface(argb);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const benchsupport::Op& op : ops) {
        if (!op.texture) {
            SDL_SetRenderDrawBlendMode(renderer,
                                       op.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, op.tint.r, op.tint.g, op.tint.b, op.tint.a);
            SDL_RenderFillRect(renderer, &op.dest);
            continue;
        }
        SDL_Texture* texture = textures.at(op.texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, op.tint.r, op.tint.g, op.tint.b);
        SDL_SetTextureAlphaMod(texture, op.tint.a);
        const SDL_RendererFlip flip = static_cast<SDL_RendererFlip>(
            (op.flipX ? SDL_FLIP_HORIZONTAL : 0) | (op.flipY ? SDL_FLIP_VERTICAL : 0));
        SDL_RenderCopyEx(renderer, texture, &op.source, &op.dest, 0, nullptr, flip);
    }
    SDL_RenderPresent(renderer);
    const double seconds = secondsSince(begin);
    for (auto& [key, texture] : textures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return seconds;
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
    std::vector<benchsupport::Op> ops;
    std::map<const void*, std::string> files;
    std::map<const void*, SDL_Surface*> texts;
    engineStart(&ops, &files, [&](const void* texture, SDL_Surface* pixels) {
        texts[texture] = SDL_DuplicateSurface(pixels);
    });
    if (ops.empty()) {
        state.SkipWithError("the first menu frame drew nothing");
        return;
    }
    double engineBest = 1e30;
    double rawBest = 1e30;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            engineBest = std::min(engineBest, engineStart(nullptr, nullptr, nullptr));
            rawBest = std::min(rawBest, rawStart(ops, files, texts));
        }
    }
    for (auto& [key, pixels] : texts) {
        SDL_FreeSurface(pixels);
    }
    state.counters["engine_ms"] = engineBest * 1e3;
    state.counters["raw_ms"] = rawBest * 1e3;
    state.counters["ratio"] = engineBest / rawBest;
    state.counters["images"] = static_cast<double>(files.size());
    state.counters["draws"] = static_cast<double>(ops.size());
}
BENCHMARK(BM_StartToFirstMenuFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
