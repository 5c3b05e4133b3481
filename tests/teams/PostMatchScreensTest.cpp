// The post-match screens on their own: the victory sequence's length by what it has to show and
// when the result comes, the reward grid's order (first-time rewards first), the defeat screen's
// tiles, a refused result keeping both screens waiting, the buttons' badges, the
// tool tips, and no two visible labels overlapping on either screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/GameStateData.h"
#include "characters/CharacterItem.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/StackCountManager.h"
#include "core/data/MiscParams.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/OrvLocalization.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/platform/TextAssets.h"
#include "gear/levels/XPTableDataManager.h"
#include "session/player/QFPlayerData.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Unicode.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "game/FrontEndLayouts.h"
#include "gear/economy/ItemDataStrings.h"
#include "gear/economy/RewardEntry.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "modes/racing/LabelRects.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "session/economy/EconomyFixture.h"
#include "session/economy/RewardManager.h"
#include "session/player/GameNoticeNode.h"
#include "social/rankup/PlayerRankupController.h"
#include "store/CurrencyPrompts.h"
#include "support/ModelMatch.h"
#include "support/TableRows.h"
#include "teams/MatchMessages.h"
#include "teams/PostMatchDefeatCharacterTileScript.h"
#include "teams/PostMatchUtils.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// Builds a reward from its item and amount and gives the remaining constructor arguments the same
// values in each test, so two rewards made here differ in nothing but those two.
std::shared_ptr<RewardEntry> Reward(const char* item, int amount) {
    return std::make_shared<RewardEntry>(item, amount, 0, -1, PosterUsageType::None, 0);
}

// An English sheet holding the given entries while it lives.
class EnglishSheet {
public:
    // Registers two text assets, the settings that name the sheet and the default language, then
    // the sheet itself. The entries go between the sheet tags as they are, so a caller must pass
    // complete entry elements with any XML special characters already escaped.
    explicit EnglishSheet(const std::string& entries) {
        // Clearing first keeps a language or sheet loaded by an earlier test from being used in
        // place of the texts registered below.
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        Engine::TextAssets::Register("Languages/EN_General",
                                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>" + entries +
                                         "</sheet>\n");
    }
    // Other tests in this suite compare against raw keys such as "!!GIVE_UP_TITLE", so the loaded
    // language must be gone before they run.
    ~EnglishSheet() { Reset(); }
    // The sheet lives in process-wide state that the destructor clears. A copy would clear it on
    // its own destruction while the first object was still in use.
    EnglishSheet(const EnglishSheet&) = delete;
    EnglishSheet& operator=(const EnglishSheet&) = delete;

private:
    // Drops the chosen language, the registered texts and the loaded localization data together,
    // since all three carry over between tests. UnregisterAll takes away each registered text
    // asset, so a test that registers others must do so after creating the sheet.
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
};

// Shared ground for the tests: the economy base supplies the world, the holder of the game state
// and the currency inventory. The screens read their result, rewards, quest and input lock from
// statics, so these are cleared before each test and largely again after it. The fixture shares
// its name with a namespace, which is why the call to register the screens' templates needs its
// leading colons.
class PostMatchScreens : public EconomyTest::Economy {
protected:
    // Loads two bag prices, 20 and 40 HardCurrency. The bag tests read the first of them as
    // LootOpenCost()[1], so their balances of 20 and 19 gems depend on the value given here.
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::LoadParams(R"({"Parameter": "Loot2OpenCost", "Value": "HardCurrency:20"},
            {"Parameter": "Loot3OpenCost", "Value": "HardCurrency:40"})");
        // Push and the bag and tile tests load their templates by path, so the templates have to
        // be registered before any test body runs.
        RaceScreenLayouts::RegisterTemplates();
        ::PostMatchScreens::RegisterTemplates();
        InputLock::ForceUnlock();
        // A result left from an earlier test would count as already arrived, and the sequence
        // would not wait for the one the test delivers.
        PostMatchUtils::ResetEndMatchResult();
        PostMatchUtils::SetMatchQuest(nullptr, 0);
        RewardManager::SetCurrentQuestRewards(nullptr);
    }
    // Puts back the statics that several tests change: match mode, waiting link, tournament
    // standing and chosen opponent. A test that changes other shared state has to restore it
    // itself, as the feud test does with its matchup and player ID.
    void TearDown() override {
        holder->StateData.matchMode = MatchMode::PVE;
        DeepLinkManager::CachedTargetURI.reset();
        OrvCore::MatchMessages::lastTournamentPlayerData.reset();
        PVPHubController::Instance().SelectedOpponent.reset();
        InputLock::ForceUnlock();
        RewardManager::SetCurrentQuestRewards(nullptr);
        PostMatchUtils::ResetEndMatchResult();
    }
    // Replaces the current quest rewards as a whole, so nothing from an earlier call is left in
    // either list. The tests call it before pushing a screen, so that the rewards are in place
    // when the sequence starts. The first list holds the first-time rewards, the second the
    // ordinary ones.
    static void SetRewards(std::vector<std::shared_ptr<RewardEntry>> guaranteed,
                           std::vector<std::shared_ptr<RewardEntry>> base) {
        auto rewards = std::make_shared<RewardManager::QuestRewards>();
        rewards->GuaranteedRewards = std::move(guaranteed);
        rewards->BaseRewards = std::move(base);
        RewardManager::SetCurrentQuestRewards(rewards);
    }
    // Creates a screen from its template and starts its push routine directly, with an empty
    // ScreenInfo and no screen manager. The first part of the routine runs within this call: the
    // first test finds input locked before any world step. The caller has to destroy the returned
    // screen if another one is to follow in the same test.
    template <class Screen> Screen* Push() {
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(Screen::kTemplatePath));
        made->SetActive(true);
        auto* screen = made->GetComponent<Screen>();
        screen->StartRoutine(screen->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
        return screen;
    }
    // Seconds from the push until the sequence shows the buttons, the result arriving after
    // resultAfter seconds.
    template <class Screen> float SecondsToButtons(Screen* screen, float resultAfter, bool refused = false) {
        // Time is counted from this call, not from the push itself, so the two agree only when no
        // world step lies between them.
        float t = 0;
        // Steps of a sixtieth of a second make the 0.05 s tolerance used by the timing tests worth
        // three frames.
        const float dt = 1.0f / 60.0f;
        // The 30 s cap ends the loop for a sequence that does not finish. The refused-result test
        // relies on it: a return value of 30 or more means the buttons did not come.
        while (!screen->buttonsShown && t < 30) {
            // The result is delivered at most once, because either flag stops a second delivery. A
            // test that has already called EndMatchResultReceived therefore passes through here
            // without effect. Delivery comes before the step, so with resultAfter at 0 the very
            // first step already sees the result.
            if (t >= resultAfter && !PostMatchUtils::resultReceived && !PostMatchUtils::resultErrorCode) {
                refused ? PostMatchUtils::MatchResultFailed(-34) : PostMatchUtils::EndMatchResultReceived(nullptr);
            }
            world.Step(1, dt);
            t += dt;
        }
        return t;
    }
};

