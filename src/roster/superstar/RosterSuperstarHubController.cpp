/*
 * Runs the screen for one superstar: it takes the character out of the screen info, draws its
 * stats and flyouts, and puts its model on the stand. PushRoutine, a paging step or a focus leads
 * to RefreshStats, which finds the owned character again by its group ID and redraws from that, or
 * goes back when the roster no longer holds it. Flyouts open one at a time. Stand loads finish
 * later through a callback, so a counter tells current loads from stale ones. Once wentBack_ is
 * set, PostPush, OnFocus and Update do no hub work, and long animations hold the input lock inside
 * their routine.
 */
#include "roster/superstar/RosterSuperstarHubController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <optional>
#include <utility>

#include "battle/model/GameStateData.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/details/RosterSuperstarClassStyleInfoScript.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "roster/gear/GearLevelUpController.h"
#include "roster/levelup/LevelUpRequest.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "roster/superstar/SuperstarFlyouts.h"
#include "roster/superstar/SuperstarPageTabs.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "social/GameNoticeManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/BannerController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Economy::Resources;

// Reads a balance as 0 while the player's resources are missing, so callers can compare it with a
// cost without a null test of their own.
int Owned(const std::string& currency) {
    QFResourceData* resources = Resources();
    return resources ? resources->GetCurrencyAmount(currency) : 0;
}

bool OwnsCharacter(const std::string& id) {
    QFResourceData* resources = Resources();
    return resources && !id.empty() && resources->GetCharacter(id) != nullptr;
}

EvoSequenceController* Evo() {
    return EvoSequenceController::HasInstance() ? EvoSequenceController::Instance() : nullptr;
}

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// With a tween, the callback is handed to it; without one, the callback runs before this returns.
// Code that clears a flag in the callback therefore still gets it cleared on a template that lacks
// the tween, but must be ready for it to run at once.
void Play(const Engine::Ref<UITweenController>& tween, std::function<void()> onFinished = nullptr) {
    if (tween) {
        if (onFinished) {
            tween->PlayWithCallback(std::move(onFinished), true);
        } else {
            tween->Play();
        }
    } else if (onFinished) {
        onFinished();
    }
}

// A superstar as the screen info holds it: the item of the roster, or a racer of it.
std::shared_ptr<CharacterItem> CharacterFrom(const std::any& value) {
    if (const auto* item = std::any_cast<std::shared_ptr<CharacterItem>>(&value)) {
        return *item;
    }
    // std::any_cast matches the exact stored type and knows nothing of base classes, so a pointer
    // stored as a racer fails the first cast even though a racer is a CharacterItem. Both types
    // have to be tried.
    if (const auto* racer = std::any_cast<std::shared_ptr<RacingCharacterItem>>(&value)) {
        return *racer;
    }
    return nullptr;
}

// Returns a pointer into the info's own dictionary, valid only while that info lives and is not
// changed. A null info and an unknown key both give null.
const std::any* Find(const UIScreen::ScreenInfo* info, const std::string& key) {
    if (!info) {
        return nullptr;
    }
    for (const auto& [name, value] : info->dict) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// A flag of the screen info; absent or of another type reads as unset (the latter logged).
std::optional<bool> FlagOf(const UIScreen::ScreenInfo* info, const std::string& key) {
    const std::any* value = Find(info, key);
    if (!value) {
        return std::nullopt;
    }
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, so a key
    // stored as, say, an int ends in the logged branch below and the caller's default applies.
    if (const bool* flag = std::any_cast<bool>(value)) {
        return *flag;
    }
    Engine::Debug::LogError("RosterSuperstarHubController: \"" + key + "\" is not a flag");
    return std::nullopt;
}

// Gives 0 for a character whose data row is missing, which lights no rarity star and keeps the
// callers from reading through a null Form.
int RarityOf(const CharacterItem& character) {
    return character.Form ? character.Form->Rarity() : 0;
}

} // namespace

// ---- statics ------------------------------------------------------------------------------------

void RosterSuperstarHubController::OpenCharacterHub(CharacterPtr c,
                                                    std::shared_ptr<PromoteChangeData> changeData) {
    if (UIManager* screens = Screens()) {
        auto info = std::make_shared<ScreenInfo>();
        info->Add(infoCurrentCharacter, std::move(c));
        info->Add(infoPromoteChangeData, std::move(changeData));
        screens->QueuePush(PREFAB_NAME, std::move(info));
    }
}

bool RosterSuperstarHubController::IsSuperstarHubActive() {
    const UIManager* screens = Screens();
    const UIScreen* top = screens ? screens->TopScreen() : nullptr;
    return top && top->m_PrefabShortName == PREFAB_NAME;
}

RosterSuperstarHubController::CharacterPtr
RosterSuperstarHubController::TabCharacterOf(const UIScreen::ScreenInfo* info, const std::string& key) {
    // A matching key whose value is neither pointer type does not end the search: the loop goes on
    // to later entries and null comes back only when none fits. A racer pointer that is itself
    // null does match the first cast and is returned as null.
    if (!info) {
        return nullptr;
    }
    for (const auto& [name, value] : info->dict) {
        if (name != key) {
            continue;
        }
        if (const auto* racing = std::any_cast<std::shared_ptr<RacingCharacterItem>>(&value)) {
            return *racing;
        }
        if (const auto* plain = std::any_cast<std::shared_ptr<CharacterItem>>(&value)) {
            return *plain;
        }
    }
    return nullptr;
}

void RosterSuperstarHubController::UpdateCharacterBanner() {
    if (UIManager* screens = Screens()) {
        if (auto* hub = screens->GetScreen<RosterSuperstarHubController>()) {
            hub->UpdateTalentValue();
        }
    }
}

// Racers show their overall rating; a character for which RacerOverallRating is empty falls back
// to its power. Both the labels and the journey log take the number from here, so they agree.
int RosterSuperstarHubController::OverallOf(const CharacterItem& character) {
    return character.RacerOverallRating().value_or(character.GetPower());
}

