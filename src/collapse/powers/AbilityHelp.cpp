/*
 * Runs the panel below the board on which the player picks gems, rows, columns or an area for a
 * power and then confirms. Get builds the panel once, and StartUp puts it into a popup frame when
 * the session is ready. Show opens a choice with a limit and a callback; the Add and Remove
 * methods keep selectedGridCells, the highlights in gemHighlights and the tally in step.
 * OnConfirmClicked may ask first, then DoConfirm hands the choice over. Hide on an open panel
 * drops the callback and the picks, and CheckTally acts only while abilityHelpShown is set.
 */
#include "collapse/powers/AbilityHelp.h"

#include <algorithm>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/board/GridPicks.h"
#include "battle/model/IBattleGame.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "collapse/board/presentation/GemHighlight.h"
#include "collapse/powers/HelpTweens.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "core/OrvUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "session/SessionManager.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

namespace {

constexpr const char* kFramePrefab = "frontEnd_popupFrame";
constexpr int kMarksPerGroup = 5;
constexpr float kMarkSize = 40;
constexpr Engine::Vector2 kPanelSize{960, 320};
constexpr float kPanelTweenSeconds = 0.2f;

// Without a registry or a battle game the match counts as not over, so the help can still open.
bool MatchOver() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    return game && game->isMatchOver();
}

// The tick (grow in from 1.3) or untick (shrink to 0.3) of a check mark, in 0.15 s; it takes no
// input, so the person goes on picking while it plays.
UITweenController* TickTween(Engine::GameObject* check, bool tick) {
    // The tween's object is made beside the check mark, not under it. The check is switched off
    // while unticked, and a child of it would go off with it and could not play.
    Engine::GameObject* holder =
        Engine::GameObject::Create(tick ? "Tick" : "Untick", check->transform()->parent());
    holder->SetActive(false); // the controller collects its tweens when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* scale = holder->AddComponent<TweenScale>();
    scale->target.Reset(dynamic_cast<Engine::RectTransform*>(check->transform()));
    scale->duration = 0.15f;
    scale->from = tick ? Engine::Vector3(1.3f, 1.3f, 1) : Engine::Vector3(1, 1, 1);
    scale->to = tick ? Engine::Vector3(1, 1, 1) : Engine::Vector3(0.3f, 0.3f, 1);
    holder->SetActive(true);
    return controller;
}

// Five marks in a row, each with its check mark (hidden) and its tick and untick tweens.
Engine::GameObject* MakeTallyGroup(Engine::Transform* parent) {
    Engine::GameObject* group = Engine::GameObject::Create("TallyGroup", parent);
    group->AddComponent<Engine::RectTransform>();
    AbilityTallyGroup* tally = group->AddComponent<AbilityTallyGroup>();
    for (int i = 0; i < kMarksPerGroup; ++i) {
        Engine::GameObject* mark = ScreenLayout::Box("Tally", group->transform(), {0, 0}, {kMarkSize, kMarkSize});
        // The marks are display only, so they must not catch taps.
        ScreenLayout::Paint(mark, {0.35f, 0.35f, 0.42f, 1})->raycastTarget = false;
        Engine::GameObject* check = ScreenLayout::Box("Check", mark->transform(), {0, 0}, {kMarkSize - 12, kMarkSize - 12});
        ScreenLayout::Paint(check, {0.95f, 0.8f, 0.25f, 1})->raycastTarget = false;
        check->SetActive(false);
        tally->tallyObjects.emplace_back(mark);
        tally->checkmarks.emplace_back(check);
        // The four lists grow together, so one index names a mark, its check and its two tweens.
        // AddTallyGroup copies them by that index.
        tally->showTween.emplace_back(TickTween(check, true));
        tally->hideTween.emplace_back(TickTween(check, false));
    }
    return group;
}

Engine::GameObject* MakeMarker(const char* name, Engine::Transform* parent) {
    return Engine::GameObject::Create(name, parent);
}

// The area component is what PlaceLineHighlight looks for to size the frame in cells; the plain
// marker for a single gem has none.
Engine::GameObject* MakeAreaMarker(const char* name, Engine::Transform* parent) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->AddComponent<VFX_GemHighlightArea>();
    return object;
}

PZGameBoard* Board() { return PZGameBoard::Instance(); }

Engine::Camera* CameraOf(int layer) { return OrvCore::OrvUtils::FindCameraForLayer(layer); }

// The point as the second camera shows what the first shows there.
Engine::Vector3 Carry(Engine::Vector3 point, int fromLayer, int toLayer) {
    Engine::Camera* from = CameraOf(fromLayer);
    Engine::Camera* to = CameraOf(toLayer);
    // The trip through screen space is needed only between two different cameras. If either is
    // missing, or both layers share one, the point comes back unchanged.
    if (from && to && from != to) {
        return to->ScreenToWorldPoint(from->WorldToScreenPoint(point));
    }
    return point;
}

} // namespace

