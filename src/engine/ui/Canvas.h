// Canvases, their scaler and canvas groups.
//
// A root canvas in a screen-space mode drives its own rectangle to the screen: size = screen size
// / scale factor, scaled by the scale factor, so its children lay out in reference units. An
// overlay canvas's world space is the screen in pixels (origin bottom-left); a camera canvas sits
// planeDistance in front of its camera, filling the view (with no camera it behaves as overlay);
// a world canvas is placed by its own transform. Root canvases are driven once per frame in the
// render stage and whenever their settings change.
#pragma once
#include <vector>

#include "engine/components/Camera.h"
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Lets a component veto hits at a screen point (canvas groups, masks, custom filters).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera of a camera or world canvas (data: nothing is drawn).
    Camera* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float value);

    // Higher sorting orders are drawn later (on top) and hit first. A nested canvas keeps its
    // parent's order unless overrideSorting is set.
    int sortingOrder = 0;
    bool overrideSorting = false;
    int sortingLayerID = 0;
    float referencePixelsPerUnit = 100.0f;

    bool isRootCanvas() const;
    // The topmost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    // The sorting order this canvas draws with: its own when root or overriding, else its parent's.
    int SortingOrderInEffect() const;
    // The position of this canvas's root among the enabled root canvases, in hierarchy order.
    int renderOrder() const;
    // The camera hits and screen conversions use: none for overlay (and camera mode without one).
    Camera* EventCamera() const;
    RectTransform* rectTransform() const;
    // The canvas's size in screen pixels.
    Rect pixelRect() const;

    // Drives the root canvases to the screen and runs the pending layout passes now.
    static void ForceUpdateCanvases();
    // Enabled canvases of the running world, in the order they were enabled.
    static std::vector<Canvas*> EnabledCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets the rectangle of a root screen-space canvas from the screen; a world canvas is left alone.
    void UpdateRootRect();

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float scaleFactor_ = 1.0f;
    float planeDistance_ = 100.0f;
};

// Sets the scale factor of the canvas on its object from the screen size.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f; // constant pixel size
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0: scale by width, 1: by height, blended logarithmically between.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    // The scale factor the settings give for the current screen.
    float ComputeScaleFactor() const;
    // Applies it to the canvas (the render stage calls this every frame).
    void Handle();

    void OnEnable() override;
    void OnDisable() override;
};

// Fades, disables and hides from hits everything under its object.
class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value);
    // When set, groups above this one have no effect on what is under it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

    // The product of the alphas of the enabled groups on object and above it (up to one that
    // ignores its parents).
    static float EffectiveAlpha(const GameObject* object);
    // False when an enabled group on object or above it (up to one that ignores its parents) is
    // not interactable.
    static bool AllowsInteraction(const GameObject* object);

    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifySelectables();
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace Engine
