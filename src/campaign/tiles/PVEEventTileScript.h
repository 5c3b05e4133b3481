// The tile of one limited-time event league (the first league of its book) in the campaign's
// limited-time lists: its name and description, the schedule countdown, the count of completed
// quests, a "new" badge, the hard-mode switch and badge, and an expandable list of chapters, one
// per active league of the book. Expanding shows the chapters one after another while the tile's
// height grows; collapsing hides them and shrinks it back.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/tiles/CircuitTileCell.h"
#include "campaign/tiles/ModeSelectPVETile.h"
#include "engine/components/Tween.h"
#include "engine/objects/Object.h"

namespace Engine {
struct AudioClip;
class GameObject;
class Graphic;
class LayoutElement;
class TextLabel;
class Transform;
} // namespace Engine
namespace Commands {
class Command;
}
class PVEChapterTileScript;
class UITweenController;

class PVEEventTileScript : public ModeSelectPVETile {
public:
    Engine::Ref<Engine::TextLabel> eventNameText;
    Engine::Ref<Engine::TextLabel> progressText;
    Engine::Ref<Engine::TextLabel> eventDescText;
    Engine::Ref<Engine::TextLabel> timerText;
    Engine::Ref<Engine::GameObject> hardModeBadge;
    Engine::Ref<Engine::GameObject> hardModeButton;
    Engine::Ref<UITweenController> HardModeButtonResetTween;
    Engine::Ref<UITweenController> HardModeButtonSelectTween;
    Engine::Ref<Engine::GameObject> timerSpacer;
    Engine::Ref<Engine::GameObject> timerGroup;
    Engine::Ref<Engine::GameObject> lockedGroup;
    Engine::Ref<Engine::GameObject> progressGroup;
    Engine::Ref<Engine::GameObject> newBadgeObj;
    // The art group whose drawing can be culled.
    Engine::Ref<Engine::GameObject> hideBGArtGroup;
    Engine::Ref<Engine::Transform> chapterGroup;
    // Copied once a chapter.
    Engine::Ref<PVEChapterTileScript> chapterTemplate;
    Engine::Ref<Engine::GameObject> chapterTileSpacerObj;
    Engine::Ref<Engine::GameObject> unlockVFXTemplate;
    Engine::Ref<Engine::Transform> unlockVFXTarget;
    Engine::Ref<UITweenController> unlockTween;
    Engine::Ref<Engine::LayoutElement> mainLayoutElement;
    std::shared_ptr<Engine::AudioClip> ExpandSound;
    std::shared_ptr<Engine::AudioClip> CollapseSound;
    float ExpandTime = 0.1f;
    Engine::EaseType expandEaseType = Engine::EaseType::linear;
    float collapseTime = 0.1f;
    Engine::EaseType collapseEaseType = Engine::EaseType::linear;
    // The collapsed height the expand starts from.
    float startHeight = 0;
    // The layout element's minimum height when the tile was made: the collapse target.
    float minHeight = 0;

    std::shared_ptr<CircuitTileCell> tileData;
    std::vector<Engine::Ref<PVEChapterTileScript>> chapters;
    // The running expand or collapse; none while idle.
    std::shared_ptr<Commands::Command> activeTween;
    bool IsExpanded = false;
    std::string lastLoadedBookTexture;
    // The chapter of the player's current campaign quest, when shown.
    Engine::Ref<Engine::GameObject> activeRaceTile;
    bool mIsEnded = false;
    bool tweenHeightComplete = false;
    bool cull_ = false;
    // The graphics under the art group, found when the tile wakes.
    std::vector<Engine::Ref<Engine::Graphic>> artGraphics_;

    LeagueData* TileLeague() const override { return tileData ? tileData->League : nullptr; }
    bool IsTweening() const { return activeTween != nullptr; }
    // Culling stops the art group from drawing; ending it redraws the group and the background.
    bool Cull() const { return cull_; }
    void Cull(bool value);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Fills the tile for the cell's league with one chapter per active league of its book, and
    // opens it expanded.
    void Populate(std::shared_ptr<CircuitTileCell> cell);
    // Fills the tile with one chapter per quest of the cell's league.
    void PopulateStub(std::shared_ptr<CircuitTileCell> cell);
    void SetExpandCollapse(bool expand);
    void OnClickTile();
    void OnClickDifficultyToggle();
    // Shows the book's chosen difficulty on the switch and the badge.
    void RefreshDifficulty();
    // The first chapter whose league has that id.
    PVEChapterTileScript* GetChapter(const std::string& leagueID) const;
    // Enters that league's chapter when it is unlocked.
    bool OpenChapter(const LeagueData* league);
    void UpdateChapters(const std::string& unlockingID);
    void PlayUnlockTween(std::function<void()> callback);
    // A missing chapter calls back at once, so a waiting unlock sequence goes on.
    void PlayChapterUnlockTween(const std::string& leagueID, std::function<void()> callback);
    void PlayChapterUnlockHardTween(const std::string& leagueID, std::function<void()> callback);
    void FireUnlockVFX();
    bool IsBadged() const;

    // The seconds the countdown showed last; -1 before any.
    std::int64_t LastTimerSeconds() const { return lastTimerSeconds_; }
    float CurrentHeight() const;

private:
    void ClearChapters();
    void SetProgressText(int difficulty);
    void SetDescription(const std::string& text);
    void LoadBackground();
    void ShowTimer();
    // The countdown for the seconds left, with its journey line on a new minute.
    void UpdateTimer(bool filling);
    void StopActiveTween();
    void OnTweenComplete(Commands::Command* command);
    std::shared_ptr<Commands::Command> BuildIntro();
    std::shared_ptr<Commands::Command> BuildOutro();
    std::shared_ptr<Commands::Command> HeightCommand(bool expanding, float to, float time,
                                                     Engine::EaseType ease);
    void SetHeight(float height);
    int BookDifficulty() const;
    void SetBookDifficulty(int difficulty);

    bool timerShown_ = false;
    std::int64_t lastTimerSeconds_ = -1;
    std::int64_t lastLoggedMinute_ = -1;
    Engine::TweenHandle heightTween_;
    float heightFrom_ = 0;
};
