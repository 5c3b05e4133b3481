/*
 * Keeps the seen ids as a list in memory, read from and written to the settings store as one JSON
 * text. The overloads taking a quest, type and wave build the id through GetSeenID and pass it to
 * the overloads that work on the id itself. Changes reach storage only when the caller passes save
 * or calls the save method, which rewrites the whole list.
 */
#include "tutorial/narrative/NarrativeSeenState.h"

#include <algorithm>

#include "campaign/tables/QuestDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Json.h"
#include "tutorial/narrative/NarrativeText.h"

void NarrativeSeenState::LoadNarrativeSeenStates() {
    if (!Engine::SettingsStore::HasKey(NARRATIVES_SEEN_KEY)) {
        narrativesSeen.clear();
        return;
    }
    const std::string text = Engine::SettingsStore::GetString(NARRATIVES_SEEN_KEY);
    if (text.empty()) {
        return;
    }
    // Anything but a list (an object, a number, text that does not parse) leaves the record empty.
    std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_array()) {
        return;
    }
    narrativesSeen.clear();
    for (const Engine::Json::Value& item : parsed->as_array()) {
        if (item.is_null()) {
            narrativesSeen.emplace_back();
        } else if (item.is_string()) {
            narrativesSeen.emplace_back(std::string(item.as_string()));
        } else {
            // Other values are kept as their JSON text, so a stored number 5 becomes the string
            // "5" and is saved back as a string.
            narrativesSeen.emplace_back(Engine::Json::Write(item));
        }
    }
}

void NarrativeSeenState::SaveNarrativeSceenStates() {
    Engine::Json::Array list;
    for (const std::optional<std::string>& id : narrativesSeen) {
        if (id) {
            list.emplace_back(*id);
        } else {
            // Written as null again, so a null entry survives a load and save.
            list.emplace_back(nullptr);
        }
    }
    Engine::SettingsStore::SetString(NARRATIVES_SEEN_KEY, Engine::Json::Write(Engine::Json::Value(std::move(list))));
    Engine::SettingsStore::Save();
}

std::optional<std::string> NarrativeSeenState::GetSeenID(const QuestData* quest, NarrativeType narrativeType,
                                                         int wave) {
    if (!quest || narrativeType == NarrativeType::None) {
        return std::nullopt;
    }
    std::string id = quest->ID() + SEEN_ID_DELIMITER + NarrativeTypeName(narrativeType);
    // Only these two types repeat within a quest by wave, so wave 2 ends the id in "/2"; for other
    // types the wave argument is ignored.
    if (narrativeType == NarrativeType::PreWave || narrativeType == NarrativeType::PostWave) {
        id += SEEN_ID_DELIMITER + std::to_string(wave);
    }
    // Lookups by id compare exactly, so ids built here must share one letter case.
    return NarrativeText::Lower(id);
}

bool NarrativeSeenState::HasSeenNarrative(const QuestData* quest, NarrativeType narrativeType, int wave) const {
    return HasSeenNarrative(GetSeenID(quest, narrativeType, wave));
}

bool NarrativeSeenState::HasSeenNarrative(const std::optional<std::string>& seenID) const {
    // A missing id equals only a null entry in the list.
    return std::find(narrativesSeen.begin(), narrativesSeen.end(), seenID) != narrativesSeen.end();
}

void NarrativeSeenState::SetSeenNarrative(const QuestData* quest, NarrativeType narrativeType, int wave, bool save) {
    SetSeenNarrative(GetSeenID(quest, narrativeType, wave), save);
}

void NarrativeSeenState::SetSeenNarrative(const std::optional<std::string>& seenID, bool save) {
    // An id already present is neither added twice nor saved again, even with save set.
    if (!seenID || seenID->empty() || HasSeenNarrative(seenID)) {
        return;
    }
    narrativesSeen.push_back(seenID);
    if (save) {
        SaveNarrativeSceenStates();
    }
}

bool NarrativeSeenState::RemoveSeenNarrative(const QuestData* quest, NarrativeType narrativeType, int wave,
                                             bool save) {
    return RemoveSeenNarrative(GetSeenID(quest, narrativeType, wave), save);
}

bool NarrativeSeenState::RemoveSeenNarrative(const std::optional<std::string>& seenID, bool save) {
    if (!seenID || seenID->empty()) {
        return false;
    }
    auto found = std::find(narrativesSeen.begin(), narrativesSeen.end(), seenID);
    if (found == narrativesSeen.end()) {
        return false;
    }
    narrativesSeen.erase(found);
    if (save) {
        SaveNarrativeSceenStates();
    }
    return true;
}

bool NarrativeSeenState::RemoveSeenNarrative(const QuestData* quest, bool save) {
    if (!quest) {
        return false;
    }
    // The delimiter belongs to the prefix: without it, removing quest "q1" would also drop the
    // entries of "q10".
    const std::string prefix = NarrativeText::Lower(quest->ID() + SEEN_ID_DELIMITER);
    const std::size_t before = narrativesSeen.size();
    std::erase_if(narrativesSeen, [&](const std::optional<std::string>& id) {
        if (!id) {
            return false;
        }
        // Stored ids may come from storage in any case, so they are lowered before matching the
        // lowered prefix.
        const std::string lower = NarrativeText::Lower(*id);
        const std::string_view closing = "postnode";
        const bool endsClosing = lower.size() >= closing.size() &&
                                 lower.compare(lower.size() - closing.size(), closing.size(), closing) == 0;
        return lower.rfind(prefix, 0) == 0 && !endsClosing;
    });
    const bool removed = narrativesSeen.size() != before;
    // Nothing is written when no entry matched.
    if (removed && save) {
        SaveNarrativeSceenStates();
    }
    return removed;
}
