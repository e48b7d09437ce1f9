#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <vector>

class EnemyView;

// Keeps the enemies that are far from the view asleep, so a level's frame costs what is near
// the screen rather than what the whole level holds. An enemy sleeps only while it would do
// nothing but repeat itself (EnemyView::canSleep) and its whole reach lies outside the span
// it is given; it wakes, placed where it would be by now, as the span comes near.
class OffScreenEnemies {
public:
    // The span is in map x and must hold everything that may see the enemies before the next
    // call: the window, the enemies' activation check and the hero's contact boxes.
    void update(const std::vector<engine::RefPtr<EnemyView>>& enemies, float spanLeft,
                float spanRight);
    // Wakes every sleeping enemy, for a time when nothing calls update; the next update lets
    // the far ones sleep again.
    void wakeAll();

    // The indexes into the enemy list of the first update that are awake, ascending; every
    // enemy from `known()` on was added later and never sleeps.
    const std::vector<std::size_t>& awake() const { return m_awake; }
    std::size_t known() const { return m_iKnown; }

private:
    struct Reach {
        EnemyView* enemy;
        std::size_t index; // in the enemy list
        float left;
        float right;
    };
    void order(const std::vector<engine::RefPtr<EnemyView>>& enemies);
    // Puts the enemy to sleep or wakes it as its reach meets the span.
    void settle(const Reach& reach, float spanLeft, float spanRight);
    void setAsleep(const Reach& reach, bool asleep);

    // The enemies that could sleep at the first update, by the left end of their reach, taken
    // then: it never changes while its enemy can sleep.
    std::vector<Reach> m_order;
    float m_fWidestReach = 0;
    bool m_bOrdered = false;
    std::size_t m_iKnown = 0; // the enemies at the first update
    std::vector<std::size_t> m_awake;
    // The part of m_order settled one by one at the last update; the rest sleeps.
    std::size_t m_iNearFrom = 0;
    std::size_t m_iNearTo = 0;
};
