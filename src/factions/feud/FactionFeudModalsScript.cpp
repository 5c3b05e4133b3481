#include "factions/feud/FactionFeudModalsScript.h"

#include <memory>
#include <string>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudManager.h"
#include "teams/healing/HealingManager.h"
#include "ui/screens/UIManager.h"
#include "ui/lists/UIUtils.h"

namespace {

using M = FactionFeudModalsScript::modalModes;
using A = FactionFeudModalsScript::Action;

} // namespace

FactionFeudModalsScript::Content FactionFeudModalsScript::ForMode(modalModes mode, int packCost, bool isAutoFillFail,
                                                                  bool isVictory) {
    switch (mode) {
    case M::quitConfirm:
        return {"!!FC_QUIT_TITLE", "!!FC_QUIT_DESC", A::Quit};
    case M::leaveConfirm:
        return {"!!FF_LEAVING_TITLE", "!!FF_LEAVING_DESC", A::Leave};
    case M::lootConfirm:
        return {"!!FC_GET_SS_TITLE", "!!FC_GET_SS_DESC", A::Loot};
    case M::healConfirm:
        return {"!!FF_MODAL_HEAL", "!!FF_MODAL_HEAL_DESC", A::Heal};
    case M::healAndBuyConfirm:
        return packCost < 1 ? Content{"!!FF_MODAL_BUY_ONLY_HEAL", "!!FF_MODAL_BUY_ONLY_HEAL_DESC", A::HealOnlyBuy}
                            : Content{"!!FF_MODAL_BUY_AND_HEAL", "!!FF_MODAL_BUY_AND_HEAL_DESC", A::HealAndBuy};
    case M::joinConfirm:
        return {"!!FC_MODAL_BEGIN_SEARCH", "!!FC_MODAL_BEGIN_SEARCH_DESC", A::Join};
    case M::buyConfirm:
        return {"!!FC_MODAL_NOT_ENOUGH_TOKENS", "!!FC_MODAL_NOT_ENOUGH_TOKENS_DESC", A::Buy};
    case M::autoFillFailed:
        return isAutoFillFail ? Content{"!!FC_AUTOFILL_FAIL_TITLE", "!!FF_AUTOFILL_FAIL_HEAL_DESC", A::Leave}
                              : Content{"!!FC_AUTOFILL_FAIL_TITLE", "!!FC_AUTOFILL_FAIL_DESC", A::Loot};
    case M::newFeudConfirm:
        return {"!!FF_MODAL_NEW_FEUD", "!!FF_MODAL_NEW_FEUD_DESC", A::Leave};
    case M::readyConfirm:
        return {"!!FF_MODAL_READY", "!!FF_MODAL_READY_DESC", A::Leave};
    case M::moreMembersConfirm:
    case M::noOpponentConfirm:
        return {"!!FF_MODAL_BRING_MORE", "!!FF_MODAL_BRING_MORE_DESC", A::Leave};
    case M::matchSummary:
        return {isVictory ? "!!ENDMATCH_VICTORY" : "!!ENDMATCH_DEFEATED", "", A::None};
    case M::feudRules:
        return {"!!FF_MODAL_RULES", "", A::None, true};
    }
    return {};
}

Engine::Routine FactionFeudModalsScript::PushRoutine(InfoPtr info) {
    if (info) {
        modalMode = modalModes(info->TryGet<int>("modalMode"));
        reqString = info->TryGet<std::string>("reqString");
        packCost = info->TryGet<int>("packCost");
        cashCost = info->TryGet<int>("cashCost");
        numMembers = info->TryGet<int>("numMembers");
        numMembersMax = info->TryGet<int>("numMembersMax");
        isAutoFillFeal = info->TryGet<bool>("isAutoFillFeal");
        isVictory = info->TryGet<bool>("isMatchVictory");
        mConfirmCallback = info->TryGet<std::function<void()>>("confirmCall");
    }
    currentFeud = FactionFeudManager::Instance().curFactionFeud;
    shown = ForMode(modalMode, packCost, isAutoFillFeal, isVictory);
    std::string body = shown.bodyKey.empty() ? std::string() : OrvCore::OrvLocalization::Get(shown.bodyKey);
    switch (modalMode) {
    case M::lootConfirm:
        body = Engine::Format(body, reqString);
        break;
    case M::healConfirm:
        body = Engine::Format(body, packCost);
        break;
    case M::healAndBuyConfirm:
        body = packCost < 1 ? Engine::Format(body, cashCost) : Engine::Format(body, packCost, cashCost);
        break;
    case M::joinConfirm:
    case M::buyConfirm:
        body = Engine::Format(body, numMembers);
        break;
    case M::moreMembersConfirm:
        body = Engine::Format(body, numMembersMax, numMembers);
        break;
    default:
        break;
    }
    if (titleText) {
        titleText->SetText(shown.titleKey.empty() ? std::string() : OrvCore::OrvLocalization::Get(shown.titleKey));
    }
    if (bodyText) {
        bodyText->SetText(body);
        bodyText->gameObject()->SetActive(!body.empty());
    }
    UIUtils::SetShown(FeudRulesRoot, shown.rules);
    if (shown.rules) {
        const std::string art = FactionFeudLeaderboardController::FirstPlaceTrophyPath(currentFeud.get(), nullptr);
        if (!art.empty() && OrvCore::OrvResourceManager::HasInstance()) {
            for (const auto& image : TrophyODL) {
                if (image) {
                    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(art, image.Get());
                }
            }
        }
    }
    const std::pair<Engine::Ref<Engine::GameObject>*, Action> buttons[] = {
        {&buttonQuitObject, A::Quit},        {&buttonLeaveObject, A::Leave},
        {&buttonLootObject, A::Loot},        {&buttonHealObject, A::Heal},
        {&buttonHealAndBuyObject, A::HealAndBuy}, {&buttonHealOnlyBuyObject, A::HealOnlyBuy},
        {&buttonJoinObject, A::Join},        {&buttonBuyObject, A::Buy},
    };
    for (const auto& [button, action] : buttons) {
        UIUtils::SetShown(*button, action == shown.button);
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionFeudModalsScript::OnClickClose() {
    CloseScreen();
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

void FactionFeudModalsScript::OnClickLeave() {
    auto confirm = std::move(mConfirmCallback);
    CloseScreen();
    if (confirm) {
        confirm();
    }
}

void FactionFeudModalsScript::OnClickBuyAndHeal() {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (feud.curState == FactionFeudManager::State::Inactive || !feud.curPlayerRoster) {
        CloseScreen();
        return;
    }
    Engine::Ref<FactionFeudModalsScript> self(this);
    HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency(
        feud.curPlayerRoster->GetDamagedWrestlers(), [self](bool success, const Engine::Json::Object*) {
            if (!self) {
                return;
            }
            if (!success) {
                Engine::Debug::LogError("Heal Wrestler Fail");
                return;
            }
            if (UIManager::HasInstance()) {
                if (auto* hub = UIManager::Instance()->GetScreen<FactionFeudController>()) {
                    hub->routing = "join";
                }
            }
            self->CloseScreen();
        });
}
