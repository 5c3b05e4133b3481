// The lineup screen over a fight card: an unjoined card opens with its opponents' damage flushed,
// the join and auto-fill buttons and the free plays; a joined one with quit and continue; the
// reward of the lineup's tier and of the next one; the join popup choosing a free play or
// tickets; the ticket help's three texts; and a joined card's end going home to its results.
#include "ui/screens/ScreensFixture.h"

#include <algorithm>
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardSelectTile.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubModalsScript.h"
#include "fightcard/FightClubResultsScript.h"
#include "fightcard/FightClubRewardsTile.h"
#include "fightcard/FightClubRulesScript.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutServerController.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/SessionHooks.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "store/FindItemController.h"
#include "store/StoreDataManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/FeatureGateSwitch.h"
#include "support/PlayerRanks.h"
#include "support/TableRows.h"
#include "teams/simulation/SimulationPopupScreen.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/UIAssets.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ClearCheck.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using Engine::DateTime;
using CharacterPtr = std::shared_ptr<CharacterItem>;

// The fixture's league runs from Monday 00:00 to Sunday 22:00. At(2026, 1, 7, 12) is a Wednesday
// noon inside that week, and At(2026, 1, 11, 23) is the Sunday one hour past its end; the tests
// move the clock between these two.
DateTime At(int year, int month, int day, int hour = 0) {
    return DateTime(year, month, day, hour, 0, 0, Engine::DateTimeKind::Utc);
}

CampaignTesting::TableTexts Texts() {
    CampaignTesting::TableTexts texts;
    // The ids tie the tables together: the card row names league FCL, quest Q1 names the same
    // league in a0 and the loadout LO_A in b, and LO_A holds the opponent OppA. Renaming one of
    // them needs the same change in the others and in the tests that spell them out.
    texts.leagues = R"([{"ID": "FCL", "Name": "!!FCL_NAME", "QuestLine": "FightCard", "IsFightCard": true,
                         "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
    // One match to race, so a joined card is not already through.
    texts.loadouts[0] = R"([{"id": "LO_A", "c": "OppA"}])";
    texts.quests[0] = R"([{"QuestID": "Q1", "a0": "FCL", "a1": "!!Q1_NAME", "o": 1, "opc": 1, "b": ["LO_A"]}])";
    return texts;
}

// The object's own active flag is read, not that of its parents, so a button inside a hidden group
// can still count as shown. A null reference counts as not shown; where the part itself has to
// exist, the tests assert that separately.
bool Shown(const Engine::GameObject* go) { return go && go->activeSelf(); }
bool Shown(const Engine::Component* part) { return part && part->gameObject()->activeSelf(); }

// A plain item tile template, registered for as long as it lives.
struct ItemTileTemplate {
    // The factory runs whenever a screen asks for an item tile, so this object has to be created
    // before the screen that draws rewards is opened and kept until the checks on those tiles are
    // done.
    ItemTileTemplate() {
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
            // The tile is built without a parent, since the code that instantiates the template
            // decides where it goes. mainRoot is the one reference set here, so a tile made from
            // this template has no clear check.
            Engine::GameObject* tile = ScreenLayout::Box("ItemTile", nullptr, {0, 0}, {200, 200});
            tile->AddComponent<ItemTileScript>()->mainRoot =
                ScreenLayout::Box("Main", tile->transform(), {0, 0}, {200, 200});
            return tile;
        });
    }
    // The registration is global. Taking it back in a destructor also covers a test that ends
    // early on a failed ASSERT, so later tests do not find a template they did not ask for.
    ~ItemTileTemplate() { Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath); }
};

class FightClubScreen : public ScreensTest::ScreensFixture {
protected:
    // The base fixture goes first because the player is created under its root. Then come the
    // tables and after them the card, which is built from its row FC and picks up tiers, slots and
    // league through the ids in that row.
    void SetUp() override {
        ScreensFixture::SetUp();
        // The card's BotConstructionID names this row. Its talent span of 0 to 9999 covers each
        // talent total used in the tests.
        TableRows::Reload(BotConstructionDataManager::Instance(),
                          R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])");
        // Tier 1 pays 10 then 30 soft currency, tier 2 pays 5 hard currency; there is no tier 3.
        TableRows::Reload(FightCardTiersDataManager::Instance(),
                          R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
                               "TicketID": "FightCardGenericTicket", "TicketCost": 1,
                               "RewardTable_1": "SoftCurrency:10", "RewardTable_2": "SoftCurrency:30"},
                              {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999,
                               "TicketID": "PremiumTicket", "TicketCost": 1, "RewardTable_1": "HardCurrency:5"}])");
        // Two slots in tier 1 and one in tier 2 make the three slots that the "fightclub open"
        // lines report. The third bucket has no template, and with empty requirements any racer
        // may take any slot.
        TableRows::Reload(FightCardSlotTemplateDataManager::Instance(),
                          R"([{"SlotID": "S1", "Title": "!!A", "Tier": 1, "Slots": 2, "Req": ""},
                              {"SlotID": "S2", "Title": "!!B", "Tier": 2, "Slots": 1, "Req": ""}])");
        // One free play and a minimum of one superstar are the values most tests rely on: a single
        // placed racer is enough to offer the join, and one spent play moves the card on to
        // tickets.
        TableRows::Reload(FightCardDataManager::Instance(),
                          R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT",
                               "FreePlays": "1", "MinSuperstarsRequired": "1", "SlotID_1": "S1", "SlotID_2": "S2"}])");
        player = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
        // With this flag false the opening would also show the rules screen on top of the lineup,
        // which the other tests do not expect. The tutorial test sets it back to false for that
        // very reason.
        player->SaveData.PlayerData->GauntletRulesFirstTime = true; // the rules were seen before
        // The card keeps a pointer to the fixture's manager, so what a test changes in cards, such
        // as joined leagues, spent free plays or the tier, is seen by this card at once without
        // building it again.
        card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
        racer = CharacterItem::Create();
        racer->ID = "R1";
        racer->Talent = 400;
        // The racer becomes the first entry of the owned characters. Several tests rely on that
        // and replace his record by writing to Characters[0].
        player->SaveData.ResourceData.Characters.push_back(racer);
    }
    // The post-leave actions are static and would otherwise reach the next test. The base fixture
    // is torn down while the rows are still loaded, and the four tables go last, since the card
    // and its tiers refer to rows in them.
    void TearDown() override {
        FightClubController::ResetPostLeaveActions();
        ScreensFixture::TearDown();
        FightCardDataManager::Instance().Unload();
        FightCardSlotTemplateDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    // Opens whatever card is set at that moment, so a test that wants other tables reloads them
    // and replaces card first. The result is null if the lineup is not there after the queue has
    // settled, which is why the callers assert it.
    FightClubController* Open() {
        FightClubController::PushFightClub(card);
        Settle();
        return manager->GetScreen<FightClubController>();
    }
    // Joining is done by writing the league id straight into the manager's state. No request is
    // sent and no screen is told, so a test that needs the screen to show it opens the screen or
    // calls its callback afterwards.
    void Join() { cards.state.leagueJoined.push_back("FCL"); }
    // The lineup with the racer, of superstar group "G1", in its first slot.
    FightClubController* OpenWithRacerOfGroupG1() {
        racer->SSGroupID = "G1";
        FightClubController* screen = Open();
        if (screen) {
            // The order matters: the placement changes the lineup, PopulateBlades then builds the
            // tiles from it, and UpdateBuckets counts talent and filled slots from the result.
            // Without the last call the total and the join group would still be those of the empty
            // lineup.
            screen->PlaceInLineup(0, racer);
            screen->PopulateBlades();
            screen->UpdateBuckets();
        }
        return screen;
    }

    // Members are created in this order and destroyed in reverse. The tables and their clock are
    // therefore there before the manager and the card, and the card goes before the manager it
    // points to.
    CampaignTesting::Tables tables{Texts(), At(2026, 1, 7, 12)}; // a Wednesday inside the week
    FightCardManager cards;
    std::shared_ptr<FightCard> card;
    PlayerInfoScript* player = nullptr;
    CharacterPtr racer;
};

TEST_F(FightClubScreen, AnUnjoinedCardOpensFlushedWithJoinAndAutoFillAndAJoinedOneWithQuitAndContinue) {
    // The damage is set before the first opening, so that the opening has something to flush. The
    // same call is made again further down because this first opening has removed it.
    card->SetOpponentHealth("Q", 0, 0, 0.25f);
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(card->HealthStatus.empty()) << "a new run starts against undamaged opponents";
    // Three slots come from the templates, 2 plus 1. The last pair counts placed racers against
    // the card's minimum: nobody yet, and one needed.
    EXPECT_EQ(JourneyWith("fightclub open"), (std::vector<std::string>{"fightclub open FCL joined=0 slots 3 filled 0/1"}));
    EXPECT_TRUE(Shown(screen->autoFillButton.Get()));
    EXPECT_FALSE(Shown(screen->quitButton.Get()));
    EXPECT_FALSE(Shown(screen->joinGroup.Get())) << "nobody placed yet: no join";
    // The free join button is already chosen although its group is still hidden: which button
    // applies depends on the free plays, while the group waits for enough racers. Shown looks at
    // each object's own flag and so tells the two apart.
    EXPECT_TRUE(Shown(screen->freeJoinButton.Get()));
    EXPECT_FALSE(Shown(screen->joinButton.Get()));
    EXPECT_EQ(screen->val_FreePlays->text(), "x1 !!FC_FREEPLAYS");

    screen->PlaceInLineup(0, racer);
    screen->PopulateBlades();
    screen->UpdateBuckets();
    EXPECT_TRUE(Shown(screen->joinGroup.Get())) << "one racer is enough for this card";
    EXPECT_EQ(JourneyWith("fightclub tier").back(), "fightclub tier 1 talent 400");
    // The bar's fill is the talent's share of the tier's span: (400 - 0) / (999 - 0), about 0.40.
    // The marker below stands at that same share of the way from the left limit to the right one.
    const float f = 400.0f / 999.0f; // through tier 1's 0..999
    EXPECT_FLOAT_EQ(screen->progressFill->fillAmount(), f);
    EXPECT_NEAR(screen->talentMarker->anchoredPosition().x,
                screen->leftLimitMarker->anchoredPosition().x +
                    (screen->rightLimitMarker->anchoredPosition().x - screen->leftLimitMarker->anchoredPosition().x) * f,
                0.01f);
    // The screen is closed before the join is written, so the second opening decides the buttons
    // and the fate of the damage from the joined state alone.
    manager->QueuePop();
    Settle();

    Join();
    card->SetOpponentHealth("Q", 0, 0, 0.25f);
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(card->HealthStatus.empty()) << "a joined card keeps its opponents' damage";
    EXPECT_TRUE(Shown(screen->quitButton.Get()));
    EXPECT_TRUE(Shown(screen->continueButton.Get()));
    EXPECT_FALSE(Shown(screen->joinGroup.Get()));
    EXPECT_FALSE(Shown(screen->autoFillButton.Get()));
    // The racer placed in the first part is still there after the screen was closed and opened
    // again, hence one filled slot out of one needed.
    EXPECT_EQ(JourneyWith("fightclub open").back(), "fightclub open FCL joined=1 slots 3 filled 1/1");
    for (const auto& tile : screen->mWrestlerBladeScripts) {
        EXPECT_FALSE(tile && tile->isDefaultClickEnabled) << "a joined lineup is fixed";
    }
}

TEST_F(FightClubScreen, TheRewardOfATierIsTheLastMatchsFirstAndTheNextTiersShowsOnlyWhenItExists) {
    const auto& tiers = card->Tiers;
    ASSERT_EQ(tiers.size(), 2u);
    // Tier 1 has two reward tables, one for each match: 10 for the first and 30 for the last. The
    // tier's reward is taken from the last, so 30. Tier 2 has a single match, whose reward of 5 is
    // then the last one as well.
    const auto tier1 = FightClubController::TierReward(tiers, 1);
    ASSERT_NE(tier1, nullptr);
    EXPECT_EQ(tier1->Amount, 30) << "the last match's reward";
    const auto tier2 = FightClubController::TierReward(tiers, 2);
    ASSERT_NE(tier2, nullptr);
    EXPECT_EQ(tier2->Amount, 5);
    EXPECT_EQ(FightClubController::TierReward(tiers, 3), nullptr);
    EXPECT_EQ(FightClubController::TierReward({}, 1), nullptr);

    // Must come before Open, since the screen draws its rewards with this template while it opens,
    // and stays in scope for the redraws after the racer is placed.
    ItemTileTemplate itemTiles;
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Each reward box holds exactly one item tile of its reward, the number below the icon.
    const auto tileOf = [](const Engine::Ref<Engine::Transform>& parent) -> ItemTileScript* {
        // Anything other than exactly one child gives null, so an empty box and a box with a
        // second tile left behind both fail the caller's check.
        if (!parent || parent->childCount() != 1) {
            return nullptr;
        }
        return parent->GetChild(0)->GetComponent<ItemTileScript>();
    };
    // An ASSERT inside this lambda ends the lambda and not the test, so a missing tile in one box
    // still lets the other box be checked.
    const auto shows = [&](const Engine::Ref<Engine::Transform>& parent, const std::string& item,
                           int amount) {
        ItemTileScript* tile = tileOf(parent);
        ASSERT_NE(tile, nullptr) << parent->childCount() << " children";
        ASSERT_TRUE(tile->rewardEntry);
        EXPECT_EQ(tile->rewardEntry->GetItemID(), item);
        EXPECT_EQ(tile->rewardEntry->Amount, amount);
        EXPECT_EQ(tile->itemNumberOrientation, ItemNumberOrientation::Below);
    };
    // With nobody placed the total is 0, which lies in tier 1's span of 0 to 999. Tier 1 is the
    // current tier and tier 2 the next one.
    shows(screen->currentRewardParent, "SoftCurrency", 30);
    shows(screen->nextRewardParent, "HardCurrency", 5);
    EXPECT_TRUE(Shown(screen->nextRewardLabel.Get()));
    EXPECT_EQ(screen->val_MatchesWon->text(), "!!FC_MATCHES_WON: 0");

    // 1500 lies in tier 2's span of 1000 to 1999. The screen is led through place, populate and
    // count again because a changed talent on the record does not reach the total by itself.
    racer->Talent = 1500; // tier 2: the top one
    screen->PlaceInLineup(0, racer);
    screen->PopulateBlades();
    screen->UpdateBuckets();
    EXPECT_EQ(screen->CurrentRewardTier(), 2);
    shows(screen->currentRewardParent, "HardCurrency", 5);
    EXPECT_EQ(screen->nextRewardParent->childCount(), 0) << "no tier above the top";
    EXPECT_FALSE(Shown(screen->nextRewardLabel.Get()));
    // One frame later the box is counted again, so that a tile added or removed late would show up
    // here as a wrong child count.
    Frames(1);
    EXPECT_EQ(screen->currentRewardParent->childCount(), 1) << "the old tile is gone, not stacked";
}

TEST_F(FightClubScreen, TheJoinPopupOffersTheFreePlayThenTickets) {
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The first click comes while no racer is placed. It must leave no popup and, as the list of
    // modal lines at the end shows, no journey line either.
    screen->OnClickJoin();
    Settle();
    EXPECT_EQ(manager->GetScreen<FightClubModalsScript>(), nullptr) << "nobody placed: no join popup";

    screen->PlaceInLineup(0, racer);
    screen->PopulateBlades();
    screen->UpdateBuckets();
    screen->OnClickJoin();
    Settle();
    auto* popup = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mode, FightClubModalsScript::modalModes::joinConfirm);
    EXPECT_TRUE(Shown(popup->freeJoinButton.Get()));
    EXPECT_FALSE(Shown(popup->joinButton.Get()));
    popup->OnClickClose();
    Settle();

    // The value is the number of plays used. The card row grants one, so one used leaves none, and
    // the next refresh of the screen has to switch both the lineup's button and the popup's to
    // tickets.
    cards.SetLeagueFreePlays("FCL", 1); // the free play is spent
    // The manager does not tell the open screen about the spent play. The focus makes the lineup
    // look at its buttons again before they are read.
    screen->OnFocus();
    EXPECT_TRUE(Shown(screen->joinButton.Get()));
    EXPECT_FALSE(Shown(screen->freeJoinButton.Get()));
    screen->OnClickJoin();
    Settle();
    popup = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->joinButton.Get())) << "tickets now";
    EXPECT_FALSE(Shown(popup->freeJoinButton.Get()));
    EXPECT_EQ(JourneyWith("fightclub modal"),
              (std::vector<std::string>{"fightclub modal joinConfirm", "fightclub modal joinConfirm"}));
}

TEST_F(FightClubScreen, TheTicketHelpTellsOfTheFreePlayTheRestoreOrThePremiumTicket) {
    // The three texts follow from two questions: is a free play left, and if not, which ticket
    // does the card's tier ask for. Here the one free play is unspent, so the ticket does not
    // matter yet.
    EXPECT_EQ(FightClubController::TicketHelpText(*card, 3600), "!!FC_FREEPLAYS_HELP");
    cards.SetLeagueFreePlays("FCL", 1);
    const std::string restore = FightClubController::TicketHelpText(*card, 3600);
    EXPECT_EQ(restore, "!!FC_TICKETS_HELP") << "the generic ticket comes back";
    Join();
    // Tier 2's row names PremiumTicket where tier 1 names the generic one, so the same card now
    // gets the text for the premium ticket. The free play is still spent from the step before.
    cards.SetLeagueTier("FCL", 2); // a joined card keeps the tier it joined at
    EXPECT_EQ(FightClubController::TicketHelpText(*card, 3600), "!!FC_TICKETS_HELP_PREMIUM");
}

TEST_F(FightClubScreen, AutoFillTellsOfAFailureOnlyWhileTheScreenNeverShowedATalent) {
    // A racer without talent can be placed but leaves the total at 0, and that total is what makes
    // this auto-fill count as failed although one slot was filled.
    racer->Talent = 0;
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto autoFill = [&] {
        // The number of journey lines is taken first, so the wait ends on the line of this run and
        // not on one left by an earlier call. The lock is checked after settling, when the placing
        // is done.
        const std::size_t before = JourneyWith("fightclub autofill").size();
        screen->OnClickAutofill();
        world.StepUntil([&] { return JourneyWith("fightclub autofill").size() > before; }, 600);
        Settle();
        EXPECT_FALSE(InputLock::IsLocked()) << "the screen's own lock is released at the end";
        return JourneyWith("fightclub autofill").back();
    };
    EXPECT_EQ(autoFill(), "fightclub autofill 1 failed=1");
    auto* popup = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mode, FightClubModalsScript::modalModes::autoFillFailed);
    popup->OnClickClose();
    Settle();

    // The same racer now brings the total to 400. From here on the screen has shown a positive
    // talent, which the next step uses: the talent goes back to 0, the fill places one racer
    // again, and yet the line says failed=0.
    racer->Talent = 400;
    EXPECT_EQ(autoFill(), "fightclub autofill 1 failed=0");
    EXPECT_EQ(manager->GetScreen<FightClubModalsScript>(), nullptr);
    EXPECT_TRUE(Shown(screen->joinGroup.Get()));
    racer->Talent = 0; // a positive total was shown: no notice from now on
    EXPECT_EQ(autoFill(), "fightclub autofill 1 failed=0");
    EXPECT_EQ(manager->GetScreen<FightClubModalsScript>(), nullptr);
}

TEST_F(FightClubScreen, ACardOpenedAfterAFeudLineupHasItsOwnSlotsOnlyAndNoFeudState) {
    // The feud manager and the player's id are static, so they are cleared here and once more at
    // the end. The id "me" differs from the member "u2" below, which makes the lineup shown that
    // of somebody else.
    FactionFeudManager::Instance().Clear();
    FactionFeudMember::PlayerID() = "me";
    FightCardSlotTemplateData wide;
    wide.Tier = 1;
    wide.Slots = 4;
    auto feud = std::make_shared<FactionFeudData>();
    feud->SetID("F");
    // The feud holds a pointer to the local template, so wide has to stay alive as long as the
    // feud is on a screen. Its four slots are one more than the card's three, which makes a
    // leftover tile visible in the later count.
    feud->slots = {&wide};
    FactionFeudMember other;
    other.SetID("u2");
    FeudLineup team;
    for (const char* id : {"X1", "X2", "X3", "X4"}) {
        auto c = CharacterItem::Create();
        c->ID = id;
        c->Talent = 50;
        team.push_back(c);
    }
    other.wrestlerTeams = {team};
    // The last argument is the index of the team to show, here the only one. Its four racers fill
    // the four slots of the template.
    FightClubController::PushFeudLineup(feud, other, 0);
    Settle();
    FightClubController* screen = manager->GetScreen<FightClubController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->FilledCount(), 4);
    manager->QueuePop();
    Settle();

    // The card is opened through the same screen type that showed the feud. What the feud changed
    // has to be undone by this opening: the mode, the visible group, the number of tiles, the
    // racers in them and whether a tap on a tile is answered.
    screen = Open();
    ASSERT_EQ(screen, manager->GetScreen<FightClubController>());
    EXPECT_FALSE(screen->IsFeudMode());
    EXPECT_TRUE(screen->cardGroup->activeSelf()) << "the card's own objects are back";
    EXPECT_FALSE(screen->feudGroup->activeSelf());
    EXPECT_EQ(screen->mWrestlerBladeScripts.size(), 3u) << "the card's three slots, none of the feud's four";
    EXPECT_EQ(screen->FilledCount(), 0);
    for (const auto& tile : screen->mWrestlerBladeScripts) {
        EXPECT_TRUE(tile && tile->isDefaultClickEnabled);
    }
    EXPECT_EQ(JourneyWith("fightclub open").back(), "fightclub open FCL joined=0 slots 3 filled 0/1");
    FactionFeudManager::Instance().Clear();
    FactionFeudMember::PlayerID().clear();
}

TEST_F(FightClubScreen, AChangedOwnedCharacterReplacesTheTileOfItsSuperstar) {
    FightClubController* screen = OpenWithRacerOfGroupG1();
    ASSERT_NE(screen, nullptr);
    // He is owned and of superstar group G9, while the lineup's one racer is of G1. The change
    // message for him finds no tile of his group, so the total must stay at 400.
    auto stranger = CharacterItem::Create(); // owned, but in no tile
    stranger->ID = "R9";
    stranger->SSGroupID = "G9";
    player->SaveData.ResourceData.Characters.push_back(stranger);
    player->SaveData.ResourceData.CharacterChanged(stranger.get());
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 400) << "no tile holds that superstar";

    auto upgraded = CharacterItem::Create();
    upgraded->ID = "R1";
    upgraded->SSGroupID = "G1";
    upgraded->Talent = 900;
    // The new record is put into the owned list before the message is sent, so list and message
    // agree. The tile is found through the group G1 and takes the new object itself, after which
    // the total is counted again: 400 becomes 900.
    player->SaveData.ResourceData.Characters[0] = upgraded;
    player->SaveData.ResourceData.CharacterChanged(upgraded.get());
    ASSERT_TRUE(screen->mWrestlerBladeScripts[0]);
    EXPECT_EQ(screen->mWrestlerBladeScripts[0]->Wrestler, upgraded);
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 900);
    manager->QueuePop();
    Settle();
    // The old racer's record is used just to raise the message once more. Nothing is checked after
    // it; what counts is that the message no longer reaches the screen that has been closed.
    player->SaveData.ResourceData.CharacterChanged(racer.get()); // a closed screen hears nothing
}

