/*
 * Runs the popup in which a racer's part is swapped, levelled up or promoted. It is a state
 * machine: taps lead to ChangeState, and Repopulate then redraws the popup around weaponItem, the
 * part on show. The choices (weaponToEquip, weaponsToConsume, weaponToEvoConsume) have to be
 * stored before the state changes, because the redraw reads them at once. Requests leave through
 * Sender(); on success the reply callbacks re-read the racer's part and refresh the hub's flyout.
 * The level bar runs apart from this: PopulateLevelUp sets targets and Update moves the bar
 * towards them frame by frame.
 */
#include "roster/parts/PartsPopupController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "characters/CharacterItem.h"
#include "city/CityUpsellPopup.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/ScaledBoostItem.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponUpgradeCost.h"
#include "roster/parts/CharacterPartsFlyout.h"
#include "roster/parts/PartsTileScript.h"
#include "roster/parts/PartsTileTemplate.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/WeaponMessages.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace {

using State = PartsPopupController::PartsPopupState;
using Layout = PartsTileScript::PartsTileLayout;

// A namespace-scope constant, so the lambda runs during static initialization and nothing has to
// call it. Handlers are filed under their string names; renaming a method here without its string,
// or the string without whatever refers to it, breaks the link with no compile error.
[[maybe_unused]] const bool registered = [] {
    using P = PartsPopupController;
    Engine::Methods::Register<P>("OnTapLeft", &P::OnTapLeft);
    Engine::Methods::Register<P>("OnTapRight", &P::OnTapRight);
    Engine::Methods::Register<P>("OnTapNavLevel", &P::OnTapNavLevel);
    Engine::Methods::Register<P>("OnTapNavEquip", &P::OnTapNavEquip);
    Engine::Methods::Register<P>("OnTapNavPromote", &P::OnTapNavPromote);
    Engine::Methods::Register<P>("OnTapFilter", &P::OnTapFilter);
    Engine::Methods::Register<P>("OnTapSort", &P::OnTapSort);
    Engine::Methods::Register<P>("OnTapSortDir", &P::OnTapSortDir);
    Engine::Methods::Register<P>("OnTapEquipConfirm", &P::OnTapEquipConfirm);
    Engine::Methods::Register<P>("OnTapEquipCancel", &P::OnTapEquipCancel);
    Engine::Methods::Register<P>("OnTapPromoteConfirm", &P::OnTapPromoteConfirm);
    Engine::Methods::Register<P>("OnTapPromoteCancel", &P::OnTapPromoteCancel);
    Engine::Methods::Register<P>("OnTapReturnFromNested", &P::OnTapReturnFromNested);
    Engine::Methods::Register<P>("OnTapEquipHelp", &P::OnTapEquipHelp);
    Engine::Methods::Register<P>("OnTapLevelUp", &P::OnTapLevelUp);
    Engine::Methods::Register<P>("OnTapLevelUpConfirm", &P::OnTapLevelUpConfirm);
    Engine::Methods::Register<P>("OnTapLevelUpCancel", &P::OnTapLevelUpCancel);
    return true;
}();

// Can be null, so the callers test it before reading parts, racers or amounts.
QFResourceData* Owned() {
    return Economy::Resources();
}

// Missing resources or an empty currency name count as 0 owned, so a price above 0 then reads as
// not affordable.
int Amount(const std::string& currency) {
    const QFResourceData* resources = Owned();
    return resources && !currency.empty() ? resources->GetCurrencyAmount(currency) : 0;
}

// The word serves three purposes: the popup title, the key given to OrvLocalization::Get, and the
// family in log lines. Changing one changes all of these.
const char* FamilyWord(WeaponType type) {
    switch (type) {
    case WeaponType::Engine:
        return "Engine";
    case WeaponType::Exhaust:
        return "Exhaust";
    case WeaponType::Wheels:
        return "Wheels";
    default:
        return "None";
    }
}

// The state's word in the journey's "part popup <state>" line.
const char* StateWord(State state) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a state added later. Some words differ from their enumerators: Evo is logged as "promote".
    switch (state) {
    case State::Level:
        return "level";
    case State::Equip:
        return "equip";
    case State::Evo:
        return "promote";
    case State::LevelUpConfirm:
        return "level_confirm";
    case State::EquipConfrim:
        return "equip_confirm";
    case State::EvoConfirm:
        return "promote_confirm";
    case State::None:
        break;
    }
    return "none";
}

// Gives None for a null part and for a part without a data row. Code that needs a slot number from
// the result clamps it to 0..2 first.
WeaponType TypeOf(const WeaponItem* part) {
    return part && part->Weapon ? part->Weapon->Family : WeaponType::None;
}

// Null means that no racer holds the part, or that the player's resources are not there yet.
std::shared_ptr<CharacterItem> HolderOf(const std::string& uid) {
    const QFResourceData* resources = Owned();
    return resources ? resources->GetCharacterWithWeapon(uid) : nullptr;
}

// The reply's data as the failure logs print it.
std::string Printed(const Engine::Json::Object* data) {
    // A reply without data becomes an empty string, so the callbacks take plain text and need not
    // know about the JSON object's lifetime.
    return data ? Engine::Json::Write(Engine::Json::Value(*data)) : std::string();
}

// Returns false without calling done when the session or the bus is missing. With both present,
// done is moved into the operation and gets the outcome together with the reply as text.
bool SendEquip(const std::string& characterId, const std::string& uid, int slot,
               PartsPopupController::Requests::Replied done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        return false;
    }
    auto op = Multiplayer::Multiplayer::WeaponEquip(
        *manager->session, characterId, uid, slot,
        [done = std::move(done)](bool success, const Engine::Json::Object* data) {
            done(success, Printed(data));
        });
    // The bus is told what to wait for before Execute sends the request, so the wait is in place
    // when the answer arrives. The predicate accepts the message whatever its text is.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::EQUIP_WEAPON, [](const std::string&) { return true; }, op);
    op->Execute();
    return true;
}

// Follows the same course as SendEquip, with the uids of the parts to merge into uid. On a false
// return done has not been called.
bool SendUpgrade(const std::string& uid, const std::vector<std::string>& consumed,
                 PartsPopupController::Requests::Replied done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        return false;
    }
    auto op = Multiplayer::Multiplayer::WeaponUpgrade(
        *manager->session, uid, consumed,
        [done = std::move(done)](bool success, const Engine::Json::Object* data) {
            done(success, Printed(data));
        });
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::UPGRADE_WEAPON, [](const std::string&) { return true; }, op);
    op->Execute();
    return true;
}

// The XP from level 1 to level.
int XpForLevel(int level) {
    // Level 1 is the starting point and costs nothing, so levels below 2 answer 0 without touching
    // the table. A missing table gives 0 too.
    return level < 2 || !WeaponLevelDataManager::HasInstance()
               ? 0
               : WeaponLevelDataManager::Instance().GetXPToReachLevel(level);
}

// 50 of 200 gives 0.25. A whole of 0, as for a level with no XP to a next one, gives 0 instead of
// dividing by zero. The result is not capped, so callers clamp where part can exceed whole.
float Ratio(float part, int whole) {
    return whole > 0 ? part / float(whole) : 0.0f;
}

// consumed is optional: no value means a promotion of the part alone, which differs from passing
// an empty list. It is handed on as it is, so the distinction reaches PromoteWeapon.
bool SendPromote(const std::string& uid, const std::optional<std::vector<std::string>>& consumed,
                 PartsPopupController::Requests::Replied done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        return false;
    }
    auto op = Multiplayer::Multiplayer::PromoteWeapon(
        *manager->session, uid, consumed,
        [done = std::move(done)](bool success, const Engine::Json::Object* data) {
            done(success, Printed(data));
        });
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::PROMOTE_WEAPON, [](const std::string&) { return true; }, op);
    op->Execute();
    return true;
}

} // namespace

// One set of senders for the whole process, built on first use. It is returned by mutable
// reference, so an entry can be replaced or emptied; the confirm handlers test their entry before
// calling it.
PartsPopupController::Requests& PartsPopupController::Sender() {
    static Requests requests{&SendEquip, &SendPromote, &SendUpgrade};
    return requests;
}

