/*
 * Drives the configuration download end to end against the local server: conf.json fills four
 * stored settings, a non-zero ad version leads on to ad.json, and that list names the icons to
 * fetch. A test puts files on the server, runs the download, then looks at the settings, the saved
 * files and the log. Completions are delivered by the main queue, which the test's own thread must
 * run, so results are settled once finishDownloads() returns. The server lasts for the whole
 * suite, so a file put by one test is still served in the next unless it is replaced.
 */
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
        // Far longer than the 300 ms timeouts set below, yet under the client's usual 30 s, so a
        // stuck download ends as a failure here.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // The loop stops at the first zero count, so it covers the whole chain just as long as
        // each completion starts its follow-up downloads before the count is read again.
        while (engine::HttpClient::instance().pendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            engine::MainQueue::instance().runPending();
            std::this_thread::sleep_for(2ms);
        }
        // A fatal assertion in a helper leaves the helper alone; the calling test still goes on to
        // its own checks.
        ASSERT_EQ(engine::HttpClient::instance().pendingCount(), 0u) << "downloads hang";
    }

    static void download() {
        // Asking for conf.json is enough: the list and the icons are requested as the earlier
        // answers arrive.
        HttpClientUtil::getInstance()->GetHttpFile("conf.json");
        finishDownloads();
    }

    static int stored(const char* key) {
        // The fallback of -99 marks a key that was never stored, apart from the 0 and -1 that
        // tests store on purpose.
        return engine::KeyValueStore::instance().getIntegerForKey(key, -99);
    }

    // Names in the writable directory other than the store's and the analytics' own.
    std::set<std::string> savedFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // The store's files are matched by prefix, so its backups are left out too. Anything
            // else counts, so comparing the whole set also shows that no temporary file was left
            // behind.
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

// The first element is a header and not an app, whatever its form: an object here, a plain 0 in
// other tests. The apps start at the second element, with the picture's name in second place.
const char* const kAdJson = R"([{"v":1},["com.a","a.png",1],["com.b","b.png",2]])";

// An icon as the server holds it: a PNG header of side x side pixels, then `rest`.
std::string icon(int side, const std::string& rest = "") {
    // The length is given because the literal holds NUL bytes: 8 of signature, 4 of chunk length
    // (13) and 4 of chunk name make 16.
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Writes the width, then the height, high byte first: a side of 513 becomes 00 00 02 01,
    // twice.
    for (int shift : {24, 16, 8, 0, 24, 16, 8, 0}) {
        head += static_cast<char>((side >> shift) & 0xFF);
    }
    // These five bytes complete the 13 of the header chunk after two sizes of 4. No checksum or
    // pixel data follows, so the result can be measured but not drawn.
    return head + std::string("\x08\x06\0\0\0", 5) + rest;
}