// Coming back on top, every placed tile shows the player's current record of its superstar; a
// popup that asked for it keeps that one focus from recounting the buckets.
TEST_F(FightClubScreen, AFocusShowsTheCurrentRecordsAndAPausedOneLeavesTheCountsAsTheyWere) {
    // The racer stands in slot 0 with group G1, and the lookup goes by that group. A group that no
    // tile holds gives -1.
    FightClubController* screen = OpenWithRacerOfGroupG1();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSlotIndexByWrestlerGroup("G1"), 0);
    EXPECT_EQ(screen->GetSlotIndexByWrestlerGroup("G2"), -1);

    // A new record of the same racer, told to no one.
    auto upgraded = CharacterItem::Create();
    upgraded->ID = "R1";
    upgraded->SSGroupID = "G1";
    upgraded->Talent = 900;
    // The list is changed without a change message, unlike in the test before, so the focus is the
    // one thing that can bring the new record on to the tile.
    player->SaveData.ResourceData.Characters[0] = upgraded;
    // The request covers one focus. The first focus therefore replaces the record in the tile but
    // leaves the counted total at 400, and the second one, with nothing asked, counts the new
    // record and gives 900.
    screen->preventUpdateBuckets();
    screen->OnFocus();
    EXPECT_EQ(screen->mWrestlerBladeScripts[0]->Wrestler, upgraded);
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 400) << "the paused focus does not recount";
    screen->OnFocus();
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 900);

    // A tile left with a record of the superstar that is not the player's takes the player's.
    auto stale = CharacterItem::Create();
    // The id is one that the player's list does not have, while the group G1 is in it. The refresh
    // therefore has to search by group to get back to the player's own record.
    stale->ID = "R1_old";
    stale->SSGroupID = "G1";
    screen->mWrestlerBladeScripts[0]->Wrestler = stale;
    screen->RefreshAllTiles();
    EXPECT_EQ(screen->mWrestlerBladeScripts[0]->Wrestler, upgraded);
    // With an empty list there is no record of the group to show. The tile is emptied, and the
    // group lookup then finds no slot.
    player->SaveData.ResourceData.Characters.clear();
    screen->RefreshAllTiles();
    EXPECT_EQ(screen->mWrestlerBladeScripts[0]->Wrestler, nullptr) << "no longer owned";
    EXPECT_EQ(screen->GetSlotIndexByWrestlerGroup("G1"), -1);
}

TEST_F(FightClubScreen, TheLeaguesOpponentsAreCountedByClassOnlyWithSixTexts) {
    // The opponent's class comes from its category, so both the category rows and the character
    // row have to be loaded before the counting. Color_Red is the class counted at index 3 of the
    // six.
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Color_Red"}, {"ID": "Color_Purple"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "OppA", "a0": "1", "cat": ["Color_Red"]}])");
    EXPECT_EQ(FightClubController::OpponentClassCounts(*card), (std::array<int, 6>{0, 0, 0, 1, 0, 0}))
        << "the league's one match races one red opponent";
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->oppClassTexts.size(), 6u);
    std::vector<std::string> shown;
    for (const auto& text : screen->oppClassTexts) {
        shown.push_back(text->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "0", "1", "0", "0"}));

    // A layout with another number of texts is left alone.
    for (const auto& text : screen->oppClassTexts) {
        text->SetText("-");
    }
    // Five texts no longer match the six counts. The update then writes none of them, so the "-"
    // set above stays in the red place where a "1" would have gone.
    screen->oppClassTexts.pop_back();
    screen->UpdateOppClassCount();
    EXPECT_EQ(screen->oppClassTexts[3]->text(), "-");
    manager->QueuePop();
    Settle();
    // The two tables were loaded by this test and are not in the fixture's teardown, so they are
    // unloaded here after the screen has gone.
    CharacterDataManager::Instance().Unload();
    CharacterCategoryDataManager::Instance().Unload();
}

TEST_F(FightClubScreen, OnlyTheMiddleBucketMakesTheCompactLayoutAndAFullCardUndoesIt) {
    // The first and the third template have no slot: only the middle bucket stays, on the top row.
    TableRows::Reload(FightCardSlotTemplateDataManager::Instance(),
                      R"([{"SlotID": "S1", "Title": "!!A", "Tier": 1, "Slots": 0, "Req": ""},
                          {"SlotID": "S2", "Title": "!!B", "Tier": 2, "Slots": 2, "Req": ""},
                          {"SlotID": "S3", "Title": "!!C", "Tier": 3, "Slots": 0, "Req": ""}])");
    TableRows::Reload(FightCardDataManager::Instance(),
                      R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT",
                           "FreePlays": "1", "MinSuperstarsRequired": "1", "SlotID_1": "S1", "SlotID_2": "S2",
                           "SlotID_3": "S3"}])");
    // The card is built again after each reload, so that it takes its templates from the rows just
    // loaded and not from the earlier ones.
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The tween plays while the screen opens. Half a second is then allowed for it, because the
    // bucket's position is meant only once the slide has finished.
    ASSERT_TRUE(screen->compactLayoutTween);
    EXPECT_EQ(screen->compactLayoutTween->timesPlayed, 1) << "the middle bucket slides up";
    world.StepSeconds(0.5f);
    const Engine::Vector2 firstRow = screen->bucketContainers[0]->anchoredPosition();
    EXPECT_EQ(screen->bucketContainers[1]->anchoredPosition().y, firstRow.y) << "the middle bucket moved up";
    EXPECT_TRUE(screen->isMiniBlitz);
    EXPECT_FALSE(Shown(screen->bucketContainers[0].Get()));
    EXPECT_FALSE(Shown(screen->bucketContainers[2].Get()));
    EXPECT_TRUE(Shown(screen->bucketContainers[1].Get()));
    // The outer templates have no slot, so the two tiles are the middle bucket's. The rows of the
    // other two buckets are hidden and not just empty.
    EXPECT_EQ(screen->mWrestlerBladeScripts.size(), 2u);
    manager->QueuePop();
    Settle();

    // Three buckets with slots: every row back in its place.
    TableRows::Reload(FightCardSlotTemplateDataManager::Instance(),
                      R"([{"SlotID": "S1", "Title": "!!A", "Tier": 1, "Slots": 1, "Req": ""},
                          {"SlotID": "S2", "Title": "!!B", "Tier": 2, "Slots": 2, "Req": ""},
                          {"SlotID": "S3", "Title": "!!C", "Tier": 3, "Slots": 1, "Req": ""}])");
    TableRows::Reload(FightCardDataManager::Instance(),
                      R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT",
                           "FreePlays": "1", "MinSuperstarsRequired": "1", "SlotID_1": "S1", "SlotID_2": "S2",
                           "SlotID_3": "S3"}])");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isMiniBlitz);
    for (const auto& bucket : screen->bucketContainers) {
        EXPECT_TRUE(Shown(bucket.Get()));
    }
    // The slide is not run backwards for a card that fills all rows. The earlier position is
    // simply in force again, which the comparison with firstRow shows: the first row at the same
    // height, the middle one at a smaller y and so below it.
    EXPECT_FALSE(screen->compactLayoutTween->AnyTweenPlaying()) << "a full card plays no slide";
    world.StepSeconds(0.5f);
    EXPECT_EQ(screen->bucketContainers[0]->anchoredPosition().y, firstRow.y);
    EXPECT_LT(screen->bucketContainers[1]->anchoredPosition().y, firstRow.y) << "the middle bucket back below";
    // One, two and one slots make four tiles, so the two tiles of the compact card before are not
    // kept beside them.
    EXPECT_EQ(screen->mWrestlerBladeScripts.size(), 4u);
}

// A bucket's fill-bonus line joins its boosts' descriptions in the template's order and shows
// only for a template with bonuses; a feud lineup opened next writes its own templates' lines.
TEST_F(FightClubScreen, TheFillBonusLineJoinsItsBoostsAndAFeudOpenedNextKeepsNoneOfTheCards) {
    // The slot template below lists its bonus ids as "B1;B2". The line is expected to keep that
    // order and to put a comma and a space between the two descriptions.
    TableRows::Reload(BoostDataManager::Instance(),
                      R"([{"ID": "B1", "Type": "Automatic", "Description": "!!BONUS_A"},
                          {"ID": "B2", "Type": "Automatic", "Description": "!!BONUS_B"}])");
    TableRows::Reload(
        FightCardSlotTemplateDataManager::Instance(),
        R"([{"SlotID": "S1", "Title": "!!A", "Tier": 1, "Slots": 2, "Req": "", "Bonus": "B1;B2"},
                          {"SlotID": "S2", "Title": "!!B", "Tier": 2, "Slots": 1, "Req": ""}])");
    TableRows::Reload(
        FightCardDataManager::Instance(),
        R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT",
                           "FreePlays": "1", "MinSuperstarsRequired": "1", "SlotID_1": "S1", "SlotID_2": "S2"}])");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The screen is captured by reference on purpose: the variable is pointed at the feud's screen
    // later on, and the same lambda then reads that one. The pair holds whether the line is shown
    // and what it says.
    auto line = [&screen](std::size_t b) {
        return std::make_pair(Shown(screen->fillBonusEnabledObjects[b].Get()),
                              screen->fillBonusTexts[b]->text());
    };
    EXPECT_EQ(line(0), std::make_pair(true, std::string("!!BONUS_A, !!BONUS_B")));
    // A template without bonus and a bucket without any template look the same: the line is hidden
    // and its text is empty, not left with old words.
    EXPECT_EQ(line(1), std::make_pair(false, std::string()));
    EXPECT_EQ(line(2), std::make_pair(false, std::string())) << "no template";
    manager->QueuePop();
    Settle();

    FactionFeudManager::Instance().Clear();
    FactionFeudMember::PlayerID() = "me";
    FightCardSlotTemplateData plain, boosted;
    plain.Tier = 1;
    plain.Slots = 1;
    boosted.Tier = 2;
    boosted.Slots = 1;
    boosted.BonusIDs = {"B2"};
    auto feud = std::make_shared<FactionFeudData>();
    feud->SetID("F");
    // The feud's first template has no bonus and its second has B2, the reverse of the card's
    // arrangement. A line left over from the card would show up in the first bucket, and one not
    // written would be missing in the second.
    feud->slots = {&plain, &boosted};
    FactionFeudMember other;
    other.SetID("u2");
    // Two teams without racers are enough here, because the bonus lines come from the templates
    // and not from who stands in the slots.
    other.wrestlerTeams = {{}, {}};
    FightClubController::PushFeudLineup(feud, other, 0);
    Settle();
    // The screen on top is taken and cast, so this fails if the feud's lineup is not the one in
    // front.
    screen = dynamic_cast<FightClubController*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(line(0), std::make_pair(false, std::string())) << "the card's bonus is gone";
    EXPECT_EQ(line(1), std::make_pair(true, std::string("!!BONUS_B")));
    manager->QueuePop();
    Settle();
    FactionFeudManager::Instance().Clear();
    FactionFeudMember::PlayerID().clear();
    BoostDataManager::Instance().Unload();
}

// The status, head count and tier texts follow the filled slots and the tier row of the total.
TEST_F(FightClubScreen, TheStatusAndTierTextsFollowTheFilledSlotsAndTheTotalsTier) {
    struct Case {
        const char* required;
        int talent;
        const char *headCount, *tierName, *status, *minTalent, *maxTalent;
        int tier;
    };
    // A null talent range marks the case where the lineup is still short of the card's minimum.
    // There, one racer of three, the head count reads "1 / 3" and the free play and ticket groups
    // are hidden; in the other cases the head count is empty.
    const Case cases[] = {
        {"3", 400, "1 / 3", "!!FC_MIN_SUPERSTARS_REQUIRED_TITLE", "!!FC_ADD_MORE_GANTREKS", nullptr, nullptr,
         1},
        {"1", 400, "", "!!FC_TIER 1", "!!FC_REQUIREMENTS_MET", "0", "999", 1},
        {"1", 1500, "", "!!FC_TIER 2", "!!FC_REQUIREMENTS_MET", "1000", "1999", 2}, // the set's top tier
        {"1", 5000, "", "!!FC_TIER ???", "!!FC_REQUIREMENTS_MET", "???", "???", 1}, // above every row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("required ") + c.required + " talent " + std::to_string(c.talent));
        // The minimum is the one field that differs between the cases, so it is put last in the
        // row and joined in between the two raw strings.
        TableRows::Reload(FightCardDataManager::Instance(),
                          std::string(R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G",
                               "BotConstructionID": "BOT", "FreePlays": "1", "SlotID_1": "S1", "SlotID_2": "S2",
                               "MinSuperstarsRequired": ")") +
                              c.required + R"("}])");
        card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
        racer->Talent = c.talent;
        FightClubController* screen = Open();
        ASSERT_NE(screen, nullptr);
        screen->PlaceInLineup(0, racer);
        screen->PopulateBlades();
        screen->UpdateBuckets();
        EXPECT_EQ(screen->val_HeadCount->text(), c.headCount);
        EXPECT_EQ(screen->val_TierName->text(), c.tierName);
        EXPECT_EQ(screen->val_Status->text(), c.status);
        if (c.minTalent) {
            EXPECT_EQ(screen->val_MinTalent->text(), c.minTalent);
            EXPECT_EQ(screen->val_MaxTalent->text(), c.maxTalent);
        } else {
            EXPECT_FALSE(Shown(screen->freePlayGroup.Get()));
            EXPECT_FALSE(Shown(screen->ticketGroup.Get()));
        }
        EXPECT_EQ(screen->CurrentRewardTier(), c.tier);
        // The screen is closed at the end of each round, so the next round opens it afresh on a
        // card built from the changed row.
        manager->QueuePop();
        Settle();
    }
}

// A slot that asks for a superstar group counts the superstar a held poster can recruit: the
// tap goes on to the roster instead of the requirement notice.
TEST_F(FightClubScreen, ASlotAskingForASuperstarCountsTheOneAHeldPosterRecruits) {
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "Star_1", "a0": "1", "e8": "G1"}])");
    // The one slot asks for superstar group G1. The fixture's racer has no group in this test, so
    // no owned racer fits and the outcome hangs on the poster alone.
    TableRows::Reload(FightCardSlotTemplateDataManager::Instance(),
                      R"([{"SlotID": "S1", "Title": "!!A", "Tier": 1, "Slots": 1, "Req": "superstar:G1"}])");
    TableRows::Reload(
        FightCardDataManager::Instance(),
        R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT",
                           "FreePlays": "1", "MinSuperstarsRequired": "1", "SlotID_1": "S1"}])");
    FightClubModalsScript::RegisterTemplate();
    PosterData poster;
    poster.CharacterToRecruit = CharacterDataManager::Instance().GetData("Star_1", true);
    ASSERT_NE(poster.CharacterToRecruit, nullptr);
    for (const int held : {0, 1}) {
        SCOPED_TRACE("posters held " + std::to_string(held));
        // The player holds the same poster row in both rounds, first with a count of 0 and then of
        // 1. A listed poster with a count of 0 must not help.
        player->SaveData.ResourceData.Posters = {{&poster, held}};
        card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
        FightClubController* screen = Open();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->mWrestlerBladeScripts.size(), 1u);
        screen->mWrestlerBladeScripts[0]->FightCardSelectWrestler({});
        Settle();
        EXPECT_EQ(manager->GetScreen<FightClubModalsScript>() != nullptr, held == 0)
            << "the notice only when no owned racer and no held poster fits";
        // The two rounds leave different screens open, the notice in one and another screen in the
        // other. Popping until nothing is on top, four times at most, covers both.
        for (int i = 0; i < 4 && manager->TopScreen(); ++i) {
            manager->QueuePop();
            Settle();
        }
    }
    player->SaveData.ResourceData.Posters.clear();
    CharacterDataManager::Instance().Unload();
}

TEST_F(FightClubScreen, AFullReloadShowsEachTilesOwnedRecordAndEmptiesTheOnesNoLongerOwned) {
    auto second = CharacterItem::Create();
    second->ID = "R2";
    second->Talent = 100;
    player->SaveData.ResourceData.Characters.push_back(second);
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->PlaceInLineup(0, racer);
    // Slot 2 is the single slot of the second bucket; slot 1 is left empty on purpose, so that the
    // reload meets a filled, an empty and a no longer owned tile in one go.
    screen->PlaceInLineup(2, second);
    screen->PopulateBlades();
    screen->UpdateBuckets();
    ASSERT_EQ(screen->GetCurrentTotalTalent(), 500);

    // The reload brings new records: R1 stronger, R2 gone.
    auto reloaded = CharacterItem::Create();
    reloaded->ID = "R1";
    reloaded->Talent = 650;
    // The whole list is replaced, as after a full load. R1 is there under the same id as a new
    // object, and R2 is missing. The screen is then told once, not for each character.
    player->SaveData.ResourceData.Characters = {reloaded};
    screen->OnWrestlerGetAll();
    EXPECT_EQ(screen->mWrestlerBladeScripts[0]->Wrestler, reloaded);
    EXPECT_EQ(screen->mWrestlerBladeScripts[1]->Wrestler, nullptr) << "an empty tile stays empty";
    EXPECT_EQ(screen->mWrestlerBladeScripts[2]->Wrestler, nullptr) << "no longer owned";
    // The total was 400 + 100 before. It is now just the new record's 650, so the reload counts
    // the buckets again and drops the talent of the racer that left.
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 650);
    EXPECT_EQ(screen->FilledCount(), 1);
}

TEST_F(FightClubScreen, TheCardsTutorialShowsTheRulesOnceAndTheFirstVisitAddsNoSecondShow) {
    // One tutorial row forms the whole block, and its EndState makes the block complete once it
    // has been shown.
    TableRows::Reload(TutorialDataManager::Instance(),
                      R"([{"State": "FightCard_Rules", "Block": "FightCard", "PopupType": "Stay", "EndState": true}])");
    // This sets up the second reason for showing the rules, the first visit, beside the tutorial
    // block loaded above. Both are open when the screen opens, and the push count of one shows
    // that they share a single showing.
    player->SaveData.PlayerData->GauntletRulesFirstTime = false;
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(manager->GetScreen<FightClubRulesScript>(), nullptr);
    EXPECT_EQ(JourneyWith("screen push frontEnd_fight_card_rules").size(), 1u) << "one showing for both reasons";
    EXPECT_EQ(JourneyWith("tutorial block FightCard complete").size(), 1u);
    EXPECT_TRUE(TutorialController::IsBlockComplete(FightClubController::kTutorialBlock));
    EXPECT_TRUE(player->SaveData.PlayerData->GauntletRulesFirstTime);
    // Two screens have to go: the rules on top and then the lineup beneath them.
    manager->QueuePop();
    Settle();
    manager->QueuePop();
    Settle();

    screen = Open();
    ASSERT_NE(screen, nullptr);
    // The call returns whether it showed anything. The push count is still 1 after the second
    // opening and this call, so neither the finished block nor the visited flag brings the rules
    // back.
    EXPECT_FALSE(screen->StartFightCardTutorial()) << "a complete block shows nothing";
    EXPECT_EQ(JourneyWith("screen push frontEnd_fight_card_rules").size(), 1u);
    // The tutorial's progress is static, so it is reset together with its table. Without that the
    // block would still count as complete for a later test.
    TutorialController::ResetForTests();
    TutorialDataManager::Instance().Unload();
}

TEST(FightClubLogo, TextureNamesMatchWhenTheShorterEndsTheLonger) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // The match is a suffix test in both directions, so a full path and a bare name may come in
    // either order. "NeonHubs" begins with "NeonHub" but does not end with it, so it fails. An
    // empty name would be the end of every string and is therefore ruled out on its own.
    const Case cases[] = {
        {"UI/FightCards/NeonHub", "NeonHub", true},
        {"NeonHub", "UI/FightCards/NeonHub", true},
        {"NeonHub", "NeonHub", true},
        {"UI/FightCards/NeonHub", "OtherHub", false},
        {"NeonHubs", "NeonHub", false},
        {"", "NeonHub", false}, // an unnamed picture is never the art
        {"NeonHub", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FightClubController::SameTextureName(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
}

TEST_F(FightClubScreen, AutoFillPlacesTenSlotsOneEveryTickInOneAndAHalfSeconds) {
    TableRows::Reload(FightCardSlotTemplateDataManager::Instance(),
                      R"([{"SlotID": "S1", "Title": "!!A", "Tier": 1, "Slots": 2, "Req": ""},
                          {"SlotID": "S2", "Title": "!!B", "Tier": 2, "Slots": 3, "Req": ""},
                          {"SlotID": "S3", "Title": "!!C", "Tier": 3, "Slots": 5, "Req": ""}])");
    TableRows::Reload(FightCardDataManager::Instance(),
                      R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT",
                           "FreePlays": "1", "MinSuperstarsRequired": "1", "SlotID_1": "S1", "SlotID_2": "S2",
                           "SlotID_3": "S3"}])");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    // Nine more racers join R1, so there are ten for the ten slots, 2 + 3 + 5. With no
    // requirements in the templates each of them can be placed.
    for (int k = 2; k <= 10; ++k) {
        auto c = CharacterItem::Create();
        c->ID = "R" + std::to_string(k);
        c->Talent = 10 * k;
        player->SaveData.ResourceData.Characters.push_back(c);
    }
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->mWrestlerBladeScripts.size(), 10u);
    // The sounds of the opening are forgotten here, so the list checked after the tap holds the
    // click alone.
    OrvCore::OrvSoundPlayer::ResetCounts();
    ASSERT_TRUE(Engine::Testing::Tap(screen->autoFillButton->gameObject()));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1})
        << "the button sounds its click";
    // Ten placements in one and a half seconds are 0.15 s each. After 1.0 s some slots must still
    // be open, after 1.4 s the run must not have reported, and after 1.6 s the line is there, the
    // lineup is full and the input is free again.
    world.StepSeconds(1.0f);
    EXPECT_LT(screen->FilledCount(), 10) << "one slot a tick";
    EXPECT_TRUE(InputLock::IsLocked()) << "placing holds the input";
    world.StepSeconds(0.4f);
    EXPECT_TRUE(JourneyWith("fightclub autofill").empty()) << "still placing at 1.4 s";
    world.StepSeconds(0.2f);
    EXPECT_EQ(JourneyWith("fightclub autofill"), (std::vector<std::string>{"fightclub autofill 10 failed=0"}));
    EXPECT_EQ(screen->FilledCount(), 10);
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(FightClubScreen, LeavingACardNotJoinedSendsNothingYetTheResultsContinueStillLeaves) {
    Orv::GameFeatures::FightCardFeature feature;
    int answers = 0;
    // The card was not joined, so there is nothing to leave on the server. The callback just
    // counts, and the ten steps give a late reply the time to arrive before the count is read.
    feature.Exit(*card, [&](bool, const Engine::Json::Object*) { ++answers; });
    world.Step(10);
    EXPECT_EQ(answers, 0) << "no request, so no reply to call back with";
    EXPECT_TRUE(JourneyWith("request fightcard/exit_fight_card/").empty());

    // The damage is there to show what continue does: it clears the opponents' health along with
    // closing the results, although no exit request was answered.
    card->SetOpponentHealth("Q", 0, 0, 0.5f);
    FightClubResultsScript::Show(card, false);
    world.StepUntil([this] { return manager->GetScreen<FightClubResultsScript>() != nullptr; }, 400);
    Settle();
    auto* results = manager->GetScreen<FightClubResultsScript>();
    ASSERT_NE(results, nullptr);
    results->OnClickContinue();
    Settle();
    EXPECT_EQ(manager->GetScreen<FightClubResultsScript>(), nullptr) << "continue never waits on a reply";
    EXPECT_TRUE(card->HealthStatus.empty());
}

