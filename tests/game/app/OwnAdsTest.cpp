#include "game/menus/MainScene.h"

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"

#include <SDL_image.h>

#include "tests/game/fixtures/MenuFixture.h"

namespace {

// The promoted-apps strip as the main menu builds it from the writable directory.
class OwnAdsTest : public MenuFixture {
protected:
    static std::vector<engine::Menu*> strips() { return findAll<engine::Menu>(root()); }
    static std::vector<engine::MenuItemImage*> icons() {
        return findAll<engine::MenuItemImage>(root());
    }
    // The menu's own requests on a first launch, from its banner hide to the start ad.
    std::vector<std::string> menuRequests() const {
        const std::vector<std::string> codes = hostCodes();
        return std::vector<std::string>(codes.begin() + 2, codes.end());
    }
    // A picture of w x h pixels saved as a PNG or JPEG icon.
    void savePicture(const std::string& name, int w, int h, bool jpeg) const {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(picture, nullptr);
        SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 40, 40, 255));
        const std::string path = dir_ + name;
        ASSERT_EQ(
            jpeg ? IMG_SaveJPG(picture, path.c_str(), 90) : IMG_SavePNG(picture, path.c_str()), 0);
        SDL_FreeSurface(picture);
    }
    std::string tapIcon(engine::MenuItemImage* icon) {
        host_.clear();
        tapAt(centre(icon));
        return host_.empty() ? "" : host_.back();
    }
};

TEST_F(OwnAdsTest, NothingToShowAsksForTheBanner) {
    struct Case {
        const char* name;
        int adVersion;
        const char* adJson; // nullptr: no file
        bool listRead;
    };
    // In the first case a.png exists and the list is valid, so the version of -1 alone keeps the
    // strip away. The others have a version that lets the list be read, and fail one stage later
    // each: no file, no entries, no icon file, an undecodable icon.
    const std::vector<Case> cases = {
        {"strip off", -1, R"([0,["com.a","a.png",1]])", false},
        {"no list yet", 0, nullptr, true},
        {"header only", 3, "[0]", true},
        {"no icon downloaded", 3, R"([0,["com.a","missing.png",1]])", true},
        {"icon not an image", 3, R"([0,["com.a","broken.png",1]])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        host_.clear();
        logs_.clear();
        // The writable directory keeps files across restart(), so the list written by the case
        // before would otherwise be found by "no list yet".
        std::filesystem::remove(dir_ + "ad.json");
        writeIcon("a.png");
        writeFile("broken.png", "not a png");
        store().setIntegerForKey("ad_version", c.adVersion);
        if (c.adJson) {
            writeFile("ad.json", c.adJson);
        }
        launch();
        step();
        EXPECT_TRUE(strips().empty());
        // The middle code tells the two outcomes apart: 4 here, where no strip stands, and 5 in
        // the next test, where one does.
        EXPECT_EQ(menuRequests(), (std::vector<std::string>{"5", "4", "6"}));
        // The log line is looked up by its start and stands for an attempt to read a list that
        // isn't there. Of the five cases only "no list yet" expects it.
        const bool read = std::any_of(logs_.begin(), logs_.end(), [](const std::string& line) {
            return line.rfind("json file is not find", 0) == 0;
        });
        EXPECT_EQ(read, c.listRead && !c.adJson);
    }
}

TEST_F(OwnAdsTest, IconsStandInFileOrderCentredAtTheBottom) {
    writeFile("ad.json", R"([{"v":1},
        ["com.a","a.png",1], ["com.gone","missing.png",2], ["com.c","c.png",5],
        ["com.d","d.png",3], ["com.bad","../a.png",1]])");
    for (const char* name : {"a.png", "c.png", "d.png"}) {
        writeIcon(name);
    }
    launch(); // placed before any frame moves them
    ASSERT_EQ(strips().size(), 1u);
    engine::Menu* strip = strips().front();
    EXPECT_EQ(strip->localZOrder(), 10);
    EXPECT_EQ(strip->parent(), findAll<MainScene>(root()).front());
    EXPECT_EQ(menuRequests(), (std::vector<std::string>{"5", "5", "6"}));

    // The 96-pixel icons side by side, 30 apart, on one line; the row is scaled down as a
    // whole so the pulse and the hop stay clear of the play button (see the next tests).
    const std::vector<engine::MenuItemImage*> items = icons();
    ASSERT_EQ(items.size(), 3u);
    const float scale = strip->scaleX();
    EXPECT_LT(scale, 1.0f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::Vec2 at = centre(items[i]);
        EXPECT_NEAR(at.x, 480 + (static_cast<float>(i) - 1) * (96 + 30) * scale, 0.01f) << i;
        EXPECT_NEAR(at.y, centre(items[0]).y, 0.01f) << i;
        EXPECT_NEAR(items[i]->contentSize().width * items[i]->scaleX(), 96, 0.01f) << i;
    }

    // Each tap opens its own app's page, whatever the list file says by then.
    writeFile("ad.json", R"([0,["com.x","a.png",1],["com.y","c.png",1],["com.z","d.png",1]])");
    EXPECT_EQ(tapIcon(items[0]), "goAppStore 8 com.a");
    EXPECT_EQ(tapIcon(items[1]), "goAppStore 8 com.c");
    EXPECT_EQ(tapIcon(items[2]), "goAppStore 8 com.d");
}

