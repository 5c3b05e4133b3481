// One pick in a selection help: a cell already picked is taken out (with its area, row or
// column), another is added as a cell, an area, a row or a column. Shared by the power's help and
// the power-up's banner, which pick alike.
#pragma once

#include "collapse/board/cells/PZGameGridCell.h"

namespace GXProto {

template <class Help>
void TogglePick(Help& help, PZGameGridCell* gc, bool row, bool col, bool area, int xSize, int ySize) {
    if (!gc || !gc->block) {
        return;
    }
    if (help.IsGridCellSelected(gc)) {
        if (area) {
            help.ClearSelectedGridCells();
        } else if (row) {
            help.RemoveSelectedRow(gc);
        } else if (col) {
            help.RemoveSelectedColumn(gc);
        } else {
            help.RemoveSelectedGridCell(gc, true);
        }
    } else if (area) {
        help.AddSelectedArea(gc, xSize, ySize);
    } else if (row) {
        help.AddSelectedRow(gc);
    } else if (col) {
        help.AddSelectedColumn(gc);
    } else {
        help.AddSelectedGridCell(gc, true, -1, false);
    }
}

} // namespace GXProto
