/*
 * Tests loading sprite sheets, JSON files that name an image and the frames cut from it, through
 * SpriteFrameCache. Good sheets must give frames that share one texture and log nothing. Bad ones
 * must be refused whole, with a log line naming the file and the fault. The images' sizes come
 * from the fixture, where hero.png is 256x128, and the frame rectangles are checked against them.
 */
#include "SceneFixture.h"

#include "engine/scene/Sprite.h"

using namespace engine;
using scenetest::SceneTest;

using SpriteSheets = SceneTest;

TEST_F(SpriteSheets, FramesOfASheetShareItsImage) {
    write("res/sheets/hero.png");
    // The image name is looked up beside the sheet, as the load path below shows. dead.png ends at
    // x 128 + 128 = 256 and y 28 + 100 = 128, exactly on the image's edges, which is still inside.
    write("res/sheets/hero.json", R"({"image": "hero.png", "frames": {
        "run1.png": {"x": 0, "y": 0, "w": 64, "h": 100},
        "run2.png": {"x": 64, "y": 0, "w": 64, "h": 100},
        "dead.png": {"x": 128, "y": 28, "w": 128, "h": 100}}})");
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/hero.json"));
    auto& cache = SpriteFrameCache::instance();
    ASSERT_NE(cache.getSpriteFrameByName("run2.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("run2.png")->rect(), Rect(64, 0, 64, 100));
    EXPECT_EQ(cache.getSpriteFrameByName("dead.png")->texture(),
              cache.getSpriteFrameByName("run1.png")->texture());
    // Three frames, but one load of the image.
    EXPECT_EQ(renderer.loads, std::vector<std::string>{root_ + "/res/sheets/hero.png"});

    Sprite* dead = Sprite::createWithSpriteFrameName("dead.png");
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->contentSize(), Size(128, 100));
    // Takes another frame of the same sheet by name, and the texture rectangle must follow.
    dead->setSpriteFrame("run1.png");
    EXPECT_EQ(dead->textureRect(), Rect(0, 0, 64, 100));
    EXPECT_TRUE(logs.empty());
}

TEST_F(SpriteSheets, AWholeByteOrderMarkIsSkipped) {
    write("res/sheets/hero.png");
    write("res/sheets/hero.json",
          "\xEF\xBB\xBF{\"image\": \"hero.png\", \"frames\": {\"a.png\": {\"x\": 0, \"y\": 0, "
          "\"w\": 8, \"h\": 8}}}");
    EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/hero.json"));
    EXPECT_TRUE(logs.empty());
}

TEST_F(SpriteSheets, ABadSheetIsRefusedWholeNamingTheFileAndEntry) {
    write("res/sheets/hero.png");
    struct Case {
        const char* what;
        std::string json;
        std::string logPart;
    };
    // A valid entry set beside a bad one. If it were kept, the lookup of ok.png at the end of each
    // round would find it.
    const std::string good = R"("ok.png": {"x": 0, "y": 0, "w": 8, "h": 8})";
    // The NUL case is joined from std::string parts because a plain literal would end at the NUL.
    // In "outside the image", x 200 + 64 = 264 passes the width of 256. The empty rectangle lies
    // inside the image and is refused for its zero width.
    const Case cases[] = {
        {"not JSON", "{\"image\": ", "is not valid JSON"},
        {"NUL byte", std::string("{\"image\": \"hero.png\"") + '\0' + "}", "NUL byte"},
        {"part of a byte-order mark", "\xEF\xBB{\"image\": \"hero.png\", \"frames\": {}}",
         "starts with a broken byte-order mark"},
        {"array", "[1, 2]", "is not a JSON object"},
        {"no image", R"({"frames": {}})", "needs a string \"image\""},
        {"frames a list", R"({"image": "hero.png", "frames": []})", "object \"frames\""},
        {"missing image file", R"({"image": "gone.png", "frames": {}})", "image \"gone.png\""},
        {"entry not an object",
         R"({"image": "hero.png", "frames": {)" + good + R"(, "bad.png": 3}})",
         "frame \"bad.png\" is not an object"},
        {"missing w",
         R"({"image": "hero.png", "frames": {)" + good +
             R"(, "bad.png": {"x": 0, "y": 0, "h": 8}}})",
         "frame \"bad.png\" needs a number \"w\""},
        {"text for a number",
         R"({"image": "hero.png", "frames": {"bad.png": {"x": "0", "y": 0, "w": 8, "h": 8}}})",
         "needs a number \"x\""},
        {"outside the image",
         R"({"image": "hero.png", "frames": {)" + good +
             R"(, "bad.png": {"x": 200, "y": 0, "w": 64, "h": 8}}})",
         "frame \"bad.png\" (200, 0, 64, 8) lies outside the 256x128 image"},
        {"empty rect",
         R"({"image": "hero.png", "frames": {"bad.png": {"x": 0, "y": 0, "w": 0, "h": 8}}})",
         "frame \"bad.png\""},
    };
    for (const Case& c : cases) {
        logs.clear();
        // Each round rewrites the same path, so the sheet must be read anew after a refusal.
        write("res/sheets/bad.json", c.json);
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/bad.json"))
            << c.what;
        ASSERT_EQ(logs.size() >= 1, true) << c.what;
        // The last line logged must name the sheet as the caller gave it, in quotes.
        EXPECT_NE(logs.back().find("\"sheets/bad.json\""), std::string::npos) << logs.back();
        EXPECT_TRUE(logged(c.logPart)) << c.what << ": " << logs.back();
        EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("ok.png"), nullptr) << c.what;
    }
    logs.clear();
    // This sheet was never written, so the failure comes from reading and not from parsing.
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/none.json"));
    EXPECT_TRUE(logged("cannot read \"sheets/none.json\""));
}
