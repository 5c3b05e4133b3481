// Blueprint variant zips: which variant supplies a table, how a variant's download is taken up,
// and which cached variant files are deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/platform/Files.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Hash.h"
#include "engine/util/Log.h"
#include "engine/platform/Zip.h"
#include "engine/testing/World.h"
#include "server/web/HXWebFileServer.h"
#include "session/SessionManager.h"

namespace {

namespace fs = std::filesystem;
using Load = SessionManager::BlueprintLoadState;

class Variants : public ::testing::Test {
protected:
    void SetUp() override {
        // An "@" in the folder path must not make the main zip look like a variant's.
        folder = fs::path(world.persistentPath()) / "user@host" / "Contents";
        fs::create_directories(folder);
        session = Engine::GameObject::Create("session")->AddComponent<SessionManager>();
        session->blueprintZipPath = (folder / "blueprints.zip").string();
        session->localizationZipPath = (folder / "localization.zip").string();
        Engine::Zip::Write(session->blueprintZipPath,
                           {{"blueprints/db_A.json", "[\"main\"]"}, {"blueprints/db_B.json", "[\"main\"]"}});
    }
    // The variant's zip as its download leaves it in the cache, then its completion.
    Load Arrive(const std::string& variant, const Engine::Zip::Entries& entries, int status = 200) {
        if (!entries.empty()) {
            Engine::Zip::Write(session->BlueprintsCachePath(variant), entries);
        }
        session->blueprintVariantId = variant;
        session->SaveRawBlueprintData(std::nullopt, status);
        return session->GetBlueprintLoadState();
    }
    void Touch(const std::string& name) { Engine::Files::WriteAllText((folder / name).string(), "x"); }
    bool Has(const std::string& name) const { return fs::exists(folder / name); }

    Engine::Testing::World world;
    fs::path folder;
    SessionManager* session = nullptr;
};

} // namespace

TEST_F(Variants, NamesAndIdsOfVariantFiles) {
    EXPECT_EQ(SessionManager::BlueprintAssetName(std::nullopt), "blueprints.zip");
    EXPECT_EQ(SessionManager::BlueprintAssetName("ab_1"), "blueprints@ab_1.zip");
    const struct {
        const char* file;
        std::optional<std::string> variant;
    } files[] = {
        {"blueprints@ab_1.zip", "ab_1"},    {"blueprints@AB_1.etag", "AB_1"},
        {"blueprints.zip", std::nullopt},   {"blueprints.etag", std::nullopt},
        {"localization.zip", std::nullopt}, {"blueprints@.zip", std::nullopt},
        {"other@ab_1.zip", std::nullopt},   {"blueprints@ab_1.zip.tmp", std::nullopt},
    };
    for (const auto& c : files) {
        EXPECT_EQ(SessionManager::VariantOfCacheFile(c.file), c.variant) << c.file;
    }
    for (const char* bad : {"", "../x", "a/b", "a\\b", ".."}) {
        EXPECT_FALSE(SessionManager::IsUsableVariantId(bad)) << bad;
    }
    EXPECT_TRUE(SessionManager::IsUsableVariantId("ab_1.v2"));
}

TEST_F(Variants, TheVariantLastFetchedSuppliesASharedTable) {
    Engine::LogCapture log;
    ASSERT_EQ(
        Arrive("first", {{"blueprints/db_A.json", "[\"first\"]"}, {"blueprints/db_B.json", "[\"first\"]"}}),
        Load::blueprintLoaded);
    ASSERT_EQ(Arrive("second", {{"blueprints/db_B.json", "[\"second\"]"}}), Load::blueprintLoaded);
    EXPECT_TRUE(log.Contains("Multiple variants contain the same file 'blueprints/db_B.json': this "
                             "variant='second', previous variant='first'"));
    EXPECT_TRUE(session->UseZipBlueprints);
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), "[\"first\"]");
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_B.json"), "[\"second\"]");
    // A table no variant has comes from the main zip.
    session->BlueprintsVariantLookup.erase("blueprints/db_A.json");
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), "[\"main\"]");
}

TEST_F(Variants, FailedAndUnreadableVariants) {
    // A download that did not come is skipped; the start-up goes on with the main tables.
    EXPECT_EQ(Arrive("gone", {}, 503), Load::blueprintLoaded);
    EXPECT_TRUE(session->BlueprintsVariantLookup.empty());
    // A cached variant zip that cannot be read is a data error.
    Engine::Files::WriteAllText(session->BlueprintsCachePath("broken"), "PK not a zip");
    EXPECT_EQ(Arrive("broken", {}, 304), Load::blueprintFailedToLoad);
    EXPECT_TRUE(session->BlueprintsVariantLookup.empty());
}

