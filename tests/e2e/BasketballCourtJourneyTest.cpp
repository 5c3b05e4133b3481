// scripts/journeys/basketball-court.txt: a season game's last possession on the home team's
// court. The arena comes from the home team's background row with two net rigs, their volumes,
// materials and both balls; the cameras and the ten models from their skins' bundle are in place
// before the court reports ready; every player's uniform is lettered with their name and number
// before play (a team whose uniform is incomplete wears the placeholder); the placement draws its
// idles and hides what the one-on-one camera cannot see; the shot's sound and shake markers act;
// the crowd plays its clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;
using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;

// Game 1's set plays from 80-81 with 24 s left, its last-play shots the sample's own.
void PrepareMatchData(const fs::path& data) {
    auto params = E2e::Basketball::LastPossessionParams(1);
    for (auto& [id, value] : params) {
        if (id == "LastPlayBasicAbilityIDs") {
            value = "BB_Clutch2, BB_Clutch3";
        }
    }
    E2e::Basketball::PrepareMatchData(data, "Collapse2", {"BasicAbilityIDs"}, params);
}

struct CourtRun {
    E2e::RunResult result;
    std::vector<std::string> lines;
    std::string detailed;
};

// One developer run of the court journey on a prepared copy; `change` edits the match copy first.
template <class Change> CourtRun PlayCourt(const char* name, Change change) {
    E2e::JourneyRun run(name, 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    PrepareMatchData(copies.match);
    change(copies.match);
    CourtRun out;
    const std::string player = E2e::Basketball::FirstRunOnHome(run, copies.home, copies.match);
    EXPECT_FALSE(player.empty());
    run.options.dataDir = copies.match;
    Testing::TestDevserver server(run.options);
    const fs::path log = run.scratch.path() / "detailed.log";
    out.result = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-court.txt"),
                          "--developer --settings '" + (copies.match / "settings").string() + "' --log '" +
                              log.string() + "'");
    out.lines = Testing::SplitLines(out.result.out);
    std::ifstream in(log);
    out.detailed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
}

std::size_t After(const std::vector<std::string>& lines, std::size_t from, const std::string& start) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].starts_with(start)) {
            return i;
        }
    }
    return lines.size();
}

TEST(BasketballCourtJourney, TheHomeArenaItsCamerasAndBundledModelsFrameTheLastPossession) {
    const CourtRun run = PlayCourt("quillfen-basketball-court", [](const fs::path&) {});
    ASSERT_EQ(run.result.status, 0) << run.result.out;
    const auto& lines = run.lines;
    const std::size_t start = IndexOf(lines, "basketball start Q_BB_01");
    const std::size_t arena = IndexOf(lines, "basketball arena ");
    const std::size_t prepared = IndexOf(lines, "basketball court prepared ");
    const std::size_t cameras = IndexOf(lines, "basketball cameras ");
    const std::size_t models = IndexOf(lines, "basketball models ");
    const std::size_t ready = IndexOf(lines, "basketball court ready ");
    const std::size_t turn = IndexOf(lines, "basketball turn 1 offense");
    ASSERT_LT(turn, lines.size()) << run.result.out;
    EXPECT_LT(start, arena);
    EXPECT_LT(arena, prepared);
    EXPECT_LT(prepared, cameras);
    EXPECT_LT(cameras, turn);
    EXPECT_LT(models, ready);
    EXPECT_LT(ready, turn);
    ASSERT_LT(cameras, lines.size()) << run.result.out;
    EXPECT_EQ(lines[arena], "basketball arena Arena_Quill from=home bg=BattleBackgrounds_Arena_Quill");
    EXPECT_EQ(lines[prepared], "basketball court prepared nets=2 volumes=6 sounds=6 materials=35 balls=2");
    EXPECT_TRUE(lines[cameras].starts_with("basketball cameras game=GameCam views=2 setup=3 oneonone=1 pass=2 focus=0 "
                                           "narrower="))
        << lines[cameras];
    EXPECT_EQ(lines[models], "basketball models user=5 opponent=5 bundle=10 local=0 none=0");
    EXPECT_EQ(lines[ready], "basketball court ready hoops=2 detectors=2 targets=2 models=5+5");
    EXPECT_EQ(run.detailed.find("DATA ERROR: model [PH_Character"), std::string::npos);
    // The lettering of every player, the home team in its own uniform; the sample's away uniform
    // lacks its big variant, so that team wears the placeholder.
    std::vector<std::string> lettering;
    for (const std::string& line : lines) {
        if (line.starts_with("costume uniform ")) {
            lettering.push_back(line);
        }
    }
    ASSERT_EQ(lettering.size(), 10u) << run.result.out;
    EXPECT_EQ(lettering[0], "costume uniform Character_1 Uniform_Quill name=Rook number=0");
    EXPECT_EQ(lettering[5], "costume uniform Character_1 PH name=Rook number=0");
    EXPECT_LT(IndexOf(lines, lettering[9]), turn);
    EXPECT_NE(run.detailed.find("DATA ERROR: uniform package 'Uniform_Fen' of team 1 has no Uniform_Fen_Uniform_Big"),
              std::string::npos);
    EXPECT_LT(IndexOf(lines, "basketball lights config 0 Arena"), turn) << run.result.out;
    EXPECT_TRUE(IndexOf(lines, "basketball package Ability_1_Anim placeholder") < lines.size() ||
                IndexOf(lines, "basketball package Ability_2_Anim placeholder") < lines.size())
        << "the players' own abilities are cached";

    // The last possession's set-up: the first set-up camera, the placement's idles after the
    // last spot, and later the hide step.
    const std::size_t score = IndexOf(lines, "basketball score 80-81 period 4");
    ASSERT_LT(score, lines.size()) << run.result.out;
    const std::size_t camera = After(lines, score, "basketball camera SetupGameCam_0");
    std::size_t lastPlace = lines.size();
    for (std::size_t i = score; i < lines.size(); ++i) {
        if (lines[i].starts_with("basketball place ")) {
            lastPlace = i;
        }
    }
    const std::size_t placement = After(lines, score, "basketball placement holder=user:2 idle=");
    ASSERT_LT(placement, lines.size()) << run.result.out;
    EXPECT_LT(camera, placement);
    EXPECT_LT(lastPlace, placement);
    const std::string idle = lines[placement].substr(lines[placement].find("idle=") + 5);
    std::vector<int> variations;
    for (std::size_t at = 0; at <= idle.size();) {
        const std::size_t comma = std::min(idle.find(',', at), idle.size());
        variations.push_back(std::stoi(idle.substr(at, comma - at)));
        at = comma + 1;
    }
    EXPECT_EQ(variations.size(), 10u) << lines[placement];
    for (int v : variations) {
        EXPECT_TRUE(v >= 0 && v <= 2) << lines[placement];
    }
    // Slot by slot the attacker and its defender idle alike.
    for (std::size_t i = 0; i + 1 < variations.size(); i += 2) {
        EXPECT_EQ(variations[i], variations[i + 1]) << lines[placement];
    }
    EXPECT_LT(placement, After(lines, placement, "basketball hide 1v1 offense=user hidden="));

    // The shot's sound and shake, then the crowd's own clips.
    EXPECT_LT(IndexOf(lines, "basketball sound generic 0"), lines.size());
    EXPECT_LT(IndexOf(lines, "basketball shake "), lines.size());
    for (const char* reaction : {"Clap", "Cheer"}) {
        const std::size_t crowd = IndexOf(lines, std::string("basketball crowd ") + reaction);
        ASSERT_LT(crowd, lines.size()) << reaction << "\n" << run.result.out;
        EXPECT_LT(crowd, After(lines, crowd, std::string("basketball crowd sound Crowd_") + reaction)) << reaction;
    }
}

