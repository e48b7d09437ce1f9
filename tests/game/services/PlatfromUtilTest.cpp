/*
 * Checks what the bridge does with a request and in which order: the call to the host, the
 * analytics event and the log line. All three are hooked to append to one timeline_, so comparing
 * a single list checks both content and order. SetUp() leaves the bridge without a host; a test
 * that needs one calls installHost(), and TearDown() puts the earlier backend and listener back.
 */
#include "game/services/PlatfromUtil.h"

#include "ServiceTest.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/RoutingJniBackend.h"
#include "game/BuildSettings.h"
#include "game/app/DataUtil.h"

#include <memory>

namespace {

// Everything the bridge does, in one timeline: host calls, analytics calls, log lines.
class PlatfromUtilTest : public ServiceTest {
protected:
    // The base set-up comes first so that the hooks placed here are the ones in force. The banner
    // flag is static and would otherwise carry over from the test before.
    void SetUp() override {
        ServiceTest::SetUp();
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
        // setBackend() hands back the earlier backend, which the fixture owns until TearDown()
        // returns it.
        previousBackend_ = engine::JniHelper::instance().setBackend(nullptr);
    }

    // The host's routes and the listener hold `this`, so they must be gone before the fixture is
    // destroyed.
    void TearDown() override {
        engine::JniHelper::instance().setBackend(std::move(previousBackend_));
        MobClickCpp::setListener(previousListener_);
        ServiceTest::TearDown();
    }

    // A host that has both methods of the real activity.
    void installHost() {
        // A route is found by class, method and signature together. "(ILjava/lang/String;)V" means
        // an int and a string with no result, which is why the handler reads an int at 0 and a
        // string at 1; std::get throws if a type differs.
        auto host = std::make_unique<engine::RoutingJniBackend>();
        host->route(BuildSettings::kHostClass, "goAppStore", "(ILjava/lang/String;)V",
                    [this](const engine::JniArgs& args) {
                        timeline_.push_back("host goAppStore " +
                                            std::to_string(std::get<int>(args.at(0))) + " " +
                                            std::get<std::string>(args.at(1)));
                    });
        host->route(BuildSettings::kHostClass, "androidPlatfrom", "(I)V",
                    [this](const engine::JniArgs& args) {
                        timeline_.push_back("host androidPlatfrom " +
                                            std::to_string(std::get<int>(args.at(0))));
                    });
        engine::JniHelper::instance().setBackend(std::move(host));
    }

    std::vector<std::string> timeline_;

private:
    MobClickCpp::Listener previousListener_;
    std::unique_ptr<engine::JniBackend> previousBackend_;
};

// goAppStore() calls the host and then reports the unit under "url", without a log line;
// goSpecificPlatfrom() logs first, then calls the host and reports under "type". An empty unit is
// still sent, hence the trailing spaces in the expected lines.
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

// The second 4 is dropped because the banner is already marked as shown. Each 5 passes and clears
// the mark, so the next 4 passes too; 3 passes without clearing it, so the last 4 is dropped and
// the flag ends as true. A dropped request leaves no log line or event either.
TEST_F(PlatfromUtilTest, BannerIsRequestedOnceUntilHidden) {
    installHost();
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

TEST_F(PlatfromUtilTest, MissingHostSkipsOnlyTheHostCall) {
    // No backend at all, then a host without the methods the bridge calls.
    for (bool withEmptyHost : {false, true}) {
        if (withEmptyHost) {
            engine::JniHelper::instance().setBackend(std::make_unique<engine::RoutingJniBackend>());
        }
        timeline_.clear();
        // The flag is cleared for each round, as the first round leaves it set and would silence
        // the second.
        DataUtil::bIsShowBanner = false;
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
        PlatfromUtil::goAppStore(PlatformRequest::AdUnit2, "unit-2");
        // The repeated banner request is dropped here as well: the flag is set even when no host
        // took the first one.
        EXPECT_EQ(timeline_, (std::vector<std::string>{
                                 "log goSpecificPlatfrom type=============>4",
                                 "analytics event type 4",
                                 "analytics event url unit-2",
                             }));
    }
}

} // namespace