// The first call builds the whole panel in code and returns it; later calls return the existing
// instance.
AbilityHelp* AbilityHelp::Get() {
    if (HasInstance()) {
        return Instance();
    }
    Engine::GameObject* root = ScreenLayout::ScreenRoot("AbilityHelp", 30);
    AbilityHelp* help = root->AddComponent<AbilityHelp>();
    // The panel sits below the board; only its buttons take taps, so the board's cells stay free.
    Engine::GameObject* frame = ScreenLayout::Box("FrameRoot", root->transform(), {0, -710}, kPanelSize);
    Engine::GameObject* content = ScreenLayout::Box("AbilityHelpPanel", frame->transform(), {0, 0}, kPanelSize);
    help->frameRoot = frame;
    help->contentRoot = content;
    help->abilityHelpTitle = ScreenLayout::BlankText("Title", content->transform(), {0, 120}, {900, 70}, 48);
    help->abilityHelpMessage = ScreenLayout::BlankText("Message", content->transform(), {0, 50}, {900, 60}, 36);
    help->tallyRoot = ScreenLayout::Box("Tally", content->transform(), {0, -20}, {900, 50});
    Engine::GameObject* info = ScreenLayout::Box("GemInfo", content->transform(), {0, 50}, {900, 130});
    help->gemInfoTitle = ScreenLayout::BlankText("GemInfoTitle", info->transform(), {0, 35}, {900, 60}, 40);
    help->gemInfoText = ScreenLayout::BlankText("GemInfoText", info->transform(), {0, -30}, {900, 60}, 32);
    // The gem information lies over the message at the same height, so it starts switched off and
    // appears through ShowGemInfo.
    info->SetActive(false);
    help->gemInfoPane = info;
    // The tweens' own objects stay on while the parts they show and hide go off.
    const auto [showPanel, hidePanel] =
        HelpTweens::Pair(content, root->transform(), "AbilityHelp", kPanelTweenSeconds);
    help->showAbilityHelpTween = showPanel;
    help->hideAbilityHelpTween = hidePanel;
    const auto [showInfo, hideInfo] =
        HelpTweens::Pair(info, root->transform(), "GemInfo", kPanelTweenSeconds);
    help->showGemInfoTween = showInfo;
    help->hideGemInfoTween = hideInfo;
    Engine::Button* confirm = ScreenLayout::MakeButton("Confirm", content->transform(), {-220, -110}, {380, 100},
                                                       OrvCore::OrvLocalization::Get("!!ABILITY_HELP_CONFIRM"));
    Engine::Button* clear = ScreenLayout::MakeButton("Clear", content->transform(), {220, -110}, {380, 100},
                                                     OrvCore::OrvLocalization::Get("!!ABILITY_HELP_CLEAR"));
    help->abilityHelpConfirmButton = confirm;
    help->abilityHelpClearButton = clear;
    // The button listeners hold a Ref, not a bare pointer, and do nothing once the help has been
    // destroyed.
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
    // The prefabs are functions that build an object under a given parent. This one has to be set,
    // along with tallyRoot, before the AddTallyGroup call below, which does nothing without both.
    help->tallyPrefab = MakeTallyGroup;
    help->gemHighlightPrefab = [](Engine::Transform* parent) { return MakeMarker("GemHighlight", parent); };
    help->rowHighlightPrefab = [](Engine::Transform* parent) { return MakeAreaMarker("RowHighlight", parent); };
    help->columnHighlightPrefab = [](Engine::Transform* parent) { return MakeAreaMarker("ColumnHighlight", parent); };
    help->areaHighlightPrefab = [](Engine::Transform* parent) { return MakeAreaMarker("AreaHighlight", parent); };
    help->GemHighlightSound = Engine::AudioClip::Named("SFX_Ability_GemHighlight");
    // Tally marks are there before the first choice.
    help->AddTallyGroup();
    // tallyShown needs one entry per mark, because CheckTally takes its bounds from it and leaves
    // later marks untouched.
    help->tallyShown.assign(help->tallyObjects.size(), false);
    content->SetActive(false);
    return help;
}

void AbilityHelp::Start() { StartRoutine(StartUp()); }

