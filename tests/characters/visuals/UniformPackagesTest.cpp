// The uniform packages against a content server: which package each team index gets, what a
// second request keeps, the objects made under the costume controller once it exists, the
// placeholder for a missing variant or package, and the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VisualsTesting.h"
#include "characters/visuals/costume/CostumeController.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "engine/components/Cloth.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/PackedMaterials.h"
#include "engine/objects/Resources.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"

namespace {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// The smallest template that still carries a name. The tests use that name to tell which template
// an object was made from.
std::string Template(const std::string& name) {
    return Engine::Json::Write(Engine::Json::Object{{"name", name}});
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// A uniform package's bundle holding the named templates, and its accessory material of that
// red when one is given.
void AddPackage(Files& files, const std::string& bundle, const std::vector<std::string>& templates,
                const std::string& material = {}, float red = 0) {
    std::vector<Engine::AssetBundle::PackEntry> entries;
    for (const std::string& name : templates) {
        // Asset paths in bundles are lower case.
        entries.push_back({"assets/_hirez/odb/resources/uniforms/" + Lower(name) + ".prefab",
                           Engine::AssetKind::Template, Template(name)});
    }
    // With no material name the bundle ships none, which is the case Uniform_Plain stands for.
    if (!material.empty()) {
        entries.push_back(
            {"assets/_hirez/odb/resources/uniforms/materials/" + Lower(material) + ".mat",
             Engine::AssetKind::Material,
             Engine::Json::Write(Engine::Json::Object{
                 {"shader", "Standard"},
                 {"colors", Engine::Json::Object{{"_Color", Engine::Json::Array{red, 0.5, 0.5, 1}}}}})});
    }
    files[bundle] = Engine::AssetBundle::Pack(bundle, entries);
    // The matching high texture bundle is served as well, so a package does not fail for want of
    // its textures.
    files[bundle + "_tex.high"] = ContentTesting::PackTexts(bundle + "_tex.high", {"assets/" + bundle + ".txt"});
}

// Serves packages with known gaps and registers a placeholder set, so a test can tell from an
// object's name whether it came from the package or from the fallback.
class UniformPackages : public ContentTesting::ContentTest {
protected:
    UniformPackages() {
        // The complete package: three body variants, a render space object and a material whose
        // red of 0.25 identifies it.
        AddPackage(files, "odb/parts_exhausts/uniform_home",
                   {"Uniform_Home_Uniform_Normal", "Uniform_Home_Uniform_Thin", "Uniform_Home_Uniform_Big",
                    "Uniform_Home_RenderSpace"},
                   "Uniform_Home_Accessory", 0.25f);
        // Has its objects but no accessory material.
        AddPackage(files, "odb/parts_exhausts/uniform_plain",
                   {"Uniform_Plain_Uniform_Normal", "Uniform_Plain_Uniform_Thin", "Uniform_Plain_Uniform_Big",
                    "Uniform_Plain_RenderSpace"});
        // Lacks the Big variant but ships its own material, with a red of 0.75, so that a fallback
        // to the placeholder's material can be told apart.
        AddPackage(
            files, "odb/parts_exhausts/uniform_nobig",
            {"Uniform_NoBig_Uniform_Normal", "Uniform_NoBig_Uniform_Thin", "Uniform_NoBig_RenderSpace"},
            "Uniform_NoBig_Accessory", 0.75f);
        // The body package shared by the teams. It is cached under index -1 next to whatever team
        // package is asked for.
        AddPackage(files, "odb/parts_exhausts/bodyacc_shared", {"BodyAcc_Shared"});
        VisualsTesting::ServeOnDemand(content, files);
        for (const char* name : {"PH_Uniform_Normal", "PH_Uniform_Thin", "PH_Uniform_Big", "PH_RenderSpace"}) {
            // The lambda copies a pointer to a string literal, so the name stays valid after the
            // loop has ended.
            Engine::Resources::RegisterTemplate(std::string("PlaceholderPackages/PH/") + name,
                                                [name] { return Engine::GameObject::Create(name); });
        }
        placeholderMaterial->name = "PH_Accessory";
        // Registered globally, so the destructor has to take it out again before the next test
        // registers its own.
        Engine::Resources::RegisterMaterial(kPlaceholderMaterial, placeholderMaterial);
        manager = CostumeODBManager::Instance();
    }
    ~UniformPackages() override { Engine::Resources::UnregisterMaterial(kPlaceholderMaterial); }

    static constexpr const char* kPlaceholderMaterial = "PlaceholderPackages/PH/Materials/PH_Accessory";
    std::shared_ptr<Engine::Material> placeholderMaterial =
        std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));