// Runs the whole victory sequence once per case and compares its length with the sum of its steps,
// within 0.05 s. It also checks that input is locked from the push and free again once the buttons
// show.
TEST_F(PostMatchScreens, TheVictorySequenceLastsByItsStepsAndTheResultsWait) {
    // The steps add up to 1 + 0.2 + 0.3 + 0.85 + 0.4 + 0.1 = 2.85 s. A result after 2 s replaces
    // the 1 s minimum, giving 3.85. Two base rewards add 2 x 0.1, giving 3.05. One first-time and
    // one base reward add 1.0 + 0.2 + 0.1 + 0.1, giving 4.25.
    const struct {
        const char* what;
        float resultAfter;
        int guaranteed, base;
        float seconds;
    } cases[] = {
        // At least 1 s for the result, then 0.2, the stars 0.3, the bags 0.25 + 0.6, the rewards
        // 0.4 and the XP reveal 0.1.
        {"nothing to reveal, the result at once", 0, 0, 0, 2.85f},
        {"the result after 2 s counts in place of the minimum", 2.0f, 0, 0, 3.85f},
        {"two base rewards, 0.1 s each", 0, 0, 2, 3.05f},
        // The featured reward 1.0 s, its move 0.2 s and its instant show 0.1 s.
        {"a first-time reward and a base reward", 0, 1, 1, 4.25f},
    };
    for (const auto& c : cases) {
        // Without this the received result of the previous case would still stand, and the 2 s
        // case would run with the 1 s minimum.
        PostMatchUtils::ResetEndMatchResult();
        std::vector<std::shared_ptr<RewardEntry>> guaranteed, base;
        for (int i = 0; i < c.guaranteed; ++i) {
            guaranteed.push_back(Reward("HardCurrency", 5));
        }
        for (int i = 0; i < c.base; ++i) {
            base.push_back(Reward("SoftCurrency", 100 + i));
        }
        SetRewards(guaranteed, base);
        auto* screen = Push<PostMatchVictoryController>();
        // Checked before any world step, so the lock has to be taken at the very start of the push
        // and leaves no frame open to a tap.
        EXPECT_TRUE(InputLock::IsLocked()) << c.what;
        EXPECT_NEAR(SecondsToButtons(screen, c.resultAfter), c.seconds, 0.05f) << c.what;
        EXPECT_FALSE(InputLock::IsLocked()) << c.what;
        EXPECT_TRUE(screen->buttons_Root->activeInHierarchy()) << c.what;
        // The old screen has to be gone before the next case pushes its own, or both would run in
        // the same world.
        Engine::Object::DestroyImmediate(screen->gameObject());
    }
}

// The result is delivered before the push, so the sequence runs with its minimum wait. The test
// then reads the finished grid, the play counts of the tweens and the state of stars and bags.
TEST_F(PostMatchScreens, FirstTimeRewardsLeadTheGridAndEveryRewardIsRevealed) {
    PostMatchUtils::EndMatchResultReceived(nullptr);
    SetRewards({Reward("HardCurrency", 5)}, {Reward("SoftCurrency", 150), Reward("SoftCurrency", 20)});
    auto* screen = Push<PostMatchVictoryController>();
    SecondsToButtons(screen, 0);
    Engine::Transform* grid = screen->reward_Grid->transform();
    // An assertion, not an expectation, because the checks below index the grid's children 0 and 2
    // directly.
    ASSERT_EQ(grid->childCount(), 3);
    std::vector<std::string> order;
    for (int i = 0; i < grid->childCount(); ++i) {
        // This local hides the fixture's holder inside the loop; here the name means the reward's
        // slot in the grid, not the game state.
        auto* holder = grid->GetChild(i)->gameObject()->GetComponent<PostMatchRewardHolderScript>();
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->revealed) << i;
        // Turns each slot into a line such as "HardCurrency 5 first", where the ending depends on
        // the first-time highlight being on. One comparison then covers order, item, amount and
        // highlight, and a failure prints the whole grid.
        order.push_back(holder->reward->GetItemID() + " " + std::to_string(holder->reward->Amount) +
                        (holder->guaranteedHighlight->activeSelf() ? " first" : ""));
    }
    // The base rewards keep the order in which they were given, 150 before 20, behind the
    // first-time one.
    EXPECT_EQ(order, (std::vector<std::string>{"HardCurrency 5 first", "SoftCurrency 150", "SoftCurrency 20"}));
    EXPECT_TRUE(screen->hasWonGuaranteedReward);
    // The first-time reward is shown at once in the grid, the others fade in; the featured copy
    // flew to the grid's first place.
    const auto holderAt = [grid](int i) {
        return grid->GetChild(i)->gameObject()->GetComponent<PostMatchRewardHolderScript>();
    };
    // Each slot has two ways to appear, and the play counts tell which one ran. Playing both on
    // the first slot would fade in a reward that had already been shown.
    EXPECT_EQ(holderAt(0)->InstantShowTween->timesPlayed, 1);
    EXPECT_EQ(holderAt(0)->RevealTween->timesPlayed, 0);
    EXPECT_EQ(holderAt(2)->RevealTween->timesPlayed, 1);
    EXPECT_EQ(screen->MoveGuaranteedTween->timesPlayed, 1);
    // The flight's target has to lie exactly on the first slot, otherwise the featured copy would
    // land beside the reward it stands for.
    EXPECT_EQ(screen->guaranteedMoveTarget->transform()->position(), grid->GetChild(0)->position());
    // Without the health gate a win has three stars: every bag open, none for sale.
    for (const auto& star : screen->starScripts) {
        ASSERT_TRUE(star);
        EXPECT_EQ(star->ShowWinStarTween->timesPlayed, 1);
        EXPECT_EQ(star->ShowLoseStarTween->timesPlayed, 0);
        EXPECT_EQ(star->ShowRewardFlashTween->timesPlayed, 1);
    }
    for (const auto& bag : screen->starLootScripts) {
        ASSERT_TRUE(bag);
        EXPECT_FALSE(bag->isLocked);
        // The button's own active flag is read, so the check does not depend on whether its
        // parents are visible.
        EXPECT_FALSE(bag->unlockButton->gameObject()->activeSelf());
        EXPECT_EQ(bag->ShowOpenBoxTween->timesPlayed, 1);
        EXPECT_EQ(bag->ShowLockedTween->timesPlayed, 0);
    }
    // Overlaps returns the offending labels, so an empty list is a pass and the message prints the
    // ones that collide.
    EXPECT_TRUE(LabelRects::Overlaps(LabelRects::VisibleLabels(screen->gameObject())).empty())
        << ::testing::PrintToString(LabelRects::Overlaps(LabelRects::VisibleLabels(screen->gameObject())));
}

// A refused end reply delivers nothing: both screens keep waiting, with no buttons and nothing
// won built (the error popup of the end request leads home).
TEST_F(PostMatchScreens, ARefusedResultKeepsBothScreensWaitingWithoutButtons) {
    // The refusal comes at 0.5 s, inside the minimum wait of the victory screen, so the error is
    // already there when that wait ends.
    auto* victory = Push<PostMatchVictoryController>();
    EXPECT_GE(SecondsToButtons(victory, 0.5f, true), 30.0f);
    EXPECT_FALSE(victory->buttonsShown);
    EXPECT_FALSE(victory->buttons_Root->activeInHierarchy());
    EXPECT_TRUE(victory->starLootScripts.empty()) << "nothing was won to show";
    Engine::Object::DestroyImmediate(victory->gameObject());

    // Clears the error code left by the first half. Otherwise the defeat screen would start with
    // the refusal already in place and the 3 s delay would mean nothing.
    PostMatchUtils::ResetEndMatchResult();
    auto* defeat = Push<PostMatchDefeatController>();
    // With a result at once the defeat screen needs little more than 1 s. A refusal at 3 s
    // therefore also shows that the screen does not bring up its buttons while no answer has come.
    EXPECT_GE(SecondsToButtons(defeat, 3.0f, true), 30.0f);
    EXPECT_FALSE(defeat->buttonsShown);
    EXPECT_FALSE(defeat->buttons_Root->activeInHierarchy());
    Engine::Object::DestroyImmediate(defeat->gameObject());
    // Both screens were destroyed before their buttons came, the point by which the sequence test
    // finds the lock released. The lock is therefore dropped by hand.
    InputLock::ForceUnlock();
}

