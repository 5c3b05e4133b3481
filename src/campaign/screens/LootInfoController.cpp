/*
 * Builds and runs the popup that lists the loot of one quest, or of a whole fight-card event, and
 * lets the player simulate runs for it. The static entry points queue it with a ScreenInfo;
 * PushRoutine reads that into Quest, fightCard, bSimEvent and Mode, fills the reward and loot
 * grids, then calls UpdateSimState, which redraws the panel from Mode and the current balances. A
 * tap on sim goes through an upsell, a second balance check and a server request; the rewards come
 * back through a separate listener, which must be set before the request goes out. PresentRewards
 * then reveals them one by one.
 */
#include "campaign/screens/LootInfoController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "engine/util/Uuid.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/RewardManager.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/SimRewardTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

using L = LootInfoController;
using OrvCore::OrvLocalization;

// Runs during static initialisation, before a screen is built. The buttons in BuildScreen name
// their handlers by string, so a name here must match the string given there, and renaming a
// method means changing both.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<L>("OnPressSim", &L::OnPressSim);
    Register<L>("OnPressSliderPlus", &L::OnPressSliderPlus);
    Register<L>("OnPressSliderMinus", &L::OnPressSliderMinus);
    Register<L>("OnPressGetMore", &L::OnPressGetMore);
    Register<L>("OnPressSimAgain", &L::OnPressSimAgain);
    Register<L>("OnPressUnlock", &L::OnPressUnlock);
    Register<L>("CloseScreen", &L::CloseScreen);
    Register<L>("OnPressInfo", &L::OnPressInfo);
    Register<L>("OnPointerDownSlider", &L::OnPointerDownSlider);
    Register<L>("OnPointerUpSlider", &L::OnPointerUpSlider);
    return true;
}();

constexpr const char* kRankXp = "PlayerRankXP";

// Without resource data the balance counts as 0, so a positive cost reads as not covered rather
// than as free.
int Balance(const std::string& currencyId) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currencyId) : 0;
}

// Points into the live save data rather than at a copy, and is null until the player info exists,
// so callers test it before use.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData : nullptr;
}

// 0 stands for an unknown rank. PresentRewards relies on this: it skips the rank-up check when the
// rank noted before the runs was 0.
int PlayerRank() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->GetRankLevel() : 0;
}

// The possible loot as the simulation's analytics record it: the item ids.
std::vector<QFAnalyticsManager::LootReward> AnalyticsLoot(const LootInfoController::Ranges& ranges) {
    std::vector<QFAnalyticsManager::LootReward> loot;
    for (const auto& range : ranges) {
        if (range && range->Entry) {
            loot.push_back({range->Entry->GetItemID()});
        }
    }
    return loot;
}

using Hooks = CampaignFeatureHooks;

// The card's league; null without the fight cards.
LeagueData* CardLeague(const FightCard& card) {
    // The hooks are plain function slots that may be empty. Installing comes first, and an empty
    // slot then gives a neutral answer; the helpers below follow the same pattern.
    Hooks::EnsureInstalled();
    return Hooks::cardLeague ? Hooks::cardLeague(card) : nullptr;
}

LeagueData* CardLeague(const std::shared_ptr<FightCard>& card) { return card ? CardLeague(*card) : nullptr; }

// An empty result covers both a card without an entry ticket and the absence of the hook; callers
// treat the two alike.
std::optional<Hooks::Ticket> CardTicket(const FightCard& card) {
    Hooks::EnsureInstalled();
    return Hooks::cardTicket ? Hooks::cardTicket(card) : std::nullopt;
}

std::vector<std::shared_ptr<CharacterItem>> CardCharacters(const FightCard& card) {
    Hooks::EnsureInstalled();
    return Hooks::cardCharacters ? Hooks::cardCharacters(card) : std::vector<std::shared_ptr<CharacterItem>>{};
}

bool FightCardsRun() {
    Hooks::EnsureInstalled();
    return Hooks::fightCardsRun && Hooks::fightCardsRun();
}

// Passing nullptr removes the current listener, which is how OnDestroy and OnEventSimulated let go
// of it.
void SetSimRewardsListener(std::function<void(const std::vector<std::shared_ptr<RewardEntry>>&)> listener) {
    Hooks::EnsureInstalled();
    if (Hooks::setSimRewardsListener) {
        Hooks::setSimRewardsListener(std::move(listener));
    }
}

// The find-item flow's cover of the costs (currency id, amount), all in one upsell: the player is
// offered the whole charge at once, not one currency after another; nothing without the store.
void UpsellAndFind(const std::map<std::string, int>& costs, std::function<void(bool)> finished) {
    CampaignFeatureHooks::EnsureInstalled();
    if (CampaignFeatureHooks::upsellAndFind) {
        CampaignFeatureHooks::upsellAndFind({costs.begin(), costs.end()}, std::move(finished));
    }
}

// The first cost the balances do not cover (empty when all are held). The upsell checks each
// cost against the balance as it was, so a conversion paid in hard currency can still eat a
// hard-currency cost of the same charge; such a run is not sent, as the server would refuse it.
std::string ShortCost(const std::map<std::string, int>& costs) {
    // The map is walked in key order, so with several shortfalls the first id alphabetically is
    // named. With costs A 3 and B 5 against balances of 3 and 4, A is covered and B is returned.
    // Amounts of 0 or less never count as short.
    for (const auto& [currency, amount] : costs) {
        if (amount > 0 && Balance(currency) < amount) {
            return currency;
        }
    }
    return {};
}

// A reward tile template: the item goes under its attach node, the find-item mark along its
// foot; a prize tile also swells into place when it is revealed.
Engine::GameObject* TileTemplate(const char* name, Engine::Transform* parent, bool reveal) {
    using namespace ScreenLayout;
    Engine::GameObject* tile = Box(name, parent, {0, 0}, {140, 140});
    // The template stays inactive for good; CreateRewardTile copies it and switches the copy on.
    tile->SetActive(false);
    auto* script = tile->AddComponent<SimRewardTileScript>();
    // Created first, so it is child 0 of the tile, the place CreateRewardTile falls back to when
    // the script gives no attach node.
    Engine::GameObject* attach = Fill("RewardAttach", tile->transform());
    script->rewardAttachNode.Reset(attach);
    Engine::GameObject* mark = Box("FindItemHighlight", tile->transform(), {0, -62}, {140, 12});
    Paint(mark, Engine::Color(1.0f, 0.85f, 0.2f))->raycastTarget = false;
    mark->SetActive(false);
    script->findItemHighlight.Reset(mark);
    if (reveal) {
        Engine::GameObject* holder = Engine::GameObject::Create("RevealTween", tile->transform());
        holder->SetActive(false); // the group collects its tweens when it wakes
        auto* group = holder->AddComponent<UITweenController>();
        group->DisableInput = false;
        auto* swell = holder->AddComponent<TweenScale>();
        // The tween scales the attach node and not the tile's root, so the item grows from 60% to
        // full size while the find-item mark keeps its width.
        swell->target.Reset(attach->GetComponent<Engine::RectTransform>());
        swell->from = {0.6f, 0.6f, 1};
        swell->to = {1, 1, 1};
        swell->duration = 0.2f;
        // Waking the holder comes after the tween has been added and set up; woken earlier, the
        // group would find nothing to collect.
        holder->SetActive(true);
        script->revealTween.Reset(group);
    }
    return tile;
}

// A sim button carrying its price button: the spawner holds the prices, their sprites and
// currency rows as data and stays asleep, so the tap lands on the screen's own button.
Engine::Button* SimButton(const char* name, Engine::Transform* parent, LootInfoController* screen,
                          Engine::TextLabel** price, Engine::Ref<UIButtonArtSpawner>& spawner) {
    using namespace ScreenLayout;
    // The quest and the event button are both made here at the same spot and with the same
    // handler. ShowOneTimeRewards shows one and hides the other, and OnPressSim branches on
    // bSimEvent.
    Engine::Button* button = MakeButton(name, parent, {0, -110}, {420, 100}, "", price);
    button->onClick.AddPersistentListener(screen, "OnPressSim");
    Engine::GameObject* holder = Box("MultiCurrencyPrice", button->transform(), {0, 0}, {420, 100});
    holder->SetActive(false);
    auto* art = holder->AddComponent<UIButtonArtSpawner>();
    art->uiButtonStyle = UIButtonArt::UIButtonStyle::Purchase;
    art->buttonNameText = "!!SIM";
    spawner.Reset(art);
    return button;
}

