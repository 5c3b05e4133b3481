#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiState.h"

namespace Engine {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

bool IsLive(const Component* c) {
    if (auto* b = dynamic_cast<const Behaviour*>(c)) {
        return b->isActiveAndEnabled();
    }
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

// What the layout system needs to know of one object's components. Finding it takes several
// casts per component, so a pass keeps it per object for its duration.
struct LayoutInfo {
    std::vector<ILayoutElement*> elements;       // live
    std::vector<ILayoutController*> controllers; // live, self controllers first
    bool anyGroup = false;                       // a group, live or not
    bool liveGroup = false;
    bool ignored = false; // a live ignorer says so
};

LayoutInfo Inspect(const GameObject* go) {
    LayoutInfo info;
    std::vector<ILayoutController*> others;
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        auto* element = dynamic_cast<ILayoutElement*>(comp);
        auto* controller = dynamic_cast<ILayoutController*>(comp);
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(comp);
        if (!element && !controller && !ignorer) {
            continue;
        }
        bool live = IsLive(comp);
        bool group = controller && dynamic_cast<ILayoutGroup*>(controller);
        info.anyGroup |= group;
        if (!live) {
            continue;
        }
        info.liveGroup |= group;
        if (element) {
            info.elements.push_back(element);
        }
        if (controller) {
            (dynamic_cast<ILayoutSelfController*>(controller) ? info.controllers : others)
                .push_back(controller);
        }
        if (ignorer && ignorer->ignoreLayout()) {
            info.ignored = true;
        }
    }
    info.controllers.insert(info.controllers.end(), others.begin(), others.end());
    return info;
}

struct LayoutCache {
    std::unordered_map<const GameObject*, LayoutInfo> entries;
    const LayoutInfo& Get(const GameObject* go) {
        auto it = entries.find(go);
        if (it == entries.end()) {
            it = entries.emplace(go, Inspect(go)).first;
        }
        return it->second;
    }
};

// The cache of the running pass, or nullptr outside a pass.
LayoutCache* gPassCache = nullptr;

template <class F> auto WithInfo(const GameObject* go, F&& use) {
    if (gPassCache) {
        return use(gPassCache->Get(go));
    }
    LayoutInfo info = Inspect(go);
    return use(info);
}

bool HasLiveGroup(const RectTransform* rect) {
    return WithInfo(rect->gameObject(), [](const LayoutInfo& i) { return i.liveGroup; });
}

bool HasLiveController(const RectTransform* rect) {
    return WithInfo(rect->gameObject(), [](const LayoutInfo& i) { return !i.controllers.empty(); });
}

struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};

// The three sizes along an axis in one sweep over the object's elements, by the priority rule.
Sizes SizesOf(const RectTransform* rect, int axis) {
    return WithInfo(rect->gameObject(), [axis](const LayoutInfo& info) {
        float value[3] = {0, 0, 0};
        int priority[3] = {INT_MIN, INT_MIN, INT_MIN};
        for (ILayoutElement* e : info.elements) {
            float props[3] = {axis == 0 ? e->minWidth() : e->minHeight(),
                              axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                              axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
            int p = e->layoutPriority();
            for (int k = 0; k < 3; ++k) {
                if (p < priority[k] || props[k] < 0) {
                    continue;
                }
                if (p > priority[k]) {
                    value[k] = props[k];
                    priority[k] = p;
                } else if (props[k] > value[k]) {
                    value[k] = props[k];
                }
            }
        }
        return Sizes{value[0], std::max(value[0], value[1]), value[2]};
    });
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) {
        ++d;
    }
    return d;
}

RectTransform* LayoutRootOf(RectTransform* rect) {
    RectTransform* root = rect;
    for (RectTransform* parent = rect->parentRect(); parent; parent = parent->parentRect()) {
        if (!HasLiveGroup(parent)) {
            break;
        }
        root = parent;
    }
    if (root == rect && !HasLiveController(root)) {
        return nullptr;
    }
    return root;
}

// --- the four steps of a pass ---------------------------------------------------------------------

