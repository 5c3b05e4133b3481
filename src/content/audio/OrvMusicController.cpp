/*
 * Plays background music from asynchronously loaded clips: single pieces and playlists on a main
 * source, a second source for cross fades, and stemmed tracks whose looping stems run side by side
 * on their own sources. A request for the main source carries a token; its completion is used only
 * if lastFunctionName still holds that token. Fades are routines that share one pending done
 * callback, so a switch cancels the old fades before it starts its own. Each unpaused frame Update
 * moves stem volumes and may advance the playlist, then LateUpdate works out ducking and writes
 * the level in decibels to the mixer.
 */
#include "content/audio/OrvMusicController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/bundles/BundleTypes.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/OrvCSUtils.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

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

// A number as the journey writes it: invariant, at most two decimals, no trailing zeros.
std::string Number(float value) {
    std::string text = Engine::ToString(value, "F2");
    // Trailing zeros may go only after a decimal point; without this test the text 100 would
    // shrink to 1. With it 0.50 becomes 0.5, 2.00 becomes 2 and 1.25 stays.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A tiny negative such as -0.004 can round to -0.00, which the trimming turns into -0.
    return text == "-0" ? "0" : text;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Shuffles from index first on. Each entry swaps with one strictly before it, so every track of
// the shuffled part moves: a start of a random playlist never opens on the track it opened on last.
void Shuffle(std::vector<std::string>& list, int first) {
    // Runs from the back down to first + 1, so a part with fewer than two entries is left alone;
    // the cast to int lets an empty list start at -1 and end at once. Two entries are simply
    // swapped, as the lower one is the sole choice.
    for (int i = int(list.size()) - 1; i > first; --i) {
        const int j = Engine::Random::Range(first, i);
        std::swap(list[std::size_t(i)], list[std::size_t(j)]);
    }
}

} // namespace

// ---- playlists and ducking entries --------------------------------------------------------------

void PlayList::RestoreOriginalOrder() {
    // Copies up to the shorter of the two lists, so entries added to list after the order was
    // saved stay where they are.
    for (std::size_t i = 0; i < list.size() && i < origList.size(); ++i) {
        list[i] = origList[i];
    }
}

// Returns the deepest attenuation this sound's playing entries ask for at this moment, in
// decibels, with 0 for none. It also prunes the list: entries go when their source is gone or
// their recovery is over, so it has to be called repeatedly while a sound ducks.
float DuckInfo::CalcDucking() {
    const float now = Engine::Time::time();
    float result = 0;
    // Walks backwards because entries are erased on the way; going forwards, an erase would move
    // the next entry into the current slot and the loop would skip it.
    for (int i = int(playingList.size()) - 1; i >= 0; --i) {
        PlayingInfo& info = playingList[std::size_t(i)];
        Engine::AudioSource* source = info.audioSource.Get();
        if (!source) {
            playingList.erase(playingList.begin() + i);
            continue;
        }
        // A playing loop has no end to measure against, so just its position is noted and it adds
        // no ducking here. Once it stops, the branches below count on from this position. Both
        // fields belong to the DuckInfo, so the entries of one sound share them.
        if (source->loop && source->isPlaying()) {
            lastPlayingPosition = source->time();
            lastPlayingTime = now;
            continue;
        }
        float elapsed;
        if (source->isPlaying()) {
            elapsed = now - info.startTime;
            lastPlayingPosition = elapsed;
            lastPlayingTime = now;
        } else if (lastPlayingTime < 0) {
            // A voice that never showed as the source's own clip (a one-shot) runs from its start.
            elapsed = now - info.startTime;
        } else {
            // The source has stopped, so time is carried on from the last position seen: position
            // 0.8 noted at time 10.0 gives 1.1 at time 10.3.
            elapsed = lastPlayingPosition + now - lastPlayingTime;
        }
        // Ducking holds in full until this moment and then recovers over unduckTime. A clip of 2 s
        // with a delay of 0.5 and an unduckTime of 1 is fully ducked until 2.5 s, at half weight
        // at 3.0 s and done at 3.5 s. A negative delay starts the recovery before the clip ends.
        const float end = std::max(info.audioClipLength + unduckDelay, 0.0f);
        float weight = 1;
        if (elapsed >= end) {
            weight = unduckTime > 0 ? 1 - Clamp01((elapsed - end) / unduckTime) : 0.0f;
        }
        // The weight blends linear gain rather than decibels. With duckAmountDB at -20 the gain is
        // 0.1: weight 1 gives -20 dB, weight 0.5 gives a gain of 0.55 or about -5.2 dB, and weight
        // 0 gives 0 dB.
        const float contribution = OrvMusicController::LinearToDecibel(
            1 - weight * (1 - OrvMusicController::DecibelToLinear(duckAmountDB)));
        result = std::min(result, contribution);
        if (weight <= 0) {
            playingList.erase(playingList.begin() + i);
        }
    }
    return result;
}

// ---- creation and the frame ---------------------------------------------------------------------

void OrvMusicController::Awake() {
    // The order is saved before a playlist can be shuffled, because RestoreOriginalOrder copies
    // from it later.
    for (PlayList& playlist : PlayLists) {
        playlist.SaveOriginalOrder();
    }
    Singleton<OrvMusicController>::Awake();
    // Comes after the singleton's own Awake, since it reaches the controller through HasInstance
    // and Instance.
    UpdateMusicStatus();
}

void OrvMusicController::Start() {
    InitMasterAudioMixer();
    OrvResourceManager::FixAudioMixers(gameObject());
    // The stored volume is applied, never rewritten here: disabled music is silent at the mixer
    // while the player's own setting stays as it was.
    ApplyMusicVolume(GetVolumeInSetting());
    // A source already on the object is reused with its settings; playOnAwake is switched off just
    // on one that is added here.
    Engine::AudioSource* main = GetComponent<Engine::AudioSource>();
    if (!main) {
        main = gameObject()->AddComponent<Engine::AudioSource>();
        main->playOnAwake = false;
    }
    mAudioSource.Reset(main);
    Engine::AudioSource* cross = gameObject()->AddComponent<Engine::AudioSource>();
    // StartCrossFade swaps the two sources, so both need the same mixer group or a piece would
    // change its routing with each cross fade.
    cross->outputAudioMixerGroup = main->outputAudioMixerGroup;
    cross->playOnAwake = false;
    mCrossFadeAudioSource.Reset(cross);
    // The music has its own volume setting and plays on through a paused scene.
    for (Engine::AudioSource* source : {main, cross}) {
        source->ignoreListenerPause = true;
        source->ignoreListenerVolume = true;
    }
    // While the first music plays, the placeholder is not requested yet; the flag makes Update ask
    // for it once that music has ended.
    if (!IsFirstMusicPlaying()) {
        LoadPlaceholderMusic();
    } else {
        loadPlaceholderMusic = true;
    }
}

