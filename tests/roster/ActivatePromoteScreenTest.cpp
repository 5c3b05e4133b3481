// The activate and promote screen: Show routes Promote to the promote popup and queues this screen
// for the other modes; the screen fills its stars, costs and poster or shards by mode, checks the
// costs in list order (a poster's recruit passes the shards over), sends the mode's request, and a
// granted change pauses the notices, logs the activation, opens the hub and presents the change,
// whose finish (or, with nothing to present, the flow itself) lifts the pause.
#include <gtest/gtest.h>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/ui/Graphic.h"
#include "loot/reveal/GachaResultController.h"
#include "ui/widgets/SharedSpritesHolder.h"

#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/ui/Graphic.h"
#include "factions/feud/FactionFeudManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "roster/promote/ActivatePromoteController.h"
#include "roster/promote/CurrencyShortfall.h"
#include "roster/promote/PromotePopup.h"
#include "roster/promote/StorePurchaseObserver.h"
#include "roster/superstar/EvoSequenceController.h"
#include "social/GameNoticeManager.h"
#include "store/FindItemController.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/modules/TutorialModuleData.h"
#include "ui/popups/SimplePopupController.h"

namespace RosterTest {
namespace {

using Screen = ActivatePromoteController;
using Mode = ActivatePromoteController::Mode;

// The tests here drive real screens through the screen manager, while the three server requests
// are replaced by recorders. A click on the screen ends in a line in sent and a held callback in
// replies; nothing is granted until the test calls that callback with true or false. Before a
// granting call, a test itself changes the player's racers and, where there is something to
// present, queues the presentation, since no reply handler runs to do it.
class ActivatePromoteScreen : public SuperstarHubFixture {
protected:
    // Character_1 and Character_1b are two rarities of one group sharing Shard_1, so the first
    // promotes into the second for 10 shards (f4) and 5 Tokens (f7). Character_2 activates at
    // rarity 3 for 5 shards (f2) and 100 SoftCurrency (f6). Character_3 has no costs and no poster
    // row. Many expected strings below are built from these numbers.
    static constexpr const char* kCharacters = R"([
            {"ID": "Character_1", "a0": "1", "e5": "2", "f1": "Shard_1", "f4": "10", "f7": "Tokens:5", "e8": "SSGroup_1"},
            {"ID": "Character_1b", "a0": "2", "e5": "2", "f1": "Shard_1", "f4": "20", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "3", "e5": "3", "f1": "Shard_2", "f2": "5", "f6": "SoftCurrency:100", "e8": "SSGroup_2"},
            {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])";
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Tokens"},
            {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"},
            {"CurrencyID": "Shard_2", "CurrencyCategory": "CharacterShard"}])");
        Reload(CharacterDataManager::Instance(), kCharacters);
        Reload(PosterDataManager::Instance(),
               R"([{"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2", "PosterTexture": "Poster_02"}])");
        // The list is emptied first so that Character_1 is the one racer owned when a test begins.
        // Tests rely on Character_2 being absent until they add it.
        player->SaveData.ResourceData.Characters.clear();
        one = Own("Character_1");
        Screen::RegisterTemplate();
        PromotePopup::RegisterTemplate();
        RegisterScreen<Probe<7>>(CityUpsellPopup::kScreenName);
        notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
        evo = Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
        // The recorders are set by position: unlock, recruit, then promotion. Each stores its
        // callback without calling it, so a test can look at the screen between the request and
        // its reply.
        Screen::SendRequests() = Screen::Requests{
            [this](const std::string& id, int cost, Screen::Reply done) {
                sent.push_back("unlock " + id + " " + std::to_string(cost));
                replies.push_back(std::move(done));
            },
            [this](const std::string& id, int cost, Screen::Reply done) {
                sent.push_back("recruit " + id + " " + std::to_string(cost));
                replies.push_back(std::move(done));
            },
            [this](const std::string& id, Screen::Reply done) {
                // A promotion request carries no cost, so its line is just "evo Character_1",
                // while the other two end with the shard amount.
                sent.push_back("evo " + id);
                replies.push_back(std::move(done));
            }};
        Frames(1);
    }
    void TearDown() override {
        // The recorders capture this fixture and sit in static storage. Left in place they would
        // point at a destroyed fixture when a later test sent a request.
        Screen::ResetRequests();
        PosterDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }
    // Gives null in two cases: Show refused, or the screen on top after settling is of another
    // type. Callers assert on the result before they use it. The balances must be set before this
    // call where a test checks what the screen shows on opening.
    Screen* Open(Mode mode, const std::string& id) {
        if (!Screen::Show(mode, id)) {
            return nullptr;
        }
        Settle();
        return dynamic_cast<Screen*>(manager->TopScreen());
    }
    // The promote mode, pushed directly (Show hands it to the popup), with its costs paid.
    Screen* OpenPaidPromote() {
        // These are exactly the amounts in Character_1's row, 10 shards and 5 Tokens. Raising
        // either cost in kCharacters without changing these lines would make the promote click
        // stop at a shortfall instead of sending its request.
        SetBalance("Shard_1", 10);
        SetBalance("Tokens", 5);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Screen::MODE, Mode::Promote);
        info->Add(Screen::WRESTLER_ID, std::string("Character_1"));
        manager->QueuePush(Screen::PREFAB_NAME, info);
        Settle();
        return dynamic_cast<Screen*>(manager->TopScreen());
    }
    // What the stars show: '.' empty, '*' filled, 'R' filled with rays.
    static std::string StarsOf(const Screen& screen) {
        std::string out;
        for (const ActivatePromoteStar& star : screen.Stars) {
            // Rays are tested first, so a star with both marks active reads as 'R' and not as '*'.
            // One character is written per star, in list order.
            out += star.filledRays->activeSelf() ? 'R' : star.filledStar->activeSelf() ? '*' : '.';
        }
        return out;
    }
    // Plays the presentation to its prompt, taps it and lets the finish run.
    void RunOut() {
        // The order matters: the first step brings the presentation to its prompt, the tap answers
        // that prompt, and the last three seconds give the finish time to run. The pause on the
        // notices is expected to be gone only after all three.
        world.StepSeconds(EvoSequenceController::kPresentationSeconds);
        evo->OnClickAdvance();
        world.StepSeconds(3.0f);
    }

    GameNoticeManager* notices = nullptr;
    EvoSequenceController* evo = nullptr;
    // The two lists grow together, one entry in each per request, so replies[i] answers the
    // request written in sent[i].
    std::vector<std::string> sent;
    std::vector<Screen::Reply> replies;
};

