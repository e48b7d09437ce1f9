/*
 * Turns a coin or block cell into its collected, used or broken state. Two things change
 * separately: the land tile, which decides what later probes find in the cell, and the sprite that
 * draws it, found again by tag and name. Tiles go through removeLandTile so that the tabulated
 * cell code follows, and the fragments of all broken blocks share m_pSpriteArray.
 */
#include "game/map/MapView.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/ui/Text.h"
#include "game/app/AnimationUtil.h"
#include "game/app/AudioUtil.h"
#include "game/app/DataUtil.h"
#include "game/enemies/FrameSprite.h"
#include "game/enemies/ItemTurn.h"

// What the hero does to the map's cells: coins collected, blocks bumped and broken.

engine::Sprite* MapView::objectSprite(int tag, const std::string& kind) const {
    // Tags of different kinds can coincide (water under a block, the used-block scheme):
    // the kind tells them apart. Coins and gold blocks are pickups; used blocks come later.
    for (const engine::Node* holder :
         {static_cast<const engine::Node*>(m_pPickups), static_cast<const engine::Node*>(this)}) {
        for (engine::Node* child : holder->children()) {
            if (child->tag() == tag && child->name() == kind) {
                // The cast is unchecked, so a name searched for here must be one that only sprites
                // carry.
                return static_cast<engine::Sprite*>(child);
            }
        }
    }
    return nullptr;
}

void MapView::pickupCoins(const engine::Vec2& tileCoord) {
    AudioUtil::playSound("sound/coin.mp3", false);
    const int c = static_cast<int>(tileCoord.x);
    const int r = static_cast<int>(tileCoord.y);
    if (engine::Sprite* coin = objectSprite(tagOf(c, r), "coin")) {
        engine::ui::Text* text =
            engine::ui::Text::create("+100", "res/Avengeance Mightiest Avenger.ttf", 32);
        text->setPosition(coin->position() + engine::Vec2(coin->contentSize().width / 2 + 50, 0));
        // The spawn lasts as long as its longer part: the text rises for 2 seconds, fades for 3
        // and is then removed.
        text->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveBy::create(2.0f, engine::Vec2(-10, 500)),
                                  engine::FadeOut::create(3.0f)),
            engine::CallFunc::create([text] { text->removeFromParent(); })));
        text->setTextColor(engine::Color3B{255, 255, 0});
        addChild(text, 0);

        // Ends the endless strawberry animation, which would otherwise go on setting frames over
        // the star's.
        coin->stopAllActions();
        coin->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::MoveBy::create(0.4f, engine::Vec2(0, 40)),
                AnimationUtil::getAnimationInstance()->createAnimate(AnimationType::Star)),
            engine::CallFunc::create([coin] { coin->removeFromParent(); })));
    }
    // Done at once, not after the sparkle, so the next probe of the cell no longer finds a coin;
    // it runs even when no sprite was found.
    removeLandTile(c, r);
}

void MapView::crossedHeadBlock(const engine::Vec2& tileCoord) {
    const int c = static_cast<int>(tileCoord.x);
    const int r = static_cast<int>(tileCoord.y);
    int type = 0;
    if (!tileTypeOf(m_pLandLayer->tileGIDAt(c, r), type)) {
        return; // plain ground and water only stop the hero
    }
    if (type == kTileTypeBrick) {
        if (DataUtil::iHeroBodyType == 1) {
            showBlockBroken(tileCoord, 1);
            removeLandTile(c, r);
        }
        return;
    }
    if (type != kTileTypeGoldBlock || !m_pLandLayer->tileAt(c, r)) {
        return;
    }
    // The sprite is the block's state: while it exists this is the first bump, and its absence
    // means the block is already used. The land tile stays between the two bumps, so the second
    // one still gets this far.
    if (engine::Sprite* gold = objectSprite(tagOf(c, r), "goldBlock")) {
        AudioUtil::playSound("sound/addlife.mp3", false);
        ItemTurn* heart = ItemTurn::create();
        // One column right and one row up, as rows count from the top: a block at (12, 5) puts the
        // heart at the corner of (13, 4).
        heart->setPosition(tilecoordToPosition(tileCoord + engine::Vec2(1, -1)));
        addChild(heart, 0);
        heart->launchEnemy();
        m_pEnemyArray.emplace_back(heart);

        gold->stopAllActions();
        engine::Sprite* used = makeFrameSprite("block.png");
        used->setPosition(gold->position());
        gold->removeFromParent(true);
        // Another scheme than tagOf: for the cell (12, 5) the used block has 12005 where the gold
        // block had 1205.
        used->setTag(c * 1000 + r);
        used->setName("usedBlock");
        used->setScale(kLayerScale);
        addChild(used, 0);
        return;
    }
    if (engine::Sprite* used = objectSprite(c * 1000 + r, "usedBlock")) {
        removeChild(used, true);
    }
    showBlockBroken(tileCoord, 1);
    removeLandTile(c, r);
}

void MapView::showBlockBroken(const engine::Vec2& tileCoord, int) {
    AudioUtil::playSound("sound/block.mp3", false);
    const engine::Size tile = tileSize();
    const engine::Vec2 centre =
        tilecoordToPosition(tileCoord) + engine::Vec2(tile.width / 2, tile.height / 2);
    struct Flight {
        const char* frame;
        engine::Vec2 offset;
        float height;
    };
    // Offsets are in cells of 64 units, so the first fragment lands 128 left and 64 up from the
    // centre, the third 192 left and 64 down.
    const Flight flights[4] = {
        {"block_debris1.png", engine::Vec2(-2 * tile.width, tile.height), 10},
        {"block_debris2.png", engine::Vec2(2 * tile.width, tile.height), 10},
        {"block_debris3.png", engine::Vec2(-3 * tile.width, -tile.height), 5},
        {"block_debris4.png", engine::Vec2(3 * tile.width, -tile.height), 5},
    };
    engine::Sprite* fragments[4];
    for (int i = 0; i < 4; ++i) {
        fragments[i] = makeFrameSprite(flights[i].frame);
        fragments[i]->setPosition(centre);
        m_pSpriteArray.emplace_back(fragments[i]);
    }
    for (engine::Sprite* fragment : fragments) {
        addChild(fragment, 0);
    }
    for (int i = 0; i < 3; ++i) {
        fragments[i]->runAction(
            engine::JumpBy::create(0.5f, flights[i].offset, flights[i].height, 1));
    }
    // The last fragment to land clears every fragment still flying, other blocks' included.
    fragments[3]->runAction(engine::Sequence::create(
        engine::JumpBy::create(0.5f, flights[3].offset, flights[3].height, 1),
        engine::CallFunc::create([this] { clearSpriteArray(); })));
}

void MapView::clearSpriteArray() {
    std::vector<engine::RefPtr<engine::Sprite>> fragments;
    // The member list is emptied first, and the local references keep the sprites alive to the end
    // of the method, including the fragment whose own action makes this call.
    fragments.swap(m_pSpriteArray);
    for (const engine::RefPtr<engine::Sprite>& fragment : fragments) {
        if (fragment->parent() == this) {
            removeChild(fragment.get(), true);
        }
    }
}
