// The slots loot/, campaign/, store/, social/ and city/ declare for the features after them: the
// composition root fills every one on first use. A slot left empty silently drops what the
// feature did there (a tile, a popup, a count), so each is named here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignFeatureHooks.h"
#include "city/CityFeatureHooks.h"
#include "loot/LootFeatureHooks.h"
#include "social/SocialFeatureHooks.h"
#include "store/StoreFeatureHooks.h"

namespace {

using Filled = std::vector<std::pair<const char*, bool>>;

// Takes pairs of a slot's name and whether it was filled when the list was built. The checks are
// EXPECTs, so one run reports every empty slot instead of stopping at the first. The name has to
// be in the message, because all failures come from the same line of this loop.
void ExpectAllFilled(const Filled& slots) {
    for (const auto& [name, filled] : slots) {
        EXPECT_TRUE(filled) << name << " is left empty";
    }
}

// The list is kept by hand. A slot added to LootFeatureHooks goes unchecked until it is named here
// too, and one that is removed or renamed there stops this test from compiling.
TEST(FeatureHooks, LootsSlotsAreAllFilled) {
    using H = LootFeatureHooks;
    // Has to come before the list, since the slots are read while the list is being built. Each
    // test installs for itself, so it also passes when run alone or in another order.
    H::EnsureInstalled();
    // bool(...) asks whether a slot is set without calling it, so the test shows that something is
    // installed, not that it does the right thing. The text and the slot beside it are written
    // separately and have to match, or a failure would name the wrong one. Both halves of a pair
    // such as subscribeAdvertRewards and unsubscribeAdvertRewards are listed.
    ExpectAllFilled({
        {"refreshRosterInventory", bool(H::refreshRosterInventory)},
        {"pushPosterScreen", bool(H::pushPosterScreen)},
        {"showPosterDetails", bool(H::showPosterDetails)},
        {"showActivatePromote", bool(H::showActivatePromote)},
        {"populatePosterPanel", bool(H::populatePosterPanel)},
        {"playTileEffect", bool(H::playTileEffect)},
        {"setPosterTileClick", bool(H::setPosterTileClick)},
        {"posterOfTile", bool(H::posterOfTile)},
        {"updateStoreBadgeCount", bool(H::updateStoreBadgeCount)},
        {"showCashPackOffer", bool(H::showCashPackOffer)},
        {"upsellAndFind", bool(H::upsellAndFind)},
        {"refreshStoreGrabBagTiles", bool(H::refreshStoreGrabBagTiles)},
        {"advertRewardWait", bool(H::advertRewardWait)},
        {"showRewardedVideo", bool(H::showRewardedVideo)},
        {"subscribeAdvertRewards", bool(H::subscribeAdvertRewards)},
        {"unsubscribeAdvertRewards", bool(H::unsubscribeAdvertRewards)},
        {"runningContractDrops", bool(H::runningContractDrops)},
        {"claimContractDrop", bool(H::claimContractDrop)},
        {"showActiveContract", bool(H::showActiveContract)},
        {"contractTestReveal", bool(H::contractTestReveal)},
    });
}

// Some names, such as showPosterDetails, appear among loot's slots as well. They are checked here
// as the store's own, so a filled slot there does not stand in for this one.
TEST(FeatureHooks, StoresSlotsAreAllFilled) {
    using H = StoreFeatureHooks;
    H::EnsureInstalled();
    // rosterHubScreen holds a value with an empty() test rather than something to call, so filled
    // means not empty for it.
    ExpectAllFilled({
        {"attemptCityPurchase", bool(H::attemptCityPurchase)},
        {"showReward", bool(H::showReward)},
        {"showLoot", bool(H::showLoot)},
        {"populateItemPanel", bool(H::populateItemPanel)},
        {"showPosterDetails", bool(H::showPosterDetails)},
        {"openWeaponCache", bool(H::openWeaponCache)},
        {"rosterHubScreen", !H::rosterHubScreen.empty()},
    });
}

// Covers lookups such as roleName and cachedMember as well as actions such as openMemberProfile.
// What a lookup returns is not tested, so a filled slot may still find nothing when it is used.
TEST(FeatureHooks, SocialsSlotsAreAllFilled) {
    using H = SocialFeatureHooks;
    H::EnsureInstalled();
    ExpectAllFilled({
        {"playerFactionId", bool(H::playerFactionId)},
        {"localMemberMayAccept", bool(H::localMemberMayAccept)},
        {"roleName", bool(H::roleName)},
        {"refreshFaction", bool(H::refreshFaction)},
        {"factionHomeOnTop", bool(H::factionHomeOnTop)},
        {"previousFeudTeam", bool(H::previousFeudTeam)},
        {"cachedMember", bool(H::cachedMember)},
        {"cachedFaction", bool(H::cachedFaction)},
        {"memberId", bool(H::memberId)},
        {"memberFactionId", bool(H::memberFactionId)},
        {"factionId", bool(H::factionId)},
        {"openMemberProfile", bool(H::openMemberProfile)},
        {"newDayAchievements", bool(H::newDayAchievements)},
        {"tournament", bool(H::tournament)},
        {"updateTournamentBubble", bool(H::updateTournamentBubble)},
        {"pvpLeagueName", bool(H::pvpLeagueName)},
        {"eventBookName", bool(H::eventBookName)},
        {"inboxEvents", bool(H::inboxEvents)},
        {"eventText", bool(H::eventText)},
        {"eventPicture", bool(H::eventPicture)},
        {"eventCountdown", bool(H::eventCountdown)},
        {"jumpToEvent", bool(H::jumpToEvent)},
    });
}

// The longest of the lists, so the name in the failure message matters most here. It reads slots
// and calls none, which is why no card, feud or race has to be set up first.
TEST(FeatureHooks, CampaignsSlotsAreAllFilled) {
    using H = CampaignFeatureHooks;
    H::EnsureInstalled();
    // upsellAndFind is also one of loot's slots and is checked here under campaign's struct. A new
    // slot needs one more row, with its name as text and its bool(...) test.
    ExpectAllFilled({
        {"fightCardOfLeague", bool(H::fightCardOfLeague)},
        {"fightCardLeaguesChanged", bool(H::fightCardLeaguesChanged)},
        {"fightCardArt", bool(H::fightCardArt)},
        {"feudArt", bool(H::feudArt)},
        {"listFightCards", bool(H::listFightCards)},
        {"listFeudTile", bool(H::listFeudTile)},
        {"dropFeudListener", bool(H::dropFeudListener)},
        {"focusCardOrFeudTile", bool(H::focusCardOrFeudTile)},
        {"focusedCardOrFeudTile", bool(H::focusedCardOrFeudTile)},
        {"enterFightCard", bool(H::enterFightCard)},
        {"isFeudTile", bool(H::isFeudTile)},
        {"fightCardLeagueId", bool(H::fightCardLeagueId)},
        {"feudId", bool(H::feudId)},
        {"leagueProgressAchievements", bool(H::leagueProgressAchievements)},
        {"clearHubDifficultyUnlock", bool(H::clearHubDifficultyUnlock)},
        {"defaultRaceTile", bool(H::defaultRaceTile)},
        {"openPreRace", bool(H::openPreRace)},
        {"raceRecord", bool(H::raceRecord)},
        {"fightClubLineupShown", bool(H::fightClubLineupShown)},
        {"showPartPreview", bool(H::showPartPreview)},
        {"weakWarningTemplate", bool(H::weakWarningTemplate)},
        {"healthPacksForFullHP", bool(H::healthPacksForFullHP)},
        {"healWithHealthPacks", bool(H::healWithHealthPacks)},
        {"upsellAndFind", bool(H::upsellAndFind)},
        {"cardLeague", bool(H::cardLeague)},
        {"cardId", bool(H::cardId)},
        {"cardTicket", bool(H::cardTicket)},
        {"cardFreePlaysLeft", bool(H::cardFreePlaysLeft)},
        {"cardCharacters", bool(H::cardCharacters)},
        {"cardOneTimeRewards", bool(H::cardOneTimeRewards)},
        {"opponentTalent", bool(H::opponentTalent)},
        {"fightCardsRun", bool(H::fightCardsRun)},
        {"fightCardsManaged", bool(H::fightCardsManaged)},
        {"cardOfLeague", bool(H::cardOfLeague)},
        {"cardLootRewards", bool(H::cardLootRewards)},
        {"maxEventRuns", bool(H::maxEventRuns)},
        {"simServerUp", bool(H::simServerUp)},
        {"setSimRewardsListener", bool(H::setSimRewardsListener)},
        {"simulateEvent", bool(H::simulateEvent)},
        {"simErrorCode", bool(H::simErrorCode)},
        {"fightClubLineup", bool(H::fightClubLineup)},
    });
}

// With a single slot the helper is not needed: a failed EXPECT_TRUE prints its expression, which
// already names preMatchShown. A second slot would fit better in a list like the ones above.
TEST(FeatureHooks, CitysSlotsAreAllFilled) {
    CityFeatureHooks::EnsureInstalled();
    EXPECT_TRUE(bool(CityFeatureHooks::preMatchShown));
}

} // namespace
