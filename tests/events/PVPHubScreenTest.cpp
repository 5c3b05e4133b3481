// The PVP hub as it fills itself and the league tile it shows. The hub names the player's faction
// when the faction has a name of its own, remembers the league it showed (and keeps the remembered
// one when the player's league is not in the table), and replays a league change as a slide out
// and back in from the other side. The tile numbers the league by the last reward entry naming it,
// tints its frames halfway to black, shows one item tile per holder and none without its template,
// and both its buttons click. The tabs switch their pages once the start tween has played and fill
// each page once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "session/pvp/QFBattleLog.h"
#include "session/tiles/ItemTileScript.h"
#include "support/ItemTileTemplate.h"
#include "support/TableRows.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

using OrvCore::OrvLocalization;

// Each case gets its own hub, built from the registered template over a small set of leagues and
// rewards. The player's record, the remembered league, the tournament, the battle log and the
// faction live in statics and singletons, so SetUp plants what a case needs and TearDown puts it
// back. A case usually edits the record, calls a method of the panel and steps the world to let
// tweens and waits play.
class PVPHubScreen : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        // A league remembered by an earlier run would turn a first visit into a league change, so
        // the key goes before the hub exists and again in TearDown.
        Engine::SettingsStore::DeleteKey(PVPLeaderboardData::kPrefsKey);
        TableRows::Reload(CurrencyDataManager::Instance(),
                          R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        // Row order matters: the promotion replay takes the row before Bronze as the league left
        // behind. Bronze alone has an IconColor, which the tint case works from.
        TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([
            {"ID": "Unranked", "LeagueName": "!!PVP_LEAGUE_UNRANKED", "RankPointRangeStart": "0"},
            {"ID": "Bronze", "LeagueName": "!!PVP_LEAGUE_BRONZE", "RankPointRangeStart": "1000",
             "RankPointRangeEnd": "1499", "IconColor": "FF8040FF"},
            {"ID": "Silver", "LeagueName": "!!PVP_LEAGUE_SILVER", "RankPointRangeStart": "1500"}])");
        // The rows marked ^ continue table G, so its entries are Bronze (0), Silver (1) and Bronze
        // again (2). The last Bronze entry has four rewards, one more than the tile has holders,
        // so it also tries the upper limit of the prize tiles.
        TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(), R"([
            {"LeaderboardRewardID": "G", "LeaderboardID": "Bronze", "LeaderboardReward1": "HardCurrency:5"},
            {"LeaderboardRewardID": "^", "LeaderboardID": "Silver", "LeaderboardReward1": "HardCurrency:9"},
            {"LeaderboardRewardID": "^", "LeaderboardID": "Bronze", "LeaderboardReward1": "SoftCurrency:50",
             "LeaderboardReward2": "HardCurrency:1", "LeaderboardReward3": "HardCurrency:2",
             "LeaderboardReward4": "HardCurrency:3"}])");
        PVPScreens::RegisterTemplates();
        // The assertions after this line guard the pointers the cases use unchecked. A fatal
        // failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
        hub = Engine::Instantiate(Engine::Resources::Load(UIPrefabs::Paths.at(PVPHubPanel::PREFAB_NAME)));
        ASSERT_NE(hub, nullptr);
        panel = hub->GetComponent<PVPHubPanel>();
        ASSERT_NE(panel, nullptr);
        // The hub makes its tile when it fills; these cases use it before that.
        tile = panel->CreateLeagueTile();
        ASSERT_NE(tile, nullptr);
        world.StepSeconds(0.1f);
        // Read only after the world has stepped. The slide case compares later positions with this
        // value exactly, so it has to be the tile's resting place.
        home = X();
        record = std::make_shared<QFTournamentPlayerData>();
        // The bus and the fixture share one record, so a case changes the player's league by
        // writing record->leagueID, without handing the record over again.
        OrvCore::KQMultiplayer::lastTournamentPlayerData = record;
    }
    void TearDown() override {
        InputLock::ForceUnlock();
        Engine::SettingsStore::DeleteKey(PVPLeaderboardData::kPrefsKey);
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        PVPHubController::Instance().ActiveTournament.reset();
        PVPHubController::Instance().BattleLog.reset();
        // A new, empty faction replaces the one whose name a case may have changed; the singleton
        // would carry that name into the next test.
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        Engine::Object::Destroy(hub);
        world.Step();
    }
    // The position is relative to the tile's anchors, so it shows the tile's own slide. The cast
    // is unchecked and relies on the tile having a RectTransform.
    float X() const { return static_cast<Engine::RectTransform*>(tile->transform())->anchoredPosition3D().x; }
    // Makes G the reward table in force by naming it in the active tournament; the ID must match
    // the LeaderboardRewardID loaded in SetUp. Cases that need no tournament leave it out.
    static void Tournament() {
        const auto dict = Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})");
        PVPHubController::Instance().ActiveTournament =
            std::make_shared<PVPTournamentEntry>(dict.as_object());
    }
    static std::string Remembered() {
        return Engine::SettingsStore::GetString(PVPLeaderboardData::kPrefsKey, "");
    }

    // Declared first, so it is built before the other members and destroyed after them; the item
    // tile template below is therefore set up and removed while the world still exists.
    Engine::Testing::World world;
    Engine::GameObject* hub = nullptr;
    PVPHubPanel* panel = nullptr;
    PVPLeagueTileScript* tile = nullptr;
    std::shared_ptr<QFTournamentPlayerData> record;
    float home = 0;
    Testing::ItemTileTemplate itemTiles;
};

