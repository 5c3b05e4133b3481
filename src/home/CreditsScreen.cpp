/*
 * Builds the credits popup in code and runs its endless scroll. Setup collects the table's rows,
 * PushRoutine turns them into tile records through PopulateList, and the scroller calls back to
 * fill a cell from its record. Update then moves the list by scrollSpeed each frame, and Scroll
 * goes back to the top when the list stops short of the wanted position. Record 0 and the last
 * record are blanks, so the first credit is creditsTileList[1]; the tests for the first line
 * depend on that layout and on kCellSpacing.
 */
#include "home/CreditsScreen.h"

#include <utility>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "ui/tweens/UITweenController.h"
#include "home/widgets/CreditsDataManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using namespace ScreenLayout;

constexpr float kCellSpacing = 20;
constexpr float kCreditLineSpacing = 10;

Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("Credits", 50);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -40}, {860, 1300});
    Paint(content, Engine::Color(0.05f, 0.06f, 0.1f));
    auto* screen = root->AddComponent<CreditsScreen>();
    screen->showCloseButton = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);

    // The list starts below the frame's close button.
    Engine::GameObject* listObject = Box("CreditsList", content->transform(), {0, -80}, {820, 1100});
    auto* scroll = listObject->AddComponent<Engine::ScrollRect>();
    // Scroll finds the end of the list by the position being held back there, so the movement has
    // to stay clamped.
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = listObject->AddComponent<Engine::ListView>();
    auto* scroller = listObject->AddComponent<CreditsScrollerController>();
    scroller->myScroller.Reset(list);
    screen->scrollerController.Reset(scroller);
    // This is the list's own rectangle, not the content's: its height is the view height that
    // PopulateList gives the blank lines.
    screen->scrollRect.Reset(listObject->GetComponent<Engine::RectTransform>());

    // The cell: a centred label with an outline; the image is for picture lines.
    Engine::GameObject* cell = Box("CreditsCell", content->transform(), {0, 0}, {800, 40});
    auto* view = cell->AddComponent<ScrollerTileCellView>();
    auto* item = cell->AddComponent<CreditsListItem>();
    Engine::GameObject* text = Fill("Text", cell->transform());
    item->label.Reset(Label(text, "", 30));
    item->outline.Reset(text->AddComponent<Engine::Outline>());
    Engine::GameObject* picture = Box("Image", cell->transform(), {0, 0}, {200, 40});
    item->image.Reset(Paint(picture, Engine::Color(1, 1, 1)));
    item->layoutElement.Reset(cell->AddComponent<Engine::LayoutElement>());
    // The cell is only a pattern for the scroller, so it is hidden to keep it from showing in the
    // content as a line of its own.
    cell->SetActive(false);
    scroller->SetCellViewPrefab(view->gameObject());
    return root;
}

} // namespace

// A negative cachedHeight means not computed yet. Set linespacing and fontsize before the first
// call, as later changes to them have no effect. A font size of 30 with a spacing of 10 gives 40.
float CreditsTileData::height() {
    if (cachedHeight < 0) {
        cachedHeight = linespacing + float(fontsize);
    }
    return cachedHeight;
}

// A null line is remembered as null and leaves the cell's look as it was. Otherwise text and
// picture are both switched, so the result doesn't depend on what the cell showed before.
void CreditsListItem::Populate(CreditsTileData* line) {
    data = line;
    if (!line) {
        return;
    }
    if (label) {
        label->gameObject()->SetActive(true);
        label->SetColor(line->color);
        label->SetText(OrvCore::OrvLocalization::Get(line->text));
    }
    if (outline) {
        outline->effectColor = line->outlineColor;
    }
    if (image) {
        image->gameObject()->SetActive(false);
    }
    if (layoutElement) {
        // The same height the scroller controller reports for this record; if the two differed,
        // the cell wouldn't fit the room kept for it.
        layoutElement->SetPreferredHeight(line->height());
        layoutElement->SetMinHeight(line->height());
    }
}

float CreditsScrollerController::GetCellViewHeight(Engine::ListView&, int dataIndex) {
    // An index out of range, missing data or a record of another type takes no room rather than
    // failing.
    if (!data || dataIndex < 0 || std::size_t(dataIndex) >= data->size()) {
        return 0;
    }
    auto* line = dynamic_cast<CreditsTileData*>((*data)[std::size_t(dataIndex)].get());
    return line ? line->height() : 0;
}

float CreditsScrollerController::GetCellViewSize(Engine::ListView& listView, int dataIndex) {
    const float size = GetCellViewHeight(listView, dataIndex);
    // The list view has no gaps of its own: each cell but the last carries the gap after it.
    const bool last = !data || std::size_t(dataIndex) + 1 >= data->size();
    // With a spacing of 20, three cells of height 40 report 60, 60 and 40.
    return size + (last ? 0 : spacing);
}

