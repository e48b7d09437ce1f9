// The desktop host bridge, given the requests as the game sends them.
#include "hosts/desktop/HostActivity.h"
#include "engine/backend/SoftwareRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using desktop::HostActivity;

namespace {

class HostActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.setListener([this](const desktop::HostRequest& r) {
            heard.push_back(r.method + " " + std::to_string(r.code) + " " + r.text);
        });
    }

    void store(int code, const std::string& text) { host.goAppStore(code, text); }
    void platform(int code) { host.goSpecificPlatfrom(code); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            host.step();
        }
    }

    HostActivity host;
    std::vector<std::string> heard;
};

TEST_F(HostActivityTest, BannerIsUpFromShowToHide) {
    platform(4);
    EXPECT_TRUE(host.isBannerShown());
    steps(1000);
    EXPECT_TRUE(host.isBannerShown());
    platform(5);
    EXPECT_FALSE(host.isBannerShown());
    platform(5); // hiding a hidden banner is fine
    EXPECT_EQ(heard, (std::vector<std::string>{"androidPlatfrom 4 ", "androidPlatfrom 5 ",
                                               "androidPlatfrom 5 "}));
}

TEST_F(HostActivityTest, FullScreenAdNoticesCloseThemselvesAfterTwoSeconds) {
    for (int code : {3, 6}) {
        platform(code);
        steps(HostActivity::kAdSteps - 1);
        EXPECT_TRUE(host.isAdShown()) << code;
        steps(1);
        EXPECT_FALSE(host.isAdShown()) << code;
    }
}

// A desktop opens no store page; the requests are still reported, and the layout check
// (--show-ad-areas) shows where the phone's page would open.
TEST_F(HostActivityTest, StorePagesShowANoticeOnlyWhenAdAreasAreShown) {
    store(8, "com.example.other");
    platform(9);
    EXPECT_EQ(host.notice(), "");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"goAppStore 8 com.example.other", "androidPlatfrom 9 "}));

    host.setShowAdAreas(true);
    store(1, "unit-one");
    store(2, "unit-two");
    EXPECT_EQ(host.notice(), "");
    store(8, "com.example.other");
    EXPECT_EQ(host.notice(), "App store: com.example.other");
    steps(HostActivity::kNoticeSteps);
    EXPECT_EQ(host.notice(), "");
    platform(9);
    EXPECT_EQ(host.notice(), "App store: this game's page");
}

TEST_F(HostActivityTest, ProgressNotSavedIsToldOncePerRun) {
    host.progressNotSaved("Read-only file system");
    EXPECT_EQ(host.notice(), "Progress can't be saved: Read-only file system");
    steps(HostActivity::kNoticeSteps);
    EXPECT_EQ(host.notice(), "");
    host.progressNotSaved("No space left on device");
    EXPECT_EQ(host.notice(), "");
    EXPECT_TRUE(heard.empty()); // not a request of the game
}

TEST_F(HostActivityTest, OverlayDrawsOverTheFrame) {
    auto renderer = engine::SoftwareRenderer::create(96, 54);
    ASSERT_TRUE(renderer);
    renderer->setViewMapping(0.1f, 0, 0); // a 960 x 540 design area
    const engine::Rect visible(0, 0, 960, 540);
    auto drawn = [&] {
        renderer->beginFrame({0, 200, 0, 255});
        host.draw(*renderer, visible);
        renderer->endFrame();
        auto* p = static_cast<const Uint8*>(renderer->surface()->pixels);
        // Where something is drawn over the green frame: bottom, middle, top right corner,
        // just below that corner's margin (where a corner button stands).
        const int pitch = renderer->surface()->pitch;
        std::string over;
        for (const auto& [x, y] : {std::pair{48, 53}, {48, 27}, {95, 0}, {95, 2}}) {
            over += p[y * pitch + x * 4 + 1] != 200 ? "x" : ".";
        }
        return over;
    };
    // A desktop draws no ad: the banner and the full-screen ad are only kept.
    platform(4);
    platform(3);
    EXPECT_TRUE(host.isBannerShown());
    EXPECT_TRUE(host.isAdShown());
    EXPECT_EQ(drawn(), "....");
    steps(HostActivity::kAdSteps);

    host.setShowAdAreas(true);
    EXPECT_EQ(drawn(), "x..."); // the strip along the bottom
    for (int code : {3, 6}) {
        platform(code);
        // A full-screen ad is a notice in the corner only; the game stays in view.
        EXPECT_EQ(drawn(), "x.x.") << code;
        steps(HostActivity::kAdSteps);
        EXPECT_EQ(drawn(), "x...") << code;
    }
}

// A message longer than the window is wide (a map's error) is made smaller to fit, so both its
// ends can be read.
TEST_F(HostActivityTest, ALongMessageFitsAcrossTheWindow) {
    engine::FileUtils::instance().setAssetRoots(
        {BERRY_SOURCE_DIR "/assets", BERRY_BINARY_DIR "/staged"});
    auto renderer = engine::SoftwareRenderer::create(960, 540);
    ASSERT_TRUE(renderer);
    // Its own host, so that its texts go before the renderer that made them.
    auto shown = std::make_unique<HostActivity>();
    renderer->setViewMapping(1, 0, 0);
    std::string text = "the map cannot be reloaded:";
    while (text.size() < 300) {
        text += " a very long reason";
    }
    shown->showMessage(text);
    renderer->beginFrame({0, 0, 0, 255});
    shown->draw(*renderer, engine::Rect(0, 0, 960, 540));
    renderer->endFrame();
    const SDL_Surface* out = renderer->surface();
    int textAtEdges = 0;
    int textInside = 0;
    for (int y = 0; y < 44; ++y) {
        const auto* row = static_cast<const Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < 960; ++x) {
            // The strip is dark blue; text is light in every channel.
            const bool white = row[x * 4] > 120 && row[x * 4 + 1] > 120 && row[x * 4 + 2] > 120;
            (x < 4 || x >= 956 ? textAtEdges : textInside) += white;
        }
    }
    EXPECT_GT(textInside, 100);
    EXPECT_EQ(textAtEdges, 0);
    shown.reset();
    engine::AutoreleasePool::instance().drain();
    engine::FileUtils::instance().setAssetRoots({});
}

} // namespace
