/*
 * Checks that a JSON layout turns into a node tree of the right types and properties, and that a
 * bad layout gives nullptr, in most cases with a log line that is checked too. load() writes the
 * JSON into the test's asset folder and has LayoutReader read it back, so the file reading is
 * tested along with the parsing. The fixture provides the sheet, images and font that the layouts
 * name, and the log lines arrive in `logs`.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using namespace engine::ui;

namespace {

class LayoutReaderTest : public uitest::UiTest {
protected:
    // The path is the same for each call, so a test can load many layouts in turn and look for one
    // file name in the log.
    Node* load(const std::string& json) {
        write("res/test.csb", json);
        return LayoutReader::createNodeWithFile("res/test.csb");
    }
    // A layout whose root holds the one child entry given.
    Node* loadChild(const std::string& child) {
        // The text lands directly inside the children array, so several entries separated by
        // commas work as well; ImagesCanBeReplacedAtRunTime passes two.
        return load(R"({"sheets":["sheets/test.json"],"root":{"type":"Node","children":[)" + child +
                    "]}}");
    }
};

// Entries left out matter here as much as those given: Panel_Menu has no "touchEnabled" and must
// not take touches, while Button_Play has none and must take them. Button_Play also names no
// anchor and must be centred, where Panel_Level1 must stay at (0, 0).
TEST_F(LayoutReaderTest, BuildsEveryTypeWithItsProperties) {
    Node* root = load(R"({
      "sheets": ["sheets/test.json"],
      "root": {"type": "Node", "name": "Scene", "size": [960, 540], "children": [
        {"type": "Panel", "name": "Panel_Menu", "position": [480, 270], "anchor": [0.5, 0.5],
         "size": [960, 540], "backgroundColor": [10, 20, 30, 128], "opacity": 200,
         "children": [
          {"type": "Button", "name": "Button_Play", "position": [100, 50], "z": 3,
           "images": {"source": "frame", "normal": "a.png", "pressed": "b.png"}},
          {"type": "Button", "name": "Button_Big", "size": [80, 80], "enabled": false,
           "images": {"normal": "box.png", "disabled": "box_down.png"}},
          {"type": "ImageView", "name": "Image_Star1", "scale": [2, 3], "visible": false,
           "images": {"source": "frame", "image": "b.png"}},
          {"type": "Text", "name": "Text_Level", "tag": 7, "color": [1, 2, 3],
           "text": {"string": "Lv: 1", "font": "res/font.ttf", "size": 30,
                    "color": [255, 0, 0]}},
          {"type": "Text", "name": "Text_Default", "text": {"string": "X 1"}},
          {"type": "Sprite", "name": "Sprite_Title", "scale": 1.5,
           "images": {"source": "frame", "image": "a.png"}},
          {"type": "Panel", "name": "Panel_Level1", "touchEnabled": true, "size": [50, 60],
           "images": {"background": "wide.png"}}
        ]}
      ]}
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Scene");
    // The dynamic_cast tests the name lookup and the concrete type at once, and the ASSERT after
    // it ends the test before a null pointer is used.
    auto* panel = dynamic_cast<Panel*>(root->getChildByName("Panel_Menu"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->position(), Vec2(480, 270));
    EXPECT_EQ(panel->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->contentSize(), Size(960, 540));
    EXPECT_EQ(panel->opacity(), 200);
    EXPECT_TRUE(panel->hasBackgroundColor());
    // The alpha is the fourth number of "backgroundColor" and is kept apart from the node's own
    // opacity of 200.
    EXPECT_EQ(panel->backgroundColor().a, 128);
    EXPECT_FALSE(panel->isTouchEnabled());

    auto* play = dynamic_cast<Button*>(panel->getChildByName("Button_Play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->localZOrder(), 3);
    EXPECT_EQ(play->contentSize(), Size(40, 20)); // follows the normal frame
    EXPECT_EQ(play->pressedImage(), "b.png");
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_EQ(play->anchorPoint(), Vec2(0.5f, 0.5f));

    auto* big = dynamic_cast<Button*>(panel->getChildByName("Button_Big"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->contentSize(), Size(80, 80)); // a set size wins over the image's
    EXPECT_FALSE(big->isEnabled());
    // "enabled" is false, so the button must show its disabled image instead of box.png. Neither
    // name is a frame of the sheet: without a "source" entry they are found as image files.
    EXPECT_EQ(big->shownImage(), "box_down.png");

    auto* star = dynamic_cast<ImageView*>(panel->getChildByName("Image_Star1"));
    ASSERT_NE(star, nullptr);
    // The size stays that of frame b.png, 60 x 30; the scale of 2 and 3 is held separately and is
    // not multiplied in.
    EXPECT_EQ(star->contentSize(), Size(60, 30));
    EXPECT_EQ(star->scaleX(), 2);
    EXPECT_EQ(star->scaleY(), 3);
    EXPECT_FALSE(star->isVisible());

    auto* level = dynamic_cast<Text*>(panel->getChildByName("Text_Level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "Lv: 1");
    EXPECT_EQ(level->fontSize(), 30);
    EXPECT_EQ(level->contentSize(), Size(50, 30)); // measured through the renderer
    EXPECT_EQ(level->tag(), 7);
    // The entry has two colours. The text colour must come from the one inside "text", not from
    // the node's "color" of [1, 2, 3].
    EXPECT_EQ(level->textColor(), (engine::Color3B{255, 0, 0}));
    auto* plain = dynamic_cast<Text*>(panel->getChildByName("Text_Default"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->fontFile(), Text::defaultFont());

    auto* title = dynamic_cast<engine::Sprite*>(panel->getChildByName("Sprite_Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->contentSize(), Size(40, 20));
    // "scale" may be one number, as here, or a pair for the two axes, as in Image_Star1.
    EXPECT_EQ(title->scaleX(), 1.5f);

    auto* tile = dynamic_cast<Panel*>(panel->getChildByName("Panel_Level1"));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isTouchEnabled());
    EXPECT_EQ(tile->backgroundImage(), "wide.png");
    EXPECT_EQ(tile->anchorPoint(), Vec2(0, 0));
}

TEST_F(LayoutReaderTest, RegistersItsSheetsBeforeTheTree) {
    // Makes sure no frame is left over from an earlier test; otherwise the last check could pass
    // without load() registering anything.
    ASSERT_EQ(engine::SpriteFrameCache::instance().getSpriteFrameByName("b.png"), nullptr);
    // The root uses no image, so the frames can come only from the "sheets" list, not from a node
    // asking for one.
    ASSERT_NE(load(R"({"sheets":["sheets/test.json"],"root":{"type":"Node"}})"), nullptr);
    // The frames stay registered for whoever asks later (the game registers no sheet itself).
    EXPECT_NE(engine::SpriteFrameCache::instance().getSpriteFrameByName("b.png"), nullptr);
}

TEST_F(LayoutReaderTest, ImagesCanBeReplacedAtRunTime) {
    Node* root = loadChild(R"({"type":"Button","name":"B","images":{"normal":"box.png"}},
                              {"type":"ImageView","name":"I","images":{"image":"box.png"}})");
    ASSERT_NE(root, nullptr);
    auto* button = static_cast<Button*>(root->getChildByName("B"));
    // No size is set in the JSON, so the content size follows the new image, from box.png's 100 x
    // 40 to the frame's 60 x 30.
    EXPECT_TRUE(button->loadTextureNormal("b.png", TextureSource::Frame));
    EXPECT_EQ(button->shownImage(), "b.png");
    EXPECT_EQ(button->contentSize(), Size(60, 30));
    // A failed load returns false and must leave the earlier image in place.
    EXPECT_FALSE(button->loadTextureNormal("nope.png", TextureSource::Frame));
    EXPECT_EQ(button->shownImage(), "b.png");
    auto* image = static_cast<ImageView*>(root->getChildByName("I"));
    EXPECT_TRUE(image->loadTexture("a.png", TextureSource::Frame));
    EXPECT_EQ(image->textureName(), "a.png");
    EXPECT_EQ(image->contentSize(), Size(40, 20));
}

// One bad layout and the text its report must contain; `what` labels the case when a check fails.
struct BadCase {
    const char* what;
    std::string json;
    const char* entry; // expected in the log line with the file name
};

TEST_F(LayoutReaderTest, BadFilesAreReportedWithFileAndEntry) {
    // Leaves the children array, the root and the whole object open, so a case that starts with it
    // has to end in "]}}".
    const std::string pre = R"({"sheets":["sheets/test.json"],"root":{"type":"Node","children":[)";
    const std::string ok = R"({"type":"Node"})";
    // Indexes in the expected paths count from 0. Some faults sit behind good entries, such as the
    // missing frame after three plain nodes, reported at children[3], so an index stuck at 0 would
    // be noticed. The missing sheet case also has a root without a type, yet expects "sheets[1]":
    // the sheets must be dealt with before the root.
    const BadCase cases[] = {
        {"not JSON", "{", "not valid JSON"},
        {"not an object", "[]", "needs a JSON object"},
        {"no root", R"({"sheets":[]})", "root: missing"},
        {"unknown top entry", R"({"root":{"type":"Node"},"extra":1})", "extra: unknown entry"},
        {"sheets not a list", R"({"sheets":"a","root":{"type":"Node"}})", "sheets:"},
        {"missing sheet", R"({"sheets":["sheets/test.json","sheets/none.json"],"root":{}})",
         "sheets[1]"},
        {"root without type", R"({"root":{}})", "root.type"},
        {"unknown type", pre + R"({"type":"Slider"}]}})", "root.children[0].type"},
        {"unknown key", pre + ok + R"(,{"type":"Node","colour":[1,2,3]}]}})",
         "root.children[1].colour"},
        {"key of another type", pre + R"({"type":"Sprite","layout":{}}]}})",
         "root.children[0].layout"},
        {"missing frame",
         pre + ok + "," + ok + "," + ok +
             R"(,{"type":"Button","images":{"source":"frame","normal":"zz.png"}}]}})",
         "root.children[3].images.normal"},
        {"missing pressed image",
         pre + R"({"type":"Button","images":{"normal":"box.png",)"
               R"("pressed":"gone.png"}}]}})",
         "root.children[0].images.pressed"},
        {"button without images", pre + R"({"type":"Button"}]}})", "root.children[0].images"},
        {"bad source", pre + R"({"type":"ImageView","images":{"source":"web","image":"a"}}]}})",
         "root.children[0].images.source"},
        {"bad position", pre + R"({"type":"Node","position":[1]}]}})", "root.children[0].position"},
        {"bad opacity", pre + R"({"type":"Node","opacity":300}]}})", "root.children[0].opacity"},
        {"negative size", pre + R"({"type":"Panel","size":[-1,5]}]}})", "root.children[0].size"},
        {"bad visible", pre + R"({"type":"Node","visible":1}]}})", "root.children[0].visible"},
        {"text without string", pre + R"({"type":"Text","text":{"size":3}}]}})",
         "root.children[0].text.string"},
        {"missing font", pre + R"({"type":"Text","text":{"string":"a","font":"no.ttf"}}]}})",
         "root.children[0].text.font"},
        {"stretch without pins", pre + R"({"type":"Panel","layout":{"stretchWidth":true}}]}})",
         "root.children[0].layout.stretchWidth"},
        {"bad rule", pre + R"({"type":"Panel","layout":{"left":"a"}}]}})",
         "root.children[0].layout.left"},
        {"nested error", pre + R"({"type":"Panel","children":[{"type":"Node","z":1.5}]}]}})",
         "root.children[0].children[0].z"},
    };
    for (const BadCase& c : cases) {
        // Without this, a line from the case before could satisfy the checks below.
        logs.clear();
        EXPECT_EQ(load(c.json), nullptr) << c.what;
        // An ASSERT, because back() must not be called on an empty list.
        ASSERT_FALSE(logs.empty()) << c.what;
        // The checks look at the last line alone, so the line with file and entry has to be the
        // final one a failed load writes.
        EXPECT_NE(logs.back().find("res/test.csb"), std::string::npos) << c.what;
        EXPECT_NE(logs.back().find(c.entry), std::string::npos) << c.what << ": " << logs.back();
    }
}

TEST_F(LayoutReaderTest, HostileFilesAreRefusedWithoutACrash) {
    EXPECT_EQ(LayoutReader::createNodeWithFile("res/none.csb"), nullptr);
    // The log is not cleared between the steps of this test, so each check looks for a message of
    // its own.
    EXPECT_TRUE(logged("res/none.csb: cannot be read"));
    // The NUL is added to a std::string because a string built from a literal would end at it, and
    // the file would be written without it.
    EXPECT_EQ(load(std::string(R"({"root":{"type":"Node"}})") + '\0'), nullptr);
    EXPECT_TRUE(logged("NUL"));
    // 0xBF is the last byte of the UTF-8 mark EF BB BF, here without the two before it.
    EXPECT_EQ(load(std::string("\xbf") + R"({"root":{"type":"Node"}})"), nullptr);
    EXPECT_TRUE(logged("res/test.csb: starts with a broken byte-order mark"));
    // Deep nesting: refused by the tree's depth limit, not by the stack.
    std::string deep = R"({"root":)";
    // Each round opens an object and an array, so the text is 401 levels deep with the outer
    // object. The second loop closes them all, which keeps the JSON well formed and leaves the
    // depth as the reason to refuse it.
    for (int i = 0; i < 200; ++i) {
        deep += R"({"type":"Node","children":[)";
    }
    for (int i = 0; i < 200; ++i) {
        deep += "]}";
    }
    EXPECT_EQ(load(deep + "}"), nullptr);
    EXPECT_TRUE(logged("nested deeper"));
    // The byte 0xFF occurs nowhere in valid UTF-8, so the layout is refused although its structure
    // is correct.
    EXPECT_EQ(load("{\"root\":{\"type\":\"Node\",\"name\":\"\xff\"}}"), nullptr);
}

} // namespace
