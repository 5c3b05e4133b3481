/*
 * Drives the popup for a building that already stands, either to upgrade it or to show information
 * and offer a move. PushRoutine reads slot, building id and panel type, subscribes to job house
 * updates and calls Populate, which redraws the whole panel from the city's current state and can
 * be run again at any later change. The upgrade buttons go through the purchase popup to the
 * server, and the reply and the update events lead back to Populate or to a close. As closeOnFocus
 * is only a request, Update decides when the panel really closes.
 */
#include "city/views/UpgradeBuildingPanel.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "city/CityFeature.h"
#include "city/CityParamsDataManager.h"
#include "city/CityUpsellPopup.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/BuildingMenuView.h"
#include "city/views/BuildingTextView.h"
#include "city/views/CityText.h"
#include "city/views/CityUpgradeItemTile.h"
#include "city/views/CityView.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/TopMenuTitleBarController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;
using Status = OrvCore::JobHouseAvailability::Status;

using CityText::Loc;
using CityText::Replace;
using CityText::ToCostMap;

namespace {

constexpr const char* kPath = "UI/Popups/CityUpgradeBuilding";
constexpr const char* kMoveScreen = "UI_City_MoveBuilding";

// BuildPanel attaches the buttons by these names, so each string must match there. The initialiser
// does the work during static initialisation and the variable itself is not read.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<UpgradeBuildingPanel>("OnRegularClick", &UpgradeBuildingPanel::OnRegularClick);
    Engine::Methods::Register<UpgradeBuildingPanel>("OnInstantClick", &UpgradeBuildingPanel::OnInstantClick);
    Engine::Methods::Register<UpgradeBuildingPanel>("OnMoveClick", &UpgradeBuildingPanel::OnMoveClick);
    Engine::Methods::Register<UpgradeBuildingPanel>("OnClickGo", &UpgradeBuildingPanel::OnClickGo);
    Engine::Methods::Register<UpgradeBuildingPanel>("OnClickInfo", &UpgradeBuildingPanel::OnClickInfo);
    return true;
}();

// Stacks the children without resizing them and returns the same object, so that a call can be
// wrapped around Box.
Engine::GameObject* MakeColumn(Engine::GameObject* go) {
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(4);
    return go;
}

// Falls back to 0 while the parameters are not loaded. Populate and PerformBuildingUpgrade both
// take the threshold from here, so the price shown and the price asked rest on the same value.
float SpeedUpFreeThreshold() {
    return CityParamsDataManager::HasInstance() ? CityParamsDataManager::Instance().SpeedUpFreeThreshold : 0.0f;
}

// The price line under an action button: its text and, for a currency price, the currency's icon.
UIButtonArt* PriceArt(Engine::Button* button, bool withIcon) {
    using namespace ScreenLayout;
    auto* art = button->gameObject()->AddComponent<UIButtonArt>();
    art->parentButton.Reset(button);
    Engine::GameObject* group = Box("PriceGroup", button->transform(), {0, -80}, {380, 40});
    // The text moves 20 units to the right to leave room for the icon on its left; without an icon
    // it is centred.
    auto* price = KeyLabel(Box("Price", group->transform(), {withIcon ? 20.0f : 0.0f, 0}, {320, 40}), "", 26);
    price->raycastTarget = false;
    price->NotLocalize = true; // prices come formatted
    art->val_PurchaseCost.Reset(price);
    if (withIcon) {
        art->img_PurchaseIcon.Reset(ArtImage("PriceIcon", group->transform(), {-150, 0}, {36, 36}));
    }
    art->BottomPriceGroup.Reset(group);
    return art;
}

