// A skin visual's three loading routines against a content server: one load per routine family
// and row in flight, bundles taken from the cache or the loaded bundles before any download, a
// prop's texture bundle first, failures left as empty entries and reported, and what unloading a
// type releases.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VisualsTesting.h"
#include "characters/CharacterItem.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/packages/CharacterPackages.h"
#include "characters/visuals/packages/ODBManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "server/http/OrvWWWManager.h"
#include "support/TableRows.h"

namespace {

using OrvCore::ODBPackageType;
using Bundle = std::shared_ptr<Engine::AssetBundle>;

// Collects what a load callback delivers. The count tells one answer from two, and the shared
// pointer keeps the bundle object around, so a test can still ask it questions after its owner has
// unloaded it.
struct Answer {
    int calls = 0;
    Bundle bundle;
    std::any param;
};

class SkinVisualLoading : public ContentTesting::ContentTest {
protected:
    // The expected bundle names come out of these rows in lower case: "Brawlers" from the group
    // row and "Kit" from the visual row give odb/chars/brawlers_kit, "Gold" gives the .gold
    // texture, and "Crate" gives odb/props/crate. The group row names Look_A in d1, which ties the
    // two tables together. Changing a value here means changing the served file names too.
    SkinVisualLoading() {
        TableRows::Reload(SkinDataManager::Instance(), "[]");
        TableRows::Reload(SkinVisualDataManager::Instance(),
                          R"([{"a0": "Look_A", "a4": "Kit", "a5": "Gold", "a14": "Crate", "a13": "Moves"}])");
        TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "b1": "Brawlers", "d1": "Look_A"}])");
        std::map<std::string, std::vector<std::uint8_t>> files;
        // One small text asset per bundle is enough, because the tests look at bundle names and
        // identity, not at contents.
        for (const char* name : {"odb/chars/brawlers_kit", "odb/chars/brawlers_kit_tex.high",
                                 "odb/chars/brawlers_kit_tex.gold", "odb/props/crate", "odb/props/crate_tex.high"}) {
            files[name] = ContentTesting::PackTexts(name, {std::string("assets/") + name + ".txt"});
        }
        VisualsTesting::ServeOnDemand(content, files);
        // Points at the row owned by the visual table, so it must not be used after that table is
        // unloaded or reloaded.
        look = SkinVisualDataManager::Instance().GetData("Look_A");
    }
    ~SkinVisualLoading() override {
        // The bundles are released through the row, so this has to come before the visual table is
        // unloaded below.
        look->UnloadCachedBundles();
        SSGroupDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
    }

    // The callback keeps a reference to the Answer, so the Answer must outlive the load. That is
    // why the tests wait for their loads before their locals go out of scope.
    static SkinVisualData::LoadCallback Into(Answer& answer) {
        return [&answer](const Bundle& bundle, const std::any& param) {
            ++answer.calls;
            answer.bundle = bundle;
            answer.param = param;
        };
    }
    // Returns on the first answer, so it does not notice a second one. Tests that care about
    // duplicates check the call count as well.
    bool Wait(const Answer& answer) {
        return ContentTesting::Pump(world, [&] { return answer.calls > 0; });
    }
    static std::string Name(const Bundle& bundle) { return bundle ? bundle->name() : "<none>"; }
    int Downloads() const { return OrvCore::OrvWWWManager::Instance()->NetworkRequestCount(); }

    ContentTesting::ContentServer content;
    SkinVisualData* look = nullptr;
};

