/*
 * Builds in code the object trees of the skin presentation, modal, upsell, reward tile and list
 * cell. RegisterTemplates hands each builder over as a function pointer under its template path,
 * so registering builds nothing by itself. Each screen builder adds the controller to the root and
 * then resets the controller's refs to the parts it makes. Clicks are wired by target and method
 * name, which is why the methods are registered by name during static initialisation.
 */
#include "roster/skins/SkinScreensLayout.h"

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "navigation/HomeHooks.h"
#include "roster/skins/SkinModalController.h"
#include "roster/skins/SkinTileScript.h"
#include "roster/skins/SkinUnlockPresentationController.h"
#include "roster/skins/SkinUpsellController.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;
using Presentation = SkinUnlockPresentationController;

// The value is never read; the initialiser runs for its side effect. A string here must equal the
// one given to a button or to Methods::Call, since the compiler does not compare them.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Presentation>("OnClickContinue", &Presentation::OnClickContinue);
    Register<SkinTileScript>("OnClickTile", &SkinTileScript::OnClickTile);
    Register<SkinModalController>("OnClickUnlock", &SkinModalController::OnClickUnlock);
    Register<SkinModalController>("OnClickFindInLoot", &SkinModalController::OnClickFindInLoot);
    return true;
}();

// The new look in the middle, faded in per skin, a burst behind it and the continue button below.
Engine::GameObject* BuildPresentation() {
    Engine::GameObject* root = ScreenRoot("SkinUnlockPresentation", 60);
    Paint(Fill("Backdrop", root->transform()), Engine::Color(0, 0, 0, 0.85f));
    auto* screen = root->AddComponent<Presentation>();
    Engine::Transform* top = root->transform();

    Engine::GameObject* burst = Box("FireworkBurst", top, {0, 80}, {760, 760});
    // Decoration only: with raycastTarget off, the burst does not catch taps.
    Paint(burst, Engine::Color(1, 0.8f, 0.3f, 0.35f))->raycastTarget = false;
    burst->SetActive(false);
    screen->FireworkBurst.Reset(burst);
    Engine::GameObject* iconRoot = Box("SkinIconRoot", top, {0, 80}, {560, 560});
    Engine::Image* icon = Paint(Fill("SkinIcon", iconRoot->transform()), Engine::Color(1, 1, 1));
    icon->raycastTarget = false;
    // Hidden until the presented look's icon has loaded into it.
    icon->SetEnabled(false);
    screen->skinIcon.Reset(icon);
    // Both fades work on iconRoot and not on the image, so the image's enabled flag stays free to
    // hide it until its texture is there. The burst is a sibling of iconRoot and does not fade
    // with it.
    screen->startUnlockTween.Reset(Fade(iconRoot, top, "StartUnlockTween", true, 0.4f, false));
    screen->endUnlockTween.Reset(Fade(iconRoot, top, "EndUnlockTween", false, 0.25f, false));
    KeyButton("ContinueButton", top, {0, -620}, {520, 130}, "!!BUTTON_CONTINUE", screen, "OnClickContinue");
    return root;
}

