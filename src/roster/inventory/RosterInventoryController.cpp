/*
 * Runs the roster page: it turns the opening screen's info into a mode, requirements and
 * callbacks, hands them to the selector that draws the cards, and answers the taps on those cards.
 * Opening goes through the Populate that takes an info, which stores what it reads and then calls
 * the plain Populate to redraw from the stored fields. Later redraws are either a full rebuild,
 * asked for through bFullRefresh, or a repaint of the existing tiles on focus. mSelectActive gates
 * the card taps: opening the superstar hub clears it and a focus change sets it again. Callbacks
 * that may outlive the page hold an Engine::Ref to it and test it before use.
 */
#include "roster/inventory/RosterInventoryController.h"
#include "roster/stats/StatsPanelPopup.h"

#include <algorithm>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "navigation/BottomMenuController.h"
#include "roster/CharacterDetailsPopup.h"
#include "core/ScenicUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/gacha/GachaManager.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/moves/MoveList.h"
#include "server/bus/KQMultiplayer.h"
#include "city/InventoryModalsScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/ToastController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Mode = RosterInventoryController::MenuMode;
using SelectMode = CharacterSelectController::MenuMode;

// The "Mode" names a calling screen may send. The match is exact, case included. A new mode needs
// a row here as well as a case in SelectorMode, or the page opens in Inventory mode and logs an
// error.
const std::pair<const char*, Mode> kModeNames[] = {
    {"Inventory", Mode::Inventory},
    {"InventoryWithRequirements", Mode::InventoryWithRequirements},
    {"WrestlerSelect", Mode::WrestlerSelect},
    {"PVP_DefenseSelect", Mode::PVP_DefenseSelect},
    {"PVP_OffenseSelect", Mode::PVP_OffenseSelect},
    {"FightCard", Mode::FightCard},
    {"FactionFeud", Mode::FactionFeud},
    {"Boosted", Mode::Boosted},
};

QFResourceData* Resources() {
    return Economy::Resources();
}

// The teams screen comes with the formations; before the gates are read it is off.
bool TeamsGateOpen() {
    return FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive("formations");
}

// Null when there is no PlayerInfoScript instance or it holds no player data, so callers test the
// result. The pointer does not own the data; SaveData does.
QFPlayerData* Profile() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

void Error() {
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

// Reads an optional key. An absent key gives nullopt silently, while a value whose Get throws
// gives nullopt with an error logged, so one bad key does not stop the page from opening. A
// "SlotIndex" sent as text, for instance, ends as slot 0 through value_or.
template <class T> std::optional<T> InfoValue(const UIScreen::ScreenInfo& info, const std::string& key) {
    if (!info.KeyExists(key)) {
        return std::nullopt;
    }
    try {
        return info.Get<T>(key);
    } catch (const std::exception&) {
        Engine::Debug::LogError("roster: the screen info's \"" + key + "\" is not of the expected kind");
        return std::nullopt;
    }
}

} // namespace

// Several page modes share one selector mode: InventoryWithRequirements picks like WrestlerSelect,
// and Boosted draws like Inventory. GetWrestlerLockState uses this same mapping, so its answer
// follows the mode the selector was initialised with.
CharacterSelectController::MenuMode RosterInventoryController::SelectorMode(MenuMode mode) {
    switch (mode) {
    case Mode::Inventory:
    case Mode::Boosted: return SelectMode::Inventory;
    case Mode::InventoryWithRequirements:
    case Mode::WrestlerSelect: return SelectMode::WrestlerSelect;
    case Mode::PVP_DefenseSelect: return SelectMode::PVP_DefenseSelect;
    case Mode::PVP_OffenseSelect: return SelectMode::PVP_OffenseSelect;
    case Mode::FightCard: return SelectMode::FightCard;
    case Mode::FactionFeud: return SelectMode::FactionFeud;
    }
    // Reached only by a value outside the cases above, which is then treated as plain browsing.
    return SelectMode::Inventory;
}

RosterInventoryController* RosterInventoryController::ActivePage() {
    return UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>();
}

void RosterInventoryController::Start() {
    // The teams button's "!" follows the formations badge.
    Engine::Ref<RosterInventoryController> self(this);
    // The token is kept for OnDestroy, which needs it to end the subscription.
    teamBadgeToken_ = StackCountManager::Instance().SubscribeToChanged(StackCountType::Stack_Formations, [self](int count) {
        if (self) {
            self->ShowTeamBadge(count);
        }
    });
    // Only the button's visibility is set here. OnClickTeams asks the gate again, so a button left
    // visible after the gate closes does nothing.
    if (teamsButton) {
        teamsButton->SetActive(TeamsGateOpen());
    }
}