void OrvMusicController::Update() {
    if (bApplicationPaused) {
        return;
    }
    // Steps ahead of the early return below, so stem fades go on even while the placeholder waits
    // for the first music to end.
    StemFadeStep();
    if (loadPlaceholderMusic) {
        if (IsFirstMusicPlaying()) {
            return;
        }
        LoadPlaceholderMusic();
        loadPlaceholderMusic = false;
    }
    // StartStems stops the main source, and UpdatePlaylist takes a stopped main source for a
    // finished track. Without the stem check playlist music would start over the stems.
    if (mMusicPlaying && !isStemmedTrackPlaying_ && !IsLoading()) {
        UpdatePlaylist();
    }
}

void OrvMusicController::LateUpdate() {
    if (bApplicationPaused) {
        return;
    }
    UpdateDucking();
    // While stems play they keep their clamped volumes under the common fade.
    if (isStemmedTrackPlaying_) {
        for (std::size_t i = 0; i < stemAudioSources.size(); ++i) {
            stemVolumes[i] = Clamp01(stemVolumes[i]);
            if (Engine::AudioSource* source = stemAudioSources[i].Get()) {
                source->volume = stemFadeVol_ * stemVolumes[i];
            }
        }
        // Stems drift apart on a device (a stall, a late buffer); every stemSynchFreq frames they
        // are put back on stem 0's position.
        if (stemSynchFreq > 0 && Engine::Time::frameCount() % stemSynchFreq == 0 && !stemAudioSources.empty() &&
            stemAudioSources[0]) {
            // Stem 0 is the reference and is never moved itself; if it has no source, no stem is
            // corrected. With stemSynchFreq at 30 this happens on frames 30, 60, 90 and so on.
            const int position = stemAudioSources[0]->timeSamples();
            for (std::size_t i = 1; i < stemAudioSources.size(); ++i) {
                Engine::AudioSource* source = stemAudioSources[i].Get();
                if (source && source->timeSamples() != position) {
                    source->SetTimeSamples(position);
                }
            }
        }
    }
}

void OrvMusicController::OnApplicationPause(bool paused) {
    bApplicationPaused = paused;
    if (!paused) {
        Engine::AudioSource* main = mAudioSource.Get();
        // While an advance is loading, the main source is silent because its track has ended;
        // playing it here would repeat that track until the next clip arrives.
        if (main && !main->isPlaying() && main->clip && !isBGMLoading) {
            main->Play();
        }
    }
}

// ---- clip requests ------------------------------------------------------------------------------

std::string OrvMusicController::GetAssetBundleName(const std::string& path) {
    return QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
}

// Gives null for a null asset as well as for one that is not an audio clip, so the completions
// need a single test for a failed load.
std::shared_ptr<Engine::AudioClip> OrvMusicController::ClipOf(const std::shared_ptr<Engine::Asset>& asset) {
    auto clip = std::dynamic_pointer_cast<Engine::AudioClipAsset>(asset);
    return clip ? clip->clip : nullptr;
}

// Starts an asynchronous load and passes the result to the member function given in done. The
// caller must raise loadingCount or loadingStemCount first, because the completion lowers it
// again. The request travels as a copy inside std::any, so the cast in the callback has to name
// exactly the type that was put in.
void OrvMusicController::RequestClip(const MusicRequest& request, Completion done) {
    Engine::Ref<OrvMusicController> self(this);
    OrvResourceManager::Instance()->StartLoadResourceCoroutine(
        request.path, Engine::AssetKind::AudioClip, GetAssetBundleName(request.path),
        [self, done](const OrvResourceManager::Asset& asset, const std::any& param) {
            // The controller may be gone when the load finishes, so it is looked up through the
            // Ref instead of through a captured this.
            if (OrvMusicController* controller = self.Get()) {
                (controller->*done)(asset, std::any_cast<const MusicRequest&>(param));
            }
        },
        std::any(request), false, AssetBundleType::OnDemandLoose, true, true, false);
}

void OrvMusicController::LoadPlaceholderMusic() {
    // Without a name there is no placeholder piece to ask for.
    if (!PlayPlaceHolderMusic || PlaceHolderMusicName.empty()) {
        return;
    }
    MusicRequest request;
    request.path = "BGM/" + PlaceHolderMusicName;
    // With no current playlist UpdatePlaylist returns at once and cannot advance over the
    // placeholder.
    mCurrentPlaylistIndex = -1;
    ++loadingCount;
    // The token marks the newest request for the main source. If a playlist opening on BGM/a is
    // asked for and then one opening on BGM/b, the arrival of BGM/a finds another token in
    // lastFunctionName and changes no music.
    request.token = "LoadPlaceholderMusic" + request.path;
    lastFunctionName = request.token;
    RequestClip(request, &OrvMusicController::OnPlaceholderLoaded);
}

void OrvMusicController::OnPlaceholderLoaded(const std::shared_ptr<Engine::Asset>& asset,
                                             const MusicRequest& request) {
    // Each arrival ends one load, so the count goes down even for a request that has been
    // overtaken. Otherwise loadingCount would stay above zero and PlayStemmedTrack would refuse
    // every later call.
    --loadingCount;
    mPlaceHolderMusic = ClipOf(asset);
    if (lastFunctionName != request.token) {
        return;
    }
    lastFunctionName.reset();
    StopStemmedTrack();
    if (mPlaceHolderMusic && PlayPlaceHolderMusic) {
        mainPiece_ = request.path;
        StartPlaceHolderMusic();
        return;
    }
    mPlaceHolderMusic.reset();
    // When the placeholder did not load or has been switched off, the first playlist starts in its
    // stead. The -1 asks for the default fade time, which has no effect with FadeMode::None.
    if (!PlayLists.empty()) {
        StartPlayListMusic(0, true, FadeMode::None, -1);
    }
}

// Expects mPlaceHolderMusic and mainPiece_ to be set by the caller, since the log line reads the
// latter. Fades are stopped first because a running one would overwrite the volume of 1 on the
// next frame. The member is cleared whether or not the clip could be played.
void OrvMusicController::StartPlaceHolderMusic() {
    StopFadeCoroutine();
    if (Engine::AudioSource* main = mAudioSource.Get(); main && mPlaceHolderMusic) {
        main->clip = mPlaceHolderMusic;
        main->volume = 1;
        main->Play();
        Engine::Journey::Log("music play " + mainPiece_);
    }
    mPlaceHolderMusic.reset();
    mCurrentPlaylistIndex = -1;
    loadPlaceholderMusic = false;
    StopFirstMusic();
}

