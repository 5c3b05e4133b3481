#include "roster/promote/CharacterPromoteFlyout.h"

#include <algorithm>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "city/CityUpsellPopup.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/promote/PromotePopup.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CharacterPromoteFlyout>("OnClickPromote", &CharacterPromoteFlyout::OnClickPromote);
    Engine::Methods::Register<CharacterPromoteFlyout>("OnClickFindShard", &CharacterPromoteFlyout::OnClickFindShard);
    return true;
}();

using Economy::Resources;

int Owned(const std::string& currency) {
    QFResourceData* resources = Resources();
    return resources && !currency.empty() ? resources->GetCurrencyAmount(currency) : 0;
}

int RarityOf(const CharacterItem& character) {
    return character.Form ? character.Form->Rarity() : 0;
}

} // namespace

RosterSuperstarHubController* CharacterPromoteFlyout::Hub() const {
    if (auto* hub = GetComponentInParent<RosterSuperstarHubController>()) {
        return hub;
    }
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>() : nullptr;
}

void CharacterPromoteFlyout::Populate(std::shared_ptr<CharacterItem> characterItem) {
    currentCharacter = std::move(characterItem);
    if (!currentCharacter) {
        return;
    }
    const CharacterItem& character = *currentCharacter;
    const CharacterData* row = character.Form;
    const int rarity = RarityOf(character);
    const std::shared_ptr<CharacterItem> next = character.CreateNextSS(true, false);
    auto* preview = dynamic_cast<RacingCharacterItem*>(next.get());
    const int nextOVR = preview ? preview->GetOverallRating() : -1;

    const int cost = row ? row->PromotionShardCost : 0;
    const std::string shard = row && row->ShardType ? row->ShardType->ID() : std::string();
    const int owned = Owned(shard);
    // A shard cost of 0 or less is a full bar and counts as enough.
    shardFill = cost < 1 ? 1.0f : std::clamp(static_cast<float>(owned) / static_cast<float>(cost), 0.0f, 1.0f);

    const bool canPromote = character.CanPromote();
    const bool ready = canPromote && owned >= cost;
    bool othersOwned = true;
    if (row && row->PromoteCurrency.size() >= 2) {
        for (const ItemDataStrings& entry : row->PromoteCurrency) {
            if (entry.GetCurrencyData() && Owned(entry.CurrencyID()) < entry.CurrencyAmount()) {
                othersOwned = false;
            }
        }
    }
    UIUtils::SetShown(FX_PromoteBarReady, ready);
    if (canPromote && owned < cost) {
        UIUtils::SetText(val_Shards, "<size=120%><color=#eb2700>" + std::to_string(owned) +
                                         "<size=100%><color=#ffffff> / " + std::to_string(cost));
    } else {
        UIUtils::SetText(val_Shards, canPromote ? std::string() : OrvCore::OrvLocalization::Get("!!MAX"));
    }
    UIUtils::SetShown(CannotPromoteRoot, canPromote && owned < cost);
    UIUtils::SetShown(MaxTierRoot, !canPromote);
    UIUtils::SetShown(reqsGridObj, canPromote);
    UIUtils::SetShown(PromoteButton, ready);
    // Ready but short of another currency: the button keeps reacting, in its disabled look.
    UIUtils::SetShown(PromoteVFX, ready && othersOwned);
    buttonEnabledLook = ready && othersOwned;
    UIUtils::SetShown(shardCheckIcon, ready);
    UIUtils::SetShown(shardFindButtonObj, !ready);

    // The costs the button shows: the shards have their own bar.
    UIUtils::SetText(val_ButtonName,
                     OrvCore::OrvLocalization::Get("!!PROMOTE") + " + <sprite=\"RarityStar\" index=0>");
    Costs = row ? row->PromoteCurrency : std::vector<ItemDataStrings>{};
    shownCosts.clear();
    for (const ItemDataStrings& entry : Costs) {
        const CurrencyData* currency = entry.GetCurrencyData();
        if (currency && currency->CurrencyCategory() != CurrencyCategoryEnum::CharacterShard) {
            shownCosts.push_back(entry);
        }
    }

    UIUtils::SetText(val_TitleText, OrvCore::OrvLocalization::Get(canPromote ? "!!PROMOTE_TO" : "!!MAX"));
    starsShown = canPromote ? rarity + 1 : rarity;
    if (OnActionChangeRarity) {
        OnActionChangeRarity(ready ? rarity + 1 : rarity);
    }
    RosterSuperstarHubController* hub = Hub();
    if (ready && hub) {
        hub->UpdateUpgradeStar(rarity + 1);
        hub->UpdateOVR(nextOVR);
        if (preview) {
            hub->PopulateStatsWithPreview(*preview);
        }
    }

    moveTips.clear();
    const auto active = std::find_if(character.InnateCards.begin(), character.InnateCards.end(),
                                     [](const auto& card) { return card && !card->isPassive; });
    if (active != character.InnateCards.end()) {
        moveTips.push_back((*active)->AbilityID);
    }
    RosterFeatureHooks::EnsureInstalled();
    if (RosterFeatureHooks::useOpponentActiveAbilities && RosterFeatureHooks::useOpponentActiveAbilities()) {
        const auto alternates = character.GetAlternateAbilities();
        if (!alternates.empty() && alternates.front()) {
            moveTips.push_back(alternates.front()->AbilityID);
        }
    } else if (row && row->CharacterGems[0]) {
        moveTips.push_back(row->CharacterGems[0]->ID());
    }

    const std::string name = character.Name();
    std::string noGacha = OrvCore::OrvLocalization::Get("!!GACHA_SHARDS_NOT_FOUND");
    if (const std::size_t at = noGacha.find("<val1>"); at != std::string::npos) {
        noGacha.replace(at, 6, name);
    }
    UIUtils::SetText(val_NoGacha, noGacha);
    UIUtils::SetText(val_GoToGacha, canPromote
                                        ? OrvCore::OrvLocalization::Get("!!GACHA_SHARDS_FOUND_IN_GENERIC")
                                        : OrvCore::OrvLocalization::Get("!!ROSTER_RARITY_MAXED"));
}

