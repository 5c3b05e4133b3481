// The level's banner while a power-up waits for its target: the power-up's instructions and icon,
// the board's click catcher on (a tap beside the board cancels) and the power-up buttons deaf to
// touches. Its second part announces board events (a reshuffle) for a moment. It keeps a
// selection by the selection help's rules, without highlights, tally marks or sounds.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine

class UITweenController;

namespace GXProto {

class PZGameGridCell;

class TempAbilityHelp : public OrvCore::Singleton<TempAbilityHelp> {
public:
    // The banner of the level scene, made on first use.
    static TempAbilityHelp* Get();

    // The count is capped as the selection help caps it (one area at most). Empty instructions
    // keep the message shown; an empty icon hides the icon. Nothing once the match is over.
    void Show(const std::string& instructions, const std::string& iconTexture, int selectcount,
              std::function<void()> callback, bool selectColumns, bool selectRows, bool selectArea);
    // Down; the click catcher goes off and the power-up buttons take touches again either way. The
    // selection stays.
    void Hide();
    bool IsShown() const { return abilityHelpShown; }
    // The click catcher: the board leaves cell selection and tells the waiting power-up "no cell".
    void OnCancelPressed();
    // A timed announcement; one at a time, a request while one shows is dropped.
    void StartBoardHelpSequence(const std::string& title, const std::string& body, float waitSec);
    bool IsBoardHelpShowing() const { return coBoardHelp; }

    void AddSelectedGridCell(PZGameGridCell* cell, bool isSingleGridCell, int count, bool forceHighlight);
    void AddSelectedRow(PZGameGridCell* cell);
    void AddSelectedColumn(PZGameGridCell* cell);
    void AddSelectedArea(PZGameGridCell* cell, int xSize, int ySize);
    void RemoveSelectedGridCell(PZGameGridCell* cell, bool unchecktally);
    void RemoveSelectedRow(PZGameGridCell* cell);
    void RemoveSelectedColumn(PZGameGridCell* cell);
    void ClearSelectedGridCells();
    bool IsGridCellSelected(const PZGameGridCell* cell) const;
    const std::vector<PZGameGridCell*>& SelectedGridCells() const { return selectedGridCells; }
    std::vector<PZGameGridCell*> SelectedRows() const;
    std::vector<PZGameGridCell*> SelectedColumns() const;
    int SelectCount() const { return selectCount; }
    int SelectedCount() const { return selectedCount; }
    // The icon texture asked for last (empty: hidden).
    const std::string& IconTexture() const { return iconTexture_; }

    Engine::Ref<Engine::GameObject> banner, boardHelp;
    Engine::Ref<Engine::TextLabel> abilityHelpTitle, abilityHelpMessage, boardHelpTitle, boardHelpMessage;
    Engine::Ref<Engine::Image> abilityImage;
    Engine::Ref<UITweenController> abilityHelpShowTween, abilityHelpHideTween, boardHelpShowTween,
        boardHelpHideTween;

private:
    Engine::Routine BoardHelpRoutine(float waitSec);
    std::vector<PZGameGridCell*> selectedGridCells;
    int selectCount = 0;
    int selectedCount = 0;
    std::function<void()> confirmedCallback;
    bool abilityHelpShown = false;
    bool coBoardHelp = false;
    std::string iconTexture_;
};

} // namespace GXProto
