// The pre-match screen's frame: backgrounds, the layout blocks and their animation, the buttons
// that follow the mode every frame, the opponent and feud team pages, and the PVP road to a match
// (tournament check, cooldown, entry cost, defence and match start).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crew/hud/BattleHudCharacterInfoController.h"
#include "battle/model/BattleBackgroundDataManager.h"
#include "battle/model/GameStateData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/CountdownText.h"
#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPScheduleDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "fightcard/FightCard.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "characters/model/QFOpponentData.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "store/FindItemController.h"
#include "teams/TeamsFeatureHooks.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/healing/HealthInfoGroup.h"
#include "teams/prematch/PreMatchCharacterInfoBar.h"
#include "store/StorePackOfferPopup.h"
#include "fightcard/formations/FormationDataManager.h"
#include "teams/PreMatchUtils.h"
#include "campaign/tables/XvYMatchType.h"
#include "teams/prematch/ConsumableSelectionManager.h"
#include "teams/prematch/PreMatchController.h"
#include "teams/prematch/PreMatchWeaponTileScript.h"
#include "engine/objects/Resources.h"
#include "teams/prematch/PreMatchCharacterTileScript.h"
#include "battle/abilities/AbilityItem.h"
#include "ui/popups/UIToolTipController.h"
#include "roster/details/RosterSuperstarDetailsMovesTooltip.h"
#include "teams/prematch/PreMatchOpponentTileScript.h"
#include "teams/prematch/PreMatchShared.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "characters/visuals/RosterWorldController.h"
#include "core/SceneFlowManager.h"
#include "navigation/DeepLinkHooks.h"

namespace {

using CharacterPtr = PreMatchController::CharacterPtr;
using OpponentPtr = PreMatchController::OpponentPtr;
using Block = PreMatchController::Block;
using Layout = PreMatchController::Layout;

using PreMatchShared::HealthOn;
using PreMatchShared::Holder;
using PreMatchShared::Loc;
using PreMatchShared::OpponentRacer;
using PreMatchShared::ShowMessage;

// Lends a raw pointer that the session manager still owns. It is null when there is no manager or
// no session yet, and callers test it before they build a server request.
Session* LiveSession() {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return sessions && sessions->session ? sessions->session.get() : nullptr;
}

// A profile that is not loaded counts as locked. SetLayout uses this for the consumables grid and
// UpdateButtonBar for the consumables button, so both follow the same rule.
bool ConsumablesUnlocked() {
    PlayerInfoScript* holder = Holder();
    return holder && holder->SaveData.PlayerData && holder->SaveData.PlayerData->IsFeatureUnlocked(MenuType::Consumables);
}

// The entry's currency cost, when it has one.
const ItemDataStrings* EntryCost(const PVPTournamentEntry* entry) {
    // The result points at data the entry holds, so a caller keeps its entry in a local while it
    // reads the cost. A null entry, an absent cost and an invalid cost all come back as null,
    // which callers treat as "no price".
    return entry && entry->EntryCurrencyCost && entry->EntryCurrencyCost->IsValid() ? &*entry->EntryCurrencyCost
                                                                                    : nullptr;
}

// Without a player holder the amount is 0, so any positive price then reads as not affordable.
int Owned(const std::string& currencyId) {
    PlayerInfoScript* holder = Holder();
    return holder ? holder->SaveData.ResourceData.GetCurrencyAmount(currencyId) : 0;
}


// A PVP opponent races under our own team: the first team category whose id holds this word.
constexpr std::string_view kOpponentTeamWord = "quill";

// Returns the first matching row in database order, or null when the table is absent or no team
// matches. PVPPrep and LoadBattleSceneFF store the result in the race context as it is, null
// included.
CharacterCategoryData* OpponentTeamCategory() {
    if (!CharacterCategoryDataManager::HasInstance()) {
        return nullptr;
    }
    for (CharacterCategoryData* row : CharacterCategoryDataManager::Instance().GetDatabase()) {
        if (!row || row->Category() != Link_Category::Team) {
            continue;
        }
        std::string id = row->ID();
        // Only the id is lowered, so the search word itself must stay in lower case to match. The
        // unsigned char parameter matters because std::tolower is undefined for negative char
        // values.
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (id.find(kOpponentTeamWord) != std::string::npos) {
            return row;
        }
    }
    return nullptr;
}

// The opponent lines up in the first normal formation every player owns from the start.
FormationData* OpponentStartingFormation() {
    if (!FormationDataManager::HasInstance()) {
        return nullptr;
    }
    for (FormationData* row : FormationDataManager::Instance().GetDatabase()) {
        if (row && row->GetFormationType() == FormationType::Normal && row->InitiallyOwned) {
            return row;
        }
    }
    return nullptr;
}

} // namespace

// ---- background and blocks ------------------------------------------------------------------------

std::string PreMatchController::BackgroundFor(MatchMode mode, PVPSubMode sub, const QuestData* quest) {
    // The mode decides first, so a quest passed in for a feud or PVP is ignored. Otherwise the
    // quest's own picture is used: an img of "BG_Dock" gives "UI/Backgrounds/BG_Dock". No quest,
    // no background row and an empty img all fall back to BG_GenericVS.
    if (mode == MatchMode::FF) {
        return "UI/Backgrounds/BG_FeudMap";
    }
    if (mode == MatchMode::PVP) {
        return sub == PVPSubMode::Defense ? "UI/Backgrounds/BG_Battle_PVP" : "UI/Backgrounds/BG_GenericVS";
    }
    const BattleBackgroundData* background = quest ? quest->BattleBG() : nullptr;
    return "UI/Backgrounds/" + (background && !background->img.empty() ? background->img : std::string("BG_GenericVS"));
}

// A feud is tested before the stored path, so a path left from another mode cannot show behind it.
// An empty path gets the generic picture.
void PreMatchController::ApplyBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground(
            currentMode == MatchMode::FF ? "UI/Backgrounds/BG_FeudMap"
            : backgroundPath.empty()     ? "UI/Backgrounds/BG_GenericVS"
                                         : backgroundPath);
    }
}

// Reads the block's own active flag, not whether its parents are active. AnimateBlock keeps a
// block active until its hide has finished, so a block on its way out still counts as shown here.
bool PreMatchController::IsBlockShown(Block block) const {
    const auto& root = blocks[std::size_t(block)];
    return root && root->activeSelf();
}

// The table of which blocks each layout shows; a block that is not listed is hidden. It depends on
// its arguments alone. The consumables grid needs the unlock in PVE_MAIN, while the CONSUMABLES
// layout lists it outright.
bool PreMatchController::BlockInLayout(Block block, Layout layout, bool consumablesUnlocked) {
    using B = Block;
    const auto in = [block](std::initializer_list<B> shown) {
        return std::find(shown.begin(), shown.end(), block) != shown.end();
    };
    switch (layout) {
    case Layout::PVE_MAIN:
        return in({B::PveOpponents, B::TeamBar, B::PlayerGrid, B::WeaponGrid, B::Spacer, B::ButtonBar}) ||
               (block == B::ConsumableGrid && consumablesUnlocked);
    case Layout::PVP_MAIN:
        return in({B::PvpOpponents, B::TeamBar, B::PlayerGrid, B::WeaponGrid, B::Spacer, B::ButtonBar});
    case Layout::ROSTER:
        return in({B::TeamBar, B::PlayerGrid, B::InfoBar, B::RosterFlyout, B::ButtonBar});
    case Layout::WEAPONS:
        return in({B::TeamBar, B::WeaponGrid, B::WeaponInfoBar, B::WeaponFlyout, B::ButtonBar});
    case Layout::WEAPONS_COMPARE:
        return in({B::TeamBar, B::WeaponCompare, B::WeaponFlyout, B::ButtonBar});
    case Layout::CONSUMABLES:
        return in({B::TeamBar, B::ConsumableGrid, B::ConsumableFlyout, B::ButtonBar});
    case Layout::PVP_SET_DEFENSE:
        return in({B::SetDefense, B::TeamBar, B::PlayerGrid, B::WeaponGrid, B::Spacer, B::ButtonBar});
    // NONE and DEFAULT name no blocks, so they would hide everything. SetLayout replaces DEFAULT
    // with a real layout before it asks.
    case Layout::NONE:
    case Layout::DEFAULT:
        break;
    }
    return false;
}

// Every mode but PVP shares PVE_MAIN, the feud included. That is why PlaceOpponentSide has to move
// the opponent side into the PVE block for a feud.
PreMatchController::Layout PreMatchController::DefaultLayout() const {
    if (currentMode == MatchMode::PVP) {
        return pvpSubMode == PVPSubMode::Defense ? Layout::PVP_SET_DEFENSE : Layout::PVP_MAIN;
    }
    return Layout::PVE_MAIN;
}

