#include "game/services/MobClickCpp.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Past this many buffered lines a call writes them itself, so a run without the pump
// neither loses its record nor grows without bound.
constexpr std::size_t kMaxPendingLines = 64;

struct Recorder {
    std::string pending;
    std::size_t pendingLines = 0;
    long long firstPendingTime = 0; // time of pending's first line
    bool failureLogged = false;
    MobClickCpp::Listener listener;
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

long long millisecondsSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string jsonLine(long long time, const std::string& call, const MobClickCpp::Args& args) {
    std::string line = "{\"time\":" + std::to_string(time) + ",\"call\":";
    engine::appendJsonString(line, call);
    line += ",\"args\":[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        if (args[i]) {
            engine::appendJsonString(line, *args[i]);
        } else {
            line += "null";
        }
    }
    line += "]}\n";
    return line;
}

} // namespace

void MobClickCpp::start(const char* appKey, const char* channelId) {
    record("start", {appKey, channelId});
}

void MobClickCpp::enterBackground() {
    record("enterBackground", {});
    flush(); // the app may be ended while in the background
}

void MobClickCpp::enterForeground() {
    record("enterForeground", {});
}

void MobClickCpp::startLevel(const char* level) {
    record("startLevel", {level});
}

void MobClickCpp::finishLevel(const char* level) {
    record("finishLevel", {level});
}

void MobClickCpp::failLevel(const char* level) {
    record("failLevel", {level});
}

void MobClickCpp::event(const char* eventId, const char* label) {
    record("event", {eventId, label});
}

void MobClickCpp::end() {
    record("end", {});
    flush();
}

void MobClickCpp::flush() {
    Recorder& r = recorder();
    if (r.pending.empty()) {
        return;
    }
    const std::string folder = engine::FileUtils::instance().getWritablePath();
    const std::string path = folder + kFileName;
    std::string failure = "cannot write " + path;
    bool written = false;
    if (rotate(folder, r.pending.size(), failure)) {
        // Without blocking, and into a regular file only: a FIFO or device in its place would
        // otherwise hold play up at the open or take the lines.
        const int fd = ::open(
            path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        struct stat info {};
        std::FILE* file = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
                              ? ::fdopen(fd, "ab")
                              : nullptr;
        if (!file && fd >= 0) {
            ::close(fd);
        }
        if (file) {
            written = std::fwrite(r.pending.data(), 1, r.pending.size(), file) == r.pending.size();
            written = std::fclose(file) == 0 && written;
        }
    }
    if (!written && !r.failureLogged) {
        engine::log("analytics: %s", failure.c_str());
    }
    // Lines that could not be written are dropped: analytics never holds play up.
    r.failureLogged = !written;
    r.pending.clear();
    r.pendingLines = 0;
}

bool MobClickCpp::rotate(const std::string& folder, std::size_t adding, std::string& failure) {
    const std::string path = folder + kFileName;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size + adding <= kMaxFileBytes) {
        return true;
    }
    std::filesystem::rename(path, folder + kOlderFileName, error);
    if (error) {
        // Something else where the older file goes (a folder, say) is left alone; appending
        // anyway would let the file grow past its size on every run.
        failure = "cannot move " + path + " aside: " + error.message() +
                  "; new lines are dropped until it can be";
        return false;
    }
    return true;
}

MobClickCpp::Listener MobClickCpp::setListener(Listener listener) {
    return std::exchange(recorder().listener, std::move(listener));
}

void MobClickCpp::record(const char* call, const std::vector<const char*>& args) {
    Args texts;
    for (const char* arg : args) {
        texts.push_back(arg ? std::optional<std::string>(arg) : std::nullopt);
    }
    Recorder& r = recorder();
    if (r.listener) {
        r.listener(call, texts);
    }
    const long long now = millisecondsSinceEpoch();
    if (r.pending.empty()) {
        r.firstPendingTime = now;
    }
    if (std::string(call) == "start") {
        // The launch reports its first host requests just before it starts the client:
        // start goes ahead of every line not yet written, so the file opens with it. It
        // takes the earliest time of the lines it precedes, so the times never go back.
        r.firstPendingTime = std::min(now, r.firstPendingTime);
        r.pending.insert(0, jsonLine(r.firstPendingTime, call, texts));
    } else {
        r.pending += jsonLine(now, call, texts);
    }
    if (++r.pendingLines >= kMaxPendingLines) {
        flush();
    }
}
