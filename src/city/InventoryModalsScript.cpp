/*
 * Opens the item modal for a currency, reward, weapon part or grab bag, or sends the player to the
 * find screen instead, and runs the modal while it is up. The static Show functions pack a
 * ScreenInfo, and PushRoutine reads the same keys back, so a key's name and value type must match
 * on both sides. PushRoutine picks a mode, fills picture and texts, decides the buttons and stores
 * the bag, currency, find reward and get-more flags that the click handlers use later. Update
 * drives a refill countdown while a timer mode is set.
 */
#include "city/InventoryModalsScript.h"

#include "city/CityFeature.h"
#include "city/CityFeatureHooks.h"
#include "city/InventoryController.h"
#include "city/InventoryTileScript.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/views/BuildingManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "loot/reveal/GachaResultController.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/BottomMenuController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Text.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "content/OrvResourceManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"
#include "store/FindItemController.h"
#include "store/StoreFeatureHooks.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

using Orv::GameFeatures::CityFeature;

namespace {

constexpr const char* kPath = "UI/Popups/InventoryModal";
// Enough for a screen's taps; older calls are dropped.
constexpr std::size_t kKept = 16;
// Rich text for a small raised x. Its tags close before the number, so in "x12" only the x is
// shrunk and the 12 keeps its full size.
constexpr const char* kAmountPrefix = "<size=66%><voffset=.25em>x</voffset></size>";

// The initialiser runs during static initialisation and ties handler names to methods. Build
// passes the same names as plain strings, so both spellings must agree, "OnClickWeaponChache"
// included; the compiler would not notice a mismatch.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<InventoryModalsScript>("OnClickGetMore", &InventoryModalsScript::OnClickGetMore);
    Register<InventoryModalsScript>("OnTapFind", &InventoryModalsScript::OnTapFind);
    Register<InventoryModalsScript>("OnClickLoot", &InventoryModalsScript::OnClickLoot);
    Register<InventoryModalsScript>("OnClickStore", &InventoryModalsScript::OnClickStore);
    Register<InventoryModalsScript>("OnClickConfirm", &InventoryModalsScript::OnClickConfirm);
    Register<InventoryModalsScript>("OnClickClose", &InventoryModalsScript::OnClickClose);
    Register<InventoryModalsScript>("OnClickSuperstar", &InventoryModalsScript::OnClickSuperstar);
    Register<InventoryModalsScript>("OnClickRoster", &InventoryModalsScript::OnClickRoster);
    Register<InventoryModalsScript>("OnClickWeaponChache", &InventoryModalsScript::OnClickWeaponChache);
    return true;
}();

// A function-local static is built on first use, so the list can be used whatever the order in
// which other statics are initialised.
std::vector<InventoryModalsScript::Shown>& Calls() {
    static std::vector<InventoryModalsScript::Shown> calls;
    return calls;
}

// Newest entries go to the back, which ShowReward depends on when it edits the last one. The 17th
// entry pushes out the first, so the list holds at most 16 between calls.
void Record(InventoryModalsScript::Shown shown) {
    auto& calls = Calls();
    calls.push_back(std::move(shown));
    if (calls.size() > kKept) {
        calls.erase(calls.begin());
    }
}

// Without a flow manager the answer is no, so the modal then behaves as it does outside a match.
bool InBattle() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::FindInstance();
    return flow && flow->InBattleScene();
}

// Answers no when there is no UIManager, which spares callers a check of their own.
template <class T> bool ScreenExists() { return UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<T>(); }

// The workshop houses of the city's list, in list order; the get-more opens the last one's hub.
std::vector<OrvCore::JobHouse*> Workshops() {
    // Without a city feature the list is simply empty, which callers treat like a city that has no
    // workshop.
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    std::vector<OrvCore::JobHouse*> found;
    if (!city) {
        return found;
    }
    for (const auto& house : city->city.jobHouses.JobHouses()) {
        if (house && house->DataID.value_or("") == CraftingHubScreen::kConsumableBuilding) {
            // Borrowed from the city's own list: use the pointer at once and don't keep it beyond
            // the call.
            found.push_back(house.get());
        }
    }
    return found;
}

// Null when there is no workshop; OnClickGetMore copes with that by passing empty strings.
OrvCore::JobHouse* LastWorkshop() {
    const std::vector<OrvCore::JobHouse*> all = Workshops();
    return all.empty() ? nullptr : all.back();
}

