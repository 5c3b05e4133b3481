/*
 * Turns a RewardEntry into a tile on the big card or in a small container, and passes box taps and
 * spin states on to the reveal. Populate comes first: it stores Entry, clears the last reward and
 * keeps the new tile in mTileObj, which the effects and the click callback work on. Skin and
 * poster looks come through LootFeatureHooks, function pointers that may be empty, so each use
 * installs them and then tests the one it needs. The sequences are coroutines that start tweens
 * and mostly wait fixed times, so an empty tween loses its motion but not its time.
 */
#include "loot/reveal/GachaRevealContainers.h"

#include <string>

#include "characters/tables/PosterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvUtils.h"
#include "engine/components/Render.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "loot/LootFeatureHooks.h"
#include "loot/gacha/GachaSequenceController.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// True only when the currency row is there and its category is CharacterShard. A missing item, a
// currency without a row or another category gives false, and the tile then goes to
// ItemAttachPoint.
bool IsShardCurrency(const RewardEntry& entry) {
    const InventoryItem* item = entry.ItemRewarded.get();
    return item && item->ItemType == InventoryItemType::Currency && item->Currency &&
           item->Currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard;
}

bool IsPosterEntry(const RewardEntry* entry) {
    return entry && entry->ItemRewarded && entry->ItemRewarded->ItemType == InventoryItemType::Poster;
}

// A template need not set every tween; an empty ref is skipped here, so the sequences can pass
// theirs unchecked.
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

// A generic item tile of the reward under parent, with its number below and its button off.
Engine::GameObject* MakeItemTile(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& entry) {
    // A skin shows as the skin reward tile, which carries the skin's duplicate and conversion looks.
    if (entry && entry->ItemRewarded && entry->ItemRewarded->ItemType == InventoryItemType::Skin) {
        // A hook that is missing or returns null falls through to the generic tile below, so a
        // skin can still get a tile.
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::populateSkinTile) {
            if (Engine::GameObject* skin = LootFeatureHooks::populateSkinTile(parent, entry)) {
                return skin;
            }
        }
    }
    ItemTileScript* tile = ItemTileScript::CreateItemTile(parent);
    if (!tile) {
        return nullptr;
    }
    tile->Populate(entry, ItemNumberOrientation::Below);
    // Done after Populate, so that buttons it adds or switches on are caught as well.
    for (Engine::Button* button : tile->GetComponentsInChildren<Engine::Button>(true)) {
        button->SetInteractable(false);
    }
    return tile->gameObject();
}

// Hangs the tile on its point and leaves the point active at alpha 0: the tile is in place but
// unseen until something raises that alpha. The scale is set after the new parent, so it counts
// within the point. Without a tile the point is left as it was.
void SetAttachPoint(const Engine::Ref<Engine::GameObject>& point, Engine::GameObject* tile, float scale) {
    if (!point || !tile) {
        return;
    }
    point->SetActive(true);
    if (auto* group = point->GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(0.0f);
    }
    tile->transform()->SetParent(point->transform(), false);
    tile->transform()->SetLocalScale({scale, scale, 1});
}

} // namespace

// --- the big container ------------------------------------------------------------------------------------

bool GachaTrayBigContainerScript::IsPoster() const {
    return IsPosterEntry(Entry.get());
}

void GachaTrayBigContainerScript::Populate(std::shared_ptr<RewardEntry> entry, bool populateRevealTile,
                                           bool populateStar) {
    // Stored before the tile is built, because the poster effect asks IsPoster, which reads Entry
    // and not the argument. The reset has to come before the new tile too, or it would destroy it.
    Entry = std::move(entry);
    ResetContainer();
    std::shared_ptr<Engine::Texture> texture;
    if (SharedSpritesHolder::HasInstance() || Engine::FindObjectOfType<SharedSpritesHolder>()) {
        texture = SharedSpritesHolder::Instance()->GetBigContainerPrefabTexture();
    }
    for (Engine::Renderer* renderer : GetComponentsInChildren<Engine::Renderer>(true)) {
        for (const auto& material : renderer->sharedMaterials) {
            if (material) {
                // The material is changed in place through its pointer, so whatever else holds it
                // changes too. Without a sprite holder the texture set here is null.
                material->SetTexture("_MainTex", texture);
            }
        }
    }
    if (populateRevealTile) {
        PopulateGachaRevealTile(Entry, false);
    }
    if (populateStar) {
        ShowStars();
    }
}