// ---- playlists ----------------------------------------------------------------------------------

int OrvMusicController::FindPlayListIndex(const std::string& playListID) const {
    for (std::size_t i = 0; i < PlayLists.size(); ++i) {
        // The match is exact and the first of several equal IDs wins. An unknown ID gives -1,
        // which the overload that takes an index turns away, so nothing changes.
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

// Orders the playlist and requests its first track; the audible change waits for OnPlaylistLoaded,
// so the current music plays on during the load. An index out of range is ignored.
void OrvMusicController::StartPlayListMusic(int playListIndex, bool rotatePlaylist, FadeMode fadeMode,
                                            float fadeTime) {
    if (playListIndex < 0 || std::size_t(playListIndex) >= PlayLists.size()) {
        return;
    }
    if (!isStemmedTrackPlaying_ && mMusicPlaying && playListIndex == mCurrentPlaylistIndex) {
        return; // a playing playlist is not restarted
    }
    PlayList& playlist = PlayLists[std::size_t(playListIndex)];
    if (playlist.list.empty()) {
        // Nothing to request: the music that plays goes on.
        return;
    }
    if (fadeTime < 0) {
        fadeTime = defaultMusicFadeTime;
    }
    // Recorded after the checks above, so a call that was turned away is not recorded, and with
    // the default already filled in for a negative fade time.
    Record({"playlist", playlist.ID, fadeMode, fadeTime});
    mCurrentPlaylistIndex = playListIndex;
    mCurrentSoundIndex = 0;
    RotatePlaylist = rotatePlaylist;
    if (playlist.randomPlayList) {
        // When a playlist wraps, UpdatePlaylist shuffles it from index 0, so the fixed opener may
        // have moved. Restoring the saved order brings it back to the front, and shuffling from
        // index 1 keeps it there: intro, a, b becomes intro, b, a.
        if (playlist.dontShuffleFirstTrack) {
            playlist.RestoreOriginalOrder();
        }
        Shuffle(playlist.list, playlist.dontShuffleFirstTrack ? 1 : 0);
    }
    loadPlaceholderMusic = false;
    ++loadingCount;
    MusicRequest request;
    // The list is known not to be empty here, which front() requires.
    request.path = "BGM/" + playlist.list.front();
    request.token = "StartPlayListMusic" + request.path;
    request.playListIndex = playListIndex;
    request.fadeMode = fadeMode;
    request.fadeTime = fadeTime;
    lastFunctionName = request.token;
    RequestClip(request, &OrvMusicController::OnPlaylistLoaded);
}

void OrvMusicController::OnPlaylistLoaded(const std::shared_ptr<Engine::Asset>& asset,
                                          const MusicRequest& request) {
    --loadingCount;
    // Two equal requests share a token. The first to arrive is used and clears lastFunctionName,
    // so the second one is dropped here.
    if (lastFunctionName != request.token) {
        return;
    }
    lastFunctionName.reset();
    std::shared_ptr<Engine::AudioClip> clip = ClipOf(asset);
    // If the clip did not load, the music that is playing is left as it is.
    if (!clip) {
        return;
    }
    SwitchTo(clip, request.path, request.fadeMode, request.fadeTime, request.playListIndex);
}

// Puts a loaded clip on the main source with the fade that was asked for. A playListIndex of 0 or
// more selects PlayClip2, which sets looping and marks music as playing; a negative one selects
// PlayClip, which leaves both as they are.
void OrvMusicController::SwitchTo(const std::shared_ptr<Engine::AudioClip>& clip, const std::string& path,
                                  FadeMode mode, float fadeTime, int playListIndex) {
    // Logged before anything changes, because the line names the piece that still plays.
    LogFade(path, mode, fadeTime);
    // Cancels an earlier switch that is still fading, so that its callback does not start its clip
    // later on. It has to come before FadeMusic, or it would cancel the new fade as well.
    StopFadeCoroutine();
    auto play = [this, clip, path, playListIndex](float volume) {
        if (playListIndex >= 0) {
            PlayClip2(clip, path, playListIndex, volume);
        } else {
            PlayClip(clip, path, volume);
        }
    };
    switch (mode) {
    case FadeMode::FadeOut:
        // The clip starts when the old music has reached silence. The callback holds its own copy
        // of play, as it can run many frames after this method has returned; when cancelled it
        // starts nothing, because something newer has taken over.
        FadeMusic(false, fadeTime,
                  [play](bool wasCancelled) {
                      if (!wasCancelled) {
                          play(1);
                      }
                  },
                  FadeMusicTrackType::Default);
        break;
    case FadeMode::CrossFade:
        // The order matters. StartCrossFade begins the fade-out and swaps the sources, so play(0)
        // puts the new clip on the other source, silent, and the last call raises it. Played
        // before the swap, the clip would replace the one that is meant to fade out. Regular is
        // given outright so that the fade-in goes to the new clip even if stems are fading out.
        StartCrossFade(fadeTime);
        play(0);
        FadeMusic(true, fadeTime, {}, FadeMusicTrackType::Regular);
        break;
    default:
        // In the two cases above the fade-out ends a stemmed track; without a fade the stems have
        // to be removed here.
        StopStemmedTrack();
        play(1);
        break;
    }
}

void OrvMusicController::LoadMusicCallback(const std::shared_ptr<Engine::Asset>& loadedResource,
                                           const MusicRequest& request) {
    --loadingCount;
    if (lastFunctionName != request.token) {
        return;
    }
    lastFunctionName.reset();
    std::shared_ptr<Engine::AudioClip> clip = ClipOf(loadedResource);
    if (!clip) {
        return;
    }
    SwitchTo(clip, request.path, request.fadeMode, request.fadeTime, -1);
}

void OrvMusicController::PlayClip2(const std::shared_ptr<Engine::AudioClip>& clip, const std::string& path,
                                   int playListIndex, float volume) {
    Engine::AudioSource* main = mAudioSource.Get();
    if (main) {
        const PlayList* playlist = playListIndex >= 0 && std::size_t(playListIndex) < PlayLists.size()
                                       ? &PlayLists[std::size_t(playListIndex)]
                                       : nullptr;
        main->clip = clip;
        // Loops when rotation is off, when the playlist asks for it or when it holds a single
        // track. In other cases the source runs out, which is the sign UpdatePlaylist waits for.
        main->loop = !RotatePlaylist || (playlist && (playlist->loop || playlist->list.size() == 1));
        main->volume = volume;
        main->Play();
        mainPiece_ = path;
        Engine::Journey::Log("music play " + path);
    }
    loadPlaceholderMusic = false;
    // From here on Update may advance the playlist.
    mMusicPlaying = true;
    StopFirstMusic();
}

void OrvMusicController::PlayClip(const std::shared_ptr<Engine::AudioClip>& clip, const std::string& path,
                                  float volume) {
    if (Engine::AudioSource* main = mAudioSource.Get()) {
        main->clip = clip;
        main->volume = volume;
        main->Play();
        mainPiece_ = path;
        Engine::Journey::Log("music play " + path);
    }
    loadPlaceholderMusic = false;
    StopFirstMusic();
}

// Plays a clip that is already in memory, so there is neither a token nor a load count; the clip's
// name takes the place of the path in the log.
void OrvMusicController::PlayMusic(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!clip) {
        return;
    }
    // A pending fade callback could otherwise start another clip over this one.
    StopFadeCoroutine();
    PlayClip(clip, clip->name, 1);
    mPlaceHolderMusic.reset();
}

// Moves to the next track once the main source has fallen silent. Update calls it each frame, so
// the checks below must hold back a second request while the first is still loading.
void OrvMusicController::UpdatePlaylist() {
    if (PlayPlaceHolderMusic || mCurrentPlaylistIndex < 0 || std::size_t(mCurrentPlaylistIndex) >= PlayLists.size()) {
        return;
    }
    PlayList& playlist = PlayLists[std::size_t(mCurrentPlaylistIndex)];
    Engine::AudioSource* main = mAudioSource.Get();
    if (playlist.list.empty() || !main || main->isPlaying() || isBGMLoading || IsFirstMusicPlaying()) {
        return;
    }
    if (playlist.list.size() > 1) {
        // Remembered because the list is shuffled anew after a full pass and the track just heard
        // may land in front. After a, b, c the order c, a, b therefore starts at index 1, with a.
        // Two tracks are simply swapped by the shuffle, so index 1 gives the one not just heard.
        const std::string previous =
            std::size_t(mCurrentSoundIndex) < playlist.list.size() ? playlist.list[std::size_t(mCurrentSoundIndex)] : "";
        ++mCurrentSoundIndex;
        if (std::size_t(mCurrentSoundIndex) >= playlist.list.size()) {
            mCurrentSoundIndex = 0;
            Shuffle(playlist.list, 0);
            if (playlist.list.front() == previous) {
                mCurrentSoundIndex = 1;
            }
        }
        if (std::size_t(mCurrentSoundIndex) >= playlist.list.size()) {
            mCurrentSoundIndex = 0;
        }
    }
    loadPlaceholderMusic = false;
    // Stays set until OnAdvanceLoaded. The source is silent during the load, so without this flag
    // the next frame could ask again.
    isBGMLoading = true;
    ++loadingCount;
    main->loop = playlist.loop || playlist.list.size() == 1;
    MusicRequest request;
    request.path = "BGM/" + playlist.list[std::size_t(mCurrentSoundIndex)];
    request.token = "UpdatePlaylist" + request.path;
    request.fadeMode = PlayListFadeMode;
    request.fadeTime = defaultMusicFadeTime;
    lastFunctionName = request.token;
    RequestClip(request, &OrvMusicController::OnAdvanceLoaded);
}

void OrvMusicController::OnAdvanceLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request) {
    // Cleared ahead of LoadMusicCallback, which returns early for an overtaken or failed load.
    // Left set, the flag would keep the playlist from ever advancing again.
    isBGMLoading = false;
    LoadMusicCallback(asset, request);
}

