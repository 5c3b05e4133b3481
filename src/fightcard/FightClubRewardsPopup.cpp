// The rewards screen as the lineup opens it: the reward of every match of one tier row as a
// column of match tiles (the last match at the top), each tile's state decided the first time it
// is filled, paging between the rows, a joined card's progress animated up the column, and a
// scroll to one match for a preview.
#include <algorithm>
#include <cmath>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

using Tile = FightClubRewardsTileScript;

// Eases in and out between the two values: a quarter of the way in time covers about 0.16 of the
// distance, half covers 0.5. Clamping t lets callers pass a time past the end and land exactly on
// the target, which both scroll loops below rely on.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

// The step from one tile to the next. FillMatchColumn places tiles by it and AnimateProgress
// divides the view by it to count the tiles that fit, so both must use the same value.
constexpr float kTileHeight = 138.0f;

} // namespace

void FightCardRewardsScreen::Show(const std::shared_ptr<FightCard>& fightCard, int tierPreview, int questIndexPreview) {
    if (!fightCard || !UIManager::HasInstance()) {
        return;
    }
    RegisterTemplate();
    auto info = std::make_shared<ScreenInfo>();
    info->Add(kCurrentFightCard, fightCard);
    // A preview key is added just when the caller gives a usable value, because PopupPush takes a
    // key's presence as the request. Without them the popup opens on the card's own tier with no
    // match in focus.
    if (tierPreview > 0) {
        info->Add(kTierPreview, tierPreview);
    }
    if (questIndexPreview >= 0) {
        info->Add(kQuestIndexPreview, questIndexPreview);
    }
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
}

void FightCardRewardsScreen::WaitAndShow(const std::shared_ptr<FightCard>& fightCard) {
    if (!fightCard || !UIManager::HasInstance()) {
        return;
    }
    // The lambda captures nothing and takes the card as a parameter. Parameters are copied into
    // the coroutine's frame, while captures would stay in this temporary lambda and be gone once
    // the statement ends, before the wait is over.
    UIManager::Instance()->StartRoutine(
        [](std::shared_ptr<FightCard> card) -> Engine::Routine {
            while (UIManager::HasInstance() &&
                   (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->HasUnprocesssedScreens())) {
                co_await Engine::NextFrame{};
            }
            // The card may have been left while the screens settled, so it is asked again before
            // the push.
            if (card->Joined()) {
                Show(card);
            }
        }(fightCard),
        "FightCardRewardsWait");
}

void FightCardRewardsScreen::Update() {
    PopupContentScreen::Update();
    // Only the popup form sizes its view to the column; in the other form the layout's height
    // stands.
    if (!popupMode || !nodeScroll || !nodeGrid) {
        return;
    }
    FightClubRewardsTileScript::FitViewToColumn(nodeScroll.Get(), nodeGrid.Get(), kPrizeListMaxHeight);
}

// Scrolls for a tenth of a second per match up to the target, so farther matches take longer.
// Index 3 of 10 tiles ends at 0.4 after 0.4 seconds; an index past the column stops at 1, the top.
FightCardRewardsScreen::FocusScroll FightCardRewardsScreen::FocusScrollFor(int index, int tileCount) {
    FocusScroll out;
    out.endPos = tileCount > 0 ? std::min(float(index + 1) / float(tileCount), 1.0f) : 1.0f;
    out.duration = float(index + 1) * 0.1f;
    return out;
}

// Entry 0 of the animated tiles is the highest one. With 3 matches won and the fourth marked as
// next, 4 tiles animate and entry 0 gets the partial fill. When the won count equals the animated
// count there is no next match among them, and entry 0 fills like the rest.
float FightCardRewardsScreen::AnimationFill(int i, int unlockedIndex, int animatedCount, float nextFill) {
    return i > 0 || unlockedIndex == animatedCount ? 1.0f : nextFill;
}

