/*
 * Runs the gear panel of the superstar hub: the slot views of the racer's displayed tier, the
 * buttons beneath them and the server requests behind them. Populate picks the tier's row and
 * fills one view per slot; each view reads its own state, and those states decide which buttons
 * show. A tap on a slot pushes the equip popup, while equip-all either sends one request or opens
 * its own popup. Replies come back through RefreshOnCallback, which refills the panel the hub
 * holds. gearLevelOnLastFocus holds the tier on show, and OnFocus compares it with the racer's
 * tier to start the upgrade sequence.
 */
#include "roster/gear/RosterSuperstarGearController.h"

#include <algorithm>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/gearslots/RecipeDataManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/gear/GearEquipAllController.h"
#include "roster/gear/GearEquipController.h"
#include "roster/gear/GearLayouts.h"
#include "roster/gear/GearLevelUpController.h"
#include "roster/gear/GearRead.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/WeaponMessages.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

// Runs during static initialisation. A button bound by one of these names finds its method here,
// so a renamed method must keep its string or change it wherever the name is bound.
[[maybe_unused]] const bool registered = [] {
    using P = RosterSuperstarGearController;
    Engine::Methods::Register<P>("OnTapUpgrade", &P::OnTapUpgrade);
    Engine::Methods::Register<P>("OnTapUpgradeAll", &P::OnTapUpgradeAll);
    Engine::Methods::Register<P>("OnTapGearOffer", &P::OnTapGearOffer);
    Engine::Methods::Register<P>("OnTapGearStore", &P::OnTapGearStore);
    Engine::Methods::Register<RosterSuperstarGearSlotController>("OnTap", &RosterSuperstarGearSlotController::OnTap);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Only the first occurrence is replaced; text without it comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (const auto at = text.find(what); at != std::string::npos) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Takes the level as text because the top tier adds a word in brackets after the number.
std::string TierText(const std::string& level) {
    return Replace(Loc("!!BTN_GEAR_LEVEL_UP"), "<level>", level);
}

bool GearMenuUnlocked() {
    return BottomMenuController::IsMenuUnlocked(MenuType::Gear);
}

// Empty for a null character and for one without a Form, so two characters without a Form compare
// as the same group.
std::string GroupOf(const CharacterItem* character) {
    return character && character->Form ? character->Form->GroupID() : std::string();
}

// Sends op and blocks the UI until its message; the block ends with the message whatever it says.
bool Send(OrvCore::KQMPMessageType message,
          const std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&, OrvCore::MessageCallback)>& make,
          RosterSuperstarGearController::Requests::Done done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    // False means nothing was sent and done will not be called, so a caller that has locked
    // something must release it itself.
    if (!manager || !manager->session || !bus) {
        return false;
    }
    const std::string type = OrvCore::MessageTypeText(message);
    // The message type is captured by value because the reply comes after this function has
    // returned. done gets 0 on success and otherwise the last error code recorded for that type.
    auto op = make(*manager->session, [done = std::move(done), type](bool success, const Engine::Json::Object*) {
        if (done) {
            done(success, success ? 0 : RosterSuperstarGearController::LastErrorCode(type));
        }
    });
    // The block goes up before Execute starts the request, so the reply can't come ahead of it.
    bus->BlockTillMessage(message, nullptr, op);
    op->Execute();
    return true;
}

