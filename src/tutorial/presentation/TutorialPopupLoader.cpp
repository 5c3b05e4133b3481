/*
 * Lazily builds one tutorial panel and hands the same one back while theController holds it. A
 * first request registers the template, loads prefabName, instantiates it under this loader, and
 * sets up its canvas before binding.
 */
#include "tutorial/presentation/TutorialPopupLoader.h"

#include "content/OrvResourceManager.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "tutorial/presentation/TutorialPanel.h"

TutorialPopupLoader::TutorialPopupLoader() : prefabName(TutorialPanel::kTemplatePath) {}

TutorialPanel* TutorialPopupLoader::GetController() {
    if (theController) {
        return theController.Get();
    }
    TutorialPanel::RegisterTemplate();
    Engine::GameObject* made = nullptr;
    if (Engine::GameObject* source = OrvCore::OrvResourceManager::LoadResource(prefabName)) {
        made = Engine::Instantiate(source, transform());
    }
    TutorialPanel* panel = made ? made->GetComponent<TutorialPanel>() : nullptr;
    if (!panel) {
        return nullptr;
    }
    if (TutorialCameraFromScene) {
        if (auto* canvas = made->GetComponent<Engine::Canvas>()) {
            canvas->SetWorldCamera(TutorialCameraFromScene.Get());
            canvas->sortingLayerID = Engine::SortingLayer::Define(kSortingLayer);
        }
    }
    // Stored before Bind, so a GetController call made while binding gets this panel instead of
    // building a second.
    theController.Reset(panel);
    panel->Bind();
    return panel;
}

void TutorialPopupLoader::DestroyController() {
    if (theController) {
        // The whole game object goes, not just the panel component.
        Engine::Object::Destroy(theController->gameObject());
    }
    theController.Reset();
}
