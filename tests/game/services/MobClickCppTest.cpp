#include "game/services/MobClickCpp.h"

#include "ServiceTest.h"
#include "engine/core/Scheduler.h"
#include "game/services/MobClickPump.h"
#include "tests/support/HostileFiles.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace {

class MobClickCppTest : public ServiceTest {
protected:
    // Opens the file anew on each call, so it sees only what has been written out by then. A file
    // that does not exist gives an empty list.
    std::vector<std::string> fileLines() {
        std::ifstream file(dir_ + "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // "call arg arg" of one line, after checking it is one JSON object with a recent time.
    static std::string summary(const std::string& line) {
        rapidjson::Document d;
        d.Parse(line.c_str());
        // Presence is tested before each access because rapidjson does not allow reading a member
        // that is missing. A bad line comes back as text, so the caller's comparison fails and
        // shows it.
        if (d.HasParseError() || !d.IsObject() || !d.HasMember("time") || !d["time"].IsInt64() ||
            !d.HasMember("call") || !d["call"].IsString() || !d.HasMember("args") ||
            !d["args"].IsArray()) {
            return "malformed: " + line;
        }
        const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        // Times are in milliseconds: one in the future or more than a minute old is refused.
        if (d["time"].GetInt64() > now || d["time"].GetInt64() < now - 60000) {
            return "stale time: " + line;
        }
        std::string text = d["call"].GetString();
        for (const auto& arg : d["args"].GetArray()) {
            text += " ";
            // The length is passed so that a zero byte inside an argument would not cut it short.
            // A JSON null, an argument that was not given, reads as "(null)".
            text += arg.IsNull() ? "(null)" : std::string(arg.GetString(), arg.GetStringLength());
        }
        return text;
    }

    std::vector<std::string> fileSummaries() {
        std::vector<std::string> summaries;
        for (const std::string& line : fileLines()) {
            summaries.push_back(summary(line));
        }
        return summaries;
    }
};

TEST_F(MobClickCppTest, RecordsEveryCallAsOneJsonLine) {
    MobClickCpp::start("5a1f0c3e9b7d42e8a6c1b0f4", nullptr);
    MobClickCpp::startLevel("3");
    MobClickCpp::event("rate");
    // Line breaks, quotes and control characters must be escaped in the file: a raw \n would split
    // this record in two and upset the count of 7 below. The space after \x01 also ends the hex
    // escape, which would otherwise take in the "ca" of the next word.
    MobClickCpp::event("url", "say \"hi\"\\\n\t\x01 caf\xc3\xa9 \xf0\x9f\x8d\x93");
    MobClickCpp::failLevel("3");
    MobClickCpp::finishLevel("3");
    MobClickCpp::enterBackground(); // written at once: the app may not come back
    EXPECT_EQ(fileLines().size(), 7u);
    MobClickCpp::enterForeground();
    MobClickCpp::end();
    EXPECT_EQ(fileSummaries(), (std::vector<std::string>{
                                   "start 5a1f0c3e9b7d42e8a6c1b0f4 (null)",
                                   "startLevel 3",
                                   "event rate (null)",
                                   "event url say \"hi\"\\\n\t\x01 caf\xc3\xa9 \xf0\x9f\x8d\x93",
                                   "failLevel 3",
                                   "finishLevel 3",
                                   "enterBackground",
                                   "enterForeground",
                                   "end",
                               }));
    EXPECT_TRUE(logs_.empty());
}

// The start record is written ahead of events that were buffered before it, and its time must not
// be later than theirs, or the file would run backwards.
TEST_F(MobClickCppTest, StartOpensTheFileEvenAfterEarlierCalls) {
    MobClickCpp::event("url", "unit-1");
    MobClickCpp::event("url", "unit-2");
    // The clock moves on before the start call, so its own time would be the latest.
    const auto recorded = std::chrono::system_clock::now();
    // Waits longer than the one-millisecond step of the recorded times, so a start record stamped
    // with its own call time would be seen as out of order.
    while (std::chrono::system_clock::now() - recorded < std::chrono::milliseconds(3)) {
    }
    MobClickCpp::start("5a1f0c3e9b7d42e8a6c1b0f4", nullptr);
    MobClickCpp::flush();
    EXPECT_EQ(fileSummaries(), (std::vector<std::string>{"start 5a1f0c3e9b7d42e8a6c1b0f4 (null)",
                                                         "event url unit-1", "event url unit-2"}));
    std::vector<long long> times;
    for (const std::string& line : fileLines()) {
        rapidjson::Document d;
        d.Parse(line.c_str());
        times.push_back(d["time"].GetInt64());
    }
    // Equal neighbours count as sorted, so start may share its time with the first event.
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << times.front() << " " << times[1];
}

TEST_F(MobClickCppTest, ListenerSeesCallsAsTheyHappen) {
    std::vector<std::string> seen;
    // The lambda holds `seen` by reference, so the earlier listener must be back in place before
    // this test returns. at(1) relies on event() passing two arguments even when the second is
    // null.
    auto previous =
        MobClickCpp::setListener([&](const std::string& call, const MobClickCpp::Args& args) {
            seen.push_back(call + " " + args.at(0).value_or("(null)") + " " +
                           args.at(1).value_or("(null)"));
        });
    MobClickCpp::event("type", "4");
    MobClickCpp::event("rate", nullptr);
    MobClickCpp::setListener(previous);
    MobClickCpp::event("unseen");
    EXPECT_EQ(seen, (std::vector<std::string>{"event type 4", "event rate (null)"}));
}

TEST_F(MobClickCppTest, PumpWritesEachFrameAndBufferIsBounded) {
    engine::Scheduler scheduler;
    MobClickPump::install(scheduler);
    MobClickCpp::startLevel("1");
    EXPECT_TRUE(fileLines().empty());
    scheduler.update(1.0f / 60);
    EXPECT_EQ(fileSummaries(), std::vector<std::string>{"startLevel 1"});

    // Without frames the record still reaches the file rather than piling up: up to 63
    // lines wait for the next frame, the 64th writes them all.
    for (int i = 0; i < 63; ++i) {
        MobClickCpp::event("type", "5");
    }
    EXPECT_EQ(fileLines().size(), 1u);
    MobClickCpp::event("type", "5");
    EXPECT_EQ(fileLines().size(), 1u + 64u);
    for (int i = 0; i < 1000; ++i) {
        MobClickCpp::event("type", "5");
    }
    EXPECT_GE(fileLines().size(), 1u + 64u + 1000u - 63u);
    scheduler.unscheduleAll();
}

// The record never grows past its size: a write that would take it over moves it aside,
// replacing the older copy, so two files at most are kept and each write lands whole.
TEST_F(MobClickCppTest, TheFileIsMovedAsideBeforeItGrowsPastItsSize) {
    const std::string path = dir_ + MobClickCpp::kFileName;
    const std::string older = dir_ + MobClickCpp::kOlderFileName;
    const auto fill = [&](char c, std::uintmax_t size) {
        std::ofstream(path, std::ios::binary) << std::string(size, c);
    };
    const auto size = [](const std::string& file) { return std::filesystem::file_size(file); };

    fill('a', 100);
    MobClickCpp::startLevel("1");
    MobClickCpp::flush();
    EXPECT_FALSE(std::filesystem::exists(older)); // far from full
    EXPECT_GT(size(path), 100u);

    fill('b', MobClickCpp::kMaxFileBytes - 8);
    MobClickCpp::startLevel("2");
    MobClickCpp::flush();
    EXPECT_EQ(size(older), MobClickCpp::kMaxFileBytes - 8);
    EXPECT_EQ(fileSummaries(), std::vector<std::string>{"startLevel 2"});

    fill('c', MobClickCpp::kMaxFileBytes);
    MobClickCpp::startLevel("3");
    MobClickCpp::flush();
    std::ifstream kept(older, std::ios::binary);
    EXPECT_EQ(kept.get(), 'c'); // the newer full file replaced the older one
    EXPECT_EQ(fileSummaries(), std::vector<std::string>{"startLevel 3"});
    EXPECT_TRUE(logs_.empty());
}

// A full file that cannot be moved aside, because a folder stands where the older copy goes:
// the lines are dropped with one log line rather than let the file grow on every run, the
// folder is left alone, and once it is gone the record goes on.
TEST_F(MobClickCppTest, AFullFileThatCannotBeMovedAsideKeepsItsSize) {
    const std::string path = dir_ + MobClickCpp::kFileName;
    const std::string older = dir_ + MobClickCpp::kOlderFileName;
    std::ofstream(path, std::ios::binary) << std::string(MobClickCpp::kMaxFileBytes - 8, 'a');
    std::filesystem::create_directories(older + "/inside");
    for (int i = 0; i < 3; ++i) {
        MobClickCpp::startLevel("1");
        MobClickCpp::flush();
    }
    EXPECT_EQ(std::filesystem::file_size(path), MobClickCpp::kMaxFileBytes - 8);
    EXPECT_TRUE(std::filesystem::exists(older + "/inside"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].rfind("analytics: cannot move " + path + " aside: ", 0), 0u) << logs_[0];

    std::filesystem::remove_all(older);
    MobClickCpp::startLevel("2");
    MobClickCpp::flush();
    EXPECT_EQ(fileSummaries(), std::vector<std::string>{"startLevel 2"});
}

// A folder, a FIFO nobody reads (which would block a plain open for ever) or a link to a
// device where the file should be.
TEST_F(MobClickCppTest, UnwritableFileCostsOneLogLineAndNothingElse) {
    const std::string path = dir_ + "analytics.jsonl";
    for (testsupport::Hostile kind : {testsupport::Hostile::Folder, testsupport::Hostile::Fifo,
                                      testsupport::Hostile::DevZeroLink}) {
        testsupport::makeHostile(path, kind);
        logs_.clear();
        for (int i = 0; i < 3; ++i) {
            MobClickCpp::startLevel("1");
            MobClickCpp::flush();
        }
        EXPECT_EQ(logs_, std::vector<std::string>{"analytics: cannot write " + path})
            << testsupport::hostileName(kind);

        std::filesystem::remove(path);
        MobClickCpp::finishLevel("1");
        MobClickCpp::flush();
        EXPECT_EQ(fileSummaries(), std::vector<std::string>{"finishLevel 1"});
        std::filesystem::remove(path);
    }
}

} // namespace
