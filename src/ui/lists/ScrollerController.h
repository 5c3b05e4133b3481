// The game's layer over the recycling list view: records with a populate callback, one controller
// for lists of one fixed-size cell template and one for lists whose records name their template
// and whose cell sizes are measured once on a hidden copy and cached.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/ui/ListView.h"
#include "engine/util/Math.h"

class UITweenController;
class ScrollerTileCellView;

// Base of every cell record.
class ScrollerDataBase {
public:
    using DataPopulateDelegate =
        std::function<void(ScrollerTileCellView*, ScrollerDataBase*, Engine::GameObject*)>;
    virtual ~ScrollerDataBase() = default;
    DataPopulateDelegate DataPopulateCallback;
};

// A record whose cell template is named in the screen-object registry.
class MultiViewScrollerData : public ScrollerDataBase {
public:
    virtual std::string GetPrefabName() const = 0;
};

class ScrollerTileCellView : public Engine::ListCellView {
public:
    ScrollerDataBase* data = nullptr;
    // Stores the record and fills the cell from it.
    void SetData(ScrollerDataBase* record);
};

class ScrollerController : public Engine::Behaviour, public Engine::IListViewDataSource {
public:
    using Records = std::vector<std::shared_ptr<ScrollerDataBase>>;

    ScrollerController() = default;
    ScrollerController(const ScrollerController& other);

    Engine::Ref<Engine::ListView> myScroller;
    bool keepPositionOnReset = false;
    Engine::Ref<ScrollerTileCellView> CellViewPrefab;
    std::string CellViewPrefabName;
    Engine::Vector2 TileSize;
    // Absent until a screen hands records over (a list of none is a list too).
    std::optional<Records> data;
    bool mIsCellViewPrefabInit = false;

    Engine::Vector2 GetTileSize() const { return TileSize; }
    virtual void SetTileSize(Engine::Vector2 size) { TileSize = size; }
    virtual void SetTileSize(float newX, float newY) { TileSize = {newX, newY}; }
    void SetCellViewPrefab(Engine::GameObject* prefab);
    void SetCellViewPrefab(const std::string& name) { CellViewPrefabName = name; }
    // The template; a registry name is resolved on the first read only.
    ScrollerTileCellView* _CellViewPrefab();

    float GetScrollerPos() const;
    void SetScrollerPos(float pos);
    Engine::GameObject* GetContainerRoot() const;
    virtual void SetData(Records records) { data = std::move(records); }
    const std::optional<Records>& GetData() const { return data; }
    virtual void SetDataAndTween(Records records, UITweenController* hideCurrentTween,
                                 UITweenController* showNextTween, bool isResetOnShow,
                                 std::function<void()> onReset);
    void Reset() { Reset(keepPositionOnReset); }
    virtual void Reset(bool keepPosition);
    void SetPositionOnResetFlag(bool value) { keepPositionOnReset = value; }
    // The objects of the cells shown now; empty without a list view.
    std::vector<Engine::GameObject*> GetActiveCells() const;
    // Scrolls so that the record's cell starts at the top (or left) edge.
    virtual void CenteringCell(const ScrollerDataBase* record);

    int GetNumberOfCells(Engine::ListView& listView) override;
    float GetCellViewSize(Engine::ListView& listView, int dataIndex) override;
    virtual float GetCellViewWidth(Engine::ListView& listView, int dataIndex);
    virtual float GetCellViewHeight(Engine::ListView& listView, int dataIndex);
    Engine::ListCellView* GetCellView(Engine::ListView& listView, int dataIndex, int cellIndex) override;

protected:
    bool IsHorizontal() const;
    int IndexOf(const ScrollerDataBase* record) const;
    // Every list shown during the first-run tutorial starts at its first cell, unscrollable; once
    // the first run is over, a reset lets a list locked by it scroll again.
    void ApplyTutorialLock();
};

class MultiViewScrollerController : public ScrollerController {
public:
    static inline int CACHE_SIZE = 1000;

    MultiViewScrollerController() = default;
    MultiViewScrollerController(const MultiViewScrollerController& other) : ScrollerController(other) {}

    Engine::Ref<Engine::RectTransform> autoLayoutRoot;
    // A size is kept with a weak hold on its record: a record freed and a new one made at the same
    // address must be measured, not given the old record's size.
    struct CachedSize {
        std::weak_ptr<const ScrollerDataBase> record;
        float size = 0;
    };
    std::unordered_map<const ScrollerDataBase*, CachedSize> autoLayoutSizeCache;
    std::deque<const ScrollerDataBase*> autoLayoutSizeCacheOrder;
    std::unordered_map<std::string, Engine::Ref<ScrollerTileCellView>> autoLayoutCellViews;
    bool isInit = false;

    // The measuring copy of a template (made on first use, kept inactive out of view).
    ScrollerTileCellView* GetAutoLayoutCellView(const std::string& name);

    void CenteringCell(const ScrollerDataBase* record) override;
    using ScrollerController::Reset;
    void Reset(bool keepPosition) override;
    float GetCellViewSize(Engine::ListView& listView, int dataIndex) override;
    float GetCellViewWidth(Engine::ListView& listView, int dataIndex) override;
    float GetCellViewHeight(Engine::ListView& listView, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::ListView& listView, int dataIndex, int cellIndex) override;

    // Times a record was laid out to measure it (what the cache saves).
    int measuredCount = 0;

private:
    Engine::RectTransform* AutoLayoutRoot();
    float GetCacheSize(const std::shared_ptr<ScrollerDataBase>& record);
    void CacheSize(const std::shared_ptr<ScrollerDataBase>& record, float size);
    float SizeAt(int dataIndex);
};