// One opponent side serves two blocks. A feud uses the PVE layout but faces a player's team, so
// the side is moved under PveOpponents for it and back under PvpOpponents for the other modes. It
// must run whenever the mode may have changed, before the blocks are shown.
void PreMatchController::PlaceOpponentSide() {
    const auto& block =
        blocks[std::size_t(currentMode == MatchMode::FF ? Block::PveOpponents : Block::PvpOpponents)];
    // The parent is compared first so that a side already in place is not moved again. Passing
    // false keeps its local placement, so it takes its position from the new block.
    if (pvpOpponentSide && block && pvpOpponentSide->transform()->parent() != block->transform()) {
        pvpOpponentSide->transform()->SetParent(block->transform(), false);
    }
    if (currentMode != MatchMode::FF) {
        return;
    }
    // A feud has no quest: its enemy summary stays empty beside the feud opponent.
    for (const auto& tile : opponentTiles) {
        UIUtils::SetShown(tile ? tile->gameObject() : nullptr, false);
    }
    UIUtils::SetText(opponentsText, "");
}

void PreMatchController::SyncPartGrid() {
    // While the racers show, a part tile sits in its racer's slot (one control inside the other);
    // without them it stands at its place in the part grid.
    const bool racers = IsBlockShown(Block::PlayerGrid);
    // Both flags are read once, before any tile moves, so all slots in this pass follow the same
    // state. With racers shown and parts hidden, as in the ROSTER layout, the tiles move into the
    // racer slots but stay hidden.
    const bool parts = IsBlockShown(Block::WeaponGrid);
    for (std::size_t i = 0; i < partAnchors.size(); ++i) {
        const auto& part = slotWeaponTiles[i];
        // The racer slot is the authority on which places are in use: an anchor and its part tile
        // follow it, so a team of three leaves the other part places hidden too.
        const bool slotShown = slotRoots[i] && slotRoots[i]->activeSelf();
        UIUtils::SetShown(partAnchors[i], slotShown);
        if (!part || !partAnchors[i] || !slotRoots[i]) {
            continue;
        }
        Engine::Transform* home = racers ? slotRoots[i]->transform() : partAnchors[i]->transform();
        // This runs every frame, so the tile is moved only when its home has changed.
        if (part->transform()->parent() != home) {
            part->transform()->SetParent(home, false);
        }
        UIUtils::SetShown(part->gameObject(), parts && slotShown);
    }
}

// Switches the screen to another set of blocks. DEFAULT is resolved before the comparison, so
// asking for the default while it is already up does nothing, and the stored layout is always a
// concrete one after this call. Repeating the current layout starts no animation.
void PreMatchController::SetLayout(Layout next) {
    if (next == Layout::DEFAULT) {
        next = DefaultLayout();
    }
    if (next == layout) {
        return;
    }
    // The new layout is stored before anything else runs because the button updates read it. The
    // blocks follow, then the part grid, which looks at which blocks are active, and the buttons
    // come last.
    layout = next;
    PlaceOpponentSide();
    const bool unlocked = ConsumablesUnlocked();
    for (int i = 0; i < kBlockCount; ++i) {
        ShowBlock(Block(i), BlockInLayout(Block(i), next, unlocked));
    }
    SyncPartGrid();
    RefreshButtons();
}

// Sets one block's visibility. Until the intro is complete the block is switched at once;
// afterwards the change is animated, unless the block's active flag already has the wanted value.
void PreMatchController::ShowBlock(Block block, bool shown) {
    Engine::GameObject* root = blocks[std::size_t(block)].Get();
    if (!root) {
        return;
    }
    if (!introComplete) {
        root->SetActive(shown);
        return;
    }
    if (root->activeSelf() == shown) {
        return;
    }
    // The lock scope is made here and handed to the routine, so it is held from this call until
    // AnimateBlock releases it or ends. Several blocks changing together each hold their own.
    StartRoutine(AnimateBlock(block, shown, InputLock::Scope()));
}

// Opens or closes a block by driving its vertical scale, its alpha and its layout height from one
// eased value that runs from 0 to 1. The block is made active first, in both directions, because a
// hidden one has to be seen growing and a closing one has to stay until the end.
Engine::Routine PreMatchController::AnimateBlock(Block block, bool shown, InputLock::Scope lock) {
    Engine::Ref<Engine::GameObject> root = blocks[std::size_t(block)];
    if (!root) {
        co_return;
    }
    root->SetActive(true);
    // The fade needs a canvas group. One is added on the first animation and found again on later
    // ones.
    auto* group = root->GetComponent<Engine::CanvasGroup>();
    if (!group) {
        group = root->AddComponent<Engine::CanvasGroup>();
    }
    auto* element = root->GetComponent<Engine::LayoutElement>();
    // The height starts from what the element has now, which is 0 after an earlier hide, and ends
    // at the height recorded for the block. Without a layout element only scale and alpha move.
    const float startHeight = element ? element->preferredHeight() : 0.0f;
    const float target = shown ? blockHeights[std::size_t(block)] : 0.0f;
    const auto apply = [&](float e) {
        // For a hide the value is turned round. At e = 0.25 a closing block is 0.75 visible, and
        // one that began 200 high is 200 + (0 - 200) * 0.25 = 150 high.
        const float visible = shown ? e : 1.0f - e;
        Engine::Vector3 scale = root->transform()->localScale();
        scale.y = visible;
        root->transform()->SetLocalScale(scale);
        group->SetAlpha(visible);
        if (element) {
            const float height = startHeight + (target - startHeight) * e;
            element->SetMinHeight(height);
            element->SetPreferredHeight(height);
        }
    };
    float elapsed = 0.0f;
    // The first state is applied before the first wait. A block that has just been made active
    // would otherwise show at full size for one frame.
    apply(0.0f);
    // The animation ends at its duration whatever the frames were, so the lock is always freed.
    while (elapsed < kBlockAnimationSeconds) {
        co_await Engine::NextFrame{};
        // The block may have been destroyed while the routine waited, so the reference is tested
        // after each wait before group and element, which belong to it, are touched.
        if (!root) {
            co_return;
        }
        // Unscaled time keeps the animation running when game time is slowed or stopped. The
        // progress is capped at 1, so a long frame lands on the end instead of going past it.
        elapsed += Engine::Time::unscaledDeltaTime();
        apply(Engine::Easing::Evaluate(Engine::EaseType::easeInOutQuad, std::min(elapsed / kBlockAnimationSeconds, 1.0f)));
    }
    apply(1.0f);
    // A hidden block is put back whole once it is inactive, so whatever switches it on next
    // finds it as the template made it rather than flat and transparent.
    Engine::Vector3 scale = root->transform()->localScale();
    scale.y = 1.0f;
    root->transform()->SetLocalScale(scale);
    group->SetAlpha(1.0f);
    root->SetActive(shown);
    lock.Release();
}

// ---- every frame ------------------------------------------------------------------------------------

bool PreMatchController::CooldownRemaining(int& seconds) const {
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    if (!record) {
        return false;
    }
    const long long now = OrvCore::RJClockUtils::EpochTime();
    seconds = int(std::max(0LL, record->pvpCooldownTime - now));
    return seconds >= 1;
}

// Tells whether the quest at the current difficulty asks for items to start. The two lists are
// read in pairs: amounts[i] belongs to currencies[i].
bool PreMatchController::NeedsSpend(std::vector<std::string>& currencies, std::vector<int>& amounts) const {
    return QuestDataManagerShared::GetRequiredItems(currentQuest, currentDifficulty, currencies, amounts);
}

// Sets the fill, paging, heal and drop controls for every mode. It then picks between battle,
// spend and cooldown for campaign and PVP only; a defence and the remaining modes keep what
// UpdateButtonBar chose for those three.
void PreMatchController::UpdateUpperButtons() {
    const bool defense = currentMode == MatchMode::PVP && pvpSubMode == PVPSubMode::Defense;
    UIUtils::SetShown(autoFillRoot, currentMode != MatchMode::FF);
    // Paging needs at least two teams. InitPlayerTeams leaves out teams with nobody standing, so a
    // player with several teams may still have a single page.
    UIUtils::SetShown(teamPagingRoot, currentMode == MatchMode::FF && ffPlayerTeamsList.size() > 1);
    // The same count decides whether the button shows and what its label says, so a visible button
    // never reads x0.
    const int packs = GetHealthPackCountToFull();
    UIUtils::SetShown(healAllRoot, !defense && HealthOn() && packs > 0);
    UIUtils::SetText(healAllLabel, Loc("!!PREMATCH_HEAL_ALL", "Repair all"));
    UIUtils::SetText(healAllPacksText, "x" + std::to_string(packs));
    // Dropping needs the roster open and a selected slot. A feud's team comes from its page and is
    // not edited here, so the control stays hidden there.
    UIUtils::SetShown(dropRoot,
                      layout == Layout::ROSTER && currentSlotIndex() >= 0 && currentMode != MatchMode::FF);
    Engine::GameObject* battle = battleButton ? battleButton->gameObject() : nullptr;
    if (defense || (currentMode != MatchMode::PVE && currentMode != MatchMode::PVP)) {
        return;
    }
    // Exactly one of the three ends up true. The plain battle button is the starting choice and
    // stays when PVP has no current tournament.
    bool showBattle = true, showSpend = false, showCooldown = false;
    std::vector<std::string> currencies;
    std::vector<int> amounts;
    if (currentMode == MatchMode::PVE) {
        showSpend = NeedsSpend(currencies, amounts);
        showBattle = !showSpend;
    } else if (const auto entry = PVPHubController::CurrentTournament()) {
        using Type = PVPTournamentEntry::PVPEntryType;
        const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        // No player record means no free play has been used yet.
        const int used = record ? record->usedFreePlays : 0;
        const ItemDataStrings* cost = EntryCost(entry.get());
        int seconds = 0;
        // Free plays come first: a paid or cooled-down entry races for nothing while some are left.
        const bool free = entry->EntryType == Type::Free || used < entry->FreePlayCount ||
                          (entry->EntryType == Type::Paid && !cost);
        if (!free && entry->EntryType == Type::Paid) {
            showSpend = true;
            showBattle = false;
            ShowEntryPrice(cost);
            currencies = {cost->CurrencyID()};
            amounts = {cost->CurrencyAmount()};
        } else if (!free && entry->EntryType == Type::Cooldown && CooldownRemaining(seconds)) {
            showCooldown = true;
            showBattle = false;
            UIUtils::SetText(cooldownText, OrvCore::BuildSeasonDaysString(seconds));
        }
    }
    UIUtils::SetShown(battle, showBattle);
    ShowSpend(showSpend, currencies, amounts);
    UIUtils::SetShown(cooldownRoot, showCooldown);
}