void OrvMusicController::RestartMusicPlayList() {
    StartPlayListMusic(mCurrentPlaylistIndex, RotatePlaylist, FadeMode::None, -1);
}

// Loads and starts nothing: it raises the volume of the current piece within a second. That undoes
// a fading StopMusic on the main source, which leaves the source running at volume 0.
void OrvMusicController::RestartMusic() {
    StopFadeCoroutine();
    FadeMusic(true, 1.0f, {}, FadeMusicTrackType::Default);
}

void OrvMusicController::RestartMusicIfNotPlaying() {
    if (!mMusicPlaying) {
        Record({"restart", "", FadeMode::FadeOut, 1.0f});
        RestartMusic();
    }
}

// The immediate form halts the sources and forgets the playlist, so UpdatePlaylist has nothing to
// advance. The fading form just brings the volume down and keeps the playlist index. Both first
// cancel a fade in progress and with it a switch that was waiting for its end.
void OrvMusicController::StopMusic(bool immediate) {
    Record({"stop", "", immediate ? FadeMode::None : FadeMode::FadeOut, immediate ? 0.0f : 1.0f});
    StopFadeCoroutine();
    if (!immediate) {
        FadeMusic(false, 1.0f, {}, FadeMusicTrackType::Default);
        return;
    }
    // During a cross fade both sources can be sounding, so both are stopped.
    for (Engine::AudioSource* source : {mAudioSource.Get(), mCrossFadeAudioSource.Get()}) {
        if (source) {
            source->Stop();
            source->volume = 0;
        }
    }
    StopStemmedTrack();
    mCurrentPlaylistIndex = -1;
}

// ---- fades --------------------------------------------------------------------------------------

