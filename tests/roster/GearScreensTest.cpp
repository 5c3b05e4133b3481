// The gear panel, the equip popup, the equip-all popup and the tier level-up popup: the slot
// states they show, what they send, and what a refusal leaves behind (the error shown, nothing
// changed, the buttons and input free).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "support/FakeAnalyticsHost.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "session/SessionHooks.h"
#include "session/player/FeatureUnlockHook.h"
#include "ui/widgets/UIButtonFeedback.h"
#include "ui/UiPartsTesting.h"
#include "engine/components/AudioSource.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "support/TableRows.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "roster/GearFixture.h"
#include "roster/gear/GearEquipAllController.h"
#include "roster/gear/GearEquipController.h"
#include "roster/gear/GearLevelUpController.h"
#include "roster/gear/GearTiles.h"
#include "server/bus/KQMultiplayer.h"
#include "session/tiles/ItemTileScript.h"
#include "support/ItemTileTemplate.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace RosterTest {
namespace {

using GearRead::kCraft;
using GearRead::kEquip;
using GearRead::kEquipped;
using GearRead::kFind;
using GearRead::kInit;

// One refusal code for every case, so the expected messages can be built with TranslateErrorCode
// instead of being spelled out.
constexpr int kRefused = -7003;

// An unset label reads as empty text, so a check against "" proves something only where the
// fixture has made the label.
std::string TextOf(const Engine::Ref<Engine::TextLabel>& label) {
    return label ? label->text() : std::string();
}

// The journey lines logged while act runs.
template <class Act> std::vector<std::string> JourneyOf(Act act) {
    std::vector<std::string> lines;
    const Engine::SubscriptionToken token =
        Engine::Journey::lineLogged().Subscribe([&lines](const std::string& line) { lines.push_back(line); });
    act();
    // The subscriber writes into the local vector by reference, so it has to be removed before the
    // function returns.
    Engine::Journey::lineLogged().Unsubscribe(token);
    return lines;
}

// Starts from a single ore and neither shows the panel nor makes a popup; the case that uses it
// builds its own.
class GearEquipPopupChain : public GearFixture {
protected:
    void SetUp() override {
        GearFixture::SetUp();
        Hold("Mat_Ore", 1);
    }
};

// Adds the equip-all popup to the shared gear fixture. The cases call ShowPanel before
// EquipAllPopup, because the popup is given the panel as its parent screen.
class GearScreens : public GearFixture {
protected:
    // Builds the popup by hand with only the parts these cases read. The references are set before
    // Populate, which works out the plan and the tiles, so slotIndicesToEquip, recipes and plan
    // can be read as soon as this returns. Holdings must therefore be in place before the call.
    GearEquipAllController* EquipAllPopup() {
        auto* popup = Engine::GameObject::Create("EquipAll")->AddComponent<GearEquipAllController>();
        popup->gearList.Reset(Engine::GameObject::Create("GearList", popup->transform())->transform());
        popup->errorLabel.Reset(
            ScreenLayout::Label(Engine::GameObject::Create("Error", popup->transform()), "", 20));
        popup->parentScreen.Reset(panel);
        popup->Populate();
        return popup;
    }
};

TEST_F(GearScreens, PanelShowsEachSlotsStateAndTheButtonsThatFollow) {
    // One item for each outcome: the helmet is held, so slot 0 can be equipped; the bolts and
    // Supply cover the gloves' recipe, so slot 1 can be crafted; nothing held serves slot 2, which
    // stays at find.
    Hold("Gear_Helmet_1", 1);
    Hold("Mat_Bolt", 2);
    Hold("SoftCurrency_Supply", 50);
    {
        // The capture lives only in this block, so the error has to come from the first fill and
        // not from the later ones.
        Engine::LogCapture log;
        ShowPanel();
        EXPECT_TRUE(log.Contains("DATA ERROR: Can't find Gear Currency!! [Invalid]"));
    }
    // Four slots on six anchors: no view past the row's slot list; the unknown item stays unread.
    EXPECT_EQ(States(), (std::vector<int>{kEquip, kCraft, kFind, kInit, -1, -1}));
    // Left shrunk by an interrupted tween, the panel fills in again at its laid-out size.
    panel->transform()->SetLocalScale({0.3f, 0.3f, 1});
    ShowPanel();
    EXPECT_EQ(panel->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(Shown(panel->equipAllButton));
    EXPECT_FALSE(Shown(panel->upgradeButton));
    EXPECT_TRUE(Shown(panel->getPartsButton));
    EXPECT_FALSE(Shown(panel->offerButton));

    // An equipped slot reads equipped; the item in hand makes the equip effect play once.
    racer->GearSlotState = {true, false, false, false, false, false};
    panel->OnFocus();
    EXPECT_EQ(States()[0], kEquipped);
    EXPECT_EQ(panel->SlotController[0]->equipEffectsPlayed, 1);
    // A second focus with the same state must leave the count at 1: the effect follows the change
    // to equipped, not the state itself.
    panel->OnFocus();
    EXPECT_EQ(panel->SlotController[0]->equipEffectsPlayed, 1);
}

// The equip effect is a flash over the slot, made from its template when the item goes on and
// gone a moment later; the template itself stays hidden.
TEST_F(GearScreens, TheEquipEffectFlashesAndGoes) {
    // The slot has to be seen as equippable first. The flash answers the step from kEquip to
    // equipped, so the panel is filled before the racer's flag is set.
    Hold("Gear_Helmet_1", 1);
    ShowPanel();
    RosterSuperstarGearSlotController* slot = panel->SlotController[0].Get();
    ASSERT_TRUE(slot->equipEffectTemplate);
    EXPECT_FALSE(slot->equipEffect);
    ASSERT_EQ(States()[0], kEquip);
    racer->GearSlotState = {true, false, false, false, false, false};
    panel->OnFocus();
    ASSERT_EQ(slot->equipEffectsPlayed, 1);
    // A Ref reads as empty once its object is destroyed. Keeping one here lets the last check see
    // that the flash is gone without touching a dead pointer.
    const Engine::Ref<Engine::GameObject> flash = slot->equipEffect;
    ASSERT_TRUE(flash);
    EXPECT_NE(flash.Get(), slot->equipEffectTemplate.Get());
    EXPECT_EQ(flash->transform()->parent(), slot->transform());
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_FALSE(slot->equipEffectTemplate->activeSelf());
    // The extra 0.1 s steps past the effect's own duration, so the check does not hang on the
    // exact frame in which the flash ends.
    world.StepSeconds(RosterSuperstarGearSlotController::kEquipEffectSeconds + 0.1f);
    EXPECT_FALSE(flash) << "the flash removes itself";
    EXPECT_FALSE(slot->equipEffectTemplate->activeSelf());
}

// PopupModeFor needs no slot object, so this runs without the fixture. A locked state opens the
// same mode as its unlocked twin, find and craft share the craft mode, and the unread state gives
// no mode at all, which means no popup.
TEST(GearSlotView, EachStateOpensTheEquipPopupInItsMode) {
    using Mode = GearEquipController::PopupMode;
    const std::vector<std::pair<int, std::optional<Mode>>> cases = {
        {GearRead::kEquip, Mode::MODE_EQUIP},       {GearRead::kFind, Mode::MODE_CRAFT},
        {GearRead::kCraft, Mode::MODE_CRAFT},       {GearRead::kLockedEquip, Mode::MODE_EQUIP},
        {GearRead::kLockedFind, Mode::MODE_CRAFT},  {GearRead::kLockedCraft, Mode::MODE_CRAFT},
        {GearRead::kEquipped, Mode::MODE_EQUIPPED}, {GearRead::kInit, std::nullopt},
    };
    for (const auto& [state, mode] : cases) {
        const auto got = RosterSuperstarGearSlotController::PopupModeFor(GearRead::StateFrom(state));
        EXPECT_EQ(got, mode) << state;
    }
}

TEST_F(GearScreens, PanelOnTheTopTierKeepsNoSlotsAndOffersOnlyMoreParts) {
    // Tier 3 is the last row of the fixture's racer, so there is no further tier to collect parts
    // for.
    racer->GearLevel = 3;
    ShowPanel();
    // The parentheses matter: they make six entries of -1, one per anchor, where braces would make
    // the two entries 6 and -1.
    EXPECT_EQ(States(), (std::vector<int>(6, -1)));
    EXPECT_FALSE(Shown(panel->equipAllButton));
    EXPECT_FALSE(Shown(panel->upgradeButton));
    EXPECT_TRUE(Shown(panel->getPartsButton));
}

TEST_F(GearScreens, EquipAllSendsOnlySlotsTheServerCanTake) {
    // Both known items are in hand and nothing has to be crafted, so the button sends the request
    // directly instead of opening the equip-all popup.
    Hold("Gear_Helmet_1", 1);
    Hold("Gear_Gloves_1", 1);
    ShowPanel();
    panel->OnTapUpgradeAll();
    // The unread slot (an unknown item) is never sent: the server would refuse all of it.
    ASSERT_EQ(sent, (std::vector<std::string>{"multi R 0 1"}));
    // The lock is taken when the request goes out and has to last until the reply; a lock left
    // behind after a refusal would leave the whole screen dead.
    EXPECT_TRUE(InputLock::IsLocked());

    // A refusal shows the player nothing: input comes back and the log keeps the answer.
    Engine::LogCapture log;
    // The answer is delivered inside JourneyOf, so only lines caused by the reply are counted.
    // Filtering on the "popup " prefix lets other journey lines through without failing the case.
    const std::vector<std::string> lines = JourneyOf([&] { Answer(false, kRefused); });
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_TRUE(panel->slotIndicesToEquip.empty());
    EXPECT_TRUE(
        log.Contains("gear multi-equip refused: " + OrvCore::KQMultiplayer::TranslateErrorCode(kRefused)));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("popup "); }),
              0);
}