// True once the stand callback has run and no flyout is still moving. A new load or a drop clears
// standShown_, so the answer turns false again until the next model arrives.
bool RosterSuperstarHubController::IsSettled() const {
    if (!standShown_) {
        return false;
    }
    for (const auto* tween :
         {&ShowLevelUpFlyoutTween, &HideLevelUpFlyoutTween, &HideLevelUpFlyoutForLevelUpTween,
          &ShowPromoteFlyoutTween, &HidePromoteFlyoutTween,
          &ShowGearFlyoutTween, &HideGearFlyoutTween, &ShowPartsFlyoutTween, &HidePartsFlyoutTween}) {
        if (*tween && (*tween)->AnyTweenPlaying()) {
            return false;
        }
    }
    return true;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void RosterSuperstarHubController::Setup() {
    if (!tabManager) {
        return;
    }
    // The callback can be called after the hub is destroyed, so it holds an engine reference and
    // tests it rather than capturing a raw this.
    Engine::Ref<RosterSuperstarHubController> self(this);
    tabManager->onIndexedAction = [self](int index) {
        if (!self) {
            return;
        }
        switch (index) {
        case GEAR_TAB_ENTRY:
            self->OnClickGearFlyout();
            break;
        case PARTS_TAB_ENTRY:
            self->OnClickPartsFlyout();
            break;
        case EVO_TAB_ENTRY:
            self->OnClickPromoteFlyout();
            break;
        // Other tab indexes open no flyout; the level-up flyout has no entry here and is opened
        // through OnClickLevelUpFlyout.
        default:
            break;
        }
    };
}

Engine::Routine RosterSuperstarHubController::PushRoutine(InfoPtr info) {
    hasFocus = true;
    const std::any* wrestler = Find(info.get(), infoCurrentCharacter);
    currentCharacter = wrestler ? CharacterFrom(*wrestler) : nullptr;
    if (!currentCharacter) {
        // Nothing to show: the push still completes (the stack must not wait for it) and the
        // screen closes at once.
        Engine::Debug::LogError(
            wrestler ? std::string("RosterSuperstarHubController: \"wrestler\" holds no superstar")
                     : std::string("ScreenInfo does not contain an entry for key: ") + infoCurrentCharacter);
        // Set before the base push is awaited, so that PostPush, OnFocus and Update return early
        // on a hub that has no superstar to work on.
        wentBack_ = true;
        co_await UIScreen::PushRoutine(std::move(info));
        CloseScreen();
        co_return;
    }
    if (const std::any* change = Find(info.get(), infoPromoteChangeData)) {
        if (const auto* data = std::any_cast<std::shared_ptr<PromoteChangeData>>(change)) {
            promoteChangeData = *data;
        }
    }
    // Must come before OnClickPartsFlyout below, which hands currentRacingCharacter to the flyout.
    // For a character that is not a racer the cast gives null, and the flyout gets that null.
    currentRacingCharacter = std::dynamic_pointer_cast<RacingCharacterItem>(currentCharacter);
    knownCharcaterGroupID = currentCharacter->SSGroupID;

    if (const std::any* from = Find(info.get(), kPanelFromKey)) {
        if (const auto* panel = std::any_cast<PanelFromEnum>(from)) {
            mPanelFrom = *panel;
        }
    }
    // Cleared first so that a push without a list does not page through the list of an earlier
    // one; PagingList treats an empty list as none given.
    characterList.clear();
    if (const std::any* list = Find(info.get(), CHARACTER_CYCLE_LIST)) {
        if (const auto* items = std::any_cast<CharacterList>(list)) {
            characterList = *items;
        } else {
            Engine::Debug::LogError(
                "RosterSuperstarHubController: \"character_list\" is not a list of superstars");
        }
    }
    isAutoSelectBadged = FlagOf(info.get(), infoAutoSelectBadged).value_or(false);
    showUnlockedPopUp = FlagOf(info.get(), kUnlockedKey).value_or(false);
    const std::optional<bool> fromPreRace = FlagOf(info.get(), kFromPreRaceKey);
    // The flag has three readings. Absent: the buttons show when the player owns more than one
    // superstar. True: both are hidden. False: they are left as the template has them.
    if (!fromPreRace) {
        QFResourceData* resources = Resources();
        const bool several = resources && resources->Characters.size() > 1;
        SetShown(nextCharButton, several);
        SetShown(prevCharButton, several);
    } else if (*fromPreRace) {
        SetShown(nextCharButton, false);
        SetShown(prevCharButton, false);
    }

    MarkNotNew();
    OnClickPartsFlyout();
    // While this is set, GoBack only marks the hub as gone and LogShown only notes that it has
    // something to tell. Closing the screen or logging from inside an unfinished push would come
    // too early; the check after the await and PostPush catch up on them.
    pushing_ = true;
    if (RefreshStats()) {
        RefreshStackSpawners();
    }
    pushing_ = false;
    // The info is moved away here, so each value the hub needs from it has to be read above this
    // line.
    co_await UIScreen::PushRoutine(std::move(info));
    if (wentBack_) {
        CloseScreen();
    }
}

void RosterSuperstarHubController::GoBack() {
    // Closed whatever holds the input lock: a hub with no superstar has nothing to offer.
    wentBack_ = true;
    CloseToolTip();
    RaiseExitRoster();
    // During a push the closing is left to PushRoutine, which tests wentBack_ after the base push
    // has completed. At other times the screen closes here.
    if (!pushing_) {
        CloseScreen();
    }
}

void RosterSuperstarHubController::MarkNotNew() {
    if (!PlayerInfoScript::HasInstance() || !currentCharacter) {
        return;
    }
    PlayerInfoScript* player = PlayerInfoScript::Instance();
    QFPlayerData* data = player->SaveData.PlayerData.get();
    // The save is written only when the mark really changes, so paging back to a superstar already
    // seen costs no save. The mark belongs to the group ID, not to the character's own ID.
    if (data && data->IsCharacterNew(knownCharcaterGroupID)) {
        data->SetCharacterNotNewStatus(knownCharcaterGroupID);
        data->CleanUpNewCharacterTracker();
        player->SaveQF();
    }
}

void RosterSuperstarHubController::PostPush() {
    UIScreen::PostPush();
    if (wentBack_) {
        return;
    }
    if (shownDuringPush_) {
        shownDuringPush_ = false;
        LogShown();
    }
    SetTitleBar();
    ClearScrims();
    if (TutorialHooks::IsBlockActive("PartsEquip")) {
        SetShown(partsTutorialButton, true);
    }
    // The flag is cleared before the popup is raised, so it opens once per push. In this branch
    // the stand is not loaded; OnFocus loads it too, which covers the model when the hub next
    // gains focus.
    if (showUnlockedPopUp) {
        showUnlockedPopUp = false;
        if (currentCharacter) {
            CharacterDetailsPopup::RaiseUnlockedPopup(currentCharacter->ID);
        }
    } else {
        LoadCharacterModel(true, false, false);
    }
}

void RosterSuperstarHubController::SetTitleBar() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(" ", true, false, false, false);
    }
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetCurrencyBars(false, false, true, false, false, false, false, false,
                                                       false, "", true);
    }
}

// The other half of PopRoutine, which puts the roster's black-out scrim up on the way out. Called
// on push, focus and paging, so a scrim left up by a transition does not stay over the hub.
void RosterSuperstarHubController::ClearScrims() {
    if (UIManager* screens = Screens()) {
        if (auto* roster = screens->TryGetScreen<RosterHubController>();
            roster && roster->IsBlackOutScrimVisible()) {
            roster->HideBlackOutScrim();
        }
        RosterFeatureHooks::EnsureInstalled();
        if (RosterFeatureHooks::hideTeamsScrim) {
            RosterFeatureHooks::hideTeamsScrim();
        }
    }
}

void RosterSuperstarHubController::OnFocus() {
    UIScreen::OnFocus();
    if (wentBack_) {
        return;
    }
    hasFocus = true;
    SetTitleBar();
    ClearScrims();
    RefreshStackSpawners();
    // Another screen may have changed or replaced the character while this one was covered, so the
    // pointer is fetched again by group ID. When nothing is found the old pointer stays, and
    // UpdateWrestler below handles the loss if it runs.
    if (QFResourceData* resources = Resources(); resources && !knownCharcaterGroupID.empty()) {
        if (CharacterPtr found = resources->GetCharacterBySSGroupID(knownCharcaterGroupID)) {
            currentCharacter = found;
        }
    }
    // A full refresh resets the previewed overall value and the promote star. It is skipped while
    // an animation runs or the level-up or promote flyout is open, so the preview the player is
    // looking at survives the focus.
    if (!isLevelUpAnimationPlaying && !isPromoteFlyoutShown && !isLevelUpFlyoutShown) {
        UpdateWrestler();
        if (wentBack_) {
            return;
        }
    }
    FocusFlyout();
    if (isDetailsTabShown && detailsTab) {
        detailsTab->OnFocus();
    }
    // The open page hears the focus too: the moves page asks again for an upgrade whose currency
    // the player has just bought.
    if (auto* tabs = GetComponentInChildren<SuperstarPageTabs>(true);
        tabs && tabs->pages && tabs->gameObject()->activeInHierarchy()) {
        tabs->pages->OnFocus();
    }
    LoadCharacterModel(allowModelFlash, showPartEquipVFX, showStuffEquipVFX);
    // The effect flags are requests for one load only. Left set, the equip particles and the flash
    // would play again at each later focus.
    allowModelFlash = showPartEquipVFX = showStuffEquipVFX = false;
}

// Watches whether the hub is the topmost full screen and acts only on the change, not on each
// frame. Losing the top turns the stand cameras off once; regaining it refreshes the superstar,
// turns the cameras on and plays the intro. hasLostVisibility remembers which side of that change
// the hub is on.
void RosterSuperstarHubController::Update() {
    UIManager* screens = Screens();
    if (!screens || wentBack_) {
        return;
    }
    UIScreen* full = screens->UnderFullScreen();
    const bool hubOnTop = full == this;
    // The upgrade sequence of the gear screens plays over the stand: it does not count.
    const bool upgradeSequence = full && full->m_PrefabShortName == UpgradeSequenceController::kShortName;
    if (!hasLostVisibility && !hubOnTop && !upgradeSequence) {
        hasLostVisibility = true;
        EnableStandCameras(false);
    } else if (hasLostVisibility && hubOnTop) {
        hasLostVisibility = false;
        UpdateWrestler();
        EnableStandCameras(true);
        Play(IntroTween);
    }
    // The badge counts are worked out again each frame until areStacksUpdated is set, which is
    // also what AutoSelectBadgedCoroutine waits for.
    if (!areStacksUpdated) {
        UpdateSSNewStack();
    }
}

