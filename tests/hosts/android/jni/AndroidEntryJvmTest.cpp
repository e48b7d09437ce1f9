// The activity's calls, made through a real JVM into the JNI entry, run the real game: launch
// on a GL surface, frames, a paused level that renders nothing, the back key, pause and
// resume, and a tap that ends it.

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/BuildSettings.h"
#include "game/app/HostApi.h"
#include "game/menus/MainScene.h"
#include "game/services/HttpClientUtil.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/TestJvm.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The JVM calls this by itself only for a library it loads. Here the entry is linked into the
// test, so the test calls it by hand to have the natives registered.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The folder the activity unpacks the APK's assets into: "res/" with the committed assets and
// the staged font.
std::string unpackedAssets() {
    const fs::path root = fs::path(::testing::TempDir()) / "berry_android_assets";
    // Symlinks left by an earlier run would make create_symlink throw, so the folder starts empty.
    fs::remove_all(root);
    // "res" is a real folder holding one link per entry, not a link to the committed folder, so
    // that the font from the staged folder can be put beside the other assets without touching the
    // source tree.
    fs::create_directories(root / "res");
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(BERRY_SOURCE_DIR) / "assets" / "res")) {
        fs::create_symlink(entry.path(), root / "res" / entry.path().filename());
    }
    const std::string font = "Avengeance Mightiest Avenger.ttf";
    fs::create_symlink(fs::path(BERRY_STAGED_ASSET_DIR) / "res" / font, root / "res" / font);
    return root.string();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// A jvalue is a union with no record of which member was set: the member written here must be the
// one the method's signature names, "I" for this one.
jvalue intArg(jint value) {
    jvalue v;
    v.i = value;
    return v;
}

jvalue boolArg(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    return v;
}

// Depth first, the node itself before its children, so the first match in that order wins when a
// name occurs twice. The node must not be null; null comes back when nothing matches.
engine::Node* findByName(engine::Node* node, const std::string& name) {
    if (node->name() == name) {
        return node;
    }
    for (engine::Node* child : node->children()) {
        if (engine::Node* found = findByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Calls the app's BerryNative methods as the activity does, and reads the stand-ins' records.
class Activity {
public:
    // The class is a local reference, usable only with this env and on its thread. It is null when
    // the jar lacks the class, so ok() has to be asked before any call.
    Activity(JNIEnv* env) : env_(env), natives_(env->FindClass("com/berryrun/game/BerryNative")) {}

    bool ok() const { return natives_ != nullptr; }

    // JNI reads the arguments by the signature and gets no count: there must be one for each
    // parameter, in order and of its type. "(IIFF)V" reads two i members, then two f members.
    void call(const char* name, const char* signature, std::vector<jvalue> args = {}) {
        env_->CallStaticVoidMethodA(natives_, method(name, signature), args.data());
        check();
    }

    // One display refresh: a step, and the render it asks for; false once the game ended.
    bool drawFrame() { return refresh() >= 0; }
    // The same, with nativeStep's answer: 1 rendered, 0 nothing new to show, -1 ended.
    int refresh() {
        const jint result = env_->CallStaticIntMethod(natives_, method("nativeStep", "()I"));
        check();
        if (result > 0) {
            env_->CallStaticVoidMethod(natives_, method("nativeDrawFrame", "()V"));
            check();
        }
        return result;
    }
    // Refreshes for `count` display frames; how many of them rendered.
    int renders(int count) {
        int rendered = 0;
        for (int i = 0; i < count; ++i) {
            rendered += refresh() > 0;
        }
        return rendered;
    }

    std::vector<int> glContextAttrs() {
        auto array = static_cast<jintArray>(
            env_->CallStaticObjectMethod(natives_, method("nativeGlContextAttrs", "()[I")));
        check();
        std::vector<int> values(static_cast<std::size_t>(env_->GetArrayLength(array)));
        // The values are copied out, so the Java array's reference can be dropped before
        // returning.
        env_->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()),
                                reinterpret_cast<jint*>(values.data()));
        env_->DeleteLocalRef(array);
        return values;
    }

    void touch(int kind, int id, float x, float y) {
        jvalue fx;
        fx.f = x;
        jvalue fy;
        fy.f = y;
        call("nativeTouch", "(IIFF)V", {intArg(kind), intArg(id), fx, fy});
    }

    jvalue string(const std::string& text) {
        jvalue value;
        value.l = env_->NewStringUTF(text.c_str());
        return value;
    }

    // What the stand-in class `cls` recorded since the last look.
    std::vector<std::string> drain(const char* cls) {
        jclass recorder = env_->FindClass(cls);
        jmethodID id = env_->GetStaticMethodID(recorder, "drain", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env_->CallStaticObjectMethod(recorder, id));
        check();
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        // lines() copies the text, so the characters can go back to the JVM right after.
        std::vector<std::string> result = lines(chars);
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
        env_->DeleteLocalRef(recorder);
        return result;
    }

private:
    jmethodID method(const char* name, const char* signature) {
        jmethodID id = env_->GetStaticMethodID(natives_, name, signature);
        check();
        return id;
    }
    // Runs after each call into Java, as most JNI functions must not be called with an exception
    // pending. It prints and clears the exception and marks the test failed, but lets the test go
    // on.
    void check() {
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "Java exception";
        }
    }

    JNIEnv* env_;
    jclass natives_;
};

bool contains(const std::vector<std::string>& all, const std::string& line) {
    return std::find(all.begin(), all.end(), line) != all.end();
}

