// The credits popup "frontEnd_credits": the credits table as one list that scrolls up by itself and
// starts again from the top at its end. A blank line as tall as the view before and after the
// lines lets them enter at the bottom edge and leave by the top.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class Image;
class LayoutElement;
class Outline;
class RectTransform;
class TextLabel;
} // namespace Engine

class CreditsData;

class CreditsTileData : public ScrollerDataBase {
public:
    std::string text;
    int fontsize = 0;
    Engine::Color color{1, 1, 1, 1};
    Engine::Color outlineColor{0, 0, 0, 1};
    float linespacing = 0;
    float cachedHeight = -1;

    // linespacing + fontsize, computed once.
    float height();
};

class CreditsListItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> label;
    Engine::Ref<Engine::Outline> outline;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::LayoutElement> layoutElement;
    CreditsTileData* data = nullptr;

    void Populate(CreditsTileData* line);
};

class CreditsScrollerController : public ScrollerController {
public:
    CreditsScrollerController() = default;
    CreditsScrollerController(const CreditsScrollerController& other) : ScrollerController(other) {}
    float GetCellViewSize(Engine::ListView& listView, int dataIndex) override;
    float GetCellViewHeight(Engine::ListView& listView, int dataIndex) override;
    // Space between two cells.
    float spacing = 0;
};

class CreditsScreen : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_credits";
    static constexpr const char* kTemplatePath = "UI/Popups/Credits";
    static void RegisterTemplate();

    float scrollSpeed = 100;
    Engine::Ref<Engine::RectTransform> scrollRect;
    Engine::Ref<CreditsScrollerController> scrollerController;
    Engine::Ref<Engine::RectTransform> scrollRectTransform;
    std::vector<std::shared_ptr<CreditsTileData>> creditsTileList;
    static inline std::vector<const CreditsData*> creditsList;
    // Times the list started again from the top.
    int loops = 0;
    // The first credit line's top has come up into the view (told once per push).
    bool firstLineEntered = false;

    // The first credit line is wholly in the view: what a player sees once the lines have come.
    bool FirstLineShown() const;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void OnDestroy() override;

    void PopulateList();
    void ClearList();
    // One frame of scrolling by deltaTime seconds.
    void Scroll(float deltaTime);
    static void CreditsTileDataPopulateCallback(ScrollerTileCellView* cellView, ScrollerDataBase* cellData,
                                                Engine::GameObject* cellObject);
};