Engine::Routine RosterSuperstarHubController::PopRoutine() {
    // Back to the roster behind its scrim, unless a loot screen comes between.
    if (UIManager* screens = Screens()) {
        // The scrim goes up before the base pop is awaited, so the roster is already covered when
        // it comes back into view.
        auto* roster = screens->GetScreen<RosterHubController>();
        if (roster && !roster->IsBlackOutScrimVisible() && !screens->GetScreen("frontEnd_gacha_details")) {
            roster->ShowBlackOutScrim();
        }
    }
    // Taken away without going back: the kart still goes before the screen under it shows its own.
    if (standAsked_ || standShown_) {
        RaiseExitRoster();
    }
    if (RosterWorldController::HasInstance()) {
        RosterWorldController::Instance()->UnloadRosterAssets();
    }
    CloseToolTip();
    co_await UIScreen::PopRoutine();
}

void RosterSuperstarHubController::OnDestroy() {
    // A hub taken away without a pop (a scene load) still drops the kart it asked for.
    if (standAsked_ || standShown_) {
        RaiseExitRoster();
    }
    UIScreen::OnDestroy();
}

void RosterSuperstarHubController::Back() {
    CloseToolTip();
    RaiseExitRoster();
    OnClickBack();
}

// The usual way back, refused while the input lock is held. A handler in OnActionBack takes the
// click instead of closing the screen; HideFlyout clears that handler, so the next click closes
// the hub.
void RosterSuperstarHubController::OnClickBack() {
    if (InputLock::IsLocked()) {
        return;
    }
    if (OnActionBack) {
        OnActionBack();
        return;
    }
    CloseScreen();
}

void RosterSuperstarHubController::PressBackButton() {
    Back();
}

void RosterSuperstarHubController::RaiseExitRoster() {
    // Makes any load still under way stale. If load 5 is pending, the counter becomes 6, and when
    // the callback for 5 arrives it sees the difference and returns without marking the stand as
    // shown.
    ++standLoads_;
    // The journey line is written only when there was something to drop, so calling this twice in
    // a row logs one clear. The exit hook below runs on both calls.
    if (standAsked_ || standShown_) {
        standAsked_ = false;
        standShown_ = false;
        Engine::Journey::Log("stand clear");
    }
    RosterFeatureHooks::EnsureInstalled();
    if (RosterFeatureHooks::exitFoundStand) {
        RosterFeatureHooks::exitFoundStand();
    }
}

void RosterSuperstarHubController::CloseToolTip() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}

UIScreen::InfoPtr RosterSuperstarHubController::GetScreenInfo(const std::string& tabScreenPrefabName) {
    (void)tabScreenPrefabName;
    auto info = std::make_shared<ScreenInfo>();
    // The pages read the superstar under either name.
    info->Add(kTabCharacterKey, currentCharacter);
    info->Add(infoCurrentCharacter, currentCharacter);
    return info;
}

// ---- paging -------------------------------------------------------------------------------------

RosterSuperstarHubController::CharacterList
RosterSuperstarHubController::GetSSList(bool getListFromPrematch) const {
    return PagingList(getListFromPrematch, true);
}

// Picks the paging source in a fixed order: the match's own slots when asked for, then the list
// given at the push, then what the roster inventory shows now. An empty result means there is
// nothing to page through. refreshInventory makes the inventory update itself first, so it is
// passed as true for a real page turn and false when only a count is needed.
RosterSuperstarHubController::CharacterList
RosterSuperstarHubController::PagingList(bool getListFromPrematch, bool refreshInventory) const {
    if (getListFromPrematch) {
        CharacterList out;
        if (PlayerInfoScript::HasInstance()) {
            for (const auto& slot : PlayerInfoScript::Instance()->StateData.PlayerCharacters) {
                if (slot) {
                    out.push_back(slot);
                }
            }
        }
        return out;
    }
    if (!characterList.empty()) {
        return characterList;
    }
    // Opened without a list from the roster inventory's tab: page through what it shows now.
    if (RosterInventoryController* inventory = RosterInventoryController::ActivePage()) {
        if (refreshInventory) {
            inventory->CheckForEvoAndRefresh();
        }
        return inventory->GetWrestlerList();
    }
    return {};
}

// Walks the list from the shown superstar in the given direction, wrapping at the ends, and
// returns the first entry the player owns. The object returned is the one from the player's
// resources, not the list's entry. Null means no other owned superstar was found.
RosterSuperstarHubController::CharacterPtr
RosterSuperstarHubController::FindNextOwned(const CharacterList& list, const std::string& shownId,
                                            int direction) {
    const int count = int(list.size());
    if (count == 0) {
        return nullptr;
    }
    // Stays -1 when the shown superstar is not in the list. A forward step then begins at entry 0
    // and a backward step at the last entry, so neither reads outside the list.
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (list[std::size_t(i)] && list[std::size_t(i)]->ID == shownId) {
            index = i;
            break;
        }
    }
    QFResourceData* resources = Resources();
    // One step fewer than the list is long, so the walk does not come round to where it began.
    // With three entries and the shown one at 0, going forward tries 1 and 2; going backward tries
    // 2 and 1. A list of one tries nothing.
    for (int step = 0; step < count - 1; ++step) {
        if (direction > 0) {
            index = index + 1 >= count ? 0 : index + 1;
        } else {
            index = index - 1 < 0 ? count - 1 : index - 1;
        }
        const CharacterPtr& entry = list[std::size_t(index)];
        if (!entry || !resources) {
            continue;
        }
        if (CharacterPtr owned = resources->GetCharacter(entry->ID)) {
            return owned;
        }
    }
    return nullptr;
}

void RosterSuperstarHubController::SwitchSuperstar(int direction) {
    if (isInSSTransition) {
        return;
    }
    // Blocks further presses until the switch is over. Each way out must clear it: the branch with
    // no next superstar does so here, the rest go through RefreshScreen, which clears it on both
    // of its returns.
    isInSSTransition = true;
    const CharacterList list = GetSSList(PagesPreMatchList());
    // With an empty list the character stays the same and the screen is simply refreshed.
    if (!list.empty()) {
        CharacterPtr next =
            FindNextOwned(list, currentCharacter ? currentCharacter->ID : std::string(), direction);
        if (!next) {
            isInSSTransition = false;
            return;
        }
        // The old model is dropped before the pointer changes. This also outdates a load still
        // pending for the old superstar, so it cannot appear after the new one was asked for.
        RaiseExitRoster();
        currentCharacter = next;
    }
    RefreshScreen();
}

// Redraws the hub for whatever currentCharacter now is. The racer pointer and the group ID are
// derived from it first, because MarkNotNew, RefreshStats and the flyouts work from those and not
// from the character alone.
void RosterSuperstarHubController::RefreshScreen() {
    hasFocus = true;
    currentRacingCharacter = std::dynamic_pointer_cast<RacingCharacterItem>(currentCharacter);
    knownCharcaterGroupID = currentCharacter ? currentCharacter->SSGroupID : std::string();
    MarkNotNew();
    LoadCharacterModel(false, false, false);
    // False means RefreshStats has already sent the hub back, so nothing more may be drawn; just
    // the transition flag is released.
    if (!RefreshStats()) {
        isInSSTransition = false;
        return;
    }
    SetTitleBar();
    ClearScrims();
    RefreshFlyout();
    isInSSTransition = false;
}

bool RosterSuperstarHubController::PagesPreMatchList() const {
    // Opened around a match, the match's own slots are the ones paged through.
    UIManager* screens = Screens();
    RosterFeatureHooks::EnsureInstalled();
    return screens && RosterFeatureHooks::preMatchOpen && RosterFeatureHooks::preMatchOpen();
}

void RosterSuperstarHubController::UpdateSelectArrows() {
    // The arrows follow the list the buttons page through; drawing them must not repopulate the
    // roster inventory underneath.
    const bool show = PagingList(PagesPreMatchList(), false).size() > 1;
    for (const auto& arrow : SSSelectArrows) {
        SetShown(arrow, show);
    }
}

// ---- flyouts ------------------------------------------------------------------------------------

void RosterSuperstarHubController::ShowFlyout(const char* kind, const Engine::Ref<UITweenController>& tween,
                                              bool& flag) {
    // The flag is the caller's own member, passed by reference. It goes up as the tween starts,
    // not when it ends, so a flyout still sliding in already counts as open for CloseActiveFlyout.
    flag = true;
    Play(tween);
    Engine::Journey::Log(std::string("superstar flyout ") + kind + " open");
}

