#include "engine/ui/ScreenCapture.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/components/Render.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiState.h"

namespace Engine {

namespace {

// The picture library is loaded when the first picture is asked for, not at every start: a run
// without pictures never pays for it and its dependencies. The name is fixed (the library's
// system name); nothing from outside chooses what is loaded.
#define QF_CAIRO_FUNCTIONS(X)                                                                                \
    X(arc)                                                                                                   \
    X(arc_negative)                                                                                          \
    X(clip)                                                                                                  \
    X(close_path)                                                                                            \
    X(create)                                                                                                \
    X(destroy)                                                                                               \
    X(fill)                                                                                                  \
    X(font_extents)                                                                                          \
    X(image_surface_create)                                                                                  \
    X(line_to)                                                                                               \
    X(move_to)                                                                                               \
    X(paint)                                                                                                 \
    X(rectangle)                                                                                             \
    X(restore)                                                                                               \
    X(save)                                                                                                  \
    X(scale)                                                                                                 \
    X(select_font_face)                                                                                      \
    X(set_font_size)                                                                                         \
    X(set_source_rgb)                                                                                        \
    X(set_source_rgba)                                                                                       \
    X(show_text)                                                                                             \
    X(status_to_string)                                                                                      \
    X(surface_destroy)                                                                                       \
    X(surface_write_to_png)                                                                                  \
    X(text_extents)                                                                                          \
    X(translate)

// Function pointers typed from cairo.h's own declarations, so each call keeps its compile-time
// checks without linking against the library. The function list drives both these members and the
// loading below: a newly needed Cairo function only has to be added there.
struct CairoLibrary {
#define QF_CAIRO_MEMBER(name) decltype(&::cairo_##name) name = nullptr;
    QF_CAIRO_FUNCTIONS(QF_CAIRO_MEMBER)
#undef QF_CAIRO_MEMBER
};

// The loaded library, or none (logged once) when it cannot be loaded.
const CairoLibrary* Cairo() {
    // The lambda runs once, on the first call, and its result is kept either way: after a failed
    // load, later calls get null at once without another attempt or log line.
    static const CairoLibrary* loaded = []() -> const CairoLibrary* {
        // RTLD_NOW makes unresolved symbols fail here and not in the middle of a drawing, and
        // RTLD_LOCAL keeps Cairo's symbols out of later lookups by other libraries.
        void* handle = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            Debug::LogError(std::string("Screen capture: cannot load the picture library: ") +
                            (why ? why : "unknown"));
            return nullptr;
        }
        // Owned until the table proves complete, so the early return below frees it.
        auto library = std::make_unique<CairoLibrary>();
        bool complete = true;
// Looks up one symbol, for example "cairo_arc" for the member arc, and remembers whether any
// lookup so far came back null.
#define QF_CAIRO_LOAD(name)                                                                                  \
    library->name = reinterpret_cast<decltype(library->name)>(::dlsym(handle, "cairo_" #name));              \
    complete = complete && library->name != nullptr;
        QF_CAIRO_FUNCTIONS(QF_CAIRO_LOAD)
#undef QF_CAIRO_LOAD
        if (!complete) {
            Debug::LogError("Screen capture: the picture library lacks a function it needs");
            ::dlclose(handle);
            return nullptr;
        }
        return library.release(); // kept, as the library stays loaded, for the rest of the run
    }();
    return loaded;
}

// The Cairo context with what the drawing functions share. It owns none of its pointers: Render
// creates and destroys the context, and texts is the caller's list or null.
struct Painter {
    const CairoLibrary* api;
    cairo_t* cr;
    // Surface height in pixels, needed for the y flip: with height 600, screen y 100 becomes
    // surface y 500.
    float height;
    std::vector<std::string>* texts; // the texts drawn, when asked for
    float width = 0;

    // Screen point (y up) to surface point (y down).
    void MoveTo(Vector2 p) { api->move_to(cr, p.x, height - p.y); }
    void LineTo(Vector2 p) { api->line_to(cr, p.x, height - p.y); }

    // Adds a closed outline to the current path without painting it; the caller follows with fill
    // or clip, both of which consume the path.
    void Polygon(const std::array<Vector2, 4>& q) {
        MoveTo(q[0]);
        for (int i = 1; i < 4; ++i) {
            LineTo(q[std::size_t(i)]);
        }
        api->close_path(cr);
    }

    void SetColor(Color c) { api->set_source_rgba(cr, c.r, c.g, c.b, c.a); }

    void ClipTo(const Rect& r) {
        // Cairo wants the top-left corner, so the rectangle's upper edge gives y. With height 600,
        // a rectangle from y 100 to 150 starts at surface y 450 and runs down to 500. The clip
        // intersects the one in force and is undone only by restore, so callers save first.
        api->rectangle(cr, r.x, height - r.yMax(), r.width, r.height);
        api->clip(cr);
    }
};

// Maps a rectangle in the element's local space to four screen points, in the order bottom-left,
// top-left, top-right, bottom-right. Callers rely on that order: points 0 and 2 are opposite
// corners, and their mean is the centre. Rotation and scale are kept, as each corner is
// transformed by itself.
std::array<Vector2, 4> ScreenQuad(const RectTransform* rect, const Camera* camera, Rect local) {
    std::array<Vector3, 4> corners = {
        Vector3(local.xMin(), local.yMin(), 0), Vector3(local.xMin(), local.yMax(), 0),
        Vector3(local.xMax(), local.yMax(), 0), Vector3(local.xMax(), local.yMin(), 0)};
    std::array<Vector2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint(corners[i]));
    }
    return out;
}

// Screen pixels per local unit along x.
float ScreenScale(const RectTransform* rect, const Camera* camera) {
    // The length of a transformed unit step, so a rotated element still gives its scale, and a
    // mirrored one a positive value.
    Vector2 a = RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint({0, 0, 0}));
    Vector2 b = RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint({1, 0, 0}));
    return (b - a).magnitude();
}

