/*
 * Builds and drives one panel that serves two modes: help while the player picks cells for an
 * ability, and information about a gem. Show stores the pick limit and a callback, the AddSelected
 * and RemoveSelected methods keep the picked cells, their highlights and the tally in step, and
 * confirming passes the stored ability state to the callback. Two flags, abilityHelpShown and
 * gemInfoShown, share the panel, so it closes once neither is set. Opening and closing run through
 * scale tweens, and the back key is hooked between them. A popup frame is wrapped around the
 * content later, when the session is ready.
 */
#include "classic/board/effects/AbilityHelp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/board/GridPicks.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "classic/board/presentation/GemIndicators.h"
#include "battle/model/PlayerType.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "engine/ui/RectTransform.h"
#include "session/SessionManager.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
constexpr int kMarksPerGroup = 5;
constexpr float kMarkSize = 44;
constexpr float kTickSeconds = 0.15f;
// Together with the owner pointer this name identifies the back call, so adding and removing must
// both use it.
constexpr const char* kBackCall = "OnConfirmClicked";
constexpr const char* kFramePrefab = "frontEnd_popupFrame";
// Used three times: for the content box in Build, and in BuildFrame for the frame's content holder
// and, with a margin, the frame panel.
const Engine::Vector2 kContentSize{1020, 380};

// Returns null when there is no registry or no battle, so callers must test it. Without a battle
// Show still opens the panel, but single picks do not tick the tally.
const IBattleGame* CurrentBattle() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

// A check mark's tween: it pops in (from a little larger) when ticked and shrinks away when
// unticked, so a ticked mark reads as ticked from its first frame. No input lock: a
// tap on the board ticks it while the person goes on picking.
// A scale tween group on target, held under another object (so it runs while target is hidden).
UITweenController* ScaleTween(Engine::Transform* target, Engine::Transform* under, const char* name, float from, float to,
                              float seconds) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, under);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* scale = holder->AddComponent<TweenScale>();
    // The cast gives null when target has no RectTransform, and the tween then has nothing to
    // scale.
    scale->target.Reset(dynamic_cast<Engine::RectTransform*>(target));
    scale->duration = seconds;
    scale->from = Engine::Vector3(from, from, 1);
    scale->to = Engine::Vector3(to, to, 1);
    holder->SetActive(true);
    return group;
}

// The tweens hang beside the check mark, under its parent, because the check mark itself is
// inactive whenever it is unticked.
UITweenController* CheckTween(Engine::GameObject* check, const char* name, float from, float to) {
    return ScaleTween(check->transform(), check->transform()->parent(), name, from, to, kTickSeconds);
}

// The panel pops in from a little smaller and shrinks away again.
constexpr float kPanelSeconds = 0.2f;
// Start scale of the show tween and end scale of the hide tween, so closing ends at the size where
// opening begins.
constexpr float kPanelSmall = 0.8f;

// Five marks in a row, each with its check mark (hidden) and its tick and untick tweens.
Engine::GameObject* MakeTallyGroup(Engine::Transform* parent) {
    Engine::GameObject* group = Engine::GameObject::Create("TallyGroup", parent);
    AbilityTallyGroup* tally = group->AddComponent<AbilityTallyGroup>();
    for (int i = 0; i < kMarksPerGroup; ++i) {
        Engine::GameObject* mark = ScreenLayout::Box("Tally", group->transform(), {0, 0}, {kMarkSize, kMarkSize});
        // Neither the mark nor its check takes raycasts, so the tally cannot swallow a tap.
        ScreenLayout::Paint(mark, {0.35f, 0.35f, 0.42f, 1})->raycastTarget = false;
        Engine::GameObject* check = ScreenLayout::Box("Check", mark->transform(), {0, 0}, {kMarkSize - 14, kMarkSize - 14});
        ScreenLayout::Paint(check, {0.95f, 0.8f, 0.25f, 1})->raycastTarget = false;
        check->SetActive(false);
        // The four lists are filled in step: index i in each belongs to the same mark.
        // AddTallyGroup relies on this when it copies them.
        tally->tallyObjects.emplace_back(mark);
        tally->checkmarks.emplace_back(check);
        tally->showTween.emplace_back(CheckTween(check, "Tick", 1.3f, 1));
        tally->hideTween.emplace_back(CheckTween(check, "Untick", 1, 0.3f));
    }
    return group;
}
} // namespace

