/*
 * Fits root canvases to the screen or their camera, and answers questions that depend on where a
 * canvas or group sits in the hierarchy. Enabled canvases register in a UiState bound to the
 * runtime. Once a frame, or at once through ForceUpdateCanvases, a root's scaler sets the scale
 * factor, the root's rectangle is sized and placed from it, and pending layouts rebuild after
 * that. Version counters tell when the list of roots must be found again. Group alpha and
 * interaction are not cached here: they are worked out by walking up the parents when asked.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiState.h"

namespace Engine {

// --- the runtime-bound UI state -------------------------------------------------------------------

namespace detail {

// Drives each root canvas whose screen, scaler, camera or rectangle changed since the last drive;
// with force, every root canvas.
void DriveRootCanvases(UiState& state, bool force);

// The slot holds the state weakly and the render stage's subscription owns it, so the state ends
// with that subscription and a later call makes a new one for the runtime then current. Without a
// state or a runtime the result is null, which callers must handle.
UiState* UiState::Get() {
    static std::weak_ptr<UiState> slot;
    if (auto s = slot.lock()) {
        return s.get();
    }
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    auto state = std::make_shared<UiState>();
    slot = state;
    // Once per frame, after LateUpdate: canvases follow the screen, then dirty layouts rebuild.
    runtime->renderStage().Subscribe([keep = state] {
        DriveRootCanvases(*keep, false);
        LayoutRebuilder::RebuildPending();
    });
    return state.get();
}

namespace {
// Sibling indices from the scene root down, with the scene's position first.
std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    const Transform* t = go->transform();
    for (; t; t = t->parent()) {
        path.push_back(t->GetSiblingIndex());
    }
    int sceneIndex = 0;
    if (Runtime* rt = Runtime::Current(); rt && go->scene()) {
        sceneIndex = SceneManager::sceneCount(); // the persistent scene comes last
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            if (SceneManager::GetSceneAt(i) == go->scene()) {
                sceneIndex = i;
            }
        }
    }
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

// Paths compare number by number. The second child of the fourth root in the first scene has path
// {0, 3, 1}; its parent {0, 3} is a prefix of that and so comes before it.
bool HierarchyBefore(const GameObject* a, const GameObject* b) {
    return HierarchyPath(a) < HierarchyPath(b);
}

} // namespace detail

namespace {
// Starts above the canvas's own object and skips disabled canvases, so a canvas nested under a
// disabled one counts as a root.
Canvas* ParentCanvas(const Canvas* canvas) {
    for (Transform* t = canvas->transform()->parent(); t; t = t->parent()) {
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (c->isActiveAndEnabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

void EnsureRect(Component& c) {
    if (!dynamic_cast<RectTransform*>(c.transform())) {
        c.gameObject()->AddComponent<RectTransform>();
    }
}
} // namespace

// --- Canvas ---------------------------------------------------------------------------------------

RectTransform* Canvas::rectTransform() const {
    return AsRectTransform(transform());
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdateRootRect();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_.Reset(camera);
    UpdateRootRect();
}

void Canvas::SetScaleFactor(float value) {
    // UpdateRootRect divides by the factor, so zero and negative values are ignored and the old
    // factor stays.
    if (value <= 0) {
        return;
    }
    scaleFactor_ = value;
    UpdateRootRect();
}

void Canvas::SetPlaneDistance(float value) {
    planeDistance_ = value;
    UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) {
        c = p;
    }
    return const_cast<Canvas*>(c);
}

// A nested canvas without an override takes the order in effect above it: its own 5 under a root
// with 2 gives 2.
int Canvas::SortingOrderInEffect() const {
    if (overrideSorting) {
        return sortingOrder;
    }
    Canvas* parent = ParentCanvas(this);
    return parent ? parent->SortingOrderInEffect() : sortingOrder;
}

// The position of this canvas's root among the enabled roots, so canvases under one root share a
// number. sortingOrder plays no part in it. A root that is not enabled is not in the list and
// gives 0. The list is built and sorted anew on each call.
int Canvas::renderOrder() const {
    const Canvas* root = rootCanvas();
    std::vector<const Canvas*> roots;
    for (Canvas* c : EnabledCanvases()) {
        if (c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return detail::HierarchyBefore(a->gameObject(), b->gameObject());
    });
    auto it = std::find(roots.begin(), roots.end(), root);
    return it == roots.end() ? 0 : int(it - roots.begin());
}

// The root's mode and camera decide, whatever a nested canvas has set itself. Null is a normal
// answer: an overlay has no camera, and a camera canvas may have none assigned.
Camera* Canvas::EventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return root->worldCamera();
    case RenderMode::WorldSpace:
        return root->worldCamera() ? root->worldCamera() : Camera::main();
    }
    return nullptr;
}

Rect Canvas::pixelRect() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ != RenderMode::WorldSpace) {
        return Rect(0, 0, float(Screen::width()), float(Screen::height()));
    }
    // In world space the rectangle is this canvas's own, not its root's.
    return RectTransformUtility::ScreenRect(rectTransform(), EventCamera());
}

void Canvas::UpdateRootRect() {
    // Nested, disabled and world-space canvases keep the rectangle they were given; the rest have
    // theirs overwritten.
    if (!gameObject() || renderMode_ == RenderMode::WorldSpace || !isActiveAndEnabled() || !isRootCanvas()) {
        return;
    }
    RectTransform* rect = rectTransform();
    if (!rect) {
        return;
    }
    float s = scaleFactor_;
    // A camera canvas without a camera is laid out like an overlay.
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    if (camera) {
        // The height is at least 1 because unitsPerPixel divides by it.
        float w = float(camera->pixelWidth()), h = float(std::max(1, camera->pixelHeight()));
        rect->SetSizeDelta({w / s, h / s});
        // Half the height the camera sees at the plane. With a perspective view of 60 degrees and
        // a distance of 100 that is 100 * tan(30°), about 57.7, so at 1080 pixels one pixel is
        // about 0.107 units. An orthographic view is the same size at any distance.
        float halfHeight = camera->orthographic
                               ? camera->orthographicSize
                               : planeDistance_ * std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
        float unitsPerPixel = 2 * halfHeight / h;
        Transform* ct = camera->transform();
        rect->SetRotation(ct->rotation());
        rect->SetPosition(ct->position() + ct->rotation() * Vector3(0, 0, planeDistance_));
        // The size was divided by s and the scale is multiplied by it, so the canvas fills the
        // view whatever the factor; s only changes how many canvas units fit in.
        float k = unitsPerPixel * s;
        rect->SetLocalScale({k, k, k});
    } else {
        // One world unit is one pixel here. A 1920x1080 screen with a factor of 1.5 gives a
        // 1280x720 canvas scaled by 1.5 and positioned at (960, 540).
        float w = float(Screen::width()), h = float(Screen::height());
        rect->SetSizeDelta({w / s, h / s});
        rect->SetRotation(Quaternion::identity());
        rect->SetLocalScale({s, s, s});
        rect->SetPosition({w * 0.5f, h * 0.5f, 0});
    }
}

void Canvas::Awake() {
    // UpdateRootRect gives up without a RectTransform, so the object is given one here.
    EnsureRect(*this);
}

// The canvas registers first, then an enabled scaler sets the factor, then the rectangle is fitted
// with it. The raised version makes the next drive look for the roots again.
void Canvas::OnEnable() {
    if (auto* state = detail::UiState::Get()) {
        state->canvases.push_back(this);
        ++state->canvasVersion;
    }
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
        scaler->Handle();
    }
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (auto* state = detail::UiState::Get()) {
        detail::EraseValue(state->canvases, this);
        // Canvases nested under this one may now be roots, so the list has to be found again.
        ++state->canvasVersion;
    }
}

// Hands out a copy in the order of enabling, so a caller can loop over it while canvases come and
// go. Empty without a runtime.
std::vector<Canvas*> Canvas::EnabledCanvases() {
    auto* state = detail::UiState::Get();
    return state ? state->canvases : std::vector<Canvas*>{};
}

void Canvas::ForceUpdateCanvases() {
    auto* state = detail::UiState::Get();
    if (!state) {
        return;
    }
    // Force skips the comparison with the last drive. The roots are driven before the rebuild
    // because layouts measure against their rectangles.
    detail::DriveRootCanvases(*state, true);
    LayoutRebuilder::RebuildPending();
}

namespace detail {

namespace {
void FindRootCanvases(UiState& state) {
    state.rootCanvases.clear();
    for (Canvas* canvas : state.canvases) {
        if (!canvas->isRootCanvas()) {
            continue;
        }
        RootCanvas root;
        root.canvas.Reset(canvas);
        // A disabled scaler is left out, so it has no hand in the drive until it is enabled and
        // the roots are found again.
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
            root.scaler.Reset(scaler);
        }
        state.rootCanvases.push_back(std::move(root));
    }
}

// Everything CanvasScaler::Handle and Canvas::UpdateRootRect read, and what they write.
std::array<float, kDrivenBySize> DrivenBy(const Canvas& canvas, const CanvasScaler* scaler,
                                          const Camera* camera) {
    // Values are packed one after another and the unused tail stays zero, so two results compare
    // as whole arrays. With scaler, camera and rectangle present there are 3 + 9 + 4 + 12 + 12 =
    // 40 values. The index is not checked: kDrivenBySize must grow with any put added here. A
    // value the drive reads but that is missing here would not trigger a new drive when it
    // changes.
    std::array<float, kDrivenBySize> v{};
    std::size_t n = 0;
    auto put = [&](float x) { v[n++] = x; };
    auto put3 = [&](Vector3 x) {
        put(x.x);
        put(x.y);
        put(x.z);
    };
    put(float(Screen::width()));
    put(float(Screen::height()));
    put(Screen::dpi());
    if (scaler) {
        put(1);
        put(float(scaler->uiScaleMode));
        put(scaler->scaleFactor);
        put(scaler->referenceResolution.x);
        put(scaler->referenceResolution.y);
        put(float(scaler->screenMatchMode));
        put(scaler->matchWidthOrHeight);
        put(scaler->referencePixelsPerUnit);
        put(scaler->fallbackScreenDPI);
    }
    put(float(canvas.renderMode()));
    put(canvas.scaleFactor());
    put(canvas.planeDistance());
    put(canvas.referencePixelsPerUnit);
    if (camera) {
        put(float(camera->pixelWidth()));
        put(float(camera->pixelHeight()));
        put(camera->orthographic ? 1.0f : 0.0f);
        put(camera->orthographicSize);
        put(camera->fieldOfView);
        put3(camera->transform()->position());
        Quaternion q = camera->transform()->rotation();
        put(q.x);
        put(q.y);
        put(q.z);
        put(q.w);
    }
    // What the drive writes is compared as well, so a root rectangle moved by other code is put
    // back on the next frame.
    if (const RectTransform* rect = canvas.rectTransform()) {
        put(rect->sizeDelta().x);
        put(rect->sizeDelta().y);
        put3(rect->localScale());
        put3(rect->position());
        Quaternion q = rect->rotation();
        put(q.x);
        put(q.y);
        put(q.z);
        put(q.w);
    }
    return v;
}
} // namespace

void DriveRootCanvases(UiState& state, bool force) {
    const Runtime* runtime = Runtime::Current();
    const std::uint64_t hierarchy = runtime ? runtime->hierarchyVersion() : 0;
    // Enabling or disabling raises the first counter. Reparenting can also make or unmake a root
    // without touching a canvas, hence the hierarchy version.
    if (state.rootsFoundAtCanvas != state.canvasVersion || state.rootsFoundAtHierarchy != hierarchy) {
        FindRootCanvases(state);
        state.rootsFoundAtCanvas = state.canvasVersion;
        state.rootsFoundAtHierarchy = hierarchy;
    }
    // Goes by index and reads the size each time, because a drive can change this vector and would
    // leave iterators dangling.
    for (std::size_t i = 0; i < state.rootCanvases.size(); ++i) {
        Canvas* canvas = state.rootCanvases[i].canvas.Get();
        if (!canvas) {
            continue;
        }
        CanvasScaler* scaler = state.rootCanvases[i].scaler.Get();
        const Camera* camera = canvas->worldCamera();
        const RootCanvas& seen = state.rootCanvases[i];
        // The camera is compared by identity too, since another camera may have the same values.
        if (!force && seen.driven && seen.camera == camera &&
            seen.drivenBy == DrivenBy(*canvas, scaler, camera)) {
            continue;
        }
        // Handling the scaler can run code that destroys the canvas or the scaler; these
        // references then turn empty, while the plain pointers would not.
        Ref<Canvas> keep(canvas);
        Ref<CanvasScaler> keepScaler(scaler);
        if (scaler) {
            scaler->Handle();
        }
        if (keep) {
            canvas->UpdateRootRect();
        }
        // What the drive called may have changed the list (a listener that enabled a canvas or
        // forced a drive of its own); the roots are then found again on the next drive.
        if (i >= state.rootCanvases.size() || state.rootCanvases[i].canvas.Get() != canvas || !keep) {
            continue;
        }
        RootCanvas& root = state.rootCanvases[i];
        root.camera = canvas->worldCamera();
        // Recorded after the drive so that its own writes are included; otherwise they would look
        // like a change on the next frame.
        root.drivenBy = DrivenBy(*canvas, keepScaler.Get(), canvas->worldCamera());
        root.driven = true;
    }
}

} // namespace detail

// --- CanvasScaler ---------------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor() const {
    float sw = float(Screen::width()), sh = float(Screen::height());
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
        // A reference size of zero or less is taken as 1, which keeps the ratios finite.
        float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
        float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
        switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending in logarithms treats doubling and halving alike. Ratios of 2 and 0.5
            // matched at 0.5 give logs of 1 and -1, a blend of 0 and a factor of 1, where a plain
            // average would give 1.25.
            float logWidth = std::log2(sw / rw);
            float logHeight = std::log2(sh / rh);
            float weighted = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
            return std::pow(2.0f, weighted);
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area on screen: 1920x1080 against
            // 800x600 gives 2.4 and 1.8, so 1.8 and a canvas about 1067 by 600.
            return std::min(sw / rw, sh / rh);
        case ScreenMatchMode::Shrink:
            // The larger ratio never makes the canvas exceed the reference: the same screen gives
            // 2.4 and a canvas of 800 by 450.
            return std::max(sw / rw, sh / rh);
        }
        return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize: {
        // Sizes in points (1/72 inch).
        float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
        // At 144 dpi one canvas unit is 2 pixels.
        return dpi / 72.0f;
    }
    }
    return 1.0f;
}

// Only a root canvas outside world space is scaled. SetScaleFactor refits the rectangle at once,
// so it is called only when the factor differs.
void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) {
        return;
    }
    float s = ComputeScaleFactor();
    if (s != canvas->scaleFactor()) {
        canvas->SetScaleFactor(s);
    }
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnEnable() {
    if (auto* state = detail::UiState::Get()) {
        // The root list stores the enabled scaler beside its canvas, so it must be found again
        // when a scaler is switched on or off.
        ++state->canvasVersion;
    }
    Handle();
}

void CanvasScaler::OnDisable() {
    if (auto* state = detail::UiState::Get()) {
        ++state->canvasVersion;
    }
    if (Canvas* canvas = GetComponent<Canvas>()) {
        // Without this the canvas would keep the last factor the scaler gave it.
        canvas->SetScaleFactor(1.0f);
    }
}

// --- CanvasGroup ----------------------------------------------------------------------------------

void CanvasGroup::SetAlpha(float value) {
    // Selectables are not told: EffectiveAlpha reads the value when asked.
    alpha_ = Mathf::Clamp01(value);
}

void CanvasGroup::SetInteractable(bool value) {
    // Telling the selectables walks the whole subtree, so it is done only on a real change.
    if (interactable_ != value) {
        interactable_ = value;
        NotifySelectables();
    }
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    blocksRaycasts_ = value;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (ignoreParentGroups_ != value) {
        ignoreParentGroups_ = value;
        NotifySelectables();
    }
}

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Camera*) const {
    // The point and the camera do not matter: a group lets rays through as a whole or not at all.
    return blocksRaycasts_;
}

// Multiplies the alphas of the enabled groups from the object upwards: 0.5 inside 0.5 gives 0.25.
// A group that ignores its parents still counts itself before the walk ends. A null object gives
// 1.
float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1.0f;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) {
                continue;
            }
            a *= g->alpha_;
            if (g->ignoreParentGroups_) {
                return a;
            }
        }
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) {
                continue;
            }
            // Tested before ignoreParentGroups_, so a group cut off from its parents can still
            // forbid interaction itself. The first group that forbids it settles the answer.
            if (!g->interactable_) {
                return false;
            }
            if (g->ignoreParentGroups_) {
                return true;
            }
        }
    }
    return true;
}

void CanvasGroup::NotifySelectables() {
    if (!gameObject()) {
        return;
    }
    for (Selectable* s : gameObject()->GetComponentsInChildren<Selectable>(true)) {
        // The call carries no value; AllowsInteraction tells the state now in force.
        s->OnCanvasGroupChanged();
    }
}

// Enabling or disabling a group changes the outcome as much as its setters do, since
// AllowsInteraction skips disabled groups.
void CanvasGroup::OnEnable() {
    NotifySelectables();
}
void CanvasGroup::OnDisable() {
    NotifySelectables();
}

} // namespace Engine