Engine::Routine AbilityHelp::StartUp() {
    // Looks again each frame until the session is ready. Show may be called during the wait and
    // then works without a frame, as every use of popupFrame there tests for null.
    while (!SessionManager::HasInstance() || !SessionManager::Instance()->IsReady()) {
        co_await Engine::NextFrame{};
    }
    if (tallyObjects.empty()) {
        AddTallyGroup();
        tallyShown.assign(tallyObjects.size(), false);
    }
    // A frame that is already there is kept. Without the prefab or the panel's own roots the help
    // simply goes on without a frame.
    if (popupFrame || !frameRoot || !contentRoot || !UIPrefabs::GetPrefab(kFramePrefab)) {
        co_return;
    }
    popupFrame.Reset(PopupFrameController::CreatePopupFrame(frameRoot.Get(), contentRoot.Get(), "", true, false, false,
                                                            kFramePrefab, nullptr, 400, true));
    PopupFrameController* frame = popupFrame.Get();
    if (!frame) {
        Engine::Debug::LogError("the selection help's frame could not be made");
        co_return;
    }
    // Only the panel's own buttons take taps: the frame neither closes nor covers the board.
    frame->DisableBackgroundClose = true;
    if (Engine::GameObject* background = frame->backgroundPanel.Get()) {
        background->SetActive(false);
    }
    for (Engine::Graphic* graphic : frame->gameObject()->GetComponentsInChildren<Engine::Graphic>(true)) {
        // Everything in the frame except the panel's own content stops catching taps; taking them
        // from the content as well would make Confirm and Clear dead.
        if (!graphic->transform()->IsChildOf(contentRoot->transform())) {
            graphic->raycastTarget = false;
        }
    }
    // No title bar and no close button: the panel's own title and buttons stand for them.
    for (const Engine::Ref<Engine::Button>* close : {&frame->buttonClose, &frame->buttonCloseAlt}) {
        if (Engine::Button* button = close->Get()) {
            button->gameObject()->SetActive(false);
        }
    }
    for (const Engine::Ref<Engine::GameObject>* bar : {&frame->bottomBar, &frame->topBar}) {
        if (Engine::GameObject* object = bar->Get()) {
            object->SetActive(false);
        }
    }
    // The content is switched on inside the frame, and the frame's own active state, set at the
    // end, decides whether it is seen.
    if (Engine::GameObject* content = contentRoot.Get()) {
        content->SetActive(true);
    }
    // The frame takes the panel's size, with the content at its centre.
    const Engine::Vector2 size = kPanelSize;
    if (auto* holder = frame->contentRoot ? dynamic_cast<Engine::RectTransform*>(frame->contentRoot->transform()) : nullptr) {
        holder->SetAnchoredPosition({0, 0});
        holder->SetSizeDelta(size);
    }
    if (Engine::GameObject* panel = frame->framePanel.Get()) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(panel->transform())) {
            // The frame's panel is a little larger than the content: 960 by 320 becomes 980 by
            // 360, raised by 30.
            rect->SetSizeDelta({size.x + 20, size.y + 40});
            rect->SetAnchoredPosition({0, 30});
        } else {
            Engine::Vector3 at = panel->transform()->localPosition();
            at.y = 30;
            panel->transform()->SetLocalPosition(at);
        }
    }
    // Show may have run while the session was still loading, so the new frame takes over the
    // present state instead of starting hidden.
    frame->gameObject()->SetActive(abilityHelpShown);
}

// The back call is registered under this object and this name, and the same pair takes it out
// again, so no entry stays behind for a destroyed help.
void AbilityHelp::OnDestroy() { BackButtonManager::RemoveBackCall(this, "OnConfirmClicked"); }

// ---- showing -------------------------------------------------------------------------------------

void AbilityHelp::Show(int team, const std::string& title, const std::string& message, int count,
                       std::function<void()> callback, bool selectColumns, bool selectRows, bool selectArea,
                       GemType colour, CandidateCallback isCandidate) {
    if (MatchOver()) {
        // No choice opens, and none left from before may be confirmed in its place.
        confirmedCallback = nullptr;
        return;
    }
    teamIndex = team;
    exclusiveColor = colour;
    isCandidateCallback = std::move(isCandidate);
    selectCount = count;
    // The limit cannot exceed the number of lines on the board: ten columns asked for on a board
    // eight cells wide become eight. Without a board the count stays as given.
    if (const PZGameBoard* board = Board()) {
        if (selectColumns && board->gridWidth < selectCount) {
            selectCount = board->gridWidth;
        }
        if (selectRows && board->gridHeight < selectCount) {
            selectCount = board->gridHeight;
        }
    }
    // An area counts as one pick however many cells it covers, so larger limits shrink to one,
    // while a count of zero stays zero.
    if (selectArea && selectCount >= 2) {
        selectCount = 1;
    }
    selectedCount = 0;
    confirmedCallback = std::move(callback);
    if (Engine::TextLabel* label = abilityHelpTitle.Get()) {
        label->SetText(title);
    }
    if (Engine::TextLabel* label = abilityHelpMessage.Get()) {
        label->SetText(message);
    }
    // A second Show while the panel is up replaces the texts, the limit and the callback but skips
    // the opening. The back call is therefore added once and matches the single removal in Hide.
    if (!abilityHelpShown) {
        abilityHelpShown = true;
        if (PopupFrameController* frame = popupFrame.Get()) {
            // A frame still fading out from the last hide is brought straight back.
            if (UITweenController* hiding = frame->hidePopupTween.Get();
                hiding && hiding->AnyTweenPlaying()) {
                hiding->End();
            }
            frame->gameObject()->SetActive(true);
            if (UITweenController* tween = frame->showPopupTween.Get()) {
                tween->Play();
            }
        }
        if (UITweenController* tween = showAbilityHelpTween.Get()) {
            tween->Play();
        } else if (Engine::GameObject* content = contentRoot.Get()) {
            content->SetActive(true);
        }
        // The back key confirms while the help is up: taken as it shows, not once its tween ends,
        // so a key pressed while it grows in does not reach the screen behind.
        Engine::Ref<AbilityHelp> ref(this);
        BackButtonManager::AddBackCall({this, "OnConfirmClicked", [ref] {
                                            if (AbilityHelp* h = ref.Get()) {
                                                h->OnConfirmClicked();
                                            }
                                        }});
    }
    // Each choice starts with a Confirm that hands over the callback instead of just closing the
    // panel; ShowConfirmButton can change that afterwards.
    ShowConfirmButton(true, false);
    ShowClearButton(true);
    // Called with the limit after it was cut to the board, so the tally shows no mark that could
    // not be filled.
    ShowTally(true, selectCount);
    Engine::Journey::Log("ability-help shown " + title + " count=" + std::to_string(selectCount));
}