// Creates the whole panel in code, hidden, with one tally group ready. The caller gets a component
// that can be shown at once, before Start has run.
AbilityHelp* AbilityHelp::Build(Engine::Transform* parent) {
    // The frame: a light border around the dark content, over the opponent's panel while shown.
    // The component stays on an active holder so the scene finds it while the panel is hidden.
    Engine::GameObject* holder = ScreenLayout::Fill("AbilityHelp", parent);
    // Until the popup frame is built around the content, a plain border stands for it.
    Engine::GameObject* frame = ScreenLayout::Box("FrameRoot", holder->transform(), {0, 720}, {1040, 400});
    ScreenLayout::Paint(frame, {0.8f, 0.7f, 0.45f, 1});
    Engine::GameObject* content = ScreenLayout::Box("Content", frame->transform(), {0, 0}, kContentSize);
    ScreenLayout::Paint(content, {0.1f, 0.1f, 0.16f, 1});
    AbilityHelp* help = holder->AddComponent<AbilityHelp>();
    // The panel that is switched on and off and the root the popup frame is built around are the
    // same object.
    help->panel = frame;
    help->frameRoot = frame;
    help->contentRoot = content;
    help->title = ScreenLayout::BlankText("Title", content->transform(), {0, 150}, {960, 70}, 48);
    help->val_Desc = ScreenLayout::BlankText("Desc", content->transform(), {0, 70}, {960, 80}, 36);
    // The gem row has the same place and size as the title label, so the two take turns: Show
    // hides the row, and ShowGemInfo blanks the title before showing it.
    Engine::GameObject* gemTop = ScreenLayout::Box("GemTop", content->transform(), {0, 150}, {960, 70});
    help->gemGlow = ScreenLayout::Paint(ScreenLayout::Box("GemGlow", gemTop->transform(), {-420, 0}, {90, 90}), Engine::Color::white());
    help->img_GemIcon = ScreenLayout::Paint(ScreenLayout::Box("GemIcon", gemTop->transform(), {-420, 0}, {70, 70}), Engine::Color::white());
    help->gemGlow->raycastTarget = false;
    help->img_GemIcon->raycastTarget = false;
    help->val_GemTopTitle = ScreenLayout::BlankText("GemTitle", gemTop->transform(), {0, 0}, {960, 70}, 40);
    help->val_GemTopTitle_GemMod = ScreenLayout::BlankText("GemMod", gemTop->transform(), {0, 0}, {960, 70}, 40);
    gemTop->SetActive(false);
    help->gemTopRoot = gemTop;
    help->tallyRoot = ScreenLayout::Box("Tally", content->transform(), {0, -20}, {960, 60});
    Engine::Button* confirm = ScreenLayout::MakeButton("AbilityHelpConfirm", content->transform(), {-220, -135}, {360, 80},
                                                       OrvCore::OrvLocalization::Get("!!BUTTON_CONFIRM"));
    Engine::Button* clear = ScreenLayout::MakeButton("AbilityHelpClear", content->transform(), {220, -135}, {360, 80},
                                                     OrvCore::OrvLocalization::Get("!!ABILITY_HELP_CLEAR"));
    help->abilityHelpConfirmButton = confirm;
    help->abilityHelpClearButton = clear;
    // The listeners hold a Ref and look the component up on each click instead of keeping a raw
    // pointer to it.
    Engine::Ref<AbilityHelp> ref(help);
    confirm->onClick.AddListener([ref] {
        if (AbilityHelp* h = ref.Get()) {
            h->OnConfirmClicked();
        }
    });
    clear->onClick.AddListener([ref] {
        if (AbilityHelp* h = ref.Get()) {
            h->OnClearClicked();
        }
    });
    // Both tweens scale the frame but live under the holder, which stays active, so they do not
    // depend on the frame being visible.
    help->showTween = ScaleTween(frame->transform(), holder->transform(), "ShowTween", kPanelSmall, 1, kPanelSeconds);
    help->hideTween = ScaleTween(frame->transform(), holder->transform(), "HideTween", 1, kPanelSmall, kPanelSeconds);
    help->tallyPrefab = MakeTallyGroup;
    help->AddTallyGroup();
    // One flag per mark. CheckTally ignores an index beyond this list, so it must be resized
    // whenever marks are added.
    help->tallyShown.assign(help->tallyObjects.size(), false);
    frame->SetActive(false);
    return help;
}

// ---- tally -------------------------------------------------------------------------------------------

void AbilityHelp::AddTallyGroup() {
    Engine::GameObject* group = tallyPrefab && tallyRoot ? tallyPrefab(tallyRoot->transform()) : nullptr;
    if (!group) {
        return;
    }
    tallyGroupRoot.emplace_back(group);
    if (AbilityTallyGroup* tally = group->GetComponent<AbilityTallyGroup>()) {
        // Taken from the newest group. ShowTally uses this one number for all groups, so it counts
        // on every group having the same number of marks.
        nTallyCountInGroup = int(tally->tallyObjects.size());
        for (std::size_t k = 0; k < tally->tallyObjects.size(); ++k) {
            tallyObjects.push_back(tally->tallyObjects[k]);
            // A group with fewer checks or tweens than marks gets empty references, which keeps
            // the lists equally long and the index valid in all of them.
            checkmarks.push_back(k < tally->checkmarks.size() ? tally->checkmarks[k] : Engine::Ref<Engine::GameObject>());
            showAbilityHelpTallyTweens.push_back(k < tally->showTween.size() ? tally->showTween[k]
                                                                             : Engine::Ref<UITweenController>());
            hideAbilityHelpTallyTweens.push_back(k < tally->hideTween.size() ? tally->hideTween[k]
                                                                             : Engine::Ref<UITweenController>());
        }
    }
}

