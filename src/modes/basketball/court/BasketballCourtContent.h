// The court's built-in content and its set-up for a match: the arena, the placeholder packages
// and the timeline packages (object templates, registered once by path), and the package cache a
// match fills once its teams exist.
#pragma once
#include <string>
#include <vector>

class BattleGameVRN;
class CinemaTLController;

namespace BasketballCourtContent {

// Registers the arena "Arenas/Arena_Quill", "PlaceholderPackages/PH_Character",
// "PlaceholderPackages/PH_TLPackage" and the packages under "TLPackages/"; a second call does nothing.
void RegisterTemplates();

// The package names a match can need, in cache order: the basic abilities' animation triggers (or
// their variations' assets) and the put-backs; blank names are left to the director to skip.
std::vector<std::string> CollectPackageNames(const BattleGameVRN& match);

// Builds the director's package cache for the match: the names above, one end-of-game package
// drawn for each level and one shot-resolution package for each outcome (from the presentation
// stream). Runs once, at the end of the match's data loading.
void LoadResultPackages(const BattleGameVRN& match, CinemaTLController& director);

} // namespace BasketballCourtContent