RosterSuperstarGearController::Requests MakeServerRequests() {
    using M = Multiplayer::Multiplayer;
    using T = OrvCore::KQMPMessageType;
    RosterSuperstarGearController::Requests r;
    // The inner lambdas capture by reference, which holds because Send calls them before it
    // returns; only done has to outlive the call, and it is moved along.
    r.equip = [](const std::string& id, int slot, RosterSuperstarGearController::Requests::Done done) {
        return Send(
            T::GEAR_EQUIP,
            [&](ServerSession& s, OrvCore::MessageCallback cb) { return M::GantrekGearEquip(s, id, slot, cb); },
            std::move(done));
    };
    r.multiEquip = [](const std::string& id, const std::vector<int>& slots,
                      RosterSuperstarGearController::Requests::Done done) {
        return Send(
            T::GEAR_MULTI_EQUIP,
            [&](ServerSession& s, OrvCore::MessageCallback cb) { return M::GantrekGearMultiEquip(s, id, slots, cb); },
            std::move(done));
    };
    r.upgrade = [](const std::string& id, RosterSuperstarGearController::Requests::Done done) {
        return Send(
            T::GEAR_LEVEL_UPGRADE,
            [&](ServerSession& s, OrvCore::MessageCallback cb) { return M::GantrekGearLevelUpgrade(s, id, cb); },
            std::move(done));
    };
    // Doesn't go through Send: RecipeDataManager takes the unblock test and the callback directly.
    // The return is true in every case, so a failure can show only through done, with the error
    // code looked up under the partial inventory update.
    r.craft = [](const std::string& recipeID, RosterSuperstarGearController::Requests::Unblock unblock,
                 RosterSuperstarGearController::Requests::Done done) {
        const std::string type = OrvCore::MessageTypeText(T::INVENTORY_UPDATE_PARTIAL);
        RecipeDataManager::CurrencyCraft(recipeID, std::move(unblock),
                                         [done = std::move(done), type](bool success, const Engine::Json::Object*) {
                                             if (done) {
                                                 done(success, success ? 0 : RosterSuperstarGearController::LastErrorCode(type));
                                             }
                                         });
        return true;
    };
    return r;
}

} // namespace

// ---- slot view ---------------------------------------------------------------------------------

RosterSuperstarGearSlotController::RosterSuperstarGearSlotController()
    : State(GearRead::StateFrom(GearRead::kInit)), PrevState(GearRead::StateFrom(GearRead::kInit)) {}

void RosterSuperstarGearSlotController::Init(std::shared_ptr<CharacterItem> character, const GearSlot* slot,
                                             int slotIndex) {
    gameObject()->name = "GearSlot" + std::to_string(slotIndex);
    w = std::move(character);
    gear_slot = slot;
    index = slotIndex;
    // A null entry of the row has nothing to equip; its state says so.
    currency_id = slot ? GearRead::SlotCurrency(slot) : std::string();
    if (currency_id == "Invalid") {
        // The table's own load names the row and the item text; this says the slot cannot be used.
        Engine::Debug::LogError("DATA ERROR: Can't find Gear Currency!! [" + currency_id + "]");
        // Setting both states to kInit makes the slot inert: OnTap finds no popup mode, Need
        // reports Unread, and UpdateSlotState leaves the state alone on later refreshes.
        State = PrevState = GearRead::StateFrom(GearRead::kInit);
        // Label and icons stay as they are; the gear menu's lock still covers the button.
        UpdateButton();
        return;
    }
    Refresh();
}

void RosterSuperstarGearSlotController::Refresh() {
    // Must come before UpdateSlotState, since UpdateButton compares the two states to notice an
    // item that has just been equipped. Going from kEquip to kEquipped plays the flash once; the
    // next refresh has kEquipped in both and plays none.
    PrevState = State;
    UpdateSlotState();
    UpdateSlotImage();
    UpdateButton();
}

void RosterSuperstarGearSlotController::UpdateSlotState() {
    // A view without a character, or with an unknown currency, keeps the state it has.
    if (!w || currency_id == "Invalid") {
        return;
    }
    State = GearRead::StateOf(*w, index, gear_slot);
}

void RosterSuperstarGearSlotController::UpdateSlotImage() {
    // The equipped item shows in the item area; any other state leaves it empty.
    const bool equipped = GearRead::Value(State) == GearRead::kEquipped;
    UIUtils::SetShown(itemArea, equipped);
    if (!itemArea) {
        return;
    }
    if (!equipped) {
        UIUtils::DestroyChildren(itemArea);
        return;
    }
    if (itemArea->transform()->childCount() > 0) {
        return;
    }
    if (ItemTileScript* tile = ItemTileScript::CreateItemTile(itemArea->transform())) {
        // The tile answers a tap as the slot would: it covers the slot's button.
        tile->Populate(currency_id, ItemNumberOrientation::Overlapping, GearRead::SlotAmount(gear_slot),
                       [this](Engine::GameObject*) { OnTap(); });
        tile->FitToParent();
    }
}

