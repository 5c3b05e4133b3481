// The ads provider on the scripted advert network: the network's callbacks come from its own
// thread and reach the provider's listeners on the main thread, in order, a frame later; a show
// without an advert raises nothing; the device file scripts loads and shows per placement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/MainThread.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/AdServiceKit.h"
#include "engine/platform/Device.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include "services/ads/OrvIronSourceManager.h"

namespace {

namespace Kit = Engine::AdServiceKit;
using Kit::LoadAnswer;
using Kit::ShowEnd;

// Each test starts from a reset kit, a provider that has already been through its first step, and
// recorders on its listeners. Two records are kept: heard, written without a lock because
// listeners are expected on the main thread, and serverCalls, written under serverMutex because
// the reward hook belongs to the kit and may run on its thread.
class AdService : public ::testing::Test {
protected:
    void SetUp() override {
        Kit::Reset();
        auto* root = Engine::GameObject::Create("Ads");
        root->AddComponent<OrvCore::MainThread>();
        provider = root->AddComponent<OrvIronSourceManager>();
        world.Step(); // the provider starts
        mainThread = std::this_thread::get_id();
        // The lambda holds only the fixture's pointer, so each listener can keep its own copy and
        // still write to the same list. The |= makes offMainThread stick: one call from a wrong
        // thread is remembered to the end of the test, however many right ones follow.
        auto note = [this](std::string what) {
            offMainThread |= std::this_thread::get_id() != mainThread;
            heard.push_back(std::move(what));
        };
        provider->OnRewardedVideoLoaded.Add([note] { note("video loaded"); });
        // The quotes round the reason make an empty one visible, so a failure without a reason
        // reads "video load failed ''" in the expected lists.
        provider->OnRewardedVideoLoadFailed.Add([note](const std::string& r) { note("video load failed '" + r + "'"); });
        provider->OnRewardedVideoShown.Add([note] { note("video shown"); });
        // The reason is dropped here, so the tests check that a show failed but not why.
        provider->OnRewardedVideoShowFailed.Add([note](const std::string&) { note("video show failed"); });
        provider->OnRewardedVideoFinished.Add([note] { note("video finished"); });
        provider->OnRewardedVideoRewarded.Add([note] { note("video rewarded"); });
        provider->OnRewardedVideoClosed.Add([note] { note("video closed"); });
        provider->OnOfferWallLoaded.Add([note] { note("wall loaded"); });
        provider->OnOfferWallShown.Add([note] { note("wall shown"); });
        provider->OnOfferWallFinished.Add([note] { note("wall finished"); });
        Kit::SetServerReward([this](const std::string& user, const std::string& placement) {
            std::lock_guard lock(serverMutex);
            serverCalls.push_back(user + " " + placement);
        });
    }
    // TearDown runs before the fixture's members are destroyed, so the kit is reset while the
    // mutex and the list used by the reward hook still exist.
    void TearDown() override { Kit::Reset(); }
    // Builds a new Config each time with Store as its single placement. A count left out stays
    // nullopt, which is not the same as a count of 0.
    void Script(LoadAnswer load, ShowEnd show, std::optional<int> count = std::nullopt) {
        Kit::Config config;
        config.placements["Store"] = {load, show, count};
        config.order = {"Store"};
        Kit::Configure(config);
    }
    // What the listeners heard once the network's thread has answered and a frame has passed.
    std::vector<std::string> Heard() {
        // Drain comes before the step: an answer still on the network's thread when the frame runs
        // would be missed by this call and turn up in the next one. The exchange empties the list,
        // so each call returns only what was heard since the one before.
        Kit::Drain();
        world.Step();
        return std::exchange(heard, {});
    }

