// The pre-match screen: what it opens with, auto-fill (by power, the required slots first, a team
// the required step filled counting as filled), the prepared slots of a quest, the consumables, the
// start (one for two quick taps, none for an empty or unfit team), the spend button's refill
// timer, the heal popup's layouts, and that no two visible labels of either overlap.
#include <gtest/gtest.h>

#include "battle/model/PlayerState.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "ui/text/OrvRichGlyphLabel.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "campaign/tables/LeagueData.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/RJUtils.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/racing/RaceScreensTesting.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/SessionHooks.h"
#include "session/player/QFPlayerData.h"
#include "support/FeatureGateSwitch.h"
#include "characters/hud/BattleHudWidgets.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "support/TableRows.h"
#include "engine/testing/UiTesting.h"
#include "navigation/TopMenuController.h"
#include "crew/boosts/BoostController.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterLayouts.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Layout.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/platform/WebRequest.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "teams/PreMatchUtils.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/prematch/ConsumableItemRowScript.h"
#include "teams/prematch/ConsumableTileScript.h"
#include "teams/prematch/PreMatchCharacterInfoBar.h"
#include "teams/prematch/PreMatchCharacterTileScript.h"
#include "teams/prematch/PreMatchConsumableFlyoutController.h"
#include "teams/prematch/PreMatchController.h"
#include "teams/LinkBonusController.h"
#include "teams/prematch/PreMatchOpponentTileScript.h"
#include "roster/details/RosterSuperstarDetailsMovesTooltip.h"
#include "teams/prematch/PreMatchTeamTile.h"
#include "teams/court/SportsCharacterTeam.h"
#include "teams/prematch/PreMatchWeaponTileScript.h"
#include "ui/UIAssets.h"
#include "navigation/NavigationHooks.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagLayout.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "ui/widgets/ColorizeImageAdjuster.h"
#include "content/OrvResourceManager.h"
#include "engine/util/HSVColorUtility.h"
#include "battle/model/GameStateData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "fightcard/formations/FormationDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "navigation/BottomMenuController.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "roster/moves/MoveTooltip.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "engine/ui/RectTransform.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "characters/model/QFOpponentData.h"
#include "support/TestDevserver.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/SceneFlowManager.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/HelpRoutes.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "social/ChatChannel.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "teams/healing/HealingManager.h"
#include "teams/healing/HealthInfoGroup.h"
#include "engine/util/Format.h"
#include "ui/input/InputLock.h"
#include "core/RJUtilsClock.h"
#include "content/audio/OrvSoundPlayer.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "store/FindItemController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/RaceEntry.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "events/EventsFeatureHooks.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "core/features/GameFeatureManager.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"
#include "support/PlayerRanks.h"
#include "teams/prematch/ConsumablesWrestlerItemScript.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "characters/visuals/RosterWorldController.h"
#include "navigation/DeepLinkHooks.h"

namespace {

using Orv::GameFeatures::FightCardFeature;
using Orv::GameFeatures::GameFeatureManager;

// Quests of one, three and six racers (the last cannot be shown), each against one opponent.
CampaignTesting::TableTexts PreMatchCampaign() {
    CampaignTesting::TableTexts t = RaceScreensTest::Campaign();
    t.quests[0] = R"([
        {"QuestID": "QS", "a0": "LG", "a1": "!!QS_NAME", "o": 1, "opc": 1, "b": ["LO_A"], "a2": "Single"},
        {"QuestID": "Q3P", "a0": "LG", "a1": "!!Q3P_NAME", "o": 2, "opc": 1, "b": ["LO_A"], "a2": "3"},
        {"QuestID": "QBIG", "a0": "LG", "a1": "!!QBIG_NAME", "o": 3, "opc": 1, "b": ["LO_A"], "a2": "6"},
        {"QuestID": "QOIL", "a0": "LG", "a1": "!!QOIL_NAME", "o": 4, "opc": 1, "b": ["LO_A"], "c12": "Oil:5"},
        {"QuestID": "Q2C", "a0": "LG", "a1": "!!QOIL_NAME", "o": 7, "opc": 1, "b": ["LO_A"],
         "c12": "Oil:5,SoftCurrency:30"},
        {"QuestID": "QHALF", "a0": "LG", "a1": "!!QHALF_NAME", "o": 5, "opc": 1, "b": ["LO_HALF"], "a2": "Single"},
        {"QuestID": "FQ1", "a0": "FCL", "a1": "!!FQ1_NAME", "o": 1, "opc": 2, "b": ["LO_A", "LO_B"], "a2": "3",
         "c12": "Oil:5"},
        {"QuestID": "Q_B1_CH1_N1", "a0": "B1_CH1", "a1": "!!N1_NAME", "o": 1, "opc": 1, "b": ["LO_A"], "a2": "3"},
        {"QuestID": "Q_B1_CH1_N3", "a0": "B1_CH1", "a1": "!!N3_NAME", "o": 3, "opc": 1, "b": ["LO_A"], "a2": "Single"},
        {"QuestID": "QHARD", "a0": "LG", "a1": "!!QS_NAME", "o": 6, "opc": 1, "b": ["LO_A"], "a2": "Single"}])";
    // Its hard difficulty costs oil.
    t.quests[1] = R"([{"QuestID": "QHARD", "a0": "LG", "a1": "!!QS_NAME", "o": 6, "opc": 1, "b": ["LO_A"],
                       "a2": "Single", "c12": "Oil:5"}])";
    t.leagues = R"([{"ID": "LG", "QuestLine": "Main", "Name": "!!LG_NAME"},
        {"ID": "B1_CH1", "QuestLine": "Main", "Name": "!!B1_NAME"},
        {"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true, "Name": "!!FCL_NAME"}])";
    // The opponent of group G1 races at half its stats.
    t.loadouts[0] = R"([{"id": "LO_A", "c": "OppA"}, {"id": "LO_B", "c": "OppB"}, {"id": "LO_C", "c": "OppC"},
        {"id": "LO_HALF", "c": "R1", "f": [0.5]}])";
    // Oil comes back one step every 5 minutes.
    t.currencies = R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
        {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
        {"CurrencyID": "Oil", "CurrencyCategory": "NormalCurrency", "Max": 100, "RegenValue": 5, "RegenType": "Delay"},
        {"CurrencyID": "C_1", "CurrencyCategory": "Consumable"}, {"CurrencyID": "C_2", "CurrencyCategory": "Consumable"},
        {"CurrencyID": "C_3", "CurrencyCategory": "Consumable"}, {"CurrencyID": "C_4", "CurrencyCategory": "Consumable"},
        {"CurrencyID": "C_5", "CurrencyCategory": "Consumable"}, {"CurrencyID": "C_6", "CurrencyCategory": "Consumable"},
        {"CurrencyID": "C_7", "CurrencyCategory": "Consumable"}])";
    return t;
}

class PreMatchScreen : public RaceScreensTest::RaceScreens {
protected:
    void SetUp() override {
        RaceScreens::SetUp();
        PreMatchController::RegisterTemplate();
        // A rank that has opened every menu, the consumables' among them.
        PlayerRanks::Set(*holder->SaveData.PlayerData, 99);
        TableRows::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "R1", "a0": "1", "e8": "G1", "b0": "10", "b1": "30"},
          {"ID": "R2", "a0": "1", "e8": "G2", "b0": "10", "b1": "30"},
          {"ID": "R3", "a0": "1", "e8": "G3", "b0": "10", "b1": "30"}])");
    }
    std::shared_ptr<CharacterItem> OwnRow(const std::string& id, int talent) {
        auto c = CharacterItem::Create();
        c->Populate(id, 1);
        c->UniqueId = "u_" + id;
        c->Talent = talent;
        resources().Characters.push_back(c);
        return c;
    }
    PreMatchController* Open(const std::string& questId) {
        for (auto& slot : holder->StateData.PlayerCharacters) {
            slot = nullptr;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreMatchController::infoMatchMode, MatchMode::PVE);
        info->Add(PreMatchController::infoQuest, Quest(questId));
        manager->QueuePush(PreMatchController::kShortName, info);
        Settle();
        return manager->GetScreen<PreMatchController>();
    }
    // The health warning's share (a quarter of the team's full health) and the parameters the
    // start reads besides.
    static void ReloadHealthParams() {
        TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
            {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
            {"Parameter": "HealthPackHealAmount", "Value": 5}, {"Parameter": "HealthPackRemoveInjuryCost", "Value": 1}])");
    }
    static std::vector<std::string> Ids(const std::vector<std::shared_ptr<CharacterItem>>& characters) {
        std::vector<std::string> ids;
        for (const auto& c : characters) {
            ids.push_back(c ? c->ID : "-");
        }
        return ids;
    }
    std::vector<std::string> SlotIds(const PreMatchController& screen) const {
        std::vector<std::string> ids;
        for (const auto& c : screen.PlayerSlots()) {
            ids.push_back(c ? c->ID : "-");
        }
        return ids;
    }

    CampaignTesting::Tables prematchTables{PreMatchCampaign()};
};

TEST_F(PreMatchScreen, ItOpensWithTheQuestsTeamSizeAndOpponentsAndRefusesATeamItCannotShow) {
    OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->playerTeamSize, 3);
    EXPECT_EQ(screen->opponents.size(), 1u);
    EXPECT_EQ(screen->OpponentSize(), 0) << "a quest shows its enemy summary, not an opponent's racers";
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "-", "-"})) << "the current racer takes slot 0";
    EXPECT_EQ(JourneyWith("prematch open"),
              std::vector<std::string>{"prematch open mode=pve quest=Q3P slots=1/3 opponents=1"});
    manager->QueuePop();
    Settle();

    screen = Open("QBIG");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->battleButton->IsInteractable()) << "six racers cannot be shown";
    screen->OnClickStartBattle();
    EXPECT_FALSE(screen->mMatchStart);
    auto* popups = OrvCore::SimplePopupController::Instance();
    ASSERT_TRUE(popups && popups->Body);
    EXPECT_EQ(popups->Body->text(), "This race cannot be prepared.") << "the tap says why nothing starts";
}

// The info bar shows as many stars as the character's rarity and the tip of a tapped move.
TEST_F(PreMatchScreen, TheInfoBarShowsTheRarityAndATappedMovesTip) {
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    // Content tips are made inside the tip's body.
    tips->body.Reset(dynamic_cast<Engine::RectTransform*>(
        ScreenLayout::Box("Body", tips->transform(), {0, 0}, {400, 200})->transform()));
    auto racer = OwnRow("R1", 5);
    racer->InnateCards.push_back(std::make_shared<AbilityItem>("Move_A", false));
    racer->AbilitySet = racer->InnateCards;
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    PreMatchCharacterInfoBar* bar = screen->infoBar.Get();
    screen->PopulateCharacterInfo(racer);
    // The battle info panel follows the info bar's character.
    ASSERT_TRUE(screen->battleInfoPanel);
    ASSERT_NE(screen->battleInfoPanel->mPlayer, nullptr);
    EXPECT_EQ(screen->battleInfoPanel->mPlayer->Character(), racer);
    EXPECT_EQ(screen->battleInfoPanel->levelLabel->text(), std::to_string(racer->Level));
    EXPECT_TRUE(screen->battleInfoPanel->transform()->IsChildOf(screen->transform())) << "the screen's own panel";
    // The row holds a star per rarity step up to the highest, the character's own ones filled.
    auto* sprites = SharedSpritesHolder::HasInstance()
                        ? SharedSpritesHolder::Instance()
                        : Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    sprites->RarityStarSprite = {Engine::Sprite::Create("StarFilled", {8, 8})};
    sprites->BlankRarityStarSprite = {Engine::Sprite::Create("StarBlank", {8, 8})};
    screen->PopulateCharacterInfo(racer);
    Engine::Transform* row = bar->rarityStarGrid->transform();
    int stars = 0, filled = 0;
    for (int i = 0; i < row->childCount(); ++i) {
        Engine::GameObject* star = row->GetChild(i)->gameObject();
        if (star == bar->rarityStarTemplate.Get() || !star->activeSelf()) {
            continue;
        }
        ++stars;
        filled += star->GetComponent<Engine::Image>()->sprite() == sprites->RarityStarSprite[0] ? 1 : 0;
    }
    EXPECT_EQ(stars, MiscParams::CharacterRarityMax());
    EXPECT_EQ(filled, racer->Form->Rarity());
    EXPECT_FALSE(bar->rarityStarTemplate->activeSelf());
    screen->PopulateCharacterInfo(racer);
    EXPECT_EQ(row->childCount(), stars + 1) << "a second fill reuses the stars";
    bar->OnClickPassiveMoveInfo();
    EXPECT_FALSE(tips->screen) << "no passive move, no tip";
    bar->OnClickActiveMoveInfo();
    ASSERT_TRUE(tips->screen);
    EXPECT_TRUE(tips->screen->GetComponentInChildren<MoveTooltip>(true));
}

// The pre-race preview carries the player's active link, first in each placed racer's map.
TEST_F(PreMatchScreen, ThePreviewCarriesThePlayersActiveLink) {
    OwnRow("R1", 5);
    auto* links = Engine::GameObject::Create("Links")->AddComponent<LinkBonusController>();
    LinkBonusItem link;
    link.link_ID = "Link_X";
    links->p1_active_link = link;
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    screen->OnClickAutoFill();
    const BoostController& boosts = BoostController::Instance();
    ASSERT_TRUE(boosts.preview_buffs && !boosts.preview_buffs->empty());
    const BuffMap* racer = (*boosts.preview_buffs)[0].Find("G1");
    ASSERT_NE(racer, nullptr) << "the placed racer has its map";
    ASSERT_FALSE(racer->empty());
    EXPECT_EQ(racer->begin()->first, "Link_X");
    Engine::Object::DestroyImmediate(links->gameObject());
}

// A race that costs a currency that comes back by itself shows when its next step comes while
// the player holds too little, and only then.
// The campaign's entry opens the quest at the difficulty asked for (the plain one when none is
// given), and the screen prices the race at that difficulty.
TEST_F(PreMatchScreen, TheCampaignEntryOpensTheQuestAtItsDifficulty) {
    OwnRow("R1", 5);
    resources().SetCurrencyInventory({{"Oil", 0}});
    const struct {
        int difficulty; // -1: the one-argument entry
        bool spend;
    } cases[] = {{-1, false}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_TRUE(c.difficulty < 0 ? PreMatchController::OpenPvePrematch("QHARD")
                                     : PreMatchController::OpenPvePrematch("QHARD", c.difficulty));
        Settle();
        PreMatchController* screen = manager->TryGetScreen<PreMatchController>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->currentQuest, nullptr);
        EXPECT_EQ(screen->currentQuest->Difficulty(), std::max(c.difficulty, 0));
        EXPECT_EQ(screen->currentDifficulty, std::max(c.difficulty, 0));
        screen->ManagedUpdate();
        EXPECT_EQ(screen->spendRoot->activeSelf(), c.spend) << "the hard race costs oil";
        manager->QueuePop();
        Settle();
    }
    EXPECT_FALSE(PreMatchController::OpenPvePrematch("QHARD", 2)) << "no such difficulty";
}

TEST_F(PreMatchScreen, TheSpendButtonTellsWhenAMissingRegeneratingCurrencyHasItsNextStep) {
    OwnRow("R1", 5);
    const long long now = OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
    const struct {
        const char* what;
        int owned;
        long long lastStep; // seconds ago
        bool timer;
    } cases[] = {
        {"too little, the next step in 200 s", 2, 100, true},
        {"too little, a step already due", 2, 301, false},
        {"enough", 5, 100, false},
    };
    for (const auto& c : cases) {
        resources().SetCurrencyInventory({{"Oil", c.owned}});
        resources().RegenerationCurrencyTimers["Oil"] = std::uint32_t(now - c.lastStep);
        PreMatchController* screen = Open("QOIL");
        ASSERT_NE(screen, nullptr) << c.what;
        screen->ManagedUpdate();
        ASSERT_TRUE(screen->spendRoot->activeSelf()) << c.what << ": the race costs oil";
        EXPECT_EQ(screen->spendRefillTimerText->gameObject()->activeSelf(), c.timer) << c.what;
        if (c.timer) {
            EXPECT_FALSE(screen->spendRefillTimerText->text().empty()) << c.what;
        }
        manager->QueuePop();
        Settle();
    }
}

// A campaign race that costs currencies prices each one on the spend art, its icon and the cost
// against what is held, and its tap asks one upsell for everything that is short.
TEST_F(PreMatchScreen, TheSpendPricesEachCurrencyAndAsksOneUpsellForAllThatIsShort) {
    OwnRow("R1", 5);
    resources().SetCurrencyInventory({{"Oil", 2}, {"SoftCurrency", 10}});
    struct Restore {
        ~Restore() { FindItemController::OnFind = nullptr; }
    } restore;
    std::vector<std::string> found; // "key currency"
    FindItemController::OnFind = [&found](const std::string& key, const std::shared_ptr<RewardEntry>& item) {
        found.push_back(key + " " + (item ? item->GetItemID() : std::string("-")));
    };

    // One currency: its icon beside 5, red against the 2 held.
    PreMatchController* screen = Open("QOIL");
    ASSERT_NE(screen, nullptr);
    screen->ManagedUpdate();
    Settle();
    screen->ManagedUpdate();
    ASSERT_TRUE(screen->spendRoot->activeSelf());
    EXPECT_EQ(screen->spendPriceText->text(), "<nobr><#fc5659>5");
    EXPECT_TRUE(screen->spendPriceArt->BottomPriceGroup->activeSelf()) << "the oil's icon";
    manager->QueuePop();
    Settle();

    // Two currencies, both short: one price each, and a single upsell names both.
    screen = Open("Q2C");
    ASSERT_NE(screen, nullptr);
    screen->ManagedUpdate();
    ASSERT_TRUE(screen->spendRoot->activeSelf());
    ASSERT_TRUE(screen->spendPriceArtSpawner);
    EXPECT_EQ(screen->spendPriceArtSpawner->multiPriceTexts,
              (std::vector<std::string>{"<#fc5659>5", "<#fc5659>30"}));
    Settle(); // the art takes its spawner's prices
    screen->ManagedUpdate();
    std::vector<std::string> shown;
    for (Engine::Transform* child : screen->spendPriceArt->MultiPriceLayoutGroup->transform()->children()) {
        auto* section = child->gameObject()->GetComponent<UIButtonMultiCurrencySection>();
        if (section && child->gameObject()->activeSelf()) {
            shown.push_back(section->currencyText->text());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"<nobr><#fc5659>5", "<nobr><#fc5659>30"}));
    EXPECT_FALSE(screen->spendPriceArt->SinglePriceLayoutGroup->activeSelf());
    std::vector<RaceEntryRequest> entered;
    RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope) { entered.push_back(request); });
    screen->OnClickSpendItemAndGo();
    Settle();
    EXPECT_EQ(found, (std::vector<std::string>{std::string(FindItemController::targetCurrencyList) + " Oil",
                                               std::string(FindItemController::targetCurrencyList) +
                                                   " SoftCurrency"}));
    EXPECT_TRUE(entered.empty()) << "nothing starts while currencies are short";
    manager->QueuePop();
    Settle();
}

TEST_F(PreMatchScreen, AutoFillPlacesTheStrongestAndCountsTheRequiredStepsPlacements) {
    struct Case {
        const char* name;
        const char* quest;
        std::optional<std::string> requirement; // slot 0's
        std::vector<std::string> slots;
        const char* line;
    };
    const Case cases[] = {
        {"free slots take the strongest first", "Q3P", std::nullopt, {"R2", "R3", "R1"}, "prematch autofill ok"},
        {"a one-slot team filled by its requirement", "QS", std::string("R1"), {"R1"}, "prematch autofill ok"},
        {"nobody meets the only requirement", "QS", std::string("G9"), {"-"}, "prematch autofill fail"},
    };
    OwnRow("R1", 5);
    OwnRow("R2", 9);
    OwnRow("R3", 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quest(c.quest)->SetQuestRequirements(c.requirement ? std::vector<std::optional<std::string>>{c.requirement}
                                                           : std::vector<std::optional<std::string>>{});
        PreMatchController* screen = Open(c.quest);
        ASSERT_NE(screen, nullptr);
        journey.clear();
        screen->OnClickAutoFill();
        EXPECT_EQ(SlotIds(*screen), c.slots);
        EXPECT_EQ(JourneyWith("prematch autofill"), std::vector<std::string>{c.line});
        manager->QueuePop();
        Settle();
    }
}

TEST_F(PreMatchScreen, ThePreparedSlotsHoldEachOwnedCharacterOnce) {
    auto r1 = OwnRow("R1", 5);
    auto r2 = OwnRow("R2", 9);
    // A stale copy of R1's group in another slot, and a character of a group no longer owned.
    auto stale = CharacterItem::Create();
    stale->Populate(std::string("R1"), 1);
    auto gone = CharacterItem::Create();
    gone->Populate(std::string("R3"), 1);
    holder->StateData.PlayerCharacters = {r1, stale, gone, r2, nullptr};
    const auto prepared = PreMatchUtils::GetWrestlerListForPrep(Quest("Q3P"));
    ASSERT_EQ(prepared.size(), 3u + 1u);
    EXPECT_EQ(prepared[0], r1);
    EXPECT_EQ(prepared[1], nullptr) << "the second of one group leaves";
    EXPECT_EQ(prepared[2], nullptr) << "a group the player does not own leaves";
    EXPECT_EQ(holder->StateData.PlayerCharacters[3], r2);
}

TEST_F(PreMatchScreen, TwoQuickStartTapsMakeOneStartWithTheChosenConsumable) {
    OwnRow("R1", 5);
    std::vector<RaceEntryRequest> entered;
    std::vector<InputLock::Scope> held;
    RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope lock) {
        entered.push_back(request);
        held.push_back(std::move(lock));
    });
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Cons_1", "CurrencyID": "SoftCurrency"}])");
    SetBalances({{"SoftCurrency", 2}});
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    // The one held consumable is taken at opening; the flyout shows it and closes.
    screen->OnClickConsumableSlot(0);
    screen->OnClickConsumable("Cons_1");
    screen->OnClickCloseConsumableFlyout();
    EXPECT_EQ(JourneyWith("prematch consumables"), std::vector<std::string>{"prematch consumables Cons_1"});
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds); // the flyout closes

    ASSERT_TRUE(Engine::Testing::TapButton("Fight"));
    ASSERT_TRUE(Engine::Testing::TapButton("Fight"));
    Settle();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(JourneyWith("prematch start").size(), 1u);
    ASSERT_EQ(entered[0].racers.size(), 2u) << "the player's racer and the opponent";
    EXPECT_EQ(entered[0].racers[0]->ID, "R1");
    EXPECT_EQ(holder->SaveData.PlayerData->SelectedConsumableIDs.front(), std::optional<std::string>("Cons_1"));
}

// The tutorial's way into the battle waits for its block to complete, then counts the battle for
// the mission tutorial once.
TEST_F(PreMatchScreen, TheTutorialsBattleWaitsForItsBlockThenCountsTheBattleOnce) {
    const PreMatchController::StartHooks saved = PreMatchController::Hooks();
    bool blockDone = false;
    int counted = 0;
    std::vector<std::string> asked;
    PreMatchController::Hooks().blockComplete = [&](const std::string& block) {
        asked.push_back(block);
        return blockDone;
    };
    PreMatchController::Hooks().countBattle = [&] { ++counted; };
    OwnRow("R1", 5);
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    screen->StartRoutine(PreMatchController::LoadBattleSceneSequenceInFTUE("Block_Race"));
    world.Step(3);
    EXPECT_EQ(counted, 0) << "the block is not complete yet";
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "Block_Race");
    blockDone = true;
    world.Step(3);
    EXPECT_EQ(counted, 1);
    world.Step(3);
    EXPECT_EQ(counted, 1);
    PreMatchController::Hooks() = saved;
}

