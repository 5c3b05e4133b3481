// Links from outside the game: the target words with the parameters they set, the league and
// quest of a campaign path, and the intake (kept outside the front end, replaced by a later link,
// dropped before the first-run tutorial ends, dropped for a word nobody knows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "campaign/tables/LeagueData.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"

namespace {

using L = OrvCore::SceneFlowManager::ReturnLocation;

CampaignTesting::TableTexts Campaign() {
    CampaignTesting::TableTexts t;
    t.leagues = R"([{"ID": "L1", "QuestLine": "Main", "BookID": "BK"},
                    {"ID": "Main League", "QuestLine": "Main"}])";
    t.quests[0] = R"([{"QuestID": "Q1", "a0": "L1", "o": 1}])";
    return t;
}

class DeepLinkWords : public ::testing::Test {
protected:
    DeepLinkWords() { links = Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>(); }
    ~DeepLinkWords() override {
        TutorialController::sFTUEComplete.reset();
        DeepLinkManager::CachedTargetURI.reset();
    }
    Engine::Testing::World world;
    CampaignTesting::Tables tables{Campaign(), Engine::DateTime(2026, 6, 1, 12, 0, 0)};
    DeepLinkManager* links = nullptr;
};

TEST_F(DeepLinkWords, EachWordLeadsToItsPlaceWithItsParameters) {
    struct Case {
        const char* word;
        const char* path;
        L location;
        std::string param; // the parameter the word sets, as "name=value"; empty for none
    };
    const Case cases[] = {
        {"inbox", "", L::Inbox, ""},
        {"settings", "", L::Setting, ""},
        {"store", "", L::Store, ""},
        {"roster", "/C7", L::Roster, "roster=C7"},
        {"book", "/BK", L::PVEBook, "book=BK"},
        {"rbe", "/RBE_Rally", L::RBE, "rbe=RBE_Rally"},
        {"gacha", "/Ev1", L::GachaMain, "gacha=Ev1"},
        {"loot", "/Ev2", L::GachaMain, "gacha=Ev2"},
        {"questgacha", "", L::GachaMain, "gacha=VictoryGacha"},
        {"premgacha", "", L::GachaMain, "gacha=PremiumGacha"},
        {"ltgacha", "", L::GachaMain, "gacha=DailyGacha"},
        {"purchase", "/Pack1", L::StoreProduct, "package=Pack1"},
        // A purchase without a package leads nowhere.
        {"purchase", "", L::NotSet, ""},
        {"offer", "/O1", L::Offer, "offer=O1"},
        {"offer", "/O1/buy", L::Offer, "offer=O1 buy"},
        {"grabbag", "/G1", L::Offer, "grabbag=G1"},
        {"rivalries", "", L::PVPMain, ""},
        {"tournament", "", L::PVPMain, ""},
        {"factionwar", "", L::FactionFeud, ""},
        {"fightcard", "", L::MainMenu, ""},
        {"road", "", L::PVELeague, ""},
        {"googleplay", "", L::AppStore, ""},
        {"milestonerewards", "", L::PVPMilestoneReward, ""},
        {"nowhere", "", L::NotSet, ""},
    };
    for (const Case& c : cases) {
        links->ClearParameters();
        links->mOfferIsGrabbag = false;
        EXPECT_EQ(links->ApplyTargetWord(c.word, c.path), c.location) << c.word << c.path;
        std::string param;
        if (!links->mRosterCharacterID.empty()) {
            param = "roster=" + links->mRosterCharacterID;
        } else if (!links->mPVEParamBook.empty()) {
            param = "book=" + links->mPVEParamBook;
        } else if (!links->mRBEEvent.empty()) {
            param = "rbe=" + links->mRBEEvent;
        } else if (!links->mGachaParam.empty()) {
            param = "gacha=" + links->mGachaParam;
        } else if (!links->mPackageID.empty()) {
            param = "package=" + links->mPackageID;
        } else if (!links->mOfferParam.empty()) {
            param = std::string(links->mOfferIsGrabbag ? "grabbag=" : "offer=") + links->mOfferParam +
                    (links->mAutoClickBuyButton ? " buy" : "");
        }
        EXPECT_EQ(param, c.param) << c.word << c.path;
    }
}