// Shows or hides the spend button together with its refill timer. The timer is brought up to date
// only while the button shows, so hiding has to switch it off here or an old countdown would
// remain.
void PreMatchController::ShowSpend(bool shown, const std::vector<std::string>& currencies,
                                   const std::vector<int>& amounts) {
    UIUtils::SetShown(spendRoot, shown);
    if (shown) {
        UpdateSpendRefillTimer(currencies, amounts);
    } else if (spendRefillTimerText) {
        UIUtils::SetShown(spendRefillTimerText->gameObject(), false);
    }
}

// Puts a PVP entry's price on the spend button. With a cost it shows that amount measured against
// what the player owns, with the currency's icon. Without one it clears both text and icon, so the
// price of an earlier entry does not stay up.
void PreMatchController::ShowEntryPrice(const ItemDataStrings* cost) {
    UIButtonArt* art = spendPriceArt.Get();
    if (!art) {
        return;
    }
    // Through the one-price form: it also puts back the single price a quest's rows of prices hid (the
    // screen is kept between openings).
    if (!cost) {
        art->UpdateMultiPurchase({std::string()}, std::nullopt, std::vector<const CurrencyData*>{nullptr});
        UIUtils::SetText(spendPriceText, std::string());
        return;
    }
    art->UpdateMultiPurchase({UIButtonArt::FormatPriceText(cost->CurrencyAmount(), Owned(cost->CurrencyID()))},
                             std::nullopt,
                             std::vector<const CurrencyData*>{
                                 CurrencyDataManager::Instance().GetData(cost->CurrencyID(), true)});
}

// Fills the price on the button that clears a cooldown. With no valid cost there is nothing to
// buy, so it shows dashes and is disabled; this matches OnClickClearCooldown, which returns when
// there is no cost.
void PreMatchController::ShowCooldownPrice(const PVPTournamentEntry* entry) {
    UIButtonArt* art = cooldownPriceArt.Get();
    if (!art) {
        return;
    }
    const ItemDataStrings* cost = EntryCost(entry);
    if (!cost) {
        art->UpdateButtonPriceIconByCurrencyData(nullptr);
        art->UpdateButtonPriceText("--");
        art->UpdateButtonInteractivity(false);
        return;
    }
    art->UpdateButtonPriceIconByCurrencyData(
        CurrencyDataManager::Instance().GetData(cost->CurrencyID(), true));
    art->UpdateButtonPriceText(
        UIButtonArt::FormatPriceText(cost->CurrencyAmount(), Owned(cost->CurrencyID())));
    // Switched back on explicitly, because an earlier entry without a cost may have disabled it.
    art->UpdateButtonInteractivity(true);
}

// Decides what the bottom bar offers. An open flyout, a full part cache or a defence removes both
// start buttons and ends the method early. Otherwise it works out whether the team can start and
// shows either the battle or the spend button.
void PreMatchController::UpdateButtonBar() {
    const bool defense = currentMode == MatchMode::PVP && pvpSubMode == PVPSubMode::Defense;
    const bool flyoutOpen = layout == Layout::ROSTER || layout == Layout::CONSUMABLES || layout == Layout::WEAPONS ||
                            layout == Layout::WEAPONS_COMPARE;
    // The comparison has its own cancel and swap; confirm belongs to the other flyouts.
    UIUtils::SetShown(confirmRoot, (flyoutOpen && layout != Layout::WEAPONS_COMPARE) || defense);
    // Hidden on each pass; UpdateUpperButtons turns it on when the current PVP entry is waiting
    // out its cooldown.
    UIUtils::SetShown(cooldownRoot, false);
    PlayerInfoScript* holder = Holder();
    const bool cacheFull = holder && holder->SaveData.ResourceData.IsWeaponCacheFull();
    // A defence starts no match, so it wins no part: its confirm keeps the place.
    UIUtils::SetShown(weaponCacheFullRoot, cacheFull && !flyoutOpen && !defense);
    Engine::GameObject* battle = battleButton ? battleButton->gameObject() : nullptr;
    // None of these states can start a match, so readiness and prices are not worked out. An empty
    // ShowSpend call also hides the refill timer.
    if (flyoutOpen || cacheFull || defense) {
        UIUtils::SetShown(battle, false);
        ShowSpend(false, {}, {});
        return;
    }
    const bool anyRacer = CanGoIntoFight(PlayerSlots());
    // Only PVP and feud wait for an opponent list, which UpdatePVPOpponentCharacters fills. Other
    // modes count as ready on this point.
    const bool opponentsReady = (currentMode != MatchMode::PVP && currentMode != MatchMode::FF) || !opponents.empty();
    // Besides a filled slot the start needs a team size the screen can field and, against a
    // player, an opponent: a tap before those would send a match the server refuses or race nobody.
    const bool ready = teamSizeValid && anyRacer && opponentsReady;
    UIUtils::SetInteractable(battleButton, ready);
    // The fill button takes its progress style while no racer can go into the fight and its
    // utility style once one can.
    if (autoFillButtonArt) {
        autoFillButtonArt->UpdateButtonBackground(anyRacer ? UIButtonArt::UIButtonAction::Utility
                                                           : UIButtonArt::UIButtonAction::Progress);
    }
    // The consumables button opens the flyout it gives way to: it is set with no flyout open.
    UIUtils::SetShown(consumablesButtonRoot,
                      (currentMode == MatchMode::PVE || currentMode == MatchMode::FC) &&
                          ConsumablesUnlocked());
    // Spending leads on to the match start, so the spend button is held to the same readiness as
    // the battle button. It is looked up under its root, inactive roots being skipped.
    if (spendRoot) {
        if (auto* spend = spendRoot->GetComponentInChildren<Engine::Button>()) {
            spend->SetInteractable(ready);
        }
    }
    bool spend = false;
    std::vector<std::string> currencies;
    std::vector<int> amounts;
    if (currentMode == MatchMode::PVP) {
        // PVP begins with the spend button, blank when the entry has no cost. UpdateUpperButtons
        // makes the finer choice between free, paid and cooled-down entries.
        spend = true;
        const auto entry = PVPHubController::CurrentTournament();
        const ItemDataStrings* cost = EntryCost(entry.get());
        ShowEntryPrice(cost);
        if (cost) {
            currencies = {cost->CurrencyID()};
            amounts = {cost->CurrencyAmount()};
        }
    } else if (currentMode != MatchMode::FF) {
        spend = NeedsSpend(currencies, amounts);
        if (spend) {
            // Each required currency's icon and its price against the amount owned.
            QuestDataManagerShared::SetItemRequiredText(currentQuest, currentDifficulty,
                                                        spendPriceArtSpawner.Get());
        }
    }
    // The two start buttons exclude each other, so there is one way to start at a time.
    UIUtils::SetShown(battle, !spend);
    ShowSpend(spend, currencies, amounts);
}

// Shows how long until a missing currency refills. It takes the first currency in the list that
// the player is short of and that regenerates by delay. With needs of 10 and 5 and holdings of 12
// and 3, the first is covered and the timer belongs to the second, if that one regenerates.
void PreMatchController::UpdateSpendRefillTimer(const std::vector<std::string>& currencies,
                                                const std::vector<int>& amounts) {
    PlayerInfoScript* holder = Holder();
    long long seconds = 0;
    // The loop stops at the shorter of the two lists. With no holder it does not run, the seconds
    // stay 0 and the timer is hidden.
    for (std::size_t i = 0; i < currencies.size() && i < amounts.size() && holder; ++i) {
        const CurrencyData* row = CurrencyDataManager::Instance().GetData(currencies[i], true);
        if (row && row->RegenerationType() == CurrencyRegenType::Delay && Owned(currencies[i]) < amounts[i]) {
            seconds = holder->SaveData.ResourceData.GetTimeToRefillRegenerationCurrency(currencies[i],
                                                                                       row->RegenerationTimeInMin());
            break;
        }
    }
    const bool shown = seconds >= 1;
    if (shown) {
        UIUtils::SetText(spendRefillTimerText, OrvCore::BuildSeasonDaysString(int(seconds)));
        // The flag is raised before the call, so this method, which runs again and again while the
        // timer shows, asks for fresh amounts once and not on each pass.
        if (!hasForceRefreshedCurrencies && CurrencyManager::HasInstance()) {
            hasForceRefreshedCurrencies = true;
            CurrencyManager::Instance()->ForceRefreshCurrencies();
        }
    }
    if (spendRefillTimerText) {
        UIUtils::SetShown(spendRefillTimerText->gameObject(), shown);
    }
}

