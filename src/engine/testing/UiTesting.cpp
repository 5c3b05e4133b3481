/*
 * Finds widgets by the text they show and plays touches on them. A tap goes from label to widget,
 * to the centre of the widget's visible rectangle, to a raycast that tells what lies on top there,
 * and only then to a finger put down and lifted with engine frames stepped in between. The lookups
 * bring canvases and layouts up to date first, so they measure the UI as it stands now. Stepping
 * runs the whole engine, so a widget found before a tap may be gone after it.
 */
#include "engine/testing/UiTesting.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiState.h"

namespace Engine::Testing {

namespace {
constexpr int kTapFinger = 0;

// Rectangles that do not meet give a zero size, not a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect ScreenBounds() {
    return Rect(0, 0, float(Screen::width()), float(Screen::height()));
}

// The search starts at the object itself and passes over disabled canvases to one further up.
Canvas* CanvasOf(const GameObject* object) {
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (c->isActiveAndEnabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

// Lets a hit on a button's label count as a hit on the button; false when either side is null.
bool IsUnder(const GameObject* hit, const GameObject* object) {
    return hit && object && hit->transform()->IsChildOf(object->transform());
}

void StepFrame(float frameSeconds) {
    Runtime::Get().Step(frameSeconds);
}

// The label searches and VisibleTexts all go through here, so they agree on what counts as visible
// and in which order.
template <class F> void ForEachVisibleLabel(F&& visit) {
    Canvas::ForceUpdateCanvases();
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::EnabledCanvases()) {
        if (c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    // EnabledCanvases lists canvases in the order they were enabled, so the roots are put in
    // hierarchy order, as Canvas::renderOrder does.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return detail::HierarchyBefore(a->gameObject(), b->gameObject());
    });
    for (Canvas* root : roots) {
        const Camera* camera = root->EventCamera();
        for (const DrawItem& item : CollectGraphics(root)) {
            auto* label = dynamic_cast<TextLabel*>(item.graphic);
            if (!label || !item.drawn) {
                continue;
            }
            Color c = label->color() * label->tintColor();
            // The label's own colour, its tint and the groups above it multiply: 0.5 under a group
            // alpha of 0.001 gives 0.0005 and counts as faded out.
            if (c.a * item.groupAlpha <= 0.001f) {
                continue;
            }
            Rect r =
                Intersect(RectTransformUtility::ScreenRect(label->rectTransform(), camera), ScreenBounds());
            if (item.hasClip) {
                r = Intersect(r, item.clip);
            }
            if (r.width <= 0 || r.height <= 0) {
                continue;
            }
            std::string text = label->VisibleText();
            if (!text.empty()) {
                visit(*label, text);
            }
        }
    }
}
} // namespace

EventSystem* EnsureEventSystem() {
    // An event system that is already current is returned as it is; no input module is added to
    // it.
    if (EventSystem* es = EventSystem::current()) {
        return es;
    }
    GameObject* go = GameObject::Create("EventSystem");
    auto* es = go->AddComponent<EventSystem>();
    go->AddComponent<StandaloneInputModule>();
    return es;
}

std::optional<Vector2> ScreenPointOf(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) {
        return std::nullopt;
    }
    auto* rect = dynamic_cast<const RectTransform*>(object->transform());
    Canvas* canvas = CanvasOf(object);
    if (!rect || !canvas) {
        return std::nullopt;
    }
    // Without this, an object made or moved in this frame would be measured before its layout has
    // run.
    Canvas::ForceUpdateCanvases();
    Rect r = Engine::VisibleScreenRect(rect, canvas->EventCamera());
    if (r.width <= 0 || r.height <= 0) {
        return std::nullopt;
    }
    // The centre is that of the visible part: a button spanning x 0 to 100, masked to 0 to 50, is
    // tapped at 25.
    return r.center();
}

GameObject* ObjectAt(Vector2 screenPoint) {
    EventSystem* es = EventSystem::current();
    if (!es) {
        return nullptr;
    }
    Canvas::ForceUpdateCanvases();
    PointerEventData data(es);
    data.position = screenPoint;
    std::vector<RaycastResult> results;
    es->RaycastAll(data, results);
    // The first result that still has its object wins, so the order RaycastAll gives decides what
    // is on top.
    for (const auto& r : results) {
        if (r.gameObject) {
            return r.gameObject.Get();
        }
    }
    return nullptr;
}

