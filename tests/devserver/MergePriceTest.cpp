// The price the part cache shows before a part merge is the price the server charges for it: on
// the sample part level table, the client's merge arithmetic and the server's agree merge by merge.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "devserver/WeaponRoutes.h"
#include "engine/testing/World.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponUpgradeCost.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"

namespace {

TEST(MergePrice, TheClientsPreviewIsTheServersChargeOnTheSampleTable) {
    Engine::Testing::World world;
    const Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    std::ifstream file(options.dataDir / "blueprints" / "db_WeaponLevels.json");
    const std::string levels(std::istreambuf_iterator<char>(file), {});
    TableRows::Reload(WeaponLevelDataManager::Instance(), levels);
    const Devserver::PartLevels server = Devserver::ReadPartLevels(options);

    const struct {
        int fromXp, addedXp;
        long long price; // what both must say, where it is worth writing down
    } merges[] = {
        {0, 150, 175},                      // level 1's 100 XP at 1, then 50 at level 2's 1.5
        {0, 100, 100},                      // exactly to the next threshold
        {0, 0, 0},           {0, 101, 102}, // 100 + 1.5, rounded up once
        {40, 300, -1},       {90, 5000, -1},
        {5400, 500, 550}, // the table ends at 5500 XP: 100 at level 10's 5.5, the rest free
        {0, 2147483000, -1},
    };
    for (const auto& m : merges) {
        SCOPED_TRACE(std::to_string(m.fromXp) + " + " + std::to_string(m.addedXp));
        const long long preview = WeaponUpgradeCost::Cost(m.fromXp, m.addedXp);
        EXPECT_EQ(preview, server.Cost(m.fromXp, m.addedXp));
        if (m.price >= 0) {
            EXPECT_EQ(preview, m.price);
        }
    }
    WeaponLevelDataManager::Instance().Unload();
}

} // namespace
