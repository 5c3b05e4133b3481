// The health widget of a character tile or info bar: a bar and a "current/maximum" label of the
// character's HP, shown while it is hurt, and one action button that heals it with health packs
// (the heal popup when the owned packs do not cover a full heal) or, switched over, asks the
// player's faction for help. It refreshes once a second,
// switches its mode through a short animation and can animate a change of the bar; both
// animations share one lock, and each releases it by the end of its time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/hud/BattleHudWidgets.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/AnimationCurve.h"
#include "server/ServerCallbacks.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;

class HealthInfoGroup : public Engine::Behaviour {
public:
    enum class HealthInfoState { SINGLE_HEAL = 0, MAX_HEAL = 1, INJURED = 2, REQUEST_HELP = 3 };
    static constexpr float HEAL_FILL_ANIMATION_DURATION = 2.0f;
    static constexpr float kRefreshSeconds = 1.0f;

    // The bar: a bar script (made under healthBarPrefabRoot when none is bound), else a plain
    // image whose horizontal scale is the fill.
    Engine::Ref<HealthBarScript> healthBarScript;
    Engine::Ref<Engine::Transform> healthBarPrefabRoot;
    Engine::Ref<Engine::Image> healthBar;
    // Shown and hidden with the health root.
    std::vector<Engine::Ref<Engine::GameObject>> objsListToFollowRoot;
    // A bound counter keeps the widget refreshing.
    Engine::Ref<Engine::TextLabel> val_counter;
    // The effect made when the bar animates a change, and the sounds of the fill and of a full bar.
    Engine::Ref<Engine::Transform> healVFXRoot;
    Engine::Ref<Engine::GameObject> healVFXPrefab;
    OrvCore::OrvSoundPlayer::Clip healthBarFill;
    OrvCore::OrvSoundPlayer::Clip healthBarFull;
    Engine::Ref<Engine::TextLabel> healthLabel;
    Engine::Ref<Engine::GameObject> healthRootObject;
    Engine::Ref<Engine::GameObject> HealButtonGroup;
    Engine::Ref<Engine::Button> HealButtonArt;
    // The action button's art: its name, price and the price icon of the mode (a heal costs
    // health packs, a help request one of the faction's slots).
    Engine::Ref<UIButtonArtSpawner> HealButtonArtSpawner;
    UIButtonArt::SpritePtr HealModeSprite;
    UIButtonArt::SpritePtr FactionModeSprite;
    Engine::Ref<Engine::TextLabel> descriptionLabel;
    Engine::Ref<Engine::TextLabel> val_HealthPackCost;
    // The action button's name and the switch between healing and asking the faction.
    Engine::Ref<Engine::TextLabel> buttonLabel;
    Engine::Ref<Engine::GameObject> toggleButtonGroup;
    Engine::Ref<UITweenController> hideDescriptionTween;
    Engine::Ref<UITweenController> showDescriptionTween;
    Engine::AnimationCurve healFillAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool isOpponent = false;
    bool isShortCostText = false;

    void Populate(std::shared_ptr<CharacterItem> character);
    void Refresh(bool animate);
    HealthInfoState currState() const { return m_CurrState; }
    void SetState(HealthInfoState state);
    void SetHealActive(bool active);
    void RefreshCurrState();
    bool IsAnimating() const { return isAnimating; }
    // Takes the lock when it is free; whether it did.
    bool AcquireAnimationLock();
    void OnClickHeal();
    // A character still short of full health is healed through the find-item offer for one
    // health pack: fully (maxHeal) or by one pack, the callback hearing the heal's answer.
    void OnClickHealWrestler(bool maxHeal, OrvCore::MessageCallback callback);
    // The action button's object, or none.
    Engine::GameObject* GetHealButtonRoot() const;
    // Healing and asking the faction for help take turns; nothing else switches.
    void OnClickToggleHealButton();
    // Animates the bar to targetFill over overrideTime seconds (-1: the default), the label
    // counting from startingHP to targetHP when both are given (not -1).
    void AnimateHealthChange(float targetFill, int startingHP, int targetHP, float overrideTime = -1);

    void Awake() override;
    void Update() override;
    // A routine stopped with its object gives the lock back.
    void OnDisable() override { isAnimating = false; }

private:
    // Makes the bar script under its root when none is bound.
    void CreateParts();
    Engine::Image* FillImage() const;
    // The HP shown: boosted on the pre-match screen (an opponent scaled by its quest), with the
    // trainers' health elsewhere.
    void CurrentAndMaximum(int& current, int& maximum) const;
    float HealthFactor() const;
    Engine::Routine ToggleTo(HealthInfoState state);
    void ApplyHelpState();
    Engine::Routine HealthChange(float targetFill, int startingHP, int targetHP, float duration);
    // The reply of a heal sent from here: the bar animates from the HP shown now to the HP the
    // heal gave, then the stored callback hears the reply.
    OrvCore::MessageCallback HealReply();
    std::shared_ptr<CharacterItem> wrestler;
    HealthInfoState m_CurrState = HealthInfoState::MAX_HEAL;
    bool isAnimating = false;
    bool isMaxHeal = false;
    OrvCore::MessageCallback healCallback;
    float lastRefreshTime = -1;
};
