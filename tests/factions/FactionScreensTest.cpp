// The faction screens' own rules: the window of the open list the search screen shows and what the
// details screen offers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factions/AllianceData.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionSearchController.h"

namespace {

std::vector<std::shared_ptr<AllianceData>> Factions(int n) {
    std::vector<std::shared_ptr<AllianceData>> all;
    for (int i = 0; i < n; ++i) {
        all.push_back(std::make_shared<AllianceData>("F" + std::to_string(i), "T", 1));
    }
    return all;
}

std::string Names(const std::vector<std::shared_ptr<AllianceData>>& list) {
    std::string names;
    for (const auto& f : list) {
        names += f->Name + " ";
    }
    return names;
}

TEST(FactionSearchWindow, AWindowHoldsAtMostItsSizeWrapsAroundAndNeverRepeatsAFaction) {
    const struct {
        int count;
        std::size_t size, start;
        const char* expected;
    } cases[] = {
        {0, 8, 0, ""},
        {3, 8, 5, "F2 F0 F1 "},     // a short list is shown whole, from wherever it starts
        {10, 4, 0, "F0 F1 F2 F3 "},
        {10, 4, 8, "F8 F9 F0 F1 "},
        {10, 4, 23, "F3 F4 F5 F6 "},
        {5, 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(FactionSearchController::RandomWindow(Factions(c.count), c.size, c.start)), c.expected)
            << c.count << " " << c.size << " " << c.start;
    }
}

TEST(FactionDetailsAction, MembersMayLeaveTheirOwnAndOthersJoinByTheFactionsStatus) {
    using A = FactionDetailsController::Action;
    auto faction = [](const char* id, const char* name, const char* status) {
        AllianceData f(name, "T", 1);
        f.ID = id;
        f.RecruitmentStatus = status;
        return f;
    };
    const AllianceData none;
    const AllianceData mine = faction("f1", "Alpha", "open");
    const struct {
        AllianceData shown, player;
        bool applied;
        A expected;
    } cases[] = {
        {faction("f2", "Beta", "open"), none, false, A::Join},
        {faction("f2", "Beta", "request_only"), none, false, A::Request},
        {faction("f2", "Beta", "request_only"), none, true, A::None},
        {faction("f2", "Beta", "closed"), none, false, A::Closed},
        {faction("f2", "Beta", "unknown"), none, false, A::Closed},
        {mine, mine, false, A::Leave},
        {faction("f2", "Beta", "open"), mine, false, A::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FactionDetailsController::ActionFor(c.shown, c.player, c.applied), c.expected)
            << c.shown.RecruitmentStatus << " applied=" << c.applied;
    }
}

} // namespace