TEST_F(PVPHubScreen, TheHubNamesThePlayersFactionOnlyWhenItHasANameOfItsOwn) {
    // The name made of a single space is the edge case: it isn't empty, yet it must count as no
    // name and give the same text as a player without a faction.
    const struct {
        const char* name;
        std::string shown;
    } cases[] = {
        {"Night Riders", "Night Riders"},
        {"", OrvLocalization::Get("!!FACTION_NOT_IN_FACTION")},
        {" ", OrvLocalization::Get("!!FACTION_NOT_IN_FACTION")},
    };
    for (const auto& c : cases) {
        AllianceManager::Instance().PlayerAlliance->Name = c.name;
        panel->PopulateHubPanel();
        EXPECT_EQ(panel->val_FactionName->text(), c.shown) << "'" << c.name << "'";
    }
}

TEST_F(PVPHubScreen, TheHubRemembersItsLeagueButNeverForgetsItForALeagueTheTableLacks) {
    record->leagueID = "Bronze";
    panel->PopulateHubPanel();
    EXPECT_EQ(Remembered(), "Bronze") << "a first visit remembers the league";
    EXPECT_TRUE(tile->mIsShown);
    // This ID has no row in the league table. The second fill follows one that stored Bronze, so
    // an overwrite or a deletion of the key would both show.
    record->leagueID = "PVPLeague_Retired";
    panel->PopulateHubPanel();
    EXPECT_EQ(Remembered(), "Bronze") << "no league row: the remembered one stays";
}

TEST_F(PVPHubScreen, ALeagueChangeSlidesTheOldLeagueOutAndTheNewOneInFromTheOtherSide) {
    // Moving left makes X() - home negative, and multiplying by outSign -1 makes it positive. One
    // check thus serves both directions: above zero while the old league leaves, below zero while
    // the new one arrives.
    const struct {
        const char *from, *to;
        float outSign; // the way the old tile leaves; the new one comes from the other side
        const char* text;
    } cases[] = {{"Bronze", "Silver", -1.0f, "!!PVP_LEAGUE_UP"},
                 {"Silver", "Bronze", 1.0f, "!!PVP_LEAGUE_DOWN"}};
    for (const auto& c : cases) {
        // Lets the tile finish showing itself before the change starts, so that its own tween
        // doesn't mix with the timings below.
        tile->Show(true);
        world.StepSeconds(1.0f);
        // The change is found by comparing the remembered league with the one in the record, so
        // planting a different one here is what starts the replay.
        Engine::SettingsStore::SetString(PVPLeaderboardData::kPrefsKey, c.from);
        record->leagueID = c.to;
        // The second case would otherwise begin with the first one's text, and the check that no
        // text appears before the slide out has ended would fail.
        panel->LeagueChangeText->SetText("");
        panel->PopulateHubPanel();
        // The new league is stored as soon as the hub fills, while the tile still shows the old
        // one; the store doesn't wait for the animation.
        EXPECT_EQ(Remembered(), c.to);
        EXPECT_TRUE(panel->mLeagueChangeAnimating);
        EXPECT_EQ(panel->mLeagueTile->LeagueName->text(),
                  OrvLocalization::Get(PVPLeaderboardDataManager::Find(c.from)->LeagueName))
            << "the old league first";
        world.StepSeconds(1.0f);
        EXPECT_TRUE(InputLock::IsLocked()) << "the presentation wait holds the input";
        // Time since the fill is now 2.1 s. The wait ended at 2 s and the slide begins about a
        // second later, so the input is free again while the tile still rests at home.
        world.StepSeconds(1.1f); // past the 2 s wait
        EXPECT_FALSE(InputLock::IsLocked());
        EXPECT_EQ(X(), home) << "a second passes before the slide";
        // At 3.3 s the slide out, begun at about 3 s, is some 0.3 s into its 0.8 s.
        world.StepSeconds(1.2f);
        EXPECT_GT((X() - home) * c.outSign, 0) << c.to << ": out toward its side";
        EXPECT_EQ(panel->LeagueChangeText->text(), "");
        // At 4.0 s the slide out has ended, at about 3.8 s. The name and the change text switch
        // only then, while the old tile is away.
        world.StepSeconds(0.7f); // past the 0.8 s of the slide
        EXPECT_EQ(panel->LeagueChangeText->text(), OrvLocalization::Get(c.text));
        EXPECT_EQ(panel->mLeagueTile->LeagueName->text(),
                  OrvLocalization::Get(PVPLeaderboardDataManager::Find(c.to)->LeagueName));
        // At 4.1 s the tile is on its way back, so the sign of the offset has flipped. A tile that
        // simply returned the way it left would fail here.
        world.StepSeconds(0.1f);
        EXPECT_LT((X() - home) * c.outSign, 0) << c.to << ": in from the other side";
        world.StepSeconds(1.0f);
        EXPECT_EQ(X(), home);
        EXPECT_FALSE(panel->mLeagueChangeAnimating);
    }
}