// Any count but zero shows the badge. A zero does nothing when the badge is already off, so the
// hide tween is not started for a badge nobody sees.
void RosterInventoryController::ShowTeamBadge(int count) {
    if (!teamStack) {
        return;
    }
    if (count != 0) {
        // A hide still playing would switch the badge off at its end, after it had been shown
        // again, so it is stopped before the badge is activated.
        if (teamStackHide) {
            teamStackHide->StopAndReset();
        }
        teamStack->SetActive(true);
    } else if (teamStack->activeSelf()) {
        // The hide fades the badge out and switches it off at its end.
        if (teamStackHide) {
            teamStackHide->Play();
        } else {
            teamStack->SetActive(false);
        }
    }
}

void RosterInventoryController::OnEnable() {
    // What the roster's racers can do next marks the formation button.
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->UpdateCharactersActionable();
    }
}

void RosterInventoryController::OnDestroy() {
    StackCountManager::Instance().UnsubscribeFromChanged(StackCountType::Stack_Formations, teamBadgeToken_);
    // The bus is touched only if Populate subscribed to it and it still exists, since the bus may
    // be gone before the page is. The tokens mean nothing while busSubscribed_ is false.
    if (busSubscribed_ && OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->onEvoWrestler.Unsubscribe(evoToken_);
        OrvCore::KQMultiplayer::Instance()->onGetAllCharacters.Unsubscribe(allToken_);
    }
    busSubscribed_ = false;
}

// --- filling --------------------------------------------------------------------------------------