    Engine::Testing::World world;
    OrvIronSourceManager* provider = nullptr;
    std::thread::id mainThread;
    std::vector<std::string> heard;
    bool offMainThread = false;
    std::mutex serverMutex;
    std::vector<std::string> serverCalls;
};

// Starting, the provider turns the kit's client-side callbacks on, hands it the game server's
// subdomain for the offer wall's and the videos' custom parameters and the videos' server
// parameters, checks the integration, and logs whether there is an advertiser id, never the id.
TEST(AdServiceStart, TheKitGetsTheServersSubdomainThreeTimesAndTheIntegrationCheck) {
    // A plain TEST, since the fixture would have started its provider before the server address
    // below could be set. The kit is reset by hand for the same reason, at both ends.
    Kit::Reset();
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    // The address has to be in place before world.Step() starts the provider, which is when the
    // subdomain goes to the kit. SERVER_URL is static, so the saved value is put back at the end
    // for the tests that follow.
    OrvCore::HXSettings::SERVER_URL = "https://race.play.example.com/";
    Engine::Testing::World world;
    Engine::LogCapture log;
    auto* root = Engine::GameObject::Create("Ads");
    auto* provider = root->AddComponent<OrvIronSourceManager>();
    world.Step();
    const Kit::Setup setup = Kit::CurrentSetup();
    const Kit::Parameters expected{{"subdomain", *OrvCore::HXSettings::SERVER_SUBDOMAIN_NAME()}};
    // The expected parameters come from the same accessor the settings offer, so comparing with
    // them alone would accept whatever it returned. This line pins the value:
    // race.play.example.com gives "race.play".
    EXPECT_EQ(expected.at("subdomain"), "race.play");
    EXPECT_TRUE(setup.clientSideCallbacks);
    EXPECT_EQ(setup.offerWallCustom, expected);
    EXPECT_EQ(setup.rewardedVideoCustom, expected);
    EXPECT_EQ(setup.rewardedVideoServer, expected);
    EXPECT_EQ(setup.integrationChecks, 1);
    EXPECT_TRUE(log.Contains("IronSource: advertiser id not given"));
    EXPECT_TRUE(log.Contains("IronSource: kit version "));
    provider->OnApplicationPause(true);
    // The paused state is optional, and comparing it with a filled optional tells "paused" from
    // "not told yet" as well as from "resumed".
    EXPECT_EQ(Kit::CurrentSetup().paused, std::optional<bool>(true));
    OrvCore::HXSettings::SERVER_URL = savedUrl;
    Kit::Reset();
}

TEST_F(AdService, AWatchedVideoArrivesInOrderOnTheMainThreadAndTellsTheServer) {
    Script(LoadAnswer::Ok, ShowEnd::Rewarded);
    provider->LoadRewardedVideo();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"video load failed ''"})) << "nothing loads before Initialize";

    // Set between the refused load and Initialize, because the check on afterInit further down
    // depends on this order.
    Kit::SetMetaData("is_child_directed", "false");
    provider->Initialize("player-1");
    provider->LoadRewardedVideo();
    Kit::Drain();
    EXPECT_TRUE(heard.empty()) << "answered on the network's thread, heard only on the next frame";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"video loaded"}));
    EXPECT_TRUE(provider->IsRewardedVideoAvailable());

    provider->ShowRewardedVideo("Store");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"video shown", "video finished", "video rewarded", "video closed"}));
    EXPECT_FALSE(offMainThread);
    // The list is read without the mutex, which relies on Heard() having drained the network's
    // thread just before. The entry joins the user given to Initialize and the placement given to
    // the show.
    EXPECT_EQ(serverCalls, (std::vector<std::string>{"player-1 Store"}));
    const auto meta = Kit::MetaData();
    ASSERT_EQ(meta.size(), 1u);
    EXPECT_FALSE(meta[0].afterInit) << "the child flag is set before the kit starts";

    // The video is used up: a show now raises nothing at all, and tells the server nothing.
    provider->ShowRewardedVideo("Store");
    EXPECT_TRUE(Heard().empty());
    // ShowRewardedVideo has been called twice by now and the kit has counted one request, so the
    // second call did not become a show.
    EXPECT_EQ(Kit::ShowsRequested(Kit::Kind::RewardedVideo), 1);
    EXPECT_EQ(serverCalls.size(), 1u);
}

