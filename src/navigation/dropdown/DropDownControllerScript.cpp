/*
 * Builds a drop-down out of a button and a drawer of items, both cloned from templates that code
 * assembles and registers by name. The control owns the list of entries; the button and the items
 * are views that are filled from it and report taps back through callbacks. RegisterTemplates has
 * to run before InitDropDown unless the templates exist already, and InitDropDown before the
 * drawer can open. A tap on an item updates the selection flags, repaints the button, tells the
 * outside listener and then closes the drawer. Closing is spread over time: input is cut at once,
 * while the items go when the fade has ended.
 */
#include "navigation/dropdown/DropDownControllerScript.h"

#include <utility>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleController.h"

using namespace ScreenLayout;

namespace {

// The persistent listeners added in the builders name their handler by string, so each handler is
// registered here under exactly that string. The lambda runs during static initialisation, before
// any template is built; a renamed handler must be changed in both places.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<DropDownDisplayScript>("OnClickButton", &DropDownDisplayScript::OnClickButton);
    Engine::Methods::Register<DropDownDisplayScript>("OnClickCancel", &DropDownDisplayScript::OnClickCancel);
    Engine::Methods::Register<DropDownItemScript>("OnClickItemButton", &DropDownItemScript::OnClickItemButton);
    return true;
}();

// The templates live under one folder, by their short names.
constexpr const char* kTemplateFolder = "UI/DropDown/";
constexpr const char* kDisplayName = "UI_DropDownDisplay";
constexpr const char* kItemName = "UI_DropDownItem";

// Gives null for a name that was never registered, so callers can log the missing template and
// stop. "UI_DropDownItem" is looked up as "UI/DropDown/UI_DropDownItem".
Engine::GameObject* Template(const std::string& shortName) {
    const std::string path = kTemplateFolder + shortName;
    return Engine::Resources::HasTemplate(path) ? Engine::Resources::Load(path) : nullptr;
}
// Together with the control's pointer this identifies the back-button entry, so OpenDrawer and
// CloseDrawer must use the same string or the entry would outlive the drawer.
constexpr const char* kBackMethod = "OnClickCancel";

// Templates may lack optional parts; this helper and the two below skip an unset reference, so
// callers need no checks of their own.
void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void PlayClick(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clip);
    }
}

// The drawer's fade in or out, under the button; a sound plays with it when given.
UITweenController* DrawerFade(Engine::GameObject* grid, Engine::Transform* holderParent,
                              const std::string& name, bool show, const char* sound) {
    // Runs twice for the same grid, once per direction, hence get-or-add: both fades share one
    // group. SetDrawerTouchable looks up that same group later.
    grid->GetOrAddComponent<Engine::CanvasGroup>();
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween and sound when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    group->ResetOnPlay = true;
    auto* fade = holder->AddComponent<TweenAlpha>();
    // The tween sits on its own holder but fades the grid, so the opening and closing fades can be
    // played separately.
    fade->target.Reset(dynamic_cast<Engine::RectTransform*>(grid->transform()));
    fade->duration = 0.15f;
    fade->from = show ? 0.0f : 1.0f;
    fade->to = show ? 1.0f : 0.0f;
    if (sound) {
        auto* source = holder->AddComponent<Engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = Engine::AudioClip::Named(sound);
    }
    holder->SetActive(true);
    return group;
}

// A drawer fading out takes no taps, so what lies under it is reached at once.
void SetDrawerTouchable(const Engine::Ref<Engine::GameObject>& grid, bool touchable) {
    // Does nothing when the grid is unset or carries no canvas group.
    if (auto* group = grid ? grid->GetComponent<Engine::CanvasGroup>() : nullptr) {
        group->SetBlocksRaycasts(touchable);
        group->SetInteractable(touchable);
    }
}

// Mirrors the arrow vertically: -1 while the drawer is open, 1 when it is closed. The x and z
// scales are kept.
void FlipArrow(const Engine::Ref<Engine::GameObject>& arrow, float y) {
    if (arrow) {
        Engine::Vector3 scale = arrow->transform()->localScale();
        scale.y = y;
        arrow->transform()->SetLocalScale(scale);
    }
}

