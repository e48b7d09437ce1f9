#pragma once

#include "game/enemies/EnemyView.h"
#include "game/enemies/HornetFlight.h"

#include <cstdint>

// The flyer: back and forth along a horizontal line (HornetFlight), one step a frame among
// the actions, through walls, untouched by the map's pause and resume. Every touch hurts
// the hero.
class EnemyHornet : public EnemyView {
public:
    static EnemyHornet* create(float flyDis) { return engine::create<EnemyHornet>(flyDis); }
    explicit EnemyHornet(float flyDis);

    // Active at once; flies flyDis left in 2 s, then back in 2 s, forever.
    void launchEnemy() override;
    // Only the activation check (it matters after a contact marked the hornet Dead).
    void update(float dt) override;
    // Body contact hurts and marks the hornet Dead until its next frame re-activates it.
    int checkCollisionWithHero() override;
    // In flight it only goes out and back; marked Dead by a touch it must wake each frame.
    bool canSleep() const override { return m_enemyState == EnemyState::Active; }
    // The whole flight, as launched.
    float reachLeft() const override { return m_fReachLeft; }
    float reachRight() const override { return m_fReachRight; }

    void setFlyDis(float flyDis) { m_fFlyDis = flyDis; }
    float getFlyDis() const { return m_fFlyDis; }
    engine::Vec2 currentPosition() const override;

    float m_fFlyDis; // length of each leg of the flight, in pixels

protected:
    // Asleep, its flight is worked out for the frame it wakes in.
    void wokeAfter(std::uint64_t frames) override;

private:
    void takePose();

    HornetFlight m_flight;
    std::uint64_t m_iFlightSteps = 0;
    float m_fReachLeft = 0;
    float m_fReachRight = 0;
};
