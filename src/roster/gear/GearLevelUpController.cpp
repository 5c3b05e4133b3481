#include "roster/gear/GearLevelUpController.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "gear/boosts/BoostDataManager.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/gear/GearPlanning.h"
#include "roster/gear/GearRead.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "store/FindItemController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    using P = GearLevelUpController;
    Engine::Methods::Register<P>("OnTapUpgrade", &P::OnTapUpgrade);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

template <class T> T* At(const std::vector<Engine::Ref<T>>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)].Get() : nullptr;
}

} // namespace

// ---- level-up popup ----------------------------------------------------------------------------

Engine::Routine GearLevelUpController::PushRoutine(InfoPtr info) {
    W = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacter) : nullptr;
    if (W) {
        Populate(W);
    } else {
        CloseScreen();
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GearLevelUpController::Populate(const std::shared_ptr<CharacterItem>& character) {
    SetTitle(Loc("!!GEAR_LEVELUP_POPUP_HEADER"), false, titleWidth, true);
    UpgradeCost.reset();
    if (!character) {
        return;
    }
    const int tier = GearRead::TierOf(*character);
    const CharacterGearData* row = GearRead::RowOf(*character, tier);
    const CharacterGearData* next = GearRead::RowOf(*character, tier + 1);
    UIUtils::SetText(currentLevelLabel, std::to_string(tier));
    if (!row || !next || GearRead::IsMaxLevel(row)) {
        UIUtils::SetText(nextLevelLabel, Loc("!!MAX"));
        return;
    }
    UIUtils::SetText(nextLevelLabel, std::to_string(tier + 1));
    UpgradeCost = GearRead::UpgradeCostOf(row);
    if (UpgradeCost->CurrencyAmount() < 1) {
        UIUtils::SetShown(costButton, false);
        UIUtils::SetShown(freeButton, true);
        return;
    }
    UIUtils::SetShown(costButton, true);
    UIUtils::SetShown(freeButton, false);
    // The frame shows the balance the tier is paid from.
    CreateResourceBar(UpgradeCost->CurrencyID());
    UIUtils::SetText(costLabel,
                     GearRead::CurrencyName(UpgradeCost->CurrencyID()) + " " +
                         UIButtonArt::FormatPriceText(UpgradeCost->CurrencyAmount(),
                                                      GearRead::Balance(UpgradeCost->CurrencyID())));
    std::string bonus;
    for (const std::string& description : GearRead::BaseBoostDescriptions(row)) {
        if (!bonus.empty()) {
            bonus += "\n";
        }
        bonus += "<color=white><b>+ </b></color> " + description;
    }
    UIUtils::SetText(bonusLabel, bonus);
    UIUtils::SetShown(bonusImage, false);
    for (auto& numeral : numeralLabels) {
        UIUtils::SetShown(numeral, false);
    }
    for (int i = 0; i < GearRead::SlotCount(row); ++i) {
        const GearSlot* slot = GearRead::SlotAt(row, i);
        if (!slot) {
            if (i < int(descriptionBlocks.size())) {
                UIUtils::SetShown(descriptionBlocks[std::size_t(i)], false);
            }
            continue;
        }
        if (auto* label = At(descriptionLabels, i)) {
            label->SetText(GearRead::BenefitText(slot, *character, i));
        }
        const std::string currency = GearRead::SlotCurrency(slot);
        if (GearRead::HasCurrencyRow(currency)) {
            if (auto* numeral = At(numeralLabels, i)) {
                numeral->SetText(GearPlanning::TierNumeralOf(currency));
                numeral->gameObject()->SetActive(true);
            }
        }
    }
}

void GearLevelUpController::OnTapUpgrade() {
    if (!UpgradeCost) {
        return;
    }
    const int amount = UpgradeCost->CurrencyAmount();
    if (amount > 0 && GearRead::Balance(UpgradeCost->CurrencyID()) < amount) {
        // The popup may be closed while the upsell is up.
        Engine::Ref<GearLevelUpController> self(this);
        FindItemController::ShowUpsellAndFind(
            UpgradeCost->CurrencyID(), amount, false,
            [self](bool success) {
                if (success && self) {
                    self->OnTapUpgrade();
                }
            },
            true);
        return;
    }
    OnUpgradeGearLevel();
}

void GearLevelUpController::OnUpgradeGearLevel() {
    if (nonActive || !W) {
        return;
    }
    nonActive = true;
    UIUtils::SetText(errorLabel, "");
    ++requestsSent;
    if (!RosterSuperstarGearController::GearLevelUpgrade(
            GearRead::RequestID(*W), [this](bool success, int code) { RefreshPopupAfterUpgrade(success, code); })) {
        nonActive = false;
    }
}

void GearLevelUpController::RefreshPopupAfterUpgrade(bool success, int errorCode) {
    if (!success) {
        // The tier stays; the player is told why and may press again.
        nonActive = false;
        RosterSuperstarGearController::ShowGearError(errorCode);
        UIUtils::SetText(errorLabel, OrvCore::KQMultiplayer::TranslateErrorCode(errorCode));
        return;
    }
    CloseScreen();
    RosterSuperstarGearController::RefreshOnCallback(true);
}

// ---- upgrade sequence --------------------------------------------------------------------------

Engine::Routine UpgradeSequenceController::PushRoutine(InfoPtr info) {
    if (info) {
        currencyIDs.clear();
        for (int i = 1; i <= kGearAnchors; ++i) {
            currencyIDs.push_back(info->TryGet<std::string>("CURRENCY_ID_" + std::to_string(i)));
        }
    }
    StartGearSequence();
    co_await UIScreen::PushRoutine(std::move(info));
}

void UpgradeSequenceController::StartGearSequence() {
    StartRoutine(UpgradeGearSequence());
}

Engine::Routine UpgradeSequenceController::UpgradeGearSequence() {
    tilesShown.clear();
    float x = -400;
    for (const std::string& currency : currencyIDs) {
        // An item without a row leaves its tile empty.
        const bool shown = GearRead::HasCurrencyRow(currency);
        tilesShown.push_back(shown ? GearRead::CurrencyName(currency) : std::string());
        if (shown && gearArea) {
            Engine::GameObject* tile = ScreenLayout::Box("GearTile", gearArea.Get(), {x, 0}, {150, 150});
            ScreenLayout::Label(tile, GearRead::CurrencyName(currency), 24);
        }
        x += 160;
    }
    co_await Engine::WaitForSeconds{1.0f};
    for (std::size_t i = 0; i < currencyIDs.size(); ++i) {
        co_await Engine::WaitForSeconds{0.15f};
    }
    co_await Engine::WaitForSeconds{1.0f};
    UIUtils::SetText(bannerLabel, Loc("!!LOC_GEARLEVELUP"));
    RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::LevelUpStuffParticles);
    co_await Engine::WaitForSeconds{2.5f};
    // The gear panel faded the hub out when it pushed the sequence; it comes back as we leave.
    if (auto* hub = UIManager::HasInstance()
                        ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()
                        : nullptr;
        hub && hub->ShowFromUpgradeSeq) {
        hub->ShowFromUpgradeSeq->Play();
    }
    finished = true;
    CloseScreen();
}
