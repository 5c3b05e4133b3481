/*
 * Fills a feud record from one table row and answers questions about its phase. Populate reads the
 * plain fields, lets UpdateSchedule move the prep, start and end times onto a running schedule,
 * and then derives what depends on those times and on other tables. The getters keep no phase of
 * their own: they compare the stored times with the server clock on each call, so their answers
 * change as time passes without the record being touched.
 */
#include "factions/feud/FactionFeudDataManager.h"

#include <algorithm>
#include <cmath>

#include "core/RJUtils.h"
#include "core/ScenicUtils.h"
#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudManager.h"

namespace {

using Engine::DateTime;

// A missing key and a JSON null both read as empty; a value that is not a string comes back as its
// JSON text, so an id written as the number 12 still yields a usable id.
std::string Text(const Engine::Json::Object& row, const char* key) {
    const auto* v = row.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

std::string Art(const std::string& value) {
    return value.empty() ? std::string() : "UI/FactionFeuds/" + value;
}

int IntText(const Engine::Json::Object& row, const char* key) {
    return row.contains(key) ? OrvCore::RJUtils::LoadInt(row, key, 0) : 0;
}

std::uint32_t SecondsUntil(const DateTime& when) {
    // Subtracting in signed 64 bits lets a moment already past come out negative and be returned
    // as 0 instead of wrapping to a huge count.
    const std::int64_t left = OrvCore::RJUtils::EpochTime(when) -
                              OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
    return left > 0 ? static_cast<std::uint32_t>(std::min<std::int64_t>(left, UINT32_MAX)) : 0;
}

// A repeating window moves by whole weeks onto the latest start not after now, its end with it.
void MoveToCurrentWeek(OfferSchedule& schedule, DateTime now) {
    if (!schedule.repeat) {
        return;
    }
    const std::int64_t week = Engine::TimeSpan::TicksPerDay * 7;
    const std::int64_t offset = (now - schedule.start).Ticks();
    // The division rounds down for past and future starts alike, so the moved start is never after
    // now. A start 10 days ago moves on by 1 week to 3 days ago; one 3 days ahead has the offset
    // -3 days, gives -1, and moves back to 4 days ago.
    const std::int64_t weeks = offset >= 0 ? offset / week : -((-offset + week - 1) / week);
    schedule.start = schedule.start.AddTicks(weeks * week);
    schedule.end = schedule.end.AddTicks(weeks * week);
}

} // namespace

void FactionFeudData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    consumableLimit = 1;
    SetID(Text(r, "FactionWarID"));
    _Name = Text(r, "Name");
    auto date = [&r](const char* key, DateTime& into) {
        const std::string text = Text(r, key);
        if (!text.empty()) {
            into = OrvCore::RJUtils::ParseDateTime(text, DateTime());
        }
    };
    date("PrepTime", priorTime);
    date("StartTime", startTime);
    date("EndTime", endTime);
    warTimer = IntText(r, "WarTimer");
    costAmount = IntText(r, "CostAmt");
    maxMember = IntText(r, "MaxMemberPerWar");
    MinSuperstarsRequired = IntText(r, "MinSuperstarsRequired");
    // IntText gives 0 for an absent key, which would wipe out the default of 1 set above.
    if (r.contains("ConsumableLimit")) {
        consumableLimit = IntText(r, "ConsumableLimit");
    }
    scoringID = Text(r, "FactionFeudScoringID");
    battleHubOTAArt = Art(Text(r, "BattleHubOTAArt"));
    backgroundOTAArt = Art(Text(r, "BackgroundOTAArt"));
    battleHubTileODLArt = Art(Text(r, "BattleHubTileODLArt"));
    primaryColor1 = OrvCore::ScenicUtils::ColorFromOrvString(Text(r, "PrimaryColor_1"));
    primaryColor2 = OrvCore::ScenicUtils::ColorFromOrvString(Text(r, "PrimaryColor_2"));
    secondaryColor1 = OrvCore::ScenicUtils::ColorFromOrvString(Text(r, "SecondaryColor_1"));
    secondaryColor2 = OrvCore::ScenicUtils::ColorFromOrvString(Text(r, "SecondaryColor_2"));
    _EventCarouselID_Open = Text(r, "OpenStateCarousel");
    _MassMessage_Open = Text(r, "OpenStateMassMessage");
    _PushNotif_Open = Text(r, "OpenStatePushNotification");
    _EventCarouselID_Prep = Text(r, "PrepStateCarousel");
    _MassMessage_Prep = Text(r, "PrepStateMassMessage");
    _PushNotif_Prep = Text(r, "PrepStatePushNotification");