// Builds the whole object tree once as a template and stores each part in the controller's fields,
// which the other methods then work with. Parts used by one view or mode alone are hidden here or
// by UpdateSimState.
Engine::GameObject* BuildScreen() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("LootInfo", 9);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    // Between the title strip and the bottom bar, which the screen keeps.
    Engine::GameObject* content = Box("Content", root->transform(), {0, -100}, {960, 1380});
    Paint(content, Engine::Color(0.12f, 0.14f, 0.2f));
    // The controller has to exist before the buttons are made, because they bind their taps to it.
    auto* screen = root->AddComponent<LootInfoController>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    screen->frameRoot.Reset(frame);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    // The quest view's header: its one-time reward with the check mark and its caption.
    Engine::GameObject* header = Box("HeaderGroup", c, {0, 560}, {900, 160});
    screen->headerGroup.Reset(header);
    screen->oneTimeNode.Reset(Box("OneTimeReward", header->transform(), {-250, 0}, {400, 160}));
    screen->oneTimeCheck.Reset(Box("OneTimeCheck", header->transform(), {-20, 0}, {60, 60}));
    Paint(screen->oneTimeCheck.Get(), Engine::Color(0.3f, 0.8f, 0.4f));
    KeyLabel(Box("OneTimeCaption", header->transform(), {250, 0}, {380, 60}), "!!ONE_TIME_REWARD", 30);
    // The event view's guaranteed rewards, one per quest, in the header's place.
    Engine::GameObject* guaranteed = Box("GuaranteedHeader", c, {0, 640}, {900, 40});
    KeyLabel(guaranteed, "!!ONE_TIME_REWARD", 30);
    guaranteed->SetActive(false);
    screen->guaranteedHeader.Reset(guaranteed);
    Engine::GameObject* guaranteedGrid = Box("GuaranteedGrid", c, {0, 535}, {900, 150});
    guaranteedGrid->SetActive(false);
    screen->guaranteedGrid.Reset(guaranteedGrid);
    screen->lootGrid.Reset(Box("LootGrid", c, {0, 320}, {900, 300}));
    // The templates hang under the root and not in the grids: the grids are emptied on a refill,
    // and NextSlot counts a grid's children to place a tile.
    screen->lootTileTemplate.Reset(TileTemplate("LootTileTemplate", root->transform(), false));
    screen->prizeTileTemplate.Reset(TileTemplate("PrizeTileTemplate", root->transform(), true));

    Engine::GameObject* sim = Box("SimGroup", c, {0, -40}, {900, 420});
    screen->simGroup.Reset(sim);
    Engine::Transform* s = sim->transform();
    // The piping along the panel's top and foot edges.
    for (float y : {207.0f, -207.0f}) {
        // The panel is 420 high and a pipe 6, so a centre at 210 - 3 = 207 puts the strip flush
        // with the edge. UpdateSimState recolours both strips.
        Engine::Image* pipe = Paint(Box("Piping", s, {0, y}, {900, 6}), screen->pipingNotReadyColor);
        pipe->raycastTarget = false;
        screen->pipingImages.emplace_back(pipe);
    }
    screen->headerText.Reset(BlankText("SimHeader", s, {0, 170}, {880, 70}, 30));
    screen->ticketsText.Reset(BlankText("Tickets", s, {330, 110}, {200, 50}, 30));
    // Above the slider's minus button, not over it.
    screen->infoButton.Reset(KeyButton("SimInfo", s, {-390, 125}, {80, 60}, "?", screen, "OnPressInfo"));
    screen->toolTipAnchor.Reset(screen->infoButton->gameObject());
    screen->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::GameObject* sliderGroup = Box("SliderGroup", s, {0, 40}, {900, 140});
    screen->sliderGroup.Reset(sliderGroup);
    Engine::Transform* g = sliderGroup->transform();
    MakeButton("LootMinus", g, {-390, 0}, {90, 90}, "-")->onClick.AddPersistentListener(screen, "OnPressSliderMinus");
    MakeButton("LootPlus", g, {390, 0}, {90, 90}, "+")->onClick.AddPersistentListener(screen, "OnPressSliderPlus");
    Engine::GameObject* bar = Box("SimSlider", g, {0, 0}, {560, 50});
    Paint(bar, Engine::Color(0.22f, 0.26f, 0.38f));
    // The slider sizes its fill by its anchors: the fill spans the bar's share of the value.
    Engine::GameObject* fill = Fill("Fill", bar->transform());
    // The fill must not catch touches, or it would cover the part of the bar the player drags on.
    Paint(fill, Engine::Color(0.4f, 0.7f, 1.0f))->raycastTarget = false;
    auto* slider = bar->AddComponent<Engine::Slider>();
    slider->fillRect.Reset(fill->GetComponent<Engine::RectTransform>());
    screen->slider.Reset(slider);
    screen->sliderMinText.Reset(BlankText("Min", g, {-300, -55}, {80, 40}, 26));
    screen->sliderMaxText.Reset(BlankText("Max", g, {300, -55}, {80, 40}, 26));
    screen->sliderValueText.Reset(BlankText("Runs", g, {0, -55}, {120, 40}, 30));
    Engine::TextLabel* price = nullptr;
    // SimButton hands back the label through price and the price spawner through questPriceButton;
    // the label can only be stored in its field once the call has returned.
    screen->simButton.Reset(SimButton("LootSimButton", s, screen, &price, screen->questPriceButton));
    screen->priceText.Reset(price);
    Engine::TextLabel* eventPrice = nullptr;
    screen->eventSimButton.Reset(
        SimButton("LootEventSimButton", s, screen, &eventPrice, screen->eventPriceButton));
    screen->eventPriceText.Reset(eventPrice);
    screen->eventSimButton->gameObject()->SetActive(false);
    // A starting value for the quest view. ShowOneTimeRewards sets it again for the view in use,
    // before any price is written.
    screen->simPriceButton = screen->questPriceButton;
    // The currency groups of a fight card's entry and of the health packs (the price button
    // shows those costs instead).
    screen->fightCardCurrencyGroup.Reset(Box("FightCardCurrency", s, {-330, -110}, {160, 60}));
    screen->fightCardCurrencyGroup->SetActive(false);
    screen->healthPackCurrencyGroup.Reset(Box("HealthPackCurrency", s, {330, -110}, {160, 60}));
    screen->healthPackCurrencyGroup->SetActive(false);
    screen->simTicketSprite = Engine::Sprite::Create("UI_Icon_SimTicket", {64, 64});
    screen->healthPackSprite = Engine::Sprite::Create("UI_Icon_HealthPack", {64, 64});
    Engine::TextLabel* unlockPrice = nullptr;
    // The unlock and get-more buttons take the slider's row, which they never share, so the
    // price button below stays in view in every case of the panel.
    screen->unlockButton.Reset(MakeButton("UnlockButton", s, {0, 40}, {420, 100}, "", &unlockPrice));
    screen->unlockButton->onClick.AddPersistentListener(screen, "OnPressUnlock");
    screen->unlockPriceText.Reset(unlockPrice);
    screen->getMoreButton.Reset(
        KeyButton("GetMoreButton", s, {0, 40}, {420, 100}, "!!BUTTON_GET_MORE", screen, "OnPressGetMore"));

    // The whole event racing: a pulse where the panel was while the server runs the matches.
    Engine::GameObject* animation = Box("SimAnimation", c, {0, -40}, {160, 160});
    // The pulse swings between 85% and 110% of its size for as long as it is active. It is
    // decoration, so it takes no touches.
    Paint(animation, Engine::Color(0.4f, 0.7f, 1.0f))->raycastTarget = false;
    auto* pulse = animation->AddComponent<TweenScale>();
    pulse->target.Reset(animation->GetComponent<Engine::RectTransform>());
    pulse->from = {0.85f, 0.85f, 1};
    pulse->to = {1.1f, 1.1f, 1};
    pulse->duration = 0.6f;
    pulse->style = UITweener::Style::PingPong;
    animation->SetActive(false);
    screen->simAnimation.Reset(animation);

    Engine::GameObject* notAvailable = Box("SimNotAvailable", c, {0, -40}, {900, 200});
    screen->notAvailableGroup.Reset(notAvailable);
    KeyLabel(notAvailable, "!!SIM_NOT_AVAILABLE", 30);

    Engine::GameObject* rewards = Box("RewardsGroup", c, {0, -450}, {900, 420});
    screen->rewardsGroup.Reset(rewards);
    Engine::Transform* r = rewards->transform();
    screen->rewardsTitle.Reset(BlankText("RewardsTitle", r, {0, 170}, {880, 60}, 32));
    Engine::GameObject* window = Box("PrizeWindow", r, {0, 40}, {900, 180});
    Engine::GameObject* prizes = Box("PrizeGrid", window->transform(), {0, 0}, {900, 180});
    // The scroll component sits on the prize grid, which is also its own content, while the window
    // around it is the viewport. PresentRewards depends on this when it reads the content's size
    // from the scroll's own object.
    auto* scroll = prizes->AddComponent<Engine::ScrollRect>();
    scroll->vertical = false;
    scroll->SetContent(prizes->GetComponent<Engine::RectTransform>());
    scroll->SetViewport(window->GetComponent<Engine::RectTransform>());
    screen->prizeScrollView.Reset(scroll);
    screen->prizeGrid.Reset(prizes);
    // This button and the next share one place. UpdateSimState shows the first for SIM_RESULT and
    // the second for SIM_COMPLETE.
    screen->simAgainButton.Reset(KeyButton("SimAgain", r, {0, -140}, {360, 100}, "!!SIM_AGAIN", screen, "OnPressSimAgain"));
    screen->finishedButton.Reset(KeyButton("Finished", r, {0, -140}, {360, 100}, "!!BUTTON_DONE", screen, "CloseScreen"));
    return root;
}