// Prepares the limit and the count without opening the panel. A negative count keeps the present
// limit. As the help is not shown by this, ticks are skipped while the Add methods still respect
// selectCount.
void AbilityHelp::SetupForAI(int count) {
    if (count >= 0) {
        selectCount = count;
    }
    selectedCount = 0;
}

void AbilityHelp::Hide() {
    // A hidden choice can no longer be confirmed.
    confirmedCallback = nullptr;
    // A help that is not up returns here, before the picks are touched; ClearSelectedGridCells
    // does that separately.
    if (!abilityHelpShown) {
        return;
    }
    // Cleared before the tweens start, because the step after the hide tween reads it to tell
    // whether the help was opened again.
    abilityHelpShown = false;
    BackButtonManager::RemoveBackCall(this, "OnConfirmClicked");
    PopupFrameController* frame = popupFrame.Get();
    if (frame) {
        // An opening that is still running is finished first, so that it does not work against the
        // hide.
        if (UITweenController* showing = frame->showPopupTween.Get(); showing && showing->AnyTweenPlaying()) {
            showing->End();
        }
        if (UITweenController* tween = frame->hidePopupTween.Get()) {
            tween->Play();
        }
    }
    // The panel's hide switches it off as it ends; the frame, which holds the panel, goes then,
    // unless the help was shown again meanwhile.
    UITweenController::PlayThen(
        hideAbilityHelpTween.Get(), this,
        [self = Engine::Ref<AbilityHelp>(this), at = Engine::Ref<PopupFrameController>(frame)] {
            AbilityHelp* help = self.Get();
            if (!help || help->abilityHelpShown) {
                return;
            }
            if (PopupFrameController* f = at.Get()) {
                f->gameObject()->SetActive(false);
            } else if (!help->hideAbilityHelpTween && help->contentRoot) {
                help->contentRoot->SetActive(false);
            }
        });
    // The help already counts as hidden, so CheckTally ignores the unticking in here and the ticks
    // leave with the panel. The next ShowTally resets them.
    ClearSelectedGridCells();
}

// With closeWhenClicked, Confirm only closes the panel: DoConfirm goes straight to Hide, which
// drops the callback without running it.
void AbilityHelp::ShowConfirmButton(bool show, bool closeWhenClicked) {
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

// Serves both the button and the back key. A showing Clear button is the sign that picks are
// expected. With a limit of three, no pick asks one question, one or two picks ask another, and
// three confirm at once. Without the Clear button nothing is asked.
void AbilityHelp::OnConfirmClicked() {
    const Engine::Button* clear = abilityHelpClearButton.Get();
    const bool clearShowing = clear && clear->gameObject()->activeInHierarchy();
    std::string key;
    if (clearShowing && selectedCount < 1) {
        key = "!!CONFIRM_NO_GEMS_SELECTED";
    } else if (clearShowing && selectedCount < selectCount) {
        key = "!!CONFIRM_NOT_ENOUGH_GEMS_SELECTED";
    }
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    // With no popup to ask through, the picks stand as they are: the choice could not end otherwise.
    if (key.empty() || !popups) {
        DoConfirm();
        return;
    }
    // The player says whether to go on with what is picked; "no" goes back to picking.
    Engine::Ref<AbilityHelp> ref(this);
    popups->ShowPrompt("", OrvCore::OrvLocalization::Get(key), [ref] {
        if (AbilityHelp* h = ref.Get()) {
            h->DoConfirm();
        }
    }, nullptr, OrvCore::PopupPriority::Normal);
}

void AbilityHelp::DoConfirm() {
    // This path ends here: neither the board's event handler nor the callback hears of it.
    if (closeWhenConfirmClicked) {
        Hide();
        return;
    }
    if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        if (IPZGameEventHandler* handler = driver->EventHandler()) {
            handler->OnSelectGridCellConfirm(teamIndex);
        }
        // The board goes back to swapping blocks before the callback runs, so an input mode that
        // the callback sets is not overwritten here.
        driver->inputMode = PZGame::InputMode::SwapBlocks;
    }
    // The choice is handed over once; the panel stays up until the power has read it.
    std::function<void()> confirm = std::move(confirmedCallback);
    // The callback is moved out and the member cleared before the call. A second confirm then
    // finds nothing to run, and a callback set by a new Show from inside the call is kept.
    confirmedCallback = nullptr;
    if (confirm) {
        confirm();
    }
}

