// The simulation popup: the count stays within 1 to 100 with the buttons at the ends greyed, the
// simulate button names the count and stays off for a quest (nothing answers its simulation), a
// fight card's runs priced, sent to the card's simulation and their rewards revealed, the results
// step, and the ability chances read from their texts.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "core/data/OrvLocalization.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/loadouts/LoadoutServerController.h"
#include "game/ServerHooks.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"
#include "teams/simulation/SimulationPopupScreen.h"
#include "ui/popups/BannerController.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Drives the simulation popup from its template through counting, sending and showing results. The
// first fixture opens it with empty screen info, which gives a popup without a fight card, and
// moves it to the results step with a test flag. The second builds a fight card, a player with
// tickets and a scripted server transport, so a press of the button runs through request, answer
// and reward tiles. Both push the popup as a routine and then step the world, because the
// routine's work happens during those steps. The last two tests check the scroll easing and the
// ability text without a popup.
class SimulationPopup : public ::testing::Test {
protected:
    SimulationPopup() {
        // The template has to be registered before the load below asks for its path. The same
        // order is kept in the fight card fixture.
        SimulationPopupScreen::RegisterTemplate();
        Engine::GameObject* made =
            Engine::Instantiate(Engine::Resources::Load(SimulationPopupScreen::kTemplatePath));
        made->SetActive(true);
        popup = made->GetComponent<SimulationPopupScreen>();
        // The push is a routine, so the popup's fields are checked only after the world has been
        // stepped.
        popup->StartRoutine(popup->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
        world.Step(2);
    }
    // Grey means two things at once: the button takes no input, and the first image found on it or
    // below it has a red value under 0.7. A disabled button that keeps its full colour does not
    // count.
    static bool Grey(const Engine::Ref<Engine::Button>& button) {
        return !button->interactable() &&
               button->gameObject()->GetComponentInChildren<Engine::Image>()->color().r < 0.7f;
    }
    Engine::Testing::World world;
    SimulationPopupScreen* popup = nullptr;
};

TEST_F(SimulationPopup, TheCountStaysWithinItsBoundsAndTheEndButtonsAreGrey) {
    // Each row is the count asked for, the count kept and the look of the two end buttons. Values
    // outside the range are pulled to the nearest end: -7 becomes 1 and 101 becomes 100.
    const struct {
        int asked, count;
        bool minusGrey, plusGrey;
    } cases[] = {{0, 1, true, false},     {1, 1, true, false},     {5, 5, false, false},
                 {100, 100, false, true}, {101, 100, false, true}, {-7, 1, true, false}};
    for (const auto& c : cases) {
        popup->ChangeSimCount(c.asked);
        EXPECT_EQ(popup->numGames, c.count) << c.asked;
        EXPECT_EQ(Grey(popup->minusButton), c.minusGrey) << c.asked;
        EXPECT_EQ(Grey(popup->plusButton), c.plusGrey) << c.asked;
        EXPECT_EQ(popup->val_SimLabel->text(),
                  OrvCore::OrvLocalization::Get("!!SIM") + " x" + std::to_string(c.count));
        // Without a fight card there is nothing to price, so the costs stay empty at each count.
        EXPECT_TRUE(popup->simCosts.empty());
    }
    popup->ChangeSimCount(1);
    // At 1 the press must leave the count alone, so the plus press that follows gives 2 and not 1.
    popup->OnClickMinus();
    EXPECT_EQ(popup->numGames, 1);
    popup->OnClickPlus();
    EXPECT_EQ(popup->numGames, 2);
}

TEST_F(SimulationPopup, AQuestsSimulateStaysOffAndTheResultsStepShowsTheScroller) {
    EXPECT_EQ(popup->val_Title->text(), OrvCore::OrvLocalization::Get("!!SIM_POPUP_TITLE"));
    EXPECT_FALSE(popup->simButton->interactable());
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse.
    popup->OnClickSim();
    world.Step(2);
    EXPECT_FALSE(popup->simulating) << "no banner that nothing would end";
    popup->ChangeSimCount(3);
    // The flag takes the place of a server answer: the popup picks it up during the following
    // steps and goes to its results.
    popup->TEST_SimCallback = true;
    world.Step(2);
    EXPECT_FALSE(popup->headerBlock->activeSelf());
    EXPECT_TRUE(popup->scrollerBlock->activeSelf());
    EXPECT_TRUE(popup->collectButtonBlock->activeSelf());
}

TEST_F(SimulationPopup, TheResultsRaiseTheFrameAndTakeItsCloseAway) {
    // The frame comes from the popup layouts, so their templates are registered before PostPush
    // attaches it.
    PopupLayouts::RegisterTemplates();
    popup->PostPush();
    world.Step(2);
    PopupFrameController* frame = popup->popupFrame.Get();
    ASSERT_NE(frame, nullptr);
    // Checks that the close handler is set and the button has full size before the results, so the
    // later checks prove that the results step took them away.
    ASSERT_TRUE(frame->onClickClose);
    Engine::Transform* close = frame->buttonClose->transform();
    EXPECT_EQ(close->localScale().x, 1.0f);

    popup->ChangeSimCount(2);
    popup->TEST_SimCallback = true;
    world.Step(3);
    ASSERT_TRUE(popup->scrollerBlock->activeSelf());
    // The results move the panel to a height of -100 and shrink both close buttons to scale 0.
    // Clearing the handler matters as well as hiding the buttons, because a tap on the background
    // goes through the same handler.
    EXPECT_EQ(frame->framePanel->transform()->localPosition().y, -100.0f);
    EXPECT_FALSE(frame->onClickClose) << "neither the close button nor a background tap closes now";
    EXPECT_EQ(close->localScale().x, 0.0f);
    EXPECT_EQ(frame->buttonCloseAlt->transform()->localScale().x, 0.0f);
}

// A fight card of two quests on the card's own feature, whose server answers the simulation as
// the devserver does: one result group a match, each paying the match's reward.
// The card's league runs Monday 00:00 to Sunday 22:00: the device clock stands on a Wednesday noon,
// moving on in real time, so the card is listed whatever the day of the run. A base, so that it is
// set before the tables read their windows and put back after they are gone.
struct WednesdayNoonClock {
    WednesdayNoonClock() {
        const auto started = std::chrono::steady_clock::now();
        // The source returns the fixed start plus the real milliseconds elapsed since
        // construction. The start point is captured by value, so the function does not depend on
        // this object's lifetime. An empty source in the destructor takes it out again.
        Engine::DateTime::SetUtcNowSource([started] {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            return Engine::DateTime(2026, 12, 30, 12, 0, 0, Engine::DateTimeKind::Utc) +
                   Engine::TimeSpan::FromMilliseconds(double(ms.count()));
        });
    }
    ~WednesdayNoonClock() { Engine::DateTime::SetUtcNowSource({}); }
};

// The clock is the first base, so C++ constructs it before the members and destroys it after them.
// Among the members, tables stands before world and therefore outlives it. Moving either
// declaration changes that order.
class FightCardSimulation : private WednesdayNoonClock, public ::testing::Test {
protected:
    using FeatureServerTransport = Orv::GameFeatures::FeatureServerTransport;
    // Plays the server for the feature. It keeps a reference to the fixture and reads code and
    // payload at each request, so a test can change both after the popup is open and the next
    // request is answered with the new values.
    class Scripted : public FeatureServerTransport {
    public:
        Scripted(FightCardSimulation& test, Orv::GameFeatures::GameFeature& feature, Handlers handlers)
            : test_(test), feature_(feature), handlers_(std::move(handlers)) {}
        // Answers before it returns: it records the request, builds the message, runs the matching
        // handlers and calls the callback last. A caller therefore finds the handlers' work done
        // when its callback runs.
        void Request(std::string_view endpoint, const Engine::Json::Object* parameters,
                     OrvCore::MessageCallback callback, std::optional<std::string>) override {
            // Stored as the endpoint, a space and the parameters as JSON, which is the form the
            // tests search in.
            test_.sent.push_back(std::string(endpoint) + " " +
                                 (parameters ? Engine::Json::Write(*parameters) : ""));
            auto message = std::make_shared<Engine::Json::Array>();
            // The message is the prefixed endpoint, the code and then the payload's elements. With
            // the default payload that is name, 0, "sim:1" and two result groups.
            message->emplace_back(feature_.PrefixString(std::string(endpoint)));
            message->emplace_back(test_.code);
            const Engine::Json::Value answer = Engine::Json::Parse(test_.payload);
            for (const auto& element : answer.as_array()) {
                message->push_back(element);
            }
            for (auto& [name, action] : handlers_) {
                if (name == endpoint) {
                    // The handler is chosen by the bare endpoint but called with the prefixed
                    // name. The cursor starts at 2, past the name and the code, so its first
                    // element is the payload's first.
                    action(feature_.PrefixString(name), OrvCore::MessageCursor(message, 2));
                }
            }
            if (callback) {
                // Codes of zero and above count as success, the same split that
                // CheckMessageResponseError makes.
                callback(test_.code >= 0, nullptr);
            }
        }
        bool CheckMessageResponseError(const std::string&) const override { return test_.code < 0; }
        int MessageErrorCode(const std::string&) const override { return test_.code; }

