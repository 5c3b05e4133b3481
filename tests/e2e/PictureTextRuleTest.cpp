// The text rule over the screens a player walks through: each journey below runs pictured with
// its detailed log, and every text of every picture must be one a player may read (no key, row
// id, raw item pair, bare player id, enumeration name or month-long countdown), and the run names
// no missing English text. Later screens join by adding their journey to the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FirstRaceSkipped.h"
#include "GrownRoster.h"
#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "devserver/Clock.h"
#include "devserver/MailRoutes.h"
#include "engine/platform/Application.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

TEST(TextRule, EachPatternCatchesItsCaseAndLetsItsOtherPass) {
    for (const E2e::TextRule& rule : E2e::TextRules()) {
        SCOPED_TRACE(rule.what);
        EXPECT_EQ(E2e::BrokenTextRule(rule.mustCatch), std::optional<std::string>(rule.what))
            << rule.mustCatch;
        EXPECT_EQ(E2e::BrokenTextRule(rule.mustPass), std::nullopt) << rule.mustPass;
    }
    // Texts the screens show on purpose.
    for (const char* shown :
         {"User ID: P1", "x500", "10% OFF", "Lv10", "Coins x200", "Vella Brant", "No effect",
          "Headquarters: the heart of your city. Its level opens new plots.", "168:00:00",
          "<size=66%><voffset=.25em>x</voffset></size>250", "HQ Level 2", "1st place"}) {
        EXPECT_EQ(E2e::BrokenTextRule(shown), std::nullopt) << shown;
    }
    // A key inside rich text or after other words is still a key.
    for (const char* hidden :
         {"<b>!!MAIL_TITLE</b>", "Reward: SoftCurrency:5000\nHardCurrency:100", "Ends in 745:00:00"}) {
        EXPECT_NE(E2e::BrokenTextRule(hidden), std::nullopt) << hidden;
    }
}

TEST(TextRule, TheRecordReaderSplitsTextsAndKeepsLineBreaks) {
    const std::string log =
        "[Log] session READY\n"
        "[Log] screen picture 003-push-frontEnd_mail.png: \"Mail\", \"Two\nlines\", \"\"\n"
        "[Log] screen picture 004-scene-FrontEndScene.png:\n"
        "[Warning] something else\n";
    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecords(log);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].picture, "003-push-frontEnd_mail.png");
    EXPECT_EQ(records[0].texts, (std::vector<std::string>{"Mail", "Two\nlines", ""}));
    EXPECT_EQ(records[1].picture, "004-scene-FrontEndScene.png");
    EXPECT_TRUE(records[1].texts.empty());
    EXPECT_EQ(E2e::ForbiddenTexts({{"005-x.png", {"Fine", "!!NOPE"}}}),
              std::vector<std::string>{"005-x.png: \"!!NOPE\" is a text key"});
}

// What a journey needs before it runs: a data copy, the server's clock, mail waiting.
struct JourneyCase {
    const char* name;
    const char* script;
    int seconds;
    // Prepares the data copy before the server starts; may set the server's clock.
    std::function<void(const fs::path& data, E2e::JourneyRun& run)> data;
    // Runs after the first run, with the player it made.
    std::function<void(Testing::TestDevserver& server, E2e::JourneyRun& run, const std::string& player)>
        before;
    // The first run is the journey itself.
    bool firstRun = false;
    // Steps played, unpictured, between the first run and the journey.
    const char* prelude = nullptr;
    // A journey script played, unpictured, before those steps.
    const char* preludeScript = nullptr;
    // The journey runs with --developer (a board mode's journey).
    bool developer = false;
};

void PrintTo(const JourneyCase& journey, std::ostream* out) {
    *out << journey.name;
}

void Late2026(E2e::JourneyRun& run) {
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
}

