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
    runtime->renderStage().Subscribe([keep = state] { Canvas::ForceUpdateCanvases(); });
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

bool HierarchyBefore(const GameObject* a, const GameObject* b) {
    return HierarchyPath(a) < HierarchyPath(b);
}

} // namespace detail

namespace {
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

int Canvas::SortingOrderInEffect() const {
    if (overrideSorting) {
        return sortingOrder;
    }
    Canvas* parent = ParentCanvas(this);
    return parent ? parent->SortingOrderInEffect() : sortingOrder;
}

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
    return RectTransformUtility::ScreenRect(rectTransform(), EventCamera());
}

void Canvas::UpdateRootRect() {
    if (!gameObject() || renderMode_ == RenderMode::WorldSpace || !isActiveAndEnabled() || !isRootCanvas()) {
        return;
    }
    RectTransform* rect = rectTransform();
    if (!rect) {
        return;
    }
    float s = scaleFactor_;
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    if (camera) {
        float w = float(camera->pixelWidth()), h = float(std::max(1, camera->pixelHeight()));
        rect->SetSizeDelta({w / s, h / s});
        float halfHeight = camera->orthographic
                               ? camera->orthographicSize
                               : planeDistance_ * std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
        float unitsPerPixel = 2 * halfHeight / h;
        Transform* ct = camera->transform();
        rect->SetRotation(ct->rotation());
        rect->SetPosition(ct->position() + ct->rotation() * Vector3(0, 0, planeDistance_));
        float k = unitsPerPixel * s;
        rect->SetLocalScale({k, k, k});
    } else {
        float w = float(Screen::width()), h = float(Screen::height());
        rect->SetSizeDelta({w / s, h / s});
        rect->SetRotation(Quaternion::identity());
        rect->SetLocalScale({s, s, s});
        rect->SetPosition({w * 0.5f, h * 0.5f, 0});
    }
}

void Canvas::Awake() {
    EnsureRect(*this);
}

void Canvas::OnEnable() {
    if (auto* state = detail::UiState::Get()) {
        state->canvases.push_back(this);
    }
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
        scaler->Handle();
    }
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (auto* state = detail::UiState::Get()) {
        detail::EraseValue(state->canvases, this);
    }
}

std::vector<Canvas*> Canvas::EnabledCanvases() {
    auto* state = detail::UiState::Get();
    return state ? state->canvases : std::vector<Canvas*>{};
}

void Canvas::ForceUpdateCanvases() {
    auto* state = detail::UiState::Get();
    if (!state) {
        return;
    }
    std::vector<Ref<Canvas>> canvases(state->canvases.begin(), state->canvases.end());
    for (auto& ref : canvases) {
        Canvas* canvas = ref.Get();
        if (!canvas || !canvas->isRootCanvas()) {
            continue;
        }
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
            scaler->Handle();
        }
        canvas->UpdateRootRect();
    }
    LayoutRebuilder::RebuildPending();
}

// --- CanvasScaler ---------------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor() const {
    float sw = float(Screen::width()), sh = float(Screen::height());
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
        float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
        float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
        switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float logWidth = std::log2(sw / rw);
            float logHeight = std::log2(sh / rh);
            float weighted = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
            return std::pow(2.0f, weighted);
        }
        case ScreenMatchMode::Expand:
            return std::min(sw / rw, sh / rh);
        case ScreenMatchMode::Shrink:
            return std::max(sw / rw, sh / rh);
        }
        return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize: {
        // Sizes in points (1/72 inch).
        float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
        return dpi / 72.0f;
    }
    }
    return 1.0f;
}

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
    Handle();
}

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->SetScaleFactor(1.0f);
    }
}

// --- CanvasGroup ----------------------------------------------------------------------------------

void CanvasGroup::SetAlpha(float value) {
    alpha_ = Mathf::Clamp01(value);
}

void CanvasGroup::SetInteractable(bool value) {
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
    return blocksRaycasts_;
}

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
        s->OnCanvasGroupChanged();
    }
}

void CanvasGroup::OnEnable() {
    NotifySelectables();
}
void CanvasGroup::OnDisable() {
    NotifySelectables();
}

} // namespace Engine
