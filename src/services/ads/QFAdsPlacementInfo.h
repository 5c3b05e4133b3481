// A placement's advert limits as the segmentation variable "AdvertPlacements" gives them
// (Placement[:daily[:lifetime]]), and the advert zone mapping packed with the app.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/analytics/QFAdsPlacementType.h"

class QFAdsPlacementInfo {
public:
    static constexpr const char* ADVERT_ZONES_ANDROID_FILEPATH = "advert_zones_android.json";
    static constexpr const char* ADVERT_ZONES_IOS_FILEPATH = "advert_zones_ios.json";

    QFAdsPlacementInfo() = default;
    QFAdsPlacementInfo(std::int32_t daily, std::int32_t lifetime) : dailyLimit(daily), lifetimeLimit(lifetime) {}

    // 0 = no limit; negative = the placement never offers.
    std::int32_t dailyLimit = 0;
    std::int32_t lifetimeLimit = 0;

    // Fills both limits from the text and returns the placement it names; Invalid (limits 0,
    // with a log line) for an unknown or empty name.
    QFAdsPlacementType parse(std::string_view placementStr);
    bool isAllowed(int dailyCount, int lifetimeCount) const;
    // The text parse reads back: "Store", "Store:3", "Store:0:5".
    std::string ToString(QFAdsPlacementType type) const;
    bool Equals(const QFAdsPlacementInfo& other) const { return *this == other; }
    friend bool operator==(const QFAdsPlacementInfo&, const QFAdsPlacementInfo&) = default;

    // The zone id of a key (empty when missing); loads the mapping on first use.
    static std::string getZoneId(std::string_view typeSought);
    // Test hook: forget the mapping so the next lookup reads the file again.
    static void ResetZoneMapping() { zoneMapping.reset(); }

private:
    static void checkZoneMapping();
    static inline std::optional<std::map<std::string, std::string, std::less<>>> zoneMapping;
};
