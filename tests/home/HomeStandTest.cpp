// The home's racer stand: each drag movement turns the kart against the drag's sideways direction,
// by at most five degrees whatever the finger's speed; the stand keeps its local rotation, and the
// drag's end names the racer and the angle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Journey.h"
#include "home/MainMenuCharacterRotateScript.h"

namespace {

TEST(HomeStand, EachDragMovementTurnsAgainstTheDragByAtMostTheSpeed) {
    Engine::Testing::World world;
    auto* script = Engine::GameObject::Create("StandDragArea")->AddComponent<MainMenuCharacterRotateScript>();
    EXPECT_EQ(script->rotationSpeed, 5.0f);
    EXPECT_EQ(script->modelRotation, Engine::Vector3(0, 45, 0));
    const struct Case {
        Engine::Vector2 delta;
        float turn;
    } cases[] = {
        {{1, 0}, -5.0f},
        {{-0.5f, 0.8660254f}, 2.5f},
        {{50, 0}, -5.0f},
        {{900, 30}, -4.9975f}, // a fast drag turns no further
        {{-2000, 0}, 5.0f},
        {{0, -40}, 0.0f},      // straight up and down turns nothing
        {{0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delta.x) + "," + std::to_string(c.delta.y));
        const float turn = script->TurnFor(c.delta);
        EXPECT_NEAR(turn, c.turn, 1e-3f);
        EXPECT_LE(std::fabs(turn), script->rotationSpeed);
    }
}

TEST(HomeStand, TheStandKeepsItsRotationAndTheDragsEndNamesTheAngle) {
    Engine::Testing::World world;
    std::vector<std::string> journey;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    auto* script = Engine::GameObject::Create("StandDragArea")->AddComponent<MainMenuCharacterRotateScript>();
    Engine::GameObject* stand = Engine::GameObject::Create("CarSpawnPoint");
    stand->transform()->SetLocalEulerAngles({0, 45, 0});
    script->stand.Reset(stand->transform());
    Engine::PointerEventData data;
    script->OnBeginDrag(data);
    for (const Engine::Vector2 delta : {Engine::Vector2{80, 3}, Engine::Vector2{80, -3}, Engine::Vector2{-10, 0}}) {
        data.delta = delta;
        script->OnDrag(data);
    }
    // -5, -5, +5: one step of five degrees to the left of where it stood.
    EXPECT_NEAR(stand->transform()->localEulerAngles().y, 40.0f, 0.05f);
    EXPECT_NEAR(script->modelRotation.y, 40.0f, 0.05f);
    script->OnEndDrag(data);
    ASSERT_FALSE(journey.empty());
    EXPECT_EQ(journey.back(), "stand turn - 40.0") << "no home, no racer";
    Engine::Journey::lineLogged().Unsubscribe(token);
}

} // namespace
