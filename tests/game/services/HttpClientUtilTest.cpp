#include "game/services/HttpClientUtil.h"

#include "engine/base/MainQueue.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"

#include "ConfigServer.h"
#include "ServiceTest.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

using testsupport::readFile;

// The downloads against a local HTTPS server holding the configuration folder "A/".
class HttpClientUtilTest : public WithConfigServer<ServiceTest> {
protected:
    // The main thread's part: delivers completions until no download is left.
    static void finishDownloads() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (engine::HttpClient::instance().pendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            engine::MainQueue::instance().runPending();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(engine::HttpClient::instance().pendingCount(), 0u) << "downloads hang";
    }

    static void download() {
        HttpClientUtil::getInstance()->GetHttpFile("conf.json");
        finishDownloads();
    }

    static int stored(const char* key) {
        return engine::KeyValueStore::instance().getIntegerForKey(key, -99);
    }

    // Names in the writable directory other than the store's and the analytics' own.
    std::set<std::string> savedFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("prefs.json", 0) != 0 && name != "analytics.jsonl") {
                names.insert(name);
            }
        }
        return names;
    }

    bool logged(const std::string& line) const {
        return std::find(logs_.begin(), logs_.end(), line) != logs_.end();
    }
};

const char* const kAdJson = R"([{"v":1},["com.a","a.png",1],["com.b","b.png",2]])";

// An icon as the server holds it: a PNG header of side x side pixels, then `rest`.
std::string icon(int side, const std::string& rest = "") {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int shift : {24, 16, 8, 0, 24, 16, 8, 0}) {
        head += static_cast<char>((side >> shift) & 0xFF);
    }
    return head + std::string("\x08\x06\0\0\0", 5) + rest;
}

TEST_F(HttpClientUtilTest, StoresTheSettingsThenFetchesTheListAndItsIcons) {
    server_->put("A/conf.json", "[[9,9,9,9],[3,4,7,1]]");
    server_->put("A/ad.json", kAdJson);
    server_->put("A/a.png", icon(16, "a"));
    server_->put("A/b.png", icon(24, std::string("\0b", 2)));
    download();

    EXPECT_EQ(stored("admob"), 3);
    EXPECT_EQ(stored("start"), 4);
    EXPECT_EQ(stored("ad_version"), 7);
    EXPECT_EQ(stored("show_rate"), 1);
    EXPECT_EQ(savedFiles(), (std::set<std::string>{"conf.json", "ad.json", "a.png", "b.png"}));
    EXPECT_EQ(readFile(dir_ + "conf.json"), "[[9,9,9,9],[3,4,7,1]]");
    EXPECT_EQ(readFile(dir_ + "ad.json"), kAdJson);
    EXPECT_EQ(readFile(dir_ + "b.png"), icon(24, std::string("\0b", 2)));
    EXPECT_TRUE(logged("response code: 200"));
    EXPECT_TRUE(logged("conf.json completed"));
    EXPECT_TRUE(logged("path: " + dir_ + "ad.json"));
    EXPECT_FALSE(logged("request ref count not 2, is 1"));
}

TEST_F(HttpClientUtilTest, OnlyAnAdVersionOfZeroSkipsTheList) {
    server_->put("A/ad.json", R"([0,["com.a","a.png",1]])");
    server_->put("A/a.png", icon(8));
    for (int version : {0, -1, 1, 12}) {
        SCOPED_TRACE(version);
        std::filesystem::remove(dir_ + "ad.json");
        std::filesystem::remove(dir_ + "a.png");
        server_->put("A/conf.json", "[[2,2," + std::to_string(version) + ",0]]");
        download();
        EXPECT_EQ(stored("ad_version"), version);
        const std::set<std::string> expected =
            version == 0 ? std::set<std::string>{"conf.json"}
                         : std::set<std::string>{"conf.json", "ad.json", "a.png"};
        EXPECT_EQ(savedFiles(), expected);
    }
}

