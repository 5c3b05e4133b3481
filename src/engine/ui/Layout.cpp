/*
 * Lays out rectangles in passes of four steps: horizontal sizes, horizontal placement, vertical
 * sizes, vertical placement. Sizes are gathered children first, placement runs parents first. A
 * change marks the top of an unbroken chain of live groups as a pending root, and RebuildPending
 * runs those roots shallowest first. A record on each rectangle caches its component casts, and
 * stamps in it let an incremental pass skip subtrees unchanged since a step last ran. The pass
 * state sits in file-level globals that RebuildScope saves and restores, so one pass may run
 * inside another.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiState.h"

namespace Engine {

namespace {
// Returns a reference, so callers can write a single axis of a vector: 0 is x, anything else y.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Liveness of a layout component of go; a plain component is live with its object. The same as
// the behaviour's isActiveAndEnabled, with the object's flags read once by the caller.
bool IsLive(const detail::LayoutNode::Part& part, bool objectActive, bool objectTemplate) {
    return part.behaviour ? part.behaviour->enabled() && objectActive && !objectTemplate : objectActive;
}

using Kind = detail::LayoutNode::Kind;

// Exact types only: a subclass may report other sizes or calculate something.
Kind KindOf(const Component* comp) {
    // typeid of the dereferenced pointer gives the dynamic type. SizesOf relies on the exact match
    // for its static casts and direct calls.
    const std::type_info& type = typeid(*comp);
    if (type == typeid(LayoutElement)) {
        return Kind::Element;
    }
    if (type == typeid(Text)) {
        return Kind::Text;
    }
    return Kind::Other;
}

// Looks at every component of the object once: the casts are what a pass would otherwise repeat
// for every object it visits.
void Inspect(const GameObject* go, detail::LayoutNode& node) {
    // The lists are cleared rather than replaced, so a repeated inspection reuses their storage.
    node.componentIds.clear();
    node.parts.clear();
    node.elements.clear();
    node.kinds.clear();
    node.calculators.clear();
    node.controllers.clear();
    node.ignorers.clear();
    node.anyGroup = node.liveGroup = false;
    // Controllers that do not act on their own rectangle wait here and are appended last, which
    // puts a size fitter ahead of a group on the same object.
    std::vector<ILayoutController*> others;
    const bool objectActive = go->activeInHierarchy(), objectTemplate = go->isTemplate();
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        // Every component is listed, even one without a layout role, so StillCurrent can detect
        // additions, removals and swaps by comparing ids.
        node.componentIds.push_back(comp->GetInstanceID());
        auto* element = dynamic_cast<ILayoutElement*>(comp);
        auto* controller = dynamic_cast<ILayoutController*>(comp);
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(comp);
        if (!element && !controller && !ignorer) {
            continue;
        }
        detail::LayoutNode::Part part{dynamic_cast<const Behaviour*>(comp), false};
        part.live = IsLive(part, objectActive, objectTemplate);
        // Recorded before the liveness test: a disabled part must be known, or StillCurrent could
        // not notice it being enabled.
        node.parts.push_back(part);
        bool group = controller && dynamic_cast<ILayoutGroup*>(controller);
        // anyGroup counts disabled groups as well, liveGroup does not. The calculation step goes
        // by the first, the search for a layout root by the second.
        node.anyGroup |= group;
        if (!part.live) {
            continue;
        }
        node.liveGroup |= group;
        if (element) {
            node.elements.push_back(element);
            Kind kind = KindOf(comp);
            // kinds runs parallel to elements; SizesOf reads both with one index, so they must be
            // filled together.
            node.kinds.push_back(kind);
            // Plain elements and labels have nothing to calculate.
            if (kind == Kind::Other) {
                node.calculators.push_back(element);
            }
        }
        if (controller) {
            (dynamic_cast<ILayoutSelfController*>(controller) ? node.controllers : others).push_back(controller);
        }
        if (ignorer) {
            node.ignorers.push_back(ignorer);
        }
    }
    node.controllers.insert(node.controllers.end(), others.begin(), others.end());
    node.inspected = true;
}

// Whether the record still describes the object: the same components, each as live as it was.
bool StillCurrent(const GameObject* go, const detail::LayoutNode& node) {
    const auto& components = go->components();
    // Equal counts are also what lets the loop below index both lists.
    if (!node.inspected || components.size() != node.componentIds.size()) {
        return false;
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i]->GetInstanceID() != node.componentIds[i]) {
            return false;
        }
    }
    const bool objectActive = go->activeInHierarchy(), objectTemplate = go->isTemplate();
    for (const auto& part : node.parts) {
        if (IsLive(part, objectActive, objectTemplate) != part.live) {
            return false;
        }
    }
    return true;
}

// The latest change stamp handed out.
std::uint64_t gLatestStamp = 0;

// The serial of the running pass (0 outside a pass): within a pass a record is checked once.
std::uint64_t gPassSerial = 0;
// Source of the serials. It only counts up, so a record checked in an earlier pass cannot pass for
// checked in a later one.
std::uint64_t gPassCount = 0;
// Whether the running pass visits only what changed since each step last ran.
bool gIncremental = false;
// The stamp drawn when the running pass began. StampChange gives it to the running step: with
// clock 10, a node the step ran at stamp 10 stays clean, while one last run at 7 is due.
std::uint64_t gStampClock = 0;
// The step the running pass is in (-1 outside a pass).
int gStep = -1;

// Gives the object's record, inspecting again if it went stale. Outside a pass every call compares
// it with the components; within a pass the first check holds for the rest of that pass. The
// reference points into the rectangle, and a later call may refill its lists.
const detail::LayoutNode& Info(const RectTransform* rect) {
    detail::LayoutNode& node = rect->layoutNode();
    if (gPassSerial != 0 && node.checkedInPass == gPassSerial) {
        return node;
    }
    const GameObject* go = rect->gameObject();
    if (!StillCurrent(go, node)) {
        Inspect(go, node);
    }
    // Outside a pass this stores 0, which the test at the top never accepts as checked.
    node.checkedInPass = gPassSerial;
    return node;
}

bool IsIgnored(const detail::LayoutNode& node) {
    // Only live ignorers are listed, so a disabled one has no say; a single true is enough.
    for (const ILayoutIgnorer* i : node.ignorers) {
        if (i->ignoreLayout()) {
            return true;
        }
    }
    return false;
}

bool HasLiveGroup(const RectTransform* rect) {
    return Info(rect).liveGroup;
}

bool HasLiveController(const RectTransform* rect) {
    return !Info(rect).controllers.empty();
}

// Sizes with the priority rule already applied. The flexible value is a weight for sharing spare
// room, not a length.
struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};

// One size by the priority rule: a higher priority that gives a value wins, the largest among equals.
inline void Consider(float prop, int p, float& value, int& priority) {
    // A negative value means "not given" and leaves the priority alone too. For (priority 1, 50),
    // (1, 80), (2, -1), (0, 200) the result is 80.
    if (p < priority || prop < 0) {
        return;
    }
    if (p > priority) {
        value = prop;
        priority = p;
    } else if (prop > value) {
        value = prop;
    }
}

// The sizes of an element of an exactly known type, called without going through the table.
template <class T> int ReadSizes(const T* e, int axis, float (&props)[3]) {
    // The qualified calls bind at compile time, which is valid only because KindOf matched the
    // exact type.
    props[0] = axis == 0 ? e->T::minWidth() : e->T::minHeight();
    props[1] = axis == 0 ? e->T::preferredWidth() : e->T::preferredHeight();
    props[2] = axis == 0 ? e->T::flexibleWidth() : e->T::flexibleHeight();
    return e->T::layoutPriority();
}

// The three sizes along an axis in one sweep over the object's elements, by the priority rule.
Sizes SizesOf(const RectTransform* rect, int axis) {
    float minValue = 0, preferredValue = 0, flexibleValue = 0;
    // Each size tracks its own priority, so the minimum may come from one component and the
    // preferred size from another.
    int minPriority = INT_MIN, preferredPriority = INT_MIN, flexiblePriority = INT_MIN;
    const detail::LayoutNode& node = Info(rect);
    for (std::size_t i = 0; i < node.elements.size(); ++i) {
        ILayoutElement* e = node.elements[i];
        float props[3];
        int p;
        switch (node.kinds[i]) {
        case Kind::Element:
            p = ReadSizes(static_cast<const LayoutElement*>(e), axis, props);
            break;
        case Kind::Text:
            p = ReadSizes(static_cast<const Text*>(e), axis, props);
            break;
        default:
            props[0] = axis == 0 ? e->minWidth() : e->minHeight();
            props[1] = axis == 0 ? e->preferredWidth() : e->preferredHeight();
            props[2] = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
            p = e->layoutPriority();
        }
        Consider(props[0], p, minValue, minPriority);
        Consider(props[1], p, preferredValue, preferredPriority);
        Consider(props[2], p, flexibleValue, flexiblePriority);
    }
    Sizes sizes;
    sizes.min = minValue;
    // The preferred size is never below the minimum: minimum 120 with preferred 100 gives 120.
    sizes.preferred = std::max(minValue, preferredValue);
    sizes.flexible = flexibleValue;
    return sizes;
}

// Counts the transform itself, so a top-level one has depth 1. RebuildPending sorts by it.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) {
        ++d;
    }
    return d;
}

// Climbs while the parent holds a live group. With a plain panel over group A over group B over a
// label, the root for the label is A. A group above the plain panel is not reached.
RectTransform* LayoutRootOf(RectTransform* rect) {
    RectTransform* root = rect;
    for (RectTransform* parent = rect->parentRect(); parent; parent = parent->parentRect()) {
        if (!HasLiveGroup(parent)) {
            break;
        }
        root = parent;
    }
    // Neither a group above nor a controller here: nothing would lay this rectangle out, so there
    // is no root.
    if (root == rect && !HasLiveController(root)) {
        return nullptr;
    }
    return root;
}

// A few pointers kept on the stack: the lists a step walks may change under callbacks.
template <class T> class Snapshot {
public:
    // Copies the pointers, not the objects. Up to six stay in the inline array; beyond that the
    // vector takes them all.
    explicit Snapshot(const std::vector<T*>& from) : size_(from.size()) {
        if (size_ > kInline) {
            heap_.assign(from.begin(), from.end());
        } else {
            std::copy(from.begin(), from.end(), inline_);
        }
    }
    // The start is worked out from the size on each call and not stored, so a copied Snapshot does
    // not point into the one it came from.
    T* const* begin() const { return size_ > kInline ? heap_.data() : inline_; }
    T* const* end() const { return begin() + size_; }
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::size_t kInline = 6;
    std::size_t size_;
    T* inline_[kInline];
    std::vector<T*> heap_;
};

// Whether a step has to run on this rectangle in the running pass; it counts as run from now.
bool StepDue(const RectTransform* rect, int step) {
    // A full pass runs every step but still records the run, so a later incremental pass can skip
    // it. A step that ran at 15 is skipped for a change at 12 and due for one at 16.
    detail::LayoutNode& node = rect->layoutNode();
    if (gIncremental && node.changedAt[step] <= node.ranAt[step]) {
        return false;
    }
    // Every change stamped so far is seen by this run.
    node.ranAt[step] = gLatestStamp;
    return true;
}

// --- the four steps of a pass ---------------------------------------------------------------------
// A rectangle whose subtree has not changed since a step last ran there would get the same
// result again: an incremental pass leaves it, and everything below it, alone.

void PerformLayoutCalculation(RectTransform* rect, void (ILayoutElement::*step)(), int stepIndex) {
    // An inactive rectangle is left unmarked, so its steps remain due for when it is active again.
    if (!rect || !rect->gameObject()->activeInHierarchy()) {
        return;
    }
    const detail::LayoutNode& info = Info(rect);
    // Without elements or a group here the subtree is left alone: deeper controllers are roots of
    // their own.
    if ((info.elements.empty() && !info.anyGroup) || !StepDue(rect, stepIndex)) {
        return;
    }
    // The list is copied before the children run, because their callbacks can cause the record
    // behind info to be refilled.
    Snapshot<ILayoutElement> calculators(info.calculators);
    // Children first: a parent's sizes are made of its children's.
    for (Transform* child : rect->children()) {
        PerformLayoutCalculation(AsRectTransform(child), step, stepIndex);
    }
    // The copy holds live elements of kind Other; plain elements and labels are read directly by
    // SizesOf.
    for (ILayoutElement* e : calculators) {
        (e->*step)();
    }
}

void PerformLayoutControl(RectTransform* rect, void (ILayoutController::*step)(), int stepIndex) {
    if (!rect) {
        return;
    }
    // A record confirmed in this pass that holds no controller settles it without looking at the
    // object (an inactive object returns here all the same).
    const detail::LayoutNode& seen = rect->layoutNode();
    if (gPassSerial != 0 && seen.checkedInPass == gPassSerial && seen.controllers.empty()) {
        return;
    }
    if (!rect->gameObject()->activeInHierarchy()) {
        return;
    }
    const detail::LayoutNode& info = Info(rect);
    // A rectangle without a controller ends the descent, so a fitter below a plain rectangle is
    // rebuilt as a root of its own. StepDue is tested last because it marks the step as run.
    if (info.controllers.empty() || !StepDue(rect, stepIndex)) {
        return;
    }
    Snapshot<ILayoutController> controllers(info.controllers);
    // Parents first: children are placed inside their parent's final rectangle. Controllers of the
    // rectangle itself run before the groups that place its children.
    for (ILayoutController* c : controllers) {
        (c->*step)();
    }
    for (Transform* child : rect->children()) {
        PerformLayoutControl(AsRectTransform(child), step, stepIndex);
    }
}

// Both horizontal steps finish before the vertical ones start, since heights can depend on final
// widths: a free grid counts its columns from its width. gStep must be set before each step, as
// StampChange and MarkPlacementChanged read it while callbacks run.
void Rebuild(RectTransform* root) {
    gStep = 0;
    PerformLayoutCalculation(root, &ILayoutElement::CalculateLayoutInputHorizontal, 0);
    gStep = 1;
    PerformLayoutControl(root, &ILayoutController::SetLayoutHorizontal, 1);
    gStep = 2;
    PerformLayoutCalculation(root, &ILayoutElement::CalculateLayoutInputVertical, 2);
    gStep = 3;
    PerformLayoutControl(root, &ILayoutController::SetLayoutVertical, 3);
}

// Opens a pass for its lifetime. A forced rebuild inside a running pass gets its own serial, root
// and mode, and the destructor hands the outer pass its values back.
struct RebuildScope {
    detail::UiState* state;
    RectTransform* previousRoot;
    bool previousFlag;
    std::uint64_t previousSerial;
    bool previousIncremental;
    std::uint64_t previousClock;
    int previousStep;
    RebuildScope(detail::UiState* s, RectTransform* root, bool incremental)
        : state(s), previousRoot(s ? s->rebuildRoot : nullptr), previousFlag(s && s->rebuildingLayout),
          previousSerial(gPassSerial), previousIncremental(gIncremental), previousClock(gStampClock),
          previousStep(gStep) {
        // A fresh serial makes Info check each record anew the first time this pass meets it.
        gPassSerial = ++gPassCount;
        gIncremental = incremental;
        // Changes the pass makes from here on are later than its steps' stamps.
        gStampClock = detail::NextLayoutStamp();
        if (state) {
            state->rebuildingLayout = true;
            state->rebuildRoot = root;
        }
    }
    ~RebuildScope() {
        gPassSerial = previousSerial;
        gIncremental = previousIncremental;
        gStampClock = previousClock;
        // Rebuild moves gStep on without resetting it; here it returns to the outer pass's step,
        // or to -1 after the outermost pass.
        gStep = previousStep;
        if (state) {
            // The old values are restored rather than cleared, so after an inner pass the outer
            // one still counts as rebuilding.
            state->rebuildingLayout = previousFlag;
            state->rebuildRoot = previousRoot;
        }
    }
};

// Records a change of rect for the passes: its subtree, and every subtree holding it, changed.
// A change the running pass makes inside its own root (a group sizing a child) is news only to
// the steps still to come: to the running step where it has not been yet, and to the later ones.
// Earlier steps saw what they needed, so the next frame does not lay the same nodes out again.
void StampChange(RectTransform* rect, bool ownChange) {
    std::uint64_t stamp = detail::NextLayoutStamp();
    int first = ownChange ? gStep : 0;
    // All ancestors are stamped because an incremental pass starts at a root and stops at the
    // first clean node; an unstamped parent would hide the changed child.
    for (RectTransform* r = rect; r; r = r->parentRect()) {
        std::uint64_t* changed = r->layoutNode().changedAt;
        // For an own change during step 1, step 0 is untouched, step 1 gets the clock, and steps 2
        // and 3 get the new stamp.
        for (int step = first; step < 4; ++step) {
            std::uint64_t value = ownChange && step == gStep ? gStampClock : stamp;
            // The maximum keeps a later stamp in place when the older clock value is written.
            changed[step] = std::max(changed[step], value);
        }
    }
}
} // namespace

namespace detail {
// Changes and runs draw on one growing counter, which is what makes changedAt and ranAt
// comparable.
std::uint64_t NextLayoutStamp() {
    return ++gLatestStamp;
}

void MarkPlacementChanged(RectTransform* rect) {
    if (!rect->gameObject() || !rect->gameObject()->activeInHierarchy()) {
        return;
    }
    RectTransform* parent = rect->parentRect();
    // Placement matters to layout only when a live group in the parent arranges this rectangle.
    if (!parent || !HasLiveGroup(parent)) {
        return;
    }
    // While a step runs, a change under the root being rebuilt is neither stamped nor queued here,
    // so a group's own placing does not ask for another layout.
    if (gStep >= 0) {
        UiState* state = UiState::Get();
        if (state && state->rebuildRoot && parent->IsChildOf(state->rebuildRoot)) {
            return;
        }
    }
    LayoutRebuilder::MarkLayoutForRebuild(rect);
}
} // namespace detail

// --- LayoutUtility --------------------------------------------------------------------------------

namespace LayoutUtility {

// The rule of Consider for a property chosen by the caller, also reporting which element supplied
// it. The default is returned if no live element gives a value of at least 0, while a null
// rectangle gives 0. The preferred size is not raised to the minimum here, as SizesOf does.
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
    for (ILayoutElement* element : Info(rect).elements) {
        int priority = element->layoutPriority();
        if (priority < maxPriority) {
            continue;
        }
        float prop = property(*element);
        if (prop < 0) {
            continue;
        }
        // The source changes together with the value. At equal priority and equal value the
        // earlier element stays.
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

// This getter and those below sweep all three sizes and return one; a null rectangle measures 0.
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
    if (!rect || !rect->gameObject()) {
        return;
    }
    detail::UiState* state = detail::UiState::Get();
    // An element that went inactive still changes the layout of its nearest active ancestor.
    RectTransform* active = rect;
    // The inactive rectangle itself may have no running layout, but the group above it has to
    // close the gap.
    while (active && !active->gameObject()->activeInHierarchy()) {
        active = active->parentRect();
    }
    RectTransform* root = active ? LayoutRootOf(active) : nullptr;
    // Changes a pass makes inside the root it is laying out are its own doing.
    bool ownChange = state && state->rebuildingLayout && gStep >= 0 && root && root == state->rebuildRoot;
    // Stamped before the early returns below: even with no root to queue, the change must be known
    // to a later pass that comes by.
    StampChange(rect, ownChange);
    if (!state || !root || ownChange || (state->rebuildingLayout && root == state->rebuildRoot)) {
        return;
    }
    // Keeps each root in the queue once, however many of its descendants change in a frame.
    for (const auto& pending : state->pendingLayout) {
        if (pending.Get() == root) {
            return;
        }
    }
    state->pendingLayout.emplace_back(root);
}

// Lays out this very rectangle at once, not the root above it, and ignores the stamps. A pending
// entry for it stays queued, but its incremental pass finds the steps already run unless something
// changed since.
void ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) {
        return;
    }
    RebuildScope scope(detail::UiState::Get(), rect, false);
    Rebuild(rect);
}

void RebuildPending() {
    detail::UiState* state = detail::UiState::Get();
    // A call from within a layout callback returns here; the running loop picks up the new roots
    // in its next round.
    if (!state || state->rebuildingLayout) {
        return;
    }
    // A pass can dirty other roots (a fitter below a plain rectangle that a group resized); they
    // are rebuilt in further rounds. A layout that keeps dirtying itself stops after a few.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds && !state->pendingLayout.empty(); ++round) {
        std::vector<std::pair<int, RectTransform*>> roots;
        for (auto& ref : state->pendingLayout) {
            // Roots destroyed or made inactive since they were queued are dropped.
            if (RectTransform* r = ref.Get(); r && r->gameObject()->activeInHierarchy()) {
                roots.emplace_back(Depth(r), r);
            }
        }
        // Emptied before the rebuilds, so roots marked during this round collect for the next one.
        state->pendingLayout.clear();
        // Shallow roots go first, because they can resize the deeper ones. The stable sort keeps
        // the queue order among equal depths.
        std::stable_sort(roots.begin(), roots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // References instead of raw pointers: the rebuild of one root may destroy another that is
        // still waiting.
        std::vector<Ref<RectTransform>> refs;
        for (auto& [depth, r] : roots) {
            (void)depth;
            refs.emplace_back(r);
        }
        for (auto& ref : refs) {
            if (RectTransform* r = ref.Get()) {
                // One scope for each root, so that own changes are judged against the root
                // actually being laid out.
                RebuildScope scope(state, r, true);
                Rebuild(r);
            }
        }
    }
    // The leftover roots are still in the queue, so the next call goes on with them.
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
    // A component that is not live takes no part in layout, so its setters store the value without
    // marking; OnEnable marks when it comes back.
    if (isActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(AsRectTransform(transform()));
    }
}

// Defines a setter that marks the layout only if the value differs, so writing the same value each
// frame costs no pass. The type needs operator!=, and the class its own SetDirty.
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
    // Marks directly: SetDirty would do nothing if the component already counts as disabled, and
    // its old size would stay in the layout.
    LayoutRebuilder::MarkLayoutForRebuild(AsRectTransform(transform()));
}

// --- LayoutGroup ----------------------------------------------------------------------------------

RectTransform* LayoutGroup::rectTransform() const {
    return AsRectTransform(transform());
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
    // Bypasses the liveness test of SetDirty, so the layout above hears that the group is gone.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

QF_LAYOUT_SETTER(LayoutGroup, SetPadding, padding_, RectOffset)
QF_LAYOUT_SETTER(LayoutGroup, SetChildAlignment, childAlignment_, TextAnchor)

void LayoutGroup::CollectChildren() {
    // The list holds active children that do not ask to be ignored, in sibling order. It is
    // refilled here and nowhere else.
    rectChildren_.clear();
    RectTransform* self = rectTransform();
    if (!self) {
        return;
    }
    for (Transform* child : self->children()) {
        RectTransform* rect = AsRectTransform(child);
        if (!rect || !rect->gameObject()->activeInHierarchy()) {
            continue;
        }
        if (!IsIgnored(Info(rect))) {
            rectChildren_.push_back(rect);
        }
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The other three steps reuse this list, so derived groups call this base method before they
    // measure.
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMinSize_[axis] = totalMin;
    totalPreferredSize_[axis] = totalPreferred;
    totalFlexibleSize_[axis] = totalFlexible;
}

// Reads the anchor as a cell in rows of three: value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 =
// 1, so 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = int(childAlignment_);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// Where the content starts, from the left or top edge. Width 200 with padding 10 on both sides and
// content 100 leaves 80; at alignment 0.5 the start is 10 + 40 = 50. Content that is too large
// gives a negative surplus, so it spreads past the padding according to the alignment.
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

// Places the child at the size it has. pos runs from the parent's left or top edge. The anchors go
// to the top left corner, where down is negative, and the pivot is added in: width 100, pivot 0.5,
// pos 20 gives x = 70; height 40, pivot 0.5, pos 10 gives y = -30.
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos,
                                             float scaleFactor) const {
    if (!child) {
        return;
    }
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    Vector2 size = child->sizeDelta();
    Vector2 pivot = child->pivot();
    child->SetAnchoredPositionOnAxis(axis, axis == 0 ? pos + At(size, axis) * At(pivot, axis) * scaleFactor
                                                     : -pos - At(size, axis) * (1 - At(pivot, axis)) * scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size,
                                             float scaleFactor) const {
    if (!child) {
        return;
    }
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    Vector2 sd = child->sizeDelta();
    // With both anchors on one point the size delta is the size itself. Only this axis is written,
    // so the other keeps what its own step gave it.
    At(sd, axis) = size;
    child->SetSizeDelta(sd);
    Vector2 pivot = child->pivot();
    // The scale enters the pivot offset alone; the size stored above is the unscaled one.
    child->SetAnchoredPositionOnAxis(axis, axis == 0 ? pos + size * At(pivot, axis) * scaleFactor
                                                     : -pos - size * (1 - At(pivot, axis)) * scaleFactor);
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
    // The fields are written directly, so the copy marks the layout once at the end and not once
    // for each setting.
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
        // An uncontrolled child counts with its present size as both minimum and preferred, so it
        // neither shrinks nor grows.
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
        // Force expand lifts the weight to at least 1; a child that asks for 3 keeps 3.
        flexible = std::max(flexible, 1.0f);
    }
}

// Adds up the group's own sizes from its children. With total padding 10, spacing 5 and preferred
// sizes 30 and 50, the sum along the group is 10 + 35 + 55 - 5 = 95, while across it the largest
// child decides: 50 + 10 = 60.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = float(axis == 0 ? padding_.horizontal() : padding_.vertical());
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the arrangement: axis 0 of a vertical group or axis 1 of a
    // horizontal one.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    std::vector<ChildSizes>& known = childSizes_[axis];
    known.clear();
    childSizesPass_[axis] = gPassSerial;
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Stored before scaling, because SetChildrenAlongAxis applies the scale itself. Outside a
        // pass nothing is kept, as no serial could tell later whether the sizes are fresh.
        if (gPassSerial != 0) {
            known.push_back({min, preferred, flexible});
        }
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
        // The loop adds a spacing after every child, and the last one has no neighbour. The test
        // for an empty list keeps the total at the bare padding.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Placement interpolates from the minimum to the preferred total, so the range must not be
    // negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Gives the children their size and position on one axis. Across the arrangement each child is
// fitted to the inner size by itself; along it they follow one another and share the spare room.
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
    // Reversal maps position 0 of 3 to index 2. Children and stored sizes both go through this
    // mapping, so they stay paired.
    auto indexAt = [&](int i) { return std::size_t(reverseArrangement_ ? count - 1 - i : i); };
    auto childAt = [&](int i) { return rectChildren_[indexAt(i)]; };
    // Within a pass the calculation step has just measured the children.
    const bool measured = gPassSerial != 0 && childSizesPass_[axis] == gPassSerial &&
                          childSizes_[axis].size() == rectChildren_.size();
    auto sizesAt = [&](int i, float& min, float& preferred, float& flexible) {
        if (measured) {
            const ChildSizes& k = childSizes_[axis][indexAt(i)];
            min = k.min;
            preferred = k.preferred;
            flexible = k.flexible;
        } else {
            // Measures afresh when the stored sizes belong to another pass, as when the
            // calculation step was skipped here, or when their number does not match.
            GetChildSizes(childAt(i), axis, controlSize, forceExpand, min, preferred, flexible);
        }
    };
    auto scaleOf = [&](RectTransform* child) {
        return useScale ? (axis == 0 ? child->localScale().x : child->localScale().y) : 1.0f;
    };

    if (alongOtherAxis) {
        float innerSize = size - float(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            sizesAt(i, min, preferred, flexible);
            float scale = scaleOf(child);
            // Inner size 80 and preferred 50 give 50. With a flexible weight the upper bound is
            // the full size, so the child fills the 80. The minimum wins even when it exceeds the
            // inner size.
            float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                Vector2 sd = child->sizeDelta();
                // The group may not resize this child, so it is aligned inside its cell: cell 80,
                // child 50, alignment 0.5 moves it by 15.
                float offsetInCell = (required - At(sd, axis)) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? padding_.left : padding_.top);
    float itemFlexibleMultiplier = 0;
    // The totals already contain the padding, so they compare directly with the full size.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0) {
            // With no flexible child the whole row moves by the alignment. The padding is taken
            // off because GetStartOffset adds it again.
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           float(axis == 0 ? padding_.horizontal() : padding_.vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0) {
            // Spare room is split by weight: 60 left over weights 1 and 2 gives a multiplier of
            // 20, so the children grow by 20 and 40.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise, with minimum 100, preferred 200 and size 150
    // the factor is 0.5, and a child between 20 and 60 gets 40. Below the minimum total the factor
    // stays 0 and the children overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (int i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        sizesAt(i, min, preferred, flexible);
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
        // The next child follows the scaled size, and the spacing is not scaled: size 40 at scale
        // 0.5 with spacing 5 advances 25.
        pos += childSize * scale + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Fills rectChildren_ first; the measuring below and the three later steps read it.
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

// The same four steps with the flag set, so axis 0 now runs across the children and axis 1 along
// them.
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
    // The count is used as a divisor in the grid's arithmetic, so it is kept at 1 or more.
    value = std::max(1, value);
    if (value != constraintCount_) {
        constraintCount_ = value;
        SetDirty();
    }
}

namespace {
int CeilCount(int count, int per) {
    // Rounds up the number of lines: 7 children by 3 make 3, 6 by 3 make 2, and none make 0. The
    // small deduction stops rounding error just above a whole number from adding a line.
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
        // A free grid prefers a roughly square shape: 10 children give 4 columns. Its minimum is a
        // single column.
        preferredColumns = int(std::ceil(std::sqrt(float(count))));
    }
    float pad = float(padding_.horizontal());
    // Each column is counted with its spacing and the last spacing is taken off: padding 20, cells
    // of 100, spacing 10 and 3 columns make 340. The flexible size of -1 means "not given", so a
    // parent group reads 0.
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
        // The width is already settled, since this step follows the horizontal placement.
        float width = rectTransform() ? rectTransform()->rect().width : 0;
        // One spacing is added because the last cell needs none: width 340, padding 20, cell 100
        // and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit from being
        // rounded down.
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
    // The clamps below take the child count as upper bound, and std::clamp needs that to be no
    // less than the lower bound of 1.
    if (count == 0 || !rectTransform()) {
        return;
    }
    Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (count > cellCountX) {
            // Integer division rounded up: 7 children in 3 columns need 2 + 1 = 3 rows.
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        // A cell step of zero or less has no finite count, so the line takes all the children; the
        // clamps below bring the number down.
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
    // The corner value is split into two mirror flags, its remainder by 2 for x and its half for
    // y: value 3 mirrors both.
    int cornerX = int(startCorner_) % 2;
    int cornerY = int(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the cells in use rather than those that would fit: room for 5 columns but 3
        // children gives 3, so the alignment works on the block that is really there.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, int(std::ceil(float(count) / float(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, int(std::ceil(float(count) / float(cellsPerMainAxis))));
    }
    // n cells have n - 1 gaps: 3 cells of 100 with spacing 10 need 320.
    Vector2 required{float(actualX) * cellSize_.x + float(actualX - 1) * spacing_.x,
                     float(actualY) * cellSize_.y + float(actualY - 1) * spacing_.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            // Filling by rows of 3, child 4 lands in column 1 of row 1; the other start axis swaps
            // the two formulas.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        if (cornerX == 1) {
            // Mirrors within the used columns: column 0 of 3 becomes column 2.
            px = actualX - 1 - px;
        }
        if (cornerY == 1) {
            py = actualY - 1 - py;
        }
        RectTransform* child = rectChildren_[std::size_t(i)];
        // Both axes are placed in the vertical step, because the column of a child can depend on
        // how many rows fit the final height.
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * float(px), cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * float(py), cellSize_.y);
    }
}

// --- ContentSizeFitter ----------------------------------------------------------------------------

RectTransform* ContentSizeFitter::rectTransform() const {
    return AsRectTransform(transform());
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
    // Marks without the liveness test, so the layout is run again without the fitter's size.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Sizes the rectangle to its own content, as reported by the elements on the same object, so the
// calculation step for this axis must have run before. An unconstrained axis is left as it is.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rect = rectTransform();
    if (fit == FitMode::Unconstrained || !rect) {
        return;
    }
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                         : LayoutUtility::GetPreferredSize(rect, axis);
    // Self controllers come first in the record, so a group on the same object places its children
    // inside this new size.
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