// ---- picks ---------------------------------------------------------------------------------------

Engine::Vector3 AbilityHelp::GetHighlightPosition(const PZGameGridCell* cell, int layer) {
    if (!cell) {
        return {};
    }
    // The target gets more exact as more is known: the cell itself when it has no block, the block
    // when it has no image, and otherwise the centre of the image.
    const PZGameBlock* block = cell->block.Get();
    if (!block) {
        return cell->transform()->position();
    }
    const Engine::Image* image = block->gameObject()->GetComponentInChildren<Engine::Image>();
    if (!image) {
        return block->transform()->position();
    }
    const auto* rect = image->gameObject()->GetComponent<Engine::RectTransform>();
    if (!rect) {
        return image->transform()->position();
    }
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the centre wherever the pivot
    // is. Corners at (0,0) and (10,20) give (5,10).
    const Engine::Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                                 (corners[0].z + corners[2].z) / 2};
    return Carry(centre, image->gameObject()->layer, layer);
}

void AbilityHelp::Attach(Engine::GameObject* highlight, PZGameGridCell* cell) {
    if (!highlight || !cell) {
        return;
    }
    // This component is what HighlightsOf searches for, so a highlight that did not pass through
    // Attach would not be found.
    highlight->AddComponent<GemHighlight>();
    // Highlights are filed under their cell, and RemoveSelectedGridCell destroys them through this
    // entry. A cell may hold several.
    gemHighlights[cell].emplace_back(highlight);
    // The highlight moves from the cell to the cell's parent, so it stands beside the cell. Its
    // position is set afterwards, for the camera of its own layer.
    highlight->transform()->SetParent(cell->transform()->parent(), true);
    highlight->transform()->SetPosition(GetHighlightPosition(cell, highlight->layer));
}

void AbilityHelp::PlayHighlightSound() const {
    if (GemHighlightSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(GemHighlightSound, false, 0.0f);
    }
}

std::vector<GemHighlight*> AbilityHelp::HighlightsOf(const PZGameGridCell* cell) const {
    std::vector<GemHighlight*> found;
    const auto at = gemHighlights.find(cell);
    if (at == gemHighlights.end()) {
        return found;
    }
    // Objects destroyed elsewhere leave empty references in the list, and these are passed over.
    for (const Engine::Ref<Engine::GameObject>& object : at->second) {
        if (Engine::GameObject* go = object.Get()) {
            if (GemHighlight* marker = go->GetComponent<GemHighlight>()) {
                found.push_back(marker);
            }
        }
    }
    return found;
}

void AbilityHelp::AddSelectedGridCell(PZGameGridCell* cell, bool isSingleGridCell, int count, bool forceHighlight) {
    // count is the number of picks made so far in the unit of the choice: cells for single picks,
    // lines or areas otherwise. A negative value stands for the number of cells picked.
    if (count < 0) {
        count = int(selectedGridCells.size());
    }
    // A full choice or a cell picked before changes nothing in the list; a single pick only brings
    // selectedCount back in line with it.
    if (!cell || count >= selectCount || IsGridCellSelected(cell)) {
        if (isSingleGridCell) {
            selectedCount = int(selectedGridCells.size());
        }
        return;
    }
    // The colour and candidate tests apply to blocks, so a cell without a block passes and can be
    // picked.
    if (PZGameBlock* block = cell->block.Get(); block && !IsCandidate(block)) {
        return;
    }
    selectedGridCells.push_back(cell);
    // Cells taken as part of a line or an area get no highlight of their own, as one frame covers
    // them all, unless forceHighlight asks for it.
    if ((isSingleGridCell || forceHighlight) && gemHighlightPrefab) {
        Attach(gemHighlightPrefab(cell->transform()), cell);
        PlayHighlightSound();
    }
    if (isSingleGridCell) {
        // The count from before this pick plus one is the number of marks to tick: the third gem
        // arrives with 2 and ticks three.
        CheckTally(count + 1);
        selectedCount = int(selectedGridCells.size());
    }
}