void CharacterPromoteFlyout::OnClickPromote() {
    if (!currentCharacter) {
        return;
    }
    // Every promote cost, the shards included, goes to the purchase step: it sends at once when
    // nothing is short, otherwise it offers the shortfall and sends once that has been bought.
    CityUpsellPopup::CostMap costs;
    for (const ItemDataStrings& entry : Costs) {
        CurrencyAmountParser::Add(costs, entry.CurrencyID(), entry.CurrencyAmount());
    }
    Engine::Ref<CharacterPromoteFlyout> self(this);
    CityUpsellPopup::AttemptPurchase(
        [self] {
            if (self) {
                self->SendPromote();
            }
        },
        costs, false, 0, false);
}

void CharacterPromoteFlyout::SendPromote() {
    if (!currentCharacter) {
        return;
    }
    PromotePopup::PromoteRequest& request = PromotePopup::SendPromoteRequest();
    if (!request) {
        return;
    }
    Engine::Ref<CharacterPromoteFlyout> self(this);
    std::shared_ptr<CharacterItem> before = currentCharacter;
    request(currentCharacter->ID, [self, before](bool success) {
        if (success && before) {
            QFResourceData* resources = Resources();
            std::shared_ptr<CharacterItem> promoted =
                resources ? resources->GetCharacterBySSGroupID(before->SSGroupID) : nullptr;
            if (promoted && promoted->ID != before->ID) {
                Engine::Journey::Log("character promote " + before->ID + "->" + promoted->ID + " rarity " +
                                     std::to_string(RarityOf(*before)) + "->" + std::to_string(RarityOf(*promoted)));
            }
        }
        if (self) {
            self->PromoteCallback(success);
        }
    });
}

