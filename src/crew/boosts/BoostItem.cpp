/*
 * Turns one saved boost into dates and back, keeping the raw date texts and unknown members from
 * Deserialize so that SaveToDict can return them unaltered.
 */
#include "crew/boosts/BoostItem.h"

#include "core/RJUtils.h"
#include "crew/boosts/BoostDataManager.h"
#include "engine/Format.h"

namespace {

// Tries the exact format first and a looser parse second; a text neither accepts gives MinValue
// instead of a failure, and the caller still receives that text.
Engine::DateTime ReadDate(const Engine::Json::Object& data, const char* key, std::string& text) {
    text = OrvCore::RJUtils::LoadString(data, key, "");
    auto date = Engine::DateTime::TryParseExact(text, "MM/dd/yyyy HH:mm:ss tt", Engine::CultureInfo::EnUS());
    if (!date) {
        date = Engine::DateTime::TryParse(text, Engine::CultureInfo::EnUS());
    }
    return Engine::DateTime::SpecifyKind(date.value_or(Engine::DateTime::MinValue()),
                                         Engine::DateTimeKind::Utc);
}

} // namespace

void BoostItem::Deserialize(const Engine::Json::Object& data) {
    ID = OrvCore::RJUtils::LoadString(data, "ID", "");
    readStart_ = Start = ReadDate(data, "Start", startText_);
    readEnd_ = End = ReadDate(data, "End", endText_);
    // Cleared first so that an item read a second time does not carry over members of the earlier
    // data.
    extra_.clear();
    for (const auto& member : data) {
        if (member.key() != "ID" && member.key() != "Start" && member.key() != "End") {
            extra_[member.key()] = member.value();
        }
    }
    // An ID is checked only against a loaded table, and an unknown one is just logged: the item
    // keeps it.
    if (BoostDataManager::HasInstance() && BoostDataManager::Instance().IsLoaded() &&
        !BoostDataManager::Instance().ContainsKey(ID)) {
        Engine::Debug::LogWarning("BOOST CONTROLLER - Cannot find ID " + ID);
    }
}

void BoostItem::SaveToDict(Engine::Json::Object& table) const {
    table["ID"] = ID;
    // An unreadable text left both Start and readStart_ at MinValue, so they match and the text
    // survives the save.
    table["Start"] = Start == readStart_ && !startText_.empty() ? startText_ : DateText(Start);
    table["End"] = End == readEnd_ && !endText_.empty() ? endText_ : DateText(End);
    for (const auto& member : extra_) {
        table[member.key()] = member.value();
    }
}

std::string BoostItem::DateText(Engine::DateTime date) {
    return date.ToString("MM/dd/yyyy HH:mm:ss tt", Engine::CultureInfo::EnUS());
}