// Saved icons are judged by their first bytes before anything decodes them: a foreign
// format or an oversized picture is deleted with one log line, and the others still show.
TEST_F(OwnAdsTest, OnlySmallPngAndJpegIconsShowAndTheRestAreDeleted) {
    const auto pngHeader = [](int side) {
        std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (int shift : {24, 16, 8, 0, 24, 16, 8, 0}) {
            head += static_cast<char>((side >> shift) & 0xFF);
        }
        return head + std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0');
    };
    writeFile("ad.json", R"([0,["p1","drawing.png",5],["p2","huge.png",5],["p3","text.png",5],
        ["p4","photo.jpg",5],["p5","big.jpeg",5]])");
    writeFile("drawing.png", "<svg xmlns='http://www.w3.org/2000/svg' width='20000' "
                             "height='20000'><rect width='20000' height='20000'/></svg>");
    writeFile("huge.png", pngHeader(20000));
    writeFile("text.png", "just some text\n");
    savePicture("photo.jpg", 40, 40, true);
    savePicture("big.jpeg", 600, 400, true);
    launch();

    const std::vector<engine::MenuItemImage*> items = icons();
    ASSERT_EQ(items.size(), 1u);
    tapIcon(items[0]);
    EXPECT_EQ(host_.back(), "goAppStore 8 p4");
    for (const char* gone : {"drawing.png", "huge.png", "text.png", "big.jpeg"}) {
        EXPECT_FALSE(std::filesystem::exists(dir_ + gone)) << gone;
        const auto told = std::count_if(logs_.begin(), logs_.end(), [&](const std::string& line) {
            return line.rfind("icon " + dir_ + gone + " is not a PNG or JPEG", 0) == 0;
        });
        EXPECT_EQ(told, 1) << gone;
    }
    EXPECT_TRUE(logged("icon " + dir_ +
                       "huge.png is not a PNG or JPEG of at most 512 x 512 pixels (a picture of "
                       "20000 x 20000 pixels, over 512 x 512): deleted"));
}

// Each icon at its own size up to the 100 pixels the strip has; a larger one is scaled down
// to them, keeping its shape.
TEST_F(OwnAdsTest, IconsAreDrawnAtTheirOwnSizeUpToTheLargest) {
    writeFile("ad.json", R"([0,["p1","photo.jpg",5],["p2","sample.png",5],["p3","square.png",5],
        ["p4","wide.png",5],["p5","edge.png",5]])");
    savePicture("photo.jpg", 40, 40, true);
    writeIcon("sample.png");
    savePicture("square.png", 400, 400, false);
    savePicture("wide.png", 300, 100, false);
    savePicture("edge.png", 512, 512, false);
    launch();

    const std::vector<engine::MenuItemImage*> items = icons();
    ASSERT_EQ(items.size(), 5u);
    const engine::Size drawn[] = {{40, 40}, {96, 96}, {100, 100}, {100, 100.0f / 3}, {100, 100}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(items[i]->contentSize().width * items[i]->scaleX(), drawn[i].width, 0.01f);
        EXPECT_NEAR(items[i]->contentSize().height * items[i]->scaleY(), drawn[i].height, 0.01f);
        EXPECT_NEAR(centre(items[i]).y, 50, 0.01f);
    }
    // Side by side, 30 apart, the row centred.
    const float row = 40 + 96 + 100 + 100 + 100 + 4 * 30;
    EXPECT_NEAR(centre(items[0]).x, 480 - row / 2 + 20, 0.01f);
    EXPECT_NEAR(centre(items[1]).x - centre(items[0]).x, 20 + 30 + 48, 0.01f);
}