TEST_F(HttpClientUtilTest, AnUnreadableConfStoresTheDefaults) {
    for (const char* body : {"", "{\"admob\":3}", "[[1,2]]", "[[1,2,3,\"4\"]]"}) {
        SCOPED_TRACE(body);
        engine::KeyValueStore::instance().setIntegerForKey("ad_version", 5);
        server_->put("A/conf.json", body);
        download();
        EXPECT_EQ(stored("admob"), 2);
        EXPECT_EQ(stored("start"), 2);
        EXPECT_EQ(stored("ad_version"), 0);
        EXPECT_EQ(stored("show_rate"), 0);
        EXPECT_EQ(readFile(dir_ + "conf.json"), body);
        EXPECT_TRUE(logged("get json data err!"));
        EXPECT_EQ(savedFiles(), std::set<std::string>{"conf.json"});
    }
}

TEST_F(HttpClientUtilTest, AListWithOnlyItsHeaderFetchesNoIcons) {
    server_->put("A/conf.json", "[[2,2,1,0]]");
    server_->put("A/ad.json", "[{\"header\":true}]");
    download();
    EXPECT_EQ(savedFiles(), (std::set<std::string>{"conf.json", "ad.json"}));
}

// The first run's copies and settings stay when a later download fails in any way.
TEST_F(HttpClientUtilTest, AFailedSecondDownloadKeepsTheFirstCopies) {
    server_->put("A/conf.json", "[[3,4,1,1]]");
    server_->put("A/ad.json", kAdJson);
    server_->put("A/a.png", icon(8, "a"));
    server_->put("A/b.png", icon(8, "b"));
    download();
    const std::set<std::string> first = savedFiles();
    ASSERT_EQ(first.size(), 4u);

    struct Case {
        const char* name;
        std::string folder;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"missing folder", "gone/", [] {}},
        {"body over the cap", "", [] { engine::HttpClient::instance().setMaxBodyBytes(4); }},
        {"no answer", "hang/", [] { engine::HttpClient::instance().setTimeout(300ms); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs_.clear();
        c.prepare();
        server_->put("A/conf.json", "[[5,5,0,0]]");
        HttpClientUtil::getInstance()->setBaseUrl(server_->url(c.folder));
        download();
        EXPECT_TRUE(logged("response failed"));
        EXPECT_EQ(stored("admob"), 3);
        EXPECT_EQ(stored("ad_version"), 1);
        EXPECT_EQ(savedFiles(), first);
        EXPECT_EQ(readFile(dir_ + "conf.json"), "[[3,4,1,1]]");
        engine::HttpClient::instance().setMaxBodyBytes(1024 * 1024);
        engine::HttpClient::instance().setTimeout(30s);
    }
}

// A run with no configuration address (a player's window) asks nobody and keeps what it has.
TEST_F(HttpClientUtilTest, NoAddressMeansNoRequestAndOneLogLine) {
    server_->put("A/conf.json", "[[3,4,0,0]]");
    download();
    const std::set<std::string> first = savedFiles();
    logs_.clear();
    HttpClientUtil::getInstance()->setBaseUrl("");
    HttpClientUtil::getInstance()->GetHttpFile("conf.json");
    EXPECT_EQ(engine::HttpClient::instance().pendingCount(), 0u);
    EXPECT_EQ(logs_,
              std::vector<std::string>{"no configuration address: conf.json is not downloaded"});
    EXPECT_EQ(savedFiles(), first);
    EXPECT_EQ(stored("admob"), 3);
}

TEST_F(HttpClientUtilTest, AServerThatNeverAnswersDoesNotHoldTheCaller) {
    engine::HttpClient::instance().setTimeout(300ms);
    HttpClientUtil::getInstance()->setBaseUrl(server_->url("hang/"));
    HttpClientUtil::getInstance()->GetHttpFile("conf.json");
    // Back at once with the download still running on its worker.
    EXPECT_EQ(engine::HttpClient::instance().pendingCount(), 1u);
    finishDownloads();
    EXPECT_TRUE(logged("response failed"));
}

TEST_F(HttpClientUtilTest, IconNamesThatAreNotPlainImageFilesAreWrittenNowhere) {
    writeFile("prefs.json", R"({"init_data":true})");
    server_->put("A/conf.json", "[[2,2,1,0]]");
    server_->put("A/ad.json", R"([0,
        ["com.a","../x.png",1], ["com.b","a/b.png",1], ["com.c","prefs.json",1],
        ["com.d",".hidden.png",1], ["com.e","a\\b.png",1], ["com.f","x..png",1],
        ["com.g","n\u0000.png",1], ["com.h","e\u00e9.png",1], ["com.i",")" +
                                  std::string(70, 'l') + R"(.png",1],
        ["com.ok","my icon (2).png",3]])");
    for (const char* name : {"a/b.png", "prefs.json", ".hidden.png", "x..png", "my icon (2).png"}) {
        server_->put(std::string("A/") + name, icon(8, "served"));
    }
    server_->put("x.png", "served");
    download();
    // The one plain name was fetched, escaped in the address, and saved under its name.
    EXPECT_EQ(savedFiles(), (std::set<std::string>{"conf.json", "ad.json", "my icon (2).png"}));
    EXPECT_EQ(readFile(dir_ + "my icon (2).png"), icon(8, "served"));
    EXPECT_EQ(readFile(dir_ + "prefs.json").find("served"), std::string::npos);
    const std::filesystem::path parent = std::filesystem::path(dir_).parent_path().parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "x.png"));
    EXPECT_TRUE(logged("ad.json: icon \"prefs.json\" is not a plain image file name: skipped"));
}