void RosterSuperstarHubController::HideFlyout(const char* kind, const Engine::Ref<UITweenController>& tween,
                                              bool& flag) {
    OnActionBack = nullptr;
    Engine::Ref<RosterSuperstarHubController> self(this);
    // RefreshOnBack runs when the tween ends, or at once when the template has no such tween, and
    // it does nothing unless isRefreshOnBack was set. The hub may be gone by then, hence the
    // tested reference.
    Play(tween, [self] {
        if (self) {
            self->RefreshOnBack();
        }
    });
    flag = false;
    Engine::Journey::Log(std::string("superstar flyout ") + kind + " close");
}

// Each OnClick...Flyout method calls this before it opens its own, which keeps at most one flyout
// open. A new flyout needs a branch here, in RefreshFlyout and in the tween list of IsSettled.
void RosterSuperstarHubController::CloseActiveFlyout() {
    if (isLevelUpFlyoutShown) {
        OnCloseLevelUpFlyout();
    }
    if (isPromoteFlyoutShown) {
        OnClosePromoteFlyout();
    }
    if (isGearFlyoutShown) {
        OnCloseGearFlyout();
    }
    if (isPartsFlyoutShown) {
        OnClosePartsFlyout();
    }
}

void RosterSuperstarHubController::OnClickLevelUpFlyout() {
    CloseActiveFlyout();
    if (characterLevelUpFlyout) {
        characterLevelUpFlyout->Populate(currentCharacter, true);
    }
    ShowFlyout("levelup", ShowLevelUpFlyoutTween, isLevelUpFlyoutShown);
    SetTitleBar();
}

void RosterSuperstarHubController::OnClickPromoteFlyout() {
    CloseActiveFlyout();
    if (characterPromoteFlyout) {
        characterPromoteFlyout->Populate(currentCharacter);
    }
    ShowFlyout("promote", ShowPromoteFlyoutTween, isPromoteFlyoutShown);
    SetTitleBar();
    if (characterPromoteFlyout) {
        Engine::Ref<RosterSuperstarHubController> self(this);
        // Set after the flyout was populated and shown. When the flyout reports a rarity, the hub
        // lights the matching star as a preview until the flyout closes.
        characterPromoteFlyout->OnActionChangeRarity = [self](int rarity) {
            if (self) {
                self->UpdateUpgradeStar(rarity);
            }
        };
    }
}

void RosterSuperstarHubController::OnClickGearFlyout() {
    CloseActiveFlyout();
    auto info = std::make_shared<ScreenInfo>();
    info->Add(kTabCharacterKey, currentRacingCharacter);
    if (characterGearFlyout) {
        characterGearFlyout->Populate(info);
    }
    ShowFlyout("gear", ShowGearFlyoutTween, isGearFlyoutShown);
}

void RosterSuperstarHubController::OnClickPartsFlyout() {
    CloseActiveFlyout();
    auto info = std::make_shared<ScreenInfo>();
    info->Add(kTabCharacterKey, currentRacingCharacter);
    if (characterPartsFlyout) {
        characterPartsFlyout->Populate(info);
    }
    ShowFlyout("parts", ShowPartsFlyoutTween, isPartsFlyoutShown);
}

void RosterSuperstarHubController::OnCloseLevelUpFlyout() {
    HideFlyout("levelup", HideLevelUpFlyoutTween, isLevelUpFlyoutShown);
    SetTitleBar();
    // Handing the method its own baseline shows the value from before the preview: with a baseline
    // of 120, 120 is not above 120, so the plain label shows 120. The reset to -1 and
    // PopulateWrestlerStats then take a new baseline from the character as it is now.
    UpdateOVR(startingOVR);
    startingOVR = -1;
    PopulateWrestlerStats();
}

void RosterSuperstarHubController::OnClosePromoteFlyout() {
    // No overall value is below -1, so this cannot count as an increase: the plain label comes
    // back with the baseline and the raised one is hidden.
    UpdateOVR(-1);
    HideFlyout("promote", HidePromoteFlyoutTween, isPromoteFlyoutShown);
    SetTitleBar();
    UpdateUpgradeStar(startingRarity);
    startingRarity = -1;
    PopulateWrestlerStats();
}

void RosterSuperstarHubController::OnCloseGearFlyout() {
    HideFlyout("gear", HideGearFlyoutTween, isGearFlyoutShown);
}

void RosterSuperstarHubController::OnClosePartsFlyout() {
    HideFlyout("parts", HidePartsFlyoutTween, isPartsFlyoutShown);
}

// Fills the open flyout for a new superstar by opening it again. The flag is lowered first, so
// that CloseActiveFlyout inside the OnClick method finds nothing open and no closing tween or
// refresh runs in between.
void RosterSuperstarHubController::RefreshFlyout() {
    if (isLevelUpFlyoutShown) {
        isLevelUpFlyoutShown = false;
        OnClickLevelUpFlyout();
    }
    if (isPromoteFlyoutShown) {
        isPromoteFlyoutShown = false;
        OnClickPromoteFlyout();
    }
    if (isGearFlyoutShown) {
        isGearFlyoutShown = false;
        OnClickGearFlyout();
    }
    if (isPartsFlyoutShown) {
        isPartsFlyoutShown = false;
        OnClickPartsFlyout();
    }
}

void RosterSuperstarHubController::RefreshOnBack() {
    if (isRefreshOnBack && RefreshStats()) {
        RefreshStackSpawners();
    }
}

// Passes the focus on to the gear or parts flyout. The level-up and promote flyouts get none, in
// line with OnFocus, which leaves their previews alone.
void RosterSuperstarHubController::FocusFlyout() {
    if (isGearFlyoutShown && characterGearFlyout) {
        characterGearFlyout->FocusFlyout();
    }
    if (isPartsFlyoutShown && characterPartsFlyout) {
        characterPartsFlyout->OnFocus();
    }
}

// ---- badges -------------------------------------------------------------------------------------

bool RosterSuperstarHubController::PromoteTabMarked(const CharacterItem& character) {
    // Decides the badge on the promote tab: the character must be able to promote and the player
    // must hold enough shards. With a cost of 50, a balance of 49 gives no badge and 50 goes on to
    // the currency check.
    if (!character.Form || !character.CanPromote()) {
        return false;
    }
    const CharacterData& row = *character.Form;
    // A row without a shard type counts as a balance of 0, which passes only where the shard cost
    // is 0 or less.
    const int shards = row.ShardType ? Owned(row.ShardType->ID()) : 0;
    if (shards < row.PromotionShardCost) {
        return false;
    }
    // With no entry or one entry in PromoteCurrency the shard balance alone decides. From two
    // entries on, each cost has to be covered as well.
    if (row.PromoteCurrency.size() < 2) {
        return true;
    }
    return std::all_of(
        row.PromoteCurrency.begin(), row.PromoteCurrency.end(), [](const ItemDataStrings& cost) {
            // An entry that names no known currency asks for nothing the player could own, so it
            // counts as met and does not hold the badge back.
            return !cost.GetCurrencyData() || Owned(cost.CurrencyID()) >= cost.CurrencyAmount();
        });
}

// Sets the tab badges from what the superstar can do now, with a count of 0 and a plain yes or no
// beside it. With no superstar each test stops at its null check and the badges go off.
// UpdateUpgradeStar calls this too, so a rarity preview also refreshes the badges.
void RosterSuperstarHubController::RefreshStackSpawners() {
    const CharacterItem* shown = currentCharacter.get();
    if (tabManager) {
        tabManager->SetStackCount(GEAR_TAB_ENTRY, 0, shown && shown->CanCraftUpgradeOrEquipAnyGear());
        tabManager->SetStackCount(PARTS_TAB_ENTRY, 0, shown && shown->CanEquipAnyBetterParts());
        tabManager->SetStackCount(EVO_TAB_ENTRY, 0, shown && PromoteTabMarked(*shown));
    }
}

// Stores the crew, move and gear counts of the shown superstar. Without player data the crew count
// is 0; without a superstar the earlier counts stay as they were.
void RosterSuperstarHubController::UpdateSSNewStack() {
    if (!currentCharacter) {
        return;
    }
    const QFPlayerData* data =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    crew_stack = data ? data->GetSSBadgeStackInfo("SSBadge_Trainer", currentCharacter->SSGroupID) : 0;
    move_stack = currentCharacter->GetAvailableMoveUpgrades();
    gear_stack = CharacterGearDataManager::GetGearStackCount(currentCharacter.get());
}

