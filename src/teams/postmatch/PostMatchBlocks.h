// Building blocks for post-match panels: a reveal flow of reveal steps that the player can skip a
// step or everything at a time, the loader that brings a post-match panel into a battle scene on
// demand, a reward tile on a loot-crate background and a named reward tile. The victory and defeat
// screens run fixed sequences of their own; no screen uses these yet.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Commands.h"
#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

namespace Engine {
class Image;
class TextLabel;
class Transform;
class Sprite;
} // namespace Engine
class RewardEntry;
class ItemTileScript;
class UITweenController;

// A serial command whose skips stop after the sub-commands marked as skip points.
class PostMatchRevealCommand : public Commands::SerialCommand {
public:
    std::vector<bool> skipPoints;

    // Refused (false) while the command runs.
    virtual bool Add(Commands::CommandPtr command, bool isNextSkipPoint);
    // Finishes the running sub-command and those after it at once, up to and including the first
    // skip point; without one the whole command completes.
    virtual void SkipToNext();
};

// The reveal commands of a post-match panel, one after another.
class PostMatchFlowCommand : public Commands::GenericSerialCommand<PostMatchRevealCommand> {
public:
    using Reveal = std::shared_ptr<PostMatchRevealCommand>;

    explicit PostMatchFlowCommand(std::vector<Reveal> reveals);
    ~PostMatchFlowCommand() override;

    // Raised when the first reveal has completed, and when the second to last has.
    Engine::Event<> showSkipAllButton;
    Engine::Event<> showSummaryButtons;

    int GetCompleteCount() const { return completeCount; }
    // Inserting before the running reveal keeps that one running.
    void InsertCommand(int index, Reveal command);
    void SkipToNextInCurrentReveal();
    // Finishes every reveal before the last at once and starts the last; only after the first
    // reveal completed and while one before the last runs.
    void SkipToSummary();

private:
    void OnRevealComplete(Commands::Command* target);
    Commands::Command::CompleteCallback RevealListener() {
        return Commands::Command::CompleteCallback::Bind(this, &PostMatchFlowCommand::OnRevealComplete);
    }
    std::vector<Commands::Command*> subscribed_;
};

// Brings the post-match panel into the battle scene once, on demand.
class PostMatchPanelLoader : public OrvCore::Singleton<PostMatchPanelLoader> {
public:
    static constexpr const char* kPanelPath = "UI/All/UI_Battle_PostMatch_r16";

    Engine::Ref<Engine::Camera> UICameraFromScene;
    Engine::Ref<Engine::Behaviour> theController;
    std::string resourcePath;
    // How often the panel was loaded.
    int loads = 0;

    void Start() override;

    // The loaded panel's controller (loaded and made under the loader the first time); its canvas
    // is switched on. A controller of another type is an error.
    template <class T> T* GetController() {
        if (!theController) {
            // The controller is the panel's component of the asked type, wherever it sits among
            // the panel's components (a canvas usually comes first).
            if (Engine::GameObject* made = Load()) {
                T* controller = made->GetComponent<T>();
                if (!controller) {
                    Engine::Object::Destroy(made);
                    throw std::logic_error("the post-match panel has no controller of that type");
                }
                theController.Reset(controller);
                PointCanvasAtCamera();
            }
        }
        EnableCanvas();
        if (!theController) {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(theController.Get());
        if (!typed) {
            throw std::logic_error("the post-match panel's controller is of another type");
        }
        return typed;
    }
    bool HasController() const { return bool(theController); }
    void DestroyController();

private:
    // Makes the panel under the loader; none without its resource.
    Engine::GameObject* Load();
    void EnableCanvas();
    void PointCanvasAtCamera();
    Engine::Routine WaitForUIManager();
};

class PostMatchRewardScrollerTile : public Engine::Behaviour {
public:
    enum class LootCrateType { None = 0, White = 1, Silver = 2, Gold = 3 };

    Engine::Ref<Engine::Image> LootCrateBG;
    Engine::Ref<Engine::TextLabel> val_RewardType;
    Engine::Ref<Engine::GameObject> RewardSpawnPoint, LootRewardSpawnPoint;
    std::shared_ptr<Engine::Sprite> LootCrateWhiteClosed, LootCrateWhiteOpen, LootCrateSilverClosed, LootCrateSilverOpen,
        LootCrateGoldClosed, LootCrateGoldOpen;
    // How an XP reward's tile is drawn: its icon's colour and material, and its count's colour.
    Engine::Color colorXP = Engine::Color(0.55f, 0.85f, 1.0f);
    std::string materialXP;
    Engine::Color colorXPtext = Engine::Color(0.55f, 0.85f, 1.0f);
    Engine::Ref<ItemTileScript> madeTile;

    void SetLootCrateBGByType(LootCrateType type, bool isOpen);
    // A count read from text (0 when it is not a number); an XP tile counts with "+".
    void Populate(LootCrateType lootCrateType, const std::string& rewardType, std::shared_ptr<Engine::Sprite> sprite,
                  const std::string& text, bool spaceyLayout, bool showShadow, std::function<void()> onClick,
                  bool isXP);
    void Populate(LootCrateType lootCrateType, const std::string& rewardType, std::shared_ptr<RewardEntry> reward,
                  bool spaceyLayout, bool showShadow);

private:
    Engine::Transform* SpawnPointFor(LootCrateType type) const;
};

class PostMatchMultiRewardTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_RewardName;
    Engine::Ref<Engine::GameObject> itemAttachPoint;
    Engine::Ref<UITweenController> ShowTween, HideTween;

    void Populate(std::shared_ptr<RewardEntry> reward);
};