void OrvMusicController::FadeMusic(bool fadeIn, float duration, std::function<void(bool)> fadedonecallback,
                                   FadeMusicTrackType trackType) {
    // Finished fades are not removed when they end, so their handles are dropped here before a new
    // one is added.
    std::erase_if(fadeCoroutines, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    // An empty callback leaves a pending one in place. The callback has to be stored before the
    // routine starts, because a fade with no duration or no distance to cover can end within
    // StartRoutine and runs the callback as its last step.
    if (fadedonecallback) {
        fadeDoneCallback = std::move(fadedonecallback);
    }
    Engine::RoutineHandle handle = StartRoutine(FadeRoutine(fadeIn, duration, trackType), "FadeMusic");
    if (handle.IsRunning()) {
        fadeCoroutines.push_back(handle);
    }
}

// Moves one volume towards its target, a step per frame, and then runs the pending callback. A
// routine that is stopped from outside does not reach its end, which is why StopFadeCoroutine
// tidies up and calls the callback itself.
Engine::Routine OrvMusicController::FadeRoutine(bool fadeIn, float duration, FadeMusicTrackType trackType) {
    // While music is disabled a fade-in aims at 0 too.
    const float target = fadeIn && !IsMusicDisabled() ? 1.0f : 0.0f;
    // Default means the stems while they play, unless they are already fading out; then the main
    // source is meant, since that is where the next piece goes.
    if (trackType == FadeMusicTrackType::Default) {
        trackType = isStemmedTrackPlaying_ && stemmedTrackFadingDir_ != -1 ? FadeMusicTrackType::Stemmed
                                                                           : FadeMusicTrackType::Regular;
    }
    // The speed is measured over the full range: a fade from 0.5 to 1 with a duration of 2 moves
    // 0.5 per second and so takes 1 second. A duration of zero or less gives rate 0, which skips
    // the loops and jumps to the target.
    const float rate = duration > 0 ? 1.0f / duration : 0.0f;
    auto step = [&](float& volume, int& direction) {
        volume += rate * Engine::Time::deltaTime() * float(direction);
        // A step can overshoot, so the volume is set to the exact target, and direction 0 ends the
        // loop.
        if ((direction > 0 && volume >= target) || (direction < 0 && volume <= target)) {
            volume = target;
            direction = 0;
        }
    };
    auto directionTo = [&](float volume) { return target > volume ? 1 : target < volume ? -1 : 0; };
    if (trackType == FadeMusicTrackType::Regular) {
        // A copy of the Ref, taken so that a later swap of the two sources does not turn this fade
        // onto the other one.
        Engine::Ref<Engine::AudioSource> source = mAudioSource;
        float volume = source ? source->volume : 0.0f;
        int direction = directionTo(volume);
        // Also ends when the source is destroyed or stops by itself; a source that still exists
        // then goes straight to its target volume.
        while (rate != 0 && direction != 0 && source && source->isPlaying()) {
            step(volume, direction);
            source->volume = volume;
            co_await Engine::NextFrame{};
        }
        if (source) {
            source->volume = target;
        }
    } else {
        stemmedTrackFadingDir_ = fadeIn ? 1 : -1;
        float volume = stemFadeVol_;
        int direction = directionTo(volume);
        while (rate != 0 && direction != 0) {
            step(volume, direction);
            for (std::size_t i = 0; i < stemAudioSources.size(); ++i) {
                if (Engine::AudioSource* source = stemAudioSources[i].Get()) {
                    // The common fade scales each stem's own level, so the mix keeps its balance:
                    // fade 0.5 on a stem at 0.4 gives 0.2.
                    source->volume = volume * stemVolumes[i];
                }
            }
            // StemFadeStep and LateUpdate rewrite the stem volumes from this field each frame, so
            // a fade that did not store its value here would be undone at once.
            stemFadeVol_ = volume;
            co_await Engine::NextFrame{};
        }
        stemFadeVol_ = target;
        for (std::size_t i = 0; i < stemAudioSources.size(); ++i) {
            if (Engine::AudioSource* source = stemAudioSources[i].Get()) {
                // A fade-out stops the stems but leaves their components in place;
                // DestroyStemAudioSources removes those.
                if (!fadeIn) {
                    source->Stop();
                }
                source->volume = target * stemVolumes[i];
            }
        }
        // Stems faded back in still play: only a fade-out ends the stemmed piece.
        if (!fadeIn) {
            isStemmedTrackPlaying_ = false;
        }
        stemmedTrackFadingDir_ = 0;
    }
    RunPendingFadeDone();
}

void OrvMusicController::RunPendingFadeDone() {
    // Moved out and cleared before the call, because the callback may start a new fade with a
    // callback of its own, and clearing afterwards would wipe that one. The explicit nullptr is
    // needed since a moved-from std::function has no defined content.
    std::function<void(bool)> done = std::move(fadeDoneCallback);
    fadeDoneCallback = nullptr;
    if (done) {
        done(false);
    }
}

// Stops the running fades where they are, so volumes stay at their last step and the next action
// has to set them. The pending callback is told with true that it was cancelled; in this file such
// a callback then does nothing.
void OrvMusicController::StopFadeCoroutine() {
    // Taken into a local so that the member list is already empty when the callback runs.
    std::vector<Engine::RoutineHandle> running = std::move(fadeCoroutines);
    fadeCoroutines.clear();
    for (const Engine::RoutineHandle& handle : running) {
        StopRoutine(handle);
    }
    // A stopped routine cannot reset the direction itself, and a leftover -1 would make later
    // Default fades pass over the stems.
    stemmedTrackFadingDir_ = 0;
    std::function<void(bool)> done = std::move(fadeDoneCallback);
    fadeDoneCallback = nullptr;
    if (done) {
        done(true);
    }
}

void OrvMusicController::StartCrossFade(float fadeTime) {
    if (fadeTime < 0) {
        fadeTime = defaultMusicFadeTime;
    }
    // The fade-out must have taken its source before the swap below, or it would fade the source
    // meant for the new piece. If stems are playing, Default fades those instead.
    FadeMusic(false, fadeTime, {}, FadeMusicTrackType::Default);
    std::swap(mAudioSource, mCrossFadeAudioSource);
    // The piece names move with their sources, so mainPiece_ goes on describing what mAudioSource
    // holds.
    std::swap(mainPiece_, crossPiece_);
}

// ---- stemmed pieces -----------------------------------------------------------------------------

int OrvMusicController::FindStemmedTrackIndex(const std::string& trackID) const {
    for (std::size_t i = 0; i < stemmedTracks.size(); ++i) {
        if (stemmedTracks[i].ID == trackID) {
            return int(i);
        }
    }
    return -1;
}

void OrvMusicController::PlayStemmedTrack(const std::string& trackID, FadeMode fadeMode, float fadeTime) {
    PlayStemmedTrack(FindStemmedTrackIndex(trackID), fadeMode, fadeTime);
}

void OrvMusicController::PlayStemmedTrack(int trackIndex, FadeMode fadeMode, float fadeTime) {
    // A call during any load is dropped, not queued; the caller has to ask again.
    if (loadingCount > 0 || loadingStemCount > 0) {
        return;
    }
    if (trackIndex < 0 || std::size_t(trackIndex) >= stemmedTracks.size()) {
        return;
    }
    if (fadeTime < 0) {
        fadeTime = defaultMusicFadeTime;
    }
    Record({"stems", stemmedTracks[std::size_t(trackIndex)].ID, fadeMode, fadeTime});
    StopFadeCoroutine();
    // Playing stems fade out first, and the new ones are requested once they are silent. In the
    // other cases the old stems go at once, and OnStemLoaded fades the main source after the new
    // stems have arrived.
    if (fadeMode == FadeMode::FadeOut && isStemmedTrackPlaying_) {
        FadeMusic(false, fadeTime,
                  [this, trackIndex, fadeTime](bool wasCancelled) {
                      if (!wasCancelled) {
                          DestroyStemAudioSources();
                          CreateStemAudioSources(trackIndex, true, FadeMode::FadeOut, fadeTime, 0);
                      }
                  },
                  FadeMusicTrackType::Default);
        return;
    }
    DestroyStemAudioSources();
    CreateStemAudioSources(trackIndex, true, fadeMode, fadeTime, 0);
}

// Prepares the slots of all stems and requests their clips; OnStemLoaded creates the sources.
// Callers run DestroyStemAudioSources first, because the assign below drops the old references
// without destroying their components.
void OrvMusicController::CreateStemAudioSources(int trackIndex, bool playImmediately, FadeMode fadeMode,
                                                float fadeTime, float delay) {
    if (trackIndex < 0 || std::size_t(trackIndex) >= stemmedTracks.size()) {
        return;
    }
    const StemmedTrackInfo& track = stemmedTracks[std::size_t(trackIndex)];
    const std::size_t n = track.stems.size();
    // These vectors run in parallel by stem index. Loops over stemAudioSources index stemVolumes
    // without a check of their own, so stemVolumes must never be the shorter one.
    stemAudioSources.assign(n, {});
    stemVolumes.assign(n, 0.0f);
    destStemVolumes.assign(n, std::nullopt);
    stemFadeSpeeds.assign(n, 0.0f);
    // Lets OnStemLoaded recognise an arrival that belongs to another track.
    stemTrackLoading_ = trackIndex;
    loadingStemCount += float(n);
    // The requests go out after the count is complete, so the last arrival is known.
    std::vector<MusicRequest> requests;
    for (std::size_t i = 0; i < n; ++i) {
        // A stem without a path needs no load but keeps its slot, so stem indices still match the
        // track's data.
        if (track.stems[i].path.empty()) {
            loadingStemCount -= 1;
            continue;
        }
        MusicRequest request;
        request.path = "BGM/" + track.stems[i].path;
        request.trackIndex = trackIndex;
        request.stemIndex = int(i);
        request.playImmediately = playImmediately;
        request.fadeMode = fadeMode;
        request.fadeTime = fadeTime;
        request.delay = delay;
        requests.push_back(std::move(request));
    }
    for (const MusicRequest& request : requests) {
        RequestClip(request, &OrvMusicController::OnStemLoaded);
    }
}

void OrvMusicController::OnStemLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request) {
    // Lowered before the test for replaced stems, since an arrival that is no longer wanted ends a
    // load too.
    loadingStemCount -= 1;
    if (request.trackIndex != stemTrackLoading_ || std::size_t(request.stemIndex) >= stemAudioSources.size()) {
        return; // the stems were replaced meanwhile
    }
    if (std::shared_ptr<Engine::AudioClip> clip = ClipOf(asset)) {
        Engine::AudioSource* source = gameObject()->AddComponent<Engine::AudioSource>();
        // A stem must wait for the others; StartStems schedules them together.
        source->playOnAwake = false;
        source->clip = clip;
        source->loop = true;
        source->spatialBlend = 0;
        source->volume = 1;
        // Stems use the main source's mixer group so that they are routed like the rest of the
        // music.
        source->outputAudioMixerGroup = mAudioSource ? mAudioSource->outputAudioMixerGroup : std::string();
        stemAudioSources[std::size_t(request.stemIndex)].Reset(source);
    } else {
        // A stem that fails to load leaves its slot empty and the others still play.
        Engine::Debug::LogError("DATA ERROR: stemmed track " + stemmedTracks[std::size_t(request.trackIndex)].ID +
                                " names a stem that does not load: " + request.path);
    }
    // Only the last arrival passes. With four stems the count goes 3, 2, 1, 0 and the fourth one
    // starts the track.
    if (!request.playImmediately || loadingStemCount > 0) {
        return;
    }
    FadeMode mode = request.fadeMode;
    if (mode == FadeMode::CrossFade) {
        Engine::Debug::LogError("Cross fading is not supported for stemmed tracks!  Falling back to FadeMode.FadeOut.");
        mode = FadeMode::FadeOut;
    }
    // Copied because the callback below may run frames later, when the request no longer exists.
    const int trackIndex = request.trackIndex;
    const float delay = request.delay;
    LogFade(stemmedTracks[std::size_t(trackIndex)].ID, mode, request.fadeTime);
    if (mode == FadeMode::FadeOut) {
        // The new stems are not marked as playing yet, so Default picks the main source and fades
        // out the music they replace.
        FadeMusic(false, request.fadeTime,
                  [this, trackIndex, delay](bool wasCancelled) {
                      if (!wasCancelled) {
                          StartStems(trackIndex, delay);
                      }
                  },
                  FadeMusicTrackType::Default);
    } else {
        StartStems(trackIndex, delay);
    }
}

