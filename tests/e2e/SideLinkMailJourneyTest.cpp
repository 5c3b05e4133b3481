// A link the game builds itself walks as an outside link does (scripts/journeys/side-link-mail.txt):
// in a data copy the home's "Next race" side link names the mail, and its tap walks to the mail
// screen and ends; the gift mail holds a cash contract token, and its claim in the reveal, leaving
// a contract ready to start, takes the player home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

void EditJson(const fs::path& file, const std::function<void(Engine::Json::Value&)>& edit) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Engine::Json::Value value = Engine::Json::Parse(text.str());
    edit(value);
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(value);
}

TEST(SideLinkMailJourney, TheSideLinkWalksToTheMailAndAClaimedContractTokenTakesThePlayerHome) {
    E2e::JourneyRun run("quillfen-side-link-mail", 300);
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    EditJson(data / "blueprints" / "db_SidebarLinks.json", [](Engine::Json::Value& rows) {
        for (auto& row : rows.as_array()) {
            if (row.as_object().at("ID").as_string() == "SidebarLinks_1") {
                row.as_object()["LinkUri"] = "dat.action.inbox";
            }
        }
    });
    EditJson(data / "devserver" / "mail" / "seed.json", [](Engine::Json::Value& seed) {
        for (auto& mail : seed.as_object()["mails"].as_array()) {
            if (mail.as_object().at("subject").as_string() == "!!MAIL_GIFT_SUBJECT") {
                mail.as_object()["custom_data"].as_object()["rewards"] = Engine::Json::Parse(R"(["CashContractToken_1:1"])");
            }
        }
    });
    run.options.dataDir = data;
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    const E2e::RunResult result = run.Play(server.Url(), E2e::JourneyRun::Script("side-link-mail.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    const std::size_t start = E2e::IndexOf(lines, "deeplink start Inbox");
    ASSERT_LT(start, lines.size()) << result.out;
    EXPECT_LT(E2e::IndexOf(lines, "screen push frontEnd_mail_main", start), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "deeplink end", start), lines.size());
    EXPECT_EQ(E2e::CountOf(lines, "redirect "), 0u) << "the link walks; no redirect runs";
    const std::size_t claimed = E2e::IndexOf(lines, "mail claimed ");
    ASSERT_LT(claimed, lines.size()) << result.out;
    EXPECT_NE(lines[claimed].find("CashContractToken_1:1"), std::string::npos) << lines[claimed];
    const std::size_t home = E2e::IndexOf(lines, "mail home cash contract", claimed);
    EXPECT_LT(home, lines.size()) << result.out;
    EXPECT_LT(E2e::IndexOf(lines, "home ready", home), lines.size());
    EXPECT_EQ(E2e::CountOf(lines, "mail home cash contract"), 1u);
}

} // namespace