// The top bar shows the quest league's counters; coming back to the screen sets them again and
// refreshes the open racer list with what changed meanwhile.
TEST_F(PreMatchScreen, TheTopBarShowsTheLeaguesCountersAndAFocusRefreshesTheOpenList) {
    using Bar = TopMenuController::Bar;
    auto* top = Engine::GameObject::Create("TopBar", root->transform())->AddComponent<TopMenuController>();
    OwnRow("R1", 5);
    top->isShowing.fill(false);
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    const auto shown = [&] {
        std::vector<int> bars;
        for (int bar = 0; bar < Bar::kBarCount; ++bar) {
            if (top->isShowing[std::size_t(bar)]) {
                bars.push_back(bar);
            }
        }
        return bars;
    };
    const std::vector<int> mainLeague{Bar::SC, Bar::SCO};
    EXPECT_EQ(shown(), mainLeague) << "a main league's soft currencies";

    screen->SelectCharacterTile(0);
    Settle();
    OwnRow("R2", 7);
    const auto listed = [&] {
        std::vector<std::string> ids;
        for (const auto& c : screen->selector->GetWrestlerList()) {
            ids.push_back(c ? c->ID : "-");
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(listed(), std::vector<std::string>{"R1"}) << "R2 came while the list was open";
    top->isShowing.fill(false);
    screen->OnFocus();
    Settle();
    EXPECT_EQ(listed(), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(shown(), mainLeague);
}

// While the pre-match screen exists, roster cards label what its selector sorts by first.
TEST_F(PreMatchScreen, RosterCardsFollowTheSelectorsPrimarySort) {
    const auto racer = OwnRow("R1", 5);
    auto* card = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
    card->TileMode = WrestlerTileMode::RosterInventory;
    card->Populate(racer, false);
    EXPECT_EQ(card->SortDisplayType(), WrestlerSortDisplayType::Talent) << "no pre-match screen";
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    screen->SelectCharacterTile(0);
    Settle();
    ASSERT_TRUE(screen->selector);
    screen->selector->mSorts = {SortEntry(SortTypeEnum::Count, false), SortEntry(SortTypeEnum::Level, false)};
    EXPECT_EQ(screen->GetPrimarySort(), SortTypeEnum::Level);
    card->Populate(racer, false);
    EXPECT_EQ(card->SortDisplayType(), WrestlerSortDisplayType::Level);
}

// A grid wider than the room its grandparent leaves (less the margin) is scaled down to fit; one
// that fits, or whose parent reports no width, is drawn at full size.
TEST_F(PreMatchScreen, AGridWiderThanItsRoomIsScaledDownToFit) {
    const struct {
        const char* what;
        float parentWidth;
        float margin;
        bool preferred;
        float scale;
    } cases[] = {
        {"wider than the room", 1200, 100, true, 900.0f / 1100.0f},
        {"as wide as the room", 1000, 100, true, 1.0f},
        {"narrower than the room", 600, 100, true, 1.0f},
        {"the parent's own width, no margin", 1250, 0, false, 1000.0f / 1250.0f},
        {"no width at all", 0, 0, true, 1.0f},
    };
    for (const auto& c : cases) {
        Engine::GameObject* room = ScreenLayout::Box("Room", root->transform(), {0, 0}, {1000, 100});
        Engine::GameObject* parent = ScreenLayout::Box("Row", room->transform(), {0, 0}, {c.parentWidth, 100});
        parent->AddComponent<Engine::LayoutElement>()->SetPreferredWidth(c.parentWidth);
        auto* grid = dynamic_cast<Engine::RectTransform*>(
            ScreenLayout::Box("Grid", parent->transform(), {0, 0}, {100, 100})->transform());
        grid->SetLocalScale({0.5f, 0.5f, 1.0f}); // an earlier fit
        EXPECT_FLOAT_EQ(PreMatchController::FitGridScale(grid, c.margin, c.preferred), c.scale) << c.what;
        EXPECT_FLOAT_EQ(grid->localScale().x, c.scale) << c.what;
        EXPECT_FLOAT_EQ(grid->localScale().y, c.scale) << c.what;
        Engine::Object::DestroyImmediate(room);
    }
}

// The slots become the stored PVP offence, unless PVP teams are formations, which their own screen
// keeps.
TEST_F(PreMatchScreen, TheSlotsBecomeThePvpOffenceUnlessTeamsAreFormations) {
    auto r1 = OwnRow("R1", 5);
    holder->SaveData.ResourceData.SetCurrentCharacter(r1, 0);
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    const bool saved = PVPConfigDataManager::UseFormations;
    for (const bool formations : {true, false}) {
        PVPConfigDataManager::UseFormations = formations;
        holder->SaveData.MultiplayerData.SetOffensiveTeam(std::vector<std::shared_ptr<CharacterItem>>{});
        screen->UpdatePVPOffense();
        std::vector<std::string> team;
        for (const auto& c : holder->SaveData.MultiplayerData.GetOffensiveTeam()) {
            team.push_back(c ? c->ID : "-");
        }
        EXPECT_EQ(team, formations ? std::vector<std::string>{} : std::vector<std::string>{"R1"}) << formations;
    }
    PVPConfigDataManager::UseFormations = saved;
}

// A slot's racer dragged off its tile and let go elsewhere leaves the slot, which is then picked
// for a new racer; a drag let go on the tile itself is a tap and keeps it.
TEST_F(PreMatchScreen, DraggingARacerOffItsSlotEmptiesTheSlot) {
    const struct {
        const char* what;
        float dx, dy;
        const char* slot0;
    } cases[] = {
        {"let go on the tile", 30, 30, "R1"},
        {"let go far from the tile", 0, 420, "-"},
    };
    for (const auto& c : cases) {
        resources().Characters.clear();
        auto r1 = OwnRow("R1", 5);
        holder->SaveData.ResourceData.SetCurrentCharacter(r1, 0);
        PreMatchController* screen = Open("Q3P");
        ASSERT_NE(screen, nullptr) << c.what;
        screen->autoFilled = true;
        world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
        const auto from = Engine::Testing::ScreenPointOf(screen->playerCharacterTiles[0]->gameObject());
        ASSERT_TRUE(from) << c.what;
        Engine::Testing::Drag(*from, {from->x + c.dx, from->y + c.dy}, 6);
        Settle();
        EXPECT_EQ(SlotIds(*screen)[0], c.slot0) << c.what;
        const bool dropped = std::string(c.slot0) == "-";
        EXPECT_EQ(screen->autoFilled, !dropped) << c.what;
        EXPECT_EQ(screen->selectedPlayerSlotIndex, 0) << c.what << ": the slot is picked either way";
        EXPECT_FALSE(screen->playerCharacterTiles[0]->IsDragging()) << c.what;
        manager->QueuePop();
        Settle();
    }
}

// A quest of a fight-card league is the card's match: the roster offers only the card's lineup,
// auto-fill takes only its members able to race, the enemy summary and the race field are the
// card's bots still standing, and a card whose time is over starts nothing.
TEST_F(PreMatchScreen, AFightCardQuestFieldsTheCardsLineupAgainstItsStandingBots) {
    using Ids = std::vector<std::string>;
    auto r1 = OwnRow("R1", 5);
    auto r2 = OwnRow("R2", 9); // the strongest, but not in the lineup
    auto r3 = OwnRow("R3", 7);
    TableRows::Reload(BotConstructionDataManager::Instance(),
                      R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])");
    TableRows::Reload(FightCardDataManager::Instance(),
                      R"([{"FightCardID": "FC", "LeagueID": "FCL", "BotConstructionID": "BOT"}])");
    auto* features = GameFeatureManager::Instance();
    features->Initialize();
    features->RegisterFeature(std::make_unique<FightCardFeature>());
    struct Teardown {
        ~Teardown() {
            if (auto* f = GameFeatureManager::GetInstance(false, false)) {
                Engine::Object::DestroyImmediate(f->gameObject());
            }
            FightCardDataManager::Instance().Unload();
            BotConstructionDataManager::Instance().Unload();
        }
    } teardown;
    FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
    FightCardManager& cards = *FightCardFeature::Instance()->Manager;
    auto card = std::make_shared<FightCard>(&cards, FightCardDataManager::Instance().GetData("FC", true));
    cards.CurrentFightCards.push_back(card);
    CharacterLoadoutItem lineup;
    lineup.SetCharacterGroupIDs({"G1", "G3"});
    cards.SetLeagueLoadout("FCL", &lineup);
    r1->InFightCard = r3->InFightCard = true; // as a joined card marks its lineup
    // One bot already beaten and one standing, in the quest's only wave.
    auto bot = [](const char* row) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(row), 1);
        c->IsBot = true;
        return c;
    };
    card->Opponents["FQ1"] = {{bot("R2"), bot("R3")}};
    card->SetOpponentHealth("FQ1", 0, 0, 0.0f);
    const long long now = OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
    card->EndTimestamp = std::uint32_t(now + 3600);
    holder->SaveData.ResourceData.SetCurrentCharacter(r1, 0);

    PreMatchController* screen = Open("FQ1");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentMode, MatchMode::FC);
    EXPECT_TRUE(holder->StateData.IsFightCard());
    ASSERT_EQ(screen->opponents.size(), 1u) << "the beaten bot does not race";
    EXPECT_EQ(screen->opponents[0]->ID, "R3");
    Ids summary;
    for (const auto& entry : screen->enemySummary) {
        summary.push_back(entry.Id);
    }
    std::sort(summary.begin(), summary.end());
    EXPECT_EQ(summary, (Ids{"R2", "R3"})) << "the summary names the card's bots of every place";
    EXPECT_EQ(JourneyWith("prematch open"), Ids{"prematch open mode=fc quest=FQ1 slots=1/3 opponents=1"});
    Ids offered;
    for (const auto& c : screen->GetSelectableCharacterList()) {
        offered.push_back(c->ID);
    }
    EXPECT_EQ(offered, (Ids{"R1", "R3"}));

    screen->OnClickAutoFill();
    EXPECT_EQ(SlotIds(*screen), (Ids{"R3", "R1", "-"})) << "the lineup, strongest first";
    r3->SetCurrentHP(0);
    ASSERT_TRUE(r3->CalculateIsInjured());
    screen->OnClickAutoFill();
    EXPECT_EQ(SlotIds(*screen), (Ids{"R1", "-", "-"})) << "an injured member stays out";

    std::vector<RaceEntryRequest> entered;
    RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope) { entered.push_back(request); });
    card->EndTimestamp = std::uint32_t(now - 1);
    screen->OnClickStartBattle();
    Settle();
    EXPECT_FALSE(screen->mMatchStart);
    EXPECT_EQ(JourneyWith("popup \"League over\"").size(), 1u);
    EXPECT_TRUE(entered.empty());
    card->EndTimestamp = std::uint32_t(now + 3600);
    // The card's quest costs oil: the bar offers spend-and-battle, and its tap pays and starts.
    resources().SetCurrencyInventory({{"Oil", 5}});
    screen->ManagedUpdate();
    ASSERT_TRUE(screen->spendRoot->activeSelf());
    EXPECT_FALSE(screen->battleButton->gameObject()->activeSelf());
    screen->OnClickSpendItemAndGo();
    Settle();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].matchMode, MatchMode::FC);
    ASSERT_EQ(entered[0].racers.size(), 2u);
    EXPECT_EQ(entered[0].racers[0]->ID, "R1");
    EXPECT_EQ(entered[0].racers[1]->ID, "R3");
    EXPECT_TRUE(entered[0].racers[1]->IsBot);

    // While the screen shows the card's quest the game mode is the fight card's, and the prepared
    // slots keep only lineup members that can race.
    EXPECT_EQ(PreMatchUtils::GetGameMode(), MatchMode::FC);
    holder->StateData.PlayerCharacters = {r2, r3, r1, nullptr, nullptr};
    const auto prepared = PreMatchUtils::GetWrestlerListForPrep(Quest("FQ1"));
    ASSERT_GE(prepared.size(), 3u);
    EXPECT_EQ(prepared[0], nullptr) << "not in the lineup";
    EXPECT_EQ(prepared[1], nullptr) << "injured";
    EXPECT_EQ(prepared[2], r1);
    // Slot requirements place the lineup by index, as it stands: the slot filters ran before, so
    // the injured member that meets its slot's requirement is placed (the start's heal check
    // stops it), and a member that fails its slot's requirement leaves that slot empty.
    Quest("FQ1")->SetQuestRequirements({std::nullopt, std::string("R3"), std::string("R9")});
    Ids lineupIds;
    for (const auto& c : card->Characters()) {
        lineupIds.push_back(c ? c->ID : "-");
    }
    ASSERT_EQ(lineupIds, (Ids{"R1", "R3"}));
    holder->StateData.PlayerCharacters = {r2, r3, r1, nullptr, nullptr};
    const auto required = PreMatchUtils::GetWrestlerListForPrep(Quest("FQ1"));
    ASSERT_GE(required.size(), 3u);
    EXPECT_EQ(required[0], r1);
    EXPECT_EQ(required[1], r3);
    EXPECT_EQ(required[2], nullptr);
    Quest("FQ1")->SetQuestRequirements({});
}

// A racer a joined card holds is kept out of another match while the card feature exists: the
// stored team drops it, auto-fill passes it over and a pick from the roster is refused. With the
// card's formations on, the card keeps no racer and the same racer is free.
TEST_F(PreMatchScreen, ARacerHeldByAFightCardIsNotFieldedInAnotherMatch) {
    using Ids = std::vector<std::string>;
    auto r1 = OwnRow("R1", 5);
    auto r2 = OwnRow("R2", 9);
    OwnRow("R3", 7);
    auto* features = GameFeatureManager::Instance();
    features->Initialize();
    features->RegisterFeature(std::make_unique<FightCardFeature>());
    struct Teardown {
        ~Teardown() {
            Testing::SetFeatureGates({});
            if (auto* f = GameFeatureManager::GetInstance(false, false)) {
                Engine::Object::DestroyImmediate(f->gameObject());
            }
        }
    } teardown;
    r2->InFightCard = true; // as a joined card marks its lineup
    ASSERT_TRUE(r2->IsLockedByFightCard());
    holder->SaveData.ResourceData.SetCurrentCharacter(r2, 0);

    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SlotIds(*screen), (Ids{"-", "-", "-"})) << "the stored team loses the card's racer";
    screen->OnClickAutoFill();
    EXPECT_EQ(SlotIds(*screen), (Ids{"R3", "R1", "-"})) << "the strongest racer is the card's";

    screen->SelectCharacterTile(2);
    Settle();
    ASSERT_TRUE(screen->selector);
    // The roster's card of R2, filled as the open roster fills it.
    auto* held = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
    const auto fill = [&] {
        screen->selector->FillTile(held, r2, CharacterSelectController::TileKind::Regular);
    };
    fill();
    EXPECT_TRUE(held->IsLocked()) << "the roster shows the card's racer locked";
    journey.clear();
    screen->OnWrestlerSelected(held);
    EXPECT_EQ(SlotIds(*screen), (Ids{"R3", "R1", "-"}));
    EXPECT_TRUE(JourneyWith("prematch slot").empty());

    Testing::SetFeatureGates({"gate_fightcard_formations"});
    EXPECT_FALSE(r2->IsLockedByFightCard());
    fill();
    EXPECT_FALSE(held->IsLocked());
    screen->OnWrestlerSelected(held);
    EXPECT_EQ(SlotIds(*screen), (Ids{"R3", "R1", "R2"}));
}

// A pick selects its slot again: the roster compares against the picked racer, the tile stays
// selected; -1 only unselects, and a slot beyond the team is refused.
TEST_F(PreMatchScreen, APickSelectsItsSlotAgainAndMinusOneOnlyUnselects) {
    OwnRow("R1", 5);
    const auto r2 = OwnRow("R2", 7);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->SelectCharacterTile(1);
    Settle();
    ASSERT_TRUE(screen->selector);
    EXPECT_EQ(screen->selector->comparePower, -1) << "an empty slot compares with nothing";
    auto* held = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
    screen->selector->FillTile(held, r2, CharacterSelectController::TileKind::Regular);
    screen->OnWrestlerSelected(held);
    EXPECT_EQ(SlotIds(*screen)[1], "R2");
    EXPECT_EQ(screen->selector->comparePower, r2->GetPower());
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1);
    EXPECT_EQ(screen->currentPlayerCharacter, r2);

    screen->SelectCharacterTile(3);
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1) << "beyond the team of three";
    screen->SelectCharacterTile(-1);
    EXPECT_EQ(screen->currentSlotIndex(), -1);
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1) << "a deselection keeps the last slot";
    EXPECT_EQ(screen->currentPlayerCharacter, r2) << "unselecting leaves the info bar";
}

// A pick that reaches a pre-match screen the screen manager does not hold changes no slot.
TEST_F(PreMatchScreen, APickOnAScreenTheManagerDoesNotHoldChangesNothing) {
    OwnRow("R1", 5);
    const auto r2 = OwnRow("R2", 7);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    auto* loose = Engine::GameObject::Create("Loose", root->transform())->AddComponent<PreMatchController>();
    loose->playerTeamSize = 3;
    loose->selectedPlayerSlotIndex = 1;
    loose->slotSelected = true;
    auto* card = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
    ASSERT_TRUE(screen->selector);
    screen->selector->FillTile(card, r2, CharacterSelectController::TileKind::Regular);
    loose->OnWrestlerSelected(card);
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "-", "-"}));
    screen->SelectCharacterTile(1);
    screen->OnWrestlerSelected(card);
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "R2", "-"})) << "the held screen takes it";
}

// The consumables: taken at opening (the most held first), the three slots with the amount a slot
// counts, the flyout's owned list in rows of five with "get more" last, the edited slot and the
// placeholder the screen drops, an id without a row, and the one selected tile held weakly.
class PreMatchConsumables : public PreMatchScreen {
protected:
    void SetUp() override {
        PreMatchScreen::SetUp();
        TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "K1", "CurrencyID": "C_1"},
            {"ID": "K2", "CurrencyID": "C_2"}, {"ID": "K3", "CurrencyID": "C_3"}, {"ID": "K4", "CurrencyID": "C_4"},
            {"ID": "K5", "CurrencyID": "C_5"}, {"ID": "K6", "CurrencyID": "C_6"}, {"ID": "K7", "CurrencyID": "C_7"},
            {"ID": "K0"}])");
        OwnRow("R1", 5);
    }
    std::vector<std::string> Chosen() const {
        std::vector<std::string> ids;
        for (const auto& entry : holder->SaveData.PlayerData->SelectedConsumableIDs) {
            ids.push_back(entry ? *entry : "<placeholder>");
        }
        return ids;
    }
    static std::string IdOf(const ConsumableTileScript* tile) {
        return tile && tile->Consumable ? tile->Consumable->ID() : "-";
    }
};

// A picked slot grows into its selected look and the slot picked before shrinks back; the first
// look is in place at once. The flyout's selected consumable pulses only while it stays selected.
TEST_F(PreMatchConsumables, APickedTileShowsItsSelectedLookAndTheSelectedConsumablePulses) {
    SetBalances({{"C_1", 3}, {"C_2", 12}});
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    Settle();
    struct Look {
        float scale, width;
        bool operator==(const Look&) const = default;
    };
    const auto look = [](const PreMatchCharacterTileScript* tile) {
        const auto* element = tile->gameObject()->GetComponent<Engine::LayoutElement>();
        return Look{tile->transform()->localScale().x, element ? element->preferredWidth() : -1.0f};
    };
    const Look unselected{1.0f, PreMatchCharacterTileScript::kUnselectedWidth};
    const Look selected{1.04f, PreMatchCharacterTileScript::kSelectedWidth};
    const auto* first = screen->playerCharacterTiles[0].Get();
    const auto* second = screen->playerCharacterTiles[1].Get();
    ASSERT_TRUE(first->isInit) << "the first look waits for nothing once the tile has its tweens";
    EXPECT_EQ(look(first), unselected);
    screen->SelectCharacterTile(0);
    world.StepSeconds(0.5f);
    EXPECT_EQ(look(first), selected);
    EXPECT_EQ(look(second), unselected);
    screen->SelectCharacterTile(1);
    world.StepSeconds(0.5f);
    EXPECT_EQ(look(first), unselected);
    EXPECT_EQ(look(second), selected);
    screen->CloseOpenFlyouts();
    world.StepSeconds(0.5f);
    EXPECT_EQ(look(second), unselected);

    screen->OnClickConsumables();
    world.StepSeconds(0.5f);
    auto& slots = screen->consumableFlyoutController->EquippedConsumableTiles;
    const auto pulsing = [&] {
        std::vector<bool> out;
        for (const auto& tile : slots) {
            out.push_back(tile && tile->LoopingSelectedTween->AnyTweenPlaying());
        }
        return out;
    };
    EXPECT_EQ(pulsing(), (std::vector<bool>{true, false, false})) << "the edited slot";
    screen->consumableFlyoutController->OnTapEquippedItem(slots[1].Get());
    world.StepSeconds(0.5f);
    EXPECT_EQ(pulsing(), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(slots[0]->transform()->localScale().x, 1.0f) << "the slot left shrinks back";
    EXPECT_FLOAT_EQ(slots[1]->transform()->localScale().x, 1.05f);
    screen->consumableFlyoutController->OnTapEquippedItem(slots[2].Get());
    world.StepSeconds(0.5f);
    EXPECT_EQ(pulsing(), (std::vector<bool>{false, false, false})) << "an empty slot has nothing to pulse";
}

// The bar's own rules once the intro is over: the auto-fill's art is the way on (progress) while
// the team is empty and a utility once a racer is in; the consumables button is set only while no
// flyout is open, so a flyout's own choice for it holds.
TEST_F(PreMatchConsumables, TheAutoFillLooksByTheTeamAndTheConsumablesButtonWaitsForTheFlyouts) {
    using Action = UIButtonArt::UIButtonAction;
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->autoFillButtonArt);
    for (int i = 0; i < screen->playerTeamSize; ++i) {
        resources().SetCurrentCharacter(nullptr, i);
    }
    screen->ManagedUpdate();
    Settle();
    EXPECT_EQ(screen->autoFillButtonArt->uiButtonAction, Action::Progress);
    ASSERT_TRUE(screen->autoFillButtonArt->loadedButtonPrefab);
    EXPECT_EQ(screen->autoFillButtonArt->loadedButtonPrefab->uiButtonAction, Action::Progress)
        << "the art on the button carries the look";
    resources().SetCurrentCharacter(resources().Characters.front(), 0);
    screen->ManagedUpdate();
    EXPECT_EQ(screen->autoFillButtonArt->loadedButtonPrefab->uiButtonAction, Action::Utility);
    EXPECT_TRUE(screen->consumablesButtonRoot->activeSelf());

    screen->SelectCharacterTile(0);
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    ASSERT_EQ(screen->layout, PreMatchController::Layout::ROSTER);
    screen->consumablesButtonRoot->SetActive(false);
    screen->ManagedUpdate();
    EXPECT_FALSE(screen->consumablesButtonRoot->activeSelf()) << "not set while the roster flyout is open";
    screen->OnClickConfirm();
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    screen->ManagedUpdate();
    EXPECT_TRUE(screen->consumablesButtonRoot->activeSelf());
}

TEST_F(PreMatchConsumables, TheMostHeldAreTakenAndTheFlyoutListsRowsOfFiveThenGetMore) {
    SetBalances({{"C_1", 1}, {"C_2", 25}, {"C_3", 3}, {"C_4", 4}, {"C_5", 5}, {"C_6", 6}, {"C_7", 7}});
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"K2", "K7", "K6"}));
    ASSERT_TRUE(screen->EquippedConsumableTiles[0]);
    EXPECT_EQ(IdOf(screen->EquippedConsumableTiles[0].Get()), "K2");
    EXPECT_EQ(screen->EquippedConsumableTiles[0]->EquipAmount, 10) << "a slot shows at most the use limit";

    screen->OnClickConsumables();
    EXPECT_TRUE(screen->isConsumFlyoutOpen);
    EXPECT_FALSE(screen->consumablesButtonRoot->activeSelf());
    auto* flyout = screen->consumableFlyoutController.Get();
    ASSERT_NE(flyout, nullptr);
    ASSERT_EQ(flyout->mRowList.size(), 3u);
    std::vector<std::vector<std::string>> rows;
    for (const auto& record : flyout->mRowList) {
        if (auto* row = dynamic_cast<ConsumableItemRow*>(record.get())) {
            rows.emplace_back();
            for (const ConsumableData* data : row->Data) {
                rows.back().push_back(data->ID());
            }
        }
    }
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"K2", "K7", "K6", "K5", "K4"}, {"K3", "K1"}}));
    EXPECT_NE(dynamic_cast<ConsumableItemGetMoreRow*>(flyout->mRowList.back().get()), nullptr);
    auto* first = dynamic_cast<ConsumableItemRow*>(flyout->mRowList.front().get());
    ASSERT_TRUE(first->Tiles[0]);
    EXPECT_EQ(first->Tiles[0]->EquipAmount, 25) << "the owned list shows all that is held";
    EXPECT_TRUE(first->Tiles[0]->equippedMark->activeSelf());
    EXPECT_FALSE(first->Tiles[3]->equippedMark->activeSelf());
    ASSERT_TRUE(flyout->mMultiScroller);
    const std::vector<Engine::GameObject*> cells = flyout->mMultiScroller->GetActiveCells();
    ASSERT_EQ(cells.size(), 3u) << "two rows and the get-more row show at once";
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(),
                            [](const Engine::GameObject* cell) {
                                return cell->GetComponent<ConsumableGetMoreRowScript>();
                            }),
              1);
    EXPECT_EQ(flyout->selectedIndex, 0);
    EXPECT_EQ(flyout->ownedLabel->text(), "Qty: 10");

    screen->OnClickCloseConsumableFlyout();
    EXPECT_FALSE(screen->isConsumFlyoutOpen);
    EXPECT_EQ(JourneyWith("prematch consumables"), std::vector<std::string>{"prematch consumables K2,K7,K6"});
}

