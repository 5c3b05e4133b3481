/*
 * Keeps a row of tiles in step with an owner's status effects. Initialize fills the row without
 * animation and then listens for changes, each of which runs the same populate pass. That pass
 * reuses or creates tiles for the visible slots, then drops those it did not keep, so
 * statusEffectScripts is the result of one pass and the input of the next.
 */
#include "modes/basketball/hud/BattleHudStatusEffectView.h"

#include <algorithm>

#include "battle/effects/StatusEffectOwner.h"
#include "battle/ui/StatusEffectTiles.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"

void BattleHudStatusEffectView::Initialize(StatusEffectOwner* owner) {
    if (!owner) {
        return;
    }
    PopulateStatusEffects(owner, false);
    // Removing the handler first keeps a repeated call with the same owner from populating twice
    // per change.
    owner->OnStatusEffectAddOrRemove.Unsubscribe(this, &BattleHudStatusEffectView::OnAddOrRemove);
    owner->OnStatusEffectAddOrRemove.Subscribe(this, &BattleHudStatusEffectView::OnAddOrRemove);
}

void BattleHudStatusEffectView::PopulateStatusEffects(StatusEffectOwner* owner, bool animate) {
    if (!owner) {
        return;
    }
    // Counts the effects the row stood for before this pass: four single tiles and an overflow
    // tile of 3 give 7.
    int shown = 0;
    for (const auto& tile : statusEffectScripts) {
        if (tile) {
            shown += std::max(1, tile->overageCount);
        }
    }
    const auto& effects = owner->GetStatusEffects();
    const int count = int(effects.size());
    std::vector<StatusEffectTileScript*> kept;
    for (int j = 0; j < count; ++j) {
        // With 5 slots and 7 effects, j = 4 becomes the overflow tile and stands for 7 - 5 + 1 = 3
        // effects; with exactly 5 effects the last slot shows its own.
        const bool overflow = j + 1 == maxStatusIcons && maxStatusIcons < count;
        const StatusEffectInfo* effect = overflow ? nullptr : effects[std::size_t(j)].get();
        StatusEffectTileScript* tile = nullptr;
        for (const auto& existing : statusEffectScripts) {
            if (existing && (overflow ? existing->overageCount >= 0
                                      : effect && existing->overageCount < 0 &&
                                            existing->statusEffectIdentity == effect->Identity())) {
                tile = existing.Get();
                break;
            }
        }
        const bool fresh = !tile;
        if (fresh) {
            if (!statusEffectPrefab) {
                break;
            }
            Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(
                statusEffectGrid ? statusEffectGrid.Get() : transform(), statusEffectPrefab.Get());
            copy->SetActive(true);
            tile = copy->GetComponent<StatusEffectTileScript>();
            if (!tile) {
                Engine::Object::Destroy(copy);
                break;
            }
            statusEffectScripts.emplace_back(tile);
        }
        // Going from 6 effects to 5 replaces the overflow tile with a fresh single one, but 5 > 6
        // fails, so it appears without a tween.
        const bool animateTile = fresh && animate && count > shown;
        kept.push_back(tile);
        if (overflow) {
            tile->Populate(count - maxStatusIcons + 1, animateTile);
            tile->transform()->SetSiblingIndex(tile->transform()->parent() ? tile->transform()->parent()->childCount() - 1 : 0);
            break;
        }
        tile->Populate(effect, animateTile);
    }
    // Runs backward so that an erase does not shift the indices still to visit.
    for (int i = int(statusEffectScripts.size()) - 1; i >= 0; --i) {
        StatusEffectTileScript* tile = statusEffectScripts[std::size_t(i)].Get();
        if (tile && std::find(kept.begin(), kept.end(), tile) != kept.end()) {
            continue;
        }
        statusEffectScripts.erase(statusEffectScripts.begin() + i);
        if (!tile) {
            continue;
        }
        // An effect that merely moved under the overflow tile is still on the owner, so its tile
        // is destroyed at once instead of playing the hiding tween.
        bool gone = tile->statusEffectIdentity != 0;
        for (const auto& effect : effects) {
            if (effect && effect->Identity() == tile->statusEffectIdentity) {
                gone = false;
            }
        }
        if (animate && gone) {
            // The effect may be freed already: the tile hides by the sign it kept.
            tile->statusEffect = nullptr;
            tile->PlayVisibilityTween(false);
        } else {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
}