// The second request is made before any frame has run, while the first is still in flight. It has
// to wait for the first and then share its result.
TEST_F(SkinVisualLoading, TwoModelLoadsInOneFrameDownloadEachBundleOnce) {
    Answer first, second;
    look->LoadCharacterAssetBundleAsync(Into(first), 1);
    look->LoadCharacterAssetBundleAsync(Into(second), 2);
    // The flag is up as soon as the call returns, before the world is stepped. This is what lets a
    // second caller in the same frame see that a load is running.
    EXPECT_TRUE(look->loadingSS);
    ASSERT_TRUE(Wait(first) && Wait(second));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(std::any_cast<int>(second.param), 2) << "the caller's own value comes back";
    EXPECT_EQ(Name(first.bundle), "odb/chars/brawlers_kit");
    // Compares pointers, not names: both callers must hold the same bundle object.
    EXPECT_EQ(first.bundle, second.bundle);
    // The test asked for the model alone. The texture variant is loaded along with it and cached
    // on the row under its own type.
    EXPECT_EQ(Name(look->GetODBPackage(ODBPackageType::TEX_VARIANT)), "odb/chars/brawlers_kit_tex.high");
    EXPECT_FALSE(look->loadingSS);
    // Two independent loads would cost 1 manifest + 2 x 2 bundles = 5 requests. Sharing them
    // leaves 1 + 2 = 3.
    const int downloads = Downloads();
    EXPECT_EQ(downloads, 3) << "the manifest, the texture variant and the model";

    Answer again;
    look->LoadCharacterAssetBundleAsync(Into(again), {});
    // There is deliberately no wait before this check. With everything cached the callback runs
    // before the load call returns, so callers must have their state ready before they call.
    EXPECT_EQ(again.calls, 1) << "all cached: answered within the call";
    EXPECT_EQ(again.bundle, first.bundle);
    EXPECT_EQ(Downloads(), downloads);
}

// A prop and a skin texture belong to different routine families, so they can be requested
// together and both must be answered. The second half checks how far unloading one type reaches.
TEST_F(SkinVisualLoading, APropLoadsItsTextureFirstAndUnloadsAlone) {
    Answer prop, skin;
    look->LoadODBAssetBundleAsync(ODBPackageType::PROP, Into(prop), {});
    look->LoadSSTextureAssetBundleAsync(Into(skin), {});
    ASSERT_TRUE(Wait(prop) && Wait(skin));
    EXPECT_EQ(Name(prop.bundle), "odb/props/crate");
    // The caller asked for PROP, and the matching texture bundle ends up cached under PROP_TEX.
    EXPECT_EQ(Name(look->GetODBPackage(ODBPackageType::PROP_TEX)), "odb/props/crate_tex.high");
    EXPECT_EQ(Name(skin.bundle), "odb/chars/brawlers_kit_tex.gold") << "the skin's variant, lower case";

    // The model is loaded so that CHARACTER and TEX_VARIANT hold something. Without it the empty
    // checks after the unload would pass without proving anything.
    Answer model;
    look->LoadCharacterAssetBundleAsync(Into(model), {});
    ASSERT_TRUE(Wait(model));
    // Unloading the prop leaves its texture cached, unlike CHARACTER below, which takes its
    // texture variant with it. The skin's own variant survives both calls.
    look->UnloadODBAssetBundle(ODBPackageType::PROP);
    EXPECT_FALSE(look->GetODBPackage(ODBPackageType::PROP));
    EXPECT_TRUE(look->GetODBPackage(ODBPackageType::PROP_TEX));
    look->UnloadODBAssetBundle(ODBPackageType::CHARACTER);
    EXPECT_FALSE(look->GetODBPackage(ODBPackageType::CHARACTER));
    EXPECT_FALSE(look->GetODBPackage(ODBPackageType::TEX_VARIANT));
    EXPECT_TRUE(look->GetODBPackage(ODBPackageType::SKIN_VARIANT));
}

