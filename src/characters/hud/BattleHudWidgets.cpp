/*
 * Health bars are copies of a template built in code and found through UIPrefabs; SetHealth turns
 * the values into a fraction and a text, and Update retries a fill that could not be applied.
 * Damage numbers take the tweens of their side in turn, and their claims sit in a list shared by
 * all indicators until the tween ends or the indicator is destroyed. The fly-out and the boost
 * tiles fill whichever of their images and labels are set. Tile icons load through LoadIconOrHide,
 * whose answer may come after the image is gone.
 */
#include "characters/hud/BattleHudWidgets.h"

#include <cstdlib>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Math.h"
#include "gear/parts/BuffData.h"
#include "ui/UIAssets.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

void LoadIconOrHide(const std::string& path, Engine::Image* image) {
    if (!image) {
        return;
    }
    // The callback holds a Ref rather than the raw pointer, since the image can be destroyed
    // before the load answers.
    Engine::Ref<Engine::Image> target(image);
    UIAssets::Current().LoadLooseTextureToImage(
        path, image,
        [target](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
            // A failed load deactivates the image's whole object, and success does not activate it
            // again; callers that reuse an image must do that before loading.
            if (!texture && target) {
                target->gameObject()->SetActive(false);
            }
        },
        {});
}

// ---- health bar ---------------------------------------------------------------------------------

namespace {
Engine::GameObject* BuildHealthBar() {
    Engine::GameObject* track = ScreenLayout::Box("HealthBar", nullptr, {0, 0}, {200, 24});
    ScreenLayout::Paint(track, {0.25f, 0.05f, 0.05f, 1})->raycastTarget = false;
    auto* bar = track->AddComponent<HealthBarScript>();
    bar->HealthIconRoot.Reset(track);
    Engine::GameObject* fill = ScreenLayout::Fill("Fill", track->transform());
    auto* fillRect = fill->GetComponent<Engine::RectTransform>();
    // The fill grows from the track's left edge; its width is set from the health.
    fillRect->SetAnchorMin({0, 0});
    // Both anchors sit at x = 0, so the fill's width is its own size and does not stretch with the
    // track; vertically it spans the full height.
    fillRect->SetAnchorMax({0, 1});
    fillRect->SetPivot({0, 0.5f});
    fillRect->SetAnchoredPosition({0, 0});
    fillRect->SetSizeDelta({200, 0});
    bar->FillBar.Reset(ScreenLayout::Paint(fill, {0.2f, 0.8f, 0.3f, 1}));
    bar->FillBar->raycastTarget = false;
    bar->healthBarTrackRect.Reset(track->GetComponent<Engine::RectTransform>());
    bar->healthBarFillRect.Reset(fillRect);
    bar->Val_FillText.Reset(ScreenLayout::KeyLabel(ScreenLayout::Fill("Value", track->transform()), "", 18));
    return track;
}
} // namespace

void HealthBarScript::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildHealthBar);
    }
    // try_emplace leaves an entry that already exists for the name untouched.
    UIPrefabs::Paths.try_emplace(prefabName, kTemplatePath);
}

HealthBarScript* HealthBarScript::CreateHealthBar(Engine::Transform* parent) {
    // The template is registered on first need, and only when the name is known neither as a
    // loaded prefab nor as a path.
    if (!UIPrefabs::Prefabs.contains(prefabName) && !UIPrefabs::Paths.contains(prefabName)) {
        RegisterTemplate();
    }
    Engine::GameObject* prefab = UIPrefabs::GetPrefab(prefabName);
    if (!prefab) {
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(prefab, parent);
    if (!copy) {
        return nullptr;
    }
    // The bar takes the size of the place it is made in.
    if (auto* rect = copy->GetComponent<Engine::RectTransform>(); rect && parent) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    copy->SetActive(true);
    return copy->GetComponent<HealthBarScript>();
}

bool HealthBarScript::ApplyFill(float fill) {
    if (!healthBarTrackRect || !healthBarFillRect) {
        return true;
    }
    const float trackWidth = healthBarTrackRect->rect().width;
    if (trackWidth < 0) {
        return false;
    }
    healthBarFillRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, fill * trackWidth);
    return true;
}