// Tiles in rows of six under the grid, from its top row down.
Engine::Vector2 NextSlot(Engine::GameObject* grid) {
    // The tile being placed is already a child of the grid, hence the minus one: the first tile
    // gets index 0.
    const int index = grid ? grid->transform()->childCount() - 1 : 0;
    const auto* rect = grid ? grid->GetComponent<Engine::RectTransform>() : nullptr;
    // Tiles are 140 wide and high on a pitch of 145 by 150. In the 300-high loot grid the top row
    // lies at 150 - 75 = 75, so the eighth tile, index 7, goes to column 1 and row 1: x = -360 +
    // 145 = -215, y = 75 - 150 = -75.
    const float top = rect ? rect->rect().height * 0.5f - 75.0f : 60.0f;
    return {-360.0f + float(index % 6) * 145.0f, top - float(index / 6) * 150.0f};
}

} // namespace

// May be called repeatedly: the template is registered once, and try_emplace leaves a path already
// stored under the short name as it is.
void LootInfoController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

const char* LootInfoController::ModeName(LootInfoMode mode) {
    switch (mode) {
    case LootInfoMode::SIM_NOT_AVAILABLE: return "SIM_NOT_AVAILABLE";
    case LootInfoMode::SIM_AVAILABLE: return "SIM_AVAILABLE";
    case LootInfoMode::SIM_RESULT: return "SIM_RESULT";
    case LootInfoMode::SIM_COMPLETE: return "SIM_COMPLETE";
    case LootInfoMode::LOOT: return "LOOT";
    }
    // Reached only by a value outside the enum; it is then reported as plain loot.
    return "LOOT";
}

// Opens the view of a single quest. The quest travels as a raw pointer, so its data must outlive
// the popup, and PushRoutine reads each value back with the type it is added with here.
void LootInfoController::CreateLootInfoPopup(QuestData* quest, LootInfoMode mode, int difficulty,
                                             const std::optional<std::string>& highlightedItem) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoQuest, quest);
    info->Add(infoMode, mode);
    info->Add(infoDiff, difficulty);
    // The key is left out when there is no item to mark, since PushRoutine tests for its presence.
    if (highlightedItem) {
        info->Add(infoItemHighlight, *highlightedItem);
    }
    UIManager::Instance()->QueuePush(kShortName, info);
}

// Opens the view of a whole event. The fight card's key alone makes PushRoutine choose this view,
// and no difficulty is passed because the event takes it from the hooks.
void LootInfoController::CreateLootInfoPopup(std::shared_ptr<FightCard> card, std::vector<std::string> lineup,
                                             LootInfoMode mode) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoFightCard, std::move(card));
    info->Add(infoMode, mode);
    info->Add(infoJoinWrestlers, std::move(lineup));
    UIManager::Instance()->QueuePush(kShortName, info);
}

// Adds up what the given number of runs costs: sim tickets for each quest of the event, the card's
// own entry price for runs beyond the free ones, and health packs if asked for. With 3 runs, 5
// quests, an entry cost of 20 and 2 free plays left, that is 15 sim tickets and 20 of the entry
// currency.
std::map<std::string, int> LootInfoController::EventSimCosts(const FightCard& card, int runs, bool healthOn) {
    std::map<std::string, int> costs;
    const LeagueData* league = CardLeague(card);
    // The conditional yields a temporary vector in both cases, and binding it to a const reference
    // keeps it alive to the end of the method.
    const auto& quests = league ? league->QuestsWithDifficulty : std::vector<std::vector<QuestData*>>{};
    // A negative difficulty turns into a huge unsigned index here, so the size check below also
    // catches it and the event counts 0 quests.
    const std::size_t difficulty = std::size_t(Hooks::eventDifficulty);
    const int questCount = difficulty < quests.size() ? int(quests[difficulty].size()) : 0;
    costs[kSimTicket] = runs * questCount;
    if (const auto ticket = CardTicket(card); ticket && !ticket->currency.empty()) {
        const int freeLeft = Hooks::cardFreePlaysLeft ? Hooks::cardFreePlaysLeft(card) : 0;
        // Free plays are used up first. With more free plays than runs the difference would be
        // negative, and max keeps it from lowering the cost.
        const int paid = ticket->cost * std::max(runs - freeLeft, 0);
        if (paid > 0) {
            // Added rather than assigned, so an entry priced in sim tickets comes on top of the
            // tickets already counted.
            costs[ticket->currency] += paid;
        }
    }
    if (healthOn) {
        CampaignFeatureHooks::EnsureInstalled();
        // Packs are counted once for the lineup and not per run, as it is healed a single time
        // before the runs are sent. An empty slot in the lineup adds nothing.
        int packs = 0;
        for (const auto& character : CardCharacters(card)) {
            packs += character && CampaignFeatureHooks::healthPacksForFullHP
                         ? CampaignFeatureHooks::healthPacksForFullHP(*character)
                         : 0;
        }
        if (packs > 0) {
            costs[kHealthPack] = packs;
        }
    }
    return costs;
}

// A one-time quest gives 1 even without tickets; UpdateSimState then offers tickets instead of the
// run. Otherwise tickets limit the runs, and so do the plays left if the quest is limited: 3 plays
// left and 10 tickets give at most 3. The result stays within 0 and kMaxRuns.
int LootInfoController::SliderMaxFor(bool oneTime, bool limited, int remaining, int tickets) {
    if (oneTime) {
        return 1;
    }
    const int runs = limited ? std::min(remaining, tickets) : tickets;
    return std::clamp(runs, 0, kMaxRuns);
}

// Turns the raw rewards of several runs into the list to reveal: the same item is summed into one
// entry, the rest is sorted, and the rank experience goes last. From A 5, experience 10, A 3 and B
// 1 it makes A 8 and B 1 in the sort's order, then experience 10. Null entries are dropped.
LootInfoController::Ranges LootInfoController::PresentationOrder(const Rewards& rewards) {
    Rewards merged;
    for (const auto& entry : rewards) {
        if (!entry) {
            continue;
        }
        const std::string id = entry->GetItemID();
        const auto same = std::find_if(merged.begin(), merged.end(),
                                       [&id](const auto& kept) { return kept->GetItemID() == id; });
        if (same == merged.end()) {
            // A copy: the bus's entries are the reply's own.
            merged.push_back(std::make_shared<RewardEntry>(*entry));
        } else {
            (*same)->Amount += entry->Amount;
        }
    }
    Ranges ordered;
    std::shared_ptr<RewardRangeEntry> xp;
    for (const auto& entry : merged) {
        // Equal bounds keep CreateRewardTile from writing a range over the count, so the tile
        // shows the summed amount of the entry itself.
        auto range = std::make_shared<RewardRangeEntry>(entry, 1, 1);
        if (entry->GetItemID() == kRankXp) {
            xp = std::move(range);
        } else {
            ordered.push_back(std::move(range));
        }
    }
    // The experience is held out until after the sort, which could otherwise move it from the end.
    RewardManager::SortRewardList(ordered);
    if (xp) {
        ordered.push_back(std::move(xp));
    }
    return ordered;
}

// One ticket per run plus the quest's own costs times the runs: with 3 runs and a quest cost of
// 10, that is 3 tickets and 30 of the other currency. Without a quest, just the tickets remain.
std::map<std::string, int> LootInfoController::SimCosts(const QuestData* quest, int runs) {
    std::map<std::string, int> costs;
    costs[kSimTicket] = runs;
    if (const auto* entry = quest ? quest->QuestCosts() : nullptr) {
        for (const auto& item : *entry) {
            // Entries without currency data are not charged, and the price button skips the same
            // ones, so the price shown and the charge agree.
            if (item.GetCurrencyData()) {
                costs[item.CurrencyID()] += item.CurrencyAmount() * runs;
            }
        }
    }
    return costs;
}

// The health feature counts as off until the gates have loaded. It is asked afresh on each call,
// so the price and the charge follow the gate's current state.
bool LootInfoController::HealthOn() {
    return FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on);
}

// --- the screen ------------------------------------------------------------------------------------------

