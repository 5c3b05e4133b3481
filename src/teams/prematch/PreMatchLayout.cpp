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
#include "teams/prematch/PreMatchCharacterInfoBar.h"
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
    Engine::Methods::Register<P>("OnClickPVPPrev", &P::OnClickPVPPrev);
    Engine::Methods::Register<P>("OnClickPVPNext", &P::OnClickPVPNext);
    Engine::Methods::Register<P>("OnClickPlayerCharactersPrev", &P::OnClickPlayerCharactersPrev);
    Engine::Methods::Register<P>("OnClickPlayerCharactersNext", &P::OnClickPlayerCharactersNext);
    Engine::Methods::Register<P>("OnClickSpendItemAndGo", &P::OnClickSpendItemAndGo);
    Engine::Methods::Register<P>("OnClickClearCooldown", &P::OnClickClearCooldown);
    Engine::Methods::Register<P>("OnClickConfirm", &P::OnClickConfirm);
    Engine::Methods::Register<P>("OnClickImprove", &P::OnClickImprove);
    Engine::Methods::Register<P>("OnClickHealCurrent", &P::OnClickHealCurrent);
    Engine::Methods::Register<PreMatchCharacterInfoBar>("OnClickActiveMoveInfo",
                                                        &PreMatchCharacterInfoBar::OnClickActiveMoveInfo);
    Engine::Methods::Register<PreMatchCharacterInfoBar>("OnClickPassiveMoveInfo",
                                                        &PreMatchCharacterInfoBar::OnClickPassiveMoveInfo);
    return true;
}();

const Engine::Color kBackground(0.08f, 0.1f, 0.16f);
const Engine::Color kPanel(0.14f, 0.17f, 0.26f);
const Engine::Color kTile(0.22f, 0.26f, 0.38f);
// The most rarity steps a character has.
constexpr int kRarityStars = 5;

// A block of the layouts: a full-screen holder its parts sit on, shown and hidden as one.
Engine::Transform* MakeBlock(PreMatchController* screen, PreMatchController::Block block, const char* name,
                             float height) {
    Engine::GameObject* go = Fill(name, screen->transform());
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetMinHeight(height);
    element->SetPreferredHeight(height);
    screen->blocks[std::size_t(block)].Reset(go);
    screen->blockHeights[std::size_t(block)] = height;
    return go->transform();
}

