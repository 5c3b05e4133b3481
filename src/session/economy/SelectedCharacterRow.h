// The saved selection against the rows the player holds.
#pragma once

class QFResourceData;

// A saved selection of a row the player no longer holds (an earlier rarity of a group since
// promoted) moves to the row of that group the player holds; any other selection stays as it is.
void SelectOwnedRowOfSelectedGroup(QFResourceData& resources);
