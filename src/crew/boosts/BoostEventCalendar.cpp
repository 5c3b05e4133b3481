/*
 * Turns timed calendar events into boost numbers, either for one moment or over a window of time.
 * Buff queries pass events through Matching, which gets the buff from GetBuffData; that builds it
 * from the boost table once and keeps it on the event. Moment queries add up the active buffs,
 * while window queries use ForEachSlicePair to weigh percent buffs by how long they last. The lazy
 * sequences hold the calendar by reference, so it must outlive them, and the buff pointers belong
 * to the events.
 */
#include "crew/boosts/BoostEventCalendar.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>

#include "core/RJUtils.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace {
using Effect = BoostEventCalendar::Effect;
using Kind = BoostEventCalendar::Kind;

// FLT_MIN is the smallest normal positive float, not the most negative one. As a tolerance it is
// so small that in practice only a true zero falls below it.
constexpr float kZero = FLT_MIN;

const char* KindName(Kind kind) {
    return kind == Kind::Percent ? "Percent" : "Absolute";
}

// Gives null both when the table has no instance and when the ID is unknown, with the same warning
// for either. Callers skip such events.
const BoostData* Row(const std::string& id) {
    const BoostData* row =
        BoostDataManager::HasInstance() ? BoostDataManager::Instance().GetData(id, true) : nullptr;
    if (!row) {
        Engine::Debug::LogWarning("missing boost data for ID: " + id);
    }
    return row;
}

// Letter case is ignored. A buff with no second values matches no key at all.
bool HasKey(const BuffData& buff, const std::string& key) {
    for (const std::string& name : buff.GetValue2List()) {
        if (Engine::EqualsIgnoreCase(name, key)) {
            return true;
        }
    }
    return false;
}

// Whether an event's buff is of the effect, carries the key and has the kind asked; a buff of
// the wrong kind is logged.
const BuffData* Matching(const EventCalendar::Event& event, Effect effect, Kind kind,
                         const BoostEventCalendar::Key& requiredValue2) {
    const BuffData* buff = BoostEventCalendar::GetBuffData(event);
    // An unset key accepts any buff of the effect, but a key that is set to the empty string must
    // still be found in the list. The kind is tested afterwards, so the log names only buffs that
    // match in all other respects.
    if (!buff || buff->Effect != effect || (requiredValue2 && !HasKey(*buff, *requiredValue2))) {
        return nullptr;
    }
    if (buff->ParamType != kind) {
        Engine::Debug::Log(std::string("skipping ") + KindName(buff->ParamType) + " buff because " +
                           KindName(kind) + " buff is required");
        return nullptr;
    }
    return buff;
}

// Called from inside the walks, so an unset time means the server's time when the walk runs, not
// when the sequence was made.
Engine::DateTime Now(const BoostEventCalendar::Time& now) {
    return now.value_or(OrvCore::RJUtils::ServerTimeUtc());
}

float Seconds(Engine::TimeSpan span) {
    return float(span.TotalSeconds());
}

// Adds every buff in the slice without looking at its effect or kind, so the slice must already be
// filtered. Buffs of 0.25 and 0.5 give 0.75.
float SliceSum(const EventCalendar::EventsTimeSlice& slice) {
    float sum = 0;
    for (const EventCalendar::EventPtr& event : slice.events) {
        if (const BuffData* buff = BoostEventCalendar::GetBuffData(*event)) {
            sum += buff->Value;
        }
    }
    return sum;
}

// Per key of the buffs' second values (the empty key only when allowed): a new key starts at
// start + the buff's amount, a present one adds it.
template <class V, class Amount>
BoostEventCalendar::KeyedValues<V> ByKey(const Engine::LazySequence<const BuffData*>& buffs,
                                         bool allowEmptyKey, V start, Amount amount) {
    // The start value counts once per key. With a start of 1.0, buffs of 0.25 and 0.5 on one key
    // give 1.25 and then 1.75. A buff that lists two keys counts in full for both.
    BoostEventCalendar::KeyedValues<V> out;
    for (const BuffData* buff : buffs) {
        for (const std::string& key : buff->GetValue2List()) {
            if (key.empty() && !allowEmptyKey) {
                continue;
            }
            // try_emplace leaves a present entry alone and reports it through added, which is why
            // the amount is added separately below.
            auto [it, added] = out.try_emplace(key, start + amount(*buff));
            if (!added) {
                it->second += amount(*buff);
            }
        }
    }
    return out;
}

// Only logs; the callers carry on with the negative boost.
void LogNegative(Effect effect) {
    Engine::Debug::LogError("DATA ERROR: boost is unexpectedly negative, which could cause problems: " +
                            Engine::EnumToString(effect));
}