void RosterInventoryController::Populate(UIScreen::InfoPtr info) {
    // 1. Reset.
    mMode = Mode::Inventory;
    mExcludeSS.reset();
    mAssignedSS.clear();
    mRequiredSSGroupIDs.reset();
    mSSStableRequirements.reset();
    mSSGroupToBlock.clear();
    mSSRequiredTrainerCount = 0;
    mSelectedSSGroupID.clear();
    // A callback left from an earlier opening would receive the next pick in OnWrestlerSelected,
    // although its screen no longer waits for one.
    mWrestlerSelectOverride = nullptr;
    // A list sent by an earlier opening would keep the page locked to it.
    mWrestlers.clear();
    slotIndex = 0;
    mScreenInfo = info;

    // 2. The keys.
    if (info) {
        // An empty "Mode" counts as absent and browses without an error; only a name missing from
        // the table is logged.
        if (auto mode = InfoValue<std::string>(*info, "Mode"); mode && !mode->empty()) {
            auto found = std::find_if(std::begin(kModeNames), std::end(kModeNames),
                                      [&](const auto& m) { return *mode == m.first; });
            if (found != std::end(kModeNames)) {
                mMode = found->second;
            } else {
                Engine::Debug::LogError("roster: unknown \"Mode\" " + *mode + "; the roster browses");
            }
        }
        if (auto assigned = InfoValue<Characters>(*info, "AssignedSS")) {
            mAssignedSS = *assigned;
        }
        // A list sent without "RequiredSS" is kept: the Fight Card sends its era groups that way,
        // and dropping them would let any racer fill an era slot.
        if (auto required = InfoValue<std::string>(*info, "RequiredSS")) {
            // A single group becomes a list of one, which "RequiredSSMulti" replaces as a whole
            // when it is sent too. "RequiredSS" A with a multi list of B and C gives B and C, not
            // all three.
            mRequiredSSGroupIDs = std::vector<std::string>{*required};
            if (auto multi = InfoValue<std::vector<std::string>>(*info, "RequiredSSMulti")) {
                mRequiredSSGroupIDs = *multi;
            }
        } else if (auto multi = InfoValue<std::vector<std::string>>(*info, "RequiredSSMulti")) {
            mRequiredSSGroupIDs = *multi;
        }
        slotIndex = InfoValue<int>(*info, "SlotIndex").value_or(0);
        if (auto pick = InfoValue<OnWrestlerSelect>(*info, "wrestlerSelector")) {
            mWrestlerSelectOverride = *pick;
        }
        if (auto excluded = InfoValue<Characters>(*info, "ExcludeSS")) {
            mExcludeSS = *excluded;
        }
        if (auto listed = InfoValue<Characters>(*info, "wrestlers")) {
            mWrestlers = *listed;
        }
    }

    // 3. Boosted browses as the inventory, with the boost tab.
    if (mMode == Mode::Boosted) {
        // Boosted does not outlive this step. It only chooses the selector's tab, and from here on
        // the mode is Inventory, so the pick requirements below are skipped and the bottom bar is
        // decided as for browsing.
        if (selector) {
            selector->mTabMode = CharacterSelectController::TabMode::LT_Boost;
        }
        mMode = Mode::Inventory;
    }
    // Has to follow the Boosted step, because it reads the tab back from the selector.
    ShowTabMarks();

    // 4. Pick requirements.
    if (mMode != Mode::Inventory) {
        if (mRequiredSSGroupIDs && !mRequiredSSGroupIDs->empty()) {
            // The first entry may stand for a trainer requirement instead of a group. A positive
            // count moves into mSSRequiredTrainerCount and the entry is blanked, keeping its
            // position in the list. With a count of 2, a list of X and B becomes a blank and B,
            // and 2 trainers are required.
            const int trainers = TrainerDataManager::GetRequiredTrainerCountForMatch((*mRequiredSSGroupIDs)[0]);
            if (trainers > 0) {
                mSSRequiredTrainerCount = trainers;
                (*mRequiredSSGroupIDs)[0] = "";
            }
        }
        // Copied after the first entry may have been blanked, so the selector and
        // GetWrestlerLockState work from the adjusted list. In Inventory mode the copy stays
        // unset, and requirements sent by the caller have no effect on browsing.
        mSSStableRequirements = mRequiredSSGroupIDs;
        if (mExcludeSS) {
            // Excluded racers block their whole group, so another character of the same SSGroupID
            // is blocked as well. Null entries add nothing.
            for (const auto& c : *mExcludeSS) {
                if (c) {
                    mSSGroupToBlock.push_back(c->SSGroupID);
                }
            }
        }
    }
    // Unlike the blocked groups, this list is filled in Inventory mode too. Without "ExcludeSS" it
    // is empty, not left over from an earlier opening.
    mWrestlerExclusiveList = mExcludeSS.value_or(Characters{});

    // 5. The selector.
    if (selector) {
        Engine::Ref<RosterInventoryController> self(this);
        // Wraps a member handler so that a tap arriving after the page is destroyed does nothing,
        // where a raw this would dangle. The parameter type also picks the tile overload of
        // OnPortraitClicked over the one taking a character and a flag.
        auto bind = [self](void (RosterInventoryController::*handler)(WrestlerTileScript*)) {
            return [self, handler](WrestlerTileScript* tile) {
                if (self) {
                    (self.Get()->*handler)(tile);
                }
            };
        };
        selector->onSelected = bind(&RosterInventoryController::OnWrestlerSelected);
        selector->onDefenseSelected = bind(&RosterInventoryController::OnPVPSelected);
        selector->onOffenseSelected = bind(&RosterInventoryController::OnPVPSelected);
        selector->onPortraitTapped = bind(&RosterInventoryController::OnPortraitClicked);
        selector->onGrayPortraitTapped = bind(&RosterInventoryController::OnGrayPortraitTapped);
        selector->onSecretPortraitTapped = bind(&RosterInventoryController::OnSecretPortraitTapped);
        selector->onLootJumpTapped = bind(&RosterInventoryController::OnLootJumpTapped);
        selector->onActivateTapped = bind(&RosterInventoryController::OnActivateTapped);
        selector->mSSGroupToBlock = mSSGroupToBlock;
        selector->mSSRequiredTrainerCount = mSSRequiredTrainerCount;
        const QFPlayerData* player = Profile();
        // The sort direction comes from the player's saved choice; without a profile it is passed
        // as false.
        selector->Initialize(SelectorMode(mMode), SortTypeEnum::Rarity, player && player->rosterReverseSort, true);
    }

    // 6. Refresh; the mode just read decides whether the bottom bar shows under the roster.
    Populate();
    ScreenChrome::Current().UpdateBottomButtons();

    // 7. The marketing interstitial of the roster.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_roster", "", "");
    }

    // 8. Rebuild after the bus promotes a racer or replaces the roster.
    if (!busSubscribed_ && OrvCore::KQMultiplayer::HasInstance()) {
        // Populate runs at each opening, so the flag keeps the page at one pair of subscriptions.
        // Without it a second opening would add another pair and overwrite the tokens of the
        // first, which OnDestroy could then no longer end. If the bus does not exist yet, the flag
        // stays false and the next opening tries again.
        busSubscribed_ = true;
        Engine::Ref<RosterInventoryController> self(this);
        OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
        evoToken_ = bus->onEvoWrestler.Subscribe([self](const std::shared_ptr<CharacterItem>& promoted) {
            if (self) {
                self->FlagForFullRefresh(promoted);
            }
        });
        allToken_ = bus->onGetAllCharacters.Subscribe([self] {
            if (self) {
                self->FlagForFullRefresh();
            }
        });
    }
}