// The first step runs a frame with the finger down, the second gives the release a frame of its
// own before the caller looks at the outcome.
void TapAt(Vector2 screenPoint, float frameSeconds) {
    Input::BeginTouch(kTapFinger, screenPoint);
    StepFrame(frameSeconds);
    Input::EndTouch(kTapFinger);
    StepFrame(frameSeconds);
}

bool Tap(const GameObject* object, float frameSeconds) {
    if (!EventSystem::current()) {
        Debug::LogError("Tap: there is no event system to deliver the tap");
        return false;
    }
    auto point = ScreenPointOf(object);
    if (!point) {
        Debug::LogWarning("Tap: " + (object ? object->name : std::string("(none)")) + " is not on screen");
        return false;
    }
    // A null object has no screen point, so from here on object is known to be set.
    GameObject* hit = ObjectAt(*point);
    if (!IsUnder(hit, object)) {
        Debug::LogWarning("Tap: a tap on " + object->name + " would hit " +
                          (hit ? hit->name : std::string("nothing")));
        return false;
    }
    TapAt(*point, frameSeconds);
    return true;
}

Button* FindButtonByLabel(std::string_view text) {
    Button* found = nullptr;
    ForEachVisibleLabel([&](TextLabel& label, const std::string& visible) {
        // The walk cannot be stopped early, so labels after the first match are passed over here.
        if (found || visible != text) {
            return;
        }
        // If the button found above this label is disabled, the search goes on with the next
        // label, not further up the parents.
        if (auto* button = label.GetComponentInParent<Button>(); button && button->isActiveAndEnabled()) {
            found = button;
        }
    });
    return found;
}

std::vector<Selectable*> FindTappablesByLabel(std::string_view text) {
    std::vector<Selectable*> found;
    ForEachVisibleLabel([&](TextLabel& label, const std::string& visible) {
        if (visible != text) {
            return;
        }
        for (Transform* t = label.transform(); t; t = t->parent()) {
            // A Button takes precedence over a Toggle on the same object. A disabled widget does
            // not end the climb, so an enabled one further up can still be found.
            Selectable* widget = t->gameObject()->GetComponent<Button>();
            if (!widget) {
                widget = t->gameObject()->GetComponent<Toggle>();
            }
            if (widget && widget->isActiveAndEnabled()) {
                // A widget with two labels of the same text is listed once.
                if (std::find(found.begin(), found.end(), widget) == found.end()) {
                    found.push_back(widget);
                }
                break;
            }
        }
    });
    return found;
}

Selectable* FindTappableByLabel(std::string_view text) {
    const std::vector<Selectable*> found = FindTappablesByLabel(text);
    // The front one is drawn first, so with equal labels a widget under a popup is chosen before
    // the popup's own.
    return found.empty() ? nullptr : found.front();
}

bool TapButton(std::string_view label, float frameSeconds) {
    Button* button = FindButtonByLabel(label);
    if (!button) {
        Debug::LogWarning("TapButton: no button labelled \"" + std::string(label) + "\" is on screen");
        return false;
    }
    // A visible label does not mean the button can be reached; Tap still checks what covers it.
    return Tap(button->gameObject(), frameSeconds);
}

void Drag(Vector2 from, Vector2 to, int frames, float frameSeconds) {
    // Zero or negative counts become one move, which also keeps the division below from dividing
    // by zero.
    frames = std::max(1, frames);
    Input::BeginTouch(kTapFinger, from);
    StepFrame(frameSeconds);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames t runs 0.25, 0.5, 0.75, 1, so the last move ends at the target. Press and
        // release add a frame each, 6 in all.
        float t = float(i) / float(frames);
        Input::MoveTouch(kTapFinger, from + (to - from) * t);
        StepFrame(frameSeconds);
    }
    Input::EndTouch(kTapFinger);
    StepFrame(frameSeconds);
}

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> out;
    ForEachVisibleLabel([&](TextLabel&, const std::string& text) { out.push_back(text); });
    return out;
}

} // namespace Engine::Testing