TEST_F(HttpClientUtilTest, StoresTheSettingsThenFetchesTheListAndItsIcons) {
    // Of the two rows the second must be the one stored; taking the first would leave 9 in every
    // setting.
    server_->put("A/conf.json", "[[9,9,9,9],[3,4,7,1]]");
    server_->put("A/ad.json", kAdJson);
    server_->put("A/a.png", icon(16, "a"));
    // A body with a NUL in it shows that saving goes by length and does not stop at the first zero
    // byte.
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
        // Earlier copies must go, or a list saved in the previous round would look like one
        // fetched in this round. Removing a file that is not there is no error, so the first round
        // passes too.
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
    // In turn: nothing at all, an object in place of the array, a row too short, and a row whose
    // last value is a string.
    for (const char* body : {"", "{\"admob\":3}", "[[1,2]]", "[[1,2,3,\"4\"]]"}) {
        SCOPED_TRACE(body);
        // A value other than the default goes in first, so the 0 expected below proves that
        // defaults overwrite an earlier setting.
        engine::KeyValueStore::instance().setIntegerForKey("ad_version", 5);
        server_->put("A/conf.json", body);
        download();
        EXPECT_EQ(stored("admob"), 2);
        EXPECT_EQ(stored("start"), 2);
        EXPECT_EQ(stored("ad_version"), 0);
        EXPECT_EQ(stored("show_rate"), 0);
        // The body is saved even though it cannot be read; the default ad version of 0 then keeps
        // the list from being fetched.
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
    // Each row breaks the download at another point: an address with nothing behind it, an 11-byte
    // body against a cap of 4, and a request that runs into its timeout.
    const std::vector<Case> cases = {
        {"missing folder", "gone/", [] {}},
        {"body over the cap", "", [] { engine::HttpClient::instance().setMaxBodyBytes(4); }},
        {"no answer", "hang/", [] { engine::HttpClient::instance().setTimeout(300ms); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs_.clear();
        c.prepare();
        // If this body got through, it would store 5 and an ad version of 0; the 3 and 1 expected
        // below can come only from the first run.
        server_->put("A/conf.json", "[[5,5,0,0]]");
        HttpClientUtil::getInstance()->setBaseUrl(server_->url(c.folder));
        download();
        EXPECT_TRUE(logged("response failed"));
        EXPECT_EQ(stored("admob"), 3);
        EXPECT_EQ(stored("ad_version"), 1);
        EXPECT_EQ(savedFiles(), first);
        EXPECT_EQ(readFile(dir_ + "conf.json"), "[[3,4,1,1]]");
        // Both limits go back before the next row, since a cap of 4 left in place would make that
        // row fail for the wrong reason.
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
    // Read straight after the call, without running the queue: zero here means that no request was
    // started, not that one has finished.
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

// A list of thousands costs what the strip shows: its first five icons, one log line for
// the rest, and no more bytes than a run's budget.
TEST_F(HttpClientUtilTest, AHugeListFetchesOnlyWhatTheStripShows) {
    std::string list = "[0";
    for (int i = 0; i < 3000; ++i) {
        list += ",[\"com.app" + std::to_string(i) + "\",\"" + std::to_string(i) + ".png\",1]";
        // Ten pictures are served though five are wanted, so 5.png to 9.png are missing from the
        // saved set because they were not fetched, not because the server lacked them.
        if (i < 10) {
            server_->put("A/" + std::to_string(i) + ".png", icon(8));
        }
    }
    server_->put("A/conf.json", "[[2,2,1,0]]");
    server_->put("A/ad.json", list + "]");
    download();
    EXPECT_EQ(savedFiles(), (std::set<std::string>{"conf.json", "ad.json", "0.png", "1.png",
                                                   "2.png", "3.png", "4.png"}));
    // Seven answers: conf.json, the list and five icons.
    EXPECT_EQ(std::count_if(
                  logs_.begin(), logs_.end(),
                  [](const std::string& line) { return line.rfind("response code: ", 0) == 0; }),
              7);
    EXPECT_EQ(
        std::count(logs_.begin(), logs_.end(),
                   "ad.json: the strip shows 5 apps, the 2995 entries after them are ignored"),
        1);
}

// Icons too big for one run's budget: what does not fit comes at the next run, first.
TEST_F(HttpClientUtilTest, ARunCutShortByTheBudgetIsHealedByTheNext) {
    // Four icons of this size take about 3.6 million bytes and fit in the 4194304 of one run; a
    // fifth would bring the total to about 4.5 million.
    const std::size_t iconBytes = 900 * 1000;
    std::string list = "[0";
    for (int i = 1; i <= 5; ++i) {
        const std::string name = std::to_string(i) + ".png";
        list += ",[\"com.app" + std::to_string(i) + "\",\"" + name + "\",1]";
        server_->put("A/" + name, icon(64, std::string(iconBytes, 'x')));
    }
    server_->put("A/conf.json", "[[2,2,1,0]]");
    server_->put("A/ad.json", list + "]");
    const auto bytesSaved = [this] {
        std::uintmax_t bytes = 0;
        for (const std::string& name : savedFiles()) {
            bytes += std::filesystem::file_size(dir_ + name);
        }
        return bytes;
    };

    download();
    EXPECT_EQ(savedFiles(),
              (std::set<std::string>{"conf.json", "ad.json", "1.png", "2.png", "3.png", "4.png"}));
    EXPECT_LE(bytesSaved(), DownloadBudget::kBytesPerRun);
    EXPECT_TRUE(
        logged("this run's 4194304 download bytes are spent: icons left for a later run: 1"));

    logs_.clear();
    // Going through the list in the same order again could spend the budget on the same four icons
    // and never reach 5.png, so the missing one has to come first. Seven files are then conf.json,
    // the list and five icons.
    download();
    EXPECT_TRUE(logged("5.png completed"));
    EXPECT_EQ(savedFiles().size(), 7u);
}

// An icon is judged by its first bytes before it is saved: only a PNG or JPEG of at most
// 512 x 512 pixels is kept, and a refused one leaves the earlier copy in place.
TEST_F(HttpClientUtilTest, OnlySmallPngAndJpegIconsAreSaved) {
    // This copy stands before the run, and the server then offers a 513-pixel picture under the
    // same name, which must not replace it.
    writeFile("keep.png", icon(8, "earlier"));
    server_->put("A/conf.json", "[[2,2,1,0]]");
    server_->put("A/ad.json", R"([0,["a","drawing.png",1],["b","huge.png",1],["c","text.png",1],
        ["d","keep.png",1],["e","edge.png",1]])");
    server_->put("A/drawing.png", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    // Only the header claims 20000 pixels and the file itself is tiny, so the refusal has to come
    // from the declared size, not the byte count.
    server_->put("A/huge.png", icon(20000));
    server_->put("A/text.png", "hello");
    server_->put("A/keep.png", icon(513));
    // With the 513 above, this pins the limit: 512 is still accepted.
    server_->put("A/edge.png", icon(512));
    // The smallest start of a JPEG that tells its size: the start marker, then a frame header of
    // length 11 with 8-bit samples, height 32 and width 32. The explicit 12 keeps the NUL bytes.
    const std::string jpeg = std::string("\xff\xd8\xff\xc0\0\x0b\x08\0\x20\0\x20\x01", 12);
    server_->put("A/photo.jpg", jpeg);
    download();
    // A list holds as many apps as the strip shows: the JPEG comes with a second one.
    server_->put("A/ad.json", R"([0,["f","photo.jpg",1]])");
    download();
    // edge.png stays although the second list no longer names it: a new list does not clear away
    // icons saved earlier.
    EXPECT_EQ(savedFiles(),
              (std::set<std::string>{"conf.json", "ad.json", "keep.png", "edge.png", "photo.jpg"}));
    EXPECT_EQ(readFile(dir_ + "keep.png"), icon(8, "earlier"));
    EXPECT_TRUE(logged("icon huge.png is not a PNG or JPEG of at most 512 x 512 pixels (a picture "
                       "of 20000 x 20000 pixels, over 512 x 512): not saved"));
    EXPECT_TRUE(logged("icon drawing.png is not a PNG or JPEG of at most 512 x 512 pixels (not a "
                       "PNG or JPEG file): not saved"));
}

TEST_F(HttpClientUtilTest, AFailedSaveKeepsTheEarlierCopyAndSettings) {
    // An ad version of 0 keeps both runs to conf.json alone, so the list and icons play no part in
    // the result.
    server_->put("A/conf.json", "[[3,3,0,0]]");
    download();
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(dir_ + "conf.json.part");
    server_->put("A/conf.json", "[[6,6,0,0]]");
    download();
    EXPECT_EQ(readFile(dir_ + "conf.json"), "[[3,3,0,0]]");
    // The second body arrived whole, yet its 6 is not stored: settings change only along with a
    // saved file, so the two stay in step.
    EXPECT_EQ(stored("admob"), 3);
    EXPECT_TRUE(logged("cannot save " + dir_ + "conf.json: the earlier copy is kept"));
}

} // namespace