void RosterSuperstarHubController::UpdateLevelUpStatus() {
    level_stack = currentCharacter ? currentCharacter->GetLevelupStackCount() : 0;
}

// ---- buttons ------------------------------------------------------------------------------------

void RosterSuperstarHubController::OnClickManage() {
    if (UIManager* screens = Screens()) {
        auto info = std::make_shared<ScreenInfo>();
        info->Add(infoCurrentCharacter, currentCharacter);
        screens->QueuePush("frontEnd_roster_move_default", std::move(info));
    }
}

void RosterSuperstarHubController::OnClickPoster() {
    UIManager* screens = Screens();
    // A click that arrives when another screen already lies on top is dropped, so the poster
    // screen is not pushed over something the player has since opened.
    if (!screens || screens->TopScreen() != this || !currentCharacter) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add("wrestler", currentCharacter);
    info->Add("showDetails", true);
    info->Add("showCurrent", true);
    if (std::optional<std::string> loot = InventoryLootIdFor(currentCharacter->SSGroupID)) {
        info->Add(PosterManagementController::KEY_LOOT_ID, *loot);
    }
    screens->QueuePush(PosterManagementController::PREFAB_NAME, std::move(info));
}

// Looks the group up in the inventory's loot list, which can be read only while the inventory is
// the roster's active tab. Otherwise, or when the group has no loot, the result is empty and the
// poster screen is opened without that key.
std::optional<std::string> RosterSuperstarHubController::InventoryLootIdFor(const std::string& groupId) {
    if (auto* inventory = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>()) {
        for (const auto& [group, loot] : inventory->GET_LOOT_SS_DICT()) {
            if (group == groupId) {
                return loot;
            }
        }
    }
    return std::nullopt;
}

void RosterSuperstarHubController::OnClickLooks() {
    UIManager* screens = Screens();
    if (!screens || screens->TopScreen() != this || !currentCharacter || !OwnsCharacter(currentCharacter->ID)) {
        return;
    }
    RosterSkinSelectController::Show(currentCharacter);
}

void RosterSuperstarHubController::OnClickCharacterInfo() {
    if (!UIToolTipController::HasInstance() || !infoToolTipPrefab || !infoToolTipRoot) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add("infoCharacterItem", currentCharacter);
    UIToolTipController::Instance()->Show(infoToolTipRoot.Get(),
                                          infoToolTipConfig ? infoToolTipConfig
                                                            : std::make_shared<UIToolTipController::Config>(),
                                          infoToolTipPrefab.Get(), std::move(info), -1);
}

void RosterSuperstarHubController::OnRPSInfoPressed() {
    PreventTweens = true;
    if (UIManager* screens = Screens()) {
        screens->QueuePush("all_rps_popup");
    }
}

void RosterSuperstarHubController::OnClickClassInfo() {
    RosterSuperstarClassStyleInfoScript::Show(currentCharacter);
}

void RosterSuperstarHubController::SetFocusRootActive(bool active) {
    SetShown(hideFocusRoot, active);
}

void RosterSuperstarHubController::OnClickPartsTutorialButton() {
    if (tabManager) {
        tabManager->ClickTab(PARTS_TAB_ENTRY);
    }
}

void RosterSuperstarHubController::TurnOffPartsTutorialButton() {
    SetShown(partsTutorialButton, false);
}

// ---- display ------------------------------------------------------------------------------------

bool RosterSuperstarHubController::RefreshStats() {
    // Reached from push, focus, paging and the animations, this is the one place that swaps the
    // shown character for the roster's current object. It returns false after it has called
    // GoBack, and a caller must then stop, since the hub is closing.
    if (currentCharacter) {
        knownCharcaterGroupID = currentCharacter->SSGroupID;
    }
    CharacterPtr found;
    // The search goes by group and not by character ID, so the superstar is found again even when
    // the roster now holds another ID for the same group.
    if (QFResourceData* resources = Resources(); resources && !knownCharcaterGroupID.empty()) {
        found = resources->GetCharacterBySSGroupID(knownCharcaterGroupID);
    }
    if (!found) {
        // The superstar left the roster: the hub has nothing to show.
        Engine::Debug::LogWarning("RosterSuperstarHubController: the player owns no superstar of group " +
                                  knownCharcaterGroupID + ": going back");
        if (isLevelUpFlyoutShown || isPromoteFlyoutShown) {
            isRefreshOnBack = true;
        }
        GoBack();
        return false;
    }
    currentCharacter = found;
    // A missing row is reported but does not stop the refresh: RarityOf and the portrait code test
    // Form themselves, so the hub still opens with a rarity of 0.
    if (!currentCharacter->Form) {
        Engine::Debug::LogError("DATA ERROR: db_Character row " + currentCharacter->ID +
                                " is missing: the superstar hub shows no stats for it");
    }
    PopulateWrestlerStats();
    if (isDetailsTabShown && detailsTab) {
        detailsTab->Populate(GetScreenInfo(RosterSuperstarDetailsController::kShortName));
    }
    UpdateSSNewStack();
    LoadWrestlerModelAndStats();
    // Clears a promotion preview: a baseline is not above itself, so no star lights. When it was
    // -1 it is first replaced by the current rarity, with the same result. The reset on the next
    // line lets the next preview start from the rarity the character has now.
    UpdateUpgradeStar(startingRarity);
    startingRarity = -1;
    LogShown();
    StartEvoPresentationIfPending();
    return true;
}

// Runs at the end of each successful refresh and ends in one of three ways: a sequence is already
// running or finishing and is left alone, a pending presentation is started or left to the low-end
// banner, or the paused notices are let go. A new early return here must make sure something else
// lifts that pause.
void RosterSuperstarHubController::StartEvoPresentationIfPending() {
    EvoSequenceController* evo = Evo();
    if (evo && (evo->IsEvoActive() || evo->IsFinishingEvoSequence())) {
        return;
    }
    EvoSequenceMode mode = EvoSequenceMode::None;
    const bool pending = evo && currentCharacter && evo->ShouldShowPresentation(currentCharacter->SSGroupID, mode);
    if (pending && OrvCore::OrvLODManager::IsLowEndDevice()) {
        // The low-end banner stands in for the presentation and lifts the pause when it ends.
        return;
    }
    if (pending && evo->StartPendingPresentation(currentCharacter)) {
        return;
    }
    // Nothing to present (an activation, or a promotion already shown): no finish will lift the
    // pause the change set, so it is lifted here.
    ResumeActivatePromoteNotices();
}

void RosterSuperstarHubController::ResumeActivatePromoteNotices() {
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = false;
    }
}

void RosterSuperstarHubController::LogShown() {
    if (!currentCharacter) {
        return;
    }
    // The first show of a push is told after the push itself, so the journey reads in order.
    if (pushing_) {
        // PostPush reads this note, clears it and calls LogShown again once pushing_ is down.
        shownDuringPush_ = true;
        return;
    }
    Engine::Journey::Log("superstar show " + currentCharacter->ID +
                         " level=" + std::to_string(currentCharacter->Level) +
                         " rarity=" + std::to_string(RarityOf(*currentCharacter)) +
                         " ovr=" + std::to_string(OverallOf(*currentCharacter)));
    // The look the server holds for the superstar (its skin row, or the default look).
    Engine::Journey::Log("superstar look " + currentCharacter->ID + " " +
                         (currentCharacter->SkinID.empty() ? std::string("default") : currentCharacter->SkinID));
}

void RosterSuperstarHubController::UpdateWrestler() {
    if (!RefreshStats()) {
        return;
    }
    const bool owned = currentCharacter && OwnsCharacter(currentCharacter->ID);
    if (Roster_2d_Character_Texture) {
        Roster_2d_Character_Texture->gameObject()->SetActive(!owned);
    }
    if (Roster_2d_Background_Texture) {
        Roster_2d_Background_Texture->gameObject()->SetActive(!owned);
    }
    SendLeanPlumInterstitialTrigger();
    // Lowered before the routine starts, so the request from the push is served once and later
    // refreshes do not start it again.
    if (isAutoSelectBadged) {
        isAutoSelectBadged = false;
        StartAutoSelectBadged();
    }
}