// Puts two racers on team 0 and one on team 1, and expects tiles for team 0 alone, in the order
// the racers were added.
TEST_F(PostMatchScreens, TheDefeatScreenShowsATileForEachOfThePlayersRacersWithACharacter) {
    Testing::ModelMatch match(3);
    // Each racer gets level 4 so that the tile's oldLevel can be checked against a value set here
    // and not against a default.
    auto racer = [](const char* id) {
        auto c = CharacterItem::Create();
        c->ID = id;
        c->Level = 4;
        return c;
    };
    match.AddFighter(0, racer("A_1"));
    match.AddFighter(0, racer("B_1"));
    match.AddFighter(1, racer("C_1"));
    auto* defeat = Push<PostMatchDefeatController>();
    // The screen takes 1.05 s without tiles and two tiles add 0.2 s, 1.25 s in all. A tile for the
    // opposing racer as well would make it 1.35 s, outside the tolerance.
    EXPECT_NEAR(SecondsToButtons(defeat, 0), 1.05f + 0.2f, 0.05f) << "0.1 s for each tile";
    // Stops the test when the count is wrong, since the lines below read the first tile directly.
    ASSERT_EQ(defeat->charTiles.size(), 2u);
    EXPECT_EQ(defeat->charTiles[0]->characterItem->ID, "A_1");
    EXPECT_EQ(defeat->charTiles[0]->oldLevel, 4);
    // A racer without a class row has no class icon: none is drawn, rather than a blank square.
    ASSERT_TRUE(defeat->charTiles[0]->classIcon && defeat->charTiles[0]->val_CharacterPortrait);
    EXPECT_FALSE(defeat->charTiles[0]->classIcon->enabled());
    EXPECT_TRUE(LabelRects::Overlaps(LabelRects::VisibleLabels(defeat->gameObject())).empty())
        << ::testing::PrintToString(LabelRects::Overlaps(LabelRects::VisibleLabels(defeat->gameObject())));
}

// A PVP result is titled by the chosen opponent, else by the opposing racers, under the player's
// league, else the unranked row.
TEST_F(PostMatchScreens, APVPResultIsTitledByItsOpponentUnderThePlayersLeague) {
    // Loads one league and the Unranked row. The mixed-case names let the test see that the
    // subtitle is written in upper case.
    EconomyTest::Reload(PVPLeaderboardDataManager::Instance(),
                        R"([{"ID": "PVPLeague_Gold", "LeagueName": "Gold league"},
                            {"ID": "Unranked", "LeagueName": "No league yet"}])");
    // The titles depend on the match mode; TearDown sets it back to PVE.
    holder->StateData.matchMode = MatchMode::PVP;
    Testing::ModelMatch match(3);
    auto racer = [](const char* id) {
        auto c = CharacterItem::Create();
        c->ID = id;
        return c;
    };
    match.AddFighter(0, racer("A_1"));
    match.AddFighter(1, racer("B_1"));
    // The three cases cover a known league with a chosen opponent, no standing at all, and a
    // standing whose league has no row. The last two both have to fall back to the Unranked row:
    // "PVPLeague_Gone" is not in the table loaded above, so its subtitle is "NO LEAGUE YET" too.
    const struct {
        const char* league; // the standing's league; none without a standing
        const char* opponent;
        const char* subtitle;
    } cases[] = {
        {"PVPLeague_Gold", "Rival", "GOLD LEAGUE"},
        {nullptr, nullptr, "NO LEAGUE YET"},
        {"PVPLeague_Gone", nullptr, "NO LEAGUE YET"},
    };
    Engine::GameObject* labels = ScreenLayout::Box("Labels", nullptr, {0, 0}, {400, 100});
    Engine::TextLabel* title = ScreenLayout::Label(ScreenLayout::Box("Title", labels->transform(), {0, 0}, {400, 50}), "", 20);
    Engine::TextLabel* subtitle =
        ScreenLayout::Label(ScreenLayout::Box("Sub", labels->transform(), {0, -50}, {400, 50}), "", 20);
    for (const auto& c : cases) {
        // The standing and the opponent are statics, so both are cleared before each case;
        // otherwise the first case's league and rival would carry over into the next.
        OrvCore::MatchMessages::lastTournamentPlayerData.reset();
        if (c.league) {
            OrvCore::MatchMessages::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
            OrvCore::MatchMessages::lastTournamentPlayerData->leagueID = c.league;
        }
        PVPHubController::Instance().SelectedOpponent.reset();
        if (c.opponent) {
            PVPHubController::Instance().SelectedOpponent = std::make_shared<QFOpponentData>();
            PVPHubController::Instance().SelectedOpponent->playerName = c.opponent;
        }
        // The text is set to a marker so that an empty title can be told apart from one that
        // GetTitles left alone.
        title->SetText("before");
        PostMatchUtils::GetTitles(title, subtitle);
        if (c.opponent) {
            EXPECT_EQ(title->text(), c.opponent);
        } else {
            // The opposing racers' names, which these fixture racers have none of.
            EXPECT_EQ(title->text(), "") << c.subtitle;
        }
        EXPECT_EQ(subtitle->text(), c.subtitle) << (c.league ? c.league : "no standing");
    }
}

// A feud result is titled by the rival the player claimed, under the rival team; without a claim
// by the opposing racers alone, and without a rival side not at all.
TEST_F(PostMatchScreens, AFeudResultIsTitledByTheClaimedRival) {
    // Checks the feud titles for a rival claimed by the player, a rival claimed by someone else,
    // and no rival side at all.
    holder->StateData.matchMode = MatchMode::FF;
    Testing::ModelMatch match(3);
    // PlayerID() gives access to a shared value that is written in place. It is compared with the
    // claimant named in the matchup and has to be cleared again at the end of the test.
    FactionFeudMember::PlayerID() = "me";
    // Builds a rival side in which the second argument of Claim decides the case: "me" equals the
    // player ID set above, "someone_else" does not.
    auto matchup = [](bool claimedByMe) {
        FactionFeudMatchup side;
        side.factionName = "Harbour Rats";
        FactionFeudMember rook;
        rook.SetID("rival_1");
        rook.name = "Rook";
        rook.Claim("rival_team_1", claimedByMe ? "me" : "someone_else", "my_team");
        FactionFeudMember idle;
        idle.SetID("rival_2");
        idle.name = "Idle";
        // The claimed rival stands last, behind an empty slot and an unclaimed member. The search
        // therefore has to step over a slot without a member and must not settle for the first
        // rival it finds.
        side.members = {std::nullopt, idle, rook};
        return side;
    };
    const struct {
        const char* what;
        std::optional<FactionFeudMatchup> side;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {"claimed by the player", matchup(true), "Rook", "Harbour Rats"},
        {"claimed by another member", matchup(false), "", ""},
        {"no rival side", std::nullopt, "", ""},
    };
    Engine::GameObject* labels = ScreenLayout::Box("Labels", nullptr, {0, 0}, {400, 100});
    Engine::TextLabel* title = ScreenLayout::Label(ScreenLayout::Box("Title", labels->transform(), {0, 0}, {400, 50}), "", 20);
    Engine::TextLabel* subtitle =
        ScreenLayout::Label(ScreenLayout::Box("Sub", labels->transform(), {0, -50}, {400, 50}), "", 20);
    for (const auto& c : cases) {
        FactionFeudManager::Instance().curOpponentMatchup = c.side;
        // Both labels start with a marker because two of the cases expect empty texts: GetTitles
        // has to clear the labels, not just leave them alone.
        title->SetText("before");
        subtitle->SetText("before");
        PostMatchUtils::GetTitles(title, subtitle);
        EXPECT_EQ(title->text(), c.title) << c.what;
        EXPECT_EQ(subtitle->text(), c.subtitle) << c.what;
    }
    // TearDown does not touch the matchup or the player ID, so they are cleared here, before
    // another test can see this feud.
    FactionFeudManager::Instance().curOpponentMatchup.reset();
    FactionFeudMember::PlayerID().clear();
}