// A shortage on a tier whose row names an existing bag: the offer button shows the bag's store
// picture, loaded on demand.
TEST_F(GearScreens, TheOfferButtonLoadsItsBagsStorePicture) {
    // The destructor unloads the bag table even when an assertion leaves the function early, so
    // the bag row does not carry over into other cases.
    struct Tables {
        ~Tables() { GrabBagDataManager::Instance().Unload(); }
    } tables;
    TableRows::Reload(GrabBagDataManager::Instance(),
                      R"([{"BagID": "Bag_Gear", "BagTextureStore": "Bag_Gear_Store"}])");
    // The single slot wants boots that are not held, which makes the shortage. The row's "ub"
    // value matches the BagID loaded above; with that match the offer button takes the place of
    // the get-parts button.
    TableRows::Reload(CharacterGearDataManager::Instance(), R"([
        {"id": "G_1", "gid": "G", "t": 1, "c": "SoftCurrency:100", "pl": 10, "ps": 5, "ub": "Bag_Gear",
         "s": [{"c": "Gear_Boots_2:1"}]}])");
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    ShowPanel();
    ASSERT_TRUE(Shown(panel->offerButton));
    EXPECT_FALSE(Shown(panel->getPartsButton));
    ASSERT_TRUE(panel->offerImage);
    // This checks that a load for exactly this image has begun, not that a picture has arrived.
    EXPECT_TRUE(resources->IsODLLoading("UI/GrabBags/Bag_Gear_Store", panel->offerImage.Get()));
}

