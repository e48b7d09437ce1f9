#include "hosts/desktop/DriverHooks.h"

#include "engine/tmx/TMXParser.h"
#include "hosts/desktop/Options.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace desktop {

namespace {

// The --map file as an absolute name, when it is a map the parser reads; a damaged map is
// refused here, before the run, with the parser's reason.
bool readableMap(const std::string& given, std::string& mapFile, std::string& error) {
    // The engine looks a relative name up among the assets; the map is the user's file.
    std::error_code failed;
    mapFile = std::filesystem::absolute(given, failed).lexically_normal().string();
    if (failed || !std::filesystem::exists(mapFile, failed)) {
        error = "--map: no file \"" + given + "\"";
        return false;
    }
    const engine::TMXLoadResult parsed = engine::TMXParser().parseFile(mapFile);
    if (!parsed) {
        error = "--map: " + parsed.error;
        return false;
    }
    return true;
}

// The command line that plays a recording again, up to its --input.
std::string replayCommand(const Options& options, const std::string& mapFile) {
    std::string replay = "berry-run --headless";
    if (options.level != 0) {
        replay += " --level " + std::to_string(options.level);
    }
    if (!mapFile.empty()) {
        replay += " --map '" + mapFile + "'";
    }
    return replay;
}

// An output that names a file the run reads would be emptied before the run: refused.
bool overwrites(const std::string& flag, const std::string& output,
                const std::vector<std::pair<const char*, std::string>>& inputs,
                std::string& error) {
    for (const auto& [name, input] : inputs) {
        std::error_code failed;
        if (!input.empty() && std::filesystem::equivalent(output, input, failed)) {
            error = flag + ": \"" + output + "\" is the file of " + name + ", which it would empty";
            return true;
        }
    }
    return false;
}

// Closes an output file; false when any write to it failed.
bool closeOutput(std::unique_ptr<OutputFile>& file) {
    const bool written = !file || file->close();
    file.reset();
    return written;
}

} // namespace

DriverHooks::~DriverHooks() {
    (void)finish(); // a failure has been told
}

bool DriverHooks::finish() {
    trace_.reset();
    record_.reset();
    const bool traced = closeOutput(traceFile_);
    return closeOutput(recordFile_) && traced;
}

bool DriverHooks::load(const Options& options, HostActivity& host, const Resizer& resizer,
                       std::string& error) {
    std::string mapFile;
    if (!options.mapFile.empty() && !readableMap(options.mapFile, mapFile, error)) {
        return false;
    }
    if (options.level != 0 || !mapFile.empty()) {
        // A map alone is played at once, as level 1. A window plays on after the level.
        level_ = std::make_unique<LevelStart>(options.level != 0 ? options.level : 1, mapFile,
                                              options.headless && !options.frames);
    }
    if (!options.inputFile.empty()) {
        input_ = std::make_unique<InputScript>();
        if (!InputScript::load(options.inputFile, *input_, error)) {
            error = "--input: " + error;
            return false;
        }
        input_->setResizer(resizer);
    }
    // A window never waits for a reader: the frames go on whatever the other end does.
    const auto reader =
        options.headless ? OutputFile::Reader::Waited : OutputFile::Reader::NeverWaited;
    if (!options.traceFile.empty()) {
        if (overwrites("--trace", options.traceFile,
                       {{"--input", options.inputFile}, {"--map", mapFile}}, error)) {
            return false;
        }
        traceFile_ = OutputFile::open("--trace", options.traceFile, reader, error);
        if (!traceFile_) {
            return false;
        }
        trace_ = std::make_unique<TraceWriter>(host, *traceFile_, options.traceEvery);
    }
    if (!options.recordFile.empty()) {
        if (overwrites("--record", options.recordFile,
                       {{"--input", options.inputFile},
                        {"--trace", options.traceFile},
                        {"--map", mapFile}},
                       error)) {
            return false;
        }
        recordFile_ = OutputFile::open("--record", options.recordFile, reader, error);
        if (!recordFile_) {
            return false;
        }
        record_ = std::make_unique<InputRecorder>(*recordFile_, replayCommand(options, mapFile));
    }
    return true;
}

std::vector<FrameHook*> DriverHooks::hooks() const {
    std::vector<FrameHook*> out;
    for (FrameHook* hook :
         {static_cast<FrameHook*>(level_.get()), static_cast<FrameHook*>(input_.get()),
          static_cast<FrameHook*>(record_.get()), static_cast<FrameHook*>(trace_.get())}) {
        if (hook) {
            out.push_back(hook);
        }
    }
    return out;
}

} // namespace desktop