TEST_F(DeepLinkWords, TheCampaignPathNamesItsLeagueAndQuest) {
    struct Case {
        const char* path;
        const char* league;
        const char* quest;
    };
    const Case cases[] = {
        {"/league=L1/quest=Q1", "L1", "Q1"},
        {"/quest=Q1/league=L1/difficulty=2", "L1", "Q1"},
        // "%20" is a blank, in keyed and bare segments alike; a bare segment counts only as a league id.
        {"/league=Main%20League", "Main League", ""},
        {"/Main%20League", "Main League", ""},
        {"/NotALeague", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string league, quest, difficulty;
        DeepLinkManager::LeagueAndQuestFromPath(c.path, league, quest, difficulty);
        EXPECT_EQ(league, c.league) << c.path;
        EXPECT_EQ(quest, c.quest) << c.path;
    }
    links->ApplyTargetWord("quests", "/league=Main%20League");
    ASSERT_NE(links->mLeagueToOpen, nullptr);
    EXPECT_EQ(links->mLeagueToOpen->ID(), "Main League");
}

TEST_F(DeepLinkWords, AQuestLinkFocusesTheQuestsLeagueAndOpensNoPreRaceScreen) {
    struct Case {
        const char* path;
        const char* league; // the league focused; empty for none
    };
    const Case cases[] = {
        {"/quest=Q1", "L1"},                     // the quest names its league
        {"/quest=Q1/league=Main%20League", "L1"}, // and it wins over the path's league
        {"/quest=Nowhere/league=Main%20League", "Main League"},
        {"/quest=Q1/difficulty=1", ""},          // no such quest at that difficulty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(links->ApplyTargetWord("quests", c.path), L::MainMenu) << c.path;
        EXPECT_EQ(links->mLeagueToOpen ? links->mLeagueToOpen->ID() : std::string(), c.league) << c.path;
        EXPECT_FALSE(links->mOpenPrepScreen) << c.path;
        EXPECT_TRUE(links->mPVEParamQuest.empty()) << c.path;
    }
}

TEST_F(DeepLinkWords, OutsideTheFrontEndALinkWaitsAndALaterOneReplacesIt) {
    std::vector<std::string> journey;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    // No front end yet: kept, one slot.
    links->IntakeOutsideLink("quillfen://dat.action.inbox", true);
    links->IntakeOutsideLink("quillfen://dat.action.settings", true);
    EXPECT_EQ(DeepLinkManager::CachedTargetURI, std::optional<std::string>("quillfen://dat.action.settings"));
    // A link without a host is dropped and keeps nothing.
    links->IntakeOutsideLink("quillfen://", true);
    links->IntakeOutsideLink("not a link", true);
    EXPECT_EQ(DeepLinkManager::CachedTargetURI, std::optional<std::string>("quillfen://dat.action.settings"));
    EXPECT_FALSE(links->hostToLoad);
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(journey, (std::vector<std::string>{"deeplink cached", "deeplink cached", "deeplink dropped empty",
                                                 "deeplink dropped empty"}));

    // Without a tutorial controller the link waits; before the first-run tutorial ends it is
    // dropped with its line; after, outside a loaded front end, it waits again.
    EXPECT_FALSE(links->LoadHost("dat.action.inbox", ""));
    Engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
    struct Case {
        bool tutorialDone;
        bool done;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, true, {"deeplink dropped tutorial"}},
        {true, false, {}},
    };
    for (const Case& c : cases) {
        TutorialController::sFTUEComplete = c.tutorialDone;
        journey.clear();
        const auto t = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
        EXPECT_EQ(links->LoadHost("dat.action.inbox", ""), c.done) << c.tutorialDone;
        Engine::Journey::lineLogged().Unsubscribe(t);
        EXPECT_EQ(journey, c.lines) << c.tutorialDone;
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
}

} // namespace