Engine::Routine LootInfoController::PushRoutine(InfoPtr info) {
    // Clears the marks of an earlier event first, since the branches below set them only when the
    // info carries a fight card.
    Difficulty = 0;
    bSimEvent = false;
    fightCard.reset();
    joinWrestlers.clear();
    if (info && info->KeyExists(infoFightCard)) {
        fightCard = info->TryGet<std::shared_ptr<FightCard>>(infoFightCard);
        // The event's rewards come through the fight card's own reply, so it needs the feature.
        if (!fightCard || !CardLeague(fightCard) || !FightCardsRun()) {
            Engine::Debug::LogWarning("loot info: a whole fight-card event without its card or feature; refused");
            Engine::Journey::Log("loot info refused fightcard");
            // Dropping the card leaves the screen without an event, and bSimEvent is still false
            // at this point, so the event paths stay shut while it closes.
            fightCard.reset();
            CloseScreen();
            co_await PopupContentScreen::PushRoutine(std::move(info));
            co_return;
        }
        bSimEvent = true;
        // In the event view Quest is always null. Other methods rely on that to tell one quest
        // from all the quests of the event.
        Quest = nullptr;
        joinWrestlers = info->TryGet<std::vector<std::string>>(infoJoinWrestlers);
    }
    if (info) {
        if (!bSimEvent) {
            Quest = info->TryGet<QuestData*>(infoQuest);
            // A quest of a fight-card league shows and simulates by its card.
            if (Quest && FightCardsRun() && Hooks::cardOfLeague) {
                // A fight card can therefore be set outside the event view as well. Test
                // bSimEvent, not fightCard, to know which view is showing.
                fightCard = Hooks::cardOfLeague(Quest->LeagueID());
            }
            Difficulty = info->KeyExists(infoDiff) ? info->TryGet<int>(infoDiff) : 0;
        } else {
            Difficulty = Hooks::eventDifficulty;
        }
        Mode = info->KeyExists(infoMode) ? info->TryGet<LootInfoMode>(infoMode) : LootInfoMode::LOOT;
        if (info->KeyExists(infoItemHighlight)) {
            highlightedItemID = info->TryGet<std::string>(infoItemHighlight);
        }
    }
    std::string title;
    if (Mode == LootInfoMode::SIM_NOT_AVAILABLE || Mode == LootInfoMode::LOOT) {
        title = OrvLocalization::Get("!!LOOT_INFO");
    } else if (bSimEvent) {
        title = OrvLocalization::Get("!!SIM_EVENT_POPUP_TITLE");
        // The league cannot be null here: a card without one was refused at the top.
        Engine::ReplaceAll(title, "<Event>", CardLeague(fightCard)->Name());
    } else {
        title = OrvLocalization::Get("!!SIM_POPUP_TITLE");
    }
    // A quest's title replaces the one chosen above by mode. It reads as league and level in
    // capitals, such as "BOOK - LEVEL". A fight card's league name is used as it is, while other
    // leagues go through the localization table.
    if (Quest) {
        const LeagueData* league = Quest->League();
        const std::string head = league ? (league->IsFightCard ? league->Name() : OrvLocalization::Get(league->BookName))
                                        : std::string();
        title = Engine::Unicode::ToUpper(head) + " - " +
                Engine::Unicode::ToUpper(OrvLocalization::Get(Quest->LevelName()));
    }
    SetTitle(title, false, -1, true);
    const std::string shown = Quest ? Quest->ID() : bSimEvent ? CardLeague(fightCard)->ID() : std::string("-");
    Engine::Journey::Log("loot info " + shown + " mode " + ModeName(Mode));
    if (slider) {
        // The Ref tests false once the screen is gone, so a callback that fires late does nothing.
        // The asynchronous callbacks further down use the same guard.
        Engine::Ref<LootInfoController> self(this);
        slider->onValueChanged.AddListener([self](float value) {
            if (self) {
                self->OnSliderValueChanged(value);
            }
        });
    }
    // The order matters: this call picks the price button that UpdateSimState later fills, and
    // ShowLoot collects the loot list that the analytics of a simulation send.
    ShowOneTimeRewards();
    ShowLoot();
    UpdateSimState();
    // The info is moved away here, so everything read from it has to come before.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Balances may have changed while another screen was on top, so the panel is worked out again.
// This also puts the run count back to its minimum.
void LootInfoController::OnFocus() {
    PopupContentScreen::OnFocus();
    UpdateSimState();
}

void LootInfoController::OnDestroy() {
    StopListening();
    // Only the event view sets this listener, so only it clears it; a quest popup closing must not
    // take away a listener it did not set.
    if (bSimEvent) {
        SetSimRewardsListener(nullptr);
    }
    PopupContentScreen::OnDestroy();
}

// Switches the parts that differ between the quest and the event view, then fills the one-time
// rewards. The event view goes on in ShowEventRewards; the quest view shows the card's rewards if
// the quest belongs to a card, or else the quest's guaranteed drops.
void LootInfoController::ShowOneTimeRewards() {
    if (!oneTimeNode) {
        return;
    }
    // The quest view's header and sim button, or the event view's guaranteed rewards and its own.
    UIUtils::SetShown(headerGroup, !bSimEvent);
    UIUtils::SetShown(simButton, !bSimEvent);
    UIUtils::SetShown(eventSimButton, bSimEvent);
    UIUtils::SetShown(guaranteedHeader, bSimEvent);
    UIUtils::SetShown(guaranteedGrid, bSimEvent);
    simPriceButton = bSimEvent ? eventPriceButton : questPriceButton;
    if (bSimEvent) {
        ShowEventRewards();
        return;
    }
    UIUtils::DestroyChildren(oneTimeNode);
    // Kept in a local because drops may point at it; a temporary would be gone before the loop
    // reads it.
    const Rewards cardRewards = fightCard ? CardOneTimeRewards(Quest) : Rewards{};
    const auto* drops = fightCard ? &cardRewards : Quest ? Quest->GuaranteedDrops() : nullptr;
    // Hidden before the early return, so a quest without one-time rewards shows no tick.
    UIUtils::SetShown(oneTimeCheck, false);
    if (!drops || drops->empty()) {
        return;
    }
    for (const auto& reward : *drops) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(oneTimeNode->transform())) {
            tile->Populate(reward, ItemNumberOrientation::Overlapping, -1, nullptr, true);
        }
    }
    // Stays at -1 when there is no progress data, which counts as not yet earned.
    int stars = -1;
    if (QFPVEProgressionData* progress = Progress()) {
        // Quest is set whenever this line is reached: outside the event view a fight card is only
        // ever found through a quest, and the drops come from one or the other.
        progress->GetQuestStarCount(Quest->Difficulty(), Quest, stars);
    }
    // A reward already earned is shown faded and ticked.
    UIUtils::SetShown(oneTimeCheck, stars > 0);
    auto* group = oneTimeNode->GetComponent<Engine::CanvasGroup>();
    if (!group) {
        group = oneTimeNode->AddComponent<Engine::CanvasGroup>();
    }
    // Set in both cases, because the group stays on the node and would keep an earlier fade.
    group->SetAlpha(stars > 0 ? 0.5f : 1.0f);
}

void LootInfoController::ShowLoot() {
    // This list outlives the method: the analytics of a simulation read it later, so it must hold
    // the loot of the current quest or event alone.
    rewardsLoot.clear();
    Ranges base;
    Hooks::EnsureInstalled();
    const bool cards = Hooks::fightCardsManaged && Hooks::fightCardsManaged();
    // Fight-card loot comes from the card's own tables when the feature manages them. In other
    // cases the quest's weight tables are used, split into a base list and a normal list.
    if (fightCard && CardLeague(fightCard) && cards) {
        // The card's tables: for the quest (each quest of the event), the loot band of its
        // opponents' power.
        const auto& quests = CardLeague(fightCard)->QuestsWithDifficulty;
        // One quest if the popup was opened for one, otherwise the event's quests at this
        // difficulty, or none if the difficulty is out of range.
        const std::vector<QuestData*> shown =
            Quest ? std::vector<QuestData*>{Quest}
                  : std::size_t(Difficulty) < quests.size() ? quests[std::size_t(Difficulty)] : std::vector<QuestData*>{};
        for (QuestData* quest : shown) {
            const auto rewards =
                quest && Hooks::cardLootRewards ? Hooks::cardLootRewards(quest) : std::nullopt;
            for (const auto& reward : rewards ? *rewards : Rewards{}) {
                RewardManager::AddRewardToList(&rewardsLoot, reward);
            }
        }
    } else if (Quest) {
        for (const GachaWeightTable* table : Quest->WeightsTables()) {
            for (const auto& reward : table ? table->AllPossibleRewards() : Rewards{}) {
                RewardManager::AddRewardToList(&rewardsLoot, reward);
            }
        }
        for (const GachaWeightTable* table : Quest->BaseRewardWeightsTables()) {
            for (const auto& reward : table ? table->AllPossibleRewards() : Rewards{}) {
                RewardManager::AddRewardToList(&base, reward);
            }
        }
    }
    // Checked only now, after the list has been filled, as the analytics need it even when there
    // is no grid to draw in.
    if (!lootGrid) {
        return;
    }
    UIUtils::DestroyChildren(lootGrid);
    if (Quest && rewardsLoot.empty() && base.empty()) {
        Engine::Debug::Log("loot info: " + Quest->ID() + " has no loot tables");
    }
    // Base rewards always come first.
    for (Ranges* list : {&base, &rewardsLoot}) {
        // Each list is sorted on its own. Sorting them together would mix the base rewards in
        // among the others.
        RewardManager::SortRewardList(*list);
        for (const auto& range : *list) {
            CreateRewardTile(lootGrid->transform(), *range, lootTileTemplate.Get());
        }
    }
    Engine::Journey::Log("loot info tiles " + std::to_string(base.size() + rewardsLoot.size()));
    Engine::Journey::Log("loot info list " + std::to_string(base.size() + rewardsLoot.size()));
}

// Makes a text such as "x2 - x5" for the bounds 2 and 5, with each x drawn smaller and raised by
// the label's rich text.
std::string LootInfoController::RangeCountText(int min, int max) {
    const std::string x = "<size=66%><voffset=.25em>x</voffset></size>";
    return x + std::to_string(min) + " - " + x + std::to_string(max);
}