Engine::GameObject* BuildDisplay() {
    Engine::GameObject* root = Box("DropDownDisplay", nullptr, {0, 0}, {260, 70});
    Paint(root, Engine::Color(0.2f, 0.22f, 0.32f));
    auto* display = root->AddComponent<DropDownDisplayScript>();
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(display, "OnClickButton");
    display->val_TextA.Reset(Label(Box("TextA", root->transform(), {-20, 0}, {200, 60}), "", 24));
    display->val_TextB.Reset(Label(Box("TextB", root->transform(), {-20, -24}, {200, 24}), "", 16));
    Engine::GameObject* arrow = Box("Arrow", root->transform(), {110, 0}, {30, 30});
    Paint(arrow, Engine::Color(0.9f, 0.9f, 0.9f), "UI_DropDownArrow");
    display->arrow.Reset(arrow);
    Engine::GameObject* marker = Box("SelectedMarker", root->transform(), {-118, 26}, {16, 16});
    Paint(marker, Engine::Color(0.85f, 0.65f, 0.1f));
    // Starts hidden, like the badge, the cancel area and the grid below; a fresh clone therefore
    // shows just the button, its texts and the arrow.
    marker->SetActive(false);
    display->selectedMarker.Reset(marker);
    Engine::GameObject* badge = Box("Badge", root->transform(), {118, 26}, {30, 30});
    Paint(badge, Engine::Color(0.8f, 0.1f, 0.1f));
    display->val_Badge.Reset(Label(badge, "", 18));
    badge->SetActive(false);
    display->badgeRoot.Reset(badge);
    // The cancel area lies under the drawer, over the rest of the screen.
    Engine::GameObject* cancel = Box("CancelArea", root->transform(), {0, 0}, {2400, 4000});
    // Nearly invisible at an alpha of 0.01, yet still a painted graphic that can receive the tap
    // meant to dismiss the drawer.
    Paint(cancel, Engine::Color(0, 0, 0, 0.01f));
    cancel->AddComponent<Engine::Button>()->onClick.AddPersistentListener(display, "OnClickCancel");
    cancel->SetActive(false);
    display->cancelArea.Reset(cancel);
    Engine::GameObject* grid = Box("ItemGrid", root->transform(), {0, -40}, {260, 10});
    grid->GetComponent<Engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    auto* layout = grid->AddComponent<Engine::VerticalLayoutGroup>();
    // Items from BuildItem are 60 high, so with a gap of 2 their tops lie 62 apart: 0, 62 and 124
    // below the grid's top for the first three.
    layout->SetSpacing(2);
    // The items keep their own height and run down from the grid's top, one under another.
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandHeight(false);
    grid->SetActive(false);
    display->itemGrid.Reset(grid);
    // Both tween holders hang under the root, not the grid, because the grid is switched off while
    // the drawer is closed and would take them with it.
    display->openTween.Reset(DrawerFade(grid, root->transform(), "OpenDrawer", true, nullptr));
    display->closeTween.Reset(
        DrawerFade(grid, root->transform(), "CloseDrawer", false, "SFX_DropDown_Close"));
    display->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    return root;
}

// The item template carries both ways of showing a selection, a tinted overlay and a checkbox;
// ShowSelected picks one per entry. Its callbacks stay empty until WireItem sets them on a clone.
Engine::GameObject* BuildItem() {
    Engine::GameObject* root = Box("DropDownItem", nullptr, {0, 0}, {260, 60});
    Paint(root, Engine::Color(0.14f, 0.16f, 0.24f));
    auto* item = root->AddComponent<DropDownItemScript>();
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(item, "OnClickItemButton");
    Engine::GameObject* look = Fill("Selected", root->transform());
    Paint(look, Engine::Color(0.85f, 0.65f, 0.1f, 0.5f));
    item->selectedLook.Reset(look);
    item->val_TextA.Reset(Label(Box("TextA", root->transform(), {0, 0}, {200, 50}), "", 22));
    item->val_TextB.Reset(Label(Box("TextB", root->transform(), {0, -20}, {200, 20}), "", 14));
    Engine::GameObject* box = Box("Checkbox", root->transform(), {-105, 0}, {30, 30});
    Paint(box, Engine::Color(0.9f, 0.9f, 0.9f));
    item->checkboxRoot.Reset(box);
    // A child of the checkbox, so hiding the box hides the mark as well.
    Engine::GameObject* mark = Box("CheckMark", box->transform(), {0, 0}, {20, 20});
    Paint(mark, Engine::Color(0.1f, 0.6f, 0.2f));
    item->checkMarkRoot.Reset(mark);
    Engine::GameObject* badge = Box("Badge", root->transform(), {110, 18}, {28, 28});
    Paint(badge, Engine::Color(0.8f, 0.1f, 0.1f));
    item->val_Badge.Reset(Label(badge, "", 16));
    item->badgeRoot.Reset(badge);
    item->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    return root;
}

} // namespace

