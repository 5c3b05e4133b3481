// The music controller as a recorder: which playlist it would start (and which requests it drops),
// the victory and defeat pieces, and the volume as the mixer's decibels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/ContentTesting.h"
#include "content/audio/MusicTables.h"
#include "content/audio/OrvMusicController.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/LoadingManager.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "support/TableRows.h"

namespace {

using OrvCore::FadeMode;
using OrvCore::OrvMusicController;
using OrvCore::ZUMusicController;
using Played = OrvMusicController::Played;

class MusicController : public ContentTesting::ContentTest {
protected:
    MusicController() {
        Engine::SettingsStore::DeleteAll();
        music = Engine::GameObject::Create("Music")->AddComponent<ZUMusicController>();
    }
    ~MusicController() override { Engine::SettingsStore::DeleteAll(); }
    ZUMusicController* music = nullptr;
};

TEST_F(MusicController, APlayingPlaylistIsNotStartedAgainAndUnknownOnesAreDropped) {
    ASSERT_EQ(ZUMusicController::Instance(), music);
    music->StartPlayListMusic("FrontEnd", true, FadeMode::None, -1);
    music->StartPlayListMusic("FrontEnd", true, FadeMode::CrossFade, 2);
    music->StartPlayListMusic("NoSuchList", true, FadeMode::None, -1);
    music->StartPlayListMusic(7, true, FadeMode::None, -1);
    EXPECT_EQ(music->played(), (std::vector<Played>{{"playlist", "FrontEnd", FadeMode::None, 1.0f}}))
        << "a negative fade time is the default";
    EXPECT_EQ(music->GetCurrentPlayListIndex(), music->FindPlayListIndex("FrontEnd"));

    // A fade-out keeps the playlist current (it is still not started again); a hard stop forgets it.
    music->StopMusic(false);
    music->StartPlayListMusic("FrontEnd", true, FadeMode::None, -1);
    EXPECT_EQ(music->played().size(), 2u);
    music->StopMusic(true);
    EXPECT_EQ(music->GetCurrentPlayListIndex(), -1);
    music->StartPlayListMusic("FrontEnd", false, FadeMode::FadeOut, 0.5f);
    EXPECT_EQ(music->played().back(), (Played{"playlist", "FrontEnd", FadeMode::FadeOut, 0.5f}));
    EXPECT_FALSE(music->RotatePlaylist);
}

TEST_F(MusicController, TheFirstPieceOfMusicEndsTheStartUpMusic) {
    auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    auto* source = Engine::GameObject::Create("StartUpMusic")->AddComponent<Engine::AudioSource>();
    source->clip = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"Music_12", 60});
    source->Play();
    downloader->musicAudioSource.Reset(source);
    EXPECT_TRUE(music->IsFirstMusicPlaying());
    music->StopMusic(true);
    EXPECT_TRUE(music->IsFirstMusicPlaying()) << "a stop starts nothing";
    music->StartPlayListMusic("FrontEnd", true, FadeMode::None, -1);
    EXPECT_FALSE(music->IsFirstMusicPlaying());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MusicController, VictoryMusicLeavesNoPlaylistUntilTheMusicIsRestarted) {
    music->StartPlayListMusic("RaceResults", true, FadeMode::None, -1);
    music->RestartMusicIfNotPlaying();
    EXPECT_EQ(music->played().size(), 1u) << "music plays: nothing to restart";
    music->PlayVictoryMusic(true, FadeMode::None, -1);
    EXPECT_FALSE(music->mMusicPlaying);
    EXPECT_EQ(music->GetCurrentPlayListIndex(), -1);
    music->RestartMusicIfNotPlaying();
    music->StartPlayListMusic("RaceResults", true, FadeMode::None, -1);
    music->PlayVictoryMusic(false, FadeMode::FadeOut, 3);
    EXPECT_EQ(music->played(), (std::vector<Played>{{"playlist", "RaceResults", FadeMode::None, 1.0f},
                                                    {"victory", "BGM/Victory_01", FadeMode::None, 1.0f},
                                                    {"restart", "", FadeMode::FadeOut, 1.0f},
                                                    {"playlist", "RaceResults", FadeMode::None, 1.0f},
                                                    {"defeat", "BGM/Defeat_01", FadeMode::FadeOut, 3.0f}}));
}