// Builds the modal's object tree in code and ties its parts to the script's fields. The poster,
// square, consumable and weapon groups share one place and size, (0, 160) at 600 by 360, because
// SetMode shows one of them at a time.
Engine::GameObject* Build() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(InventoryModalsScript::kShortName, 14);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -40}, {880, 1000});
    Paint(content, Engine::Color(0.18f, 0.2f, 0.3f));
    auto* modal = root->AddComponent<InventoryModalsScript>();
    modal->NoTitleBarTrigger = true;
    modal->showCloseButton = true;
    modal->frameRoot.Reset(frame);
    modal->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    modal->val_Title.Reset(BlankText("Title", c, {0, 420}, {780, 80}, 46));
    Engine::GameObject* poster = Box("PosterGroup", c, {0, 160}, {600, 360});
    modal->PosterGroup.Reset(poster);
    modal->PosterImage.Reset(ArtImage("PosterImage", poster->transform(), {0, 0}, {560, 340}));
    Engine::GameObject* square = Box("SquareImageGroup", c, {0, 160}, {600, 360});
    modal->SquareImageGroup.Reset(square);
    modal->SquareImage.Reset(ArtImage("SquareImage", square->transform(), {0, 10}, {220, 220}));
    Engine::GameObject* amountRoot = Box("SquareItemAmountRoot", square->transform(), {0, -150}, {300, 60});
    modal->SquareItemAmountRoot.Reset(amountRoot);
    modal->SquareItemAmount.Reset(BlankText("SquareItemAmount", amountRoot->transform(), {0, 0}, {300, 60}, 36));
    Engine::GameObject* timer = Box("HealthpackTimerObject", square->transform(), {0, 150}, {400, 50});
    modal->HealthpackTimerObject.Reset(timer);
    modal->HealthpackTimerText.Reset(BlankText("HealthpackTimerText", timer->transform(), {0, 0}, {400, 50}, 30));
    // Stays hidden until TickRefillTimer has a text to show.
    timer->SetActive(false);
    Engine::GameObject* consumable = Box("ConsumableGroup", c, {0, 160}, {600, 360});
    modal->ConsumableGroup.Reset(consumable);
    modal->ConsumableImage.Reset(ArtImage("ConsumableImage", consumable->transform(), {0, 10}, {220, 220}));
    modal->ConsumableAmount.Reset(BlankText("ConsumableAmount", consumable->transform(), {0, -150}, {300, 60}, 36));
    Engine::GameObject* weapon = Box("WeaponGroup", c, {0, 160}, {600, 360});
    modal->WeaponGroup.Reset(weapon);
    Engine::GameObject* attach = Box("WeaponAttachPoint", weapon->transform(), {0, 60}, {200, 200});
    // Starts hidden; PopulateWeaponGroup turns it on when it puts the weapon tile under it.
    attach->SetActive(false);
    modal->WeaponAttachPoint.Reset(attach->transform());
    modal->val_EffectList.Reset(BlankText("EffectList", weapon->transform(), {0, -120}, {600, 120}, 26));
    modal->ItemDescription.Reset(BlankText("ItemDescription", c, {0, -100}, {780, 120}, 30));
    modal->descSpacers.emplace_back(Box("DescSpacerTop", c, {0, -30}, {780, 20}));
    modal->descSpacers.emplace_back(Box("DescSpacerBottom", c, {0, -170}, {780, 20}));
    Engine::GameObject* bonus = Box("FactionBonus", c, {0, -200}, {780, 60});
    modal->goLabelFactionBonus.Reset(bonus);
    modal->lblFactionBonusDesc.Reset(BlankText("FactionBonusDesc", bonus->transform(), {0, 0}, {780, 60}, 28));
    bonus->SetActive(false);
    Engine::GameObject* bar = Box("ButtonBar", c, {0, -380}, {820, 160});
    modal->ButtonBar.Reset(bar);
    Engine::Transform* b = bar->transform();
    // Makes one 380 by 130 button on the bar from a localisation key and a registered method name.
    // Several buttons share the place at x = 200 and rely on PushRoutine to show one of them at a
    // time. A pair at -200 and 200 stands 400 apart, which leaves a gap of 20.
    auto button = [&](const char* name, Engine::Vector2 at, const char* key, const char* method) {
        return KeyButton(name, b, at, {380, 130}, key, modal, method)->gameObject();
    };
    modal->ButtonGetMore.Reset(button("ButtonGetMore", {0, 0}, "!!INVENTORY_GET_MORE", "OnClickGetMore"));
    modal->ButtonFind.Reset(button("ButtonFind", {-200, 0}, "!!BUTTON_GET_MORE", "OnTapFind"));
    modal->ButtonGoLoot.Reset(button("ButtonGoLoot", {200, 0}, "!!BUTTON_GACHA", "OnClickLoot"));
    modal->ButtonGoStore.Reset(button("ButtonGoStore", {200, 0}, "!!BUTTON_STORE", "OnClickStore"));
    // Shares its handler with ButtonGoLoot; OnClickLoot tells the two uses apart by whether a grab
    // bag is stored.
    modal->ButtonOpen.Reset(button("ButtonOpen", {200, 0}, "!!OPEN", "OnClickLoot"));
    modal->ButtonGoRoster.Reset(button("ButtonGoRoster", {200, 0}, "!!NAV_TITLE_ROSTER", "OnClickRoster"));
    modal->ButtonGoSuperstar.Reset(button("ButtonGoSuperstar", {200, 0}, "!!NAV_TITLE_ROSTER", "OnClickSuperstar"));
    modal->ButtonWeaponCache.Reset(button("ButtonWeaponCache", {200, 0}, "!!NAV_TITLE_ROSTER", "OnClickWeaponChache"));
    modal->ButtonConfirm.Reset(button("ButtonConfirm", {200, 0}, "!!OK", "OnClickConfirm"));
    // Its action is the template's; the modal only shows it for health packs.
    modal->ButtonConvertHealthPack.Reset(Box("ButtonConvertHealthPack", b, {-200, 0}, {380, 130}));
    Engine::GameObject* unavailable = Box("UnavailableGO", b, {200, 0}, {380, 130});
    modal->UnavailableGO.Reset(unavailable);
    for (auto* part : {&modal->ButtonGoRoster, &modal->ButtonGoSuperstar, &modal->ButtonWeaponCache,
                       &modal->ButtonConfirm, &modal->ButtonConvertHealthPack}) {
        (*part)->SetActive(false);
    }
    modal->tpRoot.Reset(Box("tpRoot", c, {0, 300}, {600, 60}));
    return root;
}

} // namespace

// Gives the mode's name for the journey line that PushRoutine writes. Square is the default case,
// so any value yields a name.
const char* InventoryModalsScript::ModeName(Mode mode) {
    switch (mode) {
    case Mode::Poster: return "Poster";
    case Mode::Consumable: return "Consumable";
    case Mode::Weapon: return "Weapon";
    default: return "Square";
    }
}

// Can be called repeatedly: the HasTemplate check and try_emplace both leave an existing entry
// alone, so a path already listed for kShortName is kept.
void InventoryModalsScript::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, Build);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

// Returns the live list rather than a copy, so its contents change with the next recorded call and
// with ClearRecorded.
const std::vector<InventoryModalsScript::Shown>& InventoryModalsScript::Recorded() { return Calls(); }

void InventoryModalsScript::ClearRecorded() { Calls().clear(); }

// ---- the entry points ---------------------------------------------------------------------------------------

bool InventoryModalsScript::NoFindButton() { return ScreenExists<GachaResultController>(); }

// The first current event that takes this currency decides, by its Active flag; later events are
// not looked at. No event manager or no matching event means no.
bool InventoryModalsScript::isRedeemableForLoot(const std::string& currencyId) {
    if (!GachaEventDataManager::HasInstance()) {
        return false;
    }
    for (const GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
        if (status.Event && status.Event->Currency() && status.Event->Currency()->ID() == currencyId) {
            return status.Active;
        }
    }
    return false;
}

// Both tests must pass: a grab bag row exists under the ID, and the ID contains "GrabBagToken", in
// that exact case, at any position. The empty ID is turned away before the data manager is asked.
bool InventoryModalsScript::isGrabbagToken(const std::string& currencyId) {
    return !currencyId.empty() && GrabBagDataManager::HasInstance() &&
           GrabBagDataManager::Instance().GetData(currencyId, true) &&
           currencyId.find("GrabBagToken") != std::string::npos;
}

