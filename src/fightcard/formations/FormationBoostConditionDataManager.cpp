/*
 * Turns a row's requirement text into condition objects and tests teams and single characters
 * against them. The first query on a row cuts the text at commas and hands each term to the
 * factory, which tries the efficiency form and then the category form. The conditions and the
 * invalid flag stay cached in the row, so later queries do not parse again. Category IDs are
 * resolved during that parse, so the category table must be filled before a row is first queried.
 */
#include "fightcard/formations/FormationBoostConditionDataManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

// These match the extern template declarations in the header, which keep other sources from
// instantiating the members themselves.
template class OrvCore::DataManagerCore<FormationBoostConditionDataManager, FormationBoostConditionData>;
template class OrvCore::DataManagerV2<FormationBoostConditionDataManager, FormationBoostConditionData>;

namespace {

// Empty pieces are kept: "a,,b" gives three parts and an empty text gives one empty part. The
// result therefore has at least one element, and callers may read parts[0] unchecked.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string Trim(const std::string& text) {
    // Takes unsigned char because std::isspace is undefined for negative char values.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    // base() points just past the last non-blank character. For an all-blank text first is the end
    // and last the beginning, so the test below yields an empty string.
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

// A decimal integer with blanks around it; 0 for anything else.
int ReadCount(const std::string& text) {
    const std::string trimmed = Trim(text);
    int value = 0;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // std::from_chars accepts no leading plus sign, so it is skipped here and "+3" reads as 3.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up, so "3x" gives 0, as does a number too large for int.
    return ec == std::errc() && ptr == end && begin != end ? value : 0;
}

void Replace(std::string& text, const std::string& mark, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the mark cannot loop
    // forever.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
}

} // namespace

// ---- the category form --------------------------------------------------------------------------

std::unique_ptr<CharacterCategoryCondition> CharacterCategoryCondition::TryCreate(const std::string& term) {
    // "A+B:2" splits into "A+B" and "2", then the first part into the IDs A and B.
    const auto parts = Split(term, ':');
    if (parts.size() < 2) {
        return nullptr;
    }
    auto condition = std::make_unique<CharacterCategoryCondition>();
    for (const std::string& piece : Split(parts[0], '+')) {
        const std::string id = Trim(piece);
        if (id.empty()) {
            continue;
        }
        const CharacterCategoryData* category = CharacterCategoryDataManager::HasInstance()
                                                    ? CharacterCategoryDataManager::Instance().GetData(id, true)
                                                    : nullptr;
        if (!category) {
            // A misspelt category must not leave the others to count alone.
            return nullptr;
        }
        // Only the pointer is kept, so the category rows must outlive the condition.
        condition->categories.push_back(category);
    }
    condition->count = ReadCount(parts[1]);
    // A count of 0 would be met by every team, so it makes the term invalid, as does a count that
    // cannot be read.
    if (condition->categories.empty() || condition->count <= 0) {
        return nullptr;
    }
    return condition;
}

bool CharacterCategoryCondition::HasAll(const CharacterData* character) const {
    if (!character) {
        return false;
    }
    const auto& own = character->Categories();
    // Categories match by ID, not by address. An empty wanted list would match every character,
    // which TryCreate rules out.
    return std::all_of(categories.begin(), categories.end(), [&](const CharacterCategoryData* wanted) {
        return std::any_of(own.begin(), own.end(),
                           [&](const CharacterCategoryData* c) { return c && c->ID() == wanted->ID(); });
    });
}

bool CharacterCategoryCondition::IsMet(const BoostConditionTeam& team) const {
    // Empty slots are null and HasAll refuses them, so they never count. With a count of 2, two
    // matching characters among five slots are enough.
    const auto matching = std::count_if(team.characters.begin(), team.characters.end(),
                                        [this](const CharacterData* c) { return HasAll(c); });
    return matching >= count;
}

// The count plays no part here: one character passes by having all the categories itself.
bool CharacterCategoryCondition::IsMetAny(const BoostConditionTeam&, const CharacterData* character, int) const {
    return HasAll(character);
}