TEST_F(SkinVisualLoading, AFailedLoadLeavesAnEmptyEntryThatALaterLoadFills) {
    // The prefix names the texture variant too: both loads fail once.
    content.server().Faults().Fail("/content/odb/1/Android/odb/chars/brawlers_kit", 2);
    // Must exist before the load starts, or the report of the missing file would not be captured.
    Engine::LogCapture log;
    Answer failed;
    // The two faults are used up here, one by the texture variant and one by the model, so the
    // next load meets a working server.
    look->LoadCharacterAssetBundleAsync(Into(failed), {});
    ASSERT_TRUE(Wait(failed));
    EXPECT_EQ(failed.calls, 1);
    // A failure still answers the callback, once and with a null bundle. A caller that waits for
    // the answer is therefore not left hanging.
    EXPECT_FALSE(failed.bundle);
    EXPECT_FALSE(look->GetODBPackage(ODBPackageType::CHARACTER));
    EXPECT_FALSE(look->GetODBPackage(ODBPackageType::TEX_VARIANT));
    EXPECT_TRUE(log.Contains("ID : Look_A\nODB file : odb/chars/brawlers_kit is missing."));
    EXPECT_FALSE(look->loadingSS) << "the flag is down after a failure";

    Answer later;
    // The empty entries from the failed load must not count as cached. If they did, this call
    // would answer null at once instead of downloading.
    look->LoadCharacterAssetBundleAsync(Into(later), {});
    ASSERT_TRUE(Wait(later));
    EXPECT_EQ(Name(later.bundle), "odb/chars/brawlers_kit");
    EXPECT_EQ(look->GetODBPackage(ODBPackageType::CHARACTER), later.bundle);
}

// With asset bundles switched off the callbacks must still come, carrying null, because callers
// wait for them. An empty answer is expected in this mode, so it is not logged as a missing
// package.
TEST_F(SkinVisualLoading, WithoutBundlesTheRoutinesAnswerNoneAndReportNothing) {
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
    Engine::LogCapture log;
    Answer model, anim;
    look->LoadCharacterAssetBundleAsync(Into(model), {});
    // A second type goes through the general routine, so both the model path and the typed path
    // are covered.
    look->LoadODBAssetBundleAsync(ODBPackageType::CHARACTER_ANIM, Into(anim), {});
    ASSERT_TRUE(Wait(model) && Wait(anim));
    EXPECT_FALSE(model.bundle);
    EXPECT_FALSE(anim.bundle);
    EXPECT_FALSE(log.Contains("Missing ODB"));
}

} // namespace

namespace {

// Exercises the same loading rules on part rows: one load at a time per row, the texture brought
// along with the model, and bundles cached on the row until they are unloaded.
class PartPackageLoading : public ContentTesting::ContentTest {
protected:
    PartPackageLoading() {
        // Both rows are complete, but bundles are served for "Motor" alone. "Lost" therefore
        // produces valid bundle names that the server cannot deliver.
        TableRows::Reload(WeaponDataManager::Instance(),
                          R"([{"ID": "Motor", "a5": "Red", "fam1": "Engine", "a8": "motor", "a4": "motor_model"},
                              {"ID": "Lost", "a5": "Red", "fam1": "Engine", "a8": "lost", "a4": "lost_model"}])");
        part = WeaponDataManager::Instance().GetData("Motor");
        // The names are asked from the row instead of being spelled out, so the served files
        // follow the naming rule in use.
        model = part->GetWeaponAssetBundleName(ODBPackageType::WEAPON_MODEL);
        texture = part->GetWeaponAssetBundleName(ODBPackageType::WEAPON_MODEL_TEX_VARIANT);
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const std::string& name :
             {model, texture, part->GetWeaponAssetBundleName(ODBPackageType::WEAPON)}) {
            files[name] = ContentTesting::PackTexts(name, {"assets/" + name + ".txt"});
        }
        VisualsTesting::ServeOnDemand(content, files);
    }
    ~PartPackageLoading() override {
        // Bundles are cached on the rows, so they are released while the rows still exist.
        WeaponDataManager::Instance().UnloadAllWeaponAssetBundles();
        WeaponDataManager::Instance().Unload();
    }
    bool Wait(const Answer& answer) {
        return ContentTesting::Pump(world, [&] { return answer.calls > 0; });
    }
    // Holds the Answer by reference, so the same lifetime rule applies as for the skin visual's
    // callback.
    static WeaponData::LoadCallback Into(Answer& answer) {
        return [&answer](const Bundle& bundle, const std::any& param) {
            ++answer.calls;
            answer.bundle = bundle;
            answer.param = param;
        };
    }

    ContentTesting::ContentServer content;
    WeaponData* part = nullptr;
    // These are bundle names, not bundles. They serve as the expected values in the checks.
    std::string model, texture;
};

