// Templates from data carry the effect, visual, camera, pool and UI-particle components with the
// settings an artist gives them; a reference names an object of the same template, or another
// template by its resource path, and a path no template has refuses the template.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentTesting.h"
#include "content/OrvPrefabManager.h"
#include "content/SetLoadingBGScript.h"
#include "content/fx/CameraComponents.h"
#include "content/fx/EffectCleanup.h"
#include "content/fx/EffectComponents.h"
#include "content/fx/FXComponents.h"
#include "content/fx/FXTimedComponents.h"
#include "content/fx/FauxParticleSystem.h"
#include "content/fx/LightmapComponents.h"
#include "content/fx/PoolManager.h"
#include "content/fx/VisualComponents.h"
#include "engine/components/Camera.h"
#include "engine/components/Lightmaps.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Json.h"
#include "ui/lists/SortTypeTileScript.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/text/StrokeScale.h"
#include "ui/tweens/UIGradientAnimator.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/IrregularScaleAnchorHelper.h"

namespace {

// Every test here writes a template as JSON text, builds it through the component factory and
// inspects the finished objects. The fixture supplies the registered types and the wrapper around
// the JSON.
class FxTemplates : public ContentTesting::ContentTest {
protected:
    // The fixture is constructed anew for each test, so registration runs repeatedly within one
    // process and has to bear that.
    FxTemplates() { OrvCore::RegisterContentComponentTypes(); }
    // Both arguments are JSON arrays given as text; children may be left out. The root is named
    // "Fx", which a reference inside the template can also use. A setting that cannot be read
    // makes the build throw Engine::TemplateError.
    static Engine::GameObject* Build(const std::string& components, const std::string& children = "[]") {
        return Engine::ComponentFactory::Build(
            Engine::Json::Parse(R"({"name": "Fx", "components": )" + components + R"(, "children": )" + children + "}"),
            "Fx");
    }
};

TEST_F(FxTemplates, EveryKindLoadsFromATemplate) {
    // Only looks each name up and builds nothing, so a failure here means that the type was not
    // registered under exactly this spelling.
    for (const char* kind :
         {"VFXAutoDestructShuriken", "VFXRenderQueueSorter", "VFXSelfDestructScript", "VFX_Fuse_Trail",
          "VFX_MapParticleEffect", "VFX_MeshFadeOut", "VFX_ParticleCleanup", "VFX_ParticlePositionFollower",
          "FX_AbilityBannerController", "FX_BannerControl", "FX_ColorAnimation", "FX_ColorContainer",
          "FX_ColorControl", "FX_DelayControl", "FX_Destroy", "FX_FlipTextureDirection", "FX_GeoRoation",
          "FX_MovingInLoops", "FX_ResetTransform", "FX_Rotation", "FX_LightCurves", "FX_RandomTextureSwap",
          "FX_RandomControl", "FX_Bounded", "FX_MeleeWeaponTrail", "UVScrollScript", "MaterialTransparencyEffect",
          "AutoReleaseMaterial", "AutoDestroy", "PlayPfx", "RotateObject", "GameCameraController",
          "ShadowBlobScript", "CameraBlits", "CameraFreezer", "LightmapPrefab", "LightmapSwitcher", "PoolManager",
          "FauxParticleSystem"}) {
        EXPECT_NE(Engine::ComponentFactory::Find(kind), nullptr) << kind;
    }
}

TEST_F(FxTemplates, SettingsAndReferencesAreRead) {
    // Registered before the build, because the path "Fx/Spark" is resolved while the template is
    // read.
    Engine::Resources::RegisterTemplate("Fx/Spark", [] { return Engine::GameObject::Create("Spark"); });
    // Two kinds of reference appear side by side: "Fx/Spark" is a resource path to another
    // template, while "Trail" names the child of this one. The child is listed after the
    // components that refer to it, so a name has to be found regardless of that order.
    Engine::GameObject* root = Build(
        R"([{"type": "VFXSelfDestructScript", "fields": {"DestroyTime": 0.4}},
            {"type": "FX_ColorContainer", "fields": {"overrideColor": [1, 0, 0, 1]}},
            {"type": "VFX_Fuse_Trail", "fields": {"VFX_Prefab": "Fx/Spark", "TrailObjs": ["Trail"]}},
            {"type": "RotateObject", "fields": {"zRotation": 2, "objectToRotate": "Trail"}},
            {"type": "FX_MovingInLoops", "fields": {"currentPoint": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], "speed": 3}},
            {"type": "CameraBlits", "fields": {"everyNframe": 5, "Mode": 1}},
            {"type": "PoolManager", "fields": {"stackCount": 2, "preload": [{"prefab": "Fx/Spark", "count": 4}]}},
            {"type": "FauxParticleSystem", "fields": {"OneShotCount": 6, "lifetimeRange": [0.5, 1.5],
                                                      "colors": [[1, 1, 1, 1], [0, 0, 1, 1]]}}])",
        R"([{"name": "Trail"}])");
    ASSERT_NE(root, nullptr);
    Engine::GameObject* trail = root->transform()->Find("Trail")->gameObject();
    EXPECT_FLOAT_EQ(root->GetComponent<VFXSelfDestructScript>()->DestroyTime, 0.4f);
    EXPECT_EQ(root->GetComponent<FX_ColorContainer>()->overrideColor, (Engine::Color{1, 0, 0, 1}));
    auto* fuse = root->GetComponent<VFX_Fuse_Trail>();
    ASSERT_TRUE(fuse->VFX_Prefab);
    EXPECT_EQ(fuse->VFX_Prefab->name, "Spark");
    ASSERT_EQ(fuse->TrailObjs.size(), 1u);
    EXPECT_EQ(fuse->TrailObjs[0].Get(), trail);
    // The same name "Trail" gives a game object in the trail list and a transform here; the type
    // of the field decides which part of the object is taken.
    EXPECT_EQ(root->GetComponent<RotateObject>()->objectToRotate.Get(), trail->transform());
    // The points keep their order, so index 2 is the third one written, [1,1,0].
    EXPECT_EQ(root->GetComponent<FX_MovingInLoops>()->currentPoint[2], (Engine::Vector3{1, 1, 0}));
    // The mode is stored as its number, and 1 stands for Skip.
    EXPECT_EQ(root->GetComponent<CameraBlits>()->Mode, CameraBlitMode::Skip);
    auto* pools = root->GetComponent<PoolManager>();
    ASSERT_EQ(pools->preload.size(), 1u);
    EXPECT_EQ(pools->preload[0].count, 4);
    // The data gives only a prefab and a count. The entry's name is taken from the template behind
    // the path, "Spark".
    EXPECT_EQ(pools->preload[0].name, "Spark");
    auto* faux = root->GetComponent<FauxParticleSystem>();
    EXPECT_EQ(faux->OneShotCount, 6);
    EXPECT_EQ(faux->lifetimeRange, (Engine::Vector2{0.5f, 1.5f}));
    EXPECT_EQ(faux->colors.size(), 2u);
}