void RosterSuperstarHubController::SendLeanPlumInterstitialTrigger() {
    if (!OrvCore::OrvAnalyticsManager::HasInstance()) {
        return;
    }
    QFAnalyticsManager* analytics = QFAnalyticsManager::Instance();
    if (!analytics) {
        return;
    }
    analytics->TrackLeanPlumMarketingEvent("trigger.interstitial_roster", InterstitialParameters(currentCharacter.get()));
}

// Builds the event's parameters without sending anything. A null character gives an empty set, and
// the era is left out when the character has none.
OrvCore::AnalyticsKeySet RosterSuperstarHubController::InterstitialParameters(const CharacterItem* character) {
    OrvCore::AnalyticsKeySet parameters;
    if (character) {
        parameters.Set("param.ssid", character->ID);
        parameters.Set("param.ssgid", character->SSGroupID);
        if (const CharacterCategoryData* era = character->GetEraData()) {
            parameters.Set("param.era", era->ID());
        }
        parameters.Set("param.class", Engine::EnumToString(character->GetMainGemType()));
        parameters.Set("param.tier_rarity", RarityOf(*character));
    }
    return parameters;
}

void RosterSuperstarHubController::StartAutoSelectBadged() {
    StopRoutine(autoSelectedBadgedCo);
    autoSelectedBadgedCo = StartRoutine(AutoSelectBadgedCoroutine(), "AutoSelectBadged");
}

Engine::Routine RosterSuperstarHubController::AutoSelectBadgedCoroutine() {
    // Waits for the badges to be counted; the hub selects nothing by itself.
    while (!areStacksUpdated) {
        co_await Engine::NextFrame{};
    }
}

// Fills the labels from currentCharacter and starts the overall value afresh. An earlier fill that
// is still running is stopped first, because PopulateRoutine writes currentCharacter and could
// otherwise put the previous superstar back.
void RosterSuperstarHubController::PopulateWrestlerStats() {
    StopRoutine(mWrestlerToPopulateCoRoutine);
    mWrestlerToPopulate = currentCharacter;
    mWrestlerToPopulateCoRoutine = StartRoutine(PopulateRoutine(currentCharacter), "PopulateWrestlerStats");
    UpdateSSNewStack();
    UpdateSelectArrows();
    // Forgetting the baseline first makes UpdateOVR take it from the character. A rating of 120 is
    // then compared with itself, so it shows on the plain label as no increase.
    startingOVR = -1;
    UpdateOVR(currentCharacter ? OverallOf(*currentCharacter) : 0);
}

Engine::Routine RosterSuperstarHubController::PopulateRoutine(CharacterPtr character) {
    currentCharacter = character;
    currentRacingCharacter = std::dynamic_pointer_cast<RacingCharacterItem>(character);
    // While an animation is playing the routine leaves the overall labels alone; the other details
    // are filled either way.
    if (!isLevelUpAnimationPlaying) {
        UpdateTalentValue();
    }
    UpdateCharacterInfo();
    co_await Engine::NextFrame{};
}

void RosterSuperstarHubController::UpdateCharacterInfo() {
    if (!currentCharacter) {
        return;
    }
    const CharacterItem& shown = *currentCharacter;
    const int rarity = RarityOf(shown);
    SetText(val_CharcaterName,
            OrvCore::OrvLocalization::Get(currentRacingCharacter ? currentRacingCharacter->GetFullName()
                                                                 : shown.Name()));
    // Lights the first stars up to the rarity: a rarity of 3 with five stars shows indexes 0 to 2
    // and hides 3 and 4. A rarity above the number of stars lights them all.
    for (std::size_t i = 0; i < RarityStars.size(); ++i) {
        SetShown(RarityStars[i], int(i) < rarity);
    }
    SetText(Val_Raritylevel, std::to_string(rarity));
    // The portrait needs both the data row and its group. Without them, or without the resource
    // manager, the picture shown before is left in place.
    if (SmallPortrait && shown.Form && shown.Form->SSGroup() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            shown.PortraitTextureODL(), SmallPortrait.Get(), {}, {}, false, true, {}, 0.25f);
    }
    SetText(gearLevelText, std::to_string(shown.GearLevel));
    SetText(val_Level, std::to_string(shown.Level));
    UIUtils::ShowIcon(ClassIcon,
                      RPSDataManager::HasInstance() ? RPSDataManager::Instance().GetIconForClass(shown.Form) : nullptr);
    if (gameplayStats) {
        gameplayStats->PopulateStats(currentCharacter.get(), true);
        gameplayStats->PopulatePartLines(shown);
        gameplayStats->SetLayoutSpacing(gameplayStatsSpacing);
    }
    const RacingCharacterData* racing =
        currentRacingCharacter ? currentRacingCharacter->RacingForm() : nullptr;
    // Only a racer with a racing row can have a skill. In each other case the name shows the
    // no-skill text and the description is emptied, so the previous superstar's skill does not
    // linger.
    const RacingSkillsData* skill = racing ? racing->Skill() : nullptr;
    if (skill) {
        SetText(val_SkillName, skill->FormatFullName());
        SetText(val_SkillDesc, skill->FormatDescription());
    } else {
        SetText(val_SkillName, OrvCore::OrvLocalization::Get("!!NO_SKILL"));
        SetText(val_SkillDesc, "");
    }
}

// Writes the current rating to both labels but leaves the baseline and the choice of visible label
// to UpdateOVR. Without val_OVR neither label is written.
void RosterSuperstarHubController::UpdateTalentValue() {
    if (val_OVR && currentCharacter) {
        const std::string overall = std::to_string(OverallOf(*currentCharacter));
        SetText(val_OVR, overall);
        SetText(val_OVR_LevelUp, overall);
    }
}

void RosterSuperstarHubController::UpdateSimpleLevelText() {
    if (currentCharacter) {
        SetText(val_Level, std::to_string(currentCharacter->Level));
    }
    if (!isLevelUpAnimationPlaying) {
        UpdateTalentValue();
    }
    UpdateSSNewStack();
}

// Shows either the baseline or a raised value. With a character at 120, UpdateOVR(135) takes 120
// as baseline, writes 135 and swaps to the level-up label; a following UpdateOVR(125) still
// compares with 120; UpdateOVR(110) writes 120 on the plain label. The baseline stays until
// something sets it back to -1.
void RosterSuperstarHubController::UpdateOVR(int newOVR) {
    if (startingOVR == -1) {
        startingOVR = currentCharacter ? OverallOf(*currentCharacter) : 0;
    }
    const bool increased = startingOVR < newOVR;
    const std::string text = std::to_string(increased ? newOVR : startingOVR);
    SetText(val_OVR, text);
    SetText(val_OVR_LevelUp, text);
    if (val_OVR) {
        val_OVR->gameObject()->SetActive(!increased);
    }
    if (val_OVR_LevelUp) {
        val_OVR_LevelUp->gameObject()->SetActive(increased);
    }
}

// Drops the old baseline before comparing, so the value given is measured against the character as
// it is now, not against an earlier preview.
void RosterSuperstarHubController::ResetOVR(int actualOVR) {
    startingOVR = -1;
    UpdateOVR(actualOVR);
}

// Ends a preview by showing its baseline, then forgets it. The order matters: reset first, and the
// value passed would be -1 and the baseline would be read from the character, which may already
// have changed.
void RosterSuperstarHubController::ResetOVR() {
    UpdateOVR(startingOVR);
    startingOVR = -1;
}

// Lights at most one star, the one for the previewed rarity, after switching all of them off. With
// a rarity of 3, a preview of 4 lights index 3. A preview at or below the baseline, below 1 or
// beyond the last star lights none. As with UpdateOVR, the baseline is held until it is set back
// to -1.
void RosterSuperstarHubController::UpdateUpgradeStar(int newRarity) {
    for (const auto& star : PromoteStars) {
        SetShown(star, false);
    }
    if (startingRarity == -1) {
        startingRarity = currentCharacter ? RarityOf(*currentCharacter) : 0;
    }
    if (startingRarity < newRarity && newRarity >= 1 && std::size_t(newRarity - 1) < PromoteStars.size()) {
        SetShown(PromoteStars[std::size_t(newRarity - 1)], true);
    }
    RefreshStackSpawners();
}

void RosterSuperstarHubController::ResetUpgradeStar() {
    UpdateUpgradeStar(startingRarity);
    startingRarity = -1;
}