TEST_F(PartPackageLoading, AModelBringsItsTextureVariantFirstAndLoadsOneAtATime) {
    Answer first, second;
    part->LoadWeaponAssetBundleAsync(ODBPackageType::WEAPON_MODEL, Into(first), 1);
    part->LoadWeaponAssetBundleAsync(ODBPackageType::WEAPON_MODEL, Into(second), 2);
    // Raised within the call, so the second request above already found a load running.
    EXPECT_TRUE(part->loadingODB);
    ASSERT_TRUE(Wait(first) && Wait(second));
    ASSERT_TRUE(first.bundle);
    EXPECT_EQ(first.bundle->name(), model);
    EXPECT_EQ(second.bundle, first.bundle) << "the second load takes the first's bundle";
    EXPECT_EQ(std::any_cast<int>(second.param), 2);
    // The variant was not requested by the test. The assertion also guards the dereference on the
    // next line.
    ASSERT_TRUE(part->GetODBPackage(ODBPackageType::WEAPON_MODEL_TEX_VARIANT));
    EXPECT_EQ(part->GetODBPackage(ODBPackageType::WEAPON_MODEL_TEX_VARIANT)->name(), texture);
    EXPECT_FALSE(part->loadingODB);

    // Takes no type: one call clears the model and its texture variant together.
    part->UnloadweaponAssetBundle();
    EXPECT_FALSE(part->GetODBPackage(ODBPackageType::WEAPON_MODEL));
    EXPECT_FALSE(part->GetODBPackage(ODBPackageType::WEAPON_MODEL_TEX_VARIANT));
}

// Loading a character's model also brings its engine part's own package, which stays cached on
// the part's row, whether or not the model is found.
TEST_F(PartPackageLoading, LoadingAModelLoadsItsEnginePartsPackage) {
    // The fixture fills the weapon table only, so the character's tables are set up here and
    // unloaded again at the end of the test. No bundle is served for this look, which is why the
    // model may stay empty.
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a4": "kit"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G0", "b1": "brawlers", "d1": "Look_1"}])");
    auto character = CharacterItem::Create();
    character->EquipedSkinVisual = SkinVisualDataManager::Instance().GetData("Look_1");
    // Three slots with a part in the first one. The other two stay null, and the routine has to
    // cope with them.
    character->WeaponSet.assign(3, nullptr);
    character->WeaponSet[0] = std::make_shared<WeaponItem>("Motor", 1.0f, 0, false);
    // Shared with the routine, which fills it in as it runs over several frames.
    auto result = std::make_shared<ODBManager::LoadCharacterResult>();
    bool ended = false;
    ODBManager* manager = ODBManager::Instance();
    // LoadCharacterModel hands back a routine that has to be started. The callback sets a local by
    // reference, so the test must pump until it has run.
    manager->StartRoutine(
        manager->LoadCharacterModel(character, result, nullptr, [&](const std::any&) { ended = true; }, {}));
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return ended; }));
    const Bundle engine = part->GetODBPackage(ODBPackageType::WEAPON);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->name(), part->GetWeaponAssetBundleName(ODBPackageType::WEAPON));
    // The fixture does serve the part's model bundle, so an empty entry shows it was not
    // requested, not that it failed to load.
    EXPECT_FALSE(part->GetODBPackage(ODBPackageType::WEAPON_MODEL)) << "only the part's own package";
    // The model may be missing, and the test accepts both outcomes. When there is one, its object
    // is destroyed here so that it does not outlast the test.
    if (result->model) {
        Engine::Object::Destroy(result->model->gameObject());
    }
    // As in the other fixture, the bundles go before the tables that hold their row.
    SkinVisualDataManager::Instance().GetData("Look_1")->UnloadCachedBundles();
    SSGroupDataManager::Instance().Unload();
    SkinVisualDataManager::Instance().Unload();
}