// Makes sure there are at least count marks, shows the first count of them and centres them.
// Groups are added but never removed; surplus ones are only hidden. With show true each check is
// also reset, so a new choice starts unticked.
void AbilityHelp::ShowTally(bool show, int count) {
    bool added = false;
    while (int(tallyObjects.size()) < count) {
        const std::size_t before = tallyObjects.size();
        AddTallyGroup();
        if (tallyObjects.size() == before) {
            // A template without marks would never reach the count.
            Engine::Debug::LogError("AbilityHelp: the tally template adds no mark; " + std::to_string(before) +
                                    " marks for " + std::to_string(count) + " picks");
            break;
        }
        added = true;
    }
    // New marks need flags, and assign clears the old ones too. When show is true, the ResetCheck
    // calls below hide the old check marks to match.
    if (added) {
        tallyShown.assign(tallyObjects.size(), false);
    }
    for (std::size_t i = 0; i < tallyGroupRoot.size(); ++i) {
        if (Engine::GameObject* group = tallyGroupRoot[i].Get()) {
            // With groups of 5 and a count of 7, groups 0 and 1 are on, as 0 and 5 are below 7,
            // and a group 2 starting at 10 is off. The three spare marks of group 1 are hidden one
            // by one below.
            group->SetActive(nTallyCountInGroup * int(i) < count);
        }
    }
    if (Engine::GameObject* root = tallyRoot.Get()) {
        root->SetActive(show);
    }
    // The visible marks sit in one centred row.
    const int shown = std::min(count, int(tallyObjects.size()));
    for (int i = 0; i < int(tallyObjects.size()); ++i) {
        Engine::GameObject* mark = tallyObjects[std::size_t(i)].Get();
        if (!mark) {
            continue;
        }
        mark->SetActive(show && i < count);
        const int inGroup = nTallyCountInGroup > 0 ? i % nTallyCountInGroup : 0;
        const int group = nTallyCountInGroup > 0 ? i / nTallyCountInGroup : 0;
        // Marks are 56 apart (44 plus a gap of 12) and centred on zero. With 7 shown, mark 0 is at
        // (0 - 3) * 56 = -168 and mark 6 at 168.
        const float x = (float(i) - float(shown - 1) / 2) * (kMarkSize + 12);
        mark->transform()->SetLocalPosition({x - float(group * nTallyCountInGroup + inGroup - i), 0, 0});
        if (Engine::GameObject* groupObject = group < int(tallyGroupRoot.size()) ? tallyGroupRoot[std::size_t(group)].Get()
                                                                                 : nullptr) {
            // All groups sit at the same origin, so positions worked out from the running index
            // line up across groups.
            groupObject->transform()->SetLocalPosition({0, 0, 0});
        }
        if (show) {
            ResetCheck(i);
        }
    }
}

// Unticks a mark at once, without a tween, clearing the visible check and its flag together.
// Unlike CheckTally it does not need the help mode to be on.
void AbilityHelp::ResetCheck(int index) {
    if (index < 0) {
        return;
    }
    if (index < int(checkmarks.size())) {
        if (Engine::GameObject* check = checkmarks[std::size_t(index)].Get()) {
            check->SetActive(false);
        }
    }
    if (index < int(tallyShown.size())) {
        tallyShown[std::size_t(index)] = false;
    }
}

// Ticks or unticks one mark with its tween. It does nothing when the help mode is off, the index
// is out of range or the mark is already in that state, so repeated calls do not restart a tween.
void AbilityHelp::CheckTally(int index, bool check) {
    if (index < 0 || !abilityHelpShown || index >= int(tallyShown.size()) || tallyShown[std::size_t(index)] == check) {
        return;
    }
    // The flag changes before the tween plays, because the untick callback reads it to learn
    // whether the mark was ticked again meanwhile.
    tallyShown[std::size_t(index)] = check;
    const std::size_t i = std::size_t(index);
    Engine::GameObject* mark = i < checkmarks.size() ? checkmarks[i].Get() : nullptr;
    const auto& tweens = check ? showAbilityHelpTallyTweens : hideAbilityHelpTallyTweens;
    UITweenController* tween = i < tweens.size() ? tweens[i].Get() : nullptr;
    if (check) {
        if (mark) {
            // The check must be visible before its pop-in starts; the tween only changes its
            // scale.
            mark->SetActive(true);
        }
        if (tween) {
            tween->Play();
        }
        return;
    }
    // The check mark shrinks away, and goes once the untick has played, unless ticked again.
    Engine::Ref<Engine::GameObject> markRef(mark);
    Engine::Ref<AbilityHelp> self(this);
    UITweenController::PlayThen(tween, this, [self, markRef, i] {
        AbilityHelp* help = self.Get();
        Engine::GameObject* m = markRef.Get();
        if (help && m && i < help->tallyShown.size() && !help->tallyShown[i]) {
            m->SetActive(false);
        }
    });
}

