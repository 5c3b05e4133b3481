// The game's background music. The client is headless: nothing sounds, but the controller keeps
// the playlist state the game's screens steer (which playlist is current, whether music plays,
// the volume as the mixer's decibel value) and records each piece of music it would start, so
// that code and tests can tell what would have played. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace Engine {
class AudioSource;
struct AudioClip;
} // namespace Engine

namespace OrvCore {

enum class FadeMode { None = 0, FadeOut = 1, CrossFade = 2 };

struct PlayList {
    std::string ID;
    bool loop = false;
    bool randomPlayList = true;
    bool dontShuffleFirstTrack = false;
    bool allowDucking = false;
    // Track names, played as the loose clips "BGM/<name>".
    std::vector<std::string> list;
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

class OrvMusicController : public Singleton<OrvMusicController> {
public:
    static constexpr const char* MUSIC_VOLUME_KEY = "Music_Volume";
    static constexpr const char* MUSIC_DISABLED_KEY = "Music_Disabled";

    // One piece of music the controller would have started or stopped.
    struct Played {
        // "playlist", "stop", "restart", "victory", "defeat".
        std::string what;
        // The playlist's ID, or the clip path for the fixed pieces; empty for a stop or restart.
        std::string name;
        FadeMode fadeMode = FadeMode::None;
        float fadeTime = 0;
        bool operator==(const Played&) const = default;
    };

    float defaultMusicFadeTime = 1.0f;
    std::vector<PlayList> PlayLists;
    std::vector<StemmedTrackInfo> stemmedTracks;
    // Cleared only by the victory or defeat music, set again when a playlist starts.
    bool mMusicPlaying = true;
    bool RotatePlaylist = true;
    int mCurrentPlaylistIndex = -1;
    // The mixer's "musicVol", in decibels.
    float musicVolDB = 0;

    void Start() override;

    // Starts the playlist of that ID (none: nothing). A playlist that already plays is not
    // started again. A negative fade time is the default.
    void StartPlayListMusic(const std::string& playListID, bool rotatePlaylist, FadeMode fadeMode,
                            float fadeTime);
    void StartPlayListMusic(int playListIndex, bool rotatePlaylist, FadeMode fadeMode, float fadeTime);
    int FindPlayListIndex(const std::string& playListID) const;
    int GetCurrentPlayListIndex() const { return mCurrentPlaylistIndex; }
    // Immediate: the music stops and no playlist is current; else it fades out over 1 s and the
    // playlist stays current.
    void StopMusic(bool immediate);
    // A 1 s fade back in, only while no music plays (after the victory or defeat music).
    void RestartMusicIfNotPlaying();

    // Stores the level as the player's music volume and applies it.
    void SetMusicVolume(float musicLvl);
    // The mixer's level for a linear volume (-144 dB while music is disabled); stores nothing.
    void ApplyMusicVolume(float musicLvl);
    static float GetVolumeInSetting();
    static bool IsMusicDisabled();
    static float LinearToDecibel(float linear);
    static float DecibelToLinear(float dB);

    const std::vector<Played>& played() const { return played_; }

    // The start-up music that plays before the controller's own (none here).
    virtual bool IsFirstMusicPlaying() const { return false; }
    virtual void StopFirstMusic() {}
    // Plays one clip as the music ("clip" and its name in the record).
    void PlayMusic(const std::shared_ptr<Engine::AudioClip>& clip);
    // The sound player reports every sound it starts, so the music can duck under listed sounds
    // (no sound ducks it yet).
    virtual void OnSoundPlayed(Engine::AudioSource* audioSource, const std::shared_ptr<Engine::AudioClip>& audioClip) {
        (void)audioSource;
        (void)audioClip;
    }

protected:
    // Records a piece that starts playing; it ends the start-up music.
    void Record(Played entry);

private:
    std::vector<Played> played_;
};

// The game's music controller: the playlists and stemmed tracks of the music tables once they
// have loaded (until then the placed ones: "FrontEnd", "Battle", "RaceResults"), and the fixed
// victory and defeat pieces.
class ZUMusicController : public OrvMusicController {
public:
    static constexpr const char* kVictoryClip = "BGM/Victory_01";
    static constexpr const char* kDefeatClip = "BGM/Defeat_01";

    // Set where the controller is placed: take the playlists / stemmed tracks from the tables.
    bool loadPlaylistFromBlueprint = true;
    bool loadStemsFromBlueprint = true;

    // The controller when it is this variant, else none.
    static ZUMusicController* Instance();

    void Awake() override;
    void Start() override;
    // Replaces the placed playlists and stemmed tracks by the tables' rows once, when the tables
    // have loaded.
    void Update() override;
    // Plays the win or loss piece once: no playlist is current and music counts as not playing.
    void PlayVictoryMusic(bool win, FadeMode fadeMode, float fadeTime);
    // The start-up bundle downloader's music.
    bool IsFirstMusicPlaying() const override;
    void StopFirstMusic() override;

private:
    bool _loadPlaylistFromBlueprint = false;
    bool _loadStemsFromBlueprint = false;
};

} // namespace OrvCore
