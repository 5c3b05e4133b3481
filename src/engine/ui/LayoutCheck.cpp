#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine::LayoutCheck {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool Empty(const Rect& r) {
    return r.width <= 0 || r.height <= 0;
}

Rect ScreenBounds() {
    return Rect(0, 0, float(Screen::width()), float(Screen::height()));
}

bool IsUnder(const GameObject* object, const GameObject* root) {
    return object && root && object->transform()->IsChildOf(root->transform());
}

// A graphic as this run draws it: its colour with the groups' fade.
float ShownAlpha(const DrawItem& item) {
    const Color c = item.graphic->color() * item.graphic->tintColor();
    return item.drawn ? c.a * item.groupAlpha : 0.0f;
}

Rect ShownRect(const DrawItem& item, const Rect& screenRect) {
    Rect r = Intersect(screenRect, ScreenBounds());
    return item.hasClip ? Intersect(r, item.clip) : r;
}

struct Control {
    GameObject* object = nullptr;
    Rect rect;         // on screen, within its masks
    std::string label; // its first text, else its name
};

// What the controls are: the kinds a player taps, drags or types into. A scroll bar belongs to its
// scroll view.
bool IsControl(const Behaviour& b) {
    if (dynamic_cast<const Scrollbar*>(&b)) {
        return false;
    }
    return dynamic_cast<const Selectable*>(&b) || dynamic_cast<const ScrollRect*>(&b);
}

const Behaviour* ControlOn(const GameObject* go) {
    for (const auto& c : go->components()) {
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && b->isActiveAndEnabled() && IsControl(*b)) {
            return b;
        }
    }
    return nullptr;
}

// Whether a tap at the point can reach the control.
bool ReachableAt(const GameObject* control, Vector2 point) {
    EventSystem* events = EventSystem::current();
    if (!events) {
        return true;
    }
    PointerEventData data(events);
    data.position = point;
    std::vector<RaycastResult> hits;
    events->RaycastAll(data, hits);
    for (const RaycastResult& hit : hits) {
        const GameObject* go = hit.gameObject.Get();
        if (!go) {
            continue;
        }
        // The first graphic the tap meets decides: the control's own (or one it lies on) reaches it;
        // anything else, another control too, takes the tap there.
        return IsUnder(go, control) || IsUnder(control, go);
    }
    return true; // nothing there catches taps: nothing covers the control either
}

// A control over the whole screen (a "tap anywhere" area) is a backdrop: it blocks what lies under
// it but stands over one another with nothing.
bool Backdrop(const Rect& r) {
    const Rect screen = ScreenBounds();
    return r.width >= screen.width - kOverlapSlack && r.height >= screen.height - kOverlapSlack;
}

bool Reachable(const GameObject* control, const Rect& r) {
    const std::array<Vector2, 5> points = {
        r.center(), Vector2{r.x + r.width * 0.25f, r.y + r.height * 0.25f},
        Vector2{r.x + r.width * 0.75f, r.y + r.height * 0.25f}, Vector2{r.x + r.width * 0.25f, r.y + r.height * 0.75f},
        Vector2{r.x + r.width * 0.75f, r.y + r.height * 0.75f}};
    return std::any_of(points.begin(), points.end(), [&](Vector2 p) { return ReachableAt(control, p); });
}

// The screen rectangle the glyphs of the label's display lines cover; empty when it shows none.
Rect GlyphScreenRect(const TextLabel& label, const Camera* camera) {
    const RectTransform* rect = label.rectTransform();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    label.VisitDisplayGlyphs([&](int, std::string_view glyph, Vector2 min, Vector2 max) {
        if (glyph == " " || glyph == "\t") {
            return;
        }
        for (const Vector2 corner : {min, max, Vector2{min.x, max.y}, Vector2{max.x, min.y}}) {
            const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint({corner.x, corner.y, 0}));
            if (!any) {
                x0 = x1 = s.x;
                y0 = y1 = s.y;
                any = true;
            }
            x0 = std::min(x0, s.x);
            x1 = std::max(x1, s.x);
            y0 = std::min(y0, s.y);
            y1 = std::max(y1, s.y);
        }
    });
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect{};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - kOverlapSlack && inner.xMax() <= outer.xMax() + kOverlapSlack &&
           inner.yMin() >= outer.yMin() - kOverlapSlack && inner.yMax() <= outer.yMax() + kOverlapSlack;
}

