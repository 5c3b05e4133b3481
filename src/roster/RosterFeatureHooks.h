// roster/ reaches the features above it only through these slots: the 3D stand the racing mode
// shows a superstar on, the racing skills' scripts, the team screens a superstar's changes
// concern, the player's faction, and the PVP rewards a trainer token points to. Each starts
// empty, which does what the roster does without those features: no stand, no script, no open
// team screen, no faction, no PVP reward. The composition root fills them on first use; every
// reader calls EnsureInstalled first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"

class AbilityData;
class CharacterItem;
class PVPLeaderboardEntry;
class PVPMilestoneEntry;
class RacingSkillScriptBase;
class RacingSkillsData;
class ScrollerDataBase;
class WeaponTileCell;
class WeaponTileScript;
namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class RosterFeatureHooks {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    // Lets the composition root register its pieces, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            // Set first: a registration that reads a hook finds the install under way, not a loop.
            installed = true;
            Install();
        }
    }

    // ---- the stand ----------------------------------------------------------------------------
    // Whether the stand's model loader is there.
    static inline std::function<bool()> standExists;
    // Puts the character on the stand; loaded runs with its model once it is there.
    static inline std::function<void(const CharacterPtr& character,
                                     std::function<void(Engine::GameObject*)> loaded)>
        enterStand;
    // Takes the model off the stand: the loader known so far, or the one found in the scene.
    static inline std::function<void()> exitStand;
    static inline std::function<void()> exitFoundStand;
    // Switches the stand's camera (the hub's cover rule); empty: nothing to switch.
    static inline std::function<void(bool enable)> enableStandCamera;
    // The depth of the stand's camera.
    static inline std::function<float()> standCameraDepth;
    static inline std::function<void(float depth)> setStandCameraDepth;
    // The turntable the model stands on; null without one.
    static inline std::function<Engine::Transform*()> standTurntable;
    // The stand's particles and the model's animations.
    enum class StandEffect {
        SpawnParticles,
        EquipPartParticles,
        EquipStuffParticles,
        LevelUpParticles,
        EvoParticles,
        LevelUpStuffParticles,
        LevelUpAnimation,
        EvoAnimation,
    };
    static inline std::function<void(StandEffect effect)> playStandEffect;
    static void Play(StandEffect effect) {
        EnsureInstalled();
        if (playStandEffect) {
            playStandEffect(effect);
        }
    }

    // ---- the racing skills --------------------------------------------------------------------
    // A new script of that class name set up for the skill row; null when the build has none.
    static inline std::function<std::shared_ptr<RacingSkillScriptBase>(const std::string& fullName,
                                                                       RacingSkillsData& row)>
        makeSkillScript;

    // ---- the team screens ---------------------------------------------------------------------
    // The mode the pre-match screen or the match context plays; PVE without them.
    static inline std::function<MatchMode()> currentGameMode;
    // Whether the pre-match screen is among the screens.
    static inline std::function<bool()> preMatchOpen;
    // The racers of the open pre-match screen's player tiles (tiles without one left out); none
    // when that screen is not open.
    static inline std::function<std::optional<std::vector<CharacterPtr>>()> preMatchLineUp;
    // The part selector's grid tiles, made from the pre-match screen's selector template: one is
    // filled with a listed part's cell and the tap its part tile calls; its selected mark is set
    // (false when the object is no selector tile).
    static inline std::function<void(Engine::GameObject* selector,
                                     const std::shared_ptr<WeaponTileCell>& cell,
                                     std::function<void(WeaponTileScript*)> tap)>
        populateGridSelector;
    static inline std::function<bool(Engine::GameObject* selector, bool selected)> setGridSelectorSelected;
    // Hides an open teams screen's black-out scrim.
    static inline std::function<void()> hideTeamsScrim;
    // Tells an open teams screen that the superstar was upgraded; false without one.
    static inline std::function<bool(const std::string& characterId)> tellTeamsCharacterUpgraded;
    // The teams screen on the normal formations, opened at the given team; false when it has no
    // teams to show.
    static inline std::function<bool(int startingIndex)> pushNormalTeams;
    // Fills a link tile (its name, description and icon) from a link list record; false when the
    // record is no link record or the tile has no link display.
    static inline std::function<bool(ScrollerDataBase* record, Engine::GameObject* tile)> populateLinkTile;

    // ---- the promote panel ---------------------------------------------------------------------
    // Whether the kart mode's parameters have opponents use their alternate abilities, which the
    // promote panel then shows in place of the class gem; false without the mode.
    static inline std::function<bool()> useOpponentActiveAbilities;

    // ---- the move tooltip ----------------------------------------------------------------------
    // Whether a move row is a defense play (the sports row's flag, on for a row worth under one
    // point); none for a row that is not a sports row, for which the tooltip reads the move's type.
    static inline std::function<std::optional<bool>(const AbilityData& row)> moveIsDefensive;

    // ---- the faction and the PVP rewards ------------------------------------------------------
    // The player's faction, when it has a real name.
    struct Faction {
        std::string id;
        std::string name;
    };
    static inline std::function<std::optional<Faction>()> playerFaction;
    // The fame a PVP milestone asks for, and the league of a PVP league reward.
    static inline std::function<int(const PVPMilestoneEntry& milestone)> milestoneFame;
    static inline std::function<std::string(const PVPLeaderboardEntry& reward)> rewardLeague;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};
