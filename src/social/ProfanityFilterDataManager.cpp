/*
 * Compiles each listed word into a matcher while its row loads, then runs those matchers over
 * names to reject them and over free text to mask it.
 */
#include "social/ProfanityFilterDataManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "engine/util/WordMask.h"

// The header declares both templates extern, so their members are instantiated here.
template class OrvCore::DataManagerCore<ProfanityFilterDataManager, ProfanityFilterData>;
template class OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData>;

std::string ProfanityFilterData::BuildPattern(const std::string& badWord) {
    return Engine::WordMask::Pattern(badWord);
}

void ProfanityFilterData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "Index"));
    BadWord = OrvCore::DataTables::RowText(row, "BadWord");
    // Cleared first, so that a row populated again cannot keep the pattern of its former word.
    regEx_.reset();
    if (BadWord.empty()) {
        return; // an empty pattern would match every name
    }
    regEx_ = Engine::WordMask::Matcher::Compile(BuildPattern(BadWord));
    if (!regEx_) {
        Engine::Debug::LogError("Profanity pattern refused: " + BadWord);
    }
}

// Checks each row, including those that repeat an id, and skips rows without a pattern.
bool ProfanityFilterDataManager::ContainsProfanity(const std::string& name) const {
    const std::string text(Engine::Trim(Engine::Unicode::ToLower(name)));
    return std::any_of(DatabaseArray.begin(), DatabaseArray.end(), [&](const ProfanityFilterData* row) {
        const Engine::WordMask::Matcher* pattern = row->RegEx();
        return pattern && pattern->Search(text);
    });
}

std::string ProfanityFilterDataManager::ReplaceProfanity(const std::string& input) const {
    std::string text = input;
    std::set<std::string> seen;
    for (const ProfanityFilterData* row : DatabaseArray) {
        // The first row of each id, as the keyed table holds them.
        const Engine::WordMask::Matcher* pattern = seen.insert(row->ID()).second ? row->RegEx() : nullptr;
        // An id is marked as seen even when its first row has no pattern, so later rows with that
        // id are skipped too.
        if (!pattern) {
            continue;
        }
        // Each row works on the text already masked by the rows before it.
        text = Engine::WordMask::Mask(text, *pattern);
    }
    return text;
}
