/*
 * Turns the command line into an Options value and prints the help, both from one table of flags.
 * parse() finds each argument's row, hands the value to that row's store function and remembers
 * the row. Once every argument is read, crossCheck() judges the combinations, because --headless
 * may come after a flag that depends on it. A store function returns its complaint without the
 * flag's name, and parse() puts the name in front. The first error ends the parse.
 */
#include "hosts/desktop/Options.h"

#include "hosts/desktop/WindowSettings.h"

#include "game/app/StoredKeys.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace desktop {

namespace {

// Stores a flag's value; returns an error text, empty when the value is good.
using Store = std::function<std::string(Options& options, const std::string& value)>;

// Which runs a flag means something in.
enum class Runs { Both, Headless, Window };

// One row of the table. value does two jobs: it is the placeholder shown in the help, and its
// being non-null is what makes parse() demand a value. runs is not looked at while storing, only
// in crossCheck().
struct Flag {
    const char* name;
    const char* value; // nullptr for a flag that takes no value
    const char* help;
    Runs runs;
    Store store;
};

// Takes 1 to 999999999999 and leaves out untouched on an error. The digit test comes first because
// strtoull by itself would accept leading spaces and a sign, so "-1" would pass as a huge number.
std::string wholeNumber(const std::string& value, std::uint64_t& out) {
    char* end = nullptr;
    const bool digits =
        !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long long parsed = digits ? std::strtoull(value.c_str(), &end, 10) : 0;
    // Twelve digits always fit in 64 bits, so a value that strtoull would clamp is refused here.
    // The limit counts characters, so leading zeros use it up: a 1 written with twelve zeros
    // before it is refused.
    if (!digits || parsed == 0 || value.size() > 12) {
        return "wants a whole number from 1 up, not \"" + value + "\"";
    }
    out = parsed;
    return "";
}

// An empty value, as in "--trace=", is refused because an empty string in Options stands for a
// flag that was not given.
std::string text(const std::string& value, std::string& out) {
    if (value.empty()) {
        return "wants a non-empty value";
    }
    out = value;
    return "";
}

std::string frameSize(Options& options, const std::string& value) {
    // "960x540" gives "960" and "540". Without an x, substr takes the whole value as the width and
    // the height stays empty, which fails below; "960x540x2" fails because its height part is
    // "540x2".
    const std::size_t x = value.find('x');
    const std::string w = value.substr(0, x);
    const std::string h = x == std::string::npos ? "" : value.substr(x + 1);
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == s.npos;
    };
    // The digit checks must stay in front: std::stoll throws on an empty or non-numeric text, and
    // the limit of five digits keeps std::stoi within int.
    if (digits(w) && digits(h) && WindowSettings::fits(std::stoll(w), std::stoll(h))) {
        options.windowSize = Options::FrameSize{std::stoi(w), std::stoi(h)};
        return "";
    }
    return "wants WIDTHxHEIGHT " + WindowSettings::sizeRange() + ", not \"" + value + "\"";
}

