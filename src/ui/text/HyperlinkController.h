// Makes the links of a rich-text label tappable: a tap on a link opens its target in the browser.
// HotSpotScript marks a point of a scene; the code that finds hot spots does so by object name.
#pragma once
#include <functional>

#include "engine/components/Camera.h"
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

class HyperlinkController : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::RichLabel> label;
    Engine::Ref<Engine::Camera> cam;
    bool Ready = false;
    std::function<void()> OnOpenCallback;

    void Awake() override;
    void Update() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

private:
    void FindResources();
};

class HotSpotScript : public Engine::Behaviour {
public:
    enum class HotSpotAreaEnum { Per = 0, Mid = 1, Low = 2 };
    enum class HotSpotSideEnum { L = 0, R = 1, C = 2 };

    HotSpotAreaEnum HotSpotArea = HotSpotAreaEnum::Per;
    HotSpotSideEnum HotSpotSide = HotSpotSideEnum::L;
    Engine::Vector3 HotSpotLightPos;
};
