// The code-built layout of the pre-match screen: the title and the opponents at the top, the
// player slots, the team's buttons, the consumable tiles, the flyouts (the character select list
// and the consumables in rows of five) and the start button at the bottom. Every label has a
// place of its own, so no two that show together overlap.
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterLayouts.h"
#include "teams/PreMatchUtils.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/healing/HealthInfoGroup.h"
#include "teams/prematch/PreMatchController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"

using namespace ScreenLayout;

namespace {

constexpr const char* kTemplatePath = "UI/FrontEnd/PreMatch";

[[maybe_unused]] const bool registered = [] {
    using P = PreMatchController;
    Engine::Methods::Register<P>("OnTapSlot0", &P::OnTapSlot0);
    Engine::Methods::Register<P>("OnTapSlot1", &P::OnTapSlot1);
    Engine::Methods::Register<P>("OnTapSlot2", &P::OnTapSlot2);
    Engine::Methods::Register<P>("OnTapSlot3", &P::OnTapSlot3);
    Engine::Methods::Register<P>("OnTapSlot4", &P::OnTapSlot4);
    Engine::Methods::Register<P>("OnTapConsumable0", &P::OnTapConsumable0);
    Engine::Methods::Register<P>("OnTapConsumable1", &P::OnTapConsumable1);
    Engine::Methods::Register<P>("OnTapConsumable2", &P::OnTapConsumable2);
    Engine::Methods::Register<P>("OnClickAutoFill", &P::OnClickAutoFill);
    Engine::Methods::Register<P>("OnClickHealAll", &P::OnClickHealAll);
    Engine::Methods::Register<P>("OnClickDrop", &P::OnClickDrop);
    Engine::Methods::Register<P>("OnClickStartBattle", &P::OnClickStartBattle);
    Engine::Methods::Register<P>("CloseOpenFlyouts", &P::CloseOpenFlyouts);
    return true;
}();

const Engine::Color kBackground(0.08f, 0.1f, 0.16f);
const Engine::Color kPanel(0.14f, 0.17f, 0.26f);
const Engine::Color kTile(0.22f, 0.26f, 0.38f);

Engine::GameObject* BuildPreMatch() {
    Engine::GameObject* root = ScreenRoot("PreMatch");
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<PreMatchController>();
    Engine::Transform* top = root->transform();

    screen->titleText.Reset(BlankText("Title", top, {0, 560}, {900, 60}, 44));
    screen->opponentsText.Reset(BlankText("Opponents", top, {0, 490}, {1000, 50}, 30));

    // Five slots in one row; the team size shows as many.
    static const char* const slotMethods[] = {"OnTapSlot0", "OnTapSlot1", "OnTapSlot2", "OnTapSlot3", "OnTapSlot4"};
    for (int i = 0; i < PreMatchController::kMaxSlots; ++i) {
        const auto index = std::size_t(i);
        Engine::GameObject* slot = Box("Slot" + std::to_string(i), top, {-420.0f + 210.0f * float(i), 320}, {190, 240});
        Paint(slot, kTile);
        slot->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, slotMethods[i]);
        screen->slotLabels[index].Reset(Label(Box("Name", slot->transform(), {0, 0}, {180, 200}), "", 26));
        Engine::GameObject* mark = Box("Selected", slot->transform(), {0, -110}, {190, 12});
        Paint(mark, Engine::Color(0.85f, 0.65f, 0.1f));
        mark->SetActive(false);
        screen->slotSelectedMarks[index].Reset(mark);
        // The slot's health bar, shown while its racer is hurt.
        auto* health = slot->AddComponent<HealthInfoGroup>();
        Engine::GameObject* healthRoot = Box("HealthRoot", slot->transform(), {0, -92}, {170, 14});
        Paint(healthRoot, Engine::Color(0.1f, 0.1f, 0.1f));
        health->healthRootObject.Reset(healthRoot);
        health->healthBar.Reset(Paint(Box("HealthBar", healthRoot->transform(), {0, 0}, {170, 14}),
                                      Engine::Color(0.3f, 0.8f, 0.3f)));
        healthRoot->SetActive(false);
        screen->slotHealth[index].Reset(health);
        screen->slotRoots[index].Reset(slot);
    }
    screen->playerPowerText.Reset(BlankText("TeamPower", top, {-270, 150}, {480, 56}, 32));
    screen->infoText.Reset(BlankText("Info", top, {270, 150}, {480, 56}, 28));

