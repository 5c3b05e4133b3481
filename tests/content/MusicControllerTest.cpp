// The music controller: playlists loaded on demand and the newest request winning, the three fade
// modes on the two sources, stemmed pieces with their layers set and faded one by one, ducking
// under listed sounds, the fixed victory, recruit and test pieces, and the volume as the mixer's
// decibels. Clips come from a loaded bundle of loose clips, as the game's music does.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "content/ContentTesting.h"
#include "content/OrvResourceManager.h"
#include "content/audio/MusicTables.h"
#include "content/audio/OrvMusicController.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/LoadingManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Text.h"
#include "support/TableRows.h"

namespace {

using OrvCore::DuckInfo;
using OrvCore::FadeMode;
using OrvCore::OrvMusicController;
using OrvCore::OrvResourceManager;
using OrvCore::ZUMusicController;

// Drives a real music controller in a stepped world and checks it from two sides: the state of its
// audio sources and the journey lines that begin with "music ". A test makes a request, calls
// Loads so the clip can arrive, then steps time and compares volumes, clips and lines. The clips
// come from a bundle packed in memory. The aliases further down give the same fixture several
// suite names, so a change here reaches playlists, stems, ducking and the fixed pieces alike.
class MusicTest : public ContentTesting::ContentTest {
protected:
    // The order matters. Settings are wiped first because a new controller writes one on creation,
    // the listener is attached before there is a controller to log anything, and the clips are
    // cached before a request can ask for them. The controller comes last.
    MusicTest() {
        Engine::SettingsStore::DeleteAll();
        // The handler captures this, so the subscription must not outlive the fixture; the token
        // kept here is what the destructor hands back.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("music ")) {
                journey.push_back(line);
            }
        });
        // The second value is the clip's length in seconds, and the tests step time against it:
        // 10.2 s runs past a 10 s track, 3.5 s past the 3 s victory piece.
        LoadClips({{"BGM/Music_12", 10}, {"BGM/Music_01", 10}, {"BGM/Victory_01", 3}, {"BGM/Defeat_01", 3},
                   {"BGM/Drums", 20}, {"BGM/Lead", 20}});
        music = MakeController();
    }
    // Settings, journey listeners and cached bundles are shared beyond one fixture object, so they
    // are put back here. Otherwise the next test would start with this one's volume or clips.
    ~MusicTest() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        Engine::SettingsStore::DeleteAll();
        OrvCore::OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
    }
    // A bundle of loose clips, loaded and indexed as the game's downloaded ones are.
    void LoadClips(const std::vector<std::pair<std::string, float>>& clips) {
        // The asset name is the lower-cased full path plus ".clip". This is why a loaded clip
        // reports the name "music_12" while the journey line, built from the requested path, says
        // "BGM/Music_12". Expectations on clip names and on lines therefore differ in case.
        std::vector<Engine::AssetBundle::PackEntry> entries;
        for (const auto& [path, length] : clips) {
            entries.push_back(
                {Engine::AsciiLower(OrvResourceManager::FixPath(path, false, OrvCore::AssetBundleType::OnDemandLoose)) +
                     ".clip",
                 Engine::AssetKind::AudioClip, "{\"length\": " + std::to_string(length) + "}"});
        }
        auto bundle = Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack("test_clips", entries));
        auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
        // Caching is a coroutine, so the bundle is not usable when this call returns; the frames
        // stepped after it let the routine finish.
        bundles->StartRoutine(bundles->CacheAssetBundle(bundle, "test_clips"));
        world.Step(2);
    }
    // A controller with two placed playlists of one track each, no placeholder, started.
    ZUMusicController* MakeController() {
        // The placed data is set before the first step, so the controller's first frame already
        // sees it. Both blueprint flags are off because loaded tables would otherwise replace
        // these lists.
        auto* controller = Engine::GameObject::Create("Music")->AddComponent<ZUMusicController>();
        controller->PlayPlaceHolderMusic = false;
        controller->loadPlaylistFromBlueprint = controller->loadStemsFromBlueprint = false;
        // The two lists differ in track and in the last flag, which decides whether the list lets
        // the music duck: A does, B does not. The looping flag is false in both, yet a single
        // track still loops. The final empty braces are the saved original order.
        controller->PlayLists = {{"A", false, true, false, true, {"Music_12"}, {}},
                                 {"B", false, true, false, false, {"Music_01"}, {}}};
        // The third stem has no path on purpose. It gets no source and appears in the journey line
        // as "silent=0".
        controller->stemmedTracks = {{"Layers", true, {{"Drums", 1}, {"Lead", 0.5f}, {"", 0}}}};
        world.Step(1);
        return controller;
    }
    // Destroy does not take effect at once, so a frame is stepped to let the old controller go
    // before its successor is made. The journey is cleared last, so a test that calls this starts
    // with no lines from the earlier controller.
    void Replace() {
        Engine::Object::Destroy(music->gameObject());
        world.Step(1);
        music = MakeController();
        journey.clear();
    }
    // Lets the on-demand loads complete.
    void Loads() { world.Step(4); }
    // Ask again after a switch instead of keeping the pointer: a cross-fade swaps the roles of the
    // two sources, and a pointer taken earlier then refers to the one that is fading out.
    Engine::AudioSource* Main() const { return music->GetMusicSource(); }
    // The controller's other source (the one a cross-fade leaves behind).
    Engine::AudioSource* Other() const {
        // Stem sources are skipped so that they are not mistaken for the second music source.
        // Indexes 0 and 1 are enough because no stemmed piece in these tests gives a source to a
        // later stem. The result is null when nothing else is found.
        for (Engine::AudioSource* source : music->gameObject()->GetComponents<Engine::AudioSource>()) {
            if (source != Main() && music->StemSource(0) != source && music->StemSource(1) != source) {
                return source;
            }
        }
        return nullptr;
    }
    // A missing source and a source without a clip both give an empty string, so comparisons need
    // no null check of their own.
    static std::string ClipName(const Engine::AudioSource* source) {
        return source && source->clip ? source->clip->name : std::string();
    }

    // Not owned: the controller belongs to its game object. A test that destroys that object must
    // assign a new controller before using this or the helpers that read it.
    ZUMusicController* music = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