// Makes the first count marks ticked and the others unticked. It may sweep over all of them
// because unchanged marks are skipped: going from 2 to 3 plays only the tween of mark 2.
void AbilityHelp::CheckTally(int count) {
    for (int i = 0; i < int(tallyShown.size()); ++i) {
        CheckTally(i, i < count);
    }
}

// Counts the flags, not the visible checks, so a mark still shrinking away already counts as
// unticked.
int AbilityHelp::TickedCount() const { return int(std::count(tallyShown.begin(), tallyShown.end(), true)); }

// ---- showing -----------------------------------------------------------------------------------------

void AbilityHelp::Show(AbilityState* ability, const std::string& titleKey, const std::string& message, int selectcount,
                       ConfirmedCallback callback, bool selectColumns, bool selectRows, bool selectArea) {
    if (const IBattleGame* game = CurrentBattle(); game && game->isMatchOver()) {
        return;
    }
    if (Engine::GameObject* gemTop = gemTopRoot.Get()) {
        gemTop->SetActive(false);
    }
    // The limit is cut to what the board can offer, since OnConfirmClicked compares the picks with
    // it. Asking for 10 columns on a board 8 wide gives 8; otherwise even a full pick would be
    // reported as too few. An area counts as one pick however many cells it covers.
    selectCount = selectcount;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (selectColumns && board) {
        selectCount = std::min(selectCount, board->gridWidth);
    }
    if (selectRows && board) {
        selectCount = std::min(selectCount, board->gridHeight);
    }
    if (selectArea) {
        selectCount = std::min(selectCount, 1);
    }
    selectedCount = 0;
    confirmedCallback = std::move(callback);
    abilityState = ability;
    // Set before the panel opens, because the show tween's callback and CheckTally both test this
    // flag.
    abilityHelpShown = true;
    SetTitle(titleKey);
    if (Engine::TextLabel* label = val_Desc.Get()) {
        label->SetText(message);
    }
    // In this mode confirming runs the callbacks and does not close the panel by itself.
    ShowConfirmButton(true, false);
    ShowClearButton(true);
    ShowTally(true, selectCount);
    if (OnAbilityHelpShown) {
        OnAbilityHelpShown(true);
    }
    OpenPanel();
}

// The frame's title bars are hidden in this panel, so its own label shows the title as well.
void AbilityHelp::SetTitle(const std::string& key) {
    if (PopupFrameController* frame = popupFrame.Get()) {
        frame->ChangeTitleText(key, true);
    }
    if (Engine::TextLabel* label = title.Get()) {
        label->SetText(key.empty() ? std::string() : Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get(key)));
    }
}

// Sets the limit and restarts the count without opening the panel. A negative selectcount keeps
// the current limit, while 0 is taken as a real limit that refuses every pick.
void AbilityHelp::SetupForAI(int selectcount) {
    if (selectcount >= 0) {
        selectCount = selectcount;
    }
    selectedCount = 0;
}

// Ends the picking mode and drops the picks. The panel stays open if gem information is still
// using it.
void AbilityHelp::Hide() {
    if (!abilityHelpShown) {
        return;
    }
    // Must be cleared first: ClosePanel hides the panel only if both flags are off when its tween
    // ends. It also makes CheckTally(0) below do nothing, so no untick tweens play in the closing
    // panel; the next Show resets the checks.
    abilityHelpShown = false;
    if (!gemInfoShown) {
        ClosePanel();
    }
    ClearSelectedGridCells();
    if (OnAbilityHelpShown) {
        OnAbilityHelpShown(false);
    }
}

void AbilityHelp::ShowConfirmButton(bool show, bool closeWhenClicked) {
    // Decides what DoConfirm does: true closes the gem information, false runs the confirm
    // callbacks.
    closeWhenConfirmClicked = closeWhenClicked;
    if (Engine::Button* button = abilityHelpConfirmButton.Get()) {
        button->gameObject()->SetActive(show);
    }
}

void AbilityHelp::ShowClearButton(bool show) {
    if (Engine::Button* button = abilityHelpClearButton.Get()) {
        button->gameObject()->SetActive(show);
    }
}

