#include "social/ProfanityFilterDataManager.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

template class OrvCore::DataManagerCore<ProfanityFilterDataManager, ProfanityFilterData>;
template class OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData>;

namespace {

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

std::string ProfanityFilterData::BuildPattern(const std::string& badWord) {
    static const std::string kMeta = "\\^$.|?*+()[]{}-/";
    std::string escaped;
    bool hasWord = false;
    for (char c : badWord) {
        hasWord = hasWord || IsWordChar(c);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            // The words of a phrase may stand apart by any white space, or by none.
            escaped += "\\s*";
        } else if (kMeta.find(c) != std::string::npos) {
            escaped += '\\';
            escaped += c;
        } else {
            escaped += c;
        }
    }
    return hasWord ? "\\b\\w*" + escaped + "\\w*\\b" : escaped;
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
        std::vector<std::string> matches;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), *pattern);
             it != std::sregex_iterator(); ++it) {
            if (!it->str().empty()) {
                matches.push_back(it->str());
            }
        }
        for (const std::string& match : matches) {
            const std::string stars(match.size(), '*');
            for (std::size_t at = text.find(match); at != std::string::npos;
                 at = text.find(match, at + stars.size())) {
                text.replace(at, match.size(), stars);
            }
        }
    }
    return text;
}
