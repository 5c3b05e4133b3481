// What the activate and promote screen does with a superstar: activate it with its shards and
// currencies, or with a poster, promote it to its next rarity, or only show it. The loot reveal's
// tiles and the store's purchase watch name it without the screen.
#pragma once

enum class ActivatePromoteMode { Activate = 0, Promote = 1, PosterActivate = 2, View = 3 };
