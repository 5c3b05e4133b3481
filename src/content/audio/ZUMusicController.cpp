/*
 * Feeds the base music controller with playlists and stem lists taken from loaded data tables, and
 * starts the single pieces for victory, defeat, recruiting and testing. A play method builds a
 * request with a token, records the token in lastFunctionName, raises loadingCount and hands the
 * request to RequestClip with a completion method. The completion compares tokens, so a piece that
 * was overtaken by a later request does not take over the sound. The tables are copied in Update
 * once loading has finished, and a flag for each table makes that happen once per Start.
 */
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/audio/MusicTables.h"
#include "content/audio/OrvMusicController.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/LoadingManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace OrvCore {

ZUMusicController* ZUMusicController::Instance() {
    // The cast gives null when the singleton is some other kind of OrvMusicController, so callers
    // must expect null even though an instance exists.
    return HasInstance() ? dynamic_cast<ZUMusicController*>(OrvMusicController::Instance()) : nullptr;
}

void ZUMusicController::Awake() {
    // The placed playlists; the sample content's menus and races share one piece of music.
    if (PlayLists.empty()) {
        for (const char* id : {"FrontEnd", "Battle", "RaceResults"}) {
            PlayList playlist;
            playlist.ID = id;
            playlist.list = {"Music_12"};
            PlayLists.push_back(std::move(playlist));
        }
    }
    // The base Awake runs last so that it finds PlayLists already filled.
    OrvMusicController::Awake();
}

void ZUMusicController::Start() {
    // Update clears these copies when a table has been taken; the configured flags keep their
    // values.
    _loadPlaylistFromBlueprint = loadPlaylistFromBlueprint;
    _loadStemsFromBlueprint = loadStemsFromBlueprint;
    OrvMusicController::Start();
}