Engine::GameObject* BuildPanel() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("CityUpgradeBuilding", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {940, 1300});
    auto* panel = root->AddComponent<UpgradeBuildingPanel>();
    panel->NoTitleBarTrigger = true;
    panel->showCloseButton = true;
    // Drawn over the city, which stays shown: the move mode it leads to needs the plots in view.
    panel->OverlayPopup = true;
    Engine::Transform* c = content->transform();
    panel->val_BuildingName.Reset(Label(Box("Name", c, {0, 580}, {880, 70}), "", 44));
    panel->val_CurrentLevel.Reset(Label(Box("CurrentLevel", c, {-200, 500}, {200, 60}), "", 40));
    panel->val_NextLevel.Reset(Label(Box("NextLevel", c, {200, 500}, {200, 60}), "", 40));
    // The two separators share one spot and Populate shows one of them. A building at level 3 of
    // 10 reads 3 >> 4 when it can be upgraded and 3 / 10 in the information view.
    panel->upgradeSeparator.Reset(Label(Box("UpgradeSeparator", c, {0, 500}, {100, 60}), ">>", 40)->gameObject());
    panel->infoSeparator.Reset(Label(Box("InfoSeparator", c, {0, 500}, {100, 60}), "/", 40)->gameObject());
    panel->UpgradesHeader.Reset(Label(Box("UpgradesHeader", c, {0, 430}, {880, 50}), "", 32)->gameObject());
    panel->val_UpgradeTileHeader.Reset(panel->UpgradesHeader->GetComponent<Engine::TextLabel>());
    Engine::GameObject* stats = Box("UpgradeItemStatsRoot", c, {0, 280}, {880, 240});
    panel->UpgradeItemStatsRoot.Reset(stats);
    panel->UpgradeItemStatGrid.Reset(MakeColumn(Box("StatGrid", stats->transform(), {0, 0}, {880, 240})));
    Engine::GameObject* tiles = Box("UpgradeItemTilesRoot", c, {0, 60}, {880, 180});
    panel->UpgradeItemTilesRoot.Reset(tiles);
    Engine::GameObject* scroller = Box("TilesScroller", tiles->transform(), {0, 0}, {880, 180});
    Engine::GameObject* tileGrid = MakeColumn(Box("TileGrid", scroller->transform(), {0, 0}, {880, 180}));
    panel->UpgradeItemTileGrid.Reset(tileGrid);
    auto* scroll = scroller->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(tileGrid->GetComponent<Engine::RectTransform>());
    scroll->horizontal = false;
    panel->UpgradeItemTilesScroller.Reset(scroll);
    // Update writes the scroller's current width into this element each frame.
    panel->UpgradeItemTilesScrollerLayoutElement.Reset(scroller->AddComponent<Engine::LayoutElement>());
    panel->UpgradeGridsDiv.Reset(Box("GridsDiv", c, {0, 165}, {880, 4}));
    panel->UpgradeItemStat.Reset(CityUpgradeItemTile::BuildTemplate("UpgradeItemStat", c));
    panel->UpgradeItemTile.Reset(CityUpgradeItemTile::BuildTemplate("UpgradeItemTile", c));
    Engine::GameObject* description = Box("InfoDescriptionLayout", c, {0, 330}, {880, 140});
    panel->InfoDescriptionLayout.Reset(description);
    panel->InfoDescriptionText.Reset(Label(description, "", 30));
    panel->val_Requirement.Reset(Label(Box("Requirement", c, {0, -90}, {880, 110}), "", 30));
    panel->val_Maxed.Reset(Label(Box("Maxed", c, {0, -170}, {880, 50}), "", 32));
    Engine::GameObject* costs = Box("MainCostRoot", c, {0, -240}, {880, 60});
    panel->MainCostRoot.Reset(costs);
    // The cost grid has an object of its own: the Info type hides it while the root stays.
    Engine::GameObject* costLayout = Box("BuildCostLayout", costs->transform(), {0, 0}, {880, 60});
    panel->BuildCostLayout.Reset(costLayout);
    Engine::GameObject* costGrid = Box("BuildCostGrid", costLayout->transform(), {0, 0}, {880, 60});
    auto* row = costGrid->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    row->SetSpacing(24);
    panel->BuildCostGrid.Reset(costGrid);
    // The model for the cost tiles, hidden itself. AddCostTile finds the icon and the label by
    // type and takes the first of each, so another image or text placed before them would receive
    // the content instead.
    Engine::GameObject* costTile = Box("BuildCost", c, {0, 0}, {260, 60});
    costTile->SetActive(false);
    ArtImage("Icon", costTile->transform(), {-100, 0}, {48, 48});
    Label(Box("Amount", costTile->transform(), {30, 0}, {200, 60}), "", 32);
    panel->BuildCostPrefab.Reset(costTile);
    // Populate switches the members of CostRoots together; this one is the same object as
    // MainCostRoot.
    panel->CostRoots.emplace_back(costs);
    Engine::GameObject* time = Box("BuildTimeLayout", c, {0, -300}, {880, 50});
    panel->BuildTimeLayout.Reset(time);
    panel->val_BuildTimer.Reset(Label(time, "", 30));
    // The regular buttons, the special button, the move button and the spacing box all lie at the
    // same height. For a building it finds, Populate leaves at most one of them shown; two at once
    // would overlap.
    Engine::GameObject* regular = Box("RegularButtons", c, {0, -420}, {880, 140});
    panel->RegularButtons.Reset(regular);
    auto* upgrade = MakeButton("ButtonUpgrade", regular->transform(), {-220, 0}, {380, 130}, Loc("!!BUTTON_UPGRADE"));
    upgrade->onClick.AddPersistentListener(panel, "OnRegularClick");
    panel->ButtonUpgrade.Reset(PriceArt(upgrade, false));
    auto* instant = MakeButton("ButtonInstant", regular->transform(), {220, 0}, {380, 130}, Loc("!!BUTTON_BLD_INSTANT"));
    instant->onClick.AddPersistentListener(panel, "OnInstantClick");
    panel->ButtonInstant.Reset(PriceArt(instant, true));
    Engine::GameObject* special = Box("SpecialButtons", c, {0, -420}, {880, 140});
    panel->SpecialButtons.Reset(special);
    MakeButton("ButtonGo", special->transform(), {0, 0}, {380, 130}, Loc("!!CITY_GO"))
        ->onClick.AddPersistentListener(panel, "OnClickGo");
    Engine::GameObject* info = MakeButton("InfoButton", c, {400, -90}, {70, 70}, "i")->gameObject();
    info->GetComponent<Engine::Button>()->onClick.AddPersistentListener(panel, "OnClickInfo");
    panel->InfoButton.Reset(info);
    // The info button is also the tooltip's anchor and its holder. Populate sets its visibility
    // under both names, so the last call decides.
    panel->toolTipRoot.Reset(info);
    panel->toolTipHolder.Reset(info);
    Engine::GameObject* move = MakeButton("InfoMoveButton", c, {0, -420}, {380, 130}, Loc("!!BUTTON_MOVE"))->gameObject();
    move->GetComponent<Engine::Button>()->onClick.AddPersistentListener(panel, "OnMoveClick");
    panel->InfoMoveButton.Reset(move);
    panel->InfoSpacingLayout.Reset(Box("InfoSpacingLayout", c, {0, -420}, {880, 130}));
    panel->bldgUpgradeSound = Engine::AudioClip::Named("SFX_City_BuildingUpgraded");
    panel->bldgUpgradeSoundNotInstant = Engine::AudioClip::Named("SFX_City_BuildingUpgradeStarted");
    panel->frameRoot.Reset(frameRoot);
    panel->contentRoot.Reset(content);
    return root;
}

} // namespace