// The same setting names the bag that OnClickGetMore opens, so a yes here means that handler has a
// bag name to put in its request.
bool InventoryModalsScript::hasWeaponBag() { return !MiscParams::GrabBagUpSell_Consumable().empty(); }

// Needs the building finished and at least one workshop house that has both a UniqueID and a slot
// in the city, the two values OnClickGetMore passes to the hub.
bool InventoryModalsScript::hasWeaponLab() {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    if (!city || !BuildingManager::IsConstructionComplete(CraftingHubScreen::kConsumableBuilding)) {
        return false;
    }
    for (OrvCore::JobHouse* house : Workshops()) {
        if (house->UniqueID && city->city.GetSlotIDFromJobHouse(*house)) {
            return true;
        }
    }
    return false;
}

// Decides from the given facts alone, without asking a manager, whether an item gets the modal
// (true) or the find screen (false). OpenItemPopup overrides a false during a match. A skin shard
// token on the Loot tab gives true; an ordinary currency there that doesn't regenerate, isn't
// redeemable and is no bag token gives false.
bool InventoryModalsScript::ShowsModal(const Facts& facts) {
    if (!facts.hasType) {
        return false;
    }
    // Loot is the one tab that goes on to the checks below. Tabs without a case of their own
    // answer false.
    switch (facts.type) {
    case InventoryType::Stratagems: return facts.category == CurrencyCategoryEnum::Consumable;
    case InventoryType::ResearchTokens: return !facts.noFind;
    case InventoryType::Loot: break;
    default: return false;
    }
    if (facts.isGrabBag) {
        return false;
    }
    // The named categories are settled before the flags are read: a health pack gives false even
    // when regenerates is true, because its case is met before the default.
    switch (facts.category) {
    case CurrencyCategoryEnum::HealthPack:
    case CurrencyCategoryEnum::FightCardToken:
    case CurrencyCategoryEnum::CashContractToken:
    case CurrencyCategoryEnum::CharacterXPCurrency:
    case CurrencyCategoryEnum::AbilityToken: return false;
    case CurrencyCategoryEnum::SkinShardToken: return true;
    default: return facts.regenerates || facts.redeemable || facts.grabBagToken;
    }
}

// Packs a currency for the modal and lets ShowsModal choose between modal and find screen.
// Consumables are filed under Stratagems and the rest under Loot, and the facts below must use the
// same split as the info.
void InventoryModalsScript::ShowLoot(const CurrencyData* loot, int amount, bool no_buttons, bool bonus,
                                     const std::string& bonus_desc) {
    if (!loot) {
        return;
    }
    // Records the caller's no_buttons, not the widened value worked out below. ShowReward counts
    // on a non-null currency always adding an entry here.
    Record({"loot", loot->ID(), amount, no_buttons, bonus, bonus_desc});
    const bool consumable = loot->CurrencyCategory() == CurrencyCategoryEnum::Consumable;
    const bool regenerates = loot->RegenerationType() == CurrencyRegenType::Delay;
    // Health packs and currencies that refill over time lose their buttons whatever the caller
    // asked: no_buttons = false with a Delay currency still ends up true. The result also travels
    // as item_NO_redirect, for the case where the find screen opens instead.
    const bool noButtons = loot->CurrencyCategory() == CurrencyCategoryEnum::HealthPack || regenerates || no_buttons;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("inventoryType", consumable ? InventoryType::Stratagems : InventoryType::Loot);
    // Added as a const CurrencyData pointer, the type PushRoutine asks for under this key.
    info->Add("inventoryData", loot);
    info->Add("amount", amount);
    info->Add("faction_bonus", bonus);
    info->Add("faction_bonus_desc", bonus_desc);
    // The key is added only when true; PushRoutine reads a missing key as false.
    if (noButtons) {
        info->Add("no_buttons", true);
    }
    info->Add("noFindButton", NoFindButton());
    info->Add("item_NO_redirect", noButtons);

    Facts facts;
    facts.hasType = true;
    facts.type = consumable ? InventoryType::Stratagems : InventoryType::Loot;
    facts.category = loot->CurrencyCategory();
    facts.regenerates = regenerates;
    facts.redeemable = isRedeemableForLoot(loot->ID());
    facts.grabBagToken = isGrabbagToken(loot->ID());
    facts.noFind = NoFindButton();
    OpenItemPopup(info, loot->ID(), ShowsModal(facts));
}

// Queues the modal during a match or when show is true, and otherwise opens the find screen for
// the item. A match never leads to the find screen, even when there is no UIManager to queue on.
void InventoryModalsScript::OpenItemPopup(const InfoPtr& info, const std::string& itemId, bool show) {
    if (InBattle() || show) {
        if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePush(kShortName, info);
        }
        return;
    }
    const bool redirect = info && info->KeyExists("item_NO_redirect") && info->TryGet<bool>("item_NO_redirect");
    // If building the entry or opening the find screen throws, the error is logged and the tap has
    // no other effect.
    try {
        auto find = std::make_shared<UIScreen::ScreenInfo>();
        find->Add(FindItemController::targetCurrency, std::make_shared<RewardEntry>(itemId, 1, 0));
        find->Add(FindItemController::infoNoRedirectSection, redirect);
        FindItemController::ShowUpsellAndFind(find);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("inventory: no find entry for " + itemId + ": " + error.what());
    }
}

// Picks the presentation by the first item pointer that is set, in the order currency, poster,
// skin, weapon. A reward with none of these is recorded but opens nothing.
void InventoryModalsScript::ShowReward(const std::shared_ptr<RewardEntry>& entry, bool no_buttons) {
    if (!entry || !entry->ItemRewarded) {
        return;
    }
    // Recorded before the kinds are told apart, because the poster, skin and weapon branches add
    // no entry of their own. The currency branch does, through ShowLoot, and so removes this one
    // first.
    Record({"reward", entry->GetItemID(), entry->GetItemCount(), no_buttons, false, {}});
    const InventoryItem& item = *entry->ItemRewarded;
    if (item.Currency) {
        // Recorded once, as the reward it came from.
        Calls().pop_back();
        ShowLoot(item.Currency, entry->GetItemCount(), no_buttons, false, "");
        // back() is the entry ShowLoot just pushed: it skips recording only for a null currency,
        // which the branch condition has ruled out. Its kind changes from "loot" to "reward".
        Calls().back().kind = "reward";
    } else if (item.Poster) {
        // The hook is tested after the installer has run; if it is still unset, the poster tap
        // does nothing.
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::showPosterDetails) {
            StoreFeatureHooks::showPosterDetails(item.Poster);
        }
    } else if (item.Skin) {
        // A skin may have no visual. The modal then opens with an empty title and no picture, and
        // still carries the general skin text.
        const SkinVisualData* visual = item.Skin->SkinVisual();
        // The visual's icon is already its resource path, read so from its row.
        ShowGeneric(nullptr, visual ? visual->SkinName() : std::string(),
                    OrvCore::OrvLocalization::Get("!!SKINS_INFO"), false, "",
                    visual ? visual->SkinIcon().value_or("") : std::string());
    } else if (item.Weapon) {
        ShowLootWeapon(item.Weapon, no_buttons);
    }
}

