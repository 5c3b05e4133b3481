// The list of a racer's stats: one row per shown column of the character stats table, with the
// whole-number value and, when a second racer is compared, the difference to it.
#pragma once
#include <string>
#include <vector>

#include "characters/tables/CharacterStatsDataManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;

class GameplayStatsDisplayItemScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> statNameText;
    Engine::Ref<Engine::TextLabel> statAmtText;
    Engine::Ref<Engine::TextLabel> statDeltaText;
    Engine::Ref<Engine::GameObject> NameGroupObj;
    std::string toolTipString;

    // The amount, then "%" for a percentage; the delta is empty for 0, else signed ("+" only when
    // positive).
    void setAmounts(int amount, bool isPercent, int delta);
    void setNameText(const std::string& name, bool show);
    void SetToolTipText(const std::string& key);
};

class GameplayStatsDisplayScript : public Engine::Behaviour {
public:
    // The template of one row and the parent the rows go under.
    Engine::Ref<GameplayStatsDisplayItemScript> statItem;
    Engine::Ref<Engine::GameObject> containerObject;

    void PopulateStats(const CharacterItem* racer, bool showNames) {
        PopulateStats(racer, nullptr, showNames);
    }
    // The old racer's list, each row with the whole-number difference to the new racer.
    void PopulateStats(const CharacterItem* oldRacer, const CharacterItem* newRacer, bool showNames);
    // Copies of the shown rows with the racer's values; none without the table.
    static std::vector<CharacterStatsData> PullStatsList(const CharacterItem& racer);
    void SetLayoutSpacing(float spacing);
};