// The settings that name pictures, materials, particle systems, cameras, rectangles and tween
// groups reach the components, so an effect read from a template does what its settings say.
TEST_F(FxTemplates, PicturesMaterialsAndEngineReferencesAreRead) {
    // The environment of a lightmap set is a template path, so the template has to exist before
    // the build.
    Engine::Resources::RegisterTemplate("Fx/Stadium", [] { return Engine::GameObject::Create("Stadium"); });
    // Each child carries the one component that a root component refers to. The references are
    // therefore checked by type as well as by name: "Sparks" has to lead to the particle system on
    // that object, "Eye" to its camera.
    Engine::GameObject* root = Build(
        R"([{"type": "VFXRenderQueueSorter", "fields": {"pSystems": ["Sparks", "Smoke"]}},
            {"type": "PlayPfx", "fields": {"pfxSystem": "Sparks"}},
            {"type": "FX_RandomTextureSwap", "fields": {"logo1": "LogoA", "logo2": {"name": "LogoB", "width": 64},
                                                        "logo3": null, "screenLogo": "Smoke"}},
            {"type": "FX_MeleeWeaponTrail", "fields": {"_material": "Trail/Additive",
                                                       "_colors": [[1, 0, 0, 1], [0, 0, 1, 0]]}},
            {"type": "FX_Bounded", "fields": {"bounds": "Frame", "cameraForObject": "Eye", "cameraForBounds": "Eye"}},
            {"type": "FX_RandomControl", "fields": {"SlideTween": "Slide"}},
            {"type": "LightmapPrefab", "fields": {"lightmapParameters": [
                {"lightmapIndex": 2, "scaleOffset": [0.5, 0.5, 0.25, 0], "renderer": "Seats"}]}},
            {"type": "LightmapSwitcher", "fields": {"lightmapSets": [
                {"environment": "Fx/Stadium", "lightMap": ["Day0", "Day1"], "dir": ["DayDir0"]}]}}])",
        R"([{"name": "Sparks", "components": [{"type": "Engine.ParticleEffect", "fields": {"loop": false}}]},
            {"name": "Smoke", "components": [{"type": "Engine.ParticleEffect"}]},
            {"name": "Frame", "components": [{"type": "Engine.RectTransform", "fields": {"sizeDelta": [200, 100]}}]},
            {"name": "Eye", "components": [{"type": "Engine.Camera", "fields": {"orthographic": true, "cullingMask": 32}}]},
            {"name": "Slide", "components": [{"type": "UITweenController", "fields": {"DisableInput": false}}]},
            {"name": "Seats", "components": [{"type": "Engine.MeshRenderer"}]}])");
    ASSERT_NE(root, nullptr);
    // Looks up a direct child without a null check, so it may be used only with names from the
    // children list above.
    const auto child = [root](const char* name) { return root->transform()->Find(name)->gameObject(); };
    auto* sparks = child("Sparks")->GetComponent<Engine::ParticleEffect>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->loop);
    const auto& systems = root->GetComponent<VFXRenderQueueSorter>()->pSystems;
    ASSERT_EQ(systems.size(), 2u);
    // The list keeps the order of the names, Sparks before Smoke.
    EXPECT_EQ(systems[0].Get(), sparks);
    EXPECT_EQ(systems[1].Get(), child("Smoke")->GetComponent<Engine::ParticleEffect>());
    // Uses the reference instead of merely comparing it. A count of exactly 1 also shows that
    // building the template did not start the system by itself.
    root->GetComponent<PlayPfx>()->PlayPfxSystem();
    EXPECT_EQ(sparks->playCount(), 1);

    auto* swap = root->GetComponent<FX_RandomTextureSwap>();
    ASSERT_TRUE(swap->logo1 && swap->logo2);
    // A picture may be written as a bare name or as an object with a name and a size, and null
    // leaves the slot empty. The first three logo slots cover one form each.
    EXPECT_EQ(swap->logo1->name, "LogoA");
    EXPECT_EQ(swap->logo2->name, "LogoB");
    EXPECT_EQ(swap->logo2->width, 64);
    EXPECT_EQ(swap->logo3, nullptr);
    auto* trail = root->GetComponent<FX_MeleeWeaponTrail>();
    // Compared by pointer: the component must hold the shared material of that name, not a
    // separate one with the same settings.
    EXPECT_EQ(trail->_material, Engine::Material::Shared("Trail/Additive"));
    ASSERT_EQ(trail->_colors.size(), 2u);
    // The fourth number is the alpha, and a 0 there must survive as a fully transparent end
    // colour.
    EXPECT_EQ(trail->_colors[1], (Engine::Color{0, 0, 1, 0}));

    auto* bounded = root->GetComponent<FX_Bounded>();
    ASSERT_TRUE(bounded->bounds);
    EXPECT_EQ(bounded->bounds->sizeDelta(), (Engine::Vector2{200, 100}));
    ASSERT_TRUE(bounded->cameraForObject);
    EXPECT_TRUE(bounded->cameraForObject->orthographic);
    // Both settings say "Eye", so they must lead to one and the same camera rather than to two
    // equal ones.
    EXPECT_EQ(bounded->cameraForBounds.Get(), bounded->cameraForObject.Get());
    auto* slide = root->GetComponent<FX_RandomControl>()->SlideTween.Get();
    ASSERT_NE(slide, nullptr);
    EXPECT_FALSE(slide->DisableInput);

    auto* lightmaps = root->GetComponent<LightmapPrefab>();
    ASSERT_EQ(lightmaps->lightmapParameters.size(), 1u);
    // The template gives Seats only a mesh renderer. The lightmap record is expected after this
    // call, which passes the stored index and scale offset on to the renderer named in the entry.
    lightmaps->lightmapParameters[0].UpdateLightmapUVs();
    auto* record = child("Seats")->GetComponent<Engine::RendererLightmap>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->lightmapIndex, 2);
    EXPECT_EQ(record->lightmapScaleOffset, (Engine::Vector4{0.5f, 0.5f, 0.25f, 0}));
    auto* switcher = root->GetComponent<LightmapSwitcher>();
    ASSERT_EQ(switcher->lightmapSets.size(), 1u);
    const auto& set = switcher->lightmapSets[0];
    ASSERT_TRUE(set.environment);
    EXPECT_EQ(set.environment->name, "Stadium");
    // The two lists of a set are read independently, so two light maps may stand beside a single
    // direction map.
    ASSERT_EQ(set.lightMap.size(), 2u);
    EXPECT_EQ(set.lightMap[1]->name, "Day1");
    ASSERT_EQ(set.dir.size(), 1u);
    EXPECT_EQ(set.dir[0]->name, "DayDir0");
    // The template registry outlives the test, so the path is removed again to keep it from
    // resolving elsewhere.
    Engine::Resources::UnregisterTemplate("Fx/Stadium");
}