// What a slot counts: the owned list shows all that is held, a slot at most the game's use
// limit per type (10) or, in a feud match, the feud's own limit; a feud match without a current
// feud leaves the count as it was.
TEST_F(PreMatchConsumables, ASlotCountsUpToTheUseLimitOrTheFeudsLimit) {
    SetBalances({{"C_2", 25}, {"C_3", 3}});
    const MatchMode mode = holder->StateData.matchMode;
    const auto feud = FactionFeudManager::Instance().curFactionFeud;
    struct Restore {
        PlayerInfoScript* holder;
        MatchMode mode;
        std::shared_ptr<FactionFeudData> feud;
        ~Restore() {
            holder->StateData.matchMode = mode;
            FactionFeudManager::Instance().curFactionFeud = feud;
        }
    } restore{holder, mode, feud};
    auto* tile = Engine::GameObject::Create("Tile", root->transform())->AddComponent<ConsumableTileScript>();
    const ConsumableData* k2 = ConsumableDataManager::Instance().GetData("K2");
    const ConsumableData* k3 = ConsumableDataManager::Instance().GetData("K3");
    ASSERT_TRUE(k2 && k3);
    auto limited = std::make_shared<FactionFeudData>();
    limited->consumableLimit = 2;
    const struct {
        MatchMode match;
        std::shared_ptr<FactionFeudData> feud;
        const ConsumableData* row;
        ConsumableTileMode mode;
        int shown;
    } cases[] = {
        {MatchMode::PVE, nullptr, k2, ConsumableTileMode::PrepInventory, 25},
        {MatchMode::PVE, nullptr, k2, ConsumableTileMode::EquipSlot, 10},
        {MatchMode::PVE, nullptr, k2, ConsumableTileMode::PrepDisplay, 10},
        {MatchMode::PVE, nullptr, k3, ConsumableTileMode::EquipSlot, 3},
        {MatchMode::FF, limited, k2, ConsumableTileMode::EquipSlot, 2},
        {MatchMode::FF, limited, k2, ConsumableTileMode::PrepInventory, 25},
        // no current feud: the 25 of the row before stays
        {MatchMode::FF, nullptr, k2, ConsumableTileMode::EquipSlot, 25},
    };
    for (const auto& c : cases) {
        holder->StateData.matchMode = c.match;
        FactionFeudManager::Instance().curFactionFeud = c.feud;
        tile->Populate(c.row, c.mode, 0, false);
        EXPECT_EQ(tile->EquipAmount, c.shown)
            << c.row->ID() << " mode " << int(c.mode) << " feud " << bool(c.feud);
    }
}

// A filled tile shows its effect mark with the ability's gem icon, read from the packed resources
// (never fetched on demand); for an ability that names no icon the mark is hidden, not left blank,
// and the sprite an earlier consumable left is cleared.
TEST_F(PreMatchConsumables, AnEffectMarkShowsTheAbilitysIconOrNoSprite) {
    TableRows::UnloadOnExit unload(ConsumableAbilityDataManager::Instance(),
                                   ConsumableDataManager::Instance());
    TableRows::Reload(ConsumableAbilityDataManager::Instance(),
                      R"([{"ID": "Ab_Icon", "a2": "Gem_Red"}, {"ID": "Ab_Plain"}])");
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "KI", "CurrencyID": "C_1", "AbilityID": "Ab_Icon"},
        {"ID": "KP", "CurrencyID": "C_2", "AbilityID": "Ab_Plain"}])");
    SetBalances({{"C_1", 1}, {"C_2", 1}});
    class RecordingAssets final : public UIAssets {
    public:
        std::vector<std::string> loads;
        void LoadLooseTextureToImage(const std::string& path, Engine::Image* image,
                                     const LoadTextureCallback&, const std::any&, bool) override {
            loads.push_back(path);
            image->SetSprite(Engine::Sprite::Create(path, {32, 32}));
        }
    } assets;
    struct Restore {
        UIAssets* previous;
        ~Restore() { UIAssets::Install(previous); }
    } restore{&UIAssets::Current()};
    UIAssets::Install(&assets);
    auto* tile = Engine::GameObject::Create("Tile", root->transform())->AddComponent<ConsumableTileScript>();
    Engine::Image* mark =
        Engine::GameObject::Create("Effect", tile->transform())->AddComponent<Engine::Image>();
    tile->effectIcons.emplace_back(mark);
    mark->SetSprite(Engine::Sprite::Create("Earlier", {32, 32}));
    {
        Engine::LogCapture log;
        tile->Populate(ConsumableDataManager::Instance().GetData("KI"), ConsumableTileMode::EquipSlot, 0,
                       false);
        EXPECT_TRUE(mark->gameObject()->activeSelf());
        EXPECT_EQ(std::find(assets.loads.begin(), assets.loads.end(), "UI/Gems/Gem_Red"), assets.loads.end())
            << "the gem icon is not an on-demand texture";
        // This fixture packs no gem art: the packed read is asked for the icon and finds none.
        EXPECT_TRUE(log.Contains("failed to load resource: UI/Gems/Gem_Red"));
        EXPECT_EQ(mark->sprite(), nullptr) << "the earlier sprite is not left behind";
    }
    mark->SetSprite(Engine::Sprite::Create("Earlier", {32, 32}));
    assets.loads.clear();
    tile->Populate(ConsumableDataManager::Instance().GetData("KP"), ConsumableTileMode::EquipSlot, 0, false);
    EXPECT_FALSE(mark->gameObject()->activeSelf()) << "no icon named: no blank mark";
    EXPECT_EQ(mark->sprite(), nullptr);
    tile->Populate(nullptr, ConsumableTileMode::EquipSlot, 0, false);
    EXPECT_FALSE(mark->gameObject()->activeSelf()) << "an empty slot shows no effect";
}

// "Get more" leads to the consumables grab bag when the server offers it and the screens are idle,
// else (a failed request, or the bag not on offer) to the store's offers; while screens are
// queued it does nothing.
TEST_F(PreMatchConsumables, GetMoreOpensTheOfferedGrabBagElseTheStoresOffers) {
    Engine::GameObject::Create("TopBar", root->transform())->AddComponent<TopMenuController>();
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    Settle();
    GrabBagLayout::RegisterTemplates();
    NavigationHooks::EnsureInstalled();
    std::vector<std::string> storeTabs;
    struct Restore {
        decltype(NavigationHooks::openStoreTab) store;
        decltype(GrabBagManager::purchaseableGrabBags) bags;
        ~Restore() {
            NavigationHooks::openStoreTab = store;
            GrabBagManager::Instance().purchaseableGrabBags = bags;
        }
    } restore{NavigationHooks::openStoreTab, GrabBagManager::Instance().purchaseableGrabBags};
    NavigationHooks::openStoreTab = [&](const std::string& tab) {
        storeTabs.push_back(tab);
        return true;
    };
    auto& offered = GrabBagManager::Instance().purchaseableGrabBags;
    const std::string bag = MiscParams::GrabBagUpSell_Consumable();
    const struct {
        bool success, onOffer;
        int queued;
        std::vector<std::string> store;
    } cases[] = {
        {true, true, 1, {}},
        {true, false, 0, {"Offers"}},
        {false, true, 0, {"Offers"}},
    };
    for (const auto& c : cases) {
        storeTabs.clear();
        offered.clear();
        if (c.onOffer) {
            offered[bag] = std::make_shared<GrabBag>();
        }
        ConsumableGetMoreRowScript::OnBagsAnswered(c.success);
        EXPECT_EQ(manager->QueueCount(), c.queued) << c.success << c.onOffer;
        EXPECT_EQ(storeTabs, c.store) << c.success << c.onOffer;
        if (c.queued) {
            // A second tap while the bag's screen waits in the queue does nothing.
            ConsumableGetMoreRowScript::OnBagsAnswered(true);
            EXPECT_EQ(manager->QueueCount(), 1);
            EXPECT_TRUE(storeTabs.empty());
            manager->ForceClearQueue();
        }
    }
    // The bag's screen opens on the groups the route built for it, all pools of the bag.
    offered.clear();
    offered[bag] = std::make_shared<GrabBag>();
    ConsumableGetMoreRowScript::OnBagsAnswered(true);
    Settle();
    auto* modal = manager->TryGetScreen<GrabBagModalScript>();
    ASSERT_NE(modal, nullptr);
    ASSERT_NE(modal->mGrabBag, nullptr);
    EXPECT_TRUE(modal->mGrabBag->generatedPools.has_value());
    EXPECT_EQ(modal->mGrabBag->AvailableGrabBag(), offered[bag].get());
}

// Twelve owned consumables make three rows: the list scrolls, the last row's tiles and the get-more
// row stay inside it, clear of the close button, and a tap reaches them once scrolled to.
TEST_F(PreMatchConsumables, ManyOwnedConsumablesScrollAndTheGetMoreRowStaysReachable) {
    TableRows::UnloadOnExit unload(CurrencyDataManager::Instance(), ConsumableDataManager::Instance());
    std::string currencies = "[", consumables = "[";
    std::unordered_map<std::string, int> balances;
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        currencies += std::string(i > 1 ? "," : "") + R"({"CurrencyID": "C_)" + n +
                      R"(", "CurrencyName": "Kit )" + n + R"("})";
        consumables +=
            std::string(i > 1 ? "," : "") + R"({"ID": "K)" + n + R"(", "CurrencyID": "C_)" + n + R"("})";
        balances["C_" + n] = i;
    }
    TableRows::Reload(CurrencyDataManager::Instance(), currencies + "]");
    TableRows::Reload(ConsumableDataManager::Instance(), consumables + "]");
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    SetBalances(balances);
    holder->SaveData.PlayerData->SelectedConsumableIDs.clear();
    screen->OnClickConsumables();
    world.StepSeconds(0.5f);
    auto* flyout = screen->consumableFlyoutController.Get();
    ASSERT_NE(flyout, nullptr);
    ASSERT_EQ(flyout->mRowList.size(), 4u) << "rows of 5, 5 and 2, then get more";
    MultiViewScrollerController* list = flyout->mMultiScroller.Get();
    ASSERT_NE(list, nullptr);
    const auto getMoreCell = [&]() -> Engine::GameObject* {
        for (Engine::GameObject* cell : list->GetActiveCells()) {
            if (cell->GetComponent<ConsumableGetMoreRowScript>()) {
                return cell;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(getMoreCell(), nullptr) << "below the view until scrolled to";

    const auto worldRect = [](const Engine::GameObject* go) {
        return Engine::RectTransformUtility::WorldRect(
            dynamic_cast<const Engine::RectTransform*>(go->transform()));
    };
    const Engine::Rect view = worldRect(list->gameObject());
    const Engine::GameObject* close = flyout->transform()->Find("CloseConsumables")->gameObject();
    ASSERT_NE(close, nullptr);
    list->SetScrollerPos(1e6f);
    world.StepSeconds(0.1f);
    Engine::GameObject* more = getMoreCell();
    ASSERT_NE(more, nullptr) << "the end of the list shows the get-more row";
    const Engine::Rect moreRect = worldRect(more);
    EXPECT_GE(moreRect.yMin(), view.yMin() - 0.5f);
    EXPECT_LE(moreRect.yMax(), view.yMax() + 0.5f);
    EXPECT_FALSE(moreRect.Overlaps(worldRect(close)));
    ASSERT_TRUE(Engine::Testing::Tap(more->transform()->Find("GetMore")->gameObject()));
    EXPECT_EQ(JourneyWith("prematch consumables get more"),
              std::vector<std::string>{"prematch consumables get more"});

    // The last row (K2, K1) came into view by scrolling: a tap there takes it into the edited slot.
    screen->OnClickConsumable("K1");
    EXPECT_EQ(IdOf(flyout->EquippedConsumableTiles[0].Get()), "K1");
    EXPECT_EQ(Chosen(), std::vector<std::string>{"K1"});
    // Back at the top, the first row's tile is made again in its cell and still takes a tap.
    screen->OnClickConsumable("K12");
    EXPECT_EQ(Chosen(), std::vector<std::string>{"K12"});
}

// While the flyout is open the team shows in the racer slots' place: a racer's entry with its help,
// an empty slot's faded mystery entry, nothing past the team's size.
TEST_F(PreMatchConsumables, TheFlyoutShowsTheTeamsEntriesWithTheirMovesHelp) {
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->OnClickConsumables();
    world.StepSeconds(0.5f);
    auto& entries = screen->consumableFlyoutController->teamEntries;
    ASSERT_EQ(entries.size(), std::size_t(PreMatchController::kMaxSlots));
    std::vector<bool> shown;
    for (const auto& entry : entries) {
        shown.push_back(entry->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false})) << "a team of three";
    ConsumablesWrestlerItemScript* racer = entries[0].Get();
    ConsumablesWrestlerItemScript* empty = entries[1].Get();
    EXPECT_EQ(racer->portrait->color(), Engine::Color::white());
    EXPECT_EQ(empty->portrait->color(), empty->fadedColor);
    EXPECT_FALSE(empty->helpButton->activeSelf());
    ASSERT_TRUE(racer->helpButton->activeSelf());

    ASSERT_TRUE(Engine::Testing::Tap(racer->helpButton->transform()->Find("Help")->gameObject()));
    EXPECT_TRUE(racer->helpRoot->activeInHierarchy());
    for (const auto& tile : racer->moveTiles) {
        EXPECT_TRUE(tile) << "a card under each help anchor";
    }
    ASSERT_TRUE(Engine::Testing::Tap(racer->helpButton->transform()->Find("Help")->gameObject()));
    EXPECT_FALSE(racer->helpRoot->activeSelf()) << "a second tap hides it";
    racer->OnClickHelp();
    screen->OnClickCloseConsumableFlyout();
    screen->OnClickConsumables();
    EXPECT_FALSE(racer->helpRoot->activeSelf()) << "a new fill starts with the help closed";
}

// Taking a consumable that cannot help in the coming match keeps it taken and tells the player why;
// one that helps shows nothing.
TEST_F(PreMatchConsumables, TakingAUselessConsumableWarnsWhyItWouldNotHelp) {
    TableRows::UnloadOnExit unload(
        CurrencyDataManager::Instance(), ConsumableTriggerScriptDataManager::Instance(),
        ConsumableAbilityDataManager::Instance(), ConsumableDataManager::Instance());
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "C_Fill", "CurrencyName": "Red Charge"},
        {"CurrencyID": "C_Boost", "CurrencyName": "Boost"}])");
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(), R"([
        {"ID": "T_Fill", "a0": "FillAbility", "b2": "Red", "b3": "Red"}, {"ID": "T_Boost", "a0": "Boost"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(),
                      R"([{"ID": "Ab_Fill", "b4": "T_Fill"}, {"ID": "Ab_Boost", "b4": "T_Boost"}])");
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "Fill", "CurrencyID": "C_Fill", "AbilityID": "Ab_Fill"},
        {"ID": "Boost", "CurrencyID": "C_Boost", "AbilityID": "Ab_Boost"}])");
    // Bought once the screen is open, so that the opening's auto-equip takes neither.
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    SetBalances({{"C_Fill", 2}, {"C_Boost", 2}});
    screen->OnClickConsumables();
    auto* flyout = screen->consumableFlyoutController.Get();
    ASSERT_NE(flyout, nullptr);
    ASSERT_TRUE(popups && popups->Body);

    flyout->EquippedConsumableTiles[0]->OnClickConsumable();
    popups->Body->SetText("");
    screen->OnClickConsumable("Boost");
    ASSERT_EQ(IdOf(flyout->EquippedConsumableTiles[0].Get()), "Boost");
    EXPECT_EQ(popups->Body->text(), "") << "a useful consumable is taken without a word";

    flyout->EquippedConsumableTiles[1]->OnClickConsumable();
    screen->OnClickConsumable("Fill");
    EXPECT_EQ(IdOf(flyout->EquippedConsumableTiles[1].Get()), "Fill") << "still taken";
    EXPECT_EQ(popups->Body->text(), "No move of that colour is equipped.");
    const std::vector<std::string> shown = Engine::Testing::VisibleTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "RED CHARGE WOULD NOT HELP"), shown.end())
        << "the title names the consumable";
}

TEST_F(PreMatchConsumables, EditingTheThirdSlotOfOneLeavesAPlaceholderTheScreenDrops) {
    SetBalances({{"C_1", 2}});
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Chosen(), std::vector<std::string>{"K1"});
    SetBalances({{"C_1", 2}, {"C_2", 1}});
    screen->OnClickConsumables();
    auto* flyout = screen->consumableFlyoutController.Get();
    ASSERT_NE(flyout, nullptr);
    ASSERT_TRUE(flyout->EquippedConsumableTiles[2]);
    flyout->EquippedConsumableTiles[2]->OnClickConsumable();
    EXPECT_EQ(flyout->selectedIndex, 2);
    EXPECT_EQ(flyout->nameLabel->text(), "EMPTY SLOT");
    screen->OnClickConsumable("K1");
    EXPECT_EQ(Chosen(), std::vector<std::string>{"K1"}) << "a consumable already taken is not taken twice";
    screen->OnClickConsumable("K2");
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"K1", "<placeholder>", "K2"}));
    EXPECT_EQ(IdOf(flyout->EquippedConsumableTiles[2].Get()), "K2");
    EXPECT_EQ(flyout->ownedLabel->text(), "Qty: 1");

    screen->OnClickCloseConsumableFlyout();
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"K1", "K2"}));
    EXPECT_EQ(IdOf(screen->EquippedConsumableTiles[1].Get()), "K2");
    EXPECT_EQ(IdOf(screen->EquippedConsumableTiles[2].Get()), "-");
    EXPECT_TRUE(screen->EquippedConsumableTiles[2]->plusIcon->activeSelf());
}

TEST_F(PreMatchConsumables, AnIdWithoutARowShowsAnEmptySlotAndTheSelectedTileGoesWithItsScreen) {
    holder->SaveData.PlayerData->SelectedConsumableIDs = {std::string("Nope"), std::string("Nope2"), std::string("Nope3")};
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(IdOf(screen->EquippedConsumableTiles[0].Get()), "-");
    EXPECT_TRUE(screen->EquippedConsumableTiles[0]->plusIcon->activeSelf());
    screen->OnClickConsumables();
    ASSERT_TRUE(ConsumableTileScript::SelectedTile);
    EXPECT_EQ(screen->consumableFlyoutController->nameLabel->text(), "EMPTY SLOT");
    manager->QueuePop();
    Settle();
    world.StepSeconds(1);
    EXPECT_FALSE(ConsumableTileScript::SelectedTile) << "the selected tile is not kept past its screen";
}

// The team slots' character tiles: the racer's level and power, a portrait loaded once per
// character, the selected look following the selected slot, an empty slot's requirement (none for
// a null entry or a slot past the list), and a drop that empties the slot and asks for a new pick.
TEST_F(PreMatchScreen, CharacterTilesShowTheirRacerOrTheEmptySlotsRequirement) {
    auto r1 = OwnRow("R1", 5);
    QuestData* quest = Quest("Q3P");
    quest->SetQuestRequirements({std::nullopt, std::string("Trainer:2")});
    holder->StateData.SetActiveQuest(quest, quest->League());
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    // A quest with slot requirements leaves the first slot to the player: auto-fill takes R1.
    screen->OnClickAutoFill();
    Settle();
    PreMatchCharacterTileScript* first = screen->playerCharacterTiles[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->characterItem, r1);
    EXPECT_EQ(first->powerLabel->text(), "5");
    EXPECT_EQ(first->levelLabel->text(), "Lv 1");
    EXPECT_TRUE(first->filledInfoGroup->activeSelf());
    EXPECT_FALSE(first->emptyInfoGroup->activeSelf());
    EXPECT_TRUE(first->isInit) << "the first look is applied once the tile has run";
    const int loads = first->PortraitLoads();
    first->Populate(r1, 0, false);
    EXPECT_EQ(first->PortraitLoads(), loads) << "the same racer again keeps its portrait";
    auto r2 = OwnRow("R2", 7);
    first->Populate(r2, 0, false);
    EXPECT_EQ(first->PortraitLoads(), loads + 1);
    first->Populate(r1, 0, false);

    PreMatchCharacterTileScript* second = screen->playerCharacterTiles[1].Get();
    PreMatchCharacterTileScript* third = screen->playerCharacterTiles[2].Get();
    ASSERT_TRUE(second && third);
    EXPECT_EQ(second->LoadedPortrait(), PreMatchCharacterTileScript::kEmptyPortrait);
    EXPECT_TRUE(second->requiredLabel->activeSelf()) << "slot 1 names a trainer need";
    EXPECT_NE(second->nameLabel->text().find('2'), std::string::npos) << second->nameLabel->text();
    EXPECT_FALSE(third->requiredLabel->activeSelf()) << "slot 2 is past the requirement list";
    quest->SetQuestRequirements({std::nullopt, std::nullopt, std::nullopt});
    second->Populate(nullptr, 1, false);
    EXPECT_FALSE(second->requiredLabel->activeSelf()) << "a null entry asks for nothing";

    EXPECT_EQ(screen->FindWrestlerTiles({r1}), std::vector<Engine::GameObject*>{first->gameObject()})
        << "the slot holding the racer, for the tutorial's pointer";
    EXPECT_EQ(screen->playerPowerText->text(), "Team power 5");
    screen->SelectCharacterTile(1);
    EXPECT_EQ(screen->playerPowerText->text(), "5") << "after the first pick the number stands alone";
    EXPECT_TRUE(second->isSelected);
    EXPECT_TRUE(second->selectedGroup->activeSelf());
    EXPECT_FALSE(first->selectedGroup->activeSelf());
    screen->autoFilled = true;
    first->OnDropCharacterTile();
    EXPECT_EQ(holder->StateData.PlayerCharacters[0], nullptr);
    EXPECT_FALSE(screen->autoFilled);
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 0) << "the emptied slot is up for a new pick";
    EXPECT_TRUE(first->selectedGroup->activeSelf());
    EXPECT_FALSE(second->selectedGroup->activeSelf());
}

// A slot's portrait is the worn skin's combined portrait, under its on-demand folder.
TEST_F(PreMatchScreen, ASlotsPortraitIsTheWornSkinsFromTheCombinedPortraitFolder) {
    auto r1 = OwnRow("R1", 5);
    SkinVisualData gold;
    const Engine::Json::Value row = Engine::Json::Parse(R"({"a0": "Look_R1_Gold", "a15": "R1_Gold_Alt"})");
    gold.Populate(&row.as_object());
    r1->EquipedSkinVisual = &gold;
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    PreMatchCharacterTileScript* tile = screen->playerCharacterTiles[0].Get();
    ASSERT_NE(tile, nullptr);
    tile->Populate(nullptr, 0, false);
    tile->Populate(r1, 0, false);
    EXPECT_EQ(tile->LoadedPortrait(), "UI/PortraitAltCombined/R1_Gold_Alt");
    tile->Populate(nullptr, 0, false);
    r1->EquipedSkinVisual = nullptr;
}

TEST_F(PreMatchScreen, TheBoostToggleNarrowsTheRosterToBoostedRacersAndHidesWithoutThem) {
    OwnRow("R1", 5);
    OwnRow("R2", 6);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->SelectCharacterTile(1);
    EXPECT_FALSE(screen->boostToggleRoot->activeSelf()) << "no racer has a boost now";
    EXPECT_EQ(screen->GetSelectableCharacterList().size(), 2u);
    screen->OnClickBoostToggle();
    EXPECT_TRUE(screen->toggleBoostOnly);
    EXPECT_TRUE(screen->boostToggleMark->activeSelf());
    EXPECT_TRUE(screen->GetSelectableCharacterList().empty());
    screen->OnClickBoostToggle();
    EXPECT_EQ(screen->GetSelectableCharacterList().size(), 2u);
}

TEST_F(PreMatchScreen, ACharacterLeagueFieldsItsNamedGroupInItsSlotAndNowhereElse) {
    OwnRow("R1", 5);
    auto r2 = OwnRow("R2", 6);
    LeagueData* league = Quest("Q3P")->League();
    ASSERT_NE(league, nullptr);
    league->QuestLine = QuestLineEnum::Character;
    league->LeagueRequirements = {"G2"};
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R2", "-", "-"}))
        << "the league's group takes its slot, over the current racer";
    EXPECT_EQ(holder->StateData.PlayerCharacters[0], r2);
}

