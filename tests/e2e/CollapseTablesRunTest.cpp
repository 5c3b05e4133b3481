// Every start-up loads the collapse board's tables whole: on the sample data it reaches READY with
// no data error; a gem row whose colour is no gem type, or a modifier row whose side is no side,
// stops the start-up with the data-error popup naming the table and the row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

// Sets key of the table's row with that ID in the data copy.
void SetRowValue(const fs::path& data, const std::string& table, const std::string& idKey, const std::string& id,
                 const std::string& key, const std::string& value) {
    const fs::path file = data / "blueprints" / table;
    std::ifstream in(file);
    Engine::Json::Value rows =
        Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    in.close();
    for (auto& row : rows.as_array()) {
        if (row.as_object().at(idKey).as_string() == id) {
            row.as_object()[key] = value;
        }
    }
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(rows);
}

// A data copy of its own under scratch/name.
fs::path DataCopy(const fs::path& scratch, const std::string& name) {
    fs::create_directories(scratch / name);
    return E2e::DataSkippingTheFirstRace(scratch / name);
}

// Runs until the awaited line: a spoiled start-up never reaches READY, so it waits for the error.
E2e::RunResult StartUp(const fs::path& scratch, const fs::path& data, const std::string& awaited) {
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = data;
    Testing::TestDevserver server(options);
    return E2e::RunScript(server.Url(), scratch, "until \"" + awaited + "\" 60\n");
}

TEST(CollapseTablesRun, TheSampleTablesLoadAndASpoiledRowStopsTheStartUpNamingIt) {
    E2e::ScratchDir scratch("quillfen-collapse-tables");
    ASSERT_FALSE(scratch.path().empty());
    {
        const E2e::RunResult result = StartUp(scratch.path() / "sound", DataCopy(scratch.path(), "sound"), "session READY");
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_NE(result.out.find("\nsession READY\n"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("DATA ERROR"), std::string::npos) << result.out;
    }
    struct Case {
        const char* table;
        const char* idKey;
        const char* id;
        const char* key;
        const char* value;
        const char* logged;
    };
    const Case cases[] = {
        {"db_GemGX.json", "GemID", "GX_Blue", "BlockColor", "Reddish", "DATA ERROR: Blueprints/db_GemGX.json row 2 [GX_Blue]"},
        {"db_GemModifierGX.json", "GemModifierID", "Trap", "AffectedPlayer", "Nobody",
         "DATA ERROR: Blueprints/db_GemModifierGX.json row 4 [Trap]"},
    };
    for (const Case& c : cases) {
        const fs::path data = DataCopy(scratch.path(), c.table);
        SetRowValue(data, c.table, c.idKey, c.id, c.key, c.value);
        const E2e::RunResult result = StartUp(scratch.path() / c.table, data, "DATA ERROR");
        EXPECT_NE(result.out.find("popup \"DATA ERROR\""), std::string::npos) << c.table << result.out;
        EXPECT_NE(result.out.find(c.logged), std::string::npos) << c.table << result.out;
        EXPECT_EQ(result.out.find("\nsession READY\n"), std::string::npos) << c.table << result.out;
    }
}

} // namespace