// A bundle unloaded by another owner (the kart parts load the same bundles) is loaded again, not
// handed out dead.
TEST_F(PartPackageLoading, ABundleUnloadedElsewhereIsLoadedAgain) {
    Answer first, again;
    part->LoadWeaponAssetBundleAsync(ODBPackageType::WEAPON, Into(first), {});
    ASSERT_TRUE(Wait(first));
    ASSERT_TRUE(first.bundle);
    // Goes straight to the bundle manager, so the part row is not told and keeps its pointer to
    // the unloaded bundle.
    OrvCore::OrvAssetBundleManager::Instance()->UnloadAssetBundle(first.bundle, false, false);
    // The pointer is still set while the bundle behind it is dead. A cache check for null alone
    // would hand it out, so the load has to ask whether it is alive.
    ASSERT_FALSE(first.bundle->IsAlive());
    part->LoadWeaponAssetBundleAsync(ODBPackageType::WEAPON, Into(again), {});
    ASSERT_TRUE(Wait(again));
    ASSERT_TRUE(again.bundle);
    EXPECT_TRUE(again.bundle->IsAlive());
    // The fresh bundle replaces the dead one in the row's entry, so later loads find the live one.
    EXPECT_EQ(part->GetODBPackage(ODBPackageType::WEAPON), again.bundle);
}

// Back at the front end every part package is released, the ones cached on the part rows too.
TEST_F(PartPackageLoading, TheFrontEndReleasesThePartsOwnPackages) {
    // The manager is obtained before the scene change so that it exists when the front end loads.
    // Its object is destroyed at the end of the test.
    PartsODBManager* parts = PartsODBManager::Instance();
    ASSERT_TRUE(parts);
    Answer answer;
    part->LoadWeaponAssetBundleAsync(ODBPackageType::WEAPON, Into(answer), {});
    ASSERT_TRUE(Wait(answer));
    ASSERT_TRUE(answer.bundle);
    world.AddScene("FrontEndScene", nullptr);
    // The checks follow without a step in between, so the release has to happen during the scene
    // load itself.
    world.LoadSceneNow("FrontEndScene");
    EXPECT_FALSE(part->GetODBPackage(ODBPackageType::WEAPON));
    // The test still holds a reference, so this shows that the bundle was really unloaded and not
    // merely dropped from the row.
    EXPECT_FALSE(answer.bundle->IsAlive());
    Engine::Object::Destroy(parts->gameObject());
}

// Covers the part row's failure path: one null answer, an entry left empty, a report naming the
// row and the bundle, and the flag lowered again.
TEST_F(PartPackageLoading, AMissingPackageAnswersNoneAndIsReportedWithTheRequestedType) {
    WeaponData* lost = WeaponDataManager::Instance().GetData("Lost");
    Engine::LogCapture log;
    Answer answer;
    lost->LoadWeaponAssetBundleAsync(ODBPackageType::WEAPON, Into(answer), {});
    ASSERT_TRUE(Wait(answer));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.bundle);
    EXPECT_FALSE(lost->GetODBPackage(ODBPackageType::WEAPON));
    EXPECT_TRUE(log.Contains("ID : Lost\nODB file : " + lost->GetWeaponAssetBundleName(ODBPackageType::WEAPON) +
                             " is missing."));
    EXPECT_FALSE(lost->loadingODB) << "the flag is down after a failure";
}

} // namespace