// Redraws from the stored fields without reading the screen info, so it can run any number of
// times after an opening and keeps the mode, exclusions and requirements set there.
void RosterInventoryController::Populate() {
    if (totalTalentText) {
        totalTalentText->SetText(TotalTalentLabel());
    }
    if (selector) {
        selector->RefreshRoster(mWrestlerExclusiveList, mAssignedSS, mSSStableRequirements);
    }
    // What the roster's racers can do next marks the formation button.
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->UpdateCharactersActionable();
    }
}

// Spends a pending rebuild: without the flag the call costs nothing, and after a rebuild the flag
// is cleared so that OnFocus does not do the same work again.
void RosterInventoryController::CheckForEvoAndRefresh() {
    if (bFullRefresh) {
        Populate();
        bFullRefresh = false;
    }
}

std::string RosterInventoryController::TotalTalentLabel() const {
    const QFResourceData* resources = Resources();
    // Without resources the label still shows, with a total of 0.
    const int total = resources ? resources->GetTotalTalentOfAllWrestlers() : 0;
    return OrvCore::OrvLocalization::Get("!!SORT_TOTAL_TALENT") + ": " + OrvCore::ScenicUtils::FormatTruncateLargeNum(total);
}

void RosterInventoryController::ShowTabMarks() {
    const auto tab = SelectorTab();
    // The marks are all switched off before one is lit, so no mark of an earlier tab stays on.
    // Marks not set on the page are skipped.
    for (auto* mark : {&availButtonSelected, &boostButtonSelected, &linksButtonSelected}) {
        if (*mark) {
            (*mark)->SetActive(false);
        }
    }
    auto show = [](const Engine::Ref<Engine::GameObject>& mark) {
        if (mark) {
            mark->SetActive(true);
        }
    };
    switch (tab) {
    case CharacterSelectController::TabMode::Regular: show(availButtonSelected); break;
    case CharacterSelectController::TabMode::LT_Boost: show(boostButtonSelected); break;
    case CharacterSelectController::TabMode::SS_Link: show(linksButtonSelected); break;
    }
}

CharacterSelectController::TabMode RosterInventoryController::SelectorTab() const {
    return selector ? selector->mTabMode : CharacterSelectController::TabMode::Regular;
}

// --- focus ----------------------------------------------------------------------------------------

void RosterInventoryController::OnFocus() {
    // A full rebuild already redraws the roster through the selector, so the tiles are repainted
    // in place only when no rebuild is pending.
    if (bFullRefresh) {
        Populate();
        bFullRefresh = false;
    } else {
        RefreshCurrentCards();
    }
    if (totalTalentText) {
        totalTalentText->SetText(TotalTalentLabel());
    }
    // A racer levelled or promoted behind the page changes what the bottom menu marks.
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->UpdateCharactersActionable();
    }
    // Opens the card taps again after OnPortraitClicked closed them to push the superstar hub.
    mSelectActive = true;
}

void RosterInventoryController::OnLostFocus() {
    mSelectActive = true;
}