// Fills the image's shape in one colour. A partly filled image is cut down first: straight fills
// by shrinking the local rectangle, other fill methods by a wedge.
void DrawImage(Painter& p, const Image& image, const Camera* camera, Color color) {
    const RectTransform* rect = image.rectTransform();
    Rect local = rect->rect();
    p.SetColor(color);
    if (image.type == Image::Type::Filled && image.fillAmount() < 1.0f) {
        float f = image.fillAmount();
        if (image.fillMethod == Image::FillMethod::Horizontal ||
            image.fillMethod == Image::FillMethod::Vertical) {
            Rect part = local;
            if (image.fillMethod == Image::FillMethod::Horizontal) {
                part.width *= f;
                // Origin 1 fills from the far edge. With a width of 200 and an amount of 0.25 the
                // part is 50 wide, and its left edge moves to xMax minus 50.
                if (image.fillOrigin == 1) {
                    part.x = local.xMax() - part.width;
                }
            } else {
                part.height *= f;
                if (image.fillOrigin == 1) {
                    part.y = local.yMax() - part.height;
                }
            }
            p.Polygon(ScreenQuad(rect, camera, part));
            p.api->fill(p.cr);
        } else if (f > 0) {
            // Radial fills as a wedge from the centre, clipped to the rectangle.
            auto quad = ScreenQuad(rect, camera, local);
            p.api->save(p.cr);
            p.Polygon(quad);
            p.api->clip(p.cr);
            Vector2 c = (quad[0] + quad[2]) * 0.5f;
            // The full diagonal is twice the distance from centre to corner, so the arc's edge
            // stays outside the rectangle and only the clip shapes the result.
            double radius = (quad[2] - quad[0]).magnitude();
            // Start angles for origins bottom, right, top and left. With y pointing down, Cairo's
            // angles grow clockwise on the picture, so a quarter turn is the bottom and a negative
            // quarter turn the top.
            static constexpr double kStart[4] = {M_PI / 2, 0, -M_PI / 2, M_PI};
            // The clamp keeps an out-of-range origin from reading past the table.
            double start = kStart[std::clamp(image.fillOrigin, 0, 3)];
            double sweep = 2 * M_PI * f;
            p.api->move_to(p.cr, c.x, p.height - c.y);
            if (image.fillClockwise) {
                // An amount of 0.25 sweeps a quarter turn. Together with the move to the centre
                // and the closing line, the arc forms the wedge.
                p.api->arc(p.cr, c.x, p.height - c.y, radius, start, start + sweep);
            } else {
                p.api->arc_negative(p.cr, c.x, p.height - c.y, radius, start, start - sweep);
            }
            p.api->close_path(p.cr);
            p.api->fill(p.cr);
            p.api->restore(p.cr);
        }
    } else {
        p.Polygon(ScreenQuad(rect, camera, local));
        p.api->fill(p.cr);
    }
}

