// The character details popup "UI_FrontEnd_CharacterDetails_Popup": one racer of the character
// table over the roster stand, with its shard progress, or, raised as an unlock popup, a short
// celebration after which it closes by itself. While an unlock popup is up the home's unlock
// sequence holds back (it reads isShowingUnlock).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/GemType.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class UIWidthFillBar;
namespace RGlyph {
class OrvRichGlyphLabel;
}

class CharacterDetailsPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_CharacterDetails_Popup";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/CharacterDetailsPopup";
    // The superstar info tool tip's content template.
    static constexpr const char* kInfoTooltipPath = "UI/FrontEnd/CharacterInfoTooltip";
    static constexpr const char* infoCharacterID = "infoCharacterID";
    static constexpr const char* kUnlockKey = "Unlock";
    static constexpr float kBannerDelaySeconds = 1.0f;
    static constexpr float kBannerSeconds = 1.5f;
    static constexpr float kCloseDelaySeconds = 2.0f;
    static constexpr float kStandCameraDepth = 5.0f;

    // Set from the raise of an unlock popup until its unlock sequence ends (or the popup goes
    // away before that), one for the whole program.
    static bool isShowingUnlock;

    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_CharacterName;
    std::vector<Engine::Ref<Engine::GameObject>> tempTurnOff;
    Engine::Ref<Engine::GameObject> shardsRoot;
    Engine::Ref<Engine::GameObject> unlockVFX;
    Engine::Ref<Engine::GameObject> bannerAttachPoint;
    Engine::Ref<UIWidthFillBar> fillBar_Shards;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_Shards;
    Engine::Ref<Engine::Image> shardImage;
    Engine::Ref<Engine::GameObject> shardButton;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_GoToGacha;
    // Where each role's tool tip points, in the row's role order, and the tip's settings.
    std::vector<Engine::Ref<Engine::GameObject>> RoleToolTipRoots;
    std::vector<Engine::Ref<Engine::TextLabel>> roleLabels;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();

    // Queues the details popup (shard progress) for the character.
    static void RaiseLevelUpPopup(const std::string& characterID);

    // Queues the unlock popup for the character; without a screen manager nothing is queued and
    // the flag stays clear, so no one waits for a popup that never comes.
    static void RaiseUnlockedPopup(const std::string& characterID);

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    // The base's frame, then the open-top thin frame in place of the thin one, so the stand's
    // model shows above the popup.
    void PostPush() override;
    void OnFocus() override;
    void OnDestroy() override;

    void Populate();
    // The role's tip at its anchor: "Role:" and the role's name and description; nothing for an
    // index outside the row's roles.
    void OnClickRole(int index);
    // The store, through the bottom menu.
    void OnClickDraft();
    // The loot box that drops the racer's shards: its detail screen.
    void OnClickGoToGacha();
    // The loot event the shard button leads to; empty when none drops the shards.
    const std::string& ShardGachaID() const { return shardGachaID; }
    // The tip's text for the row's role at index; empty outside its roles.
    static std::string RoleToolTipText(const std::string& characterID, int index);
    void OnClickRole0() { OnClickRole(0); }
    void OnClickRole1() { OnClickRole(1); }
    void OnClickRole2() { OnClickRole(2); }
    void LoadCharacterModel(const std::shared_ptr<CharacterItem>& characterItem);
    void UnloadCharacterModel();

    const std::string& CharacterID() const { return characterID; }
    bool IsUnlockScreen() const { return isUnlockScreen; }

    // Registers the popup's layout and, unless the registry names it already, its short name.
    static void RegisterTemplate();

private:
    Engine::Routine UnlockSequence();

    std::string characterID;
    std::string shardGachaID;
    bool isUnlockScreen = false;
    bool onStand = false;
    // The stand camera's depth before the popup raised it.
    bool cameraDepthRaised = false;
    float cacheCameraDepth = 0;
    bool unlockEnded = false;
    Engine::RoutineHandle unlockRoutine;
};

// Tool-tip content with a superstar's class, power, health, attack and the stats of the other
// gem colours. Push parameter "infoCharacterItem": the superstar.
class CharacterInfoTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* kCharacterKey = "infoCharacterItem";
    // The gem colours of the stat roots, in order.
    static constexpr int kGems = 5;

    Engine::Ref<Engine::Image> img_Class;
    Engine::Ref<Engine::TextLabel> val_ClassName;
    Engine::Ref<Engine::TextLabel> val_Power;
    Engine::Ref<Engine::TextLabel> val_Health;
    Engine::Ref<Engine::Image> img_AttackGem;
    Engine::Ref<Engine::TextLabel> val_Attack;
    std::vector<Engine::Ref<Engine::GameObject>> gemRoots;
    std::vector<Engine::Ref<Engine::TextLabel>> val_GemDamage;
    Engine::Ref<Engine::GameObject> lteBoostObjTarget;

    void Populate(UIScreen::InfoPtr info) override;
    // The battle stat a gem colour feeds (-1 for none).
    static int StatForGemType(GemType gem);
};