// Sets all four icons on each call, so none is left over from the previous state.
void RosterSuperstarGearSlotController::SetIcon(bool equipable, bool craftable, bool findable, bool locked) {
    UIUtils::SetShown(equipIcon, equipable);
    UIUtils::SetShown(craftIcon, craftable);
    UIUtils::SetShown(findIcon, findable);
    UIUtils::SetShown(lockIcon, locked);
}

void RosterSuperstarGearSlotController::UpdateButton() {
    // The slot's own state writes the label and icons first; the gear menu's lock is applied
    // afterwards and overrides the icons, so the two parts can't change places.
    const int state = GearRead::Value(State);
    switch (state) {
    case GearRead::kEquip:
        UIUtils::SetText(label, Loc("!!BTN_EQUIP"));
        SetIcon(true, false, false, false);
        break;
    case GearRead::kFind:
        UIUtils::SetText(label, Loc("!!GEAR_SLOT_LABEL_FIND"));
        SetIcon(false, false, true, false);
        break;
    case GearRead::kCraft:
        UIUtils::SetText(label, Loc("!!GEAR_SLOT_LABEL_CRAFT"));
        SetIcon(false, true, false, false);
        break;
    case GearRead::kLockedEquip:
    case GearRead::kLockedFind:
    case GearRead::kLockedCraft: {
        std::string text = GearRead::UnlockText(gear_slot);
        // Goes through unsigned char because toupper is undefined for negative values, which the
        // bytes of non-ASCII text can be.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        UIUtils::SetText(label, text);
        SetIcon(false, false, false, true);
        break;
    }
    case GearRead::kEquipped:
        UIUtils::SetText(label, Loc("!!BTN_EQUIPPED"));
        SetIcon(false, false, false, false);
        if (GearRead::Value(PrevState) == GearRead::kEquip) {
            PlayEquipVFX();
        }
        break;
    default:
        // An unread slot keeps its label and icons; the lock below still applies to it.
        break;
    }
    const bool menuUnlocked = GearMenuUnlocked();
    if (buttonScale) {
        buttonScale->SetEnabled(menuUnlocked);
    }
    if (menuUnlocked) {
        UIUtils::SetInteractable(button, true);
        // The level shows only while the slot is in a locked state and its condition is still
        // unmet. In other cases the label is emptied, so an old level doesn't stay behind.
        const bool lockedByCondition = GearRead::IsLocked(State) && w && !GearRead::SlotUnlocked(gear_slot, *w);
        UIUtils::SetText(lockLevelLabel, lockedByCondition
                                             ? Loc("!!LV") + std::to_string(GearRead::UnlockLevel(gear_slot))
                                             : std::string());
    } else {
        // Replaces the icon chosen by the switch above with the lock alone, while the label keeps
        // the text for the slot's state.
        SetIcon(false, false, false, true);
        UIUtils::SetText(lockLevelLabel, Loc("!!LOCKED"));
        UIUtils::SetInteractable(button, false);
    }
}

void RosterSuperstarGearSlotController::PlayEquipVFX() {
    // Counts each request for the flash, including those that end below because there is no
    // template or no copy.
    ++equipEffectsPlayed;
    // A new flash replaces one still on show.
    if (equipEffect) {
        Engine::Object::Destroy(equipEffect.Get());
        equipEffect.Reset(nullptr);
    }
    if (!equipEffectTemplate) {
        return;
    }
    Engine::GameObject* effect = Engine::Instantiate(equipEffectTemplate.Get(), transform());
    if (!effect) {
        return;
    }
    effect->name = "EquipEffect";
    // Switched on explicitly, so a template kept inactive still gives a visible copy.
    effect->SetActive(true);
    equipEffect.Reset(effect);
    // The copy removes itself after the delay; equipEffect is tested before the next use, so a
    // flash that has already ended is not destroyed twice.
    Engine::Object::Destroy(effect, kEquipEffectSeconds);
}

// Translates the state for the equip-all planning. Find, equipped and all three locked states fall
// to Skip, so a locked slot isn't offered for equipping even when its item is in hand.
GearPlanning::SlotNeed RosterSuperstarGearSlotController::Need() const {
    switch (GearRead::Value(State)) {
    case GearRead::kEquip:
        return GearPlanning::SlotNeed::Equip;
    case GearRead::kCraft:
        return GearPlanning::SlotNeed::Craft;
    case GearRead::kInit:
        return GearPlanning::SlotNeed::Unread;
    default:
        return GearPlanning::SlotNeed::Skip;
    }
}

