// The perks popup "frontEnd_faction_perks": every faction level, highest first, with its perk
// text; the faction's current level highlighted, the levels below it unlocked, and the header's
// level and experience towards the next one kept current while the popup is open.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine
class AllianceData;
class FactionPerkDataItem;

// A row's list record: a copy of the level row (a table reload while the popup is open leaves it
// intact) and where it stands against the faction's level.
class FactionPerkData : public ScrollerDataBase {
public:
    std::shared_ptr<const FactionPerkDataItem> data;
    bool CurrentLevel = false;
    bool UnlockedLevel = false;
};

class FactionPerkTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> factionLevel, perks;
    Engine::Ref<Engine::GameObject> OffsetRoot, backgroundDefault, backgroundGrayOut, backgroundHighlight;
    Engine::Color textColorDefault = Engine::Color::white();
    Engine::Color textColorHighlight{1.0f, 0.85f, 0.3f, 1.0f};
    Engine::Color textColorDull{0.55f, 0.55f, 0.55f, 1.0f};
    // The perk text's look: glowing for the current level.
    std::string textMaterialDefault = "Text_Default", textMaterialGlow = "Text_Glow";

    void Populate(const FactionPerkData* model);
};

class FactionPerksController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_faction_perks";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FactionPerks";
    static constexpr const char* infoAlliance = "faction";

    Engine::Ref<Engine::TextLabel> xpToNextLevel, xpProgress, titleLabel;
    Engine::Ref<Engine::GameObject> xpProgressImage;
    // The recycling list of level rows; its cell template carries a FactionPerkTileController.
    Engine::Ref<ScrollerController> perksScrollerController;

    std::vector<std::shared_ptr<FactionPerkData>> perks;
    std::shared_ptr<AllianceData> alliance_data;
    // The current level's place in perks, or -1 when no row has the faction's level.
    int centredIndex = -1;

    void Setup() override;
    void OnDestroy() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate(std::shared_ptr<AllianceData> faction);

private:
    void RefreshHeader();
    std::vector<std::function<void()>> unsubscribe_;
};