bool Wraps(const TextLabel& label) {
    if (auto* text = dynamic_cast<const Text*>(&label)) {
        return text->horizontalOverflow() == HorizontalWrapMode::Wrap;
    }
    if (auto* rich = dynamic_cast<const RichLabel*>(&label)) {
        return rich->enableWordWrapping;
    }
    return false;
}

int Count(std::string_view text, std::string_view part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Whether the label's text does not fit it as laid out: lines left out or marked, a word broken
// for want of room, or glyphs standing out of its rectangle, the screen or its masks.
bool LabelCut(const TextLabel& label, const DrawItem& item, const Camera* camera) {
    const std::string visible = label.VisibleText();
    const float size = label.RenderedFontSize();
    const Rect local = label.rectTransform()->rect();
    const bool wraps = Wraps(label);
    const std::vector<std::string> all = TextMetrics::Layout(visible, size, wraps ? local.width : 0);
    const std::vector<std::string> shown = label.DisplayLines();
    if (shown.size() < all.size()) {
        return true;
    }
    std::string joined;
    for (const std::string& line : shown) {
        joined += line;
    }
    if (Count(joined, "\u2026") > Count(visible, "\u2026")) {
        return true;
    }
    if (wraps && size > 0) {
        const int lineGlyphs =
            std::max(1, int(std::floor(local.width / TextMetrics::Advance(size) + 1e-4f)));
        std::size_t start = 0;
        while (start <= visible.size()) {
            const std::size_t end = visible.find_first_of(" \n", start);
            const std::string_view word =
                std::string_view(visible).substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (TextMetrics::GlyphCount(word) > lineGlyphs) {
                return true;
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    // What a scroll view has scrolled out of its viewport is out of view, not cut: only the part
    // still in view must lie inside the label's rectangle, the screen and its masks.
    const Rect glyphs = Intersect(GlyphScreenRect(label, camera), item.scrollClip);
    if (Empty(glyphs)) {
        return false;
    }
    const Rect bounds =
        Intersect(Intersect(RectTransformUtility::ScreenRect(label.rectTransform(), camera), ScreenBounds()),
                  item.fixedClip);
    return !Inside(glyphs, bounds);
}

// How opaque a graphic is drawn: an image's picture counts with the colour it stands in with.
float CoverAlpha(const DrawItem& item) {
    float alpha = ShownAlpha(item);
    if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
        if (const auto sprite = image->activeSprite()) {
            alpha *= sprite->color.a;
        }
    }
    return alpha;
}

// The screen area a picture or panel paints, within the screen and its masks; empty for a label
// or a graphic drawn fainter than kOpaque.
Rect PaintedRect(const DrawItem& item, const Camera* camera) {
    const Graphic* g = item.graphic;
    if (dynamic_cast<const TextLabel*>(g) || CoverAlpha(item) < kOpaque) {
        return {};
    }
    const RectTransform* rect = g->rectTransform();
    Rect local = rect->rect();
    if (auto* image = dynamic_cast<const Image*>(g); image && image->type == Image::Type::Filled) {
        const float f = image->fillAmount();
        if (image->fillMethod == Image::FillMethod::Horizontal) {
            local = Rect(image->fillOrigin == 1 ? local.xMax() - local.width * f : local.x, local.y, local.width * f,
                         local.height);
        } else if (image->fillMethod == Image::FillMethod::Vertical) {
            local = Rect(local.x, image->fillOrigin == 1 ? local.yMax() - local.height * f : local.y, local.width,
                         local.height * f);
        } else if (f < 1.0f) {
            return {}; // a wedge: too uneven to say what it covers
        }
    }
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Vector2 corner : {Vector2{local.xMin(), local.yMin()}, Vector2{local.xMax(), local.yMax()},
                                 Vector2{local.xMin(), local.yMax()}, Vector2{local.xMax(), local.yMin()}}) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint({corner.x, corner.y, 0}));
        x0 = any ? std::min(x0, s.x) : s.x;
        x1 = any ? std::max(x1, s.x) : s.x;
        y0 = any ? std::min(y0, s.y) : s.y;
        y1 = any ? std::max(y1, s.y) : s.y;
        any = true;
    }
    return ShownRect(item, Rect(x0, y0, x1 - x0, y1 - y0));
}

