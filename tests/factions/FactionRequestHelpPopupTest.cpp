// The request-help popup's list: the injured racers on racer cards, strongest first; a racer whose
// injury ends leaves the list on the next frame; a tapped racer is asked help for and leaves the
// list once the open requests are read again; and the tutorial's hooks over the cards.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/Language.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionRequestHelpController.h"
#include "game/ServerHooks.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/HXSettings.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "support/Serving.h"
#include "support/TestDevserver.h"
#include "ui/lists/ScrollerController.h"

namespace {

class RequestHelpPopup : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        serverClock = CharacterItem::ServerClock();
        CharacterItem::ServerClock() = [this] { return now; };
        EconomyTest::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "A_1", "a0": "1", "e8": "A", "b0": "100", "b1": "100", "e4": "1"},
          {"ID": "B_1", "a0": "1", "e8": "B", "b0": "100", "b1": "100", "e4": "1"},
          {"ID": "C_1", "a0": "1", "e8": "C", "b0": "100", "b1": "100", "e4": "1"}])");
        EconomyTest::LoadParams(R"({"Parameter": "InjuryTimeInMin_1Star", "Value": 10}, {"Parameter": "HelpCount", "Value": 2})");
        // The popup as the game builds it, from its registered template.
        FactionLayouts::RegisterHomeTemplates();
        Engine::GameObject* go =
            Engine::Instantiate(Engine::Resources::Load(FactionRequestHelpController::kTemplatePath));
        popup = go->GetComponent<FactionRequestHelpController>();
        ASSERT_TRUE(popup && popup->mScroller);
    }
    void TearDown() override { CharacterItem::ServerClock() = serverClock; }

    std::shared_ptr<CharacterItem> Racer(const char* id, int talent, bool injured) {
        auto character = CharacterItem::Create();
        character->Populate(std::string(id), 1);
        character->Talent = talent;
        if (injured) {
            character->SetCurrentHPBase(0);
        }
        Res().Characters.push_back(character);
        return character;
    }
    // The racers the list's shown cards show, left to right.
    std::vector<std::string> Cards() const {
        std::vector<std::pair<float, std::string>> shown;
        for (auto* card :
             popup->mScroller->GetContainerRoot()->GetComponentsInChildren<WrestlerTileScript>(true)) {
            if (card->gameObject()->activeSelf() && card->Wrestler) {
                shown.emplace_back(
                    card->transform()->position().x,
                    card->Wrestler->Form->ID() +
                        (card->TileMode == WrestlerTileMode::RosterInventory ? "" : " (wrong mode)"));
            }
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> ids;
        for (auto& [x, id] : shown) {
            ids.push_back(id);
        }
        return ids;
    }

    std::uint32_t now = 1'800'000'000;
    std::function<std::uint32_t()> serverClock;
    FactionRequestHelpController* popup = nullptr;
};

TEST_F(RequestHelpPopup, InjuredRacersShowOnCardsStrongestFirstAndAHealedOneLeavesOnTheNextFrame) {
    Racer("A_1", 300, true);
    Racer("B_1", 900, false);
    auto strongest = Racer("C_1", 500, true);
    popup->Populate();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"C_1", "A_1"}));

    // The tutorial points at the first card and sees it leave.
    Engine::GameObject* first = popup->GetInjuredSS(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<WrestlerTileScript>()->Wrestler, strongest);
    EXPECT_EQ(popup->tut_ss_id, "C_1");
    EXPECT_TRUE(popup->IsTUT_SS_StillInjured());
    EXPECT_EQ(popup->GetInjuredSS(2), nullptr);
    EXPECT_EQ(popup->tut_ss_id, "C_1") << "an index beyond the list leaves the target alone";

    strongest->HPInjuredTime = now - 10 * 60 - 1; // this injury is over
    world.Step();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"A_1"}));
    EXPECT_FALSE(popup->IsTUT_SS_StillInjured());
}