// no_buttons is passed on only as item_NO_redirect. With show fixed at false the modal itself is
// queued only during a match, and there PushRoutine hides the buttons on its own account.
void InventoryModalsScript::ShowLootWeapon(const WeaponData* weaponData, bool no_buttons) {
    if (!weaponData) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("noFindButton", NoFindButton());
    info->Add("item_NO_redirect", no_buttons);
    info->Add("weaponData", weaponData);
    // Without a tab the part is looked up where it can be had, except in a match.
    OpenItemPopup(info, weaponData->ID(), false);
}

// Queues the modal directly, without the find screen as an alternative. As the info has no
// inventoryType, PushRoutine takes its weapon branch, and the title given here is the last one
// written.
void InventoryModalsScript::ShowWeapon(const WeaponData* weaponData) {
    if (!weaponData || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("inventoryTitle", weaponData->Name);
    info->Add("noFindButton", NoFindButton());
    info->Add("weaponData", weaponData);
    UIManager::Instance()->QueuePush(kShortName, info);
}

// For screens that show a grab bag as an item; none does yet, and the inventory opens its bags
// through the bag opener instead.
void InventoryModalsScript::ShowGrabBag(const std::shared_ptr<GrabBag>& bag, int amount, bool no_buttons, bool bonus,
                                        const std::string& bonus_desc) {
    if (!bag || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("inventoryType", InventoryType::Loot);
    // Currencies and bags share this key but are stored as different types. The inventoryIsGrabBag
    // flag tells PushRoutine to read a shared GrabBag here and not a CurrencyData pointer, so the
    // two entries belong together.
    info->Add("inventoryData", bag);
    info->Add("inventoryIsGrabBag", true);
    info->Add("amount", amount);
    if (no_buttons) {
        info->Add("no_buttons", true);
    }
    info->Add("faction_bonus", bonus);
    info->Add("faction_bonus_desc", bonus_desc);
    info->Add("noFindButton", NoFindButton());
    UIManager::Instance()->QueuePush(kShortName, info);
}

// Shows a picture, title and text with no item behind them: without inventoryType or weaponData,
// PushRoutine ends up in Poster mode, and the buttons are always off. When both a sprite and a
// path are given, the path wins.
void InventoryModalsScript::ShowGeneric(const std::shared_ptr<Engine::Sprite>& spr, const std::string& title,
                                        const std::string& desc, bool bonus, const std::string& bonus_desc,
                                        const std::string& odlPath) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // May be null; ShowPosterPicture tests it before use.
    info->Add("inventorySprite", spr);
    info->Add("inventoryTitle", title);
    info->Add("inventoryDesc", desc);
    info->Add("no_buttons", true);
    info->Add("faction_bonus", bonus);
    info->Add("faction_bonus_desc", bonus_desc);
    if (!odlPath.empty()) {
        info->Add("inventorySpriteODLPath", odlPath);
    }
    info->Add("noFindButton", NoFindButton());
    UIManager::Instance()->QueuePush(kShortName, info);
}

// ---- the modal ------------------------------------------------------------------------------------------------

// Every button of the bar goes, the store, open, cache and health-pack ones too: the template
// starts them shown, and a loot modal's bar would otherwise show them all.
void InventoryModalsScript::ClearButtons() {
    // The bar is hidden along with its buttons. As their parent it keeps them out of sight even if
    // one is shown later, until PushRoutine turns the bar on.
    for (auto* part : {&ButtonGoSuperstar, &ButtonGoRoster, &ButtonGoLoot, &ButtonConfirm, &UnavailableGO,
                       &ButtonGetMore, &ButtonFind, &ButtonGoStore, &ButtonOpen, &ButtonWeaponCache,
                       &ButtonConvertHealthPack, &ButtonBar}) {
        UIUtils::SetShown(*part, false);
    }
}

// Shows the group of the new mode and hides the other three. It also clears the buttons, so call
// it before showing any: a button shown earlier is lost.
void InventoryModalsScript::SetMode(Mode newMode) {
    mode = newMode;
    ClearButtons();
    UIUtils::SetShown(PosterGroup, newMode == Mode::Poster);
    UIUtils::SetShown(SquareImageGroup, newMode == Mode::Square);
    UIUtils::SetShown(ConsumableGroup, newMode == Mode::Consumable);
    UIUtils::SetShown(WeaponGroup, newMode == Mode::Weapon);
}

// Takes a localisation key, not finished text: the string is looked up first and its placeholders
// are filled in afterwards. Without a HealthPack row or resource data the figures concerned read
// 0.
std::string InventoryModalsScript::PopulateHealthPackDescription(const std::string& text) {
    std::string out = OrvCore::OrvLocalization::Get(text);
    const CurrencyData* pack = CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData("HealthPack", true)
                                                                  : nullptr;
    const QFResourceData* resources = Economy::Resources();
    const float ratio = MiscParams::HealthPackBankRatio();
    // The inverse of the ratio, with 0 standing in when the ratio is 0 to avoid the division. A
    // ratio of 0.25 gives 4, so cap_increase reads 4 and cap_increase_base reads 4 * 0.25 = 1. The
    // casts drop fractions: a ratio of 0.4 gives 2.5 and shows 2.
    const float increase = ratio != 0.0f ? 1.0f / ratio : 0.0f;
    Engine::ReplaceAll(out, "<heal_value>", std::to_string(MiscParams::HealthPackHealAmount()));
    Engine::ReplaceAll(out, "<regenerate_duration>",
                       std::to_string(pack ? pack->RegenerationTimeInMin() : 0) +
                           OrvCore::OrvLocalization::Get("!!MIN_ABBREV"));
    // The angle brackets are part of the search text, so replacing <max_cap> further down can't
    // damage <current_max_cap>, nor <cap_increase> damage <cap_increase_base>.
    Engine::ReplaceAll(out, "<current_max_cap>", std::to_string(resources ? resources->GetHealthPackCapacity() : 0));
    Engine::ReplaceAll(out, "<max_cap>", std::to_string(MiscParams::HealthPackBankMax()));
    Engine::ReplaceAll(out, "<cap_increase>", std::to_string(int(increase)));
    Engine::ReplaceAll(out, "<cap_increase_base>", std::to_string(int(increase * ratio)));
    return out;
}

// Full wins over any time, so a full bank reads as MAX even with seconds at -1. Otherwise a
// negative time means there is nothing to tell, and the empty optional makes the caller hide the
// timer. Zero seconds still gives a text.
std::optional<std::string> InventoryModalsScript::RefillText(bool atMax, long long seconds) {
    if (atMax) {
        return OrvCore::OrvLocalization::Get("!!MAX");
    }
    if (seconds < 0) {
        return std::nullopt;
    }
    return OrvCore::OrvLocalization::Get("!!NEW_IN") + " " + PlayerInfoScript::BuildSeasonDaysString(int(seconds));
}

// Only arms the timer. With sinceTick_ at 0 the next Update ticks at once, and with timerChecked_
// false that tick decides afresh whether refill times may be shown.
void InventoryModalsScript::StartRefillTimer(TimerMode newMode) {
    timerMode = newMode;
    timerChecked_ = false;
    sinceTick_ = 0;
}

void InventoryModalsScript::Update() {
    if (!timerMode) {
        return;
    }
    // Despite its name this field counts down to the next tick, in unscaled time, so a changed
    // time scale doesn't slow it. From 1.0 with frames of 0.4 seconds it goes to 0.6, 0.2 and
    // -0.2, and ticks on the third frame.
    sinceTick_ -= Engine::Time::unscaledDeltaTime();
    if (sinceTick_ <= 0) {
        // Set before the tick because TickRefillTimer may put it back to 0 to be called again next
        // frame; the other order would turn that retry into a wait of a second.
        sinceTick_ = 1.0f;
        TickRefillTimer();
    }
}

// Settles once per timer start whether the countdown applies, then refreshes its text at each tick
// until the timer is stopped.
void InventoryModalsScript::TickRefillTimer() {
    // Refill times are shown only when the modal opened over the inventory list.
    if (!timerChecked_) {
        UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
        if (screens && screens->TopScreen() != this) {
            sinceTick_ = 0; // decided once the modal stands on top
            return;
        }
        timerChecked_ = true;
        // Asked only while the modal is on top, since UnderTopScreen would otherwise describe some
        // other pair of screens. The answer is kept for later ticks. Without a UIManager it is
        // false.
        timerOverInventory_ = screens && dynamic_cast<InventoryController*>(screens->UnderTopScreen());
    }
    const QFResourceData* resources = Economy::Resources();
    // Giving up also hides the amount, so a refilling currency opened from elsewhere shows neither
    // time nor count. Clearing timerMode stops Update from calling again.
    if (!timerOverInventory_ || !resources || !currency_) {
        UIUtils::SetShown(HealthpackTimerObject, false);
        UIUtils::SetShown(SquareItemAmountRoot, false);
        timerMode.reset();
        return;
    }
    bool atMax = false;
    // Starts at "unknown": if no case below set it, RefillText would return nothing and the timer
    // would be hidden.
    long long seconds = -1;
    switch (*timerMode) {
    case TimerMode::HealthPack:
        atMax = resources->IsHealthPackBankMax();
        seconds = resources->GetTimeToRefillHealthPack();
        break;
    case TimerMode::FightTicket:
        atMax = resources->IsFightTicketBankMax();
        seconds = resources->GetTimeToRefillFightTickets();
        break;
    case TimerMode::Other:
        // Holding more than the maximum also counts as full: 12 with a maximum of 10 shows MAX,
        // not a time.
        atMax = resources->GetCurrencyAmount(currency_->ID()) >= currency_->RegenerationMax();
        seconds = resources->GetTimeToRefillRegenerationCurrency(currency_->ID(), currency_->RegenerationTimeInMin());
        break;
    }
    const std::optional<std::string> text = RefillText(atMax, seconds);
    UIUtils::SetShown(HealthpackTimerObject, text.has_value());
    UIUtils::SetText(HealthpackTimerText, text.value_or(""));
}

// Keeps the picture's proportions. A wide picture takes the full box width: 1000 by 500 in a 560
// by 340 box becomes 560 by 280. A tall or square one takes the full height: 500 by 1000 becomes
// 170 by 340. A picture without any size gets the box itself, which avoids dividing by zero.
Engine::Vector2 InventoryModalsScript::FitImageSize(Engine::Vector2 box, Engine::Vector2 picture) {
    if (picture.x > picture.y) {
        return {box.x, box.x * picture.y / picture.x};
    }
    if (picture.y > 0) {
        return {box.y * picture.x / picture.y, box.y};
    }
    return box;
}

// Sizes the image from the sprite it holds at this moment, so it has to run after the sprite is
// set. With no sprite the size stays as it was.
void InventoryModalsScript::FitPosterToItsPicture(Engine::Vector2 box) {
    if (!PosterImage) {
        return;
    }
    if (const std::shared_ptr<Engine::Sprite> sprite = PosterImage->sprite()) {
        PosterImage->rectTransform()->SetSizeDelta(FitImageSize(box, {sprite->rect.width, sprite->rect.height}));
    }
}

// Prefers a path loaded on demand over a ready sprite. The fitting is done after the load in the
// first case and at once in the second.
void InventoryModalsScript::ShowPosterPicture(const InfoPtr& info) {
    if (!PosterImage || !info) {
        return;
    }
    // The box is the image's size before this picture: a later picture fits the same box.
    if (!posterBox_) {
        posterBox_ = PosterImage->rectTransform()->sizeDelta();
    }
    const Engine::Vector2 box = *posterBox_;
    const std::string path =
        info->KeyExists("inventorySpriteODLPath") ? info->TryGet<std::string>("inventorySpriteODLPath") : std::string();
    if (!path.empty()) {
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            // The load can finish after the modal is gone, so the callback holds a Ref and tests
            // it instead of using a bare this. The box is captured by value for the same reason.
            Engine::Ref<InventoryModalsScript> self(this);
            resources->LoadOnDemandLooseTextureToImage(
                path, PosterImage.Get(), {},
                [self, box](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
                    if (self) {
                        self->FitPosterToItsPicture(box);
                    }
                });
        }
        return;
    }
    const std::shared_ptr<Engine::Sprite> sprite = info->KeyExists("inventorySprite")
                                                       ? info->TryGet<std::shared_ptr<Engine::Sprite>>("inventorySprite")
                                                       : nullptr;
    if (sprite) {
        PosterImage->SetSprite(sprite);
        FitPosterToItsPicture(box);
    }
}

