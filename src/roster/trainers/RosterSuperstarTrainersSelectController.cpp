/*
 * Fills and runs the screen on which a trainer is picked for one slot of a superstar. PushRoutine
 * takes the slot's tile from the pushed info, and RefreshTrainerList turns the gathered sources
 * into trainerTileList, which ShowList hands to the recycling scroller. A change of filter or
 * order rebuilds that list at once but shows it only when the hide tween has ended. A click on a
 * candidate goes through selectedTile and, if needed, a warning, then back to the slot's tile, and
 * the screen closes. A click on a loot candidate opens the loot's details screen instead.
 */
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"

#include "characters/CharacterItem.h"
#include "content/OrvPrefabManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "roster/CharacterSelectController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/trainers/RosterSuperstarTrainerTileController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "roster/trainers/TrainerTileController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Screen = RosterSuperstarTrainersSelectController;

// The buttons made by BuildScreen are bound to these handlers by name, so each text here must
// match the one given to AddPersistentListener. The constant exists only to run the registration
// while the program's statics are initialised.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickFilter", &Screen::OnClickFilter);
    Register<Screen>("OnClickOrder", &Screen::OnClickOrder);
    Register<Screen>("OnClickFilterDropdownOpen", &Screen::OnClickFilterDropdownOpen);
    Register<Screen>("OnClickBack", &Screen::OnClickBack);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Names a state for the candidates' log line. The switch has no default, so a value outside the
// enumerators ends in the empty text.
const char* StateName(TrainerData::TrainerState state) {
    using S = TrainerData::TrainerState;
    switch (state) {
    case S::Current: return "Current";
    case S::Available: return "Available";
    case S::Set: return "Set";
    case S::InTrain: return "InTrain";
    case S::Loot: return "Loot";
    case S::NoEffect: return "NoEffect";
    case S::SetInAnotherSlot: return "SetInAnotherSlot";
    case S::NoBuff: return "NoBuff";
    case S::NotAvailable: return "NotAvailable";
    }
    return "";
}

// Without player data the answer is false, so the warning is still shown.
bool WarningOff(DisableWarningType type) {
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    return player && player->DisableWarnings[static_cast<int>(type)];
}

} // namespace

