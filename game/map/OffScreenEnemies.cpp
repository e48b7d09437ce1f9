/*
 * Keeps enemies outside a horizontal span asleep, at a cost that follows the number near the span
 * rather than the whole list. The first update takes the list in, sorted by left reach; later ones
 * find the near part by binary search and settle just that and the part near last time. The awake
 * indices stay in ascending order throughout.
 */
#include "game/map/OffScreenEnemies.h"

#include "game/enemies/EnemyView.h"

#include <algorithm>

void OffScreenEnemies::update(const std::vector<engine::RefPtr<EnemyView>>& enemies, float spanLeft,
                              float spanRight) {
    if (!m_bOrdered) {
        order(enemies);
    }
    // Only the enemies whose reach may meet the span are looked at one by one.
    const std::size_t from =
        std::lower_bound(m_order.begin(), m_order.end(), spanLeft - m_fWidestReach,
                         [](const Reach& reach, float x) { return reach.left < x; }) -
        m_order.begin();
    const std::size_t to =
        std::upper_bound(m_order.begin(), m_order.end(), spanRight,
                         [](float x, const Reach& reach) { return x < reach.left; }) -
        m_order.begin();
    for (std::size_t i = m_iNearFrom; i < m_iNearTo; ++i) {
        if (i < from || i >= to) {
            settle(m_order[i], spanLeft, spanRight); // left the near part: outside the span
        }
    }
    for (std::size_t i = from; i < to; ++i) {
        settle(m_order[i], spanLeft, spanRight);
    }
    m_iNearFrom = from;
    m_iNearTo = to;
}

void OffScreenEnemies::order(const std::vector<engine::RefPtr<EnemyView>>& enemies) {
    m_bOrdered = true;
    m_iKnown = enemies.size();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        m_awake.push_back(i);
        EnemyView* enemy = enemies[i].get();
        if (enemy->canSleep()) {
            m_order.push_back({enemy, i, enemy->reachLeft(), enemy->reachRight()});
            // The widest reach bounds how far left of the span the search must start: at 300 wide
            // with a span from 1000, an enemy starting before 700 ends before 1000.
            m_fWidestReach = std::max(m_fWidestReach, m_order.back().right - m_order.back().left);
        }
    }
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const Reach& a, const Reach& b) { return a.left < b.left; });
    m_iNearTo = m_order.size(); // all settled at this first update: the far ones go to sleep
}

void OffScreenEnemies::wakeAll() {
    for (const Reach& reach : m_order) {
        setAsleep(reach, false);
    }
    // All are awake now, so the next update must settle the whole list, not just the last near
    // part.
    m_iNearFrom = 0;
    m_iNearTo = m_order.size();
}

void OffScreenEnemies::settle(const Reach& reach, float spanLeft, float spanRight) {
    const bool far = reach.right < spanLeft || reach.left > spanRight;
    setAsleep(reach, far && reach.enemy->canSleep());
}

void OffScreenEnemies::setAsleep(const Reach& reach, bool asleep) {
    if (reach.enemy->isAsleep() == asleep) {
        return;
    }
    reach.enemy->setAsleep(asleep);
    // The indices are sorted, so this is the enemy's own place or where it belongs: waking 2 among
    // 0, 1, 3 inserts it before 3.
    const auto at = std::lower_bound(m_awake.begin(), m_awake.end(), reach.index);
    if (asleep) {
        m_awake.erase(at);
    } else {
        m_awake.insert(at, reach.index);
    }
}
