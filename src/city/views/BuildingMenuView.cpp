/*
 * Builds and runs the ring of buttons shown over a city building. Template makes one hidden menu
 * with a sample tile; Setup on a menu reads the building into a Situation, Plan turns that into a
 * list of items, and each item becomes a copy of the tile. LateUpdate keeps the ring over the
 * building while claim and finish tiles refresh themselves about once a second. A tap queues a
 * screen or calls the building's text view, then closes the menu through OnClickOutside, which
 * ends in Closed once the outro has played.
 */
#include "city/views/BuildingMenuView.h"
#include "city/crafting/CraftingHubScreen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "city/CityFeature.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/BuildingTextView.h"
#include "city/views/CityCamController.h"
#include "city/views/CityText.h"
#include "city/views/CityView.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "navigation/DeepLinkHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArt.h"

using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;

using CityText::Loc;

namespace {

// One screen serves both the upgrade and the info button; OnClick tells it which panel to show
// through infoPanelType, 0 for upgrade and 1 for info.
constexpr const char* kUpgradePanel = "UI_City_UpgradeBuilding";

// Runs during static initialisation. BuildTemplate attaches the button handlers by name, so these
// strings must match the ones given to AddPersistentListener.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<BuildingMenuItemView>("OnClick", &BuildingMenuItemView::OnClick);
    Engine::Methods::Register<BuildingMenuView>("OnTapOutside", &BuildingMenuView::OnTapOutside);
    return true;
}();

// The same three building ids are matched in UpgradeBlockKey and CraftTextKey, so a new crafting
// building needs an entry in all three; without one it gets the general icon and text, and
// crafting does not block its upgrade.
BuildingMenuView::Icon CraftIcon(const std::string& buildingId) {
    using Icon = BuildingMenuView::Icon;
    if (buildingId == "BLD_Crafting_Crew") {
        return Icon::Training;
    }
    if (buildingId == "BLD_Crafting_Consumable") {
        return Icon::Crafting;
    }
    if (buildingId == "BLD_Crafting_VehicleShard") {
        return Icon::Forging;
    }
    return Icon::Craft;
}

// Returns the text key of the reason why the upgrade is refused, or an empty string when it is
// allowed. The running job decides, not the unlocked ones: a building that could boost but is not
// boosting may be upgraded.
std::string UpgradeBlockKey(const BuildingMenuView::Situation& s) {
    if (s.currentJobType == Orv::Jobs::CraftJob::TYPE) {
        if (s.buildingId == "BLD_Crafting_Crew") {
            return "!!CITY_BLD_UPGRADEPROHIBITED_CREWCRAFTING";
        }
        if (s.buildingId == "BLD_Crafting_Consumable") {
            return "!!CITY_BLD_UPGRADEPROHIBITED_CONSUMABLECRAFTING";
        }
        if (s.buildingId == "BLD_Crafting_VehicleShard") {
            return "!!CITY_BLD_UPGRADEPROHIBITED_TANKSHARDCRAFTING";
        }
        return {};
    }
    if (s.currentJobType == Orv::Jobs::BoostJob::TYPE) {
        return "!!CITY_BLD_UPGRADEPROHIBITED_BOOSTACTIVE";
    }
    return {};
}

