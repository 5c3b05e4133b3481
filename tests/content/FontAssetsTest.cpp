// The font bundle of the languages that draw with a downloaded font, and the fallback fonts.
#include <gtest/gtest.h>

#include "ContentServer.h"
#include "ContentTesting.h"
#include "content/FontAssetManager.h"
#include "content/FontMaterialHolder.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/data/Language.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "server/http/OrvWWWManager.h"

namespace {

class FontAssets : public ContentTesting::ContentTest {
protected:
    // Creates the manager inactive and fills in the fallback fonts before switching it on, so they
    // are in place when it wakes. Some tests put this off on purpose, to act before a manager
    // exists or to take a request count first.
    FontAssetManager* MakeManager() {
        auto* go = Engine::GameObject::Create("FontAssetManager");
        go->SetActive(false);
        auto* m = go->AddComponent<FontAssetManager>();
        m->FallbackFonts = {"DejaVu Sans", "Noto Sans"};
        go->SetActive(true);
        return m;
    }
};

TEST_F(FontAssets, BundleNamesFollowTheLanguageCode) {
    EXPECT_EQ(FontAssetManager::FontBundleName(),
              "odb/fontassets/" + Engine::AsciiLower(LanguageCodeName(Language::currentLanguage())));
    // The other tests lean on this: a manager made for the sample language loads no font by
    // itself, so the loads they see are the ones they ask for.
    EXPECT_FALSE(Language::DoesNeedFontAssetODB()) << "the sample language draws with the packed font";
}

TEST_F(FontAssets, AHeldBundleIsHandedOnWithoutARequestAndReleasedAfterTheFontIsTaken) {
    auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
    // The bundle is built from bytes in memory, so holding it costs no request that could blur the
    // count below.
    auto held = Engine::AssetBundle::FromBytes(ContentTesting::PackTexts("font", {"assets/f.txt"}));
    ASSERT_TRUE(held);
    // A held bundle is entered in the dictionary under its name and in the list of loaded ones, so
    // both are filled by hand here.
    bundles->assetBundleDict[FontAssetManager::FontBundleName()] = held;
    bundles->loadedAssetBundles.push_back(held);
    auto* manager = MakeManager();
    // Counted after the manager is made, so the comparison covers the load alone.
    const int before = OrvCore::OrvWWWManager::Instance()->NetworkRequestCount();
    std::shared_ptr<Engine::AssetBundle> got;
    manager->LoadFontAssetBundleAsync(
        [&](const std::shared_ptr<Engine::AssetBundle>& b, const std::any&) { got = b; }, {});
    world.Step();
    EXPECT_EQ(got, held);
    EXPECT_EQ(OrvCore::OrvWWWManager::Instance()->NetworkRequestCount(), before);
    // Called directly to play the part of the font being taken. It lets go of the manager's own
    // hold and also removes the bundle from the bundle manager, which the two checks below look at
    // separately.
    manager->LoadFontAssetCallback(got, {});
    EXPECT_FALSE(manager->cached) << "the font is taken, the bundle goes";
    EXPECT_FALSE(bundles->GetAssetBundleByName(FontAssetManager::FontBundleName()));
}

// Stops one load in the middle and then asks for another. If the loading flag outlived the stopped
// routine, the second load would wait for a download that no longer runs.
TEST_F(FontAssets, AStoppedLoadDoesNotHoldBackTheNextOne) {
    auto* manager = MakeManager();
    auto* resources = OrvCore::OrvResourceManager::Instance();
    // Skins from bundles: the font bundle, not held, is downloaded.
    struct Restore {
        OrvCore::OrvResourceManager* rm;
        bool was;
        std::string base, odbBase;
        ~Restore() {
            rm->ForceLoadODBSS = was;
            rm->assetBundleBaseURL = base;
            rm->ODBassetBundleBaseURL = odbBase;
        }
    } restore{resources, resources->ForceLoadODBSS, resources->assetBundleBaseURL,
              resources->ODBassetBundleBaseURL};
    ContentTesting::ContentServer content;
    content.WriteFolder("odb/1", {});
    resources->ForceLoadODBSS = true;
    // Both base addresses point at the local test server, so the load stays on this machine.
    resources->assetBundleBaseURL = resources->ODBassetBundleBaseURL = content.Base("odb/1");
    const Engine::RoutineHandle first = manager->LoadFontAssetBundleAsync(nullptr, {});
    world.Step();
    ASSERT_TRUE(manager->loadingSS) << "the bundle is not held: its download is under way";
    // The routine runs on the resource manager, so that is where it is stopped. The flag has to be
    // cleared by the stop itself, with no further step in between.
    resources->StopRoutine(first);
    EXPECT_FALSE(manager->loadingSS);

    auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
    auto held = Engine::AssetBundle::FromBytes(ContentTesting::PackTexts("font", {"assets/f.txt"}));
    ASSERT_TRUE(held);
    // The bundle is now held, so the second load needs no download and one step is enough for its
    // callback.
    bundles->assetBundleDict[FontAssetManager::FontBundleName()] = held;
    bundles->loadedAssetBundles.push_back(held);
    std::shared_ptr<Engine::AssetBundle> got;
    manager->LoadFontAssetBundleAsync(
        [&](const std::shared_ptr<Engine::AssetBundle>& b, const std::any&) { got = b; }, {});
    world.Step();
    EXPECT_EQ(got, held);
}

TEST_F(FontAssets, FallbacksAreGivenOnceAndOnlyWhenTheManagerExists) {
    auto* holder = Engine::GameObject::Create("FontHolder")->AddComponent<FontMaterialHolder>();
    holder->FontAsset = "Noto Sans CJK JP";
    // Handing out the font also gives the holder its fallbacks, provided a manager exists. Without
    // one the flag stays false, so a later call tries again.
    holder->GetFontAsset();
    EXPECT_FALSE(holder->mIsFallbackSet) << "no manager yet";
    auto* manager = MakeManager();
    EXPECT_EQ(holder->GetFontAsset(), "Noto Sans CJK JP");
    EXPECT_EQ(holder->FallbackTable, manager->FallbackFonts);
    // Changing the manager's list afterwards shows that the holder keeps its own copy from the
    // first time and does not ask again.
    manager->FallbackFonts = {"Other"};
    holder->GetFontAsset();
    EXPECT_EQ(holder->FallbackTable, (std::vector<std::string>{"DejaVu Sans", "Noto Sans"})) << "given once";
    Engine::FontAsset font;
    // A font passed in directly gets the list as it stands now, {"Other"}, unlike the holder
    // above.
    manager->AssignFallbackFonts(font);
    EXPECT_EQ(font.fallbacks, manager->FallbackFonts);
}

// A language's font holder as its font bundle carries it, and the material it draws instead of
// each material of the packed font.
TEST_F(FontAssets, AHolderFromItsTemplateMapsPackedMaterialsByTheirSuffix) {
    // The types have to be registered before Build, which looks up "FontMaterialHolder" by name.
    OrvCore::RegisterContentComponentTypes();
    // Languages are stored by their number.
    const std::string japanese = std::to_string(int(LanguageCode::JA));
    Engine::GameObject* go = Engine::ComponentFactory::Build(
        Engine::Json::Parse(
            R"({"name": "FontHolder", "components": [{"type": "FontMaterialHolder", "fields": {
            "Language": )" +
            japanese + R"(, "FontAsset": "Noto Sans CJK JP",
            "FontMaterials": ["", "NotoJP_Shadow", "NotoJP_Outline"]}}]})"),
        "FontHolder");
    ASSERT_TRUE(go);
    const auto* holder = go->GetComponent<FontMaterialHolder>();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->ServedLanguage(), LanguageCode::JA);
    struct Case {
        const char* packed;
        std::optional<std::string> drawn;
    };
    // The part after the underscore picks the material: "Roboto_Outline" is drawn with
    // "NotoJP_Outline", whatever stands before it. A name without a suffix, or with one the holder
    // does not know such as "_Glow", has no replacement and gives nullopt.
    for (const Case& c : {Case{"Roboto_Outline", "NotoJP_Outline"}, Case{"Roboto_Shadow", "NotoJP_Shadow"},
                          Case{"Roboto", std::nullopt}, Case{"Roboto_Glow", std::nullopt}}) {
        EXPECT_EQ(holder->GetFontMaterial(c.packed), c.drawn) << c.packed;
    }
}

TEST_F(FontAssets, ALanguageWithThePackedFontLoadsNothingAtStart) {
    ASSERT_FALSE(Language::DoesNeedFontAssetODB());
    // Taken before the manager is made, so a request sent during its start would be counted.
    const int before = OrvCore::OrvWWWManager::Instance()->NetworkRequestCount();
    auto* manager = MakeManager();
    // Gives anything begun at start-up two frames to show itself before the flags are checked.
    world.Step(2);
    EXPECT_FALSE(manager->loadingSS);
    EXPECT_FALSE(manager->cached);
    EXPECT_EQ(OrvCore::OrvWWWManager::Instance()->NetworkRequestCount(), before);
}

} // namespace