void RosterInventoryController::RefreshCurrentCards() {
    QFResourceData* resources = Resources();
    if (!resources) {
        return;
    }
    // The racer to repaint is the last one tapped, if owned, and otherwise the current character.
    // The tapped group is cleared once read, so it counts for one refresh and the next one falls
    // back to the current character.
    std::shared_ptr<CharacterItem> current = resources->GetCurrentCharacter();
    if (!mSelectedSSGroupID.empty()) {
        if (auto owned = resources->GetCharacterBySSGroupID(mSelectedSSGroupID)) {
            current = owned;
        }
        mSelectedSSGroupID.clear();
    }
    Engine::GameObject* root = GetScrollerRoot();
    if (!root) {
        return;
    }
    RosterFeatureHooks::EnsureInstalled();
    // The hook may be unset even after the install call, and calling an empty function would
    // throw; an unset hook counts as no pre-match screen open.
    const bool preMatch = RosterFeatureHooks::preMatchOpen && RosterFeatureHooks::preMatchOpen();
    for (auto* tile : root->GetComponentsInChildren<WrestlerTileScript>(true)) {
        if (!tile->Wrestler) {
            continue;
        }
        // Compares the item pointers, not the IDs, so the check mark goes to a tile holding the
        // very item in the assigned list.
        const bool checked = std::find(mAssignedSS.begin(), mAssignedSS.end(), tile->Wrestler) != mAssignedSS.end();
        // Matching by group hands the tile the owned item fetched above, even when the tile still
        // holds another object for that racer.
        if (current && tile->Wrestler->SSGroupID == current->SSGroupID) {
            tile->Populate(current, checked);
            if (preMatch) {
                tile->SetSelected(current->ID);
            }
        } else if (!current || tile->TileMode == WrestlerTileMode::RosterInventory) {
            // With a racer to repaint, the other tiles are redrawn only if they are in
            // RosterInventory mode; with none, each tile that has a racer is redrawn.
            tile->Populate(tile->Wrestler, checked);
        }
    }
}

// --- lookups ----------------------------------------------------------------------------------------

RosterInventoryController::Characters RosterInventoryController::GetWrestlerList() const {
    // Returns the selector's list, or an empty one without a selector, so callers can loop over
    // the result without a check.
    return selector ? selector->mWrestlerList : Characters{};
}

RosterInventoryController::Characters RosterInventoryController::GET_IN_LOOT_SS_LIST() const {
    return selector ? selector->GET_IN_LOOT_SS_LIST() : Characters{};
}

std::vector<std::pair<std::string, std::string>> RosterInventoryController::GET_LOOT_SS_DICT() const {
    return selector ? selector->GET_LOOT_SS_DICT() : std::vector<std::pair<std::string, std::string>>{};
}

SortTypeEnum RosterInventoryController::GetPrimarySort() const {
    return selector ? selector->GetPrimarySort() : SortTypeEnum::Talent;
}

MatchMode RosterInventoryController::GetPreMatchMode() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.GetMatchMode() : MatchMode::PVE;
}

bool RosterInventoryController::ShouldShowBottomMenuByMode() const {
    // Depends on the order of MenuMode: the picking modes from WrestlerSelect to FactionFeud must
    // stay together in the enum. A picking mode added outside that range would keep the bottom bar
    // visible under the roster.
    return !(mMode >= Mode::WrestlerSelect && mMode <= Mode::FactionFeud);
}

Engine::GameObject* RosterInventoryController::GetScrollerRoot() const {
    return selector ? selector->GetScrollerRoot() : nullptr;
}

// Searches only the tiles that exist under the scroller, inactive ones included. Null therefore
// means that no tile holds this ID now, not that the player lacks the character.
WrestlerTileScript* RosterInventoryController::GetWrestlerCell(const std::string& id) const {
    Engine::GameObject* root = GetScrollerRoot();
    if (!root) {
        return nullptr;
    }
    for (auto* tile : root->GetComponentsInChildren<WrestlerTileScript>(true)) {
        if (tile->Wrestler && tile->Wrestler->ID == id) {
            return tile;
        }
    }
    return nullptr;
}

// The result follows the order of the tiles, not of the given characters, and a character without
// a tile is left out. Do not pair the two lists by index.
std::vector<WrestlerTileScript*> RosterInventoryController::FindWrestlerTiles(const Characters& characters) const {
    std::vector<WrestlerTileScript*> out;
    Engine::GameObject* root = GetScrollerRoot();
    if (!root) {
        return out;
    }
    for (auto* tile : root->GetComponentsInChildren<WrestlerTileScript>(true)) {
        if (tile->Wrestler && std::any_of(characters.begin(), characters.end(),
                                          [&](const auto& c) { return c && c->ID == tile->Wrestler->ID; })) {
            out.push_back(tile);
        }
    }
    return out;
}