// Each row scripts one load and one show and lists what is heard after each. Where the load gives
// no advert, the show list is empty although the script says Rewarded, since that ending needs an
// advert to be shown. Only the row that reaches a rewarded ending tells the server.
TEST_F(AdService, ScriptedLoadsAndShowsEndAsTheDeviceFileSays) {
    const struct {
        const char* what;
        LoadAnswer load;
        ShowEnd show;
        std::vector<std::string> load_heard;
        std::vector<std::string> show_heard;
        bool serverTold;
    } cases[] = {
        {"fails", LoadAnswer::Fails, ShowEnd::Rewarded, {"video load failed ''"}, {}, false},
        {"never", LoadAnswer::Never, ShowEnd::Rewarded, {}, {}, false},
        {"sync", LoadAnswer::Sync, ShowEnd::Rewarded, {"video loaded"},
         {"video shown", "video finished", "video rewarded", "video closed"}, true},
        {"unrewarded", LoadAnswer::Ok, ShowEnd::Unrewarded, {"video loaded"},
         {"video shown", "video finished", "video closed"}, false},
        {"closed early", LoadAnswer::Ok, ShowEnd::Closed, {"video loaded"}, {"video shown", "video closed"}, false},
        {"show fails", LoadAnswer::Ok, ShowEnd::Fails, {"video loaded"}, {"video show failed"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Kit::Reset();
        // The provider is the one that started in SetUp and does not start again for each row, so
        // after the reset its subscription and the reward hook are both put in place again by
        // hand.
        provider->SubscribeKitCallbacks();
        Kit::SetServerReward([this](const std::string& user, const std::string& placement) {
            std::lock_guard lock(serverMutex);
            serverCalls.push_back(user + " " + placement);
        });
        // Unlike heard, this list is not emptied by reading it. Without the clear, the call from
        // the "sync" row would still be counted in the "unrewarded" row, which expects none.
        serverCalls.clear();
        Script(c.load, c.show);
        provider->Initialize("p");
        provider->LoadRewardedVideo();
        // Only this row can be checked before Heard(). With the other answers, what the kit says
        // at this point could depend on how far the network's thread has got.
        if (c.load == LoadAnswer::Sync) {
            EXPECT_TRUE(Kit::IsAvailable(Kit::Kind::RewardedVideo)) << "answered inside the load call";
            EXPECT_TRUE(heard.empty()) << "yet heard a frame later";
        }
        EXPECT_EQ(Heard(), c.load_heard);
        provider->ShowRewardedVideo("Store");
        EXPECT_EQ(Heard(), c.show_heard);
        EXPECT_EQ(serverCalls.size(), c.serverTold ? 1u : 0u);
    }
}

// The count of 1 is spent by the first show, so the second load fails. The wall is then shown with
// a rewarded ending scripted, to see that its credits still do not reach the server.
TEST_F(AdService, APlacementRunsDryAfterItsCountAndOfferWallCreditsEarnNothing) {
    Script(LoadAnswer::Ok, ShowEnd::Rewarded, 1);
    provider->Initialize("p");
    provider->LoadRewardedVideo();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"video loaded"}));
    provider->ShowRewardedVideo("Store");
    // The result is thrown away on purpose: the call finishes the show and empties the list, so
    // the next check sees only the second load.
    Heard();
    provider->LoadRewardedVideo();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"video load failed ''"}));

    // Scripting Store again without a count takes away the limit that has just run out.
    Script(LoadAnswer::Ok, ShowEnd::Rewarded);
    provider->LoadOfferwall();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"wall loaded"}));
    // Removes the entry left by the rewarded video, so the final check speaks of the offer wall
    // alone.
    serverCalls.clear();
    provider->ShowOfferwall("Store");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"wall shown", "wall finished"}));
    EXPECT_TRUE(serverCalls.empty());
}

TEST(AdServiceDeviceFile, TheAdsMemberScriptsEachPlacementAndRefusesUnknownWords) {
    Engine::Testing::World world;
    const std::string path = (std::filesystem::temp_directory_path() / "ad_service_device.json").string();
    // The one good row also has an empty placement, which must take the defaults. Each other row
    // breaks one thing: the load word, the show word, a negative count, or a placement that is not
    // an object.
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {R"({"ads": {"Store": {"load": "never", "show": "closed", "count": 2}, "PreRace": {}}})", true},
        {R"({"ads": {"Store": {"load": "later"}}})", false},
        {R"({"ads": {"Store": {"show": "skipped"}}})", false},
        {R"({"ads": {"Store": {"count": -1}}})", false},
        {R"({"ads": {"Store": "ok"}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Kit::Reset();
        // The stream is a temporary, so it is closed and its text written out at the end of this
        // statement, before LoadProfile opens the file.
        std::ofstream(path) << c.text;
        EXPECT_EQ(Engine::Device::LoadProfile(path), c.read);
    }
    // The loop ended on a refused file, so the good one is loaded again before its contents are
    // checked.
    Kit::Reset();
    std::ofstream(path) << cases[0].text;
    ASSERT_TRUE(Engine::Device::LoadProfile(path));
    const Kit::Config& config = Kit::Current();
    // The file's own order is kept. Sorted by name, PreRace would come first.
    EXPECT_EQ(config.order, (std::vector<std::string>{"Store", "PreRace"}));
    ASSERT_TRUE(config.placements.contains("Store"));
    EXPECT_EQ(config.placements.at("Store").load, LoadAnswer::Never);
    EXPECT_EQ(config.placements.at("Store").show, ShowEnd::Closed);
    EXPECT_EQ(config.placements.at("Store").count, 2);
    // PreRace is written as {} in the file, so these two values are the defaults: a load that
    // succeeds and a show that is rewarded.
    EXPECT_EQ(config.placements.at("PreRace").load, LoadAnswer::Ok);
    EXPECT_EQ(config.placements.at("PreRace").show, ShowEnd::Rewarded);
    std::filesystem::remove(path);
    Kit::Reset();
    // Loading a profile changes the device as well as the kit, so both are reset for later tests.
    Engine::Device::Reset();
}

} // namespace