Engine::GameObject* BuildTemplate() {
    using namespace ScreenLayout;
    Engine::GameObject* root = Engine::GameObject::Create("BuildingMenu");
    root->AddComponent<Engine::RectTransform>();
    // The template stays inactive, as it serves only to be copied.
    root->SetActive(false);
    auto* menu = root->AddComponent<BuildingMenuView>();
    // Behind the ring and over the whole screen: a tap anywhere but on a button closes the menu.
    Engine::GameObject* outside = Box("Outside", root->transform(), {0, 0}, {0, 0});
    // The box is made with no size; anchors at opposite corners and a zero size delta then stretch
    // it over its parent, whatever the screen size.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(outside->transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    // Zero alpha keeps the cover invisible while it still has a graphic for taps to hit.
    Paint(outside, Engine::Color(0, 0, 0, 0));
    outside->AddComponent<Engine::Button>()->onClick.AddPersistentListener(menu, "OnTapOutside");
    // Made after Outside, so as a later sibling it lies above the tap cover and its buttons get a
    // tap before the cover does.
    Engine::GameObject* items = Box("Items", root->transform(), {0, 0}, {10, 10});
    menu->ItemsParent.Reset(items);
    // The ring grows out of the building and shrinks back into it.
    menu->IntroTween.Reset(Scale(items, root->transform(), "MenuIntro", 0.0f, 1.0f, 0.15f));
    menu->OutroTween.Reset(Scale(items, root->transform(), "MenuOutro", 1.0f, 0.0f, 0.1f));
    Engine::GameObject* tile = Box("BuildingMenuButton", root->transform(), {0, 0}, {160, 110});
    // The sample tile is hidden too, so Setup must activate each copy it makes.
    tile->SetActive(false);
    Paint(tile, Engine::Color(0.2f, 0.3f, 0.5f), "UI_Button");
    auto* item = tile->AddComponent<BuildingMenuItemView>();
    tile->AddComponent<Engine::Button>()->onClick.AddPersistentListener(item, "OnClick");
    item->img_Icon.Reset(ArtImage("Icon", tile->transform(), {-50, 20}, {40, 40}));
    item->val_ButtonName.Reset(Label(Box("Name", tile->transform(), {0, -25}, {150, 40}), "", 24));
    // Reward and cost share the same spot and both start hidden. Setup shows the reward on a tile
    // that has a produce job; RefreshOnce shows the cost while the building is upgrading.
    Engine::GameObject* reward = Box("Reward", tile->transform(), {20, 20}, {90, 40});
    item->rewardAmtRoot.Reset(reward);
    item->val_RewardAmt.Reset(Label(reward, "", 24));
    reward->SetActive(false);
    Engine::GameObject* cost = Box("Cost", tile->transform(), {20, 20}, {90, 40});
    item->costAmtRoot.Reset(cost);
    item->val_CostAmt.Reset(Label(cost, "", 24));
    cost->SetActive(false);
    // Makes a hidden tint of the tile's full size. It is added after the icon and labels and so
    // lies over them, and it takes no raycasts because it is a look and not a control.
    auto look = [&](const char* name, Engine::Color colour) {
        Engine::GameObject* go = Box(name, tile->transform(), {0, 0}, {160, 110});
        Paint(go, colour)->raycastTarget = false;
        go->SetActive(false);
        return Engine::Ref<Engine::GameObject>(go);
    };
    item->errorBackground = look("StorageFull", Engine::Color(0.8f, 0.2f, 0.2f, 0.4f));
    item->fullBackground = look("Ready", Engine::Color(0.9f, 0.8f, 0.2f, 0.4f));
    item->purchaseBackground = look("Paid", Engine::Color(0.2f, 0.7f, 0.3f, 0.4f));
    item->grayDownCover = look("Disabled", Engine::Color(0.2f, 0.2f, 0.2f, 0.5f));
    item->toolTipRoot.Reset(tile);
    menu->TilePrefab.Reset(item);
    // Each icon is its own picture, drawn in its own colour.
    const auto icon = ScreenLayout::ColourSprite;
    menu->CraftSprite = icon("UI_City_Menu_Craft", Engine::Color(0.85f, 0.55f, 0.2f));
    menu->ClaimSprite = icon("UI_City_Menu_Claim", Engine::Color(0.95f, 0.8f, 0.2f));
    menu->UpgradeSprite = icon("UI_City_Menu_Upgrade", Engine::Color(0.3f, 0.8f, 0.35f));
    menu->MoveSprite = icon("UI_City_Menu_Move", Engine::Color(0.5f, 0.6f, 0.9f));
    menu->InfoSprite = icon("UI_City_Menu_Info", Engine::Color(0.35f, 0.6f, 0.95f));
    menu->BoostSprite = icon("UI_City_Menu_Boost", Engine::Color(0.9f, 0.35f, 0.6f));
    menu->CraftingSprite = icon("UI_City_Menu_Crafting", Engine::Color(0.8f, 0.5f, 0.25f));
    menu->ForgingSprite = icon("UI_City_Menu_Forging", Engine::Color(0.7f, 0.3f, 0.25f));
    menu->TrainingSprite = icon("UI_City_Menu_Training", Engine::Color(0.4f, 0.75f, 0.7f));
    menu->CrewUpgradeSprite = icon("UI_City_Menu_CrewUpgrade", Engine::Color(0.6f, 0.45f, 0.85f));
    return root;
}

} // namespace