// The wait for the rank-up screen ends when the screen has come and gone, or as soon as the notice
// ends without one, so the sequence never holds on for a screen that will not come.
TEST_F(PostMatchScreens, TheRankUpWaitEndsWithItsScreenOrWithARefusedNotice) {
    // In the last case the notice ends at 0.3 s while the screen, open since 0.25 s, is still up.
    // The wait has to last until the screen closes at 1.5 s, so the end of the notice counts only
    // when no screen has come. In the case before it no screen opens, and the notice's end at 0.5
    // s ends the wait.
    const struct {
        const char* what;
        bool notice;
        bool activeAtStart;
        float screenOpens, screenCloses; // below 0: never
        float noticeEnds;                // below 0: never
        float waited;                    // seconds until the wait ends
    } cases[] = {
        {"no notice", false, false, -1, -1, -1, 0},
        {"refused at once", true, false, -1, -1, -1, 0},
        {"refused later without a screen", true, true, -1, -1, 0.5f, 0.5f},
        {"its screen opens and closes", true, true, 0.25f, 1.5f, 0.3f, 1.5f},
    };
    const float dt = 1.0f / 60.0f;
    for (const auto& c : cases) {
        // Stays null in the first case, which the wait has to accept and end at once.
        std::shared_ptr<GameNoticeNode> notice;
        if (c.notice) {
            notice = std::make_shared<RankupRewardNoticeNode>();
            notice->mActive = c.activeAtStart;
        }
        bool done = false;
        Engine::GameObject* runner = Engine::GameObject::Create("Runner");
        // The tip component serves here just as something that can run a routine; none of its own
        // behaviour is used.
        auto* host = runner->AddComponent<PostMatchDefeatTip>();
        // The routine takes its state as parameters and captures nothing. A coroutine's parameters
        // are kept in its frame, while captures belong to the lambda object, which is a temporary
        // and gone after this statement.
        host->StartRoutine([](std::shared_ptr<GameNoticeNode> n, bool* flag) -> Engine::Routine {
            co_await PostMatchVictoryController::WaitForRankUpScreen(std::move(n));
            *flag = true;
        }(notice, &done));
        Engine::GameObject* rankUp = nullptr;
        float t = 0;
        // The 5 s cap lies well above the longest expected wait of 1.5 s, so a wait that hangs
        // ends the loop with done still false and fails below.
        while (!done && t < 5) {
            // The upper bound on t keeps the screen from being opened a second time, because
            // rankUp is null again once it has closed.
            if (c.screenOpens >= 0 && !rankUp && t >= c.screenOpens && t < c.screenCloses) {
                rankUp = Engine::GameObject::Create("RankUp");
                rankUp->AddComponent<PlayerRankupController>();
            }
            if (rankUp && t >= c.screenCloses) {
                Engine::Object::DestroyImmediate(rankUp);
                rankUp = nullptr;
            }
            // Ends the notice as its own refusal or completion would, by clearing the flag that
            // the wait looks at.
            if (notice && c.noticeEnds >= 0 && t >= c.noticeEnds) {
                notice->mActive = false;
            }
            world.Step(1, dt);
            t += dt;
        }
        EXPECT_TRUE(done) << c.what;
        EXPECT_NEAR(t, c.waited, 0.05f) << c.what;
        // The routine holds a pointer to the local done flag, so its runner must not outlive the
        // case.
        Engine::Object::DestroyImmediate(runner);
    }
}

// A link that opened the app during the match asks once whether to leave the result for it.
TEST_F(PostMatchScreens, ALinkWaitingForTheFrontEndAsksOnceWhetherToLeave) {
    // The popup controller has to exist before the screen asks, since the test reads the question
    // from it.
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    PostMatchUtils::EndMatchResultReceived(nullptr);
    auto* screen = Push<PostMatchVictoryController>();
    SecondsToButtons(screen, 0);
    EXPECT_FALSE(popups->currentPopupData()) << "no link, no question";
    DeepLinkManager::CachedTargetURI = "qf://store";
    world.StepSeconds(0.2f);
    ASSERT_TRUE(popups->currentPopupData());
    // No language is loaded in this test, so the title appears as its key.
    EXPECT_EQ(popups->currentPopupData()->Title, "!!GIVE_UP_TITLE");
    EXPECT_TRUE(screen->mExitTriggeredByDeepLink);
    // Keeping the data object lets the later check tell the same question, perhaps still closing,
    // from a second one with the same text.
    const auto asked = popups->currentPopupData();
    popups->OnClickYes(); // stay
    // The link is still set during these 2 s, ten times as long as the first question was given to
    // appear, so a repeated question would show up here.
    world.StepSeconds(2.0f);
    EXPECT_TRUE(!popups->currentPopupData() || popups->currentPopupData() == asked);
    // A repeated question could also sit in the queue behind the popup on display, so the waiting
    // list is checked as well.
    EXPECT_TRUE(popups->Waiting(OrvCore::PopupPriority::Normal).empty()) << "asked once while the link waits";
    EXPECT_TRUE(PostMatchVictoryController::Open()) << "staying keeps the result on screen";
}

// With a language loaded the question reads in it: its body and both buttons are texts, not keys.
TEST_F(PostMatchScreens, TheLeaveQuestionReadsInTheLoadedLanguage) {
    // The sheet has to stay in scope for the whole test, because its destructor unloads the
    // language.
    EnglishSheet sheet(
        "<entry name=\"!!GIVE_UP_TITLE\">Give up?</entry>"
        "<entry name=\"!!GIVE_UP_PROMPT1\">Leave this race?</entry>"
        "<entry name=\"!!GIVE_UP_PROMPT2\">Leave and lose?</entry>"
        "<entry name=\"!!BUTTON_STAY\">Stay</entry><entry name=\"!!BUTTON_QUIT\">Quit</entry>");
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    PostMatchUtils::EndMatchResultReceived(nullptr);
    // The same question has two bodies: a PVE match takes the first prompt, a PVP match the
    // second, which warns of a loss.
    for (auto [mode, body] :
         {std::pair{MatchMode::PVE, "Leave this race?"}, std::pair{MatchMode::PVP, "Leave and lose?"}}) {
        holder->StateData.matchMode = mode;
        // The screen is not run to its buttons here. After 0.2 s the sequence is still in its
        // first second, so the question has to come without waiting for the reveal to finish.
        auto* screen = Push<PostMatchVictoryController>();
        DeepLinkManager::CachedTargetURI = "qf://store";
        world.StepSeconds(0.2f);
        const auto asked = popups->currentPopupData();
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->Body, body);
        EXPECT_EQ(asked->ButtonText, "Stay");
        EXPECT_EQ(asked->NoButtonText, "Quit");
        popups->OnClickYes();
        // The link is dropped before the next screen is pushed, so that screen starts without one
        // and asks only after its own link is set.
        DeepLinkManager::CachedTargetURI.reset();
        Engine::Object::DestroyImmediate(screen->gameObject());
        // Gives the answered popup time to go away, so that the next case reads its own question
        // and not this one.
        world.StepSeconds(0.2f);
    }
}