// An unread slot has no mode, and OnTap then does nothing. The default takes in find, craft and
// their locked forms, which all open the popup in craft mode.
std::optional<GearEquipController::PopupMode> RosterSuperstarGearSlotController::PopupModeFor(GearSlotState state) {
    using Mode = GearEquipController::PopupMode;
    switch (GearRead::Value(state)) {
    case GearRead::kInit:
        return std::nullopt;
    case GearRead::kEquipped:
        return Mode::MODE_EQUIPPED;
    case GearRead::kEquip:
    case GearRead::kLockedEquip:
        return Mode::MODE_EQUIP;
    default:
        return Mode::MODE_CRAFT;
    }
}

void RosterSuperstarGearSlotController::OnTap() {
    const auto mode = PopupModeFor(State);
    if (!mode || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GearEquipController::infoGearSlot, gear_slot);
    // Sent along with the mode because the mode merges states: kEquip and kLockedEquip both give
    // MODE_EQUIP, and only the state tells them apart.
    info->Add(GearEquipController::infoSlotState, State);
    info->Add(GearEquipController::infoCharacter, w);
    info->Add(GearEquipController::infoTargetIndex, index);
    info->Add(GearEquipController::infoMode, *mode);
    UIManager::Instance()->QueuePush(GearEquipController::kShortName, info);
}

// ---- panel -------------------------------------------------------------------------------------

RosterSuperstarGearController::Requests& RosterSuperstarGearController::Sender() {
    // Built on the first call and handed out by reference, so replacing one of its functions
    // changes the requests that follow.
    static Requests requests = MakeServerRequests();
    return requests;
}

int RosterSuperstarGearController::LastErrorCode(const std::string& messageType) {
    if (!OrvCore::KQMultiplayer::HasInstance()) {
        // 0 also stands for no bus and no recorded response, so it doesn't prove success; the
        // success flag in the callback does that.
        return 0;
    }
    const auto* response = OrvCore::KQMultiplayer::Instance()->GetMessageResponse(messageType);
    return response ? response->errorCode : 0;
}

void RosterSuperstarGearController::ShowGearError(int errorCode) {
    Economy::ShowWeaponErrorPopup(errorCode);
}

bool RosterSuperstarGearController::EquipGear(const std::string& characterId, int slot, Requests::Done done) {
    // An empty function gives false without calling done, the same answer as a request that
    // couldn't be sent. The three wrappers below follow the same rule.
    return Sender().equip && Sender().equip(characterId, slot, std::move(done));
}

bool RosterSuperstarGearController::MultiEquipGear(const std::string& characterId, const std::vector<int>& slots,
                                                   Requests::Done done) {
    return Sender().multiEquip && Sender().multiEquip(characterId, slots, std::move(done));
}

bool RosterSuperstarGearController::GearLevelUpgrade(const std::string& characterId, Requests::Done done) {
    return Sender().upgrade && Sender().upgrade(characterId, std::move(done));
}

bool RosterSuperstarGearController::CurrencyCraft(const std::string& recipeID, Requests::Unblock shouldUnblock,
                                                  Requests::Done done) {
    return Sender().craft && Sender().craft(recipeID, std::move(shouldUnblock), std::move(done));
}

RosterSuperstarHubController* RosterSuperstarGearController::OpenHub() {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return screens ? screens->TryGetScreen<RosterSuperstarHubController>() : nullptr;
}

// Works on the hub and on the flyout it holds now, not on the object that sent the request, so a
// reply can refresh a panel that didn't ask for it. Without an open hub there is nothing to
// refresh.
void RosterSuperstarGearController::RefreshOnCallback(bool showLevelUp) {
    RosterSuperstarHubController* hub = OpenHub();
    if (!hub) {
        return;
    }
    hub->ShowStuffEquipVFXOnModelLoad(true);
    hub->AllowModelFlash(false);
    hub->RefreshStats();
    hub->RefreshStackSpawners();
    if (hub->characterGearFlyout) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // Takes the racer the hub is showing at this moment, who may not be the one the request
        // was sent for.
        info->Add(infoCharacter, hub->CURRENT_WRESTLER());
        // Populate copies this into levelUpFlag, which Update then acts on once the upgrade
        // sequence is the top screen.
        info->Add(gearLevelUp, showLevelUp);
        hub->characterGearFlyout->Populate(info);
    }
}

