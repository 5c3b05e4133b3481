#include "social/ProfanityFilterDataManager.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/WordMask.h"

template class OrvCore::DataManagerCore<ProfanityFilterDataManager, ProfanityFilterData>;
template class OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData>;

std::string ProfanityFilterData::BuildPattern(const std::string& badWord) {
    return Engine::WordMask::Pattern(badWord);
}

void ProfanityFilterData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "Index"));
    BadWord = OrvCore::DataTables::RowText(row, "BadWord");
    regEx_.reset();
    compiled_ = false;
}

const std::regex* ProfanityFilterData::RegEx() const {
    if (!compiled_) {
        compiled_ = true;
        if (BadWord.empty()) {
            return nullptr; // an empty pattern would match every name
        }
        try {
            regEx_.emplace(BuildPattern(BadWord), std::regex::ECMAScript | std::regex::icase);
        } catch (const std::regex_error&) {
            Engine::Debug::LogError("Profanity pattern refused: " + BadWord);
        }
    }
    return regEx_ ? &*regEx_ : nullptr;
}

bool ProfanityFilterDataManager::ContainsProfanity(const std::string& name) const {
    std::string text(Engine::Trim(name));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(DatabaseArray.begin(), DatabaseArray.end(), [&](const ProfanityFilterData* row) {
        const std::regex* pattern = row->RegEx();
        return pattern && std::regex_search(text, *pattern);
    });
}

std::string ProfanityFilterDataManager::ReplaceProfanity(const std::string& input) const {
    std::string text = input;
    std::set<std::string> seen;
    for (const ProfanityFilterData* row : DatabaseArray) {
        // The first row of each id, as the keyed table holds them.
        const std::regex* pattern = seen.insert(row->ID()).second ? row->RegEx() : nullptr;
        if (!pattern) {
            continue;
        }
        text = Engine::WordMask::Mask(text, *pattern);
    }
    return text;
}