// ---- playlists ----------------------------------------------------------------------------------

using MusicController = MusicTest;

// Covers the requests that must change nothing: the current list again, an unknown name and an
// index out of range. It then shows that the two kinds of stop differ in whether the list may be
// started again.
TEST_F(MusicController, APlayingPlaylistIsNotStartedAgainAndUnknownOnesAreDropped) {
    ASSERT_EQ(ZUMusicController::Instance(), music);
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    music->StartPlayListMusic("A", true, FadeMode::CrossFade, 2);
    music->StartPlayListMusic("NoSuchList", true, FadeMode::None, -1);
    music->StartPlayListMusic(7, true, FadeMode::None, -1);
    Loads();
    // A fade line reads old piece, new piece, mode, seconds. Nothing played before, so the old
    // piece is "none", and mode None gives 0 seconds although -1 was passed. The three later
    // requests add no line, which shows they were dropped and not merely late.
    EXPECT_EQ(journey, (std::vector<std::string>{"music fade none BGM/Music_12 None 0", "music play BGM/Music_12"}));
    EXPECT_TRUE(Main()->isPlaying());
    EXPECT_TRUE(Main()->loop) << "a one-track list loops";
    EXPECT_EQ(music->GetCurrentPlayListIndex(), 0);

    // A fade-out keeps the playlist current (it is still not started again); a hard stop forgets it.
    music->StopMusic(false);
    // The soft stop fades over one second, so 1.1 s is just past its end.
    world.StepSeconds(1.1f);
    EXPECT_EQ(Main()->volume, 0.0f);
    EXPECT_TRUE(Main()->isPlaying()) << "faded, not stopped";
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    EXPECT_EQ(journey.size(), 2u);
    music->StopMusic(true);
    EXPECT_FALSE(Main()->isPlaying());
    EXPECT_EQ(music->GetCurrentPlayListIndex(), -1);
    // The hard stop reset the index to -1, so the same list is accepted again. With nothing
    // playing there is no old piece to fade out, and the track starts without waiting for the 0.5
    // s. The false argument is what turns rotation off.
    music->StartPlayListMusic("A", false, FadeMode::FadeOut, 0.5f);
    Loads();
    EXPECT_EQ(journey.back(), "music play BGM/Music_12");
    EXPECT_FALSE(music->RotatePlaylist);
}

// Requests made before a load completes replace each other: A's clip never reaches a source, so
// the single fade line still has "none" as its old piece.
TEST_F(MusicController, OnlyTheNewestRequestStartsMusicAndAFailedLoadKeepsWhatPlays) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    music->StartPlayListMusic("B", true, FadeMode::None, -1);
    Loads();
    EXPECT_EQ(journey, (std::vector<std::string>{"music fade none BGM/Music_01 None 0", "music play BGM/Music_01"}));
    EXPECT_FALSE(music->IsLoading());
    EXPECT_FALSE(music->LastFunctionName());
    // A track that is not there starts nothing: the music that played goes on.
    music->PlayLists.push_back({"Missing", false, false, false, false, {"NoSuchTrack"}, {}});
    music->StartPlayListMusic("Missing", true, FadeMode::None, -1);
    // Eight frames are twice what Loads allows, so a start that came late would still show up as a
    // third line.
    world.Step(8);
    EXPECT_EQ(journey.size(), 2u);
    EXPECT_EQ(ClipName(Main()), "music_01");
    EXPECT_TRUE(Main()->isPlaying());
}

// With two tracks the end of the list is reached on the first and third pass below. A plain
// reshuffle could put the track that has just ended in front and play it twice in a row, and
// comparing with the previous clip name catches that.
TEST_F(MusicController, APlaylistAdvancesAtTheEndOfATrackAndNeverRepeatsTheLastOneAfterItsReshuffle) {
    music->PlayLists.push_back({"Rot", false, false, false, false, {"Music_12", "Music_01"}, {}});
    music->StartPlayListMusic("Rot", true, FadeMode::None, -1);
    Loads();
    EXPECT_FALSE(Main()->loop) << "two tracks, rotating: each plays once";
    journey.clear();
    // The 10 s track has ended by now, so the fade line names "none" as the old piece. The FadeOut
    // therefore has nothing to fade, and the next track plays straight away.
    world.StepSeconds(10.2f);
    EXPECT_EQ(journey, (std::vector<std::string>{"music fade none BGM/Music_01 FadeOut 1", "music play BGM/Music_01"}))
        << "the advance uses the playlist fade mode and the default time";
    // At the end of the list it is reshuffled; the track that just played does not come first.
    for (int pass = 0; pass < 3; ++pass) {
        const std::string last = ClipName(Main());
        world.StepSeconds(10.2f);
        EXPECT_NE(ClipName(Main()), last) << "pass " << pass;
    }
}

TEST_F(MusicController, EachStartOfARandomPlaylistMovesEveryTrack) {
    music->PlayLists.push_back(
        {"Mixed", false, true, false, false, {"Music_01", "Music_12", "Victory_01"}, {}});
    // The comparison is with the order left by the previous start, not with the placed order. For
    // three tracks 1, 2, 3 only 2, 3, 1 and 3, 1, 2 move every one of them, so an ordinary shuffle
    // would soon fail over eight starts.
    std::vector<std::string> before = music->PlayLists.back().list;
    for (int start = 0; start < 8; ++start) {
        // Without the hard stop the list would still be current, the request would be dropped and
        // no shuffle would happen. On the first round it has nothing to stop.
        music->StopMusic(true);
        music->StartPlayListMusic("Mixed", true, FadeMode::None, -1);
        Loads();
        const std::vector<std::string>& now = music->PlayLists.back().list;
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_NE(now[i], before[i]) << "start " << start << ", position " << i;
        }
        before = now;
    }
}

