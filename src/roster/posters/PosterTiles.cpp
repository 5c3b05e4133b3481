/*
 * Fills the poster tile, the skin tile and the skin-boost tile, and answers their taps and state
 * changes. A poster tile takes its art, stars and glimmer from a reward or a bare poster; a tap
 * then goes by the tile's mode, which decides whether the click callback runs, the overlays of the
 * tiles under the same parent refresh, or both. The skin tile keeps an icon load and a
 * subscription to its skin's badge state between calls, and gives both up when it is destroyed.
 * The boost tile turns owned and total skin counts into a coloured label.
 */
#include "roster/posters/PosterTiles.h"

#include "characters/CharacterItem.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/fx/FXTimedComponents.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "gear/parts/BuffData.h"
#include "loot/reveal/GachaResultController.h"
#include "loot/reveal/GachaRevealContainers.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

// The pair reads callback, then refresh: {true, true} does both, {false, true} only refreshes and
// {} does neither. RecruitFromGachaList gets {} because OnClickPoster deals with that mode before
// it asks for a rule.
PosterTapRule PosterTapRuleFor(PosterTileMode mode) {
    switch (mode) {
    case PosterTileMode::Recruit:
    case PosterTileMode::PostMatch:
    case PosterTileMode::PosterReveal:
        return {true, true};
    case PosterTileMode::DisplayOnly:
    case PosterTileMode::Swap:
        return {false, true};
    case PosterTileMode::MoveUpgrade:
    case PosterTileMode::RecruitFromGachaList:
        return {};
    }
    return {};
}

// A reward without an item, or whose item has no poster, fills the tile as empty: no art and no
// stars. The reward is kept because the default click reads the poster from it. Any click callback
// set earlier is replaced, so a caller with its own must set it after this call.
void PosterTileScript::Populate(const RewardEntry& reward) {
    mReward = reward;
    PosterData* poster = reward.ItemRewarded ? reward.ItemRewarded->Poster : nullptr;
    Populate(poster, 0);
    // Acts on the tile it is given, so a copy of this tile answers for itself.
    OnClickCallback = [](PosterTileScript* p) {
        if (p) {
            p->OnClickPosterDefault(p);
        }
    };
}

void PosterTileScript::Populate(PosterData* poster, int amount) {
    (void)amount;
    Poster = poster;
    posterTexture = poster ? poster->PosterTexture : std::string();
    if (!posterTexture.empty() && posterTexture.back() == '/') {
        // A row without a texture name: no art to load.
        posterTexture.clear();
    }
    if (PosterIcon) {
        PosterIcon->gameObject()->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
        if (!posterTexture.empty()) {
            UIAssets::Current().LoadLooseTextureToImage(posterTexture, PosterIcon.Get(), {}, {});
        }
    }
    // A missing poster counts as rarity 0, which hides every star. With rarity 3 and five star
    // objects, indexes 0 to 2 show and 3 and 4 hide; a rarity above the number of star objects
    // simply shows them all.
    const int count = poster ? poster->Rarity() : 0;
    const SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() || Engine::FindObjectOfType<SharedSpritesHolder>()
            ? SharedSpritesHolder::Instance()
            : nullptr;
    for (std::size_t i = 0; i < RarityStars.size(); ++i) {
        const bool shown = static_cast<int>(i) < count;
        UIUtils::SetShown(RarityStars[i], shown);
        if (shown && sprites && RarityStars[i]) {
            if (auto* image = RarityStars[i]->GetComponent<Engine::Image>()) {
                image->SetSprite(sprites->GetRarityStarSprite(0));
            }
        }
    }
    RefreshOverlay();
}

void PosterTileScript::RefreshOverlay() {
    if (!Poster) {
        return;
    }
    // Counted before the gacha check, so a tile on a result screen counts its refreshes too,
    // though its glimmer is left alone.
    ++overlayRefreshes;
    // Poster art is shown still; the gacha results keep their own shine.
    if (GetComponentInParent<GachaResultController>(true)) {
        return;
    }
    if (auto* glimmer = gameObject()->GetComponentInChildren<FX_RandomControl>(true)) {
        glimmer->ForceDisableGlimmer = true;
    }
}