TEST_F(FxTemplates, ABrokenSettingRefusesTheTemplate) {
    // Each row breaks one rule: a path with no template, one loop point where the earlier template
    // gives four, a number or a word where a list belongs, a colour of two numbers, and a scale
    // offset of two instead of four. In the PlayPfx row "Fx" does exist, since it is the root
    // itself, but it carries no particle system. The last row puts an unknown path inside a list
    // entry, which must refuse the whole template just as a top-level one does.
    const char* broken[] = {
        R"([{"type": "VFX_Fuse_Trail", "fields": {"VFX_Prefab": "Fx/NoSuchTemplate"}}])",
        R"([{"type": "FX_MovingInLoops", "fields": {"currentPoint": [[0,0,0]]}}])",
        R"([{"type": "PoolManager", "fields": {"preload": 3}}])",
        R"([{"type": "FauxParticleSystem", "fields": {"colors": "red"}}])",
        R"([{"type": "FX_MeleeWeaponTrail", "fields": {"_colors": [[1, 0]]}}])",
        R"([{"type": "PlayPfx", "fields": {"pfxSystem": "Fx"}}])",
        R"([{"type": "LightmapPrefab", "fields": {"lightmapParameters": [{"scaleOffset": [1, 1]}]}}])",
        R"([{"type": "LightmapSwitcher", "fields": {"lightmapSets": [{"environment": "Fx/NoSuchTemplate"}]}}])",
    };
    for (const char* components : broken) {
        // The error has to be a TemplateError; any other exception fails the check. The rows are
        // built one at a time, so the printed text shows which one got through.
        EXPECT_THROW(Build(components), Engine::TemplateError) << components;
    }
}

} // namespace