// The home team without a background plays in the quest's arena; a variation row sends the
// centre's clutch shot to the other package, whose sound and shake markers act all the same.
TEST(BasketballCourtJourney, AHomeTeamWithoutArenaPlaysTheQuestsAndTheSlotPicksTheShotsVariation) {
    const CourtRun run = PlayCourt("quillfen-basketball-court-variation", [](const fs::path& data) {
        const fs::path teams = data / "blueprints" / "db_CharacterCategories.json";
        Value categories = E2e::Basketball::ReadJson(teams);
        for (auto& row : categories.as_array()) {
            if (row.as_object().at("ID") == "Team_Quill") {
                row.as_object().erase("bg");
            }
        }
        E2e::Basketball::WriteJson(teams, categories);
        const fs::path variations = data / "blueprints" / "db_AnimationVariation.json";
        Value rows = E2e::Basketball::ReadJson(variations);
        Array entries;
        for (auto [zone, sub, asset] : {std::tuple{"Interior", "LeftPost", "Clutch2"},
                                        std::tuple{"MidRange", "CenterMid", "Clutch3"},
                                        std::tuple{"Perimeter", "LeftPerim", "Clutch2"}}) {
            entries.push_back(Object{{"t", zone}, {"t2", Array{Value(sub)}}, {"a", asset}});
        }
        rows.as_array().push_back(Object{{"id", "Clutch2"}, {"v", entries}});
        E2e::Basketball::WriteJson(variations, rows);
    });
    ASSERT_EQ(run.result.status, 0) << run.result.out;
    const auto& lines = run.lines;
    EXPECT_NE(run.detailed.find("DATA ERROR: home team background not set: Team_Quill"), std::string::npos);
    EXPECT_LT(IndexOf(lines, "basketball arena Arena_Quill from=quest bg=BattleBackgrounds_Arena_Quill"), lines.size())
        << run.result.out;
    const std::size_t play = IndexOf(lines, "basketball play Clutch2 Clutch3_Suc_Off_v0 success=1 side=user");
    ASSERT_LT(play, lines.size()) << run.result.out;
    const std::size_t sfx = After(lines, play, "basketball marker sfx Clutch3_Suc_Off_v0 t=0.900");
    const std::size_t shake = After(lines, play, "basketball marker camerashake Clutch3_Suc_Off_v0 t=1.300");
    ASSERT_LT(shake, lines.size()) << run.result.out;
    EXPECT_EQ(lines[sfx + 1], "basketball sound generic 0");
    EXPECT_TRUE(lines[shake + 1].starts_with("basketball shake ") && lines[shake + 1].ends_with(" gain=5"))
        << lines[shake + 1];
}

} // namespace