// The remembered league and the player's are both Bronze, so filling the hub has no change to
// replay and the animation must come from the switch. The panel looks at the switch during a
// frame, which is why one step is enough.
TEST_F(PVPHubScreen, TheDeveloperSwitchesReplayTheChangeFromTheRememberedLeaguesNeighbour) {
    Engine::SettingsStore::SetString(PVPLeaderboardData::kPrefsKey, "Bronze");
    record->leagueID = "Bronze";
    panel->PopulateHubPanel();
    panel->mLeagueData = PVPLeaderboardDataManager::Find("Bronze");
    panel->PlayDebugLeaguePromote = true;
    world.Step();
    EXPECT_FALSE(panel->PlayDebugLeaguePromote) << "the switch clears itself";
    EXPECT_TRUE(panel->mLeagueChangeAnimating);
    EXPECT_EQ(tile->LeagueName->text(), OrvLocalization::Get("!!PVP_LEAGUE_UNRANKED"))
        << "a promotion from the row before";
}

TEST_F(PVPHubScreen, TheTileNumbersTheLeagueByTheLastRewardEntryNamingIt) {
    const PVPLeaderboardData* bronze = PVPLeaderboardDataManager::Find("Bronze");
    const struct {
        const char* league;
        int number;
    } cases[] = {{"Bronze", 2}, {"Silver", 1}, {"Nowhere", 1}};
    Tournament();
    for (const auto& c : cases) {
        record->leagueID = c.league;
        // The row passed in is Bronze each time while the record's league varies, so the number
        // must come from the record. Bronze gives 2, its last entry, not 0, its first; Silver
        // gives 1; a league without an entry falls back to 1.
        tile->Populate(bronze, true);
        EXPECT_EQ(tile->LeagueNumber->text(),
                  OrvLocalization::Get("!!LEAGUE") + " " + std::to_string(c.number))
            << c.league;
    }
    // The frames take the league's colour halfway to black, alpha included.
    ASSERT_FALSE(tile->ColorTintList.empty());
    // The colour comes from the row passed in, even though the record now names a league that
    // doesn't exist. FF8040FF is about 1, 0.5, 0.25 with alpha 1; halving the colour gives 0.5,
    // 0.25, 0.125, and alpha stays 1.
    const Engine::Color tint = tile->ColorTintList.front()->color();
    EXPECT_NEAR(tint.r, 0.5f, 0.01f);
    EXPECT_NEAR(tint.g, 0.25f, 0.01f);
    EXPECT_NEAR(tint.b, 0.125f, 0.01f);
    EXPECT_NEAR(tint.a, 1.0f, 0.01f);
}

