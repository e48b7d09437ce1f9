#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {

// The live entries of each target, in the order added, so that per-target work (pause,
// resume, remove all) costs what the target has rather than every entry of the list.
template <typename Target, typename Entry> class TargetIndex {
public:
    void add(const Target* target, Entry* entry) { byTarget_[target].push_back(entry); }
    // Drops the entry, and the target with its last one.
    void remove(const Target* target, Entry* entry) {
        auto it = byTarget_.find(target);
        std::vector<Entry*>& live = it->second;
        live.erase(std::find(live.begin(), live.end(), entry));
        if (live.empty()) {
            byTarget_.erase(it);
        }
    }
    // Empty when the target has none.
    const std::vector<Entry*>& of(const Target* target) const {
        static const std::vector<Entry*> none;
        auto it = byTarget_.find(target);
        return it == byTarget_.end() ? none : it->second;
    }

private:
    std::unordered_map<const Target*, std::vector<Entry*>> byTarget_;
};

} // namespace engine
