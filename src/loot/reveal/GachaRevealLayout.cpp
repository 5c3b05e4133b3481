/*
 * Builds the whole reveal in code: the loot box templates, the camera and room, and the canvas
 * with its tray, big card, shard display, currency counter and skip button. BuildRevealScene is
 * the way in; it returns the controller already in the scene or makes one, and fills its refs with
 * the parts as they are made. The helpers above it make parts with their components and tweens
 * already linked. Parts that must wait are left inactive, disabled or transparent, and timing is
 * left to GachaSequenceController. Within a parent, later parts draw over earlier ones, so the
 * order of creation matters.
 */
#include "loot/reveal/GachaRevealLayout.h"

#include <string>
#include <utility>

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "loot/gacha/GachaSequenceController.h"
#include "loot/reveal/GachaResultController.h"
#include "loot/reveal/GachaRevealContainers.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/RarityStarTileScript.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

// Runs during static initialisation, before the scene is built, and ties the method to a name. The
// skip button below gives the same name as a string, so the two must be changed together; the
// compiler will not notice a mismatch.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<GachaSequenceController>("OnClickSkipTraySequence",
                                                       &GachaSequenceController::OnClickSkipTraySequence);
    return true;
}();

const Engine::Color kCard(0.18f, 0.2f, 0.3f);
const Engine::Color kGold(0.95f, 0.75f, 0.2f);
// Shared by the box's spawn point, its click target and the open effect's point, so that all three
// stay at the same spot in front of the camera.
constexpr float kBoxDistance = 10.0f;
constexpr int kStarCount = 6;

// A Box with a CanvasGroup. The big card's attach points need one, as SetAttachPoint and
// ResetContainer change alpha through it and skip that step when it is missing.
Engine::GameObject* Group(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                          Engine::Vector2 size) {
    Engine::GameObject* go = Box(name, parent, center, size);
    go->AddComponent<Engine::CanvasGroup>();
    return go;
}

// A tween group that swells the part a little and brings it back over the duration.
UITweenController* Bump(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                        float duration) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* tween = holder->AddComponent<TweenScale>();
    // The part has to be a UI part: the cast gives null for a transform that is not a
    // RectTransform, and the tween then has no target.
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
    tween->duration = duration;
    // Starts at 1.15 and settles to 1, so the swell is there from the first frame and only the
    // return is animated.
    tween->from = Engine::Vector3(1.15f, 1.15f, 1);
    tween->to = Engine::Vector3::one();
    // Switched on last, when the tween is on the holder with its target, duration and range set.
    holder->SetActive(true);
    return controller;
}

// An open effect: one burst of gold sparks, kept switched off as the template its copies come from.
Engine::GameObject* BuildOpenEffect(const std::string& name, Engine::Transform* parent, float size) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* sparks = go->AddComponent<Engine::ParticleEffect>();
    sparks->loop = false;
    sparks->maxParticles = 120;
    sparks->startSizeMultiplier = size;
    sparks->startSpeedMultiplier = 1.5f;
    sparks->startColor = kGold;
    sparks->shape.shapeType = Engine::ParticleEffect::ShapeModule::Shape::Sphere;
    sparks->shape.radius = 0.5f;
    go->SetActive(false);
    return go;
}

// A small tray container: the icon frame and the place of its reward's tile.
Engine::GameObject* BuildSmallContainer(Engine::Transform* parent) {
    Engine::GameObject* root = Box("GachaContainerSmall", parent, {0, 0}, {130, 130});
    auto* container = root->AddComponent<GachaContainerTileScript>();
    Engine::GameObject* frame = Box("IconHolder", root->transform(), {0, 0}, {130, 130});
    Paint(frame, kCard)->raycastTarget = false;
    container->GachaRarityHolder.Reset(frame->GetComponent<Engine::Image>());
    container->IconHolderObject.Reset(frame);
    Engine::GameObject* spawn = Box("TileSpawn", root->transform(), {0, 0}, {200, 200});
    // The 200 unit spawn area at scale 0.6 takes 120 units, which leaves a rim of 5 on each side
    // within the 130 frame.
    spawn->transform()->SetLocalScale({0.6f, 0.6f, 1});
    container->TileSpawnPoint.Reset(spawn->transform());
    // Back to the waiting look when filled, its content dipping as the reveal starts and coming
    // back as the big card shows the reward.
    container->ResetTween.Reset(Fade(spawn, root->transform(), "ResetTween", true, 0.01f, false));
    container->HideContentTween.Reset(Bump(spawn, root->transform(), "HideContentTween", 0.1f));
    container->RevealTween.Reset(Bump(frame, root->transform(), "RevealTween", 0.25f));
    // Both clips are set because PlayRevealSound chooses by TileMode; the default, Gacha, takes
    // the second.
    container->LootRevealSound = Engine::AudioClip::Named("SFX_Loot_Reveal");
    container->LootRevealSoundGacha = Engine::AudioClip::Named("SFX_Gacha_LootReveal");
    return root;
}

