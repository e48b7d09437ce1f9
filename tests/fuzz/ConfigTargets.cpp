// The two downloaded configuration files.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/platform/FileUtils.h"
#include "game/services/DownloadName.h"
#include "game/services/ReadFileUtil.h"

#include <fstream>

namespace fuzz {

int conf(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    (void)ReadFileUtil::getHttpConfDataFromStr(text(data, size));
    return 0;
}

// "ad.json" is read from the writable directory, where the download saves it.
int ad(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    const std::string path = engine::FileUtils::instance().getWritablePath() + "ad.json";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::vector<HttpAdStruct> apps = ReadFileUtil::readAdConfData();
    FUZZ_CHECK(apps.size() <= static_cast<std::size_t>(ReadFileUtil::kMostApps));
    for (const HttpAdStruct& app : apps) {
        // An icon name the download and the strip accept is a file of the writable directory.
        if (DownloadName::iconRefusal(app.sIcon).empty()) {
            FUZZ_CHECK(!app.sIcon.empty() && app.sIcon[0] != '.');
            FUZZ_CHECK(app.sIcon.find_first_of(std::string("/\\\0", 3)) == std::string::npos);
        }
    }
    return 0;
}

} // namespace fuzz
