/*
 * Turns the state of a cell's eight neighbours into the sprite and pieces that draw the outline of
 * the field. SetupSprites drives it: the four side neighbours give a connection type, the type and
 * the diagonals give a background index, and that index picks between the layout of a field cell
 * and that of a cell outside the field. The static helpers read the board afresh on each call and
 * keep nothing. The only remembered state is currentConnectionType, which lets an unforced call
 * stop early. The two Move methods pass the same images to the cell in two groups, so that
 * backgrounds and borders can go under different parents.
 */
#include "collapse/board/cells/PZGameGridCellBorderBG.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"

namespace GXProto {

namespace {
using CT = PZGameGridCellBorderBG::GridCellConnectionType;
using B = PZGameGridCellBorderBG::BorderImageType;

bool Connected(const PZGameBoard* board, int column, int row) {
    // A missing board and a place without a cell both count as open, so the rim of the board is
    // outlined just like a hole inside it.
    const PZGameGridCell* cell = board ? board->GetGridCell(column, row) : nullptr;
    return cell && cell->canContainBlock;
}

struct Around {
    bool left, right, up, down, nw, ne, sw, se;
};
Around Neighbours(const PZGameGridCell* gc) {
    const PZGameBoard* board = gc->Board();
    const int c = gc->gridColumn, r = gc->gridRow;
    // The initialiser is positional and must follow the field order of Around. Row r - 1 is up, so
    // row numbers grow downward. gc is dereferenced unchecked; callers test it first.
    return {Connected(board, c - 1, r),     Connected(board, c + 1, r),     Connected(board, c, r - 1),
            Connected(board, c, r + 1),     Connected(board, c - 1, r - 1), Connected(board, c + 1, r - 1),
            Connected(board, c - 1, r + 1), Connected(board, c + 1, r + 1)};
}
bool InField(const PZGameGridCell* gc) { return gc && gc->Board() && gc->canContainBlock; }

void Show(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (image && image->gameObject()) {
        image->gameObject()->SetActive(shown);
    }
}
} // namespace

CT PZGameGridCellBorderBG::GetConnectionType(const PZGameGridCell* gc) {
    if (!InField(gc)) {
        return CT::None;
    }
    const Around a = Neighbours(gc);
    // Neighbours above and to the right give 1 + 4 = 5, which is RightUp; all four sides give 15.
    return CT((a.up ? 1 : 0) + (a.down ? 2 : 0) + (a.right ? 4 : 0) + (a.left ? 8 : 0));
}

int PZGameGridCellBorderBG::GetBGSpriteIndex(const PZGameGridCell* gc, CT ct) {
    if (!InField(gc)) {
        return int(ct);
    }
    const Around a = Neighbours(gc);
    switch (ct) {
    case CT::Unconnected: {
        // Indexed by the connected diagonals: NW 8, NE 4, SW 2, SE 1.
        static constexpr int byDiagonals[16] = {0, 19, 18, 2, 17, 4, 20, 6, 16, 21, 8, 10, 22, 23, 24, 12};
        // With only NW and SE connected the sum is 8 + 1 = 9, and entry 9 is 21, Unconnected_NWSE.
        return byDiagonals[(a.nw ? 8 : 0) + (a.ne ? 4 : 0) + (a.sw ? 2 : 0) + (a.se ? 1 : 0)];
    }
    // From here on a case reads only the diagonals that touch no connected side. With a neighbour
    // above and SE connected but SW open, the index is 5, the same shape as RightUp.
    case CT::Up: return a.sw && a.se ? 3 : a.se ? 5 : a.sw ? 9 : 1;
    case CT::Down: return a.nw && a.ne ? 12 : a.ne ? 6 : a.nw ? 10 : 2;
    case CT::Right: return a.nw && a.sw ? 12 : a.sw ? 6 : a.nw ? 23 : 4;
    case CT::RightUp: return a.sw ? 15 : 5;
    case CT::RightDown: return a.nw ? 12 : 6;
    case CT::Left: return a.ne && a.se ? 12 : a.se ? 10 : a.ne ? 24 : 8;
    case CT::LeftUp: return a.se ? 15 : 9;
    case CT::LeftDown: return a.ne ? 12 : 10;
    // The remaining types have no diagonal free of a connected side, so the type number itself is
    // the index.
    default: return int(ct);
    }
}

std::vector<B> PZGameGridCellBorderBG::ShownBorders(const PZGameGridCell* gc, CT ct) {
    struct Row {
        std::vector<B> always;
        // Shown when the diagonal (NW, NE, SW, SE) is open.
        B nw, ne, sw, se;
    };
    // Marks a diagonal that lies between two connected sides, such as NE for RightUp. This cell
    // draws nothing there; if an open cell exists at that place, its own OutsideCorners reports
    // the concave corner.
    constexpr B none = B::Count;
    const auto row = [&]() -> Row {
        switch (ct) {
        case CT::Unconnected: return {{B::BorderLM, B::BorderRM, B::BorderTM, B::BorderBM}, B::CornerLT, B::CornerRT, B::CornerLB, B::CornerRB};
        case CT::Up: return {{B::BorderLM, B::BorderRM, B::BorderBM}, B::BorderLT, B::BorderRT, B::CornerLB, B::CornerRB};
        case CT::Down: return {{B::BorderLM, B::BorderRM, B::BorderTM}, B::CornerLT, B::CornerRT, B::BorderLB, B::BorderRB};
        case CT::UpDown: return {{B::BorderLM, B::BorderRM}, B::BorderLT, B::BorderRT, B::BorderLB, B::BorderRB};
        case CT::Right: return {{B::BorderLM, B::BorderTM, B::BorderBM}, B::CornerLT, B::BorderTR, B::CornerLB, B::BorderBR};
        case CT::RightUp: return {{B::BorderLM, B::BorderBM}, B::BorderLT, none, B::CornerLB, B::BorderBR};
        case CT::RightDown: return {{B::BorderLM, B::BorderTM}, B::CornerLT, B::BorderTR, B::BorderLB, none};
        case CT::RightUpDown: return {{B::BorderLM}, B::BorderLT, none, B::BorderLB, none};
        case CT::Left: return {{B::BorderRM, B::BorderTM, B::BorderBM}, B::BorderTL, B::CornerRT, B::BorderBL, B::CornerRB};
        case CT::LeftUp: return {{B::BorderRM, B::BorderBM}, none, B::BorderRT, B::BorderBL, B::CornerRB};
        case CT::LeftDown: return {{B::BorderRM, B::BorderTM}, B::BorderTL, B::CornerRT, none, B::BorderRB};
        case CT::LeftUpDown: return {{B::BorderRM}, none, B::BorderRT, none, B::BorderRB};
        case CT::LeftRight: return {{B::BorderTM, B::BorderBM}, B::BorderTL, B::BorderTR, B::BorderBL, B::BorderBR};
        case CT::LeftRightUp: return {{B::BorderBM}, none, none, B::BorderBL, B::BorderBR};
        case CT::LeftRightDown: return {{B::BorderTM}, B::BorderTL, B::BorderTR, none, none};
        default: return {{}, none, none, none, none};
        }
    }();
    std::vector<B> out = row.always;
    // Without a board the diagonals are unknown, and only the fixed pieces of the row are
    // returned.
    if (gc && gc->Board()) {
        const Around a = Neighbours(gc);
        for (auto [piece, open] : {std::pair{row.nw, !a.nw}, std::pair{row.ne, !a.ne}, std::pair{row.sw, !a.sw},
                                   std::pair{row.se, !a.se}}) {
            if (piece != none && open) {
                out.push_back(piece);
            }
        }
    }
    return out;
}

std::vector<bool> PZGameGridCellBorderBG::OutsideCorners(const PZGameGridCell* gc) {
    if (!gc || !gc->Board()) {
        return {false, false, false, false};
    }
    const Around a = Neighbours(gc);
    // The order is that of OutsideCornerType, which SetupSprites relies on when it indexes the
    // corner images. Field cells to the left and above, and nowhere else, give {true, false,
    // false, false}.
    return {a.left && a.up, a.right && a.up, a.left && a.down, a.right && a.down};
}

void PZGameGridCellBorderBG::SetupSprites(PZGameGridCell* gc, bool forceUpdate) {
    if (!gc || !gc->Board()) {
        return;
    }
    const CT ct = GetConnectionType(gc);
    // The type holds the sides only. A change in a diagonal alone, or any change around a cell
    // that stays None, passes as unchanged here, so the caller must force the update for it.
    if (!forceUpdate && ct == currentConnectionType) {
        return;
    }
    currentConnectionType = ct;
    const int index = GetBGSpriteIndex(gc, ct);
    // None is -1 and fails the first test. A field cell whose sprite is null or beyond the list
    // takes this road too.
    if (index < 0 || index >= int(bgSprites.size()) || !bgSprites[std::size_t(index)]) {
        // Outside the field: no background or border, the concave corners where two field
        // cells meet around it.
        Show(bgImage, false);
        const std::vector<bool> corners = OutsideCorners(gc);
        for (std::size_t i = 0; i < 4; ++i) {
            if (i < outsideCornerImages.size()) {
                Show(outsideCornerImages[i], corners[i]);
            }
            if (i < outsideCornerBorderImages.size()) {
                Show(outsideCornerBorderImages[i], corners[i]);
            }
        }
        for (const auto& image : borderImages) {
            Show(image, false);
        }
        return;
    }
    if (bgImage) {
        Show(bgImage, true);
        bgImage->SetSprite(bgSprites[std::size_t(index)]);
    }
    for (const auto& image : outsideCornerImages) {
        Show(image, false);
    }
    for (const auto& image : outsideCornerBorderImages) {
        Show(image, false);
    }
    const std::vector<B> shown = ShownBorders(gc, ct);
    for (std::size_t i = 0; i < borderImages.size(); ++i) {
        // The position in borderImages is the BorderImageType value, so the list must keep the
        // order of the enum; images past Count stay hidden.
        Show(borderImages[i], i < std::size_t(B::Count) && std::find(shown.begin(), shown.end(), B(int(i))) != shown.end());
    }
}

void PZGameGridCellBorderBG::MoveBackgroundImages(PZGameGridCell* gc, Engine::Transform* parent) {
    if (!gc) {
        return;
    }
    gc->MoveBorderBGImage(parent, bgImage.Get());
    for (const auto& image : outsideCornerImages) {
        gc->MoveBorderBGImage(parent, image.Get());
    }
}

void PZGameGridCellBorderBG::MoveBorderImages(PZGameGridCell* gc, Engine::Transform* parent) {
    if (!gc) {
        return;
    }
    for (const auto& image : borderImages) {
        gc->MoveBorderBGImage(parent, image.Get());
    }
    for (const auto& image : outsideCornerBorderImages) {
        gc->MoveBorderBGImage(parent, image.Get());
    }
}

} // namespace GXProto