// The walks behind the lazy sequences; each takes its arguments by value, so that a kept
// sequence does not depend on its caller's temporaries.
Engine::Generator<const BoostData*> WalkActiveBoosts(const EventCalendar& calendar,
                                                     BoostEventCalendar::Time now) {
    for (const EventCalendar::EventPtr& event :
         calendar.GetActiveEvents(std::string(BoostEventCalendar::EVENT_TYPE_BOOST), Now(now))) {
        // An event whose row is missing is left out and the walk goes on.
        if (const BoostData* row = Row(event->eventID)) {
            co_yield row;
        }
    }
}

Engine::Generator<const BuffData*> WalkActiveBuffs(const EventCalendar& calendar, Effect effect, Kind kind,
                                                   BoostEventCalendar::Time now,
                                                   BoostEventCalendar::Key requiredValue2) {
    for (const EventCalendar::EventPtr& event :
         calendar.GetActiveEvents(std::string(BoostEventCalendar::EVENT_TYPE_BOOST), Now(now))) {
        if (const BuffData* buff = Matching(*event, effect, kind, requiredValue2)) {
            co_yield buff;
        }
    }
}

Engine::Generator<EventCalendar::EventsTimeSlice> WalkBuffSlices(const EventCalendar& calendar, Effect effect,
                                                                 Kind kind, Engine::DateTime start,
                                                                 Engine::DateTime end,
                                                                 BoostEventCalendar::Key requiredValue2) {
    for (const EventCalendar::EventsTimeSlice& slice :
         calendar.GetTimeSlices(start, end, std::string(BoostEventCalendar::EVENT_TYPE_BOOST))) {
        // The copy keeps the start time and only the matching events. It is yielded even when
        // empty, because its start marks where the slice before it ends; dropping it would stretch
        // that slice's boost over time it does not cover.
        EventCalendar::EventsTimeSlice matching(slice.start);
        for (const EventCalendar::EventPtr& event : slice.events) {
            if (Matching(*event, effect, kind, requiredValue2)) {
                matching.events.push_back(event);
            }
        }
        co_yield std::move(matching);
    }
}

// Each pair of consecutive slices of the window's percent buffs, in order: the earlier slice
// lasts until the later one starts. The visitor returns false to stop the walk there.
template <class Visit>
void ForEachSlicePair(const EventCalendar& calendar, Effect effect, Engine::DateTime start,
                      Engine::DateTime end, const BoostEventCalendar::Key& requiredValue2, Visit visit) {
    // Holds a copy of the slice before, so it stays valid when the walk moves on. Three slices
    // give two visits; a single slice gives none, since nothing marks its end.
    std::optional<EventCalendar::EventsTimeSlice> previous;
    for (const EventCalendar::EventsTimeSlice& slice :
         BoostEventCalendar::GetBuffSlices(calendar, effect, Kind::Percent, start, end, requiredValue2)) {
        if (previous && !visit(*previous, slice)) {
            return;
        }
        previous = slice;
    }
}
} // namespace

// The pointer returned is owned by the event's eventData and lasts only as long as that does. Null
// means that the event has no usable buff.
const BuffData* BoostEventCalendar::GetBuffData(const EventCalendar::Event& event) {
    if (event.eventID.empty()) {
        return nullptr;
    }
    if (event.eventData.has_value()) {
        // The pointer form of any_cast gives null on another type instead of throwing, so an event
        // that carries other data simply has no buff.
        const auto* cached = std::any_cast<std::shared_ptr<BuffData>>(&event.eventData);
        return cached ? cached->get() : nullptr;
    }
    const BoostData* row = Row(event.eventID);
    // A failed lookup is not remembered: the next call searches and warns again.
    if (!row) {
        return nullptr;
    }
    auto buff = std::make_shared<BuffData>(BoostItem(*row));
    // The stored type must stay exactly shared_ptr<BuffData>, or the any_cast above will not
    // recognise it on the next call.
    event.eventData = buff;
    return buff.get();
}

// The time is captured by value but the calendar by reference, so a kept sequence needs the
// calendar to stay alive.
Engine::LazySequence<const BoostData*> BoostEventCalendar::GetActiveBoosts(const EventCalendar& calendar,
                                                                           Time now) {
    return Engine::LazySequence<const BoostData*>(
        [&calendar, now] { return WalkActiveBoosts(calendar, now); });
}

Engine::LazySequence<const BuffData*> BoostEventCalendar::GetActiveBuffs(const EventCalendar& calendar,
                                                                         Effect effect, Kind kind, Time now,
                                                                         const Key& requiredValue2) {
    return Engine::LazySequence<const BuffData*>([&calendar, effect, kind, now, requiredValue2] {
        return WalkActiveBuffs(calendar, effect, kind, now, requiredValue2);
    });
}