// The rank XP display: the rank and its bar as they stood before the match, then risen to the
// rank XP now; the XP sounds play after the wait even when nothing was gained.
TEST_F(PostMatchScreens, TheRankAndItsBarRiseFromTheXPBeforeTheMatch) {
    // The thresholds put rank 2 at 250 to 750 and rank 3 at 750 to 1500. With 600 XP the bar
    // stands at (600 - 250) / 500 = 0.7, and with 900 at (900 - 750) / 750 = 0.2.
    XPTableData table("PlayerRank");
    for (int xp : {0, 250, 750, 1500}) {
        table.AddLevel(xp);
    }
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // Restores the player's rank table and XP on every way out of the test, including a failed
    // assertion, which returns early. The reference is declared first because the two saved values
    // are read through it, and members are initialised in the order of their declaration.
    struct Restore {
        QFPlayerData& player;
        const XPTableData* table = player.RankXPTable;
        long long xp = player.RankXP;
        ~Restore() {
            player.RankXPTable = table;
            player.RankXP = xp;
            OrvCore::OrvSoundPlayer::ResetCounts();
        }
    } restore{player};
    // The player now points at a table local to this test. The guard was declared after the table
    // and is destroyed before it, so the pointer is put back while the table still exists.
    player.RankXPTable = &table;
    // The label is looked up, not written out, so the expected texts hold whether the key or a
    // translation comes back.
    const std::string rank = OrvCore::OrvLocalization::Get("!!SORT_LEVEL");
    const struct {
        const char* what;
        int gained;
        const char *before, *after;
        float fillBefore, fillAfter; // through the rank: (xp - its start) / its span
    } cases[] = {
        {"300 gained: 600 in rank 2, then 900 in rank 3", 300, " 2", " 3", 350.0f / 500, 150.0f / 750},
        {"nothing gained", 0, " 3", " 3", 150.0f / 750, 150.0f / 750},
    };
    for (const auto& c : cases) {
        PostMatchUtils::ResetEndMatchResult();
        // The XP now is 900 in both cases and the XP before the match is that less the gain, 600
        // or 900. The screen must show the earlier value first, although the player already holds
        // the later one.
        player.RankXP = 900;
        player.PreMatchRankXP = 900 - c.gained;
        auto rewards = std::make_shared<RewardManager::QuestRewards>();
        rewards->XP = c.gained;
        RewardManager::SetCurrentQuestRewards(rewards);
        // Empties the list of heard clips, so that the counts of exactly one at the end belong to
        // this case alone.
        OrvCore::OrvSoundPlayer::ResetCounts();
        PostMatchUtils::EndMatchResultReceived(nullptr);
        auto* screen = Push<PostMatchVictoryController>();
        // Steps until the stars are created, at most 10 s. At that point the XP reveal is still to
        // come, so the rank and bar can be read at their values from before the match.
        for (int i = 0; i < 600 && screen->starScripts.empty(); ++i) {
            world.Step(1, 1.0f / 60.0f);
        }
        ASSERT_TRUE(screen->val_Rank && screen->val_XPFill) << c.what;
        EXPECT_EQ(screen->val_Rank->text(), rank + c.before) << c.what;
        EXPECT_NEAR(screen->val_XPFill->fillAmount(), c.fillBefore, 0.01f) << c.what;
        EXPECT_EQ(screen->val_XP->text(), "+" + std::to_string(c.gained)) << c.what;
        SecondsToButtons(screen, 0);
        // Another second after the buttons lets the bar finish its rise before its final fill is
        // compared.
        world.StepSeconds(1.0f);
        EXPECT_EQ(screen->val_Rank->text(), rank + c.after) << c.what;
        EXPECT_NEAR(screen->val_XPFill->fillAmount(), c.fillAfter, 0.01f) << c.what;
        // Both clips are expected once in each case, also in the one where nothing was gained and
        // the bar does not move.
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "UI_PostMatch_XPLight"), 1) << c.what;
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "UI_PostMatch_XP"), 1) << c.what;
        Engine::Object::DestroyImmediate(screen->gameObject());
    }
}

// The tip panel keeps what it shows for an empty text and takes the reward it is given.
TEST_F(PostMatchScreens, TheDefeatTipFillsOnlyWhatItIsGiven) {
    Engine::GameObject* root = Engine::GameObject::Create("Tip");
    auto* tip = root->AddComponent<PostMatchDefeatTip>();
    // Each label starts with a marker text, so a label that Populate cleared would differ from one
    // it left alone.
    auto label = [&](const char* name) {
        Engine::TextLabel* made = ScreenLayout::Label(ScreenLayout::Box(name, root->transform(), {0, 0}, {200, 40}), "", 20);
        made->SetText("before");
        return made;
    };
    tip->Val_Prompt.Reset(label("Prompt"));
    tip->Val_Prompt2.Reset(label("Prompt2"));
    tip->Val_FightCount.Reset(label("FightCount"));
    tip->RewardTarget.Reset(Engine::GameObject::Create("Target", root->transform()));
    Engine::GameObject* reward = Engine::GameObject::Create("Reward");
    // The second prompt and the fight count are passed empty, and the first argument is null,
    // which Populate has to accept. The reward is created without a parent, so finding it under
    // RewardTarget afterwards shows that Populate moved it there.
    tip->Populate(nullptr, "Level up your racers", "", reward, "");
    EXPECT_EQ(tip->Val_Prompt->text(), "Level up your racers");
    EXPECT_EQ(tip->Val_Prompt2->text(), "before");
    EXPECT_EQ(tip->Val_FightCount->text(), "before");
    EXPECT_EQ(reward->transform()->parent(), tip->RewardTarget->transform());
}

// The "to base" button counts what waits in the front end, the continue button the PVP news;
// a closed screen hears no more counts.
TEST_F(PostMatchScreens, TheButtonsBadgesCountWhatWaitsWhereTheyLead) {
    FrontEndLayouts::RegisterTemplates();
    // The counts live in a singleton, so any left by an earlier test would add to the first badge.
    StackCountManager::Instance().Reset();
    PostMatchUtils::EndMatchResultReceived(nullptr);
    auto* screen = Push<PostMatchVictoryController>();
    SecondsToButtons(screen, 0);
    using T = StackCountType;
    // The counts accumulate, so the order of the rows matters. The "to base" badge goes 2, then 2
    // + 1 = 3 with the mail, then 4 with the build that counts as one. When the roster drops to 0
    // it falls back to 2, the mail and the build. PVP moves the other badge alone, and a total of
    // zero shows an empty text, not "0".
    const struct {
        T type;
        int count;
        const char *toBase, *next;
    } cases[] = {
        {T::Stack_Roster, 2, "2", ""},
        {T::Stack_MailMessages, 1, "3", ""},
        {T::Stack_PVP, 4, "3", "4"},
        {T::Stack_Inventory, 5, "3", "4"},     // neither button leads there
        {T::Stack_JobHouseBuild, -1, "4", "4"}, // attention without a number counts one
        {T::Stack_Roster, 0, "2", "4"},
        {T::Stack_PVP, 0, "2", ""},
    };
    for (const auto& c : cases) {
        StackCountManager::Instance().Set(c.type, c.count);
        world.StepSeconds(1.0f);
        EXPECT_EQ(screen->ToBaseButtonStackSpawner->shownText(), c.toBase) << int(c.type) << " " << c.count;
        EXPECT_EQ(screen->ContinueButtonStackSpawner->shownText(), c.next) << int(c.type) << " " << c.count;
    }
    EXPECT_TRUE(LabelRects::Overlaps(LabelRects::VisibleLabels(screen->gameObject())).empty())
        << ::testing::PrintToString(LabelRects::Overlaps(LabelRects::VisibleLabels(screen->gameObject())));
    // The counts set after this point have no screen left to show them. No expectation follows:
    // the check is that the calls do not reach the destroyed badges.
    Engine::Object::DestroyImmediate(screen->gameObject());
    StackCountManager::Instance().Set(T::Stack_Roster, 3);
    StackCountManager::Instance().Set(T::Stack_PVP, 1);
    StackCountManager::Instance().Reset();
}