// A framed popup: the frame comes with the push; its content is the part given back.
template <class Screen>
Engine::GameObject* PopupRoot(const std::string& name, Screen*& screen, Engine::GameObject*& content,
                              Engine::Vector2 contentSize) {
    Engine::GameObject* root = ScreenRoot(name, 50);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    content = Box("Content", root->transform(), {0, 0}, contentSize);
    // Any Screen used here needs frameRoot and contentRoot refs. The screen and content arguments
    // are outputs: callers pass null pointers and may use them only after the call.
    screen = root->AddComponent<Screen>();
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

// Builds the content alone; the modal's buttons belong to the frame and are filled in PostPush.
// Positions count from the centre of the 900 high content: the icon at 190, 380 high, spans 0 to
// 380, and the description at -210, 160 high, ends at -290. That leaves the lowest 160 units, down
// to -450, without content.
Engine::GameObject* BuildModal() {
    SkinModalController* screen = nullptr;
    Engine::GameObject* content = nullptr;
    Engine::GameObject* root = PopupRoot("SkinModal", screen, content, {820, 900});
    Engine::Transform* c = content->transform();
    Engine::Image* icon = Paint(Box("SkinIcon", c, {0, 190}, {380, 380}), Engine::Color(1, 1, 1));
    icon->raycastTarget = false;
    screen->SkinIcon.Reset(icon);
    screen->val_WrestlerName.Reset(Label(Box("WrestlerName", c, {0, -50}, {780, 60}), "", 40));
    screen->val_WrestlerTagline.Reset(Label(Box("WrestlerTagline", c, {0, -110}, {780, 50}), "", 30));
    screen->val_SkinDesc.Reset(Label(Box("SkinDesc", c, {0, -210}, {760, 160}), "", 28));
    return root;
}

// The icon and the two amounts stand side by side: the icon at -260, 180 wide, ends at -170, and
// the 400 wide labels at 80 begin at -120. Widening either by more than the 50 between them needs
// a new position too.
Engine::GameObject* BuildUpsell() {
    SkinUpsellController* screen = nullptr;
    Engine::GameObject* content = nullptr;
    Engine::GameObject* root = PopupRoot("SkinUpsell", screen, content, {820, 700});
    Engine::Transform* c = content->transform();
    Engine::Image* icon = Paint(Box("MaskIcon", c, {-260, 160}, {180, 180}), Engine::Color(1, 1, 1));
    icon->raycastTarget = false;
    screen->maskIcon.Reset(icon);
    screen->haveAmount.Reset(Label(Box("HaveAmount", c, {80, 200}, {400, 60}), "", 40));
    screen->costAmount.Reset(Label(Box("CostAmount", c, {80, 130}, {400, 60}), "", 40));
    screen->descriptionText.Reset(Label(Box("Description", c, {0, -60}, {760, 200}), "", 28));
    Engine::GameObject* where = Box("WhereToGet", c, {0, -260}, {760, 140});
    HomeHooks::RedirectList* list = HomeHooks::AddRedirectList(where);
    // The link tiles scroll in a list view.
    Engine::GameObject* links = Box("Links", where->transform(), {0, 0}, {740, 140});
    // Clamped stops the row of links at its ends, with no elastic overshoot.
    links->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* linkView = links->AddComponent<Engine::ListView>();
    auto* linkScroller = links->AddComponent<MultiViewScrollerController>();
    linkScroller->myScroller.Reset(linkView);
    // The scroller is built in either case but joined only to a list that exists; without one, the
    // screen's redirectList stays unset.
    if (list) {
        list->mMultiScroller.Reset(linkScroller);
        screen->redirectList.Reset(list);
    }
    return root;
}

// The reward tile: the look's icon, a banner with the converted amount, and the duplicate's flip.
Engine::GameObject* BuildRewardTile() {
    // Built without a parent, as this tile is a template root of its own and not part of a screen.
    Engine::GameObject* root = Box("SkinRewardTile", nullptr, {0, 0}, {220, 280});
    // The one part painted here whose raycastTarget is not switched off, so it can take the tap
    // for the button added to the same object below.
    Paint(root, Engine::Color(0.14f, 0.14f, 0.2f));
    auto* tile = root->AddComponent<SkinTileScript>();
    Engine::Transform* t = root->transform();
    Engine::Image* image = Paint(Box("SkinImage", t, {0, 20}, {200, 200}), Engine::Color(1, 1, 1));
    image->raycastTarget = false;
    tile->skinImage.Reset(image);
    // As large as the tile itself, so once shown it covers the whole look.
    Engine::GameObject* duplicate = Box("Duplicate", t, {0, 0}, {220, 280});
    Paint(duplicate, Engine::Color(0.3f, 0.25f, 0.1f))->raycastTarget = false;
    duplicate->SetActive(false);
    // The amount is a child of the duplicate panel and so appears and fades together with it; the
    // banner's label hangs from the banner for the same reason.
    tile->skinCurrencyAmount.Reset(
        Label(Box("CurrencyAmount", duplicate->transform(), {0, 0}, {200, 80}), "", 48));
    Engine::GameObject* banner = Box("CurrencyBanner", t, {0, -110}, {220, 60});
    Paint(banner, Engine::Color(0.85f, 0.65f, 0.15f))->raycastTarget = false;
    banner->SetActive(false);
    tile->CurrencyBanner.Reset(banner);
    tile->CurrencyBannerLabel.Reset(Label(Fill("Label", banner->transform()), "", 32));
    Engine::GameObject* burst = Box("FireworkBurst", t, {0, 0}, {320, 320});
    Paint(burst, Engine::Color(1, 0.85f, 0.3f, 0.4f))->raycastTarget = false;
    burst->SetActive(false);
    tile->FireworkBurst.Reset(burst);
    Engine::GameObject* flash = Box("Flash", t, {0, 0}, {220, 280});
    Paint(flash, Engine::Color(1, 1, 1, 0.8f))->raycastTarget = false;
    // The duplicate panel has only a fade in, while the banner and the flash each have a pair, in
    // and out.
    tile->currencyConversionTween.Reset(Fade(duplicate, t, "CurrencyConversionTween", true, 0.3f, false));
    tile->showDupTween.Reset(Fade(banner, t, "ShowDupTween", true, 0.25f, false));
    tile->hideDupTween.Reset(Fade(banner, t, "HideDupTween", false, 0.25f, true));
    tile->flashUpTween.Reset(Fade(flash, t, "FlashUpTween", true, 0.15f, false));
    tile->flashDownTween.Reset(Fade(flash, t, "FlashDownTween", false, 0.3f, false));
    // Unlike the duplicate, banner and burst, the flash stays active and is hidden by its alpha.
    // The group is fetched or added, so one already on the object is used again.
    flash->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    // The listener is stored as a target and a name, so OnClickTile must stay registered for
    // SkinTileScript.
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickTile");
    return root;
}

// The list cell of one look; the list's fill callback draws the look into it.
Engine::GameObject* BuildLookCell() {
    Engine::GameObject* root = Box("AllSkinTile", nullptr, {0, 0}, {240, 300});
    root->AddComponent<ScrollerTileCellView>();
    Box("SkinSelectTileRoot", root->transform(), {0, 0}, {240, 300});
    return root;
}

// Registers a builder under its path and, if a short name is given, maps that name to the path. A
// path that already has a template keeps it, so calling this again is harmless.
void Register(const char* path, const char* shortName, Engine::GameObject* (*build)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
    if (shortName) {
        // try_emplace does not overwrite: a short name that is already mapped keeps its earlier
        // path, even if the template above was newly registered.
        UIPrefabs::Paths.try_emplace(shortName, path);
    }
}

} // namespace

namespace SkinScreensLayout {

void RegisterTemplates() {
    Register(Presentation::kTemplatePath, Presentation::kShortName, BuildPresentation);
    Register(SkinModalController::kTemplatePath, SkinModalController::kShortName, BuildModal);
    Register(SkinUpsellController::kTemplatePath, SkinUpsellController::kShortName, BuildUpsell);
    // A null short name leaves the reward tile out of UIPrefabs::Paths; it is registered by path
    // alone.
    Register(SkinTileScript::kTemplatePath, nullptr, BuildRewardTile);
    Register("UI/FrontEnd/AllSkinTile", SkinsCell::kPrefabName, BuildLookCell);
}

} // namespace SkinScreensLayout