TEST(FightClubTierBar, RunsFromTheRowsLeastTalentToItsMost) {
    FightCardTierData row;
    row.MinTalent = 1000;
    row.MaxTalent = 2000;
    // The share is (1500 - 1000) / (2000 - 1000) = 0.5. Totals outside the row are held at 0 and
    // 1, so the bar does not run past its ends.
    EXPECT_FLOAT_EQ(FightClubController::TierProgress(row, 1500), 0.5f);
    EXPECT_FLOAT_EQ(FightClubController::TierProgress(row, 500), 0.0f) << "clamped below";
    EXPECT_FLOAT_EQ(FightClubController::TierProgress(row, 9000), 1.0f) << "clamped above";
    // Least and most talent are now equal, so the span is 0. The bar is then full from that talent
    // on and empty below it: 1000 gives 1 and 999 gives 0.
    row.MaxTalent = 1000; // a row of one talent: no division by nothing
    EXPECT_FLOAT_EQ(FightClubController::TierProgress(row, 1000), 1.0f);
    EXPECT_FLOAT_EQ(FightClubController::TierProgress(row, 999), 0.0f);
}

TEST(FightClubSimEvent, TheStarsShowProgressUntilAllAreEarnedThenTheButton) {
    struct Case {
        int earned, total, sims;
        bool progress, button, simsShown;
    };
    // Progress needs at least one star and less than all of them. The count of sims shows beside
    // the progress when it is above 0, which is why 3 sims stay hidden at 0 stars and 2 stay
    // hidden at 9 of 9. With 0 of 0 the two numbers are equal, yet there is no button.
    const Case cases[] = {
        {0, 9, 3, false, false, false}, // nothing raced yet
        {1, 9, 0, true, false, false},  {4, 9, 2, true, false, true},
        {9, 9, 2, false, true, false},  // every star: the button
        {0, 0, 0, false, false, false}, // a league without quests
    };
    for (const Case& c : cases) {
        const auto view = FightClubController::SimEventState(c.earned, c.total, c.sims);
        EXPECT_EQ(view.progress, c.progress) << c.earned << "/" << c.total;
        EXPECT_EQ(view.button, c.button) << c.earned << "/" << c.total;
        EXPECT_EQ(view.sims, c.simsShown) << c.earned << "/" << c.total;
    }
}

TEST_F(FightClubScreen, AJoinedCardsEndGoesHomeAndShowsItsResultsOnce) {
    Join();
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The clock is moved while the lineup is open, so the end is noticed by the running screen and
    // not at its opening. The screen then has to close itself before the results come, and the
    // wait below allows 400 steps for that.
    tables.SetNow(At(2026, 1, 11, 23)); // Sunday after the card's end
    world.StepUntil([this] { return manager->GetScreen<FightClubResultsScript>() != nullptr; }, 400);
    Settle();
    EXPECT_EQ(manager->GetScreen<FightClubController>(), nullptr) << "the lineup left";
    auto* results = manager->GetScreen<FightClubResultsScript>();
    ASSERT_NE(results, nullptr);
    // The results come from the card's end and not from the player's quitting, which is what this
    // flag keeps apart.
    EXPECT_FALSE(results->isQuit);
    EXPECT_EQ(JourneyWith("fightclub ended"), (std::vector<std::string>{"fightclub ended FCL"}));
    EXPECT_FALSE(InputLock::IsLocked()) << "the end's own lock is released";
}

TEST_F(FightClubScreen, AnUnjoinedCardsEndOnlyStopsItsTimer) {
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    tables.SetNow(At(2026, 1, 11, 23));
    // A joined card would be gone within a number of steps like this. Here the same screen object
    // must still be in front and no results queued, as there is no run to report on.
    world.Step(120);
    Settle();
    EXPECT_EQ(manager->GetScreen<FightClubController>(), screen);
    EXPECT_EQ(manager->GetScreen<FightClubResultsScript>(), nullptr);
    screen->OnClickJoin();
    Settle();
    EXPECT_EQ(manager->GetScreen<FightClubModalsScript>(), nullptr) << "an ended card takes no join";
}

TEST_F(FightClubScreen, TheResultsShowTheCardsMatchColumnAndFillTheNextMatchToItsShare) {
    using Tile = FightClubRewardsTileScript;
    Join();
    FightClubResultsScript::Show(card, false);
    world.StepUntil([this] { return manager->GetScreen<FightClubResultsScript>() != nullptr; }, 400);
    Settle();
    auto* results = manager->GetScreen<FightClubResultsScript>();
    ASSERT_NE(results, nullptr);
    // The number of matches won stands alone beside its caption.
    ASSERT_TRUE(results->lbl_MatchesWon && results->val_MatchesWon);
    // Caption and number are two texts on the results, while the lineup puts both into one,
    // "!!FC_MATCHES_WON: 0".
    EXPECT_EQ(results->lbl_MatchesWon->text(), "!!FC_MATCHES_WON");
    EXPECT_EQ(results->val_MatchesWon->text(), "0");
    // Tier 1 pays two matches: the last at the top, the first (the next to race) at the bottom.
    ASSERT_EQ(results->mTiles.size(), 2u);
    // The list of tiles runs from the top of the column downwards and the index counts matches
    // from 0. With two matches the first tile therefore has index 1 and the second index 0.
    EXPECT_EQ(results->mTiles[0]->index, 1);
    EXPECT_EQ(results->mTiles[0]->state(), Tile::State::Locked);
    EXPECT_EQ(results->mTiles[1]->index, 0);
    EXPECT_EQ(results->mTiles[1]->state(), Tile::State::NextMatch);
    // The animated tiles are the won matches and the next one. Nothing is won here, so the next
    // match's tile is the only one, and the locked one above it keeps a fill of 0.
    ASSERT_EQ(results->mActiveTiles.size(), 1u);
    // The steps give the fill animation time to end, so the values read below are its final ones.
    world.Step(120);
    EXPECT_FLOAT_EQ(results->mTiles[1]->progressFill(), FightClubResultsScript::kNextMatchFill);
    EXPECT_EQ(results->mTiles[1]->revealPlays, 1);
    EXPECT_FLOAT_EQ(results->mTiles[0]->progressFill(), 0.0f);
}

TEST_F(FightClubScreen, TheRewardsAndTheResultsFillOneMatchColumnInTheCardsAccent) {
    using Tile = FightClubRewardsTileScript;
    const Engine::Color accent(0.2f, 0.4f, 0.6f, 1.0f);
    // The colour is written into the card's table row, from which both screens take it. It has to
    // be set before either of them is shown.
    card->Data->SecondaryColor_1 = accent;
    Join();
    FightCardRewardsScreen::Show(card);
    world.StepUntil([this] { return manager->GetScreen<FightCardRewardsScreen>() != nullptr; }, 400);
    Settle();
    auto* rewards = manager->GetScreen<FightCardRewardsScreen>();
    ASSERT_NE(rewards, nullptr);
    // The results are opened while the rewards are still there, so both columns exist at the same
    // time and one loop can hold them to the same expectations.
    FightClubResultsScript::Show(card, false);
    world.StepUntil([this] { return manager->GetScreen<FightClubResultsScript>() != nullptr; }, 400);
    Settle();
    auto* results = manager->GetScreen<FightClubResultsScript>();
    ASSERT_NE(results, nullptr);
    for (const auto* tiles : {&rewards->mTiles, &results->mTiles}) {
        ASSERT_EQ(tiles->size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            const Tile* tile = (*tiles)[k].Get();
            // With two matches the tile at k = 0 has index 1 and the one at k = 1 has index 0.
            EXPECT_EQ(tile->index, int(1 - k)) << "the last match at the top";
            ASSERT_FALSE(tile->tintImages.empty());
            ASSERT_NE(tile->tintImages[0].Get(), nullptr);
            // The accent brightened to an HSV value of 0.9: (0.2, 0.4, 0.6) becomes (0.3, 0.6, 0.9).
            const Engine::Color tint = tile->tintImages[0]->color();
            // The largest part of the accent is 0.6. Raising it to 0.9 means multiplying by 1.5,
            // which takes 0.2 to 0.3 and 0.4 to 0.6 and keeps the hue.
            EXPECT_NEAR(tint.r, 0.3f, 1e-4f);
            EXPECT_NEAR(tint.g, 0.6f, 1e-4f);
            EXPECT_NEAR(tint.b, 0.9f, 1e-4f);
        }
        EXPECT_EQ((*tiles)[1]->state(), Tile::State::NextMatch);
    }
}

// The tier browser makes a node per match from its template, with an item tile per reward and
// no check (it shows what a tier pays); a cleared node checks every item at once and plays its
// cleared look, then its current one.
TEST_F(FightClubScreen, TheTierBrowsersNodesShowTheirRewardsAsItemTiles) {
    // The guard is declared before the registration below, so the template is taken back at the
    // end of the test and also when an ASSERT leaves it early.
    struct TemplateGuard {
        ~TemplateGuard() { Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath); }
    } guard;
    // Unlike the plain item tile of the other tests, this one carries a clear check, because a
    // cleared node is judged by the checks on its items.
    Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
        Engine::GameObject* tile = ScreenLayout::Box("ItemTile", nullptr, {0, 0}, {200, 200});
        auto* script = tile->AddComponent<ItemTileScript>();
        script->mainRoot = ScreenLayout::Box("Main", tile->transform(), {0, 0}, {200, 200});
        Engine::GameObject* cleared = ScreenLayout::Box("ClearCheck", tile->transform(), {0, 0}, {200, 200});
        // The check is switched off in the template itself. The searches below skip inactive
        // objects, so an unused check on a tile is not counted as a shown one.
        cleared->SetActive(false);
        auto* check = cleared->AddComponent<ClearCheck>();
        Engine::GameObject* mark = ScreenLayout::Box("Check", cleared->transform(), {0, 0}, {90, 90});
        check->RootHolder.Reset(mark);
        check->CheckTween.Reset(
            ScreenLayout::Fade(mark, cleared->transform(), "ShowCheck", true, 0.2f, false));
        script->clearCheckPrefab.Reset(cleared);
        return tile;
    });
    FightCardRewardsScreen::RegisterTemplate();
    FightCardRewardsScreen::RaiseFightCardRewards(card);
    world.StepUntil([this] { return manager->GetScreen<FightCardRewardsScreen>() != nullptr; }, 400);
    Settle();
    auto* browser = manager->GetScreen<FightCardRewardsScreen>();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->nodePrefab);
    EXPECT_FALSE(browser->nodePrefab->gameObject()->activeSelf()) << "the template stays hidden";
    // Passing false leaves out inactive objects and with them the hidden template, so the two
    // nodes found are those made for tier 1's two matches.
    const auto nodes = browser->nodeGrid->GetComponentsInChildren<FightCardRewardsTile>(false);
    ASSERT_EQ(nodes.size(), 2u);
    // Tier 1: the second match (30 soft currency) at the top, the first (10) below it.
    const int amounts[] = {30, 10};
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(nodes[i]->items.size(), 1u) << i;
        ASSERT_TRUE(nodes[i]->items[0]->rewardEntry);
        EXPECT_EQ(nodes[i]->items[0]->rewardEntry->GetItemID(), "SoftCurrency");
        EXPECT_EQ(nodes[i]->items[0]->rewardEntry->Amount, amounts[i]);
        EXPECT_TRUE(nodes[i]->items[0]->GetComponentsInChildren<ClearCheck>(false).empty())
            << "no node is cleared";
        EXPECT_EQ(nodes[i]->clearedTween->timesPlayed, 0);
    }

    // The lower node is filled a second time, now as a cleared one with two rewards. It had one
    // item before, so the count of two also shows that the old item does not stay.
    FightCardRewardsTile* node = nodes[1];
    node->Populate("Match 1",
                   {std::make_shared<RewardEntry>("SoftCurrency", 10, 0),
                    std::make_shared<RewardEntry>("HardCurrency", 2, 0)},
                   false, true);
    EXPECT_EQ(node->val_NodeName->text(), "Match 1");
    ASSERT_EQ(node->items.size(), 2u);
    for (const auto& item : node->items) {
        const auto checks = item->GetComponentsInChildren<ClearCheck>(false);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0]->CheckTween->timesPlayed, 0) << "checked without the animation";
    }
    // The cleared tween starts within Populate and the current one has to wait for it. Both counts
    // are read before any time passes, and half a second later the second tween has started.
    EXPECT_EQ(node->clearedTween->timesPlayed, 1);
    EXPECT_EQ(node->currentTween->timesPlayed, 0) << "after the cleared look";
    world.StepSeconds(0.5f);
    EXPECT_EQ(node->currentTween->timesPlayed, 1);
}

// Loads wait while bundles unload: an image's load is still on its way when looked at.
struct BundlesUnloading {
    // An existing manager is used if there is one, else one is created. Only the flag is taken
    // back at the end; a manager made here is left in place.
    OrvCore::OrvAssetBundleManager* bundles = OrvCore::OrvAssetBundleManager::FindInstance();
    BundlesUnloading() {
        if (!bundles) {
            bundles = Engine::GameObject::Create("Bundles")->AddComponent<OrvCore::OrvAssetBundleManager>();
        }
        // While this flag is set, loads stay queued in the resource manager. Tests can then find
        // the wanted path by its image, which a finished load would no longer allow.
        bundles->isUnloading = true;
    }
    ~BundlesUnloading() { bundles->isUnloading = false; }
};

// The hub's tier tiles: each its tier's icon, name and highest talent under its label (the top
// tier's open end shown as it stands); the card's own is selected, dark on light; a tap on the
// other tile picks that tier and moves the selected look.
TEST_F(FightClubScreen, TheHubsTierTilesShowTheirTierAndATapPicksIt) {
    // The tier choice is behind this feature gate. The struct below switches all gates off again
    // when the test ends, also after a failed ASSERT.
    Testing::SetFeatureGates({"gate_fightcard_reward_tiers"});
    struct Unload {
        ~Unload() { Testing::SetFeatureGates({}); }
    } unload;
    auto* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    // Declared before the hub is opened, so the icon loads that the hub starts are held back and
    // can be looked up.
    BundlesUnloading unloading;
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "Name": "!!TIER_ONE", "MinTalent": 0,
                           "MaxTalent": 999, "IconOTAArt": "UI/FightCard/Tier1", "RewardTable_1": "SoftCurrency:10"},
                          {"id": "T2", "RewardTierID": "G", "Tier": 2, "Name": "!!TIER_TWO", "MinTalent": 1000,
                           "MaxTalent": 99999, "IconOTAArt": "UI/FightCard/Tier2", "RewardTable_1": "HardCurrency:5"}])");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    FightCardHubScreen::RegisterTemplate();
    FightCardHubScreen::RaiseFightCardHub(card);
    world.StepUntil([this] { return manager->GetScreen<FightCardHubScreen>() != nullptr; }, 400);
    Settle();
    auto* hub = manager->GetScreen<FightCardHubScreen>();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->tierTiles.size(), 2u);
    const struct {
        const char* name;
        const char* maxTalent;
        const char* icon;
    } shown[] = {{"!!TIER_ONE", "999", "UI/FightCard/Tier1"}, {"!!TIER_TWO", "99999", "UI/FightCard/Tier2"}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        FightCardTierTile* tile = hub->tierTiles[i].Get();
        ASSERT_TRUE(tile && tile->tierIcon && tile->lbl_MaxTalent);
        EXPECT_EQ(tile->val_Name->text(), shown[i].name);
        EXPECT_EQ(tile->val_MaxTalent->text(), shown[i].maxTalent);
        EXPECT_EQ(tile->lbl_MaxTalent->text(), "!!FC_MAX_TALENT");
        EXPECT_FALSE(Shown(tile->checkMark.Get()));
        const auto load = resources->odlInProgress.find(tile->tierIcon.Get());
        // The icon counts as right in two ways: its load is still on the way with the expected
        // path, or the image already has a sprite of that name.
        const bool loading = load != resources->odlInProgress.end() &&
                             load->second.spritePath.find(shown[i].icon) != std::string::npos;
        const auto sprite = tile->tierIcon->sprite();
        EXPECT_TRUE(loading || (sprite && sprite->name.find(shown[i].icon) != std::string::npos));
    }
    // The selected look is four things at once: the selected background on, the other one off, and
    // both the number and its label black. The unselected look is the exact opposite with white
    // texts, so a half-changed tile matches neither.
    auto looksSelected = [](FightCardTierTile* tile, bool selected) {
        const Engine::Color colour = selected ? Engine::Color::black() : Engine::Color::white();
        return Shown(tile->selectedBG.Get()) == selected && Shown(tile->unselectedBG.Get()) == !selected &&
               tile->val_MaxTalent->color() == colour && tile->lbl_MaxTalent->color() == colour;
    };
    EXPECT_TRUE(looksSelected(hub->tierTiles[0].Get(), true));
    EXPECT_TRUE(looksSelected(hub->tierTiles[1].Get(), false));

    // A real tap is sent to the second tile. It has to change the card's own tier as well as both
    // tiles, since the first one must give up its look.
    ASSERT_TRUE(Engine::Testing::Tap(hub->tierTiles[1]->gameObject()));
    Frames(2);
    EXPECT_EQ(card->Tier(), 2);
    EXPECT_TRUE(looksSelected(hub->tierTiles[0].Get(), false));
    EXPECT_TRUE(looksSelected(hub->tierTiles[1].Get(), true));
}

// The tier browser over a card of three tiers: its frame open at the top with no title; the
// arrows wrap round both ways, each change fading the column out before it is filled again and
// in after; and each fill scrolls the column to its top in 0.1 s per tier, input locked meanwhile.
TEST_F(FightClubScreen, TheTierBrowserWrapsRoundItsTiersAndScrollsEachFillInATenthPerTier) {
    std::string rewards;
    // Each piece starts with its comma, so the text can be set in right after the MaxTalent value
    // of tier 1. The eight matches make the column long enough to have something to scroll.
    for (int i = 1; i <= 8; ++i) {
        rewards +=
            ", \"RewardTable_" + std::to_string(i) + "\": \"SoftCurrency:" + std::to_string(10 * i) + "\"";
    }
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "Name": "!!TIER_ONE", "MinTalent": 0,
                           "MaxTalent": 999)" +
                          rewards + R"(},
                          {"id": "T2", "RewardTierID": "G", "Tier": 2, "Name": "!!TIER_TWO", "MinTalent": 1000,
                           "MaxTalent": 1999, "RewardTable_1": "HardCurrency:5"},
                          {"id": "T3", "RewardTierID": "G", "Tier": 3, "Name": "!!TIER_THREE", "MinTalent": 2000,
                           "MaxTalent": 99999, "RewardTable_1": "HardCurrency:9"}])");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    ASSERT_EQ(card->Tiers.size(), 3u);
    FightCardRewardsScreen::RegisterTemplate();
    FightCardRewardsScreen::RaiseFightCardRewards(card);
    world.StepUntil([this] { return manager->GetScreen<FightCardRewardsScreen>() != nullptr; }, 400);
    Settle();
    auto* browser = manager->GetScreen<FightCardRewardsScreen>();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->popupFrame);
    EXPECT_FALSE(Shown(browser->popupFrame->thinFrame.Get()));
    EXPECT_TRUE(Shown(browser->popupFrame->thinFrame_OpenTop.Get()));
    EXPECT_EQ(browser->titleString, "");
    ASSERT_EQ(browser->currentTierIndex, 0);
    // The opening starts a scroll of its own. A second lets that run out and release the input, so
    // the timing below starts from rest.
    world.StepSeconds(1.0f);
    EXPECT_FALSE(InputLock::IsLocked());

    // The auto-scroll of tier 1's column, timed from a fill: it waits 0.2 s, then runs 0.3 s.
    browser->Populate(0, true);
    EXPECT_TRUE(InputLock::IsLocked());
    // Position 0 is the bottom of the column and 1 the top. The run lasts 0.1 s for each of the
    // card's three tiers, 0.3 s in all, and begins after a wait of 0.2 s. At 0.35 s it is halfway,
    // at 0.55 s it is over.
    world.StepSeconds(0.2f);
    EXPECT_NEAR(browser->nodeScroll->verticalNormalizedPosition(), 0.0f, 0.01f);
    world.StepSeconds(0.15f);
    EXPECT_NEAR(browser->nodeScroll->verticalNormalizedPosition(), 0.5f, 0.1f);
    EXPECT_TRUE(InputLock::IsLocked()) << "halfway";
    world.StepSeconds(0.2f);
    EXPECT_NEAR(browser->nodeScroll->verticalNormalizedPosition(), 1.0f, 0.001f);
    EXPECT_FALSE(InputLock::IsLocked()) << "given back at the top";

    // The walk starts at tier index 0: back wraps to 2, forward wraps to 0, and forward again
    // gives 1. Both ends of the list are crossed this way.
    const struct {
        bool next;
        int tier;
        const char* name;
    } steps[] = {{false, 2, "!!TIER_THREE"}, {true, 0, "!!TIER_ONE"}, {true, 1, "!!TIER_TWO"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tier);
        // The counts are taken before the click, since the tweens have already played in earlier
        // rounds and at the opening.
        const int starts = browser->switchStartTween->timesPlayed;
        const int finishes = browser->switchFinishTween->timesPlayed;
        step.next ? browser->OnClickNext() : browser->OnClickPrev();
        // The index moves on at the click itself, while the name and the nodes follow after the
        // fade out. That is why those are read only after the finishing tween has been seen.
        EXPECT_EQ(browser->currentTierIndex, step.tier);
        EXPECT_EQ(browser->switchStartTween->timesPlayed, starts + 1);
        EXPECT_TRUE(browser->isSwitching);
        EXPECT_EQ(browser->switchFinishTween->timesPlayed, finishes) << "not before the column is filled";
        world.StepUntil([&] { return browser->switchFinishTween->timesPlayed > finishes; }, 120);
        EXPECT_FALSE(browser->isSwitching);
        EXPECT_EQ(browser->val_TierName->text(), step.name);
        EXPECT_EQ(browser->nodeGrid->GetComponentsInChildren<FightCardRewardsTile>(false).size(),
                  step.tier == 0 ? 8u : 1u);
        // The new column scrolls as well and locks the input for it. The wait lets that end before
        // the next click.
        world.StepSeconds(1.5f);
        EXPECT_FALSE(InputLock::IsLocked());
    }
}