// The gem total, the rank XP and a racer's tile each explain themselves in a tool tip.
TEST_F(PostMatchScreens, TheGemTotalTheRankXPAndARacersTileShowTheirToolTips) {
    // One tool tip controller serves both halves of the test, so its text has to be read straight
    // after each click.
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    // Five digits make the thousands separator visible in the expected text, "12,345".
    Res().SetCurrencyToInventoryLocal("HardCurrency", 12345, nullptr);
    PostMatchUtils::EndMatchResultReceived(nullptr);
    auto* screen = Push<PostMatchVictoryController>();
    SecondsToButtons(screen, 0);
    screen->OnClickTotalHC();
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!TOTAL_HC") + " 12,345");
    screen->OnClickXP();
    EXPECT_EQ(tips->textOrigin, "<size=+4><b>" + Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!PM_SUMMARY_PLAYER_XP")) +
                                    "</b></size>\r\n" + OrvCore::OrvLocalization::Get("!!PM_SUMMARY_TOOLTIP_XP"));
    Engine::Object::DestroyImmediate(screen->gameObject());

    Testing::ModelMatch match(1);
    auto racer = CharacterItem::Create();
    racer->ID = "A_1";
    match.AddFighter(0, racer);
    // The victory half has already used up its result. Clearing it lets the defeat screen receive
    // one of its own.
    PostMatchUtils::ResetEndMatchResult();
    auto* defeat = Push<PostMatchDefeatController>();
    SecondsToButtons(defeat, 0);
    ASSERT_EQ(defeat->charTiles.size(), 1u);
    // Empties the text so that the XP tool tip cannot be mistaken for the one the tile shows.
    tips->textOrigin.clear();
    // Goes through the tile's button and not a method of the tile, so the check also covers the
    // link between the two.
    defeat->charTiles[0]->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!WIN_RACES_TOOLTIP"));
    Engine::Object::DestroyImmediate(tips->gameObject());
}

// A locked bag is paid with one tap when the gems are there; short, the tap only offers the gems
// it lacks; a bag without a price is not for sale.
TEST_F(PostMatchScreens, ALockedBagAsksOnlyWhenShortAndABagWithoutAPriceIsNotForSale) {
    // The offer is a replaceable function shared by the whole program. The replacement refers to
    // locals of this test, so the original has to be put back before the test ends.
    const auto keptOffer = CurrencyPrompts::ShowCashPackOffer;
    std::vector<int> offers;
    // Records how many gems each offer says are missing. It does not call the callback, so no
    // purchase follows from an offer.
    CurrencyPrompts::ShowCashPackOffer = [&](int shortfall, const std::string&, CurrencyPrompts::Callback,
                                             const CurrencyPrompts::ProposalContext&) {
        offers.push_back(shortfall);
    };
    std::vector<std::string> lines;
    // The logged lines are the test's way of seeing that a purchase was sent. The handler refers
    // to a local list, so it has to be unsubscribed before that list goes away.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { lines.push_back(line); });
    // The bag costs 20 gems, the price loaded in SetUp. With 20 the tap pays without asking, with
    // 19 it offers the 1 that is missing, and without a price even 500 gems lead to neither.
    const struct {
        const char* what;
        int owned;
        bool priced;
        std::vector<int> offers;
        bool pays;
    } cases[] = {
        {"enough gems", 20, true, {}, true},
        {"one gem short", 19, true, {1}, false},
        {"no price", 500, false, {}, false},
    };
    for (const auto& c : cases) {
        lines.clear();
        offers.clear();
        Res().SetCurrencyToInventoryLocal("HardCurrency", c.owned, nullptr);
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(PostMatchVictoryController::kBagTemplatePath));
        made->SetActive(true);
        auto* bag = made->GetComponent<PostMatchVictoryStarLootScript>();
        // Index 1 is used for both the bag and its price, and appears again in the log line
        // expected below. The reward is null, so the bag has to cope with having no tile to show.
        bag->Populate(1, nullptr, c.priced ? MiscParams::LootOpenCost()[1] : nullptr, true, false);
        bag->ShowLostLoot();
        bag->ShowUnlockButtonIfLocked();
        // The lock mark and the unlock button's tween play in all three cases, also without a
        // price. What sets that case apart is the tap, which does nothing.
        EXPECT_EQ(bag->ShowLockedTween->timesPlayed, 1) << c.what;
        EXPECT_EQ(bag->ShowUnlockButtonTween->timesPlayed, 1) << c.what;
        bag->OnClickUnlockButton();
        world.Step(2);
        // An empty expected list matters as much as a filled one: a player with enough gems must
        // not see an offer.
        EXPECT_EQ(offers, c.offers) << c.what;
        // No server answers here: a purchase sent is refused at once and the bag stays locked.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "postmatch bag 1 refused -1"), c.pays ? 1 : 0) << c.what;
        EXPECT_TRUE(bag->isLocked) << c.what;
        // A refused purchase has to clear this mark again; left set, it would describe a purchase
        // still under way.
        EXPECT_FALSE(bag->purchaseInFlight) << c.what;
        // A locked bag's mark shows again every 2 s while it stays locked.
        world.StepSeconds(2.1f);
        // One play comes from ShowLostLoot and one from the repeat after 2 s. The 2.1 s stepped
        // here end well before a second repeat at 4 s, so the count is exactly two.
        EXPECT_EQ(bag->ShowLockedTween->timesPlayed, 2) << c.what;
        Engine::Object::DestroyImmediate(made);
    }
    // Both hooks refer to locals of this test and are removed together, now that the last case has
    // run.
    Engine::Journey::lineLogged().Unsubscribe(token);
    CurrencyPrompts::ShowCashPackOffer = keptOffer;
}

// A racer's tile asks for the big portrait of the look the racer wears, under the big portraits'
// folder of the on-demand art.
TEST_F(PostMatchScreens, ARacersTileLoadsTheBigPortraitOfTheWornLook) {
    using TableRows::Reload;
    // The rows loaded here link up by their values: racer A_1 belongs to group A, group A wears
    // Look_A by default, and Look_A has the portrait Big_A. The skin row ties Skin_A of the same
    // group to Look_A_Gold, whose portrait is Big_A_Gold.
    Reload(SkinVisualDataManager::Instance(),
           R"([{"a0": "Look_A", "a7": "Big_A"}, {"a0": "Look_A_Gold", "a7": "Big_A_Gold"}])");
    Reload(SkinDataManager::Instance(),
           R"([{"SkinID": "Skin_A", "SSGroupID": "A", "SkinVisualsID": "Look_A_Gold"}])");
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "A", "a0": "Ace", "d1": "Look_A"}])");
    Reload(CharacterDataManager::Instance(), R"([{"ID": "A_1", "a0": "1", "e8": "A"}])");
    auto racer = CharacterItem::Create();
    racer->Form = CharacterDataManager::Instance().GetData("A_1");
    // Without its table row the racer has no path to a portrait, so the test stops here if the
    // lookup failed.
    ASSERT_NE(racer->Form, nullptr);
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(PostMatchDefeatController::kCharacterTemplatePath));
    auto* tile = made->GetComponent<PostMatchDefeatCharacterTileScript>();
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    tile->Populate(racer, 2, 3, 10, 20);
    // The test does not switch the tile on itself, so it has to be active by the time Populate
    // returns.
    EXPECT_TRUE(made->activeSelf());
    // The question is whether this path was requested for this very image. The art itself does not
    // have to arrive, so the test needs no portrait files.
    EXPECT_TRUE(resources->IsODLLoading("UI/WrestlersPortraitBig/Big_A", tile->val_CharacterPortrait.Get()));
    // The look is equipped by the ID of its visuals, Look_A_Gold, not by the skin's own ID,
    // Skin_A.
    racer->EquipSkin("Look_A_Gold");
    // The same tile is filled a second time, through the shorter overload, and has to replace its
    // earlier portrait request with the one for the new look.
    tile->Populate(racer, 3, 20);
    EXPECT_TRUE(
        resources->IsODLLoading("UI/WrestlersPortraitBig/Big_A_Gold", tile->val_CharacterPortrait.Get()));
    Engine::Object::Destroy(made);
}

