// The pictures --screenshots writes, held against what the player sees: each screen once it has
// settled (a pushed screen with its title and tiles, the finish screen with its rewards and
// buttons, the race with its tutorial dialog in), the currency and reward icons in their colours,
// and at the end the screen with no fade over it. What a picture shows is read from the picture
// itself and from the detailed log, which lists the texts of every picture.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The texts of each picture by its file name, from the log's "screen picture" records.
std::map<std::string, std::vector<std::string>> PictureTexts(const std::string& log) {
    std::map<std::string, std::vector<std::string>> pictures;
    for (E2e::PictureRecord& record : E2e::ReadPictureRecords(log)) {
        auto& texts = pictures[record.picture];
        texts.insert(texts.end(), record.texts.begin(), record.texts.end());
    }
    return pictures;
}

// The file names of the pictures taken for what (such as "push-frontEnd_battle_pve"), in order.
std::vector<std::string> PicturesOf(const std::map<std::string, std::vector<std::string>>& pictures,
                                    const std::string& what) {
    std::vector<std::string> names;
    for (const auto& [name, texts] : pictures) {
        if (name.size() > 4 + what.size() && name.compare(4, what.size() + 4, what + ".png") == 0) {
            names.push_back(name);
        }
    }
    return names;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A picture's pixels as 8-bit red, green and blue.
struct Pixels {
    struct Rgb {
        int r, g, b;
    };
    std::vector<Rgb> rgb;

    explicit Pixels(const fs::path& png) {
        cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
                    rgb.push_back(
                        {int((row[x] >> 16) & 0xFF), int((row[x] >> 8) & 0xFF), int(row[x] & 0xFF)});
                }
            }
        }
        cairo_surface_destroy(surface);
    }
    // The share of pixels that are not (nearly) black.
    double LitShare() const {
        const auto lit = std::count_if(rgb.begin(), rgb.end(), [](Rgb p) {
            return std::max({p.r, p.g, p.b}) > 8;
        });
        return rgb.empty() ? 0 : double(lit) / double(rgb.size());
    }
    // How many pixels have the colour (0..1 channels), give or take a step of rounding.
    long Count(const std::array<float, 3>& colour) const {
        const auto near = [](int channel, float want) {
            return std::abs(channel - int(std::lround(want * 255))) <= 2;
        };
        return std::count_if(rgb.begin(), rgb.end(), [&](Rgb p) {
            return near(p.r, colour[0]) && near(p.g, colour[1]) && near(p.b, colour[2]);
        });
    }
};

// The colour a sample picture mostly shows, from its texture file in the common bundle's sources.
std::array<float, 3> IconColour(const std::string& resource) {
    std::string file = resource;
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    // An icon shown as a loose texture comes from its loose bundle; others from the common one.
    const fs::path bundles = fs::path(Testing::TestDevserver::DataDir()) / "content" / "bundles";
    const fs::path name = fs::path(file).filename();
    fs::path tex = bundles / "odl" / "ondemandloose" / fs::path(file).parent_path() /
                   (name.string() + ".high") / "assets" / "_hirez" / "ondemandloose" / "resources" /
                   (file + ".tex");
    if (!fs::exists(tex)) {
        tex = bundles / "main" / "qf_common" / "assets" / "_hirez" / "resources" / (file + ".tex");
    }
    const auto colour = Engine::Json::Parse(ReadText(tex)).as_object().at("color").as_array();
    return {float(colour.at(0).to_number<double>()), float(colour.at(1).to_number<double>()),
            float(colour.at(2).to_number<double>())};
}

// The value of the first journey line that starts with prefix: the rest of that line.
std::string After(const std::string& out, const std::string& prefix) {
    const auto at = out.find("\n" + prefix);
    return at == std::string::npos
               ? std::string()
               : out.substr(at + 1 + prefix.size(), out.find('\n', at + 1) - at - 1 - prefix.size());
}

class ScreenPicturesRun : public ::testing::Test {
protected:
    ScreenPicturesRun() : scratch("quillfen-pictures") {}

