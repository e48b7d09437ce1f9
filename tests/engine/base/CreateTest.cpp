#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::AutoreleasePool;
using engine::RefPtr;

namespace {

// Writes what happens to it into a journal; its init() answers as told, and may hand out a
// reference of itself first (as a node that schedules itself does).
class Traced : public engine::Ref {
public:
    bool init() {
        journal_->push_back("init " + name_);
        if (keepDuringInit_) {
            *keepDuringInit_ = this;
        }
        return initSucceeds_;
    }

private:
    Traced(std::vector<std::string>* journal, std::string name, bool initSucceeds,
           RefPtr<Traced>* keepDuringInit = nullptr)
        : journal_(journal), name_(std::move(name)), initSucceeds_(initSucceeds),
          keepDuringInit_(keepDuringInit) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    ~Traced() override { journal_->push_back("gone " + name_); }

    std::vector<std::string>* journal_;
    std::string name_;
    bool initSucceeds_;
    RefPtr<Traced>* keepDuringInit_;
};

// No init(): made and pooled as it is.
class Plain : public engine::Ref {
public:
    explicit Plain(int value) : value(value) {}
    int value;
};

class Create : public ::testing::Test {
protected:
    void SetUp() override { AutoreleasePool::instance().drain(); }
    void TearDown() override { AutoreleasePool::instance().drain(); }
    std::vector<std::string> journal;
};

TEST_F(Create, SucceededObjectsArePooledAndLiveToTheDrain) {
    Traced* made = engine::create<Traced>(&journal, "a", true);
    Plain* plain = engine::create<Plain>(7);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->value, 7);
    EXPECT_TRUE(AutoreleasePool::instance().contains(made));
    EXPECT_TRUE(AutoreleasePool::instance().contains(plain));
    EXPECT_EQ(made->referenceCount(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"init a"}));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(journal, (std::vector<std::string>{"init a", "gone a"}));
}

TEST_F(Create, FailedInitGivesNullAndDestroysAtOnce) {
    const std::size_t pooled = AutoreleasePool::instance().size();
    EXPECT_EQ(engine::create<Traced>(&journal, "b", false), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"init b", "gone b"}));
    EXPECT_EQ(AutoreleasePool::instance().size(), pooled);
}

// A reference handed out during a failed init() stays valid: the factory drops only its own.
TEST_F(Create, FailedInitLeavesOthersReferencesAlive) {
    RefPtr<Traced> kept;
    EXPECT_EQ(engine::create<Traced>(&journal, "c", false, &kept), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->referenceCount(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"init c"}));
    kept.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"init c", "gone c"}));
}

} // namespace
