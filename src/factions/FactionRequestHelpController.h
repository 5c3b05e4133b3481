// The request-help popup "frontEnd_faction_ss_heal_request": the player's injured characters that
// are in no fight card or feud lineup and have no open request, strongest first, with the free
// help slots; a tap on one's racer card asks the faction for help with it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

class CharacterItem;
class ScrollerController;
class WrestlerTileCell;
class WrestlerTileScript;
namespace Engine {
struct AudioClip;
class GameObject;
class TextLabel;
} // namespace Engine

class FactionRequestHelpController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_faction_ss_heal_request";
    static constexpr const char* kTemplatePath = "UI/Popups/FactionRequestHelp";

    // The recycling list; its cell is a racer card.
    Engine::Ref<ScrollerController> mScroller;
    Engine::Ref<Engine::TextLabel> mPIPAvailability;
    std::shared_ptr<Engine::AudioClip> clickSound;
    std::vector<std::shared_ptr<WrestlerTileCell>> mSSList;
    bool bListRefresh = false;
    std::string tut_ss_id;

    // Whether the character may be offered: injured, in no card or lineup, not asked for yet.
    static bool IsListed(CharacterItem& character, const std::vector<std::string>& requested);
    // The player's characters to offer, in their saved order.
    static std::vector<std::shared_ptr<CharacterItem>> Offered();
    // Strongest first: negative when a goes before b, 0 for equal talent.
    static int CompareRankInFaction(const WrestlerTileCell& a, const WrestlerTileCell& b);

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void Populate();
    void UpdatePIP();
    void OnPortraitClicked(WrestlerTileScript* tile);
    void OnClickBack();
    // The tutorial's hooks: the card of the character at index (null beyond the list) and
    // whether a card shown still shows that character.
    Engine::GameObject* GetInjuredSS(int index);
    bool IsTUT_SS_StillInjured() const;
};