void RosterSuperstarHubController::PlayIncreaseOVREffect() {
    // Counted even when there is no effect object or the hub is hidden, so the number tells how
    // often the flash was asked for, not how often it was seen.
    ++increaseOVREffects_;
    if (!levelUpPowerEffect) {
        return;
    }
    // The flash plays anew from its start; a hub that is not shown plays none.
    StopRoutine(increaseOVREffectCo);
    levelUpPowerEffect->SetActive(false);
    if (gameObject()->activeInHierarchy()) {
        increaseOVREffectCo = StartRoutine(IncreaseOVREffectCoroutine(), "IncreaseOVREffect");
    }
}

Engine::Routine RosterSuperstarHubController::IncreaseOVREffectCoroutine() {
    // Lives in the routine's own frame, so it spans the wait and ends with the routine, also when
    // PlayIncreaseOVREffect stops it halfway to begin again.
    UIUtils::ShownScope flash(levelUpPowerEffect);
    co_await Engine::WaitForSeconds{kIncreaseOVREffectSeconds};
}

void RosterSuperstarHubController::PopulateStatsWithPreview(RacingCharacterItem& preview) {
    if (gameplayStats && currentCharacter) {
        gameplayStats->PopulateStats(currentCharacter.get(), &preview, true);
    }
}

// On a low-end device the flat picture takes the place of the model, and a pending promotion is
// told by a banner routine. On other devices only a superstar the player does not own gets the
// flat picture here; the model itself is loaded by LoadCharacterModel.
void RosterSuperstarHubController::LoadWrestlerModelAndStats() {
    if (!currentCharacter) {
        return;
    }
    if (OrvCore::OrvLODManager::IsLowEndDevice()) {
        SpawnWrestler2dSprite(*currentCharacter);
        EvoSequenceMode mode = EvoSequenceMode::None;
        if (EvoSequenceController* evo = Evo();
            evo && evo->ShouldShowPresentation(knownCharcaterGroupID, mode)) {
            // RefreshStats can run several times while the presentation is still pending, so the
            // earlier routine is stopped and no two banners run side by side.
            StopRoutine(presentationCo);
            presentationCo = StartRoutine(LowEndPromotePresentation(mode), "PromotePresentation");
        }
        return;
    }
    if (!OwnsCharacter(currentCharacter->ID)) {
        SpawnWrestler2dSprite(*currentCharacter);
    }
}

void RosterSuperstarHubController::SpawnWrestler2dSprite(const CharacterItem& wrestler) {
    if (Roster_2d_Background_Texture) {
        Roster_2d_Background_Texture->gameObject()->SetActive(true);
    }
    if (!Roster_2d_Character_Texture) {
        return;
    }
    Roster_2d_Character_Texture->gameObject()->SetActive(true);
    // The old picture is taken off before the new one is asked for, so the previous superstar does
    // not stay visible while the texture loads or when there is none to load.
    Roster_2d_Character_Texture->SetSprite(nullptr);
    // The item's own lookup falls back to the group's default look when no look is equipped.
    const std::string big = wrestler.PortraitTextureBig();
    if (!big.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            big, Roster_2d_Character_Texture.Get(), {}, {}, false, true, {}, 0.25f);
    }
}

void RosterSuperstarHubController::EnableStandCameras(bool enable) {
    if (RosterWorldController::HasInstance()) {
        RosterWorldController::Instance()->EnableCamera(enable);
    }
    RosterFeatureHooks::EnsureInstalled();
    if (RosterFeatureHooks::enableStandCamera) {
        RosterFeatureHooks::enableStandCamera(enable);
    }
}

void RosterSuperstarHubController::ShowOnRosterStand() {
    if (!currentCharacter || !RosterWorldController::HasInstance()) {
        return;
    }
    RosterWorldController* stand = RosterWorldController::Instance();
    stand->LoadRosterBG("");
    stand->LoadRosterAssets(currentCharacter, nullptr, BodyThicknessType::Unknown, {}, {});
}

// Shows the superstar on the roster stand, then asks the hooked stand for the model. The answer
// comes through a callback, and the three flags choose which effects play once the model is there.
void RosterSuperstarHubController::LoadCharacterModel(bool showAppearVFX, bool showPartEquip,
                                                      bool showStuffEquip) {
    ShowOnRosterStand();
    RosterFeatureHooks::EnsureInstalled();
    // Without a hooked stand the method ends here and the load counter and stand flags keep their
    // values. The enterStand hook is called below on the strength of this test, so whoever
    // installs standExists has to install enterStand too.
    if (!currentCharacter || !RosterFeatureHooks::standExists || !RosterFeatureHooks::standExists()) {
        return;
    }
    // Each load gets its own number, which the callback compares with the counter. When loads 7
    // and 8 are asked for in quick succession, the answer to 7 finds 8 in the counter and is
    // ignored, whichever arrives first.
    const int load = ++standLoads_;
    standAsked_ = true;
    standShown_ = false;
    Engine::Ref<RosterSuperstarHubController> self(this);
    // Copied now because currentCharacter may point to another superstar by the time the callback
    // runs; the log then still names the one that was loaded.
    const std::string id = currentCharacter->ID;
    RosterFeatureHooks::enterStand(currentCharacter, [self, load, id, showAppearVFX, showPartEquip,
                                                      showStuffEquip](Engine::GameObject*) {
        if (!self || load != self->standLoads_) {
            return; // overtaken by a later load or a drop
        }
        self->standShown_ = true;
        Engine::Journey::Log("stand show " + id);
        using Effect = RosterFeatureHooks::StandEffect;
        if (showAppearVFX) {
            RosterFeatureHooks::Play(Effect::SpawnParticles);
        }
        if (showPartEquip) {
            RosterFeatureHooks::Play(Effect::EquipPartParticles);
            self->PlayIncreaseOVREffect();
        }
        if (showStuffEquip) {
            RosterFeatureHooks::Play(Effect::EquipStuffParticles);
            self->PlayIncreaseOVREffect();
        }
        RosterFeatureHooks::Play(Effect::LevelUpAnimation);
    });
}

void RosterSuperstarHubController::ReloadCurrentCharacterModel() {
    if (isInSSTransition) {
        return;
    }
    isInSSTransition = true;
    RaiseExitRoster();
    // The same superstar in a new look: the roster stand shows it anew.
    if (RosterWorldController::HasInstance()) {
        RosterWorldController::Instance()->UnloadRosterModel();
    }
    Engine::Ref<RosterSuperstarHubController> self(this);
    // The transition flag is released only after the hide tween, and before UpdateWrestler, so
    // paging is blocked while the panel leaves and open again when the stats are redrawn. Without
    // the tween both happen at once.
    Play(HideInfoTween, [self] {
        if (self) {
            self->isInSSTransition = false;
            self->UpdateWrestler();
        }
    });
}

void RosterSuperstarHubController::ToggleInfoUI(bool show, std::function<void()> optionalAction) {
    Engine::Ref<RosterSuperstarHubController> self(this);
    // The default action ends a transition once the tween is done. An action passed in replaces
    // it, so a caller that has set isInSSTransition must then clear the flag itself.
    if (!optionalAction) {
        optionalAction = [self] {
            if (self) {
                self->isInSSTransition = false;
            }
        };
    }
    if (show) {
        Play(ShowInfoTween, std::move(optionalAction));
        UpdateSSNewStack();
    } else {
        Play(HideInfoTween, std::move(optionalAction));
    }
}

void RosterSuperstarHubController::OnDrag(Engine::PointerEventData& eventData) {
    RosterFeatureHooks::EnsureInstalled();
    Engine::Transform* spawn = RosterFeatureHooks::standTurntable ? RosterFeatureHooks::standTurntable() : nullptr;
    if (!spawn) {
        return;
    }
    // One step per event whatever the drag's length: the delta is normalised first.
    const Engine::Vector2 delta = eventData.delta;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // A drag of (30, 40) has length 50 and gives 0.6, so the turntable turns by -0.6 times
    // rotationSpeed about the vertical axis. A purely vertical drag gives 0, and the length test
    // keeps an event without movement from dividing by zero.
    const float x = length > 0 ? delta.x / length : 0.0f;
    spawn->SetLocalRotation(spawn->localRotation() * Engine::Quaternion::Euler(0, -x * rotationSpeed, 0));
    modelRotation = spawn->localEulerAngles();
}