// The select tile's countdown: a card already over when shown says so with the end look at its
// end and tells nobody; a card that runs out while shown tells its list once, after the end look.
TEST_F(FightClubScreen, ASelectTileTellsOfItsCardsEndOnceAfterTheEndLookUnlessAlreadyOver) {
    const struct {
        const char* name;
        bool overWhenShown;
        bool timerText;
    } cases[] = {{"over when shown", true, true},
                 {"runs out while shown", false, true},
                 {"runs out while shown, no timer text", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool overWhenShown = c.overWhenShown;
        // The clock is set anew in each round, because the round before has left it after the
        // card's end.
        tables.SetNow(overWhenShown ? At(2026, 1, 11, 23) : At(2026, 1, 7, 12));
        FightCardSelectTile* tile = FightCardSelectTile::Create(root->transform());
        if (!c.timerText) {
            // The text is destroyed and its reference is cleared too, so the tile has to notice
            // the end without anything to write the countdown on.
            Engine::Object::DestroyImmediate(tile->val_Timer->gameObject());
            tile->val_Timer.Reset();
        }
        int told = 0;
        tile->Populate(card);
        // The callback stands in for the list that holds the tiles and counts how often it is
        // told.
        tile->endCallback = [&told](FightCardSelectTile&) { ++told; };
        ASSERT_TRUE(tile->endTween);
        if (!c.timerText) {
            tables.SetNow(At(2026, 1, 11, 23));
            // A single frame after the end the tile is already marked as ended and its tween has
            // started. The list is told later, when the tween is through, hence the two seconds
            // before the count is read.
            Frames(1);
            EXPECT_TRUE(tile->mIsEnded);
            EXPECT_EQ(tile->endTween->timesPlayed, 1);
            world.StepSeconds(2.0f);
            EXPECT_EQ(told, 1);
        } else if (overWhenShown) {
            EXPECT_EQ(tile->val_Timer->text(), "!!ENDED");
            EXPECT_TRUE(tile->mIsEnded);
            // For a card that was over from the start the end look is set at once: the tween
            // counts as played but is not running, and 30 frames later the list has still not been
            // told.
            EXPECT_FALSE(tile->endTween->AnyTweenPlaying()) << "at its end already";
            EXPECT_EQ(tile->endTween->timesPlayed, 1);
            Frames(30);
            EXPECT_EQ(told, 0);
        } else {
            EXPECT_NE(tile->val_Timer->text(), "!!ENDED");
            tables.SetNow(At(2026, 1, 11, 23));
            Frames(1);
            EXPECT_EQ(tile->val_Timer->text(), "!!ENDED");
            EXPECT_EQ(tile->endTween->timesPlayed, 1);
            world.StepSeconds(2.0f);
            EXPECT_EQ(told, 1);
            EXPECT_EQ(tile->endTween->timesPlayed, 1) << "played once";
        }
        Engine::Object::DestroyImmediate(tile->gameObject());
    }
}

// A joined card's tile names the next match, at most the last one, with the opponent team of its
// quest and the tier's icon; tapping an open tile opens the card with the click sound.
TEST_F(FightClubScreen, AJoinedSelectTileShowsTheLastMatchItsTeamAndTierAndATapClicks) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Team_Rivals", "Name": "!!TEAM_RIVALS"}])");
    // The present hook is kept and put back by the destructor. Its initialiser first makes sure
    // that the game's hooks are installed and then copies the hook, so the real one is saved and a
    // later installation does not overwrite the test's.
    struct Restore {
        std::function<FightCardFeatureHooks::OpponentTeam(const QuestData*)> previous;
        ~Restore() {
            FightCardFeatureHooks::opponentTeam = previous;
            CharacterCategoryDataManager::Instance().Unload();
        }
    } restore{(FightCardFeatureHooks::EnsureInstalled(), FightCardFeatureHooks::opponentTeam)};
    const CharacterCategoryData* rivals =
        CharacterCategoryDataManager::Instance().GetData("Team_Rivals", true);
    ASSERT_NE(rivals, nullptr);
    // The team is returned for Q1 alone. A tile that asked with another quest, or with none, would
    // get an empty team and fail the check on the opponent's name.
    FightCardFeatureHooks::opponentTeam = [rivals](const QuestData* quest) {
        return quest && quest->ID() == "Q1" ? FightCardFeatureHooks::OpponentTeam{rivals}
                                            : FightCardFeatureHooks::OpponentTeam{};
    };
    Join();
    // Three stars on the league's single quest make the next match index 1, one past the last
    // quest at index 0. The tile must not read there; it stays on the last match and still shows
    // Q1's name and team.
    QFPVEProgressionData::UpdateQuestStarCount(*player->SaveData.PVEProgressionData.GetQuestDictInStatusList(
                                                   FightCard::difficulty, card->League->Quests[0], true),
                                               3);
    ASSERT_EQ(card->GetNextUnlockedQuestIndex(), 1) << "past the one match";
    auto* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    BundlesUnloading unloading;
    FightCardHubScreen::RegisterTemplate();
    ASSERT_TRUE(card->TierData());
    // The icon path is set on the tier's row, which the card shares, so the tile finds it at its
    // next fill.
    card->TierData()->IconOTAArt = "UI/FightCard/Tier1";

    FightCardSelectTile* tile = FightCardSelectTile::Create(root->transform());
    tile->Populate(card);
    EXPECT_EQ(tile->val_NextMatch->text(), "!!Q1_NAME");
    EXPECT_EQ(tile->val_NextOpponent->text(), rivals->Name());
    EXPECT_FALSE(tile->val_NextOpponent->text().empty());
    EXPECT_TRUE(Shown(tile->joinedObject.Get()));
    EXPECT_FALSE(Shown(tile->completeCheck.Get()));
    EXPECT_FALSE(Shown(tile->lockedGroup.Get()));
    ASSERT_TRUE(Shown(tile->img_TierIcon.Get()));
    const auto load = resources->odlInProgress.find(tile->img_TierIcon.Get());
    const auto sprite = tile->img_TierIcon->sprite();
    EXPECT_TRUE((load != resources->odlInProgress.end() &&
                 load->second.spritePath.find("UI/FightCard/Tier1") != std::string::npos) ||
                (sprite && sprite->name.find("UI/FightCard/Tier1") != std::string::npos));
    // Reused for a card whose tier has no art, the tile drops the icon it showed before.
    tile->img_TierIcon->SetSprite(std::make_shared<Engine::Sprite>());
    // The tile has just been given a sprite and is now filled for a tier without an icon path.
    // Clearing the sprite is the tile's own work, as no load will come to replace the old picture.
    card->TierData()->IconOTAArt.clear();
    tile->Populate(card);
    EXPECT_EQ(tile->img_TierIcon->sprite(), nullptr);
    Engine::Object::DestroyImmediate(tile->gameObject());

    // Not joined: the tap opens the card's hub, and clicks.
    cards.state.leagueJoined.clear();
    // A new tile is made after the joined state is taken back. With the league no longer joined
    // the tier icon is hidden, and the tap goes to the hub and not to the lineup.
    tile = FightCardSelectTile::Create(root->transform());
    tile->Populate(card);
    EXPECT_FALSE(Shown(tile->img_TierIcon.Get()));
    OrvCore::OrvSoundPlayer::ResetCounts();
    tile->OnClick();
    Settle();
    EXPECT_NE(manager->GetScreen<FightCardHubScreen>(), nullptr);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    Engine::Object::DestroyImmediate(tile->gameObject());
}

// While the missions menu is locked the tile shows the overlay with the unlock text, and a tap
// shows only the locked notice: no hub, no click.
TEST_F(FightClubScreen, ALockedSelectTileShowsItsRequirementAndATapOnlyTellsOfTheLock) {
    // The player has rank 1 and the missions menu is unlocked by rank 2, so the tile has to appear
    // locked. The rank table is loaded after that and unloaded by the struct below.
    PlayerRanks::Set(*player->SaveData.PlayerData, 1);
    PlayerRankRewardsDataManager::Instance().Load(
        R"([{"Level": "1"}, {"Level": "2", "Unlocks": "PVECircuitSelect_Missions"}])");
    struct Unload {
        ~Unload() { PlayerRankRewardsDataManager::Instance().Unload(); }
    } unload;
    // The notice for a locked menu is shown by the bottom menu, so one has to exist to count it.
    // The text it was given must be the very one on the tile.
    auto* bottom =
        Engine::GameObject::Create("BottomMenu", root->transform())->AddComponent<BottomMenuController>();
    FightCardSelectTile* tile = FightCardSelectTile::Create(root->transform());
    tile->Populate(card);
    EXPECT_TRUE(Shown(tile->lockedGroup.Get()));
    EXPECT_FALSE(tile->val_LockedReq->text().empty());
    OrvCore::OrvSoundPlayer::ResetCounts();
    tile->OnClick();
    Settle();
    EXPECT_EQ(bottom->lockedNoticeCount(), 1);
    EXPECT_EQ(bottom->lastLockedNotice(), tile->val_LockedReq->text());
    EXPECT_EQ(manager->GetScreen<FightCardHubScreen>(), nullptr);
    EXPECT_EQ(manager->GetScreen<FightClubController>(), nullptr);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    // Only the click is counted, so another sound that may go with the notice does not matter
    // here.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), OrvCore::OrvSoundPlayer::kClickClip1), 0);
}

// The league of the fixture's card grown to five matches, for as long as it lives.
struct FiveMatchLeague {
    LeagueData* league;
    // Initialised from league, which is declared above it and so already set. It keeps the
    // pointers of the league's own quests as they were before the constructor adds more.
    std::vector<QuestData*> before = league->Quests;
    // Owns the four added quests; the league just gets raw pointers to them. The destructor's body
    // runs before this member is destroyed, so the league has dropped those pointers by the time
    // the quests go.
    std::vector<std::unique_ptr<QuestData>> extra;
    explicit FiveMatchLeague(LeagueData* l) : league(l) {
        // The league already has Q1, so the loop makes Q2 to Q5. Each takes the first quest's a0,
        // the field that names the league in the quest table.
        for (int i = 2; i <= 5; ++i) {
            extra.push_back(std::make_unique<QuestData>());
            extra.back()->QuestID = "Q" + std::to_string(i);
            extra.back()->a0 = league->Quests.front()->a0;
            extra.back()->a1 = "!!Q" + std::to_string(i) + "_NAME";
            league->Quests.push_back(extra.back().get());
        }
    }
    ~FiveMatchLeague() { league->Quests = before; }
};

// Gives the reward fields for a tier row, each with its comma in front, so the text goes straight
// after another field. Match i pays 10 * i soft currency: RewardTables(2) adds 10 and 20.
std::string RewardTables(int matches) {
    std::string out;
    for (int i = 1; i <= matches; ++i) {
        out += ", \"RewardTable_" + std::to_string(i) + "\": \"SoftCurrency:" + std::to_string(10 * i) + "\"";
    }
    return out;
}

// A joined card with 3 of its 5 matches won: matches 1-3 collected and match 4 next; the column's
// view is capped so four tiles show, and the animation fills 1, 2 and 3 to the full from the
// bottom up, each with its complete tween, then match 4 to a quarter with its reveal tween.
TEST_F(FightClubScreen, TheRewardsPopupAnimatesAJoinedCardsWonMatchesFromTheBottomUp) {
    using Tile = FightClubRewardsTileScript;
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999)" +
                          RewardTables(5) + "}]");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    // Made after the card, whose league it extends, and declared after it as a local so that the
    // league is back to one quest before the fixture tears down.
    FiveMatchLeague five(card->League);
    Join();
    // Matches 1 to 3 get three stars each and count as won, so the next one is at index 3, the
    // fourth match.
    for (int i = 0; i < 3; ++i) {
        QFPVEProgressionData::UpdateQuestStarCount(
            *player->SaveData.PVEProgressionData.GetQuestDictInStatusList(
                FightCard::difficulty, card->League->Quests[std::size_t(i)], true),
            3);
    }
    ASSERT_EQ(card->GetNextUnlockedQuestIndex(), 3);
    ItemTileTemplate itemTiles;
    FightCardRewardsScreen::Show(card);
    // Each tile's first frame at its final fill, by match.
    std::array<int, 5> filledAt{-1, -1, -1, -1, -1};
    // Read anew in each frame, since the popup appears some frames after Show and its five tiles
    // have to be there before they can be watched.
    FightCardRewardsScreen* popup = nullptr;
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1);
        popup = manager->GetScreen<FightCardRewardsScreen>();
        if (!popup || popup->mTiles.size() != 5) {
            continue;
        }
        for (const auto& tile : popup->mTiles) {
            // The target is a full tile for the won matches at index 0 to 2 and a quarter for
            // index 3. Index 4 is locked and left out of the record.
            const float target = tile->index < 3 ? 1.0f : 0.25f;
            // A frame is stored once per tile, when the fill has reached its target and the tile
            // has played one of its tweens. The second condition keeps a fill that merely starts
            // at that value from being taken for the end of the animation.
            if (tile->index < 4 && filledAt[std::size_t(tile->index)] < 0 && tile->progressFill() == target &&
                tile->completePlays + tile->revealPlays > 0) {
                filledAt[std::size_t(tile->index)] = frame;
            }
        }
    }
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->mTiles.size(), 5u);
    const Tile::State states[] = {Tile::State::Collected, Tile::State::Collected, Tile::State::Collected,
                                  Tile::State::NextMatch, Tile::State::Locked};
    for (const auto& tile : popup->mTiles) {
        SCOPED_TRACE(tile->index);
        EXPECT_EQ(tile->state(), states[tile->index]);
        ASSERT_TRUE(tile->completeTween && tile->revealTween);
        // Each won match plays its complete tween once and no reveal; the next match does the
        // opposite. The locked one plays neither.
        EXPECT_EQ(tile->completeTween->timesPlayed, tile->index < 3 ? 1 : 0);
        EXPECT_EQ(tile->revealTween->timesPlayed, tile->index == 3 ? 1 : 0);
        ASSERT_TRUE(tile->itemTile) << "the reward as an item tile";
        EXPECT_EQ(tile->itemTile->rewardEntry->Amount, 10 * (tile->index + 1));
    }
    EXPECT_FLOAT_EQ(popup->mTiles[0]->progressFill(), 0.0f) << "match 5 stays locked";
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(filledAt[std::size_t(i)], 0) << i;
    }
    // The stored frames must rise strictly from the first match to the fourth, so the tiles are
    // filled one after the other and not all together.
    EXPECT_LT(filledAt[0], filledAt[1]);
    EXPECT_LT(filledAt[1], filledAt[2]);
    EXPECT_LT(filledAt[2], filledAt[3]);
    auto* view = popup->nodeScroll->gameObject()->GetComponent<Engine::RectTransform>();
    EXPECT_FLOAT_EQ(view->rect().height, FightCardRewardsScreen::kPrizeListMaxHeight)
        << "four tiles of 138 show";
}

// An unjoined card's rewards page round three rows both ways; each row fills the same tiles,
// placed for that row's column, and their states stay as first decided.
// The rewards show the shown tier's talent range on its own text whenever there are tiers to tell
// apart, the top tier's included; the tier's title only while the rows can be paged.
TEST_F(FightClubScreen, TheRewardsShowTheTalentRangeApartFromTheTierTitleUnlessThereIsOneRow) {
    const std::string three =
        R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999)" +
        RewardTables(2) + R"(},
        {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999)" +
        RewardTables(2) + R"(},
        {"id": "T3", "RewardTierID": "G", "Tier": 3, "MinTalent": 2000, "MaxTalent": 2999)" +
        RewardTables(2) + "}]";
    const std::string one =
        R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999)" +
        RewardTables(2) + "}]";
    // The strings are held by reference, so three and one have to outlive the table of cases, as
    // they do here.
    const struct {
        const char* name;
        const std::string& tiers;
        bool joined;
        int tier;
        bool rangeShown;
        const char* range;
        bool titleShown;
    } cases[] = {{"joined, three rows, top tier", three, true, 3, true, "2000-2999", false},
                 {"not joined, three rows", three, false, 2, true, "1000-1999", true},
                 {"joined, one row", one, true, 1, false, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRows::Reload(FightCardTiersDataManager::Instance(), c.tiers);
        // The joined state is cleared in each round, because a round before may have left it set
        // and one case is about a card not joined.
        cards.state.leagueJoined.clear();
        if (c.joined) {
            Join();
        }
        card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
        FightCardRewardsScreen::Show(card, c.tier);
        world.StepUntil([this] { return manager->GetScreen<FightCardRewardsScreen>() != nullptr; }, 400);
        Settle();
        auto* popup = manager->GetScreen<FightCardRewardsScreen>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->val_TalentRange && popup->val_TierName);
        // Paging needs more than one row and a card not joined, and the tier title goes with the
        // paging. The range needs just more than one row. With a single row both are hidden, and
        // the texts are then not read.
        EXPECT_EQ(Shown(popup->val_TalentRange.Get()), c.rangeShown);
        EXPECT_EQ(Shown(popup->val_TierName.Get()), c.titleShown);
        if (c.range) {
            EXPECT_EQ(popup->val_TalentRange->text(), c.range);
            EXPECT_EQ(popup->val_TierName->text(), "!!FC_TIER " + std::to_string(c.tier));
        }
        manager->QueuePopToClearStack();
        Settle();
    }
}

TEST_F(FightClubScreen, TheRewardsPopupPagesRoundItsRowsKeepingEachTilesState) {
    using Tile = FightClubRewardsTileScript;
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999)" +
                          RewardTables(5) + R"(},
                          {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999)" +
                          RewardTables(2) + R"(},
                          {"id": "T3", "RewardTierID": "G", "Tier": 3, "MinTalent": 2000, "MaxTalent": 2999)" +
                          RewardTables(5) + "}]");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    FiveMatchLeague five(card->League);
    // The card is not joined, so the popup opens on the row of its present tier with all arrows.
    // No match can be won yet, hence no animated tile and only locked states.
    FightCardRewardsScreen::Show(card, card->Tier());
    world.StepUntil([this] { return manager->GetScreen<FightCardRewardsScreen>() != nullptr; }, 400);
    Settle();
    auto* popup = manager->GetScreen<FightCardRewardsScreen>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->mCurrentRewardsDataIndex, 0);
    EXPECT_TRUE(Shown(popup->nextButton.Get()) && Shown(popup->prevButton.Get()) &&
                Shown(popup->infoButton.Get()));
    EXPECT_TRUE(popup->mActiveTiles.empty()) << "nothing animates on an unjoined card";
    // Row 2 comes first by wrapping back from row 0. Row 1 has two matches while its neighbours
    // have five, so the walk goes from more tiles to fewer and back again.
    const struct {
        bool next;
        int row;
        std::size_t shown;
    } steps[] = {{false, 2, 5}, {true, 0, 5}, {true, 1, 2}, {true, 2, 5}, {true, 0, 5}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        step.next ? popup->OnClickNext() : popup->OnClickPrev();
        Frames(2);
        EXPECT_EQ(popup->mCurrentRewardsDataIndex, step.row);
        // The five tiles made at first stay in the list on each row. A shorter row hides the
        // surplus at the end of the list, and those hidden tiles are skipped below.
        ASSERT_EQ(popup->mTiles.size(), 5u);
        const float height =
            popup->nodeGrid->gameObject()->GetComponent<Engine::RectTransform>()->rect().height;
        std::size_t shown = 0;
        for (std::size_t k = 0; k < popup->mTiles.size(); ++k) {
            const Tile* tile = popup->mTiles[k].Get();
            EXPECT_EQ(tile->state(), Tile::State::Locked);
            EXPECT_TRUE(Shown(tile->lockedCover.Get()));
            if (!Shown(tile)) {
                continue;
            }
            ++shown;
            // The top tile shows the last match of its row: with two shown they have index 1 and
            // 0, with five 4 to 0. The index is therefore set again on each page.
            EXPECT_EQ(tile->index, int(step.shown - 1 - k));
            const auto* rect = dynamic_cast<const Engine::RectTransform*>(tile->transform());
            // Positions are measured from the column's middle. Half the height less half a tile
            // (69) is the centre of the top one, and each further tile lies 138 lower. In a column
            // 690 high the first three would stand at 276, 138 and 0.
            ASSERT_NE(rect, nullptr);
            EXPECT_FLOAT_EQ(rect->anchoredPosition().y, height / 2 - 69.0f - 138.0f * float(k))
                << "placed for this column";
        }
        EXPECT_EQ(shown, step.shown);
    }
}

// The popup's colours and parameters: the card's four colours on their groups (the first
// background at an HSV value of 0.1, the first accent at 0.9), its border art loaded, a given
// logo shown, and the full-screen close buttons in place of the paging and info buttons.
TEST_F(FightClubScreen, TheRewardsPopupWearsTheCardsColoursAndTakesItsCloseAndLogoParameters) {
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999)" +
                          RewardTables(2) + R"(},
                          {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999)" +
                          RewardTables(2) + "}]");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    // The four colours are all different, so a group painted with its neighbour's colour is
    // noticed. The first of each pair is brought to a set brightness, the second is used as it is.
    card->Data->PrimaryColor_1 = Engine::Color(0.5f, 0.25f, 1.0f);
    card->Data->PrimaryColor_2 = Engine::Color(0.1f, 0.2f, 0.3f);
    card->Data->SecondaryColor_1 = Engine::Color(0.2f, 0.4f, 0.6f);
    card->Data->SecondaryColor_2 = Engine::Color(0.7f, 0.6f, 0.5f);
    card->Data->FightCardHubImageOTA = "UI/FightCard/Border";
    // The colours and the border path were written into the shared row. The destructor puts them
    // back to empty values, so the row does not keep this test's look.
    struct Restore {
        FightCardData* row;
        ~Restore() {
            row->PrimaryColor_1 = row->PrimaryColor_2 = row->SecondaryColor_1 =
                row->SecondaryColor_2 = {0, 0, 0, 0};
            row->FightCardHubImageOTA.reset();
        }
    } restore{card->Data};
    auto* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    // Holds back the border's load, so its path can be read from the queue instead of waiting for
    // a picture that the test does not have.
    BundlesUnloading unloading;
    const auto logo = Engine::Sprite::Create("EventLogo", {64, 64});
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        // The parameters are passed by key with the pushed screen, the way another screen would do
        // it. A new set is made for each round, with the same card and logo and the other kind of
        // close button.
        auto info = std::make_shared<BaseUIScreen::ScreenInfo>();
        info->Add(FightCardRewardsScreen::kCurrentFightCard, card);
        info->Add(FightCardRewardsScreen::kFullScreenCloseButton, fullScreen);
        info->Add(FightCardRewardsScreen::kLogo, logo);
        FightCardRewardsScreen::RegisterTemplate();
        UIManager::Instance()->QueuePush(FightCardRewardsScreen::PREFAB_NAME, info);
        world.StepUntil([this] { return manager->GetScreen<FightCardRewardsScreen>() != nullptr; }, 400);
        Settle();
        auto* popup = manager->GetScreen<FightCardRewardsScreen>();
        ASSERT_NE(popup, nullptr);
        // The first background's largest part is 1.0 and goes to 0.1, so all three are divided by
        // ten: (0.05, 0.025, 0.1). The first accent's 0.6 goes to 0.9, a factor of 1.5: (0.3, 0.6,
        // 0.9).
        const struct {
            const std::vector<Engine::Ref<Engine::Image>>* group;
            Engine::Color colour;
        } groups[] = {{&popup->backgroundImages1, Engine::Color(0.05f, 0.025f, 0.1f)},
                      {&popup->backgroundImages2, Engine::Color(0.1f, 0.2f, 0.3f)},
                      {&popup->accentImages1, Engine::Color(0.3f, 0.6f, 0.9f)},
                      {&popup->accentImages2, Engine::Color(0.7f, 0.6f, 0.5f)}};
        for (const auto& g : groups) {
            ASSERT_FALSE(g.group->empty());
            for (const auto& image : *g.group) {
                ASSERT_TRUE(image);
                EXPECT_NEAR(image->color().r, g.colour.r, 1e-4f);
                EXPECT_NEAR(image->color().g, g.colour.g, 1e-4f);
                EXPECT_NEAR(image->color().b, g.colour.b, 1e-4f);
            }
        }
        ASSERT_TRUE(popup->tilingBorder);
        EXPECT_TRUE(Shown(popup->tilingBorder.Get()));
        const auto load = resources->odlInProgress.find(popup->tilingBorder.Get());
        ASSERT_NE(load, resources->odlInProgress.end());
        EXPECT_NE(load->second.spritePath.find("UI/FightCard/Border"), std::string::npos);
        EXPECT_EQ(popup->logoImage->sprite(), logo);
        EXPECT_TRUE(Shown(popup->logoImage.Get()));
        ASSERT_FALSE(popup->fullScreenCloseButtons.empty());
        // The two sets of buttons exclude each other: with the full-screen close on, info, next
        // and previous are hidden, and without it all three are there.
        EXPECT_EQ(Shown(popup->fullScreenCloseButtons[0].Get()), fullScreen);
        EXPECT_EQ(Shown(popup->infoButton.Get()), !fullScreen);
        EXPECT_EQ(Shown(popup->nextButton.Get()), !fullScreen);
        EXPECT_EQ(Shown(popup->prevButton.Get()), !fullScreen);
        manager->QueuePop();
        Settle();
    }
}

