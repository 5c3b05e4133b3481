// The table "db_Profanity.json": listed words and phrases, each compiled into a pattern as its
// row is read. It tells whether a name may be used and stars listed words out of free text.
#pragma once
#include <optional>
#include <string>

#include "core/data/DataManager.h"
#include "engine/util/WordMask.h"

class ProfanityFilterData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string BadWord;
    // Matches the whole word that holds the listed word (or the symbols alone, exactly); null for
    // an empty word or a pattern the library refuses (logged once).
    const Engine::WordMask::Matcher* RegEx() const { return regEx_ ? &*regEx_ : nullptr; }

    // The pattern of a listed word: blanks between its words match any white space or none.
    static std::string BuildPattern(const std::string& badWord);

private:
    std::optional<Engine::WordMask::Matcher> regEx_;
};

class ProfanityFilterDataManager
    : public OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData> {
public:
    // Whether any row matches the name, trimmed and lower-cased.
    bool ContainsProfanity(const std::string& name) const;
    // The text with every listed word's matches replaced by one asterisk per character.
    std::string ReplaceProfanity(const std::string& input) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Profanity.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ProfanityFilterDataManager, ProfanityFilterData>;
extern template class OrvCore::DataManager<ProfanityFilterDataManager, ProfanityFilterData>;
