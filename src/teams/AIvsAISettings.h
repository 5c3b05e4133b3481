// The developer's settings for matches of the AI against itself: each match names its shape, how
// often it runs and the characters it fields, and is valid only with enough characters for both
// sides. The developer's teams of scene objects live in the scene's DebugTeamContainer.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "campaign/tables/XvYMatchType.h"

namespace Engine {
class GameObject;
}

class AIvsAISettings {
public:
    struct AbilitySetting {
        std::string abilityID;
        int abilityLevel = 0;
        int abilityPriority = -1;
    };
    struct WeaponSetting {
        std::string weaponID;
        int weaponLevel = 0;
        int weaponVariant = 0;
    };
    struct WrestlerSetting {
        std::string wrestlerID;
        int wrestlerLevel = 0;
        int gearLevel = 0;
        int aiLevel = 0;
        std::vector<AbilitySetting> abilities;
        std::vector<WeaponSetting> weapons;
    };
    struct MatchSetting {
        std::string matchId;
        XvYMatchType matchType;
        int matchLoops = 0;
        std::vector<WrestlerSetting> wrestlers;
        // Enough characters for the player's team and every wave (logged when not).
        bool IsValid() const;
    };

    std::vector<MatchSetting> matches;

    // None for an index outside the matches.
    const MatchSetting* GetMatchSetting(int matchIndex) const;
    // Some matches, each valid.
    bool IsValid() const;
};

class DebugTeamContainer : public OrvCore::Singleton<DebugTeamContainer> {
public:
    struct DebugTeam {
        std::vector<Engine::Ref<Engine::GameObject>> PlayerObjects;
    };
    std::vector<DebugTeam> DebugTeams;
};