    // Kept out of the constructor because several tests depend on the time before the controller
    // exists.
    void AddController() {
        controller = Engine::GameObject::Create("Costumes")->AddComponent<CostumeController>();
    }
    // Starts loading and steps the world until the cached packages are done. Without a controller
    // they keep waiting, so AddController has to come first.
    bool LoadAll() {
        manager->LoadUniformPackages();
        return ContentTesting::Pump(world, [&] { return manager->isDoneUniformLoadingAll(); });
    }
    // A copy of the cache as index and name pairs, in cache order: the shared package comes first,
    // then the teams.
    std::vector<std::pair<int, std::string>> Held() const {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : manager->Cached) {
            out.emplace_back(p->TeamIndex, p->packageName);
        }
        return out;
    }
    static std::string Made(const Engine::GameObject* o) { return VisualsTesting::MadeFrom(o); }

    ContentTesting::ContentServer content;
    Files files;
    CostumeODBManager* manager = nullptr;
    CostumeController* controller = nullptr;
};

// Checks the cache rules without loading anything: a team index keeps its first package until the
// cache is unloaded, and the second team is added only under certain conditions.
TEST_F(UniformPackages, EachTeamIndexKeepsTheFirstPackageItWasGiven) {
    // Nothing cached counts as done, so code that waits on these two does not block when there are
    // no uniforms.
    EXPECT_TRUE(manager->isDoneUniformLoadingAll()) << "an empty cache";
    EXPECT_TRUE(manager->isDoneGeneratingDecalAll());
    // Unloading an empty cache has to be harmless.
    manager->UnloadUniformAssetBundle();

    CostumeData home, away;
    home.PackageName = "Uniform_Home";
    away.PackageName = "Uniform_Away";
    Engine::LogCapture log;
    manager->CacheUniformPackages(&home, &away);
    EXPECT_EQ(Held(), (std::vector<std::pair<int, std::string>>{{-1, "BodyAcc_Shared"}, {0, "Uniform_Home"}}))
        << "outside the battle scene only the first team";
    // The same package again is noted in the log but is not an error, and no second entry appears.
    manager->CacheUniformPackages(&home, nullptr);
    EXPECT_EQ(Held().size(), 2u);
    EXPECT_TRUE(log.Contains("costume cache already has packages in it"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    // A different package for a taken index is refused. Changing a team's uniform therefore
    // requires an unload first.
    manager->CacheUniformPackages(&away, nullptr);
    EXPECT_TRUE(log.Contains("costume already added for team 0. It has package 'Uniform_Home'. Cannot set it to "
                             "'Uniform_Away'."));
    EXPECT_EQ(Held()[1].second, "Uniform_Home");

    manager->UnloadUniformAssetBundle();
    // The overload taking names decides about the second team by whether a costume controller
    // exists.
    manager->CacheUniformPackages(std::string("Uniform_Home"), std::string("Uniform_Away"));
    EXPECT_EQ(Held().size(), 2u) << "no costume controller: no second team";
    manager->UnloadUniformAssetBundle();
    AddController();
    manager->CacheUniformPackages(std::string("Uniform_Home"), std::string("Uniform_Away"));
    // With the controller present the same call adds the second team under index 1, behind the
    // first.
    EXPECT_EQ(Held().back(), (std::pair<int, std::string>{1, "Uniform_Away"}));
}

TEST_F(UniformPackages, ObjectsAreMadeUnderTheSceneController) {
    // Before the scene's controller exists the packages wait, unmarked, so that nothing waiting
    // on them goes on with empty packages; a controller that comes frames later is used.
    Engine::LogCapture log;
    manager->CacheUniformPackages(std::string("Uniform_Home"), std::string());
    manager->LoadUniformPackages();
    // Counts the waiting messages, so the test can tell one message per package from one per
    // frame.
    const auto waits = [&] {
        return std::count_if(log.lines.begin(), log.lines.end(), [](const Engine::LogCapture::Line& line) {
            return line.message.find("waits for the scene's costume controller") != std::string::npos;
        });
    };
    // Two messages are expected, one for the team package and one for the shared body package.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return waits() >= 2; }));
    // Five extra frames give a message repeated per frame the chance to push the count above 2.
    for (int frame = 0; frame < 5; ++frame) {
        world.Step();
    }
    EXPECT_FALSE(manager->isDoneUniformLoadingAll());
    EXPECT_FALSE(manager->GetUniformPkgFromTeamIndex(0)->IsGenerateDecalDone);
    EXPECT_TRUE(manager->GetUniformPkgFromTeamIndex(0)->uniMeshes.empty());
    EXPECT_TRUE(log.Contains("costume package 'Uniform_Home' waits for the scene's costume controller"));
    EXPECT_EQ(waits(), 2) << "once per package, not once per frame";
    // The shared package is cached by now, but its object has not been made yet, and that is what
    // this accessor depends on.
    EXPECT_EQ(manager->SharedBodyPackage(), nullptr);
    // Loading is not requested again: the waiting packages must notice the controller by
    // themselves.
    AddController();
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return manager->isDoneUniformLoadingAll(); }));

    UniformPackageBundle* home = manager->GetUniformPkgFromTeamIndex(0);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->packageName, "Uniform_Home");
    EXPECT_EQ(Made(home->GetUniMesh(BodyThicknessType::Normal)), "Uniform_Home_Uniform_Normal");
    EXPECT_EQ(Made(home->GetUniMesh(BodyThicknessType::Big)), "Uniform_Home_Uniform_Big");
    // An unknown body type yields null rather than some default variant.
    EXPECT_EQ(home->GetUniMesh(BodyThicknessType::Unknown), nullptr);
    // The variants are made inactive below the controller and already carry a cloth rig, so
    // whoever uses one has to activate it.
    for (auto& variant : home->uniMeshes) {
        EXPECT_EQ(variant->transform()->parent(), controller->transform());
        EXPECT_FALSE(variant->activeSelf());
        EXPECT_TRUE(variant->GetComponent<Engine::ClothRig>());
    }
    EXPECT_EQ(Made(home->rdMesh.Get()), "Uniform_Home_RenderSpace");
    EXPECT_FALSE(home->rdMesh->activeSelf());
    // The accessories wear the material the package ships, not one made up by its name.
    ASSERT_TRUE(home->accMat);
    EXPECT_EQ(Lower(home->accMat->name), "uniform_home_accessory");
    EXPECT_FLOAT_EQ(home->accMat->GetColor("_Color").r, 0.25f);
    UniformPackageBundle* shared = manager->SharedBodyPackage();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->TeamIndex, -1);
    // The shared package has no decals to wait for and counts as done at once. The team package
    // still has its decals ahead, so the combined answer stays false.
    EXPECT_TRUE(shared->IsGenerateDecalDone);
    EXPECT_FALSE(home->IsGenerateDecalDone);
    EXPECT_FALSE(manager->isDoneGeneratingDecalAll());

    shared->DestroyCachedObjects();
    // The step lets the destruction take effect before the reference is checked.
    world.Step();
    EXPECT_EQ(manager->SharedBodyPackage(), nullptr) << "null again once its object is gone";
    home->DestroyCachedObjects();
    world.Step();
    EXPECT_EQ(home->GetUniMesh(BodyThicknessType::Normal), nullptr);
    // The list keeps its three slots with empty references, so its size does not tell how many
    // objects are alive. Go through GetUniMesh and check for null.
    EXPECT_EQ(home->uniMeshes.size(), 3u) << "entries stay and count as missing";
}