// The wait for the screens to settle: a joined card's rewards come once the queued screen is
// shown; an unjoined card's never.
TEST_F(FightClubScreen, TheRewardsWaitForQueuedScreensAndComeOnlyForAJoinedCard) {
    for (const bool joined : {true, false}) {
        SCOPED_TRACE(joined);
        cards.state.leagueJoined.clear();
        if (joined) {
            Join();
        }
        FightCardRewardsScreen::RegisterTemplate();
        FightCardHubScreen::RegisterTemplate();
        // The hub is queued first and the rewards are asked for while it is still on its way. That
        // order makes the wait do some work.
        FightCardHubScreen::RaiseFightCardHub(card);
        FightCardRewardsScreen::WaitAndShow(card);
        Frames(1);
        EXPECT_EQ(manager->GetScreen<FightCardRewardsScreen>(), nullptr) << "not before the hub";
        Settle();
        EXPECT_NE(manager->GetScreen<FightCardHubScreen>(), nullptr);
        // The wait sees the settled screens on its next frame.
        Frames(2);
        Settle();
        auto* popup = manager->GetScreen<FightCardRewardsScreen>();
        // The popup must be there for the joined card and missing for the other one. popup is null
        // in the second case, so the flag is read behind a check and counts as false.
        EXPECT_EQ(popup != nullptr, joined);
        EXPECT_EQ(popup && popup->popupMode, joined);
        // Either one or two screens are open at this point. Both kinds are popped until none is
        // left, so the second round starts with the same empty stack.
        while (manager->GetScreen<FightCardRewardsScreen>() || manager->GetScreen<FightCardHubScreen>()) {
            manager->QueuePop();
            Settle();
        }
    }
}

// The results wear the card's four colours as they stand, bring the headline in once the intro
// delay has passed, and size the match column's view to the column up to its cap.
TEST_F(FightClubScreen, TheResultsWearTheCardsColoursAndBringTheHeadlineInAfterTheIntroDelay) {
    // The results use these colours unchanged in the order of the four tint groups, unlike the
    // rewards popup, which sets the brightness of two of them.
    const Engine::Color colours[] = {Engine::Color(0.5f, 0.25f, 1.0f), Engine::Color(0.1f, 0.2f, 0.3f),
                                     Engine::Color(0.2f, 0.4f, 0.6f), Engine::Color(0.7f, 0.6f, 0.5f)};
    card->Data->PrimaryColor_1 = colours[0];
    card->Data->PrimaryColor_2 = colours[1];
    card->Data->SecondaryColor_1 = colours[2];
    card->Data->SecondaryColor_2 = colours[3];
    // Gives the shared row its empty colours back at the end of the test, also when an ASSERT ends
    // it early.
    struct Restore {
        FightCardData* row;
        ~Restore() {
            row->PrimaryColor_1 = row->PrimaryColor_2 = row->SecondaryColor_1 =
                row->SecondaryColor_2 = {0, 0, 0, 0};
        }
    } restore{card->Data};
    Join();
    FightClubResultsScript::Show(card, false);
    FightClubResultsScript* results = nullptr;
    // The wait stops on the first step on which the screen exists, and nothing is settled here.
    // The header tween has to be looked at before the intro delay has run.
    world.StepUntil([&] { return (results = manager->GetScreen<FightClubResultsScript>()) != nullptr; }, 400);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->headerTween);
    EXPECT_EQ(results->headerTween->timesPlayed, 0) << "reset, and waiting";
    // The delay is read from the screen itself, and 0.05 s is added so that the check does not
    // fall on the very frame of the start.
    world.StepSeconds(results->introTweenLength + 0.05f);
    EXPECT_EQ(results->headerTween->timesPlayed, 1);
    Settle();
    const std::vector<Engine::Ref<Engine::Image>>* groups[] = {&results->tintGroup1, &results->tintGroup2,
                                                               &results->tintGroup3, &results->tintGroup4};
    for (std::size_t g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        ASSERT_FALSE(groups[g]->empty());
        for (const auto& image : *groups[g]) {
            ASSERT_TRUE(image);
            EXPECT_EQ(image->color(), colours[g]);
        }
    }
    // Two matches of 138 in a column as tall as the cap: two tiles show.
    auto* view = results->nodeScroll->gameObject()->GetComponent<Engine::RectTransform>();
    EXPECT_FLOAT_EQ(view->rect().height, FightClubResultsScript::kPrizeListMaxHeight);
    // The division is cut to a whole number, so a view from 276 up to less than 414 counts as two
    // tiles of 138.
    EXPECT_EQ(int(view->rect().height / 138.0f), 2);
}

} // namespace

namespace {

// The card's lineup save, answered by the test.
class RecordingLoadoutServer final : public Orv::GameFeatures::FightCardLoadoutServerController {
public:
    using FightCardLoadoutServerController::FightCardLoadoutServerController;
    // Nothing is sent. The lineups are noted down and the callback is kept, so the test decides
    // when the answer comes and whether it is a success, and can look at the state in between.
    void SaveLoadouts(const Engine::Json::Array& loadouts, OrvCore::MessageCallback callback) override {
        sent.push_back(loadouts);
        answer = std::move(callback);
    }
    std::vector<Engine::Json::Array> sent;
    OrvCore::MessageCallback answer;
};

// A missing loadout gives an empty list, the same as one without ids, and an unfilled slot gives
// an empty string so that the positions stay right.
std::vector<std::string> GroupsOf(const CharacterLoadoutItem* loadout) {
    std::vector<std::string> out;
    if (loadout && loadout->ItemIDs()) {
        for (const auto& slot : *loadout->ItemIDs()) {
            out.push_back(slot.value_or(""));
        }
    }
    return out;
}

// A menu change asked for over the lineup: a leave that needs the player's word shows its
// confirmation and the change waits for it (a close gives it up); any other leave is confirmed
// at once and the change runs once.
TEST_F(FightClubScreen, AMenuChangeOverTheLineupWaitsForAConfirmedLeaveAndRunsOnce) {
    auto* bottom = Engine::GameObject::Create("BottomMenu", root->transform())->AddComponent<BottomMenuController>();
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // This flag is what makes the leave ask the player first. The bottom menu then returns false,
    // since the change has not started and may not come at all.
    screen->navAway = true;
    // The journey is emptied, so the lines checked below belong to the menu change and not to the
    // opening.
    journey.clear();
    EXPECT_FALSE(bottom->OnClickButton(MenuType::Main));
    Settle();
    auto* modal = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(JourneyWith("fightclub modal"), (std::vector<std::string>{"fightclub modal leaveConfirm"}));
    EXPECT_TRUE(JourneyWith("menu ").empty()) << "the change waits for the answer";
    modal->OnClickClose();
    Settle();
    // A change that was merely put off would run during these steps. None may, because closing the
    // confirmation withdraws the request for good and leaves the lineup open.
    world.Step(30);
    EXPECT_TRUE(JourneyWith("menu ").empty()) << "a closed confirmation gives the change up";
    EXPECT_NE(manager->GetScreen<FightClubController>(), nullptr);

    // The request is made a second time and answered with leave. The single menu line at the end
    // also proves that the first, withdrawn request does not run along with it.
    screen->navAway = true;
    EXPECT_FALSE(bottom->OnClickButton(MenuType::Main));
    Settle();
    modal = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(modal, nullptr);
    modal->OnClickLeave();
    // The change to the other menu takes several steps, so the test waits for the bottom menu to
    // finish before it reads the lines and the lock.
    world.StepUntil([bottom] { return !bottom->IsMenuChanging(); });
    Settle();
    EXPECT_EQ(JourneyWith("fightclub leave"), (std::vector<std::string>{"fightclub leave Main"}));
    EXPECT_EQ(JourneyWith("menu "), (std::vector<std::string>{"menu Main"}));
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(FightClubScreen, AMenuChangeOverALineupLeftAtOnceMarksTheLeaveConfirmedAndChangesOnce) {
    auto* bottom = Engine::GameObject::Create("BottomMenu", root->transform())->AddComponent<BottomMenuController>();
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    journey.clear();
    // Without navAway there is nothing to ask: the button accepts the change and the leave is
    // marked as confirmed in the same call. The second tap is refused while the first change runs,
    // and the one menu line shows that it was not stored for later.
    EXPECT_TRUE(bottom->OnClickButton(MenuType::Main));
    EXPECT_TRUE(screen->isLeaveAlreadyConfirmed);
    EXPECT_FALSE(bottom->OnClickButton(MenuType::Main)) << "a second request while the change runs";
    world.StepUntil([bottom] { return !bottom->IsMenuChanging(); });
    Settle();
    EXPECT_EQ(manager->GetScreen<FightClubModalsScript>(), nullptr);
    EXPECT_EQ(JourneyWith("menu "), (std::vector<std::string>{"menu Main"}));
    EXPECT_FALSE(InputLock::IsLocked());
}

} // namespace

TEST_F(FightClubScreen, TheHubTakesTheCardsSavedLineupElseCopiesAndSavesTheGeneralTeamOfItsFormation) {
    using Orv::GameFeatures::FightCardFeature;
    using Orv::GameFeatures::FormationsFeature;
    using Ids = std::vector<std::string>;
    // With no formation on the card the best general team is shown. With one, the card's own
    // lineup of that formation comes first and a general team of it second. That second choice is
    // a copy, so it is the one that is sent to the server.
    const struct {
        const char* name;
        const char* formation; // the card row's FormationID
        bool savedForCard;     // the card's own lineup of F1 exists
        bool saveAnswer;
        Ids shown;
        bool sent;
        bool keptAfter; // the card's saved lineups hold F1 afterwards
    } cases[] = {
        {"no formation: the strongest general team", "", false, true, {"G2"}, false, false},
        {"a blank formation counts as none", "  ", false, true, {"G2"}, false, false},
        {"the card's own lineup", "F1", true, true, {"G3"}, false, true},
        {"the general team, saved for the card", "F1", false, true, {"G1"}, true, true},
        {"a refused save keeps the card's lineups", "F1", false, false, {"G1"}, true, false},
        {"no team of the formation anywhere", "F9", false, true, {}, false, false},
    };
    // The team of F2 is rated 30 and the others 10, so the strongest general team is F2's, with
    // group G2. The general team of F1 has G1 and the card's own has G3, so the group shown tells
    // which source was used.
    FormationLoadoutItemSet::RegisterTeamRating(
        [](const FormationLoadoutItem& team) { return team.FormationID == "F2" ? 30 : 10; });
    for (const auto& c : cases) {
        // Each case builds its features anew and destroys them at its end, so a lineup kept in one
        // case is not found by the next.
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<FightCardFeature>());
        features->RegisterFeature(std::make_unique<FormationsFeature>());
        FightCardFeature* feature = FightCardFeature::Instance();
        ASSERT_TRUE(feature && FormationsFeature::Instance()) << c.name;
        feature->Initialize();
        FormationsFeature::Instance()->Initialize();
        // The raw pointer stays valid after the move, because the feature now owns the server and
        // lives until the end of the case.
        auto server = std::make_unique<RecordingLoadoutServer>(feature, feature->Loadouts.get());
        RecordingLoadoutServer* saves = server.get();
        feature->LoadoutServer = std::move(server);
        // General teams that are there after the initialisation are removed, so just the two made
        // below can be chosen.
        auto& general = FormationsFeature::Instance()->FormationLoadouts()->Items();
        general.clear();
        for (const auto& [id, group] : {std::pair{"F1", "G1"}, std::pair{"F2", "G2"}}) {
            FormationLoadoutItem team;
            team.FormationID = id;
            team.SetCharacterGroupIDs({group});
            general.push_back(team);
        }
        if (c.savedForCard) {
            FormationLoadoutItem own;
            own.FormationID = "F1";
            own.SetCharacterGroupIDs({"G3"});
            feature->Loadouts->Items().push_back(own);
        }
        TableRows::Reload(FightCardDataManager::Instance(),
                          std::string(R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G",
                               "BotConstructionID": "BOT", "FreePlays": "1", "SlotID_1": "S1",
                               "FormationID": ")") + c.formation + R"("}])");
        // The card is tied to the feature's manager and not to the fixture's. Its lineups are
        // looked up through the feature that holds the recording server.
        auto hubCard = std::make_shared<FightCard>(feature->Manager.get(),
                                                   FightCardDataManager::Instance().GetData("FC", true));
        FightCardHubScreen::RegisterTemplate();
        FightCardHubScreen::RaiseFightCardHub(hubCard);
        Settle();
        EXPECT_EQ(GroupsOf(hubCard->Loadout()), c.shown) << c.name;
        ASSERT_EQ(saves->sent.size(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            ASSERT_EQ(saves->sent[0].size(), 1u) << c.name;
            EXPECT_EQ(Engine::Json::Write(saves->sent[0][0]).find("\"F1\"") != std::string::npos, true) << c.name;
            // The save has been sent but not answered, and the feature must not list the lineup
            // yet. The hub already shows it, as the check above has found.
            EXPECT_FALSE(feature->GetLoadout("F1")) << c.name << ": kept only once the server has it";
            // Answering by hand covers both outcomes. With true the lineup is stored under F1;
            // with false the card's saved lineups stay as they were, while one save has been sent
            // in either case.
            saves->answer(c.saveAnswer, nullptr);
        }
        EXPECT_EQ(feature->GetLoadout("F1") != nullptr, c.keptAfter) << c.name;
        manager->QueuePopToClearStack();
        Settle();
        Engine::Object::DestroyImmediate(features->gameObject());
    }
    // The rating is registered globally, so it is taken out again once all cases are done.
    FormationLoadoutItemSet::RegisterTeamRating(nullptr);
}

// Pushed, and again when it takes the focus back, the hub names its league on the title strip,
// shows its currency bars and puts the card's picture behind; its join button is priced with the
// selected tier's ticket, and a card without a tier row shows no price.
TEST_F(FightClubScreen, TheHubTitlesItsLeagueShowsItsBarsAndPictureAndPricesTheSelectedTier) {
    // The two tiers cost 2 and 7 tickets. Different digits let the checks below tell from the text
    // alone which tier the price belongs to.
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
                           "TicketID": "FightCardGenericTicket", "TicketCost": 2, "RewardTable_1": "SoftCurrency:10"},
                          {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 0, "MaxTalent": 1999,
                           "TicketID": "PremiumTicket", "TicketCost": 7, "RewardTable_1": "HardCurrency:5"}])");
    TableRows::Reload(
        FightCardDataManager::Instance(),
        R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT",
                           "FreePlays": "1", "MinSuperstarsRequired": "1", "SlotID_1": "S1", "SlotID_2": "S2",
                           "BackgroundOTAArt": "NeonHub"}])");
    Testing::SetFeatureGates({"gate_fightcard_reward_tiers"});
    // Keeps the standard currency table of the campaign tests and loads it again at the end,
    // together with switching the gates off.
    struct Restore {
        std::string currencies = CampaignTesting::TableTexts().currencies;
        ~Restore() {
            Testing::SetFeatureGates({});
            TableRows::Reload(CurrencyDataManager::Instance(), currencies);
        }
    } restore;
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "FightCardGenericTicket", "CurrencyCategory": "NormalCurrency"},
                          {"CurrencyID": "PremiumTicket", "CurrencyCategory": "NormalCurrency"}])");
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    auto* bottom =
        Engine::GameObject::Create("BottomMenu", root->transform())->AddComponent<BottomMenuController>();
    // The strip's title swaps through its tween.
    bottom->SwapOutTitleTween.Reset(bottom->gameObject()->AddComponent<UITweenController>());
    // The hub writes its title and its bars through the bottom and the top menu and its picture
    // through the background, so all three have to exist before it is pushed.
    auto* top = Engine::GameObject::Create("TopMenu", root->transform())->AddComponent<TopMenuController>();
    GlobalBGScreenFadeController* bg = GlobalBGScreenFadeController::Build();
    FightCardHubScreen::RegisterTemplate();
    FightCardHubScreen::RaiseFightCardHub(card);
    Settle();
    auto* hub = manager->GetScreen<FightCardHubScreen>();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(card->League->Name(), "!!FCL_NAME");
    using Bar = TopMenuController::Bar;
    // The same expectations are checked twice, on the push and on a later focus. The trace names
    // which of the two failed.
    const auto expectChrome = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(bottom->lastKnownTitle, "!!FCL_NAME");
        for (const auto& [bar, shown] : std::vector<std::pair<Bar, bool>>{{Bar::TVW, true},
                                                                          {Bar::SCO, false},
                                                                          {Bar::HC, true},
                                                                          {Bar::PVE, true},
                                                                          {Bar::PVP, false},
                                                                          {Bar::LTE, true},
                                                                          {Bar::FCT, false},
                                                                          {Bar::SIM, false},
                                                                          {Bar::XP, false},
                                                                          {Bar::Gacha, false},
                                                                          {Bar::SC, true}}) {
            EXPECT_EQ(top->isShowing[bar], shown) << int(bar);
        }
        // The row holds the bare name NeonHub, and the path of the fight-card pictures is put in
        // front of it.
        EXPECT_EQ(bg->lastKnownPath, "UI/FightCards/NeonHub");
    };
    expectChrome("pushed");
    // Title, bars and background are all changed first, as another screen on top could have done.
    // The focus has to set each of them again, or the second check fails.
    bottom->lastKnownTitle.clear();
    top->SetCurrencyBars(false, true, false, false, true, false, true, true, true, "Gems", false);
    bg->SetODLBackground("");
    hub->OnFocus();
    expectChrome("focused again");

    ASSERT_TRUE(hub->joinButtonArt && hub->joinButtonArt->val_PurchaseCost);
    const auto price = [hub] { return hub->joinButtonArt->val_PurchaseCost->text(); };
    EXPECT_TRUE(Shown(hub->joinButtonArt->BottomPriceGroup.Get()));
    // The price is searched for its digit and not compared as a whole, because the text also
    // carries formatting around the number.
    EXPECT_NE(price().find('2'), std::string::npos) << price();
    ASSERT_EQ(hub->tierTiles.size(), 2u);
    // Choosing the second tier has to change the price at once: the 7 must be there and the 2 must
    // be gone.
    hub->tierTiles[1]->OnClickTier();
    ASSERT_EQ(card->Tier(), 2);
    EXPECT_NE(price().find('7'), std::string::npos) << price();
    EXPECT_EQ(price().find('2'), std::string::npos) << price();

    // Only a tier 3 row: the card's tier 2 has none.
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T3", "RewardTierID": "G", "Tier": 3, "MinTalent": 0, "MaxTalent": 1999,
                           "TicketID": "PremiumTicket", "TicketCost": 7}])");
    // The new card is handed to the open hub directly and filled in again. Its tier is still 2
    // while the table has a row for tier 3 alone, so there is no tier row and the price group is
    // hidden.
    card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    hub->currentFightCard = card;
    hub->Populate();
    ASSERT_EQ(card->TierData(), nullptr);
    EXPECT_FALSE(Shown(hub->joinButtonArt->BottomPriceGroup.Get()));
}

namespace {

// The sample English sheet while it lives, so that a text's placeholders are there to be filled.
struct EnglishTexts {
    // The folder now in use is remembered before anything is changed. The loaded texts are dropped
    // before the folder is set, so the language switch at the end reads the sample sheet and not
    // texts that were already there.
    EnglishTexts() : savedFolder(Engine::TextAssets::Folder()) {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    }
    // The language is reset first, so no English text stays loaded when the device override and
    // the folder go back to what they were.
    ~EnglishTexts() {
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedFolder);
    }
    std::string savedFolder;
};

// The join's answer as the test sets it: the reply's success and the error code the bus stored
// for it (none stored reads as 0, as on the bus).
struct JoinAnswer {
    // A new answer is a failure with no stored code and nothing sent. sent counts the requests, by
    // which a test can see that one tap sends one.
    bool success = false;
    std::optional<int> stored;
    int sent = 0;
};

class ScriptedJoin final : public Orv::GameFeatures::FeatureServerTransport {
public:
    // Just a reference is kept, so the JoinAnswer has to outlive every transport made for it. A
    // test can in turn change the answer later and read the count.
    explicit ScriptedJoin(JoinAnswer& answer) : answer_(answer) {}
    void Request(std::string_view, const Engine::Json::Object*, OrvCore::MessageCallback callback,
                 std::optional<std::string>) override {
        // The request is counted whatever its route is, and the answer comes inside this call, not
        // a frame later. The reply has no body.
        ++answer_.sent;
        if (callback) {
            callback(answer_.success, nullptr);
        }
    }
    // Only a negative code is a response error. A failure stored with 0 is therefore not seen here
    // and has to be recognised by the reply's success flag.
    bool CheckMessageResponseError(const std::string&) const override {
        return answer_.stored.value_or(0) < 0;
    }
    int MessageErrorCode(const std::string&) const override { return answer_.stored.value_or(0); }

private:
    JoinAnswer& answer_;
};

