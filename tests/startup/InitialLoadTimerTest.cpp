/*
 * Tests the start-up load timer from the first mark to the upload: which runs are measured, how
 * records become a tab-separated table, how the uploaded file is named and which addresses may
 * receive it. Records come in directly through StoreLoadtimeLocal or by way of
 * QFAnalyticsManager::ReportStartupTime, gather in loadTimeInfos and leave it when the upload that
 * carried them ends. The timer, the settings, the device profile, the clock and the developer flag
 * are shared between tests, so a change to them lasts until something puts it back.
 */
#include "StartupTesting.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/devtools/DeveloperMode.h"
#include "core/devtools/InitialLoadTimer.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include "session/SessionManager.h"
#include "support/Serving.h"

using namespace StartupTesting;

namespace {

class LoadTimer : public StartupWorld {
protected:
    void SetUp() override {
        // The start-up's marks begin with this run, not with an earlier test's session.
        QFAnalyticsManager::ResetClassState();
        RegisterScenes();
        world.LoadSceneNow("ConnectScene");
    }
    // An empty source gives up the fixed clock that the file name test installs, even when an
    // assertion ended that test early.
    ~LoadTimer() override { Engine::DateTime::SetUtcNowSource({}); }
    InitialLoadTimer& Timer() { return *InitialLoadTimer::Instance(); }
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
};

// A missing manager, or a session that has no player yet, counts as a run before login and is
// recorded. Once a player exists only isNew decides: true gives 1 record, false gives 0.
TEST_F(LoadTimer, OnlyAFirstRunOrARunBeforeLoginIsMeasured) {
    struct Case {
        const char* what;
        bool session;
        bool player;
        bool isNew;
        std::size_t records;
    };
    const Case cases[] = {
        {"no session manager", false, false, false, 1},
        {"before login", true, false, false, 1},
        {"a new player", true, true, true, 1},
        {"a returning player", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::GameObject* holder = nullptr;
        if (c.session) {
            holder = Engine::GameObject::Create("SessionManager");
            auto* manager = holder->AddComponent<SessionManager>();
            manager->session = std::make_unique<Session>();
            if (c.player) {
                manager->session->player = std::make_unique<Player>("p1", c.isNew);
            }
        }
        // Drops the record of the case before, so the expected count is 0 or 1 and not a running
        // sum.
        Timer().ResetDict();
        Timer().StoreLoadtimeLocal("TABLES", 1.5f, 3.0f, false, LoadTimerReportType::Initial);
        EXPECT_EQ(Timer().loadTimeInfos.size(), c.records);
        if (holder) {
            Engine::Object::DestroyImmediate(holder);
        }
    }
}

// Drives a whole start-up for each case: a mark before login, the login, a second mark, then the
// front end's full load. In the measured case END and LOAD_END_FRONTEND join LAUNCH and TABLES,
// which makes the 4 of the upload line.
TEST_F(LoadTimer, StartUpReportsFeedTheTableWhichGoesUpOnceTheStartUpIsOver) {
    std::vector<std::string> journey;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.rfind("loadtime ", 0) == 0) {
            journey.push_back(line);
        }
    });
    struct Case {
        const char* what;
        bool developer;
        bool returning;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a developer's first run",
         true,
         false,
         {"loadtime phase LAUNCH ", "loadtime phase TABLES ", "loadtime phase END ",
          "loadtime phase LOAD_END_FRONTEND ", "loadtime upload 4"}},
        {"a developer's run of a returning player", true, true, {}},
        // A player's own install records nothing and sends nothing, first run or not.
        {"a player's first run", false, false, {}},
    };
    // Reads the flag when restore is constructed, before the loop changes it, and writes it back
    // on the way out, also when an ASSERT returns from the test early.
    struct DeveloperRun {
        const bool kept = DevTools::IsDeveloperRun();
        ~DeveloperRun() { DevTools::SetDeveloperRun(kept); }
    } restore;
    // Refused at once: the uploads end on the next frame.
    Engine::SettingsStore::SetString(InitialLoadTimer::kUploadUrlKey, "http://collector.example/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journey.clear();
        world.LoadSceneNow("ConnectScene");
        Timer().ResetDict();
        DevTools::SetDeveloperRun(c.developer);
        // Marks made before the login told whether the player is new are kept until it does.
        QFAnalyticsManager::ReportStartupTime("LAUNCH", true, LoadTimerReportType::Initial);
        Engine::GameObject* holder = Engine::GameObject::Create("SessionManager");
        // Without this the load of FrontEndScene below would destroy the manager. A run without
        // one counts as before login, so a returning player's last marks would be recorded.
        Engine::DontDestroyOnLoad(holder);
        auto* manager = holder->AddComponent<SessionManager>();
        manager->session = std::make_unique<Session>();
        manager->session->player = std::make_unique<Player>("p1", !c.returning);
        // Puts 2.5 seconds between LAUNCH and TABLES; the upper bound of 2.6 below leaves room for
        // the frame that Step adds.
        world.AdvanceRealtime(2.5);
        world.Step();
        QFAnalyticsManager::ReportStartupTime("TABLES", false, LoadTimerReportType::Initial);
        // A developer's run of a returning player leaves 1: LAUNCH was stored before there was a
        // player, TABLES is refused after. A developer's first run has both, and a run that is not
        // a developer's has neither.
        ASSERT_EQ(Timer().loadTimeInfos.size(), !c.developer ? 0u : c.returning ? 1u : 2u);
        if (c.developer && !c.returning) {
            // The phase since the last mark, the total since the first.
            EXPECT_GE(Timer().loadTimeInfos[1].phase_time, 2.5f);
            EXPECT_LT(Timer().loadTimeInfos[1].phase_time, 2.6f);
            EXPECT_GE(Timer().loadTimeInfos[1].total_time, Timer().loadTimeInfos[1].phase_time);
        }
        EXPECT_TRUE(journey.empty()) << "nothing is told before the start-up is over";
        // The end of the start-up, as the front end's first full load reports it.
        world.LoadSceneNow("FrontEndScene");
        Engine::GameObject* analytics = Engine::GameObject::Create("Analytics");
        analytics->AddComponent<QFAnalyticsManager>();
        QFAnalyticsManager::Instance()->OnSceneFullyLoaded();
        Engine::Object::DestroyImmediate(analytics);
        ASSERT_EQ(journey.size(), c.lines.size());
        for (std::size_t i = 0; i < journey.size(); ++i) {
            EXPECT_EQ(journey[i].rfind(c.lines[i], 0), 0u) << journey[i];
        }
        if (c.returning) {
            EXPECT_TRUE(Timer().loadTimeInfos.empty()) << "a returning player's marks are dropped";
        }
        world.Step(3);
        EXPECT_TRUE(Timer().loadTimeInfos.empty());
        // Kept across scene loads, the holder has to be destroyed by hand, or the next case would
        // find a player before its login.
        Engine::Object::DestroyImmediate(holder);
    }
    // The handler holds a reference to journey, a local, so it must not outlive this test.
    Engine::Journey::lineLogged().Unsubscribe(token);
    Engine::SettingsStore::DeleteKey(InitialLoadTimer::kUploadUrlKey);
}