// Both screens carry their summary slots, every one in place, out of sight until something
// fills them.
TEST_F(PostMatchScreens, BothScreensCarryTheirSummarySlotsHidden) {
    // The templates are created but not pushed, so what is checked is the layout as built, before
    // any sequence has touched it.
    Engine::GameObject* victory =
        Engine::Instantiate(Engine::Resources::Load(PostMatchVictoryController::kTemplatePath));
    // The argument includes inactive objects in the search. The summary is hidden, so without it
    // the search would come back empty.
    auto* won = victory->GetComponentInChildren<PostMatchSummaryVictory>(true);
    ASSERT_NE(won, nullptr);
    EXPECT_FALSE(won->gameObject()->activeSelf());
    // Walks through the text slots by address. A slot that is added to the summary is not covered
    // until it is put on this list too.
    for (const auto* slot :
         {&won->roadVictorySpeechBubble, &won->roadVictoryNames, &won->roadVictoryTaglines,
          &won->vsVictorySSOppName, &won->vsVictorySSOppNoteriety, &won->vsVictorySSWinStreak,
          &won->vsVictorySSNoteriety, &won->vsVictorySSFame, &won->blitzVictoryNextUpName,
          &won->blitzVictoryNextUpTagline, &won->blitzVictoryNextFightNumber, &won->feudOppName,
          &won->feudOppWarScore, &won->feudAllyName, &won->feudAllyWarScore}) {
        // The slot is tested before its text is read, so a slot missing from the layout fails the
        // expectation and is not followed as a null reference.
        EXPECT_TRUE(*slot && (*slot)->text().empty());
    }
    EXPECT_TRUE(won->nextBlitzPrizeSpawnPoint && won->feudOppFactionLogo && won->feudAllyFactionLogo);
    for (const auto* tween :
         {&won->summaryRoadShowTween, &won->summaryVSOppInfoShowTween, &won->summaryVSOppInfoHideTween,
          &won->summaryVSNextInfoShowTween, &won->summaryBlitzShowTween, &won->summaryFeudOppInfoShowTween,
          &won->summaryFeudOppInfoHideTween, &won->summaryFeudAllyInfoShowTween}) {
        EXPECT_TRUE(*tween);
    }
    Engine::GameObject* defeat =
        Engine::Instantiate(Engine::Resources::Load(PostMatchDefeatController::kTemplatePath));
    // The defeat summary is checked in the same way: found although hidden, with each listed text
    // slot present and empty.
    auto* lost = defeat->GetComponentInChildren<PostMatchSummaryDefeat>(true);
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->gameObject()->activeSelf());
    for (const auto* slot :
         {&lost->roadDefeatSpeechBubble, &lost->healthPackCounter, &lost->vsDefeatOppName,
          &lost->vsDefeatNotorietyLoss, &lost->vsDefeatNotoriety, &lost->blitzDefeatRewardName,
          &lost->feudDefeatWarScoreDelta, &lost->feudDefeatWarScore, &lost->feudAllyNameDefeat,
          &lost->feudOppNameDefeat, &lost->feudOppDefeatWarScore, &lost->quoteTip}) {
        EXPECT_TRUE(*slot && (*slot)->text().empty());
    }
    EXPECT_TRUE(lost->blitzDefeatRewardSpawnPoint && lost->feudAllyFactionLogoDefeat &&
                lost->feudOppFactionLogoDefeat);
    for (const auto* tween :
         {&lost->defeatRoadShowTween, &lost->defeatVSShowTween, &lost->defeatBlitzShowTween,
          &lost->defeatFeudShowTween, &lost->defeatFeudShowNoWarScoreTween}) {
        // For the tweens presence is enough, since they have not been asked to play yet.
        EXPECT_TRUE(*tween);
    }
    Engine::Object::Destroy(victory);
    Engine::Object::Destroy(defeat);
}

// Each bag takes the art of its index and prices its opening as a bare number beside the
// currency's icon; a locked bag holds its reward's tile, which a purchase replaces with what the
// server gave.
TEST_F(PostMatchScreens, ABagTakesItsArtByIndexShowsItsPriceIconAndHoldsOneRewardTile) {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 50, nullptr);
    const struct {
        int index;
        const char* closed;
        const char* open;
    } cases[] = {{0, "PM_LootBag_Bronze_Closed", "PM_LootBag_Bronze_Open"},
                 {2, "PM_LootBag_Gold_Closed", "PM_LootBag_Gold_Open"}};
    for (const auto& c : cases) {
        Engine::GameObject* made =
            Engine::Instantiate(Engine::Resources::Load(PostMatchVictoryController::kBagTemplatePath));
        made->SetActive(true);
        auto* bag = made->GetComponent<PostMatchVictoryStarLootScript>();
        // The price is passed in directly as 30 coins, so the loaded bag prices play no part in
        // this half.
        bag->Populate(c.index, Reward("SoftCurrency", 7),
                      std::make_shared<ItemDataStrings>(nullptr, "SoftCurrency:30"), true, false);
        EXPECT_EQ(bag->val_UnopenedImage->GetComponent<Engine::Image>()->sprite()->name, c.closed);
        EXPECT_EQ(bag->val_OpenedImage->GetComponent<Engine::Image>()->sprite()->name, c.open);
        // The text may carry something in front of the number, so the test looks at its ending and
        // at the absence of the currency's name.
        const std::string price = bag->val_UnlockCost->text();
        EXPECT_TRUE(price.ends_with("30")) << price;
        EXPECT_EQ(price.find("Soft"), std::string::npos)
            << "the icon names the currency, not the text: " << price;
        EXPECT_TRUE(resources->IsODLLoading("UI/Icons/soft", bag->val_UnlockCurrencyIcon.Get()));
        // Counts the attached tiles before looking at the reward, so a bag with no tile or with
        // two stops the test here.
        ASSERT_EQ(bag->rewardAttachPoint->transform()->childCount(), 1) << "a locked bag keeps its tile";
        EXPECT_EQ(bag->shownReward->GetItemID(), "SoftCurrency");
        Engine::Object::DestroyImmediate(made);
    }

    // A currency without art leaves the icon undrawn, and the bought reward takes the tile's place.
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(PostMatchVictoryController::kBagTemplatePath));
    made->SetActive(true);
    auto* bag = made->GetComponent<PostMatchVictoryStarLootScript>();
    // Now the price is the one from SetUp, in HardCurrency, which has no icon art in this fixture.
    // The image has to be switched off, and the coin icon must not be requested in its place.
    bag->Populate(1, Reward("SoftCurrency", 7), MiscParams::LootOpenCost()[1], true, false);
    EXPECT_FALSE(bag->val_UnlockCurrencyIcon->enabled());
    EXPECT_FALSE(resources->IsODLLoading("UI/Icons/soft", bag->val_UnlockCurrencyIcon.Get()));
    // Fills in the server's answer by hand, with a different item from the one the bag holds, so
    // that the two tiles can be told apart.
    PostMatchUtils::resultRewardsReceived = true;
    PostMatchUtils::resultRewards = {Reward("HardCurrency", 5)};
    // Calls the callback as a successful purchase would, without sending one. The reply has to be
    // in place beforehand, because the bag takes its new reward from it.
    bag->UnlockPurchaseCallback(true);
    world.StepSeconds(0.3f);
    // Cleared as soon as the bag has used them, so the remaining checks run against the bag's own
    // state.
    PostMatchUtils::resultRewardsReceived = false;
    PostMatchUtils::resultRewards.clear();
    EXPECT_FALSE(bag->isLocked);
    // Still one tile: the bought reward must take the place of the old one and not be added beside
    // it.
    EXPECT_EQ(bag->rewardAttachPoint->transform()->childCount(), 1);
    EXPECT_EQ(bag->shownReward->GetItemID(), "HardCurrency");
    Engine::Object::DestroyImmediate(made);
}

