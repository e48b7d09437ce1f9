#pragma once

#include "engine/scene/Sprite.h"

#include <string>

// A sprite showing the named frame of the loaded sheets. A missing frame is logged (by the
// engine) and gives an empty sprite, so a fault in the art shows as a gap, not a crash.
engine::Sprite* makeFrameSprite(const std::string& frameName);