// Both fields are read before the base routine runs, because info is moved into it and cannot be
// read here afterwards. Without an info the popup keeps the racer and part it had.
Engine::Routine PartsPopupController::PushRoutine(InfoPtr info) {
    if (info) {
        racingCharacterItem = info->TryGet<std::shared_ptr<CharacterItem>>(info_Character);
        weaponItem = info->TryGet<std::shared_ptr<WeaponItem>>(info_Weapon);
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void PartsPopupController::PostPush() {
    PopupContentScreen::PostPush();
    // The popup opens on the inventory list. Passing true builds the tiles, which do not exist on
    // a first opening.
    ChangeState(State::Equip, true);
}

bool PartsPopupController::IsStockWeapon() const {
    return weaponItem && weaponItem->IsStockWeapon;
}

// The question goes to the player's resources without naming a racer, so a part on someone other
// than racingCharacterItem counts as equipped as well.
bool PartsPopupController::IsWeaponEquipped(const std::string& uid) {
    return HolderOf(uid) != nullptr;
}

// Records the old state, drops a stale merge selection and redraws. Calling it with the current
// state is allowed and acts as a refresh.
void PartsPopupController::ChangeState(PartsPopupState newState, bool repopulate) {
    prevState = currentState;
    currentState = newState;
    // The selection survives only the step from Level to its confirmation. Level to LevelUpConfirm
    // and back by cancelling keeps the chosen parts; Level to Equip, or Level to Level, empties
    // them. This comes before Repopulate because PopulateLevelUp prices whatever is still in the
    // map.
    if (prevState == State::Level && newState != State::LevelUpConfirm) {
        weaponsToConsume.clear();
    }
    Repopulate(repopulate);
}

// Redraws the popup in three steps: the header and details common to the states, then all panes
// off, then the current state's panes on. repopulateTiles decides only whether the tile lists are
// rebuilt; with false the tiles of the last listing stay. Without a part nothing is drawn, though
// ChangeState has already stored the new state.
void PartsPopupController::Repopulate(bool repopulateTiles) {
    if (!weaponItem) {
        return;
    }
    const WeaponData* row = weaponItem->Weapon;
    // A part without a data row shows its WeaponID in place of a name.
    UIUtils::SetText(partsNameText, row ? row->Name : weaponItem->WeaponID);
    const WeaponType type = TypeOf(weaponItem.get());
    if (popupFrame) {
        SetTitle(FamilyWord(type), false, titleWidth, true);
    }
    UIUtils::SetText(partTypeText, OrvCore::OrvLocalization::Get(FamilyWord(type)));
    if (const QFResourceData* resources = Owned()) {
        UIUtils::SetText(inventoryAmountText, std::to_string(resources->Weapons.size()) + "/" +
                                                  std::to_string(resources->WeaponInventorySpace));
    }
    // A stock part counts as equipped without a search for its holder.
    const bool equipped = IsStockWeapon() || IsWeaponEquipped(weaponItem->UniqueID);
    UIUtils::SetText(partStatusText, OrvCore::OrvLocalization::Get(equipped ? "!!PARTS_MANAGE_EQUIPPED"
                                                                            : "!!PARTS_MANAGE_INVENTORY"));
    if (equippedIconImage) {
        equippedIconImage->SetSprite(equipped ? equippedSprite : ownedSprite);
    }
    UIUtils::SetShown(ownedBG, !equipped);

    // The featured tile is made once and filled again on every refresh.
    const bool evoStates = currentState == State::Evo || currentState == State::EvoConfirm;
    const auto featured = evoStates ? Layout::Inventory_Evo_Featured : Layout::Inventory_Featured;
    if (currentPartTile) {
        currentPartTile->Populate(racingCharacterItem, weaponItem, type, featured);
    } else if (detailsTileNode) {
        currentPartTile.Reset(CreatePartTile(weaponItem, int(featured), detailsTileNode.Get()));
    }

    // Everything is switched off first, effects included, so each case below needs to show only
    // its own panes. An effect that should remain visible has to be switched on after the last
    // Repopulate, as OnEvoCallback does.
    for (const auto* pane : {&inventoryPaneObj, &levelUpGroupObj, &levelUpConfirmGroupObj, &promoteGroupObj,
                             &promoteConfirmGroupObj, &promoteMaxGroupObj, &promoteRequiredGroupObj,
                             &stockPartGroupObj, &navManagePartGroup, &equipConfirmPaneObj, &vfx_AfterUpgrade,
                             &vfx_StarEffect, &vfx_ReadyToUpgrade}) {
        UIUtils::SetShown(*pane, false);
    }
    UIUtils::SetShown(inventoryPromptText, false);
    UIUtils::SetShown(leftButtonObj, true);
    UIUtils::SetShown(rightButtonObj, true);
    RefreshPartSkill(weaponItem.get(), equippedSkillName, equippedSkillDesc);
    // Puts the stat line back to the part's current values before the switch. PopulateLevelUp and
    // ShowEquipStatPreview then draw their previews over that, so the order matters.
    RefreshPartStatLine();
    UIUtils::SetShown(noPartsGroupObj, false);
    PlayShowTween();
    if (popupFrame && popupFrame->buttonClose) {
        popupFrame->buttonClose->gameObject()->SetActive(currentState != State::EquipConfrim);
    }

    switch (currentState) {
    case State::Equip:
        SetPane(inventoryPaneObj, 485, 1);
        ScrollInventoryToTop();
        UIUtils::SetShown(equipConfirmPaneObj, false);
        UIUtils::SetShown(inventoryPromptText, true);
        UIUtils::SetText(inventoryPromptText,
                         OrvCore::OrvLocalization::Get("!!PARTS_INVENTORY_PROMPT_EQUIP"));
        if (repopulateTiles) {
            PopulateInventory(false);
        }
        // This can be decided here although the tiles appear over later frames, because
        // PopulateInventory fills both lists before it starts the routine.
        UIUtils::SetShown(noPartsGroupObj, partsToShow.empty() && unownedPartsToShow.empty());
        UIUtils::SetShown(filterButton, false);
        break;
    case State::Evo:
        UIUtils::SetShown(stockPartGroupObj, IsStockWeapon());
        // A stock part has no promotion list: the pane stays active at alpha 0 with the larger
        // height, and the stock notice shows instead.
        SetPane(promoteGroupObj, IsStockWeapon() ? 485 : 425, IsStockWeapon() ? 0 : 1);
        if (!IsStockWeapon()) {
            PopulateEvo(repopulateTiles);
        }
        break;
    case State::EquipConfrim:
        PopulateEquipConfirm();
        break;
    case State::EvoConfirm:
        PopulateEvoConfirm();
        break;
    case State::Level:
        UIUtils::SetShown(levelUpGroupObj, true);
        // The bar starts again from empty whenever the level pane is drawn. These resets must
        // precede PopulateLevelUp, which sets targetLevelsIncreased anew; for a selection kept
        // after a cancel, the bar then counts up to it again.
        tempLevelIncrease = 0;
        targetLevelsIncreased = 0;
        levelFillShown = 0;
        levelIncreaseFillShown = 0;
        ShowLevelBars();
        SetPane(inventoryPaneObj, 355, IsStockWeapon() ? 0 : 1);
        ScrollInventoryToTop();
        UIUtils::SetShown(stockPartGroupObj, IsStockWeapon());
        PopulateLevelUp();
        if (!IsStockWeapon()) {
            if (repopulateTiles) {
                PopulateInventory(true);
            }
            UIUtils::SetShown(noPartsGroupObj, partsToShow.empty() && unownedPartsToShow.empty());
        }
        UIUtils::SetShown(filterButton, true);
        break;
    case State::LevelUpConfirm:
        UIUtils::SetShown(navManagePartGroup, false);
        PopulateLevelConfirm();
        break;
    case State::None:
        break;
    }
    // Comes after the switch so that it overrides what the state set up. While a nested part is
    // open the slot arrows are hidden, since they would replace weaponItem while the parts beneath
    // it still wait in cachedWeaponItem.
    if (isNested) {
        UIUtils::SetShown(leftButtonObj, false);
        UIUtils::SetShown(rightButtonObj, false);
        UIUtils::SetShown(navManagePartGroup, currentState != State::LevelUpConfirm);
    }
}

void PartsPopupController::PlayShowTween() {
    // By state, in the order of the enumeration; the lists of a stock part are not shown.
    const bool stock = IsStockWeapon();
    const Engine::Ref<UITweenController>* byState[] = {stock ? nullptr : &showInventoryTween,
                                                       &showInventoryTween,
                                                       stock ? nullptr : &showPromoteTween,
                                                       &showLevelUpConfirmTween,
                                                       &showEquipConfirmTween,
                                                       &showPromoteConfirmTween};
    const auto index = std::size_t(currentState);
    // A state outside the table, or one whose entry is null, plays nothing. A negative state value
    // would turn into a very large index in the cast above and be turned away here as well.
    if (index < std::size(byState) && byState[index] && *byState[index]) {
        (*byState[index])->Play();
    }
}

// Activates the pane and sets its height, leaving its width as laid out. An alpha of 0 makes the
// pane invisible but keeps it active, which is how the lists are hidden for a stock part.
void PartsPopupController::SetPane(const Engine::Ref<Engine::GameObject>& pane, float height, float alpha) {
    if (!pane) {
        return;
    }
    pane->SetActive(true);
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(pane->transform())) {
        rect->SetSizeDelta({rect->sizeDelta().x, height});
    }
    // The opacity sits on a CanvasGroup so that it applies to the pane's children too; the
    // component is added on first use.
    pane->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(alpha);
}

// Leftover scrolling is stopped before the position is set, otherwise the view's momentum could
// carry the list away from the top again.
void PartsPopupController::ScrollInventoryToTop() {
    if (!inventoryScrollRect) {
        return;
    }
    // The grid hangs from the view's top edge: at 0 its first row is at the top, whatever its
    // height is now or becomes while the tiles are placed.
    inventoryScrollRect->StopMovement();
    if (Engine::RectTransform* content = inventoryScrollRect->content()) {
        content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    }
}

// Copies the animated values to the widgets. The numbers live in the popup, so the animation keeps
// its place even where a bar is absent.
void PartsPopupController::ShowLevelBars() {
    if (levelFill) {
        levelFill->fillPercent = levelFillShown;
    }
    if (levelIncreaseFill) {
        levelIncreaseFill->fillPercent = levelIncreaseFillShown;
    }
}

// Lists and sorts at once, then places the tiles over the following frames. everyType is true for
// the level pane, where parts of other families can be merged in as well.
void PartsPopupController::PopulateInventory(bool everyType) {
    GetPartsToShow(everyType);
    SortPartsToShow();
    // An earlier run may still be placing tiles. It is stopped first so that two runs do not fill
    // the same pooled tiles with different lists.
    StopRoutine("InventoryRoutine");
    StartRoutine(InventoryRoutine(), "InventoryRoutine");
}

// Used for the part on show and for the one in the details pane. A null part, or one without a
// skill, gets the no-skill text and an empty description, so nothing of the previous part stays on
// the labels.
void PartsPopupController::RefreshPartSkill(const WeaponItem* part,
                                            const Engine::Ref<Engine::TextLabel>& nameLabel,
                                            const Engine::Ref<Engine::TextLabel>& descLabel) {
    const RacingSkillsData* skill = part && part->Weapon ? part->Weapon->Skill : nullptr;
    UIUtils::SetText(nameLabel,
                     skill ? skill->FormatFullName() : OrvCore::OrvLocalization::Get("!!NO_SKILL"));
    UIUtils::SetText(descLabel, skill ? skill->FormatDescription() : std::string());
}

// Returns null when there is no parent or the template yields no tile. A null part is allowed and
// gives an unfilled tile, which is what the inventory pool asks for. layout is a PartsTileLayout
// passed as an int.
PartsTileScript* PartsPopupController::CreatePartTile(const std::shared_ptr<WeaponItem>& part, int layout,
                                                      Engine::Transform* parent) {
    if (!parent) {
        return nullptr;
    }
    PartsTileTemplate::Register();
    PartsTileScript* tile = PartsTileTemplate::Create(parent);
    if (!tile) {
        return nullptr;
    }
    tile->transform()->SetLocalPosition({0, 0, 0});
    // Set before Populate, so the tile already knows its popup while it is being filled.
    tile->partsPopupController.Reset(this);
    if (part) {
        tile->Populate(racingCharacterItem, part, TypeOf(part.get()), Layout(layout));
    }
    return tile;
}

void PartsPopupController::ReplaceTile(const Engine::Ref<Engine::Transform>& node,
                                       const std::shared_ptr<WeaponItem>& part, int layout) {
    if (!node) {
        return;
    }
    // The node is emptied first so that repeated redraws leave one tile in it rather than a pile.
    ScenicExtensions::DestroyAllChildren(node.Get());
    CreatePartTile(part, layout, node.Get());
}

// Finds the racer and the part again by id after a reply has changed the player's resources, then
// redraws with the lists rebuilt. The pointers held from before may refer to outdated objects,
// which is why the uid is passed instead of a part.
void PartsPopupController::Repopulate(const std::string& weaponUID) {
    if (const QFResourceData* resources = Owned(); resources && racingCharacterItem) {
        for (const auto& character : resources->Characters) {
            if (character && character->ID == racingCharacterItem->ID) {
                racingCharacterItem = character;
            }
        }
        std::shared_ptr<WeaponItem> found;
        // The racer's three slots are searched before the general inventory; the loop ends at the
        // first match. If neither place has the uid, the part on show stays as it was.
        for (int slot = 0; slot < 3 && !found; ++slot) {
            auto part = racingCharacterItem->GetEquippedWeapon(slot, false);
            if (part && part->UniqueID == weaponUID) {
                found = part;
            }
        }
        if (!found) {
            found = resources->GetWeapon(weaponUID);
        }
        if (found) {
            weaponItem = found;
        }
    }
    Repopulate(true);
}

// Fills partsToShow with owned parts and unownedPartsToShow with parts the player has yet to get.
// everyType widens the owned list only. Example: the family has the names Alpha, Beta and Gamma,
// and the player owns the shown Alpha and a second Alpha. The owned list gets the second Alpha,
// the unowned list Beta and Gamma.
void PartsPopupController::GetPartsToShow(bool everyType) {
    partsToShow.clear();
    unownedPartsToShow.clear();
    const WeaponType type = TypeOf(weaponItem.get());
    std::vector<WeaponData*> candidates;
    std::set<std::string> names;
    if (WeaponDataManager::HasInstance()) {
        for (WeaponData* row : WeaponDataManager::Instance().GetDatabase()) {
            // Looking at tier 1 rows alone, and at the first row of each name, lists a part once
            // instead of once per row that shares its name.
            if (row && row->Tier == 1 && row->Family == type && names.insert(row->NameKey()).second) {
                candidates.push_back(row);
            }
        }
    }
    std::set<std::string> ownedNames;
    if (const QFResourceData* resources = Owned()) {
        for (const auto& [uid, part] : resources->Weapons) {
            if (!part || part->IsStockWeapon || !part->Weapon || (!everyType && part->Weapon->Family != type)) {
                continue;
            }
            // A part in some racer's slot is offered too: it counts in the preview, but the merge
            // never consumes it.
            ownedNames.insert(part->Weapon->NameKey());
            // The part on show is left out, as it can be neither merged into itself nor swapped
            // for itself. Its name was recorded just above, so it does not turn up among the
            // unowned parts either.
            if (!weaponItem || part->UniqueID != weaponItem->UniqueID) {
                partsToShow.push_back(part);
            }
        }
    }
    for (WeaponData* row : candidates) {
        if (!ownedNames.count(row->NameKey())) {
            unownedPartsToShow.push_back(row);
        }
    }
}

void PartsPopupController::SortPartsToShow() {
    const auto sortType = PartsSortType(currentSortIndex % 3);
    // The pair compares its first number and uses the second for ties. By tier, a tier 2 part of
    // level 5 gives {2, 5} and ranks above a tier 1 part of level 30 with {1, 30}. A part without
    // a data row counts as 0 in tier and rarity.
    auto key = [sortType](const WeaponItem& part) {
        const int tier = part.Weapon ? part.Weapon->Tier : 0;
        const int rarity = part.Weapon ? part.Weapon->Rarity : 0;
        switch (sortType) {
        case PartsSortType::Tier:
            return std::pair{tier, part.Level()};
        case PartsSortType::Rarity:
            return std::pair{rarity, part.Level()};
        case PartsSortType::Level:
            break;
        }
        return std::pair{part.Level(), tier};
    };
    // The pointers are dereferenced without a test: GetPartsToShow has already skipped null parts.
    std::stable_sort(partsToShow.begin(), partsToShow.end(),
                     [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
    if (sortAscending) {
        std::reverse(partsToShow.begin(), partsToShow.end());
    }
    // Indexed by the sort type's number, so the order of the labels has to follow the
    // enumeration's.
    static const char* const labels[] = {"!!LEVEL", "!!RARITY", "!!TIER"};
    UIUtils::SetText(sortButtonText, OrvCore::OrvLocalization::Get(labels[int(sortType)]));
}

// The pool behind the inventory list: tiles are reused between listings and added one at a time at
// the end. Callers are expected to walk the indices upward from 0, since a new tile goes to the
// end of the pool whatever index was asked for.
PartsTileScript* PartsPopupController::GetOrCreateTile(std::size_t index) {
    if (index < partsInventoryTiles.size()) {
        Engine::GameObject* object = partsInventoryTiles[index].Get();
        return object ? object->GetComponent<PartsTileScript>() : nullptr;
    }
    PartsTileScript* tile = CreatePartTile(nullptr, 0, inventoryContentGrid.Get());
    if (!tile) {
        return nullptr;
    }
    // Hidden until InventoryRoutine has filled it, so no blank tile shows up in the grid.
    tile->gameObject()->SetActive(false);
    partsInventoryTiles.emplace_back(tile->gameObject());
    return tile;
}

// Places one tile per frame, which spreads the cost of a long list: 30 owned and 5 unowned parts
// take 35 frames. Input stays locked for that time.
Engine::Routine PartsPopupController::InventoryRoutine() {
    // The lock goes back however the routine ends, the screen closing included.
    struct Held {
        Held() { InputLock::Lock(); }
        ~Held() { InputLock::Unlock(); }
    } lock;
    // The lists are copied and the layout is settled at the start, because the members may change
    // between two frames while the loops below are suspended.
    const auto owned = partsToShow;
    const auto unowned = unownedPartsToShow;
    const auto layout = currentState == State::Level ? PartsTileScript::PartsTileLayout::Inventory
                                                     : PartsTileScript::PartsTileLayout::Inventory_Equip;
    // The pool may hold more tiles than the new list needs. Hiding them all first keeps leftovers
    // of a longer list from staying visible behind the last new tile.
    for (auto& tile : partsInventoryTiles) {
        UIUtils::SetShown(tile, false);
    }
    std::size_t index = 0;
    for (const auto& part : owned) {
        if (PartsTileScript* tile = GetOrCreateTile(index)) {
            tile->Populate(racingCharacterItem, part, TypeOf(part.get()), layout);
            tile->gameObject()->SetActive(true);
        }
        ++index;
        co_await Engine::NextFrame{};
    }
    for (WeaponData* row : unowned) {
        if (PartsTileScript* tile = GetOrCreateTile(index)) {
            tile->PopulateUnowned(racingCharacterItem, row);
            tile->gameObject()->SetActive(true);
        }
        ++index;
        co_await Engine::NextFrame{};
    }
}

// Lists the copies that can be consumed to promote the part on show: same family and name key, of
// its tier or lower, not the part itself and not in a racer's slot. Without a data row there is
// nothing to compare, so the result is empty.
std::vector<std::shared_ptr<WeaponItem>> PartsPopupController::PromoteCandidates() const {
    std::vector<std::shared_ptr<WeaponItem>> out;
    const QFResourceData* resources = Owned();
    if (!resources || !weaponItem || !weaponItem->Weapon) {
        return out;
    }
    const WeaponData& row = *weaponItem->Weapon;
    for (const auto& [uid, part] : resources->Weapons) {
        if (part && part->Weapon && part->UniqueID != weaponItem->UniqueID && part->Weapon->Family == row.Family &&
            part->Weapon->NameKey() == row.NameKey() && part->Weapon->Tier <= row.Tier &&
            !IsWeaponEquipped(part->UniqueID)) {
            out.push_back(part);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        // The greater-than puts the best copies first: {2, 10} comes before {2, 4}, and both
        // before {1, 30}.
        return std::pair{a->Weapon->Tier, a->Level()} > std::pair{b->Weapon->Tier, b->Level()};
    });
    return out;
}

bool PartsPopupController::CanAffordPromotion(const WeaponData& row) {
    // A row promoted with soft currency alone has no shard cost to read or to meet.
    const int shardCost = row.PromoteShardCost ? row.PromoteShardCost->second : 0;
    const int shards = row.PromoteShardCost ? Amount(row.PromoteShardCost->first) : 0;
    // Both prices must be met, and having exactly the price is enough. With 100 shards and 5000
    // soft currency asked, 100 and 5000 pass while 100 and 4999 fail. A row without a shard price
    // compares 0 with 0 and passes on that side.
    return shards >= shardCost && Amount("SoftCurrency") >= row.PromoteSoftCurrencyCost;
}

// Opens the details pane on the given part. An already equipped part gets neither the equip button
// nor the arrow. The fields are set before ChangeState because PopulateEquipConfirm reads them
// within that call.
void PartsPopupController::EquipSelectedPart(const std::shared_ptr<CharacterItem>&,
                                             const std::shared_ptr<WeaponItem>& part, bool isEquipped) {
    weaponToEquip = part;
    showingEquippedPartPanel = isEquipped;
    equipButtonShown = !isEquipped;
    ChangeState(State::EquipConfrim, true);
}

void PartsPopupController::SetSelectedPart(const std::shared_ptr<CharacterItem>&,
                                           const std::shared_ptr<WeaponItem>& part) {
    if (!part) {
        return;
    }
    // Works as a toggle. erase reports 1 if the part was chosen, which deselects it and skips the
    // rest; if it reports 0 the part is added, unless it is the one being levelled up.
    if (!weaponsToConsume.erase(part->UniqueID) && (!weaponItem || part->UniqueID != weaponItem->UniqueID)) {
        weaponsToConsume[part->UniqueID] = part;
    }
    // Only the price, the bar targets and the stat preview are worked out again. The tile list is
    // left alone, so a tap does not restart InventoryRoutine or scroll the list.
    PopulateLevelUp();
    if (weaponItem) {
        const int level = weaponItem->Level();
        Engine::Journey::Log("part popup preview " + weaponItem->UniqueID + " level " + std::to_string(level) +
                             "->" + std::to_string(level + targetLevelsIncreased) + " xp " +
                             std::to_string(weaponItem->Xp) + "+" +
                             std::to_string(weaponsToConsume.empty() ? 0 : SelectionXp()) +
                             " cost=SoftCurrency:" + std::to_string(partLevelUpCostSC));
    }
}

// Compares by uid, so another object standing for the same part gets the same answer.
bool PartsPopupController::IsSelectedForConsume(const WeaponItem& part) const {
    return weaponsToConsume.count(part.UniqueID) > 0;
}

// Takes a copy as the one to be consumed and asks for confirmation. The part on show is refused,
// since it cannot feed its own promotion.
void PartsPopupController::SetSelectedEvoPart(const std::shared_ptr<CharacterItem>&,
                                              const std::shared_ptr<WeaponItem>& part) {
    if (part && weaponItem && part->UniqueID != weaponItem->UniqueID) {
        weaponToEvoConsume = part;
        ChangeState(State::EvoConfirm, true);
    }
}

// Opens another part on top of the current one. The current part goes onto cachedWeaponItem, which
// OnTapReturnFromNested unwinds in reverse order. isNested has to be set before ChangeState, whose
// redraw hides the arrows by it.
void PartsPopupController::ShowNestedWeaponItem_Level(const std::shared_ptr<WeaponItem>& part) {
    isNested = true;
    cachedWeaponItem.push_back(weaponItem);
    weaponItem = part;
    ChangeState(State::Level, true);
}

void PartsPopupController::ShowNestedWeaponItem_Promote(const std::shared_ptr<WeaponItem>& part) {
    isNested = true;
    cachedWeaponItem.push_back(weaponItem);
    weaponItem = part;
    ChangeState(State::Evo, true);
}

void PartsPopupController::OnTapReturnFromNested() {
    if (cachedWeaponItem.empty()) {
        return;
    }
    // Tested before the pop, so a size of 1 means this return leads back to the first part. Going
    // from one part to a second and on to a third leaves two entries: the first return shows the
    // second part, still nested, and the next one shows the first part and ends the nesting.
    if (cachedWeaponItem.size() <= 1) {
        isNested = false;
    }
    weaponItem = cachedWeaponItem.back();
    cachedWeaponItem.pop_back();
    // The return goes to the promotion pane, whichever of the two nested views was open.
    ChangeState(State::Evo, true);
}

// Moves the popup to the racer's part in the neighbouring slot, wrapping at both ends.
void PartsPopupController::StepSlot(int delta) {
    // Stepping away closes an open details pane, whose part belonged to the slot being left. The
    // tiles need no rebuild here, as the Repopulate at the end does that.
    if (weaponToEquip) {
        ChangeState(State::Equip, false);
        weaponToEquip = nullptr;
    }
    // A part without a known family is brought into 0..2 as well, so the arithmetic below starts
    // from a real slot.
    const int from = std::clamp(int(TypeOf(weaponItem.get())), 0, 2);
    // The added 3 keeps the left side from going negative, because % in C++ keeps the sign. From
    // slot 0 a step of -1 gives (0 - 1 + 3) % 3 = 2, and from slot 2 a step of 1 gives 6 % 3 = 0.
    const int to = (from + delta + 3) % 3;
    Engine::Debug::LogWarning("PartsPopupController: New WeaponType: " + std::to_string(to) +
                              " :: " + FamilyWord(WeaponType(to)));
    if (racingCharacterItem) {
        weaponItem = racingCharacterItem->GetEquippedWeapon(to, true);
    }
    Repopulate(true);
}

void PartsPopupController::OnTapLeft() {
    StepSlot(-1);
}

void PartsPopupController::OnTapRight() {
    StepSlot(1);
}

void PartsPopupController::OnTapNavLevel() {
    ChangeState(State::Level, true);
    // Logged after the change, so the line names the state the popup has arrived in.
    Engine::Journey::Log(std::string("part popup ") + StateWord(currentState));
}

void PartsPopupController::OnTapNavEquip() {
    ChangeState(State::Equip, true);
    Engine::Journey::Log(std::string("part popup ") + StateWord(currentState));
}

void PartsPopupController::OnTapNavPromote() {
    ChangeState(State::Evo, true);
    Engine::Journey::Log(std::string("part popup ") + StateWord(currentState));
}

void PartsPopupController::OnTapFilter() {
    if (currentState != State::Level && currentState != State::Evo) {
        return;
    }
    currentFilterIndex = (currentFilterIndex + 1) % 4;
    // The filter restricts nothing yet: the listed tiles stay, the spare pooled ones stay hidden.
    if (inventoryPaneObj && inventoryPaneObj->activeSelf()) {
        const std::size_t listed = partsToShow.size() + unownedPartsToShow.size();
        for (std::size_t index = 0; index < partsInventoryTiles.size(); ++index) {
            UIUtils::SetShown(partsInventoryTiles[index], index < listed);
        }
    }
    static const char* const labels[] = {"!!FILTER", "!!ENGINE", "!!EXHAUST", "!!WHEELS"};
    UIUtils::SetText(filterButtonText, OrvCore::OrvLocalization::Get(labels[currentFilterIndex]));
}

void PartsPopupController::OnTapSort() {
    currentSortIndex = (currentSortIndex + 1) % 3;
    // The tiles have to be placed again in the new order; a redraw without the flag would change
    // neither the list nor the label.
    Repopulate(true);
}

void PartsPopupController::OnTapSortDir() {
    if (sortDirectionIcon) {
        Engine::Vector3 angles = sortDirectionIcon->localEulerAngles();
        angles.x += 180;
        sortDirectionIcon->SetLocalEulerAngles(angles);
    }
    sortAscending = !sortAscending;
    Repopulate(true);
}

void PartsPopupController::OnTapEquipHelp() {
    Engine::Debug::LogWarning("EQUIP HELP");
}

// Fills the details pane for weaponToEquip, with the promotion offer below it if its row can be
// promoted. A missing part or row leaves the name empty and hides the offer.
void PartsPopupController::PopulateEquipConfirm() {
    UIUtils::SetShown(equipConfirmPaneObj, true);
    UIUtils::SetShown(equipButton, equipButtonShown);
    UIUtils::SetShown(equipArrow, equipButtonShown);
    const WeaponData* row = weaponToEquip ? weaponToEquip->Weapon : nullptr;
    UIUtils::SetText(equipConfirmPartNameText, row ? row->Name : std::string());
    ReplaceTile(equipConfirmTileNode, weaponToEquip, int(Layout::Inventory_UpgradePopup));
    RefreshPartSkill(weaponToEquip.get(), skillName, skillDesc);
    // Draws over the stat line that Repopulate has just reset to the part on show, which is the
    // part the comparison is made against.
    ShowEquipStatPreview();
    const bool promotable = row && row->IsPromotable;
    UIUtils::SetShown(upgradeParent, promotable);
    // The test of promotable comes first, and it implies a row, so row is not dereferenced when it
    // is null.
    promoteEnabled = promotable && CanAffordPromotion(*row);
    if (!promotable) {
        return;
    }
    // A row promoted with soft currency alone has no shard cost: its meter reads full.
    const int shardCost = row->PromoteShardCost ? row->PromoteShardCost->second : 0;
    const int shards = row->PromoteShardCost ? Amount(row->PromoteShardCost->first) : 0;
    if (upgradeMeter) {
        upgradeMeter->Populate(shardCost, shards, false);
    }
    if (upgradeButton) {
        upgradeButton->UpdateButtonPrice("SoftCurrency", row->PromoteSoftCurrencyCost);
        upgradeButton->UpdateButtonInteractivity(promoteEnabled);
    }
}

// Shared by the promotion pane and its confirmation. It names the maximum level the part must
// reach, in white once it is there and in red before; without a data row the level reads 1.
void PartsPopupController::ShowRequirement() {
    const bool atMax = weaponItem && weaponItem->AtMaxLevel();
    const WeaponData* row = weaponItem ? weaponItem->Weapon : nullptr;
    UIUtils::SetShown(promoteRequiredGroupObj, true);
    if (promoteRequiredGroupImage) {
        promoteRequiredGroupImage->SetColor(atMax ? maxLevelColor : needLevelColor);
    }
    UIUtils::SetText(promoteLevelRequiredText,
                     std::string(atMax ? "<color=white>" : "<color=red>") +
                         Engine::Format(OrvCore::OrvLocalization::Get("!!PART_LEVEL"),
                                        std::to_string(row ? row->MaxLevel : 1)) +
                         "</color>");
}

// Shows the part at its maximum level, the requirement, and the copies that could be consumed.
// With repopulate false the copies' tiles stay, as after a cancelled confirmation.
void PartsPopupController::PopulateEvo(bool repopulate) {
    UIUtils::SetShown(promoteGroupObj, true);
    ShowRequirement();
    const WeaponData* row = weaponItem ? weaponItem->Weapon : nullptr;
    if (!row) {
        return;
    }
    // What the part becomes at its maximum level, beside the copies that can feed its promotion.
    auto preview = std::make_shared<WeaponItem>(row->ID(), float(row->MaxLevel), 0, false);
    ReplaceTile(promoteTileNode, preview, int(Layout::Inventory_Featured));
    UIUtils::SetText(promotePartNameText, row->Name);
    if (!repopulate || !promoteTilesScrollContent) {
        return;
    }
    ScenicExtensions::DestroyAllChildren(promoteTilesScrollContent.Get());
    for (const auto& copy : PromoteCandidates()) {
        if (PartsTileScript* tile =
                CreatePartTile(copy, int(Layout::Inventory_Evo), promoteTilesScrollContent.Get())) {
            // weaponItem can be dereferenced here: row was not null, and row is taken from
            // weaponItem.
            tile->DetectEvoConsumeState(*weaponItem);
        }
    }
}

void PartsPopupController::PopulateEvoConfirm() {
    UIUtils::SetShown(promoteConfirmGroupObj, true);
    const WeaponData* chosen = weaponToEvoConsume ? weaponToEvoConsume->Weapon : nullptr;
    UIUtils::SetText(promoteConfirmPartNameText, chosen ? chosen->Name : std::string());
    // The price is that of the part on show, which gets promoted, and not that of the chosen copy,
    // which is used up. The cost object is hidden when it is 0.
    const int cost = weaponItem && weaponItem->Weapon ? weaponItem->Weapon->PromoteSoftCurrencyCost : 0;
    UIUtils::SetShown(promoteConfirmCostObject, cost > 0);
    if (promoteConfirmCostButton) {
        promoteConfirmCostButton->UpdateButtonPrice("SoftCurrency", cost);
    }
    ReplaceTile(promoteConfirmTileNode, weaponToEvoConsume, int(Layout::Inventory_Evo_Featured));
    ShowRequirement();
    // Stepping to another slot from here would replace the part that the confirmation is about.
    UIUtils::SetShown(leftButtonObj, false);
    UIUtils::SetShown(rightButtonObj, false);
}

// Equips at once if no racer holds the part, and asks first if one does. Where no prompt can be
// shown the part is equipped without the question.
void PartsPopupController::OnTapEquipConfirm() {
    if (!weaponToEquip) {
        return;
    }
    if (IsWeaponEquipped(weaponToEquip->UniqueID) && OrvCore::SimplePopupController::HasInstance()) {
        // The prompt may be answered after the popup has gone, so the callback holds a Ref and
        // tests it before use instead of capturing this.
        Engine::Ref<PartsPopupController> self(this);
        OrvCore::SimplePopupController::Instance()->ShowPrompt(
            OrvCore::OrvLocalization::Get("!!ALREADY_EQUIPPED"),
            OrvCore::OrvLocalization::Get("!!ALREADY_EQUIPPED_PROMPT"),
            [self] {
                if (self) {
                    self->EquipFinal();
                }
            },
            [] {});
        return;
    }
    EquipFinal();
}

// Sends the equip request for weaponToEquip. It checks its preconditions again because the
// prompt's callback can reach it later, when the fields may have changed.
void PartsPopupController::EquipFinal() {
    if (!weaponToEquip || !racingCharacterItem || !weaponToEquip->Weapon || !Sender().equip) {
        return;
    }
    // The slot sent is the part's own family: the server files it there whatever the popup shows.
    const int slot = int(weaponToEquip->Weapon->Family);
    // Copied by value for the callback, since the reply can come after weaponToEquip and
    // racingCharacterItem have moved on to something else.
    const std::string uid = weaponToEquip->UniqueID;
    const std::string characterId = racingCharacterItem->ID;
    Engine::Ref<PartsPopupController> self(this);
    // The reply's event names the part, so it is preset before the request goes (the part
    // cache's preset is this popup's too: one body for both).
    WeaponCacheTabController::PresetWeaponEventParams(uid);
    Sender().equip(characterId, uid, slot,
                   [self, uid, characterId, slot](bool success, const std::string& reply) {
                       // The log line is written for a successful equip even if the popup is gone
                       // by then; the refresh below does need the popup.
                       if (success) {
                           Engine::Journey::Log("part equip " + uid + " " + characterId +
                                                " family=" + FamilyWord(WeaponType(slot)) +
                                                " slot_sent=" + std::to_string(slot));
                       }
                       if (self) {
                           self->OnEquipCallback(success, reply);
                       }
                   });
}

// On failure the popup stays as it is, so the player can try again. On success the equipped part
// becomes the one on show.
void PartsPopupController::OnEquipCallback(bool success, const std::string& reply) {
    if (!success) {
        Engine::Debug::LogError("EQUIP WEAPON FAILED\n" + reply);
        return;
    }
    ChangeState(State::Equip, false);
    if (weaponToEquip) {
        // Looks up racer and part by uid, because the objects held here may predate the change.
        // This call also rebuilds the lists, which is why ChangeState above did not.
        Repopulate(weaponToEquip->UniqueID);
    }
    // Follows Repopulate, which may have replaced racingCharacterItem; before it, the flyout could
    // be given the outdated racer.
    RefreshFlyout();
    RefreshCharacterModel();
}

void PartsPopupController::OnTapPromoteCancel() {
    // The copies on offer have not changed, so their tiles are kept.
    ChangeState(State::Evo, false);
    weaponToEvoConsume = nullptr;
}

// Serves two panes. It returns without a message if the choice is incomplete, the part cannot be
// promoted, or the price is not met.
void PartsPopupController::OnTapPromoteConfirm() {
    // From the copy's confirmation the shown part is promoted with that copy consumed; from the
    // details pane the part of the pane is promoted alone.
    std::shared_ptr<WeaponItem> part;
    // Left without a value for a promotion from the details pane, so that request names no list at
    // all. From the confirmation it holds exactly one uid.
    std::optional<std::vector<std::string>> consumed;
    if (currentState == State::EvoConfirm) {
        if (!weaponToEvoConsume || !weaponItem || weaponToEvoConsume->UniqueID == weaponItem->UniqueID) {
            return;
        }
        part = weaponItem;
        consumed = std::vector<std::string>{weaponToEvoConsume->UniqueID};
    } else {
        part = weaponToEquip;
    }
    // The price is checked again against the amounts owned now, instead of relying on
    // promoteEnabled from the time the pane was drawn.
    if (!part || !part->Weapon || !part->Weapon->IsPromotable || !CanAffordPromotion(*part->Weapon) ||
        !Sender().promote) {
        return;
    }
    // The uid and tier are noted before the request, because the reply retires the old part and
    // the callback still has to name it.
    const std::string oldUid = part->UniqueID;
    const int oldTier = part->Weapon->Tier;
    std::vector<std::string> consumedList = consumed.value_or(std::vector<std::string>{});
    Engine::Ref<PartsPopupController> self(this);
    WeaponCacheTabController::PresetWeaponEventParams(oldUid);
    Sender().promote(oldUid, consumed,
                     [self, oldUid, oldTier, consumedList](bool success, const std::string& reply) {
                         if (self) {
                             self->OnEvoCallback(success, oldUid, oldTier, consumedList, reply);
                         }
                     });
}

// Removes the old part and the consumed copies from the player's resources, then shows the
// promoted part in the details pane. A failure is logged and leaves everything in place.
void PartsPopupController::OnEvoCallback(bool success, const std::string& oldUid, int oldTier,
                                         const std::vector<std::string>& consumed, const std::string& reply) {
    if (!success) {
        Engine::Debug::LogError("UPGRADE WEAPON FAILED\n" + reply);
        return;
    }
    // Kept as a shared pointer of its own, so the part stays valid through the removals and
    // redraws below. It may be null, in which case the popup ends on the inventory list.
    const std::shared_ptr<WeaponItem> promoted = Economy::LastUpgradedWeapon;
    if (QFResourceData* resources = Owned()) {
        Economy::RetirePromotedWeapon(*resources, oldUid, consumed);
    }
    if (promoted) {
        Engine::Journey::Log("part promote " + oldUid + " -> " + promoted->UniqueID + " tier " +
                             std::to_string(oldTier) + "->" +
                             std::to_string(promoted->Weapon ? promoted->Weapon->Tier : oldTier));
    }
    // weaponItem may be the very part that was just retired, so it is taken again from the racer's
    // slot of the same family before anything is redrawn.
    if (racingCharacterItem) {
        const int type = std::clamp(int(TypeOf(weaponItem.get())), 0, 2);
        weaponItem = racingCharacterItem->GetEquippedWeapon(type, true);
    }
    // Two changes in a row: this one rebuilds the inventory without the retired parts, and the one
    // below opens the details of the promoted part over it.
    ChangeState(State::Equip, true);
    if (promoted) {
        // The equip button and arrow stay as the details pane last set them: a part promoted from an
        // inventory tile can still be equipped from here.
        weaponToEquip = promoted;
        ChangeState(State::EquipConfrim, true);
    }
    RefreshFlyout();
    // Comes after the last ChangeState because Repopulate hides this effect; shown earlier it
    // would be switched off again at once.
    if (showingEquippedPartPanel) {
        UIUtils::SetShown(vfx_AfterUpgrade, true);
    }
    if (PromoteTween) {
        PromoteTween->Play();
    }
}

// Does nothing when the hub screen is not there, so the popup can be used without it.
void PartsPopupController::RefreshFlyout() {
    if (!UIManager::HasInstance()) {
        return;
    }
    if (auto* hub = UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()) {
        if (hub->characterPartsFlyout && racingCharacterItem) {
            hub->characterPartsFlyout->Populate(racingCharacterItem);
        }
    }
}

// Called after an equip and not after a promotion or a level-up. As with the flyout, a missing hub
// is skipped.
void PartsPopupController::RefreshCharacterModel() {
    if (!UIManager::HasInstance()) {
        return;
    }
    if (auto* hub = UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()) {
        hub->LoadCharacterModel(false, false, false);
        hub->AllowModelFlash(false);
        hub->ShowPartEquipVFXOnModelLoad(true);
    }
}

// Gathers one level's XP and price. Without the table or the level's row the constructor returns
// early, and the remaining fields keep their defaults.
PartsPopupController::LevelUpData::LevelUpData(int level) : Level(level) {
    if (!WeaponLevelDataManager::HasInstance()) {
        return;
    }
    data = WeaponLevelDataManager::Instance().GetData(std::to_string(level), true);
    if (!data) {
        Engine::Debug::LogError("DATA ERROR -- db_WeaponLevels has no row " + std::to_string(level) +
                                "; the level-up preview prices its XP at 0");
        return;
    }
    // Counted from level 1, like WeaponItem's Xp in the sums below, while XpToNext is the width of
    // this level alone. With 200 XP to reach the level and 100 to the next, TotalXpToNext is 300.
    XpForThis = XpForLevel(level);
    XpToNext = data->XPToNextLevel;
    // Added as long long and capped at the largest int, so a huge table value cannot wrap to a
    // negative total.
    TotalXpToNext = int(std::min<long long>(static_cast<long long>(XpForThis) + XpToNext, 2147483647));
    CostPerXP = WeaponUpgradeCost::CostPerXP(level);
    TotalCostSC = static_cast<long long>(XpForThis) * CostPerXP;
}

// Both ends are included, so entry n describes level from + n. From 5 to 10 gives six entries,
// with level 7 at index 2. If from is above to, the result is empty.
std::vector<PartsPopupController::LevelUpData> PartsPopupController::LevelCurve(int from, int to) {
    std::vector<LevelUpData> curve;
    for (int level = from; level <= to; ++level) {
        curve.emplace_back(level);
    }
    return curve;
}

// Prices the XP a merge adds, at the rate of the level it falls in. Example for one level gained:
// 250 XP plus 80, the next level at 300, rates 2 and then 3. The rest of the old level costs 2 *
// (300 - 250) = 100, the 30 XP beyond it 3 * 30 = 90, together 190.
long long PartsPopupController::LevelUpCost(const std::vector<LevelUpData>& curve, int xp, int addedXp,
                                            int gained) {
    if (curve.empty()) {
        return 0;
    }
    const LevelUpData& cur = curve.front();
    // If the part stays in its level, one rate covers everything: 20 added XP at a rate of 2 cost
    // 40.
    if (gained <= 0) {
        return static_cast<long long>(addedXp) * cur.CostPerXP;
    }
    // The index is held to the last entry, so a gain beyond the end of the curve is priced at its
    // highest level instead of reading past it.
    const LevelUpData& tgt = curve[std::min<std::size_t>(std::size_t(gained), curve.size() - 1)];
    const long long over = static_cast<long long>(xp) + addedXp - tgt.XpForThis;
    long long cost = static_cast<long long>(cur.CostPerXP) * (static_cast<long long>(cur.TotalXpToNext) - xp) +
                     static_cast<long long>(tgt.CostPerXP) * over;
    for (std::size_t between = 1; between < std::size_t(gained) && between < curve.size(); ++between) {
        cost += curve[between].TotalCostSC;
    }
    return cost;
}

// Collects plain pointers for ConsumedXp; weaponsToConsume still owns the parts while the call
// runs. The part being levelled is passed along as the target.
int PartsPopupController::SelectionXp() const {
    if (!weaponItem) {
        return 0;
    }
    std::vector<const WeaponItem*> parts;
    for (const auto& [uid, part] : weaponsToConsume) {
        parts.push_back(part.get());
    }
    return WeaponUpgradeCost::ConsumedXp(parts, *weaponItem);
}

// Despite the name the result is the level reached and not the number of levels gained. A level 5
// part that gets to 8 yields 8. PopulateLevelUp subtracts the current level to get 3, while the
// confirmation texts show the 8 directly.
int PartsPopupController::GetLevelsIncreased() const {
    return weaponItem ? WeaponUpgradeCost::LevelReached(*weaponItem, SelectionXp()) : 0;
}

// Works out what the current selection would do: levels gained, bar targets, price and stat
// preview. It only sets targets; UpdateLevelBar moves the bar. SetSelectedPart calls it after
// every accepted tap, and Repopulate when the level pane is drawn.
void PartsPopupController::PopulateLevelUp() {
    if (!weaponItem || !weaponItem->Weapon) {
        return;
    }
    // A part at its maximum has nothing left to buy, so the targets and the price are cleared and
    // the controls hidden. The cap text is kept from stock parts, which have a notice of their
    // own.
    if (weaponItem->AtMaxLevel()) {
        currentFillAmount = 1;
        finalFillAmount = 0;
        targetLevelsIncreased = 0;
        partLevelUpCostSC = 0;
        UIUtils::SetShown(levelControlsGroup, false);
        UIUtils::SetShown(levelCapText, !IsStockWeapon());
        return;
    }
    UIUtils::SetShown(inventoryPromptText, true);
    UIUtils::SetText(inventoryPromptText, OrvCore::OrvLocalization::Get("!!PARTS_INVENTORY_PROMPT_LEVEL"));
    UIUtils::SetShown(levelControlsGroup, true);
    UIUtils::SetShown(levelCapText, false);
    const int level = weaponItem->Level();
    const int added = weaponsToConsume.empty() ? 0 : SelectionXp();
    // An empty selection is taken as 0 without asking, and a reached level below the current one
    // does not count as a loss.
    const int gained = weaponsToConsume.empty() ? 0 : std::max(0, GetLevelsIncreased() - level);
    targetLevelsIncreased = gained;
    const int xp = weaponItem->Xp;
    // The upper end is at least the current level, so the curve has at least one entry and front()
    // below is valid even if the row's MaxLevel is lower.
    const std::vector<LevelUpData> curve = LevelCurve(level, std::max(level, weaponItem->Weapon->MaxLevel));
    const LevelUpData& cur = curve.front();
    // The entry of the level reached. With nothing gained it is the same as cur.
    const LevelUpData& tgt = curve[std::min<std::size_t>(std::size_t(gained), curve.size() - 1)];
    const float inLevel = float(xp - cur.XpForThis);
    if (gained == 0) {
        // Example: the level starts at 200 XP and is 100 wide, the part has 230 and 40 are added.
        // The base fill is 30 / 100 = 0.3 and the increase fill ends at 70 / 100 = 0.7.
        currentFillAmount = Ratio(inLevel, tgt.XpToNext);
        finalFillAmount = std::clamp(Ratio(inLevel + float(added), tgt.XpToNext), 0.0f, 1.0f);
    } else {
        const long long over = static_cast<long long>(xp) + added - tgt.XpForThis;
        // Landing exactly on a level's threshold shows a full bar; the plain ratio would give 0
        // and look as if nothing had been added.
        if (over == 0) {
            finalFillAmount = 1;
            currentFillAmount = gained == 1 ? Ratio(inLevel, tgt.XpToNext) : 0.0f;
        } else {
            // Example: the level reached starts at 300 XP and is 150 wide. With 230 XP plus 100,
            // over is 30 and the fill 0.2. The base fill drops to 0 because the old progress
            // belongs to a level left behind.
            finalFillAmount = std::clamp(Ratio(float(over), tgt.XpToNext), 0.0f, 1.0f);
            currentFillAmount = 0;
        }
    }
    // The price is summed as long long and clamped before it becomes an int, so a very large
    // selection cannot wrap around to a small or negative price.
    partLevelUpCostSC = int(std::clamp<long long>(LevelUpCost(curve, xp, added, gained), 0, 2147483647));
    // Needs targetLevelsIncreased from above: the stat preview is drawn for the current level plus
    // that number.
    ShowPartStatPreview();
    for (const auto* button : {&levelUpCostButton, &levelUpConfirmCostButton}) {
        if (*button) {
            (*button)->UpdateButtonPrice("SoftCurrency", partLevelUpCostSC, true, true);
        }
    }
}

// Moves the bar one frame towards the targets. For a gain of 2 it fills, empties and counts 1,
// fills, empties and counts 2, then runs to finalFillAmount. tempLevelIncrease is the number of
// levels passed so far.
void PartsPopupController::UpdateLevelBar(float deltaTime) {
    if (!weaponItem) {
        return;
    }
    if (weaponItem->AtMaxLevel()) {
        levelFillShown = 1;
        levelIncreaseFillShown = 0;
    } else {
        const float step = deltaTime * levelBarFillSpeed;
        if (tempLevelIncrease < targetLevelsIncreased) {
            levelIncreaseFillShown = std::min(1.0f, levelIncreaseFillShown + step);
            if (levelIncreaseFillShown >= 1.0f) {
                levelIncreaseFillShown = 0;
                ++tempLevelIncrease;
            }
        } else if (tempLevelIncrease > targetLevelsIncreased) {
            // The selection has shrunk, so the bar runs backwards: it drains to 0, starts again
            // from full and counts one level fewer.
            levelIncreaseFillShown = std::max(0.0f, levelIncreaseFillShown - step);
            if (levelIncreaseFillShown <= 0.0f) {
                levelIncreaseFillShown = 1;
                --tempLevelIncrease;
            }
        } else {
            // Within one step of the target the bar takes the exact value; otherwise it would
            // swing around it. With a step of 0.1, 0.65 on the way to 0.7 becomes 0.7. The base
            // fill changes only here, once the level count has caught up.
            const float gap = finalFillAmount - levelIncreaseFillShown;
            levelIncreaseFillShown =
                std::abs(gap) <= step ? finalFillAmount : levelIncreaseFillShown + (gap > 0 ? step : -step);
            levelFillShown = currentFillAmount;
        }
    }
    ShowLevelBars();
    UIUtils::SetText(levelIncreaseText, LevelText());
}

// Uses the animated count, so the number rises together with the bar: a level 5 part gaining 2
// reads 5, then 5 + 1, then 5 + 2. When the selection is emptied the addition goes at once, even
// while the bar is still running back.
std::string PartsPopupController::LevelText() const {
    std::string text =
        OrvCore::OrvLocalization::Get("!!LVL") + " " + std::to_string(weaponItem ? weaponItem->Level() : 0);
    if (targetLevelsIncreased > 0 && tempLevelIncrease != 0) {
        text += " + " + std::to_string(tempLevelIncrease);
    }
    return text;
}

void PartsPopupController::Update() {
    // Not tied to the level pane: the values keep moving in the other states too.
    UpdateLevelBar(Engine::Time::deltaTime());
}

void PartsPopupController::OnTapLevelUp() {
    if (!weaponsToConsume.empty()) {
        ChangeState(State::LevelUpConfirm, true);
        return;
    }
    // Nothing chosen yet: a hint at the button instead, as wide as its text needs.
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(
            levelUpButton ? levelUpButton.Get() : gameObject(), levelToolTipConfig,
            OrvCore::OrvLocalization::Get("!!PARTS_LEVELUP_PROMPT"), std::numeric_limits<float>::max());
    }
}

// Fills the confirmation with the parts about to be merged and the level before and after. The
// arrows are hidden because another slot's part would not match the selection.
void PartsPopupController::PopulateLevelConfirm() {
    UIUtils::SetShown(leftButtonObj, false);
    UIUtils::SetShown(rightButtonObj, false);
    UIUtils::SetShown(levelUpConfirmGroupObj, true);
    for (const auto& tile : confirmLevelUpTiles) {
        if (tile) {
            // Detached before it is destroyed, so the grid no longer lays out the old tile next to
            // the new ones even if the destruction takes effect later.
            tile->transform()->SetParent(nullptr);
            Engine::Object::Destroy(tile.Get());
        }
    }
    confirmLevelUpTiles.clear();
    for (const auto& [uid, part] : weaponsToConsume) {
        if (PartsTileScript* tile =
                CreatePartTile(part, int(Layout::Inventory_Consume), levelUpConfirmPartsGrid.Get())) {
            confirmLevelUpTiles.emplace_back(tile->gameObject());
        }
    }
    // weaponItem needs no test here, as Repopulate has returned already if it is null.
    UIUtils::SetText(levelUpConfirmCurrLevelText,
                     OrvCore::OrvLocalization::Get("!!LVL") + " " + std::to_string(weaponItem->Level()));
    UIUtils::SetText(levelUpConfirmNewLevelText, std::to_string(GetLevelsIncreased()));
}

void PartsPopupController::OnTapLevelUpCancel() {
    // The chosen parts remain chosen, because ChangeState clears them only when leaving Level.
    // PopulateLevelUp then prices them again.
    ChangeState(State::Level, true);
}

// Checks the money first, then leaves out parts held in a slot, then sends the merge.
void PartsPopupController::OnTapLevelUpConfirm() {
    if (weaponsToConsume.empty() || !weaponItem || !Sender().upgrade) {
        return;
    }
    Engine::Ref<PartsPopupController> self(this);
    // If the player is short, the upsell popup is raised with this method as its continuation. The
    // whole method runs again then, so the amount and the selection are checked anew.
    if (Amount("SoftCurrency") < partLevelUpCostSC) {
        CityUpsellPopup::RaiseUpsellPopup("SoftCurrency", partLevelUpCostSC, [self] {
            if (self) {
                self->OnTapLevelUpConfirm();
            }
        });
        return;
    }
    std::vector<std::string> consumed;
    // The holders are looked up at the moment of sending, so a part equipped since it was chosen
    // is left out as well.
    for (const auto& [uid, part] : weaponsToConsume) {
        if (!IsWeaponEquipped(uid)) {
            consumed.push_back(uid);
        }
    }
    // Parts held in a slot are never consumed, and the server refuses an empty merge: tell the
    // player why nothing happens and return to the inventory so other parts can be chosen.
    if (consumed.empty()) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowNotice(
                OrvCore::OrvLocalization::Get("!!PARTS_LEVELUP_ALL_EQUIPPED"), kHeldPartsNoticeSeconds);
        }
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        Engine::Journey::Log("part popup level-up refused: every chosen part is equipped");
        ChangeState(State::Level, true);
        return;
    }
    const std::string uid = weaponItem->UniqueID;
    const int oldLevel = weaponItem->Level();
    const int oldXp = weaponItem->Xp;
    const int cost = partLevelUpCostSC;
    // Both texts are set before the request: the level reached is computed from the selection,
    // which the reply's callback empties, and from the part's present XP.
    UIUtils::SetText(oldLevelPresentationText, std::to_string(oldLevel));
    UIUtils::SetText(newLevelPresentationText, std::to_string(GetLevelsIncreased()));
    WeaponCacheTabController::PresetWeaponEventParams(uid);
    Sender().upgrade(uid, consumed,
                     [self, uid, oldLevel, oldXp, cost, consumed](bool success, const std::string& reply) {
                         if (self) {
                             self->OnLevelUpCallback(success, uid, oldLevel, oldXp, cost, consumed, reply);
                         }
                     });
}

