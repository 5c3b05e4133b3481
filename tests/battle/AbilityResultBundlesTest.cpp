// A move's result bundle: named by its animation, taken at once when already loaded, loaded once
// for two callers of the same row, handed over as none when it is not there (the move still
// runs), and released with its row.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityAnimationPackage.h"
#include "battle/abilities/AbilityDataManager.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BundleTypes.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/platform/Bundle.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"

namespace {

class AbilityResultBundles : public ContentTesting::ContentTest {
protected:
    AbilityResultBundles() {
        kick.SetDebugAnimTrigger("Flying_Kick");
        name = kick.GetResultAssetBundleName();
        content.WriteFolder("odb/7", {{name, ContentTesting::PackTexts(name, {"assets/flying_kick.txt"})}});
        // Both managers name the test's server, so the address routine run at start keeps it.
        OrvCore::OrvAssetBundleManager::Instance()->SetODBAssetBundleURL(content.Base("odb/7"));
        OrvCore::OrvResourceManager::Instance()->ODBassetBundleBaseURL = content.Base("odb/7");
        OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    }
    ~AbilityResultBundles() override { OrvCore::OrvAssetBundleManager::Instance()->UnloadAllAssetBundles(); }
    AbilityData::ResultBundleCallback Into(std::vector<std::string>& got) {
        return [&got](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param) {
            got.push_back((bundle ? bundle->name() : std::string("none")) + " " + std::any_cast<std::string>(param));
        };
    }
    ContentTesting::ContentServer content;
    AbilityData kick;
    std::string name;
};

TEST_F(AbilityResultBundles, TheBundleIsNamedByTheAnimationAndLoadsOnceForTwoCallers) {
    EXPECT_EQ(name, OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(
                        OrvCore::ODBPackageType::GENERIC_ANIM, "flying_kick"));
    AbilityData plain;
    EXPECT_EQ(plain.GetResultAssetBundleName(), "") << "no animation, no bundle";

    std::vector<std::string> got;
    kick.StartLoadResultAssetBundle(Into(got), std::string("first"));
    kick.StartLoadResultAssetBundle(Into(got), std::string("second"));
    EXPECT_TRUE(kick.loading);
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{name + " first", name + " second"}));
    EXPECT_FALSE(kick.loading);
    ASSERT_TRUE(kick.resultPackageBundle);
    auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
    EXPECT_EQ(bundles->GetAssetBundleByName(name), kick.resultPackageBundle);

    // Held by the row: the next caller gets it at once, without a frame.
    kick.StartLoadResultAssetBundle(Into(got), std::string("third"));
    EXPECT_EQ(got.back(), name + " third");

    // Another row of the same animation takes the loaded bundle.
    AbilityData twin;
    twin.SetDebugAnimTrigger("Flying_Kick");
    twin.StartLoadResultAssetBundle(Into(got), std::string("twin"));
    EXPECT_EQ(twin.resultPackageBundle, kick.resultPackageBundle);

    kick.UnloadResultAssetBundle();
    EXPECT_FALSE(kick.resultPackageBundle);
    EXPECT_FALSE(bundles->GetAssetBundleByName(name)) << "released now, not queued";
    kick.UnloadResultAssetBundle();
}

TEST_F(AbilityResultBundles, AMissingBundleGivesTheCallbackNoneAndIsReported) {
    AbilityData punch;
    punch.SetDebugAnimTrigger("No_Such_Move");
    Engine::LogCapture log;
    std::vector<std::string> got;
    punch.StartLoadResultAssetBundle(Into(got), std::string("p"));
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<std::string>{"none p"}));
    EXPECT_FALSE(punch.loading) << "a later load is not kept waiting";
    EXPECT_TRUE(log.Contains("Missing ODB : GENERIC_ANIM"));

    // A load stopped half-way leaves no mark behind either.
    Engine::RoutineHandle stopped = kick.StartLoadResultAssetBundle(Into(got), std::string("stopped"));
    EXPECT_TRUE(kick.loading);
    OrvCore::OrvResourceManager::Instance()->StopRoutine(stopped);
    EXPECT_FALSE(kick.loading);
}

// Leaving a match releases every row's result bundle while models come from bundles; without
// them nothing is touched.
TEST_F(AbilityResultBundles, TheTableReleasesEveryRowsBundleOnlyWhileModelsComeFromBundles) {
    std::vector<std::string> got;
    kick.StartLoadResultAssetBundle(Into(got), std::string("k"));
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return !got.empty(); }));
    TableRows::Reload(AbilityDataManager::Instance(),
                      R"([{"ID": "Kick", "a1": "Flying_Kick"}, {"ID": "Plain"}])");
    struct Unload {
        ~Unload() { AbilityDataManager::Instance().Unload(); }
    } unload;
    AbilityData* row = AbilityDataManager::Instance().GetData("Kick");
    ASSERT_NE(row, nullptr);
    // The table's row holds the bundle the match loaded.
    row->resultPackageBundle = std::move(kick.resultPackageBundle);
    ASSERT_TRUE(row->resultPackageBundle);
    auto* resources = OrvCore::OrvResourceManager::Instance();
    resources->SetUsingAssetBundles(false, true);
    AbilityDataManager::Instance().UnloadAllResultPackage();
    EXPECT_TRUE(row->resultPackageBundle) << "kept while models are not from bundles";
    resources->SetUsingAssetBundles(true, true);
    AbilityDataManager::Instance().UnloadAllResultPackage();
    EXPECT_FALSE(row->resultPackageBundle);
    EXPECT_FALSE(OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(name));
}

TEST_F(AbilityResultBundles, TheAnimationPackageKeysItsPairedClips) {
    auto* package = Engine::GameObject::Create("Result")->AddComponent<AbilityAnimationPackage>();
    package->Ability_J.A = "Kick_J_A";
    package->Ability_Cam.P2 = "Kick_Cam_P2";
    package->Submission_K.Tap.B = "Hold_K_Tap_B";
    package->Init();
    EXPECT_EQ(package->AnimDict.at("Ability_J_A"), "Kick_J_A");
    EXPECT_EQ(package->AnimDictCam.at("Ability_Cam_P2"), "Kick_Cam_P2");
    EXPECT_EQ(package->AnimDict.at("Submission_K_Tap_B"), "Hold_K_Tap_B");
    EXPECT_EQ(package->TriggerType, AbilityAnimTriggerType::StartStand);
}

} // namespace