// Places one reward in a grid and gives back its tile script. The result is null without a parent
// or an entry, and also when the tile has no script, as with the plain box used when no template
// is given; callers have to test it.
SimRewardTileScript* LootInfoController::CreateRewardTile(Engine::Transform* parent,
                                                          const RewardRangeEntry& range,
                                                          Engine::GameObject* tileTemplate) {
    if (!parent || !range.Entry) {
        return nullptr;
    }
    Engine::GameObject* tile = tileTemplate ? Engine::Instantiate(tileTemplate, parent)
                                            : ScreenLayout::Box("RewardTile", parent, {0, 0}, {140, 140});
    tile->name = "Reward_" + range.Entry->GetItemID();
    tile->SetActive(true);
    if (auto* rect = tile->GetComponent<Engine::RectTransform>()) {
        // The tile must already be in the grid at this point, since NextSlot works out the place
        // from the number of children.
        rect->SetAnchoredPosition(NextSlot(parent->gameObject()));
    }
    auto* script = tile->GetComponent<SimRewardTileScript>();
    // The item goes under the script's attach node if there is one, otherwise under the tile's
    // first child, otherwise under the tile itself.
    Engine::Transform* attach = script && script->rewardAttachNode    ? script->rewardAttachNode->transform()
                                : tile->transform()->childCount() > 0 ? tile->transform()->GetChild(0)
                                                                      : tile->transform();
    if (script && highlightedItemID && range.Entry->GetItemID() == *highlightedItemID) {
        UIUtils::SetShown(script->findItemHighlight, true);
    }
    if (ItemTileScript* item = ItemTileScript::CreateItemTile(attach)) {
        item->Populate(range.Entry, ItemNumberOrientation::RewardFrame, -1, nullptr, true);
        // A real range replaces the count on the tile. With equal bounds the tile keeps the amount
        // that Populate gave it.
        if (range.min != range.max) {
            item->OverrideCountDisplay(RangeCountText(range.min, range.max));
        }
    }
    return script;
}

// Redraws the whole panel: hides the groups, reads balances and limits again, resets the slider,
// then shows what the current Mode calls for. To change what is seen, set Mode first and then call
// this. It puts selectedLevel back to the minimum, so a caller that still needs the chosen run
// count has to use it before.
void LootInfoController::UpdateSimState() {
    for (const auto& group : {simGroup, notAvailableGroup, rewardsGroup, simAnimation, sliderGroup}) {
        UIUtils::SetShown(group, false);
    }
    UIUtils::SetShown(unlockButton, false);
    UIUtils::SetShown(getMoreButton, false);
    bool sliderOffered = false;
    const int tickets = Balance(kSimTicket);
    int remaining = 0;
    refreshDate.clear();
    bool limited = false;
    const LeagueData* league = Quest ? Quest->League() : nullptr;
    // True only for a single quest of a fight-card league. In the event view Quest is null, so
    // this is false and the runs can be repeated.
    bOneTime = league && league->IsFightCard;
    if (Quest && !bOneTime) {
        if (QFPVEProgressionData* progress = Progress()) {
            // Fills remaining and refreshDate as well as telling whether the quest is limited;
            // both keep their empty values if it is not asked.
            limited = progress->GetLimitedPlayInfo(Difficulty, Quest, remaining, refreshDate);
        }
    }
    if (bSimEvent) {
        Hooks::EnsureInstalled();
        sliderMax = Hooks::maxEventRuns ? Hooks::maxEventRuns() : 0;
    } else {
        sliderMax = Quest ? SliderMaxFor(bOneTime, limited, remaining, tickets) : 0;
    }
    // A countdown from an earlier redraw has to stop, or it would go on writing its text over the
    // header chosen below.
    StopRoutine(countdown_);
    // With at least one run allowed the slider starts at 1; with none, both ends and the chosen
    // count are 0 and OnPressSim refuses the tap.
    sliderMin = selectedLevel = sliderMax > 0 ? 1 : 0;
    UIUtils::SetText(ticketsText, std::to_string(tickets));
    if (slider) {
        slider->SetMinValue(float(sliderMin));
        slider->SetMaxValue(float(std::max(sliderMax, sliderMin)));
        // Set without notifying, since the listener would price the button again in the middle of
        // the redraw; that is done once below.
        slider->SetValueWithoutNotify(float(sliderMin));
    }
    UIUtils::SetText(sliderMinText, std::to_string(sliderMin));
    UIUtils::SetText(sliderMaxText, std::to_string(sliderMax));
    UIUtils::SetText(sliderValueText, std::to_string(selectedLevel));
    switch (Mode) {
    case LootInfoMode::SIM_NOT_AVAILABLE: UIUtils::SetShown(notAvailableGroup, true); break;
    case LootInfoMode::SIM_AVAILABLE: {
        UIUtils::SetShown(simGroup, true);
        double seconds = 0;
        if (!refreshDate.empty()) {
            const Engine::DateTime at = OrvCore::RJUtils::ParseDateTime(refreshDate, Engine::DateTime());
            seconds = (at - OrvCore::RJClockUtils::ServerTimeUtc()).TotalSeconds();
        }
        // The first matching case wins. A spent limit comes before missing tickets, because buying
        // tickets would not help while no plays are left: with 0 plays left and 0 tickets the
        // player sees the unlock button.
        if (seconds > 0 && Quest && limited && remaining < 1) {
            // The unlock is paid in hard currency: the frame shows the balance.
            CreateResourceBar("HardCurrency");
            UIUtils::SetText(unlockPriceText, UIButtonArt::FormatPriceText(Quest->RefreshCost(), Balance("HardCurrency")) +
                                                  " " + OrvLocalization::Get("!!BUTTON_UNLOCK"));
            UIUtils::SetShown(unlockButton, true);
            std::string text = OrvLocalization::Get("!!SIM_LIMIT_UNLOCK_DESC");
            // The time is left blank here; the countdown started below writes it and keeps it up
            // to date.
            Engine::ReplaceAll(text, "<time>", "");
            UIUtils::SetText(headerText, text);
            countdown_ = StartRoutine(RefreshCountdown());
        } else if (Quest && tickets < 1) {
            UIUtils::SetText(headerText, OrvLocalization::Get("!!SIM_GET_TICKETS_DESC"));
            UIUtils::SetShown(getMoreButton, true);
        } else if (sliderMax >= 1) {
            UIUtils::SetText(headerText, OrvLocalization::Get(bOneTime ? "!!SIM_AVAILABLE" : "!!SIM_SLIDER_DESC"));
            // A one-time quest has a single possible run, so its slider stays hidden, yet it still
            // counts as offered and the piping takes the ready colour.
            UIUtils::SetShown(sliderGroup, !bOneTime);
            sliderOffered = true;
        }
        // Has to follow the slider's reset, as the prices are multiplied by selectedLevel.
        UpdateSimMultiCurrencyButton();
        if (auto* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_sim", "", "");
        }
        break;
    }
    case LootInfoMode::SIM_RESULT: UIUtils::SetShown(rewardsGroup, true); break;
    case LootInfoMode::SIM_COMPLETE:
        UIUtils::SetShown(rewardsGroup, true);
        UIUtils::SetShown(simAgainButton, false);
        UIUtils::SetShown(finishedButton, true);
        break;
    case LootInfoMode::LOOT: break;
    }
    // A repeatable result offers another go, while a completed one-time quest, handled in the
    // switch, offers only the way out.
    if (Mode == LootInfoMode::SIM_RESULT) {
        UIUtils::SetShown(finishedButton, false);
        UIUtils::SetShown(simAgainButton, true);
    }
    for (const auto& pipe : pipingImages) {
        if (pipe) {
            pipe->SetColor(sliderOffered ? pipingReadyColor : pipingNotReadyColor);
        }
    }
}

// Collects the prices for the chosen run count and gives them to the price button of the current
// view and to its text label. It must run again whenever selectedLevel changes.
void LootInfoController::UpdateSimMultiCurrencyButton() {
    UIUtils::SetShown(fightCardCurrencyGroup, false);
    UIUtils::SetShown(healthPackCurrencyGroup, false);
    std::vector<std::string> texts;
    std::vector<UIButtonArtSpawner::SpritePtr> sprites;
    std::vector<const CurrencyData*> rows;
    const auto row = [](const std::string& id) {
        return CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(id, true)
                                                  : nullptr;
    };
    // The three lists are read by position, so each price adds to all of them. A price brings
    // either a sprite or a currency row, with null in the place of the other.
    const auto add = [&](std::string text, UIButtonArtSpawner::SpritePtr sprite,
                         const CurrencyData* currency) {
        texts.push_back(std::move(text));
        sprites.push_back(std::move(sprite));
        rows.push_back(currency);
    };
    if (Quest) {
        add(UIButtonArt::FormatPriceText(selectedLevel, Balance(kSimTicket)), simTicketSprite, nullptr);
        if (const auto* entry = Quest->QuestCosts()) {
            for (const auto& item : *entry) {
                if (item.GetCurrencyData()) {
                    add(UIButtonArt::FormatPriceText(item.CurrencyAmount() * selectedLevel,
                                                     Balance(item.CurrencyID())),
                        nullptr, item.GetCurrencyData());
                }
            }
        }
    } else if (bSimEvent && fightCard) {
        // The frame shows the balances the event's runs are paid from.
        CreateResourceBar(kSimTicket);
        const auto costs = CurrentCosts();
        const auto cost = [&costs](const std::string& id) {
            // A cost that was never entered, such as health packs for an unhurt lineup, reads as
            // 0.
            const auto at = costs.find(id);
            return at == costs.end() ? 0 : at->second;
        };
        add(UIButtonArt::FormatPriceText(cost(kSimTicket), Balance(kSimTicket)), simTicketSprite, nullptr);
        if (const auto ticket = CardTicket(*fightCard); ticket && !ticket->currency.empty()) {
            CreateResourceBar(ticket->currency);
            add(UIButtonArt::FormatPriceText(cost(ticket->currency), Balance(ticket->currency)), nullptr,
                row(ticket->currency));
        }
        if (HealthOn()) {
            // Shows packs held and then packs needed: with 4 in stock and 2 to use, the text is
            // "4/2".
            add(std::to_string(Balance(kHealthPack)) + "/" + std::to_string(cost(kHealthPack)),
                healthPackSprite, nullptr);
        }
    }
    if (simPriceButton) {
        simPriceButton->UpdateMultiPurchaseData(texts, sprites, rows);
    }
    // The button's own line: its name, then each price.
    std::string text = OrvLocalization::Get("!!SIM");
    // With two prices the label reads as the button's name, the first price and the second, parted
    // by spaces.
    for (const std::string& price : texts) {
        text += " " + price;
    }
    UIUtils::SetText(bSimEvent && eventPriceText ? eventPriceText : priceText, text);
}