int BoostEventCalendar::GetActiveBoostAbsolute(const EventCalendar& calendar, Effect effect, Time now,
                                               const Key& requiredValue2) {
    int sum = 0;
    for (const BuffData* buff : GetActiveBuffs(calendar, effect, Kind::Absolute, now, requiredValue2)) {
        // Each value loses its fraction before it is added, so two buffs of 1.5 give 2, not 3.
        sum += static_cast<int>(buff->Value);
    }
    return sum;
}

BoostEventCalendar::KeyedValues<int>
BoostEventCalendar::GetActiveBoostAbsolutes(const EventCalendar& calendar, Effect effect, Time now,
                                            bool allowEmptyKey) {
    // Cuts fractions per buff, as the single sum does. A key that no active buff carries is absent
    // from the result, not present with 0.
    return ByKey<int>(GetActiveBuffs(calendar, effect, Kind::Absolute, now), allowEmptyKey, 0,
                      [](const BuffData& buff) { return static_cast<int>(buff.Value); });
}

float BoostEventCalendar::GetActiveBoostMultiplier(const EventCalendar& calendar, Effect effect, Time now,
                                                   const Key& requiredValue2) {
    // Percent buffs add up and do not compound: 0.25 and 0.5 give 1.75, not 1.25 * 1.5. With no
    // buffs the result is 1.
    float multiplier = 1.0f;
    for (const BuffData* buff : GetActiveBuffs(calendar, effect, Kind::Percent, now, requiredValue2)) {
        multiplier += buff->Value;
    }
    return multiplier;
}

BoostEventCalendar::KeyedValues<float>
BoostEventCalendar::GetActiveBoostMultipliers(const EventCalendar& calendar, Effect effect, Time now,
                                              bool allowEmptyKey) {
    // The start of 1.0 makes each entry a full multiplier. Callers should read an absent key as no
    // boost.
    return ByKey<float>(GetActiveBuffs(calendar, effect, Kind::Percent, now), allowEmptyKey, 1.0f,
                        [](const BuffData& buff) { return buff.Value; });
}

Engine::LazySequence<EventCalendar::EventsTimeSlice>
BoostEventCalendar::GetBuffSlices(const EventCalendar& calendar, Effect effect, Kind kind,
                                  Engine::DateTime start, Engine::DateTime end, const Key& requiredValue2) {
    // The key is copied into the closure, so the caller's reference may end before the sequence is
    // walked.
    return Engine::LazySequence<EventCalendar::EventsTimeSlice>(
        [&calendar, effect, kind, start, end, requiredValue2] {
            return WalkBuffSlices(calendar, effect, kind, start, end, requiredValue2);
        });
}

float BoostEventCalendar::GetBoostMultiplier(const EventCalendar& calendar, Effect effect,
                                             Engine::DateTime start, Engine::DateTime end,
                                             const Key& requiredValue2) {
    const float window = Seconds(end - start);
    // An empty or reversed window has no boost to average, and the test also keeps the division
    // below from dividing by zero.
    if (!(window > 0)) {
        return 1.0f;
    }
    float multiplier = 1.0f;
    ForEachSlicePair(
        calendar, effect, start, end, requiredValue2,
        [&](const EventCalendar::EventsTimeSlice& previous, const EventCalendar::EventsTimeSlice& current) {
            const float sum = SliceSum(previous);
            if (std::fabs(sum) > kZero) {
                // Each slice counts by its share of the window: +0.5 for 40 of 100 seconds adds
                // 0.2, so the multiplier becomes 1.2.
                multiplier += (sum * Seconds(current.start - previous.start)) / window;
            }
            return true;
        });
    return multiplier;
}

