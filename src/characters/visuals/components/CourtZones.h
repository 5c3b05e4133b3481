// The court's zones: three parent zones and the eight spots (sub-zones) a formation places its
// players on. Character models carry their slot's zones; the match reads and parses them.
#pragma once

enum class BasketballZoneEnum { None = -1, Interior = 0, MidRange = 1, Perimeter = 2 };

enum class BasketballSubZoneEnum {
    None = -1,
    LeftPost = 0,
    RightPost = 1,
    LeftMid = 2,
    CenterMid = 3,
    RightMid = 4,
    LeftPerim = 5,
    CenterPerim = 6,
    RightPerim = 7,
    Count = 8,
};