// Each glyph is drawn centred in the box the label's own metrics gave it, narrowed when the font's
// glyph is wider, and the text is clipped to the label's rectangle: the picture shows the text
// where the layout measured it (a centred title is centred).
// Whether any of the label's rectangle lies on the screen and inside its masks' visible area: a
// label wholly outside shows nothing, so a picture's list of texts must not name it.
bool LabelInView(const Painter& p, const RectTransform* rect, const Camera* camera, const DrawItem& item) {
    // A rotated label is judged by the bounding box of its corners, so one whose box overlaps the
    // view just at an empty corner still counts as visible.
    const std::array<Vector2, 4> quad = ScreenQuad(rect, camera, rect->rect());
    float xMin = quad[0].x, xMax = quad[0].x, yMin = quad[0].y, yMax = quad[0].y;
    for (const Vector2& corner : quad) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    // The visible area starts as the whole screen and is narrowed by the mask's clip, which is in
    // the same y-up screen pixels.
    float left = 0, right = p.width, bottom = 0, top = p.height;
    if (item.hasClip) {
        left = std::max(left, item.clip.xMin());
        right = std::min(right, item.clip.xMax());
        bottom = std::max(bottom, item.clip.yMin());
        top = std::min(top, item.clip.yMax());
    }
    // The comparisons are strict, so touching is not overlapping: on a screen 800 wide a label
    // from x 790 is in view, one starting at 800 is not. An empty visible area, left by a clip off
    // the screen, admits nothing it doesn't strictly straddle.
    return xMax > left && xMin < right && yMax > bottom && yMin < top;
}