// ---- the plan ---------------------------------------------------------------------------------------

BuildingMenuView::Situation BuildingMenuView::SituationOf(const OrvCore::JobHouse* house, bool labelUpgrading) {
    // Gathers what Plan needs into plain values, so that the plan can be worked out without the
    // city. Without a house just the upgrading flag is filled in, and Plan can then offer no more
    // than the info and finish buttons.
    Situation s;
    s.upgrading = labelUpgrading;
    if (!house) {
        return s;
    }
    s.hasJobHouse = true;
    s.buildingId = house->DataID.value_or("");
    s.level = house->Level;
    // Only jobs already unlocked count here. The loop has no early exit because one house may
    // unlock both a craft and a boost job.
    for (const OrvCore::LatentJobData* row : house->GetUnlockedJobs()) {
        if (row && row->t == Orv::Jobs::CraftJob::TYPE) {
            s.hasCraft = true;
        }
        if (row && row->t == Orv::Jobs::BoostJob::TYPE) {
            s.hasBoost = true;
        }
    }
    s.crew = house->HasUnlockedFeature("WeaponUpgrade");
    if (const Orv::Jobs::LatentJob* job = house->GetCurrentJob()) {
        s.currentJobType = job->type;
        // The cast also accepts types derived from ProduceJob, whereas currentJobType is later
        // compared for an exact match.
        s.produceJob = dynamic_cast<const Orv::Jobs::ProduceJob*>(job) != nullptr;
    }
    s.maxLevel = house->IsMaxLevel();
    return s;
}

std::vector<BuildingMenuView::PlannedItem> BuildingMenuView::Plan(const Situation& s) {
    std::vector<PlannedItem> out;
    // False for a building still under its first construction, that is upgrading at level 0; such
    // a building gets the finish button alone.
    const bool open = !s.upgrading || s.level > 0;
    // Place of the next button in the ring, in steps of LocalDelta. An idle building below its top
    // level with craft and boost unlocked gets Craft at 0, Boost at 1, Upgrade at 2 and Info at 3.
    int index = 0;
    if (s.hasJobHouse && !s.upgrading && open && s.hasCraft) {
        out.push_back({BUILDINGMENUITEM_CRAFT, "BuildingMenuButton_Craft", CraftTextKey(s.buildingId), index, {},
                       CraftIcon(s.buildingId)});
        index = 1;
    }
    if (s.hasJobHouse && open && s.crew) {
        out.push_back(
            {BUILDINGMENUITEM_UPGRADECREW, "BuildingMenuButton_UpgradeCrew", "!!CREW_UPGRADE", index, {}, Icon::CrewUpgrade});
    }
    if (s.hasJobHouse && !s.upgrading && open && s.hasBoost) {
        out.push_back({BUILDINGMENUITEM_BOOST, "BuildingMenuButton_Boost", "!!BOOST", index++, {}, Icon::Boost});
    }
    if (s.hasJobHouse && !s.upgrading && open && s.produceJob) {
        out.push_back({BUILDINGMENUITEM_CLAIM, "BuildingMenuButton_Collect", "!!BUTTON_COLLECT", index++, {}, Icon::Claim});
    }
    if (s.hasJobHouse && !s.upgrading && open && !s.maxLevel) {
        // A refused upgrade is still planned, with its reason as the block key, so the player sees
        // a grey button that explains itself instead of no button.
        out.push_back({BUILDINGMENUITEM_UPGRADE, "BuildingMenuButton_Upgrade", "!!Upgrade", index++, UpgradeBlockKey(s),
                       Icon::Upgrade});
    }
    if (open) {
        out.push_back({BUILDINGMENUITEM_INFO, "BuildingMenuButton_Info", "!!BUTTON_INFO", index, {}, Icon::Info});
    }
    if (s.upgrading) {
        out.push_back(
            {BUILDINGMENUITEM_UPGRADING, "BuildingMenuButton_Complete", "!!BUTTON_BLD_INSTANT", index, {}, Icon::Claim});
    }
    return out;
}

