#pragma once

#include "engine/scene/Node.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A tile map from a TMX file. Its tile layers are its children, named as in the file and
// stacked in file order (the first is drawn furthest back).
class TMXTiledMap : public Node {
public:
    // nullptr (after a log line naming the file and the fault) when the map cannot be used.
    static TMXTiledMap* create(const std::string& file);
    static TMXTiledMap* createWithMapInfo(TMXMapInfo info);

    // The layer of that name; nullptr (after a log line) when the map has none.
    TMXLayer* getLayer(const std::string& name) const;
    TMXLayer* layerNamed(const std::string& name) const { return getLayer(name); }
    const std::vector<RefPtr<TMXLayer>>& layers() const { return layers_; }

    // Size in cells.
    Size mapSize() const;
    // The cell size the map reports: the file's until set. Setting it changes no layer's
    // layout (a game that scales its layers states the scaled size here).
    const Size& tileSize() const { return tileSize_; }
    void setTileSize(const Size& size);

    // The tile's properties (flip bits ignored); empty for a tile without any or gid 0.
    const ValueMap& getPropertiesForGID(std::uint32_t gid) const {
        return info_->propertiesForGid(gid);
    }
    const ValueMap& properties() const { return info_->properties; }
    // Null when the map has no such property.
    Value property(const std::string& name) const;
    const TMXMapInfo& mapInfo() const { return *info_; }

protected:
    TMXTiledMap() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);
    // For subclasses made with new: false (logged) when the file does not parse.
    bool initWithTMXFile(const std::string& file);
    bool initWithMapInfo(TMXMapInfo info);

private:
    std::shared_ptr<const TMXMapInfo> info_;
    std::vector<RefPtr<TMXLayer>> layers_;
    Size tileSize_;
};

} // namespace engine
