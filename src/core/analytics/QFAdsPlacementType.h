// The advert spots of the game, sent to analytics by name.
#pragma once
#include "engine/util/Enum.h"

// Numbers the advert spots from 0 (Invalid) to 9 and pairs each with its name in a hand-written
// table.
enum class QFAdsPlacementType {
    Invalid = 0,
    Home = 1,
    Map = 2,
    Carousel = 3,
    Store = 4,
    Bulletin = 5,
    Interstitial = 6,
    Daily = 7,
    PreRace = 8,
    PostRace = 9,
};

template <>
struct Engine::EnumTraits<QFAdsPlacementType> {
    static constexpr bool flags = false;
    // Nothing here ties this table to the enum: a spot added above but not here still compiles and
    // simply has no name entry.
    static constexpr Engine::EnumMember<QFAdsPlacementType> members[] = {
        {"Invalid", QFAdsPlacementType::Invalid},   {"Home", QFAdsPlacementType::Home},
        {"Map", QFAdsPlacementType::Map},           {"Carousel", QFAdsPlacementType::Carousel},
        {"Store", QFAdsPlacementType::Store},       {"Bulletin", QFAdsPlacementType::Bulletin},
        {"Interstitial", QFAdsPlacementType::Interstitial}, {"Daily", QFAdsPlacementType::Daily},
        {"PreRace", QFAdsPlacementType::PreRace},   {"PostRace", QFAdsPlacementType::PostRace},
    };
};
