/*
 * Shows one character in a popup that either displays shard progress, roles and a way to the loot
 * box, or plays a short unlock celebration and closes itself. The Raise functions queue the screen
 * with a character id, PushRoutine reads it, and Populate fills the widgets and puts the character
 * on the stand. PopRoutine gives back the stand and its camera depth, so both must pass through
 * it. A static flag marks a pending unlock from the moment it is queued until its sequence ends or
 * the popup is destroyed. The rest fills a character tool tip and builds the templates in code,
 * with buttons bound to handlers by name.
 */
#include "roster/CharacterDetailsPopup.h"

#include <algorithm>
#include <any>
#include <utility>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/BannerController.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRGlyph_Italicize.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/text/RGlyphTextureOffsetAnimator.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIWidthFillBar.h"

// One flag for all instances. It goes up when an unlock popup is queued, not when it appears, and
// comes down in UnlockSequence or, failing that, in OnDestroy.
bool CharacterDetailsPopup::isShowingUnlock = false;

// Queues the popup without the unlock key, so PushRoutine does not touch isUnlockScreen and the
// shard view is filled.
void CharacterDetailsPopup::RaiseLevelUpPopup(const std::string& characterID) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCharacterID, characterID);
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
}

// Without a UIManager this returns before the flag is raised; otherwise the flag would stand with
// no popup to clear it.
void CharacterDetailsPopup::RaiseUnlockedPopup(const std::string& characterID) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCharacterID, characterID);
    info->Add(kUnlockKey, true);
    // Set before the push, so code that polls the flag sees the unlock while the popup is still
    // waiting in the queue.
    isShowingUnlock = true;
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
}

// The id and the mode must both be known before Populate runs, because it looks up the row by the
// one and branches on the other. A null info gives an empty id, and Populate then changes nothing.
Engine::Routine CharacterDetailsPopup::PushRoutine(InfoPtr info) {
    characterID = info ? info->TryGet<std::string>(infoCharacterID) : std::string();
    if (info && info->KeyExists(kUnlockKey)) {
        isUnlockScreen = info->TryGet<bool>(kUnlockKey);
    }
    // The unlock popup has no way out but its own sequence.
    showCloseButton = !isUnlockScreen;
    Populate();
    // The info is moved away here, so anything read from it has to be read above this line.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CharacterDetailsPopup::PostPush() {
    PopupContentScreen::PostPush();
    if (PopupFrameController* frame = popupFrame.Get()) {
        UIUtils::SetShown(frame->thinFrame.Get(), false);
        UIUtils::SetShown(frame->thinFrame_OpenTop.Get(), true);
    }
}

// Every return of focus fills the popup again, so shard counts that changed meanwhile are shown.
// Populate must therefore stay repeatable: the camera depth is remembered once and the unlock
// sequence starts once, while the rest is simply overwritten.
void CharacterDetailsPopup::OnFocus() {
    PopupContentScreen::OnFocus();
    Populate();
}

