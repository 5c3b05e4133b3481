// A match's track from its package: the sky the package brings (or none), and the light-probe
// use of the track's renderers, which only the probe-lit test track keeps.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "engine/components/Render.h"
#include "engine/components/SceneLighting.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace {

// A track template with a renderer on the root, one on an active child and one on a switched-off
// child.
std::string TrackTemplate(const std::string& name) {
    // ProbeUse lists the renderers in this order, root, Road, Spare, so moving or adding one here
    // shifts the expected vectors in the probe test.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Engine.MeshRenderer"}],
               "children": [{"name": "Road", "components": [{"type": "Engine.MeshRenderer"}]},
                            {"name": "Spare", "active": false,
                             "components": [{"type": "Engine.MeshRenderer"}]}]})";
}

std::shared_ptr<Engine::AssetBundle> TrackBundle(const std::string& name, bool withSky,
                                                 bool withProbeVariant) {
    // For golden_test the track prefab lands at
    // assets/_hirez/odb/resources/battlebg/golden_test/golden_test.prefab, and the probe variant
    // and the skybox folder sit beside it. The loader finds them by these names.
    const std::string folder = "assets/_hirez/odb/resources/battlebg/" + name + "/";
    std::vector<Engine::AssetBundle::PackEntry> entries{
        {folder + name + ".prefab", Engine::AssetKind::Template, TrackTemplate(name)}};
    // The variant has the same renderers as the plain track and differs only in its name, so the
    // name of the built object tells which prefab was used.
    if (withProbeVariant) {
        entries.push_back({folder + name + "_lightprobe.prefab", Engine::AssetKind::Template,
                           TrackTemplate(name + "_lightprobe")});
    }
    if (withSky) {
        entries.push_back({folder + "skybox/" + name + "_skybox.mat", Engine::AssetKind::Material,
                           R"({"shader": "Skybox/Gradient", "colors": {"_TopColor": [0.1, 0.2, 0.9, 1]}})"});
    }
    return Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack("odb/battlebg/" + name, entries));
}

class TrackPackages : public ContentTesting::ContentTest {
protected:
    // The sky is state shared by the whole process, so the one in place before the test is kept
    // and put back in the destructor.
    TrackPackages() {
        manager = OrvCore::BattleBGODBManager::Instance();
        previousSky = Engine::SceneLighting::skyboxMaterial();
    }
    // Undoes what a test may have switched: the sky, the probe setting and the use of asset
    // bundles all live outside the fixture and would carry over into the next test.
    ~TrackPackages() override {
        Engine::SceneLighting::skyboxMaterial() = previousSky;
        manager->UseLightProbeTestTrack = false;
        OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
    }

    // Builds the track from a held package and gives what the routine called back with.
    std::optional<std::vector<Engine::GameObject*>> Build(const std::string& track,
                                                          std::shared_ptr<Engine::AssetBundle> bundle) {
        // The held package is replaced on each call and its bundle is filled in by hand, so a
        // build never reads the bundle of the track before it.
        manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>(track, false);
        manager->bgPackage->odbPackageBundle = std::move(bundle);
        // The optional tells a callback that never came (empty) from one that came with null
        // objects, which is a valid answer when bundles are off.
        std::optional<std::vector<Engine::GameObject*>> result;
        manager->StartRoutine(manager->LoadTrackAndPropsCo(
            track, "", [&result](const std::vector<Engine::GameObject*>& objects) { result = objects; }));
        // The routine needs world steps to move on. Pump gives up after a while, so callers check
        // the optional before they look inside it.
        ContentTesting::Pump(world, [&] { return result.has_value(); });
        return result;
    }

    // Probe use of the root's, the active child's and the switched-off child's renderer.
    static std::vector<bool> ProbeUse(Engine::GameObject* track) {
        std::vector<bool> use;
        // Passing true takes in renderers on switched-off objects. Without it Spare would be
        // missing and the vector would hold two entries instead of three.
        for (auto* renderer : track->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            use.push_back(renderer->sampleLightProbes);
        }
        return use;
    }

