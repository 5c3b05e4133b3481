// The bus's handlers of the gear and car-part messages: gear equips and gear level-ups, part
// equips, drops, upgrades and promotions, and the part cache's space. A refused part equip,
// drop, change or space request shows the part error popup; a refused gear request or owned-part
// list is only logged. A payload of the wrong shape is logged and changes nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"

namespace OrvCore {
class KQMultiplayer;
}
class QFResourceData;
class WeaponItem;

void RegisterWeaponHandlers(OrvCore::KQMultiplayer& bus);

namespace Economy {

// A part as the upgrade analytics events name it: row id, rarity, level and family ("None"
// without a row).
QFAnalyticsManager::AnalyticsPart WeaponAnalyticsFacts(const WeaponItem& part);

// The part of the last upgrade-family reply (upgrade, promotion and the development changes).
inline std::shared_ptr<WeaponItem> LastUpgradedWeapon;

// The server's refusal of a part request: "!!SERVER_ERROR" over "!!SERVER_RESPONSE" with the
// code's text as its {0}, at server-error priority.
void ShowWeaponErrorPopup(int errorCode);

// After a successful upgrade: each consumed part leaves the owned parts (when still there) and
// loses its new mark.
void RemoveConsumedWeapons(QFResourceData& resources, const std::vector<std::string>& consumedUids);

// After a successful promotion of the part oldUid: the part under oldUid leaves only when the
// promoted part (LastUpgradedWeapon) came under another unique id; the consumed copies leave.
void RetirePromotedWeapon(QFResourceData& resources, const std::string& oldUid,
                          const std::vector<std::string>& consumedUids);

} // namespace Economy
