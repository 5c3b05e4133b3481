/*
 * Shows a long list through a scroll rectangle while keeping cells only for the rows or columns in
 * view. A reload asks the data source for a count and sizes and turns them into running offsets;
 * from these come the container's length, each cell's place and the range to show. As the
 * container moves, cells that leave the range go back to a pool kept per template, and the data
 * source supplies cells for the indices that enter it. A tutorial lock sits on top: it scrolls to
 * one cell, waits for the motion to die down, then freezes scrolling.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void ListView::Awake() {
    EnsureParts();
}

void ListView::OnEnable() {
    // A negative value means no lock is waiting. It is cleared before the call because
    // TutorialLock stores the index again if the object still isn't active in the hierarchy.
    if (pendingLock_ >= 0) {
        int index = pendingLock_;
        pendingLock_ = -1;
        TutorialLock(index);
    }
}

// Can be called repeatedly: parts already found are kept, while the scroll axis and the
// container's anchors are set again from scrollDirection each time.
void ListView::EnsureParts() {
    if (!scrollRect_) {
        auto* scroll = gameObject()->GetComponent<ScrollRect>();
        if (!scroll) {
            scroll = gameObject()->AddComponent<ScrollRect>();
        }
        scrollRect_.Reset(scroll);
    }
    ScrollRect* scroll = scrollRect_.Get();
    scroll->horizontal = scrollDirection == ScrollDirection::Horizontal;
    scroll->vertical = scrollDirection == ScrollDirection::Vertical;
    if (!container_) {
        if (scroll->content()) {
            container_.Reset(scroll->content());
        } else {
            auto* go = GameObject::Create("Container", transform());
            container_.Reset(go->AddComponent<RectTransform>());
            scroll->SetContent(container_.Get());
        }
    }
    RectTransform* c = container_.Get();
    // The container is pinned to the edge where the list starts and stretched across the other
    // axis, so its anchored position measures directly how far the list has scrolled.
    if (scrollDirection == ScrollDirection::Vertical) {
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({1, 1});
        c->SetPivot({0.5f, 1});
    } else {
        c->SetAnchorMin({0, 0});
        c->SetAnchorMax({0, 1});
        c->SetPivot({0, 0.5f});
    }
}

void ListView::RefreshActiveCellViews() {
    EnsureParts();
    UpdateVisible(true);
}

float ListView::ViewSize() const {
    ScrollRect* scroll = scrollRect_.Get();
    RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (!view) {
        return 0;
    }
    Rect r = view->rect();
    return scrollDirection == ScrollDirection::Vertical ? r.height : r.width;
}

float ListView::ScrollSize() const {
    // With offsets ending at 250, a padding of 10 and a view of 100, the list can scroll 160;
    // content shorter than the view gives 0.
    float total = (offsets_.empty() ? 0 : offsets_.back()) + float(bottomPadding);
    return std::max(0.0f, total - ViewSize());
}

float ListView::ScrollPosition() const {
    RectTransform* c = container_.Get();
    if (!c) {
        return 0;
    }
    Vector2 p = c->anchoredPosition();
    // Scrolling on moves a vertical container up (positive y) but a horizontal one left (negative
    // x), hence the changed sign.
    return scrollDirection == ScrollDirection::Vertical ? p.y : -p.x;
}

void ListView::SetScrollPosition(float position) {
    RectTransform* c = container_.Get();
    if (!c) {
        return;
    }
    position = std::clamp(position, 0.0f, ScrollSize());
    if (scrollDirection == ScrollDirection::Vertical) {
        c->SetAnchoredPositionOnAxis(1, position);
    } else {
        c->SetAnchoredPositionOnAxis(0, -position);
    }
    // Leftover velocity would otherwise carry the list away from the position just set.
    if (scrollRect_) {
        scrollRect_->StopMovement();
    }
    UpdateVisible(false);
}

float ListView::GetScrollPositionForDataIndex(int dataIndex) const {
    if (offsets_.empty() || dataIndex <= 0) {
        return 0;
    }
    // An index past the end yields the last offset, the end of all cells; SetScrollPosition then
    // clamps it to the scrollable range.
    return offsets_[std::min<std::size_t>(std::size_t(dataIndex), offsets_.size() - 1)];
}

void ListView::ReloadData(bool keepPosition) {
    EnsureParts();
    // Read before the container is resized and moved, so that keepPosition can restore it, clamped
    // to the new length.
    float keep = ScrollPosition();
    // A cell put away can end its own tweens, and their callbacks may reload this list again:
    // the map is emptied before any cell goes, and a reload made meanwhile has done the work.
    const int generation = ++reloads_;
    auto leaving = std::move(active_);
    active_.clear();
    for (auto& [index, cell] : leaving) {
        if (cell) {
            Recycle(cell.Get());
        }
    }
    if (generation != reloads_) {
        return;
    }
    // Holds one entry more than there are cells: entry i is where cell i starts and entry i + 1
    // where it ends. Sizes 100, 50 and 100 give 0, 100, 150, 250. Negative sizes count as 0, so
    // the offsets never decrease, which the binary searches in UpdateVisible rely on.
    offsets_.assign(1, 0.0f);
    int count = dataSource_ ? std::max(0, dataSource_->GetNumberOfCells(*this)) : 0;
    offsets_.reserve(std::size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        offsets_.push_back(offsets_.back() + std::max(0.0f, dataSource_->GetCellViewSize(*this, i)));
    }
    RectTransform* c = container_.Get();
    const float length = offsets_.back() + float(bottomPadding);
    if (scrollDirection == ScrollDirection::Vertical) {
        c->SetSizeDelta({0, length});
    } else {
        c->SetSizeDelta({length, 0});
    }
    float position = keepPosition ? std::clamp(keep, 0.0f, ScrollSize()) : 0.0f;
    if (scrollDirection == ScrollDirection::Vertical) {
        c->SetAnchoredPositionOnAxis(1, position);
    } else {
        c->SetAnchoredPositionOnAxis(0, -position);
    }
    // Forced, since position and view size may be unchanged although the data behind them is new.
    UpdateVisible(true);
}

ListCellView* ListView::GetCellView(const ListCellView* cellTemplate) {
    if (!cellTemplate || !container_) {
        return nullptr;
    }
    auto& pool = pool_[cellTemplate];
    while (!pool.empty()) {
        // Cells destroyed while pooled come back null here and are dropped; the search goes on
        // until a live one turns up or the pool is empty.
        Ref<ListCellView> ref = pool.back();
        pool.pop_back();
        if (ListCellView* cell = ref.Get()) {
            cell->gameObject()->SetActive(true);
            return cell;
        }
    }
    ListCellView* cell = Instantiate(cellTemplate, container_.Get());
    if (!cell) {
        return nullptr;
    }
    // Recycle uses this to return the cell to the pool of its own template.
    cell->template_ = cellTemplate;
    cell->gameObject()->SetActive(true);
    ++createdCells_;
    return cell;
}

// The cell joins its pool only after deactivation, so a reload set off by that deactivation can't
// hand it out again too early.
void ListView::Recycle(ListCellView* cell) {
    cell->gameObject()->SetActive(false);
    cell->dataIndex = -1;
    cell->cellIndex = -1;
    pool_[cell->template_].emplace_back(cell);
}

// Needs a dataIndex below the cell count, as it reads the following offset too. With offsets 0,
// 100, 150, cell 1 gets size 50 and, in a vertical list, y = -100.
void ListView::PlaceCell(ListCellView* cell, int dataIndex) {
    auto* rt = AsRectTransform(cell->transform());
    if (!rt) {
        return;
    }
    float start = offsets_[std::size_t(dataIndex)];
    float size = offsets_[std::size_t(dataIndex) + 1] - start;
    if (scrollDirection == ScrollDirection::Vertical) {
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, size});
        rt->SetAnchoredPosition({0, -start});
    } else {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({size, 0});
        rt->SetAnchoredPosition({start, 0});
    }
}

// The force flag only skips the test for an unchanged view. Cells still in range stay as they are,
// neither fetched nor placed again.
void ListView::UpdateVisible(bool force) {
    if (!container_ || offsets_.empty()) {
        return;
    }
    float position = ScrollPosition();
    float view = ViewSize();
    if (!force && position == lastPosition_ && view == lastViewSize_) {
        return;
    }
    lastPosition_ = position;
    lastViewSize_ = view;
    int count = int(offsets_.size()) - 1;
    // This empty range stands when there are no cells or the view has no size, and every active
    // cell then leaves.
    int first = 0, last = -1;
    if (count > 0 && view > 0) {
        // First cell whose end lies past the view's start; last whose start lies before its end.
        auto begin = offsets_.begin() + 1;
        // With offsets 0, 100, 150, 250, position 100 and view 60, the first end past 100 is 150,
        // so first is 1; all starts lie before 160, so last is 2. With view 50, cell 2 starts
        // exactly at the view's end and is left out.
        first = int(std::upper_bound(begin, offsets_.end(), position) - begin);
        last =
            int(std::lower_bound(offsets_.begin(), offsets_.end() - 1, position + view) - offsets_.begin()) -
            1;
        first = std::clamp(first, 0, count - 1);
        last = std::clamp(last, first - 1, count - 1);
    }
    // Collected first and recycled after the loop, because a callback that reloads would change
    // active_ during the iteration.
    std::vector<ListCellView*> leaving;
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->first < first || it->first > last || !it->second) {
            if (ListCellView* cell = it->second.Get()) {
                leaving.push_back(cell);
            }
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    const int generation = reloads_;
    for (ListCellView* cell : leaving) {
        Recycle(cell);
    }
    if (generation != reloads_) {
        return; // a reload from a cell's callback has laid the list out anew
    }
    if (!dataSource_) {
        return;
    }
    for (int i = first; i <= last; ++i) {
        if (active_.count(i)) {
            continue;
        }
        ListCellView* cell = dataSource_->GetCellView(*this, i, i - first);
        // The index stays out of active_, so the source is asked for it again at the next update
        // that isn't skipped.
        if (!cell) {
            continue;
        }
        cell->dataIndex = i;
        cell->cellIndex = i - first;
        if (!cell->template_) {
            cell->template_ = cell; // a cell the source made itself: its own pool
        }
        PlaceCell(cell, i);
        active_[i].Reset(cell);
    }
    firstShown_ = first;
    lastShown_ = last;
}

std::vector<ListCellView*> ListView::ActiveCellViews() const {
    std::vector<ListCellView*> cells;
    for (const auto& [index, cell] : active_) {
        if (ListCellView* c = cell.Get()) {
            cells.push_back(c);
        }
    }
    return cells;
}

std::vector<GameObject*> ListView::ActiveCellObjects() const {
    std::vector<GameObject*> objects;
    for (ListCellView* cell : ActiveCellViews()) {
        objects.push_back(cell->gameObject());
    }
    return objects;
}

GameObject* ListView::Container() const {
    return container_ ? container_->gameObject() : nullptr;
}

ScrollRect* ListView::scrollRect() const {
    return scrollRect_.Get();
}

void ListView::TutorialLock(int dataIndex) {
    EnsureParts();
    // Scrolls even while inactive; only the lock itself waits for OnEnable.
    SetScrollPosition(GetScrollPositionForDataIndex(dataIndex));
    if (!gameObject()->activeInHierarchy()) {
        pendingLock_ = dataIndex;
        return;
    }
    ApplyTutorialLock();
}

// Restores both raycasts and scrolling whatever the phase, since settling leaves the first off and
// the finished lock the second.
void ListView::ReleaseTutorialLock() {
    if (!IsTutorialLocked()) {
        return;
    }
    pendingLock_ = -1;
    lockPhase_ = LockPhase::None;
    lockTimer_ = 0;
    if (lockGroup_) {
        lockGroup_->SetBlocksRaycasts(true);
    }
    if (scrollRect_) {
        scrollRect_->SetEnabled(true);
    }
}

void ListView::ApplyTutorialLock() {
    if (!lockGroup_) {
        auto* group = gameObject()->GetComponent<CanvasGroup>();
        if (!group) {
            group = gameObject()->AddComponent<CanvasGroup>();
        }
        lockGroup_.Reset(group);
    }
    // An earlier lock may have left scrolling disabled; it must run again for the list to come to
    // rest.
    scrollRect_->SetEnabled(true);
    lockGroup_->SetBlocksRaycasts(false);
    lockPhase_ = LockPhase::Settling;
    lockTimer_ = 0;
}

void ListView::Update() {
    if (lockPhase_ == LockPhase::Settling) {
        lockTimer_ += Time::deltaTime();
        if (lockTimer_ >= 0.2f) {
            lockPhase_ = LockPhase::WaitingForRest;
        }
    }
    // Tested separately from the phase above, so a list already at rest can lock in the same frame
    // its settling time ends. Cells then take taps again, but the list no longer scrolls.
    if (lockPhase_ == LockPhase::WaitingForRest && scrollRect_) {
        Vector2 v = scrollRect_->velocity();
        if (v.magnitude() <= 0.1f) {
            if (lockGroup_) {
                lockGroup_->SetBlocksRaycasts(true);
            }
            scrollRect_->SetEnabled(false);
            lockPhase_ = LockPhase::Locked;
        }
    }
}

void ListView::LateUpdate() {
    // Checks position and view size every frame, so drags and resizes are picked up without a
    // notification; an unchanged view returns early.
    UpdateVisible(false);
}

} // namespace Engine
