/*
 * Runs the JNI helper against a real Java virtual machine. Each test makes static calls on a host
 * class and compares the list that class recorded with the calls expected, so order, numbers and
 * text are all checked on the Java side. An entry holds the method name with its number, and the
 * text as UTF-16 or nothing when the method takes none.
 */
#include "TestJvm.h"

#include "engine/platform/jni/JavaString.h"

#include <climits>
#include <thread>

namespace {

using engine::JniHelper;

// Returns the helper's own result. The arguments must stand in the order of the signature: an int,
// then a string.
bool goAppStore(int code, const std::string& text) {
    return JniHelper::instance().callStaticVoidMethod(BuildSettings::kHostClass, "goAppStore",
                                                      "(ILjava/lang/String;)V", {code, text});
}

TEST_F(JvmTest, TextsReachJavaAsTheirUtf16) {
    // The count of U+FFFD follows how far the bytes could still have formed a character. F0 9F 8D
    // is a valid start cut short, so it gives one; in ED A0 80 the second byte may not follow ED,
    // so each of the three bytes gives its own. Some literals are split because a hex escape would
    // swallow a following "a", and the text with a NUL inside needs an explicit length.
    const struct {
        std::string utf8;
        std::u16string java;
    } cases[] = {
        {"", u""},
        {"com.berryrun.game", u"com.berryrun.game"},
        {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", u"caf\u00e9 \u65e5\u672c"},
        {"\xf0\x9f\x8d\x93!", u"\U0001F353!"}, // four bytes: a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // Ill-formed input: one U+FFFD per maximal bad sequence, never a crash.
        {"x\xff"
         "y",
         u"x\uFFFDy"},
        {"\xc0\x80", u"\uFFFD\uFFFD"},           // overlong NUL
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xf0\x9f\x8d", u"\uFFFD"},             // cut short at the end
        {"\xf0\x9f\x8d"
         "a",
         u"\uFFFDa"},                                      // cut short before a character
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    std::vector<HostCall> expected;
    int code = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(engine::utf16FromUtf8(c.utf8), c.java);
        // The code rises by one with each case, so a lost or swapped call shows up in the recorded
        // list.
        EXPECT_TRUE(goAppStore(++code, c.utf8));
        expected.push_back({"goAppStore " + std::to_string(code), c.java});
    }
    EXPECT_EQ(hostCalls(), expected);
}

TEST_F(JvmTest, IntsAndCallOrderArePreserved) {
    // The two ends of the int range and the values around zero show that no bits or sign are lost
    // on the way.
    const int codes[] = {INT_MIN, -1, 0, 7, INT_MAX};
    std::vector<HostCall> expected;
    for (int code : codes) {
        EXPECT_TRUE(JniHelper::instance().callStaticVoidMethod(BuildSettings::kHostClass,
                                                               "androidPlatfrom", "(I)V", {code}));
        expected.push_back({"androidPlatfrom " + std::to_string(code), std::nullopt});
    }
    EXPECT_EQ(hostCalls(), expected);
}

TEST_F(JvmTest, MissingOrFailingCallsReportFalseAndLeaveNoException) {
    // All but the last entry fail before any Java method runs; the last one is found and called,
    // and then throws.
    const struct {
        const char* classPath;
        const char* method;
        const char* signature;
        engine::JniArgs args;
    } cases[] = {
        {"org/berryrun/NoSuchActivity", "androidPlatfrom", "(I)V", {1}},
        {"org.berryrun.Dotted", "androidPlatfrom", "(I)V", {1}},
        {BuildSettings::kHostClass, "noSuchMethod", "(I)V", {1}},
        {BuildSettings::kHostClass, "androidPlatfrom", "(J)V", {1}},   // unsupported type
        {BuildSettings::kHostClass, "androidPlatfrom", "(I)V", {"1"}}, // args do not match
        {BuildSettings::kHostClass, "goAppStore", "(Ljava/lang/String;I)V", {"x", 1}},
        {BuildSettings::kHostClass, "fails", "(I)V", {3}}, // found, called, threw
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(
            JniHelper::instance().callStaticVoidMethod(c.classPath, c.method, c.signature, c.args))
            << c.classPath << "." << c.method << c.signature;
        // A pending exception would make most later JNI calls on this thread invalid, so each
        // failure has to clear its own.
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_TRUE(goAppStore(8, "after"));
    // Only the method that threw left a record, since it ran; the call after it shows that the
    // helper still works.
    EXPECT_EQ(hostCalls(),
              (std::vector<HostCall>{{"fails 3", std::nullopt}, {"goAppStore 8", u"after"}}));
}

TEST_F(JvmTest, OtherThreadsAreAttachedForTheirCalls) {
    bool called = false;
    std::thread worker([&] { called = goAppStore(2, "from a worker"); });
    // The join comes before the flag and the records are read, as the worker writes the flag
    // through a reference. A JNI environment belongs to one thread, so the worker cannot borrow
    // the main thread's.
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(hostCalls(), (std::vector<HostCall>{{"goAppStore 2", u"from a worker"}}));
}

} // namespace