// The state is polled each frame instead of being pushed by events. That matters for the part
// grid, since an animated block changes its active flag only when its routine ends, after
// SetLayout has already synced. Scaling comes last, once tiles have been shown, hidden and moved.
void PreMatchController::ManagedUpdate() {
    RefreshButtons();
    SyncPartGrid();
    UpdateGridScale();
}

// Shrinks a grid so that its parent's content fits the grandparent's width, and returns the scale.
// The margin comes off both sides of the comparison: content of 1100 in 900 with a margin of 100
// gives 800 / 1000 = 0.8. Content that fits gets 1, so a grid is never enlarged. If either
// ancestor is not a rect transform, nothing is changed.
float PreMatchController::FitGridScale(Engine::RectTransform* grid, float margin, bool preferredWidth) {
    auto* parent = grid ? dynamic_cast<Engine::RectTransform*>(grid->parent()) : nullptr;
    auto* grandparent = parent ? dynamic_cast<Engine::RectTransform*>(parent->parent()) : nullptr;
    if (!grandparent) {
        return 1.0f;
    }
    // The preferred width is what the content asks for, whatever it has been given; the rect width
    // is what it has now. The caller chooses which one describes its grid.
    const float w =
        (preferredWidth ? Engine::LayoutUtility::GetPreferredWidth(parent) : parent->rect().width) - margin;
    const float room = grandparent->rect().width - margin;
    // A width of 0 is tested first, since a negative room would otherwise let it through to the
    // division.
    const float scale = w != 0 && w > room ? room / w : 1.0f;
    grid->SetLocalScale({scale, scale, 1.0f});
    Engine::LayoutRebuilder::MarkLayoutForRebuild(grandparent);
    return scale;
}

// Fits the team grids in the two modes that face another player's team. A grid is scaled only
// while its paging controls are really visible, parents included; at other times its scale is left
// as it was.
void PreMatchController::UpdateGridScale() {
    if (currentMode != MatchMode::PVP && currentMode != MatchMode::FF) {
        return;
    }
    const auto shown = [](const Engine::Ref<Engine::GameObject>& go) { return go && go->activeInHierarchy(); };
    if (std::any_of(opponentArrows.begin(), opponentArrows.end(), shown)) {
        FitGridScale(opponentGrid.Get(), 100.0f, true);
    }
    if (currentMode == MatchMode::FF && shown(teamPagingRoot)) {
        FitGridScale(playerGrid.Get(), 0.0f, false);
    }
}

// ---- opponents ---------------------------------------------------------------------------------------

std::vector<PreMatchController::EnemyListItem> PreMatchController::BuildEnemySummary(
    const std::vector<CharacterPtr>& enemies) {
    // Folds the enemies into one entry per character id, with a count and a power range. Enemies A
    // 500, B 800 and A 900 become A with count 2 and 500 to 900, then B with 800. Null enemies are
    // skipped.
    std::vector<EnemyListItem> entries;
    for (const auto& enemy : enemies) {
        if (!enemy) {
            continue;
        }
        auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.Id == enemy->ID; });
        if (entry == entries.end()) {
            // A new entry starts with the same power as both bounds. The portrait path is asked
            // for only when the character has a form; otherwise it stays empty and the tile loads
            // no picture.
            entries.push_back({enemy->ID, 1, enemy->Talent, enemy->Talent, enemy->GetMainGemType(), enemy,
                               enemy->Form ? enemy->PortraitTextureBig() : std::string()});
            continue;
        }
        ++entry->Count;
        entry->MaxPower = std::max(entry->MaxPower, enemy->Talent);
        entry->MinPower = std::min(entry->MinPower, enemy->Talent);
        // The entry keeps the last character met of its kind, while the portrait and the gem type
        // stay those of the first.
        entry->wrestlerItem = enemy;
    }
    // Strongest first, by each kind's best member. The sort is stable, so kinds of equal power
    // keep the order in which the enemies listed them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const EnemyListItem& a, const EnemyListItem& b) { return a.MaxPower > b.MaxPower; });
    // The cut comes after the sort, so the weakest kinds are the ones that fall away when there
    // are more than the tiles can show.
    if (entries.size() > std::size_t(kEnemySummaryTiles)) {
        entries.resize(std::size_t(kEnemySummaryTiles));
    }
    return entries;
}

// Collects the enemies the player will meet, folds them with BuildEnemySummary and fills the
// tiles. The source is the fight card's bots or the quest's loadouts, and the opponents already
// drawn when those give nobody.
void PreMatchController::RefreshOpponentTiles() {
    std::vector<CharacterPtr> enemies;
    int waves = 0;
    // A fight card races its own bots in the quest's places.
    const FightCard::Waves* cardWaves = nullptr;
    if (currentFightCard && currentQuest) {
        // The card's bots are looked up by quest id. No entry leaves cardWaves null, so this loop
        // adds no enemy and the drawn opponents are used below.
        const auto found = currentFightCard->Opponents.find(currentQuest->ID());
        cardWaves = found == currentFightCard->Opponents.end() ? nullptr : &found->second;
    }
    if (const auto* list = currentQuest ? currentQuest->Waves() : nullptr) {
        waves = int(list->size());
        for (std::size_t w = 0; w < list->size(); ++w) {
            const auto& loadouts = (*list)[w].Loadouts;
            for (std::size_t at = 0; at < loadouts.size(); ++at) {
                if (!loadouts[at]) {
                    continue;
                }
                // With a card the quest only supplies the places. The bot at the same wave and
                // position is taken; a place the card leaves empty adds nobody, and the quest's
                // own enemy does not fill it.
                if (currentFightCard) {
                    if (cardWaves && w < cardWaves->size() && at < (*cardWaves)[w].size() && (*cardWaves)[w][at]) {
                        enemies.push_back((*cardWaves)[w][at]);
                    }
                    continue;
                }
                auto enemy = CharacterItem::Create();
                enemy->Populate(*loadouts[at], false);
                enemies.push_back(std::move(enemy));
            }
        }
    }
    // A race draws its field when it starts: the drawn opponents stand for the waves.
    if (enemies.empty()) {
        enemies = opponents;
    }
    enemySummary = BuildEnemySummary(enemies);
    std::string text = Loc("!!PREMATCH_OPPONENTS_DESC", "Strongest Enemies from <wave_count> Waves");
    // A race quest without waves races one drawn field: one wave, not "0 Waves".
    if (const auto at = text.find("<wave_count>"); at != std::string::npos) {
        // 12 is the length of the placeholder "<wave_count>". A translation without the
        // placeholder is shown as it stands.
        text.replace(at, 12, std::to_string(std::max(waves, 1)));
    }
    UIUtils::SetText(opponentsText, text);
    for (std::size_t i = 0; i < opponentTiles.size(); ++i) {
        if (!opponentTiles[i]) {
            continue;
        }
        // Tiles past the end of the summary are hidden and not filled, so with two kinds only the
        // first two tiles show.
        opponentTiles[i]->gameObject()->SetActive(i < enemySummary.size());
        if (i < enemySummary.size()) {
            opponentTiles[i]->Populate(enemySummary[i]);
        }
    }
}

// The number of opponents the arrows can step through. Feud and offence have a list, a revenge has
// its single opponent, and every other case has none. The paging methods use it to wrap the index.
int PreMatchController::OpponentCount() const {
    if (currentMode == MatchMode::FF) {
        return int(ffOpponentDataList.size());
    }
    if (currentMode == MatchMode::PVP && pvpSubMode == PVPSubMode::Offense) {
        return int(PVPHubController::Instance().RequestedOpponents.size());
    }
    return currentMode == MatchMode::PVP && pvpSubMode == PVPSubMode::Revenge ? 1 : 0;
}

