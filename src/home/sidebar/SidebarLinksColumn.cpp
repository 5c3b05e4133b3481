/*
 * Builds a column of link buttons from the active links and decides frame by frame which of them
 * are on screen. Rebuild fills the list with hidden buttons. Update then runs Step at server time,
 * which sets shouldShowButton on the buttons holding a place, lays out the shown ones and ticks
 * the list. The list's order is the state these methods share: the front maxVisible entries hold
 * the places, and rotation moves an entry to the back.
 */
#include "home/sidebar/SidebarLinksColumn.h"

#include <algorithm>

#include "campaign/progress/MapExperienceController.h"
#include "core/RJUtilsClock.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "navigation/TopMenuController.h"
#include "engine/objects/Methods.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "home/sidebar/SidebarLinkButton.h"
#include "ui/screens/ScreenLayout.h"

namespace {
// Runs during static initialization, before a button can be made, so that the name "OnClickBtn"
// given to AddPersistentListener in MakeLinkButton has a method behind it. The two strings must
// stay equal.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<SidebarLinkButton>("OnClickBtn", &SidebarLinkButton::OnClickBtn);
    return true;
}();

Engine::GameObject* RootOf(SidebarLinkButton* button) { return button->Root(); }
} // namespace

SidebarLinkButton* SidebarLinksColumn::MakeLinkButton(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::TextLabel* text = nullptr;
    Engine::Button* tap = MakeButton("SidebarLink", parent, {0, 0}, {220, 100}, "", &text);
    Engine::GameObject* root = tap->gameObject();
    auto* button = root->AddComponent<SidebarLinkButton>();
    button->ButtonParent.Reset(root);
    button->label.Reset(text);
    button->button.Reset(tap);
    button->offerImage.Reset(ArtImage("Icon", root->transform(), {-80, 0}, {60, 60}));
    Engine::GameObject* sparkle = Box("Sparkle", root->transform(), {0, 0}, {230, 110});
    // The sparkle (230 by 110) covers the whole button (220 by 100), so it must not take part in
    // raycasts or it would catch the taps.
    Paint(sparkle, Engine::Color(1.0f, 1.0f, 0.8f, 0.3f), "FX_Sparkle")->raycastTarget = false;
    sparkle->SetActive(false);
    button->basicSparkleFX.Reset(sparkle);
    tap->onClick.AddPersistentListener(button, "OnClickBtn");
    return button;
}

void SidebarLinksColumn::Rebuild() {
    for (const auto& button : buttons) {
        if (button) {
            Engine::Object::Destroy(RootOf(button.Get()));
        }
    }
    // Cleared before the early return, so a column without link data or a factory ends up empty
    // instead of holding destroyed buttons.
    buttons.clear();
    if (!SidebarLinkDataManager::HasInstance() || !makeButton) {
        return;
    }
    for (SidebarLinkData* link : SidebarLinkDataManager::Instance().GetActiveLinks(location, type)) {
        SidebarLinkButton* button = makeButton(transform());
        // A factory may return null to leave a link out; the column then simply has one button
        // fewer.
        if (!button) {
            continue;
        }
        button->Populate(link, location);
        button->ResetAdvertTimer();
        // Shown when its place comes.
        button->shouldShowButton = false;
        RootOf(button)->SetActive(false);
        buttons.emplace_back(button);
    }
    if (sidebarSparkleDelay > 0 && gameObject()->activeInHierarchy()) {
        // A negative maxVisible counts as 0. With 5 buttons, maxVisible 3 and a delay of 0.2, the
        // first three sparkle after 0.2, 0.4 and 0.6.
        const std::size_t sparkling = std::min(buttons.size(), std::size_t(std::max(maxVisible, 0)));
        for (std::size_t i = 0; i < sparkling; ++i) {
            StartRoutine(buttons[i]->ActivateSparkleWithDelay(sidebarSparkleDelay * float(i + 1)), "Sparkle");
        }
        return;
    }
    // The first offer catches the eye a moment after the column appears.
    if (type == SidebarLinkType::Offer && !buttons.empty() && gameObject()->activeInHierarchy()) {
        StartRoutine(buttons.front()->ActivateSparkleWithDelay(kFirstOfferSparkleDelay), "Sparkle");
    }
}

