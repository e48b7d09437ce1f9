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

TEST_F(HttpClientUtilTest, StoresTheSettingsThenFetchesTheListAndItsIcons) {
    server_->put("A/conf.json", "[[9,9,9,9],[3,4,7,1]]");
    server_->put("A/ad.json", kAdJson);
    server_->put("A/a.png", "icon a bytes");
    server_->put("A/b.png", std::string("icon\0b", 6));
    download();

    EXPECT_EQ(stored("admob"), 3);
    EXPECT_EQ(stored("start"), 4);
    EXPECT_EQ(stored("ad_version"), 7);
    EXPECT_EQ(stored("show_rate"), 1);
    EXPECT_EQ(savedFiles(), (std::set<std::string>{"conf.json", "ad.json", "a.png", "b.png"}));
    EXPECT_EQ(readFile(dir_ + "conf.json"), "[[9,9,9,9],[3,4,7,1]]");
    EXPECT_EQ(readFile(dir_ + "ad.json"), kAdJson);
    EXPECT_EQ(readFile(dir_ + "b.png"), std::string("icon\0b", 6));
    EXPECT_TRUE(logged("response code: 200"));
    EXPECT_TRUE(logged("conf.json completed"));
    EXPECT_TRUE(logged("path: " + dir_ + "ad.json"));
    EXPECT_FALSE(logged("request ref count not 2, is 1"));
}

TEST_F(HttpClientUtilTest, OnlyAnAdVersionOfZeroSkipsTheList) {
    server_->put("A/ad.json", R"([0,["com.a","a.png",1]])");
    server_->put("A/a.png", "a");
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
    server_->put("A/a.png", "a");
    server_->put("A/b.png", "b");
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
        server_->put(std::string("A/") + name, "served");
    }
    server_->put("x.png", "served");
    download();
    // The one plain name was fetched, escaped in the address, and saved under its name.
    EXPECT_EQ(savedFiles(), (std::set<std::string>{"conf.json", "ad.json", "my icon (2).png"}));
    EXPECT_EQ(readFile(dir_ + "my icon (2).png"), "served");
    EXPECT_EQ(readFile(dir_ + "prefs.json").find("served"), std::string::npos);
    const std::filesystem::path parent = std::filesystem::path(dir_).parent_path().parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "x.png"));
    EXPECT_TRUE(logged("ad.json: icon \"prefs.json\" is not a plain image file name: skipped"));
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