// Reached from the confirm button and from the back key. When too little is picked it asks first,
// and DoConfirm then runs from the prompt's callback instead of from here.
void AbilityHelp::OnConfirmClicked() {
    const Engine::Button* clear = abilityHelpClearButton.Get();
    // A visible clear button marks the picking mode; gem information hides it and so skips the
    // prompts.
    if (clear && clear->gameObject()->activeInHierarchy()) {
        std::string key;
        // With a limit of 3, no picks gives the first message, 1 or 2 picks the second, and 3
        // picks confirm without a question.
        if (selectedCount < 1) {
            key = "!!CONFIRM_NO_GEMS_SELECTED";
        } else if (selectedCount < selectCount) {
            key = "!!CONFIRM_NOT_ENOUGH_GEMS_SELECTED";
        }
        if (!key.empty()) {
            // Dropping two characters removes the leading exclamation marks of the key.
            Engine::Journey::Log("classic select prompt " + key.substr(2));
            // Without a popup controller nobody could answer the prompt, so the code falls through
            // and confirms directly.
            if (OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr) {
                Engine::Ref<AbilityHelp> ref(this);
                popups->ShowPrompt("", OrvCore::OrvLocalization::Get(key), [ref] {
                    if (AbilityHelp* h = ref.Get()) {
                        h->DoConfirm();
                    }
                }, nullptr, OrvCore::PopupPriority::Normal);
                return;
            }
        }
    }
    DoConfirm();
}

void AbilityHelp::DoConfirm() {
    if (closeWhenConfirmClicked) {
        HideGemInfo();
        return;
    }
    if (commonConfirmedCallback) {
        commonConfirmedCallback();
    }
    if (confirmedCallback) {
        // The copy keeps the function alive while it runs: a callback that calls Show again would
        // replace confirmedCallback during its own call.
        ConfirmedCallback callback = confirmedCallback;
        callback(abilityState);
    }
}

// ---- picks -------------------------------------------------------------------------------------------

Engine::GameObject* AbilityHelp::MakeHighlight(PZGameGridCell* anchor, const char* name) {
    if (!anchor) {
        return nullptr;
    }
    Engine::GameObject* highlight = Engine::GameObject::Create(name, anchor->transform());
    highlight->transform()->SetLocalPosition({0, 25, 0});
    highlight->AddComponent<GemHighlight>();
    return highlight;
}

namespace {
// A line's or area's highlight sits over its middle: halfway between its first and last cells.
// It stays a child of the tapped cell so that unpicking that cell takes it away.
void PlaceBetween(Engine::GameObject* highlight, const PZGameBoard& board, int firstCol, int firstRow, int lastCol,
                  int lastRow) {
    const PZGameGridCell* first = board.GetGridCell(firstCol, firstRow);
    const PZGameGridCell* last = board.GetGridCell(lastCol, lastRow);
    // World positions are used because the parent is one cell while the middle may lie over
    // another. End cells at x 10 and 30 put the highlight at 20. If an end cell is missing, the
    // highlight stays where it was.
    if (highlight && first && last) {
        const Engine::Vector3 a = first->transform()->position();
        const Engine::Vector3 b = last->transform()->position();
        highlight->transform()->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    }
}
} // namespace

// Adds a cell if the limit allows and it is not yet picked. The count is what gets compared with
// the limit: a negative one means the number of picked cells, while line and area callers pass
// their number of lines or areas. That way a whole row can be added under a limit of 1.
void AbilityHelp::AddSelectedGridCell(PZGameGridCell* gc, bool isSingleGridCell, int count, bool forceHighlight) {
    if (count < 0) {
        count = int(selectedGridCells.size());
    }
    if (gc && count < selectCount && !IsGridCellSelected(gc)) {
        selectedGridCells.push_back(gc);
        // Cells of a line or area get no highlight or sound of their own; the caller adds one for
        // the whole shape.
        if (isSingleGridCell || forceHighlight) {
            MakeHighlight(gc, "GemHighlight");
            OrvCore::OrvSoundPlayer::PlayOneShot(GemHighlightSound);
        }
        const IBattleGame* game = CurrentBattle();
        // Single picks tick the tally only while team 0 is the current one. With two cells picked
        // before, count is 2 and CheckTally(3) leaves marks 0 to 2 ticked.
        if (isSingleGridCell && game && game->CurrentTeam().Index() == 0) {
            CheckTally(count + 1);
        }
    }
    if (isSingleGridCell) {
        // Recomputed even when the pick was refused. For lines and areas a cell count would be
        // wrong, so those callers set selectedCount themselves.
        selectedCount = int(selectedGridCells.size());
    }
}

int AbilityHelp::DistinctLines(bool rows) const { return int(rows ? SelectedRows().size() : SelectedColumns().size()); }

// Adds the row of gc as one pick. The number of rows is measured before and after, and that
// difference, not the cells, tells whether the pick was accepted.
void AbilityHelp::AddSelectedRow(PZGameGridCell* gc) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!gc || !board) {
        return;
    }
    const int before = DistinctLines(true);
    // Every cell is tested against the count from before, so the row is taken whole or refused
    // whole. With a limit of 2 and one row picked, each cell passes as 1 < 2; with two rows
    // picked, none does.
    GridPicks::ForEachLineCell(*board, *gc, true, [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before, false); });
    const int now = DistinctLines(true);
    CheckTally(now);
    // Picking the same row again or going over the limit leaves the number unchanged, so no second
    // highlight is stacked up.
    if (now > before) {
        PlaceBetween(MakeHighlight(gc, "RowHighlight"), *board, 0, gc->gridRow, board->gridWidth - 1, gc->gridRow);
    }
    selectedCount = now;
    OrvCore::OrvSoundPlayer::PlayOneShot(GemHighlightSound);
}