TEST_F(MusicController, AKeptFirstTrackStartsEveryStartOfARandomPlaylist) {
    music->PlayLists.push_back({"Kept", false, true, true, false, {"Music_01", "Music_12", "Victory_01"}, {}});
    // The list was pushed with an empty saved order, so that order is recorded by hand before the
    // first shuffle changes the list.
    music->PlayLists.back().SaveOriginalOrder();
    // One shuffle of three tracks could leave Music_01 in front by luck, so the check runs over
    // six starts, on the clip that plays as well as on the stored list.
    for (int start = 0; start < 6; ++start) {
        music->StopMusic(true);
        music->StartPlayListMusic("Kept", true, FadeMode::None, -1);
        Loads();
        EXPECT_EQ(ClipName(Main()), "music_01") << "start " << start;
        EXPECT_EQ(music->PlayLists.back().list.front(), "Music_01");
    }
}

TEST_F(MusicController, TheFirstPieceOfMusicEndsTheStartUpMusic) {
    auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    auto* source = Engine::GameObject::Create("StartUpMusic")->AddComponent<Engine::AudioSource>();
    // Sixty seconds is far longer than this test steps, so the source cannot simply run out; if it
    // is silent at the end, it was stopped or destroyed.
    source->clip = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Music_12", 60});
    source->Play();
    downloader->musicAudioSource.Reset(source);
    // The downloader may destroy an ended start-up music once the controller is there.
    const Engine::Ref<Engine::AudioSource> startUp(source);
    EXPECT_TRUE(music->IsFirstMusicPlaying());
    music->StopMusic(true);
    EXPECT_TRUE(music->IsFirstMusicPlaying()) << "a stop starts nothing";
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    EXPECT_FALSE(music->IsFirstMusicPlaying());
    EXPECT_TRUE(!startUp || !startUp->isPlaying()) << "the start-up music has stopped or gone";
}

TEST_F(MusicController, TheStartUpMusicPlaysAtThePlayersLevelAndGoesOnceTheGameMusicIsThere) {
    auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    auto* source = Engine::GameObject::Create("StartUpMusic")->AddComponent<Engine::AudioSource>();
    downloader->musicAudioSource.Reset(source);
    downloader->masterMixer = &Engine::AudioMixer::Master();
    // The start-up music has to be tested without a game controller, since it behaves differently
    // once one exists. The frame after Destroy lets the singleton go, which the assertion
    // confirms.
    Engine::Object::Destroy(music->gameObject());
    world.Step(1);
    ASSERT_FALSE(OrvMusicController::HasInstance());

    struct Case {
        const char* what;
        int disabled;
        float decibels;
    } cases[] = {{"the stored level", 0, -6.0206f}, {"music switched off", 1, -144.0f}};
    // Half volume is 20 * log10(0.5), about -6.02 dB, and switched-off music uses the floor of
    // -144 dB whatever the stored level. The mixer is set back to 0 dB in each round, so the value
    // read must come from that round's PlayMusic.
    for (const Case& c : cases) {
        Engine::SettingsStore::SetFloat("Music_Volume", 0.5f);
        Engine::SettingsStore::SetInt("Music_Disabled", c.disabled);
        Engine::AudioMixer::Master().SetFloat("musicVol", 0.0f);
        downloader->PlayMusic(nullptr, true);
        EXPECT_NEAR(*Engine::AudioMixer::Master().GetFloat("musicVol"), c.decibels, 1e-3f) << c.what;
    }
    Engine::SettingsStore::SetInt("Music_Disabled", 0);
    ASSERT_TRUE(downloader->IsMusicPlaying());

    world.StepSeconds(10.5f);
    EXPECT_TRUE(downloader->IsMusicPlaying()) << "before the game's music exists it starts again";
    music = MakeController();
    world.StepSeconds(10.5f);
    EXPECT_FALSE(downloader->IsMusicPlaying()) << "once it exists, an ended start-up music goes";
    EXPECT_FALSE(downloader->musicAudioSource);
}

TEST_F(MusicController, VictoryMusicPlaysOnceAndLeavesNoPlaylistUntilTheMusicIsRestarted) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    // The first argument picks the piece: true gives Victory_01, and false, used at the end of
    // this test, gives Defeat_01. With mode None the stop and the reset of the playlist index
    // happen during the call, before the clip has loaded, so they are checked before Loads.
    music->PlayVictoryMusic(true, FadeMode::None, -1);
    EXPECT_FALSE(music->mMusicPlaying);
    EXPECT_EQ(music->GetCurrentPlayListIndex(), -1);
    EXPECT_FALSE(Main()->isPlaying()) << "None stops the music at once";
    Loads();
    EXPECT_EQ(journey.back(), "music play BGM/Victory_01");
    EXPECT_FALSE(Main()->loop);
    world.StepSeconds(3.5f);
    EXPECT_FALSE(Main()->isPlaying()) << "once, and nothing advances";
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    EXPECT_EQ(journey.back(), "music play BGM/Music_12") << "the same playlist starts again";
    music->PlayVictoryMusic(false, FadeMode::FadeOut, 3);
    Loads();
    // With FadeOut the playlist's track is still sounding when the new clip arrives, so it is
    // named as the old piece. The earlier None request had already stopped it.
    EXPECT_EQ(journey.back(), "music fade BGM/Music_12 BGM/Defeat_01 FadeOut 3");
}

