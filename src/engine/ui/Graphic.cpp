/*
 * Turns graphics into triangles, answers whether a point hits them, and lists what a canvas draws.
 * Setters only bump a counter or mark the layout; GetMesh builds the triangles afresh at each
 * call, first from OnPopulateMesh, then through the enabled mesh effects. CollectGraphics walks
 * the hierarchy once from the root canvas, carrying sorting order, group alpha and clips down to
 * the children, then sorts the items and numbers them. Hit tests and VisibleScreenRect go the
 * other way, climbing from one object through its parents.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Log.h"

namespace Engine {

namespace {
// Out of range channels are clamped before scaling, so the cast cannot wrap round; 0.5 becomes
// 127.5 and rounds to 128.
Color32 ToColor32(Color c) {
    auto ch = [](float v) { return static_cast<unsigned char>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Padding is left, bottom, right, top, so the far sides lose both values: width 100 with 10 left
// and 20 right starts 10 further in and is 70 wide. Negative padding grows the rectangle.
Rect Inset(const Rect& r, const Vector4& padding) {
    return Rect(r.x + padding.x, r.y + padding.y, r.width - padding.x - padding.z,
                r.height - padding.y - padding.w);
}

bool ContainsWithPadding(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                         const Vector4& padding) {
    // The test is made in the rectangle's own space, so padding is in local units whatever the
    // scale on screen.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    return Inset(rect->rect(), padding).Contains(local);
}

void EnsureRect(Component& c) {
    if (!dynamic_cast<RectTransform*>(c.transform())) {
        c.gameObject()->AddComponent<RectTransform>();
    }
}
} // namespace

// --- Sprite ---------------------------------------------------------------------------------------

std::shared_ptr<Sprite> Sprite::Create(std::string name, Vector2 size, Vector4 border, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = Rect(0, 0, size.x, size.y);
    s->border = border;
    // A size of zero or less would end up as a divisor of zero or below in the image's size sums,
    // so it falls back to 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

// --- BaseMeshEffect -------------------------------------------------------------------------------

Graphic* BaseMeshEffect::graphic() const {
    return GetComponent<Graphic>();
}

// GetMesh skips disabled effects, so switching one on or off changes the mesh though the graphic
// itself has not changed.
void BaseMeshEffect::OnEnable() {
    if (Graphic* g = graphic()) {
        g->SetVerticesDirty();
    }
}

void BaseMeshEffect::OnDisable() {
    if (Graphic* g = graphic()) {
        g->SetVerticesDirty();
    }
}

// --- Graphic --------------------------------------------------------------------------------------

RectTransform* Graphic::rectTransform() const {
    return AsRectTransform(transform());
}

// The search starts at the graphic's own object and passes over disabled canvases; null when no
// enabled one is found.
Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (c->isActiveAndEnabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

void Graphic::SetColor(Color value) {
    if (!(value == color_)) {
        color_ = value;
        SetVerticesDirty();
    }
}

// The tint is replaced at once and the duration is not used. Without useAlpha the tint keeps the
// alpha it had, so an earlier alpha fade survives a colour change.
void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
    SetVerticesDirty();
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    tint_.a = alpha;
    SetVerticesDirty();
}

// Mesh vertices carry color_ alone; the tint and the fading of the groups come in only here, so
// readers of the mesh must apply them separately.
Color Graphic::DisplayedColor() const {
    Color c = color_ * tint_;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

// Takes the point to be inside the rectangle already and asks only the filters, from this object
// upwards. One refusal is enough to miss.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    bool ignoreParentGroups = false;
    for (const Transform* t = transform(); t;) {
        bool continueUp = true;
        for (const auto& c : t->gameObject()->components()) {
            if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv && cv->overrideSorting) {
                // A canvas that sorts by itself ends the climb, but only after the remaining
                // filters on its own object have been asked.
                continueUp = false;
            }
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
            if (!filter) {
                continue;
            }
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                // Once a group that ignores its parents has been met, later groups no longer
                // count. Masks and other filters are still asked.
                if (!group->isActiveAndEnabled() || ignoreParentGroups) {
                    continue;
                }
                if (group->ignoreParentGroups()) {
                    // Set before the group's own check below, so the ignoring group still has its
                    // say.
                    ignoreParentGroups = true;
                }
            }
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) {
                return false;
            }
        }
        t = continueUp ? t->parent() : nullptr;
    }
    return true;
}

void Graphic::SetLayoutDirty() {
    if (isActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    }
}

void Graphic::SetVerticesDirty() {
    ++verticesDirtyCount_;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::Awake() {
    EnsureRect(*this);
}
void Graphic::OnEnable() {
    SetAllDirty();
}
void Graphic::OnDisable() {
    // Goes to the rebuilder directly, because SetLayoutDirty passes the mark on only while the
    // graphic is active and enabled.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Corners run bottom-left, top-left, top-right, bottom-right. The two triangles share the diagonal
// from corner 0 to corner 2, so each quad appends six vertices and the list stays a multiple of
// three.
void Graphic::AddQuad(std::vector<UIVertex>& triangles, Vector2 min, Vector2 max, Color32 color,
                      Vector2 uvMin, Vector2 uvMax) {
    UIVertex v[4];
    v[0].position = {min.x, min.y, 0};
    v[0].uv0 = {uvMin.x, uvMin.y};
    v[1].position = {min.x, max.y, 0};
    v[1].uv0 = {uvMin.x, uvMax.y};
    v[2].position = {max.x, max.y, 0};
    v[2].uv0 = {uvMax.x, uvMax.y};
    v[3].position = {max.x, min.y, 0};
    v[3].uv0 = {uvMax.x, uvMin.y};
    for (auto& x : v) {
        x.color = color;
    }
    for (int i : {0, 1, 2, 2, 3, 0}) {
        triangles.push_back(v[i]);
    }
}

void Graphic::OnPopulateMesh(std::vector<UIVertex>& triangles) const {
    // Without a RectTransform the rectangle is empty, and the quad still comes out, with no area.
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    AddQuad(triangles, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, ToColor32(color_));
}

std::vector<UIVertex> Graphic::GetMesh() const {
    std::vector<UIVertex> triangles;
    OnPopulateMesh(triangles);
    // Each effect receives what the one before it left, so the order of the components matters: an
    // effect that adds triangles before a gradient has them coloured too.
    for (BaseMeshEffect* effect : GetComponents<BaseMeshEffect>()) {
        if (effect->isActiveAndEnabled()) {
            effect->ModifyMesh(triangles);
        }
    }
    return triangles;
}

// --- Image ----------------------------------------------------------------------------------------

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    if (value != sprite_) {
        sprite_ = std::move(value);
        // Layout is marked as well as the mesh, since the minimum and preferred sizes are read
        // from the active sprite.
        SetAllDirty();
    }
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> value) {
    if (value != overrideSprite_) {
        overrideSprite_ = std::move(value);
        SetAllDirty();
    }
}

void Image::SetFillAmount(float value) {
    // Clamping comes before the comparison, so setting 1.5 on a full image changes nothing and
    // asks for no redraw.
    value = Mathf::Clamp01(value);
    if (value != fillAmount_) {
        fillAmount_ = value;
        SetVerticesDirty();
    }
}

bool Image::hasBorder() const {
    auto s = activeSprite();
    return s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0);
}

// Sprite pixels per canvas unit, used as a divisor for sizes. A sprite at 200 under a canvas with
// reference 100 gives 2, so 300 pixels become 150 units. Without a canvas the reference is 100; a
// reference of zero or less gives 1.
float Image::pixelsPerUnit() const {
    auto s = activeSprite();
    float spritePpu = s ? s->pixelsPerUnit : 100.0f;
    Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit : 100.0f;
    return reference > 0 ? spritePpu / reference : 1.0f;
}

void Image::SetNativeSize() {
    auto s = activeSprite();
    RectTransform* rect = rectTransform();
    if (!s || !rect) {
        return;
    }
    float ppu = pixelsPerUnit();
    // The anchors are brought together first, because a size delta is measured against the span
    // between them; with no span it is the size itself.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({s->rect.width / ppu, s->rect.height / ppu});
    SetAllDirty();
}

float Image::minWidth() const {
    auto s = activeSprite();
    if (!s || (type != Type::Sliced && type != Type::Tiled)) {
        return 0;
    }
    // The two borders are the least width at which neither is squeezed: 10 and 10 with a ratio of
    // 1 and a multiplier of 2 need 10. The multiplier scales borders only, not the natural size of
    // a simple image.
    return (s->border.x + s->border.z) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
}

float Image::minHeight() const {
    auto s = activeSprite();
    if (!s || (type != Type::Sliced && type != Type::Tiled)) {
        return 0;
    }
    return (s->border.y + s->border.w) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
}

float Image::preferredWidth() const {
    auto s = activeSprite();
    if (!s) {
        return 0;
    }
    // Sliced and tiled pictures can cover any size, so they ask for no more than their borders.
    if (type == Type::Sliced || type == Type::Tiled) {
        return minWidth();
    }
    return s->rect.width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    auto s = activeSprite();
    if (!s) {
        return 0;
    }
    if (type == Type::Sliced || type == Type::Tiled) {
        return minHeight();
    }
    return s->rect.height / pixelsPerUnit();
}

void Image::OnPopulateMesh(std::vector<UIVertex>& triangles) const {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    Vector2 min{r.xMin(), r.yMin()}, max{r.xMax(), r.yMax()};
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    // The texture range is cut by the same fraction as the quad, so the picture is cropped and not
    // squeezed. A 200 wide image starting at 0 and filled to 0.25 keeps 0..50 with u 0..0.25 from
    // the left, or 150..200 with u 0.75..1 from the right.
    if (type == Type::Filled && fillAmount_ < 1.0f) {
        // Linear fills cut the quad; radial fills are kept whole (no wedge geometry headless).
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * fillAmount_;
            if (fillOrigin == 1) {
                min.x = max.x - w;
                uvMin.x = 1 - fillAmount_;
            } else {
                max.x = min.x + w;
                uvMax.x = fillAmount_;
            }
        } else if (fillMethod == FillMethod::Vertical) {
            float h = r.height * fillAmount_;
            if (fillOrigin == 1) {
                min.y = max.y - h;
                uvMin.y = 1 - fillAmount_;
            } else {
                max.y = min.y + h;
                uvMax.y = fillAmount_;
            }
        }
        // Applies to radial fills too: at zero they add no triangles, while above zero they are
        // drawn whole.
        if (fillAmount_ <= 0) {
            return;
        }
    }
    AddQuad(triangles, min, max, ToColor32(color()), uvMin, uvMax);
}

// --- RawImage -------------------------------------------------------------------------------------

void RawImage::OnPopulateMesh(std::vector<UIVertex>& triangles) const {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    // The uvRect picks the part of the texture shown: x 0.5 with width 0.5 stretches the right
    // half over the whole rectangle.
    AddQuad(triangles, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, ToColor32(color()), {uvRect.x, uvRect.y},
            {uvRect.xMax(), uvRect.yMax()});
}

// --- masks ----------------------------------------------------------------------------------------

RectTransform* Mask::rectTransform() const {
    return AsRectTransform(transform());
}
Graphic* Mask::graphic() const {
    return GetComponent<Graphic>();
}
// Any graphic on the object will do; whether that graphic is itself enabled is not asked.
bool Mask::MaskEnabled() const {
    return isActiveAndEnabled() && graphic();
}
Rect Mask::VisibleWorldRect() const {
    return RectTransformUtility::WorldRect(rectTransform());
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) {
        // A disabled mask filters nothing, so it lets every point through.
        return true;
    }
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

RectTransform* RectMask2D::rectTransform() const {
    return AsRectTransform(transform());
}

Rect RectMask2D::canvasRect() const {
    RectTransform* rect = rectTransform();
    return rect ? Inset(rect->rect(), padding) : Rect{};
}

Rect RectMask2D::VisibleWorldRect() const {
    RectTransform* rect = rectTransform();
    if (!rect) {
        return {};
    }
    Rect local = canvasRect();
    Vector3 a = rect->TransformPoint({local.xMin(), local.yMin(), 0});
    Vector3 b = rect->TransformPoint({local.xMax(), local.yMax(), 0});
    // A negative scale swaps the corners; the minimum and the absolute difference keep the origin
    // at the low side and the size positive.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) {
        return true;
    }
    return ContainsWithPadding(rectTransform(), screenPoint, eventCamera, padding);
}

// --- drawing order --------------------------------------------------------------------------------

namespace {
// The clips a walk down the hierarchy carries (see DrawItem).
struct Clips {
    // Tells "no clip yet" apart from an empty clip, which hides everything.
    bool has = false;
    Rect all, scroll = DrawItem::UnboundedRect(), fixed = DrawItem::UnboundedRect();

    // Clips further to the screen rectangle r; along the axes given, what lies past r has been
    // scrolled away.
    void Add(const Rect& r, bool scrollsX = false, bool scrollsY = false) {
        // The first clip replaces the default empty rectangle; intersecting with that would leave
        // nothing visible.
        all = has ? Intersect(all, r) : r;
        has = true;
        const Rect unbounded = DrawItem::UnboundedRect();
        // Splits r by axis, leaving the other axis unbounded. For a view that scrolls only
        // vertically, the top and bottom edges go to scroll and the left and right edges to fixed;
        // for a plain mask all four go to fixed.
        const Rect alongScroll(scrollsX ? r.x : unbounded.x, scrollsY ? r.y : unbounded.y,
                               scrollsX ? r.width : unbounded.width, scrollsY ? r.height : unbounded.height);
        const Rect alongFixed(scrollsX ? unbounded.x : r.x, scrollsY ? unbounded.y : r.y,
                              scrollsX ? unbounded.width : r.width, scrollsY ? unbounded.height : r.height);
        scroll = Intersect(scroll, alongScroll);
        fixed = Intersect(fixed, alongFixed);
    }
};

// A scroll view's viewport, met on the way down from the scroll view.
struct Viewport {
    const Transform* view;
    bool scrollsX, scrollsY;
};

// Whether the scroll view's content is longer than its viewport along the axis, and so scrolls.
bool ScrollsAlong(const ScrollRect& scroll, int axis) {
    const RectTransform* content = scroll.content();
    const RectTransform* view = scroll.viewRect();
    if (!(axis == 0 ? scroll.horizontal : scroll.vertical) || !content || !view) {
        return false;
    }
    // Both lengths are scaled to world size, so content and viewport with different scales can be
    // compared.
    const Vector3 scale = content->lossyScale(), viewScale = view->lossyScale();
    const float length =
        axis == 0 ? content->rect().width * std::fabs(scale.x) : content->rect().height * std::fabs(scale.y);
    const float viewLength = axis == 0 ? view->rect().width * std::fabs(viewScale.x)
                                       : view->rect().height * std::fabs(viewScale.y);
    // The half unit of slack keeps rounding from counting as scrolling: content of 400.3 in a view
    // of 400 does not scroll, 401 does.
    return length > viewLength + 0.5f;
}

// Padding is taken off in local space before the corners are projected, so it scales with the mask
// on screen.
Rect ScreenRectOfMask(const RectMask2D& rm, const Camera* camera) {
    RectTransform* rect = rm.rectTransform();
    Rect local = rm.canvasRect();
    Vector2 a = RectTransformUtility::WorldToScreenPoint(
        camera, rect->TransformPoint({local.xMin(), local.yMin(), 0}));
    Vector2 b = RectTransformUtility::WorldToScreenPoint(
        camera, rect->TransformPoint({local.xMax(), local.yMax(), 0}));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Sorting order, alpha and clips are passed by value, so a change made for one subtree cannot
// reach its siblings. The viewport list is shared by the whole walk and has to be cut back by
// hand.
struct Walk {
    const Camera* camera;
    std::vector<DrawItem>& out;
    std::vector<Viewport> viewports = {};

    void Visit(const Transform* t, Canvas* canvas, int sortingOrder, float alpha, Clips clips, bool isRoot) {
        const GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) {
            return;
        }
        for (Canvas* c : go->GetComponents<Canvas>()) {
            if (c->isActiveAndEnabled()) {
                // The root's order came in from the caller and holds whatever its overrideSorting
                // says. A nested canvas without the flag becomes the item's canvas but keeps the
                // inherited order.
                if (!isRoot && c->overrideSorting) {
                    sortingOrder = c->sortingOrder;
                }
                canvas = c;
                break;
            }
        }
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (g->isActiveAndEnabled()) {
                // A group that ignores its parents restarts the product: 0.8 below a 0.5 group
                // gives 0.8, where a normal group gives 0.4.
                alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
            }
        }
        const std::size_t viewportsBefore = viewports.size();
        // Graphics are recorded before this object's own mask is added below, so a mask's graphic
        // is clipped by the masks above it and not by itself.
        for (const auto& c : go->components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled()) {
                DrawItem item;
                item.graphic = graphic;
                item.canvas = canvas;
                item.sortingOrder = sortingOrder;
                item.groupAlpha = alpha;
                item.hasClip = clips.has;
                item.clip = clips.all;
                item.scrollClip = clips.scroll;
                item.fixedClip = clips.fixed;
                if (const Mask* m = go->GetComponent<Mask>();
                    m && m->isActiveAndEnabled() && !m->showMaskGraphic) {
                    // The hidden graphic stays in the list and takes up a depth; only the flag
                    // tells readers to leave it out.
                    item.drawn = false;
                }
                out.push_back(item);
            } else if (auto* scroll = dynamic_cast<const ScrollRect*>(c.get());
                       scroll && scroll->isActiveAndEnabled()) {
                if (const RectTransform* view = scroll->viewRect()) {
                    // Noted before the viewport search below, so a scroll view that is its own
                    // viewport is found on this same visit.
                    viewports.push_back({view, ScrollsAlong(*scroll, 0), ScrollsAlong(*scroll, 1)});
                }
            }
        }
        // Children of a mask are clipped to it, and what a scroll view's viewport holds to the
        // viewport; along the axes the scroll view scrolls, what its edges cut has been scrolled
        // away (a mask on the viewport clips as the viewport does).
        bool isViewport = false, scrollsX = false, scrollsY = false;
        for (const Viewport& v : viewports) {
            if (v.view == t) {
                isViewport = true;
                // Several scroll views can name the same viewport; an axis counts as scrolling if
                // any of them scrolls it.
                scrollsX = scrollsX || v.scrollsX;
                scrollsY = scrollsY || v.scrollsY;
            }
        }
        bool masked = false;
        if (const Mask* mask = go->GetComponent<Mask>(); mask && mask->MaskEnabled()) {
            masked = true;
            clips.Add(RectTransformUtility::ScreenRect(mask->rectTransform(), camera), scrollsX, scrollsY);
        }
        if (const RectMask2D* rm = go->GetComponent<RectMask2D>(); rm && rm->isActiveAndEnabled()) {
            masked = true;
            clips.Add(ScreenRectOfMask(*rm, camera), scrollsX, scrollsY);
        }
        if (isViewport && !masked) {
            if (auto* rect = dynamic_cast<const RectTransform*>(t)) {
                clips.Add(RectTransformUtility::ScreenRect(rect, camera), scrollsX, scrollsY);
            }
        }
        for (const Transform* child : t->children()) {
            Visit(child, canvas, sortingOrder, alpha, clips, false);
        }
        // Drops the viewports noted on this object, which matter only while its subtree is walked.
        viewports.resize(viewportsBefore);
    }
};
} // namespace

Rect VisibleScreenRect(const RectTransform* rect, const Camera* camera) {
    Rect r = Intersect(RectTransformUtility::ScreenRect(rect, camera),
                       Rect(0, 0, float(Screen::width()), float(Screen::height())));
    // Starts at the parent, so a mask on the rectangle's own object does not clip it, in line with
    // the walk above.
    for (const Transform* up = rect->parent(); up; up = up->parent()) {
        const GameObject* holder = up->gameObject();
        if (const Mask* m = holder->GetComponent<Mask>(); m && m->MaskEnabled()) {
            r = Intersect(r, RectTransformUtility::ScreenRect(m->rectTransform(), camera));
        }
        if (const RectMask2D* m = holder->GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) {
            r = Intersect(r, ScreenRectOfMask(*m, camera));
        }
        for (const ScrollRect* scroll : holder->GetComponents<ScrollRect>()) {
            const RectTransform* view = scroll->isActiveAndEnabled() ? scroll->viewRect() : nullptr;
            // Only what lies inside the viewport is cut by it; a scrollbar under the scroll view
            // but beside the viewport stays whole.
            if (view && view != rect && rect->IsChildOf(view)) {
                r = Intersect(r, RectTransformUtility::ScreenRect(view, camera));
            }
        }
    }
    return r;
}

std::vector<DrawItem> CollectGraphics(const Canvas* rootCanvas) {
    std::vector<DrawItem> items;
    if (!rootCanvas || !rootCanvas->isActiveAndEnabled()) {
        return items;
    }
    // Groups above the canvas still fade it.
    float alpha = 1.0f;
    if (const Transform* parent = rootCanvas->transform()->parent()) {
        // Read from the parent, because Visit multiplies in the groups on the canvas object
        // itself; starting at the canvas would count them twice.
        alpha = CanvasGroup::EffectiveAlpha(parent->gameObject());
    }
    Walk walk{rootCanvas->EventCamera(), items};
    walk.Visit(rootCanvas->transform(), const_cast<Canvas*>(rootCanvas), rootCanvas->sortingOrder, alpha,
               Clips{}, true);
    // Stability keeps the walk's order among equal sorting orders: A with 0, B with 5 and C with 0
    // become A, C, B.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Numbered after the sort, so depth is the final place in the drawing order and not the
        // order of the walk.
        items[i].depth = int(i);
    }
    return items;
}

} // namespace Engine

namespace Engine {

Material* Graphic::GetMaterialCopy() {
    // The name in material is read only when the copy is made; changing it later leaves an
    // existing copy as it is. The graphic owns the copy, so the returned pointer must not be
    // deleted or kept beyond the graphic's life.
    if (!materialCopy_) {
        const std::shared_ptr<Material> shared = Material::Shared(material.empty() ? "Default UI Material" : material);
        materialCopy_ = std::make_shared<Material>(*shared);
        materialCopy_->name = shared->name + " (Instance)";
    }
    return materialCopy_.get();
}

} // namespace Engine