TEST_F(PVPHubScreen, ThePrizesAreItemTilesOnePerHolderMadeOnceAndNoneWithoutTheirTemplate) {
    Tournament();
    ASSERT_EQ(tile->AwardParents.size(), 3u);
    const auto tilesUnder = [](const Engine::Ref<Engine::GameObject>& holder) {
        return holder->GetComponentsInChildren<ItemTileScript>(true).size();
    };
    // Bronze comes first so that all three holders get a tile; Silver then has to hide two of them
    // and reuse the tile in the first. Bronze's fourth reward has no holder and isn't shown.
    const struct {
        const char* league;
        std::size_t shown;
    } cases[] = {{"Bronze", 3}, {"Silver", 1}};
    ItemTileScript* first = nullptr;
    for (const auto& c : cases) {
        record->leagueID = c.league;
        panel->UpdateLeaderboardPrizes();
        for (std::size_t i = 0; i < tile->AwardParents.size(); ++i) {
            EXPECT_EQ(tile->AwardParents[i]->activeSelf(), i < c.shown) << c.league << " holder " << i;
            if (i < c.shown) {
                EXPECT_EQ(tilesUnder(tile->AwardParents[i]), 1u) << "one tile per holder, reused";
            }
        }
        ItemTileScript* now = tile->AwardParents[0]->GetComponentInChildren<ItemTileScript>(true);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->itemNumberOrientation, ItemNumberOrientation::RewardFrame);
        // Keeps the tile of the first pass. Finding the same pointer after the second fill proves
        // the tile was filled again and not replaced, which the count alone couldn't tell.
        first = first ? first : now;
        EXPECT_EQ(now, first);
    }
    // Without the template the prizes stop after the tint.
    tile->AwardPrefab.Reset();
    // White has a red of 1, so a frame the tint never reached would be noticed below.
    tile->ColorTintList.front()->SetColor(Engine::Color::white());
    // Silver left the second holder hidden and Bronze would show it. That it stays hidden proves
    // the fill stopped before it touched the holders.
    record->leagueID = "Bronze";
    panel->UpdateLeaderboardPrizes();
    EXPECT_FALSE(tile->AwardParents[1]->activeSelf()) << "the holders stay as they were";
    EXPECT_NE(tile->ColorTintList.front()->color().r, 1.0f) << "the tint still applies";
}

TEST_F(PVPHubScreen, BothTileButtonsClick) {
    for (auto click : {&PVPLeagueTileScript::OnClickLeaderboard, &PVPLeagueTileScript::OnClickPrizes}) {
        // The sound counter is shared by the whole program; clearing it on each pass makes the
        // count of 1 belong to this handler alone.
        OrvCore::OrvSoundPlayer::ResetCounts();
        (tile->*click)();
        EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 1);
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kClickClip1);
    }
}

TEST_F(PVPHubScreen, TabsSwitchTheirPagesAfterTheStartTweenAndFillEachOnce) {
    auto log = std::make_shared<QFBattleLog>();
    log->AddEntry(std::make_shared<QFBattleLogEntry>());
    PVPHubController::Instance().BattleLog = log;
    EXPECT_FALSE(panel->battleLogView) << "no view before the tab first opens";
    EXPECT_EQ(panel->BattleLogTab_Root->transform()->childCount(), 0);
    // The open flag changes at once, but the page's root comes on only after the tween, so code
    // that needs the visible page can't go by the flag.
    panel->OnClickBattleLogTab();
    EXPECT_TRUE(panel->isBattleLogOpen);
    EXPECT_FALSE(panel->BattleLogTab_Root->activeSelf()) << "not before the start tween has played";
    world.StepSeconds(0.5f);
    EXPECT_TRUE(panel->BattleLogTab_Root->activeSelf());
    ASSERT_TRUE(panel->battleLogView);
    PVPBattleLogList* made = panel->battleLogView.Get();
    EXPECT_EQ(made->transform()->parent(), panel->BattleLogTab_Root->transform()) << "made under its root";
    EXPECT_TRUE(made->gameObject()->activeInHierarchy());
    EXPECT_EQ(made->mEntryCellList.size(), 1u);

    // Added while the battle log has already been filled. The count of 1 after reopening shows
    // that the tab keeps its first contents and doesn't read the log again.
    log->AddEntry(std::make_shared<QFBattleLogEntry>());
    panel->OnClickRewardTab();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(panel->RewardsTab_Root->activeSelf());
    EXPECT_FALSE(panel->BattleLogTab_Root->activeSelf());
    panel->OnClickBattleLogTab();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(panel->BattleLogTab_Root->activeSelf());
    EXPECT_EQ(panel->battleLogView.Get(), made);
    EXPECT_EQ(panel->BattleLogTab_Root->transform()->childCount(), 1) << "made on the first opening only";
    EXPECT_EQ(panel->battleLogView->mEntryCellList.size(), 1u) << "filled on the first opening only";

    EXPECT_FALSE(panel->leaderboardView);
    panel->OnClickLeaderboardTab();
    world.StepSeconds(0.5f);
    ASSERT_TRUE(panel->leaderboardView);
    EXPECT_EQ(panel->leaderboardView->transform()->parent(), panel->LeaderboardTab_Root->transform());
    EXPECT_TRUE(panel->leaderboardView->rewardsOnGlobalOnly) << "the template's settings come along";
}

