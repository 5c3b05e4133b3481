/*
 * Runs the popup for a single gear slot, where its item can be equipped, looked for or crafted.
 * State says how the slot stands, Mode picks the buttons, and RecipeGears is the chain of items
 * being crafted, its last entry the current step. Populate redraws the popup from these three, and
 * the taps, server replies and focus changes update them and call it again. A craft passes from
 * OnTapCraft through the server callbacks to CraftSequence, with the crafting flag raised until it
 * ends or is refused. The craft and button blocks open and close through a shared spacing
 * animation.
 */
#include "roster/gear/GearEquipController.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "roster/gear/GearRead.h"
#include "roster/gear/GearTiles.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/tiles/ItemTileScript.h"
#include "store/FindItemController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// Runs once during static initialisation and registers the tap handlers under these names, which
// have to stay the same wherever the handlers are referred to by name.
[[maybe_unused]] const bool registered = [] {
    using P = GearEquipController;
    Engine::Methods::Register<P>("OnTapEquip", &P::OnTapEquip);
    Engine::Methods::Register<P>("OnTapFind", &P::OnTapFind);
    Engine::Methods::Register<P>("OnTapCraft", &P::OnTapCraft);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

} // namespace

// Starting from the find state gives Populate a defined state to work with when the opening info
// carries none.
GearEquipController::GearEquipController()
    : State(GearRead::StateFrom(GearRead::kFind)), equipSound(Engine::AudioClip::Named(kEquipSound)) {}

