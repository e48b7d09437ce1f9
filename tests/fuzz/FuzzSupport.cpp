/*
 * Gives the fuzz targets a quiet engine with a view and asset paths, and a private folder to write
 * in. Both are made on first use and then kept for the whole process, so later inputs share them.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <unistd.h>

namespace fuzz {

void prepareEngine() {
    // The initialiser of a static local runs once, so repeated calls cost almost nothing.
    static const bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        engine::setPlatformLogSink(
            [](engine::LogPriority, const std::string&, const std::string&) {});
        engine::FileUtils::instance().setAssetRoots({BERRY_SOURCE_DIR "/assets"});
        engine::FileUtils::instance().setSearchPaths({"res"});
        engine::FileUtils::instance().setWritablePath(scratchFolder());
        engine::View* view = engine::View::create("fuzz", engine::Size(960, 540));
        view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
        engine::Director::instance().setView(view);
        return true;
    }();
    (void)ready;
}

const std::string& scratchFolder() {
    // Removed with its files when the process ends.
    struct Folder {
        Folder() {
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                   ? "/dev/shm"
                                                   : std::filesystem::temp_directory_path();
            std::string pattern = (base / "berry-fuzz-XXXXXX").string();
            // mkdtemp replaces the X's in place, so the pattern must be a writable string and
            // afterwards holds the real name.
            if (!::mkdtemp(pattern.data())) {
                std::perror("berry fuzz: cannot make a scratch folder");
                std::abort();
            }
            path = pattern + "/";
        }
        ~Folder() {
            // Taking an error code keeps remove_all from reporting failures by exception, which
            // would terminate the program from a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

} // namespace fuzz