void AbilityHelp::PlaceLineHighlight(Engine::GameObject* highlight, PZGameGridCell* tapped, PZGameGridCell* first,
                                     PZGameGridCell* last, float lowerBy, int xCells, int yCells) {
    // Attach files the frame under the tapped cell and gives it a first position, which the
    // midpoint below replaces. Removing that cell removes the whole frame.
    Attach(highlight, tapped);
    const int layer = highlight->layer;
    const Engine::Vector3 a = GetHighlightPosition(first, layer);
    const Engine::Vector3 b = GetHighlightPosition(last, layer);
    // Halfway between the end cells, so a line with its ends at x 0 and x 7 has its frame at 3.5.
    Engine::Vector3 mid{b.x - (b.x - a.x) / 2, b.y - (b.y - a.y) / 2, b.z - (b.z - a.z) / 2};
    mid = Carry(mid, tapped->gameObject()->layer, layer);
    highlight->transform()->SetPosition(mid);
    Engine::Vector3 local = highlight->transform()->localPosition();
    // The lowering is in local units, so it is applied only after the world position has been set.
    local.y -= lowerBy;
    highlight->transform()->SetLocalPosition(local);
    if (auto* frame = highlight->GetComponent<VFX_GemHighlightArea>()) {
        frame->setArea(xCells, yCells);
    }
}

void AbilityHelp::AddSelectedRow(PZGameGridCell* cell) {
    const PZGameBoard* board = Board();
    if (!cell || !board) {
        return;
    }
    const int before = int(SelectedRows().size());
    // Each cell of the row is checked against the number of rows picked before the tap. With a
    // limit of two and one row picked, all cells pass with 1; a count growing with each cell would
    // stop the row partway.
    GridPicks::ForEachLineCell(*board, *cell, true, [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before, false); });
    const int after = int(SelectedRows().size());
    CheckTally(after);
    // The frame is made only if the tap added a row, so a row picked before does not get a second
    // one.
    if (after > before && rowHighlightPrefab) {
        PlaceLineHighlight(rowHighlightPrefab(cell->transform()), cell, board->GetGridCell(0, cell->gridRow),
                           board->GetGridCell(board->gridWidth - 1, cell->gridRow), 4, board->gridWidth, 1);
    }
    selectedCount = after;
    PlayHighlightSound();
}

void AbilityHelp::AddSelectedColumn(PZGameGridCell* cell) {
    const PZGameBoard* board = Board();
    if (!cell || !board) {
        return;
    }
    const int before = int(SelectedColumns().size());
    // Works as in AddSelectedRow: the column count from before the tap holds for all cells, so a
    // column is taken under one limit check.
    GridPicks::ForEachLineCell(*board, *cell, false, [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before, false); });
    const int after = int(SelectedColumns().size());
    CheckTally(after);
    if (after > before && columnHighlightPrefab) {
        // The frame runs from the first to the last row of the column, one cell wide and the
        // board's height tall.
        PlaceLineHighlight(columnHighlightPrefab(cell->transform()), cell, board->GetGridCell(cell->gridColumn, 0),
                           board->GetGridCell(cell->gridColumn, board->gridHeight - 1), 4, 1, board->gridHeight);
    }
    selectedCount = after;
    PlayHighlightSound();
}

void AbilityHelp::AddSelectedArea(PZGameGridCell* cell, int xSize, int ySize) {
    const PZGameBoard* board = Board();
    if (!cell || !board) {
        return;
    }
    // The tapped cell is the top-left corner, pulled back inside the board at the far edges.
    const int col = std::min(board->gridWidth - xSize, cell->gridColumn);
    // On a board eight cells high, an area three cells high tapped in row 7 starts at row 5 and
    // covers rows 5 to 7.
    const int row = std::min(board->gridHeight - ySize, cell->gridRow);
    const std::size_t before = selectedGridCells.size();
    // The area counts as one pick, and before is read ahead of the loop. In the first area all
    // cells pass with 0; once anything is picked they pass 1, which a limit of one refuses.
    GridPicks::ForEachAreaCell(*board, col, row, xSize, ySize,
                               [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before > 0 ? 1 : 0, false); });
    const int picked = selectedGridCells.empty() ? 0 : 1;
    CheckTally(picked);
    // The frame hangs on the corner cell after the pull back, which need not be the tapped one. It
    // is made only for the first area.
    PZGameGridCell* anchor = board->GetGridCell(col, row);
    if (picked && before == 0 && areaHighlightPrefab && anchor) {
        PlaceLineHighlight(areaHighlightPrefab(anchor->transform()), anchor, anchor,
                           board->GetGridCell(col + xSize - 1, row + ySize - 1), 0, xSize, ySize);
    }
    selectedCount = picked;
    PlayHighlightSound();
}