// ---- texts -----------------------------------------------------------------------------------------

std::optional<std::string> UpgradeBuildingPanel::StatusKey(Status status) {
    // An available building and any status not listed have no key, and Populate then leaves the
    // requirement text as it is.
    switch (status) {
    case Status::stillLocked: return "!!STILL_LOCKED";
    case Status::numberLimitReached: return "!!NUMBER_LIMIT_REACHED";
    case Status::levelLimitReached: return "!!LEVEL_LIMIT_REACHED";
    case Status::maxNumberLimitReached: return "!!MAX_NUMBER_LIMIT_REACHED";
    case Status::maxLevelLimitReached: return "!!MAX_LEVEL_LIMIT_REACHED";
    case Status::alwaysLocked: return "!!ALWAYS_LOCKED";
    default: return std::nullopt;
    }
}

// Puts the building's localized name into the first placeholder and its level into the second. The
// tiles for new buildings use the same line for their locks and limits.
std::string UpgradeBuildingPanel::RequirementLine(const OrvCore::JobHouseData& row) {
    return Replace(Replace(Loc("!!CITY_BUILDING_LEVEL_REQUIREMENT"), "<val1>", Loc(row.nm)), "<val2>",
                   std::to_string(row.lvl));
}

// ---- life --------------------------------------------------------------------------------------------

