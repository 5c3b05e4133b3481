// characters/ comes before crew/ in the model tier, yet a character wears the crew's skins. The
// skin table is asked through these slots, which the composition root fills on first use: every
// reader calls EnsureInstalled first. An empty slot answers as if there were no skin table (or
// no Fight Card feature).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine
class CharacterData;
class SkinData;
class SkinVisualData;

class CharacterModelHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    // What a character reads of a skin row.
    struct SkinLook {
        std::string id;
        std::string groupId;              // the superstar group the skin belongs to; empty for any
        std::string visualId;             // the look it names
        SkinVisualData* visual = nullptr; // that look's row; null when the look table lacks it
    };
    // The skin row of an ID; nullopt without the table or the row.
    static inline std::function<std::optional<SkinLook>(std::string_view skinId)> SkinById;
    // The skins of a superstar group, in table order; nullopt without the skin table.
    static inline std::function<std::optional<std::vector<SkinLook>>(std::string_view groupId)> SkinsOfGroup;
    // The skin row that names a look; null without the table or such a row.
    static inline std::function<SkinData*(const SkinVisualData&)> SkinOfLook;
    // A skin row's ID, group and look ID; its look's row is not looked up.
    static inline std::function<SkinLook(const SkinData&)> LookOf;
    // Whether the Fight Card feature exists in this run (it holds the characters of its cards).
    static inline std::function<bool()> FightCardFeatureExists;
    // Whether a links row of that link names the row's superstar group (the link bonuses' rule);
    // empty: no link.
    static inline std::function<bool(const CharacterData& row, std::string_view linkId)> HasLink;
    // The developer's scene-placed player of a debug team (team, index); null without the scene's
    // debug team container or that player. The costume drivers dress it when no match or stand
    // supplies models.
    static inline std::function<Engine::GameObject*(int team, int index)> DebugTeamModel;

private:
    static void Install();
};