Engine::Routine GearEquipController::PushRoutine(InfoPtr info) {
    SetTitle(Loc("!!GEAR_EQUIP_POPUP_HEADER"), false, titleWidth, true);
    if (info) {
        // An info that names no mode opens the popup for crafting. A missing slot state, by
        // contrast, leaves State as it was.
        Mode = info->KeyExists(infoMode) ? info->TryGet<PopupMode>(infoMode) : PopupMode::MODE_CRAFT;
        if (info->KeyExists(infoSlotState)) {
            State = info->TryGet<GearSlotState>(infoSlotState);
        }
        W = info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacter);
        Index = info->TryGet<int>(infoTargetIndex);
        // A plain pointer that the popup does not own: the slot has to outlive the popup's use of
        // it.
        Gear = info->TryGet<const GearSlot*>(infoGearSlot);
    }
    const std::string currency = GearRead::SlotCurrency(Gear);
    // An item that names no currency row leaves the popup empty.
    if (GearRead::HasCurrencyRow(currency)) {
        // The step overload below appends to the chain, so it is emptied first. The chain then
        // starts with the slot's own item as its one entry.
        RecipeGears.clear();
        Populate(RecipeGearItem{currency, 1});
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GearEquipController::OnFocus() {
    // Skipped during a craft, because Populate would rebuild the ingredient tiles while
    // CraftSequence is playing their effects.
    if (W && !crafting) {
        State = GearRead::StateOf(*W, Index, Gear);
        const int state = GearRead::Value(State);
        // When the item has become ready to equip, for instance after a visit to another screen,
        // the popup moves to equip mode. Other states leave the mode alone.
        if (state == GearRead::kEquip || state == GearRead::kLockedEquip) {
            Mode = PopupMode::MODE_EQUIP;
        }
        Populate();
    }
    PopupContentScreen::OnFocus();
}

bool GearEquipController::SlotUnlocked() const {
    return W && GearRead::SlotUnlocked(Gear, *W);
}

void GearEquipController::Populate(const RecipeGearItem& step) {
    // The target and the last chain entry are set together, so the name, count and image describe
    // the step just added.
    TargetGear = step.currency;
    RecipeGears.push_back(step);
    Populate();
}

void GearEquipController::Populate() {
    if (W) {
        W->PopulatePersistentBuffs();
    }
    bool craftShown = false;
    const int state = GearRead::Value(State);
    bool equipped = false;
    // The locked branch fills lockedString and the last branch clears it. OnTapEquip and OnTapFind
    // treat a non-empty lockedString as the sign that the slot is locked, so it must be kept in
    // step with State.
    if (GearRead::IsLocked(State)) {
        const std::string condition = GearRead::UnlockText(Gear);
        UIUtils::SetShown(requirementBlock, true);
        UIUtils::SetText(requirementLabel, condition);
        lockedString = Loc("!!LOCKED_UNTIL") + " " + condition;
    } else if (state == GearRead::kEquipped) {
        equipped = true;
        UIUtils::SetShown(activeGearBlock, true);
        UIUtils::SetShown(craftListBlock, false);
        if (closeOnEquipRefresh) {
            // Lowered before closing so that one equip closes the popup once. The rest of Populate
            // still runs after the call.
            closeOnEquipRefresh = false;
            CloseScreen();
        }
    } else {
        UIUtils::SetShown(requirementBlock, false);
        lockedString.clear();
    }
    if (!equipped) {
        // The slot's own block gives way to the chain list as soon as the chain has two entries.
        UIUtils::SetShown(activeGearBlock, RecipeGears.size() < 2);
        PopulateCraftListPanel();
        const int owned = GearRead::Balance(TargetGear);
        const int need = GearRead::SlotAmount(Gear);
        const bool hasRecipe = GearRead::CanCraft(GearRead::SlotCurrency(Gear));
        // Dropped before each lookup, so a stale recipe cannot be crafted: OnTapCraft does nothing
        // while this is null.
        Recipe = nullptr;
        if (!RecipeGears.empty()) {
            const std::string& last = RecipeGears.back().currency;
            Recipe = GearRead::RecipeFor(last);
            // The craft block needs a recipe with inputs and a shortage. With a slot amount of 1,
            // holding 0 lets it show and holding 1 hides it.
            craftShown = Recipe && owned < need && hasRecipe && !GearRead::InputsOf(Recipe).empty();
            if (craftShown) {
                PopulateCraftBodyPanel(last);
            }
        }
    }
    RefreshButtons();
    UpdateTokenDescription();
    AttachTokenImage(itemArea.Get(), TargetGear);
    if (W) {
        UIUtils::SetText(statsLabel, GearRead::BenefitText(Gear, *W, Index));
    }
    // Comes last because opening the block measures its height, and the block has to be filled by
    // then.
    SetCraftBlockShown(craftShown);
}

void GearEquipController::SetCraftBlockShown(bool show) {
    // Each block has its own pair of flags, passed by reference so that the shared helper can
    // update them.
    SetBlockShown(craftBlock, craftBlockPlaceholder, isShowCraftBlock, isShowCraftBlockInit, show);
}

void GearEquipController::SetButtonBlockShown(bool show) {
    SetBlockShown(buttonBlock, buttonBlockPlaceholder, isShowButtonBlock, isShowButtonBlockInit, show);
}

void GearEquipController::SetBlockShown(const Engine::Ref<Engine::GameObject>& block,
                                        const Engine::Ref<Engine::GameObject>& placeholder, bool& shown, bool& init,
                                        bool show) {
    // Set at once the first time; later changes open or close the gap over a moment.
    if (!init) {
        init = true;
        shown = show;
        UIUtils::SetShown(block, show);
        return;
    }
    // Populate runs often, and a call that asks for the present state must not start the animation
    // again.
    if (shown != show) {
        shown = show;
        AnimateSpacingChange(block.Get(), placeholder.Get(), show);
    }
}

void GearEquipController::AnimateSpacingChange(Engine::GameObject* block, Engine::GameObject* placeholder, bool show) {
    if (spacingCo) {
        StopRoutine(spacingCo);
    }
    spacingCo = StartRoutine(SpacingChange(Engine::Ref<Engine::GameObject>(block),
                                           Engine::Ref<Engine::GameObject>(placeholder), show),
                             "SpacingChange");
}

// Opens or closes a block while a placeholder holds its room in the layout. The block is scaled
// between 0 and 1 as the placeholder's height runs between 0 and the block's own, and at the end
// the two swap roles. The references are taken by value because the routine lives across frames.
Engine::Routine GearEquipController::SpacingChange(Engine::Ref<Engine::GameObject> block,
                                                   Engine::Ref<Engine::GameObject> placeholder, bool show) {
    if (!block) {
        co_return;
    }
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(block->transform());
    // Without a rect transform the height counts as 0, so the block still scales but the gap does
    // not grow.
    const float height = rect ? rect->rect().height : 0.0f;
    const float startHeight = show ? 0.0f : height;
    const float targetHeight = show ? height : 0.0f;
    Engine::Image* image = placeholder ? placeholder->GetComponent<Engine::Image>() : nullptr;
    const Engine::Color base = image ? image->color() : Engine::Color::white();
    const Engine::Color startColor(base.r, base.g, base.b, show ? 1.0f : 0.0f);
    const Engine::Color targetColor(base.r, base.g, base.b, show ? 0.0f : 1.0f);
    Engine::LayoutElement* blockLayout = block->GetOrAddComponent<Engine::LayoutElement>();
    Engine::LayoutElement* gap = placeholder ? placeholder->GetOrAddComponent<Engine::LayoutElement>() : nullptr;
    block->SetActive(true);
    // The block leaves the layout for the length of the animation; otherwise its height and the
    // gap's would both be counted.
    blockLayout->SetIgnoreLayout(true);
    if (gap) {
        gap->SetIgnoreLayout(false);
    }
    auto apply = [&](float scaleY, float gapHeight, Engine::Color color) {
        // The objects are tested on each step, since either may be destroyed between frames. The
        // raw gap and image pointers belong to the placeholder and are used only while it is
        // alive.
        if (block) {
            const Engine::Vector3 scale = block->transform()->localScale();
            block->transform()->SetLocalScale({scale.x, scaleY, scale.z});
        }
        if (placeholder && gap) {
            gap->SetMinHeight(gapHeight);
            gap->SetPreferredHeight(gapHeight);
        }
        if (placeholder && image) {
            image->SetColor(color);
        }
    };
    for (float elapsed = 0; elapsed < kSpacingSeconds; elapsed += Engine::Time::deltaTime()) {
        // Quadratic ease in and out, over the first half and then the second.
        const float p = elapsed / (kSpacingSeconds / 2);
        // The curve is 0.125 at a quarter of the time, 0.5 halfway and 0.875 at three quarters.
        // For a block 200 high that is opening, the gap is then 25, 100 and 175.
        const float eased = p < 1 ? 0.5f * p * p : -0.5f * ((p - 1) * (p - 3) - 1);
        apply(Engine::Mathf::Lerp(show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, eased),
              Engine::Mathf::Lerp(startHeight, targetHeight, eased), Engine::Color::Lerp(startColor, targetColor, eased));
        co_await Engine::NextFrame{};
    }
    // The loop stops before it reaches the end of the curve, so the exact final values are set
    // here.
    apply(show ? 1.0f : 0.0f, targetHeight, targetColor);
    if (placeholder && image) {
        // The placeholder ends up transparent in both directions and stops taking taps, or it
        // would cover what lies beneath it.
        image->SetColor(Engine::Color(base.r, base.g, base.b, 0.0f));
        image->raycastTarget = false;
    }
    if (gap && placeholder) {
        // The gap leaves the layout and the block returns to it in the same frame, so the room is
        // not counted twice or lost.
        gap->SetIgnoreLayout(true);
    }
    if (block) {
        blockLayout->SetIgnoreLayout(false);
        block->SetActive(show);
    }
    spacingCo = {};
}

void GearEquipController::RefreshButtons() {
    const bool chainOfOne = RecipeGears.size() < 2;
    switch (Mode) {
    case PopupMode::MODE_EQUIPPED:
        UIUtils::SetShown(checkMark, true);
        UIUtils::SetShown(equipButton, false);
        UIUtils::SetShown(findButton, false);
        SetButtonBlockShown(false);
        break;
    case PopupMode::MODE_EQUIP:
        UIUtils::SetShown(checkMark, false);
        // Further down the chain the current step is an ingredient and not the slot's item, so the
        // find button takes the place of equip.
        UIUtils::SetShown(equipButton, chainOfOne);
        // The button stays visible for a slot that is not unlocked, but cannot be pressed.
        UIUtils::SetInteractable(equipButton, SlotUnlocked());
        UIUtils::SetShown(findButton, !chainOfOne);
        SetButtonBlockShown(true);
        break;
    case PopupMode::MODE_CRAFT:
        UIUtils::SetShown(checkMark, false);
        UIUtils::SetShown(equipButton, false);
        UIUtils::SetShown(findButton, true);
        SetButtonBlockShown(true);
        break;
    }
}

void GearEquipController::PopulateCraftListPanel() {
    // Cleared before the length check, so a chain that has shrunk to one entry leaves no old tiles
    // behind the hidden block.
    CleanupChildsInScrollView(craftListArea.Get());
    chainTiles.clear();
    if (RecipeGears.size() < 2) {
        UIUtils::SetShown(craftListBlock, false);
        return;
    }
    UIUtils::SetShown(craftListBlock, true);
    if (!craftListArea) {
        return;
    }
    float x = -350;
    // Runs from the newest step to the slot's item, left to right. With three entries, indices 2,
    // 1 and 0 stand at x -350, -110 and 130.
    for (int i = int(RecipeGears.size()) - 1; i >= 0; --i, x += 240) {
        auto* tile = RosterSuperstarGearTileScript::Create(craftListArea.Get(), {x, 0});
        tile->Init(RecipeGears[std::size_t(i)].currency, i, i != 0, i == int(RecipeGears.size()) - 1,
                   RecipeGears[std::size_t(i)].requiredAmount);
        chainTiles.emplace_back(tile);
    }
}

void GearEquipController::PopulateCraftBodyPanel(const std::string& itemID) {
    UIUtils::SetInteractable(craftButton, GearRead::CanCraftNow(itemID, true));
    CleanupChildsInScrollView(recipeGrid.Get());
    gearCraftTileList.clear();
    // Reset for recipes that ask for no normal currency: an empty craftSCID makes OnTapCraft skip
    // its capacity and balance checks.
    craftSCID.clear();
    craftSCCost = 0;
    int tiles = 0;
    for (const GearPlanning::Item& input : GearRead::InputsOf(Recipe)) {
        if (!GearRead::IsNormalCurrency(input.currency)) {
            if (recipeGrid) {
                // Four tiles to a row, 220 apart. The sixth tile has index 5, so it stands at x
                // -330 + 220 = -110 in the second row, at y -210.
                const Engine::Vector2 at{-330.0f + float(tiles % 4) * 220, tiles < 4 ? 0.0f : -210.0f};
                auto* tile = RosterSuperstarGearCraftTileScript::Create(recipeGrid.Get(), at);
                tile->Init(input.currency, input.amount);
                gearCraftTileList.emplace_back(tile);
            }
            // Counted even when there is no grid to hold the tile, since the block's height below
            // depends on the number.
            ++tiles;
        } else {
            craftSCID = input.currency;
            craftSCCost = input.amount;
            if (craftButtonArt) {
                craftButtonArt->UpdateButtonPriceIconByCurrencyData(UIButtonArt::CurrencyRow(input.currency));
            }
            CreateResourceBar(input.currency);
            UIUtils::SetText(craftPriceLabel,
                             UIButtonArt::FormatPriceText(input.amount, GearRead::Balance(input.currency)));
        }
    }
    // Four ingredients fit one row and give 145; a fifth starts the second row and gives 245.
    craftBlockMinHeight = tiles <= 4 ? 145 : 245;
    if (craftBlock) {
        craftBlock->GetOrAddComponent<Engine::LayoutElement>()->SetMinHeight(float(craftBlockMinHeight));
    }
}

void GearEquipController::UpdateTokenDescription() {
    UIUtils::SetText(nameLabel, GearRead::CurrencyName(TargetGear));
    // An item without a currency row gets an empty count instead of "x0".
    UIUtils::SetText(countLabel, GearRead::HasCurrencyRow(TargetGear)
                                     ? Loc("!!OWN") + ": x" + std::to_string(GearRead::Balance(TargetGear))
                                     : std::string());
}

void GearEquipController::AttachTokenImage(Engine::Transform* area, const std::string& currency) {
    // The item the popup is about is already on show: its tile opens nothing more.
    const int amount = GearRead::HasCurrencyRow(currency) ? GearRead::Balance(currency) : 0;
    targetTile.Reset(ShowGearItemTile(area, GearRewardEntry(currency, amount), nullptr));
}

void GearEquipController::CleanupChildsInScrollView(Engine::Transform* area) {
    UIUtils::DestroyChildren(Engine::Ref<Engine::Transform>(area));
}

void GearEquipController::ShowLockedNotice() {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(lockedString, 1.0f);
    }
}