    private:
        FightCardSimulation& test_;
        Orv::GameFeatures::GameFeature& feature_;
        Handlers handlers_;
    };

    FightCardSimulation() : tables(Texts()) {
        OrvCore::InstallServerHooks();
        auto* root = Engine::GameObject::Create("managers");
        Engine::GameObject::Create("bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
        // Ten tickets cover the 6 that three runs cost and leave the button enabled. A price above
        // the balance would test something else.
        holder->SaveData.ResourceData.SetCurrencyInventory({{"SimTicket", 10}});
        // Registered before the feature is made and initialized, so that the transport it gets is
        // the scripted one.
        FeatureServerTransport::RegisterFactory(
            [this](Orv::GameFeatures::GameFeature& feature, FeatureServerTransport::Handlers handlers) {
                return std::make_unique<Scripted>(*this, feature, std::move(handlers));
            });
        TableRows::Reload(BotConstructionDataManager::Instance(),
                          R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])");
        // The card names league FCL, whose two quests are set in Texts(). That makes two matches a
        // run.
        TableRows::Reload(
            FightCardDataManager::Instance(),
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "BotConstructionID": "BOT", "FreePlays": "1"}])");
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        // The manager is initialized before the feature is looked up, since an earlier lookup logs
        // that it came too soon.
        features->Initialize();
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::FightCardFeature>());
        feature = Orv::GameFeatures::FightCardFeature::Instance();
        feature->Initialize();
        SimulationPopupScreen::RegisterTemplate();
    }
    ~FightCardSimulation() override {
        // The factory captures this fixture, so it is taken out before the fixture goes. The body
        // of the destructor runs while the members, the world and the tables among them, still
        // exist.
        FeatureServerTransport::RegisterFactory(nullptr);
        Orv::GameFeatures::GameFeatureManager::Instance()->Initialize();
        FightCardDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    // Static, because the constructor calls it to build the first member, when the rest of the
    // fixture's members do not exist yet.
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts texts;
        texts.currencies = R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
            {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
            {"CurrencyID": "SimTicket", "CurrencyCategory": "NormalCurrency"}])";
        texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                             "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
        texts.quests[0] = R"([{"QuestID": "FQ1", "a0": "FCL", "o": 1, "opc": 1, "a2": "Single"},
                              {"QuestID": "FQ2", "a0": "FCL", "o": 2, "opc": 1, "a2": "Single"}])";
        return texts;
    }
    SimulationPopupScreen* Open() {
        auto card = feature->Manager->GetCurrentFightCards(true);
        // An EXPECT and not an ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns the popup.
        EXPECT_EQ(card.size(), 1u);
        Engine::GameObject* made =
            Engine::Instantiate(Engine::Resources::Load(SimulationPopupScreen::kTemplatePath));
        made->SetActive(true);
        auto* popup = made->GetComponent<SimulationPopupScreen>();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // The card is passed by its id under the popup's own key. Without this entry the popup
        // opens as it does in the first fixture.
        info->Add(SimulationPopupScreen::infoFightCard, std::string("FC"));
        popup->StartRoutine(popup->PushRoutine(info));
        world.Step(2);
        return popup;
    }

    CampaignTesting::Tables tables;
    Engine::Testing::World world;
    PlayerInfoScript* holder = nullptr;
    Orv::GameFeatures::FightCardFeature* feature = nullptr;
    std::vector<std::string> sent;
    int code = 0;
    std::string payload = R"(["sim:1",
        [[{"base": [{"item_id": "SoftCurrency", "amount": 150}]}], null, 0],
        [[{"base": [{"item_id": "SoftCurrency", "amount": 300}]}], null, 0]])";
};