// Brings the card back to blank. The tile is destroyed through mTileObj first, since it stays
// directly under the card when its attach point is missing. The three points are put back only
// when all three are set; their alpha returns to 1, undoing the 0 from SetAttachPoint.
void GachaTrayBigContainerScript::ResetContainer() {
    if (mTileObj) {
        Destroy(mTileObj.Get());
        mTileObj.Reset();
    }
    UIUtils::SetShown(UIContainerObject, false);
    for (const auto& star : RarityStars) {
        if (!star) {
            continue;
        }
        for (Engine::Image* image : star->GetComponentsInChildren<Engine::Image>(true)) {
            Engine::Color c = image->color();
            c.a = 0;
            image->SetColor(c);
        }
    }
    if (ItemAttachPoint && ShardAttachPoint && PosterAttachPoint) {
        for (const auto* point : {&ItemAttachPoint, &ShardAttachPoint, &PosterAttachPoint}) {
            UIUtils::DestroyChildren(*point);
            (*point)->transform()->SetLocalPosition({0, 0, 0});
            (*point)->transform()->SetLocalScale({1, 1, 1});
            if (auto* group = (*point)->GetComponent<Engine::CanvasGroup>()) {
                group->SetAlpha(1.0f);
            }
        }
    }
}

// Builds the tile under the card itself, then moves it to the point for its kind: poster, shard or
// anything else. The points are emptied before the null check, so a null entry leaves them bare.
// If the poster hook is missing the tile is null, and the effect and attach steps below do
// nothing.
void GachaTrayBigContainerScript::PopulateGachaRevealTile(const std::shared_ptr<RewardEntry>& entry, bool) {
    UIUtils::DestroyChildren(ItemAttachPoint);
    UIUtils::DestroyChildren(ShardAttachPoint);
    UIUtils::DestroyChildren(PosterAttachPoint);
    if (!entry) {
        return;
    }
    Engine::GameObject* tile = nullptr;
    const bool poster = IsPosterEntry(entry.get());
    if (poster) {
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::populatePosterPanel) {
            tile = LootFeatureHooks::populatePosterPanel(transform(), entry, PosterTileMode::DisplayOnly);
        }
        if (tile) {
            OrvCore::OrvUtils::SetLayerRecursive(tile, gameObject()->layer);
            // Holds only when PosterAttachPoint is empty; otherwise SetAttachPoint replaces it
            // with 0.23.
            tile->transform()->SetLocalScale({0.2f, 0.2f, 1});
        }
    } else {
        tile = MakeItemTile(transform(), entry);
        if (tile) {
            OrvCore::OrvUtils::SetLayerRecursive(tile, gameObject()->layer);
        }
    }
    // Has to be set before the poster effect below, which plays on mTileObj.
    mTileObj.Reset(tile);
    if (poster) {
        PrepPosterHexShowEffect();
    }
    UIUtils::SetShown(UIContainerObject, false);
    if (UIGachaCard) {
        UIGachaCard->SetColor(Engine::Color::white());
    }
    if (poster) {
        SetAttachPoint(PosterAttachPoint, tile, 0.23f);
    } else if (IsShardCurrency(*entry)) {
        SetAttachPoint(ShardAttachPoint, tile, 1.0f);
    } else {
        SetAttachPoint(ItemAttachPoint, tile, 1.0f);
    }
}

