#pragma once

#include "engine/scene/SpriteFrame.h"

#include <string>
#include <unordered_map>

namespace engine {

// Process-wide table of named frames, filled from sprite sheets: a PNG plus a
// JSON frame list {"image": "hero.png", "frames": {"run1.png": {"x":0,"y":0,"w":64,"h":100}}}
// (image path relative to the JSON file; frame rectangles in texels, y down).
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads a sheet; false (after a log line naming the file and entry) when it cannot.
    [[nodiscard]] bool addSpriteFramesWithFile(const std::string& jsonFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeAll();

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

} // namespace engine