// Turns the slider's position into a whole number of runs and prices them. The plus and minus
// buttons come through here too.
void LootInfoController::OnSliderValueChanged(float value) {
    selectedLevel = RunCount(value);
    if (slider) {
        // Snaps the handle to the whole count. It must not notify, or the change would call this
        // method again.
        slider->SetValueWithoutNotify(float(selectedLevel));
    }
    UIUtils::SetText(sliderValueText, std::to_string(selectedLevel));
    UpdateSimMultiCurrencyButton();
}

void LootInfoController::OnPressSliderPlus() {
    OnSliderValueChanged(float(std::min(RunCount(slider ? slider->value() : float(selectedLevel)) + 1, sliderMax)));
}

void LootInfoController::OnPressSliderMinus() {
    // The mirror of the plus button, held at the minimum: 1 stays 1 when runs are allowed, and 0
    // stays 0 when none are.
    OnSliderValueChanged(float(std::max(RunCount(slider ? slider->value() : float(selectedLevel)) - 1, sliderMin)));
}

void LootInfoController::OnPressSim() {
    if (bSimEvent) {
        // One simulation at a time: a tap while one is being paid for or out sends nothing more.
        if (eventBusy_) {
            Engine::Debug::LogWarning("loot info: an event simulation is already under way");
            return;
        }
        // Set before the call and not after it, because SimulateEvent clears the mark itself when
        // it refuses at once, and setting it later would lock the button.
        eventBusy_ = true;
        SimulateEvent();
        return;
    }
    if (!Quest || selectedLevel < 1 || IsWaitingForRewards()) {
        Engine::Debug::LogWarning("loot info: nothing to simulate (no quest, no run or one running)");
        return;
    }
    // A slider past the tickets held is refused here: the server would refuse it anyway.
    if (selectedLevel > sliderMax) {
        Engine::Debug::LogWarning("loot info: more runs than the tickets allow; refused");
        return;
    }
    // Copied because the slider, or a redraw on focus, can change selectedLevel while the upsell
    // is open. The check and the request must use the number the player agreed to.
    const int runs = selectedLevel;
    const auto costs = SimCosts(Quest, runs);
    Engine::Ref<LootInfoController> self(this);
    UpsellAndFind(costs, [self, runs](bool covered) {
        if (!self || !covered) {
            return;
        }
        // Counts the costs against the balances as they are after the upsell, since a conversion
        // may have spent a currency that this run needs too.
        if (const std::string shortOf = ShortCost(SimCosts(self->Quest, runs)); !shortOf.empty()) {
            Engine::Debug::LogWarning("loot info: " + shortOf +
                                      " still short after the upsell; nothing sent");
            self->UpdateSimState();
            return;
        }
        self->SendSimulation(runs);
    });
}

// Sends a quest's runs to the server. The reply and the rewards come by different ways: the
// rewards through the listener set here, and the end of the request through OnSimulationReplied.
void LootInfoController::SendSimulation(int runs) {
    auto* bus = OrvCore::KQMultiplayer::Instance();
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    const LeagueData* league = Quest ? Quest->League() : nullptr;
    if (!bus || !manager || !manager->session || !league) {
        Engine::Debug::LogWarning("loot info: no server to simulate on");
        return;
    }
    // Subscribed before the request goes out, so the rewards cannot arrive with nobody listening.
    // The flag marks quests whose progress has to be fetched again before the rewards are shown.
    ListenForRewards(bOneTime || Quest->ReplayLimit() > 0);
    // Noted before any reward is granted; PresentRewards compares it with the rank afterwards to
    // spot a rank-up.
    preSimPlayerLevel = PlayerRank();
    if (auto* analytics = QFAnalyticsManager::IfPresent()) {
        OrvCore::AnalyticsQuest quest;
        quest.id = Quest->ID();
        quest.difficulty = Difficulty;
        quest.missionNumber = Quest->LevelNo();
        quest.limitedTimeLeague = league->LimitedTimeLeague();
        quest.fightCardLeague = league->IsFightCard;
        analytics->StartSimBattle(runs, quest, Difficulty, AnalyticsLoot(rewardsLoot));
    }
    Engine::Ref<LootInfoController> self(this);
    auto op = Multiplayer::Multiplayer::SimulateMatch(
        *manager->session, league->IsBook() ? std::optional(league->BookID) : std::nullopt, league->ID(), Quest->ID(),
        Difficulty, runs, fightCard && Hooks::opponentTalent ? std::max(1, Hooks::opponentTalent(*fightCard, Quest->ID(), true)) : 1,
        [self, runs](bool success, const Engine::Json::Object*) {
            if (self) {
                self->OnSimulationReplied(success, runs);
            }
        });
    bus->BlockTillMessage(OrvCore::KQMPMessageType::SIMULATE_MATCH, nullptr, op);
    op->Execute();
}

void LootInfoController::ListenForRewards(bool limited) {
    // Keeps the screen to one subscription at most; with two, the same rewards would be presented
    // twice.
    StopListening();
    auto* bus = OrvCore::KQMultiplayer::Instance();
    if (!bus) {
        return;
    }
    Engine::Ref<LootInfoController> self(this);
    simListener_ = bus->onProcessSimBattleUpdate.Subscribe([self, limited](const Rewards& rewards) {
        if (!self) {
            return;
        }
        if (limited) {
            self->SimMatchWithReplayLimit_CompleteCallback(rewards);
        } else {
            self->SimMatch_CompleteCallback(rewards);
        }
    });
}

void LootInfoController::OnSimulationReplied(bool success, int runs) {
    // No listener means the rewards have already come and been taken, so the normal case ends
    // here.
    if (!IsWaitingForRewards()) {
        return;
    }
    // The reply ended the block without rewards (a refusal, or no run earned anything): the
    // listener goes, so the next simulation presents once.
    StopListening();
    const auto* bus = OrvCore::KQMultiplayer::Instance();
    const auto* response = bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::SIMULATE_MATCH) : nullptr;
    // A negative code from the server wins. Otherwise a successful reply without rewards is logged
    // as 0, and a failure without a code as -1.
    const int code = response && response->errorCode < 0 ? response->errorCode : success ? 0 : -1;
    Engine::Journey::Log("sim run " + (Quest ? Quest->ID() : std::string("-")) + " runs " + std::to_string(runs) +
                         " failed " + std::to_string(code));
    UpdateSimState();
}

void LootInfoController::StopListening() {
    // An id of 0 means not subscribed, so calling this again does nothing.
    if (simListener_ == 0) {
        return;
    }
    if (auto* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->onProcessSimBattleUpdate.Unsubscribe(simListener_);
    }
    // Cleared even if the bus is gone, otherwise the screen would count as waiting for rewards for
    // good.
    simListener_ = 0;
}

// For runs that change limits or unlocks: the progress is fetched first, so that the redraw after
// the rewards sees the plays really left. The event's runs end here as well.
void LootInfoController::SimMatchWithReplayLimit_CompleteCallback(const Rewards& rewards) {
    StopListening();
    // Stored as a copy, since the reference may not last until the fetch answers.
    simRewardResult = rewards;
    Engine::Ref<LootInfoController> self(this);
    QFPVEProgressionData::RefreshPVEProgress([self](bool, const Engine::Json::Object*) {
        if (!self) {
            return;
        }
        // The rewards are shown whatever the re-fetch answered, once.
        Rewards kept = std::exchange(self->simRewardResult, {});
        self->SimMatch_CompleteCallback(kept);
    });
}