// The search starts at the parent, so this tile is refreshed along with its siblings and the tiles
// nested below them. A tile without a parent refreshes only itself.
void PosterTileScript::RefreshOverlayAll() {
    Engine::Transform* parent = transform()->parent();
    if (!parent) {
        RefreshOverlay();
        return;
    }
    for (PosterTileScript* tile : parent->gameObject()->GetComponentsInChildren<PosterTileScript>(true)) {
        tile->RefreshOverlay();
    }
}

void PosterTileScript::OnClickPoster() {
    // Captures the bare tile pointer, which is fine only because the lambda is called within this
    // method and never stored.
    auto callback = [this] {
        if (OnClickCallback) {
            OnClickCallback(this);
        }
    };
    if (TileMode == PosterTileMode::RecruitFromGachaList) {
        GachaContainerTileScript* container = GetComponentInParent<GachaContainerTileScript>(true);
        // A gacha-list tile outside a container has nothing to select, so it only runs the
        // callback.
        if (!container) {
            callback();
        } else if (!container->IsSold && !container->IsRecruited) {
            // The result screen marks this container once the poster is sold or recruited.
            GachaResultController::SelectedTile.Reset(container);
            callback();
        } else {
            RefreshOverlayAll();
        }
        return;
    }
    const PosterTapRule rule = PosterTapRuleFor(TileMode);
    // The callback goes first, so the refresh that follows works on whatever the callback changed.
    if (rule.callback) {
        callback();
    }
    if (rule.refresh) {
        RefreshOverlayAll();
    }
}

// Works on the tile passed in, not on this one. It needs the stored reward: a tile filled only
// from a bare poster has none, and its default click does nothing.
void PosterTileScript::OnClickPosterDefault(PosterTileScript* p) {
    if (p && p->mReward && p->mReward->ItemRewarded && p->mReward->ItemRewarded->Poster) {
        PosterManagementController::ShowPosterDetailsPopup(p->mReward->ItemRewarded->Poster);
    }
}

void PosterTileScript::PrepNewReveal() {
    if (PrepRevealTween) {
        PrepRevealTween->Play();
    }
}

void PosterTileScript::ShowNewReveal() {
    if (RevealTween) {
        RevealTween->Play();
    }
}

// Can be called repeatedly: the flag lets the token be handed back once. When the manager is
// already gone, only the tile's own record is cleared.
void PosterSkinTileScript::Unsubscribe() {
    if (subscribed && NewSkinsStackManager::HasInstance()) {
        NewSkinsStackManager::Instance()->UnsubscribeFromChanged(subscribedSkin, subscription);
    }
    subscribed = false;
    subscribedSkin.clear();
}

void PosterSkinTileScript::Populate(const std::shared_ptr<CharacterItem>& wrestler, const SkinVisualData* look) {
    (void)wrestler;
    const SkinData* row = look ? look->GetSkinData() : nullptr;
    if (NewSkinsStackManager::HasInstance() && row) {
        // A tile filled again lets go of its earlier skin first, so it listens to one skin at a
        // time. The new callback holds this tile's pointer, which is why OnDestroy must
        // unsubscribe.
        Unsubscribe();
        skinVisual = look;
        subscribedSkin = row->ID();
        subscription = NewSkinsStackManager::Instance()->SubscribeToChanged(
            subscribedSkin, [this](SkinStackType state) { UpdateSkinStack(state); });
        subscribed = true;
    }
    skinVisual = look;
    skinIcon = look && look->SkinIcon() ? *look->SkinIcon() : std::string();
    // A load still running for the previous look would put its icon over this one.
    CancelSkinImageLoad();
    if (skinImage && !skinIcon.empty()) {
        if (auto* resources = OrvCore::OrvResourceManager::FindInstance()) {
            // The id and the image are kept as a pair: the cancel needs the id to stop the load
            // and the image to find its record.
            skinImageLoadId = resources->LoadOnDemandLooseTextureToImage(skinIcon, skinImage.Get(), {}, {},
                                                                         false, true, {}, 0.25f);
            loadingImage_ = skinImage.Get();
        }
    }
    // All badges start hidden, so a reused tile shows none from its previous look. Only the lock
    // and stack icons can come back through UpdateSkinStack.
    UIUtils::SetShown(lockIcon, false);
    UIUtils::SetShown(stackIcon, false);
    UIUtils::SetShown(stackLabel, false);
    const SSGroupData* group = look ? look->GetSSGroupData() : nullptr;
    // The group's default look gets no badge from this call, whatever stack type the manager holds
    // for it.
    const bool groupDefault = group && group->DefaultSkinData() == look;
    if (row && !groupDefault && NewSkinsStackManager::HasInstance()) {
        UpdateSkinStack(NewSkinsStackManager::Instance()->GetStackType(row->ID()));
    }
}

