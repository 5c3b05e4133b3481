// A column of side-bar link buttons for one location: made from the links active when the column
// is enabled (or, for the home, when the offers refresh), at most maxVisible of them shown at once. A shown
// button whose advert timer ran out gives its place to the next one and queues behind the others; a button
// whose window ended is removed. The home's side column and the campaign's side bar are both made of it.
#pragma once
#include <functional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/DateTime.h"
#include "home/sidebar/SidebarLinkDataManager.h"

#include "home/sidebar/SidebarLinkButton.h"

class SidebarLinksColumn : public Engine::Behaviour {
public:
    int location = SidebarLinkLocation::Home;
    SidebarLinkType type = SidebarLinkType::NonOffer;
    int maxVisible = 3;
    static constexpr float kFirstOfferSparkleDelay = 0.5f;
    // Above 0, each of the first maxVisible buttons sparkles this much later than the one before
    // it (the campaign's side bar); otherwise only an offer column's first button sparkles.
    float sidebarSparkleDelay = 0;
    // A button whose place the column's first button shares (the home's contract bag): the first
    // shows while that one is hidden and goes at once when it shows. Unset, the column has the
    // place to itself.
    Engine::Ref<Engine::GameObject> sharedPlace;
    // Whether a shown button whose advert timer ran out gives its place to the next; otherwise a
    // button keeps its place until its window ends.
    bool rotates = true;
    // Places of the buttons, the first first; a column without them stacks its buttons downwards.
    float spacing = 120;
    // Makes one button under the parent; the plain link button unless the screen sets its own.
    std::function<SidebarLinkButton*(Engine::Transform* parent)> makeButton = &MakeLinkButton;

    // A button of a picture and a label; a tap follows its row.
    static SidebarLinkButton* MakeLinkButton(Engine::Transform* parent);

    // The buttons, in rotation order.
    std::vector<Engine::Ref<SidebarLinkButton>> buttons;

    // Destroys the old buttons and makes one per active link, hidden until their place comes.
    void Rebuild();
    // One frame of the column at the server time now.
    void Step(Engine::DateTime now);

    // The campaign's side bar: a followed link's reward, flown as hard currency into the top bar's
    // counter when the link's popup closes.
    int rewardAmount = 0;
    void OnClickSidebarLink() { rewardAmount = 1; }
    void OnPopupClose() { CreateMapExpPresentation(rewardAmount); }
    void CreateMapExpPresentation(int amount);

    // Whether the column is made again each time it shows. The home's columns are not: they hide
    // and show with every focus change, and only an offers refresh makes them again, so that the
    // rotation and the advert timers go on across visits.
    bool rebuildOnEnable = true;

    void OnEnable() override {
        if (rebuildOnEnable) {
            Rebuild();
        }
    }
    void Update() override;

private:
    void Place();
};
