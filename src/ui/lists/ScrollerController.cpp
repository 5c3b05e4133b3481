/*
 * Feeds records to a recycling list view that calls back for the cell count, sizes and cells. Data
 * is stored first, then Reset makes the controller the list's data source and reloads it; each
 * cell handed out gets its record through SetData, which runs the record's own populate callback.
 * The base controller takes every size from TileSize, while the multi-template one measures
 * records on hidden copies and remembers the results by record address. Cells hold plain pointers
 * to records, and the controller's data holds the shared ownership.
 */
#include "ui/lists/ScrollerController.h"

#include <algorithm>
#include <stdexcept>

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/util/Log.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

using namespace Engine;

// A null record clears the pointer but runs no callback, so what the cell already displays stays.
// The callback gets the cell, the record and the cell's object, and one record can be populated
// many times, into different cells.
void ScrollerTileCellView::SetData(ScrollerDataBase* record) {
    data = record;
    if (record && record->DataPopulateCallback) {
        record->DataPopulateCallback(this, record, gameObject());
    }
}

// A copy (of a screen template) keeps the layout settings; the records belong to the original.
ScrollerController::ScrollerController(const ScrollerController& other)
    : Behaviour(other), myScroller(other.myScroller), keepPositionOnReset(other.keepPositionOnReset),
      CellViewPrefab(other.CellViewPrefab), CellViewPrefabName(other.CellViewPrefabName),
      TileSize(other.TileSize) {}

void ScrollerController::SetCellViewPrefab(GameObject* prefab) {
    // A null prefab, or one without the cell component, leaves the reference empty.
    CellViewPrefab.Reset(prefab ? prefab->GetComponent<ScrollerTileCellView>() : nullptr);
    // The name must go, or the first _CellViewPrefab call would look it up and replace the prefab
    // just given.
    CellViewPrefabName.clear();
}

ScrollerTileCellView* ScrollerController::_CellViewPrefab() {
    if (!mIsCellViewPrefabInit) {
        // Set before the lookup, so a name that yields nothing is not looked up again for each
        // cell.
        mIsCellViewPrefabInit = true;
        if (!CellViewPrefabName.empty()) {
            CellViewPrefab.Reset(UIPrefabs::GetPrefabComponent<ScrollerTileCellView>(CellViewPrefabName));
        }
    }
    return CellViewPrefab.Get();
}

float ScrollerController::GetScrollerPos() const {
    return myScroller ? myScroller->ScrollPosition() : 0.0f;
}

void ScrollerController::SetScrollerPos(float pos) {
    if (myScroller && myScroller->scrollRect()) {
        myScroller->SetScrollPosition(pos);
    }
}

GameObject* ScrollerController::GetContainerRoot() const {
    return myScroller ? myScroller->Container() : nullptr;
}

// With a hide tween the old records stay in place until that tween calls back; without one the
// swap happens at once. onReset runs only when isResetOnShow is true, after the reload and before
// the show tween starts.
void ScrollerController::SetDataAndTween(Records records, UITweenController* hide, UITweenController* show,
                                         bool isResetOnShow, std::function<void()> onReset) {
    Ref<UITweenController> showRef(show);
    auto swap = [this, records = std::move(records), showRef, isResetOnShow, onReset]() mutable {
        data = std::move(records);
        if (isResetOnShow) {
            Reset(keepPositionOnReset);
            if (onReset) {
                onReset();
            }
        }
        if (UITweenController* s = showRef.Get()) {
            s->Play();
        }
    };
    if (hide) {
        // The swap uses this, and the controller may be destroyed while the hide tween plays, so
        // the callback checks a reference first and drops the swap if the controller is gone.
        Ref<ScrollerController> self(this);
        hide->PlayWithCallback(
            [self, swap = std::move(swap)]() mutable {
                if (self) {
                    swap();
                }
            },
            true);
    } else {
        swap();
    }
}