// Whether pictures or panels drawn after the label (not the label's own background nor a part of
// it) hide some of its text and leave some showing: a text wholly hidden is not shown at all, as a
// control wholly under another is not. A label under a screen-wide graphic lies under a modal and
// is left alone, as the controls there are.
bool LabelCovered(std::size_t at, const std::vector<DrawItem>& items, const std::vector<const Camera*>& cameras) {
    const DrawItem& item = items[at];
    const auto* label = static_cast<const TextLabel*>(item.graphic);
    Rect glyphs = Intersect(GlyphScreenRect(*label, cameras[at]), ScreenBounds());
    if (item.hasClip) {
        glyphs = Intersect(glyphs, item.clip);
    }
    if (Empty(glyphs)) {
        return false;
    }
    const GameObject* own = label->gameObject();
    std::vector<Rect> covers;
    for (std::size_t i = at + 1; i < items.size(); ++i) {
        const DrawItem& over = items[i];
        if (dynamic_cast<const TextLabel*>(over.graphic)) {
            continue;
        }
        const bool painted = ShownAlpha(over) > 0.001f;
        const Rect screen = RectTransformUtility::ScreenRect(over.graphic->rectTransform(), cameras[i]);
        // A modal's blocker may be clear: it still takes the taps, and the label lies under it.
        if ((painted || over.graphic->raycastTarget) && Backdrop(ShownRect(over, screen))) {
            return false;
        }
        if (!painted) {
            continue;
        }
        const GameObject* go = over.graphic->gameObject();
        if (IsUnder(go, own) || IsUnder(own, go)) {
            continue;
        }
        if (const Rect painted = PaintedRect(over, cameras[i]); Overlapping(glyphs, painted)) {
            covers.push_back(painted);
        }
    }
    if (covers.empty()) {
        return false;
    }
    // The text's area on a grid of points: some hidden and some showing is a cut text.
    constexpr int kColumns = 8, kRows = 4;
    bool hidden = false, showing = false;
    for (int cx = 0; cx < kColumns; ++cx) {
        for (int cy = 0; cy < kRows; ++cy) {
            const Vector2 p{glyphs.x + glyphs.width * (cx + 0.5f) / kColumns,
                            glyphs.y + glyphs.height * (cy + 0.5f) / kRows};
            const bool under = std::any_of(covers.begin(), covers.end(), [&](const Rect& r) {
                return p.x > r.xMin() && p.x < r.xMax() && p.y > r.yMin() && p.y < r.yMax();
            });
            (under ? hidden : showing) = true;
        }
    }
    return hidden && showing;
}

// Whether the label's text runs out of the card or frame it is drawn on: the nearest of its
// ancestors that paints itself opaque (its own background, a card, a popup's frame).
bool LabelOutOfItsPanel(const DrawItem& item, const Camera* camera) {
    const auto* label = static_cast<const TextLabel*>(item.graphic);
    Rect glyphs = Intersect(GlyphScreenRect(*label, camera), ScreenBounds());
    if (item.hasClip) {
        glyphs = Intersect(glyphs, item.clip);
    }
    if (Empty(glyphs)) {
        return false;
    }
    for (const Transform* up = label->transform()->parent(); up; up = up->parent()) {
        const Image* panel = up->gameObject()->GetComponent<Image>();
        if (!panel || !panel->isActiveAndEnabled()) {
            continue;
        }
        float alpha = (panel->color() * panel->tintColor()).a;
        if (const auto sprite = panel->activeSprite()) {
            alpha *= sprite->color.a;
        }
        if (alpha < kOpaque) {
            continue;
        }
        const Rect r = RectTransformUtility::ScreenRect(panel->rectTransform(), camera);
        if (Backdrop(Intersect(r, ScreenBounds()))) {
            return false; // a screen's own background holds whatever is on the screen
        }
        // Wholly beside it is a place of its own (a caption under its card); partly out is cut.
        return Overlapping(glyphs, r) && !Inside(glyphs, r);
    }
    return false;
}