void UpgradeBuildingPanel::RegisterTemplate() {
    // Both steps keep what is already registered, so calling this again has no effect.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, BuildPanel);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

void UpgradeBuildingPanel::Setup() {}

Engine::Routine UpgradeBuildingPanel::PushRoutine(InfoPtr info) {
    if (info) {
        SlotId = info->TryGet<std::string>(infoSlotId);
        UniqueId = info->TryGet<std::string>(infoUniqueId);
        // Without the key the panel keeps the type it already has.
        if (info->KeyExists(infoPanelType)) {
            panelType = PanelType(info->TryGet<int>(infoPanelType));
        }
    }
    if (CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; city && listener_ < 0) {
        // The callback holds a Ref instead of a bare pointer, so an update that arrives after the
        // panel is destroyed is dropped.
        Engine::Ref<UpgradeBuildingPanel> self(this);
        listener_ = city->EventManager.AddJobHouseUpdatedListener([self](const OrvCore::JobHouseEventArgs& args) {
            if (self) {
                self->OnJobHouseUpdated(args);
            }
        });
    }
    // Filling comes after the subscription, so a change that follows the first drawing is not
    // missed, and before the base class's push, which then starts with a finished panel.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

Engine::Routine UpgradeBuildingPanel::PopRoutine() {
    RemoveListener();
    co_await PopupContentScreen::PopRoutine();
}

// Can be called more than once: after the first call listener_ is -1 and the removal is skipped.
// This matters because OnJobHouseUpdated unsubscribes early and PopRoutine calls it again.
void UpgradeBuildingPanel::RemoveListener() {
    if (CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; city && listener_ >= 0) {
        city->EventManager.RemoveJobHouseUpdatedListener(listener_);
    }
    listener_ = -1;
}

void UpgradeBuildingPanel::OnFocus() {
    hasFocus = true;
    // Clears the mark so that the next loss of focus plays its tween again.
    lostTweenPlayed = false;
    PopupContentScreen::OnFocus();
    // The vignette belongs to the building's menu, not to this panel. The menu or its text view
    // may be absent, so each step on the way there is tested.
    if (CityView::HasInstance() && CityView::Instance()->BuildingMenuObj) {
        if (auto* menu = CityView::Instance()->BuildingMenuObj->GetComponent<BuildingMenuView>();
            menu && menu->buildingTextView) {
            menu->buildingTextView->ToggleVignette(true, false);
        }
    }
    if (TopMenuTitleBarController::HasInstance()) {
        TopMenuTitleBarController* bar = TopMenuTitleBarController::Instance();
        // Plays the bar's hide tween only while its home button is active.
        if (bar->IsHomeButtonActive() && bar->HideTween) {
            bar->HideTween->Play();
        }
    }
}

void UpgradeBuildingPanel::OnLostFocus() {
    hasFocus = false;
    // Starts no tween itself: Update sees the cleared mark together with the missing focus and
    // plays the tween once.
    lostTweenPlayed = false;
    PopupContentScreen::OnLostFocus();
}

void UpgradeBuildingPanel::Update() {
    // The focus moves to a screen pushed over the panel only after the push: a Go that opened
    // another panel (a new building's) must not close that one, so the panel closes while on top.
    const bool onTop = !UIManager::HasInstance() || UIManager::Instance()->TopScreen() == this;
    // The scroller's width is known only from its rect, so the minimum is copied over each frame
    // instead of being fixed when the panel is built.
    if (UpgradeItemTilesScrollerLayoutElement && UpgradeItemTilesScroller) {
        if (auto* rect = UpgradeItemTilesScroller->GetComponent<Engine::RectTransform>()) {
            UpgradeItemTilesScrollerLayoutElement->SetMinWidth(rect->rect().width);
        }
    }
    if (closeOnFocus && hasFocus && onTop) {
        closeOnFocus = false;
        CloseScreen();
    }
    // The alignment is redone on each frame for as long as there are stat rows.
    if (!listScripts.empty()) {
        UpdateListSpacers();
    }
    // Once per loss of focus: a tween that ended must not start again while the panel stays covered.
    if (!hasFocus && !lostTweenPlayed) {
        lostTweenPlayed = true;
        ActivateOutroLostTween(nullptr, true);
    }
}

// Takes the vignette off the city first, as it is drawn by the view and would otherwise outlast
// the panel.
void UpgradeBuildingPanel::CloseScreen() {
    if (CityView::HasInstance()) {
        CityView::Instance()->ClearVisibleVignette();
    }
    PopupContentScreen::CloseScreen();
}

// ---- population ----------------------------------------------------------------------------------------

void UpgradeBuildingPanel::Populate() {
    // Runs on the push, after a server reply and after a finished upgrade. It therefore begins by
    // removing the old tiles and resetting the texts and targets that it may not set again this
    // time.
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    OrvCore::JobHouse* jobHouse = city ? city->city.GetJobHouse(SlotId) : nullptr;
    ClearTiles();
    UIUtils::SetShown(InfoButton, false);
    // Each population states its own requirement: an earlier one's text must not linger or grow.
    UIUtils::SetText(val_Requirement, "");
    tooltipString.clear();
    showSlot = {"", nullptr};
    // Without a building the method stops here: the tiles are gone and the remaining widgets keep
    // their last state.
    if (!jobHouse) {
        Engine::Debug::LogWarning("UpgradeBuildingPanel: no building in slot " + SlotId);
        return;
    }
    const OrvCore::JobHouseData* current = jobHouse->GetData();
    const OrvCore::JobHouseData* next = jobHouse->GetNextLevelData();
    const OrvCore::LatentJobData* upgradeJob = jobHouse->GetUpgradeJobData();
    const std::optional<CurrencyAmountMap> costs = jobHouse->GetUpgradeCosts();
    const std::optional<CurrencyAmountMap> instant = jobHouse->GetInstantUpgradeCosts(false, SpeedUpFreeThreshold());
    QFResourceData* resources = Economy::Resources();
    storageBlocked = false;
    // All three parts are needed for a price. If one is missing, no cost tiles appear and the
    // button prices are not touched.
    if (upgradeJob && costs && instant) {
        const std::uint32_t seconds = Orv::Jobs::BuildJob::GetBoostedDuration(jobHouse->DataID.value_or(""), upgradeJob->secs);
        UIUtils::SetText(val_BuildTimer, OrvCore::ScenicUtils::FormatSecondsToHMS(int(seconds)));
        if (ButtonUpgrade) {
            // The regular button carries the build time on its price line, since the resources are
            // listed above it as cost tiles. This is why BuildTimeLayout is hidden later whenever
            // the regular buttons are shown.
            ButtonUpgrade->UpdateButtonPriceText(OrvCore::ScenicUtils::FormatSecondsToHMS(int(seconds)));
        }
        CityUpsellPopup::CostMap shortfall;
        for (const auto& [id, amount] : *costs) {
            const int owned = resources ? resources->GetCurrencyAmount(id) : 0;
            AddCostTile(id, amount, owned);
            // A capacity of -1 stands for no known cap, and the tests below treat any negative
            // value as unlimited.
            const int capacity = resources ? resources->GetCurrencyCapacity(id) : -1;
            // The cap decides here, not the amount owned. With a cost of 5000 and a cap of 4000
            // even a full store cannot pay, so more storage is needed first.
            if (capacity >= 0 && capacity < amount) {
                const auto suggestion = city->city.GetSuggestionForIncreasedResult("CurrencyLimit", id, 1);
                std::string key;
                if (id == "SoftCurrency_Oil") {
                    key = "!!CITY_MORE_OIL_STORAGE_REQUIRED";
                } else if (id == "SoftCurrency_Supply") {
                    key = "!!CITY_MORE_SUPPLY_STORAGE_REQUIRED";
                }
                // Only the two currencies named above have a text of their own. Another currency
                // over its cap gives no explanation here, but the loop further down still counts
                // it as blocked.
                if (!key.empty()) {
                    UIUtils::SetText(val_Requirement, Loc(key));
                    tooltipString = Loc(key + "_DESC");
                    // The target for the Go button. An empty slot is allowed: GoToSlotID replaces
                    // it with hqSlotID.
                    showSlot = suggestion ? std::make_pair(suggestion->slotID, (const OrvCore::JobHouseData*)suggestion->row)
                                          : std::make_pair(std::string(), (const OrvCore::JobHouseData*)nullptr);
                    UIUtils::SetShown(InfoButton, true);
                }
            }
            // Collects the full price of each currency that falls short, not the missing part:
            // with 300 owned of 500, the entry is 500.
            if (owned < amount) {
                CurrencyAmountParser::Add(shortfall, id, amount);
            }
        }
        // Any currency over its cap blocks: paying could never succeed.
        for (const auto& [id, amount] : *costs) {
            const int capacity = resources ? resources->GetCurrencyCapacity(id) : -1;
            storageBlocked = storageBlocked || (capacity >= 0 && capacity < amount);
        }
        if (!instant->empty()) {
            // A copy, so the addition below changes the price shown and leaves the cost map alone.
            auto [id, amount] = instant->front();
            if (FeatureGateManager::IsFeatureActive("instant_auto_convert") && !shortfall.empty()) {
                // Adds the hard currency needed to cover the missing resources, but only if the
                // player can pay the sum. With an instant price of 50 and 30 for the resources, a
                // player holding 100 sees 80; one holding 70 cannot reach 80 and sees 50.
                const int hcCost = CityUpsellPopup::MultiPurchaseProcess(shortfall, nullptr).HCCost;
                if (resources && resources->HardCurrency() >= hcCost + amount) {
                    amount += hcCost;
                }
            }
            const int owned = resources ? resources->GetCurrencyAmount(id) : 0;
            if (ButtonInstant) {
                ButtonInstant->UpdateButtonPriceIconByCurrencyData(CurrencyDataManager::Instance().GetData(id, true));
                ButtonInstant->UpdateButtonPriceText(
                    amount == 0 ? Loc("!!FREE") : UIButtonArt::FormatPriceText(amount, owned, true, id, {}, false));
            }
        }
    }
    // This is the info button again under its other name, so it stays visible only if a tooltip
    // was set above.
    UIUtils::SetShown(toolTipHolder, !tooltipString.empty());
    // Has to be set before PopulateNewInfo, which reads Level for the comparison.
    Level = jobHouse->Level;
    BuildingId = jobHouse->DataID.value_or("");
    UIUtils::SetText(val_BuildingName, current ? Loc(current->nm) : BuildingId);
    const bool maxLevel = jobHouse->IsMaxLevel();
    const bool upgradeType = panelType == PanelType::Upgrade;
    UIUtils::SetShown(upgradeSeparator, upgradeType && !maxLevel);
    UIUtils::SetShown(infoSeparator, !(upgradeType && !maxLevel));
    UIUtils::SetText(val_CurrentLevel, std::to_string(Level));
    // Shows the next level for an upgrade and the highest level otherwise. A building at level 10
    // of 10 thus reads 10 / 10 even in the upgrade view.
    UIUtils::SetText(val_NextLevel, std::to_string(upgradeType && !maxLevel ? Level + 1 : jobHouse->GetMaxLevel()));
    UIUtils::SetShown(InfoDescriptionLayout, !(upgradeType && !maxLevel));
    UIUtils::SetShown(UpgradesHeader, upgradeType && !maxLevel);
    for (const auto& root : CostRoots) {
        UIUtils::SetShown(root, upgradeType && !maxLevel);
    }
    if (!upgradeType) {
        const OrvCore::SlotterData* slotRow =
            city->city.slotterDataManager ? city->city.slotterDataManager->GetSlotRow(SlotId) : nullptr;
        // A slot without a row counts as not permanent and keeps its move button.
        const bool permanent = slotRow && slotRow->Permanent();
        UIUtils::SetShown(RegularButtons, false);
        UIUtils::SetShown(SpecialButtons, false);
        UIUtils::SetShown(BuildTimeLayout, false);
        UIUtils::SetShown(BuildCostLayout, false);
        // The loop over CostRoots has just hidden this same object for the information view, so
        // this line must follow it.
        UIUtils::SetShown(MainCostRoot, !permanent);
        UIUtils::SetShown(InfoMoveButton, !permanent);
        // Fills the place of the move button when a permanent building does not offer one.
        UIUtils::SetShown(InfoSpacingLayout, permanent);
        UIUtils::SetShown(InfoDescriptionLayout, true);
        UIUtils::SetText(InfoDescriptionText, current ? Loc(current->desc) : std::string());
        UIUtils::SetShown(UpgradesHeader, false);
    }
    UIUtils::SetShown(val_Maxed, false);
    if (current) {
        // Must come before the visibility calls that follow, because it sets showItemStats and
        // showItemTiles.
        PopulateNewInfo(*current, next);
    }
    UIUtils::SetShown(UpgradeItemStatsRoot, showItemStats);
    UIUtils::SetShown(UpgradeItemTilesRoot, showItemTiles);
    UIUtils::SetShown(UpgradeGridsDiv, showItemStats && showItemTiles);
    bool available = false;
    if (maxLevel) {
        UIUtils::SetShown(val_Maxed, true);
        UIUtils::SetText(val_Maxed, Loc("!!Err_Skill_Max_Level_Title"));
        UIUtils::SetText(val_Requirement, Loc("!!Err_Skill_Max_Level_Title"));
        if (upgradeType) {
            UIUtils::SetShown(RegularButtons, false);
            UIUtils::SetShown(SpecialButtons, false);
        }
    } else {
        // The city cannot be null at this point, since the job house was obtained through it.
        const auto availability = city->city.jobHouses.GetUpgradeAvailability(jobHouse->UniqueID.value_or(""), true);
        available = availability && availability->isAvailable();
        // If no availability comes back, the building counts as not available, but no reason is
        // shown.
        if (availability && !available) {
            if (const auto key = StatusKey(availability->status)) {
                // Replaces a storage text set earlier: a lock or limit is the reason that gets
                // shown.
                UIUtils::SetText(val_Requirement, Loc(*key));
            }
            if (availability->jobHouseToUnlock) {
                // Appends to the text already present, so the general reason stands on the first
                // line and the required building with its level on the second. This relies on the
                // text having been emptied at the start of the method.
                const std::string present = val_Requirement ? val_Requirement->text() : std::string();
                UIUtils::SetText(val_Requirement, present + "\r\n" + RequirementLine(*availability->jobHouseToUnlock));
                // The way forward is now the building at hqSlotID, so Go leads there. The info
                // button is hidden because its tooltip explains storage, not this requirement.
                showSlot = {hqSlotID, nullptr};
                UIUtils::SetShown(InfoButton, false);
            }
        }
        if (upgradeType) {
            // An upgrade that is allowed but costs more than the store can hold gets the Go button
            // too, since paying is impossible until the cap is raised.
            const bool regular = available && !storageBlocked;
            UIUtils::SetShown(RegularButtons, regular);
            UIUtils::SetShown(SpecialButtons, !regular);
            UIUtils::SetShown(BuildTimeLayout, !regular);
        }
    }
    if (upgradeType) {
        UIUtils::SetShown(InfoMoveButton, false);
        UIUtils::SetShown(InfoSpacingLayout, false);
    }
    // Set so that Update honours a close request and does not play the outro tween over a panel
    // just filled.
    hasFocus = true;
}

// ---- actions -------------------------------------------------------------------------------------------

void UpgradeBuildingPanel::PerformBuildingUpgrade(bool isInstant) {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    OrvCore::JobHouse* jobHouse = city ? city->city.GetJobHouse(SlotId) : nullptr;
    if (!jobHouse) {
        return;
    }
    // A missing cost becomes an empty map further down, so the purchase popup is called in any
    // case.
    const std::optional<CurrencyAmountMap> costs =
        isInstant ? jobHouse->GetInstantUpgradeCosts(true, SpeedUpFreeThreshold()) : jobHouse->GetUpgradeCosts();
    // Must be set before the purchase starts, because UpgradStartedCallback reads it when the
    // reply arrives. An instant upgrade does not pan.
    shouldAutoPan = !isInstant;
    const OrvCore::LatentJobData* job = jobHouse->GetUpgradeJobData();
    const std::string uid = UniqueId;
    const std::string buildingId = jobHouse->DataID.value_or("");
    // Taken now, because the level may already have risen when the reply comes in.
    const int toLevel = jobHouse->Level + 1;
    Engine::Ref<UpgradeBuildingPanel> self(this);
    // The id is copied into the callback and the panel held as a Ref. The upgrade is thus still
    // sent if the panel has closed in the meantime, and only the redraw at the end is skipped.
    CityUpsellPopup::AttemptPurchase(
        [self, uid, buildingId, toLevel, isInstant] {
            CityFeature* c = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
            if (!c || !c->Server) {
                return;
            }
            c->Server->UpgradeJobHouse(uid, isInstant, [self, buildingId, toLevel, isInstant](bool success, const Engine::Json::Object*) {
                if (success) {
                    Engine::Journey::Log("city upgrade " + buildingId + " to " + std::to_string(toLevel) +
                                         (isInstant ? " finished" : " started"));
                }
                // Runs for a failed request as well, so the panel is redrawn with the building's
                // actual state either way.
                if (self) {
                    self->UpgradStartedCallback(success, self->UniqueId, toLevel);
                }
            });
        },
        ToCostMap(costs.value_or(CurrencyAmountMap{})), true, job ? job->secs : 0,
        isInstant && FeatureGateManager::IsFeatureActive("instant_auto_convert"));
}

// The arguments are not used. The flag is cleared before the pan, so one tap on the regular button
// leads to one pan at most.
void UpgradeBuildingPanel::UpgradStartedCallback(bool, const std::string&, int) {
    if (shouldAutoPan) {
        shouldAutoPan = false;
        GoToSlotID(SlotId, nullptr);
    }
    Populate();
}

void UpgradeBuildingPanel::GoToSlotID(std::string slotID, const OrvCore::JobHouseData* jobHouseData) {
    // An empty string counts as blank too, because all_of is true for an empty range. The
    // parameter is an unsigned char since isspace is undefined for negative values, which a plain
    // char can have.
    const bool blank = std::all_of(slotID.begin(), slotID.end(), [](unsigned char ch) { return std::isspace(ch); });
    if (blank) {
        slotID = hqSlotID;
    }
    if (CityView::HasInstance()) {
        CityView::Instance()->AutoPanToBuildingMenu(slotID, jobHouseData, nullptr, true);
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void UpgradeBuildingPanel::OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args) {
    // Compares the building's unique id and not its slot, so the match does not depend on where
    // the building stands.
    if (!args.jobHouse || args.jobHouse->UniqueID.value_or("") != UniqueId) {
        return;
    }
    // From upgrading to idle means the upgrade has finished. Once the first-time tutorial is
    // complete the panel stays and shows the new level; during the tutorial it closes.
    if (args.CurrentState == eJobHouseState::JOBHOUSESTATE_UPGRADING && args.NewState == eJobHouseState::JOBHOUSESTATE_IDLE) {
        OrvCore::OrvSoundPlayer::PlayGUISound(bldgUpgradeSound, true, false, 1.0f, OrvCore::OrvSoundPlayer::default_maxPlayingCount);
        if (TutorialHooks::IsFTUEComplete()) {
            PopToThisAndPopulate();
        } else {
            PopToThisAndCloseOnFocus();
        }
    } else if (args.CurrentState == eJobHouseState::JOBHOUSESTATE_IDLE &&
               args.NewState == eJobHouseState::JOBHOUSESTATE_UPGRADING) {
        // The panel is about to close, so it stops listening first. Otherwise a quick finish could
        // reach it while the close is pending and fill it again.
        RemoveListener();
        OrvCore::OrvSoundPlayer::PlayOneShot(bldgUpgradeSoundNotInstant);
        PopToThisAndCloseOnFocus();
    }
}

void UpgradeBuildingPanel::CloseOnFocus(bool) { closeOnFocus = true; }

void UpgradeBuildingPanel::PopToThisAndCloseOnFocus() {
    if (UIManager::HasInstance()) {
        // The pop is only queued, so the panel may still be covered when this returns. The flag
        // below waits until Update finds it on top and in focus.
        UIManager::Instance()->QueuePopToScreen<UpgradeBuildingPanel>();
    }
    closeOnFocus = true;
}

void UpgradeBuildingPanel::PopToThisAndPopulate() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePopToScreen<UpgradeBuildingPanel>();
    }
    // Redraws at once without waiting for the queued pop, so the new state is already there when
    // the panel is uncovered.
    Populate();
}

void UpgradeBuildingPanel::OnRegularClick() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    PerformBuildingUpgrade(false);
}

