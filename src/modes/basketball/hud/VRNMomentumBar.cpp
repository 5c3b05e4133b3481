/*
 * Builds the row of milestone tiles on the momentum bar and keeps their fills in step with the
 * momentum. The bar clones the tile prefab for each non-null ability, places the clone along its
 * own axis and hands it the ability. Later display updates go to the base bar first and then to
 * the tiles, which switch their fill on or off. A tile stores no lit flag, so the fill object's
 * active state is the only record of it. Tiles are positioned once, in Initialize, so the bar's
 * range and layout must be settled before that call.
 */
#include "modes/basketball/hud/VRNMomentumBar.h"

#include <algorithm>
#include <string>

#include "battle/abilities/AbilityItem.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"

void VRNMomentumMilestoneTile::Initialize(MomentumMilestoneAbilityState* ability) {
    milestoneAbility = ability;
    // Copied before the early return below, so a tile without an icon still has its threshold.
    percentNeeded = ability ? ability->percentNeeded() : 0;
    const AbilityData* row = ability && ability->Item ? ability->Item->Form() : nullptr;
    // Without an icon of its own the tile keeps the template's.
    if (!row || row->LargeIcon().empty() || !img_EffectIcon) {
        return;
    }
    img_EffectIcon->gameObject()->SetActive(true);
    if (OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(row->LargeIcon(),
                                                                                 img_EffectIcon.Get());
    }
}

std::string VRNMomentumMilestoneTile::Description() const {
    AbilityItem* item = milestoneAbility ? milestoneAbility->Item.get() : nullptr;
    // A missing item or missing text gives an empty string, so callers need no null check.
    const std::optional<std::string> unparsed = item ? item->GetUnparsedDescription(false) : std::nullopt;
    return unparsed ? item->ReplaceTokens(*unparsed, nullptr).value_or(std::string()) : std::string();
}

bool VRNMomentumMilestoneTile::IsLit() const {
    return img_BackgroundFill && img_BackgroundFill->gameObject()->activeSelf();
}

void VRNMomentumMilestoneTile::OnClick() {
    if (!milestoneAbility || !milestoneAbility->Item || !BattleHudControllerVRN::HasInstance()) {
        return;
    }
    HUDConsumableFlyoutScript* bubble = BattleHudControllerVRN::Instance()->consumablesView.Get();
    const AbilityData* row = milestoneAbility->Item->Form();
    if (!bubble || !row) {
        return;
    }
    bubble->OpenGenericFlyout(
        transform()->position(), row->LargeIcon(), OrvCore::OrvLocalization::Get(row->Name()), Description(),
        OrvCore::OrvLocalization::Get("!!BATTLE_MOMENTUM_ABILITY_TOOLTIP"), Engine::Color(0, 0, 0, 0));
}

void VRNMomentumMilestoneTile::UpdateDisplay(float momentum) {
    if (img_BackgroundFill) {
        // The comparison is inclusive and works both ways: with a threshold of 0.5, momentum 0.5
        // lights the tile and a drop to 0.49 darkens it again.
        img_BackgroundFill->gameObject()->SetActive(momentum >= percentNeeded);
    }
}

void VRNMomentumBar::Initialize(const std::vector<MomentumMilestoneAbilityState*>& milestones) {
    if (!MilestoneTilePrefab) {
        return;
    }
    for (MomentumMilestoneAbilityState* ability : milestones) {
        if (!ability) {
            continue;
        }
        float at = ability->percentNeeded();
        if (at < MinValue || at > MaxValue) {
            Engine::Debug::LogError("DATA ERROR: momentum milestone " + ability->data.passiveID + " at " +
                                    std::to_string(at) + " lies outside the bar");
            // On a bar from -1 to 1, a milestone at 1.2 is placed at 1. This value only decides
            // the position; the tile reads its threshold from the ability itself.
            at = std::clamp(at, MinValue, MaxValue);
        }
        Engine::GameObject* copy =
            Engine::Instantiate(MilestoneTilePrefab.Get(), MilestoneTilesRoot ? MilestoneTilesRoot.Get() : transform());
        copy->SetActive(true);
        Engine::Vector3 position = copy->transform()->position();
        const Engine::Vector3 onBar = GetBarPosition(at);
        // Only the coordinate along the bar is replaced; the other keeps the value the copy was
        // created with.
        if (IsHorizontal()) {
            position.x = onBar.x;
        } else {
            position.y = onBar.y;
        }
        copy->transform()->SetPosition(position);
        if (auto* tile = copy->GetComponent<VRNMomentumMilestoneTile>()) {
            tile->Initialize(ability);
            MilestoneTiles.emplace_back(tile);
        }
    }
}

void VRNMomentumBar::UpdateDisplay(float momentum) {
    ProgressBarTile::UpdateDisplay(momentum);
    for (const auto& tile : MilestoneTiles) {
        if (tile) {
            tile->UpdateDisplay(momentum);
        }
    }
}

VRNMomentumMilestoneTile* VRNMomentumBar::GetMilestoneTile(const MomentumMilestoneAbilityState* ability) const {
    for (const auto& tile : MilestoneTiles) {
        // Matches by pointer identity, so an equal but separate ability state finds no tile.
        if (tile && tile->milestoneAbility == ability) {
            return tile.Get();
        }
    }
    return nullptr;
}
