#pragma once

#include <cstddef>

// The bytes one run's configuration download may bring in. Each download reserves the most
// it can cost (the client's body cap) before it starts and settles for what it cost when it
// ends, so what comes in never passes the budget, whatever the server serves.
class DownloadBudget {
public:
    // Room for the two small lists and a strip of icons at their largest, several times over.
    static constexpr std::size_t kBytesPerRun = 4 * 1024 * 1024;

    // A new run: nothing spent, nothing reserved.
    void restart() { *this = DownloadBudget(); }
    // True when `most` more bytes fit what is neither spent nor reserved.
    bool fits(std::size_t most) const;
    // Reserves `most` bytes and returns true, or false when they do not fit.
    bool reserve(std::size_t most);
    // A download that reserved `most` ended having brought in `cost` bytes.
    void settle(std::size_t most, std::size_t cost);

    bool idle() const { return reserved_ == 0; }
    std::size_t spent() const { return spent_; }

private:
    std::size_t spent_ = 0;
    std::size_t reserved_ = 0;
};