// A clip played as music (a sound component's music) does not count as the playlist playing: after
// the victory piece the playlists stay stopped until the music is restarted.
TEST_F(MusicController, AClipPlayedAsMusicLeavesThePlaylistStopped) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    music->PlayVictoryMusic(true, FadeMode::None, -1);
    Loads();
    music->PlayMusic(Engine::AudioClip::Named("BGM/Music_01"));
    EXPECT_EQ(ClipName(Main()), "BGM/Music_01");
    EXPECT_TRUE(Main()->isPlaying());
    EXPECT_FALSE(music->mMusicPlaying);
    // The restart goes by mMusicPlaying and not by the source. The source is audibly playing here,
    // yet the flag has stayed false since the victory piece, so the call acts and records a
    // "restart".
    music->RestartMusicIfNotPlaying();
    ASSERT_FALSE(music->played().empty());
    EXPECT_EQ(music->played().back().what, "restart") << "the music counts as not playing";
}

// The music has its own volume and goes on through a paused scene, on both of its sources.
TEST_F(MusicController, BothMusicSourcesIgnoreTheScenesPauseAndVolume) {
    ASSERT_TRUE(Main() && Other());
    for (const Engine::AudioSource* source : {Main(), Other()}) {
        EXPECT_TRUE(source->ignoreListenerPause);
        EXPECT_TRUE(source->ignoreListenerVolume);
    }
}

TEST_F(MusicController, TheVolumeIsDecibelsAndDisabledMusicDoesNotOverwriteTheSetting) {
    // Zero has no finite logarithm, so silence is pinned to -144 dB. The other values follow 20 *
    // log10(level): 1 gives 0 dB and 0.5 about -6.02 dB.
    EXPECT_EQ(OrvMusicController::LinearToDecibel(0), -144.0f);
    EXPECT_EQ(OrvMusicController::LinearToDecibel(1), 0.0f);
    EXPECT_NEAR(OrvMusicController::LinearToDecibel(0.5f), -6.0206f, 1e-3f);
    EXPECT_NEAR(OrvMusicController::DecibelToLinear(-6.0206f), 0.5f, 1e-4f);

    music->SetMusicVolume(0.5f);
    world.Step(1);
    EXPECT_EQ(OrvMusicController::GetVolumeInSetting(), 0.5f);
    EXPECT_NEAR(music->musicVolDB, -6.0206f, 1e-3f);
    EXPECT_NEAR(*Engine::AudioMixer::Master().GetFloat("musicVol"), -6.0206f, 1e-3f);
    // A level applied without storing (an advert's mute) stays applied frame after frame.
    music->ApplyMusicVolume(0);
    // Several frames pass because the volume is applied again as time goes on; a controller that
    // went back to the stored 0.5 would show it here.
    world.Step(3);
    EXPECT_EQ(music->musicVolDB, -144.0f);
    EXPECT_EQ(OrvMusicController::GetVolumeInSetting(), 0.5f);
}

// Whether another application plays music is stored at every creation; on this platform none does.
TEST_F(MusicController, TheMusicStatusIsStoredWhenTheControllerIsMade) {
    EXPECT_TRUE(Engine::SettingsStore::HasKey("Music_Disabled")) << "stored even on a first start";
    // The fallback of -1 tells a missing key from a stored 0. The fixture wiped the settings, so
    // the key can only come from creating the controller.
    EXPECT_EQ(Engine::SettingsStore::GetInt("Music_Disabled", -1), 0);
    Engine::SettingsStore::SetInt("Music_Disabled", 1);
    Replace();
    EXPECT_EQ(Engine::SettingsStore::GetInt("Music_Disabled", -1), 0);
    EXPECT_FALSE(OrvMusicController::IsMusicDisabled());
}

