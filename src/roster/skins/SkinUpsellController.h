// The skin upsell "frontEnd_skin_upsell": shown when the player lacks the skin shards a skin costs;
// the shard's icon, the balance against the cost, its description and where it can be found.
#pragma once
#include <string>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "navigation/HomeHooks.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine

class SkinUpsellController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_skin_upsell";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/SkinUpsell";
    static constexpr const char* KEY_COST = "cost";
    static constexpr const char* KEY_IS_PREMIUM = "isPremium";

    Engine::Ref<Engine::Image> maskIcon;
    Engine::Ref<Engine::TextLabel> haveAmount, costAmount, descriptionText;
    bool isPremium = false;
    // Where the premium skin shard is found, whichever shard the skin costs: the premium shard is
    // the one every skin takes.
    Engine::Ref<HomeHooks::RedirectList> redirectList;
    static constexpr const char* kRedirectCurrency = "SkinShardPremium";
    std::string redirectCurrency;

    // Queues the upsell for a skin costing cost of its shard currency.
    static void Show(int cost, bool isPremium);

    Engine::Routine PushRoutine(InfoPtr info) override;
};