// ---- the menu ---------------------------------------------------------------------------------------

std::shared_ptr<Engine::Sprite> BuildingMenuView::SpriteFor(Icon icon) const {
    switch (icon) {
    case Icon::Craft:
        return CraftSprite;
    case Icon::Claim:
        return ClaimSprite;
    case Icon::Upgrade:
        return UpgradeSprite;
    case Icon::Move:
        return MoveSprite;
    case Icon::Info:
        return InfoSprite;
    case Icon::Boost:
        return BoostSprite;
    case Icon::Crafting:
        return CraftingSprite;
    case Icon::Forging:
        return ForgingSprite;
    case Icon::Training:
        return TrainingSprite;
    case Icon::CrewUpgrade:
        return CrewUpgradeSprite;
    }
    // Reached for a value outside the enum; the tile's Setup then leaves the template's picture
    // alone.
    return nullptr;
}

// Builds the template at the first call and again if the kept reference has become empty. Callers
// share the one object and should copy it, not change it.
Engine::GameObject* BuildingMenuView::Template() {
    static Engine::Ref<Engine::GameObject> made;
    if (!made) {
        made.Reset(BuildTemplate());
    }
    return made.Get();
}

// Meant to run once on a fresh copy of the template: tiles are added to Items without clearing it,
// so a second call would lay a second ring over the first.
void BuildingMenuView::Setup(Engine::GameObject* tracker, const std::string& uniqueId, const std::string& slotId,
                             BuildingTextView* textView) {
    ViewParent.Reset(tracker);
    UniqueId = uniqueId;
    SlotId = slotId;
    buildingTextView.Reset(textView);
    if (!ItemsParent) {
        Engine::Debug::LogError("BuildingMenuView: the menu template must provide its ItemsParent reference");
        return;
    }
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    // May be null, for instance when the slot holds no house. The menu still opens, with what Plan
    // offers for that case.
    const OrvCore::JobHouse* house = city ? city->city.GetJobHouse(slotId) : nullptr;
    // The state comes from the label and not from the house, since RefreshOnce asks the same
    // label; the planned buttons and their later refreshes then agree.
    const bool upgrading = textView && textView->GetBuildingState() == eJobHouseState::JOBHOUSESTATE_UPGRADING;
    const Situation situation = SituationOf(house, upgrading);
    Orv::Jobs::ProduceJob* produce =
        house ? dynamic_cast<Orv::Jobs::ProduceJob*>(house->GetCurrentJob()) : nullptr;
    std::string names;
    const std::vector<PlannedItem> plan = Plan(situation);
    // Read before LateUpdate starts to move ItemsParent. The template puts it at 0, 0, so the tile
    // with index 0 sits on the point that follows the building.
    const Engine::Vector3 first = ItemsParent->transform()->localPosition();
    // Starting both at 0 keeps ItemsParent's own place within the range, and taking min and max
    // works whichever way LocalDelta.x points. With a step of 170 and indices 0 to 3 the range is
    // 0 to 510.
    ringMinOffset = ringMaxOffset = 0;
    for (const PlannedItem& planned : plan) {
        ringMinOffset = std::min(ringMinOffset, LocalDelta.x * float(planned.index));
        ringMaxOffset = std::max(ringMaxOffset, LocalDelta.x * float(planned.index));
    }
    for (const PlannedItem& planned : plan) {
        if (!TilePrefab) {
            break;
        }
        auto* item = ScenicExtensions::InstantiateAsChild(ItemsParent.Get(), TilePrefab.Get());
        item->gameObject()->name = planned.objectName;
        item->transform()->SetLocalPosition(first + LocalDelta * float(planned.index));
        item->gameObject()->SetActive(true);
        // Only the claim tile is given the produce job; a job passed to another tile would turn on
        // its reward display.
        item->Setup(this, planned.type, planned.textKey, SpriteFor(planned.icon), uniqueId, slotId,
                    planned.type == BUILDINGMENUITEM_CLAIM ? produce : nullptr, planned.blockKey);
        Items.emplace_back(item);
        names += (names.empty() ? "" : ",") + Loc(planned.textKey);
    }
    if (IntroTween) {
        IntroTween->Play();
    }
    if (textView) {
        textView->ToggleName(true);
        textView->ToggleVignette(true, situation.buildingId == "BLD_HQ");
        // Cleared again in Closed, after the outro, so the label counts the menu as open while it
        // shrinks.
        textView->isMenuOpen = true;
        textView->transform()->SetAsLastSibling();
    }
    Engine::Journey::Log("city menu " + (situation.buildingId.empty() ? uniqueId : situation.buildingId) + " " + names);
}