TEST_F(ActivatePromoteScreen, ShowHandsPromoteToThePopupAndQueuesThisScreenForTheOtherModes) {
    ASSERT_TRUE(Screen::Show(Mode::Promote, "Character_1"));
    Settle();
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, PromotePopup::kShortName);
    manager->TopScreen()->CloseScreen();
    Settle();
    // SetUp gives the player only Character_1, so Character_2 has nothing to promote from.
    // Activation just below takes the same id without trouble, because it is meant for a racer not
    // yet owned.
    EXPECT_FALSE(Screen::Show(Mode::Promote, "Character_2")) << "a promotion of a racer not owned raises nothing";

    Screen* screen = Open(Mode::Activate, "Character_2");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mode, Mode::Activate);
    EXPECT_EQ(screen->wrestlerID, "Character_2");
    EXPECT_EQ(screen->groupID, "SSGroup_2");
}

// The header's portrait is the racer's big one, loaded on demand; so is the owned racer's in the
// promote layout.
TEST_F(ActivatePromoteScreen, TheHeaderLoadsTheBigPortraitOnDemand) {
    Reload(SkinVisualDataManager::Instance(),
           R"([{"a0": "Look_1", "a7": "Big1"}, {"a0": "Look_2", "a7": "Big2"}])");
    // The character rows point at their group: reloaded after it.
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "d1": "Look_1"},
        {"ID": "SSGroup_2", "d1": "Look_2"}, {"ID": "SSGroup_3"}])");
    Reload(CharacterDataManager::Instance(), kCharacters);
    // The owned racer from SetUp was made before the tables were reloaded. It is dropped and made
    // again, so that the one in use comes from the current rows and their group's look.
    player->SaveData.ResourceData.Characters.clear();
    one = Own("Character_1");
    ASSERT_TRUE(OrvCore::OrvResourceManager::HasInstance());
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    // Unloads the skin table on every way out of the test, including the early return of a failed
    // ASSERT, so that the two looks do not stay behind for other tests.
    struct Guard {
        ~Guard() { SkinVisualDataManager::Instance().Unload(); }
    } guard;

    // Whether the screen's portrait asks for the file, frame by frame while the screen opens (a
    // load that finds no texture here ends within a few frames).
    const auto asksFor = [&](const std::string& path) {
        for (int frame = 0; frame < 10; ++frame) {
            Frames(1);
            auto* screen = dynamic_cast<Screen*>(manager->TopScreen());
            if (screen && resources->IsODLLoading(path, screen->img_Portrait.Get())) {
                return true;
            }
        }
        return false;
    };
    // Show is called directly and not through Open, because Open settles first and the load would
    // be over before the first look at it.
    ASSERT_TRUE(Screen::Show(Mode::Activate, "Character_2"));
    EXPECT_TRUE(asksFor("UI/WrestlersPortraitBig/Big2"));
    Settle();
    manager->TopScreen()->CloseScreen();
    Settle();

    SetBalance("Shard_1", 10);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Screen::MODE, Mode::Promote);
    info->Add(Screen::WRESTLER_ID, std::string("Character_1"));
    manager->QueuePush(Screen::PREFAB_NAME, info);
    // The path follows the tables: Character_1 belongs to SSGroup_1, whose d1 names Look_1, whose
    // a7 is Big1. Tokens are not set for this part, as opening the screen does not need the costs
    // to be paid.
    EXPECT_TRUE(asksFor("UI/WrestlersPortraitBig/Big1"));
    Settle();
}