// Removing a cell that is not picked is harmless, as both lookups simply find nothing. Callers
// that remove many cells pass false for unchecktally and count once at the end in their own unit.
void AbilityHelp::RemoveSelectedGridCell(PZGameGridCell* cell, bool unchecktally) {
    if (!cell) {
        return;
    }
    selectedGridCells.erase(std::remove(selectedGridCells.begin(), selectedGridCells.end(), cell), selectedGridCells.end());
    if (const auto at = gemHighlights.find(cell); at != gemHighlights.end()) {
        for (const Engine::Ref<Engine::GameObject>& object : at->second) {
            if (Engine::GameObject* go = object.Get()) {
                Engine::Object::Destroy(go);
            }
        }
        // The entry goes together with its objects, so a later pick of the same cell starts with
        // an empty list.
        gemHighlights.erase(at);
    }
    if (unchecktally) {
        CheckTally(int(selectedGridCells.size()));
        selectedCount = int(selectedGridCells.size());
    }
}

void AbilityHelp::RemoveSelectedRow(PZGameGridCell* cell) {
    const PZGameBoard* board = Board();
    if (!cell || !board) {
        return;
    }
    // The frame is filed under the cell that was tapped to pick the row. Going over the whole row
    // finds it, whichever cell of the row is given here.
    GridPicks::ForEachLineCell(*board, *cell, true, [&](PZGameGridCell* at) { RemoveSelectedGridCell(at, false); });
    selectedCount = int(SelectedRows().size());
    CheckTally(selectedCount);
}

void AbilityHelp::RemoveSelectedColumn(PZGameGridCell* cell) {
    const PZGameBoard* board = Board();
    if (!cell || !board) {
        return;
    }
    GridPicks::ForEachLineCell(*board, *cell, false, [&](PZGameGridCell* at) { RemoveSelectedGridCell(at, false); });
    // Counted again from the cells that are left, and in columns, as the limit is in columns too.
    selectedCount = int(SelectedColumns().size());
    CheckTally(selectedCount);
}

void AbilityHelp::ClearSelectedGridCells() {
    // A copy is walked because RemoveSelectedGridCell erases from selectedGridCells, which would
    // invalidate the loop's iterators.
    const std::vector<PZGameGridCell*> copy = selectedGridCells;
    for (PZGameGridCell* cell : copy) {
        RemoveSelectedGridCell(cell, false);
    }
    for (int i = 0; i < int(tallyShown.size()); ++i) {
        CheckTally(i, false);
    }
    selectedCount = 0;
}

bool AbilityHelp::IsCandidate(PZGameBlock* block) const {
    if (!block) {
        return false;
    }
    // GemType::None means that no colour is demanded. Otherwise the block has to match the colour
    // before the caller's own test is asked.
    if (exclusiveColor != GemType::None &&
        !PZGameBlock::DoBlockColorsMatch(block->gemType, exclusiveColor, PZGameBlock::BlockColorMatchType::MatchAny)) {
        return false;
    }
    // Without a test from the caller, each block that passed the colour check is a candidate.
    return !isCandidateCallback || isCandidateCallback(block);
}

bool AbilityHelp::IsGridCellSelected(const PZGameGridCell* cell) const {
    return GridPicks::IsPicked(selectedGridCells, cell);
}

std::vector<PZGameGridCell*> AbilityHelp::SelectedRows() const { return GridPicks::OnePerLine(selectedGridCells, true); }

std::vector<PZGameGridCell*> AbilityHelp::SelectedColumns() const { return GridPicks::OnePerLine(selectedGridCells, false); }

// ---- tally ---------------------------------------------------------------------------------------

void AbilityHelp::AddTallyGroup() {
    Engine::GameObject* group = tallyPrefab && tallyRoot ? tallyPrefab(tallyRoot->transform()) : nullptr;
    if (!group) {
        return;
    }
    tallyGroupRoot.emplace_back(group);
    const AbilityTallyGroup* tally = group->GetComponent<AbilityTallyGroup>();
    if (!tally) {
        return;
    }
    // ShowTally uses this one size for all groups to work out where each begins, so the template
    // has to give groups of equal size.
    nTallyCountInGroup = int(tally->tallyObjects.size());
    for (std::size_t k = 0; k < tally->tallyObjects.size(); ++k) {
        tallyObjects.push_back(tally->tallyObjects[k]);
        // A template with too few checks or tweens is filled up with empty references, so the
        // lists stay the same length as tallyObjects and share its indices.
        checkmarks.push_back(k < tally->checkmarks.size() ? tally->checkmarks[k] : Engine::Ref<Engine::GameObject>());
        showAbilityHelpTallyTweens.push_back(k < tally->showTween.size() ? tally->showTween[k]
                                                                         : Engine::Ref<UITweenController>());
        hideAbilityHelpTallyTweens.push_back(k < tally->hideTween.size() ? tally->hideTween[k]
                                                                         : Engine::Ref<UITweenController>());
    }
}