// An empty id, an absent table or an unknown id leaves the widgets, the camera and the stand as
// they were. Otherwise the common part (name, camera, model) comes first, and the unlock mode
// leaves before the shard and role part.
void CharacterDetailsPopup::Populate() {
    CharacterData* row = characterID.empty() || !CharacterDataManager::HasInstance()
                             ? nullptr
                             : CharacterDataManager::Instance().GetData(characterID, true);
    if (!row) {
        return;
    }
    std::shared_ptr<CharacterItem> item = CharacterItem::Create();
    if (!item) {
        return;
    }
    item->Populate(*row, 0);
    const std::string name = row->SSGroup() ? row->SSGroup()->Name() : std::string();
    if (val_CharacterName) {
        val_CharacterName->SetText(OrvCore::OrvLocalization::Get(name));
    }
    // The label above gets the translated text, while the title is handed the group's name
    // untranslated. A row without a group passes an empty string to both.
    SetTitle(name, false, titleWidth, true);
    for (const auto& off : tempTurnOff) {
        if (off) {
            off->SetActive(false);
        }
    }
    // The stand's camera comes forward while the popup is open. Only the first fill remembers
    // its depth: a later fill (on focus) would otherwise remember the raised one and never put
    // it back.
    RosterFeatureHooks::EnsureInstalled();
    if (!cameraDepthRaised) {
        // Without a hook to read the depth, 0 is remembered, and that is the value PopRoutine
        // hands back.
        cacheCameraDepth =
            RosterFeatureHooks::standCameraDepth ? RosterFeatureHooks::standCameraDepth() : 0.0f;
        cameraDepthRaised = true;
    }
    if (RosterFeatureHooks::setStandCameraDepth) {
        RosterFeatureHooks::setStandCameraDepth(kStandCameraDepth);
    }
    // Done before the split into modes, since the unlock sequence also needs the racer on the
    // stand for its animation.
    LoadCharacterModel(item);
    // In this mode the function returns early, so the role buttons and the loot box button keep
    // the hidden state BuildPopup gave them.
    if (isUnlockScreen) {
        if (shardsRoot) {
            shardsRoot->SetActive(false);
        }
        if (unlockVFX) {
            unlockVFX->SetActive(true);
        }
        // Regained focus fills the popup again but must not start a second close.
        if (!unlockRoutine.IsRunning() && !unlockEnded) {
            // Testing IsRunning alone would not do: once the sequence has finished it no longer
            // runs, yet the popup may still be closing, and unlockEnded covers that stretch.
            unlockRoutine = StartRoutine(UnlockSequence(), "UnlockSequence");
        }
        return;
    }
    if (unlockVFX) {
        unlockVFX->SetActive(false);
    }
    // Stays 0 when the row has no shard currency or there is no player info, so the text then
    // reads "0/cost".
    int held = 0;
    // A shard currency without an icon leaves the slot empty rather than a blank square.
    if (shardImage && (!row->ShardType || row->ShardType->LoadTextureToImage(shardImage.Get(), 0.25f, nullptr) < 0)) {
        UIUtils::ShowIcon(shardImage, nullptr);
    }
    if (row->ShardType) {
        if (PlayerInfoScript::HasInstance()) {
            held = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(row->ShardType->ID());
        }
    }
    const int cost = row->UnlockShardCost;
    if (fillBar_Shards) {
        // A cost below 1 counts as full, which also avoids dividing by zero. With 30 held of 120
        // the bar is at 0.25; with 150 of 120 it is held at 1 while the text still shows
        // "150/120".
        fillBar_Shards->fillPercent = cost < 1 ? 1.0f : std::clamp(float(held) / float(cost), 0.0f, 1.0f);
    }
    if (val_Shards) {
        val_Shards->SetText(std::to_string(held) + "/" + std::to_string(cost));
    }
    // The way to the loot box that drops this racer's shards, when one does.
    shardGachaID = WrestlerTileScript::GetGachaForCharacterShards(row->GroupID());
    // The id found here is kept for OnClickGoToGacha, so the button's visibility and its target
    // come from the same look-up.
    if (shardButton) {
        shardButton->SetActive(!shardGachaID.empty());
    }
    Engine::Journey::Log("details shards " + characterID + " gacha " + (shardGachaID.empty() ? "-" : shardGachaID));
    // The role buttons name the row's roles; those past them stay hidden.
    const auto roles = row->GetCategories(Link_Category::Role);
    // With two roles and three buttons, the first two are shown and named and the third is hidden.
    // Roles past the last button are not displayed. The labels are checked against their own
    // count, since they are held in a separate list.
    for (std::size_t i = 0; i < RoleToolTipRoots.size(); ++i) {
        UIUtils::SetShown(RoleToolTipRoots[i].Get(), i < roles.size());
        if (i < roles.size() && i < roleLabels.size() && roleLabels[i]) {
            roleLabels[i]->SetText(roles[i]->Name());
        }
    }
    if (val_GoToGacha) {
        val_GoToGacha->SetText(OrvCore::OrvLocalization::Get("!!EARN_SHARDS"));
    }
}

// An empty result means there is nothing to show: no such character, a negative index, or an index
// past the character's last role. OnClickRole relies on this as its only validity check.
std::string CharacterDetailsPopup::RoleToolTipText(const std::string& id, int index) {
    const CharacterData* row =
        id.empty() || !CharacterDataManager::HasInstance() ? nullptr : CharacterDataManager::Instance().GetData(id, true);
    if (!row || index < 0) {
        return {};
    }
    const auto roles = row->GetCategories(Link_Category::Role);
    if (std::size_t(index) >= roles.size()) {
        return {};
    }
    const CharacterCategoryData* role = roles[std::size_t(index)];
    return "<i>" + OrvCore::OrvLocalization::Get("!!ROLE_NAME") + ":</i><br>" + "<size=120%><b>" + role->Name() +
           "</b><size=100%><br>" + role->Description();
}

