// The trainer selection screen "frontEnd_ss_trainers_select", opened from a trainer slot: the
// candidates for the slot in state order, a filter by buff kind and an order toggle that both last
// for the run, the active-contract warning before a candidate bound to a trainee is handed back,
// and a loot candidate's way to its loot event.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/trainers/TrainerCandidates.h"
#include "roster/trainers/TrainerTileData.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class CharacterItem;
class RosterSuperstarTrainerTileController;

class RosterSuperstarTrainersSelectController : public PopupContentScreen {
public:
    using FilterType = TrainerCandidates::FilterType;
    static constexpr const char* PREFAB_NAME = "frontEnd_ss_trainers_select";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/TrainersSelect";
    static constexpr const char* ON_BOARDING_BLOCK_ID = "Trainer_Set";
    static constexpr int kShownCandidates = 8;
    // The tutorial's two trainer groups, the second led to the front last.
    static inline std::vector<std::string> TutorialGroups = {"SSGroup_1", "SSGroup_2"};

    // Kept between openings for the run.
    static inline FilterType mFilterType = FilterType::All;
    static inline bool mReverseSort = false;

    Engine::Ref<RosterSuperstarTrainerTileController> trainerTile;
    std::shared_ptr<CharacterItem> mWrestler;
    std::shared_ptr<CharacterItem> mTrainer;
    std::vector<std::shared_ptr<TrainerTileData>> trainerTileList;
    std::shared_ptr<TrainerTileData> selectedTile;
    std::string gacha_id;

    // Template parts: one button per shown candidate, the filter label, the empty-list text.
    std::vector<Engine::Ref<Engine::Button>> candidateButtons;
    std::vector<Engine::Ref<Engine::TextLabel>> candidateLabels, candidateInfo;
    Engine::Ref<Engine::TextLabel> mFilterTypeText, orderText;
    Engine::Ref<Engine::GameObject> goEmptyText;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void RefreshTrainerList();
    void OnClickFilter();
    void OnClickOrder();
    void OnClickCandidate(int index);
    void OnClickTrainerTile(TrainerTileData& candidate);
    // For the tutorial: the button of the first listed trainer of the first superstar group of
    // "group1:group2", else of the second; none without one. name gets that trainer's name.
    Engine::GameObject* GetOnBoardingTrainerTarget(const std::string& groups, std::string& name) const;
    void ConfirmSelectTrainer();
    void PerformSelectTrainer();
    void CancelSelectTrainer();
    void OnClickGetInLoot(TrainerTileData& candidate);
    void OnGetGachaDetails(bool success);
    void OnClickBack() { Close(); }

    // Tap handlers of the shown candidates (registered by name for the template).
    void OnClickCandidate0() { OnClickCandidate(0); }
    void OnClickCandidate1() { OnClickCandidate(1); }
    void OnClickCandidate2() { OnClickCandidate(2); }
    void OnClickCandidate3() { OnClickCandidate(3); }
    void OnClickCandidate4() { OnClickCandidate(4); }
    void OnClickCandidate5() { OnClickCandidate(5); }
    void OnClickCandidate6() { OnClickCandidate(6); }
    void OnClickCandidate7() { OnClickCandidate(7); }

    static void RegisterTemplate();

private:
    void ShowList();
    TrainerCandidates::Sources GatherSources() const;
};