    KeyButton("AutoFill", top, {-380, 40}, {300, 100}, "!!PREMATCH_AUTOFILL", screen, "OnClickAutoFill");
    Engine::GameObject* heal = Box("HealAllRoot", top, {0, 40}, {300, 100});
    Engine::TextLabel* healLabel = nullptr;
    MakeButton("HealAll", heal->transform(), {0, 0}, {300, 100}, "", &healLabel)
        ->onClick.AddPersistentListener(screen, "OnClickHealAll");
    screen->healAllLabel.Reset(healLabel);
    screen->healAllPacksText.Reset(BlankText("HealAllPacks", heal->transform(), {0, -68}, {300, 32}, 24));
    heal->SetActive(false);
    screen->healAllRoot.Reset(heal);
    Engine::GameObject* drop = Box("DropRoot", top, {380, 40}, {300, 100});
    KeyButton("Drop", drop->transform(), {0, 0}, {300, 100}, "!!PREMATCH_REMOVE", screen, "OnClickDrop");
    drop->SetActive(false);
    screen->dropRoot.Reset(drop);

    // The three consumable tiles.
    static const char* const consumableMethods[] = {"OnTapConsumable0", "OnTapConsumable1", "OnTapConsumable2"};
    for (int i = 0; i < PreMatchController::kConsumableSlots; ++i) {
        Engine::TextLabel* label = nullptr;
        MakeButton("Consumable" + std::to_string(i), top, {-300.0f + 300.0f * float(i), -110}, {280, 100}, "", &label)
            ->onClick.AddPersistentListener(screen, consumableMethods[i]);
        screen->consumableLabels[std::size_t(i)].Reset(label);
    }

    // The character select list, in its flyout.
    Engine::GameObject* roster = Box("RosterFlyout", top, {0, -440}, {1040, 480});
    Paint(roster, kPanel);
    screen->selector.Reset(RosterLayouts::BuildCharacterSelectList(roster->transform(), {0, 40}, {1000, 380}));
    KeyButton("CloseRoster", roster->transform(), {0, -195}, {300, 80}, "!!BUTTON_CLOSE", screen, "CloseOpenFlyouts");
    roster->SetActive(false);
    screen->rosterFlyout.Reset(roster);

    // The consumables, in rows of five.
    Engine::GameObject* consumables = Box("ConsumableFlyout", top, {0, -440}, {1040, 480});
    Paint(consumables, kPanel);
    Engine::GameObject* rows = Box("Rows", consumables->transform(), {0, 40}, {1000, 380});
    auto* column = rows->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    screen->consumableRows.Reset(rows);
    Engine::GameObject* rowTemplate = Box("Row", consumables->transform(), {0, 0}, {1000, 120});
    auto* line = rowTemplate->AddComponent<Engine::HorizontalLayoutGroup>();
    line->SetChildControlWidth(false);
    line->SetChildControlHeight(false);
    line->SetChildForceExpandWidth(false);
    line->SetSpacing(10);
    rowTemplate->SetActive(false);
    screen->consumableRowTemplate.Reset(rowTemplate);
    Engine::Button* tile = MakeButton("ConsumableTile", consumables->transform(), {0, 0}, {190, 120}, "");
    tile->gameObject()->SetActive(false);
    screen->consumableButtonTemplate.Reset(tile->gameObject());
    KeyButton("CloseConsumables", consumables->transform(), {0, -195}, {300, 80}, "!!BUTTON_CLOSE", screen,
              "CloseOpenFlyouts");
    consumables->SetActive(false);
    screen->consumableFlyout.Reset(consumables);

    screen->battleButton.Reset(
        KeyButton("StartButton", top, {0, -820}, {520, 140}, "!!PREMATCH_FIGHT", screen, "OnClickStartBattle"));
    return root;
}

} // namespace

void PreMatchController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPreMatch);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
    CharacterHealModalController::RegisterTemplate();
    CharacterSelectController::RequirementText = [](const std::string& id) { return PreMatchUtils::GetRequirementText(id); };
}