// Draws a label glyph by glyph at the positions its layout produced, and records its visible text
// when a list was asked for. A label without size or out of view is neither drawn nor recorded.
void DrawLabel(Painter& p, const TextLabel& label, const Camera* camera, Color color, const DrawItem& item) {
    const RectTransform* rect = label.rectTransform();
    float scale = ScreenScale(rect, camera);
    float size = label.RenderedFontSize();
    if (scale <= 0 || size <= 0 || !LabelInView(p, rect, camera, item)) {
        return;
    }
    if (p.texts) {
        if (std::string shown = label.VisibleText(); !shown.empty()) {
            p.texts->push_back(std::move(shown));
        }
    }
    bool bold = false;
    // The two label classes store boldness differently: Text as one of several exclusive styles,
    // RichLabel as a bit that may be combined with others.
    if (auto* text = dynamic_cast<const Text*>(&label)) {
        bold = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
    } else if (auto* rich = dynamic_cast<const RichLabel*>(&label)) {
        bold = int(rich->fontStyle & FontStyles::Bold) != 0;
    }
    p.api->save(p.cr);
    p.Polygon(ScreenQuad(rect, camera, rect->rect()));
    p.api->clip(p.cr);
    p.api->select_font_face(p.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                            bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The font's ascent and descent fill the glyph box's height.
    p.api->set_font_size(p.cr, 1.0);
    // Measured at size 1, the extents serve as factors per unit of font size for the two
    // computations below.
    cairo_font_extents_t unit;
    p.api->font_extents(p.cr, &unit);
    double em = unit.ascent + unit.descent > 0 ? unit.ascent + unit.descent : 1.0;
    // Picks the size at which ascent plus descent equals the label's font size on screen: a size
    // of 24 at scale 1 with an em of 1.2 gives 20. The floor of 1 keeps tiny labels from getting a
    // vanishing font.
    double fontPixels = std::max(1.0, double(size * scale) / em);
    p.api->set_font_size(p.cr, fontPixels);
    double ascentPixels = unit.ascent * fontPixels;
    p.SetColor(color);
    std::string glyphText;
    // The visitor hands over each glyph with its box in the label's local space. The box's upper
    // edge and its two ends are all that is needed here: the height is already settled by the font
    // size.
    label.VisitDisplayGlyphs([&](int, std::string_view glyph, Vector2 min, Vector2 max) {
        if (glyph == " " || glyph == "\t") {
            return;
        }
        Vector2 left = RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint({min.x, max.y, 0}));
        Vector2 right = RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint({max.x, max.y, 0}));
        double boxWidth = std::fabs(right.x - left.x);
        // Cairo needs a null-terminated string, which a string_view does not promise. The buffer
        // is declared outside the visitor so that its storage is reused.
        glyphText.assign(glyph);
        cairo_text_extents_t ext;
        p.api->text_extents(p.cr, glyphText.c_str(), &ext);
        // Glyphs are narrowed and never widened: an advance of 12 in a box of 9 gives 0.75, while
        // an advance of 6 stays at 1.
        double squeeze = ext.x_advance > boxWidth && ext.x_advance > 0 ? boxWidth / ext.x_advance : 1.0;
        double centre = (left.x + right.x) * 0.5;
        p.api->save(p.cr);
        // Moves the origin to the box's centre, on the baseline one ascent below its top. It must
        // come before the scaling, so that the squeeze works around that centre. The start point
        // is then in squeezed units: half of an advance of 12 at 0.75 lies 4.5 pixels left of
        // centre.
        p.api->translate(p.cr, centre, p.height - left.y + ascentPixels);
        p.api->scale(p.cr, squeeze, 1.0);
        p.api->move_to(p.cr, -ext.x_advance * 0.5, 0);
        p.api->show_text(p.cr, glyphText.c_str());
        p.api->restore(p.cr);
    });
    p.api->restore(p.cr);
}

// Compares byte by byte without regard to case. The cast to unsigned char is required, as tolower
// is undefined for negative values, which bytes of UTF-8 text can be.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether a shown label of the image's tile already names what the image shows: the picture then
// writes the name once, where the tile put it. The tile is the widest of the image's nearer
// ancestors that holds no other named image (a list of tiles is not one tile).
bool NamedBeside(const Image& image) {
    const auto holdsOtherNamedImage = [&image](const Transform* t) {
        for (const Image* other : t->gameObject()->GetComponentsInChildren<Image>()) {
            if (other != &image && !other->standInName.empty()) {
                return true;
            }
        }
        return false;
    };
    const Transform* tile = image.transform()->parent();
    // Starts at the image's parent, widens by one ancestor a round and gives up after five.
    for (int level = 0; tile && level < 5; ++level) {
        for (const TextLabel* label : tile->gameObject()->GetComponentsInChildren<TextLabel>()) {
            // The component search may return labels that are switched off; those show nothing and
            // so cannot stand for the name.
            if (label->isActiveAndEnabled() && SameName(label->VisibleText(), image.standInName)) {
                return true;
            }
        }
        const Transform* wider = tile->parent();
        // The wider ancestor is tested before it is searched, so a neighbouring tile's label is
        // not taken for this image's.
        if (!wider || holdsOtherNamedImage(wider)) {
            break;
        }
        tile = wider;
    }
    return false;
}