// Tells whether the roster has finished drawing. It is false before the selector's first refresh.
// After that an empty item list or a missing scroller root counts as shown, because no card will
// follow; otherwise at least one active row must have its cell.
bool RosterInventoryController::CardsShown() const {
    if (!selector || selector->RefreshCount() == 0) {
        return false;
    }
    if (selector->mItemList.empty()) {
        return true;
    }
    Engine::GameObject* root = GetScrollerRoot();
    if (!root) {
        return true;
    }
    for (auto* row : root->GetComponentsInChildren<RosterInventoryRowScript>(false)) {
        if (row->cell) {
            return true;
        }
    }
    return false;
}

// Works from the page's own requirements, not from a tile, so it also answers for a character with
// no card on screen.
bool RosterInventoryController::GetWrestlerLockState(const CharacterItem* character) const {
    return CharacterSelectController::LockStateOf(character, SelectorMode(mMode), mSSGroupToBlock, mSSStableRequirements,
                                                  mSSRequiredTrainerCount);
}

// --- taps -------------------------------------------------------------------------------------------

void RosterInventoryController::OnPortraitClicked(WrestlerTileScript* tile) {
    if (tile) {
        OnPortraitClicked(tile->Wrestler, false);
    }
}

void RosterInventoryController::OnPortraitClicked(const std::shared_ptr<CharacterItem>& wrestler, bool showUnlock) {
    if (!mSelectActive || !wrestler) {
        return;
    }
    // Closed before the push, so a quick second tap cannot queue the hub twice.
    mSelectActive = false;
    // Lets RefreshCurrentCards repaint this racer's card when the player comes back.
    mSelectedSSGroupID = wrestler->SSGroupID;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", wrestler);
    // The owned rows as drawn, so the superstar hub pages in the order the player sees.
    info->Add("character_list", selector ? selector->RegisteredCharacterList() : Characters{});
    if (showUnlock) {
        // The key is added only after an unlock; an ordinary tap leaves it out instead of sending
        // false.
        info->Add("Unlocked", true);
    }
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kSuperstarHubName, info);
    }
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->DarkenPanel(nullptr, 0.2f);
    }
}

void RosterInventoryController::CloseHubWhenOnTop() {
    UITabManager::CloseParentScreen<RosterHubController>();
}