TEST(AndroidEntryJvmTest, TheActivitysCallsRunTheGameFromLaunchToItsEnd) {
    JavaVM* vm = startTestJvm(BERRY_ANDROID_JAR);
    ASSERT_NE(vm, nullptr);
    ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6) << "natives not registered";
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    Activity activity(env);
    ASSERT_TRUE(activity.ok());
    OffscreenGl gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ok());

    // The launch's download goes nowhere but this machine's closed port.
    HttpClientUtil::getInstance()->setBaseUrl("https://127.0.0.1:9/");
    const std::string assets = unpackedAssets();
    const fs::path files = fs::path(::testing::TempDir()) / "berry_android_files";
    fs::remove_all(files);
    jvalue none;
    none.l = nullptr;
    activity.call(
        "nativeInit", "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {none, activity.string(assets), activity.string(files.string()), activity.string("")});
    EXPECT_EQ(activity.glContextAttrs(), (std::vector<int>{8, 8, 8, 8, 24, 8}));

    // Launch: the ad units first, the start ad once the menu runs.
    activity.call("nativeSurfaceCreated", "()V");
    activity.call("nativeSurfaceChanged", "(II)V", {intArg(kWidth), intArg(kHeight)});
    std::vector<std::string> host = activity.drain("com/berryrun/game/AppActivity");
    ASSERT_GE(host.size(), 3u);
    EXPECT_EQ(host[0], std::string("goAppStore 1 ") + BuildSettings::kAdUnit1);
    EXPECT_EQ(host[1], std::string("goAppStore 2 ") + BuildSettings::kAdUnit2);
    EXPECT_EQ(host.back(), "androidPlatfrom 6");

    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(activity.drawFrame());
    }
    // The sound opened after the first frame: the music asked for at launch starts then, at
    // the volume set meanwhile.
    std::vector<std::string> audio = activity.drain("com/berryrun/game/AudioHost");
    const auto music = std::find_if(audio.begin(), audio.end(), [&](const std::string& call) {
        return call.rfind("playMusic " + assets + "/res/sound/", 0) == 0;
    });
    ASSERT_NE(music, audio.end()) << (audio.empty() ? "no sound call" : audio[0]);
    EXPECT_TRUE(std::all_of(audio.begin(), music, [](const std::string& call) {
        return call.rfind("setMusicVolume ", 0) == 0;
    }));
    // The menu is on the surface: hardly a pixel keeps the clear colour.
    const std::vector<unsigned char> pixels = gl.pixelsTopDown();
    std::size_t black = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        black += pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
    }
    EXPECT_LT(black, pixels.size() / 4 / 100);

    // A paused level is idle: its water and coins go on changing frame under the pause
    // panel's opaque picture, so no step asks for a render while the logic steps on; resumed,
    // it renders again.
    ASSERT_TRUE(HostApi::startLevel(10));
    activity.renders(30);
    const auto back = [&] {
        activity.call("nativeBackKey", "(Z)V", {boolArg(true)});
        activity.call("nativeBackKey", "(Z)V", {boolArg(false)});
    };
    back();
    activity.renders(90); // the panel's entrance
    engine::Director& director = engine::Director::instance();
    const engine::Node* panel = findByName(director.runningScene(), "Panel_Pause");
    ASSERT_TRUE(panel && panel->isVisible()) << "the back key paused no level";
    const std::uint64_t steps = director.frameCount();
    EXPECT_EQ(activity.renders(60), 0);
    EXPECT_GE(director.frameCount(), steps + 60);
    back();
    EXPECT_GT(activity.renders(60), 10) << "the resumed level";
    director.replaceScene(MainScene::createScene());
    activity.renders(10);
    activity.drain("com/berryrun/game/AppActivity");

    // The back key opens the exit dialog, which asks for the start ad.
    activity.call("nativeBackKey", "(Z)V", {boolArg(true)});
    activity.call("nativeBackKey", "(Z)V", {boolArg(false)});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(activity.drawFrame());
    }
    EXPECT_TRUE(contains(activity.drain("com/berryrun/game/AppActivity"), "androidPlatfrom 6"));

    activity.call("nativePause", "()V");
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    EXPECT_TRUE(contains(activity.drain("com/berryrun/game/AudioHost"), "pauseMusic"));
    activity.call("nativeResume", "()V");
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_TRUE(contains(activity.drain("com/berryrun/game/AudioHost"), "resumeMusic"));

    // A tap on the dialog's yes button, in surface pixels, ends the game.
    engine::Node* yes = findByName(engine::Director::instance().runningScene(), "Button_Yes");
    ASSERT_NE(yes, nullptr);
    const engine::View& view = *engine::Director::instance().view();
    const engine::Vec2 centre = yes->convertToWorldSpace(
        engine::Vec2(yes->contentSize().width / 2, yes->contentSize().height / 2));
    const float x = centre.x * view.scale() + view.viewportOffset().x;
    const float y = kHeight - (centre.y * view.scale() + view.viewportOffset().y);
    activity.touch(0, 0, x, y);
    activity.touch(2, 0, x, y);
    bool running = true;
    for (int i = 0; i < 120 && running; ++i) {
        running = activity.drawFrame();
    }
    EXPECT_FALSE(running);

    // The activity closes, pausing on its way out: the ended game stays as it ended, with
    // analytics' end its last line.
    activity.drain("com/berryrun/game/AudioHost");
    activity.call("nativePause", "()V");
    activity.call("nativeResume", "()V");
    EXPECT_TRUE(activity.drain("com/berryrun/game/AudioHost").empty());
    std::ifstream analytics(files / "analytics.jsonl");
    std::string line;
    std::string last;
    while (std::getline(analytics, line)) {
        last = line;
    }
    EXPECT_NE(last.find("\"call\":\"end\""), std::string::npos) << last;
}

} // namespace
