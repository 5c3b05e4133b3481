// The label rectangles of a code-built screen, to check that no two visible labels overlap.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"

namespace LabelRects {

// Every active label under the object with its rectangle in world space; with fillEmpty the
// empty ones get a text first, so the layout is checked with every place it can fill.
inline std::vector<std::pair<std::string, Engine::Rect>> VisibleLabels(const Engine::GameObject* top,
                                                                       bool fillEmpty = true) {
    std::vector<std::pair<std::string, Engine::Rect>> out;
    for (auto* label : top->GetComponentsInChildren<Engine::TextLabel>(false)) {
        if (fillEmpty && label->text().empty()) {
            label->SetText("00");
        }
        if (!label->text().empty() && label->gameObject()->activeInHierarchy()) {
            out.emplace_back(label->gameObject()->name + " \"" + label->text() + "\"",
                             Engine::RectTransformUtility::WorldRect(
                                 dynamic_cast<const Engine::RectTransform*>(label->transform())));
        }
    }
    return out;
}
// The pairs of labels whose rectangles share some area.
inline std::vector<std::string> Overlaps(const std::vector<std::pair<std::string, Engine::Rect>>& labels) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Engine::Rect& a = labels[i].second;
            const Engine::Rect& b = labels[j].second;
            const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
            const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
            if (w > 0.5f && h > 0.5f) {
                out.push_back(labels[i].first + " / " + labels[j].first);
            }
        }
    }
    return out;
}

} // namespace LabelRects