// Follows the switch from placed lists to table rows: not before loading is done, once only, and
// not for a controller that opted out. The asserts show the mapping of the short keys: "lp" is the
// loop flag, "rp" random order, "ds" keeping the first track, "pt" the tracks, "sp" a stem's path
// and "sv" its volume, which is 1 when absent.
TEST_F(MusicController, TheTablesReplaceThePlacedListsOnceTheyHaveLoaded) {
    TableRows::Reload(MusicPlaylistDataManager::Instance(), R"([
        {"id": "Battle", "lp": true, "rp": false, "pt": ["Race_A", "Race_B"]},
        {"id": "FrontEnd", "ds": true, "ad": true}])");
    TableRows::Reload(MusicStemsDataManager::Instance(),
                      R"([{"id": "Layers", "ad": true, "s": [{"sp": "Drums", "sv": 0.5}, {"sp": ""}]}])");
    Engine::Object::Destroy(music->gameObject());
    world.Step(1);
    music = Engine::GameObject::Create("Music")->AddComponent<ZUMusicController>();
    music->PlayPlaceHolderMusic = false;
    auto* placedOnly = Engine::GameObject::Create("Placed")->AddComponent<ZUMusicController>();
    placedOnly->loadPlaylistFromBlueprint = placedOnly->loadStemsFromBlueprint = false;
    music->StartPlayListMusic("FrontEnd", true, FadeMode::None, -1);
    const int playing = music->GetCurrentPlayListIndex();

    // The tables already hold rows at this point, so the flag alone holds the replacement back for
    // these two frames. It is static and shared, which is why the test sets it to false again at
    // the end.
    OrvCore::LoadingManager::doneLoading = false;
    world.Step(2);
    EXPECT_EQ(music->FindPlayListIndex("RaceResults"), 2) << "the placed lists until the tables are done";
    OrvCore::LoadingManager::doneLoading = true;
    world.Step(1);
    ASSERT_EQ(music->PlayLists.size(), 2u);
    const OrvCore::PlayList& battle = music->PlayLists[0];
    EXPECT_EQ(battle.ID, "Battle");
    EXPECT_TRUE(battle.loop);
    EXPECT_FALSE(battle.randomPlayList);
    EXPECT_EQ(battle.list, (std::vector<std::string>{"Race_A", "Race_B"}));
    EXPECT_EQ(battle.origList, battle.list) << "the loaded order is kept";
    EXPECT_TRUE(music->PlayLists[1].dontShuffleFirstTrack);
    EXPECT_TRUE(music->PlayLists[1].list.empty());
    ASSERT_EQ(music->stemmedTracks.size(), 1u);
    EXPECT_EQ(music->stemmedTracks[0].stems.size(), 2u);
    EXPECT_EQ(music->stemmedTracks[0].stems[0].startingVolume, 0.5f);
    EXPECT_EQ(music->stemmedTracks[0].stems[1].startingVolume, 1.0f);
    // The current playlist is kept as a position and not as a name, so after the swap the same
    // number refers to whatever the table placed there.
    EXPECT_EQ(music->GetCurrentPlayListIndex(), playing) << "the index keeps its position";
    // A list without tracks starts nothing.
    journey.clear();
    music->StopMusic(true);
    music->StartPlayListMusic("FrontEnd", true, FadeMode::None, -1);
    Loads();
    EXPECT_TRUE(journey.empty());
    // Once only: a reloaded table changes nothing more.
    TableRows::Reload(MusicPlaylistDataManager::Instance(), R"([{"id": "Other", "pt": ["X"]}])");
    // The reloaded table has one row. Were it applied again, the count would drop from 2 to 1.
    world.Step(1);
    EXPECT_EQ(music->PlayLists.size(), 2u);
    // The controller told to keep its placed lists keeps them.
    EXPECT_EQ(placedOnly->FindPlayListIndex("RaceResults"), 2);
    EXPECT_TRUE(placedOnly->stemmedTracks.empty());
    OrvCore::LoadingManager::doneLoading = false;
    MusicPlaylistDataManager::Instance().Unload();
    MusicStemsDataManager::Instance().Unload();
}

// ---- fades, stems and ducking ---------------------------------------------------------------------

using MusicStemsFadesDucking = MusicTest;