// ---- item ------------------------------------------------------------------------------------

void DropDownItemScript::Populate(const DropDownData& data) {
    // The index and key are copied from the entry because the item later reports them without
    // access to the list.
    index = data.index;
    key = data.key;
    SetText(val_TextA, data.textA);
    SetText(val_TextB, data.textB);
    // Zero means no badge; any other count shows it.
    Show(badgeRoot, data.stackCount != 0);
    SetText(val_Badge, StackBubbleController::CountText(data.stackCount));
    Show(checkboxRoot, data.showCheckbox);
    ShowSelected(data.isSelected, data.showCheckbox);
}

// A selected entry gets the overlay when it has no checkbox and the check mark when it has one,
// never both. An unselected entry gets neither.
void DropDownItemScript::ShowSelected(bool selected, bool checkbox) {
    Show(selectedLook, selected && !checkbox);
    Show(checkMarkRoot, selected && checkbox);
}

void DropDownItemScript::OnClickItemButton() {
    // Copies: a report may close the drawer, which destroys this item.
    auto reportIndex = onIndex;
    auto reportKey = onKey;
    const auto click = clickSound;
    const int reported = index;
    const std::string reportedKey = key;
    // The index is reported before the key. With both callbacks set, the control handles one tap
    // twice, and the key's selection is the one that stands.
    if (reportIndex) {
        reportIndex(reported);
    }
    if (reportKey) {
        reportKey(reportedKey);
    }
    PlayClick(click);
}

// ---- button ----------------------------------------------------------------------------------

void DropDownDisplayScript::Populate(const std::string& textA, const std::string& textB, int count, bool canOpen) {
    SetText(val_TextA, textA);
    SetText(val_TextB, textB);
    Show(badgeRoot, count != 0);
    SetText(val_Badge, StackBubbleController::CountText(count));
    Show(arrow, canOpen);
}

// Unlike the item, no copies are needed before the callback: opening or closing the drawer
// destroys items but leaves the button in place.
void DropDownDisplayScript::OnClickButton() {
    if (onClick) {
        onClick();
    }
    PlayClick(clickSound);
}

void DropDownDisplayScript::OnClickCancel() {
    if (onCancel) {
        onCancel();
    }
    PlayClick(clickSound);
}

// ---- control ---------------------------------------------------------------------------------

void DropDownControllerScript::RegisterTemplates() {
    // The check makes repeated calls harmless and keeps a template already registered under the
    // same path.
    for (const auto& [name, builder] : {std::pair{kDisplayName, &BuildDisplay}, std::pair{kItemName, &BuildItem}}) {
        const std::string path = std::string(kTemplateFolder) + name;
        if (!Engine::Resources::HasTemplate(path)) {
            Engine::Resources::RegisterTemplate(path, builder);
        }
    }
}

// Creates the button once; later calls return at the first test. On failure dropDownDisplay stays
// unset, so UpdateButtonDisplay and OpenDrawer do nothing and another call can try again.
void DropDownControllerScript::InitDropDown() {
    if (dropDownDisplay) {
        return;
    }
    // Without an assigned root the button is placed under the control's own object.
    if (!buttonRoot) {
        buttonRoot.Reset(gameObject());
    }
    Engine::GameObject* prefab = Template(DropDownDisplayPrefabName);
    Engine::GameObject* made = prefab ? Engine::Instantiate(prefab, buttonRoot->transform()) : nullptr;
    DropDownDisplayScript* display = made ? made->GetComponent<DropDownDisplayScript>() : nullptr;
    if (!display) {
        Engine::Debug::LogError("no drop-down button template \"" + DropDownDisplayPrefabName + "\"");
        return;
    }
    made->SetActive(true);
    dropDownDisplay.Reset(display);
    Show(display->itemGrid, false);
    // The callbacks hold a reference that is tested on each tap, not a bare pointer, so a tap
    // arriving after the control is gone is ignored.
    Engine::Ref<DropDownControllerScript> self(this);
    display->onClick = [self] {
        if (DropDownControllerScript* control = self.Get()) {
            control->OnClickButton();
        }
    };
    display->onCancel = [self] {
        if (DropDownControllerScript* control = self.Get()) {
            control->OnClickCancel();
        }
    };
}