void UpgradeBuildingPanel::OnInstantClick() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    PerformBuildingUpgrade(true);
}

void UpgradeBuildingPanel::OnMoveClick() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    // The vignette goes before the tween starts, so that it does not lie over the city while the
    // panel leaves.
    if (CityView::HasInstance()) {
        CityView::Instance()->ClearVisibleVignette();
    }
    // The panel plays itself out before it makes way for the move.
    UITweenController::PlayThen(OutroTween.Get(), this, [this] { OpenMoveScreen(); });
}

void UpgradeBuildingPanel::OpenMoveScreen() {
    // The panel is deactivated and stays on the screen stack, because a cancelled move brings it
    // back through the callback.
    gameObject()->SetActive(false);
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set("move_slot_from_id", SlotId);
        Engine::Ref<UpgradeBuildingPanel> self(this);
        info->Set("infoCallback", std::function<void(bool)>([self](bool cancel) {
                      if (self) {
                          self->ReopenInfoPanel(cancel);
                      }
                  }));
        UIManager::Instance()->QueuePush(kMoveScreen, info);
    }
}

// True brings the deactivated panel back with its intro tween. False means the move went through,
// so the panel that was waiting behind it closes for good.
void UpgradeBuildingPanel::ReopenInfoPanel(bool cancel) {
    if (cancel) {
        gameObject()->SetActive(true);
        if (IntroTween) {
            IntroTween->Play();
        }
    } else {
        CloseScreen();
    }
}