// Takes the old values as arguments because the part may already carry the new ones by now. On
// failure the selection is kept and the popup stays on the confirmation.
void PartsPopupController::OnLevelUpCallback(bool success, const std::string& uid, int oldLevel, int oldXp, int cost,
                                             const std::vector<std::string>& consumed, const std::string& reply) {
    if (!success) {
        Engine::Debug::LogError("UPGRADE WEAPON FAILED\n" + reply);
        return;
    }
    QFResourceData* resources = Owned();
    // The used parts leave the player's resources before the list is rebuilt, so they are not
    // offered again.
    if (resources) {
        Economy::RemoveConsumedWeapons(*resources, consumed);
    }
    weaponsToConsume.clear();
    const std::shared_ptr<WeaponItem> upgraded = resources ? resources->GetWeapon(uid) : nullptr;
    // If the resources do not return the part by its uid, the log falls back to the part on show.
    const WeaponItem* now = upgraded ? upgraded.get() : weaponItem.get();
    Engine::Journey::Log("part upgrade " + uid + " level " + std::to_string(oldLevel) + "->" +
                         std::to_string(now ? now->Level() : oldLevel) + " xp " + std::to_string(oldXp) + "->" +
                         std::to_string(now ? now->Xp : oldXp) + " cost=SoftCurrency:" + std::to_string(cost) +
                         " consumed=" + std::to_string(consumed.size()));
    // The popup shows the upgraded part once the level-up animation has run.
    UITweenController::PlayThen(LevelUpTween.Get(), this, [this] { RefreshLevelUpAfterTween(); });
}