// The chain's tiles: the item being looked at stands out in full, the steps above it are dimmed
// and lead back when their item is tapped.
TEST_F(GearEquipPopupChain, TheSelectedChainTileStandsOutAndTheOthersLeadBack) {
    // Declared first so that the template is there when Populate makes the tiles, and is still
    // there when the popup is destroyed at the end.
    Testing::ItemTileTemplate itemTiles;
    auto* popup = Engine::GameObject::Create("Equip")->AddComponent<GearEquipController>();
    popup->craftListArea.Reset(Engine::GameObject::Create("Chain", popup->transform())->transform());
    popup->W = racer;
    // The popup's racer, slot index, gear and state are filled in by hand from the tier 1 row.
    // They must be set before Populate, which works from them.
    const CharacterGearData* row = GearRead::RowOf(*racer, 1);
    popup->Index = 1;
    popup->Gear = GearRead::SlotAt(row, 1);
    popup->State = GearRead::StateOf(*racer, 1, popup->Gear);
    // Each Populate with an item adds a step to the chain: first the gloves, then the 2 bolts
    // their recipe needs. Two calls therefore give two tiles.
    popup->Populate({"Gear_Gloves_1", 1});
    popup->Populate({"Mat_Bolt", 2});
    ASSERT_EQ(popup->chainTiles.size(), 2u);
    // Last entry first: the bolt is the target.
    const struct {
        std::size_t tile;
        const char* item;
        bool selected;
    } cases[] = {{0, "Mat_Bolt", true}, {1, "Gear_Gloves_1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        RosterSuperstarGearTileScript* tile = popup->chainTiles[c.tile].Get();
        ASSERT_TRUE(tile && tile->fade && tile->itemTile);
        // Alpha and name colour have to agree on which tile is selected. The colour is compared by
        // its red and blue channels only.
        EXPECT_EQ(tile->fade->alpha(), c.selected ? 1.0f : 0.5f);
        const Engine::Color want = c.selected ? tile->colorSelected : tile->colorNormal;
        EXPECT_EQ(tile->nameLabel->color().r, want.r);
        EXPECT_EQ(tile->nameLabel->color().b, want.b);
        EXPECT_EQ(tile->itemTile->rewardEntry->GetItemID(), c.item);
        // The selected tile has no click handler, since tapping it would lead to where the player
        // already is. The other tile must have one.
        EXPECT_EQ(bool(tile->itemTile->onClick), !c.selected);
    }
    // Destroyed here, while itemTiles is still in scope, so the popup's tiles go before their
    // template does.
    Engine::Object::Destroy(popup->gameObject());
}

TEST_F(GearScreens, EquipAllPopupCraftsEachListedSlotThenSendsOneMultiEquip) {
    Hold("Gear_Helmet_1", 1);
    Hold("Mat_Bolt", 2);
    Hold("SoftCurrency_Supply", 50);
    ShowPanel();
    auto* popup = EquipAllPopup();
    // Slot 0 is listed because its item is held and slot 1 because its recipe can be paid for.
    // Slot 2 has neither, and slot 3 is unread.
    EXPECT_EQ(popup->slotIndicesToEquip, (std::vector<int>{0, 1}));
    EXPECT_EQ(popup->recipes, (std::vector<std::string>{"Rec_Gloves"}));
    EXPECT_EQ(popup->plan.priceCurrency, "SoftCurrency_Supply");
    EXPECT_EQ(popup->plan.price, 50);

    // Only what is sent is listed: the unread slot's tile stays hidden with the warning.
    const auto unread = std::find_if(popup->gearTiles.begin(), popup->gearTiles.end(),
                                     [](const auto& tile) { return tile && tile->targetIndex == 3; });
    ASSERT_NE(unread, popup->gearTiles.end());
    EXPECT_FALSE((*unread)->gameObject()->activeSelf());
    EXPECT_TRUE(popup->showNotAllPartsWarning);

    // The sequence advances with the world's steps, not all at once in the click. That is why each
    // stage below is followed by a step before the sent list is read.
    popup->OnClickCraft();
    world.Step();
    ASSERT_EQ(sent, (std::vector<std::string>{"craft Rec_Gloves"}));
    // A second tap while the requests are out sends nothing more.
    popup->OnClickCraft();
    world.Step(3);
    EXPECT_EQ(sent.size(), 1u);

    // pendingUnblock is the wait that the craft request left behind. It returns true when the
    // message it is given ends the wait, and the multi-equip must not be sent before that.
    ASSERT_TRUE(pendingUnblock);
    EXPECT_TRUE(pendingUnblock("9000"));
    world.Step(2);
    ASSERT_EQ(sent, (std::vector<std::string>{"craft Rec_Gloves", "multi R 0 1"}));
    Answer(true);
    world.Step(2);
    // Both requests were granted, so no refusal may have been recorded on the way.
    EXPECT_TRUE(popup->refusals.empty());
}

// A refused step does not stop the sequence and shows the player nothing: the popup plays its
// closing sequence as after a success.
TEST_F(GearScreens, EquipAllPopupGoesOnAfterARefusedCraftAndClosesWithoutAnError) {
    Hold("Gear_Helmet_1", 1);
    Hold("Mat_Bolt", 2);
    Hold("SoftCurrency_Supply", 50);
    ShowPanel();
    auto* popup = EquipAllPopup();
    popup->OnClickCraft();
    world.Step();
    Answer(false, kRefused);
    world.Step(2);
    // The refused craft does not shorten the list: slot 1 is still in the multi-equip, although
    // its gloves were never made. The server is left to answer for that slot.
    ASSERT_EQ(sent, (std::vector<std::string>{"craft Rec_Gloves", "multi R 0 1"}));
    Answer(false, kRefused);
    world.Step(2);
    // One code for the craft and one for the multi-equip, in the order in which they were refused.
    EXPECT_EQ(popup->refusals, (std::vector<int>{kRefused, kRefused}));
    EXPECT_EQ(TextOf(popup->errorLabel), "");
    // The request sequence is over at this point, but the lock is still held. The two must not be
    // treated as one: input comes back only after the closing sequence, which the 2 s step covers.
    EXPECT_FALSE(popup->sequenceRunning);
    EXPECT_TRUE(InputLock::IsLocked()) << "the closing sequence holds the input";
    world.StepSeconds(2);
    EXPECT_FALSE(InputLock::IsLocked());
}

// A refused craft heard twice, by its completion and then by the block's test over the stored
// refusal, counts as one refusal.
TEST_F(GearScreens, EquipAllPopupCountsARefusedCraftOnce) {
    Hold("Gear_Helmet_1", 1);
    Hold("Mat_Bolt", 2);
    Hold("SoftCurrency_Supply", 50);
    ShowPanel();
    // A real bus component is needed here because the block's test looks up the refusal stored for
    // a message type, and SetMessageResponse is what stores it.
    auto* bus = Engine::GameObject::Create("bus")->AddComponent<OrvCore::KQMultiplayer>();
    const std::string update = OrvCore::MessageTypeText(OrvCore::KQMPMessageType::INVENTORY_UPDATE_PARTIAL);
    auto* popup = EquipAllPopup();
    popup->OnClickCraft();
    world.Step();
    ASSERT_TRUE(pendingUnblock);
    // The copy keeps the callable usable whatever Answer does to pendingUnblock, so the refusal
    // can reach the popup by both routes.
    const auto unblock = pendingUnblock;
    // The order is the point of the case: the refusal is stored first, then the completion reports
    // it, and then the block's test finds the same one again.
    bus->SetMessageResponse(update, kRefused, true);
    Answer(false, kRefused);
    EXPECT_TRUE(unblock(update)) << "the block ends all the same";
    world.Step(2);
    ASSERT_EQ(sent, (std::vector<std::string>{"craft Rec_Gloves", "multi R 0 1"}));
    // The multi-equip is granted on purpose. The one code left in refusals can then only be the
    // craft's, and a second entry would mean that it had been counted twice.
    Answer(true);
    world.Step(2);
    EXPECT_EQ(popup->refusals, (std::vector<int>{kRefused}));
}

// Opens the single-slot equip popup over a shown panel. SetUp holds exactly what the gloves'
// recipe costs, 2 bolts and 50 Supply, so slot 1 starts out craftable. Each case adds its own
// holdings and then calls Open.
class GearEquipPopup : public GearFixture {
protected:
    void SetUp() override {
        GearFixture::SetUp();
        Hold("Mat_Bolt", 2);
        Hold("SoftCurrency_Supply", 50);
        ShowPanel();
        popup = Engine::GameObject::Create("Equip")->AddComponent<GearEquipController>();
        // The popup's template parts that the tests read.
        popup->errorLabel.Reset(
            ScreenLayout::Label(Engine::GameObject::Create("Error", popup->transform()), "", 20));
        popup->recipeGrid.Reset(Engine::GameObject::Create("Recipe", popup->transform())->transform());
        popup->craftListArea.Reset(Engine::GameObject::Create("Chain", popup->transform())->transform());
        popup->craftBlock.Reset(Engine::GameObject::Create("Craft", popup->transform()));
        // Open and Populate read the racer through this member, so it has to be set before either
        // runs.
        popup->W = racer;
    }
    // Reads the slot from the tier 1 row and works out its state from the current holdings, so
    // Hold must come before Open for an item to count. Populate then adds the slot's item to the
    // chain, which makes RecipeGears one entry long on a fresh popup.
    void Open(int index) {
        const CharacterGearData* row = GearRead::RowOf(*racer, 1);
        popup->Index = index;
        popup->Gear = GearRead::SlotAt(row, index);
        popup->State = GearRead::StateOf(*racer, index, popup->Gear);
        // Only the plain equip state opens in equip mode here; every other state, an equipped slot
        // included, falls to craft mode. This is coarser than PopupModeFor, so use it only for
        // slots that can be equipped or crafted.
        popup->Mode = GearRead::Value(popup->State) == kEquip ? GearEquipController::PopupMode::MODE_EQUIP
                                                              : GearEquipController::PopupMode::MODE_CRAFT;
        popup->Populate({GearRead::SlotCurrency(popup->Gear), 1});
    }
    GearEquipController* popup = nullptr;
};

TEST_F(GearEquipPopup, ShowsTheRecipeAndWalksTheCraftChain) {
    Open(1);
    EXPECT_TRUE(popup->isShowCraftBlock);
    ASSERT_EQ(popup->gearCraftTileList.size(), 1u) << "the Supply input is the price, not a tile";
    EXPECT_EQ(popup->gearCraftTileList[0]->currency, "Mat_Bolt");
    // An ingredient can be tapped only while it is short, because tapping it leads on to how to
    // get it.
    EXPECT_FALSE(popup->gearCraftTileList[0]->tappable) << "two bolts held, two needed";
    EXPECT_EQ(popup->craftSCID, "SoftCurrency_Supply");
    EXPECT_EQ(popup->craftSCCost, 50);

    // Drilling into the bolt shows its own recipe; tapping the first chain tile comes back.
    popup->Populate(GearEquipController::RecipeGearItem{"Mat_Bolt", 2});
    EXPECT_EQ(popup->RecipeGears.size(), 2u);
    EXPECT_EQ(GearRead::RecipeID(popup->Recipe), "Rec_Bolt");
    EXPECT_EQ(popup->chainTiles.size(), 2u);
    // The index counts from the start of the chain, where the gloves are, and not along
    // chainTiles, which lists the last entry first. Everything after entry 0 is dropped, so the
    // length falls from 2 to 1.
    popup->RefreshCraftList(0);
    EXPECT_EQ(popup->RecipeGears.size(), 1u);
    EXPECT_EQ(GearRead::RecipeID(popup->Recipe), "Rec_Gloves");
}

TEST_F(GearEquipPopup, TheCraftBlockClosesOverAMomentOnceTheItemIsHeld) {
    // The placeholder needs an Image because closing the block also fades it; the last check reads
    // that image's alpha.
    Engine::GameObject* gap = Engine::GameObject::Create("Gap", popup->transform());
    gap->AddComponent<Engine::Image>();
    popup->craftBlockPlaceholder.Reset(gap);
    Open(1);
    ASSERT_TRUE(popup->isShowCraftBlock);
    ASSERT_TRUE(popup->craftBlock->activeSelf()) << "the first state is set at once";
    // The item arrives while the popup is open. Populate without an argument then refreshes the
    // current item instead of adding a step to the chain, which is how the block learns that it is
    // no longer needed.
    Hold("Gear_Gloves_1", 1);
    popup->Populate();
    EXPECT_FALSE(popup->isShowCraftBlock);
    EXPECT_TRUE(popup->craftBlock->activeSelf()) << "it shrinks before it goes";
    // After 0.1 s the block must be partly shrunk, and by 0.3 s fully closed. A change to the
    // closing time has to stay between these two points or move them as well.
    world.StepSeconds(0.1f);
    const float midway = popup->craftBlock->transform()->localScale().y;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    world.StepSeconds(0.2f);
    // The object is switched off only once the scale has reached 0; doing it earlier would cut the
    // shrinking short.
    EXPECT_FALSE(popup->craftBlock->activeSelf());
    EXPECT_EQ(popup->craftBlock->transform()->localScale().y, 0.0f);
    EXPECT_EQ(gap->GetComponent<Engine::Image>()->color().a, 0.0f);
}

TEST_F(GearEquipPopup, ARefusedCraftFreesTheScreenWithoutTheAnimation) {
    Open(1);
    popup->OnTapCraft();
    ASSERT_EQ(sent, (std::vector<std::string>{"craft Rec_Gloves"}));
    EXPECT_TRUE(popup->crafting);
    {
        Engine::LogCapture log;
        // The three seconds run inside the capture too, so a popup or an animation that started
        // late after the refusal would still be noticed.
        const std::vector<std::string> lines = JourneyOf([&] {
            Answer(false, kRefused);
            world.StepSeconds(3);
        });
        EXPECT_TRUE(log.Contains("gear craft refused: " + OrvCore::KQMultiplayer::TranslateErrorCode(kRefused)));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("popup "); }),
                  0)
            << "nothing is shown to the player";
    }
    EXPECT_FALSE(popup->crafting);
    // Zero sequences played shows that the craft animation waits for a granted answer and is not
    // started by the tap.
    EXPECT_EQ(popup->craftSequencesPlayed, 0);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(TextOf(popup->errorLabel), "");
    // The chain keeps its one step, so the player is still looking at the gloves and can try
    // again.
    EXPECT_EQ(popup->RecipeGears.size(), 1u);

    // The button works again: the next craft goes out and, answered, animates and steps back.
    popup->OnTapCraft();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(pendingUnblock);
    EXPECT_TRUE(pendingUnblock("9000"));
    world.StepSeconds(3);
    EXPECT_EQ(popup->craftSequencesPlayed, 1);
    EXPECT_EQ(popup->Mode, GearEquipController::PopupMode::MODE_EQUIP);
    // A finished craft removes its own step from the chain. The gloves were the only step, so the
    // chain ends empty and the popup turns to equip mode.
    EXPECT_TRUE(popup->RecipeGears.empty());
    EXPECT_FALSE(InputLock::IsLocked());
}

