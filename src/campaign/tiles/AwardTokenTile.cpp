/*
 * Fills a reward tile with icon, amount and collected mark. Populate picks one of two icon paths:
 * a currency item loads its own texture, while anything else goes through the shared sprite
 * loader, whose callback then resizes the icon. Populate ends by putting the tile in its
 * uncollected state. After that SetCollected sets the state at once, and Collect plays the
 * animation towards it.
 */
#include "campaign/tiles/AwardTokenTile.h"

#include <memory>
#include <string>

#include "characters/tables/PosterDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Journey.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "ui/widgets/SharedSpritesHolder.h"

void AwardTokenTile::Populate(const std::shared_ptr<RewardEntry>& reward) {
    if (!reward) {
        return;
    }
    amount = reward->Amount;
    const InventoryItem* item = reward->ItemRewarded.get();
    if (AwardIcon) {
        // Read before the load starts, because the callback resizes this same rect; the size
        // travels to it as the loader's last argument.
        const Engine::Vector2 box = AwardIcon->rectTransform()->rect().size();
        if (item && item->ItemType == InventoryItemType::Currency && item->Currency) {
            item->Currency->LoadTextureToImage(AwardIcon.Get(), 0.15f, {});
            if (TPValueText) {
                TPValueText->gameObject()->SetActive(false);
            }
        } else {
            // The callback may run after Populate has returned, so it holds a Ref to the tile and
            // tests it before use.
            Engine::Ref<AwardTokenTile> self(this);
            SharedSpritesHolder::LoadMapRewardSpriteToImage(
                AwardIcon.Get(), reward->IconPath(),
                [self](const std::string& name, const std::shared_ptr<Engine::Texture>& texture,
                       const std::any& param) {
                    if (self) {
                        self->LoadMapRewardSpriteCallback(name, texture, param);
                    }
                },
                box);
            // A poster of no character keeps its value text as it is.
            const bool characterless = item && item->ItemType == InventoryItemType::Poster && item->Poster &&
                                       item->Poster->WrestlerID.empty();
            if (TPValueText && !characterless) {
                TPValueText->gameObject()->SetActive(false);
            }
        }
    }
    if (AmountText) {
        // An amount of 0 or less hides the label instead of showing "+ 0".
        if (reward->Amount < 1) {
            AmountText->gameObject()->SetActive(false);
        } else {
            AmountText->gameObject()->SetActive(true);
            AmountText->SetText("+ " + std::to_string(reward->Amount));
        }
    }
    SetCollected(false);
}

void AwardTokenTile::LoadMapRewardSpriteCallback(const std::string&, const std::shared_ptr<Engine::Texture>&,
                                                 const std::any& param) {
    if (!AwardIcon || !AwardIcon->sprite()) {
        return;
    }
    const auto* box = std::any_cast<Engine::Vector2>(&param);
    if (!box) {
        return;
    }
    const Engine::Vector2 sprite = AwardIcon->sprite()->rect.size();
    // A 200 by 50 sprite in a 100 by 100 box becomes 100 by 25, and a 50 by 200 one becomes 25 by
    // 100. Square sprites take the second branch, whose check on the height also prevents a
    // division by zero.
    if (sprite.x > sprite.y) {
        AwardIcon->rectTransform()->SetSizeDelta({box->x, sprite.y * box->x / sprite.x});
    } else if (sprite.y > 0) {
        AwardIcon->rectTransform()->SetSizeDelta({sprite.x * box->y / sprite.y, box->y});
    }
}

void AwardTokenTile::SetCollected(bool isCollected) {
    bool playing = false;
    if (CollectTween) {
        playing = CollectTween->AnyTweenPlaying();
        // Marking as collected jumps the tween to its end, unless it is already running, in which
        // case it is left to finish.
        if (isCollected && !playing) {
            CollectTween->ForceEnd();
        } else if (!isCollected) {
            CollectTween->ResetToBeginning();
        }
    }
    // A running collect animation sets the mark itself.
    if (!playing && CollectedIcon) {
        CollectedIcon->gameObject()->SetActive(isCollected);
    }
    mIsCollected = isCollected;
}

void AwardTokenTile::Collect() {
    // Without a tween the call changes nothing, mIsCollected included.
    if (!CollectTween) {
        return;
    }
    // The animation brings the mark in.
    if (CollectedIcon) {
        CollectedIcon->gameObject()->SetActive(true);
    }
    CollectTween->Play();
    mIsCollected = true;
    Engine::Journey::Log("award token " + (leagueID.empty() ? std::string("-") : leagueID) + " +" +
                         std::to_string(amount) + " collected");
}

void AwardTokenTile::SetTint(Engine::Color color) {
    if (TileBackground) {
        TileBackground->SetColor(color);
    }
}