TEST_F(ActivatePromoteScreen, EachModeFillsItsStarsCostsAndPosterOrShards) {
    // Two shards held against the five needed give the "2/5" checked below. The screen opens all
    // the same; costs stop the click, not the opening.
    SetBalance("Shard_2", 2);
    Screen* activate = Open(Mode::Activate, "Character_2");
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(StarsOf(*activate), "***...") << "the row's rarity 3: stars 0 to 2 filled, no rays";
    ASSERT_EQ(activate->Costs.size(), 2u);
    // The shards come first in the list and the coins second. The order decides which shortfall is
    // reported when both are missing, as the click takes the first one it meets.
    EXPECT_EQ(activate->Costs[0].CurrencyID(), "Shard_2");
    // Two costs, one of them the shards: the multi-currency button with one price and one bar.
    EXPECT_TRUE(activate->MultiButton->activeSelf());
    EXPECT_FALSE(activate->SingleButton->activeSelf());
    EXPECT_EQ(activate->resourceBars, (std::vector<std::string>{"SoftCurrency"}));
    EXPECT_TRUE(activate->ShardGroup->activeSelf());
    EXPECT_EQ(activate->val_ShardAmount->text(), "2/5");
    EXPECT_EQ(activate->backgroundTexture, "UI/Backgrounds/BG_Poster");
    EXPECT_TRUE(activate->MoveBlock->activeSelf()) << "the first move is always shown on activation";
    activate->CloseScreen();
    Settle();

    Screen* poster = Open(Mode::PosterActivate, "Character_2");
    ASSERT_NE(poster, nullptr);
    EXPECT_FALSE(poster->ShardGroup->activeSelf());
    EXPECT_FALSE(poster->PosterGroup->activeSelf());
    // The texture is found through the poster table: the row whose WrestlerToUnlock is Character_2
    // names Poster_02, and the screen puts the posters folder in front of it.
    EXPECT_EQ(poster->posterTexture, "UI/Posters/Poster_02");
    poster->CloseScreen();
    Settle();

    // Promote (pushed directly: Show hands it to the popup): the next rarity's star has rays.
    SetBalance("Shard_1", 3);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Screen::MODE, Mode::Promote);
    info->Add(Screen::WRESTLER_ID, std::string("Character_1"));
    manager->QueuePush(Screen::PREFAB_NAME, info);
    Settle();
    auto* promote = dynamic_cast<Screen*>(manager->TopScreen());
    ASSERT_NE(promote, nullptr);
    EXPECT_EQ(promote->nextWrestlerID, "Character_1b");
    // Character_1 has rarity 1, which gives one plain filled star. The second star stands for
    // Character_1b at rarity 2 and is the one with rays; the other four stay empty.
    EXPECT_EQ(StarsOf(*promote), "*R....");
    EXPECT_EQ(promote->val_ShardAmount->text(), "3/10");
    EXPECT_EQ(promote->backgroundTexture, "UI/Backgrounds/BG_Enhance");
    const std::string gain = promote->val_PowerChange->text();
    ASSERT_FALSE(gain.empty());
    // The sign must appear once: a gain starts with "+ " and a loss with its own minus. Searching
    // backwards from position 0 makes rfind a prefix test. The two checks after it refuse a plus
    // placed in front of a negative number.
    EXPECT_TRUE(gain.rfind("+ ", 0) == 0 || gain[0] == '-') << gain;
    EXPECT_EQ(gain.find("+ -"), std::string::npos) << gain;
    EXPECT_EQ(gain.find("+-"), std::string::npos) << gain;
}