void CharacterDetailsPopup::OnClickRole(int index) {
    const std::string text = RoleToolTipText(characterID, index);
    if (text.empty()) {
        return;
    }
    // The row and the index are used unchecked from here on, because a non-empty text for the same
    // id and index proves that the row exists and has that role. Keep the early return above if
    // this is reordered.
    const CharacterData* row = CharacterDataManager::Instance().GetData(characterID, true);
    Engine::Journey::Log("details role " + std::to_string(index) + " " +
                         row->GetCategories(Link_Category::Role)[std::size_t(index)]->ID());
    // The tip hangs on the clicked role's button, or on the popup itself when that button is not
    // wired.
    Engine::GameObject* anchor = std::size_t(index) < RoleToolTipRoots.size() && RoleToolTipRoots[std::size_t(index)]
                                     ? RoleToolTipRoots[std::size_t(index)].Get()
                                     : gameObject();
    if (UIToolTipController::HasInstance()) {
        // Wide enough that the role's description reads in a few lines.
        constexpr float kRoleTipWidth = 520;
        UIToolTipController::Instance()->Show(anchor, toolTipConfig, text, kRoleTipWidth);
    }
}

// Goes through the bottom menu as if its store button had been pressed; without that menu the
// click does nothing.
void CharacterDetailsPopup::OnClickDraft() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->OnClickButton(MenuType::Store);
    }
}

void CharacterDetailsPopup::OnClickGoToGacha() {
    if (!shardGachaID.empty()) {
        GachaManager::OpenGachaDetailMenu(shardGachaID);
    }
}

// Does nothing when no stand exists, and onStand then stays as it was. Only standExists is tested,
// so whoever registers it must register enterStand and exitStand too.
void CharacterDetailsPopup::LoadCharacterModel(const std::shared_ptr<CharacterItem>& characterItem) {
    RosterFeatureHooks::EnsureInstalled();
    if (!RosterFeatureHooks::standExists || !RosterFeatureHooks::standExists()) {
        return;
    }
    onStand = true;
    RosterFeatureHooks::enterStand(characterItem, [](Engine::GameObject*) {});
}

// May be called more than once: UnlockSequence and PopRoutine both do so when an unlock popup
// closes, and onStand turns the second call into a no-op. A popup that never entered the stand
// does not empty it either.
void CharacterDetailsPopup::UnloadCharacterModel() {
    RosterFeatureHooks::EnsureInstalled();
    if (!onStand || !RosterFeatureHooks::standExists || !RosterFeatureHooks::standExists()) {
        return;
    }
    onStand = false;
    RosterFeatureHooks::exitStand();
}

// The banner is started but not awaited, so the closing delay counts from the moment it is shown,
// not from its end.
Engine::Routine CharacterDetailsPopup::UnlockSequence() {
    co_await Engine::WaitForSeconds{kBannerDelaySeconds};
    BannerController::CreateAndShowBanner(bannerAttachPoint ? bannerAttachPoint.Get() : gameObject(), "!!UNLOCKED",
                                          kBannerSeconds);
    // The racer on the stand celebrates with the banner; nothing plays without a loaded vehicle.
    RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::LevelUpAnimation);
    co_await Engine::WaitForSeconds{kCloseDelaySeconds};
    UnloadCharacterModel();
    // Both flags change before CloseScreen, so a refocus during closing starts no second sequence.
    // OnDestroy then leaves isShowingUnlock alone, which matters because another unlock may have
    // raised it again by that time.
    unlockEnded = true;
    isShowingUnlock = false;
    CloseScreen();
}

// The depth is put back only if Populate raised it, and clearing the mark lets a later opening
// remember the depth afresh. Camera and stand are both released before the base routine is
// awaited.
Engine::Routine CharacterDetailsPopup::PopRoutine() {
    if (cameraDepthRaised) {
        if (RosterFeatureHooks::setStandCameraDepth) {
            RosterFeatureHooks::setStandCameraDepth(cacheCameraDepth);
        }
        cameraDepthRaised = false;
    }
    UnloadCharacterModel();
    co_await PopupContentScreen::PopRoutine();
}