// Silences the main source and starts the loaded stems at their starting volumes. The track index
// is set here and not at the request, so log lines name the old piece until the change is heard.
void OrvMusicController::StartStems(int trackIndex, float delay) {
    if (Engine::AudioSource* main = mAudioSource.Get()) {
        main->Stop();
        main->volume = 0;
    }
    const bool valid = trackIndex >= 0 && std::size_t(trackIndex) < stemmedTracks.size();
    stemmedTrackIndex_ = trackIndex;
    stemFadeVol_ = 1;
    // One instant of the audio clock for every stem, so that they start sample-aligned.
    const double startAt = Engine::AudioSettings::dspTime() + double(delay);
    for (std::size_t i = 0; i < stemVolumes.size(); ++i) {
        stemVolumes[i] = valid && i < stemmedTracks[std::size_t(trackIndex)].stems.size()
                             ? stemmedTracks[std::size_t(trackIndex)].stems[i].startingVolume
                             : 0.0f;
        if (Engine::AudioSource* source = stemAudioSources[i].Get()) {
            source->volume = stemFadeVol_ * stemVolumes[i];
            source->PlayScheduled(startAt);
        }
    }
    isStemmedTrackPlaying_ = true;
    LogStems();
}

// Returns without touching the stems while IsLoading() is true. Otherwise fades are cancelled
// first, so none goes on for stems that are about to be destroyed.
void OrvMusicController::StopStemmedTrack() {
    if (IsLoading()) {
        return;
    }
    StopFadeCoroutine();
    DestroyStemAudioSources();
}

