// The collapse board plays its gems' effects only under the basketball feature, registered by the
// run's switch, and only while the feature allows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "collapse/BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "core/data/TableInstance.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "server/HXSettings.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationLoadoutItem.h"

namespace {

using Orv::GameFeatures::GameFeatureManager;
using Orv::GameFeatures::VarnelloPrototypeFeature;

// Only the basketball feature is known; what its start switches over is put back afterwards.
class BoardGemEffects : public ::testing::Test {
protected:
    // The list is cut to a single factory, so the Initialize call in the test can start this
    // feature and no other. The test fixes the switch per case, which is why nothing is
    // initialised here yet.
    void SetUp() override {
        GameFeatureManager::FeatureClasses() = {
            [] { return std::unique_ptr<Orv::GameFeatures::GameFeature>(std::make_unique<VarnelloPrototypeFeature>()); }};
    }
    // These are static hooks and singletons that outlive the test, so anything left switched over
    // would leak into later tests in the same process. GoogleTest runs TearDown even after a
    // failed ASSERT in the body, so the reset also covers a test that stops halfway.
    void TearDown() override {
        GameFeatureManager::FeatureClasses() = savedClasses;
        OrvCore::HXSettings::BASKETBALL_MATCH = false;
        GXProto::PZGame::gemEffectsAllowed = nullptr;
        AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>();
        TriggerScriptDataManager::Instance().SetTypeToInstantiate<TriggerScriptData>();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        CharacterItem::ResetTypeToInstantiate();
        CourtCharacters::ResetToDefaults();
        FormationLoadoutItemSet::RegisterTeamRating(nullptr);
    }

    // Copied while the fixture is constructed, which comes before SetUp overwrites the list; taken
    // any later, it would save the replacement.
    std::vector<GameFeatureManager::Factory> savedClasses = GameFeatureManager::FeatureClasses();
};

TEST_F(BoardGemEffects, TheyPlayOnlyWhileTheSwitchedOnFeatureAllowsThemAndStopWithIt) {
    struct Case {
        bool basketballMatch;
        bool allowGemFX;
        bool plays;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::string(c.basketballMatch ? "switch on" : "switch off") + (c.allowGemFX ? ", allowed" : ""));
        // The switch has to be set before Initialize, because the feature's existence is checked
        // right after that call.
        OrvCore::HXSettings::BASKETBALL_MATCH = c.basketballMatch;
        {
            // The world lives in an inner block so that it is torn down before the hook is checked
            // at the end of each round.
            Engine::Testing::World world;
            GameFeatureManager::Instance()->Initialize();
            VarnelloPrototypeFeature* feature = VarnelloPrototypeFeature::Instance();
            // This also proves that rounds don't leak: the third case expects no instance although
            // the two before it had one.
            ASSERT_EQ(feature != nullptr, c.basketballMatch);
            if (feature) {
                feature->AllowGemFX = c.allowGemFX;
            }
            auto* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
            driver->board = CollapseTest::BoardFromPicture("../..");
            Engine::GameObject* spark = Engine::GameObject::Create("Spark");
            Engine::GameObject* effect = driver->SpawnBoardVfx({0, 0, 0}, spark, nullptr);
            EXPECT_EQ(effect != nullptr, c.plays);
            if (feature) {
                // The switch is read as each effect comes, not once when the feature starts.
                feature->AllowGemFX = !c.allowGemFX;
                // Flipping the flag must flip the result on the same driver. In the second case
                // the first spawn gives null, and after AllowGemFX turns true the next one gives
                // an effect.
                EXPECT_EQ(driver->SpawnBoardVfx({0, 0, 0}, spark, nullptr) != nullptr, !c.plays);
            }
        }
        EXPECT_FALSE(GXProto::PZGame::gemEffectsAllowed) << "the board asks no feature that has gone";
    }
}

} // namespace
