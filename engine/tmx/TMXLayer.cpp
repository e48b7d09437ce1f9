/*
 * Draws one layer of a tile map straight from its array of gids, one quad per visible cell,
 * without a node for each tile. tileAt() turns a single cell into a child sprite on demand;
 * drawnBySprite_ then tells draw() to leave that cell alone, and visit() draws the sprite instead.
 * gids_, sprites_ and drawnBySprite_ share the index from cellIndex() and must change together, as
 * they do in tileAt() and removeTileAt(). Both visit() and draw() limit their work to the range
 * from visibleCells(). Rows count down from the top, while layer coordinates run upward from the
 * bottom.
 */
#include "engine/tmx/TMXLayer.h"

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/View.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A count of cells in -1 .. limit, clamped while still a float: a far-off view or a tiny
// tile must not turn into an int out of range (nan counts as -1).
int cellCount(float cells, int limit) {
    // Written as a negated comparison so that nan, for which every comparison is false, takes this
    // branch too. With limit 20, -3 gives -1 and 1e12 gives 20.
    if (!(cells > -1)) {
        return -1;
    }
    return cells < static_cast<float>(limit) ? static_cast<int>(cells) : limit;
}

} // namespace

TMXLayer* TMXLayer::create(std::shared_ptr<const TMXMapInfo> map, std::size_t index) {
    TMXLayer* layer = engine::create<TMXLayer>();
    return layer && layer->initWithMap(std::move(map), index) ? layer : nullptr;
}

bool TMXLayer::initWithMap(std::shared_ptr<const TMXMapInfo> map, std::size_t index) {
    if (!map || index >= map->layers.size()) {
        return false;
    }
    // map_ and index_ must be set before info() is used.
    map_ = std::move(map);
    index_ = index;
    const TMXLayerInfo& layer = info();
    width_ = layer.width;
    height_ = layer.height;
    // The layer works on its own copy, because removeTileAt() clears cells while the map stays
    // const and may be shared.
    gids_ = layer.gids;
    drawnBySprite_.assign(gids_.size(), false);
    textures_.resize(map_->tilesets.size());
    textureTried_.assign(map_->tilesets.size(), false);
    const Size grid = map_->tileSize;
    for (const TMXTilesetInfo& tileset : map_->tilesets) {
        // How far a tile can reach beyond its cell, kept as the largest over all tilesets. On a
        // 32x32 grid a 64x96 tile without offset spans 32 and 64 extra, giving 1 column and 2
        // rows. The offset counts by absolute value because it can point either way.
        const float spanX = tileset.tileSize.width - grid.width + std::abs(tileset.tileOffset.x);
        const float spanY = tileset.tileSize.height - grid.height + std::abs(tileset.tileOffset.y);
        overhangCols_ = std::max(overhangCols_, cellCount(std::ceil(spanX / grid.width), width_));
        overhangRows_ = std::max(overhangRows_, cellCount(std::ceil(spanY / grid.height), height_));
    }
    setName(layer.name);
    setVisible(layer.visible);
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. The clamp keeps the result within a byte.
    setOpacity(static_cast<unsigned char>(std::clamp(layer.opacity, 0.0f, 1.0f) * 255 + 0.5f));
    // Tile sprites fade with their layer.
    setCascadeOpacityEnabled(true);
    // Tiled's offsets point down; ours up.
    setPosition(Vec2(layer.offset.x, -layer.offset.y));
    setContentSize(Size(width_ * grid.width, height_ * grid.height));
    return true;
}

Value TMXLayer::property(const std::string& name) const {
    auto it = info().properties.find(name);
    return it == info().properties.end() ? Value() : it->second;
}

std::uint32_t TMXLayer::tileGIDAt(int col, int row, std::uint32_t* flags) const {
    // A cell outside the layer reads as 0, so it yields both gid 0 and no flags.
    const std::uint32_t stored = inside(col, row) ? gids_[cellIndex(col, row)] : 0;
    if (flags) {
        *flags = stored & kTMXFlagsMask;
    }
    return stored & ~kTMXFlagsMask;
}

Vec2 TMXLayer::positionAt(int col, int row) const {
    // The cell's lower left corner. With 10 rows of height 32, row 0 lies at y 288 and row 9 at y
    // 0.
    return Vec2(col * map_->tileSize.width, (height_ - 1 - row) * map_->tileSize.height);
}

Rect TMXLayer::tileBox(int col, int row, const TMXTilesetInfo& tileset) const {
    const Vec2 corner = positionAt(col, row);
    // The tile stands on the lower left corner of its cell, so a larger one reaches up and to the
    // right. The offset points down, hence the minus.
    return Rect(corner.x + tileset.tileOffset.x, corner.y - tileset.tileOffset.y,
                tileset.tileSize.width, tileset.tileSize.height);
}

