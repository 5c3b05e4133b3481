#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Zip.h"
#include "engine/testing/World.h"
#include "session/SessionManager.h"

namespace {

class BlueprintZip : public ::testing::Test {
protected:
    void SetUp() override {
        session = Engine::GameObject::Create("session")->AddComponent<SessionManager>();
        session->blueprintZipPath = world.persistentPath() + "/blueprints.zip";
        session->localizationZipPath = world.persistentPath() + "/localization.zip";
        Engine::Zip::Write(session->blueprintZipPath, {{"blueprints/db_A.json", "[1]"},
                                                       {"blueprints/db_Localization.json", "[\"base\"]"}});
        Engine::Zip::Write(session->localizationZipPath, {{"blueprints/db_Localization.json", "[\"loc\"]"}});
    }
    Engine::Testing::World world;
    SessionManager* session = nullptr;
};

} // namespace

TEST_F(BlueprintZip, OnlyTheBlueprintsFolderAndAFileNameRead) {
    const struct {
        const char* path;
        std::optional<std::string> text;
    } cases[] = {
        {"Blueprints/db_A.json", "[1]"},
        {"Blueprints/db_Localization.json", "[\"loc\"]"}, // from the localisation zip
        {"blueprints/db_A.json", std::nullopt},
        {"db_A.json", std::nullopt},
        {"Blueprints/", std::nullopt},
        {"Blueprints/sub/db_A.json", std::nullopt},
        {"Blueprints/../db_A.json", std::nullopt},
        {"Other/db_A.json", std::nullopt},
        {"Blueprints/db_Missing.json", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(session->GetJsonStringFromZip(c.path), c.text) << c.path;
    }
}

TEST_F(BlueprintZip, MissingAndInvalidZips) {
    Engine::LogCapture log;
    session->blueprintZipPath = world.persistentPath() + "/none.zip";
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), std::nullopt);
    EXPECT_TRUE(log.Contains("Blueprints Zip File Does not exist: " + session->blueprintZipPath));

    // A damaged download is deleted so that it is fetched again.
    const std::string bad = world.persistentPath() + "/bad.zip";
    Engine::Files::WriteAllText(bad, "PK\x03\x04 truncated");
    session->blueprintZipPath = bad;
    session->UnloadBlueprint();
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), std::nullopt);
    EXPECT_TRUE(log.Contains("file appears to be invalid. deleting to force re-download for: " + bad));
    EXPECT_FALSE(Engine::Files::Exists(bad));
}

TEST_F(BlueprintZip, UnloadBlueprintReadsTheZipAgain) {
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), "[1]");
    Engine::Zip::Write(session->blueprintZipPath, {{"blueprints/db_A.json", "[2]"}});
    session->UnloadBlueprint();
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), "[2]");
}