TEST_F(RequestHelpPopup, AnEmptyListGivesTheTutorialNothing) {
    Racer("B_1", 900, false);
    popup->Populate();
    EXPECT_TRUE(Cards().empty());
    EXPECT_EQ(popup->GetInjuredSS(0), nullptr);
    EXPECT_EQ(popup->tut_ss_id, "");
}

TEST_F(RequestHelpPopup, TheLastOfManyInjuredRacersCanBeScrolledToAndARefillStartsAtTheFirst) {
    std::string rows = "[";
    for (int i = 1; i <= 14; ++i) {
        rows += std::string(i > 1 ? "," : "") + R"({"ID": "R)" + std::to_string(i) +
                R"(_1", "a0": "1", "e8": "R", "b0": "100", "b1": "100", "e4": "1"})";
    }
    EconomyTest::Reload(CharacterDataManager::Instance(), rows + "]");
    std::vector<std::string> ids;
    for (int i = 1; i <= 14; ++i) {
        ids.push_back("R" + std::to_string(i) + "_1");
        Racer(ids.back().c_str(), 1000 - i, true); // saved strongest first: R14_1 is the weakest
    }
    popup->Populate();
    world.Step();
    ASSERT_EQ(popup->mSSList.size(), 14u);
    std::vector<std::string> shown = Cards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "R1_1");
    EXPECT_LT(shown.size(), 14u) << "the strip shows a few cards at a time";

    popup->mScroller->SetScrollerPos(1e6f);
    world.Step();
    shown = Cards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "R14_1") << "the weakest racer's card is reached at the strip's end";
    EXPECT_NE(popup->GetInjuredSS(13), nullptr);
    EXPECT_EQ(popup->tut_ss_id, "R14_1");
    EXPECT_TRUE(popup->IsTUT_SS_StillInjured());

    // A refill (after a request or a heal) hands the list over again from its first card.
    popup->bListRefresh = true;
    world.Step();
    shown = Cards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "R1_1");
    EXPECT_FALSE(popup->IsTUT_SS_StillInjured()) << "a card scrolled away waits hidden and does not count";
}

// The two posts of a help request, answered as the server does: the request with a 4003 of the
// given code, the read of the open requests with a 266 listing the requested racers.
class HelpServer {
public:
    explicit HelpServer(int requestCode) {
        http_.Post("/qf_healtask/request_heal/",
                   [this, requestCode](const httplib::Request& req, httplib::Response& res) {
                       std::lock_guard lock(mutex_);
                       posts_.push_back("request " + req.get_param_value("wrestlerId"));
                       if (requestCode == 0) {
                           requested_.push_back(req.get_param_value("wrestlerId"));
                       }
                       Answer(res, Engine::Json::Array{4003, requestCode});
                   });
        http_.Post(
            "/kq_syndicate/get_heal_request_data/", [this](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                posts_.push_back("read");
                Engine::Json::Array open;
                for (const std::string& id : requested_) {
                    open.emplace_back(Engine::Json::Object{{"wrestlerId", id}});
                }
                Answer(res, Engine::Json::Array{266, 0, Engine::Json::ToText(Engine::Json::Value(open))});
            });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<Testing::ServerThread<httplib::Server>>(http_);
        OrvCore::HXSettings::SERVER_URL = "http://127.0.0.1:" + std::to_string(port_) + "/";
        OrvCore::InstallServerHooks();
    }
    ~HelpServer() {
        Engine::Http::Shutdown();
        OrvCore::HXSettings::SERVER_URL = url_;
    }
    std::vector<std::string> Posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }

private:
    static void Answer(httplib::Response& res, Engine::Json::Array message) {
        Engine::Json::Array messages;
        messages.emplace_back(std::move(message));
        res.set_content(
            Engine::Json::ToText(Engine::Json::Object{{"success", true}, {"data", std::move(messages)}}),
            "application/json");
    }

    std::string url_ = OrvCore::HXSettings::SERVER_URL;
    httplib::Server http_;
    std::unique_ptr<Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> posts_;
    std::vector<std::string> requested_;
};

