#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <vector>

class EnemyView;

// Keeps the enemies that are far from the view asleep, so a level's frame costs what is near
// the screen rather than what the whole level holds. An enemy sleeps only while it would do
// nothing but repeat itself (EnemyView::canSleep) and its whole reach lies outside the span
// it is given; it wakes, caught up to the frame, as the span comes near.
class OffScreenEnemies {
public:
    // The span is in map x and must hold everything that may see the enemies before the next
    // call: the window, the enemies' activation check and the hero's contact boxes.
    void update(const std::vector<engine::RefPtr<EnemyView>>& enemies, float spanLeft,
                float spanRight);
    // Wakes every sleeping enemy, for a time when nothing calls update; the next update lets
    // the far ones sleep again.
    void wakeAll();

private:
    struct Reach {
        EnemyView* enemy;
        float left;
        float right;
    };
    // Puts the enemy to sleep or wakes it as its reach meets the span.
    static void settle(const Reach& reach, float spanLeft, float spanRight);

    // The enemies that could sleep at the first update, by the left end of their reach, taken
    // then: it never changes while its enemy can sleep.
    std::vector<Reach> m_order;
    float m_fWidestReach = 0;
    bool m_bOrdered = false;
    // The part of m_order settled one by one at the last update; the rest sleeps.
    std::size_t m_iNearFrom = 0;
    std::size_t m_iNearTo = 0;
};
