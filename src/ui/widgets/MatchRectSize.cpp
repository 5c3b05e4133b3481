/*
 * Three followers that poll their source in Update and copy its size or position across.
 * MatchRectSize remembers the size it last applied and writes only when that changes; the other
 * two keep no such memory and write again on each update. All of them do nothing while their
 * source is unset.
 */
#include "ui/widgets/MatchRectSize.h"

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"

namespace {
// Each axis on its own: a vector with only one limit set leaves the other axis free.
float LimitAxis(float value, float minimum, float maximum) {
    // The comparison with -1 is exact, so other negative numbers count as real limits. With a
    // minimum of 100 and a maximum of -1, 80 becomes 100 and 500 stays 500.
    bool hasMin = minimum != -1.0f, hasMax = maximum != -1.0f;
    if (hasMin && hasMax) {
        return Engine::Mathf::Clamp(value, minimum, maximum);
    }
    if (hasMax) {
        return value < maximum ? value : maximum;
    }
    if (hasMin) {
        return value > minimum ? value : minimum;
    }
    return value;
}
} // namespace

Engine::Vector2 MatchRectSize::LimitSize(Engine::Vector2 size) const {
    return {LimitAxis(size.x, minSize.x, maxSize.x), LimitAxis(size.y, minSize.y, maxSize.y)};
}

void MatchRectSize::Start() {
    if (!slaveRect) {
        slaveRect.Reset(dynamic_cast<Engine::RectTransform*>(transform()));
    }
}

void MatchRectSize::Update() {
    Engine::RectTransform* slave = slaveRect.Get();
    Engine::RectTransform* master = masterRect.Get();
    if (!slave || !master || !slave->gameObject()->activeInHierarchy() ||
        !master->gameObject()->activeInHierarchy()) {
        return;
    }
    Engine::Vector2 size = RectTransformExtensions::GetSize(master);
    if (size == lastKnownSize) {
        return;
    }
    Engine::Vector2 limited = LimitSize(size);
    // lastKnownSize holds the limited size, not the master's. With a maximum of 300 and a master
    // of 500 the test above does not match, and this one keeps the slave from being written again
    // each frame.
    if (limited != lastKnownSize) {
        lastKnownSize = limited;
        RectTransformExtensions::SetWidth(slave, limited.x);
        RectTransformExtensions::SetHeight(slave, limited.y);
    }
}

void MatchRectSizeScript::Update() {
    auto* own = dynamic_cast<Engine::RectTransform*>(transform());
    Engine::RectTransform* source = sourceTransform.Get();
    if (!source || !own) {
        return;
    }
    if (matchWidth) {
        RectTransformExtensions::SetWidth(own, RectTransformExtensions::GetWidth(source));
    }
    if (matchHeight) {
        RectTransformExtensions::SetHeight(own, RectTransformExtensions::GetHeight(source));
    }
}

void MatchGlobalUIPositionScript::Update() {
    if (Engine::Transform* source = sourceTransform.Get()) {
        transform()->SetPosition(source->position());
    }
}