// Everything the screen shows is prepared before the base routine runs, and info is moved into
// that routine only after the tile has been read from it. When no tile is held there is no
// superstar either, and the list comes out empty.
Engine::Routine RosterSuperstarTrainersSelectController::PushRoutine(InfoPtr info) {
    if (info && info->KeyExists(RosterSuperstarTrainerTileController::INFO_TRAINER_TILE)) {
        trainerTile = info->TryGet<Engine::Ref<RosterSuperstarTrainerTileController>>(
            RosterSuperstarTrainerTileController::INFO_TRAINER_TILE);
    } else {
        Engine::Debug::LogError(std::string(PREFAB_NAME) + ": pushed without \"trainerTile\"");
    }
    mTrainer = trainerTile ? trainerTile->selectedTrainer() : nullptr;
    mWrestler = trainerTile && trainerTile->trainerCtrl ? trainerTile->trainerCtrl->wrestler : nullptr;
    PopulateDropdownMenu();
    // The two materials must exist before ShowList, because the scroller's fill callback hands
    // them to the rows.
    PopulateMaterials();
    RefreshTrainerList();
    ShowList(true);
    titleString = Loc("!!TRAINERS_SELECT");
    SetFlexContent(true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void RosterSuperstarTrainersSelectController::Setup() {
    OrvCore::OrvPrefabManager::FixPrefab(tilePrefab.Get());
    PopupContentScreen::Setup();
}

// The intro played on focus is the counterpart of the outro that OnGetGachaDetails plays before it
// opens the loot screen.
void RosterSuperstarTrainersSelectController::OnFocus() {
    if (IntroTween) {
        IntroTween->Play();
    }
    PopupContentScreen::OnFocus();
}

// Makes two private copies of the portrait material, so setting the saturation does not touch the
// shared one. Saturation 1 keeps the colours for candidates that can be picked, and 0 turns
// preview candidates grey.
void RosterSuperstarTrainersSelectController::PopulateMaterials() {
    const std::shared_ptr<Engine::Material> source =
        mMatSource ? mMatSource : Engine::Material::Shared(kPortraitMaterial);
    mMatRegular = std::make_shared<Engine::Material>(*source);
    mMatRegular->name = source->name + " Regular";
    mMatRegular->SetFloat("_Saturation", 1.0f);
    mMatGrayscale = std::make_shared<Engine::Material>(*source);
    mMatGrayscale->name = source->name + " Grayscale";
    mMatGrayscale->SetFloat("_Saturation", 0.0f);
}

// Collects what TrainerCandidates::BuildList works on. The owned superstars come first, since both
// the not owned list and the loot offers are worked out against them.
TrainerCandidates::Sources RosterSuperstarTrainersSelectController::GatherSources() const {
    TrainerCandidates::Sources sources;
    if (PlayerInfoScript::HasInstance()) {
        sources.owned = PlayerInfoScript::Instance()->SaveData.ResourceData.Characters;
    }
    sources.notOwned = TrainerCandidates::GetNotOwnedSSList(sources.owned);
    // The roster inventory open in the hub has worked the loot offers out already.
    if (const RosterInventoryController* inventory = RosterInventoryController::ActivePage()) {
        sources.lootOffers = inventory->GET_IN_LOOT_SS_LIST();
        for (const auto& [group, event] : inventory->GET_LOOT_SS_DICT()) {
            // emplace keeps the first event met for a group; a later one for the same group is
            // ignored.
            sources.lootIdByGroup.emplace(group, event);
        }
    } else {
        GatherLootOffers(sources);
    }
    if (TutorialHooks::IsBlockActive(ON_BOARDING_BLOCK_ID)) {
        sources.tutorialGroups = TutorialGroups;
    }
    return sources;
}

// Needs sources.owned filled already. Each group found in loot gets its event id, but only a group
// the player does not own gets an offer, a new item made from the group's lowest character. With
// loot for groups A and B and A owned, both ids are kept and only B is offered.
void RosterSuperstarTrainersSelectController::GatherLootOffers(TrainerCandidates::Sources& sources) {
    for (const auto& [group, event] : CharacterSelectUtils::GetAvailableWrestlerListInLoot()) {
        sources.lootIdByGroup.emplace(group, event);
        const bool owned = std::any_of(sources.owned.begin(), sources.owned.end(),
                                       [&](const auto& w) { return w && w->SSGroupID == group; });
        const std::string lowest = CharacterItem::GetLowestCharacterIDOnSSGroup(group);
        // A group without a lowest character has nothing to create the offer from, so it keeps its
        // id and gets no offer.
        if (!owned && !lowest.empty()) {
            auto offer = CharacterItem::Create();
            offer->Populate(lowest, 0);
            sources.lootOffers.push_back(std::move(offer));
        }
    }
}

// Rebuilds the candidates, their click handlers and the labels of the filter and order buttons. It
// does not touch the scroller: the new list appears only when ShowList runs, which lets the filter
// change wait for the hide tween.
void RosterSuperstarTrainersSelectController::RefreshTrainerList() {
    trainerTileList.clear();
    if (mWrestler) {
        const CharacterItem& trainee = *mWrestler;
        trainerTileList = TrainerCandidates::BuildList(
            GatherSources(), trainee, mTrainer.get(), mFilterType, mReverseSort,
            [](const CharacterItem& candidate, const CharacterItem& superstar) {
                // Without the data manager every candidate counts with the same effectiveness of
                // 1.
                return TrainerDataManager::HasInstance()
                           ? TrainerDataManager::Instance().GetBuffEffectiveness(&candidate, &superstar)
                           : 1.0f;
            });
    }
    // The handlers are stored in the records, so they keep a Ref and test it at the click rather
    // than capture a bare this.
    Engine::Ref<RosterSuperstarTrainersSelectController> self(this);
    for (const auto& data : trainerTileList) {
        // Loot is tested before bPreview, so a loot candidate leads to its loot even when it is a
        // preview. Any other preview gets no handler and cannot be picked.
        if (data->state == TrainerData::TrainerState::Loot) {
            data->onClick.push_back([self](TrainerTileData& d) {
                if (self) {
                    self->OnClickGetInLoot(d);
                }
            });
        } else if (!data->bPreview) {
            data->onClick.push_back([self](TrainerTileData& d) {
                if (self) {
                    self->OnClickTrainerTile(d);
                }
            });
        }
    }
    if (mFilterTypeText) {
        mFilterTypeText->SetText(Loc(TrainerCandidates::FilterLabelKey(mFilterType)));
    }
    if (orderText) {
        orderText->SetText(mReverseSort ? "v" : "^");
    }
    // Only z is replaced, so a tilt set on the other axes stays. The arrow stands at 270 degrees
    // in normal order and at 90 in reverse, half a turn apart.
    if (trsSortOrder) {
        Engine::Vector3 angles = trsSortOrder->transform()->localEulerAngles();
        angles.z = mReverseSort ? 90.0f : 270.0f;
        trsSortOrder->transform()->SetLocalEulerAngles(angles);
    }
    std::string line = "trainer candidates";
    for (const auto& data : trainerTileList) {
        line += " " + data->wrestler->ID + ":" + StateName(data->state);
    }
    Engine::Journey::Log(line);
}

// Puts the current trainerTileList on screen. Reset is given the opposite of resetPosition, so
// true here means that the list starts again from its top.
void RosterSuperstarTrainersSelectController::ShowList(bool resetPosition) {
    Engine::Ref<RosterSuperstarTrainersSelectController> self(this);
    ScrollerController::Records records;
    for (const auto& data : trainerTileList) {
        // The callback is assigned, not added, so showing the same records again does not fill a
        // row twice.
        data->DataPopulateCallback = [self](ScrollerTileCellView* cell, ScrollerDataBase* record,
                                            Engine::GameObject* object) {
            if (self) {
                self->TrainerTileDataPopulateCallback(cell, record, object);
            }
        };
        records.push_back(data);
    }
    UIUtils::SetShown(goEmptyText.Get(), trainerTileList.empty());
    if (trainerScrollerController) {
        trainerScrollerController->SetData(std::move(records));
        trainerScrollerController->Reset(!resetPosition);
    }
    // Taking the new first row as already logged keeps Update from reporting a fresh list as a
    // scroll by the player.
    lastLoggedFirst_ = FirstShownIndex();
    LogShown();
}

// The second number counts the cells in use, not the candidates: 40 candidates with 7 rows in use
// give "trainer list 40 candidates shown 7".
void RosterSuperstarTrainersSelectController::LogShown() {
    const std::size_t shown = trainerScrollerController ? trainerScrollerController->GetActiveCells().size() : 0;
    Engine::Journey::Log("trainer list " + std::to_string(trainerTileList.size()) + " candidates shown " +
                         std::to_string(shown));
}

// Gives the lowest data index among the cells in use, or -1 when there is no scroller or no cell.
// The cells are not assumed to be in order: for indices 7, 5, 6 the result goes from 7 to 5 and
// stays there.
int RosterSuperstarTrainersSelectController::FirstShownIndex() const {
    if (!trainerScrollerController || !trainerScrollerController->myScroller) {
        return -1;
    }
    int first = -1;
    for (const Engine::ListCellView* cell : trainerScrollerController->myScroller->ActiveCellViews()) {
        if (cell && (first < 0 || cell->dataIndex < first)) {
            first = cell->dataIndex;
        }
    }
    return first;
}

void RosterSuperstarTrainersSelectController::Update() {
    PopupContentScreen::Update();
    // Scrolling is switched off again on every frame of a tutorial, so the rows stay put while
    // GetOnBoardingTrainerTarget's button is pointed at.
    if (TutorialHooks::IsAnyTutorialActive() && trainerScrollerController && trainerScrollerController->myScroller) {
        if (Engine::ScrollRect* scroll = trainerScrollerController->myScroller->scrollRect()) {
            scroll->SetEnabled(false);
        }
    }
    const int first = FirstShownIndex();
    // Logs only when the first row changes, not on each frame. The -1 of an empty list is skipped
    // and leaves the last logged index as it was.
    if (first >= 0 && first != lastLoggedFirst_) {
        lastLoggedFirst_ = first;
        Engine::Journey::Log("trainer scroll " + std::to_string(first));
    }
}

// Called by the scroller for each row it fills. A record of another type, or a row object without
// a tile controller, is left alone.
void RosterSuperstarTrainersSelectController::TrainerTileDataPopulateCallback(ScrollerTileCellView* cellView,
                                                                             ScrollerDataBase* data,
                                                                             Engine::GameObject* object) {
    (void)cellView;
    auto* candidate = dynamic_cast<TrainerTileData*>(data);
    TrainerTileController* tile = object ? object->GetComponent<TrainerTileController>() : nullptr;
    if (!candidate || !tile) {
        return;
    }
    // The scroller passes a bare pointer, so the list is searched for the entry that holds the
    // record. A record from before a rebuild is no longer found, and its row keeps what it shows
    // until ShowList sets the new data. The materials stay owned by the screen.
    for (const auto& held : trainerTileList) {
        if (held.get() == candidate) {
            tile->Populate(held, held->bPreview ? mMatGrayscale.get() : mMatRegular.get());
        }
    }
}

void RosterSuperstarTrainersSelectController::RefreshFilter() {
    RefreshTrainerList();
}

// Makes one option for each FilterType value, replacing those of an earlier push. With a button on
// every copy, an option's place in mSortOptions equals its filter's number, which
// RefreshSortButtonsSelected relies on for the highlight.
void RosterSuperstarTrainersSelectController::PopulateDropdownMenu() {
    mSortOptions.clear();
    if (!goSortDropdownRoot || !goSortOptionTemplate) {
        return;
    }
    UIUtils::DestroyChildren(goSortDropdownRoot);
    for (int i = 0; i < static_cast<int>(FilterType::Count); ++i) {
        Engine::GameObject* go = Engine::Instantiate(goSortOptionTemplate.Get(), goSortDropdownRoot->transform());
        go->name = "SortOption_" + std::to_string(i);
        // The template is kept inactive, so its copy has to be switched on.
        go->SetActive(true);
        if (auto* label = go->GetComponentInChildren<Engine::TextLabel>(true)) {
            label->SetText(Loc(TrainerCandidates::FilterLabelKey(static_cast<FilterType>(i))));
        }
        auto* button = go->GetComponent<Engine::Button>();
        if (!button) {
            continue;
        }
        // The index is captured by value, so each button keeps the number of its own filter after
        // the loop has moved on.
        button->onClick.AddListener([self = Engine::Ref<Screen>(this), i] {
            if (Screen* screen = self.Get()) {
                screen->OnAudioPlay();
                screen->OnClickSortType(i);
            }
        });
        mSortOptions.emplace_back(button);
    }
    RefreshSortButtonsSelected();
}

void RosterSuperstarTrainersSelectController::RefreshSortButtonsSelected() {
    for (std::size_t i = 0; i < mSortOptions.size(); ++i) {
        if (Engine::Button* button = mSortOptions[i].Get()) {
            if (auto* image = button->GetComponent<Engine::Image>()) {
                image->SetColor(static_cast<int>(i) == static_cast<int>(mFilterType) ? kOptionSelected : kOptionNormal);
            }
        }
    }
}

// Opens or closes the menu, depending on mSortDropDown_Open. mSortInTransition refuses clicks
// while a tween runs, and the open flag changes only in the end callbacks, so both callbacks must
// run for the menu to answer again.
void RosterSuperstarTrainersSelectController::OnClickFilterDropdownOpen() {
    if (mSortInTransition) {
        return;
    }
    mSortInTransition = true;
    Engine::Ref<Screen> self(this);
    if (mSortDropDown_Open) {
        Engine::Journey::Log("trainer filter menu close");
        UITweenController::PlayThen(SortDropdown_Hide.Get(), this, [self] {
            if (self) {
                self->OnClickSortCloseCallback();
            }
        });
        return;
    }
    Engine::Journey::Log("trainer filter menu open");
    // The menu has to be active before its show tween starts, or the fade would run on a hidden
    // object.
    if (goSortDropdownRoot) {
        goSortDropdownRoot->SetActive(true);
    }
    RefreshSortButtonsSelected();
    UITweenController::PlayThen(SortDropdown_Show.Get(), this, [self] {
        if (self) {
            self->OnClickSortOpenCallback();
        }
    });
}

void RosterSuperstarTrainersSelectController::OnClickSortOpenCallback() {
    mSortInTransition = false;
    mSortDropDown_Open = true;
}

// The menu is switched off only here, after the hide tween, so that its fade can be seen.
void RosterSuperstarTrainersSelectController::OnClickSortCloseCallback() {
    mSortInTransition = false;
    mSortDropDown_Open = false;
    if (goSortDropdownRoot) {
        goSortDropdownRoot->SetActive(false);
    }
}

void RosterSuperstarTrainersSelectController::OnAudioPlay() {
    OrvCore::OrvSoundPlayer::PlayOneShot(audioSortButton);
}

// Picks a filter from the menu by its number; a number outside FilterType is ignored. Picking the
// current filter again still rebuilds the list and plays the refresh.
void RosterSuperstarTrainersSelectController::OnClickSortType(int index) {
    if (mFilterInTransition || index < 0 || index >= static_cast<int>(FilterType::Count)) {
        return;
    }
    mFilterInTransition = true;
    // OnClickFilterDropdownOpen is a toggle, so it is called only when the menu is fully open; on
    // a closed menu it would open it.
    if (mSortDropDown_Open && !mSortInTransition) {
        OnClickFilterDropdownOpen();
    }
    mFilterType = static_cast<FilterType>(index);
    RefreshFilter();
    PlayRefreshHide();
}

// Steps to the next filter without the menu. As in the other two ways of changing the list,
// mFilterInTransition is set first and stays set until ScrollerHideTweenCallback, so quick clicks
// cannot start a second refresh over a running one.
void RosterSuperstarTrainersSelectController::OnClickFilter() {
    if (mFilterInTransition) {
        return;
    }
    mFilterInTransition = true;
    mFilterType = TrainerCandidates::NextFilter(mFilterType);
    RefreshFilter();
    PlayRefreshHide();
}

void RosterSuperstarTrainersSelectController::OnClickOrder() {
    if (mFilterInTransition) {
        return;
    }
    mFilterInTransition = true;
    mReverseSort = !mReverseSort;
    RefreshFilter();
    PlayRefreshHide();
}

void RosterSuperstarTrainersSelectController::PlayRefreshHide() {
    // Without the tween the end step is called directly; otherwise mFilterInTransition would stay
    // set and the filter and order buttons would stop answering.
    if (!FilterRefresh_Hide) {
        ScrollerHideTweenCallback();
        return;
    }
    Engine::Ref<RosterSuperstarTrainersSelectController> self(this);
    FilterRefresh_Hide->PlayWithCallback(
        [self] {
            if (self) {
                self->ScrollerHideTweenCallback();
            }
        },
        true);
}

void RosterSuperstarTrainersSelectController::ScrollerHideTweenCallback() {
    mFilterInTransition = false;
    // The list was rebuilt with the new filter: the view starts over with it.
    ShowList(true);
    if (FilterRefresh_Show) {
        FilterRefresh_Show->Play();
    }
}

// Finds the button of the first wanted superstar group that has a row in use. target lists groups
// in order of preference, parted by colons, and ssName receives the found superstar's name.
// Candidates scrolled out of the recycling list have no cell and are not found; the result is then
// null and ssName empty.
Engine::GameObject* RosterSuperstarTrainersSelectController::GetOnBoardingTrainerTarget(const std::string& target,
                                                                                     std::string& ssName) const {
    ssName.clear();
    std::vector<TrainerTileController*> tiles;
    if (trainerScrollerController) {
        for (Engine::GameObject* cell : trainerScrollerController->GetActiveCells()) {
            if (auto* tile = cell ? cell->GetComponent<TrainerTileController>() : nullptr) {
                tiles.push_back(tile);
            }
        }
    }
    std::size_t start = 0;
    while (start <= target.size()) {
        // A missing colon is clamped to the text's length, so the last group runs to the end. For
        // "A:B", start goes 0, 2, 4: "A" is tried, then "B", and 4 is past the length of 3, which
        // ends the loop. Empty groups match nothing.
        const std::size_t colon = std::min(target.find(':', start), target.size());
        const std::string group = target.substr(start, colon - start);
        for (TrainerTileController* tile : tiles) {
            const auto& data = tile->GetTrainerData();
            if (!group.empty() && data && data->wrestler && data->wrestler->SSGroupID == group) {
                ssName = data->wrestler->Name();
                return tile->GetButtonObject();
            }
        }
        start = colon + 1;
    }
    Engine::Debug::LogWarning("Couldn't find a target trainer tile in tutorial!!");
    return nullptr;
}

void RosterSuperstarTrainersSelectController::OnClickTrainerTile(TrainerTileData& candidate) {
    // selectedTile also serves as a lock: while a pick waits for the warning's answer, further
    // clicks on candidates are ignored.
    if (selectedTile) {
        return;
    }
    for (const auto& data : trainerTileList) {
        if (data.get() == &candidate) {
            selectedTile = data;
        }
    }
    ConfirmSelectTrainer();
}

// Asks first when the candidate already trains somebody. A candidate without a trainee, a warning
// switched off by the player or a missing popup controller leads straight to the pick.
void RosterSuperstarTrainersSelectController::ConfirmSelectTrainer() {
    if (!selectedTile || !selectedTile->wrestler) {
        return;
    }
    const CharacterItem& candidate = *selectedTile->wrestler;
    if (candidate.TraineeID().empty() || WarningOff(DisableWarningType::TrainerInActiveContract) ||
        !OrvCore::SimplePopupController::HasInstance()) {
        PerformSelectTrainer();
        return;
    }
    std::string body = Loc("!!TRAINER_ACTIVE_CONTRACT_DESC");
    Engine::ReplaceAll(body, "<ss1>", mWrestler ? mWrestler->Name() : std::string());
    // The current trainee is named when its record is known, otherwise its id takes the name's
    // place.
    Engine::ReplaceAll(body, "<ss2>", selectedTile->target_ss ? selectedTile->target_ss->Name() : candidate.TraineeID());
    Engine::Ref<RosterSuperstarTrainersSelectController> self(this);
    OrvCore::SimplePopupController::Instance()->ShowWarning(
        Loc("!!TRAINER_ACTIVE_CONTRACT_TITLE"), body,
        [self] {
            if (self) {
                self->PerformSelectTrainer();
            }
        },
        [self] {
            if (self) {
                self->CancelSelectTrainer();
            }
        },
        [](bool off) {
            // The player data is fetched when the callback runs, not captured with the popup. The
            // choice is stored either way, and WarningOff reads it at the next pick.
            QFPlayerData* player =
                PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
            if (player) {
                player->DisableWarnings[static_cast<int>(DisableWarningType::TrainerInActiveContract)] = off;
            }
        });
}

void RosterSuperstarTrainersSelectController::PerformSelectTrainer() {
    // The superstar is kept before selectedTile is reset, since the slot's tile is given it
    // afterwards. The screen closes even when the tile is gone or nothing was chosen.
    const auto chosen = selectedTile ? selectedTile->wrestler : nullptr;
    selectedTile.reset();
    if (trainerTile && chosen) {
        Engine::Journey::Log("trainer chosen " + (mWrestler ? mWrestler->ID : std::string()) + " slot=" +
                             std::to_string(trainerTile->index()) + " " + chosen->ID);
        trainerTile->OnTrainerSelected(chosen);
    }
    Close();
}

// Releases the lock on clicks; the screen stays open for another pick.
void RosterSuperstarTrainersSelectController::CancelSelectTrainer() {
    selectedTile.reset();
}

void RosterSuperstarTrainersSelectController::OnClickGetInLoot(TrainerTileData& candidate) {
    if (selectedTile) {
        return;
    }
    // The id is kept in a member because the details may arrive only later, in a callback that
    // carries nothing but success or failure.
    gacha_id = candidate.LootID;
    gacha_info = nullptr;
    if (gacha_id.empty()) {
        return;
    }
    // Details already held are used at once, without a request.
    if ((gacha_info = GachaManager::Exist(gacha_id))) {
        OnGetGachaDetails(true);
        return;
    }
    Engine::Ref<RosterSuperstarTrainersSelectController> self(this);
    GachaManager::GetGachaDetails([self](bool success) {
        if (self) {
            self->OnGetGachaDetails(success);
        }
    });
}

// Opens the details screen of the loot in gacha_id. After a failed request, or without event data
// for the id, nothing opens and this screen stays as it is.
void RosterSuperstarTrainersSelectController::OnGetGachaDetails(bool success) {
    GachaEventData* event = success && GachaEventDataManager::HasInstance()
                                ? GachaEventDataManager::Instance().GetData(gacha_id, true)
                                : nullptr;
    if (!event) {
        return;
    }
    // After a request gacha_info is still null from the click, so it is looked up again now that
    // the reply has come. If it is still missing, the screen opens with a null eventInfo.
    if (!gacha_info) {
        gacha_info = GachaManager::Exist(gacha_id);
    }
    Engine::Journey::Log("trainer loot " + gacha_id);
    GachaEventStatus status;
    status.Event = event;
    status.Active = true;
    status.LimitedTimeGacha = false;
    if (OutroTween) {
        OutroTween->Play();
    }
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<ScreenInfo>();
        info->Add("eventStatus", status);
        // A copy: the next details reply replaces the records the manager holds.
        info->Add("eventInfo", gacha_info ? std::make_shared<GachaDetailInfo>(*gacha_info) : nullptr);
        UIManager::Instance()->QueuePush("frontEnd_gacha_details", std::move(info));
    }
}

namespace {

using namespace ScreenLayout;

// Builds the screen's template in code and fills the references the controller works with.
// Positions are centres relative to the parent: the list at y -90 with a height of 900 reaches
// from 360 down to -540, the foot of the 1080 high content.
Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("TrainersSelect", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // The frame takes the content's height and shows its title above it: the buttons and the list
    // stand under the title, the list's end above the chat strip.
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {920, 1080});
    Paint(content, Engine::Color(0.1f, 0.12f, 0.2f, 0.95f));
    auto* screen = root->AddComponent<Screen>();
    Engine::TextLabel* filterText = nullptr;
    // The top row is fitted by its widths: the filter spans x -450 to -10, the next button -5 to
    // 45, the order 50 to 250 and Back 280 to 460, the content's edge. Widening one means moving
    // its neighbours.
    Engine::Button* filter = MakeButton("Filter", content->transform(), {-230, 480}, {440, 90}, "", &filterText);
    filter->onClick.AddPersistentListener(screen, "OnClickFilterDropdownOpen");
    screen->mFilterTypeText.Reset(filterText);
    // Beside the menu button, a quick step to the next filter, in the gap before the order button.
    Engine::Button* next = MakeButton("FilterNext", content->transform(), {20, 480}, {50, 90}, ">");
    next->onClick.AddPersistentListener(screen, "OnClickFilter");
    Engine::TextLabel* orderText = nullptr;
    Engine::Button* order = MakeButton("Order", content->transform(), {150, 480}, {200, 90}, "", &orderText);
    order->onClick.AddPersistentListener(screen, "OnClickOrder");
    screen->orderText.Reset(orderText);
    // The order's arrow, turned by the order: a pale steel mark on the button.
    Engine::GameObject* arrow = Box("SortOrder", order->transform(), {70, 0}, {30, 30});
    Paint(arrow, Engine::Color(0.62f, 0.68f, 0.8f));
    screen->trsSortOrder.Reset(arrow);
    Engine::Button* back = MakeButton("Back", content->transform(), {370, 480}, {180, 90}, "Back");
    back->onClick.AddPersistentListener(screen, "OnClickBack");
    // The candidates in a recycling list (only the rows on screen exist), under the buttons down
    // to the content's foot.
    Engine::GameObject* list = Box("TrainerList", content->transform(), {0, -90}, {920, 900});
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* view = list->AddComponent<Engine::ListView>();
    auto* scroller = list->AddComponent<ScrollerController>();
    scroller->myScroller.Reset(view);
    // The size given to the scroller and the one the row template is built with must stay equal,
    // or rows would overlap or leave gaps.
    scroller->SetTileSize(900, Screen::kRowHeight);
    Engine::GameObject* row =
        TrainerTileController::BuildTemplate(content->transform(), {900, Screen::kRowHeight});
    scroller->SetCellViewPrefab(row);
    screen->tilePrefab.Reset(row);
    screen->mMatSource = Engine::Material::Shared(Screen::kPortraitMaterial);
    screen->trainerScrollerController.Reset(scroller);
    screen->FilterRefresh_Hide.Reset(Fade(list, content->transform(), "FilterRefresh_Hide", false, 0.15f, false));
    screen->FilterRefresh_Show.Reset(Fade(list, content->transform(), "FilterRefresh_Show", true, 0.15f, false));
    // The filter menu opens below the filter button, over the list.
    Engine::GameObject* menu = Box("SortDropdownRoot", content->transform(), {-230, -10}, {440, 900});
    Paint(menu, Engine::Color(0.08f, 0.09f, 0.15f, 0.98f));
    menu->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(4);
    screen->goSortDropdownRoot.Reset(menu);
    // The option template stands under the content and not in the menu, because
    // PopulateDropdownMenu destroys all the menu's children before it copies the template.
    Engine::Button* option = MakeButton("SortOption", content->transform(), {0, 0}, {420, 94}, "");
    option->gameObject()->SetActive(false);
    screen->goSortOptionTemplate.Reset(option->gameObject());
    // Both tweens hang on the content, so switching the menu off does not switch them off with it.
    screen->SortDropdown_Show.Reset(Fade(menu, content->transform(), "SortDropdown_Show", true, 0.15f, false));
    screen->SortDropdown_Hide.Reset(Fade(menu, content->transform(), "SortDropdown_Hide", false, 0.15f, false));
    screen->audioSortButton = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    menu->SetActive(false);
    Engine::GameObject* empty = Box("EmptyText", content->transform(), {0, 0}, {900, 100});
    Label(empty, "No trainer", 40);
    screen->goEmptyText.Reset(empty);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

// May be called repeatedly: the template is registered only if its path has none, and try_emplace
// leaves an existing entry for the prefab name unchanged.
void RosterSuperstarTrainersSelectController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