// Finds the opponent at the current index, in the list that belongs to the mode. An index outside
// the list gives null, and so does a defence, so callers test the result before use.
OpponentPtr PreMatchController::CurrentPVPOpponent() const {
    const auto at = [this](const std::vector<OpponentPtr>& list) {
        return mCurOpponentIndex >= 0 && std::size_t(mCurOpponentIndex) < list.size() ? list[std::size_t(mCurOpponentIndex)]
                                                                                      : nullptr;
    };
    if (currentMode == MatchMode::FF) {
        return at(ffOpponentDataList);
    }
    if (currentMode != MatchMode::PVP || pvpSubMode == PVPSubMode::Defense) {
        return nullptr;
    }
    if (pvpSubMode == PVPSubMode::Offense) {
        return at(PVPHubController::Instance().RequestedOpponents);
    }
    // A revenge has one opponent, so only index 0 names it.
    if (mCurOpponentIndex != 0) {
        return nullptr;
    }
    // The battle log's revenge sets the hub's revenge opponent; a context opponent set by another
    // road stands in for it.
    if (const auto& revenge = PVPHubController::Instance().RevengeOpponent) {
        return revenge;
    }
    PlayerInfoScript* holder = Holder();
    return holder ? holder->StateData.PVPOpponent : nullptr;
}

// How many opponent tiles the mode may use. A feud may fill every slot, PVP follows the match
// type's first wave within the slot limit, and other modes use none of these tiles.
int PreMatchController::OpponentSize() const {
    if (currentMode == MatchMode::FF) {
        return kMaxSlots;
    }
    // opponentCount is the match type's first wave (0 without waves).
    return currentMode == MatchMode::PVP ? std::clamp(opponentCount, 0, kMaxSlots) : 0;
}

// The feud supplies its opponents through a hook; with no hook set the list is simply empty.
void PreMatchController::InitFFOpponents() {
    ffOpponentDataList = FeudOpponents ? FeudOpponents() : std::vector<OpponentPtr>{};
}

// Prepares the opponent side once and shows the first opponent. The flag makes later calls
// harmless, so a second reply from the server does not send the player back to the first opponent.
void PreMatchController::PopulatePVP() {
    if (isPVPInitialized) {
        return;
    }
    isPVPInitialized = true;
    InitPvpOppCharacterTiles();
    RefreshPVPOpponents(0);
}

// The template places the five tile pairs once; this readies them for the opponent side: marked
// as the opponent's, a racer's tap shows its moves, the part tiles show nothing and do nothing,
// and only the pairs the opponent's team size needs stay in use.
void PreMatchController::InitPvpOppCharacterTiles() {
    // The tap handlers hold this reference and test it, so a tap that arrives after the screen has
    // gone does nothing.
    Engine::Ref<PreMatchController> self(this);
    for (int i = 0; i < kMaxSlots; ++i) {
        const auto& tile = pvpOppCharacterTiles[std::size_t(i)];
        if (tile) {
            // Tiles start hidden; UpdatePVPOpponentCharacters turns on those that get a racer.
            tile->gameObject()->SetActive(false);
            tile->SetIsOpponent(true);
            tile->actionOnClickCharacterTile = [self](const CharacterPtr& character, int slot) {
                if (self) {
                    self->OnActionClickPvpOppCharacterTile(character, slot);
                }
            };
            tile->actionOnDropCharacterTile = nullptr;
        }
        if (const auto& part = pvpOppWeaponTiles[std::size_t(i)]) {
            part->Populate(nullptr, i, true, nullptr);
        }
    }
}

// Makes the opponent at an index the current one and redraws the opponent side. The index is
// stored first because CurrentPVPOpponent reads it. The labels come next, then the racers, then a
// refresh of the player's own side.
void PreMatchController::RefreshPVPOpponents(int index) {
    mCurOpponentIndex = index;
    const OpponentPtr opponent = CurrentPVPOpponent();
    if (!opponent) {
        // Nothing stands at that index (an empty list): the labels and tiles stay as they were.
        return;
    }
    int power = opponent->talent;
    // The server's team power stands for the revenge opponent; offered and feud opponents show the
    // power of their racers as this client builds them.
    if (currentMode == MatchMode::FF || pvpSubMode == PVPSubMode::Offense) {
        power = 0;
        for (const auto& record : opponent->characterData) {
            if (const CharacterPtr built = OpponentRacer(record, 0)) {
                power += built->Talent;
            }
        }
    }
    // A rank belongs to PVP, so a feud clears the label.
    UIUtils::SetText(opponentRankText, currentMode == MatchMode::PVP ? std::to_string(opponent->elo) : std::string());
    UIUtils::SetText(pvpOpponentText, opponent->playerName);
    UIUtils::SetText(opponentPowerText,
                     Loc("!!ENEMY_TEAM_POWER", "Rival power") + " " + std::to_string(power));
    UpdatePVPOpponentCharacters(*opponent);
    RefreshPlayers();
}

// The feud record's racer in the rival member's team the record names, matched by character id.
CharacterPtr PreMatchController::FeudOpponentCharacter(const QFOpponentData& opponent,
                                                       const QFOpponentCharacterData& record) {
    // Goes from the matchup to the member by the opponent's id, then to the team, then to the
    // character. In a feud currentLeagueName carries the team's id. The character found is the
    // matchup's own object, not a rebuilt one, so its state is the state the feud holds.
    const auto& matchup = FactionFeudManager::Instance().curOpponentMatchup;
    const FactionFeudMember* member = matchup ? matchup->GetMemberByID(opponent.ID) : nullptr;
    if (const FeudLineup* lineup =
            member ? member->GetWrestlerTeamById(opponent.currentLeagueName) : nullptr) {
        for (const CharacterPtr& c : *lineup) {
            if (c && c->ID == record.ID) {
                return c;
            }
        }
    }
    // A record made outside the matchup carries its own character.
    return record.characterItem;
}

// Rebuilds the list of opposing racers and their tiles. All tiles are hidden first and only those
// with a racer are shown again, so a smaller team leaves none of the previous opponent's racers
// behind. The list filled here also decides whether a PVP or feud start is allowed.
void PreMatchController::UpdatePVPOpponentCharacters(const QFOpponentData& opponent) {
    UIUtils::SetText(opponentRankWinText, "+" + std::to_string(opponent.rankpointWinDelta));
    UIUtils::SetText(opponentRankLoseText, "-" + std::to_string(opponent.rankpointLoseDelta));
    opponents.clear();
    for (int i = 0; i < kMaxSlots; ++i) {
        if (const auto& tile = pvpOppCharacterTiles[std::size_t(i)]) {
            tile->gameObject()->SetActive(false);
        }
        if (const auto& part = pvpOppWeaponTiles[std::size_t(i)]) {
            part->gameObject()->SetActive(false);
        }
    }
    // Bounded by both the match size and the records: a first wave of 3 against 5 records gives 3
    // racers, and 2 records give 2.
    const int tiles = std::min(OpponentSize(), int(opponent.characterData.size()));
    for (int i = 0; i < tiles; ++i) {
        const QFOpponentCharacterData& record = opponent.characterData[std::size_t(i)];
        const CharacterPtr racer =
            currentMode == MatchMode::FF ? FeudOpponentCharacter(opponent, record) : OpponentRacer(record, 0);
        if (racer) {
            // Records that give no racer are left out, so the list has no gaps. If the second of
            // three records fails, the third racer moves to the second tile, and tile positions no
            // longer match record positions.
            opponents.push_back(racer);
        }
    }
    // Called once the new opponents are in the list and before their tiles are filled.
    UpdatePreviewBoosts();
    for (std::size_t i = 0; i < opponents.size() && i < std::size_t(kMaxSlots); ++i) {
        if (const auto& tile = pvpOppCharacterTiles[i]) {
            tile->gameObject()->SetActive(true);
            tile->Populate(opponents[i], int(i), true);
        }
        if (const auto& part = pvpOppWeaponTiles[i]) {
            part->gameObject()->SetActive(true);
            part->Populate(opponents[i], int(i), true, nullptr);
        }
    }
    // The opponent's racer is no longer picked; the info bar goes back to the player's own.
    selectedPvpOppSlotIndex = -1;
    // The info bar is refilled only when the selected index is valid and its slot holds a
    // character.
    const std::vector<CharacterPtr> slots = PlayerSlots();
    if (currentSlotIndex() >= 0 && std::size_t(currentSlotIndex()) < slots.size() &&
        slots[std::size_t(currentSlotIndex())]) {
        PopulateCharacterInfo(slots[std::size_t(currentSlotIndex())]);
    }
}

// Opens the moves tooltip for a tapped opponent. It hangs on the tapped tile, or on the whole
// screen when the slot is out of range or has no tile. Without a prefab set on this screen the
// tooltip's own template is used.
void PreMatchController::OnActionClickPvpOppCharacterTile(const CharacterPtr& character, int slot) {
    if (!character) {
        return;
    }
    Engine::GameObject* anchor = slot >= 0 && slot < kMaxSlots && pvpOppCharacterTiles[std::size_t(slot)]
                                     ? pvpOppCharacterTiles[std::size_t(slot)]->gameObject()
                                     : gameObject();
    RosterSuperstarDetailsMovesTooltip::CreateMovesTooltip(
        toolTipConfig, movesToolTipPrefab ? movesToolTipPrefab.Get() : RosterSuperstarDetailsMovesTooltip::Template(),
        anchor, character);
}

// Steps forward and wraps: from index 2 of 3 opponents the next one is 0.
void PreMatchController::OnClickPVPNext() {
    const int count = OpponentCount();
    RefreshPVPOpponents(count > 0 ? (mCurOpponentIndex + 1) % count : mCurOpponentIndex + 1);
}

