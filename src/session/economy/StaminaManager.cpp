#include "session/economy/StaminaManager.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/data/MiscParams.h"

namespace {

long long Now() {
    return OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
}

std::uint32_t ToTime(long long seconds) {
    return std::uint32_t(std::clamp<long long>(seconds, 0, UINT32_MAX));
}

} // namespace

StaminaManager& StaminaManager::Instance() {
    static StaminaManager instance;
    return instance;
}

std::uint32_t& StaminaManager::FullAt(StaminaType type) {
    return type == StaminaType::PVE ? State.PVEStaminaFullAtTime : State.PVPStaminaFullAtTime;
}

std::uint32_t StaminaManager::FullAt(StaminaType type) const {
    return type == StaminaType::PVE ? State.PVEStaminaFullAtTime : State.PVPStaminaFullAtTime;
}

std::uint32_t& StaminaManager::Extra(StaminaType type) {
    return type == StaminaType::PVE ? State.ExtraPVEStamina : State.ExtraPVPStamina;
}

long long StaminaManager::SecondsPerPoint(StaminaType type) {
    if (!MiscParams::HasInstance()) {
        return 0;
    }
    return type == StaminaType::PVE ? MiscParams::SecondsPerStaminaPVE() : MiscParams::SecondsPerStaminaPVP();
}

long long StaminaManager::SecondsUntilFull(StaminaType type) const {
    const long long now = Now();
    return std::max<long long>(FullAt(type), now) - now;
}

void StaminaManager::ConsumeStamina(StaminaType type, int stamina) {
    std::uint32_t& extra = Extra(type);
    if (extra > 0) {
        if (stamina >= 0 && extra >= std::uint32_t(stamina)) {
            extra -= std::uint32_t(stamina);
            return;
        }
        stamina -= int(extra);
        extra = 0;
    }
    const long long now = Now();
    std::uint32_t& fullAt = FullAt(type);
    if (now >= fullAt) {
        fullAt = ToTime(now - 1);
    }
    fullAt = ToTime(static_cast<long long>(fullAt) + static_cast<long long>(stamina) * SecondsPerPoint(type));
}

void StaminaManager::RestoreFixedStamina(StaminaType type, int stamina) {
    const long long now = Now();
    std::uint32_t& fullAt = FullAt(type);
    if (now < fullAt) {
        fullAt = ToTime(static_cast<long long>(fullAt) - static_cast<long long>(stamina) * SecondsPerPoint(type));
    } else {
        AddExtraStamina(type, stamina);
    }
}

void StaminaManager::AddExtraStamina(StaminaType type, int stamina) {
    std::uint32_t& extra = Extra(type);
    extra = ToTime(static_cast<long long>(extra) + stamina);
}

void StaminaManager::RefillStamina() {
    const std::uint32_t now = ToTime(Now());
    State.PVEStaminaFullAtTime = now;
    State.PVPStaminaFullAtTime = now;
}
