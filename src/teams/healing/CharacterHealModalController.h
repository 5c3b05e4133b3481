// The heal popup "frontEnd_character_heal_modal": heals one character or a team with health
// packs, buying the missing packs first. It opens for one character from a health widget and for
// the team from the pre-match screen's heal-all button and its start warnings (knocked-out or low
// health), where a continue button goes on to the match instead.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "server/ServerCallbacks.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/widgets/UIButtonArt.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class CharacterItem;

class CharacterHealModalController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_character_heal_modal";
    static constexpr const char* kCharacterList = "characterList";
    static constexpr const char* kCallBack = "callBack";
    static constexpr const char* kContinueCallBack = "continueCallBack";
    static constexpr const char* kSingleHeal = "singleHeal";
    static constexpr const char* kType = "type";
    static constexpr const char* kShowAsWarning = "showAsWarning";

    enum class ModalType { REGULAR = 0, KO_WARNING = 1, HEALTH_WARNING = 2 };
    using CharacterList = std::vector<std::shared_ptr<CharacterItem>>;

    Engine::Ref<Engine::TextLabel> valImproveDescription;
    Engine::Ref<Engine::GameObject> buyRoot;
    Engine::Ref<Engine::Button> buyButtonArt;
    Engine::Ref<Engine::TextLabel> buyPrice;
    Engine::Ref<Engine::GameObject> healRoot;
    Engine::Ref<Engine::Button> healButtonArt;
    Engine::Ref<Engine::TextLabel> healLabel;
    Engine::Ref<Engine::TextLabel> healPrice;
    // The currency icons of the two prices: health packs on the heal, the package's source
    // currency on the buy.
    Engine::Ref<UIButtonArt> healPriceArt;
    Engine::Ref<UIButtonArt> buyPriceArt;
    Engine::Ref<Engine::GameObject> cancelRoot;
    Engine::Ref<Engine::GameObject> goRoot;

    CharacterList characters;
    std::shared_ptr<CharacterItem> character;
    bool single = false;
    OrvCore::MessageCallback callback;
    std::function<void()> battleContinueCallback;
    bool showAsWarning = false;

    static void RegisterTemplate();
    static void OpenHealModal(const CharacterList& characters, bool single, OrvCore::MessageCallback callback,
                              ModalType type, std::function<void()> battleContinueCallback, bool showAsWarning);

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;

    void Populate(ModalType type);
    void Refresh(ModalType type);
    // Packs a full heal takes: the single character's, or the sum over the team.
    int GetMaxHealHealthPackCount() const;

    void OnTapHeal();
    void OnTapBuyAndFullHeal();
    void OnTapBattle();
    void OnTapCancel();

    // What the figures give: the packages to buy for need packs, and the description.
    struct Figures {
        int packCount = 0, owned = 0, need = 0, targetAmount = 0, currencyAmount = 0, healAmount = 0;
    };
    Figures Compute() const;

    // Sends the heal to full of the single character, or the batch of the team's hurt ones.
    void HealCharacter(OrvCore::MessageCallback done);
    // The reply handlers; each does nothing on failure.
    void MaxHealStartCallBack(bool success, const Engine::Json::Object* payload);
    void CurrencyConversionCallBack(bool success, const Engine::Json::Object* payload);
    void CharacterHealMaxCallBack(bool success, const Engine::Json::Object* payload);
    // Closes once the character is full, else heals again with the packs left (packsBefore: the
    // balance before this heal).
    void CharacterSingleHealCallBack(bool success, const Engine::Json::Object* payload, int packsBefore);

private:
    ModalType type_ = ModalType::REGULAR;
};
