#include "roster/gear/GearEquipAllController.h"

#include <algorithm>
#include <utility>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/gear/GearRead.h"
#include "roster/gear/GearTiles.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "server/bus/KQMultiplayer.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    using P = GearEquipAllController;
    Engine::Methods::Register<P>("OnClickCraft", &P::OnClickCraft);
    Engine::Methods::Register<P>("OnClickInfo", &P::OnClickInfo);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

} // namespace

Engine::Routine GearEquipAllController::PushRoutine(InfoPtr info) {
    SetTitle(Loc("!!GEAR_EQUIP_ALL_TITLE"), false, titleWidth, true);
    if (info) {
        parentScreen = info->TryGet<RosterSuperstarGearController*>(infoRosterSuperstarGearController);
    }
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GearEquipAllController::Populate() {
    UIUtils::DestroyChildren(gearList);
    UIUtils::DestroyChildren(materialsGrid);
    gearTiles.clear();
    if (!parentScreen || !parentScreen->w) {
        return;
    }
    const auto candidates = parentScreen->Candidates();
    plan = GearPlanning::PlanEquipAll(candidates, GearRead::Balance);
    slotIndicesToEquip = plan.slotIndicesToEquip;
    recipes = plan.recipes;
    showNotAllPartsWarning = plan.showNotAllPartsWarning;
    const CharacterGearData* row = parentScreen->DisplayedRow();
    float y = 150;
    for (const GearPlanning::Candidate& c : candidates) {
        const bool listed = std::find(slotIndicesToEquip.begin(), slotIndicesToEquip.end(), c.index) !=
                            slotIndicesToEquip.end();
        if (!listed || !gearList) {
            continue;
        }
        auto* tile = RosterSuperstarGearTileScript::Create(gearList.Get(), {0, y});
        tile->Init(c.currency, parentScreen->w, GearRead::SlotAt(row, c.index), c.index);
        gearTiles.emplace_back(tile);
        y -= 210;
    }
    float x = -330;
    for (const GearPlanning::Item& item : plan.reservations) {
        if (GearPlanning::IsPriceCurrency(item.currency) || !materialsGrid) {
            continue;
        }
        Engine::GameObject* cell = ScreenLayout::Box("Material", materialsGrid.Get(), {x, 0}, {200, 80});
        ScreenLayout::Label(cell,
                            GearRead::CurrencyName(item.currency) + " " +
                                UIButtonArt::FormatPriceText(item.amount, GearRead::Balance(item.currency), true),
                            22);
        x += 220;
    }
    const bool priced = !plan.priceCurrency.empty();
    UIUtils::SetShown(actionButton, !priced);
    UIUtils::SetShown(purchaseButton, priced);
    if (priced) {
        UIUtils::SetText(priceLabel,
                         GearRead::CurrencyName(plan.priceCurrency) + " " +
                             UIButtonArt::FormatPriceText(plan.price, GearRead::Balance(plan.priceCurrency)));
    }
    const std::string caption = Loc(recipes.empty() ? "!!BUTTON_EQUIP" : "!!CRAFT_CRAFT");
    UIUtils::SetText(actionLabel, caption);
    UIUtils::SetText(purchaseLabel, caption);
    UIUtils::SetShown(materialsBlock, !recipes.empty());
    UIUtils::SetShown(warningBlock, showNotAllPartsWarning);
}

void GearEquipAllController::OnClickInfo() {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(Loc("!!GEAR_EQUIP_ALL_WARNING_TOOLTIP"), 2.0f);
    }
}

void GearEquipAllController::OnClickCraft() {
    // One confirm at a time: a tap while the requests are out is ignored rather than restarting
    // the sequence, which would send the crafts again.
    if (sequenceRunning || slotIndicesToEquip.empty()) {
        return;
    }
    StartRoutine(MultiCraftSeq());
}

Engine::Routine GearEquipAllController::MultiCraftSeq() {
    sequenceRunning = true;
    refusals.clear();
    UIUtils::SetText(errorLabel, "");
    InputLock::Lock();
    for (const std::string& recipe : recipes) {
        if (recipe.empty()) {
            continue;
        }
        isWaitingOnServer = true;
        if (!RosterSuperstarGearController::CurrencyCraft(
                recipe, [this](const std::string& messageType) { return CraftServerCallback(messageType); },
                [this](bool success, int code) {
                    // A refused craft sends no update to wait for.
                    if (!success && isWaitingOnServer) {
                        isWaitingOnServer = false;
                        refusals.push_back(code);
                    }
                })) {
            isWaitingOnServer = false;
        }
        while (isWaitingOnServer) {
            co_await Engine::NextFrame{};
        }
    }
    if (parentScreen && parentScreen->w) {
        isWaitingOnServer = true;
        if (!RosterSuperstarGearController::MultiEquipGear(
                GearRead::RequestID(*parentScreen->w), slotIndicesToEquip,
                [this](bool success, int code) { EquipeServerCallback(success, code); })) {
            isWaitingOnServer = false;
        }
        while (isWaitingOnServer) {
            co_await Engine::NextFrame{};
        }
    }
    InputLock::Unlock();
    sequenceRunning = false;
    if (!refusals.empty()) {
        // The player sees why; the popup stays so the slots' true state can be seen in the panel.
        RosterSuperstarGearController::ShowGearError(refusals.front());
        UIUtils::SetText(errorLabel, OrvCore::KQMultiplayer::TranslateErrorCode(refusals.front()));
        RosterSuperstarGearController::RefreshOnCallback(false);
        co_return;
    }
    RefreshPopupAfterCraft();
}

bool GearEquipAllController::CraftServerCallback(const std::string& messageType) {
    isWaitingOnServer = false;
    const int code = RosterSuperstarGearController::LastErrorCode(messageType);
    if (code < 0) {
        refusals.push_back(code);
    }
    // The block ends either way: the next request follows at once.
    return true;
}

void GearEquipAllController::EquipeServerCallback(bool success, int errorCode) {
    isWaitingOnServer = false;
    if (!success) {
        refusals.push_back(errorCode);
    }
}

void GearEquipAllController::RefreshPopupAfterCraft() {
    StartRoutine(GearCraftSequence());
}

Engine::Routine GearEquipAllController::GearCraftSequence() {
    InputLock::Lock();
    if (!recipes.empty()) {
        for (std::size_t i = 0; i < plan.reservations.size(); ++i) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    co_await Engine::WaitForSeconds{0.1f};
    for (std::size_t i = 0; i < gearTiles.size(); ++i) {
        co_await Engine::WaitForSeconds{0.2f};
    }
    InputLock::Unlock();
    CloseScreen();
    RosterSuperstarGearController::RefreshOnCallback(false);
}