void HealthBarScript::SetHealth(float currHP, float fullHP, const std::optional<std::string>& overrideText,
                                bool showFraction) {
    // A fighter without a full value shows an empty bar rather than a meaningless ratio.
    const float fill = fullHP > 0 ? Engine::Mathf::Clamp01(currHP / fullHP) : 0.0f;
    // The fraction is stored along with the flag so that Update can repeat the same fill without
    // knowing the health values.
    barNeedsRefresh = !ApplyFill(fill);
    refreshFillPct = fill;
    // The text uses the unclamped values: 250 of 200 fills the bar completely but reads "250/200"
    // with showFraction. An override that is present but empty still replaces the number.
    if (Val_FillText) {
        if (overrideText) {
            Val_FillText->SetText(*overrideText);
        } else if (showFraction) {
            Val_FillText->SetText(std::to_string(Engine::Mathf::RoundToInt(currHP)) + "/" +
                                  std::to_string(Engine::Mathf::RoundToInt(fullHP)));
        } else {
            Val_FillText->SetText(std::to_string(Engine::Mathf::RoundToInt(currHP)));
        }
    }
}

void HealthBarScript::Update() {
    if (barNeedsRefresh) {
        barNeedsRefresh = !ApplyFill(refreshFillPct);
    }
}

// ---- damage number ------------------------------------------------------------------------------

void DamageIndicator::Setup(int playerIndex, int damage) {
    if (damageLabel) {
        // Widening before abs matters for the smallest int, whose absolute value does not fit in
        // an int.
        damageLabel->SetText(std::to_string(std::abs(static_cast<long long>(damage))));
        damageLabel->SetColor(damage < 0 ? Engine::Color{0, 1, 0, 1} : Engine::Color{1, 0, 0, 1});
    }
    // Any other index gets the label only: no tween plays, no slot is claimed and the indicator
    // does not destroy itself here.
    if (playerIndex != 0 && playerIndex != 1) {
        return;
    }
    const auto& tweens = playerIndex == 0 ? tweenControllers_P1 : tweenControllers_P2;
    if (tweens.empty()) {
        return;
    }
    std::vector<int>& playing = playingList[std::size_t(playerIndex)];
    // Finished entries still count towards the size, so tweens are taken in turn while anything is
    // in play. With 3 tweens and 4 entries the next slot is 4 % 3 = 1.
    const int slot = int(playing.size() % tweens.size());
    UITweenController* tween = tweens[std::size_t(slot)].Get();
    if (!tween) {
        return;
    }
    playing.push_back(slot);
    // idx is the position in playingList, not the tween slot: the fifth entry has idx 4 even when
    // it plays slot 1. ReleaseSlot relies on this.
    const CallbackParam param{int(playing.size()) - 1, playerIndex};
    claimed = param;
    // The indicator may be destroyed while the tween runs, so the callback checks this Ref before
    // using it.
    Engine::Ref<DamageIndicator> self(this);
    tween->PlayWithCallbackAndParam(
        [self](const std::any& value) {
            if (self) {
                if (const auto* p = std::any_cast<CallbackParam>(&value)) {
                    self->OnTweenFinished(*p);
                }
            }
        },
        param, true);
}

void DamageIndicator::OnTweenFinished(const CallbackParam& param) {
    // Releasing here resets claimed.idx to -1, so the second ReleaseSlot, made from OnDestroy,
    // returns early and cannot free an entry that another indicator has taken since.
    claimed = param;
    ReleaseSlot();
    Engine::Object::Destroy(gameObject());
}

// An indicator that goes before its rise ends (its panel or the HUD torn down) must give its
// slot back, or the class-wide list keeps the claim and grows from match to match.
void DamageIndicator::OnDestroy() {
    ReleaseSlot();
}