const std::vector<Flag>& flags() {
    // Built once, on the first call, and never changed, so the Flag pointers that findFlag() gives
    // out stay valid for the rest of the run.
    static const std::vector<Flag> table = {
        {"--help", nullptr, "print this help and exit", Runs::Both,
         [](Options& o, const std::string&) { return (o.help = true, std::string()); }},
        {"--headless", nullptr,
         "run with no window and no sound device, one step of exactly 1/60 s per frame, "
         "as fast as the machine allows",
         Runs::Both,
         [](Options& o, const std::string&) { return (o.headless = true, std::string()); }},
        {"--frames", "N",
         "stop after N frames (default: in a window until it is closed; headless until the "
         "app ends, with --level or --map until the level screen is left, at most 36000)",
         Runs::Both,
         [](Options& o, const std::string& v) {
             // Goes through a local because frames is an optional: it must stay unset, not become
             // 0, when the value is bad.
             std::uint64_t n = 0;
             std::string error = wholeNumber(v, n);
             if (error.empty()) {
                 o.frames = n;
             }
             return error;
         }},
        {"--realtime", nullptr,
         "pace the headless frames at 60 per second (for runs that wait on the network)",
         Runs::Headless,
         [](Options& o, const std::string&) { return (o.realtime = true, std::string()); }},
        {"--screenshot", "FILE", "write a PNG of the last frame to FILE", Runs::Headless,
         [](Options& o, const std::string& v) { return text(v, o.screenshot); }},
        {"--screenshot-every", "K",
         "with --screenshot-dir: a PNG of frames 0, K, 2K, ... as DIR/frame_NNNNNN.png",
         Runs::Headless,
         [](Options& o, const std::string& v) { return wholeNumber(v, o.screenshotEvery); }},
        {"--screenshot-dir", "DIR", "folder for --screenshot-every (created when missing)",
         Runs::Headless, [](Options& o, const std::string& v) { return text(v, o.screenshotDir); }},
        {"--level", "N",
         "start level N (1-10) directly: the app launches as usual, then level N's screen "
         "replaces the first menu before frame 0, so frame 0 is the level's first step",
         Runs::Both,
         [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             std::string error = wholeNumber(v, n);
             // Compared at 64 bits before the cast to int below; after a narrowing cast, a number
             // such as 4294967297 could pass as level 1.
             if (error.empty() && n > kLevelCount) {
                 error = "wants a level from 1 to " + std::to_string(kLevelCount) + ", not \"" + v +
                         "\"";
             }
             o.level = error.empty() ? static_cast<int>(n) : 0;
             return error;
         }},
        {"--map", "FILE",
         "play this TMX file at once (as level 1 unless --level says otherwise) and as the map "
         "of every level screen of the run; its tilesets are found beside it. Without "
         "--data-dir the run uses a fresh temporary data directory, so saved progress is not "
         "touched",
         Runs::Both, [](Options& o, const std::string& v) { return text(v, o.mapFile); }},
        {"--input", "FILE",
         "scripted input, one command a line, each before the step of its frame: "
         "'<frame> press|release|cancel left|right|jump|pause', '<frame> key <code> down|up', "
         "'<frame> tap <widget name>', '<frame> background|foreground', "
         "'<frame> resize <width> <height>'; # starts a comment",
         Runs::Both, [](Options& o, const std::string& v) { return text(v, o.inputFile); }},
        {"--trace", "FILE",
         "write one JSON object per frame after its step: frame, scene, overlays, hero, lives, "
         "score, totalCoin, level, dialog, mapMaxH, world, starFill, starDone, enemies or "
         "panel, and the frame's events (sounds, host requests, analytics, log lines, scenes); "
         "headless waits for a slow reader, a window never does: a FIFO's reader over 4 MB "
         "behind ends the trace after its last whole line, with a message",
         Runs::Both, [](Options& o, const std::string& v) { return text(v, o.traceFile); }},
        {"--trace-every", "K",
         "with --trace: the line of frames 0, K, 2K, ... only, each with the events since the "
         "line before (for long runs)",
         Runs::Both, [](Options& o, const std::string& v) { return wholeNumber(v, o.traceEvery); }},
        {"--record", "FILE",
         "write what the player does in the window as an input script (the --input verbs, "
         "each with its frame); berry-run --headless --input FILE plays the same run again",
         Runs::Window, [](Options& o, const std::string& v) { return text(v, o.recordFile); }},
        {"--config-url", "URL",
         "base address of the remote configuration (conf.json, ad.json and icons come from "
         "URL/A/); https:// only. Without it a window downloads no configuration; a headless "
         "run uses the build's address",
         Runs::Both,
         [](Options& o, const std::string& v) {
             // rfind with position 0 tests only the start of the text. The scheme is 8 characters
             // long, so a longer size means that something follows it. The match is
             // case-sensitive.
             return v.rfind("https://", 0) == 0 && v.size() > 8
                        ? (o.configUrl = v, std::string())
                        : "wants an https:// address, not \"" + v + "\"";
         }},
        {"--ca-file", "FILE",
         "also trust the CA certificates in FILE for HTTPS (tests use a local CA)", Runs::Both,
         [](Options& o, const std::string& v) {
             // The overload with an error_code returns false for a path that cannot be examined,
             // where the other one would throw.
             std::error_code error;
             return std::filesystem::is_regular_file(v, error)
                        ? (o.caFile = v, std::string())
                        : "wants a readable file, not \"" + v + "\"";
         }},
        {"--window-size", "WxH",
         "the window's first size in pixels (else the size it was closed at), or the headless "
         "frame's (default 960x540); an input script's 'resize W H' changes it later",
         Runs::Both, frameSize},
        {"--frame-stats", "FILE",
         "window only: write each frame's time, interval, steps run, steps dropped and "
         "whether it was presented (0: nothing that shows had changed, so it was neither "
         "drawn nor presented) to FILE as CSV, a line as each frame passes",
         Runs::Both, [](Options& o, const std::string& v) { return text(v, o.frameStatsFile); }},
        {"--show-ad-areas", nullptr,
         "draw where a phone would show its banner, full-screen ad and store page (for "
         "checking layouts; a desktop run shows no ad)",
         Runs::Both,
         [](Options& o, const std::string&) { return (o.showAdAreas = true, std::string()); }},
        {"--data-dir", "DIR",
         "writable directory (key-value store, downloads, analytics, keys.json); default "
         "$XDG_DATA_HOME/berry-run/",
         Runs::Both, [](Options& o, const std::string& v) { return text(v, o.dataDir); }},
    };
    return table;
}

// Matches the full name only, so a shortened flag is unknown. Returns nullptr when no row has the
// name.
const Flag* findFlag(const std::string& name) {
    for (const Flag& flag : flags()) {
        if (name == flag.name) {
            return &flag;
        }
    }
    return nullptr;
}

// The column where the help text of each flag starts, also on its continued lines.
constexpr std::size_t kHelpIndent = 24;
constexpr std::size_t kHelpWidth = 90;