void GearEquipController::OnTapEquip() {
    // The lock is tested first, so a tap on a locked slot shows the unlock condition and sends
    // nothing.
    if (!lockedString.empty()) {
        ShowLockedNotice();
        return;
    }
    if (!W) {
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // The equip report compares the superstar's stats with these.
        analytics->TakeOwnedCharacterStatsSnapshot(W->ID);
        analytics->SetCharacterUpgradeCost(0);
    }
    RosterSuperstarGearController::EquipGear(GearRead::RequestID(*W), Index,
                                             [this](bool success, int code) { RefreshPopupAfterEquip(success, code); });
    // This redraw does not wait for the answer, which RefreshPopupAfterEquip handles.
    Populate();
}

void GearEquipController::RefreshPopupAfterEquip(bool success, int errorCode) {
    if (!success) {
        // Nothing changed and the popup stays as it is; the answer goes to the log only.
        Engine::Debug::LogWarning("gear equip refused: " + OrvCore::KQMultiplayer::TranslateErrorCode(errorCode));
        return;
    }
    Mode = PopupMode::MODE_EQUIPPED;
    State = GearRead::StateFrom(GearRead::kEquipped);
    // Mode, State and this flag must all be set before Populate, whose equipped branch reads the
    // flag and closes the popup.
    closeOnEquipRefresh = true;
    Populate();
    RosterSuperstarGearController::RefreshOnCallback(false);
    OrvCore::OrvSoundPlayer::PlayOneShot(equipSound);
}

