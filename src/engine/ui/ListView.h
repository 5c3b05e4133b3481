// A recycling list view: a scroll view over a long list in which only the cells that are visible
// exist. Cells that scroll out are deactivated and kept per template, and the next cell asked for
// from that template reuses one, so scrolling a list of any length creates no objects once the
// view is full. Cell positions come from a prefix sum of the cell sizes taken at reload, so finding
// the visible range costs a binary search, not a walk over the records.
//
// The list view sits on an object with a ScrollRect; it makes a child "Container" as the content,
// pinned to the start edge (top, or left) and as long as all cells together.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

class ListView;
class CanvasGroup;

// A cell of a list view; a cell template carries one (or a subclass).
class ListCellView : public Behaviour {
public:
    // Which cell slot it fills now and which record it shows.
    int cellIndex = -1;
    int dataIndex = -1;

private:
    friend class ListView;
    // The template it was made from: the pool it goes back to.
    const ListCellView* template_ = nullptr;
};

// Answers what a list view shows.
class IListViewDataSource {
public:
    virtual ~IListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView& listView) = 0;
    // The cell's length along the scroll direction.
    virtual float GetCellViewSize(ListView& listView, int dataIndex) = 0;
    // A filled cell, normally from ListView::GetCellView; nullptr leaves the slot empty.
    virtual ListCellView* GetCellView(ListView& listView, int dataIndex, int cellIndex) = 0;
};

class ListView : public Behaviour {
public:
    enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

    ListView() = default;
    // A copy takes the settings only: cells, pools and the data source belong to the original.
    ListView(const ListView& other)
        : Behaviour(other), scrollDirection(other.scrollDirection), bottomPadding(other.bottomPadding) {}

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    // Room after the last cell, in content units; taken up by the next ReloadData.
    int bottomPadding = 0;

    IListViewDataSource* dataSource() const { return dataSource_; }
    void SetDataSource(IListViewDataSource* source) { dataSource_ = source; }

    // Rebuilds the visible cells from the data source: all cell sizes are asked again. Without
    // keepPosition the list goes back to its start; with it the position stays (clamped).
    void ReloadData(bool keepPosition = false);
    // Makes sure the scroll view and container exist and are sized to this object.
    void RefreshActiveCellViews();

    // Distance scrolled from the start edge, in content units.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    // Where a record's cell starts, from the start edge.
    float GetScrollPositionForDataIndex(int dataIndex) const;
    // Content length beyond the view (0 when everything fits).
    float ScrollSize() const;
    float ViewSize() const;

    // A cell made from the template: a recycled one when the pool has one, else a new copy.
    ListCellView* GetCellView(const ListCellView* cellTemplate);
    template <class T> T* GetCellView(const T* cellTemplate) {
        return dynamic_cast<T*>(GetCellView(static_cast<const ListCellView*>(cellTemplate)));
    }

    // The cells shown now, in data order.
    std::vector<ListCellView*> ActiveCellViews() const;
    std::vector<GameObject*> ActiveCellObjects() const;
    GameObject* Container() const;
    ScrollRect* scrollRect() const;
    // Cells made so far (active and recycled): what recycling keeps bounded.
    int CreatedCellCount() const { return createdCells_; }

    // Jumps to the record's cell and stops the player scrolling: the scroll view stays enabled
    // without blocking rays for 0.2 s and until it comes to rest, then it blocks rays again and is
    // disabled. On an inactive list view the lock waits for activation.
    void TutorialLock(int dataIndex);
    // Undoes a lock (applied, running or waiting for activation): the scroll view scrolls again
    // and its group blocks rays. Nothing without a lock.
    void ReleaseTutorialLock();
    bool IsTutorialLocked() const { return pendingLock_ >= 0 || lockPhase_ != LockPhase::None; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Active {
        Ref<ListCellView> cell;
    };
    int Axis() const { return scrollDirection == ScrollDirection::Vertical ? 1 : 0; }
    void EnsureParts();
    void UpdateVisible(bool force);
    void Recycle(ListCellView* cell);
    void PlaceCell(ListCellView* cell, int dataIndex);
    void ApplyTutorialLock();

    IListViewDataSource* dataSource_ = nullptr;
    Ref<ScrollRect> scrollRect_;
    Ref<RectTransform> container_;
    Ref<CanvasGroup> lockGroup_;
    std::vector<float> offsets_; // offsets_[i] is where cell i starts; back() is the total
    std::map<int, Ref<ListCellView>> active_;
    std::unordered_map<const ListCellView*, std::vector<Ref<ListCellView>>> pool_;
    int createdCells_ = 0;
    int firstShown_ = 0, lastShown_ = -1;
    int reloads_ = 0; // counts reloads, so one started while cells are put away is noticed
    float lastPosition_ = -1;
    float lastViewSize_ = -1;
    // Tutorial lock: the index waiting for activation, and the running lock's phase.
    int pendingLock_ = -1;
    enum class LockPhase { None, Settling, WaitingForRest, Locked } lockPhase_ = LockPhase::None;
    float lockTimer_ = 0;
};

} // namespace Engine