// A variant that supplies no table in a start loses its cached zip and e-tag at the end of that
// start, however it came to supply none: the next start fetches it whole again.
TEST_F(Variants, AVariantThatSuppliesNoTableLosesItsCachedFiles) {
    struct Case {
        const char* name;
        std::function<void()> fetch; // what this start's fetches do, "event" among them
    };
    const Case cases[] = {
        {"its download failed", [this] { EXPECT_EQ(Arrive("event", {}, 500), Load::blueprintLoaded); }},
        {"its download was refused", [this] { EXPECT_EQ(Arrive("event", {}, 404), Load::blueprintLoaded); }},
        {"the network was down", [this] { EXPECT_EQ(Arrive("event", {}, 0), Load::blueprintLoaded); }},
        {"the server has no zip for it", [] {}},
        {"a later variant claims all its tables",
         [this] {
             EXPECT_EQ(Arrive("event", {}, 304), Load::blueprintLoaded);
             EXPECT_EQ(Arrive("later", {{"blueprints/db_B.json", "[\"later\"]"}}), Load::blueprintLoaded);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->BlueprintsVariantLookup.clear();
        session->UnloadBlueprint();
        // A whole copy from an earlier start, under its e-tag.
        const std::string zip = session->BlueprintsCachePath("event");
        Engine::Zip::Write(zip, {{"blueprints/db_B.json", "[\"event\"]"}});
        Engine::Files::WriteAllText(OrvCore::HXWebFileServer::ETagPathOf(zip),
                                    Engine::Hash::Md5Hex(Engine::Files::ReadAllBytes(zip)));
        c.fetch();
        EXPECT_NE(session->GetJsonStringFromZip("Blueprints/db_B.json"), "[\"event\"]");
        session->DeleteUnusedVariantFiles();
        EXPECT_FALSE(Has("blueprints@event.zip"));
        EXPECT_FALSE(Has("blueprints@event.etag"));
        EXPECT_TRUE(Has("blueprints.zip"));
    }
}

TEST_F(Variants, UnusedVariantFilesAreDeletedWhateverTheirCase) {
    ASSERT_EQ(Arrive("Kept", {{"blueprints/db_A.json", "[1]"}}), Load::blueprintLoaded);
    for (const char* name : {"blueprints@kept.etag", "blueprints@Dropped.zip", "blueprints@dropped.etag",
                             "localization.zip", "blueprints.etag", "notes@old.txt"}) {
        Touch(name);
    }
    session->DeleteUnusedVariantFiles();
    for (const char* kept : {"blueprints.zip", "blueprints.etag", "localization.zip", "blueprints@Kept.zip",
                             "blueprints@kept.etag", "notes@old.txt"}) {
        EXPECT_TRUE(Has(kept)) << kept;
    }
    EXPECT_FALSE(Has("blueprints@Dropped.zip"));
    EXPECT_FALSE(Has("blueprints@dropped.etag"));
}

TEST_F(Variants, AServerWithoutTheVariantSkipsIt) {
    const struct {
        const char* body;
        int status;
        Load expected;
    } cases[] = {
        {"none", 200, Load::urlNoneLoaded},
        {"NONE", 200, Load::urlNoneLoaded},
        {nullptr, 404, Load::urlNoneLoaded},
        {nullptr, 500, Load::urlFailedToLoad},
        {"http://127.0.0.1/blueprints/blueprints@v.zip", 200, Load::urlLoaded},
    };
    for (const auto& c : cases) {
        session->blueprintVariantId = "v";
        std::optional<std::vector<std::uint8_t>> data;
        if (c.body) {
            data = std::vector<std::uint8_t>(c.body, c.body + std::strlen(c.body));
        }
        session->SaveBlueprintsURL(data, c.status);
        EXPECT_EQ(session->GetBlueprintLoadState(), c.expected) << c.status << " " << (c.body ? c.body : "");
    }
    // The main zip has nothing to fall back on: its "none" is a failure.
    session->blueprintVariantId.reset();
    const std::string none = "none";
    session->SaveBlueprintsURL(std::vector<std::uint8_t>(none.begin(), none.end()), 200);
    EXPECT_EQ(session->GetBlueprintLoadState(), Load::urlFailedToLoad);
}