    // One pictured run on the test's device; the pictures go to shots<n>, the detailed log to
    // log<n>.txt. Each picture holds the layout rule.
    E2e::RunResult Play(const Testing::TestDevserver& server, const fs::path& script, int seed) {
        ++runs;
        E2e::RunResult run = E2e::RunQuillfen("--server " + server.Url() + " --home '" +
                                (scratch.path() / "home").string() + "' --fast --seed " +
                                std::to_string(seed) + " --seconds 400 --screenshots '" + Shots().string() +
                                "' --log '" + Log().string() + "' --script '" + script.string() + "'");
        E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(Log().string()));
        return run;
    }
    E2e::RunResult PlaySteps(const Testing::TestDevserver& server, const std::string& steps) {
        const fs::path file = scratch.path() / ("steps" + std::to_string(runs + 1) + ".txt");
        std::ofstream(file) << steps;
        return Play(server, file, 7);
    }
    fs::path Shots() const { return scratch.path() / ("shots" + std::to_string(runs)); }
    fs::path Log() const { return scratch.path() / ("log" + std::to_string(runs) + ".txt"); }

    // The exit picture shows the screen with no fade over it: lit nearly everywhere, with texts.
    void ExpectTheExitPictureShowsTheScreen(const std::map<std::string, std::vector<std::string>>& pictures,
                                            const std::string& text) {
        const auto exits = PicturesOf(pictures, "exit");
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_GT(Pixels(Shots() / exits.back()).LitShare(), 0.9) << exits.back();
        EXPECT_TRUE(Shows(pictures.at(exits.back()), text)) << exits.back();
    }

    E2e::ScratchDir scratch;
    int runs = 0;
};

TEST_F(ScreenPicturesRun, TheFirstRunIsPicturedAsThePlayerSeesIt) {
    ASSERT_FALSE(scratch.path().empty());
    Testing::TestDevserver server;
    const E2e::RunResult run =
        Play(server, fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / "first-run.txt", 7);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto pictures = PictureTexts(ReadText(Log()));

    // The race with its first tutorial dialog in, before the tap that passes it: its speaker's
    // name over the text and her portrait beside it.
    std::string dialog;
    for (const auto& name : PicturesOf(pictures, "race-CinematicIntro")) {
        if (Shows(pictures.at(name), "Welcome to your first race! Win it to earn your first stars.")) {
            dialog = name;
        }
    }
    ASSERT_FALSE(dialog.empty());
    EXPECT_TRUE(Shows(pictures.at(dialog), "Vella"));
    EXPECT_GT(Pixels(Shots() / dialog).Count(IconColour("UI/WrestlersPortraitBig/PortraitBig_SkinVisual_2")),
              1000)
        << "the speaker's portrait";

    // The finish screen once it offers its button, with the race's reward.
    const auto finish = PicturesOf(pictures, "finish");
    ASSERT_EQ(finish.size(), 1u);
    const std::string soft = After(run.out, "finish reward SoftCurrency ");
    ASSERT_FALSE(soft.empty()) << run.out;
    EXPECT_TRUE(Shows(pictures.at(finish[0]), "Continue >"));
    EXPECT_TRUE(Shows(pictures.at(finish[0]), "x" + soft));
    EXPECT_GT(Pixels(Shots() / finish[0]).Count(IconColour("UI/Icons/SoftCurrency")), 1000)
        << "the coins' icon";

    // The top bar's currencies with their icons: the campaign's energy on the mode select (the
    // first home is pictured under the tutorial's dim once its icons have faded in; a returning
    // player's home shows gems and coins).
    ASSERT_EQ(PicturesOf(pictures, "push-frontEnd_main_menu_root").size(), 1u);

    // The mode select once its push is over: its league, its race tiles and its title.
    const auto select = PicturesOf(pictures, "push-frontEnd_battle_pve");
    ASSERT_EQ(select.size(), 1u);
    for (const char* text :
         {"Harbour Sprint", "Dockside Dash", "Crane Corner", "Lighthouse Loop", "CAMPAIGN"}) {
        EXPECT_TRUE(Shows(pictures.at(select[0]), text)) << text;
    }
    EXPECT_GT(Pixels(Shots() / select[0]).Count(IconColour("UI/Icons/EnergyPVE")), 1000);

    ExpectTheExitPictureShowsTheScreen(pictures, "Dockside Dash");
}

