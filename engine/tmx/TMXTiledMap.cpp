/*
 * Builds a node tree from a parsed map: one child layer for each entry in the map info. The info
 * is moved into shared, constant storage first, because layer creation, the size calculations and
 * the lookups all read it. Both create functions end in initWithMapInfo, so info_ is set only
 * there and the queries need it to have run.
 */
#include "engine/tmx/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/tmx/TMXParser.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& file) {
    TMXTiledMap* map = engine::create<TMXTiledMap>();
    return map && map->initWithTMXFile(file) ? map : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(TMXMapInfo info) {
    TMXTiledMap* map = engine::create<TMXTiledMap>();
    return map && map->initWithMapInfo(std::move(info)) ? map : nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& file) {
    // No log line is needed here, as the parser logs its own failures.
    TMXLoadResult result = TMXParser().parseFile(file);
    return result && initWithMapInfo(std::move(*result.map));
}

bool TMXTiledMap::initWithMapInfo(TMXMapInfo info) {
    info_ = std::make_shared<const TMXMapInfo>(std::move(info));
    for (std::size_t i = 0; i < info_->layers.size(); ++i) {
        TMXLayer* layer = TMXLayer::create(info_, i);
        if (!layer) {
            log("TMXTiledMap: %s: layer %zu cannot be built", info_->source.c_str(), i);
            return false;
        }
        // The file index is passed as the order, which keeps later layers in front.
        addChild(layer, static_cast<int>(i), layer->name());
        layers_.emplace_back(layer);
    }
    setTileSize(info_->tileSize);
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    // With duplicate names, the first layer in file order wins.
    for (const RefPtr<TMXLayer>& layer : layers_) {
        if (layer->name() == name) {
            return layer.get();
        }
    }
    log("TMXTiledMap: %s has no layer named \"%s\"", info_->source.c_str(), name.c_str());
    return nullptr;
}

Size TMXTiledMap::mapSize() const {
    return Size(static_cast<float>(info_->width), static_cast<float>(info_->height));
}

void TMXTiledMap::setTileSize(const Size& size) {
    tileSize_ = size;
    // The content size follows the reported cell size: 20 x 10 cells of 32 x 32 give 640 x 320.
    setContentSize(Size(info_->width * size.width, info_->height * size.height));
}

Value TMXTiledMap::property(const std::string& name) const {
    auto it = info_->properties.find(name);
    return it == info_->properties.end() ? Value() : it->second;
}

} // namespace engine