// Uses myScroller unchecked: both Reset versions call this only after testing it, and after
// ReloadData, so the lock acts on the reloaded list.
void ScrollerController::ApplyTutorialLock() {
    if (!ScreenChrome::Current().IsFirstRunTutorialComplete()) {
        myScroller->TutorialLock(0);
    } else {
        // A list reset during the first run stays locked until it is reset after it; without
        // this its screen could never be scrolled again until rebuilt.
        myScroller->ReleaseTutorialLock();
    }
}

void ScrollerController::Reset(bool keepPosition) {
    if (!myScroller) {
        return;
    }
    // Only data that was never set stops here; an empty record list goes on and reloads the view
    // with zero cells.
    if (!data) {
        return;
    }
    myScroller->RefreshActiveCellViews();
    myScroller->SetDataSource(this);
    myScroller->ReloadData(keepPosition);
    ApplyTutorialLock();
}

std::vector<GameObject*> ScrollerController::GetActiveCells() const {
    return myScroller ? myScroller->ActiveCellObjects() : std::vector<GameObject*>{};
}

bool ScrollerController::IsHorizontal() const {
    return myScroller && myScroller->scrollDirection == ListView::ScrollDirection::Horizontal;
}

// Gives -1 while no data is set. The const_cast only matches the element type of the list; the key
// is used for comparison.
int ScrollerController::IndexOf(const ScrollerDataBase* record) const {
    if (!data) {
        return -1;
    }
    // A handle that owns nothing: records compare by identity.
    const std::shared_ptr<ScrollerDataBase> key(std::shared_ptr<ScrollerDataBase>{},
                                                const_cast<ScrollerDataBase*>(record));
    return ScenicExtensions::IndexOf(*data, key);
}

// An unknown record leaves position at 0, so the list goes to its start.
void ScrollerController::CenteringCell(const ScrollerDataBase* record) {
    if (!myScroller) {
        return;
    }
    int i = IndexOf(record);
    float position = 0;
    if (i >= 0) {
        // All cells share one size, so the offset is a product: index 3 with a TileSize.y of 120
        // gives 360.
        position = float(i) * (IsHorizontal() ? TileSize.x : TileSize.y);
    }
    ScrollRect* scroll = myScroller->scrollRect();
    if (!IsHorizontal() && scroll && scroll->content()) {
        float ownHeight = AsRectTransform(myScroller->transform())->rect().height;
        // Keeps a vertical list from scrolling past its end: with content 500 high in a list 300
        // high, a wanted 360 becomes 200. Horizontal offsets are passed on as computed.
        position = std::min(position, scroll->content()->rect().height - ownHeight);
    }
    SetScrollerPos(position);
}

int ScrollerController::GetNumberOfCells(ListView&) {
    return data ? int(data->size()) : 0;
}

float ScrollerController::GetCellViewSize(ListView& listView, int dataIndex) {
    return IsHorizontal() ? GetCellViewWidth(listView, dataIndex) : GetCellViewHeight(listView, dataIndex);
}

float ScrollerController::GetCellViewWidth(ListView&, int) {
    return TileSize.x;
}

float ScrollerController::GetCellViewHeight(ListView&, int) {
    return TileSize.y;
}

// Reads data without a bounds check, so dataIndex must lie below the count from GetNumberOfCells,
// which is 0 while data is absent.
ListCellView* ScrollerController::GetCellView(ListView& listView, int dataIndex, int cellIndex) {
    auto* cell = listView.GetCellView(_CellViewPrefab());
    if (!cell) {
        return nullptr;
    }
    // Both indices are set before SetData so that the populate callback can already read them from
    // the cell.
    cell->cellIndex = cellIndex;
    cell->dataIndex = dataIndex;
    cell->SetData((*data)[std::size_t(dataIndex)].get());
    return cell;
}

// --- multi-template lists ----------------------------------------------------------------------

