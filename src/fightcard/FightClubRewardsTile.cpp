/*
 * Builds and drives one reward tile of a match column. Create lays out the parts and Populate
 * fills in number, name, tint and reward item. A state is worked out by InitialState, stored by
 * SetState and drawn by SetVisualState; storing and drawing are separate, so a stored state shows
 * only once SetVisualState or ChangeTier runs. SetProgressFill is the one place that sets the fill
 * of line and hexagon, and both SetVisualState and FillSequence go through it, so whichever ran
 * last decides the fill.
 */
#include "fightcard/FightClubRewardsTile.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "fightcard/FightClubController.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

FightClubRewardsTileScript* FightClubRewardsTileScript::Create(Engine::Transform* parent, Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("RewardTile", parent, at, {820, 138});
    auto* tile = go->AddComponent<FightClubRewardsTileScript>();
    tile->tintImages.emplace_back(Paint(Fill("Tint", go->transform()), Engine::Color(1, 1, 1)));
    tile->lineFill.Reset(Paint(Box("LineFill", go->transform(), {-380, 0}, {12, 138}), Engine::Color(0.3f, 0.8f, 0.3f)));
    tile->hexFill.Reset(Paint(Box("HexFill", go->transform(), {-340, 0}, {60, 60}), Engine::Color(0.3f, 0.8f, 0.3f)));
    tile->matchTitleText.Reset(BlankText("MatchTitle", go->transform(), {-340, 0}, {60, 60}, 28));
    tile->matchTitleText2.Reset(BlankText("MatchTitle2", go->transform(), {-240, 30}, {120, 40}, 20));
    tile->matchNameText.Reset(BlankText("MatchName", go->transform(), {-40, 30}, {400, 40}, 24));
    // The alpha group and the reveal tween act on Item, the spawn point's parent, so the item tile
    // made later under ItemSpawn fades and grows with it.
    Engine::GameObject* item = Box("Item", go->transform(), {200, 0}, {380, 120});
    tile->itemGroup.Reset(item->AddComponent<Engine::CanvasGroup>());
    tile->itemSpawnPoint.Reset(Box("ItemSpawn", item->transform(), {0, 0}, {120, 120})->transform());
    tile->lockedCover.Reset(Fill("LockedCover", go->transform()));
    tile->mysteryCover.Reset(Box("Mystery", go->transform(), {200, 0}, {120, 120}));
    tile->completedCover.Reset(Box("CompletedCover", go->transform(), {200, 0}, {120, 120}));
    tile->completedX.Reset(Box("CompletedX", go->transform(), {200, 0}, {80, 80}));
    tile->checkMark.Reset(Box("Check", go->transform(), {360, 0}, {60, 60}));
    // The next match's item grows into place; a won match's check lands from larger.
    tile->revealTween.Reset(Scale(item, go->transform(), "Reveal", 0.6f, 1.0f, 0.25f));
    tile->completeTween.Reset(Scale(tile->checkMark.Get(), go->transform(), "Complete", 1.6f, 1.0f, 0.25f));
    return tile;
}

FightClubRewardsTileScript::State FightClubRewardsTileScript::InitialState(int unlockedIndex, int playerTier, int rowTier,
                                                                           int aIndex, bool joined) {
    // With unlockedIndex 2, a high enough tier and a joined card, tiles 0 and 1 are collected,
    // tile 2 is the next match and tile 3 is locked. If the card is not joined, tile 2 is locked
    // too, while 0 and 1 stay collected.
    if (unlockedIndex == -1 || playerTier < rowTier) {
        return State::Locked;
    }
    if (aIndex == unlockedIndex && joined) {
        return State::NextMatch;
    }
    return aIndex < unlockedIndex ? State::Collected : State::Locked;
}

