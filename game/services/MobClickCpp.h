#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game's analytics client. Every call is recorded with its arguments and the time as
// one JSON line in <writable dir>/analytics.jsonl, e.g.
//   {"time":1718000000000,"call":"event","args":["type","5"]}
// (a null text is null). Lines are buffered and written by flush(), which the per-frame
// MobClickPump calls; background and end flush at once. The file stays small: a write that
// would take it past kMaxFileBytes first moves it to "analytics.jsonl.1" (replacing the one
// before), so at most two files are kept; when it cannot be moved, the lines are dropped
// rather than let it grow. Nothing here blocks play or reports a failure: a file that cannot
// be written costs one log line and the lines.
// start() is written ahead of the calls still buffered, so the file opens with it even
// though the launch reports its first host requests before starting the client.
class MobClickCpp {
public:
    using Args = std::vector<std::optional<std::string>>;
    // Sees every call as it is made (the headless trace shows them).
    using Listener = std::function<void(const std::string& call, const Args& args)>;

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.jsonl.1";
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    MobClickCpp() = delete;

    static void start(const char* appKey, const char* channelId);
    static void enterBackground();
    static void enterForeground();
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
    static void event(const char* eventId, const char* label = nullptr);
    static void end();

    // Appends the buffered lines to the file.
    static void flush();
    // Returns the previous listener; an empty one observes nothing.
    static Listener setListener(Listener listener);

private:
    static void record(const char* call, const std::vector<const char*>& args);
    // Moves the file aside when `adding` more bytes would take it past kMaxFileBytes; false
    // with the reason in `failure` when it must be and cannot.
    static bool rotate(const std::string& folder, std::size_t adding, std::string& failure);
};