RectTransform* MultiViewScrollerController::AutoLayoutRoot() {
    if (autoLayoutRoot) {
        return autoLayoutRoot.Get();
    }
    auto* go = GameObject::Create("Auto Layout Root", transform());
    auto* rt = go->AddComponent<RectTransform>();
    // Far outside the visible area.
    ScenicExtensions::SetLocalPositionY(rt, 2000);
    if (myScroller) {
        Rect r = AsRectTransform(myScroller->transform())->rect();
        // The root takes the list's own size and layout settings so that copies are laid out under
        // the same conditions as real cells; text that wraps at the list's width wraps alike here.
        // A vertical group wins if both kinds are found.
        rt->SetSizeDelta({r.width, r.height});
        if (auto* v = myScroller->GetComponentInChildren<VerticalLayoutGroup>(true)) {
            RectTransformExtensions::CopyComponentInChildren<VerticalLayoutGroup>(v->gameObject(), go);
        } else if (auto* h = myScroller->GetComponentInChildren<HorizontalLayoutGroup>(true)) {
            RectTransformExtensions::CopyComponentInChildren<HorizontalLayoutGroup>(h->gameObject(), go);
        }
    }
    autoLayoutRoot.Reset(rt);
    return rt;
}

ScrollerTileCellView* MultiViewScrollerController::GetAutoLayoutCellView(const std::string& name) {
    auto it = autoLayoutCellViews.find(name);
    if (it != autoLayoutCellViews.end()) {
        return it->second.Get();
    }
    ScrollerTileCellView* view = nullptr;
    if (GameObject* prefab = UIPrefabs::GetPrefab(name)) {
        GameObject* copy = Instantiate(prefab, AutoLayoutRoot());
        view = copy ? copy->GetComponent<ScrollerTileCellView>() : nullptr;
    }
    // A failed lookup is stored too, as null, so a missing template is searched for once per name.
    autoLayoutCellViews[name].Reset(view);
    return view;
}

// Expects a record that has no entry yet, since its address is appended to the order queue each
// time; GetCacheSize ensures this by returning early on a live hit and clearing a stale one.
void MultiViewScrollerController::CacheSize(const std::shared_ptr<ScrollerDataBase>& record, float size) {
    autoLayoutSizeCache[record.get()] = CachedSize{record, size};
    // The new entry is already counted here, but not yet queued, so the front is always an older
    // one. With CACHE_SIZE at 1000, the 1000th entry pushes out the oldest and 999 remain.
    if (int(autoLayoutSizeCache.size()) >= CACHE_SIZE && !autoLayoutSizeCacheOrder.empty()) {
        autoLayoutSizeCache.erase(autoLayoutSizeCacheOrder.front());
        autoLayoutSizeCacheOrder.pop_front();
    }
    autoLayoutSizeCacheOrder.push_back(record.get());
}

// Finds a size in three steps: the cache, then a nonzero minimum on the template's LayoutElement,
// then a real layout of the hidden copy. A record that is not a MultiViewScrollerData has size 0.
// A live cached record is not measured again, even if its contents have changed.
float MultiViewScrollerController::GetCacheSize(const std::shared_ptr<ScrollerDataBase>& record) {
    auto* multi = dynamic_cast<const MultiViewScrollerData*>(record.get());
    if (!multi) {
        return 0;
    }
    if (auto it = autoLayoutSizeCache.find(record.get()); it != autoLayoutSizeCache.end()) {
        if (!it->second.record.expired()) {
            return it->second.size;
        }
        // The size of a freed record whose address a new one took: forget it and measure anew.
        autoLayoutSizeCache.erase(it);
        // The address must leave the queue as well, or it would be queued twice and the older
        // place would evict the new entry early.
        std::erase(autoLayoutSizeCacheOrder, record.get());
    }
    std::string name = multi->GetPrefabName();
    ScrollerTileCellView* copy = GetAutoLayoutCellView(name);
    bool horizontal = IsHorizontal();
    if (copy) {
        if (auto* layout = copy->GetComponent<LayoutElement>()) {
            float min = horizontal ? layout->minWidth() : layout->minHeight();
            // A template with a fixed minimum, say 90, gives 90 for each of its records without
            // being populated or laid out.
            if (min != 0) {
                CacheSize(record, min);
                return min;
            }
        }
        // The record's populate callback runs on the hidden copy here, before any visible cell
        // shows the record, because the size depends on the filled-in content.
        copy->SetData(record.get());
        LayoutRebuilder::ForceRebuildLayoutImmediate(AutoLayoutRoot());
        ++measuredCount;
        Rect r = AsRectTransform(copy->transform())->rect();
        float size = horizontal ? r.width : r.height;
        CacheSize(record, size);
        return size;
    }
    Debug::LogError("cellView is null (cellViewData.GetPrefabName()=" + name + ")", this);
    // Nothing is cached on this path, so the error is logged again at each request.
    return 0;
}