// Switches the screen from the sim panel to the rewards, starts their reveal, and records the
// quest's completion where runs are limited or one-time.
void LootInfoController::SimMatch_CompleteCallback(const Rewards& rewards) {
    StopListening();
    if (Quest || bSimEvent) {
        const LeagueData* cardLeague = fightCard ? CardLeague(fightCard) : nullptr;
        const std::string id = Quest ? Quest->ID() : cardLeague ? cardLeague->ID() : "-";
        Engine::Journey::Log("sim run " + id + " runs " + std::to_string(selectedLevel) + " ok");
    }
    std::string title = OrvLocalization::Get("!!SIM_REWARDS_TITLE");
    // selectedLevel is read here because the UpdateSimState call below puts it back to the
    // minimum: after 4 runs the title must say 4 and not 1.
    Engine::ReplaceAll(title, "<val1>", std::to_string(selectedLevel));
    UIUtils::SetText(rewardsTitle, title);
    // Both buttons stay locked during the reveal; PresentRewards frees them at its end.
    UIUtils::SetInteractable(simAgainButton, false);
    UIUtils::SetInteractable(finishedButton, false);
    Mode = bOneTime ? LootInfoMode::SIM_COMPLETE : LootInfoMode::SIM_RESULT;
    UpdateSimState();
    // An older reveal still under way would add its tiles to the same grid.
    StopRoutine(presentation_);
    presentation_ = StartRoutine(PresentRewards(rewards));
    // Either half of this test implies a quest, as bOneTime is set from a quest's league. Quest
    // can therefore be used below without another check, and the event view skips this block.
    if (bOneTime || (Quest && Quest->ReplayLimit() > 0)) {
        bTriggerQuestUnlock = true;
        if (Quest && Quest->IsBoss()) {
            const auto* state =
                PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->StateData : nullptr;
            // A finished boss with no quest waiting after it also raises the fight-card result
            // flag. Missing state data counts as nothing waiting.
            if (!state || state->NextQuests.empty()) {
                bTriggerFightCardResultScreen = true;
            }
        }
        // Recorded as a result with the full star count the tables give.
        if (QFPVEProgressionData* progress = Progress()) {
            progress->ProcessUnlocks(Difficulty, Quest, MiscParams::QuestResultStarCount());
        }
    }
}

// Takes the rewards by value, because the routine goes on across its waits long after the caller's
// list may be gone.
Engine::Routine LootInfoController::PresentRewards(Rewards rewards) {
    // The prizes hold still while they come in.
    if (prizeScrollView) {
        prizeScrollView->StopMovement();
        prizeScrollView->SetEnabled(false);
    }
    if (prizeGrid) {
        UIUtils::DestroyChildren(prizeGrid);
    }
    const Ranges ordered = PresentationOrder(rewards);
    // Waits in real time, so the reveal keeps its pace even when the game's time scale is changed
    // or stopped.
    co_await Engine::WaitForSecondsRealtime{initialPresentationWait};
    for (const auto& range : ordered) {
        if (prizeGrid) {
            SimRewardTileScript* tile =
                CreateRewardTile(prizeGrid->transform(), *range, prizeTileTemplate.Get());
            if (tile && tile->revealTween) {
                tile->revealTween->Play();
            }
        }
        Engine::Journey::Log("sim reward " + range->Entry->GetItemID() + " " + std::to_string(range->Entry->Amount));
        co_await Engine::WaitForSecondsRealtime{kTileStep};
        // Content wider than its window is centred on it.
        auto* content = prizeScrollView ? prizeScrollView->GetComponent<Engine::RectTransform>() : nullptr;
        auto* parent =
            content && content->transform()->parent()
                ? content->transform()->parent()->gameObject()->GetComponent<Engine::RectTransform>()
                : nullptr;
        if (content && parent && content->rect().width > parent->rect().width) {
            Engine::Vector3 at = content->transform()->localPosition();
            // Half of the overflow to the left: content 1200 wide in a 900 window goes to x = (900
            // - 1200) / 2 = -150.
            at.x = (parent->rect().width - content->rect().width) * 0.5f;
            content->transform()->SetLocalPosition(at);
        }
    }
    // A rank gained by the runs is recorded (with its reward notice) before the buttons come back.
    QFPlayerData* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                                           : nullptr;
    // The cheap tests come first, as CheckForLevelUp is the call that records the gain. A rank
    // going from 7 to 9 is checked once with both values, and the extra wait applies only if it
    // reports a rank-up.
    if (player && preSimPlayerLevel > 0 && PlayerRank() > preSimPlayerLevel &&
        player->CheckForLevelUp(preSimPlayerLevel, PlayerRank(), true)) {
        co_await Engine::WaitForSecondsRealtime{kRankUpWait};
    }
    UIUtils::SetInteractable(simAgainButton, true);
    UIUtils::SetInteractable(finishedButton, true);
    // The routine forgets its own handle when done, so a later StopRoutine does not aim at a
    // finished one.
    presentation_ = {};
    if (prizeScrollView) {
        prizeScrollView->SetEnabled(true);
    }
}

void LootInfoController::OnPressGetMore() {
    Engine::Ref<LootInfoController> self(this);
    // Asks for a single ticket, the least that lets the panel offer a run; the redraw then works
    // out the slider from the new balance.
    UpsellAndFind({{kSimTicket, 1}}, [self](bool success) {
        if (self && success) {
            self->Mode = LootInfoMode::SIM_AVAILABLE;
            self->UpdateSimState();
        }
    });
}