// With no records the table is a lone newline, without the header.
TEST_F(LoadTimer, TableHasAHeaderAndOneTabEndedLinePerRecord) {
    EXPECT_EQ(Timer().BuildTable(), "\n");
    Timer().StoreLoadtimeLocal("LOGIN", 0.25f, 0.25f, false, LoadTimerReportType::Initial);
    Timer().StoreLoadtimeLocal("TABLES", 1.5f, 1.75f, false, LoadTimerReportType::Initial);
    const auto lines = Lines(Timer().BuildTable());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "line_num\tphase_completed\tscene\tphase_time\ttotal_time\tprogressBar\ttotal_reserved_mem\t"
              "total_allocated_mem\ttotal_unused_reserved_mem\t");
    // The row number counts from 0 and the times are written without padding zeros. Only the start
    // of the row is compared, because the memory figures after the progress column can differ from
    // run to run.
    EXPECT_EQ(lines[1].rfind("0\tLOGIN\tConnectScene\t0.25\t0.25\t0\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("1\tTABLES\tConnectScene\t1.5\t1.75\t0\t", 0), 0u) << lines[2];
    for (const auto& line : lines) {
        EXPECT_EQ(line.back(), '\t');
    }
    EXPECT_GT(Timer().loadTimeInfos[0].total_reserved_mem, 0);
    EXPECT_EQ(Timer().startupTotalCount, 2);
}

// For 5 January 2026 at 09:07:30 the name holds 2026_1_5(0907): month and day without a leading
// zero, hour and minute with one, seconds left out. The first label of the server's host, qa-game,
// comes later, then model, device name and report type.
TEST_F(LoadTimer, FileNameNamesTheRunAndTheReportType) {
    Engine::DateTime::SetUtcNowSource(
        [] { return Engine::DateTime(2026, 1, 5, 9, 7, 30, Engine::DateTimeKind::Utc); });
    // With no offset local time equals UTC, so 0907 does not depend on the time zone of the
    // machine.
    Engine::DateTime::SetLocalUtcOffset(Engine::TimeSpan());
    OrvCore::HXSettings::OverrideServerUrl("https://qa-game.example.org/api");
    const Engine::DeviceProfile kept = Engine::Device::Current();
    const struct {
        const char* model;
        const char* name;
        const char* ending;
    } cases[] = {
        {"M", "D", "_qa-game_0__M_D_BattleLoad.txt"},
        // The device's texts never make a folder or a control character of the file name.
        {"M/1", "Ann's\\phone\n", "_qa-game_0__M_1_Ann's_phone__BattleLoad.txt"},
    };
    // In the second case the slash, the backslash and the newline each turn into an underscore
    // while the apostrophe stays; the newline's underscore next to the separator gives the double
    // one before BattleLoad.
    for (const auto& c : cases) {
        Engine::DeviceProfile profile = kept;
        profile.deviceModel = c.model;
        profile.deviceName = c.name;
        Engine::Device::Set(profile);
        EXPECT_EQ(Timer().GetFileName(LoadTimerReportType::BattleLoad),
                  std::string("Quillfen_2026_1_5(0907)") + c.ending);
    }
    Engine::DeviceProfile profile = kept;
    profile.deviceModel = "M";
    profile.deviceName = "D";
    Engine::Device::Set(profile);
    EXPECT_EQ(Timer().BuildSystemInfo().rfind("M_D\n", 0), 0u);
    Engine::Device::Set(kept);
}

// Each record takes the progress the download screen shows at that moment, 0 without the screen.
TEST_F(LoadTimer, RecordsTakeTheDownloadScreensProgress) {
    Timer().StoreLoadtimeLocal("LAUNCH", 0.1f, 0.1f, false, LoadTimerReportType::Initial);
    Engine::GameObject* holder = Engine::GameObject::Create("QFAssetBundleDownloaderUI");
    auto* screen = holder->AddComponent<QFAssetBundleDownloaderUI>();
    ASSERT_EQ(QFAssetBundleDownloaderUI::Instance(), screen);
    // Set by hand because no download runs here. The earlier record keeps its 0: progress is
    // copied when a record is stored, not looked up when the table is built.
    screen->currentProgress = 0.4f;
    Timer().StoreLoadtimeLocal("TABLES", 0.2f, 0.3f, false, LoadTimerReportType::Initial);
    ASSERT_EQ(Timer().loadTimeInfos.size(), 2u);
    EXPECT_EQ(Timer().loadTimeInfos[0].progressBar, 0.0f);
    EXPECT_EQ(Timer().loadTimeInfos[1].progressBar, 0.4f);
    EXPECT_EQ(Lines(Timer().BuildTable()).at(2).rfind("1\tTABLES\tConnectScene\t0.2\t0.3\t0.4\t", 0), 0u);
    Engine::Object::DestroyImmediate(holder);
}

TEST_F(LoadTimer, UploadSendsTheTableAndDropsOnlyWhatItSent) {
    httplib::Server collector;
    // The server's handler fills the strings below on another thread and the test reads them on
    // its own, so both take this lock.
    std::mutex lock;
    std::string action, fileName, contentType, fileText;
    collector.Post("/loadtime", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> guard(lock);
        if (req.has_file("action")) {
            action = req.get_file_value("action").content;
        }
        for (const auto& [key, file] : req.files) {
            if (key == "uploaded_file" && !file.filename.empty()) {
                fileName = file.filename;
                contentType = file.content_type;
                fileText = file.content;
            }
        }
        res.set_content("ok", "text/plain");
    });
    const int port = collector.bind_to_any_port("127.0.0.1");
    ::Testing::ServerThread serving(collector);
    Engine::SettingsStore::SetString(InitialLoadTimer::kUploadUrlKey,
                                     "http://127.0.0.1:" + std::to_string(port) + "/loadtime");

    Engine::LogCapture log;
    Timer().StoreLoadtimeLocal("LOGIN", 0.5f, 0.5f, false, LoadTimerReportType::Initial);
    // The upload takes its copy of the table here, with LOGIN alone. TABLES is stored after it, so
    // the file has 2 lines, the header and LOGIN, and TABLES is the one record left.
    Timer().SendLogToS3(LoadTimerReportType::Initial);
    Timer().StoreLoadtimeLocal("TABLES", 1.0f, 1.5f, false, LoadTimerReportType::Initial);
    // The transfer runs on a real socket: give it real time between frames.
    const bool done = world.StepUntil(
        [&] {
            Engine::Http::WaitForCompletion(0.002);
            // Success and failure lines share this prefix, so either ends the wait without using
            // up the 2500 frames; the check after it tells which came.
            return log.Contains("EO : InitialLoadTimer Posting");
        },
        2500);
    serving.Stop();
    ASSERT_TRUE(done);
    EXPECT_TRUE(log.Contains("EO : InitialLoadTimer Posting Success"));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(action, "level upload");
    EXPECT_EQ(contentType, "text/xml");
    EXPECT_NE(fileName.find("_Initial.txt"), std::string::npos);
    EXPECT_EQ(Lines(fileText).size(), 2u) << "the table as it was when the upload started";
    ASSERT_EQ(Timer().loadTimeInfos.size(), 1u) << "a record made during the upload waits for the next one";
    EXPECT_EQ(Timer().loadTimeInfos[0].phase_completed, "TABLES");
}

