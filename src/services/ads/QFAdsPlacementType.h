// The advert spots of the game.
#pragma once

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