TEST_F(PreMatchScreen, AnEmptyTeamDoesNotStart) {
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->battleButton->IsInteractable());
    screen->OnClickStartBattle();
    EXPECT_FALSE(screen->mMatchStart);
    EXPECT_TRUE(JourneyWith("prematch start").empty());
}

// The start's health checks read the team by slot. A team well below its full health opens the
// heal popup as a warning whose continue goes on with the start, unless the player switched the
// warning off; a team close to full starts at once. The start leaves each racer in its own slot
// (the start request packs them), so a gap stays where it was while the warning shows.
TEST_F(PreMatchScreen, AStartWarnsOfALowTeamHealthUnlessTheWarningIsSwitchedOff) {
    TableRows::UnloadOnExit<MiscParams> restore(MiscParams::Instance());
    ReloadHealthParams();
    std::vector<RaceEntryRequest> entered;
    RaceEntry::Install(
        [&](RaceEntryRequest request, InputLock::Scope) { entered.push_back(std::move(request)); });
    auto a = OwnRow("R1", 5);
    auto b = OwnRow("R2", 6);
    using Modal = CharacterHealModalController;
    const struct {
        const char* name;
        int missingA, missingB; // HP below full, of a full HP of 10 each
        bool switchedOff;
        bool warned;
    } cases[] = {
        {"over a third of the team's health gone", 5, 2, false, true},
        {"the same with the warning off", 5, 2, true, false},
        {"a quarter gone is not more than the share", 3, 2, false, false},
        {"a little gone", 1, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreMatchController* screen = Open("Q3P");
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(a->GetStat(0), 10);
        ASSERT_EQ(b->GetStat(0), 10);
        holder->StateData.PlayerCharacters = {a, nullptr, b, nullptr, nullptr};
        a->SetCurrentHPBase(10 - c.missingA);
        b->SetCurrentHPBase(10 - c.missingB);
        holder->SaveData.PlayerData->DisableWarnings[int(DisableWarningType::Health)] = c.switchedOff;
        journey.clear();
        screen->OnClickStartBattle();
        Settle();
        auto* popup = manager->GetScreen<Modal>();
        EXPECT_EQ(popup != nullptr, c.warned);
        EXPECT_EQ(JourneyWith("prematch start").size(), c.warned ? 0u : 1u);
        if (popup) {
            EXPECT_TRUE(popup->showAsWarning);
            EXPECT_TRUE(popup->goRoot->activeSelf()) << "the warning offers to race on";
            EXPECT_EQ(Ids(popup->characters), (std::vector<std::string>{"R1", "R2"}));
            EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "-", "R2"}))
                << "the racers keep their slots until the start request";
            popup->OnTapBattle();
            Settle();
            EXPECT_EQ(JourneyWith("prematch start").size(), 1u) << "racing on starts the match";
        }
        EXPECT_EQ(entered.size(), 1u);
        entered.clear();
        manager->QueuePop();
        Settle();
    }
    holder->SaveData.PlayerData->DisableWarnings[int(DisableWarningType::Health)] = false;
}

// A knocked-out racer in the slots the start races opens the heal popup as the knock-out warning,
// with no way to race on; it lists the hurt racers of those slots only. A campaign team is checked
// in every slot, a racer behind a gap too; a feud brawl races its first slot alone. A popup that
// heals runs the start again.
TEST_F(PreMatchScreen, AKnockedOutRacerOpensTheHealPopupForTheSlotsTheStartRaces) {
    TableRows::UnloadOnExit<MiscParams> restore(MiscParams::Instance());
    ReloadHealthParams();
    const auto now = std::uint32_t(OrvCore::RJClockUtils::EpochTime());
    auto hurt = OwnRow("R1", 5);
    auto out = OwnRow("R2", 6);
    auto spare = OwnRow("R3", 7);
    hurt->SetCurrentHPBase(5);
    out->SetCurrentHPBase(0);
    out->HPInjuredTime = now;
    ASSERT_TRUE(out->CalculateIsInjured());
    using Modal = CharacterHealModalController;
    using List = std::vector<std::shared_ptr<CharacterItem>>;

    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    holder->StateData.PlayerCharacters = {hurt, nullptr, out, nullptr, nullptr};
    screen->OnClickStartBattle();
    Settle();
    auto* popup = manager->GetScreen<Modal>();
    ASSERT_NE(popup, nullptr) << "the racer behind the gap is checked";
    EXPECT_EQ(Ids(popup->characters), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_FALSE(popup->battleContinueCallback) << "a knocked-out racer cannot race on";
    EXPECT_FALSE(screen->mMatchStart);
    // A heal that went through completes the popup, and the start runs again from its checks.
    journey.clear();
    out->HPInjuredTime = 0;
    out->SetCurrentHPBase(10);
    hurt->SetCurrentHPBase(10);
    std::vector<RaceEntryRequest> entered;
    RaceEntry::Install(
        [&](RaceEntryRequest request, InputLock::Scope) { entered.push_back(std::move(request)); });
    popup->callback(true, nullptr);
    Settle();
    EXPECT_EQ(JourneyWith("prematch start").size(), 1u);
    manager->QueuePop();
    Settle();
    RaceEntry::Install(nullptr);
    out->SetCurrentHPBase(0);
    out->HPInjuredTime = now;
    hurt->SetCurrentHPBase(5);

    // The feud's brawl: the first slot alone counts, even when it is empty.
    FactionFeudManager& feud = FactionFeudManager::Instance();
    const auto savedRival = feud.curOpponentMatchup;
    auto rival = std::make_shared<QFOpponentData>();
    rival->ID = "member-1";
    rival->currentLeagueName = "team-1";
    QFOpponentCharacterData record;
    record.ID = "R3";
    rival->characterData.push_back(record);
    FactionFeudMatchup side;
    FactionFeudMember member;
    member.ID = "member-1";
    member.teamIds = {"team-1"};
    member.wrestlerTeams = {{spare}};
    member.Claim("team-1", FactionFeudMember::PlayerID(), "mine");
    side.members.emplace_back(member);
    feud.curOpponentMatchup = side;
    PreMatchController::FeudPlayerTeams = [&] { return std::vector<List>{{hurt, out, spare}}; };
    PreMatchController::FeudOpponents = [&] { return std::vector<std::shared_ptr<QFOpponentData>>{rival}; };
    PreMatchController::OpenFactionFeudPrematch();
    Settle();
    screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* name;
        List slots;
        std::optional<List> listed; // the knock-out popup's racers; none: the start goes on
    } cases[] = {
        {"a knocked-out first slot", {out, hurt, nullptr, nullptr, nullptr}, List{out}},
        {"a knocked-out racer after a standing first", {hurt, out, nullptr, nullptr, nullptr}, std::nullopt},
        {"an empty first slot", {nullptr, out, nullptr, nullptr, nullptr}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.slots.begin(), c.slots.end(), holder->StateData.PlayerCharacters.begin());
        journey.clear();
        screen->OnClickStartBattle();
        Settle();
        auto* shown = manager->GetScreen<Modal>();
        EXPECT_EQ(shown != nullptr, c.listed.has_value());
        if (shown && c.listed) {
            EXPECT_EQ(Ids(shown->characters), Ids(*c.listed));
            shown->OnTapCancel();
            Settle();
        } else {
            // No session here: the feud's start goes no further and says why.
            EXPECT_EQ(JourneyWith("prematch no session").size(), 1u);
            EXPECT_FALSE(screen->mMatchStart) << "the start is free again";
        }
    }
    PreMatchController::FeudPlayerTeams = nullptr;
    PreMatchController::FeudOpponents = nullptr;
    feud.curOpponentMatchup = savedRival;
}

// Without a session no start request can go out: with no race to take the player, the start is
// freed and the player told, rather than the screen staying taken with nothing happening.
TEST_F(PreMatchScreen, AStartWithoutASessionIsFreedWithTheReason) {
    OwnRow("R1", 5);
    const auto savedRace = PreMatchController::Hooks().enterRace;
    PreMatchController::Hooks().enterRace = nullptr;
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    screen->OnClickStartBattle();
    EXPECT_FALSE(screen->mMatchStart);
    EXPECT_EQ(JourneyWith("prematch no session").size(), 1u);
    auto* popups = OrvCore::SimplePopupController::Instance();
    ASSERT_TRUE(popups && popups->Body);
    EXPECT_EQ(popups->Body->text(), "Could not reach the game server. Check your connection and try again.");
    PreMatchController::Hooks().enterRace = savedRace;
}

// A part cache holding more than it fits puts its button in the start's place until the player
// has made room; an open flyout keeps its confirm instead.
TEST_F(PreMatchScreen, AFullPartCacheReplacesTheStartUntilThereIsRoom) {
    OwnRow("R1", 5);
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    screen->ManagedUpdate();
    EXPECT_TRUE(screen->battleButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->weaponCacheFullRoot->activeSelf());

    resources().SetWeaponInventorySpace(1);
    resources().Weapons.push_back({"w1", nullptr});
    resources().Weapons.push_back({"w2", nullptr});
    ASSERT_TRUE(resources().IsWeaponCacheFull());
    screen->ManagedUpdate();
    EXPECT_TRUE(screen->weaponCacheFullRoot->activeSelf());
    EXPECT_FALSE(screen->battleButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->spendRoot->activeSelf());

    screen->SelectCharacterTile(0);
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    screen->ManagedUpdate();
    EXPECT_FALSE(screen->weaponCacheFullRoot->activeSelf()) << "a flyout is open";
    EXPECT_TRUE(screen->confirmRoot->activeSelf());
    EXPECT_FALSE(screen->battleButton->gameObject()->activeSelf());

    screen->OnClickConfirm();
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    resources().SetWeaponInventorySpace(2);
    screen->ManagedUpdate();
    EXPECT_FALSE(screen->weaponCacheFullRoot->activeSelf()) << "the cache has room again";
    EXPECT_TRUE(screen->battleButton->gameObject()->activeSelf());
    resources().Weapons.clear();
}

TEST_F(PreMatchScreen, NoTwoVisibleLabelsOverlapOnTheScreenOrTheHealPopup) {
    OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{});
    screen->SelectCharacterTile(1);
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{}) << "with the roster open";
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "K1", "CurrencyID": "C_1"},
        {"ID": "K2", "CurrencyID": "C_2"}])");
    SetBalances({{"C_1", 3}, {"C_2", 12}});
    screen->OnClickConsumables();
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{}) << "with the consumables open";

    using Modal = CharacterHealModalController;
    for (const Modal::ModalType type :
         {Modal::ModalType::REGULAR, Modal::ModalType::KO_WARNING, Modal::ModalType::HEALTH_WARNING}) {
        Modal::OpenHealModal(screen->FilledSlots(), false, nullptr, type, [] {}, true);
        Settle();
        auto* popup = manager->GetScreen<Modal>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Overlaps(VisibleLabels(popup->gameObject())), std::vector<std::string>{}) << int(type);
        const bool warning = type == Modal::ModalType::HEALTH_WARNING;
        EXPECT_EQ(popup->goRoot->activeSelf(), warning);
        EXPECT_EQ(popup->cancelRoot->activeSelf(), !warning);
        popup->OnTapCancel();
        Settle();
    }
}

// Red racers and red engine parts: a stronger and a weaker one besides the stock part.
class PreMatchParts : public PreMatchScreen {
protected:
    void SetUp() override {
        PreMatchScreen::SetUp();
        TableRows::Reload(CharacterCategoryDataManager::Instance(),
                          R"([{"ID": "Color_Red", "Name": "!!CLASS_RED", "LinkCategory": "Color"}])");
        TableRows::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "R1", "a0": "1", "e8": "G1", "b0": "10", "b1": "30", "cat": ["Color_Red"]},
          {"ID": "R2", "a0": "1", "e8": "G2", "b0": "10", "b1": "30", "cat": ["Color_Red"]}])");
        TableRows::Reload(WeaponDataManager::Instance(), R"([
            {"ID": "Stock_E", "a0": "Stock", "a5": "Red", "fam1": "Engine"},
            {"ID": "E1", "a0": "Piston", "a5": "Red", "fam1": "Engine", "a7": "10", "e0": "15", "e1": "150"},
            {"ID": "E2", "a0": "Turbine", "a5": "Red", "fam1": "Engine", "a7": "10", "e0": "40", "e1": "400"}])");
        bottom = Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    }
    std::shared_ptr<WeaponItem> OwnPart(const std::string& id, const std::string& uid, bool stock = false) {
        auto part = std::make_shared<WeaponItem>(id, 1.0f, 0, stock);
        part->UniqueID = uid;
        if (!stock) {
            resources().Weapons.emplace_back(uid, part);
        }
        return part;
    }
    // Two racers: the strong one with a real engine part, the other with its stock part.
    PreMatchController* OpenWithParts(const std::string& questId) {
        auto strong = OwnRow("R1", 9);
        strong->WeaponSet = CharacterItem::CreateBlankWeaponSet();
        strong->WeaponSet[0] = OwnPart("E1", "w1");
        auto weak = OwnRow("R2", 5);
        weak->WeaponSet = CharacterItem::CreateBlankWeaponSet();
        weak->WeaponSet[0] = OwnPart("Stock_E", "s2", true);
        OwnPart("E2", "w2");
        PreMatchController* screen = Open(questId);
        if (screen) {
            screen->OnClickAutoFill();
            Settle();
        }
        return screen;
    }
    BottomMenuController* bottom = nullptr;
};

// A real part shows its tile; a stock part and an empty slot show the empty mark and the way to
// add one. A tap opens the flyout for a filled slot only, and only while the parts menu is open.
TEST_F(PreMatchParts, ThePartSlotShowsThePartOrTheWayToAddOneAndATapOpensTheFlyout) {
    PreMatchController* screen = OpenWithParts("Q3P");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "R2", "-"}));
    const struct {
        bool tile, empty, add;
    } expected[] = {{true, false, false}, {false, true, true}, {false, true, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        PreMatchWeaponTileScript* slot = screen->slotWeaponTiles[i].Get();
        EXPECT_EQ(bool(slot->weaponTileScript), expected[i].tile) << i;
        EXPECT_EQ(slot->emptyGroup->activeSelf(), expected[i].empty) << i;
        EXPECT_EQ(slot->addGroup->activeSelf(), expected[i].add) << i;
        EXPECT_FALSE(slot->lockGroup->activeSelf()) << i;
    }

    screen->slotWeaponTiles[2]->OnClickSelf();
    Settle();
    EXPECT_EQ(screen->layout, PreMatchController::Layout::PVE_MAIN) << "an empty slot has no part to show";
    EXPECT_FALSE(screen->isWeaponFlyoutOpen);

    screen->slotWeaponTiles[0]->OnClickSelf();
    Settle();
    EXPECT_EQ(screen->layout, PreMatchController::Layout::WEAPONS);
    EXPECT_TRUE(screen->IsBlockShown(PreMatchController::Block::WeaponFlyout));
    // The racers make way for the part info bar; the parts stay to be picked.
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    screen->ManagedUpdate();
    EXPECT_FALSE(screen->IsBlockShown(PreMatchController::Block::PlayerGrid));
    EXPECT_TRUE(screen->IsBlockShown(PreMatchController::Block::WeaponInfoBar));
    EXPECT_TRUE(screen->weaponNameText->gameObject()->activeInHierarchy());
    EXPECT_TRUE(screen->slotWeaponTiles[0]->gameObject()->activeInHierarchy());
    EXPECT_TRUE(screen->slotWeaponTiles[0]->selectedGroup->activeSelf());
    EXPECT_EQ(screen->weaponNameText->text(), "Piston");
    EXPECT_FALSE(screen->weaponPromptRoot->activeSelf());
    EXPECT_EQ(screen->weaponSelector->currentCharacter->ID, "R1");

    screen->OpenWeaponFlyout(1);
    Settle();
    EXPECT_TRUE(screen->weaponPromptRoot->activeSelf()) << "a stock part asks for a part";
    EXPECT_EQ(screen->weaponNameText->text(), "");
    EXPECT_FALSE(screen->slotWeaponTiles[0]->selectedGroup->activeSelf());
    EXPECT_TRUE(screen->slotWeaponTiles[1]->selectedGroup->activeSelf());

    screen->CloseWeaponFlyout();
    Settle();
    EXPECT_EQ(screen->layout, PreMatchController::Layout::PVE_MAIN);
    EXPECT_FALSE(screen->isWeaponFlyoutOpen);
    EXPECT_EQ(screen->currentSlotIndex(), -1);
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1) << "a deselection keeps the last slot";
    for (const auto& slot : screen->slotWeaponTiles) {
        EXPECT_FALSE(slot->selectedGroup->activeSelf());
    }

    // A closed parts menu locks the player's slots: the tap tells why and opens nothing.
    SessionHooks::EnsureInstalled();
    EconomyTest::Reload(PlayerRankRewardsDataManager::Instance(),
                        R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Roster_Weapons"}])");
    PlayerRanks::Set(*holder->SaveData.PlayerData, 1);
    ASSERT_FALSE(BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons));
    screen->OnFocus();
    EXPECT_TRUE(screen->slotWeaponTiles[0]->lockGroup->activeSelf());
    EXPECT_FALSE(screen->slotWeaponTiles[1]->addGroup->activeSelf()) << "no way to add while locked";
    const int notices = bottom->lockedNoticeCount();
    screen->slotWeaponTiles[0]->OnClickSelf();
    Settle();
    EXPECT_EQ(bottom->lockedNoticeCount(), notices + 1);
    EXPECT_EQ(screen->layout, PreMatchController::Layout::PVE_MAIN);
}

// The comparison shows the current part alone with its prompt until a grid part is picked; the
// picked part shows on the right with its power against the current one. Cancel goes back to the
// parts; swap equips the picked part as a grid tap would.
TEST_F(PreMatchParts, ComparingShowsThePickedPartBesideTheCurrentAndSwapEquipsIt) {
    PreMatchController* screen = OpenWithParts("QS");
    ASSERT_NE(screen, nullptr);
    screen->OpenWeaponFlyout(0);
    Settle();
    screen->OnClickCompareWeapon();
    Settle();
    EXPECT_EQ(screen->layout, PreMatchController::Layout::WEAPONS_COMPARE);
    EXPECT_TRUE(screen->IsBlockShown(PreMatchController::Block::WeaponCompare));
    screen->ManagedUpdate();
    EXPECT_FALSE(screen->confirmRoot->activeSelf()) << "the comparison ends by its cancel or swap";
    EXPECT_FALSE(screen->battleButton->gameObject()->activeSelf());
    EXPECT_EQ(screen->compareLeftRoot->childCount(), 1);
    EXPECT_EQ(screen->compareLeftName->text(), "Piston");
    EXPECT_EQ(screen->compareRightRoot->childCount(), 0);
    EXPECT_TRUE(screen->comparePromptRoot->activeSelf());
    EXPECT_FALSE(screen->compareHighlight->activeSelf());
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds); // the blocks finish moving
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{}) << "comparing";

    WeaponTileScript* stronger = screen->weaponSelector->GetWeaponTile("w2");
    ASSERT_NE(stronger, nullptr) << "the grid lists the class's parts";
    stronger->OnTap();
    EXPECT_EQ(screen->compareRightRoot->childCount(), 1);
    EXPECT_EQ(screen->compareRightName->text(), "Turbine");
    EXPECT_FALSE(screen->comparePromptRoot->activeSelf());
    EXPECT_TRUE(screen->compareHighlight->activeSelf());
    auto* shown = screen->compareRightRoot->GetChild(0)->gameObject()->GetComponent<WeaponTileScript>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->arrowUp->activeSelf()) << "stronger than the equipped part";
    EXPECT_EQ(screen->compareLeftRoot->childCount(), 1) << "the left side stays";
    EXPECT_EQ(screen->weaponSelector->weaponEquipping, nullptr) << "a pick while comparing equips nothing";
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject(), false)), std::vector<std::string>{}) << "both sides";

    screen->OnClickCancel();
    Settle();
    EXPECT_EQ(screen->layout, PreMatchController::Layout::WEAPONS);
    EXPECT_FALSE(bool(screen->weaponSelector->OnActionCompare));

    screen->OnClickCompareWeapon();
    screen->weaponSelector->GetWeaponTile("w2")->OnTap();
    screen->OnClickSwap();
    Settle();
    EXPECT_EQ(screen->layout, PreMatchController::Layout::WEAPONS);
    ASSERT_NE(screen->weaponSelector->weaponEquipping, nullptr);
    EXPECT_EQ(screen->weaponSelector->weaponEquipping->UniqueID, "w2");
    EXPECT_FALSE(screen->compareWeaponTile);
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{}) << "the part flyout";
}

// The part selector's grid is made of the screen's selector tiles; a part a racer of the line-up
// wears is marked whichever slot the flyout was opened for, and a part nobody wears is not.
TEST_F(PreMatchParts, TheSelectorGridMarksThePartsTheLineUpWears) {
    PreMatchController* screen = OpenWithParts("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->OpenWeaponFlyout(1); // the racer with the stock part
    Settle();
    WeaponSelectFlyoutController* selector = screen->weaponSelector.Get();
    ASSERT_TRUE(selector->isGridMode);
    ASSERT_EQ(selector->gridLayout->childCount(), 2);
    for (const char* uid : {"w1", "w2"}) {
        WeaponTileScript* tile = selector->GetWeaponTile(uid);
        ASSERT_NE(tile, nullptr) << uid;
        auto* cell =
            tile->transform()->parent()->parent()->gameObject()->GetComponent<PreMatchWeaponTileScript>();
        ASSERT_NE(cell, nullptr) << uid << " sits in a selector tile";
        EXPECT_EQ(cell->selectedGroup->activeSelf(), std::string(uid) == "w1") << uid;
    }
    // A tap on the selector's part reaches the flyout.
    selector->GetWeaponTile("w2")->OnTap();
    Settle();
    ASSERT_NE(selector->weaponEquipping, nullptr);
    EXPECT_EQ(selector->weaponEquipping->UniqueID, "w2");
}

// Ten parts make a row wider than the selector's view: it is clipped and scrolls sideways to the
// last selector.
TEST_F(PreMatchParts, TheSelectorRowScrollsSidewaysToItsLastPart) {
    for (int i = 0; i < 8; ++i) {
        OwnPart("E2", "more" + std::to_string(i));
    }
    PreMatchController* screen = OpenWithParts("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->OpenWeaponFlyout(1);
    Settle();
    WeaponSelectFlyoutController* selector = screen->weaponSelector.Get();
    ASSERT_EQ(selector->gridLayout->childCount(), 10);
    auto* scroll = selector->gridScroller->GetComponent<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NE(selector->gridScroller->GetComponent<Engine::RectMask2D>(), nullptr) << "clipped";
    auto* content = dynamic_cast<Engine::RectTransform*>(selector->gridLayout.Get());
    ASSERT_EQ(scroll->content(), content);
    Engine::Canvas::ForceUpdateCanvases(); // the frame's layout pass
    // Ten 150-wide selectors 12 apart: 1608 wide in a 960-wide view.
    EXPECT_FLOAT_EQ(content->rect().width, 1608);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    scroll->SetHorizontalNormalizedPosition(1);
    Settle();
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -648) << "the last selector comes into view";
}

// The team card: the overall rating with the arrow of its boost, the switcher only for a choice of
// several teams, named from 1, and a switch reported to the opener.
TEST_F(PreMatchScreen, TheTeamCardMarksTheBoostAndShowsTheSwitcherOnlyForSeveralTeams) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Engine::GameObject::Create("TeamCard");
    auto* card = root->AddComponent<PreMatchTeamTile>();
    card->OVRStat.StatValue.Reset(Label(Box("OVR", root->transform(), {0, 0}, {100, 40}), "", 20));
    card->OVRStat.BuffDebuffRoot.Reset(Box("Buff", root->transform(), {0, 0}, {10, 10}));
    card->OVRStat.BuffArrow.Reset(Box("Up", root->transform(), {0, 0}, {10, 10}));
    card->OVRStat.DebuffArrow.Reset(Box("Down", root->transform(), {0, 0}, {10, 10}));
    Engine::GameObject* switcher = Box("Switcher", root->transform(), {0, 0}, {100, 40});
    auto* selector = switcher->AddComponent<TeamsSelectorWidget>();
    selector->val_TeamName.Reset(Label(Box("Name", switcher->transform(), {0, 0}, {100, 40}), "", 20));
    card->teamsSelectorWidget.Reset(selector);
    world.Step();
    SportsCharacterTeam team("me", nullptr, OrvCore::PlayerType::User(), {}, nullptr, nullptr);
    const struct {
        int rating, boost;
        bool show;
        int count, index;
        bool up, down, switcherShown;
    } cases[] = {{70, 5, true, 1, 0, true, false, false},
                 {70, -3, true, 3, 1, false, true, true},
                 {70, 0, false, 3, 2, false, false, false}};
    for (const auto& c : cases) {
        team.OverallRating = c.rating;
        team.OverallRatingBoostDiff = c.boost;
        card->Populate(team, c.show, c.count, c.index, "me");
        EXPECT_EQ(card->OVRStat.StatValue->text(), std::to_string(c.rating));
        EXPECT_EQ(card->OVRStat.BuffDebuffRoot->activeSelf(), c.boost != 0) << c.boost;
        EXPECT_EQ(card->OVRStat.BuffArrow->activeSelf(), c.up) << c.boost;
        EXPECT_EQ(card->OVRStat.DebuffArrow->activeSelf(), c.down) << c.boost;
        EXPECT_EQ(switcher->activeSelf(), c.switcherShown) << c.count;
        EXPECT_EQ(selector->val_TeamName->text(), "Team " + std::to_string(c.index + 1));
    }
    std::vector<int> switched;
    card->OnActionChangeTeamIndex = [&](int index) { switched.push_back(index); };
    selector->OnActionSelectTeam(0);
    EXPECT_EQ(switched, std::vector<int>{0}) << "the card follows its switcher";
    EXPECT_EQ(card->currentTeamIndex, 0);
    EXPECT_EQ(selector->val_TeamName->text(), "Team 1");
}