// Stands outside the unnamed namespace, yet can still use the fixture, because names declared
// there are visible throughout the same source file.
TEST_F(FxTemplates, TheSmallUIComponentsLoadWithTheirSettings) {
    Engine::GameObject* root = Build(
        R"([{"type": "UIGradientAnimator", "fields": {"CycleColors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]],
                "animTime": 1.5, "useAnimCurve": true, "animCurve": [[0, 0], [1, 1]]}},
            {"type": "IrregularScaleAnchorHelper", "fields": {"isEditMode": false, "initialLeft": 10,
                "initialTop": 20, "initialRight": -30, "initialBottom": -40, "initalParentSize": [800, 600]}},
            {"type": "SetLoadingBGScript", "fields": {"backgroundTextureResourceName": "UI/Backgrounds/FrontEnd"}},
            {"type": "SortTypeTileScript", "fields": {"ButtonIndex": 2, "DefaultBG": "Default", "SelectedBG": "Selected"}},
            {"type": "OrvCore.SkewHelper", "fields": {"SkewValue": 0.25, "useSkewer": true}},
            {"type": "FrontEndMapController"}])",
        R"([{"name": "Default"}, {"name": "Selected"}])");
    auto* gradient = root->GetComponent<UIGradientAnimator>();
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->CycleColors.size(), 3u);
    EXPECT_EQ(gradient->CycleColors[2], Engine::Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(gradient->animTime, 1.5f);
    EXPECT_TRUE(gradient->useAnimCurve);
    // Each inner pair is one key of the curve, so two pairs give a length of 2.
    EXPECT_EQ(gradient->animCurve.length(), 2);
    auto* anchors = root->GetComponent<IrregularScaleAnchorHelper>();
    ASSERT_NE(anchors, nullptr);
    EXPECT_FALSE(anchors->isEditMode);
    // Right and bottom are the negative insets, so these two checks would catch a lost sign or
    // swapped sides: -30 and -40 against 10 and 20.
    EXPECT_FLOAT_EQ(anchors->initialRight, -30.0f);
    EXPECT_FLOAT_EQ(anchors->initialBottom, -40.0f);
    EXPECT_EQ(anchors->initalParentSize, Engine::Vector2(800, 600));
    ASSERT_NE(root->GetComponent<SetLoadingBGScript>(), nullptr);
    EXPECT_EQ(root->GetComponent<SetLoadingBGScript>()->backgroundTextureResourceName,
              "UI/Backgrounds/FrontEnd");
    auto* tile = root->GetComponent<SortTypeTileScript>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->ButtonIndex, 2);
    EXPECT_EQ(tile->SelectedBG.Get(), root->transform()->Find("Selected")->gameObject());
    // Selecting the tile switches one background on and the other off. That works only if both
    // names were resolved to the right child objects.
    tile->SetSelected(true);
    EXPECT_TRUE(tile->SelectedBG->activeSelf());
    EXPECT_FALSE(tile->DefaultBG->activeSelf());
    // In template data a type inside a namespace is written with a dot, "OrvCore.SkewHelper", for
    // the C++ type OrvCore::SkewHelper.
    auto* skew = root->GetComponent<OrvCore::SkewHelper>();
    ASSERT_NE(skew, nullptr);
    EXPECT_FLOAT_EQ(skew->SkewValue, 0.25f);
    EXPECT_TRUE(skew->useSkewer);
    // This entry has no "fields" at all, which is allowed; the component is simply added with its
    // defaults.
    EXPECT_NE(root->GetComponent<FrontEndMapController>(), nullptr);
}