// Changes the state without rebuilding, then lets Repopulate fetch the upgraded part by uid and
// rebuild the list once.
void PartsPopupController::RefreshLevelUpAfterTween() {
    const std::string uid = weaponItem ? weaponItem->UniqueID : std::string();
    ChangeState(State::Level, false);
    Repopulate(uid);
    RefreshFlyout();
    // Played last, since Repopulate decides whether the stat line is visible at all and sets it to
    // the new level's values.
    if (partStatLine && partStatLine->gameObject()->activeSelf()) {
        partStatLine->PlayLevelUpTween();
    }
}

// Returns the line to the part as it is now. Clearing partStatPreviewShown lets the next preview
// play its opening tween again. A part without a stat for the line hides it.
void PartsPopupController::RefreshPartStatLine() {
    partStatPreviewShown = false;
    if (!partStatLine) {
        return;
    }
    if (partStatLine->increaseArrowObject) {
        partStatLine->increaseArrowObject->SetActive(false);
    }
    const CharacterStatsData* stat = weaponItem ? GameplayStatsDisplayScript::PartLineStat(*weaponItem) : nullptr;
    partStatLine->gameObject()->SetActive(stat != nullptr);
    if (stat) {
        partStatLine->PopulateWeapon(*stat, *weaponItem);
        // Passing the current level makes both bars equal, so no increase shows.
        ShowPartStatBars(weaponItem->Level());
    }
}