// The card's colour strip carries its team's colour; a team without one (or no team) leaves it
// undrawn rather than a blank white bar.
TEST_F(PreMatchScreen, TheTeamCardsStripIsDrawnOnlyInItsTeamsColour) {
    using namespace ScreenLayout;
    TableRows::Reload(
        CharacterCategoryDataManager::Instance(),
        R"([{"ID": "Team_A", "LinkCategory": "Team", "clr": ["#0B2545"]}, {"ID": "Team_B", "LinkCategory": "Team"}])");
    Engine::GameObject* root = Engine::GameObject::Create("TeamCard");
    auto* card = root->AddComponent<PreMatchTeamTile>();
    Engine::Image* strip =
        Paint(Box("TeamColour", root->transform(), {0, 0}, {100, 10}), Engine::Color::white());
    strip->SetEnabled(false);
    card->mainColorImages.emplace_back(strip);
    // The colouriser is keyed with the team's colour itself, not the strip's darker blend.
    auto* colorizer = root->AddComponent<ColorizeImageAdjuster>();
    Engine::Image* keyed = Paint(Box("Keyed", root->transform(), {0, 20}, {100, 10}), Engine::Color::white());
    colorizer->ColorizeImageData.push_back({Engine::Ref<Engine::Image>(keyed)});
    card->imageColorizer.Reset(colorizer);
    world.Step();
    const CharacterCategoryData* coloured = CharacterCategoryDataManager::Instance().GetData("Team_A", true);
    const CharacterCategoryData* plain = CharacterCategoryDataManager::Instance().GetData("Team_B", true);
    ASSERT_TRUE(coloured && plain);
    for (const CharacterCategoryData* teamRow :
         {coloured, plain, static_cast<const CharacterCategoryData*>(nullptr), coloured}) {
        SportsCharacterTeam team("me", teamRow, OrvCore::PlayerType::User(), {}, nullptr, nullptr);
        card->Populate(team, false, 1, 0, "me");
        EXPECT_EQ(strip->enabled(), teamRow == coloured) << (teamRow ? teamRow->ID() : "no team");
        if (teamRow == coloured) {
            EXPECT_NE(strip->color(), Engine::Color::white());
            // #0B2545 as it stands
            EXPECT_NEAR(keyed->color().r, 11 / 255.0f, 1e-3f);
            EXPECT_NEAR(keyed->color().g, 37 / 255.0f, 1e-3f);
            EXPECT_NEAR(keyed->color().b, 69 / 255.0f, 1e-3f);
        }
    }
}

// On the pre-match screen an opponent's health widget scales the HP by the first wave's AI factor
// of the loadout naming its group; the player's own racer is not scaled.
TEST_F(PreMatchScreen, AnOpponentsHealthIsScaledByTheQuestsFirstWave) {
    TableRows::Reload(CharacterDataManager::Instance(), R"([
      {"ID": "R1", "a0": "1", "e8": "R", "b0": "40", "b1": "80"}, {"ID": "R2", "a0": "1", "e8": "G2", "b0": "40", "b1": "80"}])");
    auto racer = OwnRow("R2", 5);
    PreMatchController* screen = Open("QHALF");
    ASSERT_NE(screen, nullptr);
    holder->StateData.SetActiveQuest(Quest("QHALF"), Quest("QHALF")->League());
    auto enemy = CharacterItem::Create();
    enemy->Populate(std::string("R1"), 1);
    const int full = enemy->GetStat(0);
    ASSERT_GE(full, 10);
    using namespace ScreenLayout;
    auto* widget = Engine::GameObject::Create("Health", root->transform())->AddComponent<HealthInfoGroup>();
    widget->healthRootObject.Reset(Box("HealthRoot", widget->transform(), {0, 0}, {200, 30}));
    widget->healthLabel.Reset(Label(Box("Label", widget->transform(), {0, -40}, {200, 30}), "", 20));
    for (const bool opponent : {false, true}) {
        SCOPED_TRACE(opponent);
        auto c = opponent ? enemy : racer;
        c->SetCurrentHPBase(c->GetStat(0) / 2);
        widget->isOpponent = opponent;
        widget->Populate(c);
        const int current = c->CalculateCurrentHP(), maximum = c->GetStat(0);
        const float factor = opponent ? 0.5f : 1.0f;
        EXPECT_EQ(widget->healthLabel->text(),
                  std::to_string(int(factor * float(current))) + "/" + std::to_string(int(factor * float(maximum))));
    }
}

// A hurt racer's slot shows the shared health bar, made under the slot's health root, with its
// share of the bar filled and its HP written on it.
TEST_F(PreMatchScreen, AHurtRacersSlotShowsTheSharedHealthBarWithItsHP) {
    Testing::SetFeatureGates({"gate_health_on"});
    auto racer = OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->OnClickAutoFill();
    Settle();
    PreMatchCharacterTileScript* first = screen->playerCharacterTiles[0].Get();
    ASSERT_TRUE(first && first->characterItem == racer);
    HealthInfoGroup* health = screen->slotHealth[0].Get();
    ASSERT_NE(health, nullptr);
    racer->SetCurrentHPBase(racer->GetStat(0) / 2);
    first->Populate(racer, 0, false);
    Settle();
    ASSERT_TRUE(health->healthBarScript) << "the bar is made from its template";
    EXPECT_EQ(health->healthBarScript->transform()->parent(), health->healthBarPrefabRoot.Get());
    EXPECT_TRUE(health->healthRootObject->activeInHierarchy());
    const int current = racer->CalculateCurrentHP(), maximum = racer->GetStat(0);
    EXPECT_EQ(health->healthBarScript->Val_FillText->text(), std::to_string(current) + "/" + std::to_string(maximum));
    const float track = health->healthBarScript->healthBarTrackRect->rect().width;
    EXPECT_GT(track, 0.0f);
    EXPECT_NEAR(health->healthBarScript->healthBarFillRect->rect().width, track * float(current) / float(maximum), 0.5f);
    Testing::SetFeatureGates({});
}

// The slot's health widget shows the racer with the health gate off too: a feud or Fight Card
// racer's HP then comes from its override and must still be seen.
TEST_F(PreMatchScreen, TheSlotsHealthWidgetShowsItsRacerWithTheHealthGateOff) {
    Testing::SetFeatureGates({});
    auto racer = OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->OnClickAutoFill();
    Settle();
    PreMatchCharacterTileScript* first = screen->playerCharacterTiles[0].Get();
    ASSERT_TRUE(first && first->characterItem == racer);
    racer->SetCurrentHPBase(racer->GetStat(0) / 2);
    first->Populate(racer, 0, false);
    Settle();
    HealthInfoGroup* health = screen->slotHealth[0].Get();
    ASSERT_NE(health, nullptr);
    EXPECT_TRUE(health->healthRootObject->activeInHierarchy());
    ASSERT_TRUE(health->healthBarScript);
    const int current = racer->CalculateCurrentHP(), maximum = racer->GetStat(0);
    EXPECT_LT(current, maximum);
    EXPECT_EQ(health->healthBarScript->Val_FillText->text(),
              std::to_string(current) + "/" + std::to_string(maximum));
}

// What the screen's health widgets send; the heal to full answers as done.
struct RecordedHeals : HealingManager::Requests {
    std::vector<std::string> sent;
    void HealMax(const std::string& id, OrvCore::MessageCallback callback) override {
        sent.push_back("heal_max " + id);
        callback(true, nullptr);
    }
    void HealListMax(const std::vector<std::string>&, OrvCore::MessageCallback) override {
        sent.push_back("batch");
    }
    void Heal(const std::string& id, OrvCore::MessageCallback) override { sent.push_back("heal " + id); }
    void Convert(const std::string&, int, OrvCore::MessageCallback) override { sent.push_back("convert"); }
    void PromptHardCurrency(const std::string&, const std::string&, const std::string&, int,
                            std::function<void()>) override {}
    void Notice(const std::string&) override {}
};

// A hurt racer's slot and the info bar carry the health widget's heal: the button shows the mode's
// name and the owned kits over the cost, the description the HP the kits give back; a tap with the
// kits in hand sends the heal to full, without them opens the heal popup. At full health the heal
// hides. The info bar's loadout button shows only while a screen offers the loadout, and calls it.
TEST_F(PreMatchScreen, TheSlotAndTheInfoBarHealAHurtRacerThroughTheHealthWidget) {
    struct Restore {
        ~Restore() {
            HealingManager::SetRequests(nullptr);
            Testing::SetFeatureGates({});
        }
    } restore;
    Testing::SetFeatureGates({"gate_health_on"});
    auto sends = std::make_shared<RecordedHeals>();
    HealingManager::SetRequests(sends);
    auto racer = OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->OnClickAutoFill();
    Settle();
    HealthInfoGroup* slot = screen->slotHealth[0].Get();
    HealthInfoGroup* bar = screen->infoHealthGroup.Get();
    ASSERT_TRUE(slot && bar);
    ASSERT_TRUE(slot->HealButtonGroup && slot->HealButtonArt && slot->HealButtonArtSpawner);
    EXPECT_FALSE(slot->HealButtonGroup->activeInHierarchy()) << "full health: nothing to heal";

    racer->SetCurrentHPBase(racer->GetStat(0) / 2);
    const int cost = racer->GetRequiredHealthPackCountToMaxHealth();
    ASSERT_GT(cost, 0);
    resources().SetCurrencyToInventoryLocal("HealthPack", cost, nullptr);
    screen->playerCharacterTiles[0]->Populate(racer, 0, false);
    // A tap on the slot opens the roster with the info bar on its racer.
    screen->playerCharacterTiles[0]->OnClickCharacterTile();
    Settle();
    ASSERT_EQ(screen->infoBar->characterItem, racer);
    for (HealthInfoGroup* health : {slot, bar}) {
        SCOPED_TRACE(health == slot ? "slot" : "info bar");
        // The info bar's block shows only while a slot is being filled.
        ASSERT_TRUE(health->HealButtonGroup->activeSelf());
        EXPECT_TRUE(health != slot || health->HealButtonGroup->activeInHierarchy());
        EXPECT_TRUE(health->HealButtonArt->interactable());
        EXPECT_EQ(health->HealButtonArtSpawner->buttonNameText,
                  OrvCore::OrvLocalization::Get("!!BUTTON_USE"));
        EXPECT_EQ(health->HealButtonArtSpawner->purchaseIconSprite, health->HealModeSprite);
        // The cost shows on the button, with or without the art's no-break mark.
        std::string price = health->val_HealthPackCost->text();
        if (price.starts_with("<nobr>")) {
            price.erase(0, 6);
        }
        EXPECT_EQ(price, UIButtonArt::FormatPriceText(cost, cost, true));
        EXPECT_FALSE(health->toggleButtonGroup->activeSelf()) << "no faction to ask";
        sends->sent.clear();
        health->HealButtonArt->onClick.Invoke();
        EXPECT_EQ(sends->sent, std::vector<std::string>{"heal_max R1"});
    }
    EXPECT_TRUE(slot->descriptionLabel->gameObject()->activeInHierarchy());
    EXPECT_EQ(slot->descriptionLabel->text(),
              Engine::Format("+{0:n0} {1}", cost * MiscParams::HealthPackHealAmount(),
                             OrvCore::OrvLocalization::Get("!!HP", "HP")));

    // One kit short: the tap opens the heal popup for this racer alone.
    resources().SetCurrencyToInventoryLocal("HealthPack", cost - 1, nullptr);
    sends->sent.clear();
    slot->RefreshCurrState();
    slot->HealButtonArt->onClick.Invoke();
    Settle();
    auto* popup = manager->TryGetScreen<CharacterHealModalController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->single);
    EXPECT_EQ(popup->character, racer);
    EXPECT_TRUE(sends->sent.empty());
    manager->QueuePop();
    Settle();

    racer->SetCurrentHPBase(racer->GetStat(0));
    slot->Refresh(false);
    bar->Refresh(false);
    EXPECT_FALSE(slot->healthRootObject->activeSelf());
    EXPECT_FALSE(slot->descriptionLabel->gameObject()->activeSelf());
    EXPECT_FALSE(bar->HealButtonGroup->activeSelf());

    PreMatchCharacterInfoBar* info = screen->infoBar.Get();
    ASSERT_TRUE(info->loadoutButtonRoot);
    EXPECT_FALSE(info->loadoutButtonRoot->activeSelf()) << "no screen offers a loadout";
    int loadouts = 0;
    info->actionOnClickLoadout = [&loadouts] { ++loadouts; };
    screen->PopulateCharacterInfo(racer);
    ASSERT_TRUE(info->loadoutButtonRoot->activeSelf());
    info->loadoutButtonRoot->GetComponentInChildren<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(loadouts, 1);
}

// Stands in for the racer's detail screen, whose layout is not needed to see what it is opened with.
class DetailScreenStandIn : public UIScreen {
public:
    void Setup() override {}
};

// The improvable badge is the slot's improve button: its tap queues the racer's detail screen with
// the racer and where it was opened from, by the match mode (a feud adds no origin).
TEST_F(PreMatchScreen, TheSlotsImproveBadgeOpensTheRacersDetailScreen) {
    const std::string name = RosterSuperstarHubController::kShortName;
    struct StandIn {
        bool made = false;
        ~StandIn() {
            if (made) {
                UIPrefabs::Paths.erase(RosterSuperstarHubController::kShortName);
            }
        }
    } standIn;
    if (!UIPrefabs::Paths.contains(name)) {
        if (!Engine::Resources::HasTemplate("Tests/RosterHubStandIn")) {
            Engine::Resources::RegisterTemplate("Tests/RosterHubStandIn", [] {
                Engine::GameObject* go = ScreenLayout::ScreenRoot("RosterHubStandIn");
                go->AddComponent<DetailScreenStandIn>();
                return go;
            });
        }
        UIPrefabs::Paths[name] = "Tests/RosterHubStandIn";
        standIn.made = true;
    }
    auto racer = OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->OnClickAutoFill();
    Settle();
    PreMatchCharacterTileScript* tile = screen->playerCharacterTiles[0].Get();
    ASSERT_EQ(tile->characterItem, racer);
    ASSERT_TRUE(tile->improvableBadge);
    for (const MatchMode mode : {MatchMode::PVE, MatchMode::FF}) {
        SCOPED_TRACE(int(mode));
        holder->StateData.SetMatchMode(mode);
        tile->improvableBadge->GetComponent<Engine::Button>()->onClick.Invoke();
        Settle();
        UIScreen* top = manager->TopScreen();
        ASSERT_TRUE(top && top->m_PrefabShortName == name);
        ASSERT_TRUE(top->InfoParam);
        EXPECT_EQ(top->InfoParam->TryGet<std::shared_ptr<CharacterItem>>(
                      RosterSuperstarHubController::infoCurrentCharacter),
                  racer);
        EXPECT_EQ(top->InfoParam->KeyExists(RosterSuperstarHubController::kPanelFromKey),
                  mode == MatchMode::PVE);
        if (mode == MatchMode::PVE) {
            EXPECT_EQ(top->InfoParam->TryGet<PanelFromEnum>(RosterSuperstarHubController::kPanelFromKey),
                      PanelFromEnum::PVE);
        }
        manager->QueuePop();
        Settle();
    }
    holder->StateData.SetMatchMode(MatchMode::PVE);
}

TEST(PreMatchOpponentTile, ThePowerReadsARangeOnlyForSeveralOfAKindWhosePowersDiffer) {
    const struct {
        int count, min, max;
        const char* text;
    } cases[] = {{3, 1200, 1500, "<nobr>1200-1500</nobr>"},
                 {1, 1200, 1500, "<nobr>1500</nobr>"},
                 {3, 1500, 1500, "<nobr>1500</nobr>"}};
    for (const auto& c : cases) {
        PreMatchController::EnemyListItem item;
        item.Count = c.count;
        item.MinPower = c.min;
        item.MaxPower = c.max;
        EXPECT_EQ(PreMatchOpponentTileScript::PowerText(item), c.text) << c.count << " " << c.min;
    }
}

// The class colour tints the plain parts as it is, the bright parts with its value raised by 0.4
// (past full value the excess comes off the saturation) and the dark parts with its value at 0.2.
TEST(PreMatchOpponentTile, ClassColourVariantsRaiseOrSetTheColoursValue) {
    Engine::Testing::World world;
    const struct {
        Engine::Color colour, bright, dark;
    } cases[] = {
        // hue 0, saturation 0.5, value 0.5: bright value 0.9, dark value 0.2
        {{0.5f, 0.25f, 0.25f, 1}, {0.9f, 0.45f, 0.45f, 1}, {0.2f, 0.1f, 0.1f, 1}},
        // value 0.8 + 0.4 overflows by 0.2: value 1, saturation 0.5 - 0.2 = 0.3
        {{0.8f, 0.4f, 0.4f, 1}, {1.0f, 0.7f, 0.7f, 1}, {0.2f, 0.1f, 0.1f, 1}},
    };
    auto image = [](const char* name) {
        return Engine::Ref<Engine::Image>(Engine::GameObject::Create(name)->AddComponent<Engine::Image>());
    };
    for (const auto& c : cases) {
        const std::vector<Engine::Ref<Engine::Image>> plain{image("Plain")}, bright{image("Bright")},
            dark{image("Dark"), Engine::Ref<Engine::Image>()};
        WrestlerTileScript::ColorizeVariants(c.colour, plain, bright, dark);
        EXPECT_EQ(plain[0]->color(), c.colour);
        for (const auto& [got, want] :
             {std::pair{bright[0]->color(), c.bright}, std::pair{dark[0]->color(), c.dark}}) {
            EXPECT_NEAR(got.r, want.r, 1e-4f);
            EXPECT_NEAR(got.g, want.g, 1e-4f);
            EXPECT_NEAR(got.b, want.b, 1e-4f);
            EXPECT_FLOAT_EQ(got.a, 1.0f);
        }
    }
}

// An enemy kind's class parts take its focus colour (the bright parts its bright variant), and its
// background loads the flag of the kind's country from the UI art.
TEST_F(PreMatchScreen, AnEnemyKindShowsItsFocusColourAndItsCountrysFlag) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Land_A", "LinkCategory": "Country", "LogoTexture": "UI/Flags/Land_A"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([
      {"ID": "R1", "a0": "1", "e8": "G1", "b0": "10", "b1": "30", "cat": ["Land_A"]},
      {"ID": "R2", "a0": "1", "e8": "G2", "b0": "10", "b1": "30"}])");
    auto* sprites = SharedSpritesHolder::HasInstance()
                        ? SharedSpritesHolder::Instance()
                        : Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    OrvCore::OrvResourceManager* loads = OrvCore::OrvResourceManager::Instance();
    for (const char* id : {"R1", "R2"}) {
        auto* tile = Engine::GameObject::Create("Enemy")->AddComponent<PreMatchOpponentTileScript>();
        tile->backgroundImage.Reset(Engine::GameObject::Create("Background")->AddComponent<Engine::Image>());
        tile->classColorImages.emplace_back(
            Engine::GameObject::Create("Class")->AddComponent<Engine::Image>());
        tile->brightClassColorImages.emplace_back(
            Engine::GameObject::Create("Bright")->AddComponent<Engine::Image>());
        PreMatchController::EnemyListItem item;
        item.Id = id;
        item.gemFocus = GemType::Red;
        tile->Populate(item);
        const Engine::Color focus = sprites->GetGemColor(GemType::Red);
        EXPECT_EQ(tile->classColorImages[0]->color(), focus);
        EXPECT_EQ(tile->brightClassColorImages[0]->color(), HSVColorUtility::popLumHSV(focus, 0.4f, true));
        EXPECT_EQ(loads->IsODLLoading("UI/Flags/Land_A", tile->backgroundImage.Get()),
                  std::string(id) == "R1")
            << id << ": only a kind with a country has a flag";
    }
}

// An enemy kind's portrait is the worn look's big portrait, asked for under the UI art folder
// (the on-demand bundle name is built from the path as given, so a bare name finds nothing).
TEST_F(PreMatchScreen, AnEnemyKindsPortraitLoadsTheBigPortraitFromTheUIFolder) {
    auto enemy = CharacterItem::Create();
    enemy->Populate("R1", 1);
    SkinVisualData look;
    const Engine::Json::Value row = Engine::Json::Parse(R"({"a0": "Look_R1_Big", "a7": "R1_Big"})");
    look.Populate(&row.as_object());
    enemy->EquipedSkinVisual = &look;
    const auto summary = PreMatchController::BuildEnemySummary({enemy, nullptr});
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].iconPath, "UI/WrestlersPortraitBig/R1_Big");
    auto* tile = Engine::GameObject::Create("Enemy")->AddComponent<PreMatchOpponentTileScript>();
    tile->portraitImage.Reset(Engine::GameObject::Create("Portrait")->AddComponent<Engine::Image>());
    tile->Populate(summary[0]);
    EXPECT_TRUE(OrvCore::OrvResourceManager::Instance()->IsODLLoading("UI/WrestlersPortraitBig/R1_Big",
                                                                      tile->portraitImage.Get()));
}

TEST(PreMatchRequirements, AClassLogoNamesItsClassByColourAndTrainerNeedsReadAsText) {
    const struct {
        const char* logo;
        GemType gem;
    } classes[] = {{"UI/Icons/ClassRed", GemType::Red},     {"UI/Icons/ClassGreen", GemType::Green},
                   {"UI/Icons/ClassBlue", GemType::Blue},   {"ClassPurple", GemType::Purple},
                   {"ClassBlack", GemType::Black},          {"ClassYellow", GemType::Yellow},
                   {"UI/Wrestlers/Rook", GemType::None},    {"ClassOrange", GemType::None}};
    for (const auto& c : classes) {
        EXPECT_EQ(PreMatchUtils::RequirementClass(c.logo), c.gem) << c.logo;
    }
    EXPECT_EQ(PreMatchUtils::GetRequirementText(""), "");
    EXPECT_EQ(PreMatchUtils::GetRequirementText("Trainer:0"), "");
    EXPECT_EQ(PreMatchUtils::GetRequirementText("Nothing_Known"), "");
    EXPECT_NE(PreMatchUtils::GetRequirementText("Trainer:2").find('2'), std::string::npos);
}

// The team's other slots, within the quest's team size: the slot being filled and the slots
// beyond the team stay out.
TEST_F(PreMatchScreen, TheGroupsToExcludeAreTheTeamsOtherFilledSlots) {
    const QuestData* three = QuestDataManager::GetDataWithDifficulty("Q3P", 0);
    ASSERT_NE(three, nullptr);
    const auto a = OwnRow("R1", 5), b = OwnRow("R2", 5), c = OwnRow("R3", 5);
    const std::vector<std::shared_ptr<CharacterItem>> slots = {a, nullptr, b, c, nullptr};
    const struct {
        const QuestData* quest;
        int slot;
        std::vector<std::shared_ptr<CharacterItem>> out;
    } cases[] = {
        {three, 1, {a, b}}, // c stands beyond a team of three
        {three, 0, {b}},     {three, 2, {a}},
        {three, -1, {a, b}}, {nullptr, 1, {a}}, // without a quest the team is one
        {nullptr, 0, {}},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(PreMatchUtils::GetWrestlerGroupToExclude(t.quest, slots, t.slot), t.out)
            << (t.quest ? "Q3P" : "no quest") << " slot " << t.slot;
    }
}