// Appends without checking for duplicates. The index should equal the entry's position in the
// list, since a tap reports this index and the selection is then matched by position. Neither the
// button nor an open drawer is refreshed.
void DropDownControllerScript::DefineDropDownDataItem(int index, const std::string& key, const std::string& textA,
                                                      const std::string& textB, bool isSelected, int stackCount,
                                                      bool showCheckbox, bool hide) {
    DropDownDataList.push_back({index, key, textA, textB, isSelected, stackCount, showCheckbox, hide});
}

// Works on the list position and ignores one out of range. Other entries keep their flags, so
// several can be selected at once; the button is not repainted.
void DropDownControllerScript::SetSelectedFlag(int index, bool flag) {
    if (index >= 0 && index < static_cast<int>(DropDownDataList.size())) {
        DropDownDataList[index].isSelected = flag;
    }
}

bool DropDownControllerScript::GetSelectedFlag(int index) const {
    return index >= 0 && index < static_cast<int>(DropDownDataList.size()) && DropDownDataList[index].isSelected;
}

void DropDownControllerScript::SetHideState(int index, bool hide) {
    if (index >= 0 && index < static_cast<int>(DropDownDataList.size())) {
        // Read when OpenDrawer builds the items, so a change made while the drawer is open shows
        // at the next opening.
        DropDownDataList[index].isHide = hide;
    }
}

// Each matching entry overwrites the one before, so the last match wins. For A, B (selected) and
// C, a forced refresh leaves C's texts and an unforced one B's. With nothing selected and no
// force, the texts stay as they were.
void DropDownControllerScript::UpdateButtonDisplay(bool force) {
    if (!dropDownDisplay) {
        return;
    }
    const bool canOpen = DropDownDataList.size() > 1;
    for (const DropDownData& data : DropDownDataList) {
        if (force || data.isSelected) {
            dropDownDisplay->Populate(data.textA, data.textB, data.stackCount, canOpen);
        }
    }
    // Repeated after the loop because no entry may have matched, and the arrow must still follow
    // the list's size: shown from two entries up.
    SetArrow(canOpen);
}

// An index of -1 and an empty key each mean "not given". Index 1 of three entries sets the flags
// to false, true, false; an index or key that matches nothing clears them all. When both are given
// the key is applied last and wins.
void DropDownControllerScript::UpdateDropDownSelectionData(int newIndex, const std::string& newKey) {
    if (newIndex != -1) {
        for (int i = 0; i < static_cast<int>(DropDownDataList.size()); ++i) {
            DropDownDataList[i].isSelected = i == newIndex;
        }
    }
    if (!newKey.empty()) {
        for (DropDownData& data : DropDownDataList) {
            data.isSelected = data.key == newKey;
        }
    }
    // The first refresh is forced, which leaves the last item's texts; show the chosen one after.
    UpdateButtonDisplay(!firstRefresh);
    if (!firstRefresh) {
        firstRefresh = true;
        UpdateButtonDisplay(false);
    }
}

// The two flags are read while the drawer is being filled, so they must be set before it opens.
// With neither set, a tap on an item just plays its sound and the drawer stays open.
void DropDownControllerScript::WireItem(DropDownItemScript& item) {
    Engine::Ref<DropDownControllerScript> self(this);
    if (onClickReturnsIndex) {
        item.onIndex = [self](int index) {
            if (DropDownControllerScript* control = self.Get()) {
                control->OnSelectIndex(index);
            }
        };
    }
    if (onClickReturnsKey) {
        item.onKey = [self](const std::string& key) {
            if (DropDownControllerScript* control = self.Get()) {
                control->OnSelectKey(key);
            }
        };
    }
}