void PreMatchController::OnClickPVPPrev() {
    const int count = OpponentCount();
    if (count <= 0) {
        return;
    }
    // Stepping back from index 0 goes to the last opponent, so 0 of 3 becomes 2.
    RefreshPVPOpponents(mCurOpponentIndex - 1 < 0 ? count - 1 : mCurOpponentIndex - 1);
}

// Asks for PVP opponents and returns at once. The answer arrives in OnReceivedOpponents, provided
// the screen still exists by then.
void PreMatchController::GetPVPOpponents() {
    Engine::Ref<PreMatchController> self(this);
    PreMatchUtils::PopulateMatches(false, true, [self](bool success, const Engine::Json::Object*) {
        if (self) {
            self->OnReceivedOpponents(success);
        }
    });
}

// A failed request leaves the opponent side unprepared, so the opponent list stays empty and the
// start buttons stay disabled. The mode is read from the shared state, not from this screen.
void PreMatchController::OnReceivedOpponents(bool success) {
    PlayerInfoScript* holder = Holder();
    // The player may have left for another mode while the request was out.
    if (!success || !holder || holder->StateData.matchMode != MatchMode::PVP) {
        return;
    }
    PopulatePVP();
}

// ---- feud team pages --------------------------------------------------------------------------------

void PreMatchController::InitPlayerTeams() {
    // Builds the player's feud pages in two lists kept in step: the racers of each page, and the
    // index of the team they came from. If team 0 has nobody standing and teams 1 and 2 do, the
    // pages are 0 and 1 and their team indexes are 1 and 2. OnClickMatchMake needs the second list
    // to claim the right team.
    ffPlayerTeamsList.clear();
    ffPlayerTeamIndexList.clear();
    const auto teams = FeudPlayerTeams ? FeudPlayerTeams() : std::vector<std::vector<CharacterPtr>>{};
    for (std::size_t t = 0; t < teams.size(); ++t) {
        std::vector<CharacterPtr> page, injured;
        for (const auto& c : teams[t]) {
            if (c) {
                (c->CalculateIsInjured() ? injured : page).push_back(c);
            }
        }
        // A team without an uninjured racer cannot brawl.
        if (page.empty()) {
            continue;
        }
        // Injured racers go to the back, in reverse order. A team of a, b, c, d with b and d
        // injured becomes a, c, d, b.
        page.insert(page.end(), injured.rbegin(), injured.rend());
        ffPlayerTeamsList.push_back(std::move(page));
        ffPlayerTeamIndexList.push_back(int(t));
    }
    // The old page number may not exist in the new lists, so paging starts over.
    mCurPlayerTeamIndex = 0;
}

// Copies the current feud page into the shared player slots. With no pages the slots are all
// cleared.
void PreMatchController::ShowFeudPage() {
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        return;
    }
    const std::vector<CharacterPtr> empty;
    SetLocalCharacterList(
        kMaxSlots, ffPlayerTeamsList.empty() ? empty : ffPlayerTeamsList[std::size_t(mCurPlayerTeamIndex)]);
}

// Writes every slot of the shared team, not just the ones given. With size 3 and two characters,
// slots 0 and 1 are filled and the rest become null, so nobody from a longer earlier team remains.
// The size is held within the number of slots.
void PreMatchController::SetLocalCharacterList(int size, const std::vector<CharacterPtr>& characters) {
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        return;
    }
    auto& slots = holder->StateData.PlayerCharacters;
    const int n = std::clamp(size, 0, int(slots.size()));
    for (int i = 0; i < int(slots.size()); ++i) {
        slots[std::size_t(i)] =
            i < n && std::size_t(i) < characters.size() ? characters[std::size_t(i)] : nullptr;
    }
}

void PreMatchController::OnClickPlayerCharactersNext() {
    ShowFeudPageAt(mCurPlayerTeamIndex + 1);
}

void PreMatchController::OnClickPlayerCharactersPrev() {
    ShowFeudPageAt(mCurPlayerTeamIndex - 1);
}

// Turns to a feud page, wrapping both ways, and moves the team and the selection along with it.
// The empty list returns early, which also keeps the remainder below from dividing by zero.
void PreMatchController::ShowFeudPageAt(int index) {
    if (ffPlayerTeamsList.empty()) {
        return;
    }
    const int count = int(ffPlayerTeamsList.size());
    // The count is added because a remainder of a negative number is negative in C++. With 3
    // pages, -1 gives -1, then 2; index 3 gives 0.
    mCurPlayerTeamIndex = ((index % count) + count) % count;
    ShowFeudPage();
    RefreshPlayers();
    // With no slot selected there is no selection to carry over to the new page.
    if (currentSlotIndex() < 0) {
        return;
    }
    // A selected slot stays selected while the new page reaches it, else the first slot is.
    const std::size_t pageSize = ffPlayerTeamsList[std::size_t(mCurPlayerTeamIndex)].size();
    SelectCharacterTile(std::size_t(currentSlotIndex()) < pageSize ? currentSlotIndex() : 0);
    RefreshSelectedTile(false, true);
}

// ---- the info bar ------------------------------------------------------------------------------------

void PreMatchController::PopulateCharacterInfo(const CharacterPtr& character) {
    // Remembers whose details are on show, which is the character that the improve and heal taps
    // act on. Null is accepted: the battle panel then keeps its contents, the info bar is given
    // null, and the buttons below are hidden.
    currentPlayerCharacter = character;
    if (battleInfoPanel && character) {
        battleInfoPanel->Populate(character);
    }
    if (infoBar) {
        infoBar->Populate(character, false);
    }
    UpdateCharacterInfoButtonBar(character);
}

void PreMatchController::UpdateCharacterInfoButtonBar(const CharacterPtr& character) {
    UIUtils::SetShown(infoImproveRoot, character != nullptr);
    // Healing is offered only with the health feature on, and not for a character tied up in a
    // feud or a fight card. Improving needs just a character.
    const bool heal = character && HealthOn() && !character->InFactionFeud && !character->InFightCard;
    UIUtils::SetShown(infoHealRoot, heal);
    if (heal && infoHealthGroup) {
        infoHealthGroup->Populate(character);
    }
    UIUtils::SetShown(infoImproveBadge, character && PreMatchCharacterTileScript::IsImprovable(*character));
}

// Opens the superstar hub on the character in the info bar. The hub is told which mode the player
// came from; a feud passes no such origin.
void PreMatchController::OnClickImprove() {
    if (!currentPlayerCharacter || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(RosterSuperstarHubController::infoCurrentCharacter, currentPlayerCharacter);
    if (currentMode == MatchMode::FC) {
        info->Add(RosterSuperstarHubController::kPanelFromKey, PanelFromEnum::FightCard);
    } else if (currentMode == MatchMode::PVP) {
        info->Add(RosterSuperstarHubController::kPanelFromKey, PanelFromEnum::PVP_OffensiveSS);
    } else if (currentMode == MatchMode::PVE) {
        info->Add(RosterSuperstarHubController::kPanelFromKey, PanelFromEnum::PVE);
    }
    info->Add(RosterSuperstarHubController::infoAutoSelectBadged, true);
    UIManager::Instance()->QueuePush(RosterSuperstarHubController::kShortName, std::move(info));
}

// Opens the heal dialog for the character in the info bar alone. The team is redrawn whatever the
// answer was.
void PreMatchController::OnClickHealCurrent() {
    if (!currentPlayerCharacter) {
        return;
    }
    Engine::Ref<PreMatchController> self(this);
    CharacterHealModalController::OpenHealModal(
        {currentPlayerCharacter}, true,
        [self](bool, const Engine::Json::Object*) {
            if (self) {
                self->RefreshPlayers();
            }
        },
        CharacterHealModalController::ModalType::REGULAR, nullptr, false);
}

// ---- confirm, cooldown and entry cost ----------------------------------------------------------------

void PreMatchController::OnClickConfirm() {
    // Confirm means "done with the flyout" in every mode. Only a defence goes on to save, and it
    // closes the screen once the server has accepted.
    CloseOpenFlyouts();
    if (currentMode != MatchMode::PVP || pvpSubMode != PVPSubMode::Defense) {
        return;
    }
    SaveDefenseTeam(true);
}

void PreMatchController::OnClickSetPVPDefenseTeam() {
    // Saves the same team as confirm does, but leaves the screen open.
    SaveDefenseTeam(false);
}

// Sends the filled slots as the PVP defence. The request is asynchronous and the screen may be
// gone when the reply comes, so the reply first tests the reference.
void PreMatchController::SaveDefenseTeam(bool closeOnReply) {
    Engine::Ref<PreMatchController> self(this);
    PreMatchUtils::SetDefenseTeam(FilledSlots(), [self, closeOnReply](bool success,
                                                                      const Engine::Json::Object*) {
        if (!self) {
            return;
        }
        // Only an accepted save closes the screen: closing on a refusal would drop the player's
        // new defence without a word, so the screen stays and says so.
        if (!success) {
            ShowMessage(Loc("!!ERROR", "Error"), Loc("!!PRERACE_NO_DEFENCE", "Your PVP team could not be saved."));
            return;
        }
        Engine::Journey::Log("prematch defence saved");
        if (closeOnReply) {
            self->CloseScreen();
        }
    });
}

// The gate in front of PVP actions. True lets the caller go on. False means no tournament is
// running, and the popup has already been raised if there is a popup controller, so the caller
// just returns.
bool PreMatchController::CheckTournamentAvailability() {
    const auto entry = PVPHubController::CurrentTournament();
    if (entry && entry->GetSecondsUntilTournamentEnd() > 0) {
        return true;
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            Loc("!!TOURNAMENT_END", "Tournament over"),
            Loc("!!TOURNAMENT_END_BODY", "This tournament has ended. A new one starts soon."), [] {
                // Back to the fight menu, where the next tournament shows.
                if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
                    flow->SetDeepLinkJumpLocation(OrvCore::SceneFlowManager::ReturnLocation::FightMenu);
                }
                if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
                    links->StartDeepLinkJump(false);
                }
            });
    }
    return false;
}

