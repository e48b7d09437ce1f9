/*
 * Counts the holders of each key and tells the sink only about the first press and the last
 * release. A key is in the map only while its count is above 0.
 */
#include "engine/backend/HeldKeys.h"

namespace engine {

void HeldKeys::press(KeyCode code) {
    if (code == KeyCode::None) {
        return;
    }
    if (holds_[code]++ == 0) {
        sink_.key(code, true);
    }
}

void HeldKeys::release(KeyCode code) {
    auto it = holds_.find(code);
    if (it == holds_.end()) {
        return;
    }
    if (--it->second == 0) {
        holds_.erase(it);
        sink_.key(code, false);
    }
}

void HeldKeys::releaseAll() {
    std::map<KeyCode, int> held;
    // Emptied before the sink is told, so a callback already sees no key held.
    held.swap(holds_);
    for (const auto& [code, count] : held) {
        sink_.key(code, false);
    }
}

} // namespace engine