// Splits at spaces; a run of spaces yields no empty words.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        // The min turns npos into the text's size, so the last word needs no case of its own; at
        // then becomes size + 1 and the loop ends.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            out.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return out;
}

// Checks that need the whole command line.
std::string crossCheck(const Options& o, const std::vector<const Flag*>& seen) {
    // Goes in command-line order, so the first misplaced flag is the one reported.
    for (const Flag* flag : seen) {
        if (flag->runs == Runs::Headless && !o.headless) {
            return std::string(flag->name) + " needs --headless";
        }
        if (flag->runs == Runs::Window && o.headless) {
            return std::string(flag->name) +
                   " records a window run (a headless run plays a recording with --input)";
        }
    }
    // The table lists --frame-stats for both kinds of run, so this check is what refuses it in a
    // headless one, with its own reason.
    if (o.headless && !o.frameStatsFile.empty()) {
        return "--frame-stats needs a window (headless frames are not paced)";
    }
    // 1 is also the default, so an explicit "--trace-every 1" without --trace passes.
    if (o.traceEvery != 1 && o.traceFile.empty()) {
        return "--trace-every needs --trace";
    }
    // Each side is true when its flag was not given, so they differ exactly when one flag came
    // without the other.
    if ((o.screenshotEvery == 0) != o.screenshotDir.empty()) {
        return "--screenshot-every and --screenshot-dir go together";
    }
    return "";
}

} // namespace

// On an error the returned options hold only what was stored up to that point, so the caller must
// look at error before using them. A flag given twice keeps its later value.
Options Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    error.clear();
    std::vector<const Flag*> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // An optional tells "--trace" (the value is the next argument) from "--trace=" (the value
        // is there, but empty).
        std::optional<std::string> value;
        // Splits at the first "=" only, so "--map=a=b.tmx" gives the file "a=b.tmx". An argument
        // without the leading "--" is not split.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != name.npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const Flag* flag = findFlag(name);
        if (!flag) {
            error = name.rfind("-", 0) == 0 ? "unknown option \"" + name + "\""
                                            : "unexpected argument \"" + name + "\"";
            return options;
        }
        if (flag->value && !value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value (" + flag->value + ")";
                return options;
            }
            // The next argument is taken whatever it looks like: "--trace --headless" writes a
            // trace to a file named "--headless". The increment keeps it from being read as a flag
            // as well.
            value = args[++i];
        } else if (!flag->value && value) {
            error = name + " takes no value";
            return options;
        }
        if (std::string bad = flag->store(options, value.value_or("")); !bad.empty()) {
            error = name + " " + bad;
            return options;
        }
        seen.push_back(flag);
    }
    // With --help the combinations do not matter, so "--help --realtime" still prints the help.
    // Unknown flags and bad values were already refused above.
    if (!options.help) {
        error = crossCheck(options, seen);
    }
    return options;
}

std::string Options::helpText() {
    std::string out = "Usage: berry-run [options]\n"
                      "Berry Run in a window (F11: full screen), or headless for "
                      "tests and tools.\n\nOptions:\n";
    for (const Flag& flag : flags()) {
        std::string line = std::string("  ") + flag.name;
        if (flag.value) {
            line += std::string(" ") + flag.value;
        }
        // Pads the flag's name to the help column; a name that reaches the column or passes it
        // still gets one space after it.
        line.resize(std::max<std::size_t>(line.size() + 1, kHelpIndent), ' ');
        // Words wrap at kHelpWidth, continued under the first one.
        std::size_t start = line.size();
        for (const std::string& word : words(flag.help)) {
            // The 1 is the space before the word: at 84 characters a word of 5 still fits in 90,
            // one of 6 wraps. The first test lets a word too long for any line stand on its own,
            // with no blank line before it.
            if (line.size() > start && line.size() + 1 + word.size() > kHelpWidth) {
                out += line + "\n";
                line = std::string(kHelpIndent, ' ');
                start = line.size();
            }
            line += (line.size() > start ? " " : "") + word;
        }
        // The loop writes a line out only when it wraps, so the last one is still held here.
        out += line + "\n";
    }
    out += "\nKeys: A/D or the arrows run, W/Up/Space jump, Escape pauses in a level and is back\n"
           "(Backspace too). On menus the arrows or WASD move a yellow focus ring over the\n"
           "buttons and Return/Space press the one it is on; the mouse works as well.\n"
           "Controller: d-pad or left stick, A jumps and presses, B and Back are back, Start\n"
           "pauses. F11 toggles full screen; F5 reloads the running level's map and its tilesets\n"
           "from disk and restarts the level (a map that cannot be used is reported and the\n"
           "level goes on). Options (main menu and pause panel): music and effects volume,\n"
           "full screen, pause when the window loses focus, always show on-screen controls,\n"
           "and the key and controller button of each control; kept in settings.json (the\n"
           "buttons too), keys in keys.json, in the data directory (see README.md).\n"
           "A --trace or --record FIFO needs its reader started first, or it is refused.\n";
    return out;
}

} // namespace desktop