// An icon is judged by its first bytes before it is saved: only a PNG or JPEG of at most
// 512 x 512 pixels is kept, and a refused one leaves the earlier copy in place.
TEST_F(HttpClientUtilTest, OnlySmallPngAndJpegIconsAreSaved) {
    writeFile("keep.png", icon(8, "earlier"));
    server_->put("A/conf.json", "[[2,2,1,0]]");
    server_->put("A/ad.json", R"([0,["a","drawing.png",1],["b","huge.png",1],["c","text.png",1],
        ["d","keep.png",1],["e","edge.png",1],["f","photo.jpg",1]])");
    server_->put("A/drawing.png", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    server_->put("A/huge.png", icon(20000));
    server_->put("A/text.png", "hello");
    server_->put("A/keep.png", icon(513));
    server_->put("A/edge.png", icon(512));
    const std::string jpeg = std::string("\xff\xd8\xff\xc0\0\x0b\x08\0\x20\0\x20\x01", 12);
    server_->put("A/photo.jpg", jpeg);
    download();
    EXPECT_EQ(savedFiles(),
              (std::set<std::string>{"conf.json", "ad.json", "keep.png", "edge.png", "photo.jpg"}));
    EXPECT_EQ(readFile(dir_ + "keep.png"), icon(8, "earlier"));
    EXPECT_TRUE(logged("icon huge.png is not a PNG or JPEG of at most 512 x 512 pixels (a picture "
                       "of 20000 x 20000 pixels, over 512 x 512): not saved"));
    EXPECT_TRUE(logged("icon drawing.png is not a PNG or JPEG of at most 512 x 512 pixels (not a "
                       "PNG or JPEG file): not saved"));
}

TEST_F(HttpClientUtilTest, AFailedSaveKeepsTheEarlierCopyAndSettings) {
    server_->put("A/conf.json", "[[3,3,0,0]]");
    download();
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(dir_ + "conf.json.part");
    server_->put("A/conf.json", "[[6,6,0,0]]");
    download();
    EXPECT_EQ(readFile(dir_ + "conf.json"), "[[3,3,0,0]]");
    EXPECT_EQ(stored("admob"), 3);
    EXPECT_TRUE(logged("cannot save " + dir_ + "conf.json: the earlier copy is kept"));
}

TEST(HttpClientUtilNames, PlainAndIconFileNames) {
    struct Case {
        std::string name;
        bool plain;
        bool icon;
    };
    const std::vector<Case> cases = {
        {"conf.json", true, false},
        {"icon1.png", true, true},
        {"A B (1)+x.JPG", true, true},
        {"shot.jpeg", true, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"../x.png", false, false},
        {"a/b.png", false, false},
        {"a\\b.png", false, false},
        {".png", false, false},
        {"a..png", false, false},
        {std::string("a\0.png", 6), false, false},
        {"a%2f.png", false, false},
        {"a:b.png", false, false},
        {"tab\t.png", false, false},
        {std::string(60, 'a') + ".png", true, true},
        {std::string(61, 'a') + ".png", false, false},
        {"icon.png.exe", true, false},
        {"png", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HttpClientUtil::isPlainFileName(c.name), c.plain);
        EXPECT_EQ(HttpClientUtil::isIconFileName(c.name), c.icon);
    }
}

} // namespace
