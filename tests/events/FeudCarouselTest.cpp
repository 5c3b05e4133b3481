// The faction feud on the home's carousel: an entry from the feud's preparation until its end,
// advertised by the preparation row first and the open row once the feud runs, counting down to
// the current feud's start or end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "engine/testing/World.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "support/TableRows.h"

namespace {

using Engine::DateTime;

// Prepared from Sunday noon, running Monday noon to Wednesday noon.
constexpr const char* kFeud = R"([{"FactionWarID": "FW", "Name": "Harbour",
    "PrepTime": "12/27/2026 12:00:00", "StartTime": "12/28/2026 12:00:00", "EndTime": "12/30/2026 12:00:00",
    "PrepStateCarousel": "EC_Prep", "OpenStateCarousel": "EC_Open"}])";

// Fixture that fills the carousel and feud tables for each test and hands out the feud's carousel
// entry. The managers are process-wide singletons, so what SetUp loads and what a test sets has to
// be taken back in TearDown.
class FeudCarousel : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(EventCarouselDataManager::Instance(), R"([{"ID": "EC_Prep", "PrefabTemplate": "EventTile_RBE", "Title": "Get ready", "Priority": 3},
            {"ID": "EC_Open", "PrefabTemplate": "EventTile_RBE", "Title": "Feud on", "Priority": 5}])");
        FactionFeudDataManager::Instance().Unload();
        FactionFeudDataManager::Instance().Load(std::optional<std::string>(kFeud));
    }
    void TearDown() override {
        // A current feud left here would reach the next test, and the countdown test first expects
        // an empty countdown because no feud is current.
        FactionFeudManager::Instance().curFactionFeud = nullptr;
        FactionFeudDataManager::Instance().Unload();
        EventCarouselDataManager::Instance().Unload();
    }
    // Walks the whole list and keeps the item that carries a feud. Returns null when none does; a
    // second one fails the expectation, but the walk goes on and the later item is returned.
    std::shared_ptr<LimitedTimeEventItem> FeudEntry() {
        std::shared_ptr<LimitedTimeEventItem> found;
        for (const auto& item : EventCarousel::GetLimitedTimeEventList()) {
            if (item->FactionFeudD) {
                EXPECT_EQ(found, nullptr) << "one entry per feud";
                found = item;
            }
        }
        return found;
    }
    Engine::Testing::World world;
    CampaignTesting::Tables tables{CampaignTesting::TableTexts{}, DateTime(2026, 12, 27, 11, 0, 0)};
};

TEST_F(FeudCarousel, TheFeudIsAdvertisedFromItsPreparationToItsEnd) {
    struct Case {
        DateTime now;
        const char* row; // "" for no entry
        bool prep;
        int priority;
    };
    // The two noon cases pin the bounds: 12/27 12:00 is already preparation, while 12/30 12:00 is
    // already past the end. The first case lies one hour before the preparation.
    const Case cases[] = {
        {DateTime(2026, 12, 27, 11, 0, 0), "", false, 0},
        {DateTime(2026, 12, 27, 12, 0, 0), "EC_Prep", true, 3},
        {DateTime(2026, 12, 29, 0, 0, 0), "EC_Open", false, 5},
        {DateTime(2026, 12, 30, 12, 0, 0), "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        tables.SetNow(c.now);
        const auto entry = FeudEntry();
        if (std::string(c.row).empty()) {
            EXPECT_EQ(entry, nullptr);
            // Without an entry there is nothing more to check, and the lines below dereference it.
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->LogName(), c.row);
        EXPECT_EQ(entry->isFactionFeudPrepState, c.prep);
        EXPECT_EQ(entry->Priority, c.priority) << "the phase's row decides";
        EXPECT_TRUE(entry->IsEventActive());
    }
}

TEST_F(FeudCarousel, TheCountdownIsTheCurrentFeudsAndEndsTheEntrysActivity) {
    tables.SetNow(DateTime(2026, 12, 27, 18, 0, 0));
    const auto entry = FeudEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetCountDownTime(), "") << "no current feud, no countdown";

    FactionFeudData* row = FactionFeudDataManager::Instance().GetData("FW", true);
    // A copy, so that moving its start leaves the table's row alone and the two can be told apart.
    auto current = std::make_shared<FactionFeudData>(*row);
    FactionFeudManager::Instance().curFactionFeud = current;
    const std::string untilStart = entry->GetCountDownTime();
    EXPECT_FALSE(untilStart.empty());
    // The start moves from 12/28 noon to 12/29 noon, so at 12/27 18:00 the time left grows from 18
    // to 42 hours and the text has to differ.
    current->startTime = current->startTime + Engine::TimeSpan::FromHours(24);
    EXPECT_NE(entry->GetCountDownTime(), untilStart) << "read from the current feud, not the entry's row";

    FactionFeudData unadvertised;
    EXPECT_EQ(LimitedTimeEventItem(&unadvertised).Priority, 69) << "without a row, the feud's own priority";

    // Made in preparation, the entry stays a preparation entry: it ends with the preparation.
    tables.SetNow(DateTime(2026, 12, 28, 13, 0, 0));
    // The row's start is an hour past, while the copy's start, moved to 12/29, is still ahead; the
    // entry is over all the same.
    EXPECT_FALSE(entry->IsEventActive());
}

} // namespace
