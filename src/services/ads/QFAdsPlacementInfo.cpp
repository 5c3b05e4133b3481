/*
 * Reads and writes advert limits as colon-separated text, decides whether counts are within them,
 * and looks up advert zone ids. The limits belong to each object: parse fills them, isAllowed
 * applies them and ToString writes them back. The zone mapping is shared by the whole class;
 * getZoneId has checkZoneMapping load it on the first lookup, and a failed load leaves it empty.
 */
#include "services/ads/QFAdsPlacementInfo.h"

#include <charconv>
#include <vector>

#include "core/RJUtilsFiles.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace {

// Empty pieces are kept, so the result has at least one element: "Store::5" gives "Store", "" and
// "5", and empty text gives one empty piece. The pieces are views into the caller's text and must
// not outlive it.
std::vector<std::string_view> SplitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t colon = text.find(':');
        parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos) {
            return parts;
        }
        text = text.substr(colon + 1);
    }
}

// A whole number, 0 for anything else.
std::int32_t WholeOrZero(std::string_view piece) {
    piece = Engine::Trim(piece);
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped: "+3" gives 3.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The number must fill the whole piece: "3x", an empty piece and a value too large for 32 bits
    // all give 0.
    return error == std::errc() && end == piece.data() + piece.size() ? value : 0;
}

} // namespace

QFAdsPlacementType QFAdsPlacementInfo::parse(std::string_view placementStr) {
    // Cleared first, so a reused object does not keep the limits of an earlier text when this one
    // fails.
    dailyLimit = 0;
    lifetimeLimit = 0;
    const std::vector<std::string_view> parts = SplitColons(placementStr);
    const std::string_view name = Engine::Trim(parts[0]);
    // Names only: a bare number would name a placement the text never spelled out.
    const bool isName = !name.empty() && !(name[0] >= '0' && name[0] <= '9') && name[0] != '-' && name[0] != '+' &&
                        name.find(',') == std::string_view::npos;
    const std::optional<QFAdsPlacementType> type =
        isName ? Engine::ParseEnum<QFAdsPlacementType>(name, true) : std::nullopt;
    if (!type) {
        Engine::Debug::LogError("invalid advert placement string: " + std::string(placementStr));
        return QFAdsPlacementType::Invalid;
    }
    // A missing piece leaves its limit at 0, and pieces after the third are ignored.
    if (parts.size() > 1) {
        dailyLimit = WholeOrZero(parts[1]);
    }
    if (parts.size() > 2) {
        lifetimeLimit = WholeOrZero(parts[2]);
    }
    return *type;
}

bool QFAdsPlacementInfo::isAllowed(int dailyCount, int lifetimeCount) const {
    // One negative limit is enough to refuse, whatever the other says.
    if (dailyLimit < 0 || lifetimeLimit < 0) {
        return false;
    }
    // The counts must stay below the limits: with a daily limit of 3, counts 0 to 2 pass and 3 is
    // refused.
    return (dailyLimit == 0 || dailyCount < dailyLimit) && (lifetimeLimit == 0 || lifetimeCount < lifetimeLimit);
}

std::string QFAdsPlacementInfo::ToString(QFAdsPlacementType type) const {
    std::string text = Engine::EnumToString(type);
    if (dailyLimit == 0 && lifetimeLimit == 0) {
        return text;
    }
    // The daily limit is written even when it is 0, because parse goes by position: limits 0 and 5
    // need "Store:0:5", as "Store:5" would read back as a daily limit.
    text += ":" + std::to_string(dailyLimit);
    if (lifetimeLimit != 0) {
        text += ":" + std::to_string(lifetimeLimit);
    }
    return text;
}

std::string QFAdsPlacementInfo::getZoneId(std::string_view typeSought) {
    checkZoneMapping();
    // The map's transparent comparison lets it search by string_view without building a string.
    const auto found = zoneMapping->find(typeSought);
    return found == zoneMapping->end() ? std::string() : found->second;
}

void QFAdsPlacementInfo::checkZoneMapping() {
    if (zoneMapping) {
        return;
    }
    // Stored before the read, so a file that cannot be read is not tried again.
    zoneMapping.emplace();
    std::string text;
    try {
        text = OrvCore::RJFileUtils::GetJsonFileContent(ADVERT_ZONES_ANDROID_FILEPATH);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("the advert zone file cannot be read: ") + e.what());
        return;
    }
    const std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_object()) {
        Engine::Debug::LogWarning("the advert zone file holds no JSON object");
        return;
    }
    for (const auto& [key, value] : parsed->as_object()) {
        // A wrong entry is skipped with an error and the remaining ones still load.
        if (value.is_string()) {
            zoneMapping->emplace(std::string(key), std::string(value.as_string()));
        } else {
            Engine::Debug::LogError("In checkZoneMapping, entry for key: " + std::string(key) +
                                    " is not a string.  zoneId's must be strings!");
        }
    }
}