// The name of what an image shows written across it, as its pixels cannot be: centred, in a
// size that fits the image's width, dark on a light fill and light on a dark one.
void DrawStandInName(Painter& p, const Image& image, const Camera* camera, Color fill) {
    if (image.standInName.empty() || NamedBeside(image)) {
        return;
    }
    const auto quad = ScreenQuad(image.rectTransform(), camera, image.rectTransform()->rect());
    const float width = std::fabs(quad[2].x - quad[0].x), height = std::fabs(quad[2].y - quad[0].y);
    // Under 8 pixels either way a name would be unreadable, so it is neither written nor recorded.
    if (width < 8 || height < 8) {
        return;
    }
    const std::string& name = image.standInName;
    p.api->select_font_face(p.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Three tenths of the height, at most 28: a height of 60 gives 18, a height of 100 gives 28.
    double size = std::min(28.0, height * 0.3);
    p.api->set_font_size(p.cr, size);
    cairo_text_extents_t ext;
    p.api->text_extents(p.cr, name.c_str(), &ext);
    // Shrinks in proportion to fit nine tenths of the width: at size 18, an advance of 240 in a
    // width of 200 becomes 180, at size 13.5. The text is measured again because the centring
    // below uses its advance.
    if (ext.x_advance > width * 0.9 && ext.x_advance > 0) {
        size *= width * 0.9 / ext.x_advance;
        p.api->set_font_size(p.cr, size);
        p.api->text_extents(p.cr, name.c_str(), &ext);
    }
    if (p.texts) {
        p.texts->push_back(name);
    }
    // Perceived brightness, with green weighing most: white gives 1, while a blue of 0.2, 0.2, 0.8
    // gives about 0.27 and so gets light text.
    const float light = 0.3f * fill.r + 0.59f * fill.g + 0.11f * fill.b;
    // The name fades with its image (a tile fading in or out).
    const float alpha = std::clamp(fill.a, 0.0f, 1.0f);
    // A nearly transparent fill lets the dark background through, so below an alpha of 0.3 the
    // text is light whatever the fill's colour.
    p.SetColor(light > 0.5f && fill.a >= 0.3f ? Color{0.1f, 0.1f, 0.1f, alpha} : Color{0.95f, 0.95f, 0.95f, alpha});
    const Vector2 centre = (quad[0] + quad[2]) * 0.5f;
    // The baseline sits about a third of the font size below the centre, which puts the letters'
    // bodies around it.
    p.api->move_to(p.cr, centre.x - ext.x_advance * 0.5, p.height - centre.y + size * 0.35);
    p.api->show_text(p.cr, name.c_str());
}

// Draws one canvas's graphics in the order CollectGraphics gives them, choosing the drawing by the
// graphic's class. Classes without a case of their own become a plain rectangle in their colour.
void DrawCanvas(Painter& p, const Canvas* canvas) {
    const Camera* camera = canvas->EventCamera();
    for (const DrawItem& item : CollectGraphics(canvas)) {
        if (!item.drawn) {
            continue;
        }
        Graphic* g = item.graphic;
        Color color = g->color() * g->tintColor();
        color.a *= item.groupAlpha;
        // Skips before the save below, so that each save keeps its matching restore.
        if (color.a <= 0.001f) {
            continue;
        }
        // Confines the clip to this item; without the pair, clips would pile up and shrink the
        // area left for later graphics.
        p.api->save(p.cr);
        if (item.hasClip) {
            p.ClipTo(item.clip);
        }
        if (auto* image = dynamic_cast<const Image*>(g)) {
            // The picture stands for its pixels by the colour it mostly shows.
            if (auto sprite = image->activeSprite()) {
                color = color * sprite->color;
            }
            // A gradient over it stands in by its mean colour, as over a text.
            color = color * MeanGradientColor(*image);
            DrawImage(p, *image, camera, color);
            DrawStandInName(p, *image, camera, color);
        } else if (auto* raw = dynamic_cast<const RawImage*>(g)) {
            auto quad = ScreenQuad(raw->rectTransform(), camera, raw->rectTransform()->rect());
            p.SetColor(color * raw->textureColor);
            p.Polygon(quad);
            p.api->fill(p.cr);
        } else if (auto* label = dynamic_cast<const TextLabel*>(g)) {
            // Text is drawn in one colour: a gradient over it stands in by its mean colour.
            color = color * MeanGradientColor(*label);
            DrawLabel(p, *label, camera, color, item);
        } else {
            p.SetColor(color);
            p.Polygon(ScreenQuad(g->rectTransform(), camera, g->rectTransform()->rect()));
            p.api->fill(p.cr);
        }
        p.api->restore(p.cr);
    }
}

// One shared slot for the whole program, set through SetWorldCamera and read by Render at each
// picture.
Ref<Camera>& WorldCamera() {
    static Ref<Camera> camera;
    return camera;
}

// The colour a mesh draws in where it has no vertex colours.
Color SurfaceColor(const Renderer& renderer) {
    // The material's own colour wins, then the colour of its main texture, then a neutral grey,
    // also used when there is no material.
    const auto material = renderer.sharedMaterial();
    if (material && material->HasProperty("_Color")) {
        return material->GetColor("_Color");
    }
    if (auto texture = material ? material->GetTexture("_MainTex") : nullptr) {
        return texture->color;
    }
    return Color{0.55f, 0.55f, 0.58f, 1.0f};
}

// Flat sprites over the meshes, farthest first: the sprite's colour in the quad's tint, with the
// object's name (what the sprite shows, as its view names it) written across it, as pictures have
// no pixels of their own; an object without a name writes nothing.
void DrawSprites(Painter& p, const Camera& camera) {
    struct Shown {
        float depth;
        std::array<Vector2, 4> corners;
        Color color;
        std::string name;
    };
    std::vector<Shown> shown;
    for (SpriteQuad* quad : FindObjectsOfType<SpriteQuad>()) {
        const GameObject* go = quad->gameObject();
        if (!quad->enabled() || !quad->sprite || !camera.SeesLayer(go->layer)) {
            continue;
        }
        const Bounds b = quad->bounds();
        const Vector3 lo = b.min(), hi = b.max();
        // An upright rectangle at the bounds' middle depth, in the corner order Painter and the
        // centring below expect.
        const std::array<Vector3, 4> world = {Vector3{lo.x, lo.y, b.center.z}, Vector3{lo.x, hi.y, b.center.z},
                                              Vector3{hi.x, hi.y, b.center.z}, Vector3{hi.x, lo.y, b.center.z}};
        Shown s{0, {}, quad->sprite->color * quad->color, go->name};
        bool visible = true;
        for (std::size_t k = 0; k < 4; ++k) {
            const Vector3 at = camera.WorldToScreenPoint(world[k]);
            // One corner outside the near and far planes drops the whole sprite, as nothing here
            // cuts shapes at a plane.
            visible = visible && at.z > camera.nearClipPlane && at.z < camera.farClipPlane;
            s.corners[k] = {at.x, at.y};
            s.depth += at.z / 4;
        }
        if (visible && s.color.a > 0.001f) {
            shown.push_back(std::move(s));
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.depth > b.depth; });
    p.api->select_font_face(p.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    p.api->set_font_size(p.cr, 12.0);
    // Shape and name are drawn together, so that a nearer sprite also covers the names of those
    // behind it.
    for (const Shown& s : shown) {
        p.SetColor(s.color);
        p.Polygon(s.corners);
        p.api->fill(p.cr);
        if (s.name.empty()) {
            continue;
        }
        if (p.texts) {
            p.texts->push_back(s.name);
        }
        cairo_text_extents_t ext;
        p.api->text_extents(p.cr, s.name.c_str(), &ext);
        const Vector2 centre = (s.corners[0] + s.corners[2]) * 0.5f;
        p.SetColor(Color{0.1f, 0.1f, 0.1f, 1.0f});
        p.api->move_to(p.cr, centre.x - ext.x_advance * 0.5, p.height - centre.y);
        p.api->show_text(p.cr, s.name.c_str());
    }
}

// Draws meshes without a depth buffer: triangles of all renderers are gathered, sorted by mean
// depth and painted from far to near. Intersecting or overlapping long triangles can therefore
// cover each other differently than in a true 3D rendering. Sprites follow on top.
void DrawWorld(Painter& p, const Camera& camera) {
    struct Triangle {
        float depth;
        std::array<Vector2, 3> points;
        Color color;
    };
    std::vector<Triangle> triangles;
    const Vector3 light = Vector3{0.3f, 1.0f, -0.4f}.normalized();
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        const GameObject* go = renderer->gameObject();
        const MeshFilter* filter = go->GetComponent<MeshFilter>();
        if (!renderer->enabled() || !filter || !filter->sharedMesh || !camera.SeesLayer(go->layer)) {
            continue;
        }
        const Mesh& mesh = *filter->sharedMesh;
        const Transform* t = go->transform();
        const auto& colors = mesh.colors32();
        const Color surface = SurfaceColor(*renderer);
        const std::size_t n = mesh.vertices().size();
        // The bound drops an incomplete last triple.
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            std::array<Vector3, 3> world;
            std::array<Vector2, 3> screen;
            float depth = 0;
            bool shown = true;
            Color color{0, 0, 0, 0};
            for (std::size_t k = 0; k < 3; ++k) {
                const int v = mesh.triangles[i + k];
                // A bad index discards its triangle before any vertex is read with it.
                if (v < 0 || std::size_t(v) >= n) {
                    shown = false;
                    break;
                }
                world[k] = t->TransformPoint(mesh.vertices()[std::size_t(v)]);
                const Vector3 s = camera.WorldToScreenPoint(world[k]);
                if (s.z <= camera.nearClipPlane || s.z >= camera.farClipPlane) {
                    shown = false;
                    break;
                }
                screen[k] = {s.x, s.y};
                depth += s.z / 3;
                if (!colors.empty()) {
                    const Color32 c = colors[std::size_t(v)];
                    // 765 is 3 times 255: it converts a byte to the range 0 to 1 and takes a third
                    // of it, so three vertices sum to their mean colour. Three full reds add up to
                    // 1.
                    color = color + Color{c.r / 765.0f, c.g / 765.0f, c.b / 765.0f, c.a / 765.0f};
                }
            }
            if (!shown) {
                continue;
            }
            if (colors.empty()) {
                // Lit from above so that boxes show their shape.
                const Vector3 normal = Vector3::Cross(world[1] - world[0], world[2] - world[0]);
                // The absolute value makes the winding irrelevant. An upward face gives about 0.89
                // and a brightness of 0.95, a face along x about 0.27 and 0.67. A triangle without
                // area has no normal to normalize and counts as fully lit.
                const float lit = normal.sqrMagnitude() > 0 ? std::fabs(Vector3::Dot(normal.normalized(), light)) : 1;
                color = surface * (0.55f + 0.45f * lit);
                // The brightness factor also scaled the alpha, which must stay the surface's own.
                color.a = surface.a;
            }
            if (color.a > 0.001f) {
                triangles.push_back({depth, screen, color});
            }
        }
    }
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });
    for (const Triangle& tri : triangles) {
        p.SetColor(tri.color);
        p.MoveTo(tri.points[0]);
        p.LineTo(tri.points[1]);
        p.LineTo(tri.points[2]);
        p.api->close_path(p.cr);
        p.api->fill(p.cr);
    }
    DrawSprites(p, camera);
}