void DropDownControllerScript::OpenDrawer() {
    if (!dropDownDisplay || !dropDownDisplay->itemGrid) {
        return;
    }
    Engine::Transform* grid = dropDownDisplay->itemGrid->transform();
    // Items can be left over when the drawer is reopened before the closing fade ends, because
    // that close then skips its clean-up. Children without an item script are kept.
    for (int i = grid->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = grid->GetChild(i)->gameObject();
        if (child->GetComponent<DropDownItemScript>()) {
            // Switched off at once: the destruction itself waits for the frame's end.
            child->SetActive(false);
            Engine::Object::Destroy(child);
        }
    }
    dropDownItemScripts.clear();
    Engine::GameObject* prefab = Template(DropDownItemPrefabName);
    for (int i = 0; i < static_cast<int>(DropDownDataList.size()); ++i) {
        Engine::GameObject* made = prefab ? Engine::Instantiate(prefab, grid) : nullptr;
        DropDownItemScript* item = made ? made->GetComponent<DropDownItemScript>() : nullptr;
        if (!item) {
            Engine::Debug::LogError("no drop-down item template \"" + DropDownItemPrefabName + "\"");
            break;
        }
        // Hidden entries still get an item, merely switched off, so positions in
        // dropDownItemScripts keep matching those in the data list.
        made->SetActive(!DropDownDataList[i].isHide);
        item->Populate(DropDownDataList[i]);
        WireItem(*item);
        dropDownItemScripts.emplace_back(item);
    }
    // Marks any close still fading as outdated. If a close began at opening 3 and the drawer opens
    // again as 4, the older callback sees the mismatch and leaves the new items alone.
    ++drawerOpenings_;
    dropDownDisplay->itemGrid->SetActive(true);
    SetDrawerTouchable(dropDownDisplay->itemGrid, true);
    if (dropDownDisplay->openTween) {
        dropDownDisplay->openTween->Play(true);
    }
    FlipArrow(dropDownDisplay->arrow, -1.0f);
    isOpen = true;
    Show(dropDownDisplay->cancelArea, true);
    Engine::Ref<DropDownControllerScript> self(this);
    // While the drawer is open, the back button acts like a tap on the cancel area.
    BackButtonManager::AddBackCall({this, kBackMethod, [self] {
                                        if (DropDownControllerScript* control = self.Get()) {
                                            control->OnClickCancel();
                                        }
                                    }});
}

void DropDownControllerScript::CloseDrawer() {
    if (dropDownDisplay) {
        // Taps are cut off before the fade starts, so a fading item cannot be chosen. isOpen stays
        // true until ClearDrawer, so a tap on the button during the fade runs CloseDrawer again.
        Show(dropDownDisplay->cancelArea, false);
        SetDrawerTouchable(dropDownDisplay->itemGrid, false);
    }
    BackButtonManager::RemoveBackCall(this, kBackMethod);
    // The drawer is taken down once its close animation has played.
    const std::uint64_t opening = drawerOpenings_;
    UITweenController::PlayThen(dropDownDisplay ? dropDownDisplay->closeTween.Get() : nullptr, this,
                                [this, opening] {
                                    if (opening == drawerOpenings_) {
                                        ClearDrawer();
                                    }
                                });
}

// Final step of a close: removes the items, hides the grid, turns the arrow back and marks the
// drawer closed. A second run finds an empty list and changes nothing more.
void DropDownControllerScript::ClearDrawer() {
    for (const auto& item : dropDownItemScripts) {
        if (item) {
            item->gameObject()->SetActive(false);
            Engine::Object::Destroy(item->gameObject());
        }
    }
    dropDownItemScripts.clear();
    if (dropDownDisplay) {
        Show(dropDownDisplay->itemGrid, false);
        FlipArrow(dropDownDisplay->arrow, 1.0f);
    }
    isOpen = false;
}

void DropDownControllerScript::SetArrow(bool flag) {
    if (dropDownDisplay) {
        Show(dropDownDisplay->arrow, flag);
    }
}

void DropDownControllerScript::OnSelectIndex(int index) {
    // The flags and the button are updated before the listener is told, so it can already read the
    // new selection through GetSelectedFlag. The drawer closes last.
    UpdateDropDownSelectionData(index, {});
    if (onSelectIndex) {
        onSelectIndex(index);
    }
    CloseDrawer();
}

void DropDownControllerScript::OnSelectKey(const std::string& key) {
    // Passing -1 skips the match by position, so the key alone decides; entries sharing a key are
    // all selected.
    UpdateDropDownSelectionData(-1, key);
    if (onSelectKey) {
        onSelectKey(key);
    }
    CloseDrawer();
}

void DropDownControllerScript::OnClickButton() {
    if (isOpen) {
        CloseDrawer();
    } else {
        OpenDrawer();
    }
}

// Reached from both the cancel area and the back button; closes the drawer and leaves the
// selection as it is.
void DropDownControllerScript::OnClickCancel() {
    CloseDrawer();
}
