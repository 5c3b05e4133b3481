/*
 * Connects one plot to the city: it follows slot updates to show or hide its base, and turns taps
 * into either a move target or the build menu. Start subscribes and registers with the view, and
 * OnDestroy undoes both.
 */
#include "city/views/SlotView.h"

#include "city/CityFeature.h"
#include "city/views/CityBuildMenuPopup.h"
#include "city/views/CityBuildingPanels.h"
#include "city/views/CityView.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/screens/UIScreen.h"

using Orv::GameFeatures::CityFeature;

// SLOT_HIDDEN does not touch the object's own active flag; it takes away the base alone, as
// SLOT_DISABLED does.
void SlotView::ToggleSlot(OrvCore::eSlotStateParam param) {
    switch (param) {
    case OrvCore::eSlotStateParam::SLOT_HIDDEN:
        break;
    case OrvCore::eSlotStateParam::SLOT_DISABLED:
    case OrvCore::eSlotStateParam::SLOT_ACTIVE:
        gameObject()->SetActive(true);
        break;
    }
    if (SlotBase) {
        SlotBase->SetActive(param == OrvCore::eSlotStateParam::SLOT_ACTIVE);
    }
}

void SlotView::OnSlotUpdated(const OrvCore::SlotUpdateEventArgs& e) {
    // Every plot hears every slot update, so each picks out its own.
    if (e.SlotId == SlotId) {
        ToggleSlot(e.SlotState);
    }
}

void SlotView::OnPointerClick(Engine::PointerEventData& eventData) {
    if (TutorialHooks::IsRestrictingOnPointerClick(eventData.dragging, gameObject())) {
        return;
    }
    // In move mode a plot chooses where the moving building goes.
    if (MoveBuildingPanel* move = MoveBuildingPanel::Active()) {
        const std::string slot = SlotId;
        if (slot != move->MoveFromSlotID && !CityView::IsPermanentSlot(slot)) {
            move->ClickedSlot(slot);
        }
        // Move mode uses up the tap even if the plot was refused, so the build menu does not open
        // during a move.
        return;
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("slotID", SlotId);
    CityBuildMenuPopup::RaiseBuildMenuPopup(info);
}

void SlotView::Start() {
    if (CityFeature::HasInstance()) {
        Engine::Ref<SlotView> self(this);
        listener_ = CityFeature::Instance()->EventManager.AddSlotUpdatedListener(
            [self](const OrvCore::SlotUpdateEventArgs& e) {
                if (self) {
                    self->OnSlotUpdated(e);
                }
            });
    }
    if (CityView::HasInstance()) {
        CityView::Instance()->RegisterSlot(SlotId, this);
    }
}

void SlotView::OnDestroy() {
    if (CityView::HasInstance()) {
        CityView::Instance()->UnRegisterSlot(SlotId);
    }
    if (listener_ >= 0 && CityFeature::HasInstance()) {
        CityFeature::Instance()->EventManager.RemoveSlotUpdatedListener(listener_);
    }
    // Back to the unsubscribed value, even if the feature has already gone.
    listener_ = -1;
}
