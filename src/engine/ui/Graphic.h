// Things a canvas draws: the Graphic base, images, raw images, and the masks that clip them.
//
// Nothing is rasterised in the frame loop; graphics are records that hit tests, layout, the test
// helpers and the screen capture read. Colour transitions (CrossFadeColor/CrossFadeAlpha) take
// effect at once: the headless client has no frames to fade over.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// A named picture with a size in pixels, from an atlas or a texture. Images hold shared sprites
// and compare them by identity; code that looks for a particular art asset compares names.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::string name, Vector2 size, Vector4 border = {},
                                          float pixelsPerUnit = 100.0f);
    std::string name;
    Rect rect;      // x, y within its texture; width and height in pixels
    Vector4 border; // left, bottom, right, top, in pixels (for sliced drawing)
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string texture; // the texture it comes from (data only)
    // The colour the picture mostly shows: screen pictures fill an image with it (times the
    // image's colour), as they have no pixels. White when not known.
    Color color = Color::white();
    // Whether the colour was given (by its bundle entry or by code), not the white default.
    bool colorGiven = false;
    // The outline of what the picture shows, in pixels from its bottom-left corner, in order
    // (either winding). Empty: the whole rect. Touch areas fitted to the picture follow it.
    std::vector<Vector2> outline;
};

// One vertex of a graphic's mesh, with the spare channels effects write into.
struct UIVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector2 uv0, uv1, uv2, uv3;
};

class Graphic;
class Material;

// Changes a graphic's mesh after the graphic has made it (outlines, slants, gradients).
class BaseMeshEffect : public Behaviour {
public:
    // triangles: every three consecutive vertices form a triangle; change or replace them.
    virtual void ModifyMesh(std::vector<UIVertex>& triangles) = 0;
    Graphic* graphic() const;
    void OnEnable() override;
    void OnDisable() override;
};

class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color value);
    bool raycastTarget = true;
    // Left, bottom, right, top: grows (negative) or shrinks (positive) the hit area.
    Vector4 raycastPadding;
    // The material's name; empty means the default UI material.
    std::string material;
    // This graphic's own copy of its material, made on first use, so that properties set on it
    // leave the shared material of the name as it is.
    Material* GetMaterialCopy();
    Material* materialCopy() const { return materialCopy_.get(); }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;

    // What the canvas renderer draws with on top of color: transitions write it.
    Color tintColor() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // color x tint x the alpha of the enclosing canvas groups.
    Color DisplayedColor() const;

    // Whether a screen point inside this graphic's rectangle hits it, after the raycast filters
    // on this object and above it (canvas groups, masks, custom filters).
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    // Marks the layout of this graphic's rectangle dirty (its size inputs changed).
    void SetLayoutDirty();
    // Marks the mesh for rebuilding (its look changed).
    void SetVerticesDirty();
    void SetMaterialDirty() { SetVerticesDirty(); }
    void SetAllDirty();
    // Bumped on each SetVerticesDirty: a way for effects and tests to see that a redraw was asked.
    int verticesDirtyCount() const { return verticesDirtyCount_; }

    // The mesh as drawn: the graphic's triangles after the mesh effects on its object.
    std::vector<UIVertex> GetMesh() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Makes the graphic's own triangles; the default is its rectangle in its colour.
    virtual void OnPopulateMesh(std::vector<UIVertex>& triangles) const;
    static void AddQuad(std::vector<UIVertex>& triangles, Vector2 min, Vector2 max, Color32 color,
                        Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    int verticesDirtyCount_ = 0;
    std::shared_ptr<Material> materialCopy_;
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; radial 0..3 from
    // bottom(-left), counter-clockwise.
    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> value);
    // Shown in place of sprite when set (the sprite-swap transition writes it).
    std::shared_ptr<Sprite> overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> value);
    std::shared_ptr<Sprite> activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    // The name of what the image shows (an item's display name), written across it where a
    // picture cannot show its pixels and no label beside it already names it; empty for none.
    std::string standInName;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    bool hasBorder() const;
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's size.
    void SetNativeSize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override;
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override;
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(std::vector<UIVertex>& triangles) const override;

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
public:
    std::string texture; // the texture's name
    Rect uvRect{0, 0, 1, 1};
    // The colour the texture mostly shows, which stands for its pixels in screen pictures (as a
    // sprite's colour does for an image); white while nobody has said.
    Color textureColor = Color::white();

protected:
    void OnPopulateMesh(std::vector<UIVertex>& triangles) const override;
};

// Clips its children to the graphic on its object (its rectangle); a hidden mask graphic still
// clips and still catches hits.
class Mask : public Behaviour, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic = true;
    RectTransform* rectTransform() const;
    Graphic* graphic() const;
    bool MaskEnabled() const;
    // The world-space area its children are visible in.
    Rect VisibleWorldRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

// Clips its children to its rectangle less padding; needs no graphic.
class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    Vector4 padding; // left, bottom, right, top
    RectTransform* rectTransform() const;
    // The clipping rectangle in local space.
    Rect canvasRect() const;
    Rect VisibleWorldRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

// A graphic as a canvas draws it.
struct DrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr; // the nearest enabled canvas
    int depth = 0;            // position in the root canvas's drawing order
    int sortingOrder = 0;     // the order its canvas draws with
    float groupAlpha = 1.0f;  // product of the enclosing canvas groups' alphas
    bool hasClip = false;     // inside a mask or a scroll view's viewport
    Rect clip;                // the visible area they leave, in screen pixels, when hasClip
    // The clip split in two: along the axes a scroll view scrolls its content, its viewport's
    // edges (what lies past them has been scrolled out of view), and the rest (masks, and the
    // viewports' edges along axes their content does not scroll). Each is unbounded when absent.
    Rect scrollClip = UnboundedRect();
    Rect fixedClip = UnboundedRect();
    bool drawn = true;        // false for a hidden mask graphic

    static constexpr Rect UnboundedRect() { return Rect(-1e9f, -1e9f, 2e9f, 2e9f); }
};

// The part of the rectangle on the screen and inside every mask and scroll view's viewport that
// holds it (a scroll view's viewport clips what it holds, as a mask does).
Rect VisibleScreenRect(const RectTransform* rect, const Camera* camera);

// The active, enabled graphics under a root canvas (nested canvases included) in drawing order:
// depth first, parents before children; nested canvases with overrideSorting are stable-sorted
// by their sorting order.
std::vector<DrawItem> CollectGraphics(const Canvas* rootCanvas);

} // namespace Engine
