/*
 * Collects what happens during the run as small JSON objects and writes them, with the state of
 * the screen, as one line per written frame. Listeners on the host, sound, analytics and log feed
 * events_, which line empties into its output. The sound backend has to be in place before
 * beforeLaunch, which looks it up once to listen to it. The listeners hold a pointer to this
 * writer, so the destructor takes them out again.
 */
#include "hosts/desktop/TraceWriter.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/scene/Scene.h"
#include "game/services/MobClickCpp.h"
#include "hosts/desktop/HostActivity.h"
#include "hosts/desktop/TraceSnapshot.h"

#include <cstdio>

namespace desktop {

// `every` must not be 0, as afterFrame divides by it.
TraceWriter::TraceWriter(HostActivity& host, OutputFile& out, std::uint64_t every)
    : host_(host), out_(out), every_(every) {
    host_.setListener([this](const HostRequest& request) {
        JsonLine json;
        json.beginObject().key("host").value(request.method).key("code").value(request.code);
        if (request.method == "goAppStore") {
            json.key("text").value(request.text);
        }
        event(json.endObject().text());
    });
}

TraceWriter::~TraceWriter() {
    host_.setListener(nullptr);
    // Without beforeLaunch nothing was saved, and putting back the empty previous listener and
    // sink would remove those in use.
    if (listening_) {
        MobClickCpp::setListener(previousAnalytics_);
        engine::setLogSink(previousLog_);
        if (auto* audio = dynamic_cast<engine::RecordingAudioBackend*>(
                engine::AudioEngine::instance().backend())) {
            audio->setListener(nullptr);
        }
    }
}

void TraceWriter::beforeLaunch() {
    listening_ = true;
    // With any other backend the trace has no sound events.
    if (auto* audio = dynamic_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::instance().backend())) {
        audio->setListener([this](const engine::AudioCall& call) {
            JsonLine json;
            json.beginObject();
            if (call.kind == engine::AudioCall::Kind::PlayEffect) {
                json.key("sound").value(call.file);
            } else {
                json.key("audio").value(engine::audioCallKindName(call.kind));
                if (!call.file.empty()) {
                    json.key("file").value(call.file);
                }
            }
            event(json.endObject().text());
        });
    }
    previousAnalytics_ =
        MobClickCpp::setListener([this](const std::string& call, const MobClickCpp::Args& args) {
            JsonLine json;
            json.beginObject().key("analytics").value(call);
            // A single argument that is set becomes "arg"; otherwise a list keeps the places of
            // unset ones, so "a" and an unset one give "args":["a",null]. A call without arguments
            // gets neither key.
            if (args.size() == 1 && args[0]) {
                json.key("arg").value(*args[0]);
            } else if (!args.empty()) {
                json.key("args").beginArray();
                for (const auto& arg : args) {
                    if (arg) {
                        json.value(*arg);
                    } else {
                        json.null();
                    }
                }
                json.endArray();
            }
            event(json.endObject().text());
        });
    // The old sink is taken out first, so previousLog_ is filled before the new sink, which passes
    // each text on to it, can be called.
    previousLog_ = engine::setLogSink(nullptr);
    engine::setLogSink([this](const std::string& text) {
        if (previousLog_) {
            previousLog_(text);
        } else {
            std::fprintf(stderr, "%s\n", text.c_str()); // what the log does without a sink
        }
        event(JsonLine().beginObject().key("log").value(text).endObject().text());
    });
}

void TraceWriter::event(std::string json) {
    events_.push_back(std::move(json));
}

// Compares scenes when called, so a replacement is told after the events already collected. The
// scene's first child gives the name; "Scene" stands for an empty scene or none.
void TraceWriter::noteSceneChange() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == lastScene_.get()) {
        return;
    }
    lastScene_ = scene;
    engine::Node* screen =
        scene && !scene->children().empty() ? scene->children().front() : nullptr;
    event(JsonLine()
              .beginObject()
              .key("scene")
              .value(screen ? ScreenSnapshot::className(screen) : "Scene")
              .endObject()
              .text());
}

std::string TraceWriter::line(std::uint64_t frame) {
    // Comes before the events are joined, so that a scene change goes into this same line.
    noteSceneChange();
    JsonLine json;
    json.beginObject().key("frame").value(static_cast<unsigned long long>(frame));
    addScreenMembers(json, ScreenSnapshot::take());
    json.key("events").beginArray();
    // The events are already JSON, and adding them as values would quote them. So the text is
    // taken with the array and object still open, the events are joined with commas, and "]}"
    // closes both.
    std::string text = json.text();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        text += (i ? "," : "") + events_[i];
    }
    events_.clear();
    return text + "]}";
}

// With every_ at 3, frames 0, 3 and 6 get lines, and the events of frames 1 and 2 go with frame 3.
void TraceWriter::afterFrame(std::uint64_t frame) {
    if (frame % every_ == 0) {
        out_.write(line(frame) + '\n');
    } else {
        noteSceneChange(); // a screen that comes and goes between lines is still told
    }
    // Lets go of the last scene, which this reference would otherwise keep alive after the
    // Director has ended.
    if (engine::Director::instance().hasEnded()) {
        lastScene_ = nullptr;
    }
}

} // namespace desktop