const JourneyCase kJourneys[] = {
    {"FirstRun", "first-run.txt", 300, nullptr, nullptr, true},
    // Another player's chat line for the chat name the journey taps.
    {"DeepLinkPlaces", "deeplink-places.txt", 400, nullptr,
     [](Testing::TestDevserver& server, E2e::JourneyRun&, const std::string&) {
         E2e::JourneyRun other("quillfen-texts-DeepLinkPlaces-b", 300);
         ASSERT_FALSE(other.FirstRun(server.Url()).empty());
         ASSERT_EQ(other.Play(server.Url(), E2e::JourneyRun::Script("chat.txt")).status, 0);
     }},
    {"Mail", "mail.txt", 300, nullptr, nullptr},
    {"CollapsePowerPieces", "collapse-power-pieces.txt", 300, nullptr, nullptr, false, nullptr, nullptr, true},
    {"CollapseObstacles", "collapse-obstacles.txt", 300, nullptr, nullptr, false, nullptr, nullptr, true},
    // The classic match's charged ability buttons, their stamps and the computer's pick.
    {"ClassicPowers", "classic-powers.txt", 300, nullptr, nullptr, false, nullptr, nullptr, true},
    // The classic selection help, open and with its pick made.
    {"ClassicChoose", "classic-choose.txt", 300, nullptr, nullptr, false, nullptr, nullptr, true},
    // Gems picked one by one and by area, each with its stamp.
    {"ClassicPicks", "classic-picks.txt", 300, nullptr, nullptr, false, nullptr, nullptr, true},
    // The classic board lesson: its highlighted cells, the faded rest and its dialog.
    {"ClassicTutorial", "classic-tutorial.txt", 300, nullptr, nullptr, false, nullptr, nullptr, true},
    {"StoreCash", "store-cash.txt", 300, nullptr, nullptr},
    {"Gacha", "gacha.txt", 500,
     [](const fs::path& data, E2e::JourneyRun&) { E2e::SetNewPlayerCurrency(data, "HardCurrency", 1000); },
     nullptr},
    {"Trainers", "trainers.txt", 400, nullptr,
     [](Testing::TestDevserver& server, E2e::JourneyRun& run, const std::string&) {
         ASSERT_TRUE(run.PastRosterTutorial(server.Url()));
     }},
    {"Settings", "settings.txt", 300, nullptr, nullptr},
    {"CityBuildMenu", "city-build.txt", 400,
     [](const fs::path& data, E2e::JourneyRun& run) {
         E2e::TurnGateOn(data, "city");
         Late2026(run);
     },
     [](Testing::TestDevserver& server, E2e::JourneyRun&, const std::string& player) {
         // Fewer coins than the oil rig's 5000, and gems to buy the rest.
         auto holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
         holdings.as_object()["currency"].as_object()["SoftCurrency"] = 1000;
         holdings.as_object()["currency"].as_object()["HardCurrency"] = 300;
         server.Store().Put("holdings:" + player, Engine::Json::Write(holdings));
     }},
    {"FeudPrizeClaim", "feud-prize-claim.txt", 300, nullptr,
     [](Testing::TestDevserver& server, E2e::JourneyRun& run, const std::string& player) {
         // The prize mail a feud's end leaves a member of the winning faction.
         Devserver::MailDraft draft;
         draft.mailbox = "FACTIONFEUD";
         draft.subject = "!!FF_PRIZE_MAIL_SUBJECT";
         draft.body = "!!FF_PRIZE_MAIL_BODY";
         draft.customData =
             Engine::Json::Parse(R"({"notify_id": "FactionFeudReward", "feud": "Feud_1", "rank": 1,
             "rewards": ["SoftCurrency:5000", "HardCurrency:100", "FactionToken:5"]})")
                 .as_object();
         Devserver::DeliverMail(server.Store(), run.options, server.Server().GetPush(), player, draft);
     }},
    {"PlayHub", "playhub.txt", 400,
     [](const fs::path& data, E2e::JourneyRun& run) {
         std::ofstream(data / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
             << R"([{"Level": "1", "Unlocks": "PVPHub"}, {"Level": "2", "Unlocks": "Alliance"}])";
         Late2026(run);
     },
     nullptr},
    // Another player ("Birch") has said a line in the global room: the chat panel shows it.
    {"Chat", "chat-block.txt", 300, nullptr,
     [](Testing::TestDevserver& server, E2e::JourneyRun&, const std::string&) {
         E2e::JourneyRun other("quillfen-texts-Chat-b", 300);
         ASSERT_FALSE(other.FirstRun(server.Url()).empty());
         ASSERT_EQ(other.Play(server.Url(), E2e::JourneyRun::Script("chat.txt")).status, 0);
     }},
    // Inside the sample weekend event: the events list opens on its two events.
    {"LiveEvents", "live-events.txt", 400, [](const fs::path&, E2e::JourneyRun& run) { Late2026(run); }, nullptr},
    {"InventoryTabs", "inventory-tabs.txt", 400,
     [](const fs::path& data, E2e::JourneyRun& run) {
         E2e::TurnGateOn(data, "city");
         Late2026(run);
     },
     nullptr, false, E2e::kClaimDailyRewardSteps},
    // The leaderboard screen's boards and its feud tab, for a player in the tournament.
    {"PVPLeaderboard", "pvp-leaderboard.txt", 400,
     [](const fs::path& data, E2e::JourneyRun&) {
         std::ofstream(data / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
             << R"([{"Level": "1", "Unlocks": "PVPHub, Alliance"}])";
     },
     nullptr, false, nullptr, "pvp-join.txt"},
    // The roster's racer details with a role's tip, the promotion's presentation, and the trainer
    // list of a grown roster with its scroll and stat changes.
    {"RosterInventory", "roster-inventory.txt", 300, nullptr,
     [](Testing::TestDevserver& server, E2e::JourneyRun& run, const std::string&) {
         ASSERT_TRUE(run.PastRosterTutorial(server.Url()));
     }},
    {"RosterProgression", "roster-progression.txt", 400, nullptr,
     [](Testing::TestDevserver& server, E2e::JourneyRun& run, const std::string&) {
         ASSERT_TRUE(run.PastRosterTutorial(server.Url()));
     }},
    {"TrainersAll", "trainers-all.txt", 400, [](const fs::path&, E2e::JourneyRun& run) { Late2026(run); },
     [](Testing::TestDevserver& server, E2e::JourneyRun& run, const std::string& player) {
         E2e::GrowRoster(server, player);
         ASSERT_TRUE(run.ClaimDailyReward(server.Url()));
         ASSERT_TRUE(run.PastRosterTutorial(server.Url()));
     }},
};

class PicturedJourneyTexts : public ::testing::TestWithParam<JourneyCase> {};

TEST_P(PicturedJourneyTexts, NoPictureShowsATextThePlayerMustNotRead) {
    const JourneyCase& journey = GetParam();
    E2e::JourneyRun run(std::string("quillfen-texts-") + journey.name, journey.seconds);
    ASSERT_FALSE(run.scratch.path().empty());
    if (journey.data) {
        const fs::path data = run.scratch.path() / "data";
        fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
        journey.data(data, run);
        run.options.dataDir = data;
    }
    Testing::TestDevserver server(run.options);
    if (!journey.firstRun) {
        const std::string player = run.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        if (journey.before) {
            journey.before(server, run, player);
        }
        if (journey.preludeScript) {
            const E2e::RunResult prelude = run.Play(server.Url(), E2e::JourneyRun::Script(journey.preludeScript));
            ASSERT_EQ(prelude.status, 0) << prelude.out;
        }
        if (journey.prelude) {
            const fs::path steps = run.scratch.path() / "prelude.txt";
            std::ofstream(steps) << journey.prelude;
            const E2e::RunResult prelude = run.Play(server.Url(), steps);
            ASSERT_EQ(prelude.status, 0) << prelude.out;
        }
    }
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script(journey.script),
                 std::string(journey.developer ? "--developer " : "") + "--screenshots '" + run.pictures.string() +
                     "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;

    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecordsFrom(log.string());
    EXPECT_FALSE(records.empty()) << "the run pictured nothing";
    for (const std::string& forbidden : E2e::ForbiddenTexts(records)) {
        ADD_FAILURE() << forbidden;
    }
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("no English text for "), std::string::npos) << line;
    }
    // Each picture's record is followed by what its layout shows, and the layout rule holds.
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    // Lists and scrolling texts are pictured once their lines have come, not as empty frames.
    const auto firstPictureOf = [&records](const std::string& what) -> const E2e::PictureRecord* {
        for (const E2e::PictureRecord& record : records) {
            if (record.picture.find(what) != std::string::npos) {
                return &record;
            }
        }
        return nullptr;
    };
    const auto holds = [](const E2e::PictureRecord* record, const std::string& text) {
        return record && std::find(record->texts.begin(), record->texts.end(), text) != record->texts.end();
    };
    if (std::string(journey.name) == "LiveEvents") {
        const E2e::PictureRecord* pushed = firstPictureOf("push-frontEnd_rbe_event_list");
        const E2e::PictureRecord* filled = firstPictureOf("events-list");
        ASSERT_NE(pushed, nullptr) << "the events list was not pictured at its push";
        ASSERT_NE(filled, nullptr) << "the events list was not pictured once its list came";
        EXPECT_TRUE(holds(filled, "Weekend Rally")) << filled->picture;
        EXPECT_TRUE(holds(pushed, "Weekend Rally") || holds(pushed, "Loading"))
            << pushed->picture << ": an empty list with no word";
    }
    if (std::string(journey.name) == "Chat") {
        // The line is drawn, not only listed: the text list holds only what the picture draws.
        const E2e::PictureRecord* panel = firstPictureOf("chat-list");
        ASSERT_NE(panel, nullptr) << "the chat panel was not pictured with its lines";
        EXPECT_TRUE(holds(panel, "hello ******* friend")) << panel->picture;
    }
    if (std::string(journey.name) == "Settings") {
        // The settings show the application's version, not one built from a manifest it lacks.
        const E2e::PictureRecord* settings = firstPictureOf("push-frontEnd_more_menu");
        ASSERT_NE(settings, nullptr) << "the settings were not pictured";
        EXPECT_TRUE(holds(settings, Engine::Application::version())) << settings->picture;
        const E2e::PictureRecord* credits = firstPictureOf("credits-first-line");
        ASSERT_NE(credits, nullptr) << "the credits' first line was not pictured";
        EXPECT_TRUE(holds(credits, "Quillfen")) << credits->picture;
    }
    if (std::string(journey.name) == "RosterProgression") {
        // Once the promotion's presentation is over, the racer's screen it faded out is back.
        // The racer's hub names itself on the title strip.
        const E2e::PictureRecord* hub = firstPictureOf("push-frontEnd_roster_ss");
        ASSERT_NE(hub, nullptr) << "the racer's hub was not pictured";
        EXPECT_TRUE(holds(hub, "RACERS")) << hub->picture;
        const E2e::PictureRecord* presented = firstPictureOf("presented-promote");
        ASSERT_NE(presented, nullptr) << "the screen after the promotion was not pictured";
        EXPECT_TRUE(holds(presented, "Rook Tamsin") && holds(presented, "Promote")) << presented->picture;
    }
    if (std::string(journey.name) == "Gacha") {
        EXPECT_GT(E2e::CountOf(Testing::SplitLines(played.out), "gacha rate "), 0u)
            << "the drop rates were shown";
    }
}

INSTANTIATE_TEST_SUITE_P(Journeys, PicturedJourneyTexts, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<JourneyCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