void BuildingMenuView::LateUpdate() {
    // The tap cover is anchored to this root, so the root has to fill its parent for taps outside
    // the ring to be caught.
    if (auto* rect = gameObject()->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    // Keeps the menu above siblings added later. The index is compared first so that the order is
    // not touched when the menu is already last.
    if (transform()->parent() && transform()->GetSiblingIndex() != transform()->parent()->childCount() - 1) {
        transform()->SetAsLastSibling();
    }
    if (ItemsParent && ViewParent && CityCamController::HasInstance()) {
        // Projected anew each frame, so the ring stays on its building while the camera moves.
        const Engine::Vector3 at = CityCamController::Instance()->GetProjectedUIPos(ViewParent->transform()->position());
        // Set in world space first, then read back as a local position, because the limits below
        // are in the menu's own units.
        ItemsParent->transform()->SetPosition(at);
        Engine::Vector3 local = ItemsParent->transform()->localPosition() + ParentOffset;
        // Kept between the home's side buttons: a building near the edge would put its buttons
        // under them, where they cannot be tapped. The buttons keep their steps from ItemsParent.
        const float lo = -kClearHalfWidth + kTileHalfWidth - ringMinOffset;
        const float hi = kClearHalfWidth - kTileHalfWidth - ringMaxOffset;
        // A ring wider than the clear space makes lo greater than hi, for which std::clamp is
        // undefined; the midpoint then centres the ring, so it overhangs equally on both sides.
        local.x = lo <= hi ? std::clamp(local.x, lo, hi) : 0.5f * (lo + hi);
        ItemsParent->transform()->SetLocalPosition(local);
    }
}

void BuildingMenuView::OnClickOutside(bool closeVignette) {
    // A second tap during the outro would otherwise start the closing again.
    if (isClosing) {
        return;
    }
    isClosing = true;
    if (buildingTextView) {
        buildingTextView->ToggleName(false);
        // Left on when the upgrade or info panel has been queued; OnClick passes false for those
        // two.
        if (closeVignette) {
            buildingTextView->ToggleVignette(false, false);
        }
    }
    // The outro ends later, when the menu may already be gone; the callback tests this reference
    // before it touches the menu.
    Engine::Ref<BuildingMenuView> self(this);
    if (OutroTween) {
        OutroTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->Closed();
                }
            },
            true);
    } else {
        Closed();
    }
}

void BuildingMenuView::Closed() {
    if (buildingTextView) {
        buildingTextView->isMenuOpen = false;
    }
    isClosing = false;
    // A menu that the city view holds as its active one is cleared through the view, so the view's
    // own record goes with it. Any other menu destroys itself.
    if (CityView::HasInstance() && CityView::Instance()->BuildingMenuObj.Get() == gameObject()) {
        CityView::Instance()->ClearActiveBuildingMenu();
    } else {
        Engine::Object::Destroy(gameObject());
    }
}

