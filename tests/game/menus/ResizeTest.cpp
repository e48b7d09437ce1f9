// A window resized while a screen is up must show what a window opened at that size shows.
#include "engine/scene/MenuItemImage.h"
#include "game/menus/MainScene.h"

#include "tests/game/fixtures/MenuFixture.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

struct Picture {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
};

class ResizeTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Icons for the strip, which the menu and the level-end panel place by the view.
        writeFile("ad.json", R"([0,["com.a","a.png",1],["com.b","b.png",2]])");
        writeIcon("a.png");
        writeIcon("b.png");
    }

    void resize(int w, int h) { ASSERT_TRUE(game_.resizeFrame(w, h)); }

    // Draws the next frame and keeps its pixels.
    Picture picture() {
        engine::Director::instance().setNextFrameRendered();
        step();
        const SDL_Surface* surface = game_.renderer()->surface();
        Picture out{surface->w, surface->h, {}};
        for (int y = 0; y < surface->h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            out.rgba.insert(out.rgba.end(), row, row + surface->w * 4);
        }
        return out;
    }

    // Runs the same play twice from a fresh start, once in a window opened at w x h and once
    // opened at 960 x 540 and resized to w x h where `resizeHere` stands, and compares the
    // last frames.
    void expectSameAsOpened(int w, int h, const std::function<void()>& before,
                            const std::function<void()>& after, const std::string& what) {
        restart();
        resize(w, h);
        launch();
        before();
        after();
        const Picture opened = picture();

        waitForDownloads();
        restart();
        launch();
        before();
        resize(w, h);
        after();
        const Picture resized = picture();

        ASSERT_EQ(resized.w, opened.w);
        ASSERT_EQ(resized.h, opened.h);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < opened.rgba.size(); i += 4) {
            for (std::size_t c = 0; c < 4; ++c) {
                if (std::abs(opened.rgba[i + c] - resized.rgba[i + c]) > 24) {
                    ++differing;
                    break;
                }
            }
        }
        // Edges rounded the other way may differ; a misplaced widget differs by thousands.
        EXPECT_LE(differing, opened.rgba.size() / 4 / 500)
            << what << " at " << w << " x " << h << ": " << differing << " pixels differ";
        if (HasFailure()) {
            (void)game_.renderer()->savePng("resize-" + what + "-resized.png");
        }
    }
};

// Sizes narrower than 16:9 (the menu's corner buttons were outside before) and wider.
const std::pair<int, int> kSizes[] = {{1024, 768}, {1440, 900}, {2560, 1080}};

TEST_F(ResizeTest, MenuLooksAsIfOpenedAtTheNewSize) {
    for (const auto& [w, h] : kSizes) {
        // Resized while the title drops and the play button fades in.
        expectSameAsOpened(
            w, h, [] { step(30); }, [] { step(60); }, "menu");
        if (!HasFailure()) {
            tap("Button_Play");
            step(40);
            const engine::Rect visible = engine::Director::instance().view()->visibleRect();
            for (const char* name : {"Button_Back", "Button_Sound", "Panel_Level1"}) {
                EXPECT_TRUE(visible.contains(centre(find(name)))) << name;
            }
        }
    }
}

TEST_F(ResizeTest, LevelAndPanelLookAsIfOpenedAtTheNewSize) {
    const auto intoLevel = [] {
        step(5);
        tap("Button_Play");
        step(5);
        tap("Panel_Level1");
        step(90);
    };
    for (const auto& [w, h] : kSizes) {
        expectSameAsOpened(
            w, h, intoLevel, [] { step(30); }, "level");
        expectSameAsOpened(
            w, h,
            [&] {
                intoLevel();
                tap("Button_Pause");
                step(10);
            },
            [] { step(10); }, "panel");
    }
}

} // namespace