// The popup as the game makes it: the item it is about as an item tile, the recipe's price icon
// on the craft button, the craft block's height by its tile count, and the craft animation that
// pulses each ingredient, then the popup, and sounds the item going on.
TEST_F(GearEquipPopup, TheTemplatePopupShowsTheItemAndAnimatesTheCraft) {
    Testing::ItemTileTemplate itemTiles;
    GearLayouts::Register();
    // From here on the member points at a copy of the registered layout instead of the popup made
    // in SetUp. The copy starts without a racer, so W has to be set again before Open.
    Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(GearLayouts::kEquipPath), nullptr);
    ASSERT_TRUE(copy);
    popup = copy->GetComponent<GearEquipController>();
    ASSERT_TRUE(popup);
    popup->W = racer;
    Open(1);

    ASSERT_TRUE(popup->targetTile);
    ASSERT_TRUE(popup->targetTile->rewardEntry);
    EXPECT_EQ(popup->targetTile->rewardEntry->GetItemID(), "Gear_Gloves_1");
    EXPECT_EQ(popup->targetTile->transform()->parent(), popup->itemArea.Get());
    ASSERT_TRUE(popup->craftButtonArt);
    // The icon is compared by its currency row, the same one that UIButtonArt looks up for the
    // recipe's price.
    EXPECT_EQ(popup->craftButtonArt->currentPriceIconCurrencyData,
              UIButtonArt::CurrencyRow("SoftCurrency_Supply"));
    const auto* layout = popup->craftBlock->GetComponent<Engine::LayoutElement>();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->minHeight(), 145.0f) << "one ingredient tile";
    ASSERT_EQ(popup->gearCraftTileList.size(), 1u);
    ASSERT_TRUE(popup->gearCraftTileList[0]->itemTile) << "the ingredient shows as an item tile";
    EXPECT_EQ(popup->gearCraftTileList[0]->itemTile->rewardEntry->GetItemID(), "Mat_Bolt");
    // Kept in its own Ref so that the later checks do not have to go through the tile list again
    // once the craft has been answered.
    const Engine::Ref<UITweenController> ingredientPulse = popup->gearCraftTileList[0]->craftEffectTween;
    ASSERT_TRUE(ingredientPulse && popup->craftEffectTween);

    popup->OnTapCraft();
    ASSERT_TRUE(pendingUnblock);
    // Reset after the tap, so a sound made by pressing the button is not taken for the equip
    // sound.
    OrvCore::OrvSoundPlayer::ResetCounts();
    EXPECT_TRUE(pendingUnblock("9000"));
    // One tile: it pulses after 0.5 s, the popup 0.5 s later, and the sound ends the sequence.
    world.StepSeconds(0.6f);
    EXPECT_EQ(ingredientPulse->timesPlayed, 1);
    EXPECT_EQ(popup->craftEffectTween->timesPlayed, 0);
    // This brings the time to 1.1 s, just past the popup's pulse at 1.0 s. The sound must still be
    // silent here.
    world.StepSeconds(0.5f);
    EXPECT_EQ(popup->craftEffectTween->timesPlayed, 1);
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::heardClips().empty()) << "the item is not in hand before the end";
    // At 2.3 s in total the sequence has ended. It must have run once and left the equip sound as
    // the only clip heard.
    world.StepSeconds(1.2f);
    EXPECT_EQ(popup->craftSequencesPlayed, 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{GearEquipController::kEquipSound});
    Engine::Object::Destroy(copy);
}

