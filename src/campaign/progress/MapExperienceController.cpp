/*
 * Runs a reward fly-in as a chain of routines. Create copies the template, and Populate dresses
 * the copy and starts Presentation, which waits, plays the show tween and hands over to
 * Transition. Transition picks the two ends of the flight and opens the target item, then Move
 * carries the object across, signals the counter and destroys the object. The rewardType that
 * Populate stores steers the later steps, so it has to stay unchanged until landing.
 */
#include "campaign/progress/MapExperienceController.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "ui/screens/ScreenLayout.h"

const char* MapExperienceController::TypeName(RewardType type) {
    switch (type) {
    case RewardType::FactionXP:
        return "FactionXP";
    case RewardType::HardCurrency:
        return "HardCurrency";
    case RewardType::None:
        break;
    }
    return "None";
}

void MapExperienceController::Populate(float wait, int amount, RewardType type, Engine::Vector3 end) {
    endPosition = end;
    // Settled before anything else reads it: None becomes FactionXP here, so the colour, the art,
    // the target and the landing agree.
    rewardType = type == RewardType::None ? RewardType::FactionXP : type;
    const bool hard = rewardType == RewardType::HardCurrency;
    const Engine::Color colour = hard ? HardCurrencyTextColor : FactionXPTextColor;
    // The amount label takes its colour only by being in this list; RegisterTemplate enters it
    // there.
    for (const auto& text : colorizeTexts) {
        if (text) {
            text->SetColor(colour);
        }
    }
    if (imageItem) {
        if (const auto& sprite = hard ? HardCurrencySprite : FactionXPSprite) {
            imageItem->SetSprite(sprite);
        } else {
            // Without the reward's art, a shape in the reward's own colour stands in for it.
            auto standIn = Engine::Sprite::Create(TypeName(rewardType), {60, 60});
            standIn->color = colour;
            standIn->colorGiven = true;
            imageItem->SetSprite(std::move(standIn));
        }
    }
    if (textAmount) {
        textAmount->SetText(std::to_string(amount));
    }
    Engine::Journey::Log(std::string("mapexp fly ") + TypeName(rewardType) + " " + std::to_string(amount));
    // The flight runs on its own from here; the caller gets no signal when it lands.
    StartRoutine(Presentation(wait), "Presentation");
}

Engine::Routine MapExperienceController::Presentation(float wait) {
    if (wait > 0) {
        co_await Engine::WaitForSeconds{wait};
    }
    if (showTween) {
        // The flag is shared with the callback, so the tween can still set it safely in memory
        // terms if this routine has already gone.
        auto shown = std::make_shared<bool>(false);
        showTween->PlayWithCallback([shown] { *shown = true; }, true);
        while (!*shown) {
            co_await Engine::NextFrame{};
        }
    }
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(Transition(0.5f), "Transition");
    }
}

Engine::Routine MapExperienceController::Transition(float time) {
    if (transitionWaitTime > 0) {
        co_await Engine::WaitForSeconds{transitionWaitTime};
    }
    if (transitionTween) {
        transitionTween->Play(true);
    }
    // Read after the waits and the show tween, so the flight starts from where the object is by
    // now.
    start_ = transform()->position();
    end_ = start_;
    if (rewardType == RewardType::HardCurrency) {
        end_ = endPosition;
    } else if (rewardType == RewardType::FactionXP) {
        // Without a bottom bar the end stays at the start, and the reward just rises by 1 through
        // the offset below.
        BottomMenuController* bar =
            BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
        if (bar) {
            end_ = bar->GetMapExpMenuItemPosition(BottomMenuController::MapExperienceType::FactionXP);
        }
        end_.y += 1;
        if (bar) {
            bar->OpenMapExpMenuItem(BottomMenuController::MapExperienceType::FactionXP);
        }
    }
    // With the 0.5 that Presentation passes, this holds for 0.25 seconds before a flight of 0.5
    // seconds.
    co_await Engine::WaitForSeconds{time / 2};
    co_await Move(time);
}

Engine::Routine MapExperienceController::Move(float duration) {
    float elapsed = 0;
    while (elapsed <= duration) {
        elapsed += Engine::Time::deltaTime();
        // Squaring the sine eases both ends of the flight. For a duration of 0.5, elapsed 0.125
        // gives k of about 0.15, 0.25 gives 0.5 and 0.5 gives 1.
        const float t = std::sin(elapsed / duration * 3.14159265f / 2);
        const float k = t * t;
        transform()->SetPosition(start_ + (end_ - start_) * k);
        co_await Engine::NextFrame{};
    }
    // The last frame usually overshoots the duration, where the sine is already falling again, so
    // the exact end is set once more.
    transform()->SetPosition(end_);
    if (hideTween) {
        hideTween->Play(true);
    }
    // Leaves the hide tween a moment before the counter reacts; the tween's own end isn't awaited,
    // and the object is destroyed right after the counter is told.
    co_await Engine::WaitForSeconds{0.14f};
    if (rewardType == RewardType::HardCurrency) {
        if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->PulseHardCurrency();
        }
    } else if (rewardType == RewardType::FactionXP && BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->CloseMapExpMenuItem(
            BottomMenuController::MapExperienceType::FactionXP);
    }
    Engine::Object::Destroy(gameObject());
}

MapExperienceController* MapExperienceController::Create(Engine::Transform* parent) {
    // Must come before the load, which finds the template under the path registered here.
    RegisterTemplate();
    Engine::GameObject* source = Engine::Resources::Load(kTemplatePath);
    auto* controller = source ? source->GetComponent<MapExperienceController>() : nullptr;
    if (!controller || !parent) {
        return nullptr;
    }
    MapExperienceController* made = Engine::Instantiate(controller, parent);
    made->gameObject()->SetActive(true);
    return made;
}

void MapExperienceController::RegisterTemplate() {
    if (Engine::Resources::HasTemplate(kTemplatePath)) {
        return;
    }
    Engine::Resources::RegisterTemplate(kTemplatePath, [] {
        using namespace ScreenLayout;
        Engine::GameObject* root = Engine::GameObject::Create("MapExperience");
        auto* fly = root->AddComponent<MapExperienceController>();
        Engine::GameObject* icon = Box("Icon", root->transform(), {-40, 0}, {60, 60});
        fly->imageItem.Reset(Paint(icon, Engine::Color::white(), "FactionXP"));
        Engine::GameObject* amount = Box("Amount", root->transform(), {40, 0}, {120, 60});
        fly->textAmount.Reset(Label(amount, "", 36));
        fly->colorizeTexts.emplace_back(fly->textAmount.Get());
        return root;
    });
}