// Handles the tap on the priced start button. In PVP an affordable entry starts directly and a
// short one goes through the upsell. Campaign and fight-card quests send their whole list of
// requirements to the upsell, and its success starts the match.
void PreMatchController::OnClickSpendItemAndGo() {
    Engine::Ref<PreMatchController> self(this);
    const auto start = [self](bool success) {
        if (self && success) {
            self->OnClickStartBattle();
        }
    };
    if (currentMode == MatchMode::PVP) {
        const auto entry = PVPHubController::CurrentTournament();
        const ItemDataStrings* cost = EntryCost(entry.get());
        // Holding exactly the price is enough: at a cost of 10, an amount of 10 starts and 9 opens
        // the upsell.
        if (cost && Owned(cost->CurrencyID()) < cost->CurrencyAmount()) {
            FindItemController::ShowUpsellAndFind(cost->CurrencyID(), cost->CurrencyAmount(), false, start,
                                                  true);
            return;
        }
        OnClickStartBattle();
        return;
    }
    // A fight-card quest with required items shows this button as the campaign does, so its tap
    // pays the same way; a tap that did nothing there would leave the player no way to start.
    if (currentMode != MatchMode::PVE && currentMode != MatchMode::FC) {
        return;
    }
    std::vector<std::string> currencies;
    std::vector<int> amounts;
    // The requirements are read again at the tap. If the quest no longer asks for anything, the
    // match starts without an upsell.
    if (!NeedsSpend(currencies, amounts)) {
        OnClickStartBattle();
        return;
    }
    // One upsell for every short currency at once; the start follows once all are covered.
    std::vector<std::pair<std::string, int>> costs;
    for (std::size_t i = 0; i < currencies.size() && i < amounts.size(); ++i) {
        costs.emplace_back(currencies[i], amounts[i]);
    }
    FindItemController::ShowUpsellAndFind(costs, false, start, true);
}

// Buys the end of a cooldown. Every way of paying ends in the same clear callback, which runs only
// after the purchase has succeeded, so cancelling leaves the cooldown as it is.
void PreMatchController::OnClickClearCooldown() {
    if (!CheckTournamentAvailability()) {
        return;
    }
    const auto entry = PVPHubController::CurrentTournament();
    const ItemDataStrings* cost = EntryCost(entry.get());
    if (!cost) {
        return;
    }
    Engine::Ref<PreMatchController> self(this);
    const auto clear = [self] {
        if (self) {
            self->ClearCooldown();
        }
    };
    const int owned = Owned(cost->CurrencyID());
    // A shortage of cash is met with a pack offer for just the difference: at a price of 50 with
    // 20 owned, the offer asks for 30. Other currencies, and cash that suffices, go through the
    // general upsell.
    if (cost->CurrencyID() == "HardCurrency" && owned < cost->CurrencyAmount()) {
        StorePackOfferPopup::ShowCashPackOffer(cost->CurrencyAmount() - owned,
                                               Loc("!!CURRENCY_CASH_CLEAR_PVP_COOLDOWN", "clear the cooldown"), clear,
                                               {"roster", "revive"}, nullptr);
        return;
    }
    FindItemController::ShowUpsellAndFind(
        cost->CurrencyID(), cost->CurrencyAmount(), false,
        [clear](bool success) {
            if (success) {
                clear();
            }
        },
        true);
}

// Asks the server to end the cooldown and, once it agrees, goes straight on to the match. Without
// a session nothing is sent. A refusal leaves the player on this screen.
void PreMatchController::ClearCooldown() {
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    Engine::Ref<PreMatchController> self(this);
    auto op = Multiplayer::Multiplayer::ClearPVPCooldown(*session, [self](bool success, const Engine::Json::Object*) {
        if (self && success) {
            Engine::Journey::Log("prematch cooldown cleared");
            self->OnClickMatchMake();
        }
    });
    // The wait for the message is set up before the request is sent, so the reply cannot come
    // before anyone is waiting. Without a bus the request is still sent.
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(OrvCore::KQMPMessageType::CLEAR_PVP_COOLDOWN, nullptr, op);
    }
    op->Execute();
}

// ---- the PVP road ----------------------------------------------------------------------------------------

void PreMatchController::OnClickMatchMake() {
    // Runs the checks that stand between a tap and a match against another player. A feud hands
    // over to its claim and returns. PVP checks the tournament, the team size, the opponent and
    // the racers' health, in that order, then prepares the race context and starts.
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        return;
    }
    const OpponentPtr opponent = CurrentPVPOpponent();
    if (currentMode == MatchMode::FF) {
        if (!opponent || ffPlayerTeamIndexList.empty()) {
            return;
        }
        // The claim holds the start until it is answered; a claim that goes through starts again.
        mMatchStart = true;
        if (FeudStart) {
            // The claim needs the team's index in the feud, which differs from the page number
            // once a team has been skipped.
            FeudStart(ffPlayerTeamIndexList[std::size_t(mCurPlayerTeamIndex)], opponent);
        } else {
            // With no claim hook nobody would answer, so the start is released at once for a later
            // tap.
            mMatchStart = false;
        }
        return;
    }
    if (!CheckTournamentAvailability()) {
        return;
    }
    const auto team = holder->SaveData.MultiplayerData.GetOffensiveTeam();
    // The team list may have empty slots, so its filled places are counted and not its length.
    const auto members = std::count_if(team.begin(), team.end(), [](const auto& c) { return bool(c); });
    if (!QFMultiplayerData::isPVPTeamSizeValid(int(members)) || !opponent || opponents.empty()) {
        return;
    }
    // Either sign of a knocked-out racer stops the start, but only while the health feature is on.
    // Empty slots are passed over.
    if (HealthOn() && std::any_of(team.begin(), team.end(), [](const CharacterPtr& c) {
            return c && (c->CalculateIsInjured() || c->CalculateCurrentHP() == 0);
        })) {
        ShowMessage(Loc("!!PVP_INJURED_WRESTLER", "Racer knocked out"),
                    Loc("!!PVP_INJURED_WRESTLER_DESC", "Heal your knocked-out racers before the race."));
        return;
    }
    PVPHubController::Instance().SelectedOpponent = opponent;
    // The context is prepared before the warning is asked, so it is written even if the player
    // then turns back; a later start writes it again.
    PVPPrep(opponent);
    Engine::Ref<PreMatchController> self(this);
    // A true result means the warning has taken over and starts the match from its callback.
    // Starting here as well would run it twice.
    if (CheckForWarningMessage(team, [self] {
            if (self) {
                self->MatchStartWithFinalUpdates();
            }
        })) {
        return;
    }
    MatchStartWithFinalUpdates();
}

// Writes everything the race reads about both sides into the shared state: quest, mode, both
// teams, and the opponent's category, formation and costume. Without a running tournament or its
// quest, the active quest stays what it was.
void PreMatchController::PVPPrep(const OpponentPtr& opponent) {
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        return;
    }
    GameStateData& context = holder->StateData;
    if (const auto entry = PVPHubController::CurrentTournament(); entry && entry->Quest) {
        context.SetActiveQuest(entry->Quest, entry->Quest->League());
    }
    context.SetMatchMode(MatchMode::PVP);
    const auto team = holder->SaveData.MultiplayerData.GetOffensiveTeam();
    // Every slot is written, with null beyond the team's end, so racers of an earlier match do not
    // remain in the context. The opponent's slots below follow the same rule.
    for (int i = 0; i < kMaxSlots; ++i) {
        context.PlayerCharacters[std::size_t(i)] = std::size_t(i) < team.size() ? team[std::size_t(i)] : nullptr;
    }
    // The roster's 3D models are not shown again before the match; free them for it.
    if (RosterWorldController::HasInstance()) {
        RosterWorldController::Instance()->UnloadRosterAssets();
    }
    context.PVPOpponent = opponent;
    context.OpponentFavoriteCharacterCategory = OpponentTeamCategory();
    context.OpponentFormation = OpponentStartingFormation();
    context.OpponentCostume = nullptr;
    for (int i = 0; i < kMaxSlots; ++i) {
        context.OpponentCharacters[std::size_t(i)] =
            opponent && std::size_t(i) < opponent->characterData.size()
                ? OpponentRacer(opponent->characterData[std::size_t(i)])
                : nullptr;
    }
}