    OrvCore::BattleBGODBManager* manager = nullptr;
    std::shared_ptr<Engine::Material> previousSky;
};

TEST_F(TrackPackages, TheTracksSkyComesFromItsPackageAndATrackWithoutOneClearsTheLastSky) {
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    auto built = Build("golden_test", TrackBundle("golden_test", true, false));
    ASSERT_TRUE(built);
    // The callback gives two slots: the track first, the props second.
    ASSERT_EQ(built->size(), 2u);
    ASSERT_TRUE((*built)[0]);
    EXPECT_FALSE((*built)[1]) << "no props were asked for";
    // This is a copy of the pointer, not a reference to the shared slot, so it outlives the next
    // build and can be put back as a stale sky further down.
    auto sky = Engine::SceneLighting::skyboxMaterial();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->name, "golden_test_skybox");
    ASSERT_TRUE(sky->shader);
    EXPECT_EQ(sky->shader->name, "Skybox/Gradient");
    EXPECT_EQ(sky->GetColor("_TopColor"), (Engine::Color{0.1f, 0.2f, 0.9f, 1.0f}));

    // The first track's sky is still set at this point, so a null sky afterwards shows that the
    // build cleared it.
    built = Build("bare_test", TrackBundle("bare_test", false, false));
    ASSERT_TRUE(built && (*built)[0]);
    EXPECT_FALSE(Engine::SceneLighting::skyboxMaterial()) << "the last track's sky stayed up";

    // Tracks packed with the app: no track object and no sky.
    Engine::SceneLighting::skyboxMaterial() = sky;
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
    // The package holds both a track and a sky, so the null results come from the bundle switch
    // and not from missing content.
    built = Build("golden_test", TrackBundle("golden_test", true, false));
    ASSERT_TRUE(built);
    EXPECT_EQ(*built, (std::vector<Engine::GameObject*>{nullptr, nullptr}));
    EXPECT_FALSE(Engine::SceneLighting::skyboxMaterial());
}

TEST_F(TrackPackages, OnlyTheProbeLitTestTrackKeepsItsRenderersOnLightProbes) {
    struct Case {
        const char* what;
        bool probeTestTrack;
        std::string track;
        std::string madeFrom;
        std::vector<bool> probeUse; // root, active child, switched-off child
    };
    // The switched-off child expects true in each row: the routine turns probe use off on active
    // renderers only, and the template leaves the value untouched. The third row separates two
    // decisions. The setting alone picks the _lightprobe prefab for golden_test, yet its active
    // renderers still lose their probes, since only sewer_full_a with the setting keeps them.
    const Case cases[] = {
        {"an ordinary track", false, "golden_test", "golden_test", {false, false, true}},
        {"a sewer track without the probe setting",
         false,
         "sewer_full_a",
         "sewer_full_a",
         {false, false, true}},
        {"another track with the probe setting",
         true,
         "golden_test",
         "golden_test_lightprobe",
         {false, false, true}},
        {"the sewer track with the probe setting",
         true,
         "sewer_full_a",
         "sewer_full_a_lightprobe",
         {true, true, true}},
    };
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->UseLightProbeTestTrack = c.probeTestTrack;
        // Both prefabs are in the bundle in each case, so the choice between them rests on the
        // setting alone.
        auto built = Build(c.track, TrackBundle(c.track, true, true));
        ASSERT_TRUE(built && (*built)[0]);
        // An instantiated object carries its template's name plus "(Clone)".
        EXPECT_EQ((*built)[0]->name, c.madeFrom + "(Clone)");
        EXPECT_EQ(ProbeUse((*built)[0]), c.probeUse);
        // Each case's track is destroyed so that it does not stay in the world beside the next
        // one.
        Engine::Object::Destroy((*built)[0]);
    }
}

} // namespace