// A class category is written as its inline class icon; any other category by its name.
TEST_F(PreMatchScreen, AClassRequirementReadsAsItsSpriteText) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
        {"ID": "Class_Red", "Name": "!!GROUP_CLASS_RED", "LinkCategory": "Color", "LogoTexture": "UI/Icons/ClassRed"},
        {"ID": "Team_Red", "Name": "!!TEAM_RED_NAME", "LinkCategory": "Team", "LogoTexture": "UI/Icons/TeamRed"}])");
    EXPECT_EQ(PreMatchUtils::GetRequirementText("Class_Red"), "!!GROUP_CLASS_RED_SPRITE");
    EXPECT_EQ(PreMatchUtils::GetRequirementText("Team_Red"), "!!TEAM_RED_NAME");
}

// A category with neither a portrait nor a class in its logo shows its logo; an empty logo is
// reported and the rarity categories draw nothing.
TEST_F(PreMatchScreen, ARequirementsIconShowsItsCategoryAndReportsAnEmptyLogo) {
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
        {"ID": "Era_Old", "LinkCategory": "Era", "LogoTexture": ""},
        {"ID": "Rarity_3", "LinkCategory": "Rarity", "LogoTexture": "UI/Icons/Stars"},
        {"ID": "Team_Red", "LinkCategory": "Team", "LogoTexture": "UI/Icons/TeamRed"}])");
    std::vector<Engine::Ref<Engine::Image>> images;
    for (int i = 0; i < 4; ++i) {
        auto* image = Engine::GameObject::Create("requirement")->AddComponent<Engine::Image>();
        image->gameObject()->SetActive(false);
        images.emplace_back(image);
    }
    Engine::LogCapture log;
    PreMatchUtils::SetQuestRequirements({std::string("Era_Old"), std::string("Rarity_3"), std::nullopt,
                                         std::string("Team_Red")},
                                        images);
    EXPECT_TRUE(log.Contains("stable.LogoTexture is empty for slot requirement Era_Old"));
    EXPECT_TRUE(images[0]->gameObject()->activeSelf());
    EXPECT_FALSE(images[1]->gameObject()->activeSelf()) << "a rarity draws nothing";
    EXPECT_FALSE(images[2]->gameObject()->activeSelf()) << "a free slot";
    EXPECT_TRUE(images[3]->gameObject()->activeSelf());
}

// The PVP revenge road against an in-process devserver that refuses this session, which never
// logged in: the defence is sent, then the match start; its refusal frees the start button, and
// the next tap starts again.
class PreMatchPvp : public PreMatchScreen {
protected:
    void SetUp() override {
        PreMatchScreen::SetUp();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        Engine::GameObject::Create("Sessions", root->transform())->AddComponent<SessionManager>()->session =
            std::make_unique<Session>();
        // A tournament that runs for another hour.
        TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1", "LeagueName": "Bronze"}])");
        TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                          R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
        auto entry = std::make_shared<PVPTournamentEntry>(
            Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "R1"})").as_object());
        entry->TournamentEndTime = OrvCore::RJClockUtils::ServerTimeUtc() + Engine::TimeSpan::FromHours(1);
        PVPHubController::Instance().ActiveTournament = entry;
    }
    void TearDown() override {
        PVPHubController::Instance().ActiveTournament = nullptr;
        PVPHubController::Instance().RevengeOpponent = nullptr;
        PVPHubController::Instance().SelectedOpponent = nullptr;
        PVPHubController::Instance().RequestedOpponents.clear();
        if (SessionManager::HasInstance() && SessionManager::Instance()) {
            HXServer::Forget(SessionManager::Instance()->session.get());
        }
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        PreMatchScreen::TearDown();
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
};

// What the entry asks before the match, as the bar shows it during the intro: free plays come
// first whatever the entry's type; a paid entry asks its price, with the refill timer while the
// player lacks a currency that comes back; a running cooldown shows its time.
TEST_F(PreMatchPvp, TheEntryAsksItsPriceOnlyOnceTheFreePlaysAreUsed) {
    OwnRow("R1", 5);
    auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    const auto savedRecord = record;
    record = std::make_shared<QFTournamentPlayerData>();
    struct Restore {
        std::shared_ptr<QFTournamentPlayerData>& record;
        std::shared_ptr<QFTournamentPlayerData> saved;
        ~Restore() { record = saved; }
    } restore{record, savedRecord};
    const long long now = OrvCore::RJClockUtils::EpochTime();
    resources().SetCurrencyInventory({{"Oil", 2}});
    resources().RegenerationCurrencyTimers["Oil"] = std::uint32_t(now - 100); // next step in 200 s
    PVPTournamentEntry& entry = *PVPHubController::Instance().ActiveTournament;
    entry.EntryType = PVPTournamentEntry::PVPEntryType::Paid;
    entry.EntryCurrencyCost = ItemDataStrings(nullptr, "Oil:5");

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
    info->Add(PreMatchController::infoPvpMode, PreMatchController::PVPSubMode::Revenge);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    // The clearing price was set at opening: 5 oil, red against the 2 held, and tappable.
    ASSERT_TRUE(screen->cooldownPriceArt);
    EXPECT_NE(screen->cooldownPriceArt->val_PurchaseCost->text().find("<#fc5659>5"), std::string::npos);
    EXPECT_TRUE(screen->cooldownPriceArt->isInteractive);
    EXPECT_TRUE(screen->cooldownPriceArt->BottomPriceGroup->activeSelf());

    using T = PVPTournamentEntry::PVPEntryType;
    const struct {
        const char* what;
        T type;
        int freePlays, used;
        bool cost;
        long long cooldownIn; // seconds from now
        bool battle, spend, cooldown;
    } cases[] = {
        {"paid, a free play left", T::Paid, 1, 0, true, 0, true, false, false},
        {"paid, free plays used", T::Paid, 1, 1, true, 0, false, true, false},
        {"paid without a cost", T::Paid, 1, 1, false, 0, true, false, false},
        {"cooling down, a free play left", T::Cooldown, 2, 1, false, 600, true, false, false},
        {"cooling down", T::Cooldown, 1, 1, false, 600, false, false, true},
        {"cooldown over", T::Cooldown, 1, 1, false, 0, true, false, false},
        {"free", T::Free, 0, 3, false, 600, true, false, false},
    };
    screen->isPostTween = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        entry.EntryType = c.type;
        entry.FreePlayCount = c.freePlays;
        entry.EntryCurrencyCost = c.cost ? std::optional(ItemDataStrings(nullptr, "Oil:5")) : std::nullopt;
        record->usedFreePlays = c.used;
        record->pvpCooldownTime = now + c.cooldownIn;
        screen->ManagedUpdate();
        EXPECT_EQ(screen->battleButton->gameObject()->activeSelf(), c.battle);
        EXPECT_EQ(screen->spendRoot->activeSelf(), c.spend);
        EXPECT_EQ(screen->cooldownRoot->activeSelf(), c.cooldown);
        EXPECT_EQ(screen->spendRefillTimerText->gameObject()->activeSelf(), c.spend)
            << "the oil short of the price comes back in 200 s";
    }
    // Past the intro the bar always offers the spend, and its timer follows it.
    screen->isPostTween = true;
    entry.EntryType = T::Paid;
    entry.EntryCurrencyCost = ItemDataStrings(nullptr, "Oil:5");
    screen->ManagedUpdate();
    EXPECT_TRUE(screen->spendRoot->activeSelf());
    EXPECT_TRUE(screen->spendRefillTimerText->gameObject()->activeSelf());
    EXPECT_FALSE(screen->cooldownRoot->activeSelf());
    EXPECT_NE(screen->spendPriceText->text().find("<#fc5659>5"), std::string::npos) << "5 oil, 2 held";
    EXPECT_TRUE(screen->spendPriceArt->BottomPriceGroup->activeSelf()) << "the oil's icon";
    manager->QueuePop();
    Settle();

    // An entry without a cost has no clearing price to pay.
    entry.EntryCurrencyCost.reset();
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->cooldownPriceArt->val_PurchaseCost->text(), "<nobr>--");
    EXPECT_TRUE(screen->cooldownPriceArt->val_PurchaseCost->gameObject()->activeSelf());
    EXPECT_FALSE(screen->cooldownPriceArt->BottomPriceGroup->activeSelf()) << "no currency, no icon";
    EXPECT_FALSE(screen->cooldownPriceArt->isInteractive);
}

// The PVP hub asks for opponents through the team utilities: the request says whether fresh
// ones are wanted, and with the busy wait the UI stays blocked till REQUEST_OPPONENTS answers.
TEST_F(PreMatchPvp, TheHubsOpponentRequestSaysRefreshAndWaitsForItsAnswer) {
    for (const bool force : {true, false}) {
        auto op = std::dynamic_pointer_cast<OrvCore::RJServerOpPostJson>(
            Multiplayer::Multiplayer::RequestOpponents(*SessionManager::Instance()->session, force, nullptr));
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->payload().at("refresh"), force ? 1 : 0) << force;
    }
    EventsFeatureHooks::EnsureInstalled();
    ASSERT_TRUE(EventsFeatureHooks::populateMatches) << "the hub's request has its road";
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy);
        int answers = 0;
        EventsFeatureHooks::populateMatches(false, busy,
                                            [&answers](bool, const Engine::Json::Object*) { ++answers; });
        EXPECT_EQ(bus->IsBlocked(), busy);
        if (busy) {
            EXPECT_EQ(bus->blockedTillMessage(), 2005);
        }
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return answers == 1; }));
        Settle();
        EXPECT_FALSE(bus->IsBlocked()) << "the answer ends the wait";
    }
}

// Without a running tournament every sub-mode says so with the error sound, the defence too.
TEST_F(PreMatchPvp, WithoutATournamentEverySubModeSaysSo) {
    OwnRow("R1", 5);
    PVPHubController::Instance().ActiveTournament = nullptr;
    using S = PreMatchController::PVPSubMode;
    for (const S sub : {S::Defense, S::Revenge}) {
        SCOPED_TRACE(int(sub));
        OrvCore::OrvSoundPlayer::PlayClickSound1();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
        info->Add(PreMatchController::infoPvpMode, sub);
        manager->QueuePush(PreMatchController::kShortName, info);
        Settle();
        PreMatchController* screen = manager->GetScreen<PreMatchController>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->currentQuest, nullptr);
        auto* popups = OrvCore::SimplePopupController::Instance();
        ASSERT_TRUE(popups && popups->Body);
        EXPECT_EQ(popups->Body->text(), "There is no tournament running right now. Come back soon!");
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kErrorClip);
        popups->OnClickClose();
        manager->QueuePop();
        Settle();
    }
}

// A refused match start keeps the start taken: the refusals (revenged, shielded, no such opponent)
// would repeat against the same opponent; leaving and reopening the screen frees it.
TEST_F(PreMatchPvp, ARefusedMatchStartKeepsTheStartTakenUntilTheScreenReopens) {
    OwnRow("R1", 5);
    holder->SaveData.PlayerData->MultiplayerPlayerName = "Ann";
    auto opponent = std::make_shared<QFOpponentData>();
    opponent->ID = "rival-1";
    QFOpponentCharacterData record;
    record.ID = "R2";
    opponent->characterData.push_back(record);
    holder->StateData.PVPOpponent = opponent;
    std::vector<RaceEntryRequest> entered;
    RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope) { entered.push_back(request); });

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
    info->Add(PreMatchController::infoPvpMode, PreMatchController::PVPSubMode::Revenge);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(JourneyWith("prematch open"),
              std::vector<std::string>{"prematch open mode=pvp-revenge quest=none slots=1/5 opponents=1"});

    screen->OnClickStartBattle();
    EXPECT_TRUE(screen->mMatchStart);
    screen->OnClickStartBattle(); // a second tap while the first runs
    ASSERT_TRUE(
        Testing::StepUntilServed(world, [&] { return !JourneyWith("prematch start refused").empty(); }));
    EXPECT_TRUE(screen->mMatchStart) << "the refusal holds against this opponent";
    // Further taps send nothing: the server would give the same answer.
    screen->OnClickStartBattle();
    Settle();
    EXPECT_EQ(JourneyWith("prematch start").size(), 1u + 1u) << "one start, one refusal";
    EXPECT_EQ(JourneyWith("prematch start refused").size(), 1u);
    EXPECT_TRUE(entered.empty()) << "no race without the server's match start";
    EXPECT_EQ(holder->SaveData.MultiplayerData.GetOffensiveTeam().size(), 1u);

    // Leaving and opening the screen again frees the start.
    manager->QueuePop();
    Settle();
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->mMatchStart);
    // Without a multiplayer name nothing is sent and the start is free at once.
    holder->SaveData.PlayerData->MultiplayerPlayerName.clear();
    screen->OnClickStartBattle();
    EXPECT_FALSE(screen->mMatchStart);
}

// The layouts: each shows its blocks, a change after the intro animates under the input lock and
// ends at its duration, and the buttons follow the mode.
TEST_F(PreMatchScreen, TheLayoutsShowTheirBlocksAndAChangeAnimatesUnderTheLockForItsDuration) {
    using B = PreMatchController::Block;
    OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->introComplete);
    const auto shown = [&] {
        std::vector<B> out;
        for (int i = 0; i < PreMatchController::kBlockCount; ++i) {
            if (screen->IsBlockShown(B(i))) {
                out.push_back(B(i));
            }
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<B>{B::PveOpponents, B::TeamBar, B::PlayerGrid, B::ConsumableGrid,
                                       B::ButtonBar, B::WeaponGrid, B::Spacer}));

    screen->SelectCharacterTile(1);
    EXPECT_TRUE(InputLock::IsLocked()) << "the blocks move with input locked";
    world.StepSeconds(PreMatchController::kBlockAnimationSeconds / 2);
    EXPECT_TRUE(InputLock::IsLocked());
    world.StepSeconds(PreMatchController::kBlockAnimationSeconds);
    EXPECT_FALSE(InputLock::IsLocked()) << "and the lock ends with the animation";
    EXPECT_EQ(shown(), (std::vector<B>{B::TeamBar, B::PlayerGrid, B::InfoBar, B::RosterFlyout, B::ButtonBar}));
    EXPECT_FALSE(screen->infoImproveRoot->activeSelf()) << "an empty slot has nobody to improve";
    screen->SelectCharacterTile(0);
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    ASSERT_NE(screen->currentPlayerCharacter, nullptr);
    EXPECT_EQ(screen->currentPlayerCharacter->ID, "R1");
    EXPECT_TRUE(screen->infoImproveRoot->activeSelf());
    EXPECT_FALSE(screen->battleButton->gameObject()->activeSelf()) << "an open flyout hides the start";
    EXPECT_TRUE(screen->confirmRoot->activeSelf());

    screen->OnClickConfirm();
    world.StepSeconds(2 * PreMatchController::kBlockAnimationSeconds);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(shown(), (std::vector<B>{B::PveOpponents, B::TeamBar, B::PlayerGrid, B::ConsumableGrid,
                                       B::ButtonBar, B::WeaponGrid, B::Spacer}));
    screen->ManagedUpdate();
    EXPECT_TRUE(screen->battleButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->confirmRoot->activeSelf());
}

// Paging where nobody stands moves the index and leaves the side as it was.
TEST_F(PreMatchPvp, PagingToNoOpponentKeepsTheSideAsItWas) {
    OwnRow("R1", 5);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
    info->Add(PreMatchController::infoPvpMode, PreMatchController::PVPSubMode::Offense);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    PVPHubController::Instance().RequestedOpponents.clear();
    screen->PopulatePVP();
    const std::string name = screen->pvpOpponentText->text();
    const std::string win = screen->opponentRankWinText->text();
    screen->OnClickPVPNext();
    EXPECT_EQ(screen->mCurOpponentIndex, 1) << "no opponents: next is index + 1";
    EXPECT_EQ(screen->CurrentPVPOpponent(), nullptr);
    EXPECT_EQ(screen->pvpOpponentText->text(), name);
    EXPECT_EQ(screen->opponentRankWinText->text(), win);
    screen->OnClickPVPPrev();
    EXPECT_EQ(screen->mCurOpponentIndex, 1) << "previous does nothing without opponents";
}

// Slot requirements place the candidates only when the match context's own mode is neither PVP
// nor a feud, whatever the open screen's game mode reads.
TEST_F(PreMatchPvp, SlotRequirementsFollowTheMatchContextsMode) {
    auto r1 = OwnRow("R1", 5);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
    info->Add(PreMatchController::infoPvpMode, PreMatchController::PVPSubMode::Revenge);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    ASSERT_NE(manager->GetScreen<PreMatchController>(), nullptr);
    ASSERT_EQ(PreMatchUtils::GetGameMode(), MatchMode::PVE) << "a PVP context on the screen reads PVE";
    Quest("QS")->SetQuestRequirements({std::string("G9")}); // nobody meets it
    const struct {
        MatchMode context;
        bool kept;
    } cases[] = {
        {MatchMode::PVP, true}, {MatchMode::FF, true}, {MatchMode::PVE, false}, {MatchMode::FC, false}};
    for (const auto& c : cases) {
        holder->StateData.SetMatchMode(c.context);
        holder->StateData.PlayerCharacters = {r1, nullptr, nullptr, nullptr, nullptr};
        const auto prepared = PreMatchUtils::GetWrestlerListForPrep(Quest("QS"));
        ASSERT_FALSE(prepared.empty());
        EXPECT_EQ(prepared[0], c.kept ? r1 : nullptr) << "context " << int(c.context);
    }
    Quest("QS")->SetQuestRequirements({});
}

// Each layout's blocks, and the main layout each mode opens on.
TEST(PreMatchLayouts, EachLayoutShowsItsBlocks) {
    using B = PreMatchController::Block;
    using L = PreMatchController::Layout;
    const struct {
        L layout;
        bool consumables;
        std::vector<B> shown;
    } cases[] = {
        {L::NONE, true, {}},
        {L::PVE_MAIN,
         true,
         {B::PveOpponents, B::TeamBar, B::PlayerGrid, B::ConsumableGrid, B::ButtonBar, B::WeaponGrid,
          B::Spacer}},
        {L::PVE_MAIN,
         false,
         {B::PveOpponents, B::TeamBar, B::PlayerGrid, B::ButtonBar, B::WeaponGrid, B::Spacer}},
        {L::PVP_MAIN,
         true,
         {B::PvpOpponents, B::TeamBar, B::PlayerGrid, B::ButtonBar, B::WeaponGrid, B::Spacer}},
        {L::ROSTER, true, {B::TeamBar, B::PlayerGrid, B::InfoBar, B::RosterFlyout, B::ButtonBar}},
        {L::WEAPONS, true, {B::TeamBar, B::ButtonBar, B::WeaponFlyout, B::WeaponGrid, B::WeaponInfoBar}},
        {L::WEAPONS_COMPARE, true, {B::TeamBar, B::ButtonBar, B::WeaponFlyout, B::WeaponCompare}},
        {L::CONSUMABLES, true, {B::TeamBar, B::ConsumableGrid, B::ConsumableFlyout, B::ButtonBar}},
        {L::PVP_SET_DEFENSE,
         true,
         {B::SetDefense, B::TeamBar, B::PlayerGrid, B::ButtonBar, B::WeaponGrid, B::Spacer}},
    };
    for (const auto& c : cases) {
        std::vector<B> shown;
        for (int i = 0; i < PreMatchController::kBlockCount; ++i) {
            if (PreMatchController::BlockInLayout(B(i), c.layout, c.consumables)) {
                shown.push_back(B(i));
            }
        }
        EXPECT_EQ(shown, c.shown) << "layout " << int(c.layout) << " consumables " << c.consumables;
    }
}

TEST_F(PreMatchPvp, EachModeOpensOnItsMainLayout) {
    using L = PreMatchController::Layout;
    using P = PreMatchController::PVPSubMode;
    OwnRow("R1", 5);
    const struct {
        MatchMode mode;
        P sub;
        L layout;
    } cases[] = {
        {MatchMode::PVE, P::Offense, L::PVE_MAIN},
        {MatchMode::PVP, P::Revenge, L::PVP_MAIN},
        {MatchMode::PVP, P::Defense, L::PVP_SET_DEFENSE},
    };
    for (const auto& c : cases) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreMatchController::infoMatchMode, c.mode);
        info->Add(PreMatchController::infoPvpMode, c.sub);
        manager->QueuePush(PreMatchController::kShortName, info);
        Settle();
        PreMatchController* screen = manager->GetScreen<PreMatchController>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->layout, c.layout) << int(c.mode) << " " << int(c.sub);
        for (int i = 0; i < PreMatchController::kBlockCount; ++i) {
            const auto block = PreMatchController::Block(i);
            EXPECT_EQ(screen->IsBlockShown(block), PreMatchController::BlockInLayout(block, c.layout, true))
                << int(c.mode) << " " << int(c.sub) << " block " << i;
        }
        manager->QueuePop();
        Settle();
    }
}

TEST_F(PreMatchScreen, TheEnemySummarySumsEachCharacterAndShowsTheFiveStrongest) {
    const auto enemy = [](const std::string& id, int talent) {
        auto c = CharacterItem::Create();
        c->Populate(id, 1);
        c->Talent = talent;
        return c;
    };
    // Two waves of the same three.
    const auto twice = PreMatchController::BuildEnemySummary(
        {enemy("R1", 5), enemy("R2", 9), enemy("R3", 7), enemy("R1", 6), enemy("R2", 8), enemy("R3", 7)});
    ASSERT_EQ(twice.size(), 3u);
    const struct {
        const char* id;
        int count, max, min;
    } expected[] = {{"R2", 2, 9, 8}, {"R3", 2, 7, 7}, {"R1", 2, 6, 5}};
    for (std::size_t i = 0; i < twice.size(); ++i) {
        EXPECT_EQ(twice[i].Id, expected[i].id);
        EXPECT_EQ(twice[i].Count, expected[i].count);
        EXPECT_EQ(twice[i].MaxPower, expected[i].max);
        EXPECT_EQ(twice[i].MinPower, expected[i].min);
    }
    std::vector<std::shared_ptr<CharacterItem>> six;
    for (int i = 0; i < 6; ++i) {
        six.push_back(enemy("E" + std::to_string(i), 10 + i));
    }
    const auto five = PreMatchController::BuildEnemySummary(six);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five.front().Id, "E5");
    EXPECT_EQ(five.back().Id, "E1") << "the weakest of six is left out";
}

// The summary's line is the text with the number of waves, and nothing else: the tiles name the
// enemies.
TEST_F(PreMatchScreen, TheEnemySummaryLineNamesTheWaveCountOnly) {
    OwnRow("R1", 5);
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->enemySummary.empty());
    const auto* waves = Quest("QS")->Waves();
    const std::size_t count = waves && !waves->empty() ? waves->size() : 1;
    std::string expected = OrvCore::OrvLocalization::Get("!!PREMATCH_OPPONENTS_DESC",
                                                         "Strongest Enemies from <wave_count> Waves");
    expected.replace(expected.find("<wave_count>"), 12, std::to_string(count));
    EXPECT_EQ(screen->opponentsText->text(), expected);
}