void ZUMusicController::Update() {
    // A table the loader did not read is left alone: the placed lists stay.
    if (LoadingManager::IsDoneLoading()) {
        if (_loadPlaylistFromBlueprint && MusicPlaylistDataManager::Instance().IsLoaded()) {
            // Cleared first, so later frames skip the copy and do not overwrite the lists again.
            _loadPlaylistFromBlueprint = false;
            std::vector<PlayList> lists;
            for (const MusicPlaylistData* row : MusicPlaylistDataManager::Instance().GetDatabase()) {
                PlayList playlist{row->ID(),           row->Loop(),         row->RandomPlaylist(),
                                  row->DontShuffleFirstTrack(), row->AllowDucking(), row->ODLPaths(), {}};
                // The row's tracks are already in the list here, so the order saved is the table's
                // own.
                playlist.SaveOriginalOrder();
                lists.push_back(std::move(playlist));
            }
            // Replaces the lists as a whole, the placed ones included; a loaded table without rows
            // leaves no playlists.
            PlayLists = std::move(lists);
        }
        // The stems have their own flag and loaded test, so either table can be taken without the
        // other.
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
    // Runs every frame, also during loading, and after the swap so that the base sees new lists in
    // the same frame.
    OrvMusicController::Update();
}

void ZUMusicController::InitMasterAudioMixer() {
    // The start-up downloader's mixer is the game's master mixer.
    if (Engine::Application::isPlaying() && OrvResourceManager::Instance()->IsUsingAssetBundles()) {
        masterMixer = &Engine::AudioMixer::Master();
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
    // The playlist state is dropped at once, before the clip has loaded; index -1 names no
    // playlist.
    mMusicPlaying = false;
    mCurrentPlaylistIndex = -1;
    // Without a fade the old piece stops now, which leaves silence until the clip arrives; other
    // modes leave it playing here.
    if (fadeMode == FadeMode::None) {
        if (Engine::AudioSource* main = mAudioSource.Get()) {
            main->Stop();
        }
    }
    MusicRequest request;
    request.path = win ? kVictoryClip : kDefeatClip;
    request.fadeMode = fadeMode;
    // A negative time picks the default, while 0 is kept: -1 becomes defaultMusicFadeTime and 0
    // stays 0.
    request.fadeTime = fadeTime < 0 ? defaultMusicFadeTime : fadeTime;
    request.token = "LoadVictoryMusicClip" + request.path;
    Record({win ? "victory" : "defeat", request.path, fadeMode, request.fadeTime});
    loadPlaceholderMusic = false;
    ++loadingCount;
    // Set before RequestClip, so that a completion finds its token however early it runs.
    lastFunctionName = request.token;
    RequestClip(request, static_cast<Completion>(&ZUMusicController::OnVictoryLoaded));
}

void ZUMusicController::OnVictoryLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request) {
    // Read before LoadMusicCallback, so that a change made there to lastFunctionName cannot alter
    // the answer.
    const bool current = lastFunctionName == request.token;
    LoadMusicCallback(asset, request);
    // An overtaken request leaves the loop flag alone, since the source may belong to other music
    // by now.
    if (current) {
        if (Engine::AudioSource* main = mAudioSource.Get()) {
            main->loop = false; // the piece plays once
        }
    }
}

void ZUMusicController::PlayRecruitMusic(FadeMode fadeMode, float fadeTime) {
    if (fadeMode == FadeMode::None) {
        if (Engine::AudioSource* main = mAudioSource.Get()) {
            main->Stop();
        }
    }
    mCurrentPlaylistIndex = -1;
    // Passing no callback makes OnRecruitLoaded switch the music itself.
    LoadRecruitMusicClip(0, nullptr, {}, fadeMode, fadeTime);
}

void ZUMusicController::LoadRecruitMusicClip(int n, LoadedCallback callback, std::any callbackParam,
                                             FadeMode fadeMode, float fadeTime) {
    (void)n;
    MusicRequest request;
    request.path = kRecruitClip;
    request.fadeMode = fadeMode;
    request.fadeTime = fadeTime < 0 ? defaultMusicFadeTime : fadeTime;
    request.token = "LoadRecruitMusicClip" + request.path;
    Record({"recruit", request.path, fadeMode, request.fadeTime});
    // Read before the move on the next line, which may leave callback empty.
    request.hasCallback = bool(callback);
    request.callback = std::move(callback);
    request.callbackParam = std::move(callbackParam);
    loadPlaceholderMusic = false;
    ++loadingCount;
    lastFunctionName = request.token;
    RequestClip(request, static_cast<Completion>(&ZUMusicController::OnRecruitLoaded));
}

void ZUMusicController::OnRecruitLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request) {
    // Lowered before the token test, so an overtaken request still balances the increment made
    // when it started. Its callback is not called.
    --loadingCount;
    if (lastFunctionName != request.token) {
        return;
    }
    // Two recruit requests in a row share one token: the first to finish clears it, and the second
    // then fails the test above and returns.
    lastFunctionName.reset();
    std::shared_ptr<Engine::AudioClip> clip = ClipOf(asset);
    if (clip) {
        Engine::Journey::Log("music recruit " + request.path);
    } else {
        Engine::Debug::LogWarning("the recruit music did not load: " + request.path);
    }
    if (request.hasCallback) {
        // A failed load reaches the callback too, with a null asset, so the caller is not left
        // waiting.
        request.callback(clip ? asset : nullptr, request.callbackParam);
        return;
    }
    if (clip) {
        SwitchTo(clip, request.path, request.fadeMode, request.fadeTime, -1);
    }
}

void ZUMusicController::PlayTestMusic(FadeMode fadeMode, float fadeTime) {
    if (fadeMode == FadeMode::None) {
        if (Engine::AudioSource* main = mAudioSource.Get()) {
            main->Stop();
        }
    }
    MusicRequest request;
    request.path = kTestClip;
    request.fadeMode = fadeMode;
    request.fadeTime = fadeTime < 0 ? defaultMusicFadeTime : fadeTime;
    request.token = "LoadTestMusicClip" + request.path;
    Record({"test", request.path, fadeMode, request.fadeTime});
    loadPlaceholderMusic = false;
    ++loadingCount;
    lastFunctionName = request.token;
    RequestClip(request, &ZUMusicController::LoadMusicCallback);
}

} // namespace OrvCore