const CharacterGearData* RosterSuperstarGearController::DisplayedRow() const {
    // Looks up the tier last shown, not the racer's present one. After a rise from 3 to 4 this is
    // still the row of tier 3 until OnFocus or Update moves gearLevelOnLastFocus on.
    return w ? GearRead::RowOf(*w, gearLevelOnLastFocus) : nullptr;
}

void RosterSuperstarGearController::ShowButtons(bool upgrade, bool equipAll, bool offer, bool getParts) {
    UIUtils::SetShown(upgradeButton, upgrade);
    UIUtils::SetShown(equipAllButton, equipAll);
    UIUtils::SetShown(offerButton, offer);
    UIUtils::SetShown(getPartsButton, getParts);
}

// Empties the entries but keeps the list's length, so an index still means the same anchor and
// CreateSlotView can fill it again.
void RosterSuperstarGearController::ClearSlotViews() {
    for (auto& view : SlotController) {
        if (view) {
            Engine::Object::Destroy(view->gameObject());
        }
        view.Reset(nullptr);
    }
}

void RosterSuperstarGearController::CreateSlotView(int i) {
    auto& view = SlotController[std::size_t(i)];
    // An existing view is kept, and with it the state it last had; that is how a refill after an
    // equip request can tell that the slot has just changed to equipped.
    if (view || !slotAnchors[std::size_t(i)]) {
        return;
    }
    // Comes first because the template is looked up by its path right after.
    GearLayouts::Register();
    if (!Engine::Resources::HasTemplate(GearLayouts::kSlotPath)) {
        return;
    }
    Engine::GameObject* copy =
        Engine::Instantiate(Engine::Resources::Load(GearLayouts::kSlotPath), slotAnchors[std::size_t(i)].Get());
    if (copy) {
        copy->SetActive(true);
        // The component is taken from the copy, so the slot layout must carry a
        // RosterSuperstarGearSlotController at its root; Populate skips an index whose view is
        // empty.
        view.Reset(copy->GetComponent<RosterSuperstarGearSlotController>());
    }
}