Texture* TMXLayer::textureFor(int tilesetIndex) {
    // The index must be valid; callers rule out a negative one first. Until a renderer exists the
    // result is null and the attempt is not recorded, so a later call tries again.
    const auto i = static_cast<std::size_t>(tilesetIndex);
    // Loaded once a renderer exists; a failure is logged once by the cache, not every frame.
    if (!textureTried_[i] && Director::instance().renderer()) {
        textureTried_[i] = true;
        textures_[i] = TextureCache::instance().addImage(map_->tilesets[i].imagePath);
    }
    return textures_[i].get();
}

Sprite* TMXLayer::tileAt(int col, int row) {
    std::uint32_t flags = 0;
    const std::uint32_t gid = tileGIDAt(col, row, &flags);
    const int tilesetIndex = map_->tilesetIndexForGid(gid);
    // This also turns away cells outside the layer, whose gid reads as 0, so cellIndex() below
    // gets valid coordinates.
    if (gid == 0 || tilesetIndex < 0) {
        return nullptr;
    }
    const std::size_t index = cellIndex(col, row);
    // Repeated calls give the same sprite, with whatever the caller has changed on it.
    if (auto it = sprites_.find(index); it != sprites_.end()) {
        return it->second.sprite.get();
    }
    const TMXTilesetInfo& tileset = map_->tilesets[static_cast<std::size_t>(tilesetIndex)];
    Sprite* sprite = Sprite::create();
    const Rect source = tileset.rectForGid(gid);
    if (Texture* texture = textureFor(tilesetIndex)) {
        sprite->setSpriteFrame(SpriteFrame::create(texture, source));
    } else {
        // Even without a texture the sprite takes its content size from the tile's rectangle.
        sprite->setTextureRect(source);
    }
    const Rect box = tileBox(col, row, tileset);
    sprite->setFlippedX((flags & kTMXFlippedHorizontally) != 0);
    if (flags & kTMXFlippedVertically) {
        // Mirrored about its own middle: the anchor on the top edge keeps the box in place.
        sprite->setAnchorPoint(Vec2(0, 1));
        // Sprite::draw() derives its vertical flip from the sign of the scale alone, so the
        // mirroring is done here. A 32 high tile at y 64 still covers 64 to 96.
        sprite->setScaleY(-1);
    } else {
        sprite->setAnchorPoint(Vec2(0, 0));
    }
    sprite->setPosition(box.origin);
    // At z 0 the sprite is drawn after the layer's own tiles; a caller can give it a negative z to
    // put it beneath them.
    addChild(sprite, 0);
    // The serial number repeats the order of adding, which visit() needs to break ties between
    // equal z.
    sprites_.emplace(index, CellSprite{sprite, nextOrder_++});
    drawnBySprite_[index] = true;
    return sprite;
}

void TMXLayer::removeTileAt(int col, int row) {
    if (!inside(col, row)) {
        return;
    }
    const std::size_t index = cellIndex(col, row);
    if (gids_[index] != 0) {
        markChanged();
    }
    gids_[index] = 0;
    if (auto it = sprites_.find(index); it != sprites_.end()) {
        // Removed from the children and from sprites_ alike, so that the two sizes stay equal and
        // visit() keeps its short path.
        removeChild(it->second.sprite.get());
        sprites_.erase(it);
    }
    drawnBySprite_[index] = false;
}

bool TMXLayer::visibleCells(const Transform& transform, CellRange& range) const {
    // The inverse below divides by both scales, and a layer scaled to zero shows nothing anyway.
    if (transform.scaleX == 0 || transform.scaleY == 0) {
        return false;
    }
    range = {0, width_ - 1, 0, height_ - 1};
    const View* view = Director::instance().view();
    if (!view) {
        return true; // nothing to clip against
    }
    // The visible rectangle in layer coordinates.
    const Rect visible = view->visibleRect();
    // Undoes scale and translation. A negative scale swaps the two ends, so min and max are taken
    // again below.
    const float x0 = (visible.minX() - transform.tx) / transform.scaleX;
    const float x1 = (visible.maxX() - transform.tx) / transform.scaleX;
    const float y0 = (visible.minY() - transform.ty) / transform.scaleY;
    const float y1 = (visible.maxY() - transform.ty) / transform.scaleY;
    const Size grid = map_->tileSize;
    // The clamped values -1 and width_ lie just outside the valid columns, so a view wholly to one
    // side yields an empty range when there is no overhang.
    const auto col = [&](float x) { return cellCount(std::floor(x / grid.width), width_); };
    const auto fromBottom = [&](float y) {
        return cellCount(std::floor(y / grid.height), height_);
    };
    // Widened on both sides, since a tile whose cell is out of view may still reach into it.
    const int fromBottomLow = fromBottom(std::min(y0, y1)) - overhangRows_;
    const int fromBottomHigh = fromBottom(std::max(y0, y1)) + overhangRows_;
    range.firstCol = std::max(0, col(std::min(x0, x1)) - overhangCols_);
    range.lastCol = std::min(width_ - 1, col(std::max(x0, x1)) + overhangCols_);
    // Rows run against y, so the higher end gives the first row. With 10 rows and cells 2 to 5
    // from the bottom, the range is rows 4 to 7.
    range.firstRow = std::max(0, height_ - 1 - fromBottomHigh);
    range.lastRow = std::min(height_ - 1, height_ - 1 - fromBottomLow);
    return range.firstCol <= range.lastCol && range.firstRow <= range.lastRow;
}

