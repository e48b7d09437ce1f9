// Every reader the game has, fed what an unlucky user or an attacker leaves in a file's
// place: each refuses it at once with a line naming the file and why, and carries on as it
// does for a missing or damaged file.
#include "tests/support/HostileFiles.h"
#include "engine/backend/FontCache.h"
#include "engine/backend/ImageDecoder.h"
#include "engine/backend/KeyMap.h"
#include "engine/backend/MixerAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/tmx/TMXParser.h"
#include "engine/ui/LayoutReader.h"
#include "game/services/ReadFileUtil.h"
#include "hosts/desktop/InputScript.h"
#include "hosts/desktop/WindowSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace {

using testsupport::Hostile;

// What a reader made of the file: whether it fell back as for a missing or damaged file,
// and what it said (its error, or the log lines it wrote).
struct Outcome {
    bool fellBack = false;
    std::string said;
};

struct Reader {
    const char* name;
    const char* file;   // inside the data folder
    const char* sample; // a good file of a JSON reader, which the reader does not fall back from
    std::function<Outcome(const testsupport::TempDir& dir, const std::string& path)> read;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Runs `body` and returns its result with the log lines it wrote.
Outcome logged(const std::function<bool()>& body) {
    testsupport::LogCapture log;
    const bool fellBack = body();
    return {fellBack, joined(log.lines)};
}

const std::string kMapWithExternalTileset =
    "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" width=\"1\" "
    "height=\"1\" tilewidth=\"8\" tileheight=\"8\">\n<tileset firstgid=\"1\" "
    "source=\"tiles.tsx\"/>\n<layer name=\"l\" width=\"1\" height=\"1\"><data "
    "encoding=\"csv\">1</data></layer>\n</map>\n";

const Reader kReaders[] = {
    {"store", "prefs.json", R"({"score": 7})",
     [](const testsupport::TempDir& dir, const std::string&) {
         dir.file("prefs.json.bak", "{\"score\":5}");
         engine::FileUtils::instance().setWritablePath(dir.path());
         engine::KeyValueStore& store = engine::KeyValueStore::instance();
         store.reload();
         Outcome out = logged([&] { return store.getIntegerForKey("score") == 5; });
         engine::FileUtils::instance().setWritablePath("");
         store.reload();
         return out;
     }},
    {"keys", "keys.json", R"({"Left": "none"})",
     [](const testsupport::TempDir&, const std::string& path) {
         engine::KeyMap keys = engine::KeyMap::defaults();
         return logged([&] {
             keys.loadOverrides(path, {});
             return keys.lookup(SDLK_LEFT) == engine::KeyMap::defaults().lookup(SDLK_LEFT);
         });
     }},
    {"window settings", "settings.json", R"({"width": 1000, "height": 700})",
     [](const testsupport::TempDir& dir, const std::string&) {
         return logged([&] {
             const desktop::WindowSettings loaded = desktop::WindowSettings::load(dir.path() + "/");
             return loaded.width == desktop::WindowSettings().width && !loaded.x;
         });
     }},
    {"promoted apps", "ad.json", nullptr,
     [](const testsupport::TempDir& dir, const std::string&) {
         engine::FileUtils::instance().setWritablePath(dir.path());
         Outcome out = logged([] { return ReadFileUtil::readAdConfData().empty(); });
         engine::FileUtils::instance().setWritablePath("");
         return out;
     }},
    {"layout", "Scene.csb", R"({"root": {"type": "Node"}})",
     [](const testsupport::TempDir&, const std::string& path) {
         return logged(
             [&] { return engine::ui::LayoutReader::createNodeWithFile(path) == nullptr; });
     }},
    {"sprite sheet", "sheet.json", nullptr,
     [](const testsupport::TempDir&, const std::string& path) {
         return logged(
             [&] { return !engine::SpriteFrameCache::instance().addSpriteFramesWithFile(path); });
     }},
    {"map", "level.tmx", nullptr,
     [](const testsupport::TempDir&, const std::string& path) {
         const engine::TMXLoadResult result = engine::TMXParser().parseFile(path);
         return Outcome{!result, result.error};
     }},
    {"tileset", "tiles.tsx", nullptr,
     [](const testsupport::TempDir& dir, const std::string&) {
         const std::string map = dir.file("map.tmx", kMapWithExternalTileset);
         const engine::TMXLoadResult result = engine::TMXParser().parseFile(map);
         return Outcome{!result, result.error};
     }},
    {"image", "tiles.png", nullptr,
     [](const testsupport::TempDir&, const std::string& path) {
         std::string error;
         SDL_Surface* surface = engine::ImageDecoder::decodeFile(path, error);
         if (surface) {
             SDL_FreeSurface(surface);
         }
         return Outcome{surface == nullptr, path + ": " + error};
     }},
    {"input script", "input.txt", nullptr,
     [](const testsupport::TempDir&, const std::string& path) {
         desktop::InputScript script;
         std::string error;
         return Outcome{!desktop::InputScript::load(path, script, error), error};
     }},
    {"sound", "bg.mp3", nullptr,
     [](const testsupport::TempDir&, const std::string& path) {
         auto audio = engine::MixerAudioBackend::open();
         return logged([&] {
             if (audio) {
                 audio->playMusic(path, false);
                 audio->playEffect(path, 1);
             }
             return audio != nullptr;
         });
     }},
    {"font", "font.ttf", nullptr,
     [](const testsupport::TempDir&, const std::string& path) {
         engine::FontCache fonts;
         return logged([&] { return fonts.get(path, 12) == nullptr; });
     }},
};

TEST(HostileFilesTest, EveryReaderRefusesWhatIsNoFileOfItsKindAndFallsBack) {
    for (const Reader& reader : kReaders) {
        for (Hostile kind : testsupport::kHostileKinds) {
            testsupport::TempDir dir;
            const std::string path = dir.file(reader.file);
            testsupport::makeHostile(path, kind);
            const Outcome out = reader.read(dir, path);
            SCOPED_TRACE(std::string(reader.name) + " over a " + testsupport::hostileName(kind));
            EXPECT_TRUE(out.fellBack) << out.said;
            EXPECT_NE(out.said.find(path), std::string::npos) << out.said;
            EXPECT_NE(out.said.find(testsupport::hostileWhy(kind)), std::string::npos) << out.said;
        }
    }
}

// A whole UTF-8 byte-order mark before the text is skipped, as editors write it; a part of one
// is damage and gets the reader's fallback, with a line naming the file. (The downloaded
// lists and the sprite sheets have this in their own tests: the lists' log lines are the
// game's, and a good sheet needs a renderer.)
TEST(HostileFilesTest, JsonReadersSkipAWholeByteOrderMarkAndRefuseABrokenOne) {
    const struct {
        const char* start;
        bool refused;
    } starts[] = {{"", false},        {"\xEF\xBB\xBF", false}, {"\xEF", true},
                  {"\xEF\xBB", true}, {"\xBB\xBF", true},      {"\xEF\xBF", true}};
    for (const Reader& reader : kReaders) {
        for (const auto& start : starts) {
            if (!reader.sample) {
                continue;
            }
            testsupport::TempDir dir;
            const std::string path =
                dir.file(reader.file, start.start + std::string(reader.sample));
            const Outcome out = reader.read(dir, path);
            engine::AutoreleasePool::instance().drain(); // a good layout's nodes end here
            SCOPED_TRACE(std::string(reader.name) + " after " +
                         std::to_string(std::strlen(start.start)) + " bytes of a mark");
            EXPECT_EQ(out.fellBack, start.refused) << out.said;
            if (start.refused) {
                EXPECT_NE(out.said.find(path), std::string::npos) << out.said;
                EXPECT_NE(out.said.find("starts with a broken byte-order mark"), std::string::npos)
                    << out.said;
            }
        }
    }
}

// A text that breaks off is told by every parser in one wording, at the line and column an
// editor shows (the second line's é is one column).
TEST(HostileFilesTest, ParsersTellWhereTheTextBreaksInOneWording) {
    const std::string json = "{\"a\": 1,\n \"\xC3\xA9\": 1 \"b\": 2}";
    const std::string jsonWhere =
        "not valid JSON at line 2, column 9 (Missing a comma or '}' after an object member)";
    const std::map<std::string, std::pair<std::string, std::string>> broken = {
        {"store", {json, jsonWhere}},
        {"keys", {json, jsonWhere}},
        {"window settings", {json, jsonWhere}},
        {"layout", {json, jsonWhere}},
        {"sprite sheet", {json, jsonWhere}},
        {"map",
         {"<?xml version=\"1.0\"?>\n<map width=\"1\">\n <layer name=></map>",
          "not valid XML at line 3, column 14 (Error parsing element attribute)"}},
    };
    for (const Reader& reader : kReaders) {
        const auto text = broken.find(reader.name);
        if (text == broken.end()) {
            continue;
        }
        SCOPED_TRACE(reader.name);
        testsupport::TempDir dir;
        const std::string path = dir.file(reader.file, text->second.first);
        const Outcome out = reader.read(dir, path);
        EXPECT_TRUE(out.fellBack) << out.said;
        EXPECT_NE(out.said.find(path), std::string::npos) << out.said;
        EXPECT_NE(out.said.find(text->second.second), std::string::npos) << out.said;
    }
}

} // namespace
