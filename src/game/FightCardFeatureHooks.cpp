// The features that fill fightcard/'s slots; part of the composition root because it names them.
#include "fightcard/FightCardFeatureHooks.h"

#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "modes/racing/screens/PreRaceController.h"
#include "teams/MatchMessages.h"
#include "teams/ResurrectionPopup.h"
#include "teams/healing/HealingManager.h"
#include "teams/healing/HealthInfoGroup.h"
#include "teams/screens/TeamsController.h"
#include "teams/simulation/SimulationPopupScreen.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace {

// Adapts a HealthInfoGroup to the interface that fightcard/ knows. The group is held through an
// engine reference and tested before each use, so without a group the setters do nothing and
// RootShown answers false.
class SlotHealth final : public FightCardFeatureHooks::SlotHealthGroup {
public:
    explicit SlotHealth(HealthInfoGroup* group) : group_(group) {}
    void ShowFullHeal(const std::shared_ptr<CharacterItem>& character) override {
        if (group_) {
            // The character is set first, then the state is switched to the full-heal display for
            // it.
            group_->Populate(character);
            group_->SetState(HealthInfoGroup::HealthInfoState::MAX_HEAL);
        }
    }
    void SetHealActive(bool active) override {
        if (group_) {
            group_->SetHealActive(active);
        }
    }
    bool RootShown() const override {
        // Reports the root's own active flag, which MakeSlotHealth starts as false.
        return group_ && group_->healthRootObject && group_->healthRootObject->activeSelf();
    }

private:
    Engine::Ref<HealthInfoGroup> group_;
};

// The slot's bar with its "current/maximum" label, hidden until the widget shows a hurt character.
std::unique_ptr<FightCardFeatureHooks::SlotHealthGroup> MakeSlotHealth(Engine::Transform* owner,
                                                                       Engine::GameObject* holder) {
    using namespace ScreenLayout;
    // Both parents are needed: the owner carries the component and the holder carries the visible
    // bar. With either missing there is no widget, and the caller gets null.
    if (!owner || !holder) {
        return nullptr;
    }
    // The component sits on its own object under the owner, apart from the root it controls, so
    // hiding that root does not deactivate the object the component is on.
    auto* health = Box("HealthGroup", owner, {0, 0}, {0, 0})->AddComponent<HealthInfoGroup>();
    Engine::GameObject* root = Box("HealthRoot", holder->transform(), {0, 0}, {180, 24});
    health->healthRootObject.Reset(root);
    Engine::GameObject* bar = Box("HealthBar", root->transform(), {-40, 0}, {100, 20});
    Paint(bar, Engine::Color(0.2f, 0.2f, 0.2f));
    health->healthBarPrefabRoot.Reset(bar->transform());
    // The fill has the same 100 by 20 size as the dark bar it sits in, so at full size it covers
    // the bar.
    health->healthBar.Reset(
        Paint(Box("Fill", bar->transform(), {0, 0}, {100, 20}), Engine::Color(0.3f, 0.85f, 0.35f)));
    health->healthLabel.Reset(BlankText("HP", root->transform(), {50, 0}, {76, 24}, 14));
    root->SetActive(false);
    // The returned wrapper is owned by the caller, but the objects built here belong to the scene
    // under owner and holder; dropping the wrapper does not remove them.
    return std::make_unique<SlotHealth>(health);
}

} // namespace

// Fills the slots that fightcard/ calls for healing, races, popups and the play hub. Functions
// whose signature already fits are assigned directly; the lambdas choose between calls or pack
// arguments into screen info.
void FightCardFeatureHooks::Install() {
    makeSlotHealthGroup = MakeSlotHealth;
    // The team screens' heals.
    packsForFullHeal = HealingManager::GetTotalNumHealthPacksRequiredForFullHP;
    packsToBuyForFullHeal = HealingManager::GetNumHealthPacksNeedingToBePurchasedForFullHP;
    hardCurrencyForFullHeal = HealingManager::GetHCAmountRequiredForFullHP;
    // The flag picks the payment: with it, missing packs are covered by hard currency; without it,
    // the heal goes through the call that takes health packs alone. The callback is handed on to
    // whichever call is made.
    healCharacter = [](const CharacterPtr& character, bool buyMissingPacks,
                       OrvCore::MessageCallback callback) {
        if (buyMissingPacks) {
            HealingManager::HealWrestlerWithHealthPacksAndHardCurrency(character, std::move(callback));
        } else {
            HealingManager::HealWrestlerWithHealthPacks(character, std::move(callback));
        }
    };
    // The same choice for a list, passed on as one call with one callback rather than a heal per
    // character.
    healCharacters = [](const std::vector<CharacterPtr>& characters, bool buyMissingPacks,
                        OrvCore::MessageCallback callback) {
        if (buyMissingPacks) {
            HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency(characters, std::move(callback));
        } else {
            HealingManager::HealWrestlerListWithHealthPacks(characters, std::move(callback));
        }
    };
    // The card's race, team screens and popups.
    pushCardRace = [](QuestData* quest) {
        if (UIManager::HasInstance()) {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            info->Set(PreRaceController::kGameModeKey, MatchMode::FC);
            // The quest goes into the info as a raw pointer, so it must stay alive until the
            // queued screen has read it.
            info->Set(PreRaceController::kQuestDataKey, quest);
            UIManager::Instance()->QueuePush(PreRaceController::kShortName, info);
        }
    };
    pushTeams = TeamsController::PushTeams;
    raiseSimulation = SimulationPopupScreen::RaiseFightCardSimulation;
    showClassAdvantagePopup = [] {
        // The template is registered before the push, which refers to the popup by its name.
        // Registration happens on each call, even when there is no UI manager to push to.
        RPSPopupController::RegisterTemplate();
        if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePush(RPSPopupController::prefabName);
        }
    };
    keepEarnedFactionXP = OrvCore::MatchMessages::KeepEarnedFactionXP;
    // The mode's play hub.
    pushPlayHub = [](MatchMode mode, const std::shared_ptr<FightCard>& card) {
        PlayHubStandaloneScreen::PushPlayHubStandalone(mode, card);
    };
    registerPlayHub = PlayHubStandaloneScreen::RegisterTemplate;
    opponentTeam = [](const QuestData* quest) -> OpponentTeam {
        // The cast gives null for a null quest as well as for one that is not a sports quest; both
        // get a default OpponentTeam, so the caller needs no check of its own before asking.
        const auto* sports = dynamic_cast<const SportsQuestData*>(quest);
        return sports ? OpponentTeam{sports->TeamData(), sports->Formation(), sports->Costume()}
                      : OpponentTeam{};
    };
}
