/*
 * RegisterEvents ties event names to handlers with empty bodies, while two static lookups give the
 * current battle game and ball shooter, or null when the singleton behind them does not exist.
 */
#include "characters/animation/DummyClipEventReceiver.h"

#include "battle/BattleSceneRegistry.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/objects/Methods.h"

void DummyClipEventReceiver::RegisterEvents() {
    using R = DummyClipEventReceiver;
    // The listed types repeat the handler's parameters, so changing a handler's signature means
    // changing its line here.
    Engine::Methods::Register<R, std::string>("Shoot", &R::Shoot);
    Engine::Methods::Register<R, std::string>("ShootLayup", &R::ShootLayup);
    Engine::Methods::Register<R, std::string>("FreezeBallSpin", &R::FreezeBallSpin);
    Engine::Methods::Register<R, std::string>("Catch", &R::Catch);
    Engine::Methods::Register<R, std::string>("PlayIndexedGenericSound", &R::PlayIndexedGenericSound);
    // A clip's event hands the index as its whole number and the pitch as its real number.
    Engine::Methods::Register<R, int, float>("PlayGenSound", &R::PlayGenSound);
}

IBattleGame* DummyClipEventReceiver::BattleGame() {
    // Asking HasInstance first means Instance is not called without a scene.
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}

BallShooterController* DummyClipEventReceiver::shooter() {
    return BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
}