void AbilityHelp::ShowTally(bool show, int count) {
    if (int(tallyObjects.size()) < count) {
        // Marks come in whole groups: seven picks with five marks per group need two groups, which
        // gives ten marks.
        while (int(tallyObjects.size()) < count) {
            const std::size_t before = tallyObjects.size();
            AddTallyGroup();
            if (tallyObjects.size() == before) {
                // A template without marks would never reach the count.
                Engine::Debug::LogError("the tally template adds no mark; " + std::to_string(before) + " marks for " +
                                        std::to_string(count) + " picks");
                break;
            }
        }
        // New marks start unticked, and the old ones are forgotten too, so the list again has one
        // entry per mark.
        tallyShown.assign(tallyObjects.size(), false);
    }
    for (std::size_t i = 0; i < tallyGroupRoot.size(); ++i) {
        if (Engine::GameObject* group = tallyGroupRoot[i].Get()) {
            // A group shows if its first mark is within the count. With seven picks the second
            // group begins at mark 5 and stays on; a third, beginning at 10, goes off.
            group->SetActive(nTallyCountInGroup * int(i) < count);
        }
    }
    if (Engine::GameObject* root = tallyRoot.Get()) {
        root->SetActive(show);
    }
    // The marks that show sit in one centred row.
    const int shown = std::min(count, int(tallyObjects.size()));
    for (int i = 0; i < int(tallyObjects.size()); ++i) {
        if (Engine::GameObject* mark = tallyObjects[std::size_t(i)].Get()) {
            mark->SetActive(show && i < count);
            // The offset is measured from the middle of the row. Three marks with a spacing of 52
            // stand at -52, 0 and 52.
            mark->transform()->SetLocalPosition({(float(i) - float(shown - 1) / 2) * (kMarkSize + 12), 0, 0});
        }
        if (show) {
            ResetCheck(i);
        }
    }
}

// Ticks the first count marks and unticks the rest; a count of two ticks marks 0 and 1. Marks
// already in the right state are left alone by the overload below.
void AbilityHelp::CheckTally(int count) {
    for (int i = 0; i < int(tallyShown.size()); ++i) {
        CheckTally(i, i < count);
    }
}

void AbilityHelp::CheckTally(int index, bool check) {
    // Leaving when the state is unchanged keeps a tween from starting again at each recount.
    if (index < 0 || !abilityHelpShown || index >= int(tallyShown.size()) || tallyShown[std::size_t(index)] == check) {
        return;
    }
    // Recorded before the tween starts, because HideCheckIfUnticked reads it after the untick.
    tallyShown[std::size_t(index)] = check;
    const std::size_t i = std::size_t(index);
    UITweenController* tween = nullptr;
    if (const auto& tweens = check ? showAbilityHelpTallyTweens : hideAbilityHelpTallyTweens;
        i < tweens.size()) {
        tween = tweens[i].Get();
    }
    if (!check) {
        // The untick plays on the mark, which goes once it has, unless ticked again meanwhile.
        UITweenController::PlayThen(tween, this, [self = Engine::Ref<AbilityHelp>(this), i] {
            if (AbilityHelp* help = self.Get()) {
                help->HideCheckIfUnticked(i);
            }
        });
        return;
    }
    // The tick grows the check mark itself, so the mark has to be on before the tween plays.
    if (i < checkmarks.size() && checkmarks[i]) {
        checkmarks[i]->SetActive(true);
    }
    if (tween) {
        tween->Play();
    }
}

void AbilityHelp::HideCheckIfUnticked(std::size_t index) {
    // The state is tested again at this point, since a new pick may have ticked the mark while the
    // untick was playing; hiding it then would lose a valid tick.
    if (index < checkmarks.size() && checkmarks[index] && index < tallyShown.size() && !tallyShown[index]) {
        checkmarks[index]->SetActive(false);
    }
}

// Clears a mark at once, without a tween, so a new choice does not begin with old ticks fading
// out. Unlike CheckTally it also works while the help is hidden.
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

int AbilityHelp::TickedCount() const { return int(std::count(tallyShown.begin(), tallyShown.end(), true)); }

// ---- gem information -----------------------------------------------------------------------------

void AbilityHelp::ShowGemInfo(bool show) {
    // The tween also switches the pane on or off; without one the pane is switched directly.
    if (UITweenController* tween = (show ? showGemInfoTween : hideGemInfoTween).Get()) {
        tween->Play();
    } else if (Engine::GameObject* pane = gemInfoPane.Get()) {
        pane->SetActive(show);
    }
}

void AbilityHelp::SetGemInfoTitle(const std::string& text) {
    if (Engine::TextLabel* label = gemInfoTitle.Get()) {
        label->SetText(text);
    }
}

void AbilityHelp::SetGemInfoDesc(const std::string& text) {
    if (Engine::TextLabel* label = gemInfoText.Get()) {
        label->SetText(text);
    }
}

} // namespace GXProto
