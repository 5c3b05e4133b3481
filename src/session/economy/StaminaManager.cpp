/*
 * Keeps stamina as a moment in time, not as a count, so nothing has to tick: the time left is
 * worked out from the server clock when asked. Each operation fetches pointers straight into the
 * loaded player section and writes through them, and the object itself holds no data. Spending
 * drains the extra store before it touches the timer, and giving back chooses between the two by
 * whether the timer is still running.
 */
#include "session/economy/StaminaManager.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "session/PlayerInfoScript.h"

namespace {

long long Now() {
    return OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
}

std::uint32_t ToTime(long long seconds) {
    // Pins the value to the field's range instead of letting it wrap: -5 becomes 0. It also bounds
    // the extra stamina count.
    return std::uint32_t(std::clamp<long long>(seconds, 0, UINT32_MAX));
}

} // namespace

StaminaManager& StaminaManager::Instance() {
    static StaminaManager instance;
    return instance;
}

QFPlayerData* StaminaManager::Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

std::uint32_t* StaminaManager::FullAt(StaminaType type) {
    QFPlayerData* player = Player();
    if (!player) {
        return nullptr;
    }
    return type == StaminaType::PVE ? &player->PVEStaminaFullAtTime : &player->PVPStaminaFullAtTime;
}

std::uint32_t* StaminaManager::Extra(StaminaType type) {
    QFPlayerData* player = Player();
    if (!player) {
        return nullptr;
    }
    return type == StaminaType::PVE ? &player->ExtraPVEStamina : &player->ExtraPVPStamina;
}

long long StaminaManager::SecondsPerPoint(StaminaType type) {
    if (!MiscParams::HasInstance()) {
        // With 0 seconds per point the timer does not move for any amount spent or restored.
        return 0;
    }
    return type == StaminaType::PVE ? MiscParams::SecondsPerStaminaPVE() : MiscParams::SecondsPerStaminaPVP();
}

long long StaminaManager::SecondsUntilFull(StaminaType type) const {
    const std::uint32_t* fullAt = FullAt(type);
    const long long now = Now();
    // A moment already past is raised to now, so the answer is 0 and never negative.
    return fullAt ? std::max<long long>(*fullAt, now) - now : 0;
}

void StaminaManager::ConsumeStamina(StaminaType type, int stamina) {
    std::uint32_t* extra = Extra(type);
    std::uint32_t* fullAt = FullAt(type);
    if (!extra || !fullAt) {
        return;
    }
    if (*extra > 0) {
        if (stamina >= 0 && *extra >= std::uint32_t(stamina)) {
            *extra -= std::uint32_t(stamina);
            return;
        }
        // What extra stamina cannot cover goes on to the timer: with 2 extra and 5 spent, 3 points
        // remain.
        stamina -= int(*extra);
        *extra = 0;
    }
    const long long now = Now();
    // A timer in the past is first brought up to just before now, or time already gone would pay
    // for the spending. Full at 1000, now 1300, 2 points at 300 seconds each: 1299 + 600 = 1899,
    // so 599 seconds remain.
    if (now >= *fullAt) {
        *fullAt = ToTime(now - 1);
    }
    *fullAt =
        ToTime(static_cast<long long>(*fullAt) + static_cast<long long>(stamina) * SecondsPerPoint(type));
}

void StaminaManager::RestoreFixedStamina(StaminaType type, int stamina) {
    std::uint32_t* fullAt = FullAt(type);
    if (!fullAt) {
        return;
    }
    // Restoring more than is missing puts the moment in the past, which reads as full; the surplus
    // is not turned into extra.
    if (Now() < *fullAt) {
        *fullAt =
            ToTime(static_cast<long long>(*fullAt) - static_cast<long long>(stamina) * SecondsPerPoint(type));
    } else {
        AddExtraStamina(type, stamina);
    }
}

void StaminaManager::AddExtraStamina(StaminaType type, int stamina) {
    if (std::uint32_t* extra = Extra(type)) {
        *extra = ToTime(static_cast<long long>(*extra) + stamina);
    }
}

void StaminaManager::RefillStamina() {
    const std::uint32_t now = ToTime(Now());
    if (QFPlayerData* player = Player()) {
        player->PVEStaminaFullAtTime = now;
        player->PVPStaminaFullAtTime = now;
    }
}