void PerformLayoutCalculation(RectTransform* rect, void (ILayoutElement::*step)()) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) {
        return;
    }
    const LayoutInfo& info = gPassCache->Get(rect->gameObject());
    // Without elements or a group here the subtree is left alone: deeper controllers are roots of
    // their own.
    if (info.elements.empty() && !info.anyGroup) {
        return;
    }
    std::vector<ILayoutElement*> elements = info.elements;
    // Children first: a parent's sizes are made of its children's.
    for (Transform* child : rect->children()) {
        PerformLayoutCalculation(dynamic_cast<RectTransform*>(child), step);
    }
    for (ILayoutElement* e : elements) {
        (e->*step)();
    }
}

void PerformLayoutControl(RectTransform* rect, void (ILayoutController::*step)()) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) {
        return;
    }
    std::vector<ILayoutController*> controllers = gPassCache->Get(rect->gameObject()).controllers;
    if (controllers.empty()) {
        return;
    }
    // Parents first: children are placed inside their parent's final rectangle. Controllers of the
    // rectangle itself run before the groups that place its children.
    for (ILayoutController* c : controllers) {
        (c->*step)();
    }
    for (Transform* child : rect->children()) {
        PerformLayoutControl(dynamic_cast<RectTransform*>(child), step);
    }
}

void Rebuild(RectTransform* root) {
    PerformLayoutCalculation(root, &ILayoutElement::CalculateLayoutInputHorizontal);
    PerformLayoutControl(root, &ILayoutController::SetLayoutHorizontal);
    PerformLayoutCalculation(root, &ILayoutElement::CalculateLayoutInputVertical);
    PerformLayoutControl(root, &ILayoutController::SetLayoutVertical);
}

struct RebuildScope {
    detail::UiState* state;
    RectTransform* previousRoot;
    bool previousFlag;
    LayoutCache* previousCache;
    LayoutCache cache;
    RebuildScope(detail::UiState* s, RectTransform* root)
        : state(s), previousRoot(s ? s->rebuildRoot : nullptr), previousFlag(s && s->rebuildingLayout),
          previousCache(gPassCache) {
        gPassCache = &cache;
        if (state) {
            state->rebuildingLayout = true;
            state->rebuildRoot = root;
        }
    }
    ~RebuildScope() {
        gPassCache = previousCache;
        if (state) {
            state->rebuildingLayout = previousFlag;
            state->rebuildRoot = previousRoot;
        }
    }
};
} // namespace

// --- LayoutUtility --------------------------------------------------------------------------------

namespace LayoutUtility {

float GetLayoutProperty(const RectTransform* rect,
                        const std::function<float(const ILayoutElement&)>& property, float defaultValue,
                        ILayoutElement** source) {
    if (source) {
        *source = nullptr;
    }
    if (!rect) {
        return 0;
    }
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& c : rect->gameObject()->components()) {
        auto* element = dynamic_cast<ILayoutElement*>(c.get());
        if (!element) {
            continue;
        }
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) {
            continue;
        }
        int priority = element->layoutPriority();
        if (priority < maxPriority) {
            continue;
        }
        float prop = property(*element);
        if (prop < 0) {
            continue;
        }
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
            if (source) {
                *source = element;
            }
        } else if (prop > value) {
            value = prop;
            if (source) {
                *source = element;
            }
        }
    }
    return value;
}

float GetMinWidth(const RectTransform* rect) {
    return rect ? SizesOf(rect, 0).min : 0;
}
float GetMinHeight(const RectTransform* rect) {
    return rect ? SizesOf(rect, 1).min : 0;
}
float GetPreferredWidth(const RectTransform* rect) {
    return rect ? SizesOf(rect, 0).preferred : 0;
}
float GetPreferredHeight(const RectTransform* rect) {
    return rect ? SizesOf(rect, 1).preferred : 0;
}
float GetFlexibleWidth(const RectTransform* rect) {
    return rect ? SizesOf(rect, 0).flexible : 0;
}
float GetFlexibleHeight(const RectTransform* rect) {
    return rect ? SizesOf(rect, 1).flexible : 0;
}
float GetMinSize(const RectTransform* rect, int axis) {
    return rect ? SizesOf(rect, axis).min : 0;
}
float GetPreferredSize(const RectTransform* rect, int axis) {
    return rect ? SizesOf(rect, axis).preferred : 0;
}
float GetFlexibleSize(const RectTransform* rect, int axis) {
    return rect ? SizesOf(rect, axis).flexible : 0;
}

} // namespace LayoutUtility

// --- LayoutRebuilder ------------------------------------------------------------------------------