// ---- one button -------------------------------------------------------------------------------------

void BuildingMenuItemView::Setup(BuildingMenuView* inst, int itemType, const std::string& textKey,
                                 std::shared_ptr<Engine::Sprite> icon, const std::string& uniqueId,
                                 const std::string& slotId, Orv::Jobs::ProduceJob* job,
                                 const std::string& blockActionTooltip) {
    buildingMenuView.Reset(inst);
    buildingTextView = inst ? inst->buildingTextView : Engine::Ref<BuildingTextView>();
    buildingMenuItemType = itemType;
    UniqueId = uniqueId;
    SlotId = slotId;
    UIUtils::SetText(val_ButtonName, Loc(textKey));
    // Without a sprite the picture from the template stays.
    if (img_Icon && icon) {
        img_Icon->SetSprite(std::move(icon));
        img_Icon->SetEnabled(true);
    }
    if (job) {
        hasProduceJob = true;
        // The id is kept instead of the pointer, because the job may end while the menu is open;
        // ProduceJobNow looks it up again each time. A job without an id leaves this empty.
        produceJobId = job->UniqueID().value_or("");
        UIUtils::SetShown(rewardAmtRoot, true);
        // The reward's currency picture replaces the claim icon. If the currency is not known yet,
        // the tile shows a grey 0 and RefreshOnce asks for it again.
        currency = job->GetRewardCurrency();
        if (currency && img_Icon) {
            const_cast<CurrencyData*>(currency)->LoadTextureToImage(img_Icon.Get(), 0.15f, nullptr);
        }
        if (!currency) {
            UIUtils::SetText(val_RewardAmt, "0");
            UIUtils::SetShown(grayDownCover, true);
        }
    }
    // The tile turns grey but its button stays interactable, since the tap is what brings up the
    // tooltip in OnClick.
    if (!blockActionTooltip.empty()) {
        UIUtils::SetShown(grayDownCover, true);
        tooltipString = blockActionTooltip;
        isActionBlocked = true;
    }
}

// Finds the job afresh by slot and id, or takes the house's current job when no id was stored.
// Null means that this tile has no produce job, the city or house is gone, or the job found is of
// another kind.
Orv::Jobs::ProduceJob* BuildingMenuItemView::ProduceJobNow() const {
    if (!hasProduceJob || !CityFeature::HasInstance()) {
        return nullptr;
    }
    const OrvCore::JobHouse* house = CityFeature::Instance()->city.GetJobHouse(SlotId);
    if (!house) {
        return nullptr;
    }
    return dynamic_cast<Orv::Jobs::ProduceJob*>(produceJobId.empty() ? house->GetCurrentJob()
                                                                      : house->GetJob(produceJobId));
}

// Claim and finish tiles show changing values, so they refresh at once here and then from Update;
// the other tiles stay as Setup left them.
void BuildingMenuItemView::Start() {
    refreshing_ = buildingMenuItemType == BuildingMenuView::BUILDINGMENUITEM_CLAIM ||
                  buildingMenuItemType == BuildingMenuView::BUILDINGMENUITEM_UPGRADING;
    if (refreshing_) {
        refreshing_ = RefreshOnce();
    }
}

void BuildingMenuItemView::Update() {
    if (!refreshing_ || !isUpdating) {
        return;
    }
    // Unscaled time keeps the values moving even when game time is slowed or stopped.
    sinceRefresh_ += Engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ >= 1.0f) {
        // Reset to 0 without carrying over the rest: a frame of 3.2 seconds causes one refresh,
        // not three.
        sinceRefresh_ = 0;
        refreshing_ = RefreshOnce();
    }
}

