// The superstar hub's details tab: the superstar's power, level, health and five gem stats, each
// with the gain the chosen target level brings, then the trainer skills it grants as a trainer,
// and below them the level-up panel. Handed a new form of the superstar it shows (after a level-up,
// or the promoted form), the rows count up from the old values to the new, one after another.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gear/parts/BuffData.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/levelup/LevelUpPanel.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
struct AudioClip;
class GameObject;
class Sprite;
class Transform;
} // namespace Engine
class CharacterItem;
class RosterSuperstarDetailStatTileController;
class RosterSuperstarHubController;

class RosterSuperstarDetailsController : public UITabScreen {
public:
    static constexpr const char* INFO_WRESTLER = "wrestler";
    static constexpr const char* kShortName = "frontEnd_roster_ss_details";

    // The rows in display order; the number of members is the number of regular rows.
    enum class StatType { Talent = 0, Level = 1, MaxHealth = 2, GemRed = 3, GemBlue = 4, GemGreen = 5,
                          GemYellow = 6, GemPurple = 7 };
    static constexpr int kStatCount = 8;
    using Stats = std::vector<float>;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::Transform> statTileGroup;
    Engine::Ref<RosterSuperstarDetailStatTileController> StatTilePrefab;
    Engine::Ref<Engine::GameObject> BannerAttachPoint;
    UIToolTipController::ConfigPtr statToolTipConfig;
    // The moves tool tip's template, which the pre-match screens open too.
    Engine::Ref<Engine::GameObject> movesToolTipPrefab;
    LevelUpPanel panel;
    // The count-up's closing sound, and the tap on a trainer skill's info.
    std::shared_ptr<Engine::AudioClip> arrowSound, clickSound;
    float levelUpDuration = 0.6f;
    float delayBetweenStatAnimation = 0.2f;

    // ---- state ---------------------------------------------------------------------------------
    std::shared_ptr<CharacterItem> wrestler;
    Stats prevStats, currStats;
    std::vector<BuffData> prevBuffs, currBuffs;
    std::vector<Engine::Ref<RosterSuperstarDetailStatTileController>> statTiles, trainerStatTiles;
    std::array<std::string, kStatCount> statTitles;
    std::array<std::shared_ptr<Engine::Sprite>, kStatCount> statIcons;
    bool isAnimating = false;

    // ---- tab page ------------------------------------------------------------------------------
    void Setup() override;
    void Cleanup() override;
    void Populate(UIScreen::InfoPtr info) override;
    void OnIntroFinished() override {}
    void OnFocus() override;
    void OnDisable() override;
    // Every frame the page fills the area its host gives it.
    void Update() override;
    // Shows a superstar directly (after a level-up, the same one again).
    void Populate(std::shared_ptr<CharacterItem> character);

    // ---- buttons -------------------------------------------------------------------------------
    void OnClickXPSliderPlus();
    void OnClickXPSliderMinus();
    void OnClickMax();
    void OnClickLevelUp();
    // The upsell bag of the lowest target level (the panel keeps the button hidden).
    void OnClickGetMore();

    // ---- what it shows -------------------------------------------------------------------------
    // The eight row values of a superstar.
    static Stats StatsOf(const CharacterItem& character);
    // The eight values at the chosen target, the superstar left as it is: its own values plus what
    // the target level adds; its own values when no level above is chosen.
    Stats StatsAtTarget() const;
    // The skills the superstar grants as a trainer at that power (the player's side only when
    // userSideOnly).
    static std::vector<BuffData> TrainerSkills(const CharacterItem& character, int power, bool userSideOnly);
    // The row and the trainer-skill tiles, as the rows are laid out.
    RosterSuperstarDetailStatTileController* StatTile(StatType type) const;
    RosterSuperstarDetailStatTileController* GetTrainerStatTile(int index);
    bool IsStatsAnimationRunning() const { return static_cast<bool>(statsAnimCo_); }

private:
    void SetWrestler(std::shared_ptr<CharacterItem> character);
    void RefreshLevelUpPanel();
    void FillStatRows();
    void AfterTargetChange();
    void SendLevelUp();
    void LevelUpCallback(bool success);
    void StopStatsAnimation();
    void ShowTrainerSkillTip(RosterSuperstarDetailStatTileController* tile, const BuffData& skill);
    void UpdateHubLevelStack();
    RosterSuperstarHubController* Hub() const;
    Engine::Routine StatsAnimation(bool presentLevelUp);

    Engine::RoutineHandle statsAnimCo_;
    // The next count-up follows this tab's own level-up (and so is told as its presentation).
    bool levelUpCountUpPending_ = false;
    bool presentationTold_ = false;
};