// A tutorial module may wait for the screen to ask for a currency: only the multi-cost button's
// currencies count (not the shards), and only while this screen is on top.
TEST_F(ActivatePromoteScreen, TheTutorialReadsTheCurrenciesOfTheMultiCostButton) {
    using C = TutorialModuleData::Condition;
    auto shows = [](const std::string& params) {
        return TutorialModuleController::Check(TutorialModuleData::TriggerCondition{C::ItemInfoDisplay, params});
    };
    EXPECT_FALSE(shows("ItemInfoDisplay,SoftCurrency")) << "no screen on top";
    Screen* activate = Open(Mode::Activate, "Character_2");
    ASSERT_NE(activate, nullptr);
    ASSERT_NE(activate->MultiCurrButtonObj, nullptr);
    EXPECT_TRUE(shows("ItemInfoDisplay,SoftCurrency"));
    EXPECT_FALSE(shows("ItemInfoDisplay,Shard_2")) << "the shards have a group of their own";
    // HardCurrency is a valid currency in the table but no cost of Character_2, so the answer
    // depends on the button's prices and not on the currency existing.
    EXPECT_FALSE(shows("ItemInfoDisplay,HardCurrency"));
    activate->CloseScreen();
    Settle();
    EXPECT_FALSE(shows("ItemInfoDisplay,SoftCurrency")) << "closed";
}

TEST_F(ActivatePromoteScreen, TheActivateButtonLooksReadyOnlyWhenTheUnlockPriceIsCovered) {
    // Character_2 is the group's activation row (rarity 3); it unlocks for 5 shards and 100 soft.
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "!!SS_NAME_1"},
        {"ID": "SSGroup_2", "a0": "!!SS_NAME_2", "d4": "3"}, {"ID": "SSGroup_3", "a0": "!!SS_NAME_3"}])");
    auto tintOf = [](Screen* screen) { return screen->SingleButton->GetComponent<Engine::Image>()->color(); };
    SetBalance("Shard_2", 5);
    // The shards are exactly covered, so the coins alone decide. 99 and 100 sit on either side of
    // the price: one coin short must look short, and the exact amount must already look ready. The
    // balance is set before each opening, and every round uses a new screen.
    for (const int soft : {99, 100}) {
        SetBalance("SoftCurrency", soft);
        Screen* activate = Open(Mode::Activate, "Character_2");
        ASSERT_NE(activate, nullptr);
        const bool ready = soft >= 100;
        EXPECT_EQ(activate->activateReady, ready) << soft;
        EXPECT_EQ(tintOf(activate), ready ? Screen::kReadyButtonColor : Screen::kShortButtonColor) << soft;
        activate->CloseScreen();
        Settle();
    }
}