// The same steps as AddSelectedRow, counted by column, with the highlight centred between the top
// and bottom ends of the column.
void AbilityHelp::AddSelectedColumn(PZGameGridCell* gc) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!gc || !board) {
        return;
    }
    const int before = DistinctLines(false);
    GridPicks::ForEachLineCell(*board, *gc, false, [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before, false); });
    const int now = DistinctLines(false);
    CheckTally(now);
    if (now > before) {
        PlaceBetween(MakeHighlight(gc, "ColumnHighlight"), *board, gc->gridColumn, 0, gc->gridColumn, board->gridHeight - 1);
    }
    selectedCount = now;
    OrvCore::OrvSoundPlayer::PlayOneShot(GemHighlightSound);
}

void AbilityHelp::AddSelectedArea(PZGameGridCell* gc, int xSize, int ySize) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!gc || !board) {
        return;
    }
    // Shifts the area so that it stays on the board. With a width of 8 and xSize 3, a tap in
    // column 7 becomes min(7, 5) = 5 and covers columns 5 to 7. An area larger than the board
    // starts at 0.
    const int col = std::max(0, std::min(gc->gridColumn, board->gridWidth - xSize));
    const int row = std::max(0, std::min(gc->gridRow, board->gridHeight - ySize));
    const std::size_t before = selectedGridCells.size();
    GridPicks::ForEachAreaCell(*board, col, row, xSize, ySize,
                               [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before > 0 ? 1 : 0, false); });
    CheckTally(selectedGridCells.empty() ? 0 : 1);
    if (!selectedGridCells.empty() && before == 0) {
        if (PZGameGridCell* anchor = board->GetGridCell(col, row)) {
            // The highlight hangs on the clamped corner cell, which may not be the tapped one, and
            // goes when that corner cell is unpicked. GemHighlight is added for the same reason as
            // in MakeHighlight.
            Engine::GameObject* highlight = Engine::GameObject::Create("AreaHighlight", anchor->transform());
            highlight->AddComponent<VFX_GemHighlightArea>()->setArea(xSize, ySize);
            highlight->AddComponent<GemHighlight>();
            PlaceBetween(highlight, *board, col, row, col + xSize - 1, row + ySize - 1);
        }
    }
    selectedCount = selectedGridCells.empty() ? 0 : 1;
    OrvCore::OrvSoundPlayer::PlayOneShot(GemHighlightSound);
}

// Unpicks a cell and destroys the highlights under it. Calling it for a cell that is not picked
// leaves the list as it was.
void AbilityHelp::RemoveSelectedGridCell(PZGameGridCell* gc, bool unchecktally) {
    if (!gc) {
        return;
    }
    selectedGridCells.erase(std::remove(selectedGridCells.begin(), selectedGridCells.end(), gc), selectedGridCells.end());
    for (GemHighlight* highlight : gc->gameObject()->GetComponentsInChildren<GemHighlight>(true)) {
        Engine::Object::Destroy(highlight->gameObject());
    }
    // Line callers pass false, since the number of cells left says nothing about lines: with one
    // row of 8 still picked, the tally would be set to 8 instead of 1.
    if (unchecktally) {
        CheckTally(int(selectedGridCells.size()));
        selectedCount = int(selectedGridCells.size());
    }
}

// Any cell of the row will do as gc. The walk over the row also reaches the cell that was tapped
// when picking, whose child is the row's highlight.
void AbilityHelp::RemoveSelectedRow(PZGameGridCell* gc) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!gc || !board) {
        return;
    }
    GridPicks::ForEachLineCell(*board, *gc, true, [&](PZGameGridCell* at) { RemoveSelectedGridCell(at, false); });
    selectedCount = DistinctLines(true);
    CheckTally(selectedCount);
}

void AbilityHelp::RemoveSelectedColumn(PZGameGridCell* gc) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!gc || !board) {
        return;
    }
    GridPicks::ForEachLineCell(*board, *gc, false, [&](PZGameGridCell* at) { RemoveSelectedGridCell(at, false); });
    selectedCount = DistinctLines(false);
    CheckTally(selectedCount);
}

void AbilityHelp::ClearSelectedGridCells() {
    // RemoveSelectedGridCell erases from selectedGridCells, which would invalidate a loop running
    // over that same list.
    const std::vector<PZGameGridCell*> copy = selectedGridCells;
    for (PZGameGridCell* gc : copy) {
        RemoveSelectedGridCell(gc, false);
    }
    CheckTally(0);
    selectedCount = 0;
}

