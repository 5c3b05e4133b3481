// Filling a match record again in place, as the search does with the records it keeps between
// searches: each gives the state a new record's part would have.
#pragma once
#include "classic/board/driver/GemMatch.h"

class PZGameBlock;
class PZGameGridCell;

namespace GemMatchRefill {
// The snapshot GemMatch::GemInfo(block) takes, written over `info`.
void Snapshot(GemMatch::GemInfo& info, const PZGameBlock* block);
// The record's cells and their gems' snapshots, as Add of each cell in turn gives a record
// without cells (every cell present).
void Cells(GemMatch& match, PZGameGridCell* const* cells, int count);
} // namespace GemMatchRefill
