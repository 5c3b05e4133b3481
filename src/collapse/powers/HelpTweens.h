// Show and hide tweens for the board's help panels, which are built in code: the show grows the
// part into place and draws it at once (a part shown again while it fades out is not left see-
// through), the hide shrinks it a little as it fades out and then switches it off. Neither takes
// the input lock, so the player picks and taps the board while they play.
#pragma once
#include <string>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Math.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto::HelpTweens {

inline UITweenController* Make(Engine::GameObject* part, Engine::Transform* holderParent,
                               const std::string& name, bool show, float seconds) {
    part->GetOrAddComponent<Engine::CanvasGroup>();
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    // A hide never brings back a part that is already off.
    controller->EnableOnPlayIfDisabled = show;
    auto* scale = holder->AddComponent<TweenScale>();
    scale->target.Reset(rect);
    scale->duration = seconds;
    scale->from = show ? Engine::Vector3(0.9f, 0.9f, 1) : Engine::Vector3(1, 1, 1);
    scale->to = show ? Engine::Vector3(1, 1, 1) : Engine::Vector3(0.9f, 0.9f, 1);
    auto* alpha = holder->AddComponent<TweenAlpha>();
    alpha->target.Reset(rect);
    alpha->duration = seconds;
    alpha->from = 1.0f;
    alpha->to = show ? 1.0f : 0.0f;
    alpha->disableWhenFinished = !show;
    holder->SetActive(true);
    return controller;
}

// The pair for one part, each ending the other when it starts.
inline std::pair<UITweenController*, UITweenController*>
Pair(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name, float seconds) {
    UITweenController* show = Make(part, holderParent, name + "Show", true, seconds);
    UITweenController* hide = Make(part, holderParent, name + "Hide", false, seconds);
    show->TweenToCancel.Reset(hide);
    hide->TweenToCancel.Reset(show);
    return {show, hide};
}

} // namespace GXProto::HelpTweens