// ---- banners and animations -----------------------------------------------------------------------

std::string RosterSuperstarHubController::GetBannerText(EvoSequenceMode mode) {
    switch (mode) {
    case EvoSequenceMode::LevelUp:
        return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!LEVEL_UP"));
    case EvoSequenceMode::Activate:
        return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!ROSTER_ACTIVATE"));
    case EvoSequenceMode::Promote:
        return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!ROSTER_PROMOTE"));
    default:
        return "";
    }
}

// Locks the bottom menu, then shows the banner on the first attach point there is: the one passed
// in, the template's, or the hub itself. isLevelUpBannerShown stays up until the banner reports
// that it has hidden, for each mode and not just for a level-up.
void RosterSuperstarHubController::ShowBanner(EvoSequenceMode mode,
                                              Engine::GameObject* overrideBannerAttachPoint) {
    if (EvoSequenceController* evo = Evo()) {
        evo->LockBottomMenu();
    }
    Engine::GameObject* parent = overrideBannerAttachPoint ? overrideBannerAttachPoint
                                 : BannerAttachPoint       ? BannerAttachPoint.Get()
                                                           : gameObject();
    BannerController* banner =
        BannerController::CreateAndShowBanner(parent, GetBannerText(mode), kBannerSeconds);
    isLevelUpBannerShown = true;
    Engine::Ref<RosterSuperstarHubController> self(this);
    auto hidden = [self, mode] {
        if (self) {
            self->isLevelUpBannerShown = false;
        }
        // Only the level-up banner gives the bottom menu back when it hides. For the other modes
        // the menu stays locked after the banner, and whoever runs the sequence has to unlock it.
        if (mode == EvoSequenceMode::LevelUp) {
            if (EvoSequenceController* evo = Evo()) {
                evo->UnlockBottomMenu();
            }
        }
    };
    if (banner) {
        banner->onBannerHideComplete = hidden;
    } else {
        // With no banner there will be no hide event, so the end is played out here. Otherwise the
        // flag would stay up and HideBannerCoroutine would wait for ever.
        hidden();
    }
}

// Does not take the banner away: it waits until the banner has hidden by itself and then calls
// back, or calls back at once when none is shown. A second call replaces the waiting routine, and
// the callback of the first is then not run.
void RosterSuperstarHubController::HideBanner(std::function<void()> onFinished) {
    if (isLevelUpBannerShown) {
        StopRoutine(bannerWaitCo);
        bannerWaitCo = StartRoutine(HideBannerCoroutine(std::move(onFinished)), "HideBanner");
    } else if (onFinished) {
        onFinished();
    }
}

Engine::Routine RosterSuperstarHubController::HideBannerCoroutine(std::function<void()> onFinished) {
    while (isLevelUpBannerShown) {
        co_await Engine::NextFrame{};
    }
    if (onFinished) {
        onFinished();
    }
}

void RosterSuperstarHubController::LevelUpAnimation(int deltaPower, int deltaAttack, int deltaHealth) {
    (void)deltaPower, (void)deltaAttack, (void)deltaHealth;
    StopRoutine(LevelUpAnimationCo);
    LevelUpAnimationCo = StartRoutine(LevelUpAnimationCoroutine(), "LevelUpAnimation");
}

// Each animation holds the input lock in a scope of its own frame: a hub popped or destroyed
// mid-way stops the routine, and the lock goes with it.
Engine::Routine RosterSuperstarHubController::LevelUpAnimationCoroutine() {
    isLevelUpAnimationPlaying = true;
    // The lock is taken after this wait, not before, so the screen that has the focus meanwhile
    // can still be used.
    while (!hasFocus) {
        co_await Engine::NextFrame{};
    }
    InputLock::Scope lock;
    const bool told = LevelUpRequest::StartPresentation();
    UpdateWrestler();
    // EndPresentation answers a StartPresentation that returned true. When it returned false there
    // is nothing to end, though the stats are refreshed all the same.
    if (told) {
        LevelUpRequest::EndPresentation();
    }
    isLevelUpAnimationPlaying = false;
    lock.Release();
}

void RosterSuperstarHubController::OnClickDetailsTab() {
    RosterSuperstarDetailsController* page = detailsTab.Get();
    if (!page) {
        return;
    }
    isDetailsTabShown = !isDetailsTabShown;
    page->gameObject()->SetActive(isDetailsTabShown);
    if (isDetailsTabShown) {
        // Filled on each opening, since RefreshStats and OnFocus pass the details page by while it
        // is closed and it may still hold an earlier superstar.
        page->Populate(GetScreenInfo(RosterSuperstarDetailsController::kShortName));
        page->OnFocus();
        Engine::Journey::Log("superstar page details open");
    }
}

void RosterSuperstarHubController::PromoteAnimation() {
    StopRoutine(PromoteAnimCo);
    PromoteAnimCo = StartRoutine(PromoteAnimationCoroutine(), "PromoteAnimation");
}

Engine::Routine RosterSuperstarHubController::PromoteAnimationCoroutine() {
    // Keeps OnFocus from refreshing the stats ahead of the effects. It is lowered just before this
    // routine's own RefreshStats, so that the refresh may write the overall value.
    isLevelUpAnimationPlaying = true;
    UIUtils::ShownScope vfx(PromoteVFX);
    while (!hasFocus) {
        co_await Engine::NextFrame{};
    }
    InputLock::Scope lock;
    RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::EvoParticles);
    PlayIncreaseOVREffect();
    RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::EvoAnimation);
    // The parts flyout is closed and given time to slide out before the stats change. It is opened
    // again at the end, which fills it anew for the promoted superstar.
    if (isPartsFlyoutShown) {
        OnClosePartsFlyout();
        co_await Engine::WaitForSeconds{kPartsFlyoutCloseSeconds};
    }
    isLevelUpAnimationPlaying = false;
    if (!RefreshStats()) {
        // The superstar is gone and the hub is closing, so the flyout is not opened again. The
        // lock ends with the routine's frame, as it does when the routine is stopped.
        co_return;
    }
    co_await Engine::WaitForSeconds{kPromoteHoldSeconds};
    lock.Release();
    OnClickPartsFlyout();
}

// The low-end counterpart of the full presentation: a banner for a promotion, no wait for the
// other modes, and then the promote flyout. It has to resume the notices itself, because
// StartEvoPresentationIfPending returns early on such devices and leaves the pause to it.
Engine::Routine RosterSuperstarHubController::LowEndPromotePresentation(EvoSequenceMode mode) {
    InputLock::Scope lock;
    if (mode == EvoSequenceMode::Promote) {
        BannerController::CreateAndShowBanner(BannerAttachPoint ? BannerAttachPoint.Get() : gameObject(),
                                              "!!BANNER_PROMOTE", kLowEndBannerSeconds);
        co_await Engine::WaitForSeconds{kLowEndBannerSeconds};
    }
    OnClickPromoteFlyout();
    ResumeActivatePromoteNotices();
    lock.Release();
}

void RosterSuperstarHubController::QuickHideHub(bool hide) {
    StopRoutine(quickHideCo);
    quickHideCo = StartRoutine(QuickHideHubCoroutine(hide), "QuickHideHub");
}

Engine::Routine RosterSuperstarHubController::QuickHideHubCoroutine(bool hide) {
    InputLock::Scope lock;
    const Engine::Ref<UITweenController>& tween = hide ? QuickHideAllTween : QuickShowAllTween;
    Play(tween);
    // The lock is held until the tween has stopped. A missing tween ends the loop at once, so the
    // clean-up below still happens.
    while (tween && tween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
    // Showing the hub again marks the end of a sequence, so the clean-up belongs to that direction
    // alone; after hiding, the sequence is still to come.
    if (!hide) {
        if (EvoSequenceController* evo = Evo()) {
            evo->CleanupAfterSequence();
        }
    }
    lock.Release();
}

void RosterSuperstarHubController::PlayHideTween(std::function<void()> onFinished) {
    if (QuickHideAllTween) {
        QuickHideAllTween->PlayWithCallback(std::move(onFinished), true);
    }
}

void RosterSuperstarHubController::ShowArrows() {
    // Arrows already on screen are left alone, so repeated calls do not replay the tween.
    if (arrowsRoot && !arrowsRoot->activeSelf()) {
        Play(ShowArrowsTween);
    }
}
