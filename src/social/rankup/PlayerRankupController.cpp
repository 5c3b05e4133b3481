/*
 * Queues the rank-up popup, fills it and steps it through its entrance, and grants a rank's
 * rewards in the tutorial. Show drops ranks that GameNoticeManager rejects; QueuePopup sends the
 * rank and notice id in a ScreenInfo, which PushRoutine reads back into nLevel and mNoticeNode.
 * PushRoutine starts LevelUpSequence beside the base push. The sequence fills the popup, waits for
 * the frame's intro, then starts UpdateRankLevel, which plays the sparkles that Populate left
 * stopped. Back also calls the notice's GiveReward, which CloseScreen does not do itself.
 */
#include "social/rankup/PlayerRankupController.h"

#include <exception>
#include <memory>
#include <utility>

#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "gear/economy/RewardEntry.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/economy/QFResourceData.h"
#include "session/player/GameNoticeNode.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "social/GameNoticeManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

// The saved player data, borrowed from the session and not owned here. It is null before the
// session exists or while it holds no player data, so the callers test it.
QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

PlayerRankRewardsDataManager* RankTable() {
    return PlayerRankRewardsDataManager::HasInstance() ? &PlayerRankRewardsDataManager::Instance() : nullptr;
}

// An unset or destroyed tween is skipped, so the callers can pass a template field without testing
// it.
void Play(const Engine::Ref<UITweenController>& tween) {
    if (UITweenController* t = tween.Get()) {
        t->Play();
    }
}

} // namespace

// ---- class-wide entry points ---------------------------------------------------------------------

void PlayerRankupController::QueuePopup(int rank, const std::string& noticeId) {
    // Without a screen stack the request is dropped; nothing keeps it for later.
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(LEVEL_INFO, rank);
    info->Add(NODE_ID, noticeId);
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
}

void PlayerRankupController::Show(RankupRewardNoticeNode& notice) {
    const int rank = notice.Level();
    if (GameNoticeManager::CheckForBlackedListedLevel(rank)) {
        if (QFPlayerData* player = Player()) {
            player->RemoveNotice(notice.ID);
        }
        // Cleared whether or not there was player data to remove the notice from, because the
        // caller still holds this object after the saved entry is gone.
        notice.mActive = false;
        return;
    }
    QueuePopup(rank, notice.ID);
}

// A rank passed directly has no notice object to tidy up, so a rejected rank just returns. With an
// empty noticeId the popup opens with a null mNoticeNode, and Back then has no reward to give.
void PlayerRankupController::Show(int rank, const std::string& noticeId) {
    if (GameNoticeManager::CheckForBlackedListedLevel(rank)) {
        return;
    }
    QueuePopup(rank, noticeId);
}

void PlayerRankupController::Close() {
    if (!UIManager::HasInstance()) {
        return;
    }
    // The cast gives null both when the popup is not on the stack and when the screen is of
    // another type. The close action is tested too, since a frame may not have one set.
    auto* popup = dynamic_cast<PlayerRankupController*>(UIManager::Instance()->GetScreen(PREFAB_NAME));
    if (popup && popup->popupFrame && popup->popupFrame->onClickClose) {
        popup->popupFrame->onClickClose();
    }
}

void PlayerRankupController::AddRewardForFTUE(int rank) {
    PlayerRankRewardsDataManager* table = RankTable();
    // The row is looked up with rank - 1, so rank 2 asks for GetData(1). Populate passes its rank
    // unchanged, but to GetRewardData; the two lookups are not interchangeable.
    PlayerRankRewardsData* row = table ? table->GetData(rank - 1) : nullptr;
    QFResourceData* resources = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData
                                                                : nullptr;
    if (!row || !resources) {
        return;
    }
    // One transaction is shared by all rewards of the row, so they are reported under the same
    // source.
    const auto transaction = QFAnalyticsTransaction::Make("rewards", "tutorial");
    for (const auto& [id, amount] : row->GetRewards()) {
        std::unique_ptr<RewardEntry> entry;
        // Only the making of the entry is inside the try. An exception from the grant below is not
        // swallowed.
        try {
            entry = std::make_unique<RewardEntry>(id, amount, 0, -1, PosterUsageType::None, 0);
        } catch (const std::exception&) {
            continue; // an id that names no item is not granted; the others still are
        }
        resources->AddRewardInventoryItemLocal(*entry, transaction, true);
    }
}