void RosterInventoryController::OnWrestlerSelected(WrestlerTileScript* tile) {
    if (!mSelectActive || !tile || !tile->Wrestler) {
        return;
    }
    // The pick below runs the calling screen's code, which may destroy the tile, so the tile is
    // held through a Ref and tested before its effect plays. The character is held by its own
    // shared pointer for the same reason.
    Engine::Ref<WrestlerTileScript> card(tile);
    const std::shared_ptr<CharacterItem> character = tile->Wrestler;
    if (mWrestlerSelectOverride) {
        // The calling screen's pick honours the lock; without a callback the lock is not
        // consulted and the card becomes the slot's character.
        if (tile->IsLocked()) {
            Error();
            // Every locked card gives the error sound, but only a Fight Card lock also explains
            // itself with a toast. The callback stays in place, so the player can pick another
            // card.
            if (character->IsLockedByFightCard()) {
                OrvCore::ToastController::ShowRosterLockFC();
            }
            return;
        }
        // The callback is taken out and the field cleared before the call, so each opening gives
        // one pick. If the callback opens this page again with a new selector, clearing afterwards
        // would wipe the new one.
        OnWrestlerSelect pick = std::move(mWrestlerSelectOverride);
        mWrestlerSelectOverride = nullptr;
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
        pick(character);
    } else {
        if (QFPlayerData* player = Profile(); player && player->IsCharacterNew(character->SSGroupID)) {
            player->SetCharacterNotNewStatus(character->SSGroupID);
            player->CleanUpNewCharacterTracker();
        }
        if (QFResourceData* resources = Resources()) {
            resources->SetCurrentCharacter(character, slotIndex);
        }
        // Saved after both the new mark and the slot are updated, so one save covers the two
        // changes.
        if (PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->SaveQF();
        }
    }
    if (card) {
        card->PlaySelectVFX();
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(kartSwitchSound);
    CloseHubWhenOnTop();
}

void RosterInventoryController::OnPVPSelected(WrestlerTileScript* tile) {
    if (!mSelectActive || !tile) {
        return;
    }
    CloseHubWhenOnTop();
}

void RosterInventoryController::OnActivateTapped(WrestlerTileScript* tile) {
    if (!tile || tile->IsLocked() || !mSelectActive || !tile->Wrestler || !tile->Wrestler->Form) {
        return;
    }
    QFResourceData* resources = Resources();
    if (!resources) {
        return;
    }
    // The server's reply comes later, when the tile may be gone. The ID finds the character then,
    // and the tile reference only tells whether there is still a card to redraw.
    cachedWrestlerTile.Reset(tile);
    wrestlerCacheID = tile->Wrestler->ID;
    Engine::Ref<RosterInventoryController> self(this);
    resources->UnlockWrestler(wrestlerCacheID, tile->Wrestler->Form->UnlockSCCost,
                              [self](bool success, const Engine::Json::Object*) {
                                  if (!self || !success) {
                                      return;
                                  }
                                  QFResourceData* res = Resources();
                                  // The reply handler is told only whether the unlock succeeded,
                                  // so the owned character is fetched by its ID instead of reusing
                                  // the item the tile showed before.
                                  auto owned = res ? res->GetCharacter(self->wrestlerCacheID) : nullptr;
                                  if (!owned) {
                                      Engine::Debug::LogError("roster: the unlocked character " +
                                                              self->wrestlerCacheID + " is not owned after its reply");
                                      self->cachedWrestlerTile.Reset();
                                      return;
                                  }
                                  WrestlerTileScript* card = self->cachedWrestlerTile.Get();
                                  // Without a card the hub opens directly on the new racer. With
                                  // one, the card is redrawn first, and then the selector's mode
                                  // decides: WrestlerSelect passes the tap on as a portrait click,
                                  // Inventory opens the hub, and other modes stop at the redraw.
                                  if (!card) {
                                      self->OnPortraitClicked(owned, true);
                                  } else if (self->selector) {
                                      self->selector->PopulateWrestlerTileR15(card, owned);
                                      if (self->selector->mMode == SelectMode::WrestlerSelect) {
                                          card->OnClickPortrait();
                                      } else if (self->selector->mMode == SelectMode::Inventory) {
                                          self->OnPortraitClicked(owned, true);
                                      }
                                  }
                                  self->cachedWrestlerTile.Reset();
                              });
}

namespace {
bool PosterRecruits(const std::string& groupID) {
    return PosterDataManager::HasInstance() && PosterDataManager::Instance().GetPosterBySSGroupId(groupID);
}

// The details popup of a racer not owned yet (a test may watch the raise instead).
void ShowDetails(const std::string& characterID) {
    if (RosterInventoryController::RaiseCharacterDetails) {
        RosterInventoryController::RaiseCharacterDetails(characterID);
    } else {
        CharacterDetailsPopup::RaiseLevelUpPopup(characterID);
    }
}
} // namespace

void RosterInventoryController::OnGrayPortraitTapped(WrestlerTileScript* tile) {
    // The Fight Card ignores taps on gray cards altogether, so no details popup covers the
    // picking.
    if (!mSelectActive || mMode == Mode::FightCard || !tile || !tile->Wrestler) {
        return;
    }
    // Any poster of the table that recruits the group will do: the player holds none of a racer
    // still to be found.
    if (PosterRecruits(tile->Wrestler->SSGroupID)) {
        ShowDetails(tile->Wrestler->ID);
    }
}

void RosterInventoryController::OnSecretPortraitTapped(WrestlerTileScript*) {
    Error();
}

void RosterInventoryController::OnLootJumpTapped(WrestlerTileScript* tile) {
    if (!mSelectActive || !tile || tile->GachaIDToJump.empty()) {
        return;
    }
    // The target is kept on the page because the gacha details may have to be fetched first. When
    // the gacha is already known, proceed runs at once; otherwise it waits for a successful fetch.
    jump_gacha_id = tile->GachaIDToJump;
    loot_jump_tile.Reset(tile);
    Engine::Ref<RosterInventoryController> self(this);
    auto proceed = [self] {
        if (!self) {
            return;
        }
        WrestlerTileScript* card = self->loot_jump_tile.Get();
        // Checked when the step runs, not when the card was tapped, since the tile may have gone
        // or lost its racer during the fetch.
        if (card && card->Wrestler && PosterRecruits(card->Wrestler->SSGroupID)) {
            ShowDetails(card->Wrestler->ID);
        }
        self->jump_gacha_id.clear();
    };
    if (GachaManager::Exist(jump_gacha_id)) {
        proceed();
    } else {
        GachaManager::GetGachaDetails([proceed](bool success) {
            if (success) {
                proceed();
            }
        });
    }
}

void RosterInventoryController::OnClickGroupButton(int type) {
    using Tab = CharacterSelectController::TabMode;
    // Type 1 is the boost tab and 2 the links tab; any other value, 0 included, means the regular
    // tab.
    const Tab tab = type == 2 ? Tab::SS_Link : type == 1 ? Tab::LT_Boost : Tab::Regular;
    // A tap on the tab already shown ends here, which spares the selector a needless rebuild.
    if (tab == SelectorTab()) {
        return;
    }
    if (selector) {
        // Set before ShowTabMarks, which reads the tab from the selector; the other way round the
        // old tab would stay lit.
        selector->mTabMode = tab;
    }
    ShowTabMarks();
    if (selector) {
        selector->OnClickGroupButton(tab);
    }
}

void RosterInventoryController::OnTapTotalTalent() {
    lastTip = RosterInventorySectionScript::TotalTalentTip();
    if (UIToolTipController::HasInstance()) {
        // Without an anchor of its own the tip attaches to the page's object.
        UIToolTipController::Instance()->Show(
            totalTalentTipAnchor ? totalTalentTipAnchor.Get() : gameObject(), totalTalentTipConfig, lastTip);
    }
}

void RosterInventoryController::OnAudioPlay() {
    if (sortButtonAudio) {
        sortButtonAudio->Play();
    }
}

void RosterInventoryController::OnRPSInfoPressed() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush("all_rps_popup");
    }
}