TEST_F(MusicStemsFadesDucking, EachFadeModeSwitchesWithAndWithoutAPiecePlaying) {
    // One row is one switch. A negative newHalf means the new piece has not started by half-way,
    // so the main source must still hold the old clip, and oldHalf is then its expected volume.
    struct Case {
        FadeMode mode;
        bool playing;
        // The new piece's volume half-way through the 1 s fade, and the old source's.
        float newHalf, oldHalf;
        std::string fadeLine;
    };
    const std::vector<Case> cases = {
        {FadeMode::None, false, 1, 0, "music fade none BGM/Music_01 None 0"},
        {FadeMode::FadeOut, false, 1, 0, "music fade none BGM/Music_01 FadeOut 1"},
        {FadeMode::CrossFade, false, 0.5f, 0, "music fade none BGM/Music_01 CrossFade 1"},
        {FadeMode::None, true, 1, 0, "music fade BGM/Music_12 BGM/Music_01 None 0"},
        // The old piece fades out first; the new one has not started half-way.
        {FadeMode::FadeOut, true, -1, 0.5f, "music fade BGM/Music_12 BGM/Music_01 FadeOut 1"},
        {FadeMode::CrossFade, true, 0.5f, 0.5f, "music fade BGM/Music_12 BGM/Music_01 CrossFade 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeLine);
        Replace();
        if (c.playing) {
            music->StartPlayListMusic("A", true, FadeMode::None, -1);
            Loads();
            journey.clear();
        }
        Engine::AudioSource* before = Main();
        music->StartPlayListMusic("B", true, c.mode, 1);
        Loads();
        ASSERT_FALSE(journey.empty());
        EXPECT_EQ(journey.front(), c.fadeLine);
        // The four frames spent in Loads already count towards the fade, so they are taken off to
        // land 0.5 s after the request. A one-second cross-fade then has both pieces at 0.5, while
        // a fade-out has the old one at 0.5 and the new one still waiting.
        world.StepSeconds(0.5f - 4 * Engine::Testing::World::kFrame);
        Engine::AudioSource* now = Main();
        if (c.newHalf < 0) {
            EXPECT_EQ(ClipName(now), "music_12");
            EXPECT_NEAR(now->volume, c.oldHalf, 0.05f);
        } else {
            EXPECT_EQ(ClipName(now), "music_01");
            EXPECT_NEAR(now->volume, c.newHalf, 0.05f);
            // The swap happens even when nothing was playing: the new piece rises on the other
            // source either way. The old clip and its volume can be checked only if there was one.
            if (c.mode == FadeMode::CrossFade) {
                EXPECT_NE(now, before) << "the sources swap roles";
                if (c.playing) {
                    EXPECT_EQ(ClipName(before), "music_12");
                    EXPECT_NEAR(before->volume, c.oldHalf, 0.05f);
                }
            }
        }
        // This brings the total to 1.2 s, past the one-second fade in each mode, so the rows share
        // one end state.
        world.StepSeconds(0.7f);
        EXPECT_EQ(ClipName(Main()), "music_01");
        EXPECT_EQ(Main()->volume, 1.0f);
        EXPECT_TRUE(Main()->isPlaying());
        EXPECT_EQ(journey.back(), "music play BGM/Music_01");
        if (c.mode == FadeMode::CrossFade && c.playing) {
            EXPECT_EQ(Other()->volume, 0.0f) << "the old piece is faded out";
        }
    }
}

// A stem source's volume is the stem's own level times one fade factor shared by the stems. The
// first part of the test changes the levels while the factor is 1; the last part moves the factor
// and leaves the levels alone.
TEST_F(MusicStemsFadesDucking, AStemmedPieceSetsAndFadesItsLayersOneByOne) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    journey.clear();
    music->PlayStemmedTrack("Layers", FadeMode::None, -1);
    Loads();
    ASSERT_TRUE(music->isStemmedTrackPlaying());
    EXPECT_EQ(journey, (std::vector<std::string>{"music fade BGM/Music_12 Layers None 0",
                                                 "music stems Layers Drums=1 Lead=0.5 silent=0"}));
    EXPECT_FALSE(Main()->isPlaying()) << "a stemmed piece stops the main source";
    ASSERT_NE(music->StemSource(0), nullptr);
    ASSERT_NE(music->StemSource(1), nullptr);
    EXPECT_EQ(music->StemSource(2), nullptr) << "a stem without a path is silent";
    EXPECT_TRUE(music->StemSource(0)->isPlaying());
    EXPECT_TRUE(music->StemSource(1)->loop);
    EXPECT_EQ(music->StemSource(1)->volume, 0.5f);

    // One layer fades up at one unit a second; the others stay.
    music->FadeStem(1, 1, 1);
    music->FadeStem(9, 1, 1);
    // Lead rises from 0.5 at one unit a second: 0.75 after 0.25 s, and it reaches its target of 1
    // after 0.5 s, inside the next step. The request for index 9 matches no stem and is ignored.
    world.StepSeconds(0.25f);
    EXPECT_NEAR(music->GetStemVolume(1), 0.75f, 0.03f);
    EXPECT_NEAR(music->StemSource(1)->volume, 0.75f, 0.03f);
    EXPECT_EQ(music->GetStemVolume(0), 1.0f);
    world.StepSeconds(0.4f);
    EXPECT_EQ(music->GetStemVolume(1), 1.0f);
    EXPECT_EQ(journey.back(), "music stems Layers Drums=1 Lead=1 silent=0");
    music->SetStemVolume(0, 0.25f);
    music->SetStemVolume(1, 7);
    EXPECT_EQ(music->StemSource(0)->volume, 0.25f);
    EXPECT_EQ(music->GetStemVolume(1), 1.0f) << "clamped";
    EXPECT_EQ(music->GetStemVolume(5), 0.0f);
    // Fading the stems back in leaves the stemmed piece playing (only a fade-out ends it).
    music->RestartMusic();
    world.StepSeconds(1.1f);
    EXPECT_TRUE(music->isStemmedTrackPlaying());
    EXPECT_EQ(music->stemFadeVol(), 1.0f);
    EXPECT_EQ(music->StemSource(0)->volume, 0.25f);

    // A playlist fading in over the stems fades them all out together first.
    music->StartPlayListMusic("A", true, FadeMode::FadeOut, 1);
    Loads();
    EXPECT_EQ(journey.back(), "music fade Layers BGM/Music_12 FadeOut 1");
    world.StepSeconds(0.4f);
    // The frames in Loads belong to the fade, so after 0.4 s more the shared factor is near 0.5.
    // Lead at level 1 is then heard at 0.5 and Drums at level 0.25 at about 0.125. The playlist's
    // track does not start until the factor has reached the bottom.
    EXPECT_NEAR(music->stemFadeVol(), 0.5f, 0.06f);
    EXPECT_NEAR(music->StemSource(1)->volume, music->stemFadeVol(), 1e-5f);
    EXPECT_NEAR(music->StemSource(0)->volume, 0.25f * music->stemFadeVol(), 1e-5f);
    world.StepSeconds(0.7f);
    EXPECT_FALSE(music->isStemmedTrackPlaying());
    EXPECT_FALSE(music->StemSource(0)->isPlaying());
    EXPECT_EQ(journey.back(), "music play BGM/Music_12");
    EXPECT_TRUE(Main()->isPlaying());
}

// The stems start on one instant of the audio clock and, every stemSynchFreq frames, one that has
// drifted is put back on the first stem's position.
TEST_F(MusicStemsFadesDucking, StemsStartTogetherAndAreRealignedEveryFewFrames) {
    music->stemSynchFreq = 4;
    music->PlayStemmedTrack("Layers", FadeMode::None, -1);
    Loads();
    ASSERT_TRUE(music->isStemmedTrackPlaying());
    Engine::AudioSource* first = music->StemSource(0);
    Engine::AudioSource* second = music->StemSource(1);
    ASSERT_TRUE(first && second);
    world.StepSeconds(0.2f);
    // If neither stem had advanced, both positions would be 0 and the equality below would prove
    // nothing.
    ASSERT_GT(first->timeSamples(), 0);
    EXPECT_EQ(second->timeSamples(), first->timeSamples()) << "scheduled on one instant";

    // A stall moves the second stem off; within stemSynchFreq frames it is back in step.
    second->SetTimeSamples(first->timeSamples() + 5000);
    ASSERT_NE(second->timeSamples(), first->timeSamples());
    // Four frames equal the frequency set above, so one realignment must fall among them wherever
    // the count stood when the stem was moved.
    world.Step(4);
    EXPECT_EQ(second->timeSamples(), first->timeSamples());

    // Without a frequency nothing re-aligns them.
    music->stemSynchFreq = 0;
    second->SetTimeSamples(first->timeSamples() + 5000);
    world.Step(8);
    EXPECT_NE(second->timeSamples(), first->timeSamples());
}