TEST_F(GearEquipPopup, TheCraftBlockGrowsForMoreThanFourIngredients) {
    // Four ingredients still fit the single-row height of 145; the fifth adds 100, giving 245.
    const struct {
        int inputs;
        float height;
    } cases[] = {{4, 145.0f}, {5, 245.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs);
        std::string in;
        // Builds the input list by alternating two materials, for example Mat_Bolt:10, Mat_Ore:11,
        // Mat_Bolt:12 and so on. The names repeat, yet each input must get its own tile, so the
        // popup may not merge them. The Supply added afterwards is the price and is not counted.
        for (int i = 0; i < c.inputs; ++i) {
            in += (i ? "," : "") + std::string(i % 2 ? "Mat_Ore:" : "Mat_Bolt:") + std::to_string(10 + i);
        }
        in += ",SoftCurrency_Supply:50";
        TableRows::Reload(RecipeDataManager::Instance(),
                          R"([{"ID": "Rec_Gloves", "out": "Gear_Gloves_1:1", "in": ")" + in + R"("}])");
        // The same popup is opened twice. Without this the second Open would add a step to the
        // chain left by the first.
        popup->RecipeGears.clear();
        Open(1);
        EXPECT_EQ(popup->gearCraftTileList.size(), std::size_t(c.inputs));
        EXPECT_EQ(popup->craftBlockMinHeight, int(c.height));
        EXPECT_EQ(popup->craftBlock->GetComponent<Engine::LayoutElement>()->minHeight(), c.height);
    }
}

