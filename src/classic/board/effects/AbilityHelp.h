// The selection help of an ability that lets its user pick gems, rows, columns or an area of the
// classic board: a framed panel with the ability's title and instructions, one tally mark per
// pick, "Confirm" and "Clear". It holds the picks in pick order; the choose scripts read them when
// the choice is confirmed. For the computer it only keeps the pick list (SetupForAI) and shows
// nothing.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/data/GemType.h"
#include "engine/util/Math.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

class AbilityState;
class PZGameGridCell;
namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Transform;
} // namespace Engine
class PopupFrameController;
class UITweenController;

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
    using ConfirmedCallback = std::function<void(AbilityState*)>;

    // The panel under parent (hidden), with its buttons wired.
    static AbilityHelp* Build(Engine::Transform* parent);

    // Opens the help: the count is capped at the board's width for columns, its height for rows
    // and 1 for an area. Nothing once the match is over.
    void Show(AbilityState* ability, const std::string& title, const std::string& message, int selectcount,
              ConfirmedCallback callback, bool selectColumns, bool selectRows, bool selectArea);
    // The computer's pick: the count (when 0 or more), no pick made; nothing shows.
    void SetupForAI(int selectcount);
    void Hide();
    void ShowConfirmButton(bool show, bool closeWhenClicked);
    void ShowClearButton(bool show);
    // With the help showing: a prompt when nothing or too little is picked (confirm anyway or go
    // back to picking), else DoConfirm.
    void OnConfirmClicked();
    void DoConfirm();
    void OnClearClicked() { ClearSelectedGridCells(); }

    // Picks. A negative count means the number of picked cells; a cell is taken while count is
    // below selectCount. Rows and columns take every cell of the line; an area is pulled inside
    // the board and a second one is refused while one is picked.
    void AddSelectedGridCell(PZGameGridCell* gc, bool isSingleGridCell, int count, bool forceHighlight);
    void AddSelectedRow(PZGameGridCell* gc);
    void AddSelectedColumn(PZGameGridCell* gc);
    void AddSelectedArea(PZGameGridCell* gc, int xSize, int ySize);
    void RemoveSelectedGridCell(PZGameGridCell* gc, bool unchecktally);
    void RemoveSelectedRow(PZGameGridCell* gc);
    void RemoveSelectedColumn(PZGameGridCell* gc);
    void ClearSelectedGridCells();
    bool IsGridCellSelected(const PZGameGridCell* gc) const;
    const std::vector<PZGameGridCell*>& SelectedGridCells() const { return selectedGridCells; }
    // One cell per distinct row (column) among the picks: the first picked of each, in pick order.
    std::vector<PZGameGridCell*> SelectedRows() const;
    std::vector<PZGameGridCell*> SelectedColumns() const;

    // Tally marks: groups are added until there are count marks; a template that adds no mark
    // stops the adding (and is logged) instead of looping.
    void AddTallyGroup();
    void ShowTally(bool show, int count);
    void CheckTally(int count);
    void CheckTally(int index, bool check);
    void ResetCheck(int index);
    int TallyMarkCount() const { return int(tallyObjects.size()); }
    int TickedCount() const;

    // While the panel shows (either mode) the device back key confirms.
    bool BackKeyConfirms() const { return backCallAdded_; }

    // Waits for the session to be ready, then builds the popup frame around the content.
    void Start() override;
    void OnDestroy() override;

    // Gem information mode: the description (centred) in the same panel under the gem's picture
    // and glow, confirm only closes it. The type form takes the gem's picture and colour from the
    // shared sprites; the form without a gem leaves picture and glow as they are. No screen of
    // this client opens gem information yet: nothing in the match asks for it.
    void ShowGemInfo(const std::string& title, const std::string& desc, GemType gemType, const std::string& modDisplayName);
    void ShowGemInfo(const std::string& title, const std::string& desc, std::shared_ptr<Engine::Sprite> gemSprite,
                     Engine::Color gemColor, const std::string& modDisplayName);
    void ShowGemInfo(const std::string& title, const std::string& desc, const std::string& modDisplayName);
    void HideGemInfo();

    // The tally group template: makes one group under the parent. Tests replace it.
    std::function<Engine::GameObject*(Engine::Transform* parent)> tallyPrefab;

    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::TextLabel> title;
    Engine::Ref<Engine::TextLabel> val_Desc;
    Engine::Ref<Engine::TextLabel> val_GemTopTitle;
    Engine::Ref<Engine::TextLabel> val_GemTopTitle_GemMod;
    Engine::Ref<Engine::Image> img_GemIcon;
    Engine::Ref<Engine::Image> gemGlow;
    Engine::Ref<Engine::GameObject> gemTopRoot;
    Engine::Ref<Engine::GameObject> tallyRoot;
    Engine::Ref<Engine::Button> abilityHelpConfirmButton;
    Engine::Ref<Engine::Button> abilityHelpClearButton;
    int nTallyCountInGroup = 0;
    std::vector<Engine::Ref<Engine::GameObject>> tallyObjects;
    std::vector<Engine::Ref<Engine::GameObject>> checkmarks;
    std::vector<Engine::Ref<Engine::GameObject>> tallyGroupRoot;
    std::vector<Engine::Ref<UITweenController>> showAbilityHelpTallyTweens;
    std::vector<Engine::Ref<UITweenController>> hideAbilityHelpTallyTweens;
    std::vector<bool> tallyShown;
    bool abilityHelpShown = false;
    bool gemInfoShown = false;
    bool closeWhenConfirmClicked = false;
    std::vector<PZGameGridCell*> selectedGridCells;
    int selectCount = 0;
    int selectedCount = 0;
    std::function<void()> commonConfirmedCallback;
    ConfirmedCallback confirmedCallback;
    AbilityState* abilityState = nullptr;
    // Heard on every pick the person makes (also one the count refuses).
    std::shared_ptr<Engine::AudioClip> GemHighlightSound = Engine::AudioClip::Named("SFX_Ability_GemHighlight");
    std::function<void(bool)> OnAbilityHelpShown;
    std::function<void(bool)> OnGemInfoShown;

    // The panel's pop-in and shrink-away; the back key follows their ends.
    Engine::Ref<UITweenController> showTween;
    Engine::Ref<UITweenController> hideTween;

    // The shared popup frame, built under frameRoot around contentRoot once the session is ready;
    // until then the panel shows its own title label.
    Engine::Ref<PopupFrameController> popupFrame;
    Engine::Ref<Engine::GameObject> frameRoot;
    Engine::Ref<Engine::GameObject> contentRoot;

private:
    Engine::Routine StartUp();
    void BuildFrame();
    void SetTitle(const std::string& key);
    void OpenPanel();
    void ClosePanel();
    void PanelShown();
    void PanelHidden();
    bool backCallAdded_ = false;
    Engine::GameObject* MakeHighlight(PZGameGridCell* anchor, const char* name);
    int DistinctLines(bool rows) const;
};