// Sets two fills, the value now and the value at previewLevel. Example: a boost of 20 at the
// highest level, 8 now and 12 in the preview gives 0.4 and 0.6.
void PartsPopupController::ShowPartStatBars(int previewLevel) {
    const std::shared_ptr<ScaledBoostItem> scaled = weaponItem ? weaponItem->ScaledBoost() : nullptr;
    if (!partStatLine || !scaled || !scaled->Data() || !weaponItem->Weapon) {
        return;
    }
    // Both bars measure against what the boost gives at the part's highest level.
    const float top = scaled->GetScaledBoostValueAtLevel(weaponItem->Weapon->MaxLevel);
    // A top value of 0 or less gives empty bars instead of a division by zero, and the clamp keeps
    // a value above the top at a full bar.
    const auto share = [top](float value) { return top > 0 ? std::clamp(value / top, 0.0f, 1.0f) : 0.0f; };
    partStatLine->setFill(share(scaled->GetScaledBoostValueAtLevel(weaponItem->Level())),
                          share(scaled->GetScaledBoostValueAtLevel(previewLevel)));
}

// Shows the stat change the selected merge would bring. Leaves the line alone if it is hidden or
// the part has no boost data.
void PartsPopupController::ShowPartStatPreview() {
    if (!partStatLine || !weaponItem || !partStatLine->gameObject()->activeSelf()) {
        return;
    }
    const CharacterStatsData* stat = GameplayStatsDisplayScript::PartLineStat(*weaponItem);
    const std::shared_ptr<ScaledBoostItem> scaled = weaponItem->ScaledBoost();
    if (!stat || !scaled || !scaled->Data()) {
        return;
    }
    // The selection no longer gains a level. The line is restored only if a preview had been
    // drawn, so other taps do not redraw it.
    if (targetLevelsIncreased <= 0) {
        if (partStatPreviewShown) {
            RefreshPartStatLine();
        }
        return;
    }
    BuffData now(*scaled);
    partStatLine->PopulateWeaponStats(*stat, now);
    float next = scaled->GetScaledBoostValueAtLevel(weaponItem->Level() + targetLevelsIncreased);
    // The change reads in the line's own units: a percentage line shows hundredths.
    if (now.ParamType != BuffData::BuffParamType::Absolute) {
        // Both values are scaled together so that their difference stays right: 0.05 and 0.08
        // become 5 and 8, a change of 3.
        now.Value *= 100;
        next *= 100;
    }
    partStatLine->ShowWeaponStatDelta(now, next);
    ShowPartStatBars(weaponItem->Level() + targetLevelsIncreased);
    // The tween plays when a preview first appears. Further taps on parts update the numbers
    // without starting it again.
    if (!partStatPreviewShown) {
        partStatPreviewShown = true;
        partStatLine->PlayNewStatTween();
    }
}