TEST_F(ActivatePromoteScreen, TheFirstShortCostIsOfferedAndAPosterRecruitPassesTheShardsOver) {
    // The coins are fully covered and no shards are given, so the shards are the only cost that
    // can be short in the first click.
    SetBalance("SoftCurrency", 100);
    Screen* activate = Open(Mode::Activate, "Character_2");
    ASSERT_NE(activate, nullptr);
    activate->OnClickActivatePromote();
    ASSERT_TRUE(activate->notEnoughCost);
    EXPECT_EQ(activate->notEnoughCost->CurrencyID(), "Shard_2");
    Settle();
    // Nothing converts into shards: the find-item screen shows where they drop.
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, FindItemController::kShortName);
    const auto where = manager->TopScreen()->InfoParam->Get<std::shared_ptr<RewardEntry>>(
        FindItemController::targetCurrency);
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->GetItemID(), "Shard_2");
    EXPECT_TRUE(sent.empty());
    manager->TopScreen()->CloseScreen();
    Settle();
    SetBalance("Shard_2", 5);
    // The same screen is clicked again after the balance changed. The costs are therefore checked
    // at the click, not remembered from the opening. The request carries the shard amount 5; the
    // 100 coins do not appear in it.
    activate->OnClickActivatePromote();
    EXPECT_EQ(sent, (std::vector<std::string>{"unlock Character_2 5"}));
    activate->CloseScreen();
    Settle();

    // With no shards an ordinary activation would stop here, while the poster's recruit must still
    // go through. The coins are still 100, since the recorders spend nothing.
    SetBalance("Shard_2", 0);
    Screen* poster = Open(Mode::PosterActivate, "Character_2");
    ASSERT_NE(poster, nullptr);
    poster->OnClickActivatePromote();
    EXPECT_FALSE(poster->notEnoughCost);
    // A recruit names the poster and not the racer, so the id sent is Poster_2. The shard amount 5
    // still goes along although it was not checked against the balance.
    EXPECT_EQ(sent.back(), "recruit Poster_2 5");

    // A row no poster recruits sends nothing.
    poster->CloseScreen();
    Settle();
    Screen* noPoster = Open(Mode::PosterActivate, "Character_3");
    ASSERT_NE(noPoster, nullptr);
    // Requests from earlier in the test are still in the list, so the count before the click is
    // compared instead of expecting an empty list.
    const std::size_t before = sent.size();
    noPoster->OnClickActivatePromote();
    EXPECT_EQ(sent.size(), before);
}

TEST_F(ActivatePromoteScreen, AGrantedActivationOpensTheHubPresentsItAndTheFinishLiftsThePause) {
    SetBalance("Shard_2", 5);
    SetBalance("SoftCurrency", 100);
    Screen* screen = Open(Mode::Activate, "Character_2");
    ASSERT_NE(screen, nullptr);
    screen->OnClickActivatePromote();
    ASSERT_EQ(replies.size(), 1u);
    // The first reply refuses. No pause may be set and no activation logged, as there would be no
    // presentation to lift the pause again.
    replies[0](false);
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen) << "a refusal leaves the screen as it was";
    EXPECT_FALSE(notices->isPauseActivatePromoteNotices);
    EXPECT_TRUE(JourneyWith("character activate").empty());

    // The unlock reply's handler adds the racer and queues its activation.
    Own("Character_2");
    evo->QueueActivatePresentation("SSGroup_2");
    screen->OnClickActivatePromote();
    ASSERT_EQ(replies.size(), 2u);
    replies[1](true);
    // Checked before any frame runs, so the pause is set within the reply itself. That leaves no
    // frame in which a notice could come up between the grant and the hub.
    EXPECT_TRUE(notices->isPauseActivatePromoteNotices);
    EXPECT_EQ(JourneyWith("character activate"),
              (std::vector<std::string>{"character activate Activate Character_2"}));
    Settle();
    Frames(2);
    Hub* hub = HubOnStack();
    ASSERT_NE(hub, nullptr) << "the hub opens for the new racer once the screen has closed";
    EXPECT_EQ(hub->currentCharacter->ID, "Character_2");
    EXPECT_TRUE(evo->IsEvoActive());
    // The queue is emptied once the presentation starts, so the same activation is not presented
    // twice.
    EXPECT_TRUE(evo->NewActivates().empty());
    EXPECT_TRUE(notices->isPauseActivatePromoteNotices) << "the pause holds while the presentation plays";
    RunOut();
    EXPECT_FALSE(notices->isPauseActivatePromoteNotices);
    EXPECT_EQ(JourneyWith("presentation"),
              (std::vector<std::string>{"presentation start activate", "presentation star sound", "presentation wait tap",
                                        "presentation end activate"}));
}

