// The effect, visual and camera components that effect templates, track and prop templates and
// scene templates may carry, with the settings an artist sets on them. References to objects of
// the same template are paths; a template made elsewhere is named by its resource path.
#include "content/fx/FxComponentTypes.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "content/fx/CameraComponents.h"
#include "content/fx/EffectCleanup.h"
#include "content/fx/EffectComponents.h"
#include "content/fx/FXComponents.h"
#include "content/fx/FXTimedComponents.h"
#include "content/fx/FauxParticleSystem.h"
#include "content/fx/GradientController.h"
#include "content/fx/LightmapComponents.h"
#include "content/fx/PoolManager.h"
#include "content/fx/VisualComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/Resources.h"
#include "engine/util/Gradient.h"
#include "engine/util/Json.h"

namespace OrvCore {

namespace {

using Engine::ComponentFactory;

// A registered template by its resource path (none for null); a path no template has is an error
// of the template that names it.
Engine::GameObject* TemplateAt(const Engine::Json::Value& v) {
    // Null is settled before the string read, so a template can write null for "no template" and
    // the caller gets a null pointer.
    if (v.is_null()) {
        return nullptr;
    }
    std::string path;
    Engine::TemplateFields::Read(v, path);
    // An empty path means the same as null, a reference left blank on purpose. Only a path with
    // text in it goes on to the lookup.
    if (path.empty()) {
        return nullptr;
    }
    Engine::GameObject* found = Engine::Resources::Load(path);
    // The throw keeps a misspelt path apart from a blank one. Returning null here would make both
    // look alike to the setter, and the component would run without its template and without any
    // message.
    if (!found) {
        throw std::invalid_argument("no template \"" + path + "\"");
    }
    return found;
}

// Returns its argument unchanged; the call exists to turn a lambda into a std::function of the
// form a custom field uses. T has to be written out, as in Setter<PoolManager>(...), because it
// cannot be deduced from a lambda.
template <class T> std::function<void(T&, const Engine::Json::Value&)> Setter(std::function<void(T&, const Engine::Json::Value&)> f) {
    return f;
}

// Returns a reference into v, not a copy, so v must outlive the use of the list; the loops below
// meet this because v is the setter's own argument. The word passed as what ends the message:
// "colours" gives "expected a list of colours".
const Engine::Json::Array& ListOf(const Engine::Json::Value& v, const char* what) {
    if (!v.is_array()) {
        throw std::invalid_argument(std::string("expected a list of ") + what);
    }
    return v.as_array();
}

// The counterpart of ListOf for one row, again a reference into v. Here what is placed straight
// after "expected", so it needs its own article: "a lightmap set object" gives "expected a
// lightmap set object".
const Engine::Json::Object& ObjectOf(const Engine::Json::Value& v, const char* what) {
    if (!v.is_object()) {
        throw std::invalid_argument(std::string("expected ") + what);
    }
    return v.as_object();
}

// Shared by the components that hold a list of colours. The list read replaces the old one and
// keeps its order. The old colours are dropped before v is checked, so after a throw out is empty
// or part filled, not restored.
void ReadColors(const Engine::Json::Value& v, std::vector<Engine::Color>& out) {
    out.clear();
    for (const Engine::Json::Value& colour : ListOf(v, "colours")) {
        // The slot is made first and read in place. The reference from back() is used only for
        // this one read, before the vector can grow again.
        out.emplace_back();
        Engine::TemplateFields::Read(colour, out.back());
    }
}

// A picture named by the content (none for null or ""): headless, a texture is its name and size.
std::shared_ptr<Engine::Texture> TextureAt(const Engine::Json::Value& v) {
    // Three forms are taken: null, a plain name, or an object with name, width and height. "logo"
    // gives a texture of 0 by 0, while {"name": "logo", "width": 64, "height": 32} gives one of 64
    // by 32.
    if (v.is_null()) {
        return nullptr;
    }
    std::string name;
    // The sizes start at zero because the plain-name form never sets them and the object form may
    // leave out either one.
    int width = 0, height = 0;
    if (v.is_object()) {
        const Engine::Json::Object& o = v.as_object();
        if (const auto* n = o.if_contains("name")) {
            Engine::TemplateFields::Read(*n, name);
        }
        if (const auto* w = o.if_contains("width")) {
            Engine::TemplateFields::Read(*w, width);
        }
        if (const auto* h = o.if_contains("height")) {
            Engine::TemplateFields::Read(*h, height);
        }
    } else {
        Engine::TemplateFields::Read(v, name);
    }
    // Covers the empty plain name and also an object with no name: {"width": 64} yields no texture
    // even though a size was given.
    if (name.empty()) {
        return nullptr;
    }
    // A new texture is made on each call, so two fields that give the same name hold two separate
    // objects. Code that compares textures by pointer will see them as different.
    auto texture = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBA32, false);
    texture->name = name;
    return texture;
}

// A null or unnamed entry stays in the result as an empty pointer, so positions are kept: ["a",
// null, "b"] gives three entries with the middle one empty. Null in place of the whole list is an
// error, unlike null for a single texture.
std::vector<std::shared_ptr<Engine::Texture>> TexturesAt(const Engine::Json::Value& v) {
    std::vector<std::shared_ptr<Engine::Texture>> out;
    for (const Engine::Json::Value& t : ListOf(v, "textures")) {
        out.push_back(TextureAt(t));
    }
    return out;
}

// The four Register functions share one pattern. A pointer to member binds a key to a member
// directly, and a Setter lambda takes over where the JSON needs converting or checking first. The
// keys are plain strings with no tie to the C++ names, so renaming a member does not rename its
// key, and changing a key changes what templates must write.
void RegisterParticleAndMeshEffects() {
    ComponentFactory::Register<VFXAutoDestructShuriken>("VFXAutoDestructShuriken")
        .Field("OnlyDeactivate", &VFXAutoDestructShuriken::OnlyDeactivate);
    ComponentFactory::Register<VFXRenderQueueSorter>("VFXRenderQueueSorter")
        .Field("mQueue", &VFXRenderQueueSorter::mQueue)
        .Field("mWidgetQueue", &VFXRenderQueueSorter::mWidgetQueue)
        .Field("mType", &VFXRenderQueueSorter::mType)
        .Field("ShouldScaleVFX", &VFXRenderQueueSorter::ShouldScaleVFX)
        .Field("SetQueManually", &VFXRenderQueueSorter::SetQueManually)
        .Field("mTransform", &VFXRenderQueueSorter::mTransform)
        .Field("pSystems", &VFXRenderQueueSorter::pSystems);
    ComponentFactory::Register<VFXSelfDestructScript>("VFXSelfDestructScript")
        .Field("DestroyTime", &VFXSelfDestructScript::DestroyTime);
    ComponentFactory::Register<VFX_Fuse_Trail>("VFX_Fuse_Trail")
        .Field("VFX_Prefab", Setter<VFX_Fuse_Trail>([](VFX_Fuse_Trail& c, const Engine::Json::Value& v) {
                   // The value names a template made elsewhere, not an object of this tree, so it
                   // goes through TemplateAt. The lookup happens when the setter runs, not at
                   // registration, so the named template has to exist only by then. Null or an
                   // empty path resets the reference to none.
                   c.VFX_Prefab.Reset(TemplateAt(v));
               }))
        .Field("TrailObjs", &VFX_Fuse_Trail::TrailObjs);
    ComponentFactory::Register<VFX_MapParticleEffect>("VFX_MapParticleEffect")
        .Field("ColorLerp", &VFX_MapParticleEffect::ColorLerp)
        .Field("ColorScroll", &VFX_MapParticleEffect::ColorScroll)
        .Field("TwinkleSwitch", &VFX_MapParticleEffect::TwinkleSwitch)
        .Field("start_a", &VFX_MapParticleEffect::start_a)
        .Field("startColor", &VFX_MapParticleEffect::startColor)
        .Field("endColor", &VFX_MapParticleEffect::endColor)
        .Field("lerpSpeed", &VFX_MapParticleEffect::lerpSpeed)
        .Field("scrollSpeed", &VFX_MapParticleEffect::scrollSpeed)
        .Field("waitTime", &VFX_MapParticleEffect::waitTime);
    ComponentFactory::Register<VFX_MeshFadeOut>("VFX_MeshFadeOut")
        .Field("FadeStartDelay", &VFX_MeshFadeOut::FadeStartDelay)
        .Field("FadeSpeed", &VFX_MeshFadeOut::FadeSpeed);
    // Registered with no fields, so the name alone is what a template gives; there is nothing to
    // set on it from here.
    ComponentFactory::Register<VFX_ParticleCleanup>("VFX_ParticleCleanup");
    ComponentFactory::Register<VFX_ParticlePositionFollower>("VFX_ParticlePositionFollower")
        .Field("BoneToFollow", &VFX_ParticlePositionFollower::BoneToFollow);
}

// Most entries here bind members directly. The setters cover the cases that differ: a point list
// of fixed length, textures given by name, a material looked up by name, and a list of colours.
void RegisterEffectComponents() {
    ComponentFactory::Register<FX_AbilityBannerController>("FX_AbilityBannerController")
        .Field("bannerDirection", &FX_AbilityBannerController::bannerDirection)
        .Field("bannerPosition", &FX_AbilityBannerController::bannerPosition)
        .Field("bannerAngle", &FX_AbilityBannerController::bannerAngle);
    ComponentFactory::Register<FX_BannerControl>("FX_BannerControl").Field("movieFX", &FX_BannerControl::movieFX);
    ComponentFactory::Register<FX_ColorAnimation>("FX_ColorAnimation")
        .Field("startColor", &FX_ColorAnimation::startColor)
        .Field("endColor", &FX_ColorAnimation::endColor);
    ComponentFactory::Register<FX_ColorContainer>("FX_ColorContainer")
        .Field("overrideColor", &FX_ColorContainer::overrideColor);
    ComponentFactory::Register<FX_ColorControl>("FX_ColorControl")
        .Field("ColorH_Adjust", &FX_ColorControl::ColorH_Adjust);
    ComponentFactory::Register<FX_DelayControl>("FX_DelayControl")
        .Field("loopTimes", &FX_DelayControl::loopTimes)
        .Field("fx1", &FX_DelayControl::fx1)
        .Field("fx2", &FX_DelayControl::fx2)
        .Field("fx3", &FX_DelayControl::fx3)
        .Field("delayTime1", &FX_DelayControl::delayTime1)
        .Field("delayTime2", &FX_DelayControl::delayTime2);
    ComponentFactory::Register<FX_Destroy>("FX_Destroy").Field("obj", &FX_Destroy::obj).Field("timer", &FX_Destroy::timer);
    ComponentFactory::Register<FX_FlipTextureDirection>("FX_FlipTextureDirection")
        .Field("FlipP2", &FX_FlipTextureDirection::FlipP2);
    ComponentFactory::Register<FX_GeoRoation>("FX_GeoRoation")
        .Field("speed", &FX_GeoRoation::speed)
        .Field("rotX", &FX_GeoRoation::rotX)
        .Field("rotY", &FX_GeoRoation::rotY)
        .Field("rotZ", &FX_GeoRoation::rotZ);
    ComponentFactory::Register<FX_MovingInLoops>("FX_MovingInLoops")
        .Field("currentPoint", Setter<FX_MovingInLoops>([](FX_MovingInLoops& c, const Engine::Json::Value& v) {
                   // Read into a vector first because the JSON list may have any length while the
                   // component's own storage is not resized here.
                   std::vector<Engine::Vector3> points;
                   Engine::TemplateFields::Read(v, points);
                   // The count must match exactly. The check keeps the copy below from writing
                   // past the end when there are too many points, and from leaving old points
                   // behind when there are too few. A list of three throws with the component's
                   // points unchanged.
                   if (points.size() != c.currentPoint.size()) {
                       throw std::invalid_argument("expected four points");
                   }
                   std::copy(points.begin(), points.end(), c.currentPoint.begin());
               }))
        .Field("speed", &FX_MovingInLoops::speed);
    ComponentFactory::Register<FX_ResetTransform>("FX_ResetTransform")
        .Field("resetPosition", &FX_ResetTransform::resetPosition)
        .Field("resetScale", &FX_ResetTransform::resetScale);
    ComponentFactory::Register<FX_Rotation>("FX_Rotation").Field("speed", &FX_Rotation::speed);
    ComponentFactory::Register<FX_LightCurves>("FX_LightCurves")
        .Field("LightCurve", &FX_LightCurves::LightCurve)
        .Field("GraphTimeMultiplier", &FX_LightCurves::GraphTimeMultiplier)
        .Field("GraphIntensityMultiplier", &FX_LightCurves::GraphIntensityMultiplier)
        .Field("IsLoop", &FX_LightCurves::IsLoop);
    // The three logos are converted by TextureAt, so each takes null, a name or an object with a
    // size, and each gets its own texture. screenLogo is bound as an ordinary member.
    ComponentFactory::Register<FX_RandomTextureSwap>("FX_RandomTextureSwap")
        .Field("logo1",
               Setter<FX_RandomTextureSwap>(
                   [](FX_RandomTextureSwap& c, const Engine::Json::Value& v) { c.logo1 = TextureAt(v); }))
        .Field("logo2",
               Setter<FX_RandomTextureSwap>(
                   [](FX_RandomTextureSwap& c, const Engine::Json::Value& v) { c.logo2 = TextureAt(v); }))
        .Field("logo3",
               Setter<FX_RandomTextureSwap>(
                   [](FX_RandomTextureSwap& c, const Engine::Json::Value& v) { c.logo3 = TextureAt(v); }))
        .Field("screenLogo", &FX_RandomTextureSwap::screenLogo);
    ComponentFactory::Register<FX_RandomControl>("FX_RandomControl")
        .Field("obj1", &FX_RandomControl::obj1)
        .Field("obj2", &FX_RandomControl::obj2)
        .Field("maskHideTime", &FX_RandomControl::maskHideTime)
        .Field("randomMin", &FX_RandomControl::randomMin)
        .Field("randomMax", &FX_RandomControl::randomMax)
        .Field("UseSeparateMaskImage", &FX_RandomControl::UseSeparateMaskImage)
        .Field("ForceDisableGlimmer", &FX_RandomControl::ForceDisableGlimmer)
        .Field("SlideTween", &FX_RandomControl::SlideTween);
    ComponentFactory::Register<FX_Bounded>("FX_Bounded")
        .Field("obj", &FX_Bounded::obj)
        .Field("bounds", &FX_Bounded::bounds)
        .Field("cameraForObject", &FX_Bounded::cameraForObject)
        .Field("cameraForBounds", &FX_Bounded::cameraForBounds);
    ComponentFactory::Register<FX_MeleeWeaponTrail>("FX_MeleeWeaponTrail")
        .Field("_emit", &FX_MeleeWeaponTrail::_emit)
        .Field("_use", &FX_MeleeWeaponTrail::_use)
        .Field("_emitTime", &FX_MeleeWeaponTrail::_emitTime)
        // The run's shared material of that name.
        .Field("_material",
               Setter<FX_MeleeWeaponTrail>([](FX_MeleeWeaponTrail& c, const Engine::Json::Value& v) {
                   std::string name;
                   Engine::TemplateFields::Read(v, name);
                   // An empty name clears the material instead of asking for a shared one called
                   // "". Unlike the textures above, the material comes from a lookup by name and
                   // is not built here.
                   c._material = name.empty() ? nullptr : Engine::Material::Shared(name);
               }))
        .Field("_colors",
               Setter<FX_MeleeWeaponTrail>(
                   [](FX_MeleeWeaponTrail& c, const Engine::Json::Value& v) { ReadColors(v, c._colors); }))
        .Field("_lifeTime", &FX_MeleeWeaponTrail::_lifeTime)
        .Field("_sizes", &FX_MeleeWeaponTrail::_sizes)
        .Field("_minVertexDistance", &FX_MeleeWeaponTrail::_minVertexDistance)
        .Field("_maxVertexDistance", &FX_MeleeWeaponTrail::_maxVertexDistance)
        .Field("_maxAngle", &FX_MeleeWeaponTrail::_maxAngle)
        .Field("_autoDestruct", &FX_MeleeWeaponTrail::_autoDestruct)
        .Field("subdivisions", &FX_MeleeWeaponTrail::subdivisions)
        .Field("_base", &FX_MeleeWeaponTrail::_base)
        .Field("_tip", &FX_MeleeWeaponTrail::_tip);
}

// {"colorKeys": [{"color": [r, g, b, a], "time": t}, ...], "alphaKeys": [{"alpha": a, "time": t},
// ...], "mode": "Blend" or "Fixed"}; every part may be left out.
void ReadGradient(const Engine::Json::Value& v, Engine::Gradient& gradient) {
    // Checked before the reset below, so a value of the wrong kind throws while the gradient still
    // holds what it had.
    if (!v.is_object()) {
        throw std::invalid_argument("a gradient is an object with \"colorKeys\" and \"alphaKeys\"");
    }
    const Engine::Json::Object& o = v.as_object();
    // Starts from a fresh gradient, so the keys read here are not added to earlier ones and a part
    // left out takes the type's default, not the component's previous value. An error in a later
    // key leaves the gradient part filled.
    gradient = {};
    // Tells a list that is absent from one that is wrong: a missing name gives a null pointer and
    // the caller skips that part, while a value of another kind throws. "colorKeys": null counts
    // as present, so it throws as well. The pointer looks into v and is good only while v lives.
    auto keys = [&o](const char* name) -> const Engine::Json::Array* {
        const Engine::Json::Value* list = o.if_contains(name);
        if (list && !list->is_array()) {
            throw std::invalid_argument(std::string("a gradient's \"") + name + "\" is a list");
        }
        return list ? &list->as_array() : nullptr;
    };
    // Unlike the lists themselves, the parts of a key are required. A key that is not an object is
    // treated as one lacking the part, so a bare 0.5 among the colour keys gives the message that
    // a gradient key needs "color". The return type is spelled out because a deduced one would
    // copy the value instead of referring to it.
    auto field = [](const Engine::Json::Value& key, const char* name) -> const Engine::Json::Value& {
        const Engine::Json::Value* value = key.is_object() ? key.as_object().if_contains(name) : nullptr;
        if (!value) {
            throw std::invalid_argument(std::string("a gradient key needs \"") + name + "\"");
        }
        return *value;
    };
    // Keys are stored in the order written. Times are neither sorted nor limited to a range here,
    // so the content has to list them as the gradient should use them.
    if (const Engine::Json::Array* colors = keys("colorKeys")) {
        for (const Engine::Json::Value& key : *colors) {
            // The key is filled completely before it is added, so one that lacks its colour or its
            // time throws without leaving a half-read key in the list.
            Engine::GradientColorKey k;
            Engine::TemplateFields::Read(field(key, "color"), k.color);
            Engine::TemplateFields::Read(field(key, "time"), k.time);
            gradient.colorKeys.push_back(k);
        }
    }
    // Alpha keys are read apart from the colour keys, with times of their own, so the two lists
    // may differ in length: three colours can go with two alphas.
    if (const Engine::Json::Array* alphas = keys("alphaKeys")) {
        for (const Engine::Json::Value& key : *alphas) {
            Engine::GradientAlphaKey k;
            Engine::TemplateFields::Read(field(key, "alpha"), k.alpha);
            Engine::TemplateFields::Read(field(key, "time"), k.time);
            gradient.alphaKeys.push_back(k);
        }
    }
    if (const Engine::Json::Value* mode = o.if_contains("mode")) {
        std::string name;
        Engine::TemplateFields::Read(*mode, name);
        // The comparison is exact, so "fixed" in lower case is refused. Because other names have
        // thrown by this point, the choice below can treat whatever is not "Fixed" as "Blend".
        if (name != "Blend" && name != "Fixed") {
            throw std::invalid_argument("a gradient's mode is \"Blend\" or \"Fixed\", not \"" + name + "\"");
        }
        gradient.mode = name == "Fixed" ? Engine::GradientMode::Fixed : Engine::GradientMode::Blend;
    }
}

// The longer setters here read lists of rows in two different ways. Lightmap parameters are read
// in place in a list sized beforehand, while lightmap sets are built one by one and then moved in.
// The difference depends on whether a row holds a path that is resolved later.
void RegisterVisualAndCameraComponents() {
    // GradientController turns these two values into shader properties when its ApplyGradient
    // runs, which Awake does once. A value changed after that shows only after another
    // ApplyGradient.
    ComponentFactory::Register<GradientController>("GradientController")
        .Field("Gradient",
               Setter<GradientController>(
                   [](GradientController& c, const Engine::Json::Value& v) { ReadGradient(v, c.Gradient); }))
        .Field("Angle", &GradientController::Angle);
    ComponentFactory::Register<UVScrollScript>("UVScrollScript")
        .Field("materialIndex", &UVScrollScript::materialIndex)
        .Field("uvAnimationRate", &UVScrollScript::uvAnimationRate)
        .Field("textureName", &UVScrollScript::textureName);
    ComponentFactory::Register<MaterialTransparencyEffect>("MaterialTransparencyEffect")
        .Field("ChildObj", &MaterialTransparencyEffect::ChildObj)
        .Field("mCurrentTransparency", &MaterialTransparencyEffect::mCurrentTransparency)
        .Field("mTargetTransparency", &MaterialTransparencyEffect::mTargetTransparency)
        .Field("mFallOff", &MaterialTransparencyEffect::mFallOff);
    ComponentFactory::Register<AutoReleaseMaterial>("AutoReleaseMaterial").Field("IsRoot", &AutoReleaseMaterial::IsRoot);
    // Has no settings, so a template gives its name alone.
    ComponentFactory::Register<AutoDestroy>("AutoDestroy");
    ComponentFactory::Register<PlayPfx>("PlayPfx").Field("pfxSystem", &PlayPfx::pfxSystem);
    ComponentFactory::Register<RotateObject>("RotateObject")
        .Field("xRotation", &RotateObject::xRotation)
        .Field("yRotation", &RotateObject::yRotation)
        .Field("zRotation", &RotateObject::zRotation)
        .Field("objectToRotate", &RotateObject::objectToRotate);
    ComponentFactory::Register<GameCameraController>("GameCameraController")
        .Field("VirtualGameCamera", &GameCameraController::VirtualGameCamera);
    ComponentFactory::Register<ShadowBlobScript>("ShadowBlobScript")
        .Field("CharTr", &ShadowBlobScript::CharTr)
        .Field("ShadowPlane", &ShadowBlobScript::ShadowPlane);
    ComponentFactory::Register<CameraBlits>("CameraBlits")
        .Field("everyNframe", &CameraBlits::everyNframe)
        .Field("Mode", &CameraBlits::Mode);
    ComponentFactory::Register<CameraFreezer>("CameraFreezer")
        .Field("everyNframe", &CameraFreezer::everyNframe)
        .Field("freeze", &CameraFreezer::freeze);
    // Each recorded renderer: {"lightmapIndex": n, "scaleOffset": [x, y, z, w], "renderer": path}.
    ComponentFactory::Register<LightmapPrefab>("LightmapPrefab")
        .Field("lightmapParameters",
               Setter<LightmapPrefab>([](LightmapPrefab& c, const Engine::Json::Value& v) {
                   // The check comes before the list is replaced, so a value that is not a list
                   // leaves the old parameters in place.
                   const Engine::Json::Array& rows = ListOf(v, "lightmap parameters");
                   // Sized first: the renderer paths resolve into these entries once the tree is built.
                   c.lightmapParameters.assign(rows.size(), {});
                   for (std::size_t i = 0; i < rows.size(); ++i) {
                       const Engine::Json::Object& row = ObjectOf(rows[i], "a lightmap parameter object");
                       // A reference, so the reads below land in the stored entry itself. It holds
                       // only because the vector is not resized inside this loop.
                       LightmapPrefab::LightmapParameter& p = c.lightmapParameters[i];
                       // Each part of a row is optional, and one left out keeps the default that
                       // assign gave the entry.
                       if (const auto* index = row.if_contains("lightmapIndex")) {
                           Engine::TemplateFields::Read(*index, p.lightmapIndex);
                       }
                       if (const auto* so = row.if_contains("scaleOffset")) {
                           // Read into a vector so the count can be checked before indexing. The
                           // numbers go in as x, y, z, w: [0.5, 0.25, 0, 0.75] sets x to 0.5 and w
                           // to 0.75, and a list of three throws.
                           std::vector<float> xyzw;
                           Engine::TemplateFields::Read(*so, xyzw);
                           if (xyzw.size() != 4) {
                               throw std::invalid_argument("expected four scale-offset numbers");
                           }
                           p.scaleOffset = {xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
                       }
                       if (const auto* renderer = row.if_contains("renderer")) {
                           // The read must be given the stored member and not a local copy,
                           // because the path is resolved into that same place later. Adding
                           // entries after this point could move the storage and break that link.
                           Engine::TemplateFields::Read(*renderer, p.renderer);
                       }
                   }
               }));
    // Each set: {"environment": template path, "lightMap": [textures], "dir": [textures]}.
    ComponentFactory::Register<LightmapSwitcher>("LightmapSwitcher")
        .Field("lightmapSets",
               Setter<LightmapSwitcher>([](LightmapSwitcher& c, const Engine::Json::Value& v) {
                   // Cleared so that the sets read replace the earlier ones. This comes before the
                   // kind of v is checked, so a value that is not a list throws with the sets
                   // already gone.
                   c.lightmapSets.clear();
                   for (const Engine::Json::Value& row : ListOf(v, "lightmap sets")) {
                       const Engine::Json::Object& o = ObjectOf(row, "a lightmap set object");
                       LightmapSwitcher::LightmapSet set;
                       if (const auto* env = o.if_contains("environment")) {
                           // The environment is a template of its own, found at once by
                           // TemplateAt. An unknown path stops the read, while null, an empty path
                           // or a missing key leaves the set without one.
                           set.environment.Reset(TemplateAt(*env));
                       }
                       if (const auto* maps = o.if_contains("lightMap")) {
                           // This list and "dir" are read independently and their lengths are not
                           // compared. Empty entries keep their places in both, so a null can hold
                           // a position where one list has no texture.
                           set.lightMap = TexturesAt(*maps);
                       }
                       if (const auto* dirs = o.if_contains("dir")) {
                           set.dir = TexturesAt(*dirs);
                       }
                       // Appending one by one is fine here, unlike for the lightmap parameters:
                       // the template and the textures are already found, so nothing resolves into
                       // this row later and the vector may move it as it grows.
                       c.lightmapSets.push_back(std::move(set));
                   }
               }))
        .Field("swapLight", &LightmapSwitcher::swapLight)
        .Field("current", &LightmapSwitcher::current)
        .Field("currentEnvObj", &LightmapSwitcher::currentEnvObj);
}

// Pool entries need a setter because each row pairs a template path with a number. The UI particle
// system needs one only for its colours; its other settings are bound member by member.
void RegisterPoolsAndUiParticles() {
    ComponentFactory::Register<PoolManager>("PoolManager")
        .Field("stackCount", &PoolManager::stackCount)
        .Field("preload", Setter<PoolManager>([](PoolManager& c, const Engine::Json::Value& v) {
                   // Both the list and each row are checked, but at different times: a value that
                   // is not a list leaves the old entries alone, while a bad row throws after they
                   // were cleared and after the rows before it were added.
                   if (!v.is_array()) {
                       throw std::invalid_argument("expected a list of preload entries");
                   }
                   c.preload.clear();
                   for (const Engine::Json::Value& row : v.as_array()) {
                       if (!row.is_object()) {
                           throw std::invalid_argument("expected a preload entry object");
                       }
                       const Engine::Json::Object& entry = row.as_object();
                       PoolManager::PreloadEntry made;
                       if (const auto* prefab = entry.if_contains("prefab")) {
                           // This assignment replaces the whole entry, count included, so it has
                           // to come before the count is read. In the other order, a row with a
                           // prefab and "count": 5 would lose the 5. A row without "prefab" keeps
                           // the default entry.
                           made = PoolManager::PreloadEntry(TemplateAt(*prefab));
                       }
                       // Optional: without it the entry keeps the count it was constructed with,
                       // either by default or from the template.
                       if (const auto* count = entry.if_contains("count")) {
                           Engine::TemplateFields::Read(*count, made.count);
                       }
                       c.preload.push_back(std::move(made));
                   }
               }));
    using F = FauxParticleSystem;
    // The settings bound here are the ones that shape the launches. Counters, tween lists and
    // other run-time state have no key, so a template cannot start a system in the middle of a
    // run. In the counts, -1 has a meaning of its own: no limit for OneShotCount and DieOutCount,
    // and a derived number for maxParticles.
    ComponentFactory::Register<F>("FauxParticleSystem")
        .Field("OneShotCount", &F::OneShotCount)
        .Field("DieOutCount", &F::DieOutCount)
        .Field("WarmUp", &F::WarmUp)
        .Field("StartDelay", &F::StartDelay)
        .Field("delayRange", &F::delayRange)
        .Field("lifetimeRange", &F::lifetimeRange)
        .Field("isTweenPos", &F::isTweenPos)
        .Field("posXAmp", &F::posXAmp)
        .Field("posYAmp", &F::posYAmp)
        .Field("posXRandom", &F::posXRandom)
        .Field("posYRandom", &F::posYRandom)
        .Field("posXToRandom", &F::posXToRandom)
        .Field("posYToRandom", &F::posYToRandom)
        .Field("isToOrFromRandomEdge", &F::isToOrFromRandomEdge)
        .Field("posXRandomOffset", &F::posXRandomOffset)
        .Field("posYRandomOffset", &F::posYRandomOffset)
        .Field("chanceOffsetTowardsCenter", &F::chanceOffsetTowardsCenter)
        .Field("offsetThresholdX", &F::offsetThresholdX)
        .Field("offsetThresholdY", &F::offsetThresholdY)
        .Field("posCurve", &F::posCurve)
        .Field("isTweenRotation", &F::isTweenRotation)
        .Field("rotationAmp", &F::rotationAmp)
        .Field("rotationRandom", &F::rotationRandom)
        .Field("rotationToRandom", &F::rotationToRandom)
        .Field("isRotEitherOrRandom", &F::isRotEitherOrRandom)
        .Field("rotationRandomOffset", &F::rotationRandomOffset)
        .Field("rotationCurve", &F::rotationCurve)
        .Field("isTweenScale", &F::isTweenScale)
        .Field("scaleXAmp", &F::scaleXAmp)
        .Field("scaleYAmp", &F::scaleYAmp)
        .Field("scaleXRandom", &F::scaleXRandom)
        .Field("scaleYRandom", &F::scaleYRandom)
        .Field("scaleXToRandom", &F::scaleXToRandom)
        .Field("scaleYToRandom", &F::scaleYToRandom)
        .Field("scaleXRandomOffset", &F::scaleXRandomOffset)
        .Field("scaleYRandomOffset", &F::scaleYRandomOffset)
        .Field("isRandomFlipX", &F::isRandomFlipX)
        .Field("isRandomFlipY", &F::isRandomFlipY)
        .Field("isLockAspect", &F::isLockAspect)
        .Field("scaleCurve", &F::scaleCurve)
        .Field("isTweenAlpha", &F::isTweenAlpha)
        .Field("alphaAmp", &F::alphaAmp)
        .Field("alphaRandom", &F::alphaRandom)
        .Field("alphaToRandom", &F::alphaToRandom)
        .Field("alphaCurve", &F::alphaCurve)
        .Field("isTweenColor", &F::isTweenColor)
        .Field("colors", Setter<F>([](F& c, const Engine::Json::Value& v) { ReadColors(v, c.colors); }))
        .Field("isFromColorRandom", &F::isFromColorRandom)
        .Field("isToColorRandom", &F::isToColorRandom)
        .Field("colorCurve", &F::colorCurve)
        .Field("maxParticles", &F::maxParticles);
}

} // namespace

// The one entry point of these registrations. It may be called from several places, since calls
// after the first return at once. The flag is a plain static with no lock, so the first call must
// not run on two threads together.
void RegisterFxComponentTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the groups run, so a call made from within the registration would return instead
    // of starting it over.
    done = true;
    RegisterParticleAndMeshEffects();
    RegisterEffectComponents();
    RegisterVisualAndCameraComponents();
    RegisterPoolsAndUiParticles();
}

} // namespace OrvCore