// Compares weaponToEquip with the part on show. Nothing changes on the line when the chosen part
// has no stat or boost data.
void PartsPopupController::ShowEquipStatPreview() {
    if (!partStatLine || !weaponToEquip) {
        return;
    }
    const CharacterStatsData* gained = GameplayStatsDisplayScript::PartLineStat(*weaponToEquip);
    const std::shared_ptr<ScaledBoostItem> incoming = weaponToEquip->ScaledBoost();
    if (!gained || !incoming || !incoming->Data()) {
        return;
    }
    const CharacterStatsData* kept =
        weaponItem ? GameplayStatsDisplayScript::PartLineStat(*weaponItem) : nullptr;
    const std::shared_ptr<ScaledBoostItem> current = weaponItem ? weaponItem->ScaledBoost() : nullptr;
    // Repopulate hides the line if the part on show has no stat for it, while the chosen part does
    // have one, so it is switched on again here.
    partStatLine->gameObject()->SetActive(true);
    // A difference in numbers makes sense only within one stat. If the two parts feed different
    // stats, or the current one has no boost data, the line shows the chosen part's stat as an
    // addition.
    if (kept != gained || !current || !current->Data()) {
        partStatLine->ShowWeaponStatAdd();
    } else {
        BuffData now(*current);
        partStatLine->PopulateWeaponStats(*kept, now);
        float next = BuffData(*incoming).Value;
        // As in the level preview, a percentage line compares hundredths.
        if (now.ParamType != BuffData::BuffParamType::Absolute) {
            now.Value *= 100;
            next *= 100;
        }
        partStatLine->ShowWeaponStatDelta(now, next);
    }
    partStatLine->PlayNewStatTween();
}

void PartsPopupController::OnTapEquipCancel() {
    // The inventory tiles are unchanged, so they are kept. Clearing the choice afterwards also
    // stops the next slot step from treating a details pane as open.
    ChangeState(State::Equip, false);
    weaponToEquip = nullptr;
}