    _Schedules.clear();
    _PriorTimeSpan = Engine::TimeSpan::Zero();
    const auto* schedules = r.if_contains("schedules");
    if (schedules && schedules->is_array()) {
        for (const auto& entry : schedules->as_array()) {
            if (auto schedule = OfferSchedule::FromJson(entry)) {
                _Schedules.push_back(*schedule);
            } else {
                Engine::Debug::LogError("FactionFeud schedule entry is not valid: " + Engine::Json::ToText(entry));
            }
        }
        // The lead from preparation to start is measured on the first schedule, before
        // UpdateSchedule shifts anything, and then serves all schedules. Prep on Monday and a
        // first start on Tuesday at the same hour give one day. Without a prep time, or with one
        // after that start, the lead stays zero.
        if (priorTime != DateTime() && !_Schedules.empty() && _Schedules.front().start >= priorTime) {
            _PriorTimeSpan = _Schedules.front().start - priorTime;
        }
        UpdateSchedule();
    } else {
        Engine::Debug::Log("FactionFeud data doesn't have a schedules list");
    }

    // Has to follow UpdateSchedule, which may have replaced endTime. A part second counts as a
    // whole one (0.2 left gives 1), and the cap keeps a far-off end within an int.
    const double untilEnd = (endTime - OrvCore::RJUtils::ServerTimeUtc()).TotalSeconds();
    secondsUntilEndTime = untilEnd > 0 ? static_cast<int>(std::min(std::ceil(untilEnd), 2147483647.0)) : 0;

    const char* const slotKeys[MAX_SLOT] = {"FightCardSlot_1", "FightCardSlot_2", "FightCardSlot_3"};
    for (int i = 0; i < MAX_SLOT; ++i) {
        const std::string id = Text(r, slotKeys[i]);
        slots[i] = id.empty() ? nullptr : FightCardSlotTemplateDataManager::Instance().GetData(id, true);
    }
    const std::string board = Text(r, "LeaderboardID");
    leaderboard = board.empty() ? nullptr : FactionFeudLeaderboardDataManager::Instance().GetData(board, true);

    _CostCurrencies.clear();
    // A row that has the key accepts just the listed currencies, in the listed order; a row
    // without it accepts each currency of the feud token category.
    if (r.contains("CostCurrencies")) {
        for (const std::string& id : OrvCore::DataTables::SplitList(Text(r, "CostCurrencies"))) {
            _CostCurrencies.push_back(CurrencyDataManager::Instance().GetData(id, true));
        }
    } else {
        for (CurrencyData* currency : CurrencyDataManager::Instance().GetDatabase()) {
            if (currency && currency->CurrencyCategory() == CurrencyCategoryEnum::FactionFeudToken) {
                _CostCurrencies.push_back(currency);
            }
        }
    }
}

bool FactionFeudData::AcceptsCurrency(const std::string& currencyId) const {
    return std::any_of(_CostCurrencies.begin(), _CostCurrencies.end(),
                       [&](const CurrencyData* c) { return c && c->ID() == currencyId; });
}

std::uint32_t FactionFeudData::priorTimeLeft() const {
    return SecondsUntil(startTime);
}

std::uint32_t FactionFeudData::activeTimeLeft() const {
    return SecondsUntil(endTime);
}

const std::string& FactionFeudData::EventCarouselID() const {
    return priorTimeLeft() != 0 ? _EventCarouselID_Prep : _EventCarouselID_Open;
}

const std::string& FactionFeudData::MassMessage() const {
    return priorTimeLeft() != 0 ? _MassMessage_Prep : _MassMessage_Open;
}

const std::string& FactionFeudData::PushNotificationMessage() const {
    return priorTimeLeft() != 0 ? _PushNotif_Prep : _PushNotif_Open;
}

bool FactionFeudData::IsNew() const {
    // startTime moves on with a repeating schedule, so a feud seen last week turns new again once
    // UpdateSchedule has put its start into this week.
    return FactionFeudManager::GetLastSeenTime(*this) < startTime;
}

std::vector<int> FactionFeudData::GetSlotCounts() const {
    std::vector<int> counts;
    for (const FightCardSlotTemplateData* slot : slots) {
        counts.push_back(slot ? slot->Slots : 2);
    }
    return counts;
}

void FactionFeudData::UpdateSchedule() {
    if (!AllowUpdateSchedule || _Schedules.empty()) {
        return;
    }
    const DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    for (OfferSchedule& schedule : _Schedules) {
        MoveToCurrentWeek(schedule, now);
        const DateTime prep = schedule.start - _PriorTimeSpan;
        // The first match wins, so the list's order decides between overlapping windows. The end
        // itself is outside the window, and when nothing matches the three times stay as they
        // were.
        if (prep <= now && now < schedule.end) {
            priorTime = prep;
            startTime = schedule.start;
            endTime = schedule.end;
            return;
        }
    }
}

// The header declares these instantiations extern, so other sources rely on the code generated
// here to link.
template class OrvCore::DataManagerCore<FactionFeudDataManager, FactionFeudData>;
template class OrvCore::DataManager<FactionFeudDataManager, FactionFeudData>;