int FightCardRewardsScreen::PagedRow(int row, int step, int rows) {
    if (rows <= 0) {
        return 0;
    }
    // The remainder of a negative number is negative in C++, so rows is added and the remainder
    // taken again: from row 0 of 4 a step of -1 gives -1, then 3, the last row.
    return ((row + step) % rows + rows) % rows;
}

// Resets what a former push left, chooses the tier row, fills the column and starts either the
// focus scroll or the progress animation. The info must be present, as Show makes sure; its
// optional keys are tested one by one.
Engine::Routine FightCardRewardsScreen::PopupPush(InfoPtr info) {
    SetTitle(OrvCore::OrvLocalization::Get("!!NAV_TITLE_FIGHT_CLUB"), false, titleWidth, false);
    card = info->TryGet<std::shared_ptr<FightCard>>(kCurrentFightCard);
    // The tiles themselves stay in mTiles with the states they have. Just those whose state is
    // first decided in this push enter the active list again.
    mActiveTiles.clear();
    bRewardPreview = false;
    mFocusIndex = -1;
    mRewardCurrentUnlockedIndex = -1;
    mCurrentTier = 1;
    if (card) {
        mRewardCurrentUnlockedIndex = card->GetNextUnlockedQuestIndex();
        mCurrentTier = card->Tier();
    }
    if (info->KeyExists(kTierPreview)) {
        // The previewed tier takes the place of the card's own from here on, both for choosing the
        // row and for the tile states.
        mCurrentTier = info->TryGet<int>(kTierPreview);
    }
    if (info->KeyExists(kQuestIndexPreview)) {
        mFocusIndex = info->TryGet<int>(kQuestIndexPreview);
        if (mFocusIndex >= 0) {
            StopRoutine(focusCo_);
            // Started before the column is filled, which works because FocusOn lets a frame pass
            // before it looks at mTiles. bRewardPreview then keeps the progress animation from
            // starting, as both would drive the same scroll position.
            focusCo_ = StartRoutine(FocusOn(mFocusIndex), "FocusOn");
            bRewardPreview = true;
        }
    }
    const std::size_t rows = card ? card->Tiers.size() : 0;
    if (rows > 0) {
        // The row is found by its tier number, and null rows are passed over. If none matches, row
        // 0 is shown.
        int shown = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            if (card->Tiers[r] && card->Tiers[r]->Tier == mCurrentTier) {
                shown = int(r);
                break;
            }
        }
        // Set before the fill, since PopulateTiles reads the shown row's tier through this index.
        // Page keeps the same order.
        mCurrentRewardsDataIndex = shown;
        PopulateTiles(shown);
    }
    if (!mActiveTiles.empty() && !bRewardPreview) {
        StopRoutine(progressCo_);
        progressCo_ = StartRoutine(ProgressAnimation(), "ProgressAnimation");
    }
    // The card's colours: the first background darkened, the first accent brightened; a colour
    // the row leaves unset keeps the layout's.
    const auto paint = [](const std::vector<Engine::Ref<Engine::Image>>& images, Engine::Color colour,
                          Engine::Color (*adjust)(Engine::Color)) {
        if (colour.a <= 0) {
            return;
        }
        for (const auto& image : images) {
            if (image) {
                image->SetColor(adjust ? adjust(colour) : colour);
            }
        }
    };
    const FightCardData* row = card ? card->Data : nullptr;
    if (row) {
        paint(backgroundImages1, row->PrimaryColor_1, &FightClubController::GetFightCardBackgroundColor);
        paint(backgroundImages2, row->PrimaryColor_2, nullptr);
        paint(accentImages1, row->SecondaryColor_1, &FightClubController::GetFightCardAccentColor);
        paint(accentImages2, row->SecondaryColor_2, nullptr);
    }
    // The event's logo: the one the caller gives, else the card's art loaded on demand, else none.
    const auto givenLogo =
        info->KeyExists(kLogo) ? info->TryGet<std::shared_ptr<Engine::Sprite>>(kLogo) : std::shared_ptr<Engine::Sprite>();
    const std::string logo = row ? row->BattleHubImageOTA.value_or("") : std::string();
    if (givenLogo && logoImage) {
        logoImage->SetSprite(givenLogo);
        UIUtils::SetShown(logoImage, true);
    } else {
        UIUtils::SetShown(logoImage, !logo.empty());
        if (!logo.empty() && logoImage && OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(logo, logoImage.Get());
        }
    }
    const std::string border = row ? row->FightCardHubImageOTA.value_or("") : std::string();
    UIUtils::SetShown(tilingBorder, !border.empty());
    if (!border.empty() && tilingBorder && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(border, tilingBorder.Get());
    }
    fullScreenCloseButton = info->KeyExists(kFullScreenCloseButton) && info->TryGet<bool>(kFullScreenCloseButton);
    for (const auto& button : fullScreenCloseButtons) {
        UIUtils::SetShown(button, fullScreenCloseButton);
    }
    UIUtils::SetShown(infoButton, !fullScreenCloseButton);
    // Paging is offered for an unjoined card with at least two rows; with one row PagedRow would
    // lead back to the same row. The close-anywhere form leaves it out too.
    const bool paging = !fullScreenCloseButton && card && !card->Joined() && rows >= 2;
    UIUtils::SetShown(nextButton, paging);
    UIUtils::SetShown(prevButton, paging);
    UIUtils::SetShown(val_TierName, paging);
    // The talent range tells tiers apart: with one row there is nothing to tell.
    UIUtils::SetShown(val_TalentRange, rows > 1);
    std::string title = OrvCore::OrvLocalization::Get("!!MAIL_REWARDS");
    if (card && card->Joined()) {
        title += ": " + OrvCore::OrvLocalization::Get("!!FC_TIER") + " " + std::to_string(card->Tier());
    }
    SetTitle(title, false, titleWidth, false);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FightCardRewardsScreen::PopulateTiles(int rowIndex) {
    // A row that is out of range or null leaves the column as it was, with no partial fill.
    if (!card || rowIndex < 0 || rowIndex >= int(card->Tiers.size()) || !card->Tiers[std::size_t(rowIndex)]) {
        return;
    }
    const FightCardTierData& row = *card->Tiers[std::size_t(rowIndex)];
    UIUtils::SetText(val_TierName,
                     OrvCore::OrvLocalization::Get("!!FC_TIER") + " " + std::to_string(row.Tier));
    UIUtils::SetText(val_TalentRange, std::to_string(row.MinTalent) + "-" + std::to_string(row.MaxTalent));
    const int rowTier = card->Tiers[std::size_t(mCurrentRewardsDataIndex)] ? card->Tiers[std::size_t(mCurrentRewardsDataIndex)]->Tier
                                                                          : row.Tier;
    FillMatchColumn(nodeGrid.Get(), kPrizeListMaxHeight, *card, row,
                    [&](int aIndex) {
                        return Tile::InitialState(mRewardCurrentUnlockedIndex, mCurrentTier, rowTier, aIndex, card->Joined());
                    },
                    mTiles, mActiveTiles);
}