// ---- the screen ----------------------------------------------------------------------------------

Engine::Routine PlayerRankupController::PushRoutine(InfoPtr info) {
    nLevel = info ? info->TryGet<int>(LEVEL_INFO) : 0;
    const std::string noticeId = info ? info->TryGet<std::string>(NODE_ID) : std::string();
    // Cleared before the search, so that a push whose notice is no longer saved does not keep the
    // notice of an earlier push, whose reward Back would then give.
    mNoticeNode.reset();
    if (!noticeId.empty()) {
        if (QFPlayerData* player = Player()) {
            for (const auto& notice : player->Notices) {
                if (notice && notice->ID == noticeId) {
                    // The shared pointer keeps the notice alive for Back even if it leaves the
                    // saved list while the popup is up.
                    mNoticeNode = notice;
                    break;
                }
            }
        }
    }
    // One popup object starts its sequence once. A second start would fill the tiles again and
    // restart the entrance.
    if (!coSequenceStarted) {
        coSequenceStarted = true;
        StartRoutine(LevelUpSequence(), "coSequence");
    }
    Play(AlsoOnIntroTween);
    // info is handed over only now, after the rank and notice id have been read from it. The
    // sequence started above runs beside this push and waits for the intro tween or the focus.
    co_await PopupContentScreen::PushRoutine(std::move(info));
    co_await Engine::NextFrame{};
}