void TMXLayer::visit(Renderer& renderer, const Transform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    // Differing counts mean that the children are not just the tile sprites, so the general walk
    // over all of them is used. Otherwise only sprites of cells in range are gathered, at a cost
    // set by the view and not by the number of sprites.
    if (children().size() != sprites_.size()) {
        Node::visit(renderer, parentTransform);
        return;
    }
    const Transform world = parentTransform.combine(nodeToParentTransform());
    // Kept as a member so its storage is reused from frame to frame; the pointers in it are used
    // only during this call.
    shown_.clear();
    CellRange range{};
    if (visibleCells(world, range)) {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int col = range.firstCol; col <= range.lastCol; ++col) {
                const std::size_t index = cellIndex(col, row);
                // The flag spares a map lookup for each cell that has no sprite.
                if (!drawnBySprite_[index]) {
                    continue;
                }
                auto it = sprites_.find(index);
                // A sprite can have been detached from the layer while its entry remains, so the
                // parent is checked.
                if (it != sprites_.end() && it->second.sprite->parent() == this) {
                    shown_.push_back(&it->second);
                }
            }
        }
    }
    // The order a walk over the children would take: by z, then as they were made.
    std::sort(shown_.begin(), shown_.end(), [](const CellSprite* a, const CellSprite* b) {
        const int za = a->sprite->localZOrder();
        const int zb = b->sprite->localZOrder();
        return za != zb ? za < zb : a->order < b->order;
    });
    std::size_t i = 0;
    // The index carries over to the loop after drawSelf(): negative z goes beneath the layer's own
    // tiles, the rest above.
    for (; i < shown_.size() && shown_[i]->sprite->localZOrder() < 0; ++i) {
        shown_[i]->sprite->visit(renderer, world);
    }
    drawSelf(renderer, world);
    for (; i < shown_.size(); ++i) {
        shown_[i]->sprite->visit(renderer, world);
    }
}

void TMXLayer::draw(Renderer& renderer, const Transform& transform) {
    CellRange range{};
    if (!visibleCells(transform, range)) {
        return;
    }
    DrawQuad quad;
    quad.color = color();
    quad.opacity = displayedOpacity();
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int col = range.firstCol; col <= range.lastCol; ++col) {
            const std::size_t index = cellIndex(col, row);
            const std::uint32_t stored = gids_[index];
            const std::uint32_t gid = stored & ~kTMXFlagsMask;
            // Empty cells have nothing to draw, and a cell with a sprite would otherwise appear
            // twice.
            if (gid == 0 || drawnBySprite_[index]) {
                continue;
            }
            const int tilesetIndex = map_->tilesetIndexForGid(gid);
            // A gid that belongs to no tileset is skipped just like a tile whose image is not
            // available.
            Texture* texture = tilesetIndex < 0 ? nullptr : textureFor(tilesetIndex);
            if (!texture) {
                continue;
            }
            const TMXTilesetInfo& tileset = map_->tilesets[static_cast<std::size_t>(tilesetIndex)];
            const Rect box = tileBox(col, row, tileset);
            const Vec2 a = transform.apply(box.origin);
            const Vec2 b = transform.apply(Vec2(box.maxX(), box.maxY()));
            quad.texture = texture;
            quad.source = tileset.rectForGid(gid);
            quad.destination = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                    std::abs(b.y - a.y));
            // The tile's own flip and a mirroring transform cancel out: a flipped tile in a layer
            // with negative scaleX is drawn unflipped.
            quad.flipX = ((stored & kTMXFlippedHorizontally) != 0) != (transform.scaleX < 0);
            quad.flipY = ((stored & kTMXFlippedVertically) != 0) != (transform.scaleY < 0);
            renderer.draw(quad);
        }
    }
}

} // namespace engine