// Follows the currency to its consumable row, the row to its ability and the ability to its
// trigger script, whose description is the text. A missing row is logged as an error; a gap
// further along just yields an empty text.
std::string InventoryModalsScript::ConsumableDescription(const std::string& currencyId) {
    const ConsumableData* row =
        ConsumableDataManager::HasInstance() ? ConsumableDataManager::Instance().GetFromCurrencyId(currencyId) : nullptr;
    if (!row) {
        Engine::Debug::LogError("missing currency for consumable: " + currencyId);
        return {};
    }
    const ConsumableAbilityData* ability = row->ConsumableAbility();
    const TriggerScriptData* script = ability ? ability->GetTriggerScriptData() : nullptr;
    return script && !script->Description().empty() ? OrvCore::OrvLocalization::Get(script->Description())
                                                     : std::string();
}

void InventoryModalsScript::PopulateWeaponGroup(const WeaponData& row) {
    // A child under the attach point means a tile is already there; the function then returns
    // early and leaves the tile and the texts as they are.
    if (!WeaponAttachPoint || WeaponAttachPoint->childCount() > 0) {
        return;
    }
    WeaponAttachPoint->gameObject()->SetActive(true);
    // A weapon item made here for display, from the row's ID. The tile's cell shares it, and the
    // effect list below is read from it too.
    auto item = std::make_shared<WeaponItem>(row.ID(), 1.0f, -1, false);
    if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(WeaponAttachPoint.Get())) {
        tile->Populate(std::make_shared<WeaponTileCell>(item, 0), false);
        tile->SetNewLabel(false);
    }
    UIUtils::SetText(val_Title, row.Name);
    UIUtils::SetText(val_EffectList, item->GetAllEffectDescriptions());
    // The effect list takes the place of the description, so the description and the spacers
    // around it are hidden together.
    UIUtils::SetShown(ItemDescription, false);
    for (const auto& spacer : descSpacers) {
        UIUtils::SetShown(spacer, false);
    }
}