// The fight-card and formations features over the test's join answer, with one general team
// (of formation F1, three open court slots) per given list of superstar groups. The player's
// racer R1 is of group G1, and every owned row plays on the court.
class HubTeams {
public:
    // The order of the steps is tied: the hooks, then the transport, then tables and court rules,
    // and after those the features, which make their server objects through the factory. The
    // general teams come last, once the formations feature is initialised.
    HubTeams(JoinAnswer& answer, const std::vector<std::vector<std::string>>& teams) {
        // The game's hooks first: installing them also installs the game's own server transport.
        SessionHooks::EnsureInstalled();
        FightCardFeatureHooks::EnsureInstalled();
        using Orv::GameFeatures::FeatureServerTransport;
        // Registered after the hooks above, since these would otherwise put the game's own
        // transport back in its place. Each feature gets a transport of its own, and all of them
        // answer from the same JoinAnswer.
        FeatureServerTransport::RegisterFactory([&answer](Orv::GameFeatures::GameFeature&, auto) {
            return std::make_unique<ScriptedJoin>(answer);
        });
        TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "R1", "a0": "1", "e8": "G1"}])");
        TableRows::Reload(
            FormationLayoutDataManager::Instance(),
            R"([{"id": "L1", "s": [{"z": "LeftPost"}, {"z": "CenterMid"}, {"z": "LeftPerim"}]}])");
        TableRows::Reload(FormationDataManager::Instance(), R"([{"id": "F1", "t": "Normal", "l": "L1"}])");
        // The court rules are opened up: any id leads to R1's row, each row may play on the court,
        // and every zone accepts it. What is left for the lineup check are the empty slots and the
        // question whether the racer is owned.
        CourtCharacters::Register({
            .findCourtRow =
                [](const std::string&) { return CharacterDataManager::Instance().GetData("R1", true); },
            .isCourtRow = [](const CharacterData&) { return true; },
            .isAllowedInZone = [](const CharacterData&, BasketballZoneEnum) { return true; },
            .zoneEfficiency = nullptr,
        });
        features->Initialize();
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::FightCardFeature>());
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::FormationsFeature>());
        feature = Orv::GameFeatures::FightCardFeature::Instance();
        auto* formations = Orv::GameFeatures::FormationsFeature::Instance();
        EXPECT_TRUE(feature && formations);
        feature->Initialize();
        formations->Initialize();
        // The player has to own the formation F1 that the teams below are made for.
        FormationItem owned;
        owned.FormationID = "F1";
        formations->FormationsOwned.Items = {owned};
        auto& general = formations->FormationLoadouts()->Items();
        general.clear();
        for (const auto& groups : teams) {
            FormationLoadoutItem team;
            team.FormationID = "F1";
            team.SetCharacterGroupIDs(groups);
            general.push_back(team);
        }
        // The hook is saved and replaced by a counter. The replacement captures this object, which
        // is why it must not be copied and why the destructor puts the old hook back first.
        savedPushPlayHub = FightCardFeatureHooks::pushPlayHub;
        FightCardFeatureHooks::pushPlayHub = [this](MatchMode, const std::shared_ptr<FightCard>&) {
            ++playHubs;
        };
    }
    // The hook goes back before the object it points to is gone, and the features are destroyed
    // before the rules and the transport factory they used are reset.
    ~HubTeams() {
        FightCardFeatureHooks::pushPlayHub = savedPushPlayHub;
        Engine::Object::DestroyImmediate(features->gameObject());
        CourtCharacters::ResetToDefaults();
        Orv::GameFeatures::FeatureServerTransport::RegisterFactory(nullptr);
    }
    HubTeams(const HubTeams&) = delete;
    HubTeams& operator=(const HubTeams&) = delete;

    // A card of the feature's manager from the card row as the fixture's tables hold it.
    std::shared_ptr<FightCard> Card() const {
        // Bound to the feature's own manager. A test that wants another tier or a joined league
        // for this card has to change it there and not in the fixture's cards.
        return std::make_shared<FightCard>(feature->Manager.get(),
                                           FightCardDataManager::Instance().GetData("FC", true));
    }

    Orv::GameFeatures::GameFeatureManager* features = Orv::GameFeatures::GameFeatureManager::Instance();
    Orv::GameFeatures::FightCardFeature* feature = nullptr;
    int playHubs = 0;

private:
    // A member, so its tables are unloaded after the destructor's body has run. The features are
    // destroyed in that body and thus still have their rows.
    TableRows::UnloadOnExit<CharacterDataManager, FormationLayoutDataManager, FormationDataManager> unload{
        CharacterDataManager::Instance(), FormationLayoutDataManager::Instance(),
        FormationDataManager::Instance()};
    decltype(FightCardFeatureHooks::pushPlayHub) savedPushPlayHub;
};

} // namespace

// The lineup the hub shows decides its buttons and status line: none offers to create one; a
// team the card's check refuses says so and keeps join off; a team it accepts says it is ready
// and turns join on, also below the card's superstar minimum, which the server checks on joining.
// The chase prize is the selected tier's last match's first reward, in the localised line.
TEST_F(FightClubScreen, TheHubsLineupCheckSetsItsButtonsAndStatusLineAndTheChasePrizeFollowsTheTier) {
    EnglishTexts english;
    using Groups = std::vector<std::string>;
    // A team with a group that the player does not own and a team with an empty slot are refused
    // alike. The case with a minimum of 3 and one racer keeps the join on, as this check does not
    // look at the minimum.
    const struct {
        const char* name;
        std::vector<Groups> teams;
        const char* required; // the card row's MinSuperstarsRequired
        int chosenTier;       // with the tier gate on; 0 for the gate off
        bool join;
        const char* feedback;
        const char* prizeAmount;
    } cases[] = {
        {"no team", {}, "1", 0, false, "!!FC_FEEDBACK_CREATE_TEAM", "30"},
        {"a racer the player does not own", {{"G9"}}, "1", 0, false, "!!FC_FEEDBACK_INVALID_TEAM", "30"},
        {"an empty slot", {{"G1", ""}}, "1", 0, false, "!!FC_FEEDBACK_INVALID_TEAM", "30"},
        {"a full team", {{"G1"}}, "1", 0, true, "!!FC_FEEDBACK_UNLOCK_SIM", "30"},
        {"a full team below the card's minimum", {{"G1"}}, "3", 0, true, "!!FC_FEEDBACK_UNLOCK_SIM", "30"},
        {"a chosen tier 2", {{"G1"}}, "1", 2, true, "!!FC_FEEDBACK_UNLOCK_SIM", "5"},
    };
    // The currencies with their names, for the prize line.
    struct Restore {
        std::string currencies = CampaignTesting::TableTexts().currencies;
        ~Restore() {
            Testing::SetFeatureGates({});
            TableRows::Reload(CurrencyDataManager::Instance(), currencies);
        }
    } restore;
    TableRows::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "SoftCurrency", "CurrencyName": "CURRENCY_SOFT", "CurrencyCategory": "NormalCurrency"},
                          {"CurrencyID": "HardCurrency", "CurrencyName": "CURRENCY_HARD", "CurrencyCategory": "NormalCurrency"}])");
    // The tiers again, so that their rewards name these currencies.
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999,
                           "TicketID": "FightCardGenericTicket", "TicketCost": 1,
                           "RewardTable_1": "SoftCurrency:10", "RewardTable_2": "SoftCurrency:30"},
                          {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999,
                           "TicketID": "PremiumTicket", "TicketCost": 1, "RewardTable_1": "HardCurrency:5"}])");
    // The sentence has to contain both placeholders, which needs the real English text loaded
    // above. They are asserted here because the replacement further down works on the position
    // where they are found.
    const std::string prizeLine = OrvCore::OrvLocalization::Get("!!FC_CHASE_PRIZE_DESC");
    ASSERT_NE(prizeLine.find("<amount>"), std::string::npos) << prizeLine;
    ASSERT_NE(prizeLine.find("<currency>"), std::string::npos) << prizeLine;
    FightCardHubScreen::RegisterTemplate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JoinAnswer answer;
        HubTeams teams(answer, c.teams);
        racer->SSGroupID = "G1";
        Testing::SetFeatureGates(c.chosenTier ? std::vector<std::string>{"gate_fightcard_reward_tiers"}
                                              : std::vector<std::string>{});
        // The tier is set on the manager of the card under test and takes effect with the gate on.
        // Without the gate the card stays at tier 1, whose last match pays 30; tier 2 pays 5.
        if (c.chosenTier) {
            teams.feature->Manager->SetLeagueTier("FCL", c.chosenTier);
        }
        TableRows::Reload(FightCardDataManager::Instance(),
                          std::string(R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G",
                               "BotConstructionID": "BOT", "FreePlays": "1", "SlotID_1": "S1", "SlotID_2": "S2",
                               "MinSuperstarsRequired": ")") +
                              c.required + R"("}])");
        // Built after the card row has been reloaded with this case's minimum, so the card does
        // not keep the row of the case before.
        const auto hubCard = teams.Card();
        FightCardHubScreen::RaiseFightCardHub(hubCard);
        Settle();
        auto* hub = manager->GetScreen<FightCardHubScreen>();
        ASSERT_NE(hub, nullptr);
        const bool lineup = !c.teams.empty();
        EXPECT_EQ(hubCard->Loadout() != nullptr, lineup);
        EXPECT_EQ(Shown(hub->createTeamButton.Get()), !lineup);
        EXPECT_EQ(Shown(hub->editTeamButton.Get()), lineup);
        EXPECT_EQ(hub->joinButton->interactable(), c.join);
        EXPECT_FALSE(hub->simButton->interactable());
        EXPECT_EQ(hub->val_Feedback->text(), OrvCore::OrvLocalization::Get(c.feedback));
        // The items are listed by match and then by reward, so back() is the last match and
        // front() its first reward. Its display name is the currency that the line must mention.
        const auto* reward = hubCard->TierData() ? &hubCard->TierData()->Items.back().front() : nullptr;
        ASSERT_TRUE(reward && reward->reward);
        const std::string currency = reward->reward->DisplayName().value_or("");
        ASSERT_FALSE(currency.empty());
        std::string prize = prizeLine;
        // The lengths are those of the placeholders themselves: "<amount>" has 8 characters and
        // "<currency>" has 10. The amount is put in first, and the second position is searched
        // afterwards in the changed text.
        prize.replace(prize.find("<amount>"), 8, c.prizeAmount);
        prize.replace(prize.find("<currency>"), 10, currency);
        EXPECT_EQ(hub->val_ChasePrize->text(), prize);
        manager->QueuePopToClearStack();
        Settle();
    }
}

// A join the server did not take keeps the player on the hub with the card unjoined: with no
// stored code the general server message, with a negative code the message naming that code, and
// a failure whose stored code is 0 opens no play hub either. An accepted join opens the play hub.
TEST_F(FightClubScreen, AJoinTheServerRefusedShowsItsServerMessageAndOpensNoPlayHub) {
    EnglishTexts english;
    // A stored code of 0 is the same as none for the message, so both failures show the general
    // one. Only the code -5 leads to the message that has a place for the number.
    const struct {
        const char* name;
        bool success;
        std::optional<int> stored;
        const char* body; // the popup's localised body, none without a popup
        int playHubs;
    } cases[] = {
        {"no stored code", false, std::nullopt, "!!SERVER_RESPONSE_COMMON", 0},
        {"a negative code", false, -5, "!!SERVER_RESPONSE", 0},
        {"a failure with code 0", false, 0, "!!SERVER_RESPONSE_COMMON", 0},
        {"accepted", true, 0, nullptr, 1},
    };
    // Every popup raised so far, the one on show first.
    const auto Raised = [this] {
        std::vector<OrvCore::PopupHandle> raised;
        if (popups->currentPopupData()) {
            raised.push_back(popups->currentPopupData());
        }
        // A popup that cannot be shown yet waits in the list of its priority, so both lists are
        // read. Server errors are added last, which puts a waiting one at the end of the result.
        for (const auto priority : {OrvCore::PopupPriority::Normal, OrvCore::PopupPriority::ServerError}) {
            const auto& waiting = popups->Waiting(priority);
            raised.insert(raised.end(), waiting.begin(), waiting.end());
        }
        return raised;
    };
    FightCardHubScreen::RegisterTemplate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JoinAnswer answer{c.success, c.stored};
        HubTeams teams(answer, {{"G1"}});
        racer->SSGroupID = "G1";
        const auto hubCard = teams.Card();
        FightCardHubScreen::RaiseFightCardHub(hubCard);
        Settle();
        auto* hub = manager->GetScreen<FightCardHubScreen>();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->joinButton->interactable());
        ASSERT_TRUE(hubCard->FreePlaysAvailable()) << "joined at once, no ticket asked";
        // The last entry is the newest for this purpose. It is compared by handle before and after
        // the tap, so a popup that was already there is not mistaken for the join's.
        const auto newest = [&Raised] {
            const auto raised = Raised();
            return raised.empty() ? nullptr : raised.back();
        };
        const OrvCore::PopupHandle before = newest();
        ASSERT_TRUE(Engine::Testing::Tap(hub->joinButton->gameObject()));
        // The scripted answer arrives within the request itself, so two frames are enough for the
        // popup or for the play hub.
        Frames(2);
        EXPECT_EQ(answer.sent, 1);
        EXPECT_EQ(teams.playHubs, c.playHubs);
        EXPECT_FALSE(hubCard->Joined());
        EXPECT_EQ(Stack().back(), hub->m_PrefabShortName) << "the hub stays";
        const OrvCore::PopupHandle popup = newest();
        ASSERT_EQ(popup != before, c.body != nullptr);
        if (c.body) {
            EXPECT_EQ(popup->Title, OrvCore::OrvLocalization::Get("!!ERROR_MATCH_START"));
            // The expected text is made the way the popup has to make it, with the code filled
            // into the localised sentence. The separate search for -5 below makes sure that the
            // sentence has a place for it at all.
            const std::string body = c.stored.value_or(0) < 0
                                         ? Engine::Format(OrvCore::OrvLocalization::Get(c.body), *c.stored)
                                         : OrvCore::OrvLocalization::Get(c.body);
            EXPECT_EQ(popup->Body, body);
            if (c.stored.value_or(0) < 0) {
                EXPECT_NE(popup->Body.find("-5"), std::string::npos) << popup->Body;
            }
            popups->OnClickYes(); // taken away, so the next case's tap reaches the hub
            world.StepUntil([this] { return !popups->IsShowing(); }, 120);
        }
        manager->QueuePopToClearStack();
        Settle();
    }
}

TEST_F(FightClubScreen, TheHubsSimulateButtonOpensTheCardsSimulationNotAJoin) {
    FightCardHubScreen::RegisterTemplate();
    SimulationPopupScreen::RegisterTemplate();
    FightCardHubScreen::RaiseFightCardHub(card);
    Settle();
    auto* hub = manager->GetScreen<FightCardHubScreen>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->simButton);
    // Interactability has to be forced, as the hub itself turns this button off. The tap then goes
    // to the button by its label.
    hub->simButton->SetInteractable(true); // the screen keeps it off; the wiring is what is shown here
    Engine::Testing::TapButton("!!SIM");
    Settle();
    EXPECT_NE(manager->GetScreen<SimulationPopupScreen>(), nullptr);
    EXPECT_EQ(JourneyWith("fightcard join"), std::vector<std::string>{});
}

// A match index of 0 or more makes the rewards a preview of that match, so index 0 counts as a
// real choice. With -1 no match is asked for: there is no focus and no preview, just the tier.
TEST_F(FightClubScreen, TheLineupOpensItsRewardsAtTheTierAndMatchAskedFor) {
    const struct {
        int tier;
        int questIndex;
        int tierShown;
        int focus;
        bool preview;
    } cases[] = {{2, 0, 2, 0, true}, {1, 1, 1, 1, true}, {2, -1, 2, -1, false}};
    for (const auto& c : cases) {
        FightClubController* screen = Open();
        ASSERT_NE(screen, nullptr);
        screen->OpenRewardsPopup(c.tier, c.questIndex);
        world.StepUntil([this] { return manager->GetScreen<FightCardRewardsScreen>() != nullptr; }, 400);
        Settle();
        auto* rewards = manager->GetScreen<FightCardRewardsScreen>();
        ASSERT_NE(rewards, nullptr) << c.tier << " " << c.questIndex;
        EXPECT_EQ(rewards->mCurrentTier, c.tierShown);
        EXPECT_EQ(rewards->mFocusIndex, c.focus);
        EXPECT_EQ(rewards->bRewardPreview, c.preview);
        // The whole stack is cleared, the lineup included, so the next round opens the lineup from
        // nothing and not on top of the old rewards.
        manager->QueuePopToClearStack();
        Settle();
    }
}

TEST_F(FightClubScreen, TheTicketOfferReportsItsOpeningItsBuyAndItsClose) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The analytics need some steps to be ready. An event raised before that might not be in the
    // list of tracked ones, so the wait comes before the first popup.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // The offer is the conversion package of 20 hard currency for 5 tickets. Its id is what the
    // events name as their proposal.
    TableRows::Reload(StoreDataManager::Instance(),
                      R"([{"PackageID": "Conversion_HC_to_FightCardGenericTicket", "Conversion": true,
                           "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 20,
                           "Convert_Currency_To": "FightCardGenericTicket", "CurrencyCountTo": 5}])");
    // Events of other kinds and of other offers are left out, among them those of the gem offer
    // that opens during the purchase. Each remaining one becomes "action@location", so one
    // comparison covers content and order.
    const auto actions = [&] {
        std::vector<std::string> out;
        for (const auto& event : analytics->TrackedEvents()) {
            if (event.name == "offer" && event.parameters.TextOf("proposal_id") ==
                                             std::optional<std::string>("Conversion_HC_to_FightCardGenericTicket")) {
                out.push_back(event.parameters.TextOf("action").value_or("?") + "@" +
                              event.parameters.TextOf("location").value_or("?"));
            }
        }
        return out;
    };
    const auto push = [&](FightClubModalsScript::modalModes mode) {
        auto info = std::make_shared<BaseUIScreen::ScreenInfo>();
        info->Add(FightClubModalsScript::kModeKey, mode);
        info->Add("fightCard", card);
        UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
        Settle();
        return manager->GetScreen<FightClubModalsScript>();
    };
    FightClubModalsScript::RegisterTemplate();
    auto* popup = push(FightClubModalsScript::modalModes::buyConfirm);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(actions(), (std::vector<std::string>{"open@battle"}));
    popup->OnClickClose();
    Settle();
    EXPECT_EQ(actions(), (std::vector<std::string>{"open@battle", "decline@battle"}));
    popup = push(FightClubModalsScript::modalModes::buyConfirm);
    ASSERT_NE(popup, nullptr);
    // The player has no gems, so the purchase cannot go through. The click is still reported as
    // accepted, and since the ticket popup stays open no decline follows it.
    popup->OnClickBuy(); // no gems: the gem offer opens, the ticket popup stays
    Settle();
    EXPECT_EQ(actions(), (std::vector<std::string>{"open@battle", "decline@battle", "open@battle", "accept@battle"}));
    manager->QueuePopToClearStack();
    Settle();
    // Another mode reports no ticket offer when it closes.
    const std::size_t before = actions().size();
    popup = push(FightClubModalsScript::modalModes::joinConfirm);
    ASSERT_NE(popup, nullptr);
    popup->OnClickClose();
    Settle();
    EXPECT_EQ(actions().size(), before);
    StoreDataManager::Instance().Unload();
}

namespace {

// The ticket offer's find button shows beside its buy button only while finding currencies is on,
// and opens where the ticket store's currency is found.
TEST_F(FightClubScreen, TheTicketOffersFindButtonFollowsTheGateAndLooksForTheStoresCurrency) {
    // The standard currencies are kept and loaded again at the end, since the finding needs a
    // table that has a row for the ticket.
    const std::string currencies = CampaignTesting::TableTexts().currencies;
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
                          {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
                          {"CurrencyID": "FightCardGenericTicket", "CurrencyCategory": "NormalCurrency"}])");
    TableRows::Reload(StoreDataManager::Instance(),
                      R"([{"PackageID": "Conversion_HC_to_FightCardGenericTicket", "Conversion": true,
                           "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 20,
                           "Convert_Currency_To": "FightCardGenericTicket", "CurrencyCountTo": 5}])");
    std::vector<std::string> found;
    // The callback notes the key and the item instead of opening a screen. It captures the local
    // list by reference, so it has to be removed before the test returns.
    FindItemController::OnFind = [&](const std::string& key, const std::shared_ptr<RewardEntry>& item) {
        found.push_back(key + " " + (item ? item->GetItemID() : std::string("none")));
    };
    FightClubModalsScript::RegisterTemplate();
    for (const bool gate : {false, true}) {
        SCOPED_TRACE(gate ? "gate on" : "gate off");
        // The gate is written as a table row with a true or false value, and it is loaded before
        // the popup is made, which decides the button while it is being filled.
        TableRows::Reload(FeatureGateDataManager::Instance(),
                          std::string(R"([{"id": "FindEngagementCurrencies", "a": )") + (gate ? "true" : "false") + "}]");
        // Two gate states and two modes give four popups, and just one combination shows the
        // button. Find is called on all four, whether its button is visible or not, and two of the
        // calls lead to a search.
        for (const auto mode : {FightClubModalsScript::modalModes::buyConfirm, FightClubModalsScript::modalModes::joinConfirm}) {
            auto info = std::make_shared<BaseUIScreen::ScreenInfo>();
            info->Add(FightClubModalsScript::kModeKey, mode);
            info->Add("fightCard", card);
            UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
            Settle();
            auto* popup = manager->GetScreen<FightClubModalsScript>();
            ASSERT_TRUE(popup && popup->findButton);
            EXPECT_EQ(popup->findButton->gameObject()->activeSelf(),
                      gate && mode == FightClubModalsScript::modalModes::buyConfirm);
            popup->OnClickFind();
            manager->QueuePopToClearStack();
            Settle();
        }
    }
    EXPECT_EQ(found, (std::vector<std::string>{"target_currency FightCardGenericTicket",
                                               "target_currency FightCardGenericTicket"}));
    FindItemController::OnFind = nullptr;
    FeatureGateDataManager::Instance().Unload();
    StoreDataManager::Instance().Unload();
    TableRows::Reload(CurrencyDataManager::Instance(), currencies);
}

} // namespace

namespace {

// A lineup tile's class-advantage button opens the class-advantage popup.
TEST_F(FightClubScreen, ATilesClassAdvantageButtonOpensTheClassAdvantagePopup) {
    FightClubController* screen = OpenWithRacerOfGroupG1();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->mWrestlerBladeScripts.empty());
    auto* tile = screen->mWrestlerBladeScripts[0].Get();
    // The button is looked up by its name below the tile, so renaming that child needs the same
    // change here.
    Engine::Transform* button = tile->transform()->Find("ClassAdvantageButton");
    ASSERT_TRUE(button);
    ASSERT_TRUE(tile->onClickRPS) << "the lineup sets it";
    button->GetComponent<Engine::Button>()->onClick.Invoke();
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "all_rps_popup");
}

// With the health gate on, a damaged racer picked in the roster picker is not placed: the heal
// check opens, and only over the lineup once the picker has gone, never over the picker itself.
TEST_F(FightClubScreen, ADamagedPickOpensTheHealCheckOverTheLineupOnceThePickerHasGone) {
    Testing::SetFeatureGates({"gate_health_on"});
    // A plain probe screen stands in for the roster under its registered name. That is enough for
    // the stack, while the picker's own behaviour is played by the test below.
    ScreensTest::RegisterScreen<ScreensTest::Probe<9>>("frontEnd_roster_hub");
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->mWrestlerBladeScripts.empty());
    auto* tile = screen->mWrestlerBladeScripts[0].Get();
    // Half of the full value leaves a time until full health, which the next line makes sure of.
    // Without it the racer would simply be placed.
    racer->SetCurrentHPBase(racer->GetStat(0) / 2);
    ASSERT_GT(racer->GetTimeUntilFullHealth(), 0);
    tile->FightCardSelectWrestler({});
    Settle();
    // The stack with the picker on top is kept as the pattern for the end: the heal check has to
    // take the picker's place and everything below must be the same.
    const std::vector<std::string> withPicker = Stack();
    ASSERT_NE(manager->TopScreen(), screen) << "the roster picker is on top";

    // The picker's callback, then its own close, in the same frame as the picker does them.
    tile->OnRosterWrestlerSelect(racer);
    manager->QueuePop();
    Settle();
    // The heal check waits until the picker has left, so it is queued some frames after the pop.
    // The extra frames and the second settling give it time to arrive.
    Frames(3);
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, FightClubModalsScript::PREFAB_NAME);
    // Top first: the heal check where the picker was.
    std::vector<std::string> expected = withPicker;
    expected.front() = FightClubModalsScript::PREFAB_NAME;
    EXPECT_EQ(Stack(), expected) << "the picker gone, the heal check over the lineup";
    auto* modal = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->currentWrestler, racer);
    // The pick is remembered in the popup and nowhere else: neither the tile nor the lineup has
    // the racer until the check is answered.
    EXPECT_EQ(tile->Wrestler, nullptr) << "the racer waits for its heal";
    EXPECT_EQ(screen->mWrestlers[0], nullptr);
    Testing::SetFeatureGates({});
}

