#include "hosts/desktop/DriverHooks.h"

#include "engine/tmx/TMXParser.h"
#include "hosts/desktop/HeadlessRunner.h"
#include "hosts/desktop/HeadlessSession.h"
#include "hosts/desktop/Options.h"

#include <filesystem>

namespace desktop {

namespace {

// The --map file as an absolute name, when it is a map the parser reads; a damaged map is
// refused here, before the run, with the parser's reason.
bool readableMap(const std::string& given, std::string& mapFile, std::string& error) {
    // The engine looks a relative name up among the assets; the map is the user's file.
    std::error_code failed;
    mapFile = std::filesystem::absolute(given, failed).lexically_normal().string();
    if (failed || !std::filesystem::is_regular_file(mapFile, failed)) {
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

} // namespace

DriverHooks::~DriverHooks() {
    trace_.reset();
    if (traceFile_) {
        std::fclose(traceFile_);
    }
}

bool DriverHooks::load(const Options& options, HeadlessSession& session, std::string& error) {
    std::string mapFile;
    if (!options.mapFile.empty() && !readableMap(options.mapFile, mapFile, error)) {
        return false;
    }
    if (options.level != 0 || !mapFile.empty()) {
        level_ = std::make_unique<LevelStart>(options.level, mapFile, !options.frames);
    }
    if (!options.inputFile.empty()) {
        input_ = std::make_unique<InputScript>();
        if (!InputScript::load(options.inputFile, *input_, error)) {
            error = "--input: " + error;
            return false;
        }
        input_->setResizer(
            [&session](int width, int height) { return session.resizeFrame(width, height); });
    }
    if (!options.traceFile.empty()) {
        traceFile_ = TraceWriter::open(options.traceFile, error);
        if (!traceFile_) {
            error = "--trace: " + error;
            return false;
        }
        trace_ = std::make_unique<TraceWriter>(session.host(), traceFile_);
    }
    return true;
}

void DriverHooks::addTo(HeadlessRunner& runner) {
    // The level is in place before the frame's input, and the trace sees the frame last.
    for (FrameHook* hook :
         {static_cast<FrameHook*>(level_.get()), static_cast<FrameHook*>(input_.get()),
          static_cast<FrameHook*>(trace_.get())}) {
        if (hook) {
            runner.addHook(hook);
        }
    }
}

} // namespace desktop
