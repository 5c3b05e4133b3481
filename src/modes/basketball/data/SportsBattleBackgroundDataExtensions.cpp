/*
 * Turns a background row's text keys into localised names and its image paths into on-demand
 * texture loads. The public functions differ just in the row field they pick; the null checks and
 * the loader call sit in shared helpers.
 */
#include "modes/basketball/data/SportsBattleBackgroundDataExtensions.h"

#include "battle/model/BattleBackgroundDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"

namespace SportsBattleBackgroundDataExtensions {

namespace {

std::string Localised(const std::string& key) {
    // An empty key gives an empty name without asking the localisation table.
    return key.empty() ? std::string() : OrvCore::OrvLocalization::Get(key);
}

// The pointer to member lets one function serve the three image fields: GetCityIconODL passes the
// address of img2, and background->*path reads that field of the given row.
int LoadImage(const BattleBackgroundData* background, const std::string BattleBackgroundData::*path,
              Engine::Image* image) {
    if (!background || !image) {
        return -1;
    }
    // An empty path is refused (and logged) by the loader itself.
    return OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(background->*path, image);
}

} // namespace

std::string GetArenaName(const BattleBackgroundData* background) {
    return background ? Localised(background->nm) : std::string();
}

std::string GetCityName(const BattleBackgroundData* background) {
    return background ? Localised(background->nm2) : std::string();
}

int GetArenaImageODL(const BattleBackgroundData* background, Engine::Image* image) {
    return LoadImage(background, &BattleBackgroundData::img, image);
}

int GetCityIconODL(const BattleBackgroundData* background, Engine::Image* image) {
    return LoadImage(background, &BattleBackgroundData::img2, image);
}

int GetFormationCourtImageODL(const BattleBackgroundData* background, Engine::Image* image) {
    return LoadImage(background, &BattleBackgroundData::img3, image);
}

} // namespace SportsBattleBackgroundDataExtensions
