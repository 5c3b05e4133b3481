// The rule by which a quest opens only once enough stars have been earned over its league at its
// difficulty: a kind of count ("t") and the amount needed ("amt").
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Enum.h"
#include "engine/Json.h"

class QuestStarRequirement {
public:
    enum class ReqType { none = 0, wins = 1, oneStars = 2, twoStars = 3, threeStars = 4, leagueStars = 5 };

    QuestStarRequirement() = default;
    QuestStarRequirement(std::string type, int amount) : t(std::move(type)), amt(amount) {}

    // "t" as a type name (any letter case); a text that names no type is none. Read once.
    ReqType RequirementType() const;
    int RequiredAmount() const { return amt; }
    bool IsValid() const { return RequirementType() != ReqType::none && amt > 0; }

    // What the type counts over one star count per quest of a league; a never played quest
    // counts -1 and satisfies nothing.
    static int GetRequirementsSatisfied(ReqType type, const std::vector<int>& starCounts);
    int GetRequirementsNeeded(const std::vector<int>& starCounts) const;
    bool IsRequirementMet(const std::vector<int>& starCounts) const {
        return GetRequirementsNeeded(starCounts) == 0;
    }

    // The type named by text (any letter case), none when it names none.
    static ReqType ParseType(std::string_view text);

    std::string t;
    int amt = 0;

private:
    mutable std::optional<ReqType> type_;
};

template <> struct Engine::EnumTraits<QuestStarRequirement::ReqType> {
    static constexpr bool flags = false;
    using R = QuestStarRequirement::ReqType;
    static constexpr Engine::EnumMember<R> members[] = {
        {"none", R::none},
        {"wins", R::wins},
        {"oneStars", R::oneStars},
        {"twoStars", R::twoStars},
        {"threeStars", R::threeStars},
        {"leagueStars", R::leagueStars},
    };
};

void FromJson(const Engine::Json::Object& in, QuestStarRequirement& value);
void ToJson(Engine::Json::Object& out, const QuestStarRequirement& value);