// A filled tile wears its racer's class colour on its frame, the class icon and its rarity's
// stars, and loads the portrait on demand once per texture; the injured cross-off shows only on
// an injured racer.
TEST_F(FightClubScreen, AFilledTileShowsItsClassColourStarsAndPortraitOncePerTexture) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Color_Green", "LinkCategory": "Color"}])");
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a7": "Big1"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G1", "d1": "Look_1"}])");
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "R1", "a0": "3", "e8": "G1", "cat": ["Color_Green"]}])");
    // Unloads the four tables and destroys the holder's object at the end of the test. The object
    // is made by the member's initialiser, so it is there as soon as restore is declared.
    struct Restore {
        ~Restore() {
            Engine::Object::Destroy(sprites);
            CharacterDataManager::Instance().Unload();
            SSGroupDataManager::Instance().Unload();
            SkinVisualDataManager::Instance().Unload();
            CharacterCategoryDataManager::Instance().Unload();
        }
        Engine::GameObject* sprites = Engine::GameObject::Create("Sprites");
    } restore;
    const Engine::Color green(0.1f, 0.8f, 0.2f);
    auto* holder = restore.sprites->AddComponent<SharedSpritesHolder>();
    // Black, red, blue, green, yellow, purple, loot.
    holder->GemColors = {Engine::Color(0, 0, 0), Engine::Color(1, 0, 0),       Engine::Color(0, 0, 1), green,
                         Engine::Color(1, 1, 0), Engine::Color(0.5f, 0, 0.5f), Engine::Color(1, 1, 1)};
    // Six icons, one for each class, named by position. The tile's sprite is compared with what
    // the holder returns for green, so the test does not depend on the order of the icons.
    holder->ClassIcons.resize(6);
    for (std::size_t k = 0; k < holder->ClassIcons.size(); ++k) {
        holder->ClassIcons[k] = Engine::Sprite::Create("Class" + std::to_string(k), {64, 64});
    }
    racer->Form = CharacterDataManager::Instance().GetData("R1", true);
    ASSERT_NE(racer->Form, nullptr);
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    // Declared before the tile is filled, so the portrait's load is held back and can be asked for
    // by path and image.
    BundlesUnloading waiting;

    auto* tile = FightCardCharacterTileScript::Create(root->transform(), {0, 0});
    tile->Populate(racer, false, 0, false, nullptr);
    ASSERT_TRUE(tile->colorFrame);
    EXPECT_EQ(tile->colorFrame->color(), green);
    ASSERT_TRUE(tile->classIcon && tile->classIcon->sprite());
    EXPECT_EQ(tile->classIcon->sprite(), holder->GetClassIcon(GemType::Green, false));
    EXPECT_TRUE(Shown(tile->rarityStarGroup.Get()));
    int stars = 0;
    // Only the active children are counted, as the group has places for more stars than this
    // racer's rarity needs.
    for (int i = 0; i < tile->rarityStarGroup->transform()->childCount(); ++i) {
        stars += tile->rarityStarGroup->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_GE(stars, 3) << "at least the rarity's stars";
    EXPECT_FALSE(Shown(tile->injuredCrossOff.Get())) << "a healthy racer";
    EXPECT_EQ(tile->portrait->color(), Engine::Color::white());
    const std::string portrait = racer->PortraitTextureAltCombinedODL();
    EXPECT_TRUE(resources->IsODLLoading(portrait, tile->portrait.Get()));
    EXPECT_EQ(tile->loadedPortraitTextureName, racer->PortraitTextureBig());
    ASSERT_FALSE(tile->loadedPortraitTextureName.empty());
    // The first load is taken out of the queue by hand. The tile remembers the name of the texture
    // it has asked for, so filling it again with the same racer must not start a second load.
    resources->RemoveOdlLoadingIcon(tile->portrait.Get());
    tile->Populate(racer, false, 0, false, nullptr);
    EXPECT_FALSE(resources->IsODLLoading(portrait, tile->portrait.Get())) << "the same texture loads once";
    Frames(5);
}

// Modify opens the racer's screen as coming from the campaign side and darkens the background.
TEST_F(FightClubScreen, ModifyOpensTheRacersScreenFromTheCampaignSideOverADarkenedBackground) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<10>>("frontEnd_roster_ss");
    auto* background = GlobalBGScreenFadeController::Build();
    ASSERT_NE(background, nullptr);
    // Destroys the background at the end, also after a failed ASSERT, so no later test finds this
    // one.
    struct Gone {
        GlobalBGScreenFadeController* bg;
        ~Gone() { Engine::Object::DestroyImmediate(bg->gameObject()); }
    } gone{background};
    FightClubController* screen = OpenWithRacerOfGroupG1();
    ASSERT_NE(screen, nullptr);
    auto* tile = screen->mWrestlerBladeScripts[0].Get();
    tile->OnClickManage();
    // Read before the screens are settled, while the darkening is still running; afterwards the
    // animation may be over.
    EXPECT_TRUE(background->IsAnimationActive()) << "the darken runs";
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "frontEnd_roster_ss");
    // The roster screen is told which racer to show and where the player came from. Both are read
    // from the parameters of the pushed screen, since the probe itself does nothing with them.
    const auto& info = manager->TopScreen()->InfoParam;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->TryGet<std::shared_ptr<CharacterItem>>("wrestler"), racer);
    EXPECT_EQ(info->TryGet<PanelFromEnum>(RosterSuperstarHubController::kPanelFromKey), PanelFromEnum::PVE);
}

// The lineup's slot tiles through the screen: what a tap opens, what a pick places.
class FightClubSlotTile : public FightClubScreen {
protected:
    // Gives null for a missing screen or slot, so a test can assert all its tiles in one line. The
    // pointer is good until the tiles are built again; after a placement that refreshes the lineup
    // it has to be fetched anew.
    FightCardCharacterTileScript* TileAt(FightClubController* screen, std::size_t slot) {
        return screen && slot < screen->mWrestlerBladeScripts.size()
                   ? screen->mWrestlerBladeScripts[slot].Get()
                   : nullptr;
    }
    // The labels of the open context menu in their order, or an empty list when there is no menu,
    // it has no new root, or that root is not visible. Inactive labels are skipped, so unused
    // entries do not count.
    std::vector<std::string> ContextEntries() {
        std::vector<std::string> entries;
        OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance();
        if (popups && popups->NewContext_Root && popups->NewContext_Root->gameObject()->activeInHierarchy()) {
            for (auto* label :
                 popups->NewContext_Root->gameObject()->GetComponentsInChildren<Engine::TextLabel>(false)) {
                entries.push_back(label->text());
            }
        }
        return entries;
    }
};

TEST_F(FightClubSlotTile, ATapOnAFilledTileOffersReplaceAndModifyAndOnAnEmptyOneOpensTheRosterPick) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<11>>("frontEnd_roster_hub");
    FightClubController* screen = OpenWithRacerOfGroupG1();
    ASSERT_NE(screen, nullptr);
    FightCardCharacterTileScript* filled = TileAt(screen, 0);
    FightCardCharacterTileScript* empty = TileAt(screen, 1);
    ASSERT_TRUE(filled && empty);
    ASSERT_TRUE(filled->isDefaultClickEnabled);
    // The filled tile answers with a small menu inside the same screen, so the lineup must still
    // be on top. The labels are compared in order, replace before modify.
    filled->OnClickButton();
    Frames(3);
    EXPECT_EQ(ContextEntries(), (std::vector<std::string>{OrvCore::OrvLocalization::Get("!!BUTTON_REPLACE"),
                                                          OrvCore::OrvLocalization::Get("!!BUTTON_MODIFY")}));
    EXPECT_EQ(manager->TopScreen(), screen) << "only the menu";

    // The empty tile goes straight to the pick. The roster is told who already stands in the
    // lineup, both as records and as ids, and which card it is for; the empty slot itself names no
    // current racer.
    empty->OnClickButton();
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, "frontEnd_roster_hub");
    const auto& info = manager->TopScreen()->InfoParam;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->TryGet<std::string>("Mode"), "WrestlerSelect");
    EXPECT_EQ(info->TryGet<std::vector<CharacterPtr>>("AssignedSS"), std::vector<CharacterPtr>{racer});
    EXPECT_EQ(info->TryGet<std::vector<std::string>>("currentList"), std::vector<std::string>{"R1"});
    EXPECT_EQ(info->TryGet<std::shared_ptr<FightCard>>("fightCard"), card);
    EXPECT_EQ(info->TryGet<std::string>("Current"), "") << "an empty slot has no current racer";
}

// A slot whose requirement no owned racer meets names the requirement in the card's notice;
// one with a requirement someone meets opens the pick filtered by it.
TEST_F(FightClubSlotTile, ASlotNobodyMeetsNamesItsRequirementElseThePickIsFilteredByIt) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<12>>("frontEnd_roster_hub");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G9", "a0": "!!R9_NAME"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "R9", "a0": "1", "e8": "G9"}])");
    // Declared after the tables are loaded and before the first ASSERT, so they are unloaded
    // whichever way the test ends.
    struct Unload {
        ~Unload() {
            CharacterDataManager::Instance().Unload();
            SSGroupDataManager::Instance().Unload();
        }
    } unload;
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    FightCardCharacterTileScript* tile = TileAt(screen, 0);
    ASSERT_NE(tile, nullptr);
    // The tile gets a pointer to this local requirement in place of its own, so it has to live as
    // long as the tile is used.
    FightCardSlotRequirement unmet;
    unmet.SuperStarID = "R9";
    tile->fightCardReqData = &unmet;
    ASSERT_FALSE(tile->CanSetWrestler(racer));
    // R9 exists in the tables, but nobody owned is that superstar and no poster is held. The tap
    // therefore ends at the notice, which gets the localised name and not the id.
    tile->FightCardSelectWrestler({});
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, FightClubModalsScript::PREFAB_NAME);
    const auto& notice = manager->TopScreen()->InfoParam;
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->TryGet<FightClubModalsScript::modalModes>(FightClubModalsScript::kModeKey),
              FightClubModalsScript::modalModes::lootConfirm);
    EXPECT_EQ(notice->TryGet<std::string>("reqString"), OrvCore::OrvLocalization::Get("!!R9_NAME"));
    manager->QueuePop();
    Settle();

    // The character row is changed and not the racer's id, and the requirement is met from then
    // on. The roster opens this time and is told whom to filter by.
    racer->Form = CharacterDataManager::Instance().GetData("R9", true); // now the racer is that superstar
    ASSERT_TRUE(tile->CanSetWrestler(racer));
    tile->FightCardSelectWrestler({});
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, "frontEnd_roster_hub");
    EXPECT_EQ(manager->TopScreen()->InfoParam->TryGet<std::string>("RequiredSS"), "R9");
    // The row belongs to a table that is unloaded at the end of this test, while the racer lives
    // on in the fixture. The pointer is cleared before that.
    racer->Form = nullptr;
}

// A pick for another slot moves the racer there and empties where it stood; the same racer on
// its own slot changes nothing unless forced.
TEST_F(FightClubSlotTile, APlacementMovesARacerFromAnotherSlotAndTheSameRacerOnlyWhenForced) {
    FightClubController* screen = OpenWithRacerOfGroupG1();
    ASSERT_NE(screen, nullptr);
    FightCardCharacterTileScript* first = TileAt(screen, 0);
    FightCardCharacterTileScript* third = TileAt(screen, 2);
    ASSERT_TRUE(first && third);
    // The racer stands in slot 0 and is placed into slot 2. Slot 0 has to be emptied by the same
    // call, as a racer may stand in one slot at a time. The last argument asks for the tiles to be
    // built again.
    EXPECT_TRUE(third->FightCardSetWrestler(racer, false, true));
    ASSERT_GE(screen->mWrestlers.size(), 3u);
    EXPECT_EQ(screen->mWrestlers[2], racer);
    EXPECT_EQ(screen->mWrestlers[0], nullptr) << "moved, not copied";
    EXPECT_EQ(TileAt(screen, 2)->Wrestler, racer) << "the forced refresh rebuilt the tiles";

    // The tile is fetched again each time, because the refresh above has replaced the tiles. The
    // second argument decides here: the same racer on the same slot is refused without it and
    // accepted with it.
    EXPECT_FALSE(TileAt(screen, 2)->FightCardSetWrestler(racer, false, false)) << "already there";
    EXPECT_TRUE(TileAt(screen, 2)->FightCardSetWrestler(racer, true, false));
    EXPECT_EQ(screen->mWrestlers[2], racer);
}

// A tile hears of its own character's new record, matched by the character's unique id, even
// with no lineup screen around it.
TEST_F(FightClubScreen, ATileRefillsItselfWithItsCharactersUpdatedRecord) {
    racer->UniqueId = "u-1";
    // The tile is made on its own below the root. No lineup passes the message on, so the tile has
    // to listen for the change by itself.
    auto* tile = FightCardCharacterTileScript::Create(root->transform(), {0, 0});
    tile->Populate(racer, false, 2, false, nullptr);
    auto other = CharacterItem::Create();
    other->ID = "R2";
    other->UniqueId = "u-2";
    player->SaveData.ResourceData.Characters.push_back(other);
    // The other character's record carries a different unique id. The tile hears this message too
    // and has to ignore it.
    player->SaveData.ResourceData.CharacterChanged(other.get());
    EXPECT_EQ(tile->Wrestler, racer) << "another character's update";

    auto updated = CharacterItem::Create();
    updated->ID = "R1";
    updated->UniqueId = "u-1";
    updated->Talent = 777;
    // The list gets the new record first and the message follows. The tile then shows the new
    // talent and still knows that it is slot 2, so the refill keeps the rest of its setting.
    player->SaveData.ResourceData.Characters[0] = updated;
    player->SaveData.ResourceData.CharacterChanged(updated.get());
    EXPECT_EQ(tile->Wrestler, updated);
    EXPECT_EQ(tile->Slot, 2);
    EXPECT_EQ(tile->val_Power->text(), "777");
}

// A filled lineup tile shows its racer's health bar while the racer is hurt, frame by frame, and
// the boost badge while a boost aimed at the racer's group is in force; an empty tile shows none.
TEST_F(FightClubSlotTile, AFilledTileShowsTheHealthOfAHurtRacerAndABadgeForABoostAimedAtIt) {
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "R1", "a0": "3", "e8": "G1", "b0": "100", "b1": "100"}])");
    // The boost is automatic and aimed at group G1, which is the racer's group. That puts the
    // badge on his tile and on no empty one.
    TableRows::Reload(BoostDataManager::Instance(),
                      R"([{"ID": "Solo", "Type": "Automatic", "WrestlerGroupID": "G1"}])");
    struct Restore {
        ~Restore() {
            BoostDataManager::Instance().Unload();
            CharacterDataManager::Instance().Unload();
        }
    } restore;
    racer->Form = CharacterDataManager::Instance().GetData("R1", true);
    ASSERT_NE(racer->Form, nullptr);
    // Half health is set before the lineup is opened, so the first fill of the tile already meets
    // a hurt racer.
    racer->SetCurrentHPBase(racer->GetStat(0) / 2);
    ASSERT_GT(racer->GetTimeUntilFullHealth(), 0);
    FightClubController* screen = OpenWithRacerOfGroupG1();
    ASSERT_NE(screen, nullptr);
    FightCardCharacterTileScript* filled = TileAt(screen, 0);
    FightCardCharacterTileScript* empty = TileAt(screen, 1);
    ASSERT_TRUE(filled && empty);
    ASSERT_NE(filled->healthGroup, nullptr);
    // The health display follows the racer frame by frame, so it needs some frames to pass before
    // it can be read.
    Frames(2);
    EXPECT_TRUE(filled->healthGroup->RootShown()) << "half health";
    EXPECT_TRUE(Shown(filled->healthBarHolder.Get()));
    EXPECT_TRUE(Shown(filled->boostBadge.Get()));
    EXPECT_FALSE(Shown(empty->boostBadge.Get()));

    racer->SetCurrentHPBase(racer->GetStat(0));
    // An empty table ends the boost. Health needs no call to be noticed, but the badge is decided
    // when the tile is filled, hence PopulateBlades and the new pointer after it.
    TableRows::Reload(BoostDataManager::Instance(), "[]");
    screen->PopulateBlades();
    filled = TileAt(screen, 0);
    ASSERT_NE(filled, nullptr);
    Frames(2);
    EXPECT_FALSE(filled->healthGroup->RootShown()) << "full health";
    EXPECT_FALSE(Shown(filled->healthBarHolder.Get()));
    EXPECT_FALSE(Shown(filled->boostBadge.Get())) << "no boost in force";
}

// An empty tile's requirement: a class, a rarity, a superstar group's portrait or picture, an
// era's icon in the next free place; a character row shows only the label. A reset clears it all.
TEST_F(FightClubScreen, AnEmptyTileShowsEachKindOfRequirement) {
    // Most cases are rows of this table and differ in the beginning of their id. Era_Blank has no
    // picture, G1 is also the id of a superstar group, and Stable_W has a picture that the sprite
    // holder knows by the last part of its path.
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Class_Green", "LogoTexture": "UI/Icons/ClassGreen"},
                          {"ID": "Class_Yellow", "LogoTexture": "UI/Icons/ClassYellow"},
                          {"ID": "Rarity_4", "LogoTexture": "UI/Icons/Stars"},
                          {"ID": "Era_Blank", "LogoTexture": ""},
                          {"ID": "Era_Old", "LogoTexture": "UI/Eras/Old"},
                          {"ID": "G1", "LogoTexture": "UI/Wrestlers/Stable_G1"},
                          {"ID": "Stable_W", "LogoTexture": "UI/Wrestlers/Portrait_W"}])");
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a7": "Big1"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G1", "d1": "Look_1"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "R1", "a0": "3", "e8": "G1"}])");
    struct Restore {
        ~Restore() {
            Engine::Object::Destroy(sprites);
            CharacterDataManager::Instance().Unload();
            SSGroupDataManager::Instance().Unload();
            SkinVisualDataManager::Instance().Unload();
            CharacterCategoryDataManager::Instance().Unload();
        }
        Engine::GameObject* sprites = Engine::GameObject::Create("Sprites");
    } restore;
    auto* holder = restore.sprites->AddComponent<SharedSpritesHolder>();
    // The six class icons are named Class0 to Class5, so the name of the sprite tells which one
    // was taken: number 2 for green and 5 for yellow.
    for (int k = 0; k < 6; ++k) {
        holder->ClassIcons.push_back(Engine::Sprite::Create("Class" + std::to_string(k), {64, 64}));
    }
    holder->WrestlerPortraits.push_back(Engine::Sprite::Create("Portrait_W", {64, 64}));
    // Holds back the loads started by the tile, so the group's portrait can be asked for by its
    // path further down.
    BundlesUnloading waiting;
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);

    auto* tile = FightCardCharacterTileScript::Create(root->transform(), {0, 0});
    tile->Populate(nullptr, false, 0, false, nullptr);
    ASSERT_EQ(tile->requirementIcons.size(), 3u);
    const auto iconsShown = [tile] {
        std::vector<bool> shown;
        for (const auto& icon : tile->requirementIcons) {
            shown.push_back(Shown(icon.Get()));
        }
        return shown;
    };
    // A star counts as filled by its colour, since the ones beyond the rarity may also be visible,
    // in another colour. Rarity_4 has to give four.
    const auto starsFilled = [tile, holder] {
        int stars = 0;
        for (auto* star : tile->rarityStarGroup->GetComponentsInChildren<Engine::Image>(false)) {
            stars += star->color() == holder->RarityStarFillColor ? 1 : 0;
        }
        return stars;
    };
    // The number of icons set counts the places taken by eras; a class or stable picture uses the
    // first icon and leaves the count at 0. R1 is a character row and gets the label without a
    // picture, and an id found in no table does not even get that.
    const struct {
        const char* id;
        std::vector<bool> icons;
        const char* firstSprite; // the first icon's picture, or null
        int set;                 // requirementIconsSet afterwards
        bool label;
        bool stars;
    } cases[] = {
        {"Class_Green", {true, false, false}, "Class2", 0, true, false},
        {"Class_Yellow", {true, false, false}, "Class5", 0, true, false},
        {"Rarity_4", {false, false, false}, nullptr, 0, true, true},
        {"Stable_W", {true, false, false}, "Portrait_W", 0, true, false},
        {"Era_Blank", {true, false, false}, nullptr, 1, true, false},
        {"R1", {false, false, false}, nullptr, 0, true, false},
        {"Nobody", {false, false, false}, nullptr, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Engine::LogCapture log;
        // Each case starts from an empty requirement. The label is hidden by hand as well, so that
        // a shown one afterwards is the work of the case itself.
        tile->ShowRequiredInfo({}, true);
        UIUtils::SetShown(tile->requiredLabel, false);
        tile->ShowRequiredInfo(c.id, true);
        EXPECT_EQ(iconsShown(), c.icons);
        if (c.firstSprite) {
            ASSERT_TRUE(tile->requirementIcons[0]->sprite());
            EXPECT_EQ(tile->requirementIcons[0]->sprite()->name, c.firstSprite);
        } else if (c.icons[0]) {
            EXPECT_FALSE(tile->requirementIcons[0]->enabled()) << "no picture: not drawn as a white square";
        }
        EXPECT_EQ(tile->requirementIconsSet, c.set);
        EXPECT_EQ(Shown(tile->requiredLabel.Get()), c.label);
        EXPECT_EQ(Shown(tile->rarityStarGroup.Get()), c.stars);
        if (c.stars) {
            EXPECT_EQ(starsFilled(), 4);
        }
        // A missing picture is written to the log, and the case with Era_Blank is the only one
        // that may do so. The capture is made anew in each round, so earlier messages do not
        // count.
        EXPECT_EQ(log.Contains("stable.LogoTexture is empty for slot requirement Era_Blank"),
                  std::string(c.id) == "Era_Blank");
    }

    // Era icons take the places in turn, and stop when the row is full.
    tile->ShowRequiredInfo("Era_Old", true);
    // The first call passes true and starts again from an empty row; the others pass false and
    // take the next place. The fourth era finds all three taken and changes nothing, so the count
    // stays at 3.
    tile->ShowRequiredInfo("Era_Blank", false);
    tile->ShowRequiredInfo("Era_Old", false);
    tile->ShowRequiredInfo("Era_Old", false);
    EXPECT_EQ(iconsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(tile->requirementIconsSet, 3);

    // A superstar group's requirement shows the group's portrait, greyed, over the empty slot.
    tile->ShowRequiredInfo("G1", true);
    // The three era icons from before are cleared by this call, and their count goes back to 0. G1
    // also has a category row with a picture, but the group's own portrait is what is shown.
    EXPECT_EQ(iconsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(tile->requirementIconsSet, 0);
    EXPECT_TRUE(Shown(tile->portrait.Get()));
    EXPECT_EQ(tile->portrait->color(), Engine::Color::gray());
    const SSGroupData* group = SSGroupDataManager::Instance().GetData("G1", true);
    ASSERT_TRUE(group && !group->PortraitTextureBig().empty());
    EXPECT_TRUE(resources->IsODLLoading(group->PortraitTextureBig(), tile->portrait.Get()));
    EXPECT_TRUE(Shown(tile->requiredLabel.Get()));
    resources->RemoveOdlLoadingIcon(tile->portrait.Get());
}

// Without a character, a campaign team slot shows what the player's quest asks of that slot; the
// other slot modes and a slot past the quest's list show nothing.
TEST_F(FightClubScreen, AnEmptyPrepSlotShowsItsQuestsRequirementAndTheOtherModesNone) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Class_Green", "LogoTexture": "UI/Icons/ClassGreen"}])");
    struct Restore {
        ~Restore() {
            Engine::Object::Destroy(sprites);
            CharacterCategoryDataManager::Instance().Unload();
        }
        Engine::GameObject* sprites = Engine::GameObject::Create("Sprites");
    } restore;
    auto* holder = restore.sprites->AddComponent<SharedSpritesHolder>();
    for (int k = 0; k < 6; ++k) {
        holder->ClassIcons.push_back(Engine::Sprite::Create("Class" + std::to_string(k), {64, 64}));
    }
    QuestData* quest = QuestDataManager::Instance().GetData("Q1", true);
    ASSERT_NE(quest, nullptr);
    // The list goes by slot: nothing for slot 0, green for slot 1, and no entry for slot 2. An
    // empty entry and a slot past the end both have to give an empty tile.
    quest->SetQuestRequirements({std::nullopt, std::string("Class_Green")});
    // The tile takes the requirement from the player's active quest, so the quest has to be set
    // there and is taken away again at the end.
    player->StateData.SetActiveQuest(quest, nullptr);
    using Mode = FightCardCharacterTileScript::WrestlerSlotMode;
    const struct {
        Mode mode;
        int slot;
        bool opponent;
        bool icon;
    } cases[] = {
        {Mode::PrepScreen, 1, false, true},   {Mode::PrepScreen, 0, false, false},
        {Mode::PrepScreen, 2, false, false},  {Mode::DefensiveSS, 1, false, false},
        {Mode::OffensiveSS, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " slot " << c.slot);
        auto* tile = FightCardCharacterTileScript::Create(root->transform(), {0, 0});
        tile->SlotMode = c.mode;
        tile->ShowRequiredInfo("Class_Green", true); // left from an earlier fill
        // Badge and requirement are switched on before the fill, as if the tile had been used
        // before. Where no icon is expected this shows that the fill clears it, and not that it
        // was never there.
        UIUtils::SetShown(tile->boostBadge, true);
        tile->Populate(nullptr, c.opponent, c.slot, false, nullptr);
        EXPECT_EQ(Shown(tile->requirementIcons[0].Get()), c.icon);
        if (c.icon) {
            EXPECT_EQ(tile->requirementIcons[0]->sprite()->name, "Class2");
        }
        EXPECT_FALSE(Shown(tile->boostBadge.Get()));
        EXPECT_FALSE(Shown(tile->portrait.Get()));
        Engine::Object::Destroy(tile->gameObject());
    }
    // Both the active quest and the quest's requirements are shared beyond this test, so they are
    // emptied again.
    player->StateData.SetActiveQuest(nullptr, nullptr);
    quest->SetQuestRequirements({});
}

