// The two downloaded configuration files.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/platform/FileUtils.h"
#include "game/services/DownloadName.h"
#include "game/services/ReadFileUtil.h"
#include "tests/support/LogCapture.h"

#include <rapidjson/document.h>

#include <fstream>
#include <optional>

namespace fuzz {

namespace {

bool same(const HttpConfStruct& a, const HttpConfStruct& b) {
    return a.iAdmob == b.iAdmob && a.iStart == b.iStart && a.iAdVersion == b.iAdVersion &&
           a.iShowRate == b.iShowRate;
}

// The settings "conf.json" may give, judged apart from its reader: text without NUL bytes
// (bytes that are not UTF-8 stand as they are), strict JSON with nothing before it but a
// whole byte-order mark, an array whose last element starts with four ints.
std::optional<HttpConfStruct> referenceConf(const std::string& input) {
    const std::size_t start = input.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    if (input.find('\0') != std::string::npos ||
        (start < input.size() && static_cast<unsigned char>(input[start]) >= 0x80)) {
        return std::nullopt;
    }
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(input.data(), input.size());
    if (document.HasParseError() || !document.IsArray() || document.Empty()) {
        return std::nullopt;
    }
    const rapidjson::Value& last = document[document.Size() - 1];
    if (!last.IsArray() || last.Size() < 4) {
        return std::nullopt;
    }
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!last[i].IsInt()) {
            return std::nullopt;
        }
    }
    return HttpConfStruct{last[0].GetInt(), last[1].GetInt(), last[2].GetInt(), last[3].GetInt()};
}

// The reader's settings and whether it took them (it logs when it falls back).
std::optional<HttpConfStruct> readConf(const std::string& input) {
    testsupport::LogCapture log;
    const HttpConfStruct conf = ReadFileUtil::getHttpConfDataFromStr(input);
    if (!log.lines.empty()) {
        FUZZ_CHECK(same(conf, HttpConfStruct()));
        return std::nullopt;
    }
    return conf;
}

} // namespace

int conf(const std::uint8_t* data, std::size_t size) {
    prepareEngine();
    const std::string input = text(data, size);
    const std::optional<HttpConfStruct> taken = readConf(input);
    if (!taken) {
        return 0;
    }
    const std::optional<HttpConfStruct> reference = referenceConf(input);
    FUZZ_CHECK(reference && same(*taken, *reference));
    const std::optional<HttpConfStruct> again = readConf(input);
    FUZZ_CHECK(again && same(*again, *taken));
    // The same settings written plainly read back as they are.
    const std::string plain =
        "[[" + std::to_string(taken->iAdmob) + "," + std::to_string(taken->iStart) + "," +
        std::to_string(taken->iAdVersion) + "," + std::to_string(taken->iShowRate) + "]]";
    const std::optional<HttpConfStruct> written = readConf(plain);
    FUZZ_CHECK(written && same(*written, *taken));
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