// The big card: its face, the three places of the reward's tile by kind, and the star row.
Engine::GameObject* BuildBigContainer(Engine::Transform* parent) {
    Engine::GameObject* root = Box("GachaContainerBig", parent, {0, 0}, {520, 620});
    auto* big = root->AddComponent<GachaTrayBigContainerScript>();
    Engine::GameObject* card = Box("Card", root->transform(), {0, 0}, {520, 620});
    // The face is its art, in the card's colour: the reveal clears the image's tint to white.
    Engine::Image* face = Paint(card, Engine::Color::white());
    auto faceArt = Engine::Sprite::Create("GachaCardFace", {520, 620});
    faceArt->color = kCard;
    // Marks the colour as given on the sprite itself, apart from the image's tint, so the card's
    // look does not hang on the tint that the reveal resets.
    faceArt->colorGiven = true;
    face->SetSprite(std::move(faceArt));
    face->raycastTarget = false;
    big->UIContainerObject.Reset(card);
    big->UIGachaCard.Reset(face);
    big->ItemAttachPoint.Reset(Group("ItemAttach", root->transform(), {0, 40}, {200, 200}));
    big->ShardAttachPoint.Reset(Group("ShardAttach", root->transform(), {0, 40}, {200, 200}));
    big->PosterAttachPoint.Reset(Group("PosterAttach", root->transform(), {0, 40}, {400, 500}));
    Engine::GameObject* stars = Box("Stars", root->transform(), {0, -260}, {360, 50});
    big->RarityStarParent.Reset(stars);
    // The row's star images, for the rarity presentations that read them.
    auto* starTile = stars->AddComponent<RarityStarTileScript>();
    for (int i = 0; i < kStarCount; ++i) {
        // Stars stand 60 apart from -150 to 150, so six are centred in the row: the outer edges
        // lie at 172 either way, within the row's 180. Another kStarCount needs another start
        // value and row width.
        Engine::GameObject* star = Box("Star" + std::to_string(i), stars->transform(), {-150.0f + 60.0f * float(i), 0}, {44, 44});
        Engine::Image* image = Paint(star, kGold);
        image->raycastTarget = false;
        // Both lists are filled in the same order, left to right. ShowStars compares a star's
        // index with the rarity, so the order decides which stars light up.
        starTile->mStars.emplace_back(image);
        big->RarityStars.emplace_back(star);
    }
    // The card's turn towards the player, and an item leaving once shown.
    big->ShowCardFlipTween.Reset(Bump(card, root->transform(), "ShowCardFlipTween", 0.4f));
    big->HideItemTween.Reset(Fade(big->ItemAttachPoint.Get(), root->transform(), "HideItemTween", false, 0.25f, false));
    return root;
}

} // namespace

