// Cost of a layout pass over a canvas of 1,000 elements: 100 rows, each a horizontal group of
// nine labelled cells, stacked by a vertical group under a content-size fitter. A screen that
// changes one label pays, in that frame's render stage, for the label's row and the groups and
// fitter above it, not for the whole tree.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

RectTransform* MakeRect(const char* name, Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

struct Screenful {
    RectTransform* list = nullptr;
    Text* someLabel = nullptr;
    int elements = 0;

    Screenful() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        list = MakeRect("list", canvas->transform());
        list->SetSizeDelta({1000, 10});
        auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        column->SetSpacing(4);
        column->SetChildForceExpandHeight(false);
        list->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        for (int r = 0; r < 100; ++r) {
            RectTransform* row = MakeRect("row", list);
            auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            group->SetSpacing(2);
            group->SetPadding({4, 4, 2, 2});
            ++elements;
            for (int c = 0; c < 9; ++c) {
                RectTransform* cell = MakeRect("cell", row);
                auto* text = cell->gameObject()->AddComponent<Text>();
                text->SetFontSize(18);
                text->SetText("cell " + std::to_string(r) + "." + std::to_string(c));
                cell->gameObject()->AddComponent<LayoutElement>()->SetMinWidth(40);
                someLabel = text;
                ++elements;
            }
        }
    }
};

// A full pass over the whole tree, as when a screen first opens.
void BM_LayoutPass(benchmark::State& state) {
    Testing::World world;
    Screenful screen;
    world.Step();
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(screen.list);
    }
    state.counters["elements"] = screen.elements;
    state.counters["height"] = screen.list->rect().height;
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

// A frame in which one label changes: only what the change reaches is laid out again.
void BM_FrameWithOneChangedLabel(benchmark::State& state) {
    Testing::World world;
    Screenful screen;
    world.Step();
    int n = 0;
    for (auto _ : state) {
        screen.someLabel->SetText(n++ % 2 ? "short" : "a somewhat longer label");
        world.Step();
    }
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_FrameWithOneChangedLabel)->Unit(benchmark::kMicrosecond);

// A frame with nothing dirty: the render stage must cost next to nothing.
void BM_IdleFrame(benchmark::State& state) {
    Testing::World world;
    Screenful screen;
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