void OrvMusicController::DestroyStemAudioSources() {
    for (const Engine::Ref<Engine::AudioSource>& source : stemAudioSources) {
        if (source) {
            Engine::Object::Destroy(source.Get());
        }
    }
    // The stem volumes are kept until CreateStemAudioSources assigns new ones, so GetStemVolume
    // still answers with the last levels.
    stemAudioSources.clear();
    isStemmedTrackPlaying_ = false;
    stemmedTrackFadingDir_ = 0;
}

Engine::AudioSource* OrvMusicController::StemSource(int stemIndex) const {
    return stemIndex >= 0 && std::size_t(stemIndex) < stemAudioSources.size()
               ? stemAudioSources[std::size_t(stemIndex)].Get()
               : nullptr;
}

float OrvMusicController::GetStemVolume(int stemIndex) const {
    return stemIndex >= 0 && std::size_t(stemIndex) < stemVolumes.size() ? stemVolumes[std::size_t(stemIndex)] : 0.0f;
}

// Sets the level at once but does not cancel a FadeStem in progress, which carries on from the new
// level; StopStemFade ends it.
void OrvMusicController::SetStemVolume(int stemIndex, float volume) {
    if (stemIndex < 0 || std::size_t(stemIndex) >= stemVolumes.size()) {
        return;
    }
    stemVolumes[std::size_t(stemIndex)] = Clamp01(volume);
    if (Engine::AudioSource* source = StemSource(stemIndex)) {
        source->volume = stemFadeVol_ * stemVolumes[std::size_t(stemIndex)];
    }
    LogStems();
}

// Just notes the target and speed; StemFadeStep does the moving. Speed is volume per second, so
// 0.25 takes a stem from 1 to 0.5 in 2 seconds.
void OrvMusicController::FadeStem(int stemIndex, float destVolume, float fadeSpeed) {
    if (stemIndex < 0 || std::size_t(stemIndex) >= destStemVolumes.size()) {
        return;
    }
    // The default covers the full range in defaultMusicFadeTime: 2 seconds give a speed of 0.5. If
    // that time is not positive either, the speed stays at zero or below and StemFadeStep jumps to
    // the target.
    if (fadeSpeed <= 0 && defaultMusicFadeTime > 0) {
        fadeSpeed = 1.0f / defaultMusicFadeTime;
    }
    destStemVolumes[std::size_t(stemIndex)] = Clamp01(destVolume);
    stemFadeSpeeds[std::size_t(stemIndex)] = fadeSpeed;
}

// The stem stays at the level it has reached.
void OrvMusicController::StopStemFade(int stemIndex) {
    if (stemIndex >= 0 && std::size_t(stemIndex) < destStemVolumes.size()) {
        destStemVolumes[std::size_t(stemIndex)].reset();
    }
}

// Moves each stem with a target one step closer to it, then writes the levels, scaled by the
// common fade, to the sources.
void OrvMusicController::StemFadeStep() {
    bool finished = false;
    for (std::size_t i = 0; i < destStemVolumes.size() && i < stemVolumes.size(); ++i) {
        if (!destStemVolumes[i]) {
            continue;
        }
        const float target = *destStemVolumes[i];
        const float speed = stemFadeSpeeds[i];
        float& volume = stemVolumes[i];
        if (speed <= 0) {
            volume = target;
        } else if (target > volume) {
            volume = std::min(volume + speed * Engine::Time::deltaTime(), target);
        } else if (target < volume) {
            volume = std::max(volume - speed * Engine::Time::deltaTime(), target);
        }
        // The min and max above land exactly on the target, so comparing floats for equality is
        // reliable here.
        if (volume == target) {
            destStemVolumes[i].reset();
            finished = true;
        }
    }
    for (std::size_t i = 0; i < stemAudioSources.size(); ++i) {
        if (Engine::AudioSource* source = stemAudioSources[i].Get()) {
            source->volume = stemFadeVol_ * stemVolumes[i];
        }
    }
    // Logged after the loop, so several stems that arrive in the same frame share one line.
    if (finished && isStemmedTrackPlaying_) {
        LogStems();
    }
}

// ---- volume and ducking -------------------------------------------------------------------------

Engine::AudioMixer& OrvMusicController::Mixer() const {
    return masterMixer ? *masterMixer : Engine::AudioMixer::Master();
}

float OrvMusicController::GetVolumeInSetting() {
    return Engine::SettingsStore::GetFloat(MUSIC_VOLUME_KEY, VolumeDefaultValue);
}

bool OrvMusicController::IsMusicDisabled() {
    return Engine::SettingsStore::GetInt(MUSIC_DISABLED_KEY, 0) != 0;
}

// Touches the disabled flag and not the stored volume, so the player's level returns when this
// runs again after the other music has ended.
void OrvMusicController::UpdateMusicStatus() {
    // The game's music gives way while another application plays music.
    Engine::SettingsStore::SetInt(MUSIC_DISABLED_KEY, OrvCSUtils::IsMusicPlaying() ? 1 : 0);
    // May be called when no controller exists; the flag is stored all the same.
    if (HasInstance()) {
        Instance()->ApplyMusicVolume(GetVolumeInSetting());
    }
}

float OrvMusicController::LinearToDecibel(float linear) {
    // The logarithm of 0 is minus infinity, so silence gets a finite -144. Level 1 gives 0 dB and
    // 0.5 about -6 dB; the input must not be negative.
    return linear == 0 ? -144.0f : 20.0f * std::log10(linear);
}

// The inverse of LinearToDecibel: -20 dB gives 0.1.
float OrvMusicController::DecibelToLinear(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}

void OrvMusicController::SetMusicVolume(float musicLvl) {
    Engine::SettingsStore::SetFloat(MUSIC_VOLUME_KEY, musicLvl);
    ApplyMusicVolume(musicLvl);
}

void OrvMusicController::ApplyMusicVolume(float musicLvl) {
    // Keeps the linear level without ducking, so that UpdateDucking can apply it again each frame
    // without the ducking adding up.
    appliedLevel_ = musicLvl;
    musicVolDB = LinearToDecibel(IsMusicDisabled() ? 0.0f : musicLvl);
    // Attenuations add in decibels: level 0.5 at about -6 dB with ducking of -10 gives about -16
    // dB.
    if (enableDucking) {
        musicVolDB += currentDuckAmountDB_;
    }
    Mixer().SetFloat("musicVol", musicVolDB);
}

