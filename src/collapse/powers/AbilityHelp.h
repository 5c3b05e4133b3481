// The board selection help: while a power lets the player choose cells it shows the power's title
// and instructions in a framed panel, keeps the picks (single cells, whole rows, whole columns or
// one area) in pick order, marks each pick on the board, ticks one tally mark per pick and hands
// the choice to the power on "Confirm". "Clear" drops the picks; the back key confirms.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collapse/board/tables/GemType.h"
#include "core/Singleton.h"
#include "engine/util/Math.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupFrameController.h"

class GemHighlight;
namespace Engine {
struct AudioClip;
class Button;
class TextLabel;
class Transform;
} // namespace Engine

class UITweenController;

namespace GXProto {

class PZGameBlock;
class PZGameGridCell;

// One group of tally marks made from the help's tally template: each mark, its check mark and the
// tweens that tick and untick it.
class AbilityTallyGroup : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> tallyObjects;
    std::vector<Engine::Ref<Engine::GameObject>> checkmarks;
    std::vector<Engine::Ref<UITweenController>> showTween;
    std::vector<Engine::Ref<UITweenController>> hideTween;
};

class AbilityHelp : public OrvCore::Singleton<AbilityHelp> {
public:
    using CandidateCallback = std::function<bool(PZGameBlock*)>;

    // The help of the level scene, made on first use.
    static AbilityHelp* Get();

    void Start() override;
    void OnDestroy() override;

    // Starts a choice. The count is capped at the board's width for columns, then its height for
    // rows, and at one area. exclusiveColor (None: any) and isCandidateCallback (none: any) limit
    // which blocks may be picked. Nothing once the match is over.
    void Show(int teamIndex, const std::string& title, const std::string& message, int selectCount,
              std::function<void()> callback, bool selectColumns = false, bool selectRows = false,
              bool selectArea = false, GemType exclusiveColor = GemType::None,
              CandidateCallback isCandidateCallback = nullptr);
    // The computer's choice: the count (when 0 or more), no pick made; nothing shows.
    void SetupForAI(int selectCount);
    void Hide();
    bool IsShown() const { return abilityHelpShown; }
    void ShowConfirmButton(bool show, bool closeWhenClicked);
    void ShowClearButton(bool show);
    // The confirm button and the back key: with "Clear" showing and fewer picks than asked for, a
    // prompt asks first.
    void OnConfirmClicked();
    void OnClearClicked() { ClearSelectedGridCells(); }
    void DoConfirm();
    // Whether a confirm callback is waiting (it is taken by the first confirm).
    bool HasConfirm() const { return bool(confirmedCallback); }

    // Picks. A negative count means the number of picked cells; a cell is taken while count is
    // below the asked number. A row (column) takes every cell of the line and counts as one pick;
    // an area is pulled back inside the board and a second one is taken only when more than one
    // is asked for.
    void AddSelectedGridCell(PZGameGridCell* cell, bool isSingleGridCell, int count, bool forceHighlight);
    void AddSelectedRow(PZGameGridCell* cell);
    void AddSelectedColumn(PZGameGridCell* cell);
    void AddSelectedArea(PZGameGridCell* cell, int xSize, int ySize);
    void RemoveSelectedGridCell(PZGameGridCell* cell, bool unchecktally);
    void RemoveSelectedRow(PZGameGridCell* cell);
    void RemoveSelectedColumn(PZGameGridCell* cell);
    void ClearSelectedGridCells();
    bool IsGridCellSelected(const PZGameGridCell* cell) const;
    // Whether the open choice's colour and candidate test admit the block.
    bool IsCandidate(PZGameBlock* block) const;
    const std::vector<PZGameGridCell*>& SelectedGridCells() const { return selectedGridCells; }
    // One cell per distinct row (column) of the picks, the first picked of each, in pick order.
    std::vector<PZGameGridCell*> SelectedRows() const;
    std::vector<PZGameGridCell*> SelectedColumns() const;
    int SelectCount() const { return selectCount; }
    int SelectedCount() const { return selectedCount; }

    // Tally marks: groups are added until there are enough marks for the count.
    void AddTallyGroup();
    void ShowTally(bool show, int count);
    void CheckTally(int count);
    void CheckTally(int index, bool check);
    void ResetCheck(int index);
    int TallyMarkCount() const { return int(tallyObjects.size()); }
    int TickedCount() const;

    void ShowGemInfo(bool show);
    void SetGemInfoTitle(const std::string& text);
    void SetGemInfoDesc(const std::string& text);

    // The highlights attached for a cell (none when it is not picked or has none of its own).
    std::vector<GemHighlight*> HighlightsOf(const PZGameGridCell* cell) const;
    // Where a highlight of the given layer stands over the cell: the centre of its block's image,
    // carried from the camera that shows the image to the camera that shows the layer.
    static Engine::Vector3 GetHighlightPosition(const PZGameGridCell* cell, int layer);

    // Templates of the tally group and of the highlight objects; tests replace them.
    std::function<Engine::GameObject*(Engine::Transform* parent)> tallyPrefab;
    std::function<Engine::GameObject*(Engine::Transform* parent)> gemHighlightPrefab, rowHighlightPrefab,
        columnHighlightPrefab, areaHighlightPrefab;

    Engine::Ref<Engine::GameObject> frameRoot, contentRoot;
    Engine::Ref<Engine::TextLabel> abilityHelpTitle, abilityHelpMessage, gemInfoTitle, gemInfoText;
    Engine::Ref<Engine::GameObject> gemInfoPane;
    // The panel's and the gem information pane's show and hide; the frame plays its own with them.
    Engine::Ref<UITweenController> showAbilityHelpTween, hideAbilityHelpTween, showGemInfoTween,
        hideGemInfoTween;
    Engine::Ref<Engine::Button> abilityHelpConfirmButton, abilityHelpClearButton;
    Engine::Ref<Engine::GameObject> tallyRoot;
    Engine::Ref<PopupFrameController> popupFrame;
    std::shared_ptr<Engine::AudioClip> GemHighlightSound;

private:
    Engine::Routine StartUp();
    void Attach(Engine::GameObject* highlight, PZGameGridCell* cell);
    void PlayHighlightSound() const;
    void HideCheckIfUnticked(std::size_t index);
    void PlaceLineHighlight(Engine::GameObject* highlight, PZGameGridCell* tapped, PZGameGridCell* first,
                            PZGameGridCell* last, float lowerBy, int xCells, int yCells);

    int nTallyCountInGroup = 0;
    std::vector<Engine::Ref<Engine::GameObject>> tallyObjects, checkmarks, tallyGroupRoot;
    std::vector<Engine::Ref<UITweenController>> showAbilityHelpTallyTweens, hideAbilityHelpTallyTweens;
    std::vector<bool> tallyShown;
    bool abilityHelpShown = false;
    bool closeWhenConfirmClicked = false;
    std::vector<PZGameGridCell*> selectedGridCells;
    int selectCount = 0;
    int selectedCount = 0;
    std::function<void()> confirmedCallback;
    int teamIndex = 0;
    GemType exclusiveColor = GemType::None;
    CandidateCallback isCandidateCallback;
    std::map<const PZGameGridCell*, std::vector<Engine::Ref<Engine::GameObject>>> gemHighlights;
};

} // namespace GXProto