// A full row, pulsing icons at its ends and a hopping one among them, at every aspect:
// through every moment of their animations the icons stay inside the visible area, clear of
// the rate button's side and below the play button; the row's middle is 50 above the bottom
// at most.
TEST_F(OwnAdsTest, StripStaysWholeAndBelowThePlayButtonAtEveryAspect) {
    writeFile("ad.json", R"([0,["com.a","a.png",1],["com.b","b.png",3],["com.c","c.png",5],
        ["com.d","d.png",5],["com.e","e.png",1]])");
    writeIcon("a.png");
    writeIcon("b.png");
    for (const char* name : {"c.png", "d.png", "e.png"}) {
        savePicture(name, 400, 400, false);
    }
    const auto box = [](const engine::Node* node) {
        const engine::Size size = node->contentSize();
        const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    // 16:9, 4:3, 16:10, phones of 640 x 360, 800 x 360 and 915 x 412, 20:9, 21:9; made at
    // that size and resized to it from 16:9.
    const std::pair<int, int> sizes[] = {{960, 540}, {1024, 768}, {1280, 800},  {640, 360},
                                         {800, 360}, {915, 412},  {2400, 1080}, {2560, 1080}};
    for (const auto& [w, h] : sizes) {
        for (const bool resized : {false, true}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) +
                         (resized ? " resized" : " opened"));
            waitForDownloads();
            restart();
            if (!resized) {
                ASSERT_TRUE(game_.resizeFrame(w, h));
            }
            launch();
            if (resized) {
                ASSERT_TRUE(game_.resizeFrame(w, h));
            }
            const engine::Rect visible = engine::Director::instance().view()->visibleRect();
            const engine::Rect play = box(find("Button_Play"));
            const std::vector<engine::MenuItemImage*> items = icons();
            ASSERT_EQ(items.size(), 5u);
            EXPECT_LE(centre(items[0]).y, visible.minY() + 50 + 0.01f);
            float highest = 0;
            float lowest = visible.maxY();
            for (int frame = 0; frame < 120; ++frame) { // one round of every animation
                for (engine::MenuItemImage* icon : items) {
                    const engine::Rect at = box(icon);
                    highest = std::max(highest, at.maxY());
                    lowest = std::min(lowest, at.minY());
                    EXPECT_GE(at.minX(), visible.minX() + 116 + 30 - 0.01f);
                    EXPECT_LE(at.maxX(), visible.maxX() - 116 - 30 + 0.01f);
                }
                step();
            }
            EXPECT_GE(lowest, visible.minY() - 0.01f);
            EXPECT_LE(highest, play.minY() + 0.01f);
            EXPECT_EQ(tapIcon(items[0]), "goAppStore 8 com.a");
        }
    }
}

TEST_F(OwnAdsTest, EachTypeHasItsAnimation) {
    writeFile("ad.json", R"([0,["p1","a.png",1],["p2","b.png",2],["p3","c.png",3],
                               ["p5","d.png",5]])");
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        writeIcon(name);
    }
    launch();
    const std::vector<engine::MenuItemImage*> items = icons();
    ASSERT_EQ(items.size(), 4u);
    const float restY = items[2]->position().y;
    const float rest = items[0]->scaleX(); // the size it is drawn at
    step(15);                              // a quarter second: the hop is at its top
    EXPECT_NEAR(items[2]->position().y, restY + 20, 0.5f);
    step(15);
    EXPECT_NEAR(items[2]->position().y, restY, 0.01f);
    step(30); // one second in
    EXPECT_NEAR(items[0]->scaleX(), 1.2f * rest, 0.01f);
    EXPECT_EQ(items[1]->opacity(), 0);
    step(60); // two seconds in: back where they started, and going on
    EXPECT_NEAR(items[0]->scaleX(), rest, 0.01f);
    EXPECT_EQ(items[1]->opacity(), 255);
    EXPECT_EQ(items[0]->numberOfRunningActions(), 1u);
    EXPECT_EQ(items[3]->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(items[3]->scaleX(), rest);
}

} // namespace
