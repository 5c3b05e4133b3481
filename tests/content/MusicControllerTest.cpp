// The music controller as a recorder: which playlist it would start (and which requests it drops),
// the victory and defeat pieces, and the volume as the mixer's decibels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/ContentTesting.h"
#include "content/audio/OrvMusicController.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"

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

} // namespace
