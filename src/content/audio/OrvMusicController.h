// The game's background music. The client is headless: nothing sounds, but the controller keeps
// what a player would hear: which playlist or stemmed piece plays on which source at what volume,
// the fades between pieces, the ducking under listed sounds and the volume as the mixer's
// decibel value. Every clip is loaded on demand as a loose clip "BGM/<name>", and only the newest
// request may start music. The journey says what would play ("music play", "music fade",
// "music stems", "music duck", "music unduck", "music recruit"). Main thread only.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Asset;
class AudioMixer;
class AudioSource;
struct AudioClip;
} // namespace Engine

namespace OrvCore {

enum class FadeMode { None = 0, FadeOut = 1, CrossFade = 2 };
// What a fade acts on: Default is the stems while a stemmed piece plays, else the main source.
enum class FadeMusicTrackType { Default = 0, Regular = 1, Stemmed = 2 };

struct PlayList {
    std::string ID;
    bool loop = false;
    bool randomPlayList = true;
    bool dontShuffleFirstTrack = false;
    bool allowDucking = false;
    // Track names, played as the loose clips "BGM/<name>", in playing order.
    std::vector<std::string> list;
    // The list as it was loaded, so a shuffled list can go back to it.
    std::vector<std::string> origList;

    void SaveOriginalOrder() { origList = list; }
    // Element by element, as far as both lists go.
    void RestoreOriginalOrder();
};

// One piece of music split into parallel layers ("BGM/<path>"; an empty path is silent).
struct StemmedTrackInfo {
    struct StemInfo {
        std::string path;
        float startingVolume = 1;
    };
    std::string ID;
    bool allowDucking = false;
    std::vector<StemInfo> stems;
};
using StemInfo = StemmedTrackInfo::StemInfo;

// A sound that plays on one source, as a ducking entry tracks it.
struct PlayingInfo {
    Engine::Ref<Engine::AudioSource> audioSource;
    float audioClipLength = 0;
    // Engine time (s) when it started.
    float startTime = 0;
};

// A sound that lowers the music while it plays: by duckAmountDB for its length plus unduckDelay,
// then back (linearly in amplitude) over unduckTime.
struct DuckInfo {
    std::shared_ptr<Engine::AudioClip> sound;
    float duckAmountDB = -10;
    float unduckTime = 1;
    float unduckDelay = 0;
    std::vector<PlayingInfo> playingList;
    float lastPlayingTime = -1;
    float lastPlayingPosition = -1;

    // This entry's ducking now (dB, at most 0); drops the sounds that have gone or finished.
    float CalcDucking();
};

class OrvMusicController : public Singleton<OrvMusicController> {
public:
    static constexpr const char* MUSIC_VOLUME_KEY = "Music_Volume";
    static constexpr const char* MUSIC_DISABLED_KEY = "Music_Disabled";
    static constexpr float VolumeMinimumValue = 0.0f;
    static constexpr float VolumeMaximumValue = 1.0f;
    static constexpr float VolumeDefaultValue = 1.0f;

    // A loaded clip handed to whoever asked for it: (loaded resource or none, the caller's parameter).
    using LoadedCallback = std::function<void(const std::shared_ptr<Engine::Asset>&, const std::any&)>;

    // ---- placed settings ----
    // The mixer whose "musicVol" carries the music level; none: the master mixer.
    Engine::AudioMixer* masterMixer = nullptr;
    float defaultMusicFadeTime = 1.0f;
    std::string PlaceHolderMusicName;
    bool PlayPlaceHolderMusic = true;
    std::vector<PlayList> PlayLists;
    std::vector<StemmedTrackInfo> stemmedTracks;
    // The mode a playlist advances to its next track with.
    FadeMode PlayListFadeMode = FadeMode::FadeOut;
    bool enableDucking = false;
    std::vector<DuckInfo> duckSounds;
    // Frames between re-alignments of the stems (0: never).
    int stemSynchFreq = 0;

    // ---- state ----
    bool RotatePlaylist = true;
    int mCurrentPlaylistIndex = -1;
    int mCurrentSoundIndex = 0;
    // Cleared only by the victory or defeat music, set again when a playlist piece starts.
    bool mMusicPlaying = true;
    // The mixer's "musicVol" as last applied, in decibels.
    float musicVolDB = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

    // ---- playlists ----
    // Starts the playlist of that ID (none: nothing). A playlist that already plays is not
    // started again. A negative fade time is the default.
    void StartPlayListMusic(const std::string& playListID, bool rotatePlaylist, FadeMode fadeMode,
                            float fadeTime);
    void StartPlayListMusic(int playListIndex, bool rotatePlaylist, FadeMode fadeMode, float fadeTime);
    int FindPlayListIndex(const std::string& playListID) const;
    int GetCurrentPlayListIndex() const { return mCurrentPlaylistIndex; }
    void RestartMusicPlayList();
    // A 1 s fade back in.
    void RestartMusic();
    // The same, only while no music plays (after the victory or defeat music).
    void RestartMusicIfNotPlaying();
    // Immediate: both sources stop and no playlist is current; else a 1 s fade-out that keeps
    // the playlist current.
    void StopMusic(bool immediate);
    // Plays one clip as the music at full volume.
    void PlayMusic(const std::shared_ptr<Engine::AudioClip>& clip);
    Engine::AudioSource* GetMusicSource() const { return mAudioSource.Get(); }
    void StartPlaceHolderMusic();

