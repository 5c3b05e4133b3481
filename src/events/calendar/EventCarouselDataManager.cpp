/*
 * Reads the rows of the carousel table into typed fields and tells whether a row is running at a
 * given time. Populate takes the columns one by one, with small helpers that turn text into lists,
 * rewards, colours and localised strings. Bad prizes and colours are logged and left out, so one
 * faulty cell does not cost the whole row.
 */
#include "events/calendar/EventCarouselDataManager.h"

#include <cstdlib>

#include "campaign/tables/QuestDataManager.h"
#include "core/RJUtils.h"
#include "core/TextSplit.h"
#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

// The one place where these templates are instantiated; the header declares them extern, so
// removing these lines breaks the link of whatever uses the table.
template class OrvCore::DataManagerCore<EventCarouselDataManager, EventCarouselData>;
template class OrvCore::DataManager<EventCarouselDataManager, EventCarouselData>;

namespace {

using OrvCore::RJUtils;

std::vector<std::string> SplitAll(const std::string& text) {
    return OrvCore::SplitAll(text, ',');
}

std::optional<std::vector<std::string>> List(const Engine::Json::Object& row, const char* key) {
    const std::string text = RJUtils::LoadString(row, key, "");
    if (text.empty()) {
        return std::nullopt;
    }
    return SplitAll(text);
}

// Entries that throw or give no reward are dropped, so the result can be shorter than the column
// and positions in it need not match the text.
std::vector<std::shared_ptr<RewardEntry>> Prizes(const Engine::Json::Object& row, const char* key) {
    std::vector<std::shared_ptr<RewardEntry>> prizes;
    const std::string text = RJUtils::LoadString(row, key, "");
    if (text.empty()) {
        return prizes;
    }
    for (const std::string& entry : SplitAll(text)) {
        try {
            if (auto reward = QuestData::CreateRewardEntry(entry)) {
                prizes.push_back(std::move(reward));
            }
        } catch (const std::exception&) {
            Engine::Debug::LogWarning("carousel prize \"" + entry + "\" is not a reward; it is left out");
        }
    }
    return prizes;
}

// Maps 0 to 255 onto 0 to 1 without clamping: "128" gives about 0.502 and "510" gives 2. Text that
// does not start with a number gives 0, while "12x" still reads as 12.
float Channel(const std::string& part) {
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    return end == part.c_str() ? 0.0f : float(value) / 255.0f;
}

// An empty key stays empty and is not looked up, so a missing text shows nothing.
std::string Localized(const std::string& key) {
    return key.empty() ? key : OrvCore::OrvLocalization::Get(key);
}

} // namespace

void EventCarouselData::Populate(const Engine::Json::Object* object) {
    if (!object) {
        return;
    }
    const Engine::Json::Object& row = *object;
    SetID(RJUtils::LoadString(row, "ID", ""));
    Title = Localized(RJUtils::LoadString(row, "Title", ""));
    Description = Localized(RJUtils::LoadString(row, "Tagline", ""));
    Prefab = RJUtils::LoadString(row, "PrefabTemplate", "");
    MiniPrefab = RJUtils::LoadString(row, "MiniPrefabTemplate", "frontEnd_mail_event_tile");
    LinkUri = RJUtils::LoadString(row, "LinkUri", "");
    Priority = RJUtils::LoadInt(row, "Priority", 9999);
    Logos = List(row, "LogoTex");
    Textures = List(row, "Textures");
    StarburstText = List(row, "StarburstText");
    StarburstNum = List(row, "StarburstNum");
    TexturesForInbox = List(row, "TexturesForMiniPrefab");
    PrizeSlotOption1 = Prizes(row, "PrizesSlotOption1");
    PrizeSlotOption2 = Prizes(row, "PrizesSlotOption2");
    ExtraImages = {RJUtils::LoadString(row, "ExtraImage1", ""), RJUtils::LoadString(row, "ExtraImage2", "")};
    // Reset before BGColor is read, so a row populated again does not keep its former colour.
    Color = Engine::Color::white();
    ColorProvided = false;
    if (const std::string color = RJUtils::LoadString(row, "BGColor", ""); !color.empty()) {
        const std::vector<std::string> parts = SplitAll(color);
        // "255,128,0" gives red 1, green about 0.502, blue 0 and full opacity; a fourth number
        // sets the opacity. With fewer than three parts the colour stays white and ColorProvided
        // stays false.
        if (parts.size() >= 3) {
            Color = Engine::Color(Channel(parts[0]), Channel(parts[1]), Channel(parts[2]),
                                  parts.size() >= 4 ? Channel(parts[3]) : 1.0f);
            ColorProvided = true;
        } else {
            Engine::Debug::LogWarning("carousel row " + ID() + ": BGColor \"" + color + "\" needs three numbers");
        }
    }
    StartDate = RJUtils::LoadDateTimeOrNull(row, "StartDate");
    EndDate = RJUtils::LoadDateTimeOrNull(row, "EndDate");
}

// A row without dates is active at any moment, and one whose start lies after its end at none.
bool EventCarouselData::IsActive(std::optional<Engine::DateTime> now) const {
    const Engine::DateTime t = now ? *now : OrvCore::RJClockUtils::ServerTimeUtc();
    return (!StartDate || !(t < *StartDate)) && (!EndDate || !(*EndDate < t));
}
