// The moments of a quest at which a narrative plays, where it shows, and one speaker of a story.
#pragma once
#include <optional>
#include <string>

enum class NarrativeType { None = 0, PreWave = 1, PostWave = 2, PreNode = 3, PostNode = 4, PreBattle = 5, PostBattle = 6 };

enum class NarrativeUIType { None = 0, Battle = 1, Menu = 2 };

inline const char* NarrativeTypeName(NarrativeType type) {
    switch (type) {
    case NarrativeType::PreWave: return "PreWave";
    case NarrativeType::PostWave: return "PostWave";
    case NarrativeType::PreNode: return "PreNode";
    case NarrativeType::PostNode: return "PostNode";
    case NarrativeType::PreBattle: return "PreBattle";
    case NarrativeType::PostBattle: return "PostBattle";
    case NarrativeType::None: break;
    }
    return "None";
}

inline NarrativeUIType UITypeFor(NarrativeType type) {
    switch (type) {
    case NarrativeType::PreWave:
    case NarrativeType::PostWave:
    case NarrativeType::PostBattle:
        return NarrativeUIType::Battle;
    case NarrativeType::PreNode:
    case NarrativeType::PreBattle:
    case NarrativeType::PostNode:
        return NarrativeUIType::Menu;
    case NarrativeType::None:
        break;
    }
    return NarrativeUIType::None;
}

struct NarrativeSpeakerData {
    std::string id;
    std::optional<std::string> characterID; // the character group bound, if any
    std::string name;                       // localisation key of the shown name
    std::string texture;                    // portrait path
    bool left = true;
    bool visible = true;

    NarrativeSpeakerData Clone() const { return *this; }
};