// Star i shows when i is below the rarity: rarity 3 turns on stars 0, 1 and 2 and makes
// shownStars_ 3. Empty places in RarityStars are passed over and not counted. Without a sprite
// holder the star images are given a null sprite.
void GachaTrayBigContainerScript::ShowStars() {
    std::shared_ptr<Engine::Sprite> sprite;
    SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() || Engine::FindObjectOfType<SharedSpritesHolder>()
                                       ? SharedSpritesHolder::Instance()
                                       : nullptr;
    const InventoryItem* item = Entry ? Entry->ItemRewarded.get() : nullptr;
    if (sprites) {
        // Only a poster that recruits a character takes the tier 0 star; other rewards, or none,
        // take the star without a tier.
        const bool recruits = item && item->Poster && item->Poster->CharacterToRecruit;
        sprite = recruits ? sprites->GetRarityStarSprite(0) : sprites->NoTierRarityStarSprite;
    }
    // A currency's rarity is below zero: it shows no stars.
    const int rarity = !item ? 0 : item->ItemType == InventoryItemType::Currency ? -1 : item->Rarity;
    shownStars_ = 0;
    for (std::size_t i = 0; i < RarityStars.size(); ++i) {
        if (!RarityStars[i]) {
            continue;
        }
        const bool shown = int(i) < rarity;
        RarityStars[i]->SetActive(shown);
        shownStars_ += shown ? 1 : 0;
        for (Engine::Image* image : RarityStars[i]->GetComponentsInChildren<Engine::Image>(true)) {
            image->SetSprite(sprite);
        }
    }
}

Engine::Routine GachaTrayBigContainerScript::ShowCardFlipSequence() {
    Play(ShowCardFlipTween);
    co_await Engine::WaitForSeconds{0.1f};
    // Tested after the wait, because the card can be cleared or refilled while the coroutine is
    // suspended. A tile without an ItemTileScript has no amount to reveal and just waits out the
    // time.
    if (mTileObj) {
        if (auto* tile = mTileObj->GetComponent<ItemTileScript>()) {
            Play(tile->RevealAmountTween);
        }
    }
    co_await Engine::WaitForSeconds{0.4f};
}

Engine::Routine GachaTrayBigContainerScript::ShowCardToItemSequence() {
    Play(ShowCardScanningTween);
    Play(ShowItemRevealTween);
    co_await Engine::WaitForSeconds{1.0f};
}

// A duplicate takes 1 + 0.5 + 1 + 0.6 = 3.1 seconds and ends with the change to shards; a new
// poster takes 1 + 3 + 0.5 = 4.5 and ends hidden. The waits do not follow the tweens, so a tween
// made longer than its wait runs on into the next step.
Engine::Routine GachaTrayBigContainerScript::ShowCardToPosterSequence(int, bool isDuplicate) {
    Play(ShowBlueprintTier2RevealTween);
    co_await Engine::WaitForSeconds{1.0f};
    PlayPosterRevealEffect();
    if (isDuplicate) {
        co_await Engine::WaitForSeconds{0.5f};
        Play(DuplicateBlueprintTextTween);
        co_await Engine::WaitForSeconds{1.0f};
        Play(DupeBlueprintToShardTween);
        co_await Engine::WaitForSeconds{0.6f};
    } else {
        co_await Engine::WaitForSeconds{3.0f};
        Play(HideBlueprintTween);
        co_await Engine::WaitForSeconds{0.5f};
    }
}

Engine::Routine GachaTrayBigContainerScript::ShowCardToShardSequence(bool isFast) {
    Play(isFast ? ShowShardFastTween : ShowShardTween);
    OrvCore::OrvSoundPlayer::PlayOneShot(ShowShardSound);
    co_await Engine::WaitForSeconds{isFast ? 0.2f : 0.3f};
}