TEST_F(GearEquipPopup, AGrantedEquipClosesWithTheEquipSound) {
    // The helmet has to be held before Open, or the slot would open in craft mode.
    Hold("Gear_Helmet_1", 1);
    Open(0);
    popup->OnTapEquip();
    ASSERT_EQ(sent, (std::vector<std::string>{"equip R 0"}));
    // Counting starts after the tap, so the sound heard must come from the granted reply.
    OrvCore::OrvSoundPlayer::ResetCounts();
    Answer(true);
    EXPECT_EQ(popup->Mode, GearEquipController::PopupMode::MODE_EQUIPPED);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{GearEquipController::kEquipSound});
}

TEST_F(GearEquipPopup, ARefusedEquipShowsNothingAndLeavesThePopupAsItWas) {
    Hold("Gear_Helmet_1", 1);
    Open(0);
    popup->OnTapEquip();
    ASSERT_EQ(sent, (std::vector<std::string>{"equip R 0"}));
    Engine::LogCapture log;
    // As with a refused craft, the answer goes to the log only; the player gets neither a message
    // nor a journey popup.
    const std::vector<std::string> lines = JourneyOf([&] { Answer(false, kRefused); });
    EXPECT_TRUE(log.Contains("gear equip refused: " + OrvCore::KQMultiplayer::TranslateErrorCode(kRefused)));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("popup "); }), 0);
    EXPECT_EQ(popup->Mode, GearEquipController::PopupMode::MODE_EQUIP);
    // The flag must not stay set after a refusal, when nothing was equipped for the popup to close
    // on.
    EXPECT_FALSE(popup->closeOnEquipRefresh);
    EXPECT_EQ(TextOf(popup->errorLabel), "");
    // A second request going out proves that the refusal gave the button back.
    popup->OnTapEquip();
    EXPECT_EQ(sent.size(), 2u);
}

// Makes the tier level-up popup with only the labels and buttons that these cases read. SetUp
// stops short of Populate, because the result depends on the tier, holdings and tables that each
// case sets first.
class GearLevelUp : public GearFixture {
protected:
    void SetUp() override {
        GearFixture::SetUp();
        popup = Engine::GameObject::Create("LevelUp")->AddComponent<GearLevelUpController>();
        popup->errorLabel.Reset(
            ScreenLayout::Label(Engine::GameObject::Create("Error", popup->transform()), "", 20));
        popup->nextLevelLabel.Reset(
            ScreenLayout::Label(Engine::GameObject::Create("Next", popup->transform()), "", 20));
        popup->freeButton.Reset(Engine::GameObject::Create("Free", popup->transform()));
        popup->costButton.Reset(Engine::GameObject::Create("Cost", popup->transform()));
        popup->W = racer;
    }
    GearLevelUpController* popup = nullptr;
};

