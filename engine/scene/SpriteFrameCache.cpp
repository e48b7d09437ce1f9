/*
 * Keeps sprite frames by name and fills the table from JSON sheets. Loading runs in stages, each
 * of which logs and returns false on failure: read the text, parse it, load the image, check the
 * frame entries, and only then register them. The image comes before the entries because their
 * rectangles are checked against its size. The table holds a reference to each frame, and each
 * frame holds one to its texture, so lookups hand out plain pointers.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/JsonParseFault.h"
#include "engine/core/TextureCache.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

#include <vector>

namespace engine {

namespace {

// The largest sheet's frame list is 3.4 KB; a thousand times that is still a sheet.
constexpr std::size_t kMaxSheetBytes = 4 * 1024 * 1024;

// A checked entry waiting to be registered once the whole sheet has passed.
struct NamedRect {
    std::string name;
    Rect rect;
};

// Reads one frame entry; false (after a log line naming the file and the frame) when bad.
bool readFrame(const std::string& file, const rapidjson::Value::ConstMemberIterator& member,
               const Texture& texture, NamedRect& out) {
    // Copied by length, since a JSON string may contain a NUL character.
    out.name.assign(member->name.GetString(), member->name.GetStringLength());
    const rapidjson::Value& entry = member->value;
    if (!entry.IsObject()) {
        log("SpriteFrameCache: \"%s\": frame \"%s\" is not an object", file.c_str(),
            out.name.c_str());
        return false;
    }
    double values[4];
    const char* keys[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        auto it = entry.FindMember(keys[i]);
        if (it == entry.MemberEnd() || !it->value.IsNumber()) {
            log("SpriteFrameCache: \"%s\": frame \"%s\" needs a number \"%s\"", file.c_str(),
                out.name.c_str(), keys[i]);
            return false;
        }
        values[i] = it->value.GetDouble();
    }
    const double x = values[0], y = values[1], w = values[2], h = values[3];
    // Tested as doubles, before narrowing to float. Touching the edge is allowed: in an image 512
    // wide, x 448 with w 64 ends at 512 and passes, while x 480 with w 64 ends at 544 and fails.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texture.width() || y + h > texture.height()) {
        log("SpriteFrameCache: \"%s\": frame \"%s\" (%g, %g, %g, %g) lies outside the %dx%d "
            "image",
            file.c_str(), out.name.c_str(), x, y, w, h, texture.width(), texture.height());
        return false;
    }
    out.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(h));
    return true;
}

// Keeps the trailing slash so a file name can be appended: "maps/hero.json" gives "maps/". A path
// without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& jsonFile) {
    const FileRead file = FileUtils::instance().getStringFromFile(jsonFile, kMaxSheetBytes);
    if (!file) {
        log("SpriteFrameCache: cannot read \"%s\"%s", jsonFile.c_str(),
            file.why.empty() ? "" : (" (" + file.why + ")").c_str());
        return false;
    }
    const std::string* text = &file.bytes;
    // The resolved path is needed because the image is looked for beside the JSON file actually
    // found, not beside the name passed in.
    const std::string fullPath = FileUtils::instance().fullPathForFilename(jsonFile);
    if (const char* fault = jsonTextFault(*text)) {
        log("SpriteFrameCache: \"%s\" %s", jsonFile.c_str(), fault);
        return false;
    }
    rapidjson::Document doc;
    // The iterative parser keeps its state off the call stack, so deeply nested input cannot
    // exhaust it.
    doc.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text->c_str(),
                                                                                      text->size());
    if (doc.HasParseError()) {
        log("SpriteFrameCache: \"%s\" is %s", jsonFile.c_str(), jsonParseFault(*text, doc).c_str());
        return false;
    }
    // FindMember() below may only be called on an object.
    if (!doc.IsObject()) {
        log("SpriteFrameCache: \"%s\" is not a JSON object", jsonFile.c_str());
        return false;
    }
    auto image = doc.FindMember("image");
    auto frames = doc.FindMember("frames");
    if (image == doc.MemberEnd() || !image->value.IsString() || frames == doc.MemberEnd() ||
        !frames->value.IsObject()) {
        log("SpriteFrameCache: \"%s\" needs a string \"image\" and an object \"frames\"",
            jsonFile.c_str());
        return false;
    }
    const std::string imagePath = folderOf(fullPath) + image->value.GetString();
    Texture* texture = TextureCache::instance().addImage(imagePath);
    if (!texture) {
        log("SpriteFrameCache: \"%s\": image \"%s\" cannot be loaded", jsonFile.c_str(),
            image->value.GetString());
        return false;
    }
    // Check every entry before adding any, so a bad sheet leaves the cache as it was.
    std::vector<NamedRect> parsed(frames->value.MemberCount());
    std::size_t i = 0;
    for (auto it = frames->value.MemberBegin(); it != frames->value.MemberEnd(); ++it, ++i) {
        if (!readFrame(jsonFile, it, *texture, parsed[i])) {
            return false;
        }
    }
    for (const NamedRect& frame : parsed) {
        addSpriteFrame(SpriteFrame::create(texture, frame.rect), frame.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        // A name already present is rebound to the new frame, so the last sheet loaded wins.
        // Sprites showing the old frame hold their own reference and keep it.
        frames_[name] = frame;
    }
}

// The caller gets no reference of its own; it must retain the frame to keep it beyond removeAll()
// or a rebinding of the name.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
}

} // namespace engine