void UpgradeBuildingPanel::OnClickGo() {
    // Requests the close before leaving. If the pan opens another screen, the request waits until
    // this panel is on top again.
    closeOnFocus = true;
    GoToSlotID(showSlot.first, showSlot.second);
}

void UpgradeBuildingPanel::OnClickInfo() {
    // Populate fills the tooltip text for a storage shortage; with no text there is nothing to
    // show. The panel's own object serves as anchor if no root was set.
    if (!tooltipString.empty() && UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
                                              tooltipString, -1);
    }
}

void UpgradeBuildingPanel::OnClickOutside() { closeOnFocus = true; }

void UpgradeBuildingPanel::PostPush() {
    PopupContentScreen::PostPush();
    // The frame's outside tap and close button close the panel on its next frame on top, as any
    // other close request does; the back key still closes it at once.
    if (popupFrame) {
        Engine::Ref<UpgradeBuildingPanel> self(this);
        popupFrame->onClickClose = [self] {
            if (self) {
                self->OnClickOutside();
            }
        };
    }
}

// ---- the comparison ------------------------------------------------------------------------------------

void UpgradeBuildingPanel::AddCostTile(const std::string& currencyId, int amount, int owned) {
    if (!BuildCostPrefab || !BuildCostGrid) {
        return;
    }
    // The copy inherits the template's inactive state and has to be switched on. It is recorded in
    // BuildCosts so that the next ClearTiles removes it.
    Engine::GameObject* tile = ScenicExtensions::InstantiateAsChild(BuildCostGrid.Get(), BuildCostPrefab.Get());
    BuildCosts.emplace_back(tile);
    tile->SetActive(true);
    if (auto* icon = tile->GetComponentInChildren<Engine::Image>(true)) {
        // An unknown currency leaves the template's icon in place, and the amount is still
        // written.
        if (CurrencyData* row = CurrencyDataManager::Instance().GetData(currencyId, true)) {
            row->LoadTextureToImage(icon, 0.15f, nullptr);
        }
    }
    if (auto* label = tile->GetComponentInChildren<Engine::TextLabel>(true)) {
        label->SetText(UIButtonArt::FormatPriceText(amount, owned, true, currencyId, {}, false));
    }
}