BoostEventCalendar::KeyedValues<float>
BoostEventCalendar::GetBoostMultipliers(const EventCalendar& calendar, Effect effect, Engine::DateTime start,
                                        Engine::DateTime end, bool allowEmptyKey) {
    KeyedValues<float> out;
    const float window = Seconds(end - start);
    if (!(window > 0)) {
        // An empty window gives no keys at all, where the single multiplier gives 1.
        return out;
    }
    ForEachSlicePair(
        calendar, effect, start, end, std::nullopt,
        [&](const EventCalendar::EventsTimeSlice& previous, const EventCalendar::EventsTimeSlice& current) {
            // Collected per slice, so buffs that overlap on one key are summed before they are
            // weighed by the slice's length.
            KeyedValues<float> sums;
            for (const EventCalendar::EventPtr& event : previous.events) {
                // Needs no null check, because the slices hold only events for which Matching has
                // already found a buff.
                const BuffData* buff = GetBuffData(*event);
                for (const std::string& key : buff->GetValue2List()) {
                    if (!key.empty() || allowEmptyKey) {
                        sums[key] += buff->Value;
                    }
                }
            }
            const float length = Seconds(current.start - previous.start);
            for (const auto& [key, sum] : sums) {
                // Kept unless below the tolerance (at it, too).
                if (std::fabs(sum) >= kZero) {
                    const float share = (sum * length) / window;
                    // The base of 1 goes in with a key's first share only. Shares of 0.2 and 0.1
                    // from two slices give 1.2 and then 1.3.
                    auto [it, added] = out.try_emplace(key, 1.0f + share);
                    if (!added) {
                        it->second += share;
                    }
                }
            }
            return true;
        });
    return out;
}

Engine::DateTime BoostEventCalendar::GetBoostedEndDT(const EventCalendar& calendar, Effect effect,
                                                     Engine::DateTime start, Engine::DateTime end,
                                                     const Key& requiredValue2) {
    // Starts at the unboosted end and moves with each slice. A job of 100 seconds at double speed
    // for its first 20 does 40 seconds of work there, saves 20 and ends at 80.
    Engine::DateTime t = end;
    ForEachSlicePair(
        calendar, effect, start, end, requiredValue2,
        [&](const EventCalendar::EventsTimeSlice& previous, const EventCalendar::EventsTimeSlice& current) {
            const float a = 1.0f + SliceSum(previous);
            // At normal speed the slice moves nothing, so the walk goes on to the next one.
            if (std::fabs(a - 1.0f) < kZero) {
                return true;
            }
            if (a < 1.0f) {
                LogNegative(effect);
            }
            const float length = Seconds(current.start - previous.start);
            // Also keeps a speed of zero away from the division by a below. A 20 second slice at
            // zero speed moves the end 20 seconds later.
            if (!(a > 0)) {
                // No work gets done at zero speed or less: the job waits out the slice.
                t = t + Engine::TimeSpan::FromTicks(
                            std::int64_t(double(length) * Engine::TimeSpan::TicksPerSecond));
                return true;
            }
            const float remaining = Seconds(t - previous.start);
            // The work done is capped at what remains, so a boost cannot save time on work that
            // does not exist. At double speed over 100 seconds with 100 remaining, m is 100 and
            // not 200, and 50 are saved. Below normal speed saved is negative, which pushes the
            // end later.
            const float m = std::min(a * length, remaining);
            const float saved = m - m / a;
            t = t -
                Engine::TimeSpan::FromTicks(std::int64_t(double(saved) * Engine::TimeSpan::TicksPerSecond));
            // The job ends inside the slice just done: later slices change nothing.
            return t > current.start;
        });
    // To the whole second counted from the minimum date, halves to the even count.
    constexpr std::int64_t perSecond = Engine::TimeSpan::TicksPerSecond;
    // 10.5 seconds become 10 and 11.5 become 12. The arithmetic stays in whole ticks, so a half is
    // recognised exactly, and the date keeps its kind.
    std::int64_t seconds = t.Ticks() / perSecond;
    const std::int64_t rest = t.Ticks() % perSecond;
    if (rest * 2 > perSecond || (rest * 2 == perSecond && seconds % 2 != 0)) {
        ++seconds;
    }
    return Engine::DateTime(seconds * perSecond, t.Kind());
}

float BoostEventCalendar::GetBoostedAmount(const EventCalendar& calendar, Effect effect,
                                           Engine::DateTime start, Engine::DateTime end, float earnedRate,
                                           float maxAmount, const Key& requiredValue2) {
    float amount = 0;
    bool capped = false;
    ForEachSlicePair(
        calendar, effect, start, end, requiredValue2,
        [&](const EventCalendar::EventsTimeSlice& previous, const EventCalendar::EventsTimeSlice& current) {
            const float a = 1.0f + SliceSum(previous);
            if (a < 1.0f) {
                LogNegative(effect);
            }
            // The rate is per second: 2 at a boost of 0.5 for 10 seconds earns 30. A speed below
            // zero takes away from the amount.
            amount += (a * earnedRate) * Seconds(current.start - previous.start);
            // A maxAmount of zero or less means no limit. Otherwise the walk stops at the first
            // slice that reaches it.
            capped = maxAmount > 0 && amount >= maxAmount;
            return !capped;
        });
    // The slice that reaches the limit may overshoot it, so the limit itself is returned: 30
    // earned against 25 gives 25.
    return capped ? maxAmount : amount;
}