TEST_F(UniformPackages, AMissingVariantOrPackageFallsBackToThePlaceholder) {
    AddController();
    struct Case {
        const char* package;
        // In the order Normal, Thin, Big, which is the order of the package's variant list.
        std::vector<std::string> made;
        const char* missing;
    };
    // The first package lacks one variant and the second is not served at all. For the second the
    // report names the Normal variant, the first one looked for.
    const Case cases[] = {
        {"Uniform_NoBig",
         {"Uniform_NoBig_Uniform_Normal", "Uniform_NoBig_Uniform_Thin", "PH_Uniform_Big"},
         "Uniform_NoBig_Uniform_Big"},
        {"Uniform_Gone", {"PH_Uniform_Normal", "PH_Uniform_Thin", "PH_Uniform_Big"}, "Uniform_Gone_Uniform_Normal"},
    };
    for (const Case& c : cases) {
        // The previous case left the placeholder on team 0, and a taken index refuses a new
        // package, so the cache is emptied first.
        manager->UnloadUniformAssetBundle();
        Engine::LogCapture log;
        manager->CacheUniformPackages(std::string(c.package), std::string());
        ASSERT_TRUE(LoadAll()) << c.package;
        UniformPackageBundle* team = manager->GetUniformPkgFromTeamIndex(0);
        std::vector<std::string> made;
        for (auto& variant : team->uniMeshes) {
            made.push_back(Made(variant.Get()));
        }
        EXPECT_EQ(made, c.made) << c.package;
        // The package is renamed to the placeholder even when, as with Uniform_NoBig, two of its
        // own variants are still in use.
        EXPECT_EQ(team->packageName, "PH");
        // One missing variant is enough to swap the render space object and the accessory material
        // too, although Uniform_NoBig ships both.
        EXPECT_EQ(Made(team->rdMesh.Get()), "PH_RenderSpace") << c.package;
        EXPECT_EQ(team->accMat, placeholderMaterial)
            << c.package << ": the placeholder's, not the package's own";
        EXPECT_TRUE(log.Contains(std::string("DATA ERROR: uniform package '") + c.package + "' of team 0 has no " +
                                 c.missing))
            << c.package;

        // The team index now holds the placeholder: asking again by the first name keeps it.
        manager->CacheUniformPackages(std::string(c.package), std::string());
        // The refusal compares names, and the held name is now "PH", so even the package first
        // asked for counts as a different one.
        EXPECT_TRUE(log.Contains("It has package 'PH'. Cannot set it to '" + std::string(c.package) + "'."));
    }
}

