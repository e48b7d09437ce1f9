// Drawing cost with SDL's software renderer on a 960 x 540 surface, the headless setup.
//  - BM_EngineFrame: a full engine frame of 300 visible 64 x 64 sprites drawn from 128 x 128
//    images (135 opaque ground tiles, 165 blended sprites over them).
//  - BM_RawSdlFrame: the same images blitted by plain SDL calls at the size they are drawn,
//    the floor the engine frame is held against (it should stay within 1.3 times it).
//  - BM_LongMap / BM_LongSpriteRow: a frame as a level grows from 100 to 10,000 columns;
//    culling should keep it flat.
#include "engine/backend/ImageResampler.h"
#include "engine/backend/SoftwareRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/tmx/TMXTiledMap.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kImages = 4;

// The folder of the generated images and maps, made once per process.
const std::string& workDir() {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "berry-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        return pattern;
    }();
    return dir;
}

// 128 x 128 images: kind 0 opaque ground tiles, kind 1 round sprites with soft edges.
std::string imagePath(int kind, int index) {
    const std::string path =
        workDir() + "/img" + std::to_string(kind) + "_" + std::to_string(index) + ".png";
    if (std::filesystem::exists(path)) {
        return path;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const int dx = x - 64;
            const int dy = y - 64;
            const int d2 = dx * dx + dy * dy;
            p[0] = static_cast<Uint8>(40 * index + x);
            p[1] = static_cast<Uint8>(200 - y);
            p[2] = static_cast<Uint8>(60 + 30 * index);
            p[3] = kind == 0 ? 255 : d2 < 56 * 56 ? 255 : d2 < 64 * 64 ? 128 : 0;
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

struct Placement {
    int kind;
    int image;
    int x; // lower-left corner, design pixels
    int y;
};

// 15 x 9 ground tiles covering the frame, then 165 sprites spread over it.
std::vector<Placement> sceneOf300() {
    std::vector<Placement> out;
    for (int col = 0; col < 15; ++col) {
        for (int row = 0; row < 9; ++row) {
            out.push_back({0, (col + row) % kImages, col * 64, row * 64 - 36});
        }
    }
    for (int i = 0; i < 165; ++i) {
        out.push_back({1, i % kImages, (i * 97) % (kWidth - 64), (i * 53) % (kHeight - 64)});
    }
    return out;
}

class EngineScene {
public:
    EngineScene() : renderer_(SoftwareRenderer::create(kWidth, kHeight)) {
        Director& director = Director::instance();
        director.reset();
        View* view = View::create("bench", Size(kWidth, kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::NoBorder);
        director.setView(view);
        director.setRenderer(renderer_.get());
        scene_ = Scene::create();
        director.runWithScene(scene_);
    }
    ~EngineScene() {
        Director::instance().reset();
        // Textures cached for the map belong to this renderer.
        TextureCache::instance().removeAllTextures();
        textures_.clear();
    }

    Texture* texture(const std::string& path) {
        for (auto& [known, texture] : textures_) {
            if (known == path) {
                return texture.get();
            }
        }
        textures_.emplace_back(path, renderer_->loadTexture(path));
        return textures_.back().second.get();
    }

    Sprite* add(Node* parent, const std::string& path, float x, float y, float scale) {
        Texture* t = texture(path);
        Sprite* sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(t, Rect(0, 0, float(t->width()), float(t->height()))));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(scale);
        sprite->setPosition(x, y);
        parent->addChild(sprite);
        return sprite;
    }

    Scene* scene() const { return scene_; }
    SoftwareRenderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<SoftwareRenderer> renderer_;
    Scene* scene_;
    std::vector<std::pair<std::string, RefPtr<Texture>>> textures_;
};

void BM_EngineFrame(benchmark::State& state) {
    EngineScene engine;
    for (const Placement& p : sceneOf300()) {
        engine.add(engine.scene(), imagePath(p.kind, p.image), float(p.x), float(p.y), 0.5f);
    }
    Director& director = Director::instance();
    director.mainLoop(1.0f / 60); // the first frame makes the resampled copies
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
    }
    state.counters["draws"] = double(engine.renderer().drawCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_RawSdlFrame(benchmark::State& state) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    // The images already at the size they are drawn.
    SDL_Texture* textures[2][kImages];
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < kImages; ++i) {
            SDL_Surface* full = IMG_Load(imagePath(kind, i).c_str());
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(full, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_Surface* half =
                ImageResampler::resample(rgba, {0, 0, 128, 128}, 64, 64, false, false);
            textures[kind][i] = SDL_CreateTextureFromSurface(renderer, half);
            SDL_SetTextureBlendMode(textures[kind][i],
                                    kind == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(half);
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(full);
        }
    }
    const std::vector<Placement> placements = sceneOf300();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placement& p : placements) {
            const SDL_Rect dest{p.x, kHeight - p.y - 64, 64, 64};
            SDL_RenderCopy(renderer, textures[p.kind][p.image], nullptr, &dest);
        }
        SDL_RenderPresent(renderer);
    }
    for (auto& kind : textures) {
        for (SDL_Texture* t : kind) {
            SDL_DestroyTexture(t);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMillisecond);

// A level-shaped map: 9 rows of 64-pixel cells, the lower three ground, a few blocks above.
std::string mapOfColumns(int columns) {
    const std::string path = workDir() + "/map" + std::to_string(columns) + ".tmx";
    if (std::filesystem::exists(path)) {
        return path;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 120, 80, 40, 255));
    IMG_SavePNG(sheet, (workDir() + "/tiles.png").c_str());
    SDL_FreeSurface(sheet);
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << columns << "\" height=\"9\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"64\" tileheight=\"64\" "
           "tilecount=\"4\" columns=\"4\">\n  <image source=\"tiles.png\" width=\"256\" "
           "height=\"64\"/>\n </tileset>\n"
        << " <layer id=\"1\" name=\"ground\" width=\"" << columns << "\" height=\"9\">\n"
        << "  <data encoding=\"csv\">\n";
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < columns; ++col) {
            const int gid = row >= 6 ? 1 + col % 4 : (row == 3 && col % 7 < 2) ? 2 : 0;
            out << gid << (row == 8 && col == columns - 1 ? "\n" : ",");
        }
        out << "\n";
    }
    out << "  </data>\n </layer>\n</map>\n";
    return path;
}

void BM_LongMap(benchmark::State& state) {
    const int columns = int(state.range(0));
    EngineScene engine;
    TMXTiledMap* map = TMXTiledMap::create(mapOfColumns(columns));
    if (!map) {
        state.SkipWithError("the map did not load");
        return;
    }
    // The camera in the middle of the level.
    map->setPosition(-float(columns * 64 / 2), 0);
    engine.scene()->addChild(map);
    Director& director = Director::instance();
    director.mainLoop(1.0f / 60);
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
    }
    state.counters["draws"] = double(engine.renderer().drawCount());
}
BENCHMARK(BM_LongMap)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LongSpriteRow(benchmark::State& state) {
    const int columns = int(state.range(0));
    EngineScene engine;
    Node* world = Node::create();
    engine.scene()->addChild(world);
    for (int col = 0; col < columns; ++col) {
        for (int row = 0; row < 3; ++row) {
            engine.add(world, imagePath(0, col % kImages), float(col * 64), float(row * 64), 0.5f);
        }
    }
    world->setPosition(-float(columns * 64 / 2), 0);
    Director& director = Director::instance();
    director.mainLoop(1.0f / 60);
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
    }
    state.counters["draws"] = double(engine.renderer().drawCount());
}
BENCHMARK(BM_LongSpriteRow)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(workDir());
    return 0;
}