DuckInfo* OrvMusicController::FindDuckInfo(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!clip) {
        return nullptr;
    }
    for (DuckInfo& info : duckSounds) {
        // The name counts as well, because the same sound may be present as two separate clip
        // objects.
        if (info.sound && (info.sound == clip || info.sound->name == clip->name)) {
            return &info;
        }
    }
    return nullptr;
}

// Starts or renews ducking when a sound listed in duckSounds is played. The current music decides
// whether it may be ducked: a playing stemmed track first, otherwise the current playlist. With
// neither, nothing is ducked.
void OrvMusicController::OnSoundPlayed(Engine::AudioSource* audioSource,
                                       const std::shared_ptr<Engine::AudioClip>& audioClip) {
    bool allowed;
    if (isStemmedTrackPlaying_ && stemmedTrackIndex_ >= 0 && std::size_t(stemmedTrackIndex_) < stemmedTracks.size()) {
        allowed = stemmedTracks[std::size_t(stemmedTrackIndex_)].allowDucking;
    } else {
        allowed = mMusicPlaying && mCurrentPlaylistIndex >= 0 &&
                  std::size_t(mCurrentPlaylistIndex) < PlayLists.size() &&
                  PlayLists[std::size_t(mCurrentPlaylistIndex)].allowDucking;
    }
    if (!allowed || !audioSource) {
        return;
    }
    DuckInfo* info = FindDuckInfo(audioClip);
    if (!info) {
        return;
    }
    // There is one entry per source and sound. Playing the sound again on the same source restarts
    // its time, while a second source gets an entry of its own.
    auto it = std::find_if(info->playingList.begin(), info->playingList.end(),
                           [&](const PlayingInfo& p) { return p.audioSource.Get() == audioSource; });
    if (it == info->playingList.end()) {
        info->playingList.push_back({Engine::Ref<Engine::AudioSource>(audioSource), 0, 0});
        // push_back may move the vector's storage, so the iterator has to be taken anew.
        it = info->playingList.end() - 1;
    }
    it->audioClipLength = audioClip->length;
    it->startTime = Engine::Time::time();
}

void OrvMusicController::UpdateDucking() {
    if (!duckSounds.empty()) {
        // Worked out afresh each time. The deepest request wins and they are not added up: -6 and
        // -10 give -10.
        currentDuckAmountDB_ = 0;
        if (enableDucking) {
            for (DuckInfo& info : duckSounds) {
                currentDuckAmountDB_ = std::min(currentDuckAmountDB_, info.CalcDucking());
            }
        }
    }
    // A new or deeper ducking is told, and its end; the way back up is not.
    if (currentDuckAmountDB_ < loggedDuckDB_) {
        // loggedDuckDB_ keeps the deepest value told until ducking is back at 0. After -10 has
        // been logged, a rise to -5 and a new dip to -8 stay silent, while -12 would be told.
        Engine::Journey::Log("music duck " + Number(currentDuckAmountDB_));
        loggedDuckDB_ = currentDuckAmountDB_;
    } else if (currentDuckAmountDB_ == 0 && loggedDuckDB_ < 0) {
        Engine::Journey::Log("music unduck");
        loggedDuckDB_ = 0;
    }
    // Applied every frame, which also brings a changed disabled flag to the mixer.
    ApplyMusicVolume(appliedLevel_);
}

// ---- the journey and diagnostics ----------------------------------------------------------------

std::string OrvMusicController::PlayingPiece() const {
    if (isStemmedTrackPlaying_ && stemmedTrackIndex_ >= 0 && std::size_t(stemmedTrackIndex_) < stemmedTracks.size()) {
        return stemmedTracks[std::size_t(stemmedTrackIndex_)].ID;
    }
    const Engine::AudioSource* main = mAudioSource.Get();
    // Playing counts, not volume: a piece faded down to 0 on a running source is still named.
    return main && main->isPlaying() && !mainPiece_.empty() ? mainPiece_ : "none";
}

void OrvMusicController::LogFade(const std::string& to, FadeMode mode, float fadeTime) const {
    // A cross fade of 1.5 seconds reads: music fade BGM/a BGM/b CrossFade 1.5. Without a fade the
    // time is written as 0, whatever was passed in.
    Engine::Journey::Log("music fade " + PlayingPiece() + " " + to + " " + FadeModeName(mode) + " " +
                         Number(mode == FadeMode::None ? 0.0f : fadeTime));
}

void OrvMusicController::LogStems() const {
    if (stemmedTrackIndex_ < 0 || std::size_t(stemmedTrackIndex_) >= stemmedTracks.size()) {
        return;
    }
    const StemmedTrackInfo& track = stemmedTracks[std::size_t(stemmedTrackIndex_)];
    std::string line = "music stems " + track.ID;
    for (std::size_t i = 0; i < track.stems.size() && i < stemVolumes.size(); ++i) {
        // Each stem is written as path=level, with the word silent for a stem that has no path.
        // The levels are the stems' own, without the common fade.
        line += " " + (track.stems[i].path.empty() ? std::string("silent") : track.stems[i].path) + "=" +
                Number(stemVolumes[i]);
    }
    Engine::Journey::Log(line);
}

void OrvMusicController::PrintMusicStatus() const {
    const Engine::AudioSource* main = mAudioSource.Get();
    // The first value comes from the test UpdateMusicStatus uses for other applications' music;
    // whether the main source plays is the later field.
    Engine::Debug::LogWarning(std::string("Music playing: ") +
                              (OrvCSUtils::IsMusicPlaying() ? "True" : "False") +
                              " mAudioSource=" + (main ? main->gameObject()->name : std::string("null")) +
                              "  clip=" + (main && main->clip ? main->clip->name : "null") +
                              "  playing=" + (main && main->isPlaying() ? "True" : "False") +
                              "  vol:" + Number(main ? main->volume : 0.0f));
}

void OrvMusicController::PrintStemTimeSamples() const {
    if (!isStemmedTrackPlaying_) {
        return;
    }
    Engine::Debug::LogError("stemmedTrackIndex=" + std::to_string(stemmedTrackIndex_));
    // Stem 0 is the reference, as in LateUpdate; if it has no source, no stem is marked as out of
    // sync.
    const Engine::AudioSource* first = StemSource(0);
    for (std::size_t i = 0; i < stemAudioSources.size(); ++i) {
        if (const Engine::AudioSource* source = stemAudioSources[i].Get()) {
            const bool outOfSync = first && source->timeSamples() != first->timeSamples();
            Engine::Debug::LogError("    " + std::to_string(i) +
                                    "]: " + std::to_string(source->timeSamples()) +
                                    (outOfSync ? " (OUT OF SYNC)" : ""));
        }
    }
}

} // namespace OrvCore
