// Takes the basketball mode's animation events and does nothing with them, so that clips carrying
// them play on any character model without errors about a missing receiver.
#pragma once
#include <string>

#include "engine/objects/Component.h"

class BallShooterController;
class IBattleGame;

class DummyClipEventReceiver : public Engine::Behaviour {
public:
    // Registers the events by name for the calls clips make.
    static void RegisterEvents();

    void Shoot(std::string data) { (void)data; }
    void ShootLayup(std::string data) { (void)data; }
    void FreezeBallSpin(std::string data) { (void)data; }
    void Catch(std::string data) { (void)data; }
    void PlayIndexedGenericSound(std::string data) { (void)data; }
    void PlayGenSound(int index, float pitchAdjust) {
        (void)index;
        (void)pitchAdjust;
    }

    // The battle scene's current game; none outside a match.
    static IBattleGame* BattleGame();
    // The court's ball shooter; none off the court.
    static BallShooterController* shooter();
};
