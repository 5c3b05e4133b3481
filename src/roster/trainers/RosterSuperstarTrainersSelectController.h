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
#include "engine/util/Math.h"
#include "roster/trainers/TrainerCandidates.h"
#include "roster/trainers/TrainerTileData.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class Material;
class TextLabel;
} // namespace Engine
class CharacterItem;
class GachaDetailInfo;
class RosterSuperstarTrainerTileController;
class ScrollerController;
class ScrollerDataBase;
class ScrollerTileCellView;
class UITweenController;

class RosterSuperstarTrainersSelectController : public PopupContentScreen {
public:
    using FilterType = TrainerCandidates::FilterType;
    static constexpr const char* PREFAB_NAME = "frontEnd_ss_trainers_select";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/TrainersSelect";
    static constexpr const char* ON_BOARDING_BLOCK_ID = "Trainer_Set";
    static constexpr float kRowHeight = 130;
    static constexpr const char* kPortraitMaterial = "UI_Portrait";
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
    // The details of the loot event being opened, when the loot manager holds them.
    GachaDetailInfo* gacha_info = nullptr;

    // Template parts: the recycling list of candidates and its refresh tweens, the filter label,
    // the order arrow and the empty-list text.
    Engine::Ref<ScrollerController> trainerScrollerController;
    Engine::Ref<UITweenController> FilterRefresh_Show, FilterRefresh_Hide;
    Engine::Ref<Engine::TextLabel> mFilterTypeText, orderText;
    Engine::Ref<Engine::GameObject> trsSortOrder;
    Engine::Ref<Engine::GameObject> goEmptyText;
    bool mFilterInTransition = false;
    // The portrait material with a "_Saturation" value and its two copies: full colour for owned
    // candidates, grey for the others.
    std::shared_ptr<Engine::Material> mMatSource, mMatRegular, mMatGrayscale;
    // The filter menu: one option per filter made from the option template under its root, shown
    // and hidden by its pair of tweens; it counts as moving until the tween ends.
    Engine::Ref<Engine::GameObject> goSortDropdownRoot, goSortOptionTemplate;
    Engine::Ref<UITweenController> SortDropdown_Show, SortDropdown_Hide;
    std::shared_ptr<Engine::AudioClip> audioSortButton;
    std::vector<Engine::Ref<Engine::Button>> mSortOptions;
    bool mSortDropDown_Open = false;
    bool mSortInTransition = false;

    // The candidate row template.
    Engine::Ref<Engine::GameObject> tilePrefab;

    void Setup() override;
    void OnFocus() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void RefreshTrainerList();
    void PopulateMaterials();
    void RefreshFilter();
    void OnClickFilter();
    void OnClickOrder();
    void OnClickSortType(int index);
    void PopulateDropdownMenu();
    void RefreshSortButtonsSelected();
    void OnClickFilterDropdownOpen();
    void OnClickSortOpenCallback();
    void OnClickSortCloseCallback();
    void OnAudioPlay();
    // The option colours: the current filter's and the others'.
    static constexpr Engine::Color kOptionSelected{0.85f, 0.6f, 0.15f}, kOptionNormal{0.2f, 0.24f, 0.36f};
    void ScrollerHideTweenCallback();
    void TrainerTileDataPopulateCallback(ScrollerTileCellView* cellView, ScrollerDataBase* data, Engine::GameObject* object);
    void OnClickTrainerTile(TrainerTileData& candidate);
    void ConfirmSelectTrainer();
    void PerformSelectTrainer();
    void CancelSelectTrainer();
    void OnClickGetInLoot(TrainerTileData& candidate);
    void OnGetGachaDetails(bool success);
    void OnClickBack() { Close(); }
    // The button of the first shown tile whose candidate is of one of the groups (joined by ':'),
    // with the candidate's name; none (with a warning) when no such tile is shown.
    Engine::GameObject* GetOnBoardingTrainerTarget(const std::string& target, std::string& ssName) const;
    // While any tutorial runs the list does not scroll (for the rest of the screen's life).
    void Update() override;
    // The index of the first candidate on screen; -1 with none.
    int FirstShownIndex() const;

    static void RegisterTemplate();

private:
    void ShowList(bool resetPosition);
    void PlayRefreshHide();
    void LogShown();
    int lastLoggedFirst_ = -1;
    TrainerCandidates::Sources GatherSources() const;
    static void GatherLootOffers(TrainerCandidates::Sources& sources);
};