    // ---- stemmed pieces ----
    void PlayStemmedTrack(const std::string& trackID, FadeMode fadeMode, float fadeTime);
    void PlayStemmedTrack(int trackIndex, FadeMode fadeMode, float fadeTime);
    int FindStemmedTrackIndex(const std::string& trackID) const;
    int GetStemmedTrackCount() const { return int(stemmedTracks.size()); }
    int stemmedTrackIndex() const { return stemmedTrackIndex_; }
    bool isStemmedTrackPlaying() const { return isStemmedTrackPlaying_; }
    int stemmedTrackFadingDir() const { return stemmedTrackFadingDir_; }
    float stemFadeVol() const { return stemFadeVol_; }
    // The stem's source (none when the stem is silent or out of range).
    Engine::AudioSource* StemSource(int stemIndex) const;
    // 0 for a stem out of range.
    float GetStemVolume(int stemIndex) const;
    void SetStemVolume(int stemIndex, float volume);
    // Fades the stem to destVolume at fadeSpeed volume units a second (0 or less: over the
    // default fade time).
    void FadeStem(int stemIndex, float destVolume, float fadeSpeed);
    void StopStemFade(int stemIndex);
    bool IsLoading() const { return loadingCount > 0 || loadingStemCount > 0; }

    // ---- volume ----
    // Stores the level as the player's music volume and applies it.
    void SetMusicVolume(float musicLvl);
    // Applies a linear level to the mixer (-144 dB while music is disabled), ducking included;
    // stores nothing, and the level stays applied frame after frame.
    void ApplyMusicVolume(float musicLvl);
    static float GetVolumeInSetting();
    static bool IsMusicDisabled();
    // Notes whether another application plays music (never, here) and re-applies the level.
    static void UpdateMusicStatus();
    static float LinearToDecibel(float linear);
    static float DecibelToLinear(float dB);
    static std::string GetAssetBundleName(const std::string& path);

    // ---- ducking ----
    // The sound player reports every sound it starts, so the music can duck under listed sounds.
    virtual void OnSoundPlayed(Engine::AudioSource* audioSource, const std::shared_ptr<Engine::AudioClip>& audioClip);
    // This frame's ducking in dB (at most 0); only the controller writes it.
    float currentDuckAmountDB() const { return currentDuckAmountDB_; }
    DuckInfo* FindDuckInfo(const std::shared_ptr<Engine::AudioClip>& clip);

    // ---- the start-up music (the variant's) ----
    virtual void InitMasterAudioMixer() {}
    virtual bool IsFirstMusicPlaying() const { return false; }
    virtual void StopFirstMusic() {}

    void PrintMusicStatus() const;
    void PrintStemTimeSamples() const;
    // One piece of music the controller was asked to start or stop, in order.
    struct Played {
        // "playlist", "stems", "stop", "restart", "victory", "defeat", "recruit", "test".
        std::string what;
        // The playlist's or stemmed piece's ID, or the clip path of a fixed piece; empty for a
        // stop or restart.
        std::string name;
        FadeMode fadeMode = FadeMode::None;
        float fadeTime = 0;
        bool operator==(const Played&) const = default;
    };
    const std::vector<Played>& played() const { return played_; }
    // The newest music request's token (none while none is awaited).
    const std::optional<std::string>& LastFunctionName() const { return lastFunctionName; }

protected:
    void Record(Played entry) { played_.push_back(std::move(entry)); }
    // What a music request carries to its completion.
    struct MusicRequest {
        std::string token;
        std::string path;
        int playListIndex = -1;
        FadeMode fadeMode = FadeMode::None;
        float fadeTime = 0;
        // Stems.
        int trackIndex = -1;
        int stemIndex = -1;
        bool playImmediately = true;
        float delay = 0;
        // A caller that plays the clip itself.
        LoadedCallback callback;
        std::any callbackParam;
        bool hasCallback = false;
    };
    using Completion = void (OrvMusicController::*)(const std::shared_ptr<Engine::Asset>&, const MusicRequest&);
    // Requests the clip at path on demand; done runs on the controller when it arrives (or not).
    void RequestClip(const MusicRequest& request, Completion done);
    static std::shared_ptr<Engine::AudioClip> ClipOf(const std::shared_ptr<Engine::Asset>& asset);
    // The generic completion: by the request's mode, fades or switches to the clip.
    void LoadMusicCallback(const std::shared_ptr<Engine::Asset>& loadedResource, const MusicRequest& request);
    // Switches to the clip as a completion does once its token has been checked.
    void SwitchTo(const std::shared_ptr<Engine::AudioClip>& clip, const std::string& path, FadeMode mode,
                  float fadeTime, int playListIndex);
    void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip, const std::string& path, float volume);
    void PlayClip2(const std::shared_ptr<Engine::AudioClip>& clip, const std::string& path, int playListIndex,
                   float volume);
    void StartCrossFade(float fadeTime);
    void FadeMusic(bool fadeIn, float duration, std::function<void(bool wasCancelled)> fadedonecallback,
                   FadeMusicTrackType trackType);
    void StopFadeCoroutine();
    void LoadPlaceholderMusic();
    void StopStemmedTrack();
    void CreateStemAudioSources(int trackIndex, bool playImmediately, FadeMode fadeMode, float fadeTime, float delay);
    void DestroyStemAudioSources();
    void StartStems(int trackIndex, float delay);
    // The piece that sounds now: the main source's, the stemmed piece's, or "none".
    std::string PlayingPiece() const;
    void LogFade(const std::string& to, FadeMode mode, float fadeTime) const;
    void LogStems() const;
    // The mixer in use.
    Engine::AudioMixer& Mixer() const;