void RosterSuperstarGearController::Populate(UIScreen::InfoPtr info) {
    screenInfo = info;
    const bool menuUnlocked = GearMenuUnlocked();
    if (!menuUnlocked) {
        for (const auto* button : {&upgradeButton, &equipAllButton, &getPartsButton, &offerButton}) {
            UIUtils::SetInteractable(*button, false);
        }
        UIUtils::SetText(tierLabel, TierText("1"));
        std::string requirement;
        if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
            // Called for the text it writes into requirement; the answer itself isn't used.
            // Without player data the text stays empty.
            PlayerInfoScript::Instance()->SaveData.PlayerData->IsFeatureUnlocked(MenuType::Gear, requirement);
        }
        UIUtils::SetText(val_Locked, requirement);
    } else {
        // Unlocked since the last fill: the buttons work again.
        for (const auto* button : {&upgradeButton, &getPartsButton, &offerButton}) {
            // The equip-all button is left out because it also depends on the slots; the end of
            // the fill decides it.
            UIUtils::SetInteractable(*button, true);
        }
        UIUtils::SetText(val_Locked, "");
    }
    // A panel left mid-scale by a tween starts whole again. Whole is the scale the hub laid the
    // flyout out at (drawn smaller to clear the chat strip), not 1, which would overlap it.
    if (!restScale_) {
        // Taken once, on the first fill. A later reading could catch the panel in the middle of a
        // tween and make that scale the permanent one.
        restScale_ = gameObject()->transform()->localScale();
    }
    gameObject()->transform()->SetLocalScale(*restScale_);
    auto character = RosterSuperstarHubController::TabCharacterOf(info.get(), infoCharacter);
    // The buttons and the scale have been set by now, but the racer, the slots and the tier on
    // show stay those of the previous fill.
    if (!character) {
        Engine::Debug::LogError("ERROR: Tab doesn't receive Valid Wrestler Data");
        return;
    }
    levelUpFlag = info && info->TryGet<bool>(gearLevelUp);
    // The comparison needs the old w, so it comes before the assignment below. Only a racer of
    // another group resets the tier on show: if tier 3 is shown and the same racer rises to 4, a
    // refill keeps 3, and OnFocus can then see 3 < 4 and play the sequence.
    if (!w || GroupOf(w.get()) != GroupOf(character.get())) {
        gearLevelOnLastFocus = GearRead::TierOf(*character);
    }
    w = character;
    // Keeps one entry per anchor, so the same index reaches the anchor, its view and the row's
    // slot; CreateSlotView indexes both lists without a check of its own.
    if (SlotController.size() != slotAnchors.size()) {
        SlotController.resize(slotAnchors.size());
    }
    const CharacterGearData* row = DisplayedRow();
    // Without a row for the tier the slot views and the choice of buttons stay as the last fill
    // left them, though w is already the new racer.
    if (!row) {
        return;
    }
    const std::string tier = std::to_string(GearRead::TierOf(*w));
    if (GearRead::IsMaxLevel(row)) {
        // The top tier shows no slots, so views left from a lower tier are removed and only the
        // get-parts button remains.
        ClearSlotViews();
        UIUtils::SetText(tierLabel, TierText(tier + " (" + Loc("!!MAX") + ")"));
        ShowButtons(false, false, false, true);
        return;
    }
    const bool canUpgrade = w->CanUpgradeGear();
    // shortage means that some slot's item has to be found; equipReady means that some slot could
    // be filled now, from stock or by crafting.
    bool shortage = false, equipReady = false;
    for (int i = 0; i < int(slotAnchors.size()); ++i) {
        // An anchor past the row's slot list has no slot: no view there.
        if (i >= GearRead::SlotCount(row)) {
            // Left over from a longer row: with 6 anchors and a row of 4 slots, the views at 4 and
            // 5 are destroyed here.
            if (auto& extra = SlotController[std::size_t(i)]) {
                Engine::Object::Destroy(extra->gameObject());
                extra.Reset(nullptr);
            }
            continue;
        }
        CreateSlotView(i);
        RosterSuperstarGearSlotController* view = SlotController[std::size_t(i)].Get();
        // Happens when the anchor is missing or the slot template isn't there; the slot then has
        // no say in the buttons.
        if (!view) {
            continue;
        }
        view->Init(w, GearRead::SlotAt(row, i), i);
        switch (GearRead::Value(view->State)) {
        case GearRead::kFind:
        // A locked slot still counts as a shortage, while a locked one whose item is ready to
        // equip or craft doesn't make equip-all available.
        case GearRead::kLockedFind:
            shortage = true;
            break;
        case GearRead::kEquip:
            equipReady = true;
            break;
        case GearRead::kCraft:
            // A craftable slot counts only if the craft can be done now; once a slot is ready the
            // check is skipped.
            equipReady = equipReady || GearRead::CanCraftNow(view->currency_id, false);
            break;
        default:
            break;
        }
        if (std::find(slotIndicesToEquip.begin(), slotIndicesToEquip.end(), i) != slotIndicesToEquip.end()) {
            if (view->equipTween) {
                view->equipTween->Play();
            }
            if (RosterSuperstarHubController* hub = OpenHub()) {
                hub->RefreshStats();
            }
        }
    }
    // The racer's own tier, over the "1" a locked gear menu put up.
    UIUtils::SetText(tierLabel, TierText(tier));
    const std::string bag = GearRead::UpsellBagOf(row);
    // Offered only when the upgrade isn't available, an item is missing and the row names a bag
    // that exists.
    const bool offer = !canUpgrade && shortage && !bag.empty() && GearRead::GrabBagExists(bag);
    // Exactly one of upgrade, offer and get-parts shows; equip-all may stand beside either of the
    // last two but never beside upgrade. With one slot ready to equip, another to find and a known
    // bag, equip-all and the offer show and get-parts is hidden.
    ShowButtons(canUpgrade, equipReady && !canUpgrade, offer, !canUpgrade && !offer);
    if (offer) {
        LoadOfferImage(bag);
    }
    // A locked gear menu keeps it off as it keeps the others: nothing on the panel can be pressed.
    UIUtils::SetInteractable(equipAllButton, menuUnlocked && equipReady && !canUpgrade);
}

