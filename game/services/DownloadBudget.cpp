/*
 * Tracks spent and reserved bytes against one run's limit.
 */
#include "game/services/DownloadBudget.h"

#include <algorithm>

bool DownloadBudget::fits(std::size_t most) const {
    // Subtracting `most` from the limit, once known to fit, avoids overflow from adding it.
    return most <= kBytesPerRun && spent_ + reserved_ <= kBytesPerRun - most;
}

bool DownloadBudget::reserve(std::size_t most) {
    if (!fits(most)) {
        return false;
    }
    reserved_ += most;
    return true;
}

void DownloadBudget::settle(std::size_t most, std::size_t cost) {
    reserved_ -= most;
    spent_ += std::min(cost, most);
}