// Brings the tile up to date with the first case that fits: the building is upgrading, it produces
// a known currency, or it has a produce job whose currency is still unknown. If none fits, the
// menu closes. The result says whether to go on refreshing.
bool BuildingMenuItemView::RefreshOnce() {
    QFResourceData* resources = Economy::Resources();
    if (buildingTextView && buildingTextView->GetBuildingState() == eJobHouseState::JOBHOUSESTATE_UPGRADING) {
        UIUtils::SetText(val_ButtonName, Loc("!!BUTTON_FINISH"));
        const Orv::Jobs::LatentJob* job = buildingTextView->GetCurrentJob();
        const std::optional<CurrencyAmountMap> costs = job ? job->GetSpeedUpCosts() : std::nullopt;
        auto* button = gameObject()->GetComponent<Engine::Button>();
        if (!costs) {
            // A job without a speed-up price cannot be finished (the label sends nothing for it):
            // the button offers no price, least of all a free one, and takes no tap.
            UIUtils::SetShown(costAmtRoot, false);
            UIUtils::SetShown(purchaseBackground, false);
            UIUtils::SetShown(grayDownCover, true);
            if (button) {
                button->SetInteractable(false);
            }
            // Refreshing goes on, so a price that turns up later is still shown.
            return true;
        }
        // Undoes the locked look of an earlier pass that found no price.
        UIUtils::SetShown(grayDownCover, false);
        if (button) {
            button->SetInteractable(true);
        }
        std::string id;
        int amount = 0;
        bool free = true;
        // The icon and balance belong to the currency whose amount is shown; with nothing to pay,
        // the last currency listed.
        for (const auto& [currencyId, n] : *costs) {
            // With A at 0 and B at 5, B is shown with 5. With A at 5 and B at 0, A stays, because
            // free is already false when B comes up. With both at 0, B is kept and the price reads
            // as free.
            if (n >= 1) {
                id = currencyId;
                amount = n;
                free = false;
            } else if (free) {
                id = currencyId;
            }
        }
        UIUtils::SetShown(costAmtRoot, true);
        // Without resource data the balance counts as 0.
        const int owned = resources ? resources->GetCurrencyAmount(id) : 0;
        UIUtils::SetText(val_CostAmt, free ? Loc("!!FREE") : UIButtonArt::FormatPriceText(amount, owned, true, id, {}, false));
        // An empty price list leaves the id empty, and the icon then stays as it is.
        if (!id.empty() && img_Icon) {
            if (CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true)) {
                row->LoadTextureToImage(img_Icon.Get(), 0.15f, nullptr);
            }
        }
        UIUtils::SetShown(purchaseBackground, true);
        return true;
    }
    Orv::Jobs::ProduceJob* produceJob = ProduceJobNow();
    if (currency && produceJob) {
        // The share of the reward earned so far, so the amount grows while the job runs.
        const int amount = produceJob->GetProratedRewards().amount;
        UIUtils::SetText(val_RewardAmt, std::to_string(amount));
        // Kept besides the button's own state because OnClick checks it too. At 0 the button is
        // off and the tile is grey.
        canClaimProduce = amount > 0;
        if (auto* button = gameObject()->GetComponent<Engine::Button>()) {
            button->SetInteractable(canClaimProduce);
        }
        UIUtils::SetShown(grayDownCover, amount < 1);
        // Both looks are cleared first, so at most one of them shows after each pass.
        UIUtils::SetShown(errorBackground, false);
        UIUtils::SetShown(fullBackground, false);
        if (val_ButtonName) {
            val_ButtonName->SetColor(Engine::Color(1, 1, 1, 1));
        }
        const float progress = produceJob->GetProgress();
        // Full storage comes before a finished job: with progress at 1 and the currency at
        // capacity, the tile shows the storage look and not the ready look.
        if (resources && resources->IsCurrencyAtCapacity(currency->ID()) && progress > 0) {
            UIUtils::SetShown(errorBackground, true);
        } else if (progress >= 1) {
            UIUtils::SetShown(fullBackground, true);
            if (val_ButtonName) {
                val_ButtonName->SetColor(clr_Collect);
            }
        }
        return true;
    }
    if (produceJob) {
        // The currency was unknown until now. This pass sets just the picture; the amount and the
        // looks follow with the next refresh, about a second later.
        currency = produceJob->GetRewardCurrency();
        if (currency && img_Icon) {
            const_cast<CurrencyData*>(currency)->LoadTextureToImage(img_Icon.Get(), 0.15f, nullptr);
        }
        return true;
    }
    // Neither upgrading nor producing: the work this tile stood for has ended, so the planned ring
    // is out of date and the whole menu closes.
    UIUtils::SetShown(img_Icon ? img_Icon->gameObject() : nullptr, false);
    if (buildingMenuView) {
        buildingMenuView->OnClickOutside(true);
    }
    return false;
}