void CharacterDetailsPopup::OnDestroy() {
    // An unlock popup taken away before its sequence ended (a scene load) would otherwise leave
    // the home's next unlock sequence waiting for ever with the input locked.
    if (isUnlockScreen && !unlockEnded) {
        // An ordinary details popup, or one whose sequence has finished, must not lower the flag,
        // as it may belong to another popup waiting in the queue.
        isShowingUnlock = false;
    }
    PopupContentScreen::OnDestroy();
}

// ---- character info tool tip ---------------------------------------------------------------------

int CharacterInfoTooltip::StatForGemType(GemType gem) {
    // A negative number stands for a gem without a stat; Populate shows 0 for it instead of
    // passing it to GetStat.
    return int(PlayerState::GetCharacterStatForGemType(gem));
}

// Expects the character under kCharacterKey as a shared pointer. A missing key, a null pointer or
// a value of another type all end the same way: the tip is closed and its widgets are left
// unfilled.
void CharacterInfoTooltip::Populate(UIScreen::InfoPtr info) {
    std::shared_ptr<CharacterItem> character;
    if (info && info->KeyExists(kCharacterKey)) {
        try {
            // The stored type must match exactly; a mismatch throws, and catching it here keeps a
            // caller's mistake from escaping into the tool tip's opening.
            character = info->TryGet<std::shared_ptr<CharacterItem>>(kCharacterKey);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogError("CharacterInfoTooltip: \"infoCharacterItem\" holds no superstar");
        }
    }
    if (!character) {
        if (UIToolTipController::HasInstance()) {
            UIToolTipController::Instance()->CloseIfOpen();
        }
        return;
    }
    // This colour decides both the class icon and which of the five stats is shown as the attack.
    const GemType own = character->GetMainGemType();
    // The icon of the class gem's colour: every colour has one, where the class table's icons
    // cover only some classes.
    UIUtils::ShowIcon(img_Class, SharedSpritesHolder::HasInstance()
                                     ? SharedSpritesHolder::Instance()->GetClassIcon(own, false)
                                     : nullptr);
    if (val_ClassName) {
        val_ClassName->SetText(character->GetClassName());
    }
    if (val_Power) {
        val_Power->SetText(std::to_string(character->GetPower()));
    }
    if (val_Health) {
        val_Health->SetText(std::to_string(character->GetStat(0)));
    }
    // The order is a contract with the widget lists: gemRoots[i] and val_GemDamage[i] show the
    // stat of gems[i]. For a green character, slot 2 is hidden and its value goes to the attack
    // line, while slots 0, 1, 3 and 4 show red, blue, yellow and purple.
    const GemType gems[kGems] = {GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow, GemType::Purple};
    for (int i = 0; i < kGems; ++i) {
        const int stat = StatForGemType(gems[i]);
        const int value = stat < 0 ? 0 : character->GetStat(stat);
        const auto index = std::size_t(i);
        Engine::GameObject* root = index < gemRoots.size() && gemRoots[index] ? gemRoots[index].Get() : nullptr;
        if (gems[i] == own) {
            if (root) {
                root->SetActive(false);
            }
            if (img_AttackGem && SharedSpritesHolder::HasInstance()) {
                img_AttackGem->SetSprite(SharedSpritesHolder::Instance()->GetGemSprite(own));
            }
            if (val_Attack) {
                val_Attack->SetText(std::to_string(value));
            }
            continue;
        }
        if (root) {
            // Needed when the same tip is filled again: a slot hidden as the previous character's
            // own colour has to come back.
            root->SetActive(true);
        }
        if (index < val_GemDamage.size() && val_GemDamage[index]) {
            val_GemDamage[index]->SetText(std::to_string(value));
        }
    }
    if (lteBoostObjTarget) {
        // The mode saved for the coming match, as the roster's own tiles read it.
        lteBoostObjTarget->SetActive(character->IsLTBoosted(RosterInventoryController::GetPreMatchMode()));
    }
}

// ---- layout ---------------------------------------------------------------------------------------

namespace {
// Runs during static initialization for its side effect alone; the variable only gives the lambda
// a place to run. The strings must match those passed to the listeners in BuildPopup, where the
// role names are put together as "OnClickRole" plus 0 to 2.
[[maybe_unused]] const bool registeredButtons = [] {
    using Engine::Methods::Register;
    using P = CharacterDetailsPopup;
    Register<P>("OnClickRole0", &P::OnClickRole0);
    Register<P>("OnClickRole1", &P::OnClickRole1);
    Register<P>("OnClickRole2", &P::OnClickRole2);
    Register<P>("OnClickDraft", &P::OnClickDraft);
    Register<P>("OnClickGoToGacha", &P::OnClickGoToGacha);
    return true;
}();
} // namespace