std::string CharacterCategoryCondition::ToString() const {
    std::string text = std::to_string(count);
    for (const CharacterCategoryData* category : categories) {
        text += " ";
        text += category->Category() == Link_Category::Role ? category->ShortName() : category->Name();
    }
    return text;
}

// ---- the average zone efficiency form -------------------------------------------------------------

std::unique_ptr<AverageZoneEfficiencyCondition> AverageZoneEfficiencyCondition::TryCreate(const std::string& term) {
    const auto parts = Split(term, ':');
    if (parts.size() < 2 || parts[0] != "AvgZE") {
        return nullptr;
    }
    auto condition = std::make_unique<AverageZoneEfficiencyCondition>();
    condition->minimumEfficiency = ReadCount(parts[1]);
    return condition;
}

bool AverageZoneEfficiencyCondition::IsMet(const BoostConditionTeam& team) const {
    const int average = team.averageZoneEfficiency ? team.averageZoneEfficiency() : 0;
    // Strictly above: with a minimum of 50, an average of 50 fails and 51 passes.
    return average > minimumEfficiency;
}

bool AverageZoneEfficiencyCondition::IsMetAny(const BoostConditionTeam& team, const CharacterData* character,
                                              int slotIndex) const {
    if (!character || !team.zoneEfficiency) {
        return false;
    }
    const auto efficiency = team.zoneEfficiency(*character, slotIndex);
    // No value means the character has no efficiency in that slot, which fails whatever the
    // minimum is.
    return efficiency && *efficiency > minimumEfficiency;
}

std::string AverageZoneEfficiencyCondition::ToString() const {
    std::string text = OrvCore::OrvLocalization::Get("!!FORMATION_BOOST_CONDITION_AVG_ZE");
    Replace(text, "<efficiency>", std::to_string(minimumEfficiency));
    return text;
}

std::unique_ptr<FormationBoostCondition> FormationBoostConditionFactory::Create(const std::string& term) {
    // The efficiency form goes first, since the category form would look its prefix up as a
    // category ID.
    if (auto average = AverageZoneEfficiencyCondition::TryCreate(term)) {
        return average;
    }
    if (auto category = CharacterCategoryCondition::TryCreate(term)) {
        return category;
    }
    return nullptr;
}

// ---- the rows ---------------------------------------------------------------------------------------

void FormationBoostConditionData::Parse() const {
    if (parsed_) {
        return;
    }
    // Set before the work so that a row without text is also handled only once. A later change to
    // r has no effect on the cached terms.
    parsed_ = true;
    // Split would turn an empty text into one empty term, which would mark the row invalid.
    if (!r || r->empty()) {
        return;
    }
    for (const std::string& term : Split(*r, ',')) {
        if (auto condition = FormationBoostConditionFactory::Create(term)) {
            requirements_.push_back(std::move(condition));
        } else {
            // The loop goes on, so each bad term is logged and the good ones stay readable through
            // Requirements.
            invalidTerm_ = true;
            Engine::Debug::LogError("DATA ERROR: invalid formation boost condition: " + term);
        }
    }
}

const std::vector<std::shared_ptr<const FormationBoostCondition>>& FormationBoostConditionData::Requirements() const {
    Parse();
    return requirements_;
}

bool FormationBoostConditionData::HasInvalidTerm() const {
    Parse();
    return invalidTerm_;
}

bool FormationBoostConditionData::IsMet(const BoostConditionTeam& team) const {
    // This call also runs the parse, so requirements_ is filled before it is read below.
    if (HasInvalidTerm()) {
        return false;
    }
    return std::all_of(requirements_.begin(), requirements_.end(),
                       [&](const auto& term) { return term->IsMet(team); });
}

bool FormationBoostConditionData::IsMetAny(const BoostConditionTeam& team, const CharacterData* character,
                                           int slotIndex) const {
    const auto& terms = Requirements();
    // The invalid flag is not consulted here: the terms that did parse are still asked.
    return std::any_of(terms.begin(), terms.end(),
                       [&](const auto& term) { return term->IsMetAny(team, character, slotIndex); });
}
