// The court's built-in content and its set-up for a match: the arena, the placeholder packages
// and the timeline packages (object templates, registered once by path), and the package cache a
// match fills once its teams exist.
#pragma once
#include <map>
#include <string>
#include <vector>

class AbilityData;
class BattleGameVRN;
class BattleWorldController;
class SportsAbilityData;
class CinemaTLController;
namespace Engine {
class GameObject;
}

namespace BasketballCourtContent {

// Registers the arena "Arenas/Arena_Quill", the placement spots "Court/PlacementTargets", the
// catch targets "Court/CatchTargets", the crowd member "Court/CrowdMember",
// "PlaceholderPackages/PH_Character", "PlaceholderPackages/PH_TLPackage", the placeholder uniform's accessory material and the
// packages under "TLPackages/"; a second call does nothing.
void RegisterTemplates();
inline constexpr const char* kCatchTargetsPath = "Court/CatchTargets";
// The crowd's one member template (the crowd never seats members of its own).
inline constexpr const char* kCrowdMemberPath = "Court/CrowdMember";

// The court's own parts beside the controllers on the court object: the formation layout's attack
// origins "Origin_User" and "Origin_Opponent", the net rig and catch-target templates and the
// floor, board and rim materials of the court, the ball shooter with its two balls, the board
// sound manager with its clips and the crowd's clips and member template.
void BuildCourt(Engine::GameObject* court);

// The match's own crowd reactions: the home crowd's cheer at a home player's made ability, the
// away side's chant at its turn start (one clip, or one drawn from the list) and the victory roar.
void GiveMatchItsCrowdSounds(BattleGameVRN& match);

// The match's arena step: the quest's background, or the home team's where it names one and the
// game takes the home team's (a season game).
void LoadArena(const BattleGameVRN& match, BattleWorldController& world, bool useHomeBackground);

// The package names a match can need, in cache order: the basic abilities' animation triggers (or
// their variations' assets) and the put-backs; blank names are left to the director to skip.
std::vector<std::string> CollectPackageNames(const BattleGameVRN& match);

// The packages that a move row's own animation names, with the first such row: each is that row's
// result bundle and loads through it.
std::map<std::string, AbilityData*> RowsByPackageName(const std::vector<std::string>& names);

// The first ability row whose animation trigger is that one; none without. (The director's own
// lookup: the director's layer cannot reach the basketball rows.)
SportsAbilityData* FindDebugAbility(const std::string& animTrigger);

// Builds the director's package cache for the match: one end-of-game package drawn for each level
// and one shot-resolution package for each outcome (from the presentation stream, and only while
// the director has none of that kind chosen), then the names above. Runs once, at the end of the
// match's data loading.
void LoadResultPackages(const BattleGameVRN& match, CinemaTLController& director);

} // namespace BasketballCourtContent
