/*
 * Turns a click on a rich-text label into an opened link. The label and the canvas camera are
 * looked up on waking and again each frame until both are found; until then clicks are ignored.
 * The callback runs only after the link was opened.
 */
#include "ui/text/HyperlinkController.h"

#include "engine/platform/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLinks.h"

using namespace Engine;

void HyperlinkController::Awake() {
    FindResources();
}

void HyperlinkController::FindResources() {
    label.Reset(GetComponent<RichLabel>());
    // The nearest canvas upwards ends the search even if it names no camera; Ready then stays
    // false and Update looks again.
    for (Transform* t = transform(); t && !cam; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) {
            cam.Reset(canvas->worldCamera());
            break;
        }
    }
    Ready = label && cam;
}

void HyperlinkController::Update() {
    if (!Ready) {
        FindResources();
        return;
    }
    // Set again each frame because an OrvRichGlyphLabel switches this off in its Start, which may
    // run after the label was found.
    label->raycastTarget = true;
}

void HyperlinkController::OnPointerClick(PointerEventData& eventData) {
    if (!Ready || !label) {
        return;
    }
    // An overlay canvas draws in screen pixels whatever camera it names: hit-testing through that
    // camera would miss every link, so points on one are read as screen points.
    const Canvas* canvas = label->GetComponentInParent<Canvas>();
    const bool overlay = canvas && canvas->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay;
    int index = TextLinks::FindIntersectingLink(*label, eventData.position, overlay ? nullptr : cam.Get());
    if (index < 0) {
        return;
    }
    std::string id = TextLinks::Parse(label->text())[std::size_t(index)].linkId;
    if (!Application::OpenURL(id)) {
        Debug::LogWarning("link not opened (only web addresses are): " + id, this);
        return;
    }
    if (OnOpenCallback) {
        OnOpenCallback();
    }
}