// The hub's lineup tiles: a placed racer's on-demand portrait on its class colour, with the badge
// while a boost aimed at it is in force; an empty place is grey and shows no portrait.
TEST_F(FightClubScreen, TheHubsLineupTilesShowThePortraitOnTheClassColourAndTheBoostBadge) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Color_Green", "LinkCategory": "Color"}])");
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "R1", "a0": "3", "e8": "G1", "cat": ["Color_Green"]}])");
    TableRows::Reload(BoostDataManager::Instance(),
                      R"([{"ID": "Solo", "Type": "Automatic", "WrestlerGroupID": "G1"}])");
    struct Restore {
        ~Restore() {
            Engine::Object::Destroy(sprites);
            BoostDataManager::Instance().Unload();
            CharacterDataManager::Instance().Unload();
            CharacterCategoryDataManager::Instance().Unload();
        }
        Engine::GameObject* sprites = Engine::GameObject::Create("Sprites");
    } restore;
    const Engine::Color green(0.1f, 0.8f, 0.2f);
    auto* holder = restore.sprites->AddComponent<SharedSpritesHolder>();
    holder->GemColors = {Engine::Color(0, 0, 0), Engine::Color(1, 0, 0),       Engine::Color(0, 0, 1), green,
                         Engine::Color(1, 1, 0), Engine::Color(0.5f, 0, 0.5f), Engine::Color(1, 1, 1)};
    racer->Form = CharacterDataManager::Instance().GetData("R1", true);
    ASSERT_NE(racer->Form, nullptr);
    BundlesUnloading waiting;
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    // The racer is placed through the lineup screen, which is then closed. The hub opened
    // afterwards has to show that placement.
    ASSERT_NE(OpenWithRacerOfGroupG1(), nullptr);
    manager->QueuePopToClearStack();
    Settle();

    const auto hubTiles = [this] {
        std::vector<FightCardCharcaterTile*> tiles;
        if (auto* hub = manager->GetScreen<FightCardHubScreen>(); hub && hub->characterGrid) {
            // Passing true includes inactive tiles, so the order and number of places are seen
            // whether or not each one is shown. Without a hub the list is empty and the next
            // ASSERT stops the test.
            tiles = hub->characterGrid->gameObject()->GetComponentsInChildren<FightCardCharcaterTile>(true);
        }
        return tiles;
    };
    FightCardHubScreen::RegisterTemplate();
    FightCardHubScreen::RaiseFightCardHub(card);
    Settle();
    auto tiles = hubTiles();
    ASSERT_GE(tiles.size(), 2u);
    FightCardCharcaterTile* placed = tiles[0];
    FightCardCharcaterTile* free = tiles[1];
    ASSERT_TRUE(placed->portraitImage && placed->tint && free->tint);
    EXPECT_TRUE(Shown(placed->portrait.Get()));
    // The load is asked for by path and image together, so a portrait on its way to another tile
    // would not be accepted. It is held back by the unloading flag set above.
    EXPECT_TRUE(resources->IsODLLoading(racer->PortraitTextureODL(), placed->portraitImage.Get()));
    EXPECT_EQ(placed->tint->color(), green);
    EXPECT_TRUE(Shown(placed->boostBadge.Get()));
    EXPECT_FALSE(Shown(free->portrait.Get()));
    EXPECT_EQ(free->tint->color(), Engine::Color::gray());
    EXPECT_FALSE(Shown(free->boostBadge.Get()));
    resources->RemoveOdlLoadingIcon(placed->portraitImage.Get());

    // The badge follows the boosts at the time of the fill, so the placed tile is filled again
    // with the same racer after the table has been emptied.
    TableRows::Reload(BoostDataManager::Instance(), "[]");
    placed->Populate(racer);
    EXPECT_FALSE(Shown(placed->boostBadge.Get())) << "no boost in force";
    resources->RemoveOdlLoadingIcon(placed->portraitImage.Get());
}

} // namespace

namespace {

// Records each loose texture asked for and the image it goes to.
class TextureRecorder : public UIAssets {
public:
    // The image is kept beside the path, because the same icon is asked for by several images and
    // each of them is checked. Nothing is loaded and the callback is not called.
    std::vector<std::pair<std::string, const Engine::Image*>> loads;
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loads.emplace_back(path, image);
    }
    bool Loaded(const std::string& path, const Engine::Image* image) const {
        return std::find(loads.begin(), loads.end(), std::make_pair(path, image)) != loads.end();
    }
};

struct InstalledAssets {
    // Taken by the initialiser, before the constructor's body installs the new assets, so it
    // really is the object used before.
    UIAssets* previous = &UIAssets::Current();
    explicit InstalledAssets(UIAssets* assets) { UIAssets::Install(assets); }
    // Puts the former assets back and drops the icon hook that the test has set. As the recorder
    // is declared before this object, it still exists when this runs.
    ~InstalledAssets() {
        UIAssets::Install(previous);
        UIButtonArt::CurrencyIconTexture = nullptr;
    }
};

// The banner, the ticket's icon beside the count and on the paid join button with its cost
// against what the player owns, and the free join button's one free play.
TEST_F(FightClubScreen, TheBannerAndTheTiersTicketShowOnTheCountAndTheJoinButtons) {
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
                          {"CurrencyID": "FightCardGenericTicket", "CurrencyCategory": "NormalCurrency"}])");
    TextureRecorder textures;
    InstalledAssets installed(&textures);
    // Makes a path out of the currency's id, so the checks can name the picture they expect
    // without a real texture.
    UIButtonArt::CurrencyIconTexture = [](const CurrencyData& row) { return "Icon_" + row.ID(); };
    // The first tier costs one ticket. With none owned the price is in the colour #fc5659, with
    // three in #1cc746; the number is 1 in both, as the cost is shown and not the stock.
    const struct {
        int owned;
        const char* price;
    } cases[] = {{0, "<nobr><#fc5659>1"}, {3, "<nobr><#1cc746>1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned);
        // The list is emptied in each round, so a load from the first opening cannot satisfy the
        // checks on the second.
        textures.loads.clear();
        player->SaveData.ResourceData.SetCurrencyInventory({{"FightCardGenericTicket", c.owned}});
        FightClubController* screen = Open();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->joinButtonArt && screen->freeJoinButtonArt);
        EXPECT_TRUE(textures.Loaded("Icon_FightCardGenericTicket", screen->ticketIcon.Get()));
        EXPECT_TRUE(
            textures.Loaded("Icon_FightCardGenericTicket", screen->joinButtonArt->img_PurchaseIcon.Get()));
        EXPECT_EQ(screen->joinButtonArt->val_PurchaseCost->text(), c.price);
        EXPECT_EQ(screen->freeJoinButtonArt->val_PurchaseCost->text(), "<nobr>x1 !!FC_FREEPLAYS");
        EXPECT_TRUE(textures.Loaded(FightClubController::kBannerTexture, screen->bannerImage.Get()));
        manager->QueuePop();
        Settle();
    }
}

// A card opened with all its matches won shows its results, and the front end's dark cover goes.
TEST_F(FightClubScreen, ACardThroughItsMatchesQueuesItsResultsAndTakesTheDarkPanelDown) {
    auto* wait = KQWaitIndicator::Build(root->transform());
    Join();
    auto& progress = player->SaveData.PVEProgressionData;
    // Three stars on each quest put the next match past the end of the league's one quest. That is
    // the state in which an opening goes on to the results.
    for (const QuestData* quest : card->League->Quests) {
        QFPVEProgressionData::UpdateQuestStarCount(
            *progress.GetQuestDictInStatusList(FightCard::difficulty, quest, true), 3);
    }
    ASSERT_EQ(card->GetNextUnlockedQuestIndex(), 1);
    // The dark cover is put up before the opening, as the front end would leave it. It has to be
    // gone right after the opening, while the results may still be on their way.
    wait->ShowDarkPanelWithoutInputlock();
    ASSERT_TRUE(wait->ShownDarkPanel());
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(wait->ShownDarkPanel());
    world.StepUntil([this] { return manager->GetScreen<FightClubResultsScript>() != nullptr; }, 400);
    EXPECT_NE(manager->GetScreen<FightClubResultsScript>(), nullptr);

    // An opening without results leaves the cover alone.
    manager->QueuePopToClearStack();
    Settle();
    // Clearing the quest's entry takes its stars away, so the league is back at its first match.
    // The card is joined as before but has no results to show.
    progress.GetQuestDictInStatusList(FightCard::difficulty, card->League->Quests.front(), true)->clear();
    ASSERT_EQ(card->GetNextUnlockedQuestIndex(), 0);
    wait->ShowDarkPanelWithoutInputlock();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(wait->ShownDarkPanel());
}

// The talent bar is drawn back while the screen opens and revealed once it is shown, with the
// buckets counted again then.
TEST_F(FightClubScreen, TheTalentBarIsResetOnOpeningAndRevealedOnceShown) {
    // The history is shared by all tweens and still holds what played earlier, so it is emptied
    // before the opening.
    UITweenController::PlayHistory().clear();
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> sliders;
    for (const std::string& name : UITweenController::PlayHistory()) {
        // Many tweens play while a screen opens. Only those with Slider in their name matter here,
        // and their order is the point: reset first, reveal second.
        if (name.find("Slider") != std::string::npos) {
            sliders.push_back(name);
        }
    }
    EXPECT_EQ(sliders, (std::vector<std::string>{"ResetSliderTween", "RevealSliderTween"}));
    // The reveal fades the bar in, so it gets some steps to finish before its alpha is read.
    world.Step(40);
    auto* group = screen->talentBar->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // The reveal's count takes in what changed since the opening's.
    screen->mBucketData.buckets[0].totalTalent = 0;
    screen->PlaceInLineup(0, racer);
    screen->PopulateBlades();
    // The counted talent was set to 0 and a racer placed without a count. The total of 400 can
    // therefore only come from the count that PostTween makes, which also plays the reveal a
    // second time.
    screen->PostTween();
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 400);
    EXPECT_EQ(screen->revealSliderTween->timesPlayed, 2);
}

// A card's opening sets its cloud background at once (a first push has no focus), and a joined
// card shows the talent it joined with until a focus shows the sum of its tiles, whether or not
// that focus recounts the buckets.
TEST_F(FightClubScreen, ACardOpensOnCloudsAndAFocusShowsTheSumOfItsTiles) {
    auto* background = GlobalBGScreenFadeController::Build();
    ASSERT_NE(background, nullptr);
    struct Gone {
        GlobalBGScreenFadeController* bg;
        ~Gone() { Engine::Object::DestroyImmediate(bg->gameObject()); }
    } gone{background};
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(background->lastKnownPath, "UI/Backgrounds/BG_Clouds");
    // The racer is placed and the screen closed without a count. The tiles of the next openings
    // hold his 400, which is kept apart from the 900 the card is said to have joined with.
    screen->PlaceInLineup(0, racer); // 400 on the tiles
    manager->QueuePop();
    Settle();

    Join();
    cards.SetLeagueTotalTalent("FCL", 900);
    for (const bool prevented : {false, true}) {
        // The background is emptied in each round, so the clouds seen after the opening were set
        // by that opening.
        background->SetODLBackground("");
        screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(background->lastKnownPath, "UI/Backgrounds/BG_Clouds");
        EXPECT_EQ(screen->val_TotalTalent->text(), "900") << "the joined talent at opening";
        // Set directly so that both kinds of focus go through the same steps. The sum on the text
        // must be right in either case, and the flag has to be used up by the one focus.
        screen->isPreventUpdateBuckets = prevented;
        screen->OnFocus();
        EXPECT_EQ(screen->val_TotalTalent->text(), "400") << "prevented " << prevented;
        EXPECT_FALSE(screen->isPreventUpdateBuckets);
        manager->QueuePop();
        Settle();
    }
}

// Continue hides the screen under the race and asks for the rewards again; the focus back shows
// it, redraws the rewards once and puts back the tween setting it opened with.
TEST_F(FightClubScreen, AFocusAfterContinueRedrawsTheRewardsAndStopsHiding) {
    // The hooks are installed first, so that the copy below is the real one and no later
    // installation replaces the counter.
    FightCardFeatureHooks::EnsureInstalled();
    const auto pushPlayHub = FightCardFeatureHooks::pushPlayHub;
    int hubs = 0;
    FightCardFeatureHooks::pushPlayHub = [&hubs](MatchMode, const std::shared_ptr<FightCard>&) { ++hubs; };
    struct Restore {
        decltype(FightCardFeatureHooks::pushPlayHub) hook;
        ~Restore() { FightCardFeatureHooks::pushPlayHub = hook; }
    } restore{pushPlayHub};
    Join();
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    const std::string won = screen->val_MatchesWon->text();
    ASSERT_FALSE(won.empty());
    // A false text is written over the count of matches won. It can only disappear if the rewards
    // are drawn again, which a plain focus does not do.
    screen->val_MatchesWon->SetText("stale");
    screen->OnFocus();
    EXPECT_EQ(screen->val_MatchesWon->text(), "stale") << "no continue, no redraw";

    screen->OnClickContinue();
    EXPECT_EQ(hubs, 1);
    EXPECT_TRUE(screen->hideOnFocusLost);
    // Changed by hand, as if the continue had left it so. The next focus has to bring back the
    // value that the screen opened with, which is true.
    screen->TweenAutomatically = false;
    screen->OnFocus();
    EXPECT_EQ(screen->val_MatchesWon->text(), won);
    EXPECT_FALSE(screen->hideOnFocusLost);
    EXPECT_TRUE(screen->TweenAutomatically);
    // The trick is repeated after the focus that redrew the rewards. The text stays, so the
    // request made by continue holds for a single focus.
    screen->val_MatchesWon->SetText("stale");
    screen->OnFocus();
    EXPECT_EQ(screen->val_MatchesWon->text(), "stale") << "the redraw is spent";
}

// A leave for home that the player confirmed: over the roster's screens the bottom menu goes
// home at once; otherwise the lineup goes home once it has its focus back.
TEST_F(FightClubScreen, AConfirmedLeaveForHomeGoesByTheBottomMenuOverTheRosterElseOnTheNextFocus) {
    auto* bottom =
        Engine::GameObject::Create("BottomMenu", root->transform())->AddComponent<BottomMenuController>();
    ScreensTest::RegisterScreen<ScreensTest::Probe<7>>(RosterSkinSelectController::kShortName);
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The roster's skin screen is put on top of the lineup, which makes this the first of the two
    // ways home. The second part of the test does the same without it.
    manager->QueuePush(RosterSkinSelectController::kShortName);
    Settle();
    screen->navAway = true;
    screen->changesMade = true;
    // The screen has unsaved changes and asks before leaving. The answer has to clear them and
    // mark the leave as confirmed, or the menu change would ask a second time.
    screen->OnClickLeave(true);
    Settle();
    auto* modal = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(modal, nullptr);
    journey.clear();
    modal->OnClickLeave();
    EXPECT_TRUE(screen->isLeaveAlreadyConfirmed);
    EXPECT_FALSE(screen->mCloseOnFocus) << "the bottom menu takes it home";
    EXPECT_FALSE(screen->changesMade);
    world.StepUntil([bottom] { return !bottom->IsMenuChanging(); });
    Settle();
    EXPECT_EQ(JourneyWith("menu "), (std::vector<std::string>{"menu Main"}));
    EXPECT_FALSE(InputLock::IsLocked());

    manager->QueuePopToClearStack();
    Settle();
    screen = Open();
    ASSERT_NE(screen, nullptr);
    // The confirmation given in the first part must not be carried over, otherwise this leave
    // would go through without asking.
    EXPECT_FALSE(screen->isLeaveAlreadyConfirmed);
    screen->navAway = true;
    screen->OnClickLeave(true);
    Settle();
    modal = manager->GetScreen<FightClubModalsScript>();
    ASSERT_NE(modal, nullptr);
    journey.clear();
    modal->OnClickLeave();
    // The popup is still on top when the answer is given, so the lineup cannot close yet. It notes
    // the wish, is still there right after the click, and goes when the popup has left and the
    // focus comes back.
    EXPECT_TRUE(screen->mCloseOnFocus) << "home waits for the lineup's focus";
    EXPECT_NE(manager->GetScreen<FightClubController>(), nullptr);
    Settle();
    world.Step(10);
    Settle();
    EXPECT_EQ(manager->GetScreen<FightClubController>(), nullptr) << "gone on its focus";
    EXPECT_FALSE(InputLock::IsLocked());
}

// The join's answer plays the screen's outro first and goes on to the race only after it.
TEST_F(FightClubScreen, TheJoinsAnswerPlaysTheOutroThenRestoresTheTweensAndContinues) {
    FightCardFeatureHooks::EnsureInstalled();
    const auto pushPlayHub = FightCardFeatureHooks::pushPlayHub;
    int hubs = 0;
    FightCardFeatureHooks::pushPlayHub = [&hubs](MatchMode, const std::shared_ptr<FightCard>&) { ++hubs; };
    struct Restore {
        decltype(FightCardFeatureHooks::pushPlayHub) hook;
        ~Restore() { FightCardFeatureHooks::pushPlayHub = hook; }
    } restore{pushPlayHub};
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // An outro of half a second is built and given to the screen, so that there is a time between
    // the answer and the race which can be looked into.
    UITweenController* outro =
        ScreenLayout::Fade(screen->cardGroup.Get(), screen->transform(), "Outro", false, 0.5f, false);
    screen->OutroTween.Reset(outro);
    // Leaves the screen with its tweens held back, as after an overlay. The join has to undo both
    // the held tweens and the overlay flag.
    screen->SetOverlayPop();
    ASSERT_TRUE(screen->PreventTweens);
    Join();
    screen->OnJoinCallback();
    EXPECT_TRUE(Shown(screen->quitButton.Get())) << "joined at once";
    EXPECT_EQ(outro->timesPlayed, 1);
    // Ten steps are less than the outro's half second, so the play hub must not be asked for yet.
    // The 40 further steps take the outro past its end, and the hub is then opened once.
    world.Step(10);
    EXPECT_EQ(hubs, 0) << "the outro still plays";
    world.Step(40);
    EXPECT_EQ(hubs, 1);
    EXPECT_FALSE(screen->PreventTweens);
    EXPECT_FALSE(screen->flagFromOverlay);
}

// A joined card's end waits while a screen change is still queued, not only while one runs.
TEST_F(FightClubScreen, AJoinedCardsEndWaitsForQueuedScreenChanges) {
    Join();
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ScreensTest::RegisterScreen<ScreensTest::Probe<8>>("Queued");
    // With the manager switched off the pushed screen stays in the queue and nothing is being
    // changed. The two asserts below make sure of that state, which a check for a running change
    // alone would miss.
    manager->SetEnabled(false); // the queue stays as it is, with nothing running
    manager->QueuePush("Queued");
    ASSERT_FALSE(manager->isScreenBusy());
    ASSERT_TRUE(manager->HasUnprocesssedScreens());
    tables.SetNow(At(2026, 1, 11, 23));
    // The card's end is noticed during these steps and locks the input, but the ending itself is
    // held up by the queued screen. It must not be reported until the manager works again.
    world.Step(150);
    EXPECT_TRUE(JourneyWith("fightclub ended").empty());
    EXPECT_TRUE(InputLock::IsLocked()) << "the end holds the input while it waits";
    manager->SetEnabled(true);
    world.StepUntil([this] { return manager->GetScreen<FightClubResultsScript>() != nullptr; }, 400);
    EXPECT_EQ(JourneyWith("fightclub ended"), (std::vector<std::string>{"fightclub ended FCL"}));
    EXPECT_FALSE(InputLock::IsLocked());
}

// The card's accent colour reaches the accent images as well as the texts.
TEST_F(FightClubScreen, TheCardsAccentColoursItsAccentImagesAndTexts) {
    card->Data->SecondaryColor_1 = Engine::Color(0.2f, 0.4f, 0.1f, 1.0f);
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The expected colour is worked out by the screen's own function from the row's colour, so the
    // test fixes who gets the accent and not how it is brightened.
    const Engine::Color accent = FightClubController::GetFightCardAccentColor(card->Data->SecondaryColor_1);
    ASSERT_FALSE(screen->accentImages.empty());
    for (const auto& image : screen->accentImages) {
        EXPECT_EQ(image->color(), accent) << image->gameObject()->name;
    }
    for (const auto& text : screen->accentTexts) {
        EXPECT_EQ(text->color(), accent);
    }
}

// The screen's end asks the memory manager for the assets nothing uses any more.
TEST_F(FightClubScreen, DestroyingTheScreenUnloadsUnusedAssets) {
    // The request goes to this manager, which writes the journey line, so one has to exist before
    // the screen is destroyed.
    Engine::GameObject::Create("Memory", root->transform())->AddComponent<OrvCore::OrvMemoryManager>();
    FightClubController* screen = Open();
    ASSERT_NE(screen, nullptr);
    journey.clear();
    // Destroyed directly and not popped, so the request has to come from the screen's own end and
    // not from the way the screens are closed.
    Engine::Object::DestroyImmediate(screen->gameObject());
    world.Step(5);
    EXPECT_EQ(JourneyWith("memory unload"), (std::vector<std::string>{"memory unload FightClubController"}));
}

} // namespace