// A granted promotion puts the promoted racer where its old row stood in the player's feud lineups.
TEST_F(ActivatePromoteScreen, APromotedRacerTakesItsOldPlacesInTheFeudLineups) {
    FactionFeudManager::RegisterPromotionRefresh();
    auto& feud = FactionFeudManager::Instance();
    feud.curPlayerRoster.emplace();
    // The first team has the racer and an empty place, the second only an empty place. This lets
    // the test see that the swap touches the old racer's place and leaves the empty one as it was.
    feud.curPlayerRoster->wrestlerTeams = {{one, nullptr}, {nullptr}};
    auto* promote = OpenPaidPromote();
    ASSERT_NE(promote, nullptr);
    promote->OnClickActivatePromote();
    ASSERT_EQ(replies.size(), 1u);
    // The promotion's reply replaces the racer by its next rarity.
    player->SaveData.ResourceData.Characters.clear();
    Own("Character_1b");
    replies[0](true);
    ASSERT_TRUE(feud.curPlayerRoster->wrestlerTeams[0][0]);
    EXPECT_EQ(feud.curPlayerRoster->wrestlerTeams[0][0]->ID, "Character_1b");
    EXPECT_EQ(feud.curPlayerRoster->wrestlerTeams[0][1], nullptr);
    // The hook is static and would go on running the lineup refresh at promotions in later tests,
    // so it is cleared here along with the feud's roster.
    ActivatePromoteController::PromotedHook() = nullptr;
    feud.Clear();
    Settle();
}

TEST_F(ActivatePromoteScreen, ARecruitWithNothingToPresentLiftsThePauseItself) {
    SetBalance("Shard_2", 0);
    SetBalance("SoftCurrency", 100);
    Screen* screen = Open(Mode::PosterActivate, "Character_2");
    ASSERT_NE(screen, nullptr);
    screen->OnClickActivatePromote();
    ASSERT_EQ(replies.size(), 1u);
    // The racer is added but no presentation is queued, which is the one difference from the
    // granted activation above. With no finish to wait for, the flow must lift the pause, and
    // RunOut is not called.
    Own("Character_2");
    replies[0](true);
    Settle();
    Frames(2);
    EXPECT_FALSE(evo->IsEvoActive());
    EXPECT_FALSE(notices->isPauseActivatePromoteNotices);
    EXPECT_EQ(JourneyWith("character activate"),
              (std::vector<std::string>{"character activate PosterActivate Character_2"}));
}

TEST_F(ActivatePromoteScreen, AGrantedPromotionLogsBothLinesAndPresentsTheStoredBeforeState) {
    auto* screen = OpenPaidPromote();
    ASSERT_NE(screen, nullptr);
    screen->OnClickActivatePromote();
    ASSERT_EQ(sent, (std::vector<std::string>{"evo Character_1"}));
    // The promotion reply's handler replaces the racer and keeps the one it replaced.
    evo->QueuePromotePresentation(*one);
    player->SaveData.ResourceData.Characters.clear();
    Own("Character_1b");
    replies[0](true);
    // The filter ends in a space and names no action, so it picks up both the activate and the
    // promote line and fixes their order.
    EXPECT_EQ(JourneyWith("character "),
              (std::vector<std::string>{"character activate Promote Character_1",
                                        "character promote Character_1->Character_1b rarity 1->2"}));
    Settle();
    Frames(2);
    Hub* hub = HubOnStack();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->currentCharacter->ID, "Character_1b");
    EXPECT_EQ(evo->CurrentEvoMode(), EvoSequenceMode::Promote);
    RunOut();
    EXPECT_FALSE(notices->isPauseActivatePromoteNotices);
    EXPECT_EQ(JourneyWith("presentation"),
              (std::vector<std::string>{"presentation start promote", "presentation star sound", "presentation wait tap",
                                        "presentation end promote"}));
}