// Fills the modal from the info and then runs the base push. An inventoryType key leads to the tab
// branches; without it the info is shown as a weapon part or a plain picture. The fields cleared
// first are those the click handlers and Update read, so nothing from an earlier item can be acted
// on.
Engine::Routine InventoryModalsScript::PushRoutine(InfoPtr info) {
    mGrabBag.reset();
    findReward.reset();
    timerMode.reset();
    currency_ = nullptr;
    getMoreLab = getMoreBag = false;
    isFindXPCurrency = isFindAbilityToken = false;
    const bool inventoryItem = info && info->KeyExists("inventoryType");
    const WeaponData* weaponData =
        info && info->KeyExists("weaponData") ? info->TryGet<const WeaponData*>("weaponData") : nullptr;
    // A match turns the buttons off whatever the info says.
    const bool noButtons = (info && info->KeyExists("no_buttons") && info->TryGet<bool>("no_buttons")) || InBattle();
    const bool noFind = info && info->KeyExists("noFindButton") && info->TryGet<bool>("noFindButton");
    const CurrencyData* currency = nullptr;
    const bool bonus = info && info->KeyExists("faction_bonus") && info->TryGet<bool>("faction_bonus");
    const std::string bonusDesc =
        info && info->KeyExists("faction_bonus_desc") ? info->TryGet<std::string>("faction_bonus_desc") : "";
    UIUtils::SetShown(goLabelFactionBonus, bonus);
    UIUtils::SetText(lblFactionBonusDesc, bonusDesc);
    // The bonus label and its text are switched separately: a bonus without a description shows
    // the label with no text line.
    UIUtils::SetShown(lblFactionBonusDesc, !bonusDesc.empty());
    if (inventoryItem) {
        const auto type = info->TryGet<InventoryType>("inventoryType");
        amount = info->KeyExists("amount") ? info->TryGet<int>("amount") : 0;
        const bool isBag = info->KeyExists("inventoryIsGrabBag") && info->TryGet<bool>("inventoryIsGrabBag");
        if (isBag) {
            mGrabBag = info->TryGet<std::shared_ptr<GrabBag>>("inventoryData");
        } else if (info->KeyExists("inventoryData")) {
            currency = info->TryGet<const CurrencyData*>("inventoryData");
        }
        // With neither currency nor bag the content is left unfilled, but the base push still runs
        // so that the screen is opened like any other. Past this point at least one of the two is
        // set, which the itemID line depends on.
        if (!currency && !mGrabBag) {
            Engine::Debug::LogError("No inventory data found.");
            co_await PopupContentScreen::PushRoutine(std::move(info));
            co_return;
        }
        currency_ = currency;
        itemID = currency ? currency->ID() : mGrabBag->ID;
        bool anyButton = false;
        // The category is checked as well as the tab: a Stratagems item that isn't a consumable
        // falls through to the last branch, an unfilled square without buttons.
        if (type == InventoryType::Stratagems && currency &&
            currency->CurrencyCategory() == CurrencyCategoryEnum::Consumable) {
            SetMode(Mode::Consumable);
            if (ConsumableImage) {
                // The info carries const rows while the loader is called on a non-const one, hence
                // the cast; the same applies on the Loot tab.
                const_cast<CurrencyData*>(currency)->LoadTextureToImage(ConsumableImage.Get(), 0.25f, nullptr);
            }
            // One item or none shows no count here, and two show x2. The Loot tab differs: there a
            // single item already shows x1.
            UIUtils::SetText(ConsumableAmount, amount <= 1 ? std::string() : kAmountPrefix + std::to_string(amount));
            UIUtils::SetText(val_Title, currency->CurrencyName());
            UIUtils::SetText(ItemDescription, ConsumableDescription(itemID));
            CityFeatureHooks::EnsureInstalled();
            const bool prematch = CityFeatureHooks::preMatchShown && CityFeatureHooks::preMatchShown();
            // At most one of the two flags is set. Normally a workshop comes first and the bag is
            // offered only without one; before a match the workshop is ruled out and only the bag
            // counts. With both available, a normal visit gives lab true and bag false, and before
            // a match lab false and bag true.
            getMoreLab = hasWeaponLab() && !prematch;
            getMoreBag = (prematch && hasWeaponBag()) || (!hasWeaponLab() && hasWeaponBag());
            UIUtils::SetShown(ButtonGetMore, getMoreLab || getMoreBag);
            // If the bag modal or hub that the button would open already exists, this stays false
            // and the check at the end clears the button shown just above, so the same screen
            // isn't opened on top of itself.
            anyButton = (getMoreBag && !ScreenExists<GrabBagModalScript>()) ||
                        (getMoreLab && !ScreenExists<CraftingHubScreen>());
        } else if (type == InventoryType::ResearchTokens) {
            SetMode(Mode::Square);
            UIUtils::SetShown(ButtonFind, !noFind);
            anyButton = !noFind;
        } else if (type == InventoryType::Loot) {
            SetMode(Mode::Square);
            UIUtils::SetShown(tpRoot, true);
            if (mGrabBag) {
                GrabBagData* row = mGrabBag->Data;
                // A missing row or field leaves that part of the modal as it was; the open button
                // is shown either way, since it needs only the bag.
                if (row && row->Curency && SquareImage) {
                    row->Curency->LoadTextureToImage(SquareImage.Get(), 0.25f, nullptr);
                }
                if (row && !row->DisplayName.empty()) {
                    UIUtils::SetText(val_Title, OrvCore::OrvLocalization::Get(row->DisplayName));
                }
                if (row && !row->Description.empty()) {
                    UIUtils::SetText(ItemDescription, OrvCore::OrvLocalization::Get(row->Description));
                }
                UIUtils::SetShown(SquareItemAmountRoot, false);
                UIUtils::SetShown(ButtonOpen, true);
                anyButton = true;
            } else {
                if (weaponData) {
                    // Replaces the Square mode set above. It has to come before the find button is
                    // shown below, because SetMode clears the buttons.
                    SetMode(Mode::Weapon);
                    PopulateWeaponGroup(*weaponData);
                } else {
                    if (SquareImage) {
                        const_cast<CurrencyData*>(currency)->LoadTextureToImage(SquareImage.Get(), 0.25f, nullptr);
                    }
                    UIUtils::SetText(val_Title, currency->CurrencyName());
                    UIUtils::SetText(ItemDescription, OrvCore::OrvLocalization::Get(currency->Description()));
                }
                // The starting point for the categories below: some add a button beside find, and
                // others clear everything again.
                UIUtils::SetShown(ButtonFind, !noFind);
                anyButton = !noFind;
                const CurrencyCategoryEnum category = currency->CurrencyCategory();
                // Categories are tested before the regeneration type, so a health pack that
                // refills over time gets its own timer source and description instead of the
                // general ones. The ID is accepted as well as the category.
                if (category == CurrencyCategoryEnum::HealthPack || itemID == "HealthPack") {
                    UIUtils::SetShown(ButtonConvertHealthPack, true);
                    UIUtils::SetText(ItemDescription, PopulateHealthPackDescription(currency->Description()));
                    StartRefillTimer(TimerMode::HealthPack);
                    anyButton = true;
                } else if (category == CurrencyCategoryEnum::FightCardToken) {
                    StartRefillTimer(TimerMode::FightTicket);
                    // Takes back the find button shown above. The timer isn't part of the button
                    // bar, so the countdown still appears.
                    ClearButtons();
                    anyButton = false;
                } else if (category == CurrencyCategoryEnum::CashContractToken) {
                    ClearButtons();
                    anyButton = false;
                } else if (category == CurrencyCategoryEnum::SkinShardToken) {
                    UIUtils::SetShown(ButtonGoRoster, true);
                    anyButton = true;
                } else if (category == CurrencyCategoryEnum::CharacterXPCurrency) {
                    // No button changes here; the flag makes OnTapFind list all currencies of this
                    // kind instead of just the tapped one. The ability tokens below work the same
                    // way.
                    isFindXPCurrency = true;
                } else if (category == CurrencyCategoryEnum::AbilityToken) {
                    isFindAbilityToken = true;
                } else if (currency->RegenerationType() != CurrencyRegenType::Delay) {
                    // Exactly one of three things fills the right-hand place: the gacha button,
                    // the store button or the unavailable sign. An event is tested first, so a bag
                    // token that an active event takes leads to the gacha.
                    if (isRedeemableForLoot(itemID)) {
                        UIUtils::SetShown(ButtonGoLoot, true);
                    } else if (isGrabbagToken(itemID)) {
                        UIUtils::SetShown(ButtonGoStore, true);
                    } else {
                        UIUtils::SetShown(UnavailableGO, true);
                    }
                    // True even when the find button is held back, so that the bar still shows
                    // whichever of the three was chosen.
                    anyButton = true;
                } else {
                    UIUtils::SetText(ItemDescription, OrvCore::OrvLocalization::Get(currency->Description()));
                    // Reads its maximum and interval from currency_, which was set before the tabs
                    // were told apart.
                    StartRefillTimer(TimerMode::Other);
                }
                UIUtils::SetText(SquareItemAmount, amount >= 1 ? kAmountPrefix + std::to_string(amount) : std::string());
                // Not final for items with a timer: TickRefillTimer hides the amount again if the
                // modal didn't open over the inventory list.
                UIUtils::SetShown(SquareItemAmountRoot, amount >= 1);
            }
        } else {
            SetMode(Mode::Square);
        }
        // The last word on the buttons. Those shown above sit under a bar that SetMode hid, so
        // they become visible only here, or are cleared with it when buttons are unwanted or none
        // applies.
        if (noButtons || !anyButton) {
            ClearButtons();
        } else {
            UIUtils::SetShown(ButtonBar, true);
        }
    } else {
        // An empty ID marks that there is no inventory item, and so no find reward is made below.
        itemID.clear();
        if (weaponData) {
            SetMode(Mode::Weapon);
            PopulateWeaponGroup(*weaponData);
            // The weapon cache button needs find to be allowed as well as buttons in general, so
            // it is missing during a match.
            if (!noFind && !noButtons) {
                UIUtils::SetShown(ButtonWeaponCache, true);
                UIUtils::SetShown(ButtonBar, true);
            }
        } else {
            SetMode(Mode::Poster);
            ShowPosterPicture(info);
        }
        if (info && info->KeyExists("inventoryTitle")) {
            UIUtils::SetText(val_Title, info->TryGet<std::string>("inventoryTitle"));
        }
        if (info && info->KeyExists("inventoryDesc")) {
            const std::string desc = info->TryGet<std::string>("inventoryDesc");
            // Only this one key is looked up and has its placeholders filled. Any other
            // description is shown exactly as given, so callers must pass text that is already
            // localised.
            UIUtils::SetText(ItemDescription,
                             desc == "!!CURRENCY_HEALTHPACK_DESC" ? PopulateHealthPackDescription(desc) : desc);
        }
        UIUtils::SetShown(tpRoot, false);
    }
    try {
        // An ID for which no reward entry can be made must not stop the modal from opening:
        // findReward stays null, and OnTapFind checks for that.
        findReward = itemID.empty() ? nullptr : std::make_shared<RewardEntry>(itemID, 1, 0);
    } catch (const std::exception&) {
        findReward = nullptr;
    }
    Engine::Journey::Log("inventory item " + itemID + " " + std::to_string(amount) + " " + ModeName(mode));
    // The base push is the one frame, and it keeps the screen's info and open state for Back().
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

namespace {

// The screens are still moving: a second screen change now would race the first.
bool ScreensBusy() {
    // Having no UIManager counts as busy, so the handlers that ask this can use the screens
    // afterwards without another check.
    return !UIManager::HasInstance() || UIManager::Instance()->isScreenBusy() ||
           UIManager::Instance()->HasUnprocesssedScreens();
}

// The section through the bottom menu, or the menu walk when the bottom menu is not there.
void OpenSection(MenuType menu) {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->OnClickButton(menu);
    } else if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
        // With neither a bottom menu nor deep links in place, the tap does nothing.
        links->StartMenuTransition(menu, true);
    }
}

} // namespace

