// The item manager of the front end and the poster and currency tiles it makes; the skin tile is
// the skin screens' reward tile.
#include "roster/tiles/ItemManager.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/posters/PosterTiles.h"
#include "roster/skins/SkinTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PosterTileScript>("OnClickPoster", &PosterTileScript::OnClickPoster);
    Engine::Methods::Register<CurrencyTileScript>("OnClick", &CurrencyTileScript::OnClick);
    return true;
}();

// The reveal's entrance: the content fades in from nothing while it grows to its size.
UITweenController* RevealIn(Engine::GameObject* content, Engine::Transform* holderParent) {
    content->GetOrAddComponent<Engine::CanvasGroup>();
    Engine::GameObject* holder = Engine::GameObject::Create("RevealTween", holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* target = dynamic_cast<Engine::RectTransform*>(content->transform());
    auto* fade = holder->AddComponent<TweenAlpha>();
    fade->target.Reset(target);
    fade->duration = 0.3f;
    fade->from = 0.0f;
    fade->to = 1.0f;
    auto* grow = holder->AddComponent<TweenScale>();
    grow->target.Reset(target);
    grow->duration = 0.3f;
    grow->from = Engine::Vector3(0.6f, 0.6f, 1);
    grow->to = Engine::Vector3(1, 1, 1);
    holder->SetActive(true);
    return group;
}

// The poster's art with its rarity stars along the top; a tap anywhere on it. A loot reveal hides
// the art and stars first and brings them in when it shows the poster.
Engine::GameObject* BuildPosterTile() {
    Engine::GameObject* root = Box("PosterTile", nullptr, {0, 0}, {160, 210});
    Engine::Image* backing = Paint(root, Engine::Color(0.14f, 0.14f, 0.2f));
    auto* tile = root->AddComponent<PosterTileScript>();
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {160, 210});
    Engine::Image* art = ArtImage("PosterIcon", content->transform(), {0, -10}, {150, 180});
    tile->PosterIcon.Reset(art);
    Engine::GameObject* stars = Box("Rarity", content->transform(), {0, 90}, {150, 24});
    tile->RarityParent.Reset(stars);
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* star = Box("Star", stars->transform(), {-56.0f + 28.0f * float(i), 0}, {24, 24});
        Paint(star, Engine::Color(1, 0.85f, 0.2f))->raycastTarget = false;
        star->SetActive(false);
        tile->RarityStars.emplace_back(star);
    }
    tile->PrepRevealTween.Reset(Fade(content, root->transform(), "PrepRevealTween", false, 0.05f, false));
    tile->RevealTween.Reset(RevealIn(content, root->transform()));
    auto* button = root->AddComponent<Engine::Button>();
    button->SetTargetGraphic(backing);
    button->onClick.AddPersistentListener(tile, "OnClickPoster");
    return root;
}

// The currency's icon over its "x" amount, with the alternate amount label hidden until asked.
Engine::GameObject* BuildCurrencyTile() {
    Engine::GameObject* root = Box("CurrencyTile", nullptr, {0, 0}, {160, 160});
    Engine::Image* backing = Paint(root, Engine::Color(0.14f, 0.14f, 0.2f));
    auto* tile = root->AddComponent<CurrencyTileScript>();
    Engine::Image* icon = ArtImage("Icon", root->transform(), {0, 15}, {110, 110});
    tile->Icon.Reset(icon);
    Engine::GameObject* amount = Box("AmountObject", root->transform(), {0, -55}, {150, 44});
    tile->AmountObject.Reset(amount);
    tile->Amount.Reset(Label(amount, "", 34));
    Engine::TextLabel* alt = BlankText("AmountAlt", root->transform(), {0, -55}, {150, 44}, 34);
    tile->AmountAltDisplay.Reset(alt);
    tile->mCanvas.Reset(root->AddComponent<Engine::CanvasGroup>());
    auto* button = root->AddComponent<Engine::Button>();
    button->SetTargetGraphic(backing);
    button->onClick.AddPersistentListener(tile, "OnClick");
    tile->mButton.Reset(button);
    return root;
}

Engine::GameObject* LoadRegistered(const char* path, Engine::GameObject* (*build)()) {
    if (build && !Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
    return Engine::Resources::HasTemplate(path) ? Engine::Resources::Load(path) : nullptr;
}

} // namespace

ItemManager* ItemManager::Place() {
    auto* manager = Engine::GameObject::Create("ItemManager")->AddComponent<ItemManager>();
    manager->PosterTilePrefab.Reset(LoadRegistered(kPosterTilePath, BuildPosterTile));
    manager->CurrencyTilePrefab.Reset(LoadRegistered(kCurrencyTilePath, BuildCurrencyTile));
    manager->SkinTilePrefab.Reset(LoadRegistered(SkinTileScript::kTemplatePath, nullptr));
    return manager;
}
