/*
 * Runs the screen shown after a won match. Pushing it starts one coroutine, VictorySequence, which
 * plays the title, waits for the match result, builds stars, bags, rewards and XP bar in
 * InitializeScreen, reveals them step by step and ends by showing the buttons. Locked bags can be
 * bought from then on: the bag sends the purchase through PostMatchUtils, and the callback places
 * the reward, opens the bag and refreshes the screen's currency counters. Results come from state
 * shared through PostMatchUtils and RewardManager, so building has to wait until resultReceived is
 * set.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "battle/model/GameStateData.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "core/features/MenuType.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "gear/economy/RewardEntry.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "loot/gacha/screens/GachaProbabilityListController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardManager.h"
#include "session/player/GameNoticeNode.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "social/GameNoticeManager.h"
#include "social/rankup/PlayerRankupController.h"
#include "store/CurrencyPrompts.h"
#include "teams/PostMatchUtils.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "teams/postmatch/PostMatchWarScoreRewardsScript.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// Without a PlayerInfoScript the mode falls back to PVE, so neither the PVP nor the FF branches
// are taken.
MatchMode Mode() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.matchMode : MatchMode::PVE;
}

QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// A missing player counts as unlocked; buying locked bags is off only when there is a player who
// lacks the feature.
bool LockedRewardsUnlocked() {
    const QFPlayerData* player = Player();
    return !player || player->IsFeatureUnlocked(MenuType::BattlePurchaseLockedRewards);
}

int Owned(const std::string& currency) {
    return PlayerInfoScript::HasInstance()
               ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(currency)
               : 0;
}

CurrencyData* CurrencyRow(const std::string& id) {
    return CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(id, true) : nullptr;
}

// Takes null references quietly, so a layout may leave out a part without a check at the call.
void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) {
        go->SetActive(shown);
    }
}

// A bag's art for its index; a list too short leaves the layout's art.
void SetSpriteAt(const Engine::Ref<Engine::GameObject>& go,
                 const std::vector<std::shared_ptr<Engine::Sprite>>& sprites, int index) {
    auto* image = go ? go->GetComponent<Engine::Image>() : nullptr;
    if (image && index >= 0 && index < int(sprites.size()) && sprites[size_t(index)]) {
        image->SetSprite(sprites[size_t(index)]);
    }
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// The waits of the sequence, in seconds.
constexpr float kMinimumResultWait = 1.0f;
constexpr float kStarStep = 0.15f;
constexpr float kBagStep = 0.15f;

// The address of this constant, not its value, identifies the back call: ShowButtons registers
// with it, and both exit handlers must pass the same pointer and the same name to remove it.
const int kBackTarget = 0;
constexpr int kXPSoundInstances = 20;

using PostMatchScreens::Play;

} // namespace

// ---- the star and the bag ------------------------------------------------------------------------

void PostMatchVictoryStarScript::ShowWinStar() {
    shown = Shown::Won;
    SetShown(wonArt, true);
    SetShown(lostArt, false);
    Play(ShowWinStarTween);
}

void PostMatchVictoryStarScript::ShowLoseStar() {
    shown = Shown::Lost;
    SetShown(wonArt, false);
    SetShown(lostArt, true);
    Play(ShowLoseStarTween);
}

void PostMatchVictoryStarScript::ShowRewardFlash() {
    SetShown(flashArt, true);
    Play(ShowRewardFlashTween);
}

// Holds the star on its anchor's origin each frame, so any other change to the root's local
// position does not last.
void PostMatchVictoryStarScript::Update() {
    transform()->SetLocalPosition(Engine::Vector3(0, 0, 0));
}

// Prepares the bag in its closed state, with lock art and unlock button hidden; ShowWonLoot or
// ShowLostLoot later decides how it looks. The index picks the art and is kept, because the
// purchase and the drop rate lookup use it to name this bag.
void PostMatchVictoryStarLootScript::Populate(int index, std::shared_ptr<RewardEntry> reward,
                                              std::shared_ptr<ItemDataStrings> currency, bool locked,
                                              bool showAsPercentBoost) {
    unlockCurrency = std::move(currency);
    lootIndex = index;
    showAsPercent_ = showAsPercentBoost;
    SetSpriteAt(val_OpenedImage, openedImageSprites, index);
    SetSpriteAt(val_UnopenedImage, unopenedImageSprites, index);
    // A locked bag holds its tile too: it sits in the open art, out of sight until the bag opens.
    if (reward) {
        PlaceReward(reward, showAsPercentBoost);
    }
    // A price is shown only if the currency's row can be found; otherwise the icon is cleared so
    // that no stray picture stands beside the bag.
    if (unlockCurrency && CurrencyRow(unlockCurrency->CurrencyID())) {
        ShowPrice(false);
        if (auto* screen = PostMatchVictoryController::Open()) {
            screen->ShowBuiltInMainCurrencyCounters(unlockCurrency->CurrencyID() == "HardCurrency");
        }
    } else {
        UIUtils::ShowIcon(val_UnlockCurrencyIcon, nullptr);
    }
    if (gachaInfoButton) {
        // Matches OnClickDropRates, which also refuses in PVP.
        gachaInfoButton->gameObject()->SetActive(locked && Mode() != MatchMode::PVP);
    }
    isLocked = locked;
    SetShown(val_OpenedImage, false);
    SetShown(val_UnopenedImage, true);
    SetShown(lockedArt, false);
    // Stays hidden until ShowButtons calls ShowUnlockButtonIfLocked at the end of the sequence, so
    // the bag cannot be bought while the reveal is running.
    if (unlockButton) {
        unlockButton->gameObject()->SetActive(false);
    }
}

// Writes the price to the bag's label and to the button, formatted against the amount the player
// owns. Without a currency row it returns early and leaves whatever was shown before.
void PostMatchVictoryStarLootScript::ShowPrice(bool asFraction) {
    CurrencyData* row = unlockCurrency ? CurrencyRow(unlockCurrency->CurrencyID()) : nullptr;
    if (!row) {
        return;
    }
    const std::string price = UIButtonArt::FormatPriceText(unlockCurrency->CurrencyAmount(),
                                                           Owned(unlockCurrency->CurrencyID()), asFraction);
    SetText(val_UnlockCost, price);
    if (unlockButtonArt) {
        unlockButtonArt->UpdateButtonPriceText(price);
        unlockButtonArt->UpdateButtonPriceIconByCurrencyData(row);
    }
    // The icon names the currency beside the number; until its art arrives it is not drawn.
    if (val_UnlockCurrencyIcon) {
        const std::string texture = UIButtonArt::IconTextureOf(*row);
        // The image is switched off for an empty texture name, and the load is requested only for
        // a name that is not empty.
        val_UnlockCurrencyIcon->SetEnabled(!texture.empty());
        if (!texture.empty() && OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                texture, val_UnlockCurrencyIcon.Get(), {}, {}, false, true, {}, 0.25f);
        }
    }
}

// Puts a reward tile into the open art, replacing any tile already there. The reward is remembered
// in shownReward even when there is no attach point to draw it on.
void PostMatchVictoryStarLootScript::PlaceReward(const std::shared_ptr<RewardEntry>& reward, bool percent) {
    shownReward = reward;
    if (!rewardAttachPoint || !reward) {
        return;
    }
    // A bought bag shows what the purchase gave in place of the tile it was made with: two tiles
    // would lie one on the other.
    Engine::Transform* at = rewardAttachPoint->transform();
    // Runs from the last child to the first, so the indexes still to visit stay right even if a
    // destroyed child leaves the list at once.
    for (int i = at->childCount() - 1; i >= 0; --i) {
        Engine::Object::Destroy(at->GetChild(i)->gameObject());
    }
    ItemTileScript* tile = ItemTileScript::CreateItemTile(at);
    if (!tile) {
        return;
    }
    // For boosts the amount reads as a percentage: 15 is shown as "+15%".
    if (percent) {
        tile->OverrideCountPrefixAndSuffix("+", "%");
    }
    tile->Populate(reward, ItemNumberOrientation::Below, reward->Amount);
}

void PostMatchVictoryStarLootScript::ShowWonLoot() {
    SetShown(val_UnopenedImage, false);
    SetShown(val_OpenedImage, true);
    Play(ShowOpenBoxTween);
}

// When the feature is not unlocked for the player, the bag keeps its closed art and gets neither
// lock nor shaking, so nothing hints at a purchase that is not on offer.
void PostMatchVictoryStarLootScript::ShowLostLoot() {
    if (!LockedRewardsUnlocked()) {
        return;
    }
    isLocked = true;
    SetShown(lockedArt, true);
    Play(ShowLockedTween);
    // Stops an earlier loop first, since two loops running together would shake the bag twice as
    // often.
    StopRoutine(shaking_);
    shaking_ = StartRoutine(LootShakingCo());
}

// Replays the lock tween every two seconds while the bag is locked. The flag is tested again after
// the wait because the bag may have been bought in the meantime, and the lock tween would then
// play over the opening.
Engine::Routine PostMatchVictoryStarLootScript::LootShakingCo() {
    while (isLocked) {
        co_await Engine::WaitForSeconds{2.0f};
        if (isLocked) {
            ++shakeCount;
            Play(ShowLockedTween);
        }
    }
}

// Does nothing for a won or already bought bag, so ShowButtons can call it on the whole list.
void PostMatchVictoryStarLootScript::ShowUnlockButtonIfLocked() {
    if (LockedRewardsUnlocked() && isLocked && unlockButton) {
        unlockButton->gameObject()->SetActive(true);
        Play(ShowUnlockButtonTween);
    }
}

// Rewrites the price against the amount owned now and has the screen redraw its counters, so that
// both agree after the balance has changed.
void PostMatchVictoryStarLootScript::UpdateUnlockButtonIfLocked() {
    if (!LockedRewardsUnlocked() || !isLocked || !unlockCurrency) {
        return;
    }
    if (CurrencyRow(unlockCurrency->CurrencyID())) {
        ShowPrice(true);
        if (auto* screen = PostMatchVictoryController::Open()) {
            screen->RefreshBuiltInMainCurrencyCounters();
        }
    }
}

// Pays at once when the player owns enough and otherwise offers a purchase prompt. The test
// includes equality: with a cost of 50, owning 50 pays directly, while owning 49 leads to the
// prompt.
void PostMatchVictoryStarLootScript::OnClickUnlockButton() {
    // A second tap while the first purchase is answered would pay for the same bag again.
    if (!LockedRewardsUnlocked() || !isLocked || purchaseInFlight || !unlockCurrency ||
        !unlockCurrency->IsValid()) {
        return;
    }
    const int cost = unlockCurrency->CurrencyAmount();
    if (Owned(unlockCurrency->CurrencyID()) >= cost) {
        PayToOpenConfirmed();
        return;
    }
    CurrencyData* row = CurrencyRow(unlockCurrency->CurrencyID());
    if (!row) {
        return;
    }
    // Two texts are prepared for the prompt: the question to spend the cost, and the message that
    // the currency falls short, which also names the purpose.
    std::string message = OrvCore::OrvLocalization::Get("!!OPEN_LOOTBOX_DESC", "Spend <amount> <currency> to Open Loot Box.");
    Engine::ReplaceAll(message, "<amount>", std::to_string(cost));
    Engine::ReplaceAll(message, "<currency>", row->CurrencyName());
    std::string shortText = OrvCore::OrvLocalization::Get("!!ERR_NOT_ENOUGH_CURRENCY");
    Engine::ReplaceAll(shortText, "<currency>", row->CurrencyName());
    Engine::ReplaceAll(shortText, "<purpose>", OrvCore::OrvLocalization::Get("!!OPEN_LOOTBOX_PURPOSE_DESC", "Open Loot Box"));
    // The prompt can outlive this bag, so the callback holds a checked reference and does nothing
    // once the bag is gone.
    Engine::Ref<PostMatchVictoryStarLootScript> self(this);
    CurrencyPrompts::ShowHardCurrencyPurchasePrompt(
        message, shortText, cost,
        [self] {
            if (self) {
                self->PayToOpenConfirmed();
            }
        },
        OrvCore::OrvLocalization::Get("!!OPEN_LOOTBOX_TITLE", "OPEN LOOT BOX"),
        OrvCore::OrvLocalization::Get("!!OPEN"), OrvCore::OrvLocalization::Get("!!BUTTON_CANCEL"),
        CurrencyPrompts::StoreProposal(), unlockCurrency->CurrencyID());
}

// Tests the state again because the prompt's callback may arrive long after the tap, when the bag
// might already be open or another purchase under way.
void PostMatchVictoryStarLootScript::PayToOpenConfirmed() {
    if (purchaseInFlight || !isLocked) {
        return;
    }
    // Set before the request goes out: the callback clears it, and an answer given at once would
    // otherwise leave it set for good and block the bag.
    purchaseInFlight = true;
    Engine::Ref<PostMatchVictoryStarLootScript> self(this);
    PostMatchUtils::PayToOpenLoot(lootIndex, [self](bool success) {
        if (self) {
            self->UnlockPurchaseCallback(success);
        }
    });
}

// Receives the answer to the purchase. A refusal clears only the in-flight flag, so the bag stays
// locked with its button and can be tapped again; the log gets the error code, or -1 when there is
// no response to read.
void PostMatchVictoryStarLootScript::UnlockPurchaseCallback(bool success) {
    purchaseInFlight = false;
    if (!success) {
        const auto* bus = OrvCore::KQMultiplayer::Instance();
        const auto* response =
            bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::OPEN_LOCKED_LOOT_BOX) : nullptr;
        Engine::Journey::Log("postmatch bag " + std::to_string(lootIndex) + " refused " +
                             std::to_string(response ? response->errorCode : -1));
        return;
    }
    std::shared_ptr<RewardEntry> reward;
    // Shows the first reward of the reply in place of the tile from Populate. If the reply brought
    // no rewards, that earlier tile stays and the log reads "none 0".
    if (PostMatchUtils::resultRewardsReceived && !PostMatchUtils::resultRewards.empty()) {
        reward = PostMatchUtils::resultRewards.front();
        PlaceReward(reward, false);
    }
    Engine::Journey::Log("postmatch bag " + std::to_string(lootIndex) + " opened " +
                         (reward ? reward->GetItemID() + " " + std::to_string(reward->Amount) : std::string("none 0")));
    // Ends the shaking loop at its next check and makes further taps on the unlock button return
    // early.
    isLocked = false;
    StopRoutine(unlocking_);
    if (unlockCurrency) {
        unlocking_ = StartRoutine(UnlockAndShowRewardCo());
    }
    if (auto* screen = PostMatchVictoryController::Open()) {
        screen->RefreshBuiltInMainCurrencyCounters();
    }
}

// Removes the button and the lock, plays the unlock tween and swaps to the open art a quarter of a
// second later, so that the two tweens start one after the other.
Engine::Routine PostMatchVictoryStarLootScript::UnlockAndShowRewardCo() {
    if (unlockButton) {
        unlockButton->gameObject()->SetActive(false);
    }
    SetShown(lockedArt, false);
    Play(ShowUnlockForOpenTween);
    co_await Engine::WaitForSeconds{0.25f};
    ShowWonLoot();
}

// Finds the weight table behind this bag and lists its possible rewards. A fight card league goes
// from card to loot row to the entry for the opponents' talent; other leagues use the quest's own
// tables. In both cases lootIndex picks the position.
void PostMatchVictoryStarLootScript::OnClickDropRates() {
    const QuestData* quest = PostMatchUtils::MatchQuest();
    if (Mode() == MatchMode::PVP || !quest) {
        return;
    }
    const LeagueData* league = quest->League();
    const std::string where = "can't open drop rates. quest: " + quest->ID();
    const std::string index = ", lootIndex: " + std::to_string(lootIndex);
    GachaWeightTable* table = nullptr;
    if (league && league->IsFightCard) {
        // A card's bag draws from its loot row's band for the opponents' average talent.
        auto* feature = Orv::GameFeatures::FightCardFeature::HasInstance() ? Orv::GameFeatures::FightCardFeature::Instance()
                                                                            : nullptr;
        // Each lookup passes null on to the next, so the single test of entry below covers a
        // missing feature, card, row or band.
        const FightCard* card =
            feature && feature->Manager ? feature->Manager->GetFightCardOfLeagueID(league->ID()) : nullptr;
        const FightCardLootData* row = card && card->Data && FightCardLootDataManager::HasInstance()
                                           ? FightCardLootDataManager::Instance().GetData(card->Data->LootTableID, true)
                                           : nullptr;
        const FightCardLootEntry* entry = row ? row->GetEntryForPower(card->GetOpponentTalent(quest->ID(), false)) : nullptr;
        if (!entry || lootIndex < 0 || std::size_t(lootIndex) >= entry->LootBox.size()) {
            Engine::Debug::LogError(where + ", fight card: " + (card && card->Data ? card->Data->ID() : std::string("none")) +
                                    index);
            return;
        }
        table = GachaWeightDataManager::HasInstance()
                    ? GachaWeightDataManager::Instance().GetData(entry->LootBox[std::size_t(lootIndex)], true)
                    : nullptr;
    } else {
        const std::vector<GachaWeightTable*> tables = quest->WeightsTables();
        // With two tables the valid indexes are 0 and 1, so a third bag with index 2 is logged and
        // opens no popup.
        if (lootIndex < 0 || std::size_t(lootIndex) >= tables.size()) {
            Engine::Debug::LogError(where + ", tables: " + std::to_string(tables.size()) + index);
            return;
        }
        table = tables[std::size_t(lootIndex)];
    }
    if (!table) {
        Engine::Debug::Log("weightTable is null");
        return;
    }
    GachaProbabilityListController::ShowGachaProbabilityListPopup(table->GetAllPossibleRewards());
}

// ---- the reward holder ---------------------------------------------------------------------------

void PostMatchRewardHolderScript::Populate(std::shared_ptr<RewardEntry> entry, bool startHidden,
                                           bool isGuaranteedReward) {
    // A null entry ends the call before the holder is touched, so it keeps the active state it
    // had.
    reward = std::move(entry);
    if (!reward) {
        return;
    }
    // The item's ID stands in when the reward has no display name.
    SetText(val_RewardHeader, reward->DisplayName().value_or(reward->GetItemID()));
    SetShown(guaranteedHighlight, isGuaranteedReward);
    if (val_GuaranteedItemName) {
        val_GuaranteedItemName->gameObject()->SetActive(isGuaranteedReward);
        val_GuaranteedItemName->SetText(OrvCore::OrvLocalization::Get("!!ONE_TIME_REWARD"));
    }
    if (rewardAttachPoint) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(rewardAttachPoint->transform())) {
            tile->Populate(reward, ItemNumberOrientation::Below, reward->Amount);
        }
    }
    gameObject()->SetActive(true);
    // Only the parts inside are hidden. The holder itself stays active, so it can run its tween
    // when RevealReward shows the parts again.
    if (startHidden) {
        SetShown(rewardAttachPoint, false);
        SetShown(headerHolder, false);
        SetShown(guaranteedHolder, false);
    }
}

// The instant form is for the grid's copy of the featured reward, which takes over from one
// already on show; the other holders play the full reveal.
void PostMatchRewardHolderScript::RevealReward(bool instant) {
    revealed = true;
    SetShown(rewardAttachPoint, true);
    SetShown(headerHolder, true);
    SetShown(guaranteedHolder, true);
    Play(instant ? InstantShowTween : RevealTween);
}

// ---- the screen ---------------------------------------------------------------------------------

void PostMatchVictoryController::StartPostMatch() {
    // This only queues the screen; the filling starts when the UIManager runs PushRoutine.
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(PREFAB_NAME, std::make_shared<ScreenInfo>());
    }
}

// Gives null when no post-match screen is up or when it is of another type, so callers have to
// test the result.
PostMatchVictoryController* PostMatchVictoryController::Open() {
    return dynamic_cast<PostMatchVictoryController*>(PostMatchUtils::GetScreen());
}

void PostMatchVictoryController::Start() {
    PostMatchUIScreen::Start();
    // Remembers that the subscriptions were made, so OnDestroy does not remove them if Start never
    // ran.
    countingBadges_ = true;
    StackCountManager::Instance().SubscribeToChanged(TO_BASE_FLAGS, this, &PostMatchVictoryController::OnToBaseCount);
    StackCountManager::Instance().SubscribeToChanged(CONTINUE_FLAGS, this, &PostMatchVictoryController::OnContinueCount);
}

void PostMatchVictoryController::OnDestroy() {
    // The manager may already be gone at shutdown. While it lives, both listeners must be removed,
    // or a later count change would call into a destroyed screen.
    if (countingBadges_ && StackCountManager::HasInstance()) {
        countingBadges_ = false;
        StackCountManager::Instance().UnsubscribeFromChanged(TO_BASE_FLAGS, this,
                                                             &PostMatchVictoryController::OnToBaseCount);
        StackCountManager::Instance().UnsubscribeFromChanged(CONTINUE_FLAGS, this,
                                                             &PostMatchVictoryController::OnContinueCount);
    }
    PostMatchUIScreen::OnDestroy();
}

void PostMatchVictoryController::OnToBaseCount(int count) {
    if (ToBaseButtonStackSpawner) {
        ToBaseButtonStackSpawner->SetCount(count, false);
    }
}

void PostMatchVictoryController::OnContinueCount(int count) {
    if (ContinueButtonStackSpawner) {
        ContinueButtonStackSpawner->SetCount(count, false);
    }
}

Engine::Routine PostMatchVictoryController::PushRoutine(InfoPtr info) {
    // Comes before the base routine is awaited, so the sequence does not have to wait for the push
    // to finish.
    Populate();
    co_await UIScreen::PushRoutine(std::move(info));
}

void PostMatchVictoryController::Populate() {
    PostMatchScreens::LoadBackground(ODLBackground, kBackgroundPath);
    PostMatchUtils::GetTitles(val_NodeTitle.Get(), val_NodeSubTitle.Get());
    // A second call while the sequence runs leaves it alone; starting over would build the stars,
    // bags and tiles again over the first set.
    if (!victorySequenceCo_.IsRunning()) {
        StopRoutine(victorySequenceCo_);
        victorySequenceCo_ = StartRoutine(VictorySequence());
    }
}

Engine::Routine PostMatchVictoryController::VictorySequence() {
    // Input stays blocked for as long as this object lives, so every way out of the coroutine,
    // including the early return for FF, frees it without a separate call.
    InputLock::Scope lock;
    SetShown(buttons_Root, false);
    SetShown(bags_Root, false);
    SetShown(rewards_Root, false);
    if (ResetTween) {
        ResetTween->Play();
        co_await PostMatchScreens::WhilePlaying(ResetTween);
    }
    SetShown(victory_Root, true);
    Play(ShowVictoryTween);
    // Counts from the start of the victory tween, so time spent on the server's reply is part of
    // the minimum wait. A reply after 0.4 seconds leaves about 0.6 to wait, and one after 3
    // seconds leaves none.
    float elapsed = 0;
    // A refused end reply never delivers a result: the match-end error popup takes the player
    // home, so the screen keeps waiting without buttons.
    while (!PostMatchUtils::resultReceived) {
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
    // Must follow the loop above, because the stars, bags and rewards are built from the result.
    InitializeScreen();
    Play(ShowBackgroundTween);
    while (elapsed < kMinimumResultWait) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    co_await Engine::WaitForSeconds{0.2f};
    const int stars = PostMatchUtils::StarsEarned();
    // The index is compared with the stars earned: with 2 stars, positions 0 and 1 show as won and
    // position 2 as lost.
    for (std::size_t i = 0; i < starScripts.size(); ++i) {
        if (starScripts[i]) {
            int(i) < stars ? starScripts[i]->ShowWinStar() : starScripts[i]->ShowLoseStar();
        }
        // No pause follows the last star, so three stars take two steps, 0.3 seconds in all.
        if (i + 1 < starScripts.size()) {
            co_await Engine::WaitForSeconds{kStarStep};
        }
    }
    SetShown(bags_Root, true);
    Play(ShowLootBagsTween);
    co_await Engine::WaitForSeconds{0.25f};
    for (std::size_t i = 0; i < starLootScripts.size(); ++i) {
        if (auto& bag = starLootScripts[i]) {
            if (int(i) < stars) {
                bag->ShowWonLoot();
                // There can be fewer stars than bags, since InitializeScreen skips missing
                // anchors, so the index is checked against the star list too.
                if (i < starScripts.size() && starScripts[i]) {
                    starScripts[i]->ShowRewardFlash();
                }
            } else {
                bag->ShowLostLoot();
            }
        }
        co_await Engine::WaitForSeconds{kBagStep};
    }
    co_await Engine::WaitForSeconds{kBagStep};
    // The first one-time reward gets a moment on its own, a tenth of a second of lead-in and nine
    // tenths on show, before the reward panel appears.
    if (hasWonGuaranteedReward) {
        Play(ShowGuaranteedTween);
        co_await Engine::WaitForSeconds{0.1f};
        if (!guaranteedCopies_.empty() && guaranteedCopies_.front()) {
            guaranteedCopies_.front()->RevealReward(false);
        }
        co_await Engine::WaitForSeconds{0.9f};
    }
    // In FF this swaps the standard rewards for the war score panel. It happens before the root is
    // shown, so the player does not see the standard panel first.
    PopulateWarScoreRewards();
    SetShown(rewards_Root, true);
    Play(ShowRewardsTween);
    co_await Engine::WaitForSeconds{0.4f};
    // FF ends here with its own reveal and the buttons: the reward grid, the XP bar, the rank-up
    // popup and the tutorial trigger below belong to the other modes.
    if (Mode() == MatchMode::FF) {
        if (warsScoreRewards) {
            co_await StartRoutine(warsScoreRewards->RevealSequence());
        }
        ShowButtons();
        co_return;
    }
    if (hasWonGuaranteedReward) {
        // The featured reward flies to its place at the head of the grid, where the grid's own
        // copy then takes over.
        Engine::Transform* first = reward_Grid && reward_Grid->transform()->childCount() > 0
                                       ? reward_Grid->transform()->GetChild(0)
                                       : nullptr;
        if (guaranteedMoveTarget && first) {
            guaranteedMoveTarget->transform()->SetPosition(first->position());
        }
        Play(MoveGuaranteedTween);
        co_await Engine::WaitForSeconds{0.2f};
        SetShown(guaranteedAttachPoint, false);
    }
    // The holders are gathered first and revealed after the XP tween has started. With one
    // featured and two base rewards, the featured one appears at once during this pass and the two
    // others follow a tenth of a second apart.
    std::vector<PostMatchRewardHolderScript*> reveal;
    if (reward_Grid) {
        Engine::Transform* grid = reward_Grid->transform();
        for (int i = 0; i < grid->childCount(); ++i) {
            auto* holder = grid->GetChild(i)->gameObject()->GetComponent<PostMatchRewardHolderScript>();
            // Children without the holder component are passed over.
            if (!holder) {
                continue;
            }
            // Only a first-time reward leads the grid: without one, its first child is a base
            // reward and is revealed with the others rather than left hidden.
            if (i == 0 && hasWonGuaranteedReward) {
                holder->RevealReward(true);
                co_await Engine::WaitForSeconds{0.1f};
            } else {
                reveal.push_back(holder);
            }
        }
    }
    Play(RevealXPTween);
    co_await Engine::WaitForSeconds{0.1f};
    for (PostMatchRewardHolderScript* holder : reveal) {
        holder->RevealReward(false);
        co_await Engine::WaitForSeconds{0.1f};
    }
    // Not awaited, so the bar fills while the sequence goes on to the rank check and the buttons.
    StartRoutine(XPBarRoutine());
    if (TryShowLevelUpPopup()) {
        // The rank-up screen needs the player's taps, so the lock is given up while it is open and
        // taken again for the last steps.
        lock.Release();
        co_await StartRoutine(RankUpRoutine());
        lock = InputLock::Scope();
    }
    TutorialHooks::CheckTrigger(PREFAB_NAME);
    ShowButtons();
}

// Builds everything the sequence later reveals. One-time rewards have to be made before the base
// rewards so that they lead the grid, and the row is laid out last because it arranges the
// children present at that moment.
void PostMatchVictoryController::InitializeScreen() {
    starScripts.clear();
    Engine::GameObject* starTemplate = Engine::Resources::Load(kStarTemplatePath);
    for (const auto& anchor : star_AttachPoints) {
        // A missing anchor adds no entry, so the list closes up and later stars move one index
        // forward.
        if (!anchor || !starTemplate) {
            continue;
        }
        Engine::GameObject* star = Engine::Instantiate(starTemplate, anchor->transform());
        star->SetActive(true);
        starScripts.emplace_back(star->GetComponent<PostMatchVictoryStarScript>());
    }
    starLootScripts = PostMatchUtils::PopulateStarRewards(Engine::Resources::Load(kBagTemplatePath), starLoot_AttachPoints);
    PopulateXPBar();
    PopulateGuaranteedRewards();
    if (reward_Grid) {
        PostMatchUtils::PopulateBaseRewards(Engine::Resources::Load(kRewardTemplatePath), reward_Grid->transform());
    }
    if (reward_Grid) {
        PostMatchScreens::LayOutRow(reward_Grid->transform(), 220.0f);
    }
    PopulateStorageFullWarning();
    PopulateActionButtons();
}

// Sets the bar to where it stood before the match. RankXP already holds the gain, so it is taken
// off again: 1200 with 150 gained starts the bar at 1050. The result is held at zero or above.
void PostMatchVictoryController::PopulateXPBar() {
    const auto& rewards = RewardManager::CurrentQuestRewards();
    const int gained = rewards ? rewards->XP : 0;
    const QFPlayerData* player = Player();
    const long long rankXp = player ? player->RankXP : 0;
    animatedXP = double(std::max<long long>(0, rankXp - gained));
    if (player) {
        player->RankXpLevelDataAt((long long)animatedXP)
            .PopulateUI(true, val_Rank.Get(), val_XP.Get(), nullptr, val_XPFill.Get());
    }
    // Written after PopulateUI, which is handed the same label, so that the gain is what remains
    // on it, such as "+150".
    SetText(val_XP, "+" + std::to_string(gained));
}

// Plays the sounds, then fills the bar from animatedXP to RankXP at twice the gain per second, so
// any gain takes about half a second: 150 XP runs at 300 per second. Without a gain only the
// sounds play.
Engine::Routine PostMatchVictoryController::XPBarRoutine() {
    const auto& rewards = RewardManager::CurrentQuestRewards();
    const int gained = rewards ? rewards->XP : 0;
    co_await Engine::WaitForSeconds{0.2f};
    for (const auto& clip : {XPLightSound, XPSound}) {
        if (clip) {
            OrvCore::OrvSoundPlayer::PlaySound(clip, true, false, false, 1.0f, kXPSoundInstances, 0.0f);
        }
    }
    const QFPlayerData* player = Player();
    if (!player || gained <= 0) {
        co_return;
    }
    const double target = double(player->RankXP);
    while (animatedXP < target) {
        // The minimum stops a long frame from carrying the bar past the target, and the loop ends
        // exactly on it.
        animatedXP = std::min(target, animatedXP + 2.0 * gained * Engine::Time::deltaTime());
        // The player is fetched again each frame, because the session may change between two
        // frames; the XP label is passed as null so that it keeps the gain.
        if (const QFPlayerData* p = Player()) {
            p->RankXpLevelDataAt((long long)animatedXP)
                .PopulateUI(true, val_Rank.Get(), nullptr, nullptr, val_XPFill.Get());
        }
        co_await Engine::NextFrame{};
    }
}

// Compares the rank before the gain with the rank now and returns what CheckForLevelUp says. It is
// false without a player, without a gain, or when RankXP still equals its value from before the
// match.
bool PostMatchVictoryController::TryShowLevelUpPopup() {
    const auto& rewards = RewardManager::CurrentQuestRewards();
    const int gained = rewards ? rewards->XP : 0;
    QFPlayerData* player = Player();
    if (!player || gained <= 0 || player->PreMatchRankXP == player->RankXP) {
        return false;
    }
    return player->CheckForLevelUp(player->GetPlayerRankFromXp(player->RankXP - gained), player->GetPlayerRank(),
                                   false);
}

Engine::Routine PostMatchVictoryController::RankUpRoutine() {
    // Without the manager there is no notice to wait for, and the sequence goes straight on to the
    // buttons.
    if (!GameNoticeManager::HasInstance()) {
        co_return;
    }
    // The temporary node serves only to supply the notice type.
    const std::shared_ptr<GameNoticeNode> notice =
        GameNoticeManager::Instance()->ShowNoticeIfSameType(RankupRewardNoticeNode().MyType());
    co_await WaitForRankUpScreen(notice);
}

// Waits in two steps, first for the rank-up screen to appear and then for it to close. With the
// second loop alone the wait would end at once, because the screen is not yet open when this
// starts.
Engine::Routine PostMatchVictoryController::WaitForRankUpScreen(std::shared_ptr<GameNoticeNode> notice) {
    if (!notice) {
        co_return;
    }
    // A rank presented before goes without its screen: the notice stops being active unopened.
    while (!Engine::FindObjectOfType<PlayerRankupController>() && notice->IsActive()) {
        co_await Engine::NextFrame{};
    }
    while (Engine::FindObjectOfType<PlayerRankupController>()) {
        co_await Engine::NextFrame{};
    }
}

// Makes the one-time rewards twice: once at the head of the grid and once at the spot where the
// featured one is presented. hasWonGuaranteedReward becomes true only if the grid received at
// least one, and VictorySequence relies on that when it treats the grid's first child as the
// featured reward.
void PostMatchVictoryController::PopulateGuaranteedRewards() {
    hasWonGuaranteedReward = false;
    guaranteedCopies_.clear();
    Engine::GameObject* holderTemplate = Engine::Resources::Load(kRewardTemplatePath);
    if (!reward_Grid || !holderTemplate) {
        return;
    }
    int sibling = 0;
    for (Engine::GameObject* made : PostMatchUtils::PopulateGuaranteedRewards(holderTemplate, reward_Grid->transform(), true)) {
        // Numbers them from 0 upwards, so they stand first in the grid in the order they were
        // made.
        made->transform()->SetSiblingIndex(sibling++);
    }
    if (sibling == 0) {
        return;
    }
    hasWonGuaranteedReward = true;
    if (guaranteedAttachPoint) {
        for (Engine::GameObject* made :
             PostMatchUtils::PopulateGuaranteedRewards(holderTemplate, guaranteedAttachPoint->transform(), true)) {
            guaranteedCopies_.emplace_back(made->GetComponent<PostMatchRewardHolderScript>());
            // Only the featured one shows there.
            made->SetActive(guaranteedCopies_.size() == 1);
        }
    }
}

// Names each currency among the base and first-time rewards whose storage is at capacity, and
// hides the warning when there is none.
void PostMatchVictoryController::PopulateStorageFullWarning() {
    std::vector<std::string> names;
    const auto& rewards = RewardManager::CurrentQuestRewards();
    std::vector<std::shared_ptr<RewardEntry>> all;
    if (rewards) {
        // Works on a copy, so adding the first-time rewards below does not change the list held by
        // RewardManager.
        all = rewards->BaseRewards;
    }
    for (const auto& entry : PostMatchUtils::GetFirstTimeRewards()) {
        all.push_back(entry);
    }
    const bool haveResources = PlayerInfoScript::HasInstance();
    for (const auto& entry : all) {
        if (!entry || !haveResources) {
            continue;
        }
        const std::string id = entry->GetItemID();
        if (!PlayerInfoScript::Instance()->SaveData.ResourceData.IsCurrencyAtCapacity(id)) {
            continue;
        }
        const CurrencyData* row = CurrencyRow(id);
        const std::string name = row ? row->CurrencyName() : id;
        // Compares the names as displayed, so a currency that appears in both base and first-time
        // rewards is mentioned once.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        SetShown(storageFull_Root, false);
        return;
    }
    std::string text;
    for (const std::string& name : names) {
        std::string line = OrvCore::OrvLocalization::Get("!!CURRENCY_STORAGE_FULL");
        Engine::ReplaceAll(line, "<currency>", name);
        text += line + " ";
    }
    SetShown(storageFull_Root, true);
    SetText(val_StorageFull, text);
}

void PostMatchVictoryController::PopulateActionButtons() {
    // With an unlock pending, the way to the base is taken away and the player is left with the
    // continue button.
    SetShown(toBaseButton_Root, !PostMatchUtils::HasPendingUnlockFeature());
}

// Applies to FF only. An existing panel ends the call, so calling it again does not create a
// second one.
void PostMatchVictoryController::PopulateWarScoreRewards() {
    if (Mode() != MatchMode::FF || warsScoreRewards || !warscoreRewards_Root) {
        return;
    }
    SetShown(standardRewards_Root, false);
    SetShown(warscoreRewards_Root, true);
    warsScoreRewards.Reset(PostMatchWarScoreRewardsScript::CreatePostMatchWarScoreRewards(warscoreRewards_Root->transform()));
    if (warsScoreRewards) {
        warsScoreRewards->Populate(PostMatchUtils::matchWarScore, PostMatchUtils::ScoreBreakdown());
    }
}

// Last step of the sequence in all modes: brings in the buttons, registers the back button, offers
// the locked bags for sale and logs a summary.
void PostMatchVictoryController::ShowButtons() {
    SetShown(buttons_Root, true);
    Play(ShowButtonsTween);
    // Registered only now, so this screen does not answer the back button during the reveal. The
    // callback looks the screen up instead of holding a pointer to it, so it does nothing once the
    // screen is gone.
    BackButtonManager::AddBackCall({&kBackTarget, "OnClickExit", [] {
                                        if (auto* screen = Open()) {
                                            screen->OnClickExit();
                                        }
                                    }});
    int opened = 0;
    // FF offers no bags for sale and leaves the count at 0. Otherwise bags that are not locked are
    // counted: two of three give "bags=2/3" in the log.
    if (Mode() != MatchMode::FF) {
        for (auto& bag : starLootScripts) {
            if (bag) {
                bag->ShowUnlockButtonIfLocked();
                opened += bag->isLocked ? 0 : 1;
            }
        }
    }
    buttonsShown = true;
    int rewards = 0;
    if (reward_Grid) {
        // Counts the grid's children, so one-time and base rewards are both included.
        rewards = reward_Grid->transform()->childCount();
    }
    if (PostMatchUtils::resultReceived) {
        Engine::Journey::Log("postmatch victory stars=" + std::to_string(PostMatchUtils::StarsEarned()) +
                             " bags=" + std::to_string(opened) + "/" + std::to_string(starLootScripts.size()) +
                             " rewards=" + std::to_string(rewards));
    }
}

// Bags call this while they are populated. With two stars or fewer the bar appears if buying
// locked bags is open to the player; with three it is hidden. The hard currency choice is stored
// even when the bar stays hidden.
void PostMatchVictoryController::ShowBuiltInMainCurrencyCounters(bool showHC) {
    isShowingCurrencyCounterHC = showHC;
    if (PostMatchUtils::StarsEarned() <= 2) {
        SetShown(CurrencyCounterTopBar, LockedRewardsUnlocked());
        SetShown(CurrencyCounterHC, showHC);
        SetText(val_CurrencyHC, std::to_string(Owned("HardCurrency")));
    } else {
        SetShown(CurrencyCounterTopBar, false);
    }
}

void PostMatchVictoryController::OnClickTotalHC() {
    if (!TotalHCTipTarget || !TotalHCTipConfig || !UIToolTipController::HasInstance()) {
        return;
    }
    UIToolTipController::Instance()->Show(TotalHCTipTarget.Get(), TotalHCTipConfig,
                                          OrvCore::OrvLocalization::Get("!!TOTAL_HC") + " " +
                                              Engine::ToString(Owned("HardCurrency"), "N0"));
}

void PostMatchVictoryController::OnClickXP() {
    if (!UIToolTipController::HasInstance()) {
        return;
    }
    UIToolTipController::Instance()->Show(
        toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
        "<size=+4><b>" + Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!PM_SUMMARY_PLAYER_XP")) +
            "</b></size>\r\n" + OrvCore::OrvLocalization::Get("!!PM_SUMMARY_TOOLTIP_XP"));
}

void PostMatchVictoryController::OnClickExit() {
    // Taken out before leaving, so that the back button cannot start a second exit while the first
    // is under way.
    BackButtonManager::RemoveBackCall(&kBackTarget, "OnClickExit");
    Engine::Journey::Log("postmatch leave continue");
    PostMatchUtils::Exit();
}

// Differs from OnClickExit in sending the player to the main menu. It removes the same back call,
// because ShowButtons registers just one whichever button is used to leave.
void PostMatchVictoryController::OnClickToBase() {
    BackButtonManager::RemoveBackCall(&kBackTarget, "OnClickExit");
    Engine::Journey::Log("postmatch leave exit");
    PostMatchUtils::Exit(OrvCore::SceneFlowManager::ReturnLocation::MainMenu);
}