void CharacterPromoteFlyout::PromoteCallback(bool success) {
    if (success) {
        PromoteAnimation();
    }
}

void CharacterPromoteFlyout::OnClickDraft() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->OnClickButton(MenuType::Store);
    }
}

void CharacterPromoteFlyout::OnClickFindShard() {
    RosterSuperstarXPSpinner::FindShardOf(currentCharacter ? currentCharacter->Form : nullptr);
}

void CharacterPromoteFlyout::PromoteAnimation() {
    RosterSuperstarHubController* found = Hub();
    if (!found) {
        return;
    }
    // The routine runs on the hub: closing this panel deactivates it.
    Engine::Ref<RosterSuperstarHubController> hub(found);
    found->StopRoutine("PromoteAnimation");
    found->isLevelUpAnimationPlaying = true;
    found->StartRoutine(
        [hub]() -> Engine::Routine {
            // The hub's promotion effect shows while this runs.
            UIUtils::ShownScope vfx(hub ? hub->PromoteVFX : Engine::Ref<Engine::GameObject>());
            while (hub && !hub->hasFocus) {
                co_await Engine::NextFrame{};
            }
            if (!hub) {
                co_return;
            }
            InputLock::Scope lock;
            if (hub->isPromoteFlyoutShown) {
                hub->OnClosePromoteFlyout();
                co_await Engine::WaitForSeconds{kCloseSeconds};
            }
            if (!hub) {
                co_return;
            }
            hub->isLevelUpAnimationPlaying = false;
            hub->RefreshStats();
        },
        "PromoteAnimation");
}

void CharacterPromoteFlyout::FillTemplate(CharacterPromoteFlyout& flyout) {
    using namespace ScreenLayout;
    Engine::Transform* panel = flyout.gameObject()->transform();
    auto label = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size, int font) {
        return Label(Box(name, panel, at, size), "", font);
    };
    auto part = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size) { return Box(name, panel, at, size); };
    flyout.val_TitleText.Reset(label("Title", {-200, 70}, {560, 50}, 34));
    flyout.val_Shards.Reset(label("Shards", {-250, 10}, {400, 50}, 32));
    flyout.val_GoToGacha.Reset(label("GoToGacha", {-250, -60}, {460, 50}, 26));
    flyout.val_NoGacha.Reset(label("NoGacha", {-250, -110}, {460, 50}, 24));
    flyout.FX_PromoteBarReady.Reset(part("BarReady", {-250, 10}, {420, 60}));
    flyout.PromoteVFX.Reset(part("PromoteVFX", {250, -60}, {340, 140}));
    flyout.CannotPromoteRoot.Reset(part("CannotPromote", {250, 40}, {340, 50}));
    flyout.MaxTierRoot.Reset(part("MaxTier", {250, 40}, {340, 50}));
    flyout.reqsGridObj.Reset(part("Reqs", {0, -20}, {200, 60}));
    flyout.shardCheckIcon.Reset(part("ShardCheck", {-20, 10}, {40, 40}));
    Engine::GameObject* find = part("ShardFind", {-20, 10}, {60, 40});
    find->AddComponent<Engine::Button>()->onClick.AddPersistentListener(&flyout, "OnClickFindShard");
    flyout.shardFindButtonObj.Reset(find);
    Engine::GameObject* button = Box("PromoteButton", panel, {250, -60}, {320, 100});
    Paint(button, Engine::Color(0.16f, 0.45f, 0.85f));
    // By name, so that the hub made from the template calls its own panel.
    button->AddComponent<Engine::Button>()->onClick.AddPersistentListener(&flyout, "OnClickPromote");
    flyout.val_ButtonName.Reset(Label(Fill("Label", button->transform()), "", 30));
    flyout.PromoteButton.Reset(button);
}
