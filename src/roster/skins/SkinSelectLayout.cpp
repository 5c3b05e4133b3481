// The template of the skin select screen: the owned count and the worn look's name at the top, the
// racer's stand left visible in the middle, the boost list above the row of look tiles, and the
// boost, view and back buttons. A look tile is the look's name on its own button, its icon, the
// lock and new badges and, by state, one of its three action buttons.
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;
using Screen = RosterSkinSelectController;
using Tile = RosterSkinSelectTileScript;

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickBack", &Screen::OnClickBack);
    Register<Screen>("OnClickViewMode", &Screen::OnClickViewMode);
    Register<Screen>("OnClickInfo", &Screen::OnClickInfo);
    Register<Screen>("OnClickBoosts", &Screen::OnClickBoosts);
    Register<Screen>("OnClickNoBoosts", &Screen::OnClickNoBoosts);
    Register<Tile>("OnClick", &Tile::OnClick);
    Register<Tile>("OnClickUnavailable", &Tile::OnClickUnavailable);
    Register<Tile>("OnClickLoot", &Tile::OnClickLoot);
    Register<Tile>("OnClickUnlock", &Tile::OnClickUnlock);
    // The skin modal runs the tile's confirmed steps by name.
    Register<Tile>("OnClickUnlockConfirmed", &Tile::OnClickUnlockConfirmed);
    Register<Tile>("OnClickLootConfirmed", &Tile::OnClickLootConfirmed);
    return true;
}();

const Engine::Color kPanel(0.1f, 0.12f, 0.2f, 0.85f);

Engine::TextLabel* LabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                           Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent, at, size), "", fontSize);
}

// By method name, so that the copy made from the template answers, not the template.
Engine::Button* ButtonAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                         const std::string& text, Engine::Object* target, const char* method,
                         Engine::TextLabel** label = nullptr) {
    Engine::Button* button = MakeButton(name, parent, at, size, text, label);
    button->onClick.AddPersistentListener(target, method);
    return button;
}

Tile* BuildTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("SkinTile", parent, {0, 0}, {300, 400});
    auto* tile = root->AddComponent<Tile>();
    Engine::GameObject* scale = Box("ScaleRoot", root->transform(), {0, 0}, {300, 400});
    tile->skinItemScaleRoot.Reset(scale);
    Engine::Transform* s = scale->transform();
    Engine::GameObject* glow = Box("SelectedGlow", s, {0, 0}, {300, 400});
    Paint(glow, Engine::Color(1, 0.85f, 0.3f, 0.6f))->raycastTarget = false;
    glow->SetActive(false);
    tile->selectedGlow.Reset(glow);
    tile->shimmerTween.Reset(Fade(glow, root->transform(), "Shimmer", true, 0.333f, false));
    Engine::TextLabel* name = nullptr;
    // The look's own tap covers the tile above its unlock button, which stands apart under it.
    ButtonAt("LookButton", s, {0, 50}, {280, 280}, "", tile, "OnClick", &name);
    if (name) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(name->transform())) {
            rect->SetAnchoredPosition({0, 100});
            rect->SetSizeDelta({260, 60});
        }
    }
    tile->skinName.Reset(name);
    Engine::GameObject* image = Box("SkinImage", s, {0, 20}, {200, 200});
    tile->skinImage.Reset(Paint(image, Engine::Color::white()));
    tile->skinImage->raycastTarget = false;
    Engine::GameObject* lock = Box("LockIcon", s, {110, 160}, {50, 50});
    Paint(lock, Engine::Color(0.6f, 0.6f, 0.65f))->raycastTarget = false;
    Label(Fill("Text", lock->transform()), "L", 28)->raycastTarget = false;
    tile->lockIcon.Reset(lock);
    Engine::GameObject* badge = Box("StackIcon", s, {-110, 160}, {70, 50});
    Paint(badge, Engine::Color(0.9f, 0.25f, 0.25f))->raycastTarget = false;
    Label(Fill("Text", badge->transform()), "New", 24)->raycastTarget = false;
    badge->SetActive(false);
    tile->stackIcon.Reset(badge);
    tile->stackLabel.Reset(LabelAt("StackLabel", badge->transform(), {0, -40}, {70, 30}, 20));

    Engine::TextLabel* unlockLabel = nullptr;
    Engine::Button* unlock =
        ButtonAt("UnlockButton", s, {0, -140}, {260, 90}, "Unlock", tile, "OnClickUnlock", &unlockLabel);
    tile->unlockButton.Reset(unlock->gameObject());
    if (unlockLabel) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(unlockLabel->transform())) {
            rect->SetAnchoredPosition({0, 18});
            rect->SetSizeDelta({240, 44});
        }
    }
    Engine::GameObject* icon = Box("CurrencyIcon", unlock->transform(), {-90, -22}, {36, 36});
    tile->unlockCurrencyIcon.Reset(Paint(icon, Engine::Color::white()));
    tile->unlockCurrencyIcon->raycastTarget = false;
    // Drawn once the price's currency icon has come.
    tile->unlockCurrencyIcon->SetEnabled(false);
    tile->unlockCost.Reset(LabelAt("Cost", unlock->transform(), {20, -22}, {180, 40}, 26));
    tile->unlockCost->raycastTarget = false;
    unlock->gameObject()->SetActive(false);
    Engine::Button* loot = ButtonAt("LootButton", s, {0, -140}, {260, 90}, "Find in loot", tile, "OnClickLoot");
    loot->gameObject()->SetActive(false);
    tile->lootButton.Reset(loot->gameObject());
    Engine::Button* unavailable =
        ButtonAt("UnavailableButton", s, {0, -140}, {260, 90}, "Unavailable", tile, "OnClickUnavailable");
    unavailable->gameObject()->SetActive(false);
    tile->unavailableButton.Reset(unavailable->gameObject());
    return tile;
}

