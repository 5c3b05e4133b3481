/*
 * Runs SessionManager inside a test World and checks how it reads JSON from zip archives, takes a
 * build number from an address, reacts to pause and focus, and behaves at start-up. The archive
 * tests change files or paths on disk and then read through the manager, mostly with
 * UnloadBlueprint in between so that the new content is seen. The others call the pause handler or
 * SetState directly, or let World steps and runtime events drive the manager. A World has to exist
 * before the first game object is created. The settings store, the master mixer and the superstar
 * table are reached through static access, so tests set the values they depend on themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/tables/SSGroupDataManager.h"
#include "content/audio/OrvMusicController.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "support/FakeAnalyticsHost.h"

#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Hash.h"
#include "engine/util/Log.h"
#include "engine/platform/Zip.h"
#include "engine/testing/World.h"
#include "server/web/HXWebFileServer.h"
#include "session/SessionManager.h"

namespace {

// Gives each test its own World and a manager pointed at two freshly written archives. The world
// is a member, so it exists before SetUp creates the game object. The session pointer is only
// borrowed: the component is reached through it but not deleted here.
class BlueprintZip : public ::testing::Test {
protected:
    void SetUp() override {
        session = Engine::GameObject::Create("session")->AddComponent<SessionManager>();
        session->blueprintZipPath = world.persistentPath() + "/blueprints.zip";
        session->localizationZipPath = world.persistentPath() + "/localization.zip";
        // Both archives carry db_Localization.json with different content, "base" here and "loc"
        // in the other, so the text that comes back tells which archive was read.
        Engine::Zip::Write(session->blueprintZipPath, {{"blueprints/db_A.json", "[1]"},
                                                       {"blueprints/db_Localization.json", "[\"base\"]"}});
        Engine::Zip::Write(session->localizationZipPath, {{"blueprints/db_Localization.json", "[\"loc\"]"}});
    }
    Engine::Testing::World world;
    SessionManager* session = nullptr;
};

} // namespace

// Callers ask with a capital "Blueprints/" while the entries are stored under "blueprints/".
// Asking with the stored spelling therefore finds nothing, and neither does a subfolder, a ".." or
// an empty file name. A miss is nullopt, which stays distinct from an entry with empty text.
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
    // The text begins with the signature of a zip entry but has no archive behind it, so looking
    // at the first bytes alone would not reveal the damage. The space also ends the \x04 escape; a
    // hex digit right after it would be read as part of the number.
    Engine::Files::WriteAllText(bad, "PK\x03\x04 truncated");
    session->blueprintZipPath = bad;
    // A read was already tried with the other path, so the manager is made to start afresh before
    // it reads this one.
    session->UnloadBlueprint();
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), std::nullopt);
    EXPECT_TRUE(log.Contains("file appears to be invalid. deleting to force re-download for: " + bad));
    EXPECT_FALSE(Engine::Files::Exists(bad));
}

// The path stays the same and only the file behind it changes, so "[2]" can come from nowhere but
// a new read of the disk after the unload.
TEST_F(BlueprintZip, UnloadBlueprintReadsTheZipAgain) {
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), "[1]");
    Engine::Zip::Write(session->blueprintZipPath, {{"blueprints/db_A.json", "[2]"}});
    session->UnloadBlueprint();
    EXPECT_EQ(session->GetJsonStringFromZip("Blueprints/db_A.json"), "[2]");
}

// The archives here are well formed but lack the entry asked for, and that failed read is what
// leads to the check. A blueprint archive survives only if its MD5 equals the stored e-tag; a
// missing tag counts as a mismatch.
TEST_F(BlueprintZip, AnArchiveThatFailsItsCheckGoesWithItsETagWhenAnEntryCannotBeRead) {
    struct Case {
        const char* what;
        bool localization;
        const char* eTag; // "md5": the archive's own MD5; nullptr: no e-tag file
        bool kept;
    };
    const Case cases[] = {
        {"MD5 equal to its e-tag", false, "md5", true},
        {"MD5 different from its e-tag", false, "0123456789abcdef0123456789abcdef", false},
        {"no e-tag at all", false, nullptr, false},
        // The localisation zip is accepted without the comparison.
        {"localisation zip, any e-tag", true, "0123456789abcdef0123456789abcdef", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string zip = c.localization ? session->localizationZipPath : session->blueprintZipPath;
        // Written anew for each row, since the row before may have had its archive deleted.
        Engine::Zip::Write(zip, {{"blueprints/db_Other.json", "[1]"}});
        const std::string eTagFile = OrvCore::HXWebFileServer::ETagPathOf(zip);
        // Clears a tag left by an earlier row, so that the row without one really runs without
        // one.
        Engine::Files::Delete(eTagFile);
        if (c.eTag) {
            // The std::string makes this a comparison of text rather than of pointers. The MD5 is
            // taken from the file just written, so the row holds whatever bytes the zip writer
            // produces.
            const std::string tag = std::string(c.eTag) == "md5"
                                        ? Engine::Hash::Md5Hex(Engine::Files::ReadAllBytes(zip))
                                        : std::string(c.eTag);
            Engine::Files::WriteAllText(eTagFile, tag);
        }
        session->UnloadBlueprint();
        // The name asked for selects the archive: db_Localization.json goes to the localisation
        // zip, other names to the blueprint zip.
        EXPECT_EQ(session->GetJsonStringFromZip(c.localization ? "Blueprints/db_Localization.json"
                                                               : "Blueprints/db_Missing.json"),
                  std::nullopt);
        EXPECT_EQ(Engine::Files::Exists(zip), c.kept);
        // The tag file shares the fate of its archive, and a row that wrote no tag expects none.
        EXPECT_EQ(Engine::Files::Exists(eTagFile), c.kept && c.eTag);
    }
}

TEST(ClientBuildNumber, TheLastSegmentOfAnHttpBundleAddress) {
    const struct {
        const char* url;
        const char* number;
    } cases[] = {
        {"http://cdn.example.org/bundles/20417/", "20417"},
        {"http://cdn.example.org/20417", ""},   // no final "/"
        {"https://cdn.example.org/20417/", ""}, // not "http://"
        {"Android/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionManager::BuildNumberOf(c.url), c.number) << c.url;
    }
}

namespace {

// A resume of a ready game reports an app open with the player's collection: the characters owned
// out of the superstars the lists show.
TEST(SessionResume, TheAppOpenCountsOnlyTheSuperstarsTheListsShow) {
    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // The table is a single shared instance, so it is emptied before loading and again at the end,
    // to keep other tests' characters out of the count and these out of theirs.
    SSGroupDataManager::Instance().Unload();
    SSGroupDataManager::Instance().Load(
        std::string(R"([{"ID": "A"}, {"ID": "B", "c4": "Excluded"}, {"ID": "C", "c4": "Unknown"}])"));
    ASSERT_TRUE(SSGroupDataManager::Instance().IsLoaded());
    auto* manager = Engine::GameObject::Create("session")->AddComponent<SessionManager>();
    // The session, the finished login and the READY state are set by hand in place of a real
    // login, because the app open is reported for a ready game.
    manager->session = std::make_unique<Session>();
    manager->loginFinished = true;
    manager->state = SessionManager::States::READY;
    // The times are passed in, so a minute away from the game costs the test no waiting.
    const Engine::DateTime away(2030, 1, 1, 12, 0, 0);
    manager->HandleApplicationPause(true, away);
    manager->HandleApplicationPause(false, away.AddSeconds(60));
    std::vector<long long> max;
    for (const auto& e : analytics->TrackedEvents()) {
        if (const OrvCore::AnalyticsValue* v = e.parameters.Find("collection_max"); v && e.name == "sys.app_open") {
            // A value of another type is recorded as -99 instead of being skipped, so it shows up
            // in the failed comparison.
            max.push_back(v->Is<long long>() ? v->As<long long>() : -99);
        }
    }
    // Three characters are loaded and one is left out for its "c4" value, which gives 2. Comparing
    // the whole list also demands a single report: two would give {2, 2}.
    EXPECT_EQ(max, std::vector<long long>{2});
    SSGroupDataManager::Instance().Unload();
}

// Coming back to the game puts the music back to the player's stored level, also before the
// session is ready; a pause leaves it alone.
TEST(SessionResume, TheMusicFollowsTheStoredSettingOnEveryResume) {
    Engine::Testing::World world;
    auto* music = Engine::GameObject::Create("Music")->AddComponent<OrvCore::OrvMusicController>();
    auto* manager = Engine::GameObject::Create("session")->AddComponent<SessionManager>();
    Engine::SettingsStore::SetFloat(OrvCore::OrvMusicController::MUSIC_VOLUME_KEY, 0.5f);
    // Starts the mixer at a level other than the expected one, so that both the untouched pause
    // and the change on resume can be seen.
    Engine::AudioMixer::Master().SetFloat("musicVol", 0.0f);
    manager->HandleApplicationPause(true, Engine::DateTime(2030, 1, 1, 12, 0, 0));
    EXPECT_EQ(*Engine::AudioMixer::Master().GetFloat("musicVol"), 0.0f);
    manager->HandleApplicationPause(false, Engine::DateTime(2030, 1, 1, 12, 1, 0));
    // The setting is a linear factor while the mixer works in decibels: 20 x log10(0.5) is about
    // -6.0206.
    EXPECT_NEAR(*Engine::AudioMixer::Master().GetFloat("musicVol"), -6.0206f, 1e-3f);
    EXPECT_NEAR(music->musicVolDB, -6.0206f, 1e-3f);
}

// The app coming back to the front (a system dialog closed) also puts the music back to the
// stored level; losing the focus leaves it alone.
TEST(SessionResume, RegainedFocusUpdatesTheMusic) {
    Engine::Testing::World world;
    auto* music = Engine::GameObject::Create("Music")->AddComponent<OrvCore::OrvMusicController>();
    Engine::GameObject::Create("session")->AddComponent<SessionManager>();
    // The setting and the mixer level are written after this step, so a level applied at start-up
    // cannot be mistaken for the one that the focus brings.
    world.Step();
    Engine::SettingsStore::SetFloat(OrvCore::OrvMusicController::MUSIC_VOLUME_KEY, 0.25f);
    Engine::AudioMixer::Master().SetFloat("musicVol", 0.0f);
    world.runtime().SendApplicationFocus(false);
    EXPECT_EQ(*Engine::AudioMixer::Master().GetFloat("musicVol"), 0.0f);
    world.runtime().SendApplicationFocus(true);
    // 20 x log10(0.25)
    EXPECT_NEAR(*Engine::AudioMixer::Master().GetFloat("musicVol"), -12.0412f, 1e-3f);
    EXPECT_NEAR(music->musicVolDB, -12.0412f, 1e-3f);
}

// A manager that a later scene brings while the run's one lives gives way at its start; a holder
// without the tag is left alone.
TEST(SessionManagerStart, ASecondTaggedManagerIsDestroyed) {
    Engine::Testing::World world;
    Engine::GameObject* first = Engine::GameObject::Create("SessionManager");
    // The tag is set before the component is added, so it is already there when the manager starts
    // in the next step.
    first->tag = "SessionMgr";
    auto* kept = first->AddComponent<SessionManager>();
    world.Step();
    ASSERT_EQ(SessionManager::Instance(), kept);

    // A Ref can still be asked whether its object exists after the object is destroyed; a plain
    // pointer would be left dangling.
    Engine::Ref<Engine::GameObject> second(Engine::GameObject::Create("SessionManager"));
    second->tag = "SessionMgr";
    second->AddComponent<SessionManager>();
    Engine::Ref<Engine::GameObject> holder(Engine::GameObject::Create("holder"));
    holder->AddComponent<SessionManager>();
    world.Step(2);
    EXPECT_FALSE(second.Get());
    EXPECT_TRUE(holder.Get());
    EXPECT_EQ(SessionManager::Instance(), kept);
    EXPECT_EQ(Engine::GameObject::FindGameObjectsWithTag("SessionMgr").size(), 1u);
}

// A manager whose session has gone (logged out, or never made) waits in the state it is in
// rather than reading a session it does not have.
TEST(SessionManagerStart, StatesThatReadTheSessionWaitWithoutOne) {
    for (const SessionManager::States waiting :
         {SessionManager::States::LOAD_SERVER_SETTINGS, SessionManager::States::LOAD_GAMEDATA_FROM_SERVER,
          SessionManager::States::GET_CURRENCY}) {
        SCOPED_TRACE(int(waiting));
        Engine::Testing::World world;
        auto* manager = Engine::GameObject::Create("holder")->AddComponent<SessionManager>();
        // Lets the manager's start pass first, so that it cannot overwrite the state set below.
        world.Step();
        ASSERT_EQ(manager->session, nullptr);
        manager->SetState(waiting);
        world.Step(3);
        EXPECT_EQ(manager->state, waiting);
    }
}

} // namespace

TEST_F(BlueprintZip, TheLocalisationDocumentIsKeptUntilTakenAndAMissingOneStillGoesOn) {
    // No text comes with the reply, so the document is read from the localisation zip on disk,
    // which holds ["loc"].
    session->SaveRawLocalizationData(std::nullopt, 304);
    EXPECT_EQ(session->GetBlueprintLoadState(), SessionManager::BlueprintLoadState::blueprintLoaded);
    const auto kept = session->GetJsonAsset("Blueprints/db_Localization.json");
    ASSERT_TRUE(kept);
    EXPECT_EQ(Engine::Json::Write(*kept), R"(["loc"])");
    EXPECT_FALSE(session->GetJsonAsset("Blueprints/db_Localization.json")); // taken out
    EXPECT_EQ(Engine::Json::Write(*session->GetJsonAssetFromZip("Blueprints/db_A.json")), "[1]");

    // A localisation zip without the table: said so, and the start-up goes on.
    Engine::Zip::Write(session->localizationZipPath, {{"blueprints/other.json", "{}"}});
    Engine::LogCapture log;
    session->SaveRawLocalizationData(std::nullopt, 200);
    EXPECT_TRUE(log.Contains("localization data could not be read from " + session->localizationZipPath));
    EXPECT_EQ(session->GetBlueprintLoadState(), SessionManager::BlueprintLoadState::blueprintLoaded);
    EXPECT_FALSE(session->GetJsonAsset("Blueprints/db_Localization.json"));

    // Each key is a file name and its value the document, kept under "Blueprints/" plus the key:
    // "db_B.json" is found as "Blueprints/db_B.json".
    session->ParseBluprintsData(std::string(R"({"db_B.json": [2], "db_C.json": {}})"));
    EXPECT_TRUE(session->GetJsonAsset("Blueprints/db_B.json"));
    EXPECT_FALSE(session->GetJsonAsset("Other/db_C.json"));
    session->UnloadBlueprint();
    // db_C.json was not taken out before, as the earlier request used another folder. Its absence
    // now comes from the unload dropping the kept documents.
    EXPECT_FALSE(session->GetJsonAsset("Blueprints/db_C.json"));
}