void UpgradeBuildingPanel::ClearTiles() {
    for (auto* list : {&UpgradeItemTiles, &UpgradeItemStats, &BuildCosts}) {
        for (const auto& tile : *list) {
            // A tile may already have been destroyed elsewhere, so each reference is tested first.
            if (tile) {
                Engine::Object::Destroy(tile.Get());
            }
        }
        list->clear();
    }
    // These refer to scripts on the stat tiles just destroyed, so they are dropped in the same
    // step and UpdateListSpacers finds nothing stale.
    listScripts.clear();
}

// Copies the template into the stat column or the item column. The copy is recorded before its
// script is looked up, so ClearTiles removes it even if there is no script and the caller gets
// null.
CityUpgradeItemTile* UpgradeBuildingPanel::AddTile(bool stat, const CityUpgradeItemData& data, bool asReward) {
    Engine::GameObject* prefab = stat ? UpgradeItemStat.Get() : UpgradeItemTile.Get();
    Engine::GameObject* grid = stat ? UpgradeItemStatGrid.Get() : UpgradeItemTileGrid.Get();
    if (!prefab || !grid) {
        return nullptr;
    }
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(grid, prefab);
    copy->SetActive(true);
    (stat ? UpgradeItemStats : UpgradeItemTiles).emplace_back(copy);
    auto* tile = copy->GetComponent<CityUpgradeItemTile>();
    if (tile) {
        tile->Populate(data, asReward);
    }
    return tile;
}