void FightClubRewardsTileScript::Populate(int aIndex, const FightCardTierData::RewardItem* data, Engine::Color colorizeColor,
                                          bool isJoined, const std::string& nodeName) {
    index = aIndex;
    isFightCardJoined = isJoined;
    // Old children go first so that a second Populate doesn't stack item tiles. itemTile is
    // cleared with them, so it doesn't point at a destroyed tile when data or its reward is null
    // and the spot stays empty.
    if (itemSpawnPoint) {
        ScenicExtensions::DestroyAllChildren(itemSpawnPoint.Get());
        itemTile.Reset(nullptr);
        if (data && data->reward) {
            if (ItemTileScript* tile = ItemTileScript::CreateItemTile(itemSpawnPoint.Get())) {
                tile->Populate(data->reward, ItemNumberOrientation::Below);
                tile->FitToParent();
                itemTile.Reset(tile);
            }
        }
    }
    const Engine::Color tint = FightClubController::GetFightCardAccentColor(colorizeColor);
    for (const auto& image : tintImages) {
        if (image) {
            image->SetColor(tint);
        }
    }
    UIUtils::SetText(matchTitleText, std::to_string(aIndex + 1));
    UIUtils::SetText(matchTitleText2, std::to_string(aIndex + 1));
    UIUtils::SetText(matchNameText, OrvCore::OrvLocalization::Get(nodeName));
}

void FightClubRewardsTileScript::PlayReveal() {
    ++revealPlays;
    if (revealTween) {
        revealTween->Play();
    }
}

void FightClubRewardsTileScript::PlayComplete() {
    ++completePlays;
    if (completeTween) {
        completeTween->Play();
    }
}

// Resets to a base look (covers off, full alpha, quarter fill) and then changes only what the
// state needs; NextMatch and Unset keep the base look. It leaves state_ alone.
void FightClubRewardsTileScript::SetVisualState(State mState) {
    for (const auto* cover : {&lockedCover, &mysteryCover, &completedCover, &completedX, &checkMark}) {
        UIUtils::SetShown(*cover, false);
    }
    if (itemGroup) {
        itemGroup->SetAlpha(1.0f);
    }
    // A quarter fill shows on the line only: the hexagon gets -0.666 + 2.332 * 0.25 = -0.083,
    // clamped to 0.
    SetProgressFill(0.25f);
    if (mState == State::Collected) {
        UIUtils::SetShown(checkMark, true);
        if (itemGroup) {
            itemGroup->SetAlpha(0.5f);
        }
        SetProgressFill(1.0f);
    } else if (mState == State::Locked) {
        UIUtils::SetShown(lockedCover, true);
        SetProgressFill(0.0f);
    }
}

void FightClubRewardsTileScript::SetProgressFill(float pct) {
    // fill_ keeps the value as given; the clamping applies just to what the images get.
    fill_ = pct;
    if (lineFill) {
        lineFill->SetFillAmount(std::clamp(pct, 0.0f, 1.0f));
    }
    // The hexagon stays empty until pct is about 0.286, is half full at 0.5 and full from about
    // 0.714, while the line runs evenly from 0 to 1.
    if (hexFill) {
        // The hexagon fills through the middle of the line's run.
        hexFill->SetFillAmount(std::clamp(-0.666f + (1.666f + 0.666f) * pct, 0.0f, 1.0f));
    }
}

// Starts from zero whatever the fill was. dur is the time for a whole fill of 1, so a smaller
// maxFill ends sooner: dur 0.4 with maxFill 0.5 stops after about 0.2 seconds.
Engine::Routine FightClubRewardsTileScript::FillSequence(float dur, float maxFill) {
    float elapsed = 0.0f;
    while (true) {
        elapsed += Engine::Time::deltaTime();
        // A dur of zero or less jumps straight to maxFill, which also avoids the division.
        const float pct = dur > 0.0f ? elapsed / dur : maxFill;
        if (pct >= maxFill) {
            SetProgressFill(maxFill);
            co_return;
        }
        SetProgressFill(pct);
        co_await Engine::NextFrame{};
    }
}

// Redrawing also puts the fill back to the state's own value, so an animated fill is lost here.
void FightClubRewardsTileScript::ChangeTier(bool currentTier, bool) {
    if (currentTier && state_ != State::Unset) {
        SetVisualState(state_);
    }
}

void FightClubRewardsTileScript::FitViewToColumn(Engine::ScrollRect* view, Engine::Transform* column,
                                                 float maxHeight) {
    if (!view || !column) {
        return;
    }
    auto* viewRect = view->gameObject()->GetComponent<Engine::RectTransform>();
    auto* columnRect = column->gameObject()->GetComponent<Engine::RectTransform>();
    if (viewRect && columnRect) {
        // A column 690 high under a maxHeight of 600 gives 600; one 276 high gives 276.
        const float height = std::min(columnRect->rect().height, maxHeight);
        if (viewRect->rect().height != height) {
            viewRect->SetSizeDelta({viewRect->sizeDelta().x, height});
        }
    }
}