void GearEquipController::OnTapFind() {
    if (!lockedString.empty()) {
        ShowLockedNotice();
        return;
    }
    // While the find menu is locked, the bottom menu handles the tap and no search is opened.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::FindMenu)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleLockedMenu(MenuType::FindMenu);
        }
        return;
    }
    std::shared_ptr<RewardEntry> entry;
    try {
        entry = std::make_shared<RewardEntry>(TargetGear, GearRead::Balance(TargetGear), 0);
    } catch (const std::exception&) {
        // If the entry cannot be built for this item, the tap simply has no effect.
        return;
    }
    FindItemController::ShowUpsellAndFind(FindItemController::targetCurrency, entry);
}

void GearEquipController::OnTapCraft() {
    // The flag stops a second tap from sending the same craft while the first is out or its
    // animation is playing.
    if (!Recipe || crafting) {
        return;
    }
    const int capacity = GearRead::Capacity(craftSCID);
    // Tested before the balance, because a price above the capacity can never be saved up. With a
    // capacity of 500 and a cost of 800 the player gets a toast instead of an offer. A capacity of
    // 0 or less counts as no limit.
    if (!craftSCID.empty() && capacity > 0 && capacity < craftSCCost) {
        OrvCore::ToastController::ShowSimpleText(Loc("!!TOAST_UPSELL_FAILED_CURRENCY_MAX"));
        return;
    }
    // With 300 held and a cost of 800 the shortage is offered first. A successful offer calls this
    // method again, so the checks are repeated on the new balance.
    if (!craftSCID.empty() && GearRead::Balance(craftSCID) < craftSCCost) {
        FindItemController::ShowUpsellAndFind(
            craftSCID, craftSCCost, false,
            [this](bool success) {
                if (success) {
                    OnTapCraft();
                }
            },
            true);
        return;
    }
    // Raised before the call, as a reply may arrive within it. It is lowered when the call does
    // not start, when the craft is refused, or at the end of CraftSequence.
    crafting = true;
    if (!RosterSuperstarGearController::CurrencyCraft(
            GearRead::RecipeID(Recipe),
            [this](const std::string& type) { return ServercallBlockCompleteCallback(type); },
            [this](bool success, int code) { RefreshPopupAfterCraft(success, code); })) {
        crafting = false;
    }
}