void CreditsScreen::RegisterTemplate() {
    // May be called again: a template or path already registered under these names is kept.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

void CreditsScreen::Setup() {
    // The list is static and shared by all instances, so it is emptied before it is filled, or a
    // second screen would double the credits. It holds plain pointers to the table's rows and
    // doesn't own them.
    creditsList.clear();
    if (CreditsDataManager::HasInstance()) {
        for (const auto& row : CreditsDataManager::Instance().GetDatabase()) {
            creditsList.push_back(row);
        }
    }
}

Engine::Routine CreditsScreen::PushRoutine(InfoPtr info) {
    // Has to be set before PopulateList, which reads the view height from it.
    scrollRectTransform = scrollRect;
    PopulateList();
    if (popupFrame) {
        SetTitle("!!CREDITS_BUTTON", false, titleWidth, true);
    } else {
        titleString = "!!CREDITS_BUTTON";
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CreditsScreen::ClearList() {
    // The scroller has its own shared pointers to these records, so clearing the vector alone may
    // not end them. Without the callback, a record that lives on no longer fills a cell.
    for (auto& line : creditsTileList) {
        line->DataPopulateCallback = nullptr;
    }
    creditsTileList.clear();
}

void CreditsScreen::PopulateList() {
    ClearList();
    firstLineEntered = false;
    if (scrollerController) {
        scrollerController->spacing = kCellSpacing;
    }
    const float viewHeight = scrollRectTransform ? scrollRectTransform->rect().height : 0.0f;
    // The font size stays 0, so the height of a blank is exactly the view's. Without a list
    // rectangle it is 0 and the credits start at the top.
    auto blank = [viewHeight] {
        auto line = std::make_shared<CreditsTileData>();
        line->linespacing = viewHeight;
        return line;
    };
    creditsTileList.push_back(blank());
    for (const CreditsData* row : creditsList) {
        auto line = std::make_shared<CreditsTileData>();
        line->text = row->Credit;
        line->fontsize = row->FontSize;
        line->color = row->TextColor;
        line->outlineColor = row->OutlineColor;
        line->linespacing = kCreditLineSpacing;
        creditsTileList.push_back(std::move(line));
    }
    creditsTileList.push_back(blank());
    ScrollerController::Records records;
    for (auto& line : creditsTileList) {
        line->DataPopulateCallback = &CreditsScreen::CreditsTileDataPopulateCallback;
        records.push_back(line);
    }
    if (scrollerController) {
        scrollerController->SetData(std::move(records));
        // Comes after SetData, so that the reset works on the new records.
        scrollerController->Reset();
    }
}

void CreditsScreen::CreditsTileDataPopulateCallback(ScrollerTileCellView*, ScrollerDataBase* cellData,
                                                    Engine::GameObject* cellObject) {
    auto* item = cellObject ? cellObject->GetComponent<CreditsListItem>() : nullptr;
    if (item) {
        item->Populate(dynamic_cast<CreditsTileData*>(cellData));
    }
}

// At 100 units a second, a frame of 0.02 s asks for 2 units. If the list ends at 500, position 499
// wants 501 and is held at 500, which starts it again from 0; position 498 reaches 500 exactly and
// starts again a frame later. The small margin keeps float rounding from passing for the end, and
// a step of 0 never restarts.
void CreditsScreen::Scroll(float deltaTime) {
    if (!scrollerController || creditsTileList.empty()) {
        return;
    }
    const float step = scrollSpeed * deltaTime;
    const float wanted = scrollerController->GetScrollerPos() + step;
    scrollerController->SetScrollerPos(wanted);
    // Clamped at the end: start again from the top in the same frame.
    if (step > 0 && scrollerController->GetScrollerPos() < wanted - 0.001f) {
        scrollerController->SetScrollerPos(0);
        ++loops;
        Engine::Journey::Log("credits loop");
    }
    // The lines start a view's height below its bottom edge: tell when the first one comes in.
    if (!firstLineEntered && creditsTileList.size() > 2 && scrollerController->GetScrollerPos() >= kCellSpacing) {
        firstLineEntered = true;
        Engine::Journey::Log("credits first line " + OrvCore::OrvLocalization::Get(creditsTileList[1]->text));
    }
}

// With a view of 1100, the first credit's top lies at 1120, after the blank and one gap, so it
// enters at scroll position 20. A line of height 40 is wholly in view from 60 on. Without a
// scroller or any credits the answer is true, so a caller waiting for the line isn't held up.
bool CreditsScreen::FirstLineShown() const {
    if (!scrollerController || creditsTileList.size() <= 2) {
        return true;
    }
    return scrollerController->GetScrollerPos() >= kCellSpacing + creditsTileList[1]->height();
}

void CreditsScreen::Update() {
    Scroll(Engine::Time::deltaTime());
}

void CreditsScreen::OnDestroy() {
    // The callbacks are taken off the records before the base class tears the popup down.
    ClearList();
    PopupContentScreen::OnDestroy();
}