// Copies the attacking team over a defence that is empty or too small, and returns true when it
// did. With 3 needed, a defence of 2 is replaced if the offence has 3. If the offence also has 2
// it is kept, since the copy would gain nothing. Without a tournament quest one defender is
// enough.
bool PreMatchController::ReplaceInvalidDefense() {
    PlayerInfoScript* holder = Holder();
    if (!holder) {
        return false;
    }
    auto& data = holder->SaveData.MultiplayerData;
    const auto count = [](const std::vector<CharacterPtr>& team) {
        return int(std::count_if(team.begin(), team.end(), [](const auto& c) { return bool(c); }));
    };
    const int defense = count(data.GetDefensiveTeam());
    const int offense = count(data.GetOffensiveTeam());
    const auto entry = PVPHubController::CurrentTournament();
    const int needed = entry && entry->Quest ? entry->Quest->GetXvYMatchType(false).getOpponentWaveSize(0) : 1;
    if (defense > 0 && (defense >= needed || defense >= offense)) {
        return false;
    }
    // This changes the local data only; the caller sends the new defence to the server.
    data.CopyOffensiveTeamToDefensiveTeam(false);
    holder->UpdateMultiplayerData(false);
    return true;
}

// The last step before a PVP match. The flag is tested and raised before anything is sent, so a
// second tap, or a warning callback arriving late, cannot start a second match.
void PreMatchController::MatchStartWithFinalUpdates() {
    PlayerInfoScript* holder = Holder();
    if (!holder || mMatchStart) {
        return;
    }
    mMatchStart = true;
    Engine::Journey::Log("prematch start");
    if (!ReplaceInvalidDefense()) {
        MatchStart();
        return;
    }
    // The replaced defence goes to the server first; the match start follows its answer, whatever
    // it is. Nothing sent (no multiplayer name) goes on at once, and the start says why.
    Engine::Ref<PreMatchController> self(this);
    if (!PVPHubController::SetPVPData(
            [self](bool, const Engine::Json::Object*) {
                if (self) {
                    self->MatchStart();
                }
            },
            true)) {
        MatchStart();
    }
}

// ---- the feud's start ----------------------------------------------------------------------------

void PreMatchController::LoadBattleSceneFF() {
    // Starts the brawl once its claim has gone through. It gathers the standing racers of both
    // sides, fills the race context, picks a quest to race on, tells the server and puts the
    // team's health back. The two failures logged here lower mMatchStart, so the player can try
    // again.
    PlayerInfoScript* holder = Holder();
    Session* session = LiveSession();
    const OpponentPtr shown = CurrentPVPOpponent();
    const OpponentPtr& record = shown;
    FactionFeudManager& feud = FactionFeudManager::Instance();
    // The claimed team is reached as in FeudOpponentCharacter, by member id and then team id, but
    // here the whole lineup is taken.
    const FactionFeudMember* rival =
        record && feud.curOpponentMatchup ? feud.curOpponentMatchup->GetMemberByID(record->ID) : nullptr;
    const FeudLineup* claimed = rival ? rival->GetWrestlerTeamById(record->currentLeagueName) : nullptr;
    if (holder && !session) {
        FreeStartWithoutSession();
        return;
    }
    if (!holder || !claimed) {
        Engine::Debug::LogError("feud start: no claimed rival team");
        mMatchStart = false;
        return;
    }
    GameStateData& context = holder->StateData;
    // Both sides race with their standing characters, packed to the front.
    const auto standing = [](const std::vector<CharacterPtr>& from, GameStateData::Team& into) {
        into = {};
        int n = 0;
        for (const CharacterPtr& c : from) {
            if (c && n < kMaxSlots && !c->CalculateIsInjured()) {
                into[std::size_t(n++)] = c;
            }
        }
        return n;
    };
    const std::vector<CharacterPtr> empty;
    const int players = standing(ffPlayerTeamsList.empty() ? empty : ffPlayerTeamsList[std::size_t(mCurPlayerTeamIndex)],
                                 context.PlayerCharacters);
    const int rivals = standing(*claimed, context.OpponentCharacters);
    // One empty side means there is no race. From here on, slot 0 of both teams is known to be
    // filled.
    if (players == 0 || rivals == 0) {
        Engine::Debug::LogError("feud start: no racer standing on one side");
        mMatchStart = false;
        return;
    }
    context.SetMatchMode(MatchMode::FF);
    context.PVPOpponent = shown;
    context.OpponentFavoriteCharacterCategory = OpponentTeamCategory();
    context.OpponentFormation = OpponentStartingFormation();
    context.OpponentCostume = nullptr;
    QFResourceData& resources = holder->SaveData.ResourceData;
    std::vector<std::string> sent;
    std::vector<std::pair<CharacterPtr, int>> heldHP;
    for (int i = 0; i < players; ++i) {
        // Only racers found in the player's own roster are named to the server. Their current
        // health is noted now, before any of the start calls, so that it can be put back at the
        // end.
        if (CharacterPtr owned = resources.GetCharacter(context.PlayerCharacters[std::size_t(i)]->ID)) {
            sent.push_back(owned->ID);
            heldHP.emplace_back(owned, owned->CalculateCurrentHP());
        }
    }
    // The brawl races on the quest registered for its shape (the player's team against one wave).
    // A made-up quest of that shape has no track the race can load, so without a registered one
    // the brawl keeps the PVP tournament's race: the running one's, else the schedule's first.
    QuestData* quest = nullptr;
    if (QuestDataManager::HasInstance()) {
        QuestDataManager& quests = QuestDataManager::Instance();
        // The shape is the two counts: three players against two rivals look for a quest
        // registered as 3 against one wave of 2.
        if (const auto id = quests.FindQuestNameForSpecialMatchType(XvYMatchType(players, {rivals}), false)) {
            quest = quests.GetData(*id, true);
        }
    }
    if (!quest) {
        if (const auto running = PVPHubController::CurrentTournament()) {
            quest = running->Quest;
        }
    }
    if (!quest && PVPScheduleDataManager::HasInstance()) {
        for (const PVPScheduleData* season : PVPScheduleDataManager::Instance().GetDatabase()) {
            for (const auto& t : season ? season->Tournaments : std::vector<std::shared_ptr<PVPTournamentEntry>>{}) {
                // Once a quest is set it is kept, so the first tournament in schedule order that
                // has one wins, though the loops run to the end.
                quest = quest ? quest : (t ? t->Quest : nullptr);
            }
        }
    }
    if (quest) {
        context.SetActiveQuest(quest, quest->League());
    }
    if (Hooks().enterRace) {
        // The race gets the player's lead racer and all the rivals: against three rivals that
        // makes four.
        std::vector<CharacterPtr> racers{context.PlayerCharacters[0]};
        for (int i = 0; i < rivals; ++i) {
            racers.push_back(context.OpponentCharacters[std::size_t(i)]);
        }
        Hooks().enterRace(MatchMode::FF, racers);
    }
    // The first run's brawl is started by the tutorial itself.
    if (!Hooks().ftueComplete || Hooks().ftueComplete()) {
        // The selection is cleaned before it is read below, so the request carries the list as it
        // stands afterwards. Empty choices are left out.
        ConsumableSelectionManager::CleanSelectedConsumables();
        std::vector<std::string> consumables;
        if (holder->SaveData.PlayerData) {
            for (const auto& id : holder->SaveData.PlayerData->SelectedConsumableIDs) {
                if (id && !id->empty()) {
                    consumables.push_back(*id);
                }
            }
        }
        Engine::Journey::Log("prematch sent ff quest=Unknown racers=" + PreMatchShared::JoinIds(sent));
        auto op = Multiplayer::Multiplayer::StartMatch(*session, sent, "ff", "Default", 0, "Default", "Unknown",
                                                       consumables, nullptr, "");
        if (op) {
            if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
                // The handler captures nothing of this screen, so it does not depend on the screen
                // still being there when the answer arrives.
                bus->BlockTillMessage(OrvCore::KQMPMessageType::START_MATCH, [](const std::string&) {
                    auto* b = OrvCore::KQMultiplayer::Instance();
                    const auto* response = b ? b->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH) : nullptr;
                    // A missing response counts as code 0. Codes of 0 and above go on to the
                    // battle, and negative ones show the start error.
                    const int code = response ? response->errorCode : 0;
                    if (code >= 0) {
                        FadeToBattle(false);
                    } else {
                        ShowMatchStartError(code, "", -1, "", "");
                    }
                    return true;
                }, op);
            }
            // Sent only after the wait has been set up, as in ClearCooldown. The save follows, so
            // it is made without waiting for the answer.
            op->Execute();
            holder->SaveQF();
        }
    }
    // Restores the health noted above, so nothing the start calls did to it lasts. This runs for
    // the tutorial's brawl too.
    for (const auto& [character, hp] : heldHP) {
        character->SetCurrentHP(hp);
    }
}