bool AbilityHelp::IsGridCellSelected(const PZGameGridCell* gc) const { return GridPicks::IsPicked(selectedGridCells, gc); }

std::vector<PZGameGridCell*> AbilityHelp::SelectedRows() const { return GridPicks::OnePerLine(selectedGridCells, true); }

std::vector<PZGameGridCell*> AbilityHelp::SelectedColumns() const { return GridPicks::OnePerLine(selectedGridCells, false); }

// ---- gem information ---------------------------------------------------------------------------------

void AbilityHelp::ShowGemInfo(const std::string& title, const std::string& desc, GemType gemType,
                              const std::string& modDisplayName) {
    const SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    ShowGemInfo(title, desc, sprites ? sprites->GetGemSprite(gemType) : nullptr,
                sprites ? sprites->GetGemColor(gemType) : Engine::Color::white(), modDisplayName);
}

void AbilityHelp::ShowGemInfo(const std::string& title, const std::string& desc, std::shared_ptr<Engine::Sprite> gemSprite,
                              Engine::Color gemColor, const std::string& modDisplayName) {
    if (Engine::Image* icon = img_GemIcon.Get()) {
        icon->SetSprite(std::move(gemSprite));
    }
    if (Engine::Image* glow = gemGlow.Get()) {
        // Halfway to white: pure red (1, 0, 0) becomes (1, 0.5, 0.5).
        glow->SetColor(Engine::Color::Lerp(gemColor, Engine::Color::white(), 0.5f));
    }
    ShowGemInfo(title, desc, modDisplayName);
}

void AbilityHelp::ShowGemInfo(const std::string&, const std::string& desc, const std::string& modDisplayName) {
    SetTitle("");
    if (Engine::TextLabel* label = val_Desc.Get()) {
        label->SetText("<align=center>" + desc);
    }
    if (Engine::GameObject* gemTop = gemTopRoot.Get()) {
        gemTop->SetActive(true);
    }
    // Here the confirm button only closes the information, so no ability callback runs.
    ShowConfirmButton(true, true);
    ShowClearButton(false);
    // A count of 0 switches off every group and mark as well as the tally root.
    ShowTally(false, 0);
    if (Engine::TextLabel* label = val_GemTopTitle_GemMod.Get()) {
        label->SetText(modDisplayName);
        label->gameObject()->SetActive(!modDisplayName.empty());
    }
    // A call while the information is already open swaps the contents without replaying the
    // opening; the event below is still raised each time.
    if (!gemInfoShown) {
        gemInfoShown = true;
        OpenPanel();
    }
    if (OnGemInfoShown) {
        OnGemInfoShown(true);
    }
}

// The counterpart of Hide for the other mode: it clears its own flag first and closes the panel
// only if no picking is going on.
void AbilityHelp::HideGemInfo() {
    if (!gemInfoShown) {
        return;
    }
    gemInfoShown = false;
    if (!abilityHelpShown) {
        ClosePanel();
    }
    if (OnGemInfoShown) {
        OnGemInfoShown(false);
    }
}

// ---- the back key ------------------------------------------------------------------------------------

// The back key is hooked once the panel has popped in, and let go once it has shrunk away; a
// tween that ends after the other mode opened or closed the panel leaves things as they are.
void AbilityHelp::OpenPanel() {
    if (Engine::GameObject* p = panel.Get()) {
        p->SetActive(true);
    }
    if (PopupFrameController* frame = popupFrame.Get()) {
        frame->gameObject()->SetActive(true);
        if (UITweenController* frameTween = frame->showPopupTween.Get()) {
            frameTween->Play();
        }
    }
    UITweenController* tween = showTween.Get();
    // Without a tween there is no end to wait for, so the back key is hooked at once.
    if (!tween) {
        PanelShown();
        return;
    }
    Engine::Ref<AbilityHelp> self(this);
    tween->PlayWithCallback([self] {
        if (AbilityHelp* help = self.Get(); help && (help->abilityHelpShown || help->gemInfoShown)) {
            help->PanelShown();
        }
    }, false);
}

// Expects the caller to have cleared its flag already. The panel is not deactivated until the hide
// tween ends, or at once if there is no tween.
void AbilityHelp::ClosePanel() {
    Engine::Ref<AbilityHelp> self(this);
    const auto closed = [self] {
        AbilityHelp* help = self.Get();
        // True when a mode was opened again during the shrinking; hiding now would close the newly
        // opened panel.
        if (!help || help->abilityHelpShown || help->gemInfoShown) {
            return;
        }
        if (Engine::GameObject* p = help->panel.Get()) {
            p->SetActive(false);
        }
        help->PanelHidden();
    };
    if (UITweenController* tween = hideTween.Get()) {
        if (PopupFrameController* frame = popupFrame.Get()) {
            if (UITweenController* frameTween = frame->hidePopupTween.Get()) {
                frameTween->Play();
            }
        }
        tween->PlayWithCallback(closed, false);
    } else {
        closed();
    }
}

