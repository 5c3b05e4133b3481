// What the basketball screens read of a battle background row: the arena's and the city's names
// and the three images (arena, city icon, the formation screen's court), loaded on demand.
#pragma once
#include <string>

class BattleBackgroundData;
namespace Engine {
class Image;
}

namespace SportsBattleBackgroundDataExtensions {

// The localised names of "nm" and "nm2"; empty without a row or a key.
std::string GetArenaName(const BattleBackgroundData* background);
std::string GetCityName(const BattleBackgroundData* background);
// Start loading "img", "img2" or "img3" into the image: the load id, 0 when the image already
// shows it, -1 without a row, an image or a path.
int GetArenaImageODL(const BattleBackgroundData* background, Engine::Image* image);
int GetCityIconODL(const BattleBackgroundData* background, Engine::Image* image);
int GetFormationCourtImageODL(const BattleBackgroundData* background, Engine::Image* image);

} // namespace SportsBattleBackgroundDataExtensions
