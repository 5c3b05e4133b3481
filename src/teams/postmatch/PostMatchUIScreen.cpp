/*
 * Turns a waiting deep link into a stay-or-quit prompt over a post-match screen, and fills the
 * defeat tip with its icon, texts and reward.
 */
#include <utility>

#include "battle/model/GameStateData.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "navigation/DeepLinkHooks.h"
#include "session/PlayerInfoScript.h"
#include "teams/PostMatchUtils.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/tweens/UITweenController.h"

void PostMatchUIScreen::Update() {
    // The link stays cached while the prompt is up and Update runs each frame, so the flag set
    // below is what keeps the prompt from being shown again and again.
    if (mExitTriggeredByDeepLink || !DeepLinkHooks::Links::CachedTargetURI || !OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    // Without a PlayerInfoScript the match counts as not PVP and the first prompt text is used.
    const bool pvp =
        PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->StateData.matchMode == MatchMode::PVP;
    // The popup localises only its title; the body and the button labels are written as given.
    using OrvCore::OrvLocalization;
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        "!!GIVE_UP_TITLE", OrvLocalization::Get(pvp ? "!!GIVE_UP_PROMPT2" : "!!GIVE_UP_PROMPT1"), [] {},
        [] { PostMatchUtils::Exit(); }, OrvLocalization::Get("!!BUTTON_STAY"),
        OrvLocalization::Get("!!BUTTON_QUIT"), OrvCore::PopupPriority::Normal);
    mExitTriggeredByDeepLink = true;
}

void PostMatchDefeatTip::Populate(std::shared_ptr<Engine::Sprite> iconSprite, const std::string& promptText,
                                  const std::string& fightCountText, Engine::GameObject* attachedReward,
                                  const std::string& promptText2) {
    if (iconSprite && TipIcon) {
        TipIcon->SetSprite(std::move(iconSprite));
    }
    // An empty text leaves the label as the layout has it, and a label the layout lacks is
    // skipped.
    for (auto [label, text] : {std::pair{Val_Prompt.Get(), &promptText}, std::pair{Val_Prompt2.Get(), &promptText2},
                               std::pair{Val_FightCount.Get(), &fightCountText}}) {
        if (label && !text->empty()) {
            label->SetText(*text);
        }
    }
    if (attachedReward && RewardTarget) {
        attachedReward->transform()->SetParent(RewardTarget->transform(), false);
    }
    if (PulseIconTween) {
        PulseIconTween->Play();
    }
}