TEST_F(GearLevelUp, SendsOneRequestAndReArmsAfterARefusal) {
    Hold("SoftCurrency", 100);
    // The tier's four slots are all equipped; the last two flags belong to anchors that this row
    // leaves empty.
    racer->GearSlotState = {true, true, true, true, false, false};
    popup->Populate(racer);
    EXPECT_EQ(TextOf(popup->nextLevelLabel), "2");
    popup->OnTapUpgrade();
    // The second tap comes before any answer and must be swallowed, so only one upgrade is sent.
    popup->OnTapUpgrade();
    EXPECT_EQ(sent, (std::vector<std::string>{"upgrade R"}));

    Answer(false, kRefused);
    // The popup takes taps again once nonActive is cleared. Unlike the equip popups, this one does
    // show the refusal to the player, in its error label.
    EXPECT_FALSE(popup->nonActive);
    EXPECT_EQ(TextOf(popup->errorLabel), OrvCore::KQMultiplayer::TranslateErrorCode(kRefused));
    popup->OnTapUpgrade();
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(GearLevelUp, TheTopAndTheFreeTiers) {
    struct Case {
        int tier;
        bool priced, freeShown;
    };
    // A cost that is present but free and a cost that is absent are different things: tier 2 has a
    // cost and shows the free button, while tier 3 has no next tier and so has neither.
    for (const Case c : {Case{2, true, true}, Case{3, false, false}}) {
        racer->GearLevel = c.tier;
        // Hidden before each Populate, so a button that is found active was switched on by this
        // fill and not left over from the previous tier.
        popup->freeButton->SetActive(false);
        popup->Populate(racer);
        EXPECT_EQ(popup->UpgradeCost.has_value(), c.priced) << c.tier;
        EXPECT_EQ(popup->freeButton->activeSelf(), c.freeShown) << c.tier;
    }
    // Tier 2's next row is the top row: the tier can still be raised, for nothing.
    EXPECT_TRUE(sent.empty());
}

TEST_F(GearLevelUp, FillsThePriceRowTheSlotItemsAndABonusLineFromEachBoostsBuff) {
    // Unloads both tables on the way out, even after a failed assertion, so the made-up boosts do
    // not reach other cases.
    struct Restore {
        ~Restore() {
            TrainerBuffDescDataManager::Instance().Unload();
            BoostDataManager::Instance().Unload();
        }
    } restore;
    // The <val1> mark is replaced by the boost's BoostResultValue1, so a value of 3 gives "+3
    // power". DescAI has different wording, which would show up if the wrong text were used.
    TableRows::Reload(TrainerBuffDescDataManager::Instance(),
                      R"([{"ID": "Power_Abs", "Desc": "+<val1> power", "DescAI": "Foe +<val1> power"}])");
    // The first boost's own key is not what the bonus reads: both lines come from the buff.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "B_One", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "3",
         "Description": "!!GEAR_BONUS_ONE"},
        {"ID": "B_Two", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "4"}])");
    // The tier lists three boosts, but B_Gone has no row, so the label gets two lines and no gap
    // between them. In the same way the fourth slot's item is unknown, so only three entries are
    // made.
    TableRows::Reload(CharacterGearDataManager::Instance(), R"([
        {"id": "G_1", "gid": "G", "t": 1, "c": "SoftCurrency:100", "pl": 10, "ps": 5, "b": ["B_One", "B_Gone", "B_Two"],
         "s": [{"c": "Gear_Helmet_1:1"}, {"c": "Gear_Gloves_1:1"}, {"c": "Gear_Boots_2:1"}, {"c": "Gear_Nowhere:1"}]},
        {"id": "G_2", "gid": "G", "t": 2}])");
    auto* holder = popup->gameObject();
    popup->bonusLabel.Reset(
        ScreenLayout::Label(Engine::GameObject::Create("Bonus", holder->transform()), "", 20));
    popup->costIcon.Reset(
        Engine::GameObject::Create("CostIcon", holder->transform())->AddComponent<Engine::Image>());
    auto* art = Engine::GameObject::Create("Upgrade", holder->transform())->AddComponent<UIButtonArt>();
    art->val_PurchaseCost.Reset(
        ScreenLayout::KeyLabel(Engine::GameObject::Create("Price", art->transform()), "", 20));
    popup->upgradeArt.Reset(art);
    for (int i = 0; i < 4; ++i) {
        popup->slotImages.emplace_back(
            Engine::GameObject::Create("Item", holder->transform())->AddComponent<Engine::Image>());
        Engine::TextLabel* numeral =
            ScreenLayout::Label(Engine::GameObject::Create("Numeral", holder->transform()), "", 20);
        // The numerals start hidden, so a visible one must have been switched on by Populate.
        numeral->gameObject()->SetActive(false);
        popup->numeralLabels.emplace_back(numeral);
    }
    popup->levelUpSound = Engine::AudioClip::Named("SFX_Gear_LevelUp");
    Hold("SoftCurrency", 100);
    popup->Populate(racer);

    EXPECT_EQ(TextOf(popup->bonusLabel),
              "<color=white><b>+ </b></color> +3 power\n<color=white><b>+ </b></color> +4 power");
    EXPECT_EQ(art->currentPriceIconCurrencyData,
              CurrencyDataManager::Instance().GetData("SoftCurrency", true));
    // Looks for the amount within the text, so the label is free to put formatting around it.
    EXPECT_NE(TextOf(art->val_PurchaseCost).find("100"), std::string::npos) << TextOf(art->val_PurchaseCost);
    ASSERT_TRUE(popup->costEntry);
    EXPECT_EQ(popup->costEntry->GetItemID(), "SoftCurrency");
    // Items with a row get their icon and numeral; the unknown fourth item gets neither.
    ASSERT_EQ(popup->slotEntries.size(), 3u);
    EXPECT_EQ(popup->slotEntries[2]->GetItemID(), "Gear_Boots_2");
    // The numerals come from the digits at the end of the item ids: Gear_Boots_2 gives II, and the
    // two items ending in 1 give I.
    const std::vector<std::pair<bool, std::string>> numerals = {
        {true, "I"}, {true, "I"}, {true, "II"}, {false, ""}};
    for (std::size_t i = 0; i < numerals.size(); ++i) {
        EXPECT_EQ(popup->numeralLabels[i]->gameObject()->activeSelf(), numerals[i].first) << i;
        EXPECT_EQ(TextOf(popup->numeralLabels[i]), numerals[i].second) << i;
    }

    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The analytics component needs some steps before it is ready, so the case waits for that,
    // within a limit, before using it.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // Set to -1 beforehand so that the 100 read below can only have been written by the tap.
    analytics->SetCharacterUpgradeCost(-1);
    OrvCore::OrvSoundPlayer::ResetCounts();
    popup->OnTapUpgrade();
    EXPECT_EQ(analytics->mCharacterUpgradeCost, 100) << "the upgrade report carries the tier's price";
    EXPECT_EQ(sent, (std::vector<std::string>{"upgrade R"}));
    // No answer has been given yet, so the sound belongs to the tap and not to the granted
    // upgrade.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{"SFX_Gear_LevelUp"});
}