void UpgradeBuildingPanel::PopulateNewInfo(const OrvCore::JobHouseData& current, const OrvCore::JobHouseData* next) {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    UpgradeComparison::Inputs in;
    in.current = &current;
    in.next = next;
    in.level = Level;
    in.infoType = panelType == PanelType::Info;
    if (QFResourceData* resources = Economy::Resources()) {
        in.weaponInventorySpace = resources->WeaponInventorySpace;
    }
    // The comparison reads city values through these functions and needs no access to the city
    // itself. Without a city the level cap is 0.
    in.levelCap = [city](const std::string& id) { return city ? city->city.jobHouses.GetJobHouseLevelCap(id) : 0; };
    in.productionBoost = [](const std::string& id) { return Orv::Jobs::ProduceJob::GetCurrentBoostMultiplier(id); };
    in.capacityBoost = [](const std::string& id) { return Orv::Jobs::ProduceJob::GetCurrentCapacityBoostMultiplier(id); };
    const UpgradeComparison comparison = UpgradeComparison::Build(in);
    std::string header = Loc(comparison.headerKey);
    // Only some headers have a verb to insert; with an empty key the text is used as it is.
    if (!comparison.headerVerbKey.empty()) {
        header = Replace(header, "<val1>", UpgradeComparison::HeaderVerb(comparison.headerVerbKey));
    }
    UIUtils::SetText(val_UpgradeTileHeader, header);
    showItemStats = showItemStats || comparison.showItemStats;
    showItemTiles = showItemTiles || comparison.showItemTiles;
    for (const CityUpgradeItemData& data : comparison.stats) {
        if (CityUpgradeItemTile* tile = AddTile(true, data, false)) {
            // Only stat rows take part in the alignment done by UpdateListSpacers. Item tiles are
            // added without being listed.
            listScripts.emplace_back(tile);
        }
    }
    for (const CityUpgradeItemData& data : comparison.items) {
        AddTile(false, data, false);
    }
    if (panelType != PanelType::Upgrade) {
        return;
    }
    // The upgrade job's own rewards.
    const OrvCore::JobHouseData* row = next ? next : &current;
    const BuildingJobData* jobRow = BuildingJobDataManager::Instance().GetData(row->j, true);
    std::unique_ptr<Orv::Jobs::LatentJob> job = jobRow ? jobRow->CreateJob() : nullptr;
    // A cast of a null pointer gives null, so this one test covers a missing job row as well as a
    // job of another kind.
    if (!dynamic_cast<Orv::Jobs::BuildJob*>(job.get())) {
        return;
    }
    for (const auto& [id, amount] : job->GetRewards()) {
        // A reward goes in as a stat row, so the stat area must be shown even if the comparison
        // itself had no stats.
        showItemStats = true;
        const CityUpgradeItemData data = UpgradeComparison::RewardTileOf(id, amount, panelType == PanelType::Info);
        if (CityUpgradeItemTile* tile = AddTile(true, data, true)) {
            listScripts.emplace_back(tile);
        }
    }
}

void UpgradeBuildingPanel::UpdateListSpacers() {
    // Works in two steps. The first passes 0 to every row, so that no padding from the previous
    // frame counts, and keeps the largest value returned. The second gives that value to all rows:
    // with 40, 65 and 50 returned, each row gets 65. Measuring must finish before the first row is
    // padded.
    float front = 0, back = 0;
    for (const auto& tile : listScripts) {
        if (tile) {
            front = std::max(front, tile->UpdateFrontSpacer(0));
            back = std::max(back, tile->UpdateBackSpacer(0));
        }
    }
    for (const auto& tile : listScripts) {
        if (tile) {
            tile->UpdateFrontSpacer(front);
        }
    }
    for (const auto& tile : listScripts) {
        if (tile) {
            tile->UpdateBackSpacer(back);
        }
    }
}