TEST_F(LoadTimer, DeviceFactsGoOnlyOverTlsOrToThisMachine) {
    const std::pair<const char*, bool> urls[] = {
        {"https://loadtimes.example.org/upload", true},
        {"http://127.0.0.1:8090/upload", true},
        {"http://localhost/upload", true},
        {"http://192.168.1.20/upload", false},
        {"ftp://127.0.0.1/upload", false},
        {"not a url", false},
    };
    for (const auto& [url, allowed] : urls) {
        EXPECT_EQ(InitialLoadTimer::IsAllowedUploadUrl(url), allowed) << url;
    }
    Engine::SettingsStore::SetString(InitialLoadTimer::kUploadUrlKey, "http://192.168.1.20/upload");
    Engine::LogCapture log;
    // The fourth argument, true, has the call start uploading as well as storing. That leads to
    // two uploads here, so two lines are logged although there is one record.
    Timer().StoreLoadtimeLocal("LOGIN", 0.5f, 0.5f, true, LoadTimerReportType::Initial);
    world.Step(2);
    EXPECT_EQ(log.Count(Engine::LogType::Log), 2) << "both uploads end, each with one line";
    EXPECT_TRUE(log.Contains("EO : InitialLoadTimer Posting Failed: "));
    EXPECT_TRUE(Timer().loadTimeInfos.empty()) << "a failed upload drops what it carried";
    EXPECT_EQ(Timer().startupTotalCount, 0);
}

} // namespace
