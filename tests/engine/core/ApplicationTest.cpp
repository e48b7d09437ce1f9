/*
 * Checks that constructing an application publishes it, that destroying it clears the pointer
 * again, and that a second one aborts.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

namespace {

class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

} // namespace

TEST(Application, TheOneInstanceRegistersItselfForItsLifetime) {
    EXPECT_EQ(engine::Application::instance(), nullptr);
    {
        TestApp app;
        EXPECT_EQ(engine::Application::instance(), &app);
        EXPECT_TRUE(engine::Application::instance()->applicationDidFinishLaunching());
    }
    EXPECT_EQ(engine::Application::instance(), nullptr);
}

TEST(ApplicationDeathTest, ASecondInstanceIsRefused) {
    TestApp first;
    // The death test builds the second instance in a child process, so this one carries on with
    // only the first.
    EXPECT_DEATH({ TestApp second; }, "");
}