// Stamps from the highest star down to star 0. With rarity 3 and six stars, indexes 5, 4 and 3 are
// skipped without a wait; then 2, 1 and 0 each wait StarStampInterval, play their tween to its end
// and shake the card. A star without a tween costs only the interval.
Engine::Routine GachaTrayBigContainerScript::ShowStarSequence() {
    UIUtils::SetShown(RarityStarParent, true);
    const InventoryItem* item = Entry ? Entry->ItemRewarded.get() : nullptr;
    const int rarity = item ? item->Rarity : 0;
    for (int i = int(RarityStars.size()) - 1; i >= 0; --i) {
        if (i >= rarity) {
            continue;
        }
        co_await Engine::WaitForSeconds{StarStampInterval};
        mCurrentRarityIdx = i;
        if (std::size_t(i) < RarityTweens.size() && RarityTweens[std::size_t(i)]) {
            // A local copy of the ref, tested again each frame, so the wait also ends if the ref
            // goes empty while the coroutine is suspended.
            Engine::Ref<UITweenController> tween = RarityTweens[std::size_t(i)];
            tween->Play();
            while (tween && tween->AnyTweenPlaying()) {
                co_await Engine::NextFrame{};
            }
            Engine::Tween::ShakePosition(gameObject(), {0.05f, 0.05f, 0.05f}, 0.1f);
            // Star 0, the last stamp, is silent: rarity 3 gives two stamp sounds.
            if (i != 0) {
                OrvCore::OrvSoundPlayer::PlayOneShot(GachaStampSound);
            }
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
}

namespace {
// Without a tile or a hook the effect is dropped quietly, so callers need no checks of their own.
void PlayTileEffect(Engine::GameObject* tile, LootFeatureHooks::TileEffect effect) {
    LootFeatureHooks::EnsureInstalled();
    if (tile && LootFeatureHooks::playTileEffect) {
        LootFeatureHooks::playTileEffect(tile, effect);
    }
}
} // namespace

void GachaTrayBigContainerScript::PlaySkinDuplicateTween() {
    PlayTileEffect(mTileObj.Get(), LootFeatureHooks::TileEffect::SkinDuplicate);
}

void GachaTrayBigContainerScript::PlaySkinFlipOverTween() {
    PlayTileEffect(mTileObj.Get(), LootFeatureHooks::TileEffect::SkinFlipOver);
}

// Runs while the tile is being filled; PlayPosterRevealEffect follows one second into
// ShowCardToPosterSequence.
void GachaTrayBigContainerScript::PrepPosterHexShowEffect() {
    if (IsPoster()) {
        PlayTileEffect(mTileObj.Get(), LootFeatureHooks::TileEffect::PosterPrepReveal);
    }
}

void GachaTrayBigContainerScript::PlayPosterRevealEffect() {
    if (IsPoster()) {
        PlayTileEffect(mTileObj.Get(), LootFeatureHooks::TileEffect::PosterShowReveal);
    }
}

// The effect is spawned under the card's parent, beside the card, so ResetContainer does not take
// it away. The sound is asked for with or without a prefab.
void GachaTrayBigContainerScript::PlayNotNewVFX() {
    if (NotNewVFXPrefab) {
        Engine::Instantiate(NotNewVFXPrefab.Get(), transform()->parent());
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(GachaNotNewSound);
}

// --- the small containers ---------------------------------------------------------------------------------

void GachaContainerTileScript::Populate(std::shared_ptr<RewardEntry> entry, PosterTileMode posterTileMode, bool) {
    Entry = std::move(entry);
    ResetContainer();
    PopulateGachaRevealTile(Entry, false, posterTileMode);
    if (mTileObj && TileSpawnPoint) {
        OrvCore::OrvUtils::SetLayerRecursive(mTileObj.Get(), TileSpawnPoint->gameObject()->layer);
    }
    if (GachaRarityHolder && (SharedSpritesHolder::HasInstance() || Engine::FindObjectOfType<SharedSpritesHolder>())) {
        GachaRarityHolder->SetSprite(SharedSpritesHolder::Instance()->GetTierContainerIconSprite());
    }
    Play(ResetTween);
}

void GachaContainerTileScript::ResetContainer() {
    UIUtils::DestroyChildren(TileSpawnPoint);
    // Only forgotten here: the tile sits under TileSpawnPoint, so DestroyChildren has already
    // dealt with it.
    mTileObj.Reset();
    UIUtils::SetShown(IconHolderObject, true);
}

// Adds a tile without removing the old one, so ResetContainer has to run first, as it does in
// Populate.
void GachaContainerTileScript::PopulateGachaRevealTile(const std::shared_ptr<RewardEntry>& entry, bool,
                                                       PosterTileMode) {
    if (!entry || !TileSpawnPoint) {
        return;
    }
    mTileObj.Reset(MakeItemTile(TileSpawnPoint.Get(), entry));
}

// Only PostMatch takes LootRevealSound; Gacha and NewGachaTray share the other clip.
void GachaContainerTileScript::PlayRevealSound() const {
    OrvCore::OrvSoundPlayer::PlayOneShot(TileMode == GachaContainerTileMode::PostMatch ? LootRevealSound
                                                                                       : LootRevealSoundGacha);
}

// Blinks the container: frame and tile are gone for 0.1 seconds, then return for the content
// tween. It plays the reveal sound itself, as PrepareToRevealContent does on the grid, so running
// both for one reveal sounds twice.
Engine::Routine GachaContainerTileScript::RevealContentPrepSequence() {
    UIUtils::SetShown(IconHolderObject, false);
    if (TileSpawnPoint) {
        TileSpawnPoint->gameObject()->SetActive(false);
    }
    PlayRevealSound();
    co_await Engine::WaitForSeconds{0.1f};
    UIUtils::SetShown(IconHolderObject, true);
    if (TileSpawnPoint) {
        TileSpawnPoint->gameObject()->SetActive(true);
    }
    Play(HideContentTween);
}

void GachaContainerTileScript::PrepareToRevealContent(bool onGrid) {
    Play(HideContentTween);
    if (onGrid) {
        PlayRevealSound();
    }
    if (mTileObj) {
        if (auto* currency = mTileObj->GetComponent<CurrencyTileScript>()) {
            currency->ShowCurrencyText(true);
        }
    }
}

// Call it after Populate, since it acts on the present tile; a later Populate builds a new tile
// that has to be given the callback again.
void GachaContainerTileScript::SetPosterTileOnClickCallback(std::function<void(PosterTileScript*)> callback) {
    LootFeatureHooks::EnsureInstalled();
    if (mTileObj && LootFeatureHooks::setPosterTileClick) {
        LootFeatureHooks::setPosterTileClick(mTileObj.Get(), std::move(callback));
    }
}

void GachaContainerTileScript::OnClickPoster(PosterTileScript* p) {
    if (!p || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    LootFeatureHooks::EnsureInstalled();
    info->Add("poster", LootFeatureHooks::posterOfTile ? LootFeatureHooks::posterOfTile(p) : nullptr);
    info->Add("showCurrent", true);
    const GachaDetailController* details = GachaDetailController::GetOpenScreen();
    // The loot id is added only while a detail screen is open with an event selected; otherwise
    // the poster screen opens without that key.
    if (const GachaEventStatus* shown = details ? details->GetSelectedGacha() : nullptr; shown && shown->Event) {
        info->Add("loot_id", shown->Event->ID());
    }
    UIManager::Instance()->QueuePush("frontEnd_poster_detail", info);
}

void GachaContainerTileScript::ShowSkinConvertedToCurrency() {
    PlayTileEffect(mTileObj.Get(), LootFeatureHooks::TileEffect::SkinConvertedToCurrency);
}

// --- the box ----------------------------------------------------------------------------------------------

void GachaBoxScript::SpawnBoxOpenVFX() {
    if (GachaBoxOpenVFXPrefab && GachaOpenVFXSpawnPoint) {
        Engine::GameObject* vfx = Engine::Instantiate(GachaBoxOpenVFXPrefab.Get(), GachaOpenVFXSpawnPoint->transform());
        OrvCore::OrvUtils::SetLayerRecursive(vfx, GachaOpenVFXSpawnPoint->layer);
    }
}

void GachaBoxEventTrigger::OnPointerDown(Engine::PointerEventData&) {
    Engine::Debug::Log("mouse down");
}

void GachaBoxEventTrigger::OnPointerUp(Engine::PointerEventData&) {
    Engine::Debug::Log("mouse up");
}

// The handler holds no link to the reveal and looks it up at each click, so a click with no reveal
// in the scene is only logged.
void GachaBoxEventTrigger::OnPointerClick(Engine::PointerEventData&) {
    Engine::Debug::Log("Box tapped");
    if (GachaSequenceController* reveal = GachaSequenceController::Scene()) {
        reveal->OnTapBox();
    }
}

// IsGachaSpinning is a plain flag, set on entry and cleared on exit, so this behaviour belongs on
// the spinning state alone.
void GachaBoxSmb::OnStateEnter(Engine::Animator&, int) {
    if (GachaSequenceController* reveal = GachaSequenceController::Scene()) {
        reveal->IsGachaSpinning = true;
    }
}

void GachaBoxSmb::OnStateExit(Engine::Animator&, int) {
    if (GachaSequenceController* reveal = GachaSequenceController::Scene()) {
        reveal->IsGachaSpinning = false;
    }
}