void LootInfoController::OnPressInfo() {
    const char* tip = bSimEvent ? "!!SIM_EVENT_HELP_TIP" : "!!SIM_HELP_TIP";
    if (UIToolTipController::HasInstance()) {
        // The tip points at the info button, or at the whole screen if the anchor is missing.
        UIToolTipController::Instance()->Show(toolTipAnchor ? toolTipAnchor.Get() : gameObject(),
                                              toolTipConfig, OrvLocalization::Get(tip));
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    Engine::Journey::Log(std::string("loot info help ") + (bSimEvent ? "event" : "quest"));
}

// Sends nothing itself. It goes back to the sim panel with fresh balances and the minimum run
// count, and the player taps sim again.
void LootInfoController::OnPressSimAgain() {
    Mode = LootInfoMode::SIM_AVAILABLE;
    UpdateSimState();
}

// Pays hard currency to lift the play limit of a quest before its refresh time.
void LootInfoController::OnPressUnlock() {
    auto* bus = OrvCore::KQMultiplayer::Instance();
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    const LeagueData* league = Quest ? Quest->League() : nullptr;
    if (!bus || !manager || !manager->session || !league) {
        return;
    }
    if (Balance("HardCurrency") < Quest->RefreshCost()) {
        // No callback is passed, so getting the currency does not unlock by itself; the player
        // presses the button again.
        UpsellAndFind({{"HardCurrency", Quest->RefreshCost()}}, nullptr);
        return;
    }
    Engine::Ref<LootInfoController> self(this);
    // Set before the request is sent, so the answer finds it. The redraw then reads the lifted
    // limit and brings back the slider.
    bus->pveProgressCallbackAfterReplayRefresh = [self](bool success, const Engine::Json::Object*) {
        if (self && success) {
            self->UpdateSimState();
        }
    };
    auto op = Multiplayer::Multiplayer::RefreshPVELimitByHC(*manager->session, league->IsBook() ? league->BookID : "Default",
                                                            Difficulty, league->ID(), Quest->ID(), nullptr);
    bus->BlockTillMessage(OrvCore::KQMPMessageType::REFRESH_PVE_LIMIT_BY_HC, nullptr, op);
    op->Execute();
}

// Rewrites the header once a second until the refresh time is reached, then redraws the panel so
// the runs can be offered again.
Engine::Routine LootInfoController::RefreshCountdown() {
    const Engine::DateTime at = OrvCore::RJUtils::ParseDateTime(refreshDate, Engine::DateTime());
    while (true) {
        // Measured against the server's clock, so a wrong device clock does not shift it. The cast
        // drops fractions, and 0.9 seconds left already counts as finished.
        const int seconds = int((at - OrvCore::RJClockUtils::ServerTimeUtc()).TotalSeconds());
        std::string text = OrvLocalization::Get("!!SIM_LIMIT_UNLOCK_DESC");
        Engine::ReplaceAll(text, "<time>", PlayerInfoScript::BuildSeasonDaysString(std::max(seconds, 0)));
        UIUtils::SetText(headerText, text);
        if (seconds <= 0) {
            break;
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
    // A short pause after zero before the limit is read again; meanwhile the header shows a time
    // of 0.
    co_await Engine::WaitForSeconds{2.0f};
    // Cleared before the redraw, because UpdateSimState stops whatever countdown_ holds, and that
    // would be this very routine.
    countdown_ = {};
    UpdateSimState();
}

// --- the whole fight-card event ---------------------------------------------------------------------

std::map<std::string, int> LootInfoController::CurrentCosts() const {
    // Health packs are charged only while the health feature is on, as the price button shows
    // them: a charge the price never showed would take packs the player was not asked for.
    if (bSimEvent && fightCard) {
        return EventSimCosts(*fightCard, selectedLevel, HealthOn());
    }
    // Both branches use the count chosen at this moment, so a call made after the slider moved or
    // was reset gives a different sum.
    return SimCosts(Quest, selectedLevel);
}

// Fills the event's grid with one guaranteed reward per quest. A card without an entry ticket or a
// league leaves the grid empty.
void LootInfoController::ShowEventRewards() {
    UIUtils::DestroyChildren(guaranteedGrid);
    const bool tier = fightCard && CardTicket(*fightCard);
    if (!tier || !CardLeague(fightCard)) {
        return;
    }
    const auto& quests = CardLeague(fightCard)->QuestsWithDifficulty;
    // A named empty vector, so that matches can refer to it without copying the quest list.
    const std::vector<QuestData*> none;
    const std::vector<QuestData*>& matches =
        std::size_t(Difficulty) < quests.size() ? quests[std::size_t(Difficulty)] : none;
    // From the last quest to the first: the first entry of each quest's one-time reward.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        const Rewards rewards = CardOneTimeRewards(*it);
        if (rewards.empty()) {
            continue;
        }
        const auto& reward = rewards.front();
        if (guaranteedGrid) {
            CreateRewardTile(guaranteedGrid->transform(),
                             RewardRangeEntry(reward, reward->Amount, reward->Amount),
                             lootTileTemplate.Get());
        }
    }
}

// Looks up the one-time rewards of a quest by its place in the card's league. The result is empty
// without a card, ticket, league, hook or reward row.
LootInfoController::Rewards LootInfoController::CardOneTimeRewards(const QuestData* quest) const {
    const bool tier = fightCard && CardTicket(*fightCard);
    if (!tier || !CardLeague(fightCard)) {
        return {};
    }
    // The reward row of the quest's place in its league (its last place; the first when absent).
    const std::vector<QuestData*>& order = CardLeague(fightCard)->Quests;
    const auto at = quest ? std::find(order.rbegin(), order.rend(), quest) : order.rend();
    // Turns the reverse search back into a normal index. In the order A, B, C, B a search for B
    // stops at the last one, 4 steps from the reverse end, which gives index 3; C is 3 steps away
    // and gives 2.
    const std::size_t index = at == order.rend() ? 0 : std::size_t(std::distance(at, order.rend()) - 1);
    auto rewards = Hooks::cardOneTimeRewards ? Hooks::cardOneTimeRewards(*fightCard, index) : std::nullopt;
    return rewards ? std::move(*rewards) : Rewards{};
}

// Pays for and starts the event's runs, in one or two passes. If the lineup needs 3 packs, the
// first pass covers them with the other costs, heals, and calls this method again; the second pass
// finds eventHealed_ set and sends. The refusals here clear eventBusy_, so the button answers
// again.
void LootInfoController::SimulateEvent() {
    if (!fightCard || selectedLevel < 1) {
        Engine::Debug::LogWarning("loot info: no event run to simulate");
        eventBusy_ = false;
        return;
    }
    if (selectedLevel > sliderMax) {
        Engine::Debug::LogWarning("loot info: more event runs than allowed; refused");
        eventBusy_ = false;
        return;
    }
    const int runs = selectedLevel;
    const auto costs = CurrentCosts();
    Engine::Ref<LootInfoController> self(this);
    UpsellAndFind(costs, [self, runs](bool covered) {
        LootInfoController* screen = self.Get();
        if (!screen) {
            return;
        }
        // The player turned the offer down, or the card went away meanwhile.
        if (!covered || !screen->fightCard) {
            screen->eventBusy_ = false;
            return;
        }
        // Counted again, because balances and the lineup's health may have changed while the
        // upsell was open.
        const auto now = screen->CurrentCosts();
        const auto packs = now.find(kHealthPack);
        // Healed once already: a lineup still short of full health goes as it is, not round again.
        if (packs == now.end() || packs->second <= 0 || screen->eventHealed_) {
            auto charged = now;
            charged.erase(kHealthPack); // what the heal left short does not stop the run
            if (const std::string shortOf = ShortCost(charged); !shortOf.empty()) {
                Engine::Debug::LogWarning("loot info: " + shortOf +
                                          " still short after the upsell; nothing sent");
                screen->eventBusy_ = false;
                screen->UpdateSimState();
                return;
            }
            screen->SendEventSimulation(runs);
            return;
        }
        // The lineup is healed with the packs first; then the costs are counted again without them.
        std::vector<std::shared_ptr<CharacterItem>> hurt;
        for (const auto& character : CardCharacters(*screen->fightCard)) {
            // Only characters whose current HP is below stat 0 are passed to the heal.
            if (character && character->CalculateCurrentHP() < character->GetStat(0)) {
                hurt.push_back(character);
            }
        }
        CampaignFeatureHooks::EnsureInstalled();
        if (!CampaignFeatureHooks::healWithHealthPacks) {
            // Without the healing there is nothing to wait for: the screen takes the next tap.
            Engine::Debug::LogError("Heal Wrestler Fail");
            screen->eventBusy_ = false;
            return;
        }
        CampaignFeatureHooks::healWithHealthPacks(hurt, [self](bool healed) {
            if (!self) {
                return;
            }
            if (!healed) {
                Engine::Debug::LogError("Heal Wrestler Fail");
                self->eventBusy_ = false;
                return;
            }
            // Must be set before the second pass, or a lineup that still needs packs would be
            // healed over and over.
            self->eventHealed_ = true;
            self->SimulateEvent();
        });
    });
}

// Sends the event's runs once they are paid for and the lineup is healed. Like SendSimulation, it
// sets the listener and notes the rank before anything goes out.
void LootInfoController::SendEventSimulation(int runs) {
    Hooks::EnsureInstalled();
    const bool server = Hooks::simServerUp && Hooks::simServerUp();
    if (!server || !fightCard || !CardLeague(fightCard)) {
        Engine::Debug::LogWarning("loot info: no fight card server to simulate on");
        eventBusy_ = false;
        return;
    }
    // The mark holds for one run only, so the next simulation checks the lineup's health again.
    eventHealed_ = false;
    Engine::Ref<LootInfoController> self(this);
    SetSimRewardsListener([self](const Rewards& rewards) {
        if (self) {
            self->SimMatchWithReplayLimit_CompleteCallback(rewards);
        }
    });
    preSimPlayerLevel = PlayerRank();
    // The server races the event: its animation stands where the panel was until the answer.
    UIUtils::SetShown(simAnimation, true);
    UIUtils::SetShown(simGroup, false);
    if (auto* analytics = QFAnalyticsManager::IfPresent()) {
        OrvCore::AnalyticsQuest quest;
        quest.id = CardLeague(fightCard)->ID();
        quest.difficulty = Difficulty;
        quest.fightCardLeague = true;
        const auto costs = CurrentCosts();
        const auto tickets = costs.find(kSimTicket);
        // The event reports its sim tickets as the number of battles: 2 runs of an event with 5
        // quests count as 10.
        analytics->StartSimBattle(tickets == costs.end() ? 0 : tickets->second, quest, Difficulty,
                                  AnalyticsLoot(rewardsLoot));
    }
    const bool sent = Hooks::simulateEvent && Hooks::simulateEvent(*fightCard, runs, [self, runs](bool success) {
        if (self) {
            self->OnEventSimulated(success, runs);
        }
    });
    if (!sent) {
        // A request that never left gets no reply, so the failure path is run by hand to clear the
        // busy mark, drop the listener and bring the panel back.
        OnEventSimulated(false, runs);
    }
}

// Ends an event simulation, whether it worked, was refused or was never sent.
void LootInfoController::OnEventSimulated(bool success, int runs) {
    eventBusy_ = false;
    Hooks::EnsureInstalled();
    const int code = Hooks::simErrorCode ? Hooks::simErrorCode() : 0;
    SetSimRewardsListener(nullptr);
    const LeagueData* cardLeague = fightCard ? CardLeague(fightCard) : nullptr;
    const std::string id = cardLeague ? cardLeague->ID() : std::string("-");
    // A negative error code counts as a failure even if the reply reports success.
    if (!success || code < 0) {
        Engine::Journey::Log("sim run " + id + " runs " + std::to_string(runs) + " failed " +
                             std::to_string(code < 0 ? code : -1));
        // Rewards already on screen are left alone; a late failure must not replace them with the
        // sim panel.
        if (Mode != LootInfoMode::SIM_RESULT) {
            Mode = LootInfoMode::SIM_AVAILABLE;
            UpdateSimState();
        }
        return;
    }
    if (Mode == LootInfoMode::SIM_AVAILABLE) {
        // Runs that earned nothing raise no rewards: the panel comes back instead of staying hidden.
        UpdateSimState();
    }
    const auto cardId = fightCard && Hooks::cardId ? Hooks::cardId(*fightCard) : std::nullopt;
    if (auto* analytics = QFAnalyticsManager::IfPresent(); analytics && cardId) {
        const auto lineup = Hooks::fightClubLineup ? Hooks::fightClubLineup() : Hooks::LineupFacts();
        // Counts the lineup slots that hold a character, since the list may contain empty ones.
        int filled = 0;
        for (const auto& character : CardCharacters(*fightCard)) {
            filled += character ? 1 : 0;
        }
        std::string transaction = Engine::Uuid::NewText();
        // Takes the hyphens out of the fresh id, so the transaction is one unbroken string.
        transaction.erase(std::remove(transaction.begin(), transaction.end(), '-'), transaction.end());
        const auto ticket = CardTicket(*fightCard);
        analytics->TrackFightCard(QFAnalyticsManager::FightCardProgress::sim, transaction, *cardId, lineup.rewardTier,
                                  filled, lineup.talent, lineup.autofill, ticket ? ticket->cost : 0);
    }
}