void InventoryModalsScript::OnClickSuperstar() { OnClickRoster(); }

void InventoryModalsScript::OnClickRoster() {
    if (!ScreensBusy()) {
        OpenSection(MenuType::Roster);
    }
}

void InventoryModalsScript::OnClickWeaponChache() {
    StoreFeatureHooks::EnsureInstalled();
    if (StoreFeatureHooks::openWeaponCache) {
        StoreFeatureHooks::openWeaponCache();
    }
}

// Goes to the crafting hub or to the bag on offer, by the flags PushRoutine set. With neither flag
// it does nothing.
void InventoryModalsScript::OnClickGetMore() {
    if (getMoreLab) {
        // Popups are drawn above full screens, so a hub pushed over the modal would lie under it:
        // the modal goes first, and coming back from the hub returns to the list.
        Back();
        // After Back the code uses the city and its own locals but none of the modal's fields,
        // because the modal is already closing. Keep it that way when adding to this branch.
        OrvCore::JobHouse* house = LastWorkshop();
        CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
        // The workshop is looked up again at the tap. If it can't be found by then, the hub is
        // opened with an empty slot and an empty ID.
        const std::string slot = house && city ? city->city.GetSlotIDFromJobHouse(*house).value_or("") : std::string();
        CraftingHubScreen::OpenHub(slot, house ? house->UniqueID.value_or("") : std::string());
        return;
    }
    if (getMoreBag) {
        DeepLinkHooks::HandleOnDeepLinkRequested("quillfen://dat.Action.grabbag/" + MiscParams::GrabBagUpSell_Consumable(),
                                                   true);
    }
}

