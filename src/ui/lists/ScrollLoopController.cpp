/*
 * Keeps a looping row or column going by moving its items around the current one. Init stores the
 * laid-out positions and the step between items; Update turns the content offset into an index,
 * wraps it into the list and places the two neighbours. ResetPosition puts the stored layout back.
 * Init has to run once Objs is filled and laid out, because the other methods measure against what
 * it stored.
 */
#include "ui/lists/ScrollLoopController.h"

#include <cmath>

using namespace Engine;

namespace {
float& On(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& On(Vector3& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

bool ScrollLoopController::Horizontal() const {
    return _mScrollRect && _mScrollRect->horizontal;
}

void ScrollLoopController::Init() {
    active = false;
    currentIndex_ = 0;
    Positions.clear();
    // A null entry still gets a zero position, so Positions and Objs keep matching indices.
    for (const auto& obj : Objs) {
        Vector3 p = obj ? obj->transform()->localPosition() : Vector3{};
        Positions.push_back({p.x, p.y});
    }
    if (Objs.empty()) {
        return;
    }
    active = true;
    int axis = Axis();
    startPos = On(Positions.front(), axis);
    endPos = On(Positions.back(), axis);
    Vector2 cell = CellSize, gap = Spacing;
    padding = On(cell, axis) + On(gap, axis);
    half_padding = padding / 2;
}

int ScrollLoopController::GetCurrentIndex() const {
    if (!_mContent || padding == 0) {
        return 0;
    }
    Vector3 local = _mContent->localPosition();
    float c = On(local, Axis());
    float d = -c - startPos;
    if (std::abs(d) < half_padding) {
        return 0;
    }
    // The cast truncates toward zero, so half a step is added first to round to the nearest item:
    // with a step of 100, d = 260 gives 3 and d = -120 gives -1.
    d += d > 0 ? half_padding : -half_padding;
    return int(d / padding);
}

int ScrollLoopController::Wrap(int i) const {
    int n = int(Positions.size());
    if (std::abs(i) >= n) {
        i %= n;
    }
    // The remainder keeps the sign of i: with 5 items, -7 becomes -2 and then 3.
    return i < 0 ? i + n : i;
}

void ScrollLoopController::Update() {
    if (!active || Positions.empty()) {
        return;
    }
    int i = Wrap(GetCurrentIndex());
    currentIndex_ = i;
    int axis = Axis();
    GameObject* current = std::size_t(i) < Objs.size() ? Objs[std::size_t(i)].Get() : nullptr;
    for (int k : {i + 1, i - 1}) {
        int j = Wrap(k);
        GameObject* item = std::size_t(j) < Objs.size() ? Objs[std::size_t(j)].Get() : nullptr;
        if (!item || !_mScrollRect || !current) {
            continue;
        }
        Vector3 p = item->transform()->localPosition();
        // The anchor is the current item's live position, not its stored one, so the row keeps
        // extending past its original ends.
        Vector3 anchor = current->transform()->localPosition();
        On(p, axis) = On(anchor, axis) + padding * float(k - i);
        item->transform()->SetLocalPosition(p);
    }
}

int ScrollLoopController::ResetPosition() {
    for (std::size_t k = 0; k < Objs.size() && k < Positions.size(); ++k) {
        if (GameObject* item = Objs[k].Get()) {
            Vector3 p = item->transform()->localPosition();
            item->transform()->SetLocalPosition({Positions[k].x, Positions[k].y, p.z});
        }
    }
    int axis = Axis();
    Vector2 cell = CellSize, gap = Spacing;
    float loop = endPos - startPos + On(cell, axis) + On(gap, axis);
    if (_mContent && loop != 0) {
        Vector3 p = _mContent->localPosition();
        // fmod keeps the sign, so a positive remainder is moved down one loop: with a loop of 500,
        // -620 becomes -120 and 120 becomes -380.
        float c = std::fmod(On(p, axis), loop);
        if (c > 0) {
            c -= loop;
        }
        On(p, axis) = c;
        _mContent->SetLocalPosition(p);
    }
    return GetCurrentIndex();
}
