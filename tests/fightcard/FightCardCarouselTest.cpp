// The player's current fight cards on the home's carousel: an entry per card whose row has an
// active carousel row, ordered by that row, counting down to the card's end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/CampaignTesting.h"
#include "campaign/tables/LimitedTimeLeagueManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "support/TableRows.h"

namespace {

using Engine::DateTime;
using Orv::GameFeatures::FightCardFeature;
using Orv::GameFeatures::GameFeatureManager;

// A weekly league open from Monday 00:00 to Sunday 22:00. Its ID, FCL, is the LeagueID of the card
// loaded in SetUp, so these hours decide when the card is current.
CampaignTesting::TableTexts Texts() {
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                         "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
    return texts;
}

// Builds one fight card from linked table rows and moves the clock past its league's end to see it
// leave the carousel and the manager. Card FC points to league FCL, bot row BOT and carousel row
// EC_FC, and the IDs must match across the tables. The tables are singletons, so each is unloaded
// again in TearDown.
class FightCardCarousel : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears whatever an earlier test left in the singleton, so that the single row below is
        // its whole content.
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(
            std::optional<std::string>(R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardDataManager::Instance().Unload();
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "BotConstructionID": "BOT", "EventCarouselID": "EC_FC"}])"));
        TableRows::Reload(EventCarouselDataManager::Instance(),
                          R"([{"ID": "EC_FC", "PrefabTemplate": "EventTile_RBE", "Title": "Neon Cup", "Priority": 12, "LinkUri": "dat.action.fightcard"}])");
        auto* features = GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<FightCardFeature>());
        // The feature must be registered before its instance can be given a manager.
        FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
    }
    void TearDown() override {
        if (auto* features = GameFeatureManager::GetInstance(false, false)) {
            // Destroyed at once and not at the end of a frame, so the next test does not find this
            // one's features.
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        EventCarouselDataManager::Instance().Unload();
        FightCardDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    Engine::Testing::World world;
    // Members are built before SetUp runs, so the league and the clock are in place when the
    // card's rows are loaded. The world is declared first and therefore outlives the tables.
    CampaignTesting::Tables tables{Texts(), DateTime(2026, 1, 7, 12, 0, 0)}; // a Wednesday of the run
};

} // namespace

TEST_F(FightCardCarousel, ACurrentCardWithARowIsOnTheCarouselUntilItsRunEnds) {
    std::shared_ptr<LimitedTimeEventItem> entry;
    for (const auto& item : EventCarousel::GetLimitedTimeEventList()) {
        // Entries of other kinds have no card, so the search goes by FightCardD and not by
        // position in the list.
        if (item->FightCardD) {
            entry = item;
        }
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->FightCardD->ID(), "FC");
    EXPECT_EQ(entry->Priority, 12) << "the row's priority";
    EXPECT_EQ(entry->GetName(), "Neon Cup");
    EXPECT_TRUE(entry->IsEventActive());
    EXPECT_FALSE(entry->GetCountDownTime().empty()) << "the card runs until Sunday 22:00";

    // Half an hour after Sunday's 22:00 end. The clock is moved before the cards are asked for
    // again, so they are judged by the new time.
    tables.SetNow(DateTime(2026, 1, 11, 22, 30, 0)); // the run is over
    FightCardFeature::Instance()->Manager->GetCurrentFightCards(true);
    for (const auto& item : EventCarousel::GetLimitedTimeEventList()) {
        EXPECT_EQ(item->FightCardD, nullptr) << "no card, no entry";
    }
}

// The limited-time monitor builds the current cards again when a card's league closes.
TEST_F(FightCardCarousel, TheLeagueMonitorRebuildsTheCardsWhenACardsLeagueCloses) {
    FightCardManager& cards = *FightCardFeature::Instance()->Manager;
    ASSERT_EQ(cards.GetCurrentFightCards(true).size(), 1u);
    auto* monitor = Engine::GameObject::Create("Monitor")->AddComponent<LimitedTimeLeagueManager>();
    // A step inside the run must leave the card alone; it also lets the monitor see the league
    // open before the step that finds it closed.
    monitor->Step(DateTime::SpecifyKind(DateTime(2026, 1, 7, 12, 0, 0), Engine::DateTimeKind::Utc));
    EXPECT_EQ(cards.CurrentFightCards.size(), 1u);
    const DateTime over(2026, 1, 11, 22, 30, 0);
    // The tables' clock and the time handed to Step are set separately and must agree.
    tables.SetNow(over);
    monitor->Step(DateTime::SpecifyKind(over, Engine::DateTimeKind::Utc));
    // Reads the stored list and does not call GetCurrentFightCards, which could rebuild the cards
    // itself and hide whether the monitor did.
    EXPECT_TRUE(cards.CurrentFightCards.empty()) << "the closed league's card is gone without being asked for";
}