TEST_F(FightCardSimulation, TheRunsArePricedSentToTheCardsSimulationAndTheirRewardsRevealed) {
    SimulationPopupScreen* popup = Open();
    ASSERT_NE(popup->Card(), nullptr);
    EXPECT_EQ(popup->val_Title->text(), OrvCore::OrvLocalization::Get("!!SIM_FIGHTCARD_TITLE"));
    popup->ChangeSimCount(3);
    // Three runs of a card with two matches at one ticket each: 3 * 2 * 1 = 6.
    EXPECT_EQ(popup->simCosts, (std::map<std::string, int>{{"SimTicket", 6}}))
        << "a ticket a match of each run";
    // Outside a frame the bar waits for the frame the push attaches.
    ASSERT_TRUE(popup->createResourceBarsOnPush.has_value());
    // Counts the entries instead of looking for one, so a ticket bar listed twice fails too.
    EXPECT_EQ(std::count(popup->createResourceBarsOnPush->begin(), popup->createResourceBarsOnPush->end(),
                         "SimTicket"),
              1);
    ASSERT_TRUE(popup->simButton->interactable());

    popup->OnClickSim();
    world.Step(2);
    // One entry shows that opening the popup and changing the count sent nothing, and that one
    // press sends one request.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("simulate_fight_card "), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("\"match_count\":3"), std::string::npos) << sent[0];
    EXPECT_FALSE(popup->simulating);
    EXPECT_TRUE(popup->scrollerBlock->activeSelf()) << "the results step";
    ASSERT_EQ(popup->earnedRewardEntries.size(), 1u) << "the runs' rewards of one item are summed";
    // The two groups pay 150 and 300 of the same currency, so they make one entry of 450 and one
    // tile.
    EXPECT_EQ(popup->earnedRewardEntries[0]->Amount, 450);
    ASSERT_EQ(popup->earnedItems.size(), 1u);
    SimRewardTileScript* tile = popup->earnedItems[0].Get();
    EXPECT_FALSE(tile->rewardAttachNode->activeSelf()) << "hidden until revealed";
    ASSERT_TRUE(tile->revealTween && tile->preRevealTween && popup->claimTween);
    EXPECT_EQ(tile->preRevealTween->timesPlayed, 1) << "the tile is made in its pre-reveal look";
    // This stop falls between the claim and the reveal: the claim has played and the tile is still
    // waiting. The further second below takes the popup past the reveal.
    world.StepSeconds(0.45f);
    EXPECT_EQ(popup->claimTween->timesPlayed, 1) << "the claim plays between the two pauses";
    EXPECT_EQ(tile->revealTween->timesPlayed, 0);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(tile->revealed);
    EXPECT_TRUE(tile->rewardAttachNode->activeSelf());
    EXPECT_EQ(tile->revealTween->timesPlayed, 1);
    EXPECT_EQ(tile->rewardAttachNode->transform()->localScale().x, 1.0f) << "revealed at full size";
}