RosterSkinSelectBoostTileScript* BuildBoostRow(Engine::Transform* parent) {
    Engine::GameObject* root = Box("SkinBoostRow", parent, {0, 0}, {880, 80});
    // Placed from the top of the list.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(root->transform())) {
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
    }
    auto* row = root->AddComponent<RosterSkinSelectBoostTileScript>();
    row->boostStatus.Reset(LabelAt("Status", root->transform(), {-340, 0}, {180, 60}, 26));
    row->boostStatusCount.Reset(LabelAt("Count", root->transform(), {-220, 0}, {60, 60}, 30));
    row->boostDescription.Reset(LabelAt("Description", root->transform(), {150, 0}, {560, 60}, 28));
    Engine::GameObject* line = Box("DivLine", root->transform(), {0, -38}, {860, 3});
    Paint(line, Engine::Color(1, 1, 1, 0.3f))->raycastTarget = false;
    row->divLine.Reset(line);
    return row;
}

Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("SkinSelect", 12);
    auto* screen = root->AddComponent<Screen>();
    Engine::Transform* top = root->transform();
    // The hub stays drawn underneath: the screen hides it whole.
    Paint(Fill("Background", top), Engine::Color(0.08f, 0.08f, 0.12f));

    // The info view: the counts at the top, the boosts and tiles below; the stand shows between.
    Engine::GameObject* info = Fill("InfoRoot", top);
    Engine::Transform* i = info->transform();
    Engine::GameObject* header = Box("Header", i, {0, 500}, {1060, 120});
    Paint(header, kPanel);
    LabelAt("OwnedCaption", header->transform(), {-290, 20}, {220, 50}, 28)->SetText("Looks owned");
    screen->skinsOwned.Reset(LabelAt("SkinsOwned", header->transform(), {-290, -25}, {220, 50}, 40));
    screen->currentEquippedSkinName.Reset(LabelAt("CurrentSkin", header->transform(), {140, 0}, {520, 60}, 34));
    Engine::GameObject* infoButton = Box("InfoTarget", header->transform(), {470, 0}, {80, 80});
    screen->skinInfoTarget.Reset(infoButton);
    // The header is at the screen's top: the info tip opens below its button.
    screen->skinInfoConfig.tailDirection = UIToolTipController::TailDirection::Up;
    ButtonAt("InfoButton", infoButton->transform(), {0, 0}, {80, 80}, "i", screen, "OnClickInfo");
    ButtonAt("BackButton", header->transform(), {-470, 0}, {100, 80}, "<", screen, "OnClickBack");

    // The list hangs from a fixed top; its height follows its rows.
    Engine::GameObject* view = Box("SkinBoostScrollView", i, {0, 380}, {920, 300});
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(view->transform())) {
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, 380});
    }
    Paint(view, kPanel);
    screen->skinBoostScrollView.Reset(view);
    Engine::GameObject* content = Box("SkinBoostContainer", view->transform(), {0, 0}, {900, 0});
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(content->transform())) {
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -20});
    }
    screen->skinBoostContainer.Reset(content);
    screen->skinBoostTemplate.Reset(BuildBoostRow(content->transform()));
    Engine::GameObject* boostRoot = Box("SkinBoostButtonRoot", i, {-300, -200}, {320, 80});
    Engine::GameObject* noBoosts = Fill("NoBoosts", boostRoot->transform());
    Paint(noBoosts, Engine::Color(0, 0, 0, 0.01f));
    noBoosts->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickNoBoosts");
    Engine::TextLabel* boostLabel = nullptr;
    screen->skinBoostButton.Reset(
        ButtonAt("SkinBoostButton", boostRoot->transform(), {0, 0}, {320, 80}, "", screen, "OnClickBoosts", &boostLabel));
    screen->skinBoostButtonLabel.Reset(boostLabel);
    screen->noBoostsConfig.tailDirection = UIToolTipController::TailDirection::Down;
    ButtonAt("ViewModeButton", i, {300, -200}, {320, 80}, "View", screen, "OnClickViewMode");

    // The tiles, drawn smaller so that their row ends above the chat strip, under the buttons.
    Engine::GameObject* tiles = Box("SkinTileContainer", i, {0, -450}, {1060, 420});
    tiles->transform()->SetLocalScale({0.78f, 0.78f, 1.0f});
    Paint(tiles, kPanel)->raycastTarget = false;
    screen->skinTileContainer.Reset(tiles);
    screen->skinTileTemplate.Reset(BuildTile(tiles->transform()));

    screen->HideInfoTween.Reset(Fade(info, top, "HideInfo", false, 0.2f, true));
    screen->ShowInfoTween.Reset(Fade(info, top, "ShowInfo", true, 0.2f, false));
    screen->ShowInfoTween->ResetOnPlay = true;
    screen->HideInfoTween->ResetOnPlay = true;
    // The view mode: the stand alone, with the button back to the info view.
    Engine::GameObject* viewMode = Box("ViewModeRoot", top, {0, -560}, {400, 100});
    viewMode->SetActive(false);
    ButtonAt("InfoViewButton", viewMode->transform(), {0, 0}, {320, 80}, "Details", screen, "OnClickViewMode");
    screen->ShowViewModeTween.Reset(Fade(viewMode, top, "ShowViewMode", true, 0.2f, false));
    screen->HideViewModeTween.Reset(Fade(viewMode, top, "HideViewMode", false, 0.2f, true));
    screen->ShowViewModeTween->ResetOnPlay = true;
    screen->HideViewModeTween->ResetOnPlay = true;
    return root;
}

} // namespace

void RosterSkinSelectController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
