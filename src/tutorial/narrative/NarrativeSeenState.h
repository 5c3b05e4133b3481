// Which quest narratives the player has watched on this device, kept in the settings store under
// "orv_narratives_seen" as a JSON list of seen ids ("<quest>/<type>[/<wave>]", lower case), and
// written through to storage at every change.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tutorial/narrative/NarrativeTypes.h"

class QuestData;

class NarrativeSeenState {
public:
    static constexpr const char* NARRATIVES_SEEN_KEY = "orv_narratives_seen";
    static constexpr const char* SEEN_ID_DELIMITER = "/";

    void LoadNarrativeSeenStates();
    void SaveNarrativeSceenStates();

    // None for a missing quest or the type None; the wave is part of the id of wave narratives only.
    static std::optional<std::string> GetSeenID(const QuestData* quest, NarrativeType narrativeType, int wave = 0);

    bool HasSeenNarrative(const QuestData* quest, NarrativeType narrativeType, int wave = 0) const;
    bool HasSeenNarrative(const std::optional<std::string>& seenID) const;
    void SetSeenNarrative(const QuestData* quest, NarrativeType narrativeType, int wave, bool save);
    void SetSeenNarrative(const std::optional<std::string>& seenID, bool save);
    bool RemoveSeenNarrative(const QuestData* quest, NarrativeType narrativeType, int wave, bool save);
    bool RemoveSeenNarrative(const std::optional<std::string>& seenID, bool save);
    // Forgets the quest's narratives except its closing one; false for a missing quest.
    bool RemoveSeenNarrative(const QuestData* quest, bool save);

    const std::vector<std::optional<std::string>>& NarrativesSeen() const { return narrativesSeen; }

private:
    // A stored null element stays a null entry.
    std::vector<std::optional<std::string>> narrativesSeen;
};