namespace GachaRevealLayout {

// The factory behind the box templates. The animator idles until GachaBox_Open is triggered, goes
// to kSpinState, stays there for kSpinSeconds and moves on to kOpenState. GachaBoxSmb sits on the
// spin state only, so IsGachaSpinning is true for just that stretch.
Engine::GameObject* BuildBox() {
    Engine::GameObject* root = Engine::GameObject::Create("GachaBox");
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->Play("GachaBox_Idle");
    animator->SetTriggerTransition("GachaBox_Open", kSpinState);
    animator->SetExitTransition(kSpinState, kSpinSeconds, kOpenState);
    animator->AddStateBehaviour<GachaBoxSmb>(kSpinState);
    auto* box = root->AddComponent<GachaBoxScript>();
    Engine::GameObject* vfxPoint = Engine::GameObject::Create("OpenVFXPoint", root->transform());
    box->GachaOpenVFXSpawnPoint.Reset(vfxPoint);
    // The effect template hangs under the box, so it goes when the box goes. SpawnBoxOpenVFX makes
    // its copies at the point above.
    box->GachaBoxOpenVFXPrefab.Reset(BuildOpenEffect("GachaBoxOpenVFX", root->transform(), 0.6f));
    return root;
}

void RegisterTemplates() {
    for (const char* path : {kStarterBoxPath, kWinterBoxPath}) {
        // A template already registered at a path is kept, which also makes repeated calls
        // harmless for the boxes. Both paths use the same builder and so get the same box.
        if (!Engine::Resources::HasTemplate(path)) {
            Engine::Resources::RegisterTemplate(path, BuildBox);
        }
    }
    GachaResultController::RegisterTemplate();
}

// Can be called again: a controller that Scene() finds is returned untouched and nothing is built
// twice. Templates are registered before anything else, and only when the scene is really built.
GachaSequenceController* BuildRevealScene() {
    if (GachaSequenceController* placed = GachaSequenceController::Scene()) {
        return placed;
    }
    RegisterTemplates();
    Engine::GameObject* root = Engine::GameObject::Create("GachaScene");
    auto* reveal = root->AddComponent<GachaSequenceController>();

    // The room: a camera looking at the box from in front of it, shown only during a reveal.
    Engine::GameObject* cameraObject = Engine::GameObject::Create("GachaCamera", root->transform());
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->depth = 10;
    // Carries pointer events from this camera to the box's collider; the buttons on the canvas use
    // the GraphicRaycaster added further down.
    cameraObject->AddComponent<Engine::PhysicsRaycaster>();
    camera->SetEnabled(false);
    // The object is off as well as the camera component, so both must be switched on to see the
    // room. The canvas hangs under this object and is hidden with it.
    cameraObject->SetActive(false);
    reveal->RayCastTargetCam.Reset(camera);

    Engine::GameObject* room = Engine::GameObject::Create("GachaRoom", root->transform());
    reveal->GachaRoomSpawnPoint.Reset(room);
    reveal->GachaRoomMesh.Reset(Engine::GameObject::Create("GachaRoomMesh", room->transform()));
    Engine::GameObject* spawn = Engine::GameObject::Create("GachaBoxSpawnPoint", room->transform());
    spawn->transform()->SetPosition({0, 0, kBoxDistance});
    reveal->GachaBoxSpawnPoint.Reset(spawn);
    // The click target is separate from the box put at the spawn point, so boxes can be swapped
    // while the collider and its handler stay. It is a cube 3 units wide around the same spot.
    Engine::GameObject* target = Engine::GameObject::Create("GachaBox", room->transform());
    target->transform()->SetPosition({0, 0, kBoxDistance});
    auto* collider = target->AddComponent<Engine::BoxCollider>();
    collider->size = {3, 3, 3};
    // Left off, so a tap on the box does nothing until the collider is enabled.
    collider->SetEnabled(false);
    target->AddComponent<GachaBoxEventTrigger>();
    reveal->GachaBoxCollider.Reset(collider);
    Engine::GameObject* vfxPoint = Engine::GameObject::Create("GachaBoxOpenVFXSpawnPoint", room->transform());
    vfxPoint->transform()->SetPosition({0, 0, kBoxDistance});
    reveal->GachaBoxOpenVFXSpawnPoint.Reset(vfxPoint);
    // Hangs under the root and not the room, and is itself inactive, so it is only a source for
    // copies.
    reveal->GachaBoxOpenVFX.Reset(BuildOpenEffect("GachaBoxOpenVFXTemplate", root->transform(), 1.2f));
    reveal->GachaResultTileSpawnPoint.Reset(Engine::GameObject::Create("GachaResultTileSpawnPoint", room->transform()));
    room->SetActive(false);

    // The reveal's own canvas, over the screens it fades out; it shows with the scene's camera.
    Engine::GameObject* ui = OverlayRoot("GachaRevealUI", cameraObject->transform(), 60);
    ui->AddComponent<Engine::GraphicRaycaster>();
    Engine::Transform* u = ui->transform();
    // The blast art behind everything, filled when a reveal starts.
    for (auto* blast : {&reveal->img_GachaBlast, &reveal->img_GachaBlast2}) {
        Engine::GameObject* go = Box(blast == &reveal->img_GachaBlast ? "GachaBlast" : "GachaBlast2", u, {0, 120},
                                     {1080, 1080});
        // White at alpha 0: each image is there from the start but shows nothing until its colour
        // is raised. Neither takes pointer events, so taps reach what lies beyond.
        blast->Reset(Paint(go, Engine::Color(1, 1, 1, 0)));
        (*blast)->raycastTarget = false;
    }
    reveal->GachaEntrySound = Engine::AudioClip::Named("SFX_Gacha_Entry");
    reveal->GachaBoxOpenSound = Engine::AudioClip::Named("SFX_Gacha_BoxOpen");
    reveal->singlePullSound = Engine::AudioClip::Named("SFX_Gacha_SinglePull");
    reveal->GachaRevealSound = Engine::AudioClip::Named("SFX_Gacha_Reveal");
    reveal->GachaCounterSound = Engine::AudioClip::Named("SFX_Gacha_Counter");
    Engine::GameObject* titleBar = Box("TitleBar", u, {0, 840}, {1000, 110});
    reveal->GachaBoxTitleBarGroup.Reset(titleBar);
    // Empty until a box gives it a name; the bar around it stays off until then too.
    reveal->GachaBoxName.Reset(KeyLabel(Fill("GachaBoxName", titleBar->transform()), "", 52));
    titleBar->SetActive(false);
    Engine::GameObject* tap = Box("TapToContinue", u, {0, -420}, {800, 90});
    KeyLabel(tap, "!!GACHA_TAP_TO_OPEN", 44);
    tap->SetActive(false);
    reveal->TapToContinue.Reset(tap);

    Engine::GameObject* panel = Box("GachaBigTrayPanel", u, {0, 0}, {1080, 1920});
    reveal->GachaBigTrayPanel.Reset(panel);
    Engine::Transform* p = panel->transform();
    // The small tray: one anchor per slot along a row.
    Engine::GameObject* grid = Box("GachaTrayGridSmall", p, {0, -520}, {1050, 150});
    // Slots are 150 apart: slot 0 at -450, slot 3 at 0 and slot 6 at 450. Seven fill the 1050 wide
    // row, so a larger mSmallTrayMax would run off its right end unless the start and spacing
    // change as well.
    for (int slot = 0; slot < reveal->mSmallTrayMax; ++slot) {
        reveal->GachaTrayGridSmall.emplace_back(
            Box("Slot" + std::to_string(slot), grid->transform(), {-450.0f + 150.0f * float(slot), 0}, {130, 130}));
    }
    // Same centre and size as the grid, so a slot's local position also fits a container placed in
    // here.
    Engine::GameObject* smallParent = Box("GachaContainerParentSmall", p, {0, -520}, {1050, 150});
    reveal->GachaContainerParentSmall.Reset(smallParent);
    Engine::GameObject* smallTemplate = BuildSmallContainer(smallParent->transform());
    // Switched off after it is built, so the template does not show as an extra container in the
    // tray.
    smallTemplate->SetActive(false);
    reveal->GachaContainerPrefabSmall.Reset(smallTemplate);
    reveal->ShowSmallTrayTween.Reset(Fade(smallParent, p, "ShowSmallTrayTween", true, 0.25f, false));
    reveal->HideSmallTrayTween.Reset(Fade(smallParent, p, "HideSmallTrayTween", false, 0.25f, false));
    // Each reward brings the tray round to its centre slot.
    reveal->ResetToTrayTween.Reset(Bump(smallParent, p, "ResetToTrayTween", 0.2f));

    Engine::GameObject* bigParent = Box("GachaContainerParentBig", p, {0, 120}, {560, 660});
    reveal->GachaContainerParentBig.Reset(bigParent);
    Engine::GameObject* attach = Group("GachaBigAttachPoint", bigParent->transform(), {0, 0}, {560, 660});
    reveal->GachaBigAttachPoint.Reset(attach);
    // The template is put beside the attach point, not under it. The card tweens below move and
    // fade the attach point, so they act on whatever card is placed there and leave the template
    // alone.
    Engine::GameObject* bigTemplate = BuildBigContainer(bigParent->transform());
    bigTemplate->SetActive(false);
    reveal->GachaContainerPrefabBig.Reset(bigTemplate);
    reveal->ShowCardSinglePullTween.Reset(Fade(attach, p, "ShowCardSinglePullTween", true, 0.3f, false));
    // The tween's holder goes under the panel and not under bigParent, so switching bigParent off
    // does not switch off the holder.
    reveal->ShowCardTrayToCenterTween.Reset(Bump(attach, p, "ShowCardTrayToCenterTween", 0.3f));
    // A shard's card dissolves into the display; its end takes the card away.
    reveal->CenterToShardTween.Reset(Fade(attach, p, "CenterToShardTween", false, 0.25f, false));
    reveal->TrayToShardTween.Reset(Fade(attach, p, "TrayToShardTween", false, 0.25f, false));
    reveal->HideBigContainerTween.Reset(Fade(attach, p, "HideBigContainerTween", false, 0.25f, false));
    bigParent->SetActive(false);

    // The superstar's shard display.
    Engine::GameObject* shards = Box("ShardDisplayRoot", p, {0, 560}, {1000, 300});
    Paint(shards, kCard)->raycastTarget = false;
    reveal->ShardDisplayRoot.Reset(shards);
    Engine::Transform* s = shards->transform();
    Engine::GameObject* portrait = Box("GantrekPortrait", s, {-380, 0}, {200, 260});
    reveal->GantrekPortrait.Reset(portrait);
    reveal->img_GantrekPortrait.Reset(Paint(portrait, Engine::Color(0.1f, 0.1f, 0.1f)));
    reveal->img_GantrekPortrait->raycastTarget = false;
    // The glow under each portrait, and the racer's alternative portrait beside the main one.
    Engine::GameObject* under = Box("PortraitUnderEffect", s, {-380, 0}, {220, 280});
    Paint(under, Engine::Color(kGold.r, kGold.g, kGold.b, 0.35f))->raycastTarget = false;
    // The glow is made after the portrait, at index 1, and would cover it. Taking the portrait's
    // index 0 pushes the portrait to 1, so the glow lies beneath.
    under->transform()->SetSiblingIndex(portrait->transform()->GetSiblingIndex());
    reveal->PortraitUnderEffect.Reset(under);
    // The alternative portrait is an inset in the main one's lower corner.
    Engine::GameObject* alt = Box("CommanderPortrait", s, {-320, -90}, {60, 80});
    // Made before the inset's image so that it stays behind it. At 68 by 88 against 60 by 80, it
    // shows as a rim of 4 on each side.
    Engine::GameObject* altUnder = Box("PortraitAltUnderEffect", alt->transform(), {0, 0}, {68, 88});
    Paint(altUnder, Engine::Color(kGold.r, kGold.g, kGold.b, 0.35f))->raycastTarget = false;
    reveal->PortraitAltUnderEffect.Reset(altUnder);
    reveal->img_Commander.Reset(Paint(Box("img_Commander", alt->transform(), {0, 0}, {60, 80}),
                                      Engine::Color(0.1f, 0.1f, 0.1f)));
    reveal->img_Commander->raycastTarget = false;
    reveal->val_GantrekName.Reset(Label(Box("Name", s, {60, 100}, {600, 60}), "", 44));
    reveal->val_CommanderName.Reset(Label(Box("NameAlt", s, {60, 40}, {600, 50}), "", 32));
    reveal->val_ClassName.Reset(Label(Box("Class", s, {60, -10}, {600, 40}), "", 28));
    reveal->img_ClassIcon.Reset(Paint(Box("ClassIcon", s, {400, 100}, {50, 50}), Engine::Color::white()));
    reveal->img_ClassIcon->raycastTarget = false;
    reveal->img_TierIcon.Reset(Paint(Box("TierIcon", s, {460, 100}, {50, 50}), Engine::Color::white()));
    reveal->img_TierIcon->raycastTarget = false;
    // Both wait for the revealed racer to give them their icons.
    reveal->img_ClassIcon->SetEnabled(false);
    // Only the images are disabled, not their objects, so enabling the image is enough to show an
    // icon.
    reveal->img_TierIcon->SetEnabled(false);
    reveal->DisplayShardAttachRoot.Reset(Box("ShardIcon", s, {-180, -90}, {80, 80}));
    // The track runs from -130 to 370, clear of the shard icon, which ends at -140.
    Engine::GameObject* track = Box("ShardTrack", s, {120, -90}, {500, 30});
    Paint(track, Engine::Color(0.05f, 0.05f, 0.08f))->raycastTarget = false;
    Engine::GameObject* startBar = Box("StartingShardProgressBar", track->transform(), {0, 0}, {500, 30});
    Paint(startBar, Engine::Color(0.4f, 0.4f, 0.5f))->raycastTarget = false;
    reveal->StartingShardProgressBar.Reset(startBar);
    // Made after the starting bar and at the same full width, so gold covers grey wherever the two
    // overlap.
    Engine::GameObject* bar = Box("ShardProgressBar", track->transform(), {0, 0}, {500, 30});
    Paint(bar, kGold)->raycastTarget = false;
    reveal->ShardProgressBar.Reset(bar);
    reveal->val_ShardFillCounter.Reset(Label(Box("ShardFillCounter", s, {120, -130}, {500, 40}), "", 30));
    reveal->val_ReadyMessage.Reset(Label(Box("ReadyMessage", s, {300, 100}, {300, 60}), "", 40));
    // "Ready to promote" and its kind shrink to the box rather than lose their last words.
    ShrinkToFit(reveal->val_ReadyMessage.Get(), 24);
    reveal->val_CurrentShardCount.Reset(Label(Box("CurrentShardCount", s, {300, 40}, {300, 50}), "", 30));
    // Off until a superstar's shards are shown; the tweens below have their holders under the
    // panel, outside this part.
    shards->SetActive(false);
    // It comes in (made ready at once, then faded in) for a new superstar and goes between them.
    reveal->PrepShardDisplayTween.Reset(Fade(shards, p, "PrepShardDisplayTween", true, 0.01f, false));
    reveal->ShowShardDisplayTween.Reset(Fade(shards, p, "ShowShardDisplayTween", true, 0.25f, false));
    reveal->HideShardDisplayTween.Reset(Fade(shards, p, "HideShardDisplayTween", false, 0.25f, true));
    // The hologram flickers while the racer is not ready, flashes as shards land and glows once ready.
    reveal->HologramNotReadyTween.Reset(Fade(under, p, "HologramNotReadyTween", true, 0.5f, false));
    reveal->HologramReadyTween.Reset(Bump(under, p, "HologramReadyTween", 0.3f));
    reveal->HologramWhiteFlashTween.Reset(Bump(portrait, p, "HologramWhiteFlashTween", 0.15f));
    reveal->ShardDisplayToActivateTween.Reset(
        Bump(reveal->val_ReadyMessage->gameObject(), p, "ShardDisplayToActivateTween", 0.3f));
    reveal->ShardDisplayToPromoteTween.Reset(
        Bump(reveal->val_ReadyMessage->gameObject(), p, "ShardDisplayToPromoteTween", 0.3f));

    // The currency counter of converted skins.
    Engine::GameObject* counter = Box("CurrencyCounter", p, {0, -330}, {400, 80});
    reveal->CounterCurrencyIcon.Reset(Paint(Box("Icon", counter->transform(), {-150, 0}, {70, 70}), kGold));
    reveal->CounterCurrencyIcon->raycastTarget = false;
    reveal->val_CounterCurrencyTotal.Reset(Label(Box("Total", counter->transform(), {50, 0}, {280, 70}), "", 40));
    // Hidden until a converted skin counts into it: in and out, at once when already up, a bump
    // when the currency changes, and the tick-up whose length the count follows.
    counter->AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
    reveal->ShowCounterTween.Reset(Fade(counter, p, "ShowCounterTween", true, 0.25f, false));
    // The same fade in as the one above, in 0.01 seconds instead of 0.25.
    reveal->ShowCounterNowTween.Reset(Fade(counter, p, "ShowCounterNowTween", true, 0.01f, false));
    reveal->HideCounterTween.Reset(Fade(counter, p, "HideCounterTween", false, 0.25f, false));
    reveal->ChangeCounterTween.Reset(Bump(counter, p, "ChangeCounterTween", 0.1f));
    reveal->TickUpCounterTween.Reset(Bump(reveal->val_CounterCurrencyTotal->gameObject(), p, "TickUpCounterTween", 0.5f));

    // The last string is the name registered at the top, and reveal is the object it is called on.
    Engine::Button* skip = KeyButton("SkipButton", p, {0, -760}, {360, 120}, "!!BUTTON_SKIP_ALL", reveal,
                                     "OnClickSkipTraySequence");
    // Kept so the controller can change the button's text without searching for the label again.
    reveal->SkipButtonLabel.Reset(skip->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    reveal->ShowSmallTrayButtonsTween.Reset(Fade(skip->gameObject(), p, "ShowSmallTrayButtonsTween", true, 0.25f, false));
    reveal->HideSmallTrayButtonsTween.Reset(
        Fade(skip->gameObject(), p, "HideSmallTrayButtonsTween", false, 0.25f, false));
    panel->SetActive(false);
    // The canvas itself is on, but its parent, the camera object, is off, so nothing shows yet.
    // The panel inside has its own switch and must be turned on as well.
    ui->SetActive(true);
    return reveal;
}

} // namespace GachaRevealLayout
