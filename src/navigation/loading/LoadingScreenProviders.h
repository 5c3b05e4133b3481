// What the loading screen asks of the features it loads for: the kart packages a race preloads,
// the check of a season race's matchup, and the advert shown on the way back from a match. Each
// slot starts empty, and then the screen does without it: no package is asked for, nothing is
// checked, no advert is requested. The composition root fills them (src/game/NavigationLoading.cpp);
// a reader calls EnsureInstalled first.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/PackageBundle.h"

class CharacterItem;
class GameStateData;

class LoadingScreenProviders {
public:
    using Character = std::shared_ptr<CharacterItem>;
    using Preload = std::function<void(const Character&, OrvCore::PackageBundle::LoadCallback, std::any)>;

    // The driver's and the kart's packages of a racer, loaded ahead of a race.
    static inline Preload preloadCharacterPackage;
    static inline Preload preloadCarPackage;
    // The name of a racer's kart package; none without the karts.
    static inline std::function<std::string(const CharacterItem&)> carPackageNameOf;
    // Told of the battle about to load, before its packages are asked for (a season race logs a
    // missing matchup).
    static inline std::function<void(const GameStateData&)> checkBattle;
    // One new racer from each non-empty loadout of a season matchup's opponent team.
    static inline std::function<std::vector<Character>(const std::any& playerMatchup)> matchupOpponents;
    // One new racer from each non-empty loadout of each wave of the current quest, wave by wave.
    static inline std::function<std::vector<std::vector<Character>>(const GameStateData&)> questWaveOpponents;
    // Back from a match: asks for the interstitial advert where its placement runs.
    static inline std::function<void()> requestInterstitial;

    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            installed = true;
            Install();
        }
    }

private:
    static void Install();
};
