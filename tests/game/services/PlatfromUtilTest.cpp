/*
 * Checks how requests pass through PlatfromUtil to the host and then to MobClickCpp. The fixture
 * points the log sink, the analytics listener and a recording host at one list of text lines, so a
 * single comparison covers both the content and the order of all three. It starts with no host,
 * and a test that wants one calls installHost first.
 */
#include "game/services/PlatfromUtil.h"

#include "ServiceTest.h"
#include "game/app/DataUtil.h"
#include "tests/support/RecordingHost.h"

#include <memory>

namespace {

// Everything the bridge does, in one timeline: host calls, analytics calls, log lines.
class PlatfromUtilTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The flag is static and outlives a test; left true, it would make the next test's first
        // banner request look like a repeat.
        DataUtil::bIsShowBanner = false;
        engine::setLogSink([this](const std::string& line) { timeline_.push_back("log " + line); });
        previousListener_ = MobClickCpp::setListener(
            [this](const std::string& call, const MobClickCpp::Args& args) {
                std::string entry = "analytics " + call;
                for (const auto& arg : args) {
                    entry += " " + arg.value_or("(null)");
                }
                timeline_.push_back(entry);
            });
        previousHost_ = PlatfromUtil::setHost(nullptr);
    }

    void TearDown() override {
        // The host is a member and the listener captures this, so both must be unhooked before the
        // fixture is destroyed.
        PlatfromUtil::setHost(previousHost_);
        MobClickCpp::setListener(previousListener_);
        ServiceTest::TearDown();
    }

    void installHost() { PlatfromUtil::setHost(&host_); }

    std::vector<std::string> timeline_;

private:
    // Writes into timeline_, so it must stay declared below it: members are initialised in
    // declaration order.
    testsupport::RecordingHost host_{timeline_, "host "};
    MobClickCpp::Listener previousListener_;
    HostBridge* previousHost_ = nullptr;
};

TEST_F(PlatfromUtilTest, SendsEachRequestThenReportsIt) {
    installHost();
    PlatfromUtil::goAppStore(PlatformRequest::AdUnit1, "unit-1");
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::StartAd);
    PlatfromUtil::goAppStore(PlatformRequest::OpenAppPage, "");
    EXPECT_EQ(timeline_, (std::vector<std::string>{
                             "host goAppStore 1 unit-1",
                             "analytics event url unit-1",
                             "log goSpecificPlatfrom type=============>6",
                             "host androidPlatfrom 6",
                             "analytics event type 6",
                             "host goAppStore 8 ",
                             "analytics event url ",
                         }));
}

TEST_F(PlatfromUtilTest, BannerIsRequestedOnceUntilHidden) {
    installHost();
    // The second 4 leaves no trace, not even a log line. A 5 passes even when repeated and lets
    // the next 4 through; the 3 passes without doing so, and the last 4 is dropped.
    for (int code : {4, 4, 5, 5, 4, 3, 4}) {
        PlatfromUtil::goSpecificPlatfrom(code);
    }
    std::vector<std::string> expected;
    for (int code : {4, 5, 5, 4, 3}) {
        const std::string text = std::to_string(code);
        expected.push_back("log goSpecificPlatfrom type=============>" + text);
        expected.push_back("host androidPlatfrom " + text);
        expected.push_back("analytics event type " + text);
    }
    EXPECT_EQ(timeline_, expected);
    EXPECT_TRUE(DataUtil::bIsShowBanner);
}

// The second banner request is dropped here too, so the shown state is kept even with no host.
TEST_F(PlatfromUtilTest, MissingHostSkipsOnlyTheHostCall) {
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
    PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
    PlatfromUtil::goAppStore(PlatformRequest::AdUnit2, "unit-2");
    EXPECT_EQ(timeline_, (std::vector<std::string>{
                             "log goSpecificPlatfrom type=============>4",
                             "analytics event type 4",
                             "analytics event url unit-2",
                         }));
}

} // namespace