// Lays out one tier row in the given grid, reusing the caller's tiles. Both the rewards screen and
// the results popup call it; firstState is where they differ, and it is called before this
// returns, so it may capture locals by reference.
void FightCardRewardsScreen::FillMatchColumn(Engine::Transform* grid, float minHeight, const FightCard& card,
                                             const FightCardTierData& row, const std::function<Tile::State(int)>& firstState,
                                             std::vector<Engine::Ref<Tile>>& tiles, std::vector<Engine::Ref<Tile>>& active) {
    const int n = int(row.Items.size());
    const auto& quests = card.League ? card.League->Quests : std::vector<QuestData*>();
    // The grid is at least as tall as the caller's minimum: with 395, two tiles need 276 and get
    // 395, while five need and get 690.
    const float height = std::max(minHeight, kTileHeight * float(n));
    if (auto* rect = grid ? grid->gameObject()->GetComponent<Engine::RectTransform>() : nullptr) {
        rect->SetSizeDelta({860.0f, height});
    }
    const Engine::Color accent =
        card.Data && card.Data->SecondaryColor_1.a > 0 ? card.Data->SecondaryColor_1 : Engine::Color(1, 1, 1);
    for (int k = 0; k < n; ++k) {
        // Measured from the grid's centre, starting half a tile below its top edge. At height 690
        // the five tiles sit at 276, 138, 0, -138 and -276; in a grid taller than its tiles they
        // gather at the top.
        const Engine::Vector2 at{0, height / 2.0f - kTileHeight / 2.0f - kTileHeight * float(k)};
        if (std::size_t(k) >= tiles.size()) {
            tiles.emplace_back(Tile::Create(grid, at));
        }
        Tile* tile = tiles[std::size_t(k)].Get();
        if (!tile) {
            continue;
        }
        // A reused tile takes its place in this fill's column, whose height may differ.
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(tile->transform())) {
            rect->SetAnchoredPosition(at);
        }
        tile->gameObject()->SetActive(true);
        // Turns the order round, as tiles run from the top and matches from the start: with 12
        // matches the top tile, k 0, is match 11 and the last tile is match 0.
        const int aIndex = n - 1 - k;
        const auto& items = row.Items[std::size_t(aIndex)];
        // The league may list fewer quests than the row has matches; those tiles get an empty
        // name.
        const std::string name = std::size_t(aIndex) < quests.size() && quests[std::size_t(aIndex)]
                                     ? quests[std::size_t(aIndex)]->LevelName()
                                     : std::string();
        tile->Populate(aIndex, items.empty() ? nullptr : &items.front(), accent, card.Joined(), name);
        // Decided once per tile, so refilling it for another row on paging leaves the state alone.
        // Tiles are added to the active list from the top down, the order AnimationFill and
        // AnimateProgress count on.
        if (tile->state() == Tile::State::Unset) {
            const Tile::State state = firstState(aIndex);
            tile->SetState(state);
            if (state == Tile::State::NextMatch || state == Tile::State::Collected) {
                active.emplace_back(tile);
            }
            tile->SetVisualState(state);
        }
    }
    // Tiles left over from a longer row are hidden, not destroyed, and a later longer row turns
    // them on again.
    for (std::size_t k = std::size_t(std::max(n, 0)); k < tiles.size(); ++k) {
        UIUtils::SetShown(tiles[k], false);
    }
}