Engine::Routine PlayerRankupController::LevelUpSequence() {
    // The content is filled before the waits, so the tiles are already in place while the intro
    // plays.
    Populate();
    // The frame's show tween becomes the intro when the popup is placed in its frame; a frame
    // without one leaves none, and the sequence must not wait for it forever.
    while (!IntroTween && !isFocused) {
        co_await Engine::NextFrame{};
    }
    // IntroTween is tested again each frame, so a tween that is destroyed in the middle ends the
    // wait instead of being followed.
    while (IntroTween && IntroTween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
    Play(rankUpPresentTween);
    // At most one update may be pending; one left over would write the rank and start the sparkles
    // a second time.
    StopRoutine("UpdateRankLevelCo");
    StartRoutine(UpdateRankLevel(), "UpdateRankLevelCo");
}

Engine::Routine PlayerRankupController::UpdateRankLevel() {
    co_await Engine::WaitForSeconds{kRankUpdateDelay};
    UIUtils::SetText(mRankText, std::to_string(nLevel));
    // The effects are held as Refs and tested one by one, because a sparkle is a child of its
    // reward tile and disappears when that tile is destroyed.
    for (const auto& effect : rewardEffects) {
        if (Engine::ParticleEffect* e = effect.Get()) {
            e->Play();
        }
    }
}

// Builds the popup's content from nLevel and can be run again: the tiles of the last run are
// destroyed first. For nLevel 5 the old rank reads 4 and the new one 5.
void PlayerRankupController::Populate() {
    if (auto* canvas = GetComponent<Engine::Canvas>()) {
        canvas->sortingOrder = kSortingOrder;
    }
    PlayerRankRewardsDataManager* table = RankTable();
    PlayerRankRewardsData* row = table ? table->GetRewardData(nLevel) : nullptr;
    UIUtils::SetText(mRankText_Old, std::to_string(nLevel - 1));
    UIUtils::SetText(mRankText, std::to_string(nLevel));
    // Emptied first, so that a rank without a row or without a description does not keep the text
    // of the rank before it.
    UIUtils::SetText(mDescriptionText, "");
    // The list only refers to the sparkles. The copies themselves hang under the reward tiles and
    // are destroyed with them below.
    rewardEffects.clear();
    for (const auto& tile : rewardTiles) {
        if (Engine::GameObject* go = tile.Get()) {
            Engine::Object::Destroy(go);
        }
    }
    rewardTiles.clear();
    Engine::Journey::Log("rank up " + std::to_string(nLevel - 1) + "->" + std::to_string(nLevel));
    // A rank without a row still shows its two numbers, only without a description and tiles.
    if (!row) {
        return;
    }
    if (!row->Description().empty()) {
        UIUtils::SetText(mDescriptionText, OrvCore::OrvLocalization::Get(row->Description()));
    }
    Engine::GameObject* prefab = TilePrefab.Get();
    Engine::Transform* grid = TileGrid.Get();
    if (!prefab || !grid) {
        return;
    }
    for (const auto& [id, count] : row->GetRewards()) {
        Engine::GameObject* tile = Engine::Instantiate(prefab, grid);
        if (!tile) {
            continue;
        }
        // The sample tile is kept inactive, so its copy starts inactive and must be switched on.
        tile->SetActive(true);
        rewardTiles.emplace_back(tile);
        const InventoryItem item(id);
        // The sparkle is chosen by the exact reward id. In a row of "HardCurrency" and some gear
        // item, the first tile gets a copy of diamondParticles and the second gets none.
        Engine::ParticleEffect* sparkle = id == "HardCurrency"     ? diamondParticles.Get()
                                          : id == "SoftCurrency"   ? coinParticles.Get()
                                          : id == "XP_Character_1" ? xpParticles.Get()
                                                                   : nullptr;
        if (sparkle) {
            if (auto* copy = Engine::Instantiate(sparkle, tile->transform())) {
                copy->gameObject()->SetActive(true);
                rewardEffects.emplace_back(copy);
            }
        }
        // Holds back the sparkles made so far, this tile's included, until UpdateRankLevel plays
        // them together.
        for (const auto& effect : rewardEffects) {
            if (Engine::ParticleEffect* e = effect.Get()) {
                e->Stop();
            }
        }
        // The children are found by name, so "item" and "label" must match the names BuildPopup
        // gives them. A tile without one of them only lacks that part.
        if (Engine::Transform* slot = tile->transform()->Find("item")) {
            if (ItemTileScript* itemTile = ItemTileScript::CreateItemTile(slot)) {
                itemTile->Populate(id, ItemNumberOrientation::RewardFrame, count);
            }
        }
        if (Engine::Transform* label = tile->transform()->Find("label")) {
            if (auto* text = label->GetComponent<Engine::TextLabel>()) {
                text->SetText(item.GetItemName());
            }
        }
    }
}

void PlayerRankupController::Back() {
    // The cast covers both a popup without a notice and a notice of another type; neither gives a
    // reward. GiveReward is called before the base class begins to close the screen.
    if (auto* notice = dynamic_cast<RankupRewardNoticeNode*>(mNoticeNode.get())) {
        notice->GiveReward();
    }
    Play(AlsoOnOutroTween);
    PopupContentScreen::Back();
}

void PlayerRankupController::CloseScreen() {
    Play(AlsoOnOutroTween);
    PopupContentScreen::CloseScreen();
}

// Anchors from corner to corner with no offset and no size difference stretch the content over its
// whole parent. This is set again every frame, so the 800 by 900 box from BuildPopup, or a size
// set elsewhere, does not last.
void PlayerRankupController::Update() {
    auto* rect = contentRoot ? contentRoot->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

void PlayerRankupController::OnDestroy() {
    // The manager may already be gone when the game shuts down. A temporary node is made only to
    // ask for the rank-up notice type.
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->ShowNoticeIfSameType(RankupRewardNoticeNode().MyType());
    }
    PopupContentScreen::OnDestroy();
}

// ---- the template --------------------------------------------------------------------------------

namespace {

using namespace ScreenLayout;

// Builds the popup's object tree in code and hands its parts to the controller's fields. Populate
// and the tweens rely on these fields and on the child names used here.
Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("PlayerRankupPopup", PlayerRankupController::kSortingOrder);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 900});
    auto* popup = root->AddComponent<PlayerRankupController>();
    popup->NoTitleBarTrigger = true;
    Engine::Transform* c = content->transform();

    Engine::GameObject* wreath = Box("RankUpWreath", c, {0, 250}, {420, 300});
    popup->RankUpWreath.Reset(Paint(wreath, Engine::Color(0.85f, 0.7f, 0.25f, 1.0f)));
    popup->mRankText_Old.Reset(Label(Box("OldRank", c, {-220, 250}, {160, 120}), "", 60));
    Label(Box("Arrow", c, {-110, 250}, {80, 120}), ">", 60);
    // The new rank is a child of the wreath, which the present tween below works on; the old rank
    // and the arrow stand beside it in the content.
    popup->mRankText.Reset(Label(Box("NewRank", wreath->transform(), {0, 0}, {300, 200}), "", 110));
    popup->mDescriptionText.Reset(Label(Box("Description", c, {0, 40}, {740, 100}), "", 34));

    Engine::GameObject* grid = Box("TileGrid", c, {0, -200}, {760, 260});
    auto* layout = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetSpacing(16);
    popup->TileGrid.Reset(grid->transform());
    // The sample that Populate copies once per reward. It sits outside the grid and stays
    // inactive, so it neither shows nor takes a place in the row.
    Engine::GameObject* tile = Box("RewardTile", c, {0, 0}, {170, 240});
    Box("item", tile->transform(), {0, 30}, {160, 160});
    Label(Box("label", tile->transform(), {0, -95}, {170, 50}), "", 26);
    tile->SetActive(false);
    popup->TilePrefab.Reset(tile);

    // Makes an inactive sample effect. Populate copies it under a reward tile and switches on the
    // copy, never the sample.
    auto sparkle = [&](const char* name) {
        Engine::GameObject* go = Box(name, c, {0, 0}, {160, 160});
        auto* effect = go->AddComponent<Engine::ParticleEffect>();
        go->SetActive(false);
        return effect;
    };
    popup->diamondParticles.Reset(sparkle("DiamondParticles"));
    popup->coinParticles.Reset(sparkle("CoinParticles"));
    popup->xpParticles.Reset(sparkle("XPParticles"));

    popup->rankUpPresentTween.Reset(Fade(wreath, root->transform(), "RankUpPresent", true, 0.3f, false));
    popup->AlsoOnIntroTween.Reset(Fade(grid, root->transform(), "AlsoOnIntro", true, 0.2f, false));
    popup->AlsoOnOutroTween.Reset(Fade(grid, root->transform(), "AlsoOnOutro", false, 0.2f, false));
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    return root;
}

} // namespace

void PlayerRankupController::RegisterTemplate() {
    // May be called more than once: a template already registered is left alone, and try_emplace
    // keeps a path already set for this name.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

// ---- the loader -------------------------------------------------------------------------------------

PlayerRankupController* PlayerRankupControllerLoader::GetController() {
    if (!theController) {
        PlayerRankupController::RegisterTemplate();
        Engine::GameObject* made = nullptr;
        if (Engine::GameObject* source = OrvCore::OrvResourceManager::LoadResource(prefabName)) {
            made = Engine::Instantiate(source, transform());
        }
        theController.Reset(made ? made->GetComponent<PlayerRankupController>() : nullptr);
    }
    return theController.Get();
}

void PlayerRankupControllerLoader::DestroyController() {
    if (theController) {
        Engine::Object::Destroy(theController->gameObject());
    }
    // Emptied at once, so that the next GetController makes a new popup instead of returning the
    // one being destroyed.
    theController.Reset(nullptr);
}