void RosterInventoryController::OnClickStats() {
    StatsPanelPopup::Show();
}

void RosterInventoryController::OnMoveClicked() {
    QFResourceData* resources = Resources();
    auto current = resources ? resources->GetCurrentCharacter() : nullptr;
    std::shared_ptr<AbilityItem> move;
    if (current) {
        // Takes the first innate card that is not null: from null, A and B it picks A.
        for (const auto& card : current->InnateCards) {
            if (card) {
                move = card;
                break;
            }
        }
    }
    if (!current || !move) {
        Engine::Debug::LogError("roster: no current racer with a move for the move screen");
        return;
    }
    // Stored before the prefab check, so the chosen racer and move are recorded even when the
    // screen cannot open.
    moveTile = RosterMoveTileCell{current, move};
    if (!UIPrefabs::GetPrefab(kMovePanelName)) {
        Engine::Debug::LogWarning(std::string("roster: the move screen ") + kMovePanelName + " is not available yet");
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", current);
    info->Add("ability", move);
    MoveTileCell cell;
    cell.wrestler = current;
    cell.ability = move;
    // The same racer and move travel twice, as separate keys and together as one cell.
    info->Add("moveTile", cell);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kMovePanelName, info);
    }
}

void RosterInventoryController::OnClickHealthPack() {
    std::shared_ptr<RewardEntry> entry;
    try {
        entry = std::make_shared<RewardEntry>("HealthPack", 0, 0);
    } catch (const std::exception&) {
        // A data set without the item has no details to show.
        return;
    }
    InventoryModalsScript::ShowReward(entry, false);
}

void RosterInventoryController::OnClickTeams() {
    if (!TeamsGateOpen()) {
        return;
    }
    // Checked before anything is pushed, so a missing screen ends in a warning and the roster
    // stays as it is.
    if (!UIPrefabs::GetPrefab(kTeamsScreenName)) {
        Engine::Debug::LogWarning(std::string("roster: the teams screen ") + kTeamsScreenName + " is not available yet");
        return;
    }
    // Must come before the hook is tested. An unset hook and a push that returns false both end in
    // the warning below.
    RosterFeatureHooks::EnsureInstalled();
    // The racers page opens the teams at the first team, whichever is selected.
    if (!RosterFeatureHooks::pushNormalTeams || !RosterFeatureHooks::pushNormalTeams(0)) {
        Engine::Debug::LogWarning("roster: the formations feature has no teams to show");
    }
}

void RosterInventoryController::Update() {
    // Until the first-time tutorial is complete, the scroller is put back to position 0 on every
    // update, so the player cannot scroll away from the top of the list. Afterwards the position
    // is left alone.
    if (!TutorialHooks::IsFTUEComplete() && selector && selector->mMultiScroller) {
        selector->mMultiScroller->SetScrollerPos(0);
    }
}
