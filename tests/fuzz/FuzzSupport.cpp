/*
 * Prepares the process state that the fuzz targets share and gives them a UTF-8 check of their
 * own. prepareEngine() does its work on the first call and makes scratchFolder() the engine's
 * writable directory, so a file a target saves there goes away with the folder at a normal exit.
 * isUtf8() keeps no state and needs no setup.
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
    // A function-local static is initialized once, so every target can call this for each input at
    // almost no cost.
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
            // mkdtemp() writes the final name over the six X in place, hence the modifiable
            // string, and creates a new folder, so processes running side by side do not share
            // files.
            if (!::mkdtemp(pattern.data())) {
                std::perror("berry fuzz: cannot make a scratch folder");
                std::abort();
            }
            path = pattern + "/";
        }
        ~Folder() {
            // With an error code, remove_all() does not throw on a file it cannot delete; an
            // exception leaving a destructor would end the program.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

bool isUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        std::size_t length = 1;
        std::uint32_t point = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07u;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0Fu;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            return false; // a continuation byte, or a lead that can only start an overlong form
        }
        // Refuses a sequence cut off by the end of the text, before the loop below could read past
        // it.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0u) != 0x80u) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            point = (point << 6) | (byte(i + k) & 0x3Fu);
        }
        // Indexed by length, the smallest code point that needs so many bytes. E0 80 80 decodes to
        // 0, below 0x800, and is refused as overlong; F4 90 80 80 gives 0x110000, past the upper
        // limit.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace fuzz
