#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace fuzz {

// One entry point of something the game reads from outside: a downloaded, stored or
// user-given file, or the command line. Returns 0; a broken promise throws BrokenPromise
// (FUZZ_CHECK), which the fuzzer turns into a crash and the corpus test into a failure.
// A new target is a function here and a row of kTargets (its corpus folder must exist).
using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name; // also the corpus folder: tests/fuzz/corpus/<name>
    Entry run;
};

int tmx(const std::uint8_t* data, std::size_t size);
int layout(const std::uint8_t* data, std::size_t size);
int conf(const std::uint8_t* data, std::size_t size);
int ad(const std::uint8_t* data, std::size_t size);
int store(const std::uint8_t* data, std::size_t size);
int keymap(const std::uint8_t* data, std::size_t size);
int windowSettings(const std::uint8_t* data, std::size_t size);
int inputScript(const std::uint8_t* data, std::size_t size);
int commandLine(const std::uint8_t* data, std::size_t size);
int level(const std::uint8_t* data, std::size_t size);

inline constexpr Target kTargets[] = {
    {"tmx", tmx},
    {"layout", layout},
    {"conf", conf},
    {"ad", ad},
    {"store", store},
    {"keymap", keymap},
    {"window_settings", windowSettings},
    {"input_script", inputScript},
    {"command_line", commandLine},
    {"level", level},
};

// What FUZZ_CHECK throws: the file, line and condition of the promise.
class BrokenPromise : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The input as text, bytes unchanged.
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Silences the engine's log (a fuzzer runs millions of inputs) and points the game at the
// real assets; once per process.
void prepareEngine();

// A folder of its own for files an entry point reads by path, on a RAM disk when there is
// one; ends with a separator.
const std::string& scratchFolder();

// Valid UTF-8 as the standard defines it (no overlong forms, surrogates or code points
// past U+10FFFF), judged byte by byte apart from any parser: a reference for the readers.
bool isUtf8(const std::string& text);

} // namespace fuzz

// What the code promises, checked on every input: a failure is a finding.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            throw fuzz::BrokenPromise(std::string(__FILE__) + ":" + std::to_string(__LINE__) +     \
                                      ": broken promise: " #condition);                            \
        }                                                                                          \
    } while (false)
