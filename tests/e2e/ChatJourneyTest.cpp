// Two returning players in one global room of the devserver (scripts/journeys/chat.txt,
// chat-block.txt, chat-unblock.txt), each naming themselves on their first chat: B's line comes
// back starred out; A sees it starred out, blocks B and then sees the blocked text; B sends again;
// A, restarted, still has B blocked and never shows B's lines in the clear until unblocking from
// the blocked-users list shows them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Store.h"
#include "support/TestDevserver.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

// The journey's chat lines of one sender, in order.
std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& sender) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.starts_with("chat line ChatGlobal_")) {
            const std::size_t at = line.find(' ', std::string("chat line ").size());
            if (at != std::string::npos && line.compare(at + 1, sender.size() + 1, sender + " ") == 0) {
                out.push_back(line.substr(at + sender.size() + 2));
            }
        }
    }
    return out;
}

// The journey without its name entry, for a player who named themselves on an earlier run: the
// chat asks only a player without a name.
std::filesystem::path WithoutNameEntry(const E2e::JourneyRun& run, const std::string& script) {
    std::ifstream in(E2e::JourneyRun::Script(script));
    const std::filesystem::path out = run.scratch.path() / ("named-" + script);
    std::ofstream steps(out);
    std::string line;
    int skip = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("until \"Type your name\"")) {
            skip = 3; // the wait, the name typed and its OK
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        steps << line << "\n";
    }
    return out;
}

TEST(ChatJourney, ALineIsMaskedBlockedKeptBlockedAcrossARestartAndShownAgainOnUnblock) {
    E2e::JourneyRun a("quillfen-chat-a", 300);
    E2e::JourneyRun b("quillfen-chat-b", 300);
    Testing::TestDevserver server(a.options);
    const std::string playerA = a.FirstRun(server.Url());
    const std::string playerB = b.FirstRun(server.Url());
    ASSERT_FALSE(playerA.empty());
    ASSERT_FALSE(playerB.empty());
    ASSERT_NE(playerA, playerB);
    server.Store().Put("display_name_of_player/" + playerB, "Birch");
    server.Store().Put("display_name_of_player/" + playerA, "Alder");
    const std::string masked = "hello ******* friend";
    const std::string blockedText = "Message from a blocked player";

    const E2e::RunResult sent = b.Play(server.Url(), E2e::JourneyRun::Script("chat.txt"));
    ASSERT_EQ(sent.status, 0) << sent.out;
    const auto sentLines = Testing::SplitLines(sent.out);
    EXPECT_EQ(CountOf(sentLines, "chat sent ChatGlobal_"), 1u);
    EXPECT_EQ(LinesOf(sentLines, playerB), (std::vector<std::string>{masked}));

    const E2e::RunResult block = a.Play(server.Url(), E2e::JourneyRun::Script("chat-block.txt"));
    ASSERT_EQ(block.status, 0) << block.out;
    const auto blockLines = Testing::SplitLines(block.out);
    EXPECT_LT(IndexOf(blockLines, "chat blocked " + playerB), blockLines.size());
    EXPECT_EQ(LinesOf(blockLines, playerB), (std::vector<std::string>{masked, blockedText}));

    const E2e::RunResult again = b.Play(server.Url(), WithoutNameEntry(b, "chat.txt"));
    ASSERT_EQ(again.status, 0) << again.out;

    const E2e::RunResult unblock = a.Play(server.Url(), E2e::JourneyRun::Script("chat-unblock.txt"));
    ASSERT_EQ(unblock.status, 0) << unblock.out;
    const auto unblockLines = Testing::SplitLines(unblock.out);
    const std::size_t unblocked = IndexOf(unblockLines, "chat unblocked " + playerB);
    ASSERT_LT(unblocked, unblockLines.size());
    const std::vector<std::string> before(unblockLines.begin(), unblockLines.begin() + std::ptrdiff_t(unblocked));
    const std::vector<std::string> after(unblockLines.begin() + std::ptrdiff_t(unblocked), unblockLines.end());
    for (const std::string& line : LinesOf(before, playerB)) {
        EXPECT_NE(line, masked) << "a line of the blocked sender shown in the clear";
    }
    const auto shownAfter = LinesOf(after, playerB);
    EXPECT_EQ(std::count(shownAfter.begin(), shownAfter.end(), masked), 2);
}

} // namespace
