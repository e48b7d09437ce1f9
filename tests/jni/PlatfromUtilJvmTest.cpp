/*
 * Sends the game's platform requests through a real Java virtual machine and watches three
 * outputs: the calls the host class records, the log lines and the analytics events. One fixed
 * sequence of requests serves both tests. The first expects it to reach the host in order; the
 * second puts in a backend that points at a missing class or method, and expects the same logs and
 * events although nothing arrives.
 */
#include "TestJvm.h"

#include "engine/base/Log.h"
#include "game/app/DataUtil.h"
#include "game/services/MobClickCpp.h"
#include "game/services/PlatfromUtil.h"

#include <cstring>

namespace {

// Sends what it is given to another class or method, as a host built from another
// activity would look to the game.
class RedirectingBackend : public engine::JniBackend {
public:
    // An empty class path keeps the caller's class, while the suffix is added to every method
    // name; an empty suffix leaves the name as it is.
    RedirectingBackend(std::string classPath, std::string suffix)
        : classPath_(std::move(classPath)), suffix_(std::move(suffix)) {}
    bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const engine::JniArgs& args) override {
        // The real backend still makes the lookup, so the failure comes from the Java side and is
        // not imitated.
        return real_.callStaticVoidMethod(classPath_.empty() ? classPath : classPath_,
                                          method + suffix_, signature, args);
    }

private:
    engine::JvmJniBackend real_{testJvm()};
    std::string classPath_;
    std::string suffix_;
};

// Collects log lines and analytics events in two lists while a test runs, on top of the virtual
// machine set up by its base.
class PlatfromUtilJvmTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // This flag is static and would otherwise keep its value from an earlier test.
        DataUtil::bIsShowBanner = false;
        // The sink and the listener both capture this fixture, so the previous ones are kept and
        // must be put back before it is destroyed.
        previousSink_ = engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
        previousListener_ = MobClickCpp::setListener(
            [this](const std::string& call, const MobClickCpp::Args& args) {
                // Joins the call's name with its first two arguments. A missing second one shows
                // as "(null)", so it can be told from an empty text; at() throws if there are
                // fewer than two.
                events_.push_back(call + " " + args.at(0).value_or("") + " " +
                                  args.at(1).value_or("(null)"));
            });
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, with the base last.
        MobClickCpp::setListener(previousListener_);
        engine::setLogSink(previousSink_);
        JvmTest::TearDown();
    }

    // A launch, a level and a promoted app's page, as the game sends them.
    static void sendRequests() {
        PlatfromUtil::goAppStore(PlatformRequest::AdUnit1, BuildSettings::kAdUnit1);
        PlatfromUtil::goAppStore(PlatformRequest::AdUnit2, BuildSettings::kAdUnit2);
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::HideBanner);
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
        // A repeat on purpose: the banner is already showing, so this request must leave no log
        // line, event or host call. Seven requests therefore give six events.
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::ShowBanner);
        PlatfromUtil::goSpecificPlatfrom(PlatformRequest::StartAd);
        PlatfromUtil::goAppStore(PlatformRequest::OpenAppPage, "com.\xe4\xbe\x8b.\xf0\x9f\x8d\x93");
    }

    void expectLogsAndEvents() {
        // Only the requests without a text are logged, so there are three lines here against six
        // events: 5 hides the banner, 4 shows it and 6 starts the ad.
        EXPECT_EQ(logs_, (std::vector<std::string>{
                             "goSpecificPlatfrom type=============>5",
                             "goSpecificPlatfrom type=============>4",
                             "goSpecificPlatfrom type=============>6",
                         }));
        EXPECT_EQ(events_, (std::vector<std::string>{
                               std::string("event url ") + BuildSettings::kAdUnit1,
                               std::string("event url ") + BuildSettings::kAdUnit2,
                               "event type 5",
                               "event type 4",
                               "event type 6",
                               "event url com.\xe4\xbe\x8b.\xf0\x9f\x8d\x93",
                           }));
    }

    std::vector<std::string> logs_;
    std::vector<std::string> events_;

private:
    engine::LogSink previousSink_;
    MobClickCpp::Listener previousListener_;
};

std::u16string ascii16(const char* text) {
    // Copies each char into one UTF-16 unit without decoding, which is right only for ASCII. The
    // app page's name is therefore written out as a UTF-16 literal in the test below.
    return std::u16string(text, text + std::strlen(text));
}

TEST_F(PlatfromUtilJvmTest, HostReceivesTheRequestsInOrder) {
    sendRequests();
    EXPECT_EQ(hostCalls(), (std::vector<HostCall>{
                               {"goAppStore 1", ascii16(BuildSettings::kAdUnit1)},
                               {"goAppStore 2", ascii16(BuildSettings::kAdUnit2)},
                               {"androidPlatfrom 5", std::nullopt},
                               {"androidPlatfrom 4", std::nullopt},
                               {"androidPlatfrom 6", std::nullopt},
                               {"goAppStore 8", u"com.\u4f8b.\U0001F353"},
                           }));
    expectLogsAndEvents();
}

TEST_F(PlatfromUtilJvmTest, MissingHostClassOrMethodStillLogsAndReports) {
    // The first pair changes only the class; the second keeps it and turns goAppStore into
    // goAppStoreMissing.
    for (const auto& [classPath, suffix] :
         {std::pair<std::string, std::string>{"org/berryrun/NoSuchActivity", ""},
          std::pair<std::string, std::string>{"", "Missing"}}) {
        engine::JniHelper::instance().setBackend(
            std::make_unique<RedirectingBackend>(classPath, suffix));
        // The lists and the banner flag are reset in each round, or the second would add to the
        // first one's entries and start with the banner showing.
        logs_.clear();
        events_.clear();
        DataUtil::bIsShowBanner = false;
        sendRequests();
        EXPECT_TRUE(hostCalls().empty());
        // The failed lookups must not leave a Java exception pending.
        EXPECT_FALSE(env_->ExceptionCheck());
        expectLogsAndEvents();
    }
}

} // namespace