// The diagnostics name what plays: the status line names the main source's object and its clip,
// and the stems' positions are given in samples, an out-of-step one marked.
TEST_F(MusicStemsFadesDucking, TheDiagnosticsNameTheSourceAndGiveStemPositionsInSamples) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    Engine::LogCapture log;
    music->PrintMusicStatus();
    EXPECT_TRUE(log.Contains("Music playing: False mAudioSource=Music  clip=music_12  playing=True  vol:1"))
        << (log.lines.empty() ? std::string() : log.lines.back().message);

    // Realignment is switched off so that the stem moved below stays out of step until the
    // positions are printed.
    music->stemSynchFreq = 0;
    music->PlayStemmedTrack("Layers", FadeMode::None, -1);
    Loads();
    ASSERT_TRUE(music->isStemmedTrackPlaying());
    Engine::AudioSource* second = music->StemSource(1);
    ASSERT_TRUE(second);
    // 1.5 s into the 20 s layer at 44100 samples a second.
    second->SetTimeSamples(66150);
    // The position is read back because setting it may round by a sample; the expected text uses
    // the value the source really reports.
    const int at = second->timeSamples();
    ASSERT_NEAR(at, 66150, 1);
    log.Clear();
    music->PrintStemTimeSamples();
    EXPECT_TRUE(log.Contains("stemmedTrackIndex=0"));
    EXPECT_TRUE(log.Contains("    1]: " + std::to_string(at) + " (OUT OF SYNC)"));
    EXPECT_FALSE(log.Contains("    0]: " + std::to_string(at)));
}

TEST_F(MusicStemsFadesDucking, StemmedPiecesRefuseCrossFadesAndPlayWithoutAMissingStem) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    music->stemmedTracks.push_back({"Broken", false, {{"NoSuchStem", 1}, {"Lead", 0.8f}}});
    journey.clear();
    // Stems treat overlapping requests the other way round from playlists: while these stems load,
    // the later request for Layers is dropped and does not take over.
    music->PlayStemmedTrack("Broken", FadeMode::CrossFade, 0.5f);
    music->PlayStemmedTrack("Layers", FadeMode::None, -1);
    EXPECT_TRUE(music->IsLoading()) << "the second request is dropped while stems load";
    Loads();
    ASSERT_FALSE(journey.empty());
    EXPECT_EQ(journey.front(), "music fade BGM/Music_12 Broken FadeOut 0.5") << "cross-fades fall back";
    world.StepSeconds(0.6f);
    ASSERT_TRUE(music->isStemmedTrackPlaying());
    // The line lists the levels as configured, so the missing stem still shows 1 here. Whether a
    // stem can be heard is told by its source, which is null for that one.
    EXPECT_EQ(journey.back(), "music stems Broken NoSuchStem=1 Lead=0.8");
    EXPECT_EQ(music->StemSource(0), nullptr) << "the stem that did not load is silent";
    ASSERT_NE(music->StemSource(1), nullptr);
    EXPECT_TRUE(music->StemSource(1)->isPlaying());
    EXPECT_EQ(music->stemmedTrackIndex(), music->FindStemmedTrackIndex("Broken"));
}

TEST_F(MusicStemsFadesDucking, TheMusicDucksUnderListedSoundsAndComesBackAfterTheirDelayAndTime) {
    auto horn = Engine::AudioClip::Register("Horn", 2);
    auto bell = Engine::AudioClip::Register("Bell", 2);
    music->enableDucking = true;
    // The horn keeps the default duck amount, which the expectations below show to be -10 dB, and
    // gets its own delay. The bell overrides the amount with -6 dB, so the two can be told apart
    // when they overlap.
    DuckInfo hornDuck;
    hornDuck.sound = horn;
    hornDuck.unduckDelay = 0.5f;
    DuckInfo bellDuck;
    bellDuck.sound = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Bell", 2});
    bellDuck.duckAmountDB = -6;
    music->duckSounds = {hornDuck, bellDuck};
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    journey.clear();
    // Each call makes a separate source, because ducking follows the source handed to the
    // controller: the music stays down while that source plays and its delay runs.
    auto play = [](const std::shared_ptr<Engine::AudioClip>& clip) {
        auto* source = Engine::GameObject::Create("Sfx")->AddComponent<Engine::AudioSource>();
        source->clip = clip;
        source->Play();
        return source;
    };
    // The bell is matched by its name: another clip object of the same name ducks too.
    music->OnSoundPlayed(play(horn), horn);
    music->OnSoundPlayed(play(bell), bell);
    world.Step(1);
    EXPECT_NEAR(music->currentDuckAmountDB(), -10.0f, 1e-4f) << "the lowest of the two";
    EXPECT_EQ(journey, (std::vector<std::string>{"music duck -10"}));
    // The music is at full volume, 0 dB, so the sum with the duck is the duck amount itself.
    EXPECT_NEAR(music->musicVolDB, -10.0f, 1e-4f);
    // The bell ends at 2 s; the horn holds until 2.5 s, then comes back over 1 s.
    world.StepSeconds(2.3f);
    EXPECT_NEAR(music->currentDuckAmountDB(), -10.0f, 1e-4f);
    world.StepSeconds(0.7f);
    // The way back is linear in amplitude, not in decibels. -10 dB is an amplitude of about 0.316;
    // half-way to 1 is 0.658, which is about -3.6 dB, where a ramp in decibels would give -5. The
    // sample is taken near 3.0 s, in the middle of the return from 2.5 s to 3.5 s.
    const float halfway = 20 * std::log10(1 - 0.5f * (1 - std::pow(10.0f, -0.5f)));
    EXPECT_NEAR(music->currentDuckAmountDB(), halfway, 0.3f) << "about -3.6 dB half-way back";
    world.StepSeconds(0.6f);
    EXPECT_EQ(music->currentDuckAmountDB(), 0.0f);
    EXPECT_EQ(journey.back(), "music unduck");
    EXPECT_EQ(music->musicVolDB, 0.0f);

    // A playlist that does not allow ducking, and ducking switched off, leave the music alone.
    music->StartPlayListMusic("B", true, FadeMode::None, -1);
    Loads();
    music->OnSoundPlayed(play(horn), horn);
    world.Step(1);
    EXPECT_EQ(music->currentDuckAmountDB(), 0.0f);
    // List A, which allows ducking, is brought back first, so that the switch below is the one
    // thing that can keep the music up.
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    music->enableDucking = false;
    music->OnSoundPlayed(play(horn), horn);
    world.Step(1);
    EXPECT_EQ(music->currentDuckAmountDB(), 0.0f);
    // A voice played over a source that plays nothing of its own ducks for its own length.
    music->enableDucking = true;
    auto* oneShot = Engine::GameObject::Create("OneShot")->AddComponent<Engine::AudioSource>();
    oneShot->PlayOneShot(horn);
    // The source has no clip of its own, so the clip passed as the second argument is what is
    // matched against the list.
    music->OnSoundPlayed(oneShot, horn);
    world.Step(1);
    EXPECT_NEAR(music->currentDuckAmountDB(), -10.0f, 1e-4f);
}