    std::optional<std::string> lastFunctionName;
    int loadingCount = 0;
    bool loadPlaceholderMusic = false;
    bool isBGMLoading = false;
    bool bApplicationPaused = false;
    std::shared_ptr<Engine::AudioClip> mPlaceHolderMusic;
    Engine::Ref<Engine::AudioSource> mAudioSource;
    Engine::Ref<Engine::AudioSource> mCrossFadeAudioSource;
    // The clip path each source plays, for the journey.
    std::string mainPiece_, crossPiece_;

private:
    void OnPlaceholderLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request);
    void OnPlaylistLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request);
    void OnAdvanceLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request);
    void OnStemLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request);
    void UpdatePlaylist();
    void StemFadeStep();
    void UpdateDucking();
    Engine::Routine FadeRoutine(bool fadeIn, float duration, FadeMusicTrackType trackType);
    void RunPendingFadeDone();

    std::vector<Played> played_;
    std::vector<Engine::RoutineHandle> fadeCoroutines;
    std::function<void(bool)> fadeDoneCallback;
    float appliedLevel_ = 1.0f;
    float currentDuckAmountDB_ = 0;
    // The ducking the journey last told of (0: none).
    float loggedDuckDB_ = 0;
    int stemmedTrackIndex_ = -1;
    bool isStemmedTrackPlaying_ = false;
    int stemmedTrackFadingDir_ = 0;
    float loadingStemCount = 0;
    std::vector<Engine::Ref<Engine::AudioSource>> stemAudioSources;
    float stemFadeVol_ = 1;
    std::vector<float> stemVolumes;
    std::vector<std::optional<float>> destStemVolumes;
    std::vector<float> stemFadeSpeeds;
    int stemTrackLoading_ = -1;
};

// The game's music controller: the playlists and stemmed tracks of the music tables once they
// have loaded (until then the placed ones: "FrontEnd", "Battle", "RaceResults"), the start-up
// downloader's music and mixer, and the fixed victory, defeat, recruit and test pieces.
class ZUMusicController : public OrvMusicController {
public:
    static constexpr const char* kVictoryClip = "BGM/Victory_01";
    static constexpr const char* kDefeatClip = "BGM/Defeat_01";
    static constexpr const char* kRecruitClip = "BGM/Music_01";
    static constexpr const char* kTestClip = "BGM/Music_12";

    // Set where the controller is placed: take the playlists / stemmed tracks from the tables.
    bool loadPlaylistFromBlueprint = true;
    bool loadStemsFromBlueprint = true;

    // The controller when it is this variant, else none.
    static ZUMusicController* Instance();

    void Awake() override;
    // Takes the placed conversion switches.
    void Start() override;
    // Replaces the placed playlists and stemmed tracks by the tables' rows once, when the tables
    // have loaded, then runs the controller's frame.
    void Update() override;
    // Plays the win or loss piece once: no playlist is current and music counts as not playing.
    void PlayVictoryMusic(bool win, FadeMode fadeMode, float fadeTime);
    // Plays the recruit piece as the music; no playlist is current.
    void PlayRecruitMusic(FadeMode fadeMode, float fadeTime);
    // Loads the recruit piece; with a callback the caller gets it (or none) and plays it itself,
    // else the controller plays it with the fade asked for. The first argument is not used.
    void LoadRecruitMusicClip(int n, LoadedCallback callback, std::any callbackParam, FadeMode fadeMode,
                              float fadeTime);
    // Plays the test piece; the current playlist stays.
    void PlayTestMusic(FadeMode fadeMode, float fadeTime);
    // The start-up downloader's mixer once content comes from bundles.
    void InitMasterAudioMixer() override;
    bool IsFirstMusicPlaying() const override;
    void StopFirstMusic() override;

private:
    void OnVictoryLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request);
    void OnRecruitLoaded(const std::shared_ptr<Engine::Asset>& asset, const MusicRequest& request);
    bool _loadPlaylistFromBlueprint = false;
    bool _loadStemsFromBlueprint = false;
};

} // namespace OrvCore
