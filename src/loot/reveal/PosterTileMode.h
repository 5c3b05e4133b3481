// The context a poster tile is shown in; it decides what a tap does. The loot reveal and the store
// pick the context of the tiles they have the roster's poster tile fill.
#pragma once

enum class PosterTileMode { Recruit = 0, DisplayOnly = 1, Swap = 2, PostMatch = 3, MoveUpgrade = 4,
                            RecruitFromGachaList = 5, PosterReveal = 6 };