void PosterSkinTileScript::CancelSkinImageLoad() {
    auto* resources = OrvCore::OrvResourceManager::FindInstance();
    if (skinImageLoadId > 0 && resources) {
        resources->StopLoadResourceCoroutine(skinImageLoadId);
        // A stopped load never arrives, so its icon and its record would stay behind.
        auto running = resources->odlInProgress.find(loadingImage_);
        // The tracking id is compared because the record is found by image, and a later load may
        // have taken the same image over. The loading icon is destroyed before the record goes, as
        // the record holds the reference to it. The image pointer serves as a key and is not
        // dereferenced here.
        if (running != resources->odlInProgress.end() && running->second.trackingID == skinImageLoadId) {
            if (Engine::GameObject* icon = running->second.loadingObject.Get()) {
                Engine::Object::Destroy(icon);
            }
            resources->RemoveOdlLoadingIcon(loadingImage_);
        }
    }
    skinImageLoadId = 0;
    loadingImage_ = nullptr;
}

// The two badges exclude each other, and any state other than Locked or New hides both.
void PosterSkinTileScript::UpdateSkinStack(SkinStackType state) {
    UIUtils::SetShown(lockIcon, state == SkinStackType::Locked);
    UIUtils::SetShown(stackIcon, state == SkinStackType::New);
}

void PosterSkinTileScript::OnDestroy() {
    CancelSkinImageLoad();
    Unsubscribe();
}

// With 2 skins owned of 5 and a row asking for 2, the result is "2/5: <description>" and complete;
// a row asking for 3 gives the same count but incomplete. For a superstar the player does not own,
// the skins of its group held in the player's resources are added to the count. Without the skin
// manager the total falls back to 1.
PosterSkinBoostTileScript::Text PosterSkinBoostTileScript::Compose(const CharacterItem& character,
                                                                   const SkinBoostsData& row) {
    int owned = SkinDataManager::OwnedSkinCount(static_cast<int>(character.acquiredSkinIDs.size()));
    if (!character.isPlayerOwned) {
        if (QFResourceData* resources = Economy::Resources()) {
            for (const SkinData* skin : resources->Skins) {
                if (skin && skin->SSGroupID == character.SSGroupID) {
                    ++owned;
                }
            }
        }
    }
    const int total = SkinDataManager::HasInstance() ? SkinDataManager::Instance().TotalSkinCount(character.SSGroupID) : 1;
    std::string description;
    if (BoostDataManager::HasInstance()) {
        if (const BoostData* boost = BoostDataManager::Instance().GetData(row.BoostID, true)) {
            const BuffData buff{BoostItem(*boost)};
            description = OrvCore::OrvLocalization::Get(buff.Desc);
        }
    }
    return {std::to_string(owned) + "/" + std::to_string(total) + ": " + description, owned >= row.SkinCount};
}

// The superstar and row are stored even when the label cannot be composed; in that case its text
// and colour stay as they were.
void PosterSkinBoostTileScript::Populate(const std::shared_ptr<CharacterItem>& currWrestler, const SkinBoostsData* row) {
    wrestler = currWrestler;
    skinBoostData = row;
    if (!currWrestler || !row || !BoostLabel) {
        return;
    }
    const Text text = Compose(*currWrestler, *row);
    BoostLabel->SetText(text.label);
    BoostLabel->SetColor(text.complete ? CompleteColor : IncompleteColor);
}