// Short of coins or gems, the screen leaves a watch on the store: once the player has been to the
// store and is back with enough, the character gets the notice that brings the screen back. A
// shortfall the upsell covers, or a visit that buys too little, leaves no notice.
TEST_F(ActivatePromoteScreen, AShortfallOfCoinsWatchesTheStoreVisitThatCoversIt) {
    Reload(StoreDataManager::Instance(), "[]");
    RegisterScreen<StoreMain>(StoreMain::kShortName);
    Own("Character_2");
    const auto notice = [this] {
        // The player's notices may hold null nodes, so each one is tested before its id is read.
        for (const auto& node : Player().Notices) {
            if (node && node->ID == "Character_2") {
                return true;
            }
        }
        return false;
    };
    // The coins change while the store is open and the watch judges them after it closes, as in a
    // real purchase. The lambda returns nothing because a gtest ASSERT needs a void function; if
    // it fails, it leaves the lambda and not the test.
    const auto visitStore = [this](int coinsBought) {
        manager->QueuePush(StoreMain::kShortName, nullptr);
        Settle();
        Frames(3);
        ASSERT_NE(manager->TryGetScreen<StoreMain>(), nullptr);
        SetBalance("SoftCurrency", 40 + coinsBought);
        manager->TryGetScreen<StoreMain>()->CloseScreen();
        Settle();
        Frames(3);
    };

    // Both costs are short here, 40 of 100 coins and no shards. The shards come first in the list,
    // so they are the ones reported and no watch begins.
    SetBalance("SoftCurrency", 40);
    Screen* screen = Open(Mode::Activate, "Character_2");
    ASSERT_NE(screen, nullptr);
    screen->OnClickActivatePromote();
    ASSERT_TRUE(screen->notEnoughCost);
    EXPECT_EQ(screen->notEnoughCost->CurrencyID(), "Shard_2");
    EXPECT_FALSE(StorePurchaseObserver::IsWatching()) << "the upsell covers shards; no store visit to watch";
    Settle();
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, FindItemController::kShortName);
    manager->TopScreen()->CloseScreen();
    Settle();

    SetBalance("Shard_2", 5);
    screen->OnClickActivatePromote();
    ASSERT_TRUE(screen->notEnoughCost);
    EXPECT_EQ(screen->notEnoughCost->CurrencyID(), "SoftCurrency");
    EXPECT_TRUE(StorePurchaseObserver::IsWatching());
    screen->CloseScreen();
    Settle();
    Frames(3);
    EXPECT_TRUE(StorePurchaseObserver::IsWatching()) << "the watch waits for the store, not for this screen";
    visitStore(10);
    EXPECT_FALSE(StorePurchaseObserver::IsWatching()) << "one visit ends the watch";
    EXPECT_FALSE(notice()) << "40 + 10 coins do not pay 100";

    // The first visit left 50 coins and used up its watch. The balance goes back to 40 and a new
    // click starts a second watch; 60 more coins then make exactly 100, which must count as
    // enough.
    SetBalance("SoftCurrency", 40);
    screen = Open(Mode::Activate, "Character_2");
    ASSERT_NE(screen, nullptr);
    screen->OnClickActivatePromote();
    screen->CloseScreen();
    Settle();
    visitStore(60);
    EXPECT_FALSE(StorePurchaseObserver::IsWatching());
    EXPECT_TRUE(notice());
    StoreDataManager::Instance().Unload();
}