// A tap on a card asks help for that racer with a click; once the server has taken the request
// and the open requests are read again, the racer leaves the list and a slot is counted used. A
// refused request, or one with every slot taken, leaves the list as it was.
TEST_F(RequestHelpPopup, ATappedRacerIsAskedHelpForAndLeavesTheListOnceTheRequestsAreReadAgain) {
    auto* sessions = Engine::GameObject::Create("sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->session->PlayerID = "me";
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    Racer("A_1", 300, true);
    Racer("C_1", 500, true);
    // The availability line from a sheet of its own.
    struct Sheet {
        Sheet() {
            Reset();
            Engine::TextAssets::Register(
                "Languages/LocalizationSettings",
                R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                R"( "defaultLangCode": "EN"})");
            Engine::TextAssets::Register(
                "Languages/EN_General",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet><entry "
                "name=\"!!FACTION_HELP_AVAILABILITY\">Free: &lt;available&gt;/&lt;max&gt;"
                "</entry></sheet>\n");
        }
        ~Sheet() { Reset(); }
        static void Reset() {
            Language::Reset();
            Engine::TextAssets::UnregisterAll();
        }
    } sheet;
    const auto availability = [](int available) { return "Free: " + std::to_string(available) + "/2"; };
    ASSERT_TRUE(popup->clickSound);
    EXPECT_EQ(popup->clickSound->name, OrvCore::OrvSoundPlayer::kClickClip1)
        << "the template gives the popup its click";

    const struct {
        const char* name;
        int code;                        // the 4003's code
        std::vector<std::string> before; // open requests before the tap
        std::vector<std::string> posts;
        std::vector<std::string> cards; // after the tap and a frame
        int available;                  // after
    } cases[] = {
        {"taken", 0, {}, {"request C_1", "read"}, {"A_1"}, 1},
        {"refused", -32, {}, {"request C_1"}, {"C_1", "A_1"}, 2},
        {"every slot taken", 0, {"X_1", "Y_1"}, {}, {"C_1", "A_1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HelpServer server(c.code);
        holder->SaveData.PlayerData->HealRequestedSS = c.before;
        popup->Populate();
        ASSERT_EQ(Cards(), (std::vector<std::string>{"C_1", "A_1"}));
        const int availableBefore = 2 - int(c.before.size());
        EXPECT_EQ(popup->mPIPAvailability->text(), availability(availableBefore));

        OrvCore::OrvSoundPlayer::ResetCounts();
        WrestlerTileScript* first = popup->GetInjuredSS(0)->GetComponent<WrestlerTileScript>();
        first->OnClickPortrait();
        // The popup's own click, then the card's: a card in the inventory mode clicks on every tap.
        EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
                  (std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1,
                                            OrvCore::OrvSoundPlayer::kClickClip1}));
        ASSERT_TRUE(Testing::StepUntilServed(
            world, [this] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
        world.Step();
        EXPECT_EQ(server.Posts(), c.posts);
        EXPECT_EQ(Cards(), c.cards);
        EXPECT_EQ(popup->mPIPAvailability->text(), availability(c.available));
    }
}

TEST(RequestHelpRank, TheStrongerRacerGoesFirstAndEqualsCompareEqual) {
    auto cell = [](int talent) {
        WrestlerTileCell c;
        c.wrester = CharacterItem::Create();
        c.wrester->Talent = talent;
        return c;
    };
    const struct { int a, b, want; } cases[] = {{500, 300, -1}, {300, 500, 1}, {400, 400, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FactionRequestHelpController::CompareRankInFaction(cell(c.a), cell(c.b)), c.want)
            << c.a << " vs " << c.b;
    }
}

} // namespace