std::string FirstText(const GameObject* control, const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        if (auto* label = dynamic_cast<const TextLabel*>(item.graphic);
            label && ShownAlpha(item) > 0.001f && IsUnder(label->gameObject(), control)) {
            if (std::string text = label->VisibleText(); !text.empty()) {
                return text;
            }
        }
    }
    return control->name;
}

// An image with no picture at all draws a plain rectangle in its colour: white, and the size of
// art rather than of a rule or a thin marker, it is a slot whose picture never came.
bool BlankArt(const Rect& shown) {
    constexpr float kLeast = 8.0f;
    return shown.width >= kLeast && shown.height >= kLeast;
}

// The object's names from its root down, "/" between them.
std::string ObjectPath(const Transform* transform) {
    std::string path;
    for (const Transform* t = transform; t; t = t->parent()) {
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    }
    return path;
}

} // namespace

bool Overlapping(const Rect& a, const Rect& b) {
    const Rect shared = Intersect(a, b);
    return shared.width > kOverlapSlack && shared.height > kOverlapSlack;
}

Report Check(const std::vector<const Canvas*>& roots) {
    Report report;
    std::vector<DrawItem> items;
    std::vector<const Camera*> cameras;
    for (const Canvas* root : roots) {
        for (const DrawItem& item : CollectGraphics(root)) {
            items.push_back(item);
            cameras.push_back(root->EventCamera());
        }
    }
    std::vector<Control> controls;
    std::set<const GameObject*> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const Camera* camera = cameras[i];
        const bool shown = ShownAlpha(item) > 0.001f;
        Graphic* g = item.graphic;
        const Rect screen = RectTransformUtility::ScreenRect(g->rectTransform(), camera);
        const Rect visible = shown ? ShownRect(item, screen) : Rect();
        if (shown && !Empty(visible)) {
            if (auto* label = dynamic_cast<const TextLabel*>(g)) {
                if (!label->VisibleText().empty() &&
                    (LabelCut(*label, item, camera) || LabelCovered(i, items, cameras) ||
                     LabelOutOfItsPanel(item, camera))) {
                    report.cut.push_back(label->VisibleText());
                }
            } else if (auto* image = dynamic_cast<const Image*>(g)) {
                const auto sprite = image->activeSprite();
                const Color c = g->color() * g->tintColor() * MeanGradientColor(*g);
                const bool white = c.r >= 0.9f && c.g >= 0.9f && c.b >= 0.9f;
                if (sprite && !sprite->colorGiven && white) {
                    ++report.white;
                    report.whiteNames.push_back(g->gameObject()->name);
                } else if (!sprite && white && BlankArt(visible)) {
                    report.blank.push_back(ObjectPath(g->transform()));
                }
            }
        }
        // A control shows through what is drawn under it.
        if (!shown) {
            continue;
        }
        for (const Transform* t = g->transform(); t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (!ControlOn(go)) {
                continue;
            }
            if (!seen.insert(go).second) {
                continue;
            }
            auto* rect = dynamic_cast<const RectTransform*>(go->transform());
            if (!rect) {
                continue;
            }
            // Its own masks and scroll views clip it (the item's clip is that of its graphic, which
            // may lie deeper).
            const Rect r = VisibleScreenRect(rect, camera);
            if (Empty(r) || !Reachable(go, r)) {
                continue;
            }
            controls.push_back({go, r, {}});
        }
    }
    report.controls = int(controls.size());
    for (Control& c : controls) {
        c.label = FirstText(c.object, items);
    }
    for (std::size_t a = 0; a < controls.size(); ++a) {
        for (std::size_t b = a + 1; b < controls.size(); ++b) {
            const GameObject* x = controls[a].object;
            const GameObject* y = controls[b].object;
            if (IsUnder(x, y) || IsUnder(y, x) || Backdrop(controls[a].rect) || Backdrop(controls[b].rect) ||
                !Overlapping(controls[a].rect, controls[b].rect)) {
                continue;
            }
            report.overlaps.emplace_back(controls[a].label, controls[b].label);
        }
    }
    return report;
}

Report CheckScreen() {
    Canvas::ForceUpdateCanvases();
    return Check(ScreenCapture::RootCanvasesInDrawingOrder());
}

} // namespace Engine::LayoutCheck
