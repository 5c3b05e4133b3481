// Two contract checks whose replies overlap: each caller's completion runs, once.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "home/MainMenuController.h"

namespace {

TEST(CashContractCheck, OverlappingChecksEachFinishOnceWhenTheWorkIsDone) {
    Engine::Testing::World world;
    auto* home = Engine::GameObject::Create("home")->AddComponent<MainMenuController>();
    int first = 0, second = 0;
    // Both replies have come while the first one's contract was still being started.
    home->CashContractCheckCallbacks.push_back([&] { ++first; });
    home->CashContractCheckCallbacks.push_back([&] { ++second; });
    home->CashContractCheckMessageCallback(false);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    home->TriggerCashContractCheckFinishedCallback();
    EXPECT_EQ(first + second, 2) << "a later finish runs none of them again";
}

} // namespace
