#pragma once

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/scene/Scene.h"
#include "game/app/DataUtil.h"
#include "game/level/GameScene.h"
#include "game/level/HeroView.h"
#include "game/map/MapView.h"
#include "game/menus/OverScene.h"
#include "hosts/desktop/InputScript.h"
#include "tests/support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A level of the real game in this process: real sheets, layouts and sounds, a small map
// drawn as rows of characters, a 960 x 540 software surface, the recording audio backend,
// a host that records its requests and the analytics calls, and a fresh writable directory.
//
// Map characters: '.' open, '#' ground, 'B' brick, 'G' gold block, 'c' coin, '~' water (in the
// water layer, nothing in land), 'H' the hero's start marker (the hero appears two cells to its
// right, 50 above the marker cell's lower edge), 's' a snail marker.
class LevelFixture : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the map, then builds the level screen for `level` on it and runs it.
    void startLevel(const std::vector<std::string>& rows, int level = 1);
    // Writes the map file and returns its path.
    std::string writeMap(const std::vector<std::string>& rows, const std::string& name = "map.tmx");

    // One frame of the engine, with the script's commands for it queued first.
    void step(int frames = 1);
    // Replaces the script; its frame numbers count from the level's first frame.
    void script(const std::string& text);
    // Frames stepped since startLevel.
    int frame() const { return frame_; }

    static GameScene* level();
    static HeroView* hero() { return HeroView::getHeroInstance(); }
    static MapView* map() { return MapView::getMapInstance(); }
    // The level-end or pause panel over the level, or nullptr.
    static OverScene* panel();
    static engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

    // Effects played so far ("sound/jump.mp3"), and how often one was.
    std::vector<std::string> sounds() const;
    int played(const std::string& file) const;

private:
    desktop::InputScript script_;
    int frame_ = 0;
};