namespace {
using namespace ScreenLayout;

// The root has no parent here; UnlockSequence names the attach point when it shows a banner.
Engine::GameObject* BuildBanner() {
    Engine::GameObject* root = Box("Banner", nullptr, {0, 0}, {900, 160});
    Paint(root, Engine::Color(0.85f, 0.6f, 0.1f));
    auto* banner = root->AddComponent<BannerController>();
    RGlyph::OrvRichGlyphLabel* text = KeyLabel(Box("Text", root->transform(), {0, 0}, {880, 150}), "", 64);
    // The banner's caption leans forward and its face texture sweeps across it, over and over.
    text->fontSharedMaterial = "BannerCaption_Shine";
    text->gameObject()->AddComponent<OrvRGlyph_Italicize>()->italicAmt = 0.2f;
    auto* shine = text->gameObject()->AddComponent<RGlyphTextureOffsetAnimator>();
    // Only the horizontal offset moves, from -1 to 1 in one and a half seconds; the vertical one
    // stays at 0.
    shine->fromValue = {-1.0f, 0.0f};
    shine->toValue = {1.0f, 0.0f};
    shine->animTime = 1.5f;
    banner->val_BannerText.Reset(text);
    banner->ShowBannerTween.Reset(Fade(root, root->transform(), "Show", true, 0.2f, false));
    banner->HideBannerTween.Reset(Fade(root, root->transform(), "Hide", false, 0.2f, false));
    return root;
}

// Builds the popup's object tree and wires each piece into the field that Populate later reads.
// The screen component is added early because the buttons below need it as their listener target.
// Texts start empty, apart from the store button's, and are set on the first fill.
Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("CharacterDetailsPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 900});
    auto* screen = root->AddComponent<CharacterDetailsPopup>();
    screen->NoTitleBarTrigger = true;

    screen->val_CharacterName.Reset(KeyLabel(Box("Name", content->transform(), {0, 340}, {760, 100}), "", 56));

    Engine::GameObject* shards = Box("Shards", content->transform(), {0, -300}, {700, 120});
    Engine::GameObject* track = Box("Track", shards->transform(), {0, 20}, {600, 40});
    Paint(track, Engine::Color(0.2f, 0.2f, 0.25f));
    Engine::GameObject* fill = Box("Fill", track->transform(), {0, 0}, {600, 40});
    Paint(fill, Engine::Color(0.3f, 0.7f, 0.9f));
    auto* bar = shards->AddComponent<UIWidthFillBar>();
    bar->Track.Reset(track->GetComponent<Engine::RectTransform>());
    bar->Fill.Reset(fill->GetComponent<Engine::RectTransform>());
    auto* count = KeyLabel(Box("Count", shards->transform(), {0, -40}, {600, 60}), "", 40);
    screen->shardsRoot.Reset(shards);
    screen->fillBar_Shards.Reset(bar);
    screen->val_Shards.Reset(count);
    Engine::GameObject* icon = Box("ShardIcon", shards->transform(), {-330, 20}, {50, 50});
    screen->shardImage.Reset(Paint(icon, Engine::Color::white()));
    Engine::GameObject* gacha = Box("ShardButton", content->transform(), {0, -410}, {500, 90});
    Paint(gacha, Engine::Color(0.16f, 0.45f, 0.85f));
    // The handler is bound by its name, so renaming the method means changing this string and its
    // registration above together.
    gacha->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickGoToGacha");
    screen->val_GoToGacha.Reset(KeyLabel(Fill("Label", gacha->transform()), "", 36));
    // The racer's roles, each with its tip; the store button.
    for (int i = 0; i < 3; ++i) {
        // The buttons are centred at x = -250, 0 and 250 and are 230 wide, which leaves a gap of
        // 20. Each turn adds one entry to both lists, so index i means the same role in
        // RoleToolTipRoots, in roleLabels and in the handler's name.
        Engine::TextLabel* label = nullptr;
        Engine::Button* role = MakeButton("Role" + std::to_string(i), content->transform(),
                                          {-250.0f + 250.0f * float(i), 250}, {230, 70}, "", &label);
        role->onClick.AddPersistentListener(screen, ("OnClickRole" + std::to_string(i)).c_str());
        role->gameObject()->SetActive(false);
        screen->RoleToolTipRoots.emplace_back(role->gameObject());
        screen->roleLabels.emplace_back(label);
    }
    KeyButton("Store", content->transform(), {290, -200}, {180, 80}, "!!BUTTON_STORE", screen, "OnClickDraft");
    // Starts hidden, and Populate shows it only once a loot box for the character's shards has
    // been found.
    gacha->SetActive(false);
    screen->shardButton.Reset(gacha);

    Engine::GameObject* vfx = Box("UnlockVFX", content->transform(), {0, 0}, {600, 600});
    Paint(vfx, Engine::Color(1.0f, 0.85f, 0.3f, 0.25f));
    vfx->SetActive(false);
    screen->unlockVFX.Reset(vfx);
    // Has the same size as the banner's own root, 900 by 160, and sits in the middle of the
    // content.
    screen->bannerAttachPoint.Reset(Box("BannerAttach", content->transform(), {0, 0}, {900, 160}));

    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

// The superstar info tool tip: class, power and health, the attack of the own colour and the
// other four colours' stats.
Engine::GameObject* BuildInfoTooltip() {
    Engine::GameObject* root = Box("CharacterInfoTooltip", nullptr, {0, 0}, {520, 420});
    Paint(root, Engine::Color(0.95f, 0.92f, 0.8f));
    auto* tip = root->AddComponent<CharacterInfoTooltip>();
    auto label = [&](const std::string& name, Engine::Vector2 at, Engine::Vector2 size) {
        Engine::TextLabel* text = Label(Box(name, root->transform(), at, size), "", 30);
        text->SetColor(Engine::Color(0.1f, 0.1f, 0.15f));
        return text;
    };
    tip->img_Class.Reset(Paint(Box("Class", root->transform(), {-200, 160}, {70, 70}), Engine::Color::white()));
    tip->img_Class->SetEnabled(false); // until the racer's class gives it its icon
    tip->val_ClassName.Reset(label("ClassName", {40, 160}, {400, 60}));
    tip->val_Power.Reset(label("Power", {-120, 90}, {240, 50}));
    tip->val_Health.Reset(label("Health", {120, 90}, {240, 50}));
    tip->img_AttackGem.Reset(Paint(Box("AttackGem", root->transform(), {-200, 30}, {50, 50}), Engine::Color::white()));
    tip->val_Attack.Reset(label("Attack", {0, 30}, {300, 50}));
    // The five slots are centred at x = -200 to 200 in steps of 100. They carry no colour of their
    // own: their order alone ties them to the gems array in CharacterInfoTooltip::Populate, and
    // kGems keeps both loops at the same length.
    for (int i = 0; i < CharacterInfoTooltip::kGems; ++i) {
        Engine::GameObject* gem = Box("Gem" + std::to_string(i), root->transform(), {-200.0f + 100.0f * float(i), -80}, {90, 90});
        Paint(gem, Engine::Color(0.3f, 0.3f, 0.4f));
        tip->gemRoots.emplace_back(gem);
        tip->val_GemDamage.emplace_back(Label(Fill("Value", gem->transform()), "", 28));
    }
    Engine::GameObject* boost = Box("LTEBoost", root->transform(), {0, -170}, {300, 50});
    Paint(boost, Engine::Color(1.0f, 0.6f, 0.2f));
    // Hidden until Populate has asked whether the character is boosted in the saved mode.
    boost->SetActive(false);
    tip->lteBoostObjTarget.Reset(boost);
    return root;
}

// The first registration wins for both the template and the short name's path, so calling this
// again changes nothing and a template already registered under that path is kept.
void RegisterIfMissing(const char* shortName, const char* path, Engine::GameObject* (*builder)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, builder);
    }
    UIPrefabs::Paths.try_emplace(shortName, path);
}
} // namespace

// Makes kShortName, which the Raise functions queue, lead to the popup's template, and registers
// the banner that UnlockSequence shows.
void CharacterDetailsPopup::RegisterTemplate() {
    RegisterIfMissing(kShortName, kTemplatePath, BuildPopup);
    RegisterIfMissing(BannerController::PREFAB_NAME, "UI/Popups/Banner", BuildBanner);
    // Registered by path only: unlike the two above, the tool tip gets no short name here.
    if (!Engine::Resources::HasTemplate(kInfoTooltipPath)) {
        Engine::Resources::RegisterTemplate(kInfoTooltipPath, BuildInfoTooltip);
    }
}