TEST_F(ScreenPicturesRun, AReturningPlayersCampaignRaceIsPicturedAsThePlayerSeesIt) {
    ASSERT_FALSE(scratch.path().empty());
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = E2e::DataSkippingTheFirstRace(scratch.path());
    Testing::TestDevserver server(options);

    // A new player wins the league's first race and comes back home.
    const E2e::RunResult won = PlaySteps(server, R"(until "scene FrontEndScene" 60
until "home ready" 20
until "screen pop UI_FrontEnd_CharacterDetails_Popup" 10
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
qte green
until "race result win " 120
until "finish xp " 60
wait 15
tap "Continue >"
until "scene FrontEndScene" 60
until "deeplink end" 20
)");
    ASSERT_EQ(won.status, 0) << won.out;
    ExpectTheExitPictureShowsTheScreen(PictureTexts(ReadText(Log())), "Dockside Dash");

    // Back on the device, the player replays it from the mode select and goes home from the
    // finish screen.
    const E2e::RunResult replay = PlaySteps(server, R"(until "scene FrontEndScene" 60
until "home ready" 20
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
qte green
until "race result win " 120
until "finish xp " 60
wait 15
tap "Home"
until "scene FrontEndScene" 60
until "home ready" 20
)");
    ASSERT_EQ(replay.status, 0) << replay.out;
    ASSERT_TRUE(After(replay.out, "login ").ends_with(" returning")) << replay.out;
    const auto pictures = PictureTexts(ReadText(Log()));

    // The home it comes back to, with the top bar's gems and coins and their icons.
    const auto home = PicturesOf(pictures, "push-frontEnd_main_menu_root");
    ASSERT_FALSE(home.empty());
    const Pixels homePixels(Shots() / home.back());
    for (const char* icon : {"UI/Icons/HardCurrency", "UI/Icons/SoftCurrency"}) {
        EXPECT_GT(homePixels.Count(IconColour(icon)), 1000) << icon;
    }

    // The mode select, pictured before the tap that left it, with the won race's best time.
    const auto select = PicturesOf(pictures, "push-frontEnd_battle_pve");
    ASSERT_FALSE(select.empty());
    const auto& selectTexts = pictures.at(select[0]);
    for (const char* text :
         {"Harbour Sprint", "Dockside Dash", "Crane Corner", "Lighthouse Loop", "CAMPAIGN"}) {
        EXPECT_TRUE(Shows(selectTexts, text)) << text;
    }
    EXPECT_TRUE(std::any_of(selectTexts.begin(), selectTexts.end(),
                            [](const std::string& t) { return t.starts_with("Best: "); }));
    EXPECT_FALSE(Shows(selectTexts, "Start race")) << "the pre-race screen came after the picture";

    // The pre-race cards show each racer's stats, none of them 0, and under them what each racer's
    // equipped parts add ("+2" to Power for the player's engine).
    const auto prerace = PicturesOf(pictures, "push-frontEnd_preRace");
    ASSERT_FALSE(prerace.empty());
    const auto& cards = pictures.at(prerace[0]);
    int stats = 0, partLines = 0;
    std::string shown;
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) {
        shown += "\"" + cards[i] + "\" ";
        if (cards[i] == "Power" || cards[i] == "Acceleration") {
            if (cards[i + 1].starts_with("+")) {
                ++partLines;
                continue;
            }
            ++stats;
            EXPECT_NE(cards[i + 1], "0") << cards[i];
        }
    }
    EXPECT_EQ(stats, 4) << "two stats on each of the two cards\n" << shown;
    EXPECT_GE(partLines, 1) << shown;

    // The replay's finish screen: a tile with its icon for each of the three rewards (the part,
    // the gems and the coins), and its buttons.
    const auto finish = PicturesOf(pictures, "finish");
    ASSERT_EQ(finish.size(), 1u);
    const auto& finishTexts = pictures.at(finish[0]);
    for (const char* text : {"Replay", "Karts", "Home"}) {
        EXPECT_TRUE(Shows(finishTexts, text)) << text;
    }
    EXPECT_NE(replay.out.find("finish reward Weapon_Exhaust_1 1\n"), std::string::npos) << replay.out;
    EXPECT_TRUE(Shows(finishTexts, "x" + After(replay.out, "finish reward HardCurrency ")));
    EXPECT_TRUE(Shows(finishTexts, "x" + After(replay.out, "finish reward SoftCurrency ")));
    const Pixels finishPixels(Shots() / finish[0]);
    for (const char* icon : {"UI/Weapons/Icon_Exhaust_1", "UI/Icons/HardCurrency", "UI/Icons/SoftCurrency"}) {
        EXPECT_GT(finishPixels.Count(IconColour(icon)), 1000) << icon;
    }

    // Home, with the bottom bar it shows.
    ExpectTheExitPictureShowsTheScreen(pictures, "Faction");
}

} // namespace