TEST_F(GearScreens, ARisenTierPlaysTheSequenceOnceOnFocus) {
    ShowPanel();
    // The first fill records the tier without playing anything. Later focuses are compared with
    // this value, so a rise is noticed only after the panel has been shown once.
    EXPECT_EQ(panel->gearLevelOnLastFocus, 1);
    ASSERT_TRUE(panel->introTween && panel->outroTween);
    racer->GearLevel = 2;
    panel->OnFocus();
    EXPECT_TRUE(panel->upgardeSequenceInProgress);
    // The stored tier is updated by the same focus that starts the sequence; otherwise the next
    // focus would see the rise again and replay the intro.
    EXPECT_EQ(panel->gearLevelOnLastFocus, 2);
    EXPECT_EQ(panel->introTween->timesPlayed, 1);
    EXPECT_EQ(panel->outroTween->timesPlayed, 0);
    panel->OnFocus();
    EXPECT_FALSE(panel->upgardeSequenceInProgress) << "the next focus ends it";
    EXPECT_EQ(panel->introTween->timesPlayed, 1) << "the tier did not rise again";
    EXPECT_EQ(panel->outroTween->timesPlayed, 1);
    panel->OnFocus();
    EXPECT_EQ(panel->outroTween->timesPlayed, 1) << "nothing to end";
}

// A panel filled again while equip-all's request is out pops each slot being sent, once; the
// reply clears the list, so later fills pop none.
TEST_F(GearScreens, ARefillDuringEquipAllPopsTheSlotsBeingSent) {
    Hold("Gear_Helmet_1", 1);
    Hold("Gear_Gloves_1", 1);
    ShowPanel();
    panel->OnTapUpgradeAll();
    ASSERT_EQ(sent, (std::vector<std::string>{"multi R 0 1"}));
    // Filled again before the answer, while slotIndicesToEquip still holds 0 and 1.
    ShowPanel();
    // One entry per slot: 0 and 1 are being sent and pop, 2 and 3 do not. A count of exactly 1
    // also shows that the first fill, made before the tap, popped nothing.
    const std::vector<int> popsAfterRefill = {1, 1, 0, 0};
    for (std::size_t i = 0; i < popsAfterRefill.size(); ++i) {
        ASSERT_TRUE(panel->SlotController[i] && panel->SlotController[i]->equipTween) << i;
        EXPECT_EQ(panel->SlotController[i]->equipTween->timesPlayed, popsAfterRefill[i]) << i;
        EXPECT_EQ(panel->SlotController[i]->equipEffectsPlayed, 0) << "the pop is not the equip flash";
    }
    Answer(true);
    // The counts stay at 1 after this fill, because the reply has emptied the list that the pops
    // follow.
    ShowPanel();
    EXPECT_EQ(panel->SlotController[0]->equipTween->timesPlayed, 1);
    EXPECT_EQ(panel->SlotController[1]->equipTween->timesPlayed, 1);
}

// A locked gear menu shows everything but lets nothing be pressed: every slot (the unread one
// too) is off with its press effect, and the tier label reads the racer's tier.
TEST_F(GearScreens, ALockedGearMenuShowsTheTierAndLetsNothingBePressed) {
    SessionHooks::EnsureInstalled(); // the game's own unlock hook goes in first, not over ours
    struct Restore {
        // The current hook is saved when restore is constructed, so restore has to be declared
        // before the hook is replaced below; afterwards it would save the replacement.
        FeatureUnlockHook::Check saved = FeatureUnlockHook::buildingRequirement;
        ~Restore() { FeatureUnlockHook::buildingRequirement = saved; }
    } restore;
    // The hook reads this variable by reference, so changing it later unlocks the menu without
    // installing another hook.
    bool locked = true;
    FeatureUnlockHook::buildingRequirement =
        [&locked](MenuType menu) -> std::optional<FeatureUnlockHook::Verdict> {
        // Only the gear menu gets a verdict; the other menus are passed over with no answer.
        if (menu != MenuType::Gear) {
            return std::nullopt;
        }
        return FeatureUnlockHook::Verdict{!locked, locked ? "Build the garage first" : ""};
    };
    // Slot 0 holds a known item and slot 1 an unknown one, so the lock is checked on a readable
    // and on an unread slot.
    TableRows::Reload(CharacterGearDataManager::Instance(), R"([
        {"id": "G_3", "gid": "G", "t": 3},
        {"id": "G_2", "gid": "G", "t": 2, "c": "SoftCurrency:0", "pl": 20, "ps": 5,
         "s": [{"c": "Gear_Helmet_1:1"}, {"c": "Gear_Nowhere:1"}]}])");
    // The level mark is stored in escaped form and still has to be replaced, so "Gear tier
    // &lt;level&gt;" reads "Gear tier 2" for this racer.
    UiParts::Languages languages(
        {{"!!BTN_GEAR_LEVEL_UP", "Gear tier &lt;level&gt;"}, {"!!LOCKED", "Locked"}});
    racer->GearLevel = 2;
    Hold("Gear_Helmet_1", 1);
    ShowPanel();
    const std::string tierTwo = "Gear tier 2";
    EXPECT_EQ(TextOf(panel->tierLabel), tierTwo);
    EXPECT_EQ(TextOf(panel->val_Locked), "Build the garage first");
    // Makes sure that slot 1 really is the unread one; without that the loop below would not cover
    // the case it is meant for.
    ASSERT_EQ(States()[1], kInit);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        RosterSuperstarGearSlotController* view = panel->SlotController[std::size_t(i)].Get();
        ASSERT_TRUE(view && view->button && view->buttonScale);
        EXPECT_FALSE(view->button->IsInteractable());
        EXPECT_FALSE(view->buttonScale->enabled());
        EXPECT_EQ(TextOf(view->lockLevelLabel), "Locked");
    }

    // Unlocked, the slots can be pressed again and the press effect comes back.
    locked = false;
    // The unlocking shows only after the panel is filled again, since the fill is what asks the
    // hook.
    ShowPanel();
    EXPECT_EQ(TextOf(panel->tierLabel), tierTwo);
    EXPECT_EQ(TextOf(panel->val_Locked), "");
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        RosterSuperstarGearSlotController* view = panel->SlotController[std::size_t(i)].Get();
        EXPECT_TRUE(view->button->IsInteractable());
        EXPECT_TRUE(view->buttonScale->enabled());
    }
}

} // namespace
} // namespace RosterTest