namespace LayoutRebuilder {

void MarkLayoutForRebuild(RectTransform* rect) {
    detail::UiState* state = detail::UiState::Get();
    if (!state || !rect || !rect->gameObject()) {
        return;
    }
    // An element that went inactive still changes the layout of its nearest active ancestor.
    while (rect && !rect->gameObject()->activeInHierarchy()) {
        rect = rect->parentRect();
    }
    if (!rect) {
        return;
    }
    RectTransform* root = LayoutRootOf(rect);
    // Changes a pass makes inside the root it is laying out are its own doing.
    if (!root || (state->rebuildingLayout && root == state->rebuildRoot)) {
        return;
    }
    for (const auto& pending : state->pendingLayout) {
        if (pending.Get() == root) {
            return;
        }
    }
    state->pendingLayout.emplace_back(root);
}

void ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) {
        return;
    }
    RebuildScope scope(detail::UiState::Get(), rect);
    Rebuild(rect);
}

void RebuildPending() {
    detail::UiState* state = detail::UiState::Get();
    if (!state || state->rebuildingLayout) {
        return;
    }
    // A pass can dirty other roots (a fitter below a plain rectangle that a group resized); they
    // are rebuilt in further rounds. A layout that keeps dirtying itself stops after a few.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds && !state->pendingLayout.empty(); ++round) {
        std::vector<std::pair<int, RectTransform*>> roots;
        for (auto& ref : state->pendingLayout) {
            if (RectTransform* r = ref.Get(); r && r->gameObject()->activeInHierarchy()) {
                roots.emplace_back(Depth(r), r);
            }
        }
        state->pendingLayout.clear();
        std::stable_sort(roots.begin(), roots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Ref<RectTransform>> refs;
        for (auto& [depth, r] : roots) {
            (void)depth;
            refs.emplace_back(r);
        }
        for (auto& ref : refs) {
            if (RectTransform* r = ref.Get()) {
                RebuildScope scope(state, r);
                Rebuild(r);
            }
        }
    }
    if (!state->pendingLayout.empty()) {
        Debug::LogWarning("Layout did not settle; " + std::to_string(state->pendingLayout.size()) +
                          " layout roots stay dirty until the next frame.");
    }
}

bool HasPending() {
    detail::UiState* state = detail::UiState::Get();
    return state && !state->pendingLayout.empty();
}

bool IsRebuilding() {
    detail::UiState* state = detail::UiState::Get();
    return state && state->rebuildingLayout;
}

} // namespace LayoutRebuilder

// --- LayoutElement --------------------------------------------------------------------------------

void LayoutElement::SetDirty() {
    if (isActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
    }
}

#define QF_LAYOUT_SETTER(Class, Name, Field, Type)                                                           \
    void Class::Name(Type value) {                                                                           \
        if (Field != value) {                                                                                \
            Field = value;                                                                                   \
            SetDirty();                                                                                      \
        }                                                                                                    \
    }

QF_LAYOUT_SETTER(LayoutElement, SetIgnoreLayout, ignoreLayout_, bool)
QF_LAYOUT_SETTER(LayoutElement, SetMinWidth, minWidth_, float)
QF_LAYOUT_SETTER(LayoutElement, SetMinHeight, minHeight_, float)
QF_LAYOUT_SETTER(LayoutElement, SetPreferredWidth, preferredWidth_, float)
QF_LAYOUT_SETTER(LayoutElement, SetPreferredHeight, preferredHeight_, float)
QF_LAYOUT_SETTER(LayoutElement, SetFlexibleWidth, flexibleWidth_, float)
QF_LAYOUT_SETTER(LayoutElement, SetFlexibleHeight, flexibleHeight_, float)
QF_LAYOUT_SETTER(LayoutElement, SetLayoutPriority, layoutPriority_, int)

void LayoutElement::OnEnable() {
    SetDirty();
}
void LayoutElement::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

// --- LayoutGroup ----------------------------------------------------------------------------------

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void LayoutGroup::SetDirty() {
    if (isActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    }
}

void LayoutGroup::OnEnable() {
    SetDirty();
}
void LayoutGroup::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

QF_LAYOUT_SETTER(LayoutGroup, SetPadding, padding_, RectOffset)
QF_LAYOUT_SETTER(LayoutGroup, SetChildAlignment, childAlignment_, TextAnchor)

