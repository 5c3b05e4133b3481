#include "roster/trainers/RosterSuperstarTrainersSelectController.h"

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "loot/gacha/GachaManager.h"
#include "roster/CharacterSelectController.h"
#include "roster/trainers/RosterSuperstarTrainerTileController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using Screen = RosterSuperstarTrainersSelectController;

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickFilter", &Screen::OnClickFilter);
    Register<Screen>("OnClickOrder", &Screen::OnClickOrder);
    Register<Screen>("OnClickBack", &Screen::OnClickBack);
    Register<Screen>("OnClickCandidate0", &Screen::OnClickCandidate0);
    Register<Screen>("OnClickCandidate1", &Screen::OnClickCandidate1);
    Register<Screen>("OnClickCandidate2", &Screen::OnClickCandidate2);
    Register<Screen>("OnClickCandidate3", &Screen::OnClickCandidate3);
    Register<Screen>("OnClickCandidate4", &Screen::OnClickCandidate4);
    Register<Screen>("OnClickCandidate5", &Screen::OnClickCandidate5);
    Register<Screen>("OnClickCandidate6", &Screen::OnClickCandidate6);
    Register<Screen>("OnClickCandidate7", &Screen::OnClickCandidate7);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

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

// What the tile of a candidate in that state says of it: training (with its trainee's name), set,
// no effect or in the loot; nothing for a candidate free to train.
std::string StateText(const TrainerTileData& data) {
    using S = TrainerData::TrainerState;
    switch (data.state) {
    case S::Set: return Loc("!!TRAINER_SET");
    case S::Current:
    case S::InTrain:
    case S::SetInAnotherSlot: {
        std::string text = Loc("!!TRAINER_IN_TRAIN");
        Engine::ReplaceAll(text, "<ss_name>", data.target_ss ? data.target_ss->Name() : std::string());
        return std::string(Engine::Trim(text));
    }
    case S::NoEffect:
    case S::NoBuff: return Loc("!!TRAINER_WARNING_NOBUFF");
    case S::Loot: return Loc("!!BUTTON_LOOT");
    case S::Available:
    case S::NotAvailable: return {};
    }
    return {};
}

bool WarningOff(DisableWarningType type) {
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    return player && player->DisableWarnings[static_cast<int>(type)];
}

} // namespace