// For XP currencies and ability tokens this opens the find screen with the whole family listed;
// for other items it offers the stored reward alone.
void InventoryModalsScript::OnTapFind() {
    std::vector<std::string> ids;
    if (isFindXPCurrency) {
        ids = GantrekXPCurrencyValuesDataManager::Instance().GetAllCurrencyIDs();
    } else if (isFindAbilityToken) {
        // Builds AbilityUpgrade_Token_01 to AbilityUpgrade_Token_09. The zero is fixed text, so a
        // tenth token would come out as 010 and needs different padding.
        for (int i = 1; i <= 9; ++i) {
            ids.push_back("AbilityUpgrade_Token_0" + std::to_string(i));
        }
    }
    std::vector<std::shared_ptr<RewardEntry>> list;
    for (const std::string& id : ids) {
        // The try sits inside the loop so that one ID without an entry is logged and skipped while
        // the others are still listed.
        try {
            list.push_back(std::make_shared<RewardEntry>(id, 1, 0));
        } catch (const std::exception& error) {
            Engine::Debug::LogWarning("inventory: no find entry for " + id + ": " + error.what());
        }
    }
    // Reached for an item outside the two families, and also when none of a family's IDs gave an
    // entry; both fall back to the tapped item. Without that too, nothing opens.
    if (list.empty()) {
        if (findReward) {
            FindItemController::ShowUpsellAndFind(FindItemController::targetCurrency, findReward);
        }
        return;
    }
    if (!UIManager::HasInstance()) {
        return;
    }
    // Every item of the kind is listed, with the tapped one as the target.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FindItemController::targetCurrencyList, list);
    if (findReward) {
        info->Add(FindItemController::targetCurrency, findReward);
    }
    UIManager::Instance()->QueuePush(FindItemController::kShortName, info);
}

// Serves both the open button and the gacha button: a stored bag is opened, and anything else
// leads to the gacha section.
void InventoryModalsScript::OnClickLoot() {
    if (ScreensBusy()) {
        return;
    }
    if (mGrabBag) {
        InventoryOpenController::Instance().GrabBag(mGrabBag);
        return;
    }
    if (!BottomMenuController::HasInstance()) {
        // OpenSection finds no bottom menu either and takes the menu walk. The currency isn't
        // passed along on this route, so the section opens without a chosen event.
        OpenSection(MenuType::Gacha);
        return;
    }
    // The gacha section opens on the event that takes this currency.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Without a currency the key is left out and the gacha section gets no target.
    if (currency_) {
        info->Add("gotoCurrency", currency_->ID());
    }
    BottomMenuController::Instance()->OnClickButtonScreenInfo(MenuType::Gacha, info, "frontEnd_gacha_details");
}

// Opens the store under the same conditions as the gacha: not while screens are changing, and by
// the menu walk when there is no bottom menu. The info is empty, so no particular item is asked
// for.
void InventoryModalsScript::OnClickStore() {
    if (ScreensBusy()) {
        return;
    }
    if (!BottomMenuController::HasInstance()) {
        OpenSection(MenuType::Store);
        return;
    }
    BottomMenuController::Instance()->OnClickButtonScreenInfo(MenuType::Store, std::make_shared<UIScreen::ScreenInfo>(),
                                                              "frontEnd_store");
}
