#include "characters/animation/DummyClipEventReceiver.h"

#include "battle/BattleSceneRegistry.h"
#include "engine/objects/Methods.h"

void DummyClipEventReceiver::RegisterEvents() {
    using R = DummyClipEventReceiver;
    Engine::Methods::Register<R, std::string>("Shoot", &R::Shoot);
    Engine::Methods::Register<R, std::string>("ShootLayup", &R::ShootLayup);
    Engine::Methods::Register<R, std::string>("FreezeBallSpin", &R::FreezeBallSpin);
    Engine::Methods::Register<R, std::string>("Catch", &R::Catch);
    Engine::Methods::Register<R, std::string>("PlayIndexedGenericSound", &R::PlayIndexedGenericSound);
    // PlayGenSound takes two values, which a call by name cannot carry; clips name it through
    // PlayIndexedGenericSound.
}

IBattleGame* DummyClipEventReceiver::BattleGame() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}