// The common end of both capture calls. Returns false, after logging, when the library is
// unavailable or the file cannot be written.
bool Render(const std::vector<const Canvas*>& canvases, const std::string& path,
            std::vector<std::string>* textsDrawn) {
    const CairoLibrary* api = Cairo();
    if (!api) {
        Debug::LogError("Screen capture: cannot write " + path + ": no picture library");
        return false;
    }
    int w = Screen::width(), h = Screen::height();
    // Cairo reports a failed creation through an error object and not by null; writing such a
    // surface returns its status, so the check after the write catches it.
    cairo_surface_t* surface = api->image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = api->create(surface);
    api->set_source_rgb(cr, 0.12, 0.12, 0.14);
    api->paint(cr);
    if (textsDrawn) {
        // The list describes this picture alone, without entries from an earlier call.
        textsDrawn->clear();
    }
    Painter painter{api, cr, float(h), textsDrawn, float(w)};
    if (const Camera* world = WorldCamera().Get(); world && world->isActiveAndEnabled()) {
        DrawWorld(painter, *world);
    }
    for (const Canvas* c : canvases) {
        DrawCanvas(painter, c);
    }
    // The context holds its own reference to the surface, so both must be released; the surface
    // itself lives on until it has been written.
    api->destroy(cr);
    cairo_status_t status = api->surface_write_to_png(surface, path.c_str());
    api->surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        Debug::LogError("Screen capture: cannot write " + path + ": " + api->status_to_string(status));
        return false;
    }
    return true;
}

} // namespace