void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    RectTransform* self = rectTransform();
    if (!self) {
        return;
    }
    for (Transform* child : self->children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (!rect || !rect->gameObject()->activeInHierarchy()) {
            continue;
        }
        if (!WithInfo(rect->gameObject(), [](const LayoutInfo& i) { return i.ignored; })) {
            rectChildren_.push_back(rect);
        }
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMinSize_[axis] = totalMin;
    totalPreferredSize_[axis] = totalPreferred;
    totalFlexibleSize_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = int(childAlignment_);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float requiredSpace =
        requiredSpaceWithoutPadding + float(axis == 0 ? padding_.horizontal() : padding_.vertical());
    RectTransform* self = rectTransform();
    float available = self ? (axis == 0 ? self->rect().width : self->rect().height) : 0;
    float surplus = available - requiredSpace;
    return float(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    SetChildAlongAxisWithScale(child, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos,
                                             float scaleFactor) const {
    if (!child) {
        return;
    }
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    Vector2 anchored = child->anchoredPosition();
    Vector2 size = child->sizeDelta();
    Vector2 pivot = child->pivot();
    At(anchored, axis) = axis == 0 ? pos + At(size, axis) * At(pivot, axis) * scaleFactor
                                   : -pos - At(size, axis) * (1 - At(pivot, axis)) * scaleFactor;
    child->SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size,
                                             float scaleFactor) const {
    if (!child) {
        return;
    }
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    Vector2 sd = child->sizeDelta();
    At(sd, axis) = size;
    child->SetSizeDelta(sd);
    Vector2 anchored = child->anchoredPosition();
    Vector2 pivot = child->pivot();
    At(anchored, axis) = axis == 0 ? pos + size * At(pivot, axis) * scaleFactor
                                   : -pos - size * (1 - At(pivot, axis)) * scaleFactor;
    child->SetAnchoredPosition(anchored);
}

// --- HorizontalOrVerticalLayoutGroup ----------------------------------------------------------------

QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetSpacing, spacing_, float)
QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetChildForceExpandWidth, childForceExpandWidth_, bool)
QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetChildForceExpandHeight, childForceExpandHeight_, bool)
QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetChildControlWidth, childControlWidth_, bool)
QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetChildControlHeight, childControlHeight_, bool)
QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetChildScaleWidth, childScaleWidth_, bool)
QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetChildScaleHeight, childScaleHeight_, bool)
QF_LAYOUT_SETTER(HorizontalOrVerticalLayoutGroup, SetReverseArrangement, reverseArrangement_, bool)