// Lists the views as their last refresh left them, without rereading the states. Empty entries are
// skipped, so a position in the result isn't a slot number; the candidate's own index is.
std::vector<GearPlanning::Candidate> RosterSuperstarGearController::Candidates() const {
    std::vector<GearPlanning::Candidate> out;
    for (const auto& view : SlotController) {
        if (!view) {
            continue;
        }
        GearPlanning::Candidate c;
        c.index = view->index;
        c.need = view->Need();
        c.currency = view->currency_id;
        // The recipe and its inputs matter only to a slot that must be crafted, so the other
        // candidates leave them empty.
        if (c.need == GearPlanning::SlotNeed::Craft) {
            const RecipeData* recipe = GearRead::RecipeFor(view->currency_id);
            c.recipeID = GearRead::RecipeID(recipe);
            c.inputs = GearRead::InputsOf(recipe);
        }
        out.push_back(std::move(c));
    }
    return out;
}

bool RosterSuperstarGearController::CheckEquipOnly() {
    const auto chosen = GearPlanning::CheckEquipOnly(Candidates(), GearRead::Balance);
    // Stores the choice for OnTapUpgradeAll to send, and empties the old one when the planner
    // returns none. The return value follows whether there was an answer, not whether the list has
    // entries.
    slotIndicesToEquip = chosen.value_or(std::vector<int>{});
    return chosen.has_value();
}

// Takes one of two ways: when the planner finds slots that can go straight to the server, one
// request carries them all; otherwise the equip-all popup opens.
void RosterSuperstarGearController::OnTapUpgradeAll() {
    if (!w) {
        return;
    }
    if (CheckEquipOnly()) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            // The equip report compares the superstar's stats with these, one per slot sent.
            for (std::size_t i = 0; i < slotIndicesToEquip.size(); ++i) {
                analytics->TakeOwnedCharacterStatsSnapshot(w->ID);
                analytics->SetCharacterUpgradeCost(0);
            }
        }
        InputLock::Lock();
        // The reply may come after the panel has gone; it then touches nothing.
        const bool sent =
            MultiEquipGear(GearRead::RequestID(*w), slotIndicesToEquip,
                           [self = Engine::Ref<RosterSuperstarGearController>(this)](bool success, int code) {
                               if (self) {
                                   self->EquipeServerCallback(success, code);
                               }
                           });
        // Nothing went out, so no reply will come to release the input or clear the chosen slots;
        // both are undone here.
        if (!sent) {
            InputLock::Unlock();
            slotIndicesToEquip.clear();
        }
        return;
    }
    slotIndicesToEquip.clear();
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // Hands the popup this panel itself, not a copy of its slots.
        info->Add(GearEquipAllController::infoRosterSuperstarGearController, this);
        UIManager::Instance()->QueuePush(GearEquipAllController::kShortName, info);
    }
}

void RosterSuperstarGearController::EquipeServerCallback(bool success, int errorCode) {
    // A refusal shows nothing: the refresh below puts every slot back in its true state, and the
    // answer goes to the log.
    if (!success) {
        Engine::Debug::LogWarning("gear multi-equip refused: " +
                                  OrvCore::KQMultiplayer::TranslateErrorCode(errorCode));
    }
    // Releases the lock taken in OnTapUpgradeAll, for a refusal as well as for a success.
    InputLock::Unlock();
    slotIndicesToEquip.clear();
    RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::EquipStuffParticles);
    if (RosterSuperstarHubController* hub = OpenHub()) {
        hub->PlayIncreaseOVREffect();
    }
    RefreshOnCallback(false);
}

// Sends no request itself; it opens the level-up popup with the racer.
void RosterSuperstarGearController::OnTapUpgrade() {
    if (!w || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GearLevelUpController::infoCharacter, w);
    UIManager::Instance()->QueuePush(GearLevelUpController::kShortName, info);
}

void RosterSuperstarGearController::OnTapGearOffer() {
    // Read from the displayed row, the one Populate took the offer's picture from, so the bag that
    // opens is the bag on show.
    const std::string bag = GearRead::UpsellBagOf(DisplayedRow());
    if (bag.empty()) {
        return;
    }
    GrabBagModalScript::ShowUpsellBag(bag);
}