TEST_F(FightCardSimulation, ARefusedSimulationEndsTheBannerAndLeavesTheCountToTryAgain) {
    SimulationPopupScreen* popup = Open();
    // Set after Open(), so the refusal applies to the simulation request. The empty payload leaves
    // a message of name and code alone, and the callback receives false.
    code = -2090;
    payload = "[]";
    popup->ChangeSimCount(2);
    popup->OnClickSim();
    world.Step(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(popup->simulating);
    EXPECT_EQ(popup->val_Title->text(), OrvCore::OrvLocalization::Get("!!SIM_FIGHTCARD_TITLE"))
        << "no results step";
    EXPECT_TRUE(popup->earnedRewardEntries.empty());
    // The refused run leaves the button enabled, and with it the way to send again.
    EXPECT_TRUE(popup->simButton->interactable());
}

TEST(SimulationScroll, TheRevealEasesInThenOut) {
    // The input runs from 0 to 2 and the result from 0 to 1. The values fit b * b / 2 in the first
    // half, as 0.5 gives 0.125, and mirror it in the second, as 1.5 gives 1 - 0.125 = 0.875.
    const struct { float b, value; } cases[] = {{0, 0}, {0.5f, 0.125f}, {1, 0.5f}, {1.5f, 0.875f}, {2, 1}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SimulationPopupScreen::EasedScroll(c.b), c.value) << c.b;
    }
}

TEST(SimulationAbilityInfo, TheChanceIsTheNumberAfterTheColonElseTwenty) {
    const struct {
        const char* text;
        const char* id;
        float probability;
    } cases[] = {{"Move_1:35", "Move_1", 35},
                 {"Move_1", "Move_1", 20},
                 {"Move_1:lots", "Move_1", 20},
                 {"Move_1:", "Move_1", 20},
                 {"Move_1:2.5:9", "Move_1", 20}};
    for (const auto& c : cases) {
        SimulationAbilityInfo info;
        info.Populate(c.text);
        EXPECT_EQ(info.abilityID, c.id) << c.text;
        EXPECT_FLOAT_EQ(info.probability, c.probability) << c.text;
    }
    SimulationAbilityInfo low, high;
    low.Populate("A:10");
    high.Populate("B:30");
    // The order is ascending, so the smaller chance comes first.
    EXPECT_LT(low.CompareTo(high), 0);
    EXPECT_GT(high.CompareTo(low), 0);
}

} // namespace