void HorizontalOrVerticalLayoutGroup::CopySettingsFrom(const HorizontalOrVerticalLayoutGroup& other) {
    padding_ = other.padding_;
    childAlignment_ = other.childAlignment_;
    spacing_ = other.spacing_;
    childForceExpandWidth_ = other.childForceExpandWidth_;
    childForceExpandHeight_ = other.childForceExpandHeight_;
    childControlWidth_ = other.childControlWidth_;
    childControlHeight_ = other.childControlHeight_;
    childScaleWidth_ = other.childScaleWidth_;
    childScaleHeight_ = other.childScaleHeight_;
    reverseArrangement_ = other.reverseArrangement_;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        Vector2 sd = child->sizeDelta();
        min = At(sd, axis);
        preferred = min;
        flexible = 0;
    } else {
        Sizes sizes = SizesOf(child, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    if (childForceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = float(axis == 0 ? padding_.horizontal() : padding_.vertical());
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = axis == 0 ? child->localScale().x : child->localScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    if (!self) {
        return;
    }
    float size = axis == 0 ? self->rect().width : self->rect().height;
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    int count = int(rectChildren_.size());
    auto childAt = [&](int i) { return rectChildren_[std::size_t(reverseArrangement_ ? count - 1 - i : i)]; };
    auto scaleOf = [&](RectTransform* child) {
        return useScale ? (axis == 0 ? child->localScale().x : child->localScale().y) : 1.0f;
    };

    if (alongOtherAxis) {
        float innerSize = size - float(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = scaleOf(child);
            float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                Vector2 sd = child->sizeDelta();
                float offsetInCell = (required - At(sd, axis)) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? padding_.left : padding_.top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           float(axis == 0 ? padding_.horizontal() : padding_.vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0) {
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (int i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = scaleOf(child);
        float childSize =
            Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            Vector2 sd = child->sizeDelta();
            float offsetInCell = (childSize - At(sd, axis)) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        pos += childSize * scale + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// --- GridLayoutGroup ------------------------------------------------------------------------------

QF_LAYOUT_SETTER(GridLayoutGroup, SetStartCorner, startCorner_, Corner)
QF_LAYOUT_SETTER(GridLayoutGroup, SetStartAxis, startAxis_, Axis)
QF_LAYOUT_SETTER(GridLayoutGroup, SetCellSize, cellSize_, Vector2)
QF_LAYOUT_SETTER(GridLayoutGroup, SetSpacing, spacing_, Vector2)
QF_LAYOUT_SETTER(GridLayoutGroup, SetConstraint, constraint_, Constraint)

void GridLayoutGroup::SetConstraintCount(int value) {
    value = std::max(1, value);
    if (value != constraintCount_) {
        constraintCount_ = value;
        SetDirty();
    }
}

namespace {
int CeilCount(int count, int per) {
    return int(std::ceil(float(count) / float(per) - 0.001f));
}
} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = int(rectChildren_.size());
    int minColumns, preferredColumns;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilCount(count, constraintCount_);
    } else {
        minColumns = 1;
        preferredColumns = int(std::ceil(std::sqrt(float(count))));
    }
    float pad = float(padding_.horizontal());
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * float(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * float(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = int(rectChildren_.size());
    int minRows;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilCount(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = rectTransform() ? rectTransform()->rect().width : 0;
        int cellCountX =
            std::max(1, int(std::floor((width - float(padding_.horizontal()) + spacing_.x + 0.001f) /
                                       (cellSize_.x + spacing_.x))));
        minRows = int(std::ceil(float(count) / float(cellCountX)));
    }
    float minSpace = float(padding_.vertical()) + (cellSize_.y + spacing_.y) * float(minRows) - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int count = int(rectChildren_.size());
    if (axis == 0) {
        // Sizes on the horizontal step; both positions on the vertical one.
        for (RectTransform* child : rectChildren_) {
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    if (count == 0 || !rectTransform()) {
        return;
    }
    Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (count > cellCountX) {
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        cellCountX =
            cellSize_.x + spacing_.x <= 0
                ? INT_MAX
                : std::max(1, int(std::floor((r.width - float(padding_.horizontal()) + spacing_.x + 0.001f) /
                                             (cellSize_.x + spacing_.x))));
        cellCountY =
            cellSize_.y + spacing_.y <= 0
                ? INT_MAX
                : std::max(1, int(std::floor((r.height - float(padding_.vertical()) + spacing_.y + 0.001f) /
                                             (cellSize_.y + spacing_.y))));
    }
    int cornerX = int(startCorner_) % 2;
    int cornerY = int(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, int(std::ceil(float(count) / float(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, int(std::ceil(float(count) / float(cellsPerMainAxis))));
    }
    Vector2 required{float(actualX) * cellSize_.x + float(actualX - 1) * spacing_.x,
                     float(actualY) * cellSize_.y + float(actualY - 1) * spacing_.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        if (cornerX == 1) {
            px = actualX - 1 - px;
        }
        if (cornerY == 1) {
            py = actualY - 1 - py;
        }
        RectTransform* child = rectChildren_[std::size_t(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * float(px), cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * float(py), cellSize_.y);
    }
}

// --- ContentSizeFitter ----------------------------------------------------------------------------

RectTransform* ContentSizeFitter::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void ContentSizeFitter::SetDirty() {
    if (isActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    }
}

QF_LAYOUT_SETTER(ContentSizeFitter, SetHorizontalFit, horizontalFit_, FitMode)
QF_LAYOUT_SETTER(ContentSizeFitter, SetVerticalFit, verticalFit_, FitMode)

void ContentSizeFitter::OnEnable() {
    SetDirty();
}
void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rect = rectTransform();
    if (fit == FitMode::Unconstrained || !rect) {
        return;
    }
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                         : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    HandleSelfFittingAlongAxis(0);
}
void ContentSizeFitter::SetLayoutVertical() {
    HandleSelfFittingAlongAxis(1);
}

#undef QF_LAYOUT_SETTER

} // namespace Engine