void BuildingMenuItemView::OnClick() {
    // A blocked tap explains itself and returns early: the menu stays open and no click sound is
    // played.
    if (isActionBlocked) {
        if (UIToolTipController::HasInstance()) {
            UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
                                                  Loc(tooltipString), -1);
        }
        return;
    }
    bool closeVignette = true;
    // Queues a screen with the slot and building ids it is to work on. A negative panelType leaves
    // infoPanelType unset. Without a UI manager nothing is queued, yet the menu still closes.
    auto queue = [&](const char* screen, int panelType) {
        if (!UIManager::HasInstance()) {
            return;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set("infoSlotId", SlotId);
        info->Set("infoUniqueId", UniqueId);
        if (panelType >= 0) {
            info->Set("infoPanelType", panelType);
        }
        UIManager::Instance()->QueuePush(screen, info);
    };
    switch (buildingMenuItemType) {
    // Craft and boost open the same hub screen, which gets the slot and building but not which of
    // the two buttons was tapped.
    case BuildingMenuView::BUILDINGMENUITEM_CRAFT:
    case BuildingMenuView::BUILDINGMENUITEM_BOOST:
        queue(CraftingHubScreen::kShortName, -1);
        break;
    case BuildingMenuView::BUILDINGMENUITEM_CLAIM:
        // Returning instead of breaking keeps the menu open while there is nothing to collect.
        if (!canClaimProduce) {
            return;
        }
        if (buildingTextView) {
            buildingTextView->OnClickCollectNow();
        }
        break;
    case BuildingMenuView::BUILDINGMENUITEM_UPGRADE:
        queue(kUpgradePanel, 0);
        // Keeps the vignette on while the menu gives way to the panel.
        closeVignette = false;
        break;
    case BuildingMenuView::BUILDINGMENUITEM_INFO:
        queue(kUpgradePanel, 1);
        closeVignette = false;
        break;
    case BuildingMenuView::BUILDINGMENUITEM_UPGRADING:
        // RefreshOnce turns the button off when the job has no speed-up price; checking here as
        // well keeps a click that arrives by another way from finishing it.
        if (auto* button = gameObject()->GetComponent<Engine::Button>(); button && !button->interactable()) {
            return;
        }
        if (buildingMenuView && buildingMenuView->buildingTextView) {
            buildingMenuView->buildingTextView->OnFinishClicked(true);
        }
        break;
    case BuildingMenuView::BUILDINGMENUITEM_UPGRADECREW:
        if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
            links->StartMenuTransition(MenuType::Roster_Weapons, true);
        }
        break;
    default:
        break;
    }
    // Reached by the cases that did not return above, so the sound and the closing go with an
    // accepted tap. The action comes first, as closing leads to the menu's removal.
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    if (buildingMenuView) {
        buildingMenuView->OnClickOutside(closeVignette);
    }
}

// Gives a text key, not the text itself; the callers pass it through Loc. Buildings outside the
// three known ids get the general craft key.
std::string BuildingMenuView::CraftTextKey(const std::string& buildingId) {
    using Verb = CraftingHubScreen::CraftVerb;
    if (buildingId == "BLD_Crafting_Crew") {
        return CraftingHubScreen::GetCraftVerb(Verb::Train);
    }
    if (buildingId == "BLD_Crafting_Consumable") {
        return CraftingHubScreen::GetCraftVerb(Verb::Craft);
    }
    if (buildingId == "BLD_Crafting_VehicleShard") {
        return CraftingHubScreen::GetCraftVerb(Verb::Forge);
    }
    return "!!CRAFT";
}
