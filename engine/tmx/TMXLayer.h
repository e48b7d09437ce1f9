#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// One tile layer of a map. Cell (col, row), row 0 at the top, has its lower-left corner at
// (col * tileW, (H - 1 - row) * tileH) in layer coordinates. Cells are drawn straight from
// the tileset texture, only those inside the visible area; a cell whose sprite was asked
// for with tileAt is drawn by that sprite instead (hide it to hide the tile), and only while
// its cell is in view, so the sprites of a long layer cost what the screen shows. Horizontal and
// vertical flips are drawn; the diagonal flag (a transpose) is kept but not drawn, as
// quads have no rotation.
class TMXLayer : public Node {
public:
    // Layer `index` of the parsed map.
    static TMXLayer* create(std::shared_ptr<const TMXMapInfo> map, std::size_t index);

    // Size in cells.
    Size layerSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The cell size of the file, before any scale.
    Size mapTileSize() const { return map_->tileSize; }
    const ValueMap& properties() const { return info().properties; }
    // Null when the layer has no such property.
    Value property(const std::string& name) const;

    // The cell's gid without its flip bits, 0 for an empty cell or one outside the layer;
    // `flags` (when given) receives the flip bits.
    std::uint32_t tileGIDAt(int col, int row, std::uint32_t* flags = nullptr) const;
    std::uint32_t tileGIDAt(const Vec2& tileCoord, std::uint32_t* flags = nullptr) const {
        return tileGIDAt(static_cast<int>(tileCoord.x), static_cast<int>(tileCoord.y), flags);
    }
    // The cell's own sprite, made on first request and kept as a child of the layer;
    // nullptr for an empty cell or one outside the layer.
    Sprite* tileAt(int col, int row);
    Sprite* tileAt(const Vec2& tileCoord) {
        return tileAt(static_cast<int>(tileCoord.x), static_cast<int>(tileCoord.y));
    }
    // Empties the cell and removes its sprite; nothing for a cell outside the layer.
    void removeTileAt(int col, int row);
    void removeTileAt(const Vec2& tileCoord) {
        removeTileAt(static_cast<int>(tileCoord.x), static_cast<int>(tileCoord.y));
    }
    // Lower-left corner of the cell, in layer coordinates.
    Vec2 positionAt(int col, int row) const;

    // Visits the sprites of the cells in view only, in the order they were made; with
    // children of other kinds as well, every child.
    void visit(Renderer& renderer, const Transform& parentTransform) override;
    void draw(Renderer& renderer, const Transform& transform) override;

protected:
    TMXLayer() = default;
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    struct CellRange {
        int firstCol, lastCol, firstRow, lastRow;
    };
    struct CellSprite {
        RefPtr<Sprite> sprite;
        unsigned order; // rank by time of making, the order children are drawn in
    };

    bool initWithMap(std::shared_ptr<const TMXMapInfo> map, std::size_t index);
    const TMXLayerInfo& info() const { return map_->layers[index_]; }
    bool inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < width_ && row < height_;
    }
    std::size_t cellIndex(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(col);
    }
    // Where the tile of a cell is drawn, in layer coordinates (tileset size and offset).
    Rect tileBox(int col, int row, const TMXTilesetInfo& tileset) const;
    // Cells that may show inside the visible area under this transform.
    bool visibleCells(const Transform& transform, CellRange& range) const;
    Texture* textureFor(int tilesetIndex);

    std::shared_ptr<const TMXMapInfo> map_;
    std::size_t index_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> gids_;
    std::unordered_map<std::size_t, CellSprite> sprites_;
    unsigned nextOrder_ = 0;
    std::vector<const CellSprite*> shown_; // the frame's sprites in view, kept for its capacity
    std::vector<bool> drawnBySprite_;
    std::vector<RefPtr<Texture>> textures_;
    std::vector<bool> textureTried_;
    // Cells beyond the visible range whose tiles can still reach into it (tiles larger
    // than the grid, tile offsets).
    int overhangCols_ = 0;
    int overhangRows_ = 0;
};

} // namespace engine
