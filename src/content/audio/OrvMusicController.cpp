#include "content/audio/OrvMusicController.h"

#include "engine/components/AudioSource.h"

#include <cmath>
#include <utility>

#include "content/audio/MusicTables.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/LoadingManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"

namespace OrvCore {

namespace {
const char* FadeModeName(FadeMode mode) {
    switch (mode) {
    case FadeMode::FadeOut:
        return "FadeOut";
    case FadeMode::CrossFade:
        return "CrossFade";
    default:
        return "None";
    }
}
} // namespace

void OrvMusicController::Start() {
    // The stored volume is applied, never rewritten here: disabled music is silent at the mixer
    // while the player's own setting stays as it was.
    ApplyMusicVolume(GetVolumeInSetting());
}

void OrvMusicController::Record(Played entry) {
    if (entry.what != "stop") {
        StopFirstMusic();
    }
    Engine::Debug::Log("music " + entry.what + (entry.name.empty() ? "" : " " + entry.name) +
                       " fade=" + FadeModeName(entry.fadeMode));
    played_.push_back(std::move(entry));
}

int OrvMusicController::FindPlayListIndex(const std::string& playListID) const {
    for (std::size_t i = 0; i < PlayLists.size(); ++i) {
        if (PlayLists[i].ID == playListID) {
            return int(i);
        }
    }
    return -1;
}

void OrvMusicController::StartPlayListMusic(const std::string& playListID, bool rotatePlaylist,
                                            FadeMode fadeMode, float fadeTime) {
    StartPlayListMusic(FindPlayListIndex(playListID), rotatePlaylist, fadeMode, fadeTime);
}

void OrvMusicController::StartPlayListMusic(int playListIndex, bool rotatePlaylist, FadeMode fadeMode,
                                            float fadeTime) {
    if (playListIndex < 0 || std::size_t(playListIndex) >= PlayLists.size()) {
        return;
    }
    if (mMusicPlaying && playListIndex == mCurrentPlaylistIndex) {
        return; // a playing playlist is not restarted
    }
    const PlayList& playlist = PlayLists[std::size_t(playListIndex)];
    if (playlist.list.empty()) {
        // Nothing to play: the music that plays goes on.
        return;
    }
    mCurrentPlaylistIndex = playListIndex;
    RotatePlaylist = rotatePlaylist;
    mMusicPlaying = true;
    Record({"playlist", playlist.ID, fadeMode, fadeTime < 0 ? defaultMusicFadeTime : fadeTime});
}

void OrvMusicController::PlayMusic(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip) {
        mMusicPlaying = true;
        Record({"clip", clip->name, FadeMode::None, 0.0f});
    }
}

void OrvMusicController::StopMusic(bool immediate) {
    if (immediate) {
        mCurrentPlaylistIndex = -1;
    }
    Record({"stop", "", immediate ? FadeMode::None : FadeMode::FadeOut, immediate ? 0.0f : 1.0f});
}

void OrvMusicController::RestartMusicIfNotPlaying() {
    if (!mMusicPlaying) {
        Record({"restart", "", FadeMode::FadeOut, 1.0f});
    }
}

float OrvMusicController::GetVolumeInSetting() {
    return Engine::SettingsStore::GetFloat(MUSIC_VOLUME_KEY, 1.0f);
}

bool OrvMusicController::IsMusicDisabled() {
    return Engine::SettingsStore::GetInt(MUSIC_DISABLED_KEY, 0) != 0;
}

float OrvMusicController::LinearToDecibel(float linear) {
    return linear == 0 ? -144.0f : 20.0f * std::log10(linear);
}

float OrvMusicController::DecibelToLinear(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}

void OrvMusicController::SetMusicVolume(float musicLvl) {
    Engine::SettingsStore::SetFloat(MUSIC_VOLUME_KEY, musicLvl);
    ApplyMusicVolume(musicLvl);
}

void OrvMusicController::ApplyMusicVolume(float musicLvl) {
    musicVolDB = LinearToDecibel(IsMusicDisabled() ? 0.0f : musicLvl);
    Engine::AudioMixer::Master().SetFloat("musicVol", musicVolDB);
}

ZUMusicController* ZUMusicController::Instance() {
    return HasInstance() ? dynamic_cast<ZUMusicController*>(OrvMusicController::Instance()) : nullptr;
}

void ZUMusicController::Awake() {
    // The placed playlists; the sample content holds one piece of music.
    if (PlayLists.empty()) {
        for (const char* id : {"FrontEnd", "Battle", "RaceResults"}) {
            PlayList playlist;
            playlist.ID = id;
            playlist.list = {"Music_12"};
            PlayLists.push_back(std::move(playlist));
        }
    }
    OrvMusicController::Awake();
}

void ZUMusicController::Start() {
    _loadPlaylistFromBlueprint = loadPlaylistFromBlueprint;
    _loadStemsFromBlueprint = loadStemsFromBlueprint;
    OrvMusicController::Start();
}

void ZUMusicController::Update() {
    if (!LoadingManager::IsDoneLoading()) {
        return;
    }
    // A table the loader did not read is left alone: the placed lists stay.
    if (_loadPlaylistFromBlueprint && MusicPlaylistDataManager::Instance().IsLoaded()) {
        _loadPlaylistFromBlueprint = false;
        std::vector<PlayList> lists;
        for (const MusicPlaylistData* row : MusicPlaylistDataManager::Instance().GetDatabase()) {
            lists.push_back({row->ID(), row->Loop(), row->RandomPlaylist(), row->DontShuffleFirstTrack(),
                             row->AllowDucking(), row->ODLPaths()});
        }
        PlayLists = std::move(lists);
    }
    if (_loadStemsFromBlueprint && MusicStemsDataManager::Instance().IsLoaded()) {
        _loadStemsFromBlueprint = false;
        std::vector<StemmedTrackInfo> tracks;
        for (const MusicStemsData* row : MusicStemsDataManager::Instance().GetDatabase()) {
            StemmedTrackInfo track{row->ID(), row->AllowDucking(), {}};
            for (const auto& stem : row->Stems()) {
                track.stems.push_back({stem.ODLPath(), stem.StartingVolume()});
            }
            tracks.push_back(std::move(track));
        }
        stemmedTracks = std::move(tracks);
    }
}

bool ZUMusicController::IsFirstMusicPlaying() const {
    return QFAssetBundleDownloader::HasInstance() && QFAssetBundleDownloader::Instance()->IsMusicPlaying();
}

void ZUMusicController::StopFirstMusic() {
    if (QFAssetBundleDownloader::HasInstance()) {
        QFAssetBundleDownloader::Instance()->StopMusic();
    }
}

void ZUMusicController::PlayVictoryMusic(bool win, FadeMode fadeMode, float fadeTime) {
    mMusicPlaying = false;
    mCurrentPlaylistIndex = -1;
    Record({win ? "victory" : "defeat", win ? kVictoryClip : kDefeatClip, fadeMode,
            fadeTime < 0 ? defaultMusicFadeTime : fadeTime});
}

} // namespace OrvCore