Engine::Routine RosterSuperstarTrainersSelectController::PushRoutine(InfoPtr info) {
    if (info && info->KeyExists(RosterSuperstarTrainerTileController::INFO_TRAINER_TILE)) {
        trainerTile = info->TryGet<Engine::Ref<RosterSuperstarTrainerTileController>>(
            RosterSuperstarTrainerTileController::INFO_TRAINER_TILE);
    } else {
        Engine::Debug::LogError(std::string(PREFAB_NAME) + ": pushed without \"trainerTile\"");
    }
    mTrainer = trainerTile ? trainerTile->selectedTrainer() : nullptr;
    mWrestler = trainerTile && trainerTile->trainerCtrl ? trainerTile->trainerCtrl->wrestler : nullptr;
    RefreshTrainerList();
    titleString = Loc("!!TRAINERS_SELECT");
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

TrainerCandidates::Sources RosterSuperstarTrainersSelectController::GatherSources() const {
    TrainerCandidates::Sources sources;
    if (PlayerInfoScript::HasInstance()) {
        sources.owned = PlayerInfoScript::Instance()->SaveData.ResourceData.Characters;
    }
    sources.notOwned = TrainerCandidates::GetNotOwnedSSList(sources.owned);
    for (const auto& [group, event] : CharacterSelectUtils::GetAvailableWrestlerListInLoot()) {
        sources.lootIdByGroup.emplace(group, event);
        const bool owned = std::any_of(sources.owned.begin(), sources.owned.end(),
                                       [&](const auto& w) { return w && w->SSGroupID == group; });
        const std::string lowest = CharacterItem::GetLowestCharacterIDOnSSGroup(group);
        if (!owned && !lowest.empty()) {
            auto offer = CharacterItem::Create();
            offer->Populate(lowest, 0);
            sources.lootOffers.push_back(std::move(offer));
        }
    }
    if (TutorialController::IsBlockActive(ON_BOARDING_BLOCK_ID)) {
        sources.tutorialGroups = TutorialGroups;
    }
    return sources;
}

void RosterSuperstarTrainersSelectController::RefreshTrainerList() {
    trainerTileList.clear();
    if (mWrestler) {
        const CharacterItem& trainee = *mWrestler;
        trainerTileList = TrainerCandidates::BuildList(
            GatherSources(), trainee, mTrainer.get(), mFilterType, mReverseSort,
            [](const CharacterItem& candidate, const CharacterItem& superstar) {
                return TrainerDataManager::HasInstance()
                           ? TrainerDataManager::Instance().GetBuffEffectiveness(&candidate, &superstar)
                           : 1.0f;
            });
    }
    Engine::Ref<RosterSuperstarTrainersSelectController> self(this);
    for (const auto& data : trainerTileList) {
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
    std::string line = "trainer candidates";
    for (const auto& data : trainerTileList) {
        line += " " + data->wrestler->ID + ":" + StateName(data->state);
    }
    Engine::Journey::Log(line);
    ShowList();
}

void RosterSuperstarTrainersSelectController::ShowList() {
    for (std::size_t i = 0; i < candidateButtons.size(); ++i) {
        const bool shown = i < trainerTileList.size();
        UIUtils::SetShown(candidateButtons[i] ? candidateButtons[i]->gameObject() : nullptr, shown);
        if (!shown) {
            continue;
        }
        const TrainerTileData& data = *trainerTileList[i];
        std::string info = StateText(data);
        if (data.list && !data.list->empty()) {
            const std::string buff = Loc(data.list->front().Desc);
            info += (info.empty() || buff.empty() ? "" : " \u2014 ") + buff;
        }
        if (i < candidateLabels.size() && candidateLabels[i]) {
            candidateLabels[i]->SetText(data.wrestler->Name());
        }
        if (i < candidateInfo.size() && candidateInfo[i]) {
            candidateInfo[i]->SetText(info);
        }
        if (candidateButtons[i]) {
            candidateButtons[i]->SetInteractable(data.state != TrainerData::TrainerState::NoBuff);
        }
    }
    UIUtils::SetShown(goEmptyText.Get(), trainerTileList.empty());
}

void RosterSuperstarTrainersSelectController::OnClickFilter() {
    mFilterType = TrainerCandidates::NextFilter(mFilterType);
    RefreshTrainerList();
}

void RosterSuperstarTrainersSelectController::OnClickOrder() {
    mReverseSort = !mReverseSort;
    RefreshTrainerList();
}

void RosterSuperstarTrainersSelectController::OnClickCandidate(int index) {
    if (index >= 0 && index < int(trainerTileList.size())) {
        // The handler may close the screen and rebuild the list: hold the candidate.
        const auto data = trainerTileList[std::size_t(index)];
        data->OnClick();
    }
}

void RosterSuperstarTrainersSelectController::OnClickTrainerTile(TrainerTileData& candidate) {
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

void RosterSuperstarTrainersSelectController::ConfirmSelectTrainer() {
    if (!selectedTile || !selectedTile->wrestler) {
        return;
    }
    const CharacterItem& candidate = *selectedTile->wrestler;
    if (candidate.TraineeID.empty() || WarningOff(DisableWarningType::TrainerInActiveContract) ||
        !OrvCore::SimplePopupController::HasInstance()) {
        PerformSelectTrainer();
        return;
    }
    std::string body = Loc("!!TRAINER_ACTIVE_CONTRACT_DESC");
    Engine::ReplaceAll(body, "<ss1>", mWrestler ? mWrestler->Name() : std::string());
    Engine::ReplaceAll(body, "<ss2>", selectedTile->target_ss ? selectedTile->target_ss->Name() : candidate.TraineeID);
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
            QFPlayerData* player =
                PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
            if (player) {
                player->DisableWarnings[static_cast<int>(DisableWarningType::TrainerInActiveContract)] = off;
            }
        });
}

void RosterSuperstarTrainersSelectController::PerformSelectTrainer() {
    const auto chosen = selectedTile ? selectedTile->wrestler : nullptr;
    selectedTile.reset();
    if (trainerTile && chosen) {
        Engine::Journey::Log("trainer chosen " + (mWrestler ? mWrestler->ID : std::string()) + " slot=" +
                             std::to_string(trainerTile->index()) + " " + chosen->ID);
        trainerTile->OnTrainerSelected(chosen);
    }
    Close();
}

void RosterSuperstarTrainersSelectController::CancelSelectTrainer() {
    selectedTile.reset();
}

void RosterSuperstarTrainersSelectController::OnClickGetInLoot(TrainerTileData& candidate) {
    if (selectedTile) {
        return;
    }
    gacha_id = candidate.LootID;
    if (gacha_id.empty()) {
        return;
    }
    if (GachaManager::Exist(gacha_id)) {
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

void RosterSuperstarTrainersSelectController::OnGetGachaDetails(bool success) {
    if (!success || !GachaManager::Exist(gacha_id)) {
        return;
    }
    // The loot event's own screen comes with the loot screens.
    Engine::Journey::Log("trainer loot " + gacha_id);
}

namespace {

using namespace ScreenLayout;

Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("TrainersSelect", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -80}, {960, 1300});
    Paint(content, Engine::Color(0.1f, 0.12f, 0.2f, 0.95f));
    auto* screen = root->AddComponent<Screen>();
    Engine::TextLabel* filterText = nullptr;
    Engine::Button* filter = MakeButton("Filter", content->transform(), {-230, 580}, {440, 90}, "", &filterText);
    filter->onClick.AddPersistentListener(screen, "OnClickFilter");
    screen->mFilterTypeText.Reset(filterText);
    Engine::TextLabel* orderText = nullptr;
    Engine::Button* order = MakeButton("Order", content->transform(), {150, 580}, {200, 90}, "^", &orderText);
    order->onClick.AddPersistentListener(screen, "OnClickOrder");
    screen->orderText.Reset(orderText);
    Engine::Button* back = MakeButton("Back", content->transform(), {370, 580}, {180, 90}, "Back");
    back->onClick.AddPersistentListener(screen, "OnClickBack");
    for (int i = 0; i < Screen::kShownCandidates; ++i) {
        Engine::TextLabel* text = nullptr;
        Engine::Button* button = MakeButton("Candidate" + std::to_string(i), content->transform(),
                                            {0, 440.0f - 130.0f * float(i)}, {900, 120}, "", &text);
        screen->candidateInfo.emplace_back(
            Label(Box("Info", button->transform(), {0, -40}, {880, 36}), "", 26));
        button->onClick.AddPersistentListener(screen, ("OnClickCandidate" + std::to_string(i)).c_str());
        screen->candidateButtons.emplace_back(button);
        screen->candidateLabels.emplace_back(text);
    }
    Engine::GameObject* empty = Box("EmptyText", content->transform(), {0, 0}, {900, 100});
    Label(empty, "No trainer", 40);
    screen->goEmptyText.Reset(empty);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

void RosterSuperstarTrainersSelectController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