void FightCardRewardsScreen::Page(int step) {
    if (!card || card->Tiers.empty()) {
        return;
    }
    mCurrentRewardsDataIndex = PagedRow(mCurrentRewardsDataIndex, step, int(card->Tiers.size()));
    PopulateTiles(mCurrentRewardsDataIndex);
    // Compares a tier number with a row position, so it takes the rows as lying in tier order from
    // 1: tier 2 is index 1.
    const bool playersTier = mCurrentTier == mCurrentRewardsDataIndex + 1;
    for (std::size_t k = 0; k < mTiles.size(); ++k) {
        if (mTiles[k]) {
            mTiles[k]->ChangeTier(playersTier, k == 0);
        }
    }
}

Engine::Routine FightCardRewardsScreen::ProgressAnimation() {
    co_await AnimateProgress(Engine::Ref<Engine::Behaviour>(this), mActiveTiles, mTiles.size(), nodeScroll,
                             mRewardCurrentUnlockedIndex, 0.25f);
}

// Fills the active tiles one after another from the bottom up and scrolls along when they do not
// all fit. The list and references are taken by value, so the caller may change its own list
// during the run; each reference is tested before use because tiles can go away between frames.
Engine::Routine FightCardRewardsScreen::AnimateProgress(Engine::Ref<Engine::Behaviour> owner,
                                                        std::vector<Engine::Ref<Tile>> active, std::size_t tileCount,
                                                        Engine::Ref<Engine::ScrollRect> scroll, int unlockedIndex,
                                                        float nextFill) {
    // Two frames give the popup's Update time to fit the view to the column before its height is
    // measured below.
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    if (scroll) {
        scroll->SetVerticalNormalizedPosition(0.0f);
    }
    const int count = int(active.size());
    float viewport = 610.0f;
    if (auto* rect = scroll ? scroll->gameObject()->GetComponent<Engine::RectTransform>() : nullptr) {
        viewport = rect->rect().height;
    }
    // Whole tiles that fit in the view: 395 over 138 is 2.86, so 2. With 5 animated tiles skip is
    // 3, the tiles beyond the first viewful, and in a column of 12 the scroll ends at 5/12, about
    // 0.42.
    const int visible = int(std::floor(viewport / kTileHeight));
    const int skip = count - visible;
    const float endPos = tileCount == 0 ? 1.0f : float(count) / float(tileCount);
    // The animated tiles start from their next-match look, empty.
    for (int i = count - 1; i >= 0; --i) {
        if (Tile* tile = active[std::size_t(i)].Get()) {
            // Entry 0 starts out locked when it is the next match and so will be filled in part;
            // if all matches are won it starts like the others.
            tile->SetVisualState(i > 0 || unlockedIndex == count ? Tile::State::NextMatch : Tile::State::Locked);
            tile->SetProgressFill(0.0f);
        }
    }
    for (int i = count - 1; i >= 0; --i) {
        Tile* tile = active[std::size_t(i)].Get();
        if (!tile) {
            continue;
        }
        const float fill = AnimationFill(i, unlockedIndex, count, nextFill);
        if (fill >= 1.0f) {
            tile->PlayComplete();
        } else {
            tile->PlayReveal();
        }
        // The fill runs on the tile itself while this loop waits the same length at the end of the
        // pass, so the next tile starts as this one finishes.
        tile->StartRoutine(tile->FillSequence(tile->tweenDuration, fill), "FillSequence");
        // Scrolling begins with the last tile of the first viewful, so the fill does not climb out
        // of sight. With 5 tiles and 2 visible that is entry 3, the second one filled, and the
        // scroll lasts three tile durations. When everything fits, skip is 0 or less and the view
        // stays put.
        if (i == count - visible && skip > 0 && scroll && owner && active.front()) {
            const float duration = active.front()->tweenDuration * float(skip);
            // Runs beside the fills on the popup, not inside this loop, and takes its values as
            // parameters because the lambda object does not outlive the call.
            owner->StartRoutine(
                [](Engine::Ref<Engine::ScrollRect> list, float total, float end) -> Engine::Routine {
                    float elapsed = 0.0f;
                    while (total >= elapsed) {
                        const float before = elapsed;
                        elapsed += Engine::Time::deltaTime();
                        if (list) {
                            // A total of zero would divide by zero, so it goes straight to the end
                            // position. The last pass has run past total, and the clamp in
                            // SmoothStep puts it exactly on the end.
                            list->SetVerticalNormalizedPosition(SmoothStep(0.0f, end, total > 0 ? elapsed / total : 1.0f));
                        }
                        if (total < before) {
                            break;
                        }
                        co_await Engine::NextFrame{};
                    }
                }(scroll, duration, endPos),
                "ScrollUp");
        }
        co_await Engine::WaitForSeconds{tile->tweenDuration};
    }
}

Engine::Routine FightCardRewardsScreen::FocusOn(int index) {
    co_await Engine::NextFrame{};
    if (nodeScroll) {
        nodeScroll->SetVerticalNormalizedPosition(0.0f);
    }
    if (!mTiles.empty() && mTiles.front()) {
        // PopupPush starts this with an index of 0 or more, so the duration is at least 0.1 and
        // the division below is sound.
        const FocusScroll focus = FocusScrollFor(index, int(mTiles.size()));
        float elapsed = 0.0f;
        while (focus.duration >= elapsed) {
            elapsed += Engine::Time::deltaTime();
            if (nodeScroll) {
                nodeScroll->SetVerticalNormalizedPosition(
                    SmoothStep(0.0f, focus.endPos, elapsed / focus.duration));
            }
            co_await Engine::NextFrame{};
        }
    }
    // A finished focus leaves no handle behind for the next one to stop.
    focusCo_ = {};
}