// A bag priced in coins asks against the coin balance: plenty of gems buy nothing here.
TEST_F(PostMatchScreens, ABagPricedInCoinsIsShortOnCoinsWhateverTheGems) {
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    const auto keptOffer = CurrencyPrompts::ShowCashPackOffer;
    int offers = 0;
    CurrencyPrompts::ShowCashPackOffer = [&](int, const std::string&, CurrencyPrompts::Callback,
                                             const CurrencyPrompts::ProposalContext&) { ++offers; };
    // The price is 30 coins against 10 owned, while 500 gems would cover that number many times
    // over. A check against the wrong balance would therefore let the purchase through.
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 10, nullptr);
    Res().SetCurrencyToInventoryLocal("HardCurrency", 500, nullptr);
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(PostMatchVictoryController::kBagTemplatePath));
    made->SetActive(true);
    auto* bag = made->GetComponent<PostMatchVictoryStarLootScript>();
    bag->Populate(1, nullptr, std::make_shared<ItemDataStrings>(nullptr, "SoftCurrency:30"), true, false);
    bag->ShowLostLoot();
    bag->OnClickUnlockButton();
    world.Step(2);
    ASSERT_TRUE(popups->currentPopupData());
    // No language is loaded, so the body carries the keys themselves and the test can search for
    // them.
    EXPECT_NE(popups->currentPopupData()->Body.find("!!CURRENCY_SOFT"), std::string::npos)
        << popups->currentPopupData()->Body;
    // The balance named has to be the 10 coins; 500 here would mean the bag looked at the gems.
    EXPECT_NE(popups->currentPopupData()->Body.find("!!YOUR_BALANCE: 10"), std::string::npos)
        << "the shortfall, not a confirmation to spend gems";
    EXPECT_EQ(offers, 0) << "no gem pack for a coin shortfall";
    EXPECT_FALSE(bag->purchaseInFlight);
    CurrencyPrompts::ShowCashPackOffer = keptOffer;
    Engine::Object::DestroyImmediate(made);
}

// A PVP loss lists each prize currency it cost, with the currency's icon.
TEST_F(PostMatchScreens, APVPDefeatListsThePrizeCurrenciesItCostWithTheirIcons) {
    holder->StateData.matchMode = MatchMode::PVP;
    // On the defeat screen of a PVP match the base rewards stand for what was lost. The two
    // amounts differ, so the tiles can be told apart and their order checked.
    SetRewards({}, {Reward("SoftCurrency", 12), Reward("HardCurrency", 4)});
    auto* defeat = Push<PostMatchDefeatController>();
    SecondsToButtons(defeat, 0);
    EXPECT_EQ(defeat->val_StatLossTitle->text(), "!!LOST_PVP_PRIZE_PROGRESS");
    // Gathers the active tiles only, since the grid may also hold children that are hidden or are
    // not loss tiles.
    std::vector<PostMatchDefeatStatLossTileScript*> shown;
    Engine::Transform* grid = defeat->statLoss_Grid->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
        auto* tile = grid->GetChild(i)->gameObject()->GetComponent<PostMatchDefeatStatLossTileScript>();
        if (tile && tile->gameObject()->activeSelf()) {
            shown.push_back(tile);
        }
    }
    // Both entries are read by index below, so the test stops unless exactly two tiles are shown.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->val_StatLossQty->text(), "12");
    EXPECT_EQ(shown[1]->val_StatLossQty->text(), "4");
    // The second tile is the HardCurrency one, for which this fixture has no icon; its amount is
    // still shown.
    EXPECT_FALSE(shown[1]->val_StatLossIcon->enabled()) << "no art: no blank icon";
    // Two tiles used to lie on one spot.
    EXPECT_TRUE(LabelRects::Overlaps(LabelRects::VisibleLabels(defeat->gameObject())).empty())
        << ::testing::PrintToString(LabelRects::Overlaps(LabelRects::VisibleLabels(defeat->gameObject())));
}

// A loss tile loads its currency's icon on demand.
TEST_F(PostMatchScreens, ALossTileLoadsItsCurrencysIcon) {
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(PostMatchDefeatController::kStatLossTemplatePath));
    auto* tile = made->GetComponent<PostMatchDefeatStatLossTileScript>();
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    // The reward is a temporary that lives until the end of this statement. Populate has to take
    // what it needs during the call and must not keep a reference to it.
    tile->Populate(*Reward("SoftCurrency", 12));
    EXPECT_TRUE(made->activeSelf());
    // The request is checked together with its target image, so an icon loaded for some other
    // image would not pass.
    EXPECT_TRUE(resources->IsODLLoading("UI/Icons/soft", tile->val_StatLossIcon.Get()));
    Engine::Object::DestroyImmediate(made);
}

// A racer's tile plays its portrait sparkle while shown and stops it when hidden; its animating
// mark can be set by the panel that drives it.
TEST_F(PostMatchScreens, ARacersTilePlaysItsHighlightAndTakesItsAnimatingMark) {
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(PostMatchDefeatController::kCharacterTemplatePath));
    auto* tile = made->GetComponent<PostMatchDefeatCharacterTileScript>();
    // Every later check goes through this reference, so a template without the effect ends the
    // test here.
    ASSERT_TRUE(tile->portraitHighlight);
    EXPECT_FALSE(tile->portraitHighlight->gameObject()->activeSelf());
    tile->ShowPortraitHighlight(true);
    EXPECT_TRUE(tile->portraitHighlight->gameObject()->activeSelf());
    // The object being active and the effect playing are checked separately, since switching the
    // object on does not by itself prove that the effect was started.
    EXPECT_TRUE(tile->portraitHighlight->isPlaying());
    // Showing the highlight starts it once, not once for the activation and once more for an
    // explicit play.
    EXPECT_EQ(tile->portraitHighlight->playCount(), 1);
    tile->ShowPortraitHighlight(false);
    EXPECT_FALSE(tile->portraitHighlight->isPlaying());
    EXPECT_FALSE(tile->portraitHighlight->gameObject()->activeSelf());
    // The same name sets the mark when given a value and reads it when called without one. Both
    // values are tried, so a mark that sticks after the first call would be noticed.
    tile->isAnimating(true);
    EXPECT_TRUE(tile->isAnimating());
    tile->isAnimating(false);
    EXPECT_FALSE(tile->isAnimating());
    Engine::Object::DestroyImmediate(made);
}

} // namespace
