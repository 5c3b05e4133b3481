// The live-event messages the home fetches: the events and the progress replace what the events
// manager holds only on a code of 0; the tournaments message leaves the current tournament, or
// none after an error or an empty list.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEManager.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"

namespace {

class EventMessages : public ::testing::Test {
protected:
    EventMessages() {
        // The bus's handlers, as the game installs them before its bus wakes.
        OrvCore::InstallServerHooks();
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        RBEManager::Reset();
    }
    void Deliver(const std::string& message) { bus->UpdateMessagesHandler(message, 0.0); }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
};

TEST_F(EventMessages, EventsAndProgressAreTakenOnlyWithoutAnError) {
    struct Case {
        const char* message;
        std::size_t events;
        std::size_t progress;
    } cases[] = {
        {R"([[3400, 0, [{"EventID": "e1"}, {"EventID": "e2"}]]])", 2, 0},
        {R"([[3401, 0, [{"eventID": "e1"}]]])", 2, 1},
        {R"([[3401, 0, []]])", 2, 0},
        {R"([[3400, -2901, [{"EventID": "x"}]]])", 2, 0},
        {R"([[3400, 7, [{"EventID": "x"}]]])", 2, 0},
        {R"([[3400, 0, {"EventID": "x"}]])", 2, 0},
        {R"([[3400, 0, []]])", 0, 0},
    };
    for (const Case& c : cases) {
        Deliver(c.message);
        EXPECT_EQ(RBEManager::Instance().lastRBEEvents.size(), c.events) << c.message;
        EXPECT_EQ(RBEManager::Instance().lastRBEUserData.size(), c.progress) << c.message;
    }
}

TEST_F(EventMessages, TheTournamentsMessageKeepsTheFirstTournamentOrNone) {
    Deliver(R"([[2001, 0, [{"season_id": "S7"}, {"season_id": "S8"}]]])");
    ASSERT_TRUE(bus->lastActiveTournamentEntry);
    EXPECT_EQ(bus->lastActiveTournamentEntry->SeasonID(), "S7");
    for (const char* clears : {R"([[2001, 0, []]])", R"([[2001, -2000]])"}) {
        Deliver(R"([[2001, 0, [{"season_id": "S7"}]]])");
        Deliver(clears);
        EXPECT_FALSE(bus->lastActiveTournamentEntry) << clears;
    }
}

} // namespace
