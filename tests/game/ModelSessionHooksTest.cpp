// The session's answers to what the model reads of the player's state: those of no player until the
// state exists, then the live state itself, so that what a reader adds (a granted boost) stays with
// the player.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "battle/BattlePlayerHooks.h"
#include "core/features/MenuType.h"
#include "crew/CrewPlayerHooks.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "gear/GearPlayerHooks.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"

namespace {

TEST(ModelSessionHooks, WithoutAPlayerEveryAnswerIsThatOfNoPlayer) {
    Engine::Testing::World world;
    EXPECT_EQ(GearPlayerHooks::CurrencyAmount("SoftCurrency"), 0);
    EXPECT_EQ(GearPlayerHooks::XPValueOfAllXPCurrencies(), 0);
    EXPECT_EQ(GearPlayerHooks::Weapons(), nullptr);
    EXPECT_EQ(GearPlayerHooks::Characters(), nullptr);
    EXPECT_EQ(GearPlayerHooks::RankLevel(), std::nullopt);
    EXPECT_FALSE(GearPlayerHooks::FeatureUnlocked(MenuType::Gear));
    EXPECT_FALSE(GearPlayerHooks::IsWeaponNew("W1"));
    EXPECT_EQ(GearPlayerHooks::FavouriteCategory(), std::nullopt);
    EXPECT_EQ(GearPlayerHooks::Session(), nullptr);
    EXPECT_EQ(BattlePlayerHooks::MatchState(), nullptr);
    EXPECT_EQ(CrewPlayerHooks::ActiveBoosts(), nullptr);
}

TEST(ModelSessionHooks, TheAnswersAreThoseOfThePlayersLiveState) {
    Engine::Testing::World world;
    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();

    // Before the player section has loaded the holdings answer, the section's members do not.
    player->SaveData.PlayerData.reset();
    player->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency", 40, nullptr);
    EXPECT_EQ(GearPlayerHooks::CurrencyAmount("SoftCurrency"), 40);
    EXPECT_EQ(GearPlayerHooks::CurrencyAmount("HardCurrency"), 0);
    EXPECT_EQ(GearPlayerHooks::Weapons(), &player->SaveData.ResourceData.Weapons);
    EXPECT_EQ(GearPlayerHooks::Characters(), &player->SaveData.ResourceData.Characters);
    EXPECT_EQ(BattlePlayerHooks::MatchState(), &player->StateData);
    EXPECT_EQ(GearPlayerHooks::RankLevel(), std::nullopt);
    EXPECT_EQ(GearPlayerHooks::FavouriteCategory(), std::nullopt);
    EXPECT_EQ(CrewPlayerHooks::ActiveBoosts(), nullptr);

    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    QFPlayerData& profile = *player->SaveData.PlayerData;
    profile.RankXpLevelData.mCurrentLevel = 7;
    EXPECT_EQ(GearPlayerHooks::RankLevel(), 7);
    // No favourite is the empty team, which has a default costume of its own.
    EXPECT_EQ(GearPlayerHooks::FavouriteCategory(), std::string());
    profile.FavoriteCharacterCategoryId = "Blue";
    EXPECT_EQ(GearPlayerHooks::FavouriteCategory(), "Blue");
    EXPECT_EQ(CrewPlayerHooks::ActiveBoosts(), &profile.ActiveBoosts);
}

// Outside a match the boosts follow the set-up: after a PVP match, with no pre-match screen open,
// the game state still says PVP but the set-up is PVE, so a PVP-only boost is not legal.
TEST(ModelSessionHooks, HeldBoostsOutsideAMatchFollowTheSetUpNotTheLastMatch) {
    Engine::Testing::World world;
    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    player->StateData.matchMode = MatchMode::PVP;
    EXPECT_EQ(CrewPlayerHooks::PreMatchGameMode(), MatchMode::PVE);

    BoostController& boosts = BoostController::Instance();
    boosts.Reset();
    BoostItem pvpOnly;
    pvpOnly.event_type = static_cast<int>(Boost_Event_Type::PVP);
    BoostItem pveOnly;
    pveOnly.event_type = static_cast<int>(Boost_Event_Type::PVE);
    EXPECT_FALSE(boosts.IsEventTypeLegal(pvpOnly));
    EXPECT_TRUE(boosts.IsEventTypeLegal(pveOnly));
    boosts.Reset();
}

} // namespace