TEST_F(MusicController, TheVolumeIsDecibelsAndDisabledMusicDoesNotOverwriteTheSetting) {
    EXPECT_EQ(OrvMusicController::LinearToDecibel(0), -144.0f);
    EXPECT_EQ(OrvMusicController::LinearToDecibel(1), 0.0f);
    EXPECT_NEAR(OrvMusicController::LinearToDecibel(0.5f), -6.0206f, 1e-3f);
    EXPECT_NEAR(OrvMusicController::DecibelToLinear(-6.0206f), 0.5f, 1e-4f);

    music->SetMusicVolume(0.5f);
    EXPECT_EQ(OrvMusicController::GetVolumeInSetting(), 0.5f);
    EXPECT_NEAR(music->musicVolDB, -6.0206f, 1e-3f);

    // Another app plays music: a new controller is silent at the mixer and keeps the player's level.
    Engine::SettingsStore::SetInt(OrvMusicController::MUSIC_DISABLED_KEY, 1);
    auto* second = Engine::GameObject::Create("Music2")->AddComponent<ZUMusicController>();
    world.Step(1);
    EXPECT_EQ(second->musicVolDB, -144.0f);
    EXPECT_EQ(OrvMusicController::GetVolumeInSetting(), 0.5f);
}

TEST_F(MusicController, TheTablesReplaceThePlacedListsOnceTheyHaveLoaded) {
    TableRows::Reload(MusicPlaylistDataManager::Instance(), R"([
        {"id": "Battle", "lp": true, "rp": false, "pt": ["Race_A", "Race_B"]},
        {"id": "FrontEnd", "ds": true, "ad": true}])");
    TableRows::Reload(MusicStemsDataManager::Instance(),
                      R"([{"id": "Layers", "ad": true, "s": [{"sp": "Drums", "sv": 0.5}, {"sp": ""}]}])");
    auto* placedOnly = Engine::GameObject::Create("Placed")->AddComponent<ZUMusicController>();
    placedOnly->loadPlaylistFromBlueprint = placedOnly->loadStemsFromBlueprint = false;
    music->StartPlayListMusic("FrontEnd", true, FadeMode::None, -1);
    const int playing = music->GetCurrentPlayListIndex();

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
    EXPECT_TRUE(music->PlayLists[1].dontShuffleFirstTrack);
    EXPECT_TRUE(music->PlayLists[1].list.empty());
    ASSERT_EQ(music->stemmedTracks.size(), 1u);
    EXPECT_EQ(music->stemmedTracks[0].stems.size(), 2u);
    EXPECT_EQ(music->stemmedTracks[0].stems[0].startingVolume, 0.5f);
    EXPECT_EQ(music->stemmedTracks[0].stems[1].startingVolume, 1.0f);
    EXPECT_EQ(music->GetCurrentPlayListIndex(), playing) << "the index keeps its position";
    // A list without tracks starts nothing.
    music->StopMusic(true);
    music->StartPlayListMusic("FrontEnd", true, FadeMode::None, -1);
    EXPECT_EQ(music->played().back().what, "stop");
    // Once only: a reloaded table changes nothing more.
    TableRows::Reload(MusicPlaylistDataManager::Instance(), R"([{"id": "Other", "pt": ["X"]}])");
    world.Step(1);
    EXPECT_EQ(music->PlayLists.size(), 2u);
    // The controller told to keep its placed lists keeps them.
    EXPECT_EQ(placedOnly->FindPlayListIndex("RaceResults"), 2);
    EXPECT_TRUE(placedOnly->stemmedTracks.empty());
    OrvCore::LoadingManager::doneLoading = false;
    MusicPlaylistDataManager::Instance().Unload();
    MusicStemsDataManager::Instance().Unload();
}

} // namespace