// The dark panel has to be up before the push, as it is when a deep link opens the hub. The jump
// is used up: deepLinkJump returns to None and no input lock is left behind.
TEST_F(PVPHubScreen, AJumpToTheHubItselfOnlyTakesAwayTheDarkPanel) {
    KQWaitIndicator* spinner = KQWaitIndicator::Build();
    spinner->ShowDarkPanelWithoutInputlock();
    ASSERT_EQ(spinner->darkPanelCount(), 1);
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    const auto dict = Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})");
    // Here the tournament is placed on the bus, unlike in Tournament(), which sets it on the hub
    // controller.
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(dict.as_object());
    record->leagueID = "Bronze";
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PVPHubPanel::INFO_DEEP_LINK_JUMP, MenuType::PVPHub);
    panel->StartRoutine(panel->PushRoutine(info));
    world.StepSeconds(0.2f);
    EXPECT_EQ(spinner->darkPanelCount(), 0);
    EXPECT_EQ(panel->deepLinkJump, MenuType::None);
    EXPECT_FALSE(InputLock::IsLocked());
    // TearDown destroys only the hub, so the bus and the spinner made by this case are removed
    // here.
    Engine::Object::Destroy(bus->gameObject());
    Engine::Object::Destroy(spinner->gameObject());
    world.Step();
}

TEST_F(PVPHubScreen, AJumpToTheBattleLogOpensItsTabAfterThreeTenthsOfASecond) {
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    const auto dict = Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})");
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(dict.as_object());
    record->leagueID = "Bronze";
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PVPHubPanel::INFO_DEEP_LINK_JUMP, MenuType::PVPBattleLog);
    panel->StartRoutine(panel->PushRoutine(info));
    // The two steps of 0.2 s stand on either side of the 0.3 s delay: at 0.2 s the tab must still
    // be closed, at 0.4 s it must be open.
    world.StepSeconds(0.2f);
    EXPECT_FALSE(panel->isBattleLogOpen);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(panel->isBattleLogOpen);
    EXPECT_EQ(panel->deepLinkJump, MenuType::None);
    Engine::Object::Destroy(bus->gameObject());
    world.Step();
}

// The tournament's JSON gives no end time, yet the countdown counts as running once the hub is
// filled; only switching the hub's object off ends it.
TEST_F(PVPHubScreen, DisablingTheHubStopsTheSeasonCountdown) {
    Tournament();
    panel->PopulateHubPanel();
    EXPECT_TRUE(panel->mSeasonTimerOn);
    hub->SetActive(false);
    EXPECT_FALSE(panel->mSeasonTimerOn);
    hub->SetActive(true);
}

TEST_F(PVPHubScreen, TheRulesPopupFetchesItsThreeBeltsFromTheMiscTable) {
    // The guard comes before the reload so that the table is unloaded on every way out, including
    // an ASSERT that returns early.
    TableRows::UnloadOnExit<ODLMiscDataManager> misc(ODLMiscDataManager::Instance());
    TableRows::Reload(ODLMiscDataManager::Instance(), R"([
        {"ID": "PVPLeague_03", "ODLTexturePath": "Belts/One"}, {"ID": "PVPLeague_06", "ODLTexturePath": "Belts/Two"},
        {"ID": "PVPLeague_07", "ODLTexturePath": "Belts/Three"}])");
    Engine::GameObject* popup = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPTournamentRulesScript::PREFAB_NAME)));
    ASSERT_NE(popup, nullptr);
    auto* rules = popup->GetComponent<PVPTournamentRulesScript>();
    ASSERT_NE(rules, nullptr);
    rules->Setup();
    auto* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    // The table's paths get the prefix UI/ when they are asked for, so Belts/One is looked up as
    // UI/Belts/One. League rows 03, 06 and 07 go to the first, second and third image in that
    // order.
    const std::pair<Engine::Image*, const char*> belts[] = {{rules->beltImage1.Get(), "UI/Belts/One"},
                                                            {rules->beltImage2.Get(), "UI/Belts/Two"},
                                                            {rules->beltImage3.Get(), "UI/Belts/Three"}};
    for (const auto& [image, path] : belts) {
        ASSERT_NE(image, nullptr);
        // Checks the request, not the finished picture: the path must be loading for this very
        // image. The world isn't stepped after Setup, so the loads get no frame to finish in.
        EXPECT_TRUE(resources->IsODLLoading(path, image)) << path;
    }
    Engine::Object::Destroy(popup);
    world.Step();
}

} // namespace