// ---- the fixed pieces ---------------------------------------------------------------------------

using RecruitMusic = MusicTest;

TEST_F(RecruitMusic, ACallerWithACallbackGetsTheClipAndPlaysItItself) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    journey.clear();
    std::vector<std::string> got;
    auto* own = Engine::GameObject::Create("Evo")->AddComponent<Engine::AudioSource>();
    music->LoadRecruitMusicClip(
        1,
        [&](const std::shared_ptr<Engine::Asset>& loaded, const std::any& param) {
            // A failed load arrives as a null asset, which the cast turns into a null clip and the
            // list records as "none".
            auto clip = std::dynamic_pointer_cast<Engine::AudioClipAsset>(loaded);
            got.push_back(clip ? clip->clip->name : "none");
            // The caller's argument comes back unchanged inside the std::any. The cast needs the
            // exact stored type, so the source must be passed as a plain AudioSource pointer.
            EXPECT_EQ(std::any_cast<Engine::AudioSource*>(param), own);
        },
        own, FadeMode::None, -1);
    // While a load is pending this holds the request's name joined to the path; it is empty again
    // once the load has finished.
    EXPECT_EQ(*music->LastFunctionName(), "LoadRecruitMusicClipBGM/Music_01");
    Loads();
    EXPECT_EQ(got, (std::vector<std::string>{"music_01"}));
    EXPECT_EQ(journey, (std::vector<std::string>{"music recruit BGM/Music_01"}));
    EXPECT_EQ(ClipName(Main()), "music_12") << "the controller's own music goes on";
    EXPECT_EQ(music->GetCurrentPlayListIndex(), 0);

    // A newer music request makes the recruit load stale: its callback is never called.
    music->LoadRecruitMusicClip(0, [&](const std::shared_ptr<Engine::Asset>&, const std::any&) { got.push_back("late"); },
                                {}, FadeMode::None, -1);
    // The two requests are made with no frame between them, so the recruit clip cannot arrive
    // first. Dropping it is silent: the callback is not even told of a missing clip.
    music->StartPlayListMusic("B", true, FadeMode::None, -1);
    Loads();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(music->IsLoading());
}

TEST_F(RecruitMusic, TheRecruitPieceReplacesThePlaylistAndTheTestPieceKeepsIt) {
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    journey.clear();
    music->PlayRecruitMusic(FadeMode::None, -1);
    // As with the victory piece, None stops the music and forgets the playlist during the call.
    // The later fade line therefore has "none" as its old piece.
    EXPECT_FALSE(Main()->isPlaying()) << "None stops the music at once";
    EXPECT_EQ(music->GetCurrentPlayListIndex(), -1);
    Loads();
    EXPECT_EQ(journey, (std::vector<std::string>{"music recruit BGM/Music_01", "music fade none BGM/Music_01 None 0",
                                                 "music play BGM/Music_01"}));
    music->StartPlayListMusic("A", true, FadeMode::None, -1);
    Loads();
    journey.clear();
    music->PlayTestMusic(FadeMode::FadeOut, -1);
    Loads();
    // The test piece is the same track as the playlist's, so old and new carry one name. -1 became
    // the default of one second, and the playlist index stays at 0 throughout.
    EXPECT_EQ(journey.front(), "music fade BGM/Music_12 BGM/Music_12 FadeOut 1") << "the default fade time";
    world.StepSeconds(1.2f);
    EXPECT_EQ(journey.back(), "music play BGM/Music_12");
    EXPECT_EQ(music->GetCurrentPlayListIndex(), 0);
}

TEST_F(RecruitMusic, ARecruitPieceThatDoesNotLoadLeavesTheCallerSilent) {
    // The fixture's own bundle goes first, so that the recruit piece cannot be served from cache;
    // the bundle loaded a few lines below does not contain it.
    OrvCore::OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
    // The sample data's loose folder has the piece: its address is settled at start, so point
    // both the bundle manager and the resource manager at a folder that has nothing.
    const std::string nowhere = "file:///quillfen-no-content-here/";
    OrvCore::OrvAssetBundleManager::Instance()->SetODLAssetBundleURL(nowhere);
    OrvResourceManager::Instance()->ODLassetBundleBaseURL = nowhere;
    LoadClips({{"BGM/Music_12", 10}});
    int calls = 0;
    bool gotNone = false;
    music->LoadRecruitMusicClip(
        0,
        [&](const std::shared_ptr<Engine::Asset>& loaded, const std::any&) {
            ++calls;
            gotNone = loaded == nullptr;
        },
        {}, FadeMode::None, -1);
    world.Step(8);
    // A load that fails still answers, exactly once and with null, unlike one overtaken by a newer
    // request, which never answers. A caller can rely on this to stop waiting.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNone);
    EXPECT_TRUE(journey.empty()) << "nothing would play";
}

} // namespace