Engine::GameObject* BuildPreMatch() {
    using B = PreMatchController::Block;
    Engine::GameObject* root = ScreenRoot("PreMatch");
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<PreMatchController>();
    Engine::Transform* top = root->transform();

    screen->titleText.Reset(BlankText("Title", top, {0, 560}, {900, 60}, 44));

    // The quest's enemies; the PVP or feud opponent with its rank and the paging arrows; the
    // defence's heading.
    Engine::Transform* pve = MakeBlock(screen, B::PveOpponents, "PVE_Opp_Block", 50);
    screen->opponentsText.Reset(BlankText("Opponents", pve, {0, 480}, {1000, 80}, 26));
    Engine::Transform* pvp = MakeBlock(screen, B::PvpOpponents, "PVP_Opp_Block", 50);
    screen->pvpOpponentText.Reset(BlankText("PvpOpponent", pvp, {-100, 490}, {700, 50}, 30));
    screen->opponentRankText.Reset(BlankText("OpponentRank", pvp, {360, 490}, {180, 50}, 28));
    MakeButton("OpponentPrev", pvp, {-500, 490}, {80, 50}, "<")->onClick.AddPersistentListener(screen, "OnClickPVPPrev");
    MakeButton("OpponentNext", pvp, {500, 490}, {80, 50}, ">")->onClick.AddPersistentListener(screen, "OnClickPVPNext");
    Engine::Transform* defense = MakeBlock(screen, B::SetDefense, "PVP_Set_Defense_Block", 50);
    KeyLabel(Box("DefenseTitle", defense, {0, 490}, {1000, 50}), "!!PREMATCH_SET_DEFENSE", 30);

    // Five slots in one row; the team size shows as many.
    Engine::Transform* grid = MakeBlock(screen, B::PlayerGrid, "PlayerGrid_Block", 240);
    static const char* const slotMethods[] = {"OnTapSlot0", "OnTapSlot1", "OnTapSlot2", "OnTapSlot3", "OnTapSlot4"};
    for (int i = 0; i < PreMatchController::kMaxSlots; ++i) {
        const auto index = std::size_t(i);
        Engine::GameObject* slot = Box("Slot" + std::to_string(i), grid, {-420.0f + 210.0f * float(i), 320}, {190, 240});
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

    // The team's name, rank points and power.
    Engine::Transform* bar = MakeBlock(screen, B::TeamBar, "TeamBar_Block", 100);
    screen->playerNameText.Reset(BlankText("PlayerName", bar, {-270, 192}, {480, 36}, 26));
    screen->playerRankText.Reset(BlankText("PlayerRank", bar, {270, 192}, {480, 36}, 26));
    screen->playerPowerText.Reset(BlankText("TeamPower", bar, {-270, 140}, {480, 56}, 32));
    screen->infoText.Reset(BlankText("Info", bar, {270, 140}, {480, 56}, 28));

    Engine::Transform* buttons = MakeBlock(screen, B::ButtonBar, "ButtonBar_Block", 140);
    Engine::GameObject* autoFill = Box("AutoFillRoot", buttons, {-380, 40}, {300, 100});
    KeyButton("AutoFill", autoFill->transform(), {0, 0}, {300, 100}, "!!PREMATCH_AUTOFILL", screen, "OnClickAutoFill");
    screen->autoFillRoot.Reset(autoFill);
    // The feud's team pages take the auto-fill's place, which a feud match has not.
    Engine::GameObject* pages = Box("TeamPages", buttons, {-380, 40}, {300, 100});
    MakeButton("TeamPrev", pages->transform(), {-80, 0}, {120, 100}, "<")
        ->onClick.AddPersistentListener(screen, "OnClickPlayerCharactersPrev");
    MakeButton("TeamNext", pages->transform(), {80, 0}, {120, 100}, ">")
        ->onClick.AddPersistentListener(screen, "OnClickPlayerCharactersNext");
    pages->SetActive(false);
    screen->teamPagingRoot.Reset(pages);
    Engine::GameObject* heal = Box("HealAllRoot", buttons, {0, 40}, {300, 100});
    Engine::TextLabel* healLabel = nullptr;
    MakeButton("HealAll", heal->transform(), {0, 0}, {300, 100}, "", &healLabel)
        ->onClick.AddPersistentListener(screen, "OnClickHealAll");
    screen->healAllLabel.Reset(healLabel);
    screen->healAllPacksText.Reset(BlankText("HealAllPacks", heal->transform(), {0, -68}, {300, 32}, 24));
    heal->SetActive(false);
    screen->healAllRoot.Reset(heal);
    Engine::GameObject* drop = Box("DropRoot", buttons, {380, 40}, {300, 100});
    KeyButton("Drop", drop->transform(), {0, 0}, {300, 100}, "!!PREMATCH_REMOVE", screen, "OnClickDrop");
    drop->SetActive(false);
    screen->dropRoot.Reset(drop);

    // The three consumable tiles.
    Engine::Transform* consumableGrid = MakeBlock(screen, B::ConsumableGrid, "ConsumableGrid_Block", 100);
    static const char* const consumableMethods[] = {"OnTapConsumable0", "OnTapConsumable1", "OnTapConsumable2"};
    for (int i = 0; i < PreMatchController::kConsumableSlots; ++i) {
        Engine::TextLabel* label = nullptr;
        MakeButton("Consumable" + std::to_string(i), consumableGrid, {-300.0f + 300.0f * float(i), -110}, {280, 100}, "",
                   &label)
            ->onClick.AddPersistentListener(screen, consumableMethods[i]);
        screen->consumableLabels[std::size_t(i)].Reset(label);
    }

    // The selected slot's character, between the team and the roster.
    Engine::Transform* info = MakeBlock(screen, B::InfoBar, "InfoBar_Block", 160);
    auto* infoBar = Box("InfoBar", info, {0, -110}, {1040, 160})->AddComponent<PreMatchCharacterInfoBar>();
    Engine::GameObject* filled = Box("Info", infoBar->transform(), {0, 0}, {1040, 160});
    infoBar->nameText.Reset(BlankText("Name", filled->transform(), {-300, 35}, {400, 40}, 30));
    infoBar->classNameText.Reset(BlankText("Class", filled->transform(), {-300, -10}, {400, 36}, 24));
    infoBar->levelText.Reset(BlankText("Level", filled->transform(), {150, 35}, {250, 36}, 24));
    infoBar->gearLevelText.Reset(BlankText("GearLevel", filled->transform(), {150, -10}, {250, 36}, 24));
    infoBar->activeMoveText.Reset(BlankText("ActiveMove", filled->transform(), {-230, -62}, {440, 26}, 22));
    Engine::GameObject* passive = Box("Passive", filled->transform(), {160, -62}, {300, 26});
    infoBar->passiveMoveText.Reset(Label(passive, "", 22));
    infoBar->passiveGroup.Reset(passive);
    // The moves are tapped for their tips; the stars sit beside the class.
    Engine::GameObject* activeMove = infoBar->activeMoveText->gameObject();
    activeMove->AddComponent<Engine::Button>()->onClick.AddPersistentListener(infoBar, "OnClickActiveMoveInfo");
    infoBar->activeMoveTipAnchor.Reset(activeMove);
    passive->AddComponent<Engine::Button>()->onClick.AddPersistentListener(infoBar, "OnClickPassiveMoveInfo");
    infoBar->passiveMoveTipAnchor.Reset(passive);
    for (int i = 0; i < kRarityStars; ++i) {
        Engine::GameObject* star = Box("RarityStar" + std::to_string(i), filled->transform(),
                                       {-80.0f + 22.0f * float(i), -10}, {20, 20});
        Paint(star, Engine::Color(0.95f, 0.78f, 0.2f));
        star->SetActive(false);
        infoBar->rarityStars.emplace_back(star);
    }
    Engine::GameObject* infoButtons = Box("Buttons", filled->transform(), {420, 10}, {180, 110});
    Engine::GameObject* healOne = Box("HealRoot", infoButtons->transform(), {0, 30}, {180, 48});
    KeyButton("Heal", healOne->transform(), {0, 0}, {180, 48}, "!!PREMATCH_HEAL", screen, "OnClickHealCurrent");
    screen->infoHealRoot.Reset(healOne);
    Engine::GameObject* improve = Box("ImproveRoot", infoButtons->transform(), {0, -30}, {180, 48});
    KeyButton("Improve", improve->transform(), {0, 0}, {180, 48}, "!!PREMATCH_IMPROVE", screen, "OnClickImprove");
    screen->infoImproveRoot.Reset(improve);
    infoBar->buttonGroup.Reset(infoButtons);
    infoBar->infoGroup.Reset(filled);
    Engine::GameObject* instruction = Box("Instruction", infoBar->transform(), {0, 0}, {900, 40});
    KeyLabel(instruction, "!!PREMATCH_PICK_RACER", 26);
    infoBar->instructionGroup.Reset(instruction);
    filled->SetActive(false);
    screen->infoBar.Reset(infoBar);

    // The character select list, in its flyout.
    Engine::GameObject* roster = Box("RosterFlyout", MakeBlock(screen, B::RosterFlyout, "RosterFlyout_Block", 480),
                                     {0, -440}, {1040, 480});
    Paint(roster, kPanel);
    screen->selector.Reset(RosterLayouts::BuildCharacterSelectList(roster->transform(), {0, 40}, {1000, 380}));
    KeyButton("CloseRoster", roster->transform(), {0, -195}, {300, 80}, "!!BUTTON_CLOSE", screen, "CloseOpenFlyouts");
    screen->rosterFlyout.Reset(roster);

    // The consumables, in rows of five.
    Engine::GameObject* consumables =
        Box("ConsumableFlyout", MakeBlock(screen, B::ConsumableFlyout, "ConsumableFlyout_Block", 480), {0, -440},
            {1040, 480});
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
    screen->consumableFlyout.Reset(consumables);

    // The start and the buttons that take its place: the entry cost, the PVP cooldown and the
    // confirm of an open flyout or a defence.
    screen->battleButton.Reset(
        KeyButton("StartButton", buttons, {0, -820}, {520, 140}, "!!PREMATCH_FIGHT", screen, "OnClickStartBattle"));
    Engine::GameObject* spend = Box("SpendRoot", buttons, {0, -820}, {520, 140});
    KeyButton("SpendAndBattle", spend->transform(), {-80, 0}, {360, 140}, "!!PREMATCH_FIGHT", screen,
              "OnClickSpendItemAndGo");
    screen->spendPriceText.Reset(BlankText("SpendPrice", spend->transform(), {190, 0}, {140, 60}, 26));
    screen->spendRefillTimerText.Reset(BlankText("SpendRefillTimer", spend->transform(), {-80, -100}, {360, 44}, 24));
    screen->spendRefillTimerText->gameObject()->SetActive(false);
    spend->SetActive(false);
    screen->spendRoot.Reset(spend);
    Engine::GameObject* cooldown = Box("CooldownRoot", buttons, {0, -820}, {520, 140});
    Engine::TextLabel* cooldownLabel = nullptr;
    MakeButton("Cooldown", cooldown->transform(), {0, 0}, {520, 140}, "", &cooldownLabel)
        ->onClick.AddPersistentListener(screen, "OnClickClearCooldown");
    screen->cooldownText.Reset(cooldownLabel);
    cooldown->SetActive(false);
    screen->cooldownRoot.Reset(cooldown);
    Engine::GameObject* confirm = Box("ConfirmRoot", buttons, {0, -820}, {520, 140});
    KeyButton("Confirm", confirm->transform(), {0, 0}, {520, 140}, "!!BUTTON_CONFIRM", screen, "OnClickConfirm");
    confirm->SetActive(false);
    screen->confirmRoot.Reset(confirm);

    // Every block starts hidden; the mode's layout shows its own at opening.
    for (auto& block : screen->blocks) {
        if (block) {
            block->SetActive(false);
        }
    }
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