void SidebarLinksColumn::Update() {
    Step(OrvCore::RJClockUtils::ServerTimeUtc());
}

void SidebarLinksColumn::Step(Engine::DateTime now) {
    // Buttons destroyed from outside go first, because the loops below use Get() without a null
    // check.
    std::erase_if(buttons, [](const Engine::Ref<SidebarLinkButton>& button) { return !button; });
    if (buttons.empty()) {
        return;
    }
    const std::size_t places = std::min<std::size_t>(std::size_t(std::max(maxVisible, 0)), buttons.size());
    for (std::size_t i = 0; i < places; ++i) {
        SidebarLinkButton* button = buttons[i].Get();
        // The first button follows the shared object alone: the continue below keeps it out of the
        // advert timer rotation.
        if (i == 0 && sharedPlace) {
            const bool placeTaken = sharedPlace->activeSelf();
            if (!button->isButtonShown && !placeTaken) {
                button->shouldShowButton = button->data != nullptr;
            } else if (button->isButtonShown && placeTaken) {
                button->shouldShowButton = false;
                button->isButtonShown = false;
                // Hidden right here instead of waiting for the Tick below, so the two never
                // overlap in the shared place.
                RootOf(button)->SetActive(false);
            }
            continue;
        }
        if (!button->isButtonShown && !button->advertTimerExpired) {
            // Rotation needs a button waiting without a place: with 3 buttons and maxVisible 3, an
            // expired one stays where it is.
            button->shouldShowButton = button->data != nullptr;
        } else if (rotates && button->advertTimerExpired && buttons.size() > std::size_t(maxVisible)) {
            // Its place goes to the next button; it queues behind the others.
            button->shouldShowButton = false;
            button->Tick(now);
            button->ResetAdvertTimer();
            // Copied before the erase, which shifts the later entries into this slot. With A B C D
            // and maxVisible 3, an expired A gives B C D A, and D is asked to show on the next
            // Step.
            Engine::Ref<SidebarLinkButton> moved = buttons[i];
            buttons.erase(buttons.begin() + std::ptrdiff_t(i));
            buttons.push_back(moved);
            // The indices have moved, so the pass ends here; at most one button rotates per frame.
            break;
        }
    }
    Place();
    // Hidden buttons too: Tick is where one shows, and an ended hidden link is removed here
    // rather than shown for a frame first.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SidebarLinkButton* button = buttons[i].Get();
        button->Tick(now);
        if (!button->isDataSet) {
            Engine::Object::Destroy(RootOf(button));
            buttons.erase(buttons.begin() + std::ptrdiff_t(i));
            // One removal per frame; the buttons behind it get their tick on the next one.
            break;
        }
    }
}

// Stacks by the count of shown buttons, not by list index, so hidden ones leave no gap. At spacing
// 120 the shown buttons sit at y 0, -120 and -240.
void SidebarLinksColumn::Place() {
    int shown = 0;
    for (const auto& button : buttons) {
        if (button && button->isButtonShown) {
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(RootOf(button.Get())->transform())) {
                rect->SetAnchoredPosition({0, -spacing * float(shown)});
            }
            ++shown;
        }
    }
}

void SidebarLinksColumn::CreateMapExpPresentation(int amount) {
    if (!TopMenuController::HasInstance()) {
        return;
    }
    TopMenuController* top = TopMenuController::Instance();
    if (!top->MapExperience_RootNode) {
        return;
    }
    if (MapExperienceController* fly = MapExperienceController::Create(top->MapExperience_RootNode->transform())) {
        // Without a counter to aim at, the flight ends at the default vector.
        const Engine::Vector3 end =
            top->HardCurrencyTarget ? top->HardCurrencyTarget->transform()->position() : Engine::Vector3();
        fly->Populate(0, amount, MapExperienceController::RewardType::HardCurrency, end);
    }
}