void DamageIndicator::ReleaseSlot() {
    if (claimed.idx < 0 || claimed.playerIndex < 0 || claimed.playerIndex > 1) {
        return;
    }
    std::vector<int>& playing = playingList[std::size_t(claimed.playerIndex)];
    if (claimed.idx < int(playing.size())) {
        // The entry is marked rather than erased, because erasing would shift the positions other
        // indicators hold as their idx.
        playing[std::size_t(claimed.idx)] = -1;
    }
    claimed.idx = -1;
    bool anyPlaying = false;
    for (int entry : playing) {
        anyPlaying = anyPlaying || entry >= 0;
    }
    // Once every entry is -1 no indicator holds a position any more, so the list can be emptied,
    // and the next number starts again at slot 0.
    if (!anyPlaying) {
        playing.clear();
    }
}

// ---- action fly-out -----------------------------------------------------------------------------

void CharacterActionFlyout::Populate(const CharacterItem& character, const std::any& teamData) {
    (void)teamData;
    // Without group data the portrait and name keep what they showed before; the colours below are
    // still set.
    const SSGroupData* group = SSGroupDataManager::Instance().GetData(character.SSGroupID, true);
    if (img_Portrait && group) {
        // The fly-out is on screen only briefly: its portrait appears at once.
        UIAssets::Current().LoadLooseTextureToImageWithoutFade(
            character.Form ? character.PortraitTexture() : group->PortraitTexture(), img_Portrait.Get());
    }
    if (val_PlayerName && group) {
        val_PlayerName->SetText(OrvCore::OrvLocalization::Get(group->Name()));
    }
    const CharacterCategoryData* category = character.GetClassData();
    const Engine::Color color = category ? category->GetColor(0) : Engine::Color{1, 1, 1, 1};
    // The black end of the blend takes the colour's own alpha, so only the channels darken: 1.0
    // becomes 0.8 and the opacity stays.
    const Engine::Color darker = Engine::Color::Lerp(color, Engine::Color{0, 0, 0, color.a}, 0.2f);
    for (const auto& image : colorObjects_2) {
        if (image) {
            image->SetColor(color);
        }
    }
    for (const auto& image : colorObjects_1) {
        if (image) {
            image->SetColor(darker);
        }
    }
}

void CharacterActionFlyout::Show(bool show, std::function<void()> callback) {
    // Set before the tween starts, so it tells the state last asked for, not whether the movement
    // has finished.
    isShowing = show;
    UITweenController* tween = show ? ShowTween.Get() : HideTween.Get();
    if (tween) {
        // An empty std::function would throw if called, so the tween gets a function that does
        // nothing instead.
        tween->PlayWithCallback(
            callback ? std::move(callback) : [] {}, true);
    } else if (callback) {
        callback();
    }
}

// ---- tiles --------------------------------------------------------------------------------------

void BattleHudCharacterInfoBoostTileScript::Populate(const BuffData& buff, bool isPlayer) {
    if (icon) {
        // An earlier failed load may have left the object inactive, so it is switched on before
        // the new load.
        icon->gameObject()->SetActive(true);
        LoadIconOrHide(buff.IconName, icon.Get());
    }
    if (description) {
        description->SetText(isPlayer ? buff.Desc : buff.DescAI);
    }
}

void BattleSuperstarInfoBoostTileController::Populate(const std::string& iconName, const std::string& text,
                                                      int rarity) {
    if (BoostIcon) {
        BoostIcon->gameObject()->SetActive(!iconName.empty());
        if (!iconName.empty()) {
            LoadIconOrHide(iconName, BoostIcon.Get());
        }
    }
    if (BoostText) {
        BoostText->SetText(text);
    }
    // With a rarity of 0 or less the stars are left as they are, since the grid holding them is
    // hidden below.
    if (rarity > 0) {
        const SharedSpritesHolder* sprites =
            SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
        for (int i = 0; i < int(RarityStars.size()); ++i) {
            Engine::Image* star = RarityStars[std::size_t(i)].Get();
            if (!star) {
                continue;
            }
            // Rarity 3 shows the stars at 0, 1 and 2 and hides the rest; a rarity above the number
            // of stars shows them all. Without the shared sprites a shown star keeps its present
            // sprite.
            star->gameObject()->SetActive(i < rarity);
            if (i < rarity && sprites) {
                star->SetSprite(sprites->GetRarityStarSprite(0));
            }
        }
    }
    if (StarsGridObject) {
        StarsGridObject->SetActive(rarity > 0);
    }
}