TEST(PreMatchBackgrounds, EachModeHasItsBackground) {
    using P = PreMatchController;
    const struct {
        MatchMode mode;
        P::PVPSubMode sub;
        const char* path;
    } cases[] = {
        {MatchMode::FF, P::PVPSubMode::Offense, "UI/Backgrounds/BG_FeudMap"},
        {MatchMode::PVP, P::PVPSubMode::Defense, "UI/Backgrounds/BG_Battle_PVP"},
        {MatchMode::PVP, P::PVPSubMode::Revenge, "UI/Backgrounds/BG_GenericVS"},
        {MatchMode::PVE, P::PVPSubMode::Offense, "UI/Backgrounds/BG_GenericVS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(P::BackgroundFor(c.mode, c.sub, nullptr), c.path) << int(c.mode) << " " << int(c.sub);
    }
}

TEST_F(PreMatchPvp, TheDefenceHidesTheStartAndTheHealAndItsConfirmSavesTheTeam) {
    OwnRow("R1", 5);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
    info->Add(PreMatchController::infoPvpMode, PreMatchController::PVPSubMode::Defense);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    screen->ManagedUpdate();
    EXPECT_TRUE(screen->IsBlockShown(PreMatchController::Block::SetDefense));
    EXPECT_FALSE(screen->IsBlockShown(PreMatchController::Block::PvpOpponents));
    EXPECT_FALSE(screen->battleButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->spendRoot->activeSelf());
    EXPECT_FALSE(screen->healAllRoot->activeSelf());
    EXPECT_TRUE(screen->confirmRoot->activeSelf());
    resources().Weapons.push_back({"w1", nullptr}); // more parts than the cache's room of 0
    screen->ManagedUpdate();
    EXPECT_FALSE(screen->weaponCacheFullRoot->activeSelf())
        << "a defence wins no part; confirm keeps its place";
    resources().Weapons.clear();
    // Without a multiplayer name the defence cannot be stored: the screen stays, saying so.
    screen->OnClickConfirm();
    Settle();
    EXPECT_EQ(manager->GetScreen<PreMatchController>(), screen);
    EXPECT_TRUE(JourneyWith("prematch defence saved").empty());
}

// Saving the defence refreshes the player's PVP record from the roster: an offence racer now
// in the feud leaves the offence, and the defence keeps only owned racers.
TEST_F(PreMatchPvp, SavingTheDefenceRefreshesThePvpTeamsFromTheRoster) {
    auto a = OwnRow("R1", 5);
    auto b = OwnRow("R2", 5);
    holder->SaveData.PlayerData->MultiplayerPlayerName = "Ann";
    holder->SaveData.MultiplayerData.SetOffensiveTeam({a, b});
    b->InFactionFeud = true;
    EXPECT_TRUE(PreMatchUtils::SetDefenseTeam({a, nullptr, b}, nullptr));
    EXPECT_EQ(holder->SaveData.MultiplayerData.GetOffensiveTeam(),
              (std::vector<std::shared_ptr<CharacterItem>>{a}));
    const auto defence = holder->SaveData.MultiplayerData.GetDefensiveTeam();
    EXPECT_EQ(std::count(defence.begin(), defence.end(), a), 1);
    EXPECT_EQ(std::count(defence.begin(), defence.end(), b), 1)
        << "the feud does not take a racer off defence";
    Settle();
}

TEST_F(PreMatchPvp, AStoredDefenceThatCannotFieldTheMatchIsReplacedByTheOffence) {
    auto a = OwnRow("R1", 5);
    auto b = OwnRow("R2", 6);
    auto c = OwnRow("R3", 7);
    using Team = std::vector<std::shared_ptr<CharacterItem>>;
    const struct {
        const char* name;
        Team defense;
        Team offense;
        bool replaced;
    } cases[] = {
        {"no defence", {}, {a}, true},
        {"a defence as large as the offence", {b}, {a}, false},
        {"a defence smaller than the offence and the one opponent", {}, {a, b}, true},
        {"a defence that fields the one opponent", {c}, {a, b}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto& data = holder->SaveData.MultiplayerData;
        data.SetDefensiveTeam(k.defense, false);
        data.SetOffensiveTeam(k.offense);
        EXPECT_EQ(PreMatchController::ReplaceInvalidDefense(), k.replaced);
        const Team expected = k.replaced ? k.offense : k.defense;
        EXPECT_EQ(data.GetDefensiveTeam().size(), expected.size());
        if (!expected.empty() && !data.GetDefensiveTeam().empty()) {
            EXPECT_EQ(data.GetDefensiveTeam().front()->ID, expected.front()->ID);
        }
    }
}

TEST_F(PreMatchPvp, TheRequestedOpponentsPageWithWrapAroundAndARevengeStaysOnItsOne) {
    OwnRow("R1", 5);
    auto opponent = [](const std::string& id, const std::string& racer) {
        auto o = std::make_shared<QFOpponentData>();
        o->ID = id;
        o->playerName = "Rival " + id;
        o->rankpointWinDelta = 12;
        o->rankpointLoseDelta = 7;
        QFOpponentCharacterData record;
        record.ID = racer;
        o->characterData.push_back(record);
        return o;
    };
    auto& hub = PVPHubController::Instance();
    hub.RequestedOpponents = {opponent("o1", "R1"), opponent("o2", "R2"), opponent("o3", "R3")};
    hub.RevengeOpponent = opponent("rev", "R2");
    const auto open = [&](PreMatchController::PVPSubMode sub) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
        info->Add(PreMatchController::infoPvpMode, sub);
        manager->QueuePush(PreMatchController::kShortName, info);
        Settle();
        return manager->GetScreen<PreMatchController>();
    };
    PreMatchController* screen = open(PreMatchController::PVPSubMode::Offense);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->OpponentCount(), 3);
    EXPECT_EQ(screen->opponentRankWinText->text(), "-") << "no opponent shown yet";
    EXPECT_EQ(screen->opponentRankLoseText->text(), "-");
    screen->PopulatePVP(); // as the server's offer does
    EXPECT_EQ(screen->CurrentPVPOpponent()->ID, "o1");
    const struct {
        bool next;
        const char* id;
    } steps[] = {{true, "o2"}, {true, "o3"}, {true, "o1"}, {false, "o3"}, {false, "o2"}};
    for (const auto& step : steps) {
        step.next ? screen->OnClickPVPNext() : screen->OnClickPVPPrev();
        ASSERT_NE(screen->CurrentPVPOpponent(), nullptr);
        EXPECT_EQ(screen->CurrentPVPOpponent()->ID, step.id);
        ASSERT_EQ(screen->opponents.size(), 1u);
        // The boost preview's opposing side is the shown opponent's racer.
        const auto& preview = BoostController::Instance().preview_buffs;
        ASSERT_TRUE(preview && preview->size() == 2u);
        EXPECT_EQ((*preview)[1].size(), 1u);
        EXPECT_TRUE((*preview)[1].Contains(BoostController::GroupKey(*screen->opponents.front()))) << step.id;
    }
    EXPECT_EQ(screen->opponents.front()->ID, "R2") << "the shown opponent's racers are the ones raced";
    screen->PopulatePVP();
    EXPECT_EQ(screen->CurrentPVPOpponent()->ID, "o2")
        << "the side is built once; a later build keeps the page";
    EXPECT_EQ(screen->OpponentSize(), 5);
    // One tile per racer of the shown opponent, and what a win gives and a loss takes.
    ASSERT_TRUE(screen->pvpOppCharacterTiles[0] && screen->pvpOppCharacterTiles[1]);
    EXPECT_TRUE(screen->pvpOppCharacterTiles[0]->gameObject()->activeSelf());
    EXPECT_EQ(screen->pvpOppCharacterTiles[0]->characterItem, screen->opponents.front());
    EXPECT_TRUE(screen->pvpOppCharacterTiles[0]->isOpponent());
    EXPECT_FALSE(screen->pvpOppCharacterTiles[0]->canModify);
    ASSERT_TRUE(screen->pvpOppWeaponTiles[0]);
    EXPECT_EQ(screen->pvpOppWeaponTiles[0]->characterItem, screen->opponents.front());
    EXPECT_TRUE(screen->pvpOppWeaponTiles[0]->isPvpOpp);
    EXPECT_FALSE(screen->pvpOppCharacterTiles[1]->gameObject()->activeSelf()) << "one racer, one tile";
    EXPECT_EQ(screen->opponentRankWinText->text(), "+12");
    EXPECT_EQ(screen->opponentRankLoseText->text(), "-7");
    // The name and the team's power each on its label; an offence's power is its racers' sum.
    EXPECT_EQ(screen->pvpOpponentText->text(), "Rival o2");
    EXPECT_EQ(screen->opponentPowerText->text(),
              "Rival power " + std::to_string(screen->opponents.front()->Talent));
    // A tap on the racer's tile lists all its moves, its equipped ones first, then its passive one.
    {
        auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
        tips->body.Reset(dynamic_cast<Engine::RectTransform*>(
            ScreenLayout::Box("Body", tips->transform(), {0, 0}, {400, 200})->transform()));
        const auto& racer = screen->opponents.front();
        racer->AbilitySet = {std::make_shared<AbilityItem>("Move_A", false), nullptr,
                             std::make_shared<AbilityItem>("Move_B", false)};
        racer->PassiveAbilitySet = {std::make_shared<AbilityItem>("Move_P", true)};
        screen->pvpOppCharacterTiles[0]->OnClickCharacterTile();
        ASSERT_TRUE(tips->screen);
        auto* list = tips->screen->GetComponent<RosterSuperstarDetailsMovesTooltip>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->moveTileGrid->childCount(), 3);
        const std::shared_ptr<AbilityItem> order[] = {racer->AbilitySet[0], racer->AbilitySet[2],
                                                      racer->PassiveAbilitySet[0]};
        for (int i = 0; i < 3; ++i) {
            auto* tip = list->moveTileGrid->GetChild(i)->GetComponent<MoveTooltip>();
            ASSERT_NE(tip, nullptr);
            auto* alone = Engine::Instantiate(list->moveTilePrefab.Get())->GetComponent<MoveTooltip>();
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            info->Add(MoveTooltip::infoCharacterItem, racer);
            info->Add(MoveTooltip::infoAbilityItem, order[i]);
            alone->Populate(info);
            EXPECT_EQ(tip->val_Charge->text(), alone->val_Charge->text()) << i;
            Engine::Object::Destroy(alone->gameObject());
        }
        // A second tap shows one list, not two.
        screen->pvpOppCharacterTiles[0]->OnClickCharacterTile();
        EXPECT_EQ(tips->body->childCount(), 1);
        Engine::Object::Destroy(tips->gameObject());
    }
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{}) << "with an opponent shown";
    manager->QueuePop();
    Settle();

    screen = open(PreMatchController::PVPSubMode::Revenge);
    ASSERT_NE(screen, nullptr);
    screen->OnClickPVPNext();
    screen->OnClickPVPPrev();
    ASSERT_NE(screen->CurrentPVPOpponent(), nullptr);
    EXPECT_EQ(screen->CurrentPVPOpponent()->ID, "rev");
}

TEST_F(PreMatchScreen, AFeudPagesThroughItsTeamsThatCanStillRaceEachUninjuredFirst) {
    auto a = OwnRow("R1", 5);
    auto b = OwnRow("R2", 6);
    auto c = OwnRow("R3", 7);
    PreMatchController::FeudPlayerTeams = [&] {
        return std::vector<std::vector<std::shared_ptr<CharacterItem>>>{{a, b}, {}, {c}};
    };
    auto rival = std::make_shared<QFOpponentData>();
    rival->ID = "member-1";
    QFOpponentCharacterData record;
    record.ID = "R2";
    rival->characterData.push_back(record);
    PreMatchController::FeudOpponents = [&] { return std::vector<std::shared_ptr<QFOpponentData>>{rival}; };
    std::vector<int> started;
    PreMatchController::FeudStart = [&](int team, const std::shared_ptr<QFOpponentData>& opponent) {
        started.push_back(team);
        EXPECT_EQ(opponent, rival);
    };
    PreMatchController::OpenFactionFeudPrematch();
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ffPlayerTeamIndexList, (std::vector<int>{0, 2})) << "the empty team is skipped";
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "R2", "-", "-", "-"}));
    EXPECT_FALSE(screen->slotRoots[2]->activeSelf()) << "a page shows only its racers";
    // A feud's main layout is the PVE one; the feud opponent stands in its opponent block.
    EXPECT_EQ(screen->layout, PreMatchController::Layout::PVE_MAIN);
    EXPECT_TRUE(screen->IsBlockShown(PreMatchController::Block::PveOpponents));
    EXPECT_FALSE(screen->IsBlockShown(PreMatchController::Block::PvpOpponents));
    EXPECT_TRUE(screen->pvpOpponentSide->activeInHierarchy());
    EXPECT_EQ(screen->opponentsText->text(), "") << "no quest: no enemy summary under the feud opponent";
    screen->ManagedUpdate();
    EXPECT_FALSE(screen->autoFillRoot->activeSelf());
    EXPECT_TRUE(screen->teamPagingRoot->activeSelf());
    screen->OnClickPlayerCharactersNext();
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R3", "-", "-", "-", "-"}));
    screen->OnClickPlayerCharactersNext();
    EXPECT_EQ(SlotIds(*screen)[0], "R1") << "the pages wrap around";
    screen->OnClickPlayerCharactersPrev();
    EXPECT_EQ(SlotIds(*screen)[0], "R3");
    screen->OnClickStartBattle();
    screen->OnClickStartBattle();
    EXPECT_EQ(started, std::vector<int>{2}) << "the shown page's roster team, once";
    PreMatchController::FeudPlayerTeams = nullptr;
    PreMatchController::FeudOpponents = nullptr;
    PreMatchController::FeudStart = nullptr;
}

// A feud page change keeps the selected slot while the new page reaches it, else selects the
// first, and shows the selection again: the info bar has the slot's racer and only its tile is
// drawn selected. A selected slot found empty drops the selection and clears the info bar; the
// opponent's side and an open consumable flyout leave the player's selection alone.
// A feud match names the team by the player's online name, and its auto-fill fields only the
// racers in the feud, strongest first, however strong the others are.
TEST_F(PreMatchScreen, AFeudNamesItsTeamAndAutoFillsOnlyTheFeudsRacers) {
    auto a = OwnRow("R1", 5);
    auto b = OwnRow("R2", 9);
    auto c = OwnRow("R3", 7);
    a->InFactionFeud = c->InFactionFeud = true;
    holder->SaveData.PlayerData->MultiplayerPlayerName = "Ann";
    using List = std::vector<std::shared_ptr<CharacterItem>>;
    struct Restore {
        ~Restore() { PreMatchController::FeudPlayerTeams = nullptr; }
    } restore;
    PreMatchController::FeudPlayerTeams = [&] { return std::vector<List>{{a}}; };
    PreMatchController::OpenFactionFeudPrematch();
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->playerNameText->text(), "Ann's team");
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "-", "-", "-", "-"}));
    screen->OnClickAutoFill();
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R3", "R1", "-", "-", "-"}));
}

TEST_F(PreMatchScreen, AFeudPageChangeShowsTheSelectedSlotAgainOrTheFirst) {
    auto a = OwnRow("R1", 5);
    auto b = OwnRow("R2", 6);
    auto c = OwnRow("R3", 7);
    using List = std::vector<std::shared_ptr<CharacterItem>>;
    PreMatchController::FeudPlayerTeams = [&] { return std::vector<List>{{a, b}, {c}, {c, a}}; };
    PreMatchController::OpenFactionFeudPrematch();
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    const auto selectedTiles = [&] {
        std::vector<int> out;
        for (int i = 0; i < PreMatchController::kMaxSlots; ++i) {
            if (screen->playerCharacterTiles[std::size_t(i)]->isSelected) {
                out.push_back(i);
            }
        }
        return out;
    };
    screen->SelectCharacterTile(1);
    ASSERT_EQ(screen->currentPlayerCharacter, b);
    screen->OnClickPlayerCharactersPrev();
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1) << "the last page reaches the second slot";
    EXPECT_EQ(screen->currentPlayerCharacter, a);
    EXPECT_EQ(selectedTiles(), std::vector<int>{1});
    screen->OnClickPlayerCharactersPrev();
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 0) << "the one-racer page has no second slot";
    EXPECT_EQ(screen->currentPlayerCharacter, c);
    EXPECT_EQ(selectedTiles(), std::vector<int>{0});
    screen->OnClickPlayerCharactersPrev();
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 0);
    EXPECT_EQ(screen->currentPlayerCharacter, a);

    screen->SelectCharacterTile(1);
    holder->StateData.PlayerCharacters[1] = nullptr;
    screen->RefreshSelectedTile(true, true);
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1) << "the opponent's side does not touch the player's";
    screen->isConsumFlyoutOpen = true;
    screen->RefreshSelectedTile(false, true);
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1) << "the consumable flyout covers the slots";
    screen->isConsumFlyoutOpen = false;
    screen->RefreshSelectedTile(false, false);
    EXPECT_EQ(screen->currentSlotIndex(), -1);
    EXPECT_EQ(screen->selectedPlayerSlotIndex, 1) << "a deselection keeps the last slot";
    EXPECT_EQ(screen->currentPlayerCharacter, nullptr) << "the info bar is cleared";
    EXPECT_EQ(selectedTiles(), std::vector<int>{});
    PreMatchController::FeudPlayerTeams = nullptr;
}

// The info bar's improve button carries its badge while the character can be improved now: here
// a promotion whose five shards are held; one shard short, or no character, shows none.
TEST_F(PreMatchScreen, TheImproveButtonsBadgeShowsWhileTheCharacterCanBePromotedNow) {
    TableRows::Reload(CharacterDataManager::Instance(), R"([
      {"ID": "R1", "a0": "1", "e8": "G1", "b0": "10", "b1": "30", "e5": "2", "f1": "C_1", "f4": "5"},
      {"ID": "R2", "a0": "1", "e8": "G2", "b0": "10", "b1": "30"}])");
    auto racer = OwnRow("R1", 5);
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->infoImproveBadge);
    const struct {
        int shards;
        bool withCharacter;
        bool badge;
    } cases[] = {{5, true, true}, {4, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shards);
        SetBalances({{"C_1", c.shards}});
        screen->PopulateCharacterInfo(c.withCharacter ? racer : nullptr);
        EXPECT_EQ(screen->infoImproveBadge->activeSelf(), c.badge);
        EXPECT_EQ(screen->infoImproveRoot->activeSelf(), c.withCharacter);
    }
}

// Refreshing one slot swaps a stale copy for the owned character of its group and empties a slot
// whose group the player no longer owns; its tiles and the team power follow.
TEST_F(PreMatchScreen, RefreshingASlotTakesTheOwnedCharacterOfItsGroupOrEmptiesIt) {
    auto a = OwnRow("R1", 5);
    auto b = OwnRow("R2", 6);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    screen->SelectCharacterTile(0);
    auto copy = CharacterItem::Create();
    copy->Populate(std::string("R2"), 1);
    auto gone = CharacterItem::Create();
    gone->Populate(std::string("R3"), 1);
    holder->StateData.PlayerCharacters = {a, copy, gone, nullptr, nullptr};
    screen->RefreshPlayer(1);
    EXPECT_EQ(holder->StateData.PlayerCharacters[1], b);
    EXPECT_EQ(screen->playerCharacterTiles[1]->characterItem, b);
    EXPECT_EQ(holder->StateData.PlayerCharacters[2], gone) << "only the asked slot is refreshed";
    // The bare sum of the slots' power, a slot having been selected.
    EXPECT_EQ(screen->playerPowerText->text(), std::to_string(a->Talent + b->Talent + gone->Talent));
    screen->RefreshPlayer(2);
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "R2", "-"}));
    EXPECT_EQ(screen->playerPowerText->text(), std::to_string(a->Talent + b->Talent));
    EXPECT_EQ(screen->playerCharacterTiles[2]->characterItem, nullptr);
}

// The PVP revenge road against the devserver with a logged-in player: the defence (set_pvp), the
// match start and the start request, which names no consumable even with one selected (the
// devserver refuses a start naming one that is not held).
class PreMatchPvpServed : public PreMatchPvp {
protected:
    void SetUp() override {
        PreMatchPvp::SetUp();
        TableRows::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "Character_1", "a0": "1", "e8": "G1", "b0": "10", "b1": "30"},
          {"ID": "Character_2", "a0": "1", "e8": "G3", "b0": "10", "b1": "30"},
          {"ID": "Character_3", "a0": "1", "e8": "G4", "b0": "10", "b1": "30"},
          {"ID": "Character_4", "a0": "1", "e8": "G5", "b0": "10", "b1": "30"},
          {"ID": "R2", "a0": "1", "e8": "G2", "b0": "10", "b1": "30"}])");
        session = SessionManager::Instance()->session.get();
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session,
            [&](const Engine::Json::Object* dict, int) {
                logged = dict != nullptr;
                // The devserver files what this player does under the id the login names.
                if (auto player = dict ? Player::LoadFromDataDict(*dict) : nullptr) {
                    session->PlayerID = player->playerId;
                }
            },
            "device-prematch", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
    }
    // Sends the request made with a callback and waits for its answer; true when it succeeded.
    bool Served(const std::function<std::shared_ptr<OrvCore::RJServerOp>(OrvCore::MessageCallback)>& make) {
        std::optional<bool> done;
        make([&](bool ok, const Engine::Json::Object*) { done = ok; })->Execute();
        return Testing::StepUntilServed(world, [&] { return done.has_value(); }) && *done;
    }
    // Joins the tournament, has opponents offered and makes the revenge opponent one of them, with
    // the fixture's racer; the player races Character_1 and has a consumable selected that the
    // server does not know. The screen sends the start request; the race only takes its racers.
    void Prepare() {
        ASSERT_TRUE(Served([&](OrvCore::MessageCallback done) {
            return Multiplayer::Multiplayer::JoinTournament(*session, std::move(done));
        }));
        ASSERT_TRUE(Served([&](OrvCore::MessageCallback done) {
            return Multiplayer::Multiplayer::RequestOpponents(*session, false, std::move(done));
        }));
        auto& hub = PVPHubController::Instance();
        ASSERT_FALSE(hub.RequestedOpponents.empty());
        rival = std::make_shared<QFOpponentData>();
        rival->ID = hub.RequestedOpponents.front()->ID;
        rival->playerName = "Rival";
        QFOpponentCharacterData record;
        record.ID = "R2";
        rival->characterData.push_back(record);
        hub.RevengeOpponent = rival;
        OwnRow("Character_1", 5);
        holder->SaveData.PlayerData->MultiplayerPlayerName = "Ann";
        holder->SaveData.PlayerData->SelectedConsumableIDs = {std::string("Consumable_Unheld")};
        RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope) {
            EXPECT_TRUE(request.startSent);
            entered.push_back(std::move(request));
        });
        PreMatchController::OpenPvpPrematch(PreMatchController::PVPSubMode::Revenge);
        Settle();
        screen = manager->GetScreen<PreMatchController>();
        ASSERT_NE(screen, nullptr);
    }
    bool StartAnswered() {
        return Testing::StepUntilServed(world, [&] {
            return bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH) != nullptr;
        });
    }

    Session* session = nullptr;
    std::shared_ptr<QFOpponentData> rival;
    std::vector<RaceEntryRequest> entered;
    PreMatchController* screen = nullptr;
};

TEST_F(PreMatchPvpServed, ARevengeSavesTheDefenceStartsTheMatchAndRacesWithoutConsumables) {
    // The opponent races under the team category named for our team and in the first normal
    // formation owned from the start.
    TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
        {"ID": "Quill_Colour", "LinkCategory": "Color"}, {"ID": "Team_Other", "LinkCategory": "Team"},
        {"ID": "Team_QUILL", "LinkCategory": "Team"}])");
    TableRows::Reload(FormationDataManager::Instance(), R"([
        {"id": "F_Bought", "t": "Normal", "nm": "!!F", "o": false}, {"id": "F_Card", "t": "FC", "nm": "!!F", "o": true},
        {"id": "F_Start", "t": "Normal", "nm": "!!F", "o": true}])");
    ASSERT_NO_FATAL_FAILURE(Prepare());
    auto& hub = PVPHubController::Instance();
    screen->OnClickStartBattle();
    screen->OnClickStartBattle();
    ASSERT_TRUE(StartAnswered());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].matchMode, MatchMode::PVP);
    ASSERT_EQ(entered[0].racers.size(), 2u);
    EXPECT_EQ(entered[0].racers[0]->ID, "Character_1");
    EXPECT_EQ(entered[0].racers[1]->ID, "R2");
    EXPECT_EQ(bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH)->errorCode, 0);
    EXPECT_TRUE(JourneyWith("race start refused").empty());
    EXPECT_EQ(JourneyWith("prematch start").size(), 1u);
    EXPECT_EQ(JourneyWith("prematch sent"), std::vector<std::string>{"prematch sent pvp quest=Unknown racers=Character_1"})
        << "a PVP start names only its racers, with the PVP quest active";
    const auto requests = JourneyWith("request ");
    const auto at = [&](const std::string& path) {
        return std::find(requests.begin(), requests.end(), "request " + path) - requests.begin();
    };
    EXPECT_LT(at("qf_tournament/r6/set_pvp/"), at("qf_tournament/r6/match_start/"));
    EXPECT_LT(at("qf_tournament/r6/match_start/"), at("qf_match/match/start_match/"));
    EXPECT_LT(at("qf_match/match/start_match/"), std::ptrdiff_t(requests.size()));
    EXPECT_EQ(hub.SelectedOpponent, rival);
    EXPECT_EQ(holder->StateData.PVPOpponent, rival);
    ASSERT_NE(holder->StateData.OpponentFavoriteCharacterCategory, nullptr);
    EXPECT_EQ(holder->StateData.OpponentFavoriteCharacterCategory->ID(), "Team_QUILL");
    ASSERT_NE(holder->StateData.OpponentFormation, nullptr);
    EXPECT_EQ(holder->StateData.OpponentFormation->ID(), "F_Start");
    EXPECT_EQ(holder->StateData.OpponentCostume, nullptr);
}