namespace ScreenCapture {

// The const is cast away only because the reference type holds a non-const Camera; drawing uses it
// as const. The setting lasts until the next call.
void SetWorldCamera(const Camera* camera) {
    WorldCamera().Reset(const_cast<Camera*>(camera));
}

// Pictures the whole root canvas, even when given a nested one, over the world if a world camera
// is set.
bool CaptureCanvas(const Canvas* canvas, const std::string& path, std::vector<std::string>* textsDrawn) {
    if (!canvas) {
        Debug::LogError("Screen capture: no canvas for " + path);
        return false;
    }
    // Pending layout must be applied first, or the picture would show rectangles from before the
    // latest changes.
    Canvas::ForceUpdateCanvases();
    return Render({canvas->rootCanvas()}, path, textsDrawn);
}

std::vector<const Canvas*> RootCanvasesInDrawingOrder() {
    std::vector<const Canvas*> roots;
    for (Canvas* c : Canvas::EnabledCanvases()) {
        if (c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    // Sorting by hierarchy first settles ties: the second sort is stable, so canvases with equal
    // keys keep this order.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return detail::HierarchyBefore(a->gameObject(), b->gameObject());
    });
    // Canvases with a camera come first, by camera depth and then sorting order; overlays follow
    // on top. A camera canvas with order 10 is thus still below an overlay with order 0. A canvas
    // without an event camera counts as an overlay, which also keeps the depth lookup from a null
    // camera.
    auto key = [](const Canvas* c) {
        bool overlay = c->renderMode() == RenderMode::ScreenSpaceOverlay || !c->EventCamera();
        float depth = overlay ? 0.0f : c->EventCamera()->depth;
        return std::make_tuple(overlay ? 1 : 0, depth, c->sortingOrder);
    };
    std::stable_sort(roots.begin(), roots.end(),
                     [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
    return roots;
}

bool CaptureScreenshot(const std::string& path, std::vector<std::string>* textsDrawn) {
    Canvas::ForceUpdateCanvases();
    return Render(RootCanvasesInDrawingOrder(), path, textsDrawn);
}

} // namespace ScreenCapture

} // namespace Engine