bool GearEquipController::ServercallBlockCompleteCallback(const std::string& messageType) {
    if (RosterSuperstarGearController::LastErrorCode(messageType) < 0) {
        // A refused craft still lifts the block, without the animation: answering false would
        // leave the popup blocked, as no later update would come to end it.
        return true;
    }
    // Returning true ends the server block at once, while the animation goes on under its own
    // input lock.
    StartRoutine(CraftSequence(true));
    return true;
}

void GearEquipController::RefreshPopupAfterCraft(bool success, int errorCode) {
    // A success needs nothing here, because ServercallBlockCompleteCallback starts the animation
    // that redraws the popup.
    if (success) {
        return;
    }
    crafting = false;
    Engine::Debug::LogWarning("gear craft refused: " + OrvCore::KQMultiplayer::TranslateErrorCode(errorCode));
    Populate();
}

Engine::Routine GearEquipController::CraftSequence(bool refresh) {
    InputLock::Lock();
    crafting = true;
    // The tiles share half a second: five tiles start 0.1 seconds apart. An empty list is caught
    // to avoid dividing by zero.
    const float delay = gearCraftTileList.empty() ? 0.0f : 0.5f / float(gearCraftTileList.size());
    // The tiles are read as they stand now: a refresh below rebuilds them.
    const std::vector<Engine::Ref<RosterSuperstarGearCraftTileScript>> tiles = gearCraftTileList;
    for (const auto& tile : tiles) {
        co_await Engine::WaitForSeconds{delay};
        if (tile && tile->craftEffectTween) {
            tile->craftEffectTween->Play();
        }
    }
    co_await Engine::WaitForSeconds{0.5f};
    if (craftEffectTween) {
        craftEffectTween->Play();
    }
    // With ingredient tiles the refresh comes about 2 seconds after the start (0.5 + 0.5 + 1.0),
    // without them after 1.5.
    co_await Engine::WaitForSeconds{1.0f};
    if (refresh) {
        Mode = PopupMode::MODE_EQUIP;
        if (!RecipeGears.empty()) {
            // The finished step leaves the chain. A chain of one becomes empty, which Populate
            // accepts: there is then no recipe and the craft block closes.
            RecipeGears.pop_back();
        }
        Populate();
        OrvCore::OrvSoundPlayer::PlayOneShot(equipSound);
    }
    ++craftSequencesPlayed;
    // Lowered after the redraw, so a focus change or a tap during the animation cannot disturb it.
    crafting = false;
    InputLock::Unlock();
}

void GearEquipController::RefreshCraftList(int layer) {
    if (layer < 0 || layer >= int(RecipeGears.size())) {
        return;
    }
    // Copied because the resize below destroys the entry. For a chain A, B, C and layer 1, B is
    // copied, the chain is cut to A, and Populate appends B again, giving A, B. A layer outside
    // the chain changes nothing.
    const RecipeGearItem step = RecipeGears[std::size_t(layer)];
    RecipeGears.resize(std::size_t(layer));
    Populate(step);
}

void GearEquipController::OnTapCraftFromGearTile(const RecipeGearItem&) {
    Populate();
}