void AbilityHelp::PanelShown() {
    // Opening one mode while the other is up comes here again, and the flag keeps the back call
    // from being added twice.
    if (backCallAdded_) {
        return;
    }
    backCallAdded_ = true;
    Engine::Ref<AbilityHelp> self(this);
    BackButtonManager::AddBackCall({this, kBackCall, [self] {
                                        if (AbilityHelp* help = self.Get()) {
                                            // The back key acts as the confirm button, including
                                            // the prompt about missing picks.
                                            help->OnConfirmClicked();
                                        }
                                    }});
}

void AbilityHelp::PanelHidden() {
    // Removes the back call only if this panel added one, so it may be called at any time.
    if (!backCallAdded_) {
        return;
    }
    backCallAdded_ = false;
    BackButtonManager::RemoveBackCall(this, kBackCall);
}

// ---- start --------------------------------------------------------------------------------------------

void AbilityHelp::Start() { StartRoutine(StartUp()); }

// The frame template and the player's texts come with the session, so the frame waits for it;
// the panel itself works from the first frame (a choice may open before the session is ready).
Engine::Routine AbilityHelp::StartUp() {
    while (!SessionManager::HasInstance() || !SessionManager::Instance()->IsReady()) {
        co_await Engine::NextFrame{};
    }
    // A panel made by Build already has its first group and skips this.
    if (tallyGroupRoot.empty()) {
        AddTallyGroup();
    }
    tallyShown.assign(tallyObjects.size(), false);
    BuildFrame();
}

void AbilityHelp::BuildFrame() {
    // Runs once: an existing popupFrame ends it, and without both roots there is nothing to wrap.
    if (popupFrame || !frameRoot || !contentRoot) {
        return;
    }
    popupFrame.Reset(PopupFrameController::CreatePopupFrame(frameRoot.Get(), contentRoot.Get(), "", true, false, false,
                                                            kFramePrefab, nullptr, 400, true));
    PopupFrameController* frame = popupFrame.Get();
    if (!frame) {
        Engine::Debug::LogError("AbilityHelp: no popup frame template " + std::string(kFramePrefab));
        // Failing here is not fatal. The plain border from Build stays, and the other methods test
        // popupFrame before using it.
        return;
    }
    frame->HideCloseButton();
    // Both close buttons are hidden, which leaves the confirm button and the back key as the
    // player's ways out.
    for (const Engine::Ref<Engine::Button>* close : {&frame->buttonClose, &frame->buttonCloseAlt}) {
        if (Engine::Button* button = close->Get()) {
            button->gameObject()->SetActive(false);
        }
    }
    if (Engine::GameObject* bar = frame->bottomBar.Get()) {
        bar->SetActive(false);
    }
    // The player picks on the board while the panel shows: the frame's darkened background and its
    // parts outside the content must not take those taps.
    frame->DisableBackgroundClose = true;
    if (Engine::GameObject* background = frame->backgroundPanel.Get()) {
        background->SetActive(false);
    }
    for (Engine::Graphic* graphic : frame->gameObject()->GetComponentsInChildren<Engine::Graphic>(true)) {
        // Graphics inside the content keep their setting, so the confirm and clear buttons still
        // take taps.
        if (!graphic->transform()->IsChildOf(contentRoot->transform())) {
            graphic->raycastTarget = false;
        }
    }
    contentRoot->SetActive(true);
    // The template is sized for a full popup; here it wraps the panel.
    if (auto* holder = frame->contentRoot ? dynamic_cast<Engine::RectTransform*>(frame->contentRoot->transform()) : nullptr) {
        holder->SetAnchoredPosition({0, 0});
        holder->SetSizeDelta(kContentSize);
    }
    if (Engine::GameObject* framePanel = frame->framePanel.Get()) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(framePanel->transform())) {
            // Gives 1040 by 420, a margin of 10 at each side and 20 above and below the content.
            rect->SetSizeDelta({kContentSize.x + 20, kContentSize.y + 40});
        }
        // The position is read first so that only y changes and x and z stay as the template has
        // them.
        Engine::Vector3 at = framePanel->transform()->localPosition();
        at.y = 30;
        framePanel->transform()->SetLocalPosition(at);
    }
    // The frame now draws the border.
    if (Engine::Image* border = frameRoot->GetComponent<Engine::Image>()) {
        // Made transparent instead of removing the object, since frameRoot is also the panel that
        // opens and closes.
        border->SetColor({0, 0, 0, 0});
    }
}

void AbilityHelp::OnDestroy() {
    // The manager may already be gone when the scene is torn down. If it is still there, the back
    // call must be removed, as it is registered under this object's pointer.
    if (BackButtonManager::HasInstance()) {
        PanelHidden();
    }
    OrvCore::Singleton<AbilityHelp>::OnDestroy();
}
