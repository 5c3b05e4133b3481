// The layout system: elements report minimum, preferred and flexible sizes; groups place their
// children from those; fitters size their own rectangle.
//
// A layout pass works on a layout root (the topmost rectangle of a chain of layout groups) in
// four steps: horizontal sizes are gathered bottom-up, horizontal placement is applied top-down,
// then the same for the vertical axis (so wrapped text knows its width before its height is
// asked). Changes mark their layout root dirty (LayoutRebuilder::MarkLayoutForRebuild): sizes and
// settings of elements, groups and fitters, and of rectangles themselves (size, anchors, parent,
// sibling order, being switched on or off, added or destroyed; position, pivot and scale where a
// group places the rectangle, so that it puts it back as a full pass would). The dirty
// roots are rebuilt once per frame in the runtime's render stage, after LateUpdate and before
// end-of-frame routines (Canvas::ForceUpdateCanvases runs the same pass on demand). That pass
// visits only the rectangles whose subtree changed since each step last ran there (a changed
// label: its group, the groups and fitters above it, and the siblings they place again), which
// gives what a full pass would; ForceRebuildLayoutImmediate always runs the full pass.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Something that reports layout sizes (images, texts, layout groups, layout elements).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among the elements of one object, the highest priority that gives a value (>= 0) wins.
    virtual int layoutPriority() const = 0;
};

// Something that sets rectangles during the placement steps.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// Places its children.
class ILayoutGroup : public ILayoutController {};
// Sizes its own rectangle; runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Overrides the sizes its object reports (-1: not set); priority 1, above the object's graphics.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float value);
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float value);
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value);
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value);
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value);
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value);
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirty();
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

// Base of the layout groups: padding, child alignment, the list of children it places.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset value);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor value);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMinSize_[0]; }
    float preferredWidth() const override { return totalPreferredSize_[0]; }
    float flexibleWidth() const override { return totalFlexibleSize_[0]; }
    float minHeight() const override { return totalMinSize_[1]; }
    float preferredHeight() const override { return totalPreferredSize_[1]; }
    float flexibleHeight() const override { return totalFlexibleSize_[1]; }
    int layoutPriority() const override { return 0; }

    RectTransform* rectTransform() const;
    // The children placed: active RectTransform children not ignoring layout, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    void OnEnable() override;
    void OnDisable() override;
    void SetDirty();

protected:
    float GetTotalMinSize(int axis) const { return totalMinSize_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferredSize_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexibleSize_[axis]; }
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Anchors the child to the top-left corner and places it along the axis (with size or not).
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float scaleFactor) const;
    void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size,
                                    float scaleFactor) const;
    void CollectChildren();

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;

private:
    float totalMinSize_[2] = {0, 0};
    float totalPreferredSize_[2] = {0, 0};
    float totalFlexibleSize_[2] = {0, 0};
};

// Children in a row or a column, with spacing, size control and forced expansion.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float value);
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value);
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value);
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value);
    bool childScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool value);
    bool childScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool value);
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool value);

    // Takes padding, alignment, spacing and the child flags of another group (of either kind).
    void CopySettingsFrom(const HorizontalOrVerticalLayoutGroup& other);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    // The children's sizes along each axis as the running pass's calculation found them, for its
    // placement step (in rectChildren order).
    struct ChildSizes {
        float min, preferred, flexible;
    };
    std::vector<ChildSizes> childSizes_[2];
    std::uint64_t childSizesPass_[2] = {0, 0};

    float spacing_ = 0;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Children in a grid of equal cells.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner value);
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis value);
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 value);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint value);
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rectangle to its minimum or preferred size, per axis. Subclasses may take over
// an axis (override SetLayoutHorizontal/SetLayoutVertical or switch its fit mode off).
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode value);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;
    void OnDisable() override;
    void SetDirty();

protected:
    RectTransform* rectTransform() const;
    void HandleSelfFittingAlongAxis(int axis);

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

// Reading the sizes an object reports, as its layout group would.
namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
float GetMinWidth(const RectTransform* rect);
float GetPreferredWidth(const RectTransform* rect);
float GetFlexibleWidth(const RectTransform* rect);
float GetMinHeight(const RectTransform* rect);
float GetPreferredHeight(const RectTransform* rect);
float GetFlexibleHeight(const RectTransform* rect);
// The value of the highest-priority enabled element that gives one (>= 0), the largest on ties;
// defaultValue when none does. source, when given, receives the element that won.
float GetLayoutProperty(const RectTransform* rect,
                        const std::function<float(const ILayoutElement&)>& property, float defaultValue,
                        ILayoutElement** source = nullptr);
} // namespace LayoutUtility

namespace LayoutRebuilder {
// Queues the layout root above rect (the topmost of its chain of enabled layout groups) for the
// frame's layout pass; does nothing when no layout controls rect. Ignored during a pass.
void MarkLayoutForRebuild(RectTransform* rect);
// Runs a full layout pass on rect and its subtree now, rect being the root.
void ForceRebuildLayoutImmediate(RectTransform* rect);
// Rebuilds the queued roots, parents first. Canvas::ForceUpdateCanvases and the render stage call it.
void RebuildPending();
bool HasPending();
bool IsRebuilding();
} // namespace LayoutRebuilder

} // namespace Engine
