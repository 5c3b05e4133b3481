// A fight card's match gives, as its first-time rewards, the items of the card's tier at the
// match's place in its league; with no card there is nothing to give.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/GameStateData.h"
#include "battle/model/MatchMode.h"
#include "campaign/CampaignTesting.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardEntry.h"
#include "teams/PostMatchUtils.h"

namespace {

using Orv::GameFeatures::FightCardFeature;
using Orv::GameFeatures::GameFeatureManager;

CampaignTesting::TableTexts Texts() {
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                         "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
    texts.quests[0] = R"([{"QuestID": "FQ1", "a0": "FCL", "o": 1}, {"QuestID": "FQ2", "a0": "FCL", "o": 2},
                          {"QuestID": "FQ3", "a0": "FCL", "o": 3}])";
    return texts;
}

class PostMatchFirstTime : public ::testing::Test {
protected:
    void SetUp() override {
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(
            std::optional<std::string>(R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardTiersDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Load(std::optional<std::string>(
            R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
                 "RewardTable_1": "SoftCurrency:10", "RewardTable_2": "HardCurrency:5"}])"));
        FightCardDataManager::Instance().Unload();
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT"}])"));
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        holder->StateData.matchMode = MatchMode::FC;
    }
    void TearDown() override {
        PostMatchUtils::SetMatchQuest(nullptr, 0);
        if (auto* features = GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        FightCardDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    static void WithCard() {
        auto* features = GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<FightCardFeature>());
        FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
    }
    static std::vector<std::string> FirstTime(const char* quest) {
        PostMatchUtils::SetMatchQuest(CampaignTesting::Tables::Quest(quest), 0);
        std::vector<std::string> ids;
        for (const auto& reward : PostMatchUtils::GetFirstTimeRewards()) {
            ids.push_back(reward->GetItemID() + ":" + std::to_string(reward->Amount));
        }
        return ids;
    }
    Engine::Testing::World world;
    CampaignTesting::Tables tables{Texts(), Engine::DateTime(2026, 1, 7, 12, 0, 0)};
    PlayerInfoScript* holder = nullptr;
};

TEST_F(PostMatchFirstTime, AFightCardMatchGivesItsTiersItemsOfItsPlace) {
    using Ids = std::vector<std::string>;
    EXPECT_EQ(FirstTime("FQ1"), Ids{}) << "no fight card feature";
    WithCard();
    EXPECT_EQ(FirstTime("FQ1"), (Ids{"SoftCurrency:10"}));
    EXPECT_EQ(FirstTime("FQ2"), (Ids{"HardCurrency:5"}));
    EXPECT_EQ(FirstTime("FQ3"), Ids{}) << "the tier has no items for the third match";
    holder->StateData.matchMode = MatchMode::PVP;
    EXPECT_EQ(FirstTime("FQ1"), Ids{}) << "a PVP match has no first-time rewards";
}

} // namespace