// A campaign start from the screen, against the devserver: the filled slots move to the front and
// each goes with the start request; the race takes the first with the opponents; the saved state
// goes out with the HP the start found, which the characters then keep (stamped anew); the
// accepted start counts the quest as played and sends the match back to the map.
TEST_F(PreMatchPvpServed, ACampaignStartSendsEveryFilledSlotPackedAndKeepsTheHPItFound) {
    auto holdings = Devserver::LoadHoldings(server.Store(), Testing::TestDevserver::DefaultOptions(), session->PlayerID);
    auto second = holdings["characters"].as_array().at(0).as_object();
    second["ID"] = "Character_2";
    second["UniqueID"] = "Character_2-1";
    holdings["characters"].as_array().emplace_back(second);
    Devserver::SaveHoldings(server.Store(), session->PlayerID, holdings);
    std::vector<RaceEntryRequest> entered;
    RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope) { entered.push_back(std::move(request)); });
    auto first = OwnRow("Character_1", 5);
    auto worn = OwnRow("Character_2", 5);
    PreMatchController* screen = Open("Q_B1_CH1_N1");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->playerTeamSize, 3);
    holder->StateData.PlayerCharacters = {nullptr, first, worn, nullptr, nullptr};
    const std::uint32_t now = std::uint32_t(OrvCore::RJUtils::EpochTime());
    worn->StoreCurrentHPBase(worn->GetBaseStat(0) - 1);
    worn->HPUpdatedTime = now - 50;

    screen->OnClickStartBattle();
    // The reply's records are the server's word on the HP; before it the found HP is stored.
    EXPECT_GE(worn->HPUpdatedTime, now) << "the HP the start found is stored again after the save";
    EXPECT_EQ(worn->CurrentHPBase(), worn->GetBaseStat(0) - 1);
    ASSERT_TRUE(StartAnswered());
    EXPECT_EQ(bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH)->errorCode, 0);
    EXPECT_EQ(JourneyWith("prematch sent"),
              std::vector<std::string>{"prematch sent pve quest=Q_B1_CH1_N1 racers=Character_1,Character_2"});
    EXPECT_EQ(holder->StateData.PlayerCharacters[0], first);
    EXPECT_EQ(holder->StateData.PlayerCharacters[1], worn);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_TRUE(entered[0].startSent) << "the race sends no start of its own";
    EXPECT_EQ(entered[0].racers.at(0), first);
    EXPECT_EQ(holder->SaveData.PVEProgressionData.LastActiveQuest, std::optional<std::string>("Q_B1_CH1_N1"));
    if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
        EXPECT_EQ(flow->GetReturnLocation(), OrvCore::SceneFlowManager::ReturnLocation::Map);
    }
}

// A start the server refuses shows the start error popup with the reason (a locked quest names
// the request's book, difficulty, league and quest); the popup's button leads home, and the screen
// takes no second start.
TEST_F(PreMatchPvpServed, ARefusedCampaignStartShowsTheStartErrorAndStaysTaken) {
    OwnRow("Character_1", 5);
    PreMatchController* screen = Open("Q_B1_CH1_N3");
    ASSERT_NE(screen, nullptr);
    screen->OnClickStartBattle();
    ASSERT_TRUE(StartAnswered());
    EXPECT_EQ(bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH)->errorCode, -2112);
    EXPECT_EQ(JourneyWith("prematch start error"), std::vector<std::string>{"prematch start error -2112"});
    auto* popups = OrvCore::SimplePopupController::Instance();
    ASSERT_NE(popups, nullptr);
    ASSERT_TRUE(popups->Body);
    EXPECT_EQ(popups->Body->text(), "Quest Default 0 B1_CH1 Q_B1_CH1_N3 is locked");
    EXPECT_TRUE(screen->mMatchStart);
    screen->OnClickStartBattle();
    Settle();
    EXPECT_EQ(JourneyWith("prematch sent").size(), 1u) << "no second start";
}

// Clearing the cooldown (2081) goes on to the match: the offence is raced against the shown
// opponent once the server has cleared it.
// A help request from an injured racer's health widget reaches the devserver, which files it for
// the player's faction; the widget reads the open requests back and, its one slot taken, shows the
// racer as asked.
TEST_F(PreMatchPvpServed, AHelpRequestFromTheHealthWidgetIsFiledForTheFaction) {
    TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
        {"Parameter": "HelpCount", "Value": 1}])");
    ASSERT_TRUE(Served([&](OrvCore::MessageCallback done) {
        return Multiplayer::Multiplayer::CreateAlliance(*session, "QLS", "Quills", "", "", "", "en", "open", "red",
                                                        std::move(done));
    }));
    const std::string faction = Devserver::FactionOf(server.Store(), session->PlayerID);
    ASSERT_FALSE(faction.empty());
    // The server's racer and the client's are injured now.
    const auto now = std::uint32_t(OrvCore::RJClockUtils::EpochTime());
    const Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    auto holdings = Devserver::LoadHoldings(server.Store(), options, session->PlayerID);
    for (auto& c : holdings["characters"].as_array()) {
        if (c.as_object().at("ID").as_string() == "Character_1") {
            c.as_object()["HPInjuredTime"] = std::int64_t(now);
            c.as_object()["CurrentHP"] = 0;
        }
    }
    Devserver::SaveHoldings(server.Store(), session->PlayerID, holdings);
    auto racer = OwnRow("Character_1", 5);
    racer->SetCurrentHPBase(0);
    racer->HPInjuredTime = now;
    auto& alliance = AllianceManager::Instance().PlayerAlliance;
    const auto kept = alliance;
    alliance = std::make_shared<AllianceData>();
    alliance->Name = "Quills";
    Engine::GameObject::Create("Chats")->AddComponent<ChatChannelManager>();

    using namespace ScreenLayout;
    auto* widget = Engine::GameObject::Create("Health", root->transform())->AddComponent<HealthInfoGroup>();
    Engine::TextLabel* label = Label(Box("ButtonName", widget->transform(), {0, -40}, {200, 30}), "", 20);
    widget->buttonLabel.Reset(label);
    widget->HealButtonArt.Reset(Box("Button", widget->transform(), {0, -80}, {200, 30})->AddComponent<Engine::Button>());
    widget->healthRootObject.Reset(Box("HealthRoot", widget->transform(), {0, 0}, {200, 30}));
    widget->Populate(racer);
    ASSERT_EQ(widget->currState(), HealthInfoGroup::HealthInfoState::INJURED);
    widget->OnClickToggleHealButton();
    world.Step(2);
    ASSERT_EQ(widget->currState(), HealthInfoGroup::HealthInfoState::REQUEST_HELP);
    // The switch reads the open requests first.
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return !bus->IsBlocked(); }));
    ASSERT_TRUE(widget->HealButtonArt->interactable()) << label->text();

    widget->OnClickHeal();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] {
        return !holder->SaveData.PlayerData->HealRequestedSS.empty() && !bus->IsBlocked();
    }));
    const auto filed = Devserver::HelpRequestsOf(server.Store(), faction);
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0].as_object().at("wrestlerId").as_string(), "Character_1");
    EXPECT_EQ(filed[0].as_object().at("UserId").as_string(), session->PlayerID);
    EXPECT_EQ(JourneyWith("request qf_healtask/request_heal/").size(), 1u);
    world.Step(2);
    EXPECT_FALSE(widget->HealButtonArt->interactable()) << "the only slot is taken";
    EXPECT_EQ(label->text(), OrvCore::OrvLocalization::Get("!!ALLIANCE_REQUESTED_LABEL"));
    alliance = kept;
}

// A knocked-out racer with fewer repair kits than a full repair takes: its health widget opens the
// heal popup, whose heal to full the devserver answers as far as the kits reach (a revive at 1 HP
// for one kit, then 5 HP for the last); the popup asks again after each reply and, the kits gone,
// stays open on its buying offer.
TEST_F(PreMatchPvpServed, TheHealPopupRevivesAKnockedOutRacerThenHealsWithTheKitsLeft) {
    TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
        {"Parameter": "HealthPackHealAmount", "Value": 5}, {"Parameter": "HealthPackRemoveInjuryCost", "Value": 1}])");
    const auto now = std::uint32_t(OrvCore::RJClockUtils::EpochTime());
    const Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    auto holdings = Devserver::LoadHoldings(server.Store(), options, session->PlayerID);
    for (auto& c : holdings["characters"].as_array()) {
        if (c.as_object().at("ID").as_string() == "Character_1") {
            c.as_object()["Level"] = 1;
            c.as_object()["HPInjuredTime"] = std::int64_t(now);
            c.as_object()["CurrentHP"] = 0;
        }
    }
    holdings["currency"].as_object()["HealthPack"] = 2;
    Devserver::SaveHoldings(server.Store(), session->PlayerID, holdings);
    auto racer = OwnRow("Character_1", 5);
    racer->SetCurrentHPBase(0);
    racer->HPInjuredTime = now;
    SetBalances({{"HealthPack", 2}});

    using namespace ScreenLayout;
    auto* widget = Engine::GameObject::Create("Health", root->transform())->AddComponent<HealthInfoGroup>();
    widget->HealButtonArt.Reset(
        Box("Button", widget->transform(), {0, -80}, {200, 30})->AddComponent<Engine::Button>());
    widget->healthRootObject.Reset(Box("HealthRoot", widget->transform(), {0, 0}, {200, 30}));
    widget->Populate(racer);
    ASSERT_EQ(widget->currState(), HealthInfoGroup::HealthInfoState::INJURED);
    // 1 + 11 HP at 5 a kit, plus one for the knock-out: 4 kits, 2 held.
    widget->OnClickHeal();
    Settle();
    auto* popup = manager->GetScreen<CharacterHealModalController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->single);
    popup->OnTapHeal();
    ASSERT_TRUE(Testing::StepUntilServed(
        world, [&] { return JourneyWith("heal ok Character_1").size() == 2 && !bus->IsBlocked(); }));
    EXPECT_EQ(JourneyWith("heal ok Character_1"),
              (std::vector<std::string>{"heal ok Character_1 hp 0->1 packs 2->1",
                                        "heal ok Character_1 hp 1->6 packs 1->0"}));
    EXPECT_EQ(JourneyWith("request qf_superstars/superstar/heal_max/").size(), 2u);
    EXPECT_TRUE(JourneyWith("request qf_superstars/superstar/heal/").empty());
    const auto after = Devserver::LoadHoldings(server.Store(), options, session->PlayerID);
    EXPECT_EQ(after.at("currency").as_object().at("HealthPack").as_int64(), 0);
    EXPECT_EQ(racer->CalculateCurrentHP(), 6);
    EXPECT_EQ(manager->GetScreen<CharacterHealModalController>(), popup) << "not full: the popup stays";
    EXPECT_FALSE(popup->healRoot->activeSelf()) << "no kits left to heal with";
    EXPECT_TRUE(popup->buyRoot->activeSelf());
}

TEST_F(PreMatchPvpServed, AClearedCooldownGoesOnToTheMatch) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    holder->SaveData.MultiplayerData.SetOffensiveTeam(screen->FilledSlots());
    screen->ClearCooldown();
    ASSERT_TRUE(StartAnswered());
    EXPECT_EQ(JourneyWith("prematch cooldown cleared").size(), 1u);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].racers[0]->ID, "Character_1");
}

// A start request the server refuses (here for a racer the server does not know the player to
// own) says so with the server's code and frees the input for the popup's way home.
TEST_F(PreMatchPvpServed, ARefusedStartRequestShowsItsErrorWithAWayHome) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    auto racer = std::dynamic_pointer_cast<RacingCharacterItem>(CharacterItem::Create());
    ASSERT_NE(racer, nullptr);
    racer->Populate(std::string("Character_4"), 1);
    InputLock::Scope held;
    BattleGameZU::SendStartMatch({racer}, MatchMode::PVE, QFAdsPlacementType::Invalid);
    ASSERT_TRUE(StartAnswered());
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return !JourneyWith("race start refused").empty(); }));
    EXPECT_LT(bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH)->errorCode, 0);
    EXPECT_FALSE(InputLock::IsLocked()) << "the popup's button answers";
}

} // namespace

namespace {

// Only a campaign race names its quest in the start request; a fight card or feud race starts as a
// race of no quest, which the server files by the run or claim it holds for the player.
TEST_F(PreMatchPvpServed, AFightCardOrFeudRaceStartsWithoutNamingItsQuest) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    auto racer = std::dynamic_pointer_cast<RacingCharacterItem>(resources().GetCharacterBySSGroupID("G1"));
    ASSERT_NE(racer, nullptr);
    QuestData quest;
    quest.SetID("Q_FC_Neon_1");
    holder->StateData.SetActiveQuest(&quest, nullptr);
    holder->SaveData.PlayerData->SelectedConsumableIDs.clear();
    const std::string key = "match:" + session->PlayerID;
    for (MatchMode mode : {MatchMode::FC, MatchMode::FF}) {
        SCOPED_TRACE(int(mode));
        server.Store().Put(key, "null");
        BattleGameZU::SendStartMatch({racer}, mode, QFAdsPlacementType::Invalid);
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return server.Store().Get(key) != "null"; }));
        const Engine::Json::Value started = Engine::Json::Parse(*server.Store().Get(key));
        EXPECT_EQ(started.as_object().at("match_type").as_string(), "pve");
        EXPECT_EQ(started.as_object().at("questless"), true);
        // The server files a start only once it has accepted it.
        ASSERT_TRUE(StartAnswered());
    }
    holder->StateData.SetActiveQuest(nullptr, nullptr);
}

} // namespace

namespace {

// A deep-link walker that records the jumps asked of it.
class RecordingLinks : public DeepLinkHooks::Links {
public:
    std::vector<bool> starts; // the shade of each started jump
    void JumpToFightCardReward(LeagueData*, int, int) override {}
    void JumpToFactionDetails(std::shared_ptr<AllianceData>) override {}
    void JumpToGacha(const std::string&) override {}
    void JumpToSpecialOfferProduct(const std::string&) override {}
    void JumpToRosterCharacterViaPVE(std::shared_ptr<CharacterItem>) override {}
    void JumpToRosterCharacterViaPVP(std::shared_ptr<CharacterItem>) override {}
    void JumpToMissions() override {}
    void JumpToPvPTournament(const std::optional<std::string>&, const std::string&, int) override {}
    void JumpToPvELeague(const std::string&, const std::string&, int, bool, const QuestData*) override {}
    void StartDeepLinkJump(bool shade) override { starts.push_back(shade); }
    void StartMenuTransition(MenuType, bool) override {}
};

// An ended tournament refuses the match and its popup's button walks to the fight menu, unshaded.
TEST_F(PreMatchPvp, AnEndedTournamentsPopupJumpsToTheFightMenuWithoutShade) {
    DeepLinkHooks::EnsureInstalled();
    RecordingLinks links;
    const auto savedLinks = DeepLinkHooks::current;
    DeepLinkHooks::current = [&links]() -> DeepLinkHooks::Links* { return &links; };
    auto* flow = OrvCore::SceneFlowManager::Instance();
    ASSERT_NE(flow, nullptr);
    flow->ClearDeepLinkLocation();

    EXPECT_TRUE(PreMatchController::CheckTournamentAvailability()) << "an hour is left";
    PVPHubController::Instance().ActiveTournament->TournamentEndTime =
        OrvCore::RJClockUtils::ServerTimeUtc() - Engine::TimeSpan::FromHours(1);
    EXPECT_FALSE(PreMatchController::CheckTournamentAvailability());
    auto* popups = OrvCore::SimplePopupController::Instance();
    ASSERT_NE(popups, nullptr);
    ASSERT_TRUE(popups->IsShowing());
    EXPECT_TRUE(links.starts.empty()) << "nothing moves before the button";
    popups->OnClickYes();
    EXPECT_EQ(flow->GetDeepLinkJumpLocation(), OrvCore::SceneFlowManager::ReturnLocation::FightMenu);
    EXPECT_EQ(links.starts, std::vector<bool>{false});

    flow->ClearDeepLinkLocation();
    DeepLinkHooks::current = savedLinks;
}

// A tournament's quest has its enemy summary built at opening, as any quest's, but not for a
// defence, which fights nobody.
TEST_F(PreMatchPvp, ATournamentsQuestHasItsEnemySummaryOutsideADefence) {
    OwnRow("R1", 5);
    PVPHubController::Instance().ActiveTournament->Quest = Quest("QS");
    for (const auto sub :
         {PreMatchController::PVPSubMode::Offense, PreMatchController::PVPSubMode::Defense}) {
        const bool defence = sub == PreMatchController::PVPSubMode::Defense;
        SCOPED_TRACE(defence ? "defence" : "offence");
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
        info->Add(PreMatchController::infoPvpMode, sub);
        manager->QueuePush(PreMatchController::kShortName, info);
        Settle();
        PreMatchController* screen = manager->GetScreen<PreMatchController>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->enemySummary.empty(), defence);
        manager->QueuePop();
        Settle();
    }
}

// The PVP preparation fields the offence, frees the roster's model and builds the opponent's
// racers at the PVP AI level.
TEST_F(PreMatchPvp, ThePreparationFreesTheRosterModelAndRatesOpponentsAtThePvpLevel) {
    TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "PVPAILevel", "Value": 7},
        {"Parameter": "BattlePrepHealthWarning", "Value": 0.25}, {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
        {"Parameter": "ChildDirectedAdsAge", "Value": 13}])");
    auto mine = OwnRow("R1", 5);
    holder->SaveData.PlayerData->MultiplayerPlayerName = "Ann";
    auto opponent = std::make_shared<QFOpponentData>();
    opponent->ID = "rival-1";
    QFOpponentCharacterData record;
    record.ID = "R2";
    opponent->characterData.push_back(record);
    holder->StateData.PVPOpponent = opponent;
    RaceEntry::Install([](RaceEntryRequest, InputLock::Scope) {});
    auto* stand =
        Engine::GameObject::Create("Stand", root->transform())->AddComponent<RosterWorldController>();
    stand->loadedCharacter = mine;

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
    info->Add(PreMatchController::infoPvpMode, PreMatchController::PVPSubMode::Revenge);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    // The racers the screen shows are built at AI level 0; the match's own at the PVP level.
    ASSERT_TRUE(screen->pvpOppCharacterTiles[0] && screen->pvpOppCharacterTiles[0]->characterItem);
    EXPECT_EQ(screen->pvpOppCharacterTiles[0]->characterItem->AILevel, 0);
    screen->OnClickStartBattle();
    EXPECT_EQ(stand->loadedCharacter, nullptr) << "the roster's model is released";
    ASSERT_NE(holder->StateData.OpponentCharacters[0], nullptr);
    EXPECT_EQ(holder->StateData.OpponentCharacters[0]->AILevel, 7);
    EXPECT_EQ(holder->StateData.OpponentCharacters[1], nullptr);
    EXPECT_EQ(holder->StateData.PlayerCharacters[0], mine);
    // The start waits for its answer; this opponent is refused.
    ASSERT_TRUE(
        Testing::StepUntilServed(world, [&] { return !JourneyWith("prematch start refused").empty(); }));
}

// A feud start races the claimed rival's lineup: the first lineup with the claimed team id, as the
// member's lookup answers, even when the server sent that id twice.
TEST_F(PreMatchPvp, AFeudStartRacesTheFirstLineupWithTheClaimedTeamId) {
    auto mine = OwnRow("R1", 5);
    FactionFeudManager& feud = FactionFeudManager::Instance();
    const auto savedRival = feud.curOpponentMatchup;
    const std::string savedPlayer = FactionFeudMember::PlayerID();
    const auto savedRace = PreMatchController::Hooks().enterRace;
    FactionFeudMember::PlayerID() = "me";
    auto racer = [](const char* id) {
        auto c = CharacterItem::Create();
        c->ID = id;
        c->StoreCurrentHPBase(10);
        return c;
    };
    auto rival = std::make_shared<QFOpponentData>();
    rival->ID = "member-1";
    rival->currentLeagueName = "team-1";
    FactionFeudMember member;
    member.ID = "member-1";
    member.teamIds = {"team-0", "team-1", "team-1"};
    member.wrestlerTeams = {{racer("X0")}, {racer("X1")}, {racer("X2")}};
    member.Claim("team-1", "me", "mine");
    FactionFeudMatchup side;
    side.members.emplace_back(member);
    feud.curOpponentMatchup = side;
    std::vector<std::string> raced;
    PreMatchController::Hooks().enterRace = [&](MatchMode,
                                                const std::vector<std::shared_ptr<CharacterItem>>& racers) {
        for (const auto& c : racers) {
            raced.push_back(c ? c->ID : "-");
        }
    };
    using List = std::vector<std::shared_ptr<CharacterItem>>;
    PreMatchController::FeudPlayerTeams = [&] { return std::vector<List>{{mine}}; };
    PreMatchController::FeudOpponents = [&] { return std::vector<std::shared_ptr<QFOpponentData>>{rival}; };
    PreMatchController::OpenFactionFeudPrematch();
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    screen->OnClickStartBattle();
    EXPECT_EQ(raced, (std::vector<std::string>{"R1", "X1"}));
    Testing::StepUntilServed(world, [&] { return Engine::Http::PendingCount() == 0; });
    PreMatchController::FeudPlayerTeams = nullptr;
    PreMatchController::FeudOpponents = nullptr;
    PreMatchController::Hooks().enterRace = savedRace;
    FactionFeudMember::PlayerID() = savedPlayer;
    feud.curOpponentMatchup = savedRival;
}

// The game mode is the open pre-match screen's: PVE without the screen whatever the context says;
// with it, FF for a feud context and PVE for any other context that is not a fight card's quest.
TEST_F(PreMatchPvp, TheGameModeIsTheOpenPreMatchScreens) {
    const struct {
        MatchMode context;
        MatchMode withoutScreen, withScreen;
    } cases[] = {
        {MatchMode::FF, MatchMode::PVE, MatchMode::FF},
        {MatchMode::PVP, MatchMode::PVE, MatchMode::PVE},
        {MatchMode::FC, MatchMode::PVE, MatchMode::PVE},
        {MatchMode::ALL, MatchMode::PVE, MatchMode::PVE},
    };
    for (const auto& c : cases) {
        holder->StateData.SetMatchMode(c.context);
        EXPECT_EQ(PreMatchUtils::GetGameMode(), c.withoutScreen) << "no screen, context " << int(c.context);
    }
    OwnRow("R1", 5);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::infoMatchMode, MatchMode::PVP);
    info->Add(PreMatchController::infoPvpMode, PreMatchController::PVPSubMode::Revenge);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    ASSERT_NE(manager->GetScreen<PreMatchController>(), nullptr);
    for (const auto& c : cases) {
        holder->StateData.SetMatchMode(c.context);
        EXPECT_EQ(PreMatchUtils::GetGameMode(), c.withScreen) << "screen open, context " << int(c.context);
    }
}

} // namespace

// The roster's picks take the team sizes of the player's current quest, whether or not a
// pre-match screen is open, and the game mode of the open pre-match context.
TEST_F(PreMatchScreen, TheRosterPickerReadsThePlayersCurrentQuestAndTheContextsMode) {
    ASSERT_TRUE(CharacterSelectController::WrestlerCount && CharacterSelectController::GameMode);
    struct Restore {
        GameStateData& state;
        QuestData* quest = state.CurrentActiveQuest();
        LeagueData* league = state.CurrentActiveQuestLeague();
        ~Restore() { state.SetActiveQuest(quest, league); }
    } restore{holder->StateData};
    const struct {
        const char* quest; // empty: none
        int player;
    } cases[] = {{"Q3P", 3}, {"QBIG", 6}, {"QS", 1}, {"", 1}};
    for (const auto& c : cases) {
        QuestData* quest = *c.quest ? Quest(c.quest) : nullptr;
        holder->StateData.SetActiveQuest(quest, quest ? quest->League() : nullptr);
        EXPECT_EQ(CharacterSelectController::WrestlerCount().first, c.player) << c.quest;
    }
    EXPECT_EQ(CharacterSelectController::GameMode(), MatchMode::PVE) << "no pre-match screen";
    holder->StateData.SetActiveQuest(Quest("Q3P"), Quest("Q3P")->League());
    auto* selector = Engine::GameObject::Create("Selector")->AddComponent<CharacterSelectController>();
    selector->Initialize(CharacterSelectController::MenuMode::WrestlerSelect, SortTypeEnum::Rarity, false,
                         false);
    selector->Populate();
    EXPECT_TRUE(selector->bTagTeamMatch) << "three racers a side with no pre-match screen open";
    Engine::Object::DestroyImmediate(selector->gameObject());
}
