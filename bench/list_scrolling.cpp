// Frame cost of scrolling a recycling list: each frame moves a 1080 x 1920 list by 37 units and
// steps the world, so cells leave, come back recycled and are filled again. The cost must stay the
// same whatever the number of records (1,000 to 100,000): only the visible cells exist.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "ui/lists/ScrollerController.h"

using namespace Engine;

namespace {

// The fill callback casts the list's base pointers straight to this type, so each entry handed to
// the controller must be a Record.
struct Record : ScrollerDataBase {
    std::string label;
};

void BM_ScrollListFrame(benchmark::State& state) {
    Testing::World world;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* cellObject = GameObject::Create("cell", canvas->transform());
    cellObject->AddComponent<RectTransform>()->SetSizeDelta({1080, 120});
    cellObject->AddComponent<ScrollerTileCellView>();
    auto* label = GameObject::Create("label", cellObject->transform());
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>()->SetFontSize(24);
    // The cell is only a template for the controller to copy, so it is switched off once its label
    // child is in place.
    cellObject->SetActive(false);

    auto* listObject = GameObject::Create("list", canvas->transform());
    listObject->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
    auto* list = listObject->AddComponent<ListView>();
    auto* controller = listObject->AddComponent<ScrollerController>();
    controller->myScroller.Reset(list);
    controller->SetCellViewPrefab(cellObject);
    // Same size as the template cell. A tile is as wide as the list, so 1920 / 120 = 16 rows fill
    // the view, and at an offset of 37 a 17th shows in part.
    controller->SetTileSize(1080, 120);
    ScrollerController::Records records;
    const auto count = state.range(0);
    records.reserve(std::size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        auto record = std::make_shared<Record>();
        record->label = "record " + std::to_string(i);
        record->DataPopulateCallback = [](ScrollerTileCellView* cell, ScrollerDataBase* data, GameObject*) {
            cell->GetComponentInChildren<Text>(true)->SetText(static_cast<Record*>(data)->label);
        };
        records.push_back(std::move(record));
    }
    controller->SetData(std::move(records));
    controller->Reset();
    // The first fill happens before the timed loop, so its cost stays out of the result.
    world.Step();

    float position = 0;
    const float end = list->ScrollSize();
    for (auto _ : state) {
        // 37 does not divide the tile height of 120, so successive frames cut the rows at
        // different places and a row edge passes about every 3.2 frames.
        position += 37;
        if (position > end) {
            position = 0;
        }
        list->SetScrollPosition(position);
        world.Step();
    }
    // Uses count because the records vector was moved into the controller.
    state.counters["records"] = double(count);
    state.counters["cells"] = list->CreatedCellCount();
}
BENCHMARK(BM_ScrollListFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