// Short of coins (100 to activate, 40 held) or of gems: the low-balance notice names the amount
// asked and the balance held.
TEST_F(ActivatePromoteScreen, AShortfallOfCoinsOrGemsNamesTheAmountAndTheBalance) {
    ASSERT_TRUE(OrvCore::SimplePopupController::HasInstance());
    OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance();
    SetBalance("Shard_2", 5);
    SetBalance("SoftCurrency", 40);
    Screen* screen = Open(Mode::Activate, "Character_2");
    ASSERT_NE(screen, nullptr);
    screen->OnClickActivatePromote();
    ASSERT_TRUE(screen->notEnoughCost);
    EXPECT_EQ(screen->notEnoughCost->CurrencyID(), "SoftCurrency");
    Frames(3);
    OrvCore::PopupHandle shown = popups->currentPopupData();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Title, OrvCore::OrvLocalization::Get("!!NEED_MONEY_TITLE"));
    EXPECT_NE(shown->Body.find("100"), std::string::npos) << shown->Body;
    // The colon and the spaces around the number make the match whole: a balance printed as 140 or
    // 400 would not pass for 40.
    EXPECT_NE(shown->Body.find(": 40 "), std::string::npos) << shown->Body;
    // The first popup is answered before the second is raised, so that the current popup read
    // below is the one for gems.
    popups->OnClickYes();
    Frames(3);

    SetBalance("HardCurrency", 7);
    // The shortfall is raised directly, since no row here costs gems. The price 25 and the balance
    // 7 differ, so swapping them in the text would be noticed.
    CurrencyShortfall::ShowCurrencyNotEnoughPopup(Mode::Activate, "Character_2", "HardCurrency", 25, nullptr);
    Frames(3);
    shown = popups->currentPopupData();
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->Body.find("25"), std::string::npos) << shown->Body;
    EXPECT_NE(shown->Body.find(": 7 "), std::string::npos) << shown->Body;
}

// The costs put their currencies' counters on the frame (the shards of a multi-cost excepted),
// the class band takes the racer's class colour, and a granted promotion over the loot results
// leaves them the promoted racer to present.
TEST_F(ActivatePromoteScreen, TheCostsAddCountersTheBandTakesTheClassColourAndTheLootResultsGetTheRacer) {
    SetBalance("SoftCurrency", 100);
    SetBalance("Shard_2", 5);
    Screen* activate = Open(Mode::Activate, "Character_2");
    ASSERT_NE(activate, nullptr);
    EXPECT_TRUE(activate->HasResourceBar("SoftCurrency")) << "the single cost's counter";
    ASSERT_FALSE(activate->classColoredImages.empty());
    const auto row = CharacterDataManager::Instance().GetData("Character_2", true);
    ASSERT_NE(row, nullptr);
    // The expected colour is worked out from a racer made from the same row, so the test keeps
    // holding if the class or its colour changes.
    auto shown = CharacterItem::Create();
    shown->Populate(row->ID(), 0);
    EXPECT_EQ(activate->classColoredImages.front()->color(),
              SharedSpritesHolder::ClassColorFor(shown->GetClassName()));
    activate->CloseScreen();
    Settle();

    RegisterScreen<GachaResultController>(GachaResultController::PREFAB_NAME);
    // The results screen is pushed first so that it lies under the promote screen when the grant
    // arrives.
    manager->QueuePush(GachaResultController::PREFAB_NAME, nullptr);
    Settle();
    auto* results = dynamic_cast<GachaResultController*>(manager->TopScreen());
    ASSERT_NE(results, nullptr);
    Screen* screen = OpenPaidPromote();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->HasResourceBar("Tokens"));
    EXPECT_FALSE(screen->HasResourceBar("Shard_1")) << "the shards have their own line";
    screen->OnClickActivatePromote();
    ASSERT_EQ(sent, (std::vector<std::string>{"evo Character_1"}));
    player->SaveData.ResourceData.Characters.clear();
    // The promoted racer must be owned before the reply, since the results are handed the new row,
    // Character_1b, and not the one that was clicked. The check follows at once, so the hand-over
    // happens inside the reply.
    Own("Character_1b");
    replies[0](true);
    ASSERT_TRUE(results->presentationReservedCharacter);
    EXPECT_EQ(results->presentationReservedCharacter->ID, "Character_1b");
}

} // namespace
} // namespace RosterTest