// A package that ships no accessory material has none: its accessories are made bare rather than
// with a stand-in, and nothing else is taken for it.
TEST_F(UniformPackages, APackageWithoutAMaterialHasNone) {
    AddController();
    manager->CacheUniformPackages(std::string("Uniform_Plain"), std::string());
    ASSERT_TRUE(LoadAll());
    UniformPackageBundle* team = manager->GetUniformPkgFromTeamIndex(0);
    ASSERT_TRUE(team);
    // The name is unchanged, so a missing material does not trigger the placeholder as a missing
    // variant does.
    EXPECT_EQ(team->packageName, "Uniform_Plain");
    EXPECT_EQ(Made(team->rdMesh.Get()), "Uniform_Plain_RenderSpace");
    EXPECT_EQ(team->accMat, nullptr);
}

// A package dropped while it waits for a controller stops waiting and makes nothing, even when a
// controller turns up later; the package cached after it loads as usual.
TEST_F(UniformPackages, ADroppedPackageStopsWaitingForTheController) {
    manager->CacheUniformPackages(std::string("Uniform_Home"), std::string());
    manager->LoadUniformPackages();
    // One step gets the loading under way, so the release below hits a package in the middle of
    // its work.
    world.Step();
    // Holding a reference keeps the package readable after the manager has let go of it. The team
    // package is at the back because the shared one is cached first.
    std::shared_ptr<UniformPackageBundle> dropped = manager->Cached.back();
    manager->UnloadUniformAssetBundle();
    // Frames in which the dropped package could still act on a bundle that arrives late.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step();
    }
    AddController();
    // A different package, so that anything made by the dropped one can be recognised by its name.
    CostumeData noBig;
    noBig.PackageName = "Uniform_NoBig";
    manager->CacheUniformPackages(&noBig, nullptr);
    ASSERT_TRUE(LoadAll());
    EXPECT_TRUE(dropped->uniMeshes.empty());
    // The dropped package does not pretend to have finished, so anyone still holding it must not
    // wait for this flag.
    EXPECT_FALSE(dropped->isDoneLoading);
    EXPECT_FALSE(dropped->odbPackageBundle) << "a bundle that came in after the release is let go";
    // Checks the controller's children too, since an object could have been made without being
    // listed in the dropped package.
    for (int i = 0; i < controller->transform()->childCount(); ++i) {
        EXPECT_FALSE(Made(controller->transform()->GetChild(i)->gameObject()).starts_with("Uniform_Home"));
    }
    EXPECT_EQ(Made(manager->GetUniformPkgFromTeamIndex(0)->GetUniMesh(BodyThicknessType::Normal)),
              "Uniform_NoBig_Uniform_Normal");
}

TEST_F(UniformPackages, ReleasingDropsEveryPackageAndItsObjects) {
    AddController();
    manager->CacheUniformPackages(std::string("Uniform_Home"), std::string());
    ASSERT_TRUE(LoadAll());
    UniformPackageBundle* home = manager->GetUniformPkgFromTeamIndex(0);
    // This reference turns empty when its object is destroyed, where a raw pointer would dangle.
    // The package pointer above must not be used after the unload either.
    Engine::Ref<Engine::GameObject> normal(home->GetUniMesh(BodyThicknessType::Normal));
    // Gives the release a generated texture to deal with, as a package with finished decals would
    // have.
    home->PreGeneratedTextures.push_back(std::make_shared<Engine::Texture>());
    manager->UnloadUniformAssetBundle();
    world.Step();
    EXPECT_TRUE(manager->Cached.empty());
    EXPECT_FALSE(normal);
    // Dropping the cache entries is not enough: the bundles must be gone from the bundle manager
    // too, that of the shared body package included.
    EXPECT_FALSE(OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName("odb/parts_exhausts/uniform_home"));
    EXPECT_FALSE(OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName("odb/parts_exhausts/bodyacc_shared"));
}

} // namespace