void RosterSuperstarGearController::OnTapGearStore() {
    if (BottomMenuController::HasInstance()) {
        // Goes through the bottom menu's own handler instead of pushing a store screen from here.
        BottomMenuController::Instance()->OnClickButton(MenuType::Store);
    }
}

void RosterSuperstarGearController::OnFocus() {
    // Ends a sequence started by an earlier focus. This block must stay ahead of the tier check
    // below, which sets the flag: in the other order one focus would start the sequence and end it
    // at once.
    if (upgardeSequenceInProgress) {
        if (outroTween) {
            outroTween->Play();
        }
        upgardeSequenceInProgress = false;
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_gear_level_up", "", "");
        }
    }
    // A rise since the last focus starts the sequence, for example 3 on show against a present
    // tier of 4. The new tier is recorded afterwards, so the next focus doesn't start it again.
    if (w && gearLevelOnLastFocus < GearRead::TierOf(*w)) {
        if (introTween) {
            introTween->Play();
        }
        PlayUpgradeSequence();
        gearLevelOnLastFocus = GearRead::TierOf(*w);
    }
    // Another screen may have changed the holdings or equipped an item meanwhile, so each view
    // rereads its state. The set of views stays the same; replacing them is left to Populate.
    for (auto& view : SlotController) {
        if (view) {
            view->Refresh();
        }
    }
}

void RosterSuperstarGearController::LoadOfferImage(const std::string& bag) {
    const std::string texture = GearRead::BagStoreTexture(bag);
    if (texture.empty() || !offerImage || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager* loader = OrvCore::OrvResourceManager::Instance();
    // A load of this texture into this image that is still under way isn't started twice, as
    // Populate can run again before it ends.
    if (loader->IsODLLoading(texture, offerImage.Get())) {
        return;
    }
    loader->LoadOnDemandLooseTextureToImage(texture, offerImage.Get(), {}, {}, false, true, {}, 0.25f, true);
}

void RosterSuperstarGearController::ForceBiDirectionalStretch() {
    // A plain transform has no anchors, so the call then changes nothing.
    auto* rect = dynamic_cast<Engine::RectTransform*>(gameObject()->transform());
    if (!rect) {
        return;
    }
    // Anchors in the parent's opposite corners with no offset and no extra size make the panel
    // exactly as large as its parent. They are set first because position and size are measured
    // from them.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

void RosterSuperstarGearController::PlayUpgradeSequence() {
    // Tells the next OnFocus to play the outro and clear the flag again.
    upgardeSequenceInProgress = true;
    if (RosterSuperstarHubController* hub = OpenHub(); hub && hub->HideForUpgradeSeq) {
        hub->HideForUpgradeSeq->Play();
    }
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Adds a key for each anchor, numbered from 1, so slot 0 becomes CURRENCY_ID_1; a slot without
    // a view gives an empty string. The items are those the views hold now, so a refill for the
    // new tier before this point would change what the sequence is given.
    for (int i = 0; i < kSlotAnchors; ++i) {
        const auto* view = i < int(SlotController.size()) ? SlotController[std::size_t(i)].Get() : nullptr;
        info->Add("CURRENCY_ID_" + std::to_string(i + 1), view ? view->currency_id : std::string());
    }
    UIManager::Instance()->QueuePush(UpgradeSequenceController::kShortName, info);
}

void RosterSuperstarGearController::Update() {
    // Keeps waiting while the flag is set and returns at once when it isn't.
    if (!levelUpFlag || !w || !UIManager::HasInstance()) {
        return;
    }
    UIScreen* top = UIManager::Instance()->TopScreen();
    // Waits for the sequence to be on top, so the slots change to the new tier while that screen
    // is in front of the panel.
    if (top && top->m_PrefabShortName == UpgradeSequenceController::kShortName) {
        levelUpFlag = false;
        // Has to be set before Populate, which keeps the tier on show for a racer it already has
        // and would otherwise fill in the old tier's slots again.
        gearLevelOnLastFocus = GearRead::TierOf(*w);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(infoCharacter, w);
        Populate(info);
    }
}