float MultiViewScrollerController::SizeAt(int dataIndex) {
    if (!data || dataIndex < 0 || std::size_t(dataIndex) >= data->size()) {
        return 0;
    }
    return GetCacheSize((*data)[std::size_t(dataIndex)]);
}

float MultiViewScrollerController::GetCellViewWidth(ListView&, int dataIndex) {
    return SizeAt(dataIndex);
}

float MultiViewScrollerController::GetCellViewHeight(ListView&, int dataIndex) {
    return SizeAt(dataIndex);
}

float MultiViewScrollerController::GetCellViewSize(ListView&, int dataIndex) {
    return SizeAt(dataIndex);
}

// A record of the wrong type throws here, whereas measuring it merely gives 0. The template is
// looked up by name for each cell, so neighbouring cells can use different ones.
ListCellView* MultiViewScrollerController::GetCellView(ListView& listView, int dataIndex, int cellIndex) {
    ScrollerDataBase* record = (*data)[std::size_t(dataIndex)].get();
    auto* multi = dynamic_cast<MultiViewScrollerData*>(record);
    if (!multi) {
        throw std::runtime_error(
            "MultiViewScrollerController contain data that's not of MultiViewScrollerData type");
    }
    std::string name = multi->GetPrefabName();
    auto* prefab = UIPrefabs::GetPrefabComponent<ScrollerTileCellView>(name);
    ScrollerTileCellView* cell = nullptr;
    if (listView.Container() && prefab) {
        cell = listView.GetCellView(prefab);
    }
    if (!cell) {
        Debug::LogError("cellView is null(cellData.GetPrefabName()=" + name + ")", this);
        return nullptr;
    }
    cell->cellIndex = cellIndex;
    cell->dataIndex = dataIndex;
    cell->SetData(record);
    return cell;
}

// Adds up the sizes of the cells before the record: with sizes 80, 120 and 50, the record at index
// 2 gives 200. An index of -1 skips the loop and scrolls to the start. Sizes not in the cache are
// measured on the way.
void MultiViewScrollerController::CenteringCell(const ScrollerDataBase* record) {
    float position = 0;
    int i = IndexOf(record);
    for (int k = 0; k < i; ++k) {
        position += SizeAt(k);
    }
    SetScrollerPos(position);
}

void MultiViewScrollerController::Reset(bool keepPosition) {
    if (!myScroller || !data) {
        return;
    }
    // Active cells are refreshed on the first reset only; the base class does so on every reset.
    if (!isInit) {
        isInit = true;
        myScroller->RefreshActiveCellViews();
    }
    RectTransform* root = AutoLayoutRoot();
    // The measuring copies must be active while the reload asks for sizes; the root is switched
    // off again once the list is done.
    root->gameObject()->SetActive(true);
    myScroller->SetDataSource(this);
    myScroller->ReloadData(keepPosition);
    ApplyTutorialLock();
    root->gameObject()->SetActive(false);
}
