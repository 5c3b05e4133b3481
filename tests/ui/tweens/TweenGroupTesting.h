// The tween group tests' world: UI objects and a group whose position tweens run on child elements.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace TweenGroupTest {

using namespace Engine;

inline GameObject* UiObject(const std::string& name, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

struct Timing {
    float delay, duration;
};

// A group object built inactive, as copies of layouts are, and activated once complete: the
// controller comes first, then one position tween per timing, each on a child element.
class GroupTest : public ::testing::Test {
protected:
    void SetUp() override { InputLock::ForceUnlock(); }
    void TearDown() override { InputLock::ForceUnlock(); }

    UITweenController* MakeGroup(const std::vector<Timing>& timings,
                                 UITweener::Style style = UITweener::Style::Once) {
        root = UiObject("group");
        root->SetActive(false);
        auto* group = root->AddComponent<UITweenController>();
        for (std::size_t i = 0; i < timings.size(); ++i) {
            auto* element = UiObject("element" + std::to_string(i), root->transform());
            auto* t = root->AddComponent<TweenPosition>();
            t->target = static_cast<RectTransform*>(element->transform());
            t->delay = timings[i].delay;
            t->duration = timings[i].duration;
            t->style = style;
            t->to = Vector3(100, 0, 0);
            tweens.push_back(t);
        }
        root->SetActive(true);
        return group;
    }
    void Seconds(float s) { world.StepSeconds(s, 0.05f); }

public:
    Testing::World world;
    GameObject* root = nullptr;
    std::vector<TweenPosition*> tweens;
};

} // namespace TweenGroupTest
