/*
 * Turns places where an item can be obtained into link records, and builds and fills the list cell
 * that shows one. A link's constructor makes the redirect and the localised description from
 * campaign, store or event data, putting empty text where that data is missing. A cell comes from
 * Create and stays generic until Populate hands it a link; that call sets the lock, the go button
 * and the colours, then lets UpdateSimButton decide what the simulate area shows. Taps come back
 * through OnClickGo, which follows the link's redirect, and OnClickSim, which opens the loot popup
 * for a quest. Player progress, tournament and fight card state come from singletons that may not
 * exist yet, so they are tested before use.
 */
#include "home/finditem/FindDialogueLinks.h"

#include <algorithm>

#include "campaign/screens/LootInfoController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Text.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "fightcard/FightCard.h"
#include "server/bus/KQMultiplayer.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "navigation/redirects/Redirect.h"
#include "session/PlayerInfoScript.h"
#include "store/offers/OffersDataManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace {

using OrvCore::OrvLocalization;
using T = FindDialogueLinkType;

// The lambda runs during static initialisation, for its side effect; the bool itself is not read,
// hence maybe_unused. The two names are the strings that Create passes to KeyButton, so renaming a
// handler means changing both places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FindDialogueLinkTileScript>("OnClickGo", &FindDialogueLinkTileScript::OnClickGo);
    Register<FindDialogueLinkTileScript>("OnClickSim", &FindDialogueLinkTileScript::OnClickSim);
    return true;
}();

// The pairs are applied in order to the same text, so a marker that occurs inside an earlier value
// is replaced as well by a later pair. A marker paired with an empty string simply disappears from
// the text.
std::string Replaced(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [key, value] : values) {
        Engine::ReplaceAll(text, key, value);
    }
    return text;
}

// Points into the singleton's save data, so the caller does not own the result. It is null until
// PlayerInfoScript exists, and callers test for that.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData : nullptr;
}

} // namespace

// ---- the links ------------------------------------------------------------------------------------

void FindDialogueLinkData::OnTapGo() {
    if (redirect) {
        DeepLinkManager::RunRedirect(redirect);
    }
}

// The cell passes itself in, so a kind of link can override this to fill more of the cell than the
// description.
void FindDialogueLinkData::UpdateTile(FindDialogueLinkTileScript& tile) {
    UIUtils::SetText(tile.description, Description);
}

const char* FindDialogueLinkData::KindName(FindDialogueLinkType type) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a name. The return after the switch covers only values outside the enum.
    switch (type) {
    case T::Loot: return "Loot";
    case T::DailyReward: return "DailyReward";
    case T::PVE: return "PVE";
    case T::FightCard: return "FightCard";
    case T::PVP: return "PVP";
    case T::RBE: return "RBE";
    case T::Mission: return "Mission";
    case T::Store: return "Store";
    case T::GrabBag: return "GrabBag";
    }
    return "Loot";
}

std::string FindDialogueLinkData::GetDifficultyModeText(int difficulty) {
    static constexpr const char* kModes[] = {"!!MODE_NORMAL", "!!MODE_HARD", "!!MODE_HELL"};
    // The range test matters because a fight card stores its tier index in the difficulty slot,
    // and the base quest constructor passes that through here. Difficulty 1 gives the text of
    // "!!MODE_HARD"; 3 or -1 gives an empty string instead of reading past the table.
    return difficulty >= 0 && difficulty < 3 ? OrvLocalization::Get(kModes[difficulty]) : std::string();
}

FindDialogueDailyRewardLinkData::FindDialogueDailyRewardLinkData(int day) : targetDay(day) {
    redirect = std::make_shared<RedirectToDailyReward>();
    Populate();
}

void FindDialogueDailyRewardLinkData::Populate() {
    Description = OrvLocalization::Get("!!TOKEN_REDIRECT_DAILY_REWARD");
    LinkType = T::DailyReward;
}

FindDialogueOfferLinkData::FindDialogueOfferLinkData(OffersData* offer) : offer(offer) {
    // A null offer is accepted: the redirect gets an empty ID and Populate blanks the name. The
    // link keeps only the raw pointer, so the offer has to outlive it.
    redirect = std::make_shared<RedirectToOffer>(offer ? offer->ID() : std::string());
    Populate();
}

void FindDialogueOfferLinkData::Populate() {
    Description = Replaced(OrvLocalization::Get("!!TOKEN_REDIRECT_OFFER"),
                           {{"<offerName>", offer ? OrvLocalization::Get(offer->StoreItemName) : std::string()}});
    LinkType = T::Store;
}

FindDialogueLootLinkData::FindDialogueLootLinkData(GachaEventData* loot) : loot(loot) {
    redirect = std::make_shared<RedirectToGacha>(loot ? loot->ID() : std::string());
    Populate();
}

void FindDialogueLootLinkData::Populate() {
    // The name is judged both before and after localisation. A null event, an empty or
    // single-space text, or "!!BLANK" as either the key or the result leads to the general loot
    // text, so the player does not see a sentence with a hole in it.
    const std::string name = loot ? OrvLocalization::Get(loot->Name()) : std::string();
    // An event without a name of its own reads as loot in general.
    if (name.empty() || name == "!!BLANK" || name == " " || (loot && loot->Name() == "!!BLANK")) {
        Description = OrvLocalization::Get("!!GACHA_LOOT_AVAILABLE");
    } else {
        Description = Replaced(OrvLocalization::Get("!!TOKEN_REDIRECT_STORE"), {{"<lootName>", name}});
    }
    LinkType = T::Loot;
}

std::string FindDialogueLootLinkData::GetIconPath() const {
    // An empty path is a meaningful answer: ActivateIconButton then keeps the plain go button for
    // this link.
    return loot && loot->Currency() ? loot->Currency()->IconTexture() : std::string();
}

// This kind, like the event, mission and PVP ones, fills its fields in the constructor and does
// not override Populate, so calling Populate on it later changes nothing. The wording is shared
// with offers, with the bag's name in the offer marker.
FindDialogueGrabBagLinkData::FindDialogueGrabBagLinkData(GrabBagData* bag) : grabBag(bag) {
    redirect = std::make_shared<RedirectToGrabBag>(bag ? bag->ID() : std::string(), true);
    LinkType = T::GrabBag;
    Description = Replaced(OrvLocalization::Get("!!TOKEN_REDIRECT_OFFER"),
                           {{"<offerName>", bag ? OrvLocalization::Get(bag->DisplayName) : std::string()}});
}

FindDialogueRBELinkData::FindDialogueRBELinkData(std::shared_ptr<RBEEventData> event, std::string description)
    : RBEEvent(std::move(event)) {
    // The redirect is built from the member because the event parameter has already been moved
    // from and is empty here. The description arrives finished from the caller, so no markers are
    // filled in.
    redirect = std::make_shared<RedirectToRBE>(RBEEvent);
    LinkType = T::RBE;
    Description = std::move(description);
}

std::string FindDialogueRBELinkData::GetIconPath() const {
    return RBEEvent ? RBEEvent->EventIcon : std::string();
}

FindDialogueMissionLinkData::FindDialogueMissionLinkData(std::shared_ptr<RBEEventData> event, Tab tab,
                                                         std::string description)
    : RBEEvent(std::move(event)), targetTab(tab) {
    // The event is not part of this redirect, which needs only the tab's name; it is kept for the
    // icon path.
    redirect = std::make_shared<RedirectToMissions>(tab == Tab::Achievements ? "Achievements" : "Missions");
    LinkType = T::Mission;
    Description = std::move(description);
}

std::string FindDialogueMissionLinkData::GetIconPath() const {
    return RBEEvent ? RBEEvent->EventIcon : std::string();
}

namespace {

// The season's name and the countdown to the tournament's end, as both PVP texts show them.
std::string PVPText(const char* key, std::initializer_list<std::pair<const char*, std::string>> more) {
    // Holding a shared pointer keeps the tournament entry alive while the text is built, even if
    // the multiplayer object switches to another one. With no instance or no tournament, the
    // season name and timer markers become empty.
    const std::shared_ptr<PVPTournamentEntry> tournament =
        OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry : nullptr;
    std::string text = Replaced(
        OrvLocalization::Get(key),
        {{"<seasonName>", tournament ? OrvLocalization::Get(tournament->SeasonName) : std::string()},
         {"<timer>", tournament ? PlayerInfoScript::BuildSeasonDaysString(int(tournament->GetSecondsUntilTournamentEnd()))
                                : std::string()}});
    for (const auto& [marker, value] : more) {
        Engine::ReplaceAll(text, marker, value);
    }
    return text;
}

} // namespace

// The two constructors differ only in pointer type, so a bare nullptr argument is ambiguous and
// does not compile; a null has to be passed as a typed pointer.
FindDialoguePVPLinkData::FindDialoguePVPLinkData(const PVPMilestoneEntry* milestone) : pvpMilestone(milestone) {
    redirect = std::make_shared<RedirectToPVP>();
    LinkType = T::PVP;
    FamePoint = milestone ? milestone->FamePointRequired : 0;
    const auto& player = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    // The text shows the fame still to earn, not the milestone's threshold. With 500 required and
    // 320 already earned, the amount is 180; without player data the earned fame counts as 0 and
    // the amount is 500.
    Description = PVPText("!!TOKEN_REDIRECT_PVP", {{"<amount>", std::to_string(FamePoint - (player ? player->fame : 0))}});
}

FindDialoguePVPLinkData::FindDialoguePVPLinkData(const PVPLeaderboardEntry* leaderboard) : pvpLeaderboard(leaderboard) {
    redirect = std::make_shared<RedirectToPVP>();
    LinkType = T::PVP;
    pvpLeaderboardID = leaderboard ? leaderboard->LeaderboardID : std::string();
    // The league is looked up separately because an entry may have none; its marker is then
    // blanked while the season and timer are still filled in.
    const PVPLeaderboardData* league = leaderboard ? leaderboard->LeaderboardLeague : nullptr;
    Description = PVPText("!!TOKEN_REDIRECT_PVP_LEAGUE_REWARD",
                          {{"<league>", league ? OrvLocalization::Get(league->LeagueName) : std::string()}});
}

// During this constructor a call to Populate reaches this class's version, even when a derived
// link is being built. That is why the derived constructors call Populate again themselves.
FindDialoguePVELinkData::FindDialoguePVELinkData(QuestData* quest, int difficulty, std::string item)
    : quest(quest), difficulty(difficulty), item(std::move(item)) {
    redirect = std::make_shared<RedirectToQuest>(quest, difficulty, nullptr);
    Populate();
}

std::string FindDialoguePVELinkData::QuestText(const char* key) const {
    // A quest without a league still gets its level number and level name; only the book and
    // chapter go blank. The book and level names are localisation keys, whereas the chapter name
    // and level number are inserted as returned.
    const LeagueData* league = quest ? quest->League() : nullptr;
    return Replaced(OrvLocalization::Get(key),
                    {{"<bookName>", league ? OrvLocalization::Get(league->BookName) : std::string()},
                     {"<chapterName>", league ? league->Name() : std::string()},
                     {"<levelNumber>", quest ? quest->LevelNo() : std::string()},
                     {"<levelName>", quest ? OrvLocalization::Get(quest->LevelName()) : std::string()}});
}

void FindDialoguePVELinkData::Populate() {
    Description = QuestText("!!TOKEN_REDIRECT_THE_ROAD") + " [" + GetDifficultyModeText(difficulty) + "]";
    LinkType = T::PVE;
}

int FindDialoguePVELinkData::GetStarCount() const {
    // The count comes back through the last argument. Starting at -1 keeps "no progress or no
    // quest" distinct from a quest with 0 stars.
    int stars = -1;
    if (QFPVEProgressionData* progress = Progress(); progress && quest) {
        progress->GetQuestStarCount(difficulty, quest, stars);
    }
    return stars;
}

bool FindDialoguePVELinkData::CanSim() const {
    QFPVEProgressionData* progress = Progress();
    return progress && quest && progress->CanSim(quest, difficulty);
}

FindDialogueLTPVELinkData::FindDialogueLTPVELinkData(QuestData* quest, int difficulty, std::string item)
    : FindDialoguePVELinkData(quest, difficulty, std::move(item)) {
    // Replaces the ordinary quest text that the base constructor has just written. The redirect to
    // the quest made there is kept.
    Populate();
}

void FindDialogueLTPVELinkData::Populate() {
    LeagueData* league = quest ? quest->League() : nullptr;
    // QuestText fills the quest markers first and leaves the timer marker in place for this second
    // pass.
    Description = Replaced(QuestText("!!TOKEN_REDIRECT_LT_TOURS"),
                           {{"<timer>", league ? PlayerInfoScript::BuildSeasonDaysString(int(league->GetTimeLeft()))
                                               : std::string()}});
    LinkType = T::PVE;
}

FindDialogueFightCardLinkData::FindDialogueFightCardLinkData(QuestData* quest, int tierIndex, std::string item)
    : FindDialoguePVELinkData(quest, tierIndex, std::string()) {
    (void)item;
    // Takes the place of the quest redirect set by the base constructor, so the go button opens
    // the card instead of the single quest. Populate then also changes the kind from PVE to
    // FightCard.
    redirect = std::make_shared<RedirectToFightCard>(false, quest ? quest->League() : nullptr);
    Populate();
}

void FindDialogueFightCardLinkData::Populate() {
    // The stored index counts from 0 and the shown tier from 1, so index 0 reads as tier 1. Calls
    // into the progress data keep using the index.
    fcTier = difficulty + 1;
    LeagueData* league = quest ? quest->League() : nullptr;
    // Stays empty unless the feature, its manager, the league and a card for that league are all
    // found; the timer marker then vanishes from the text.
    std::string timer;
    auto* feature = Orv::GameFeatures::FightCardFeature::HasInstance() ? Orv::GameFeatures::FightCardFeature::Instance()
                                                                        : nullptr;
    if (feature && feature->Manager && league) {
        if (const FightCard* card = feature->Manager->GetFightCardOfLeagueID(league->ID())) {
            timer = PlayerInfoScript::BuildSeasonDaysString(int(card->GetTimeRemaining()));
        }
    }
    Description = Replaced(OrvLocalization::Get("!!TOKEN_REDIRECT_FIGHTCARD"),
                           {{"<fc_name>", league ? league->Name() : std::string()},
                            {"<tier>", std::to_string(fcTier)},
                            {"<levelNumber>", quest ? quest->LevelNo() : std::string()},
                            {"<timer>", timer}});
    LinkType = T::FightCard;
}

bool FindDialogueFightCardLinkData::CanSim() const {
    QFPVEProgressionData* progress = Progress();
    // Asks about the whole league rather than the one quest, as the base version does, and passes
    // the 0-based tier index, not fcTier.
    return progress && quest && progress->CanSim(quest->League(), difficulty);
}

// ---- the cell -------------------------------------------------------------------------------------

Engine::Color FindDialogueLinkTileScript::PlateColor(FindDialogueLinkType type) {
    switch (type) {
    case T::Loot:
    case T::GrabBag: return {0.55f, 0.35f, 0.75f, 1}; // the store's plate
    case T::DailyReward: return {0.85f, 0.65f, 0.2f, 1};
    case T::PVE: return {0.25f, 0.5f, 0.8f, 1};
    case T::FightCard: return {0.8f, 0.3f, 0.3f, 1};
    case T::PVP: return {0.8f, 0.45f, 0.15f, 1};
    case T::RBE: return {0.3f, 0.7f, 0.6f, 1};
    case T::Mission: return {0.45f, 0.65f, 0.3f, 1};
    case T::Store: return {0.6f, 0.5f, 0.3f, 1}; // the loot plate
    }
    // Reached only for a value outside the enum; it is the same grey that Create gives the plate
    // before a link is set.
    return {0.4f, 0.4f, 0.4f, 1};
}

// Returned by value because Populate appends one more screen name to the list. The daily reward
// has no blocking screens of its own, so only that added name can block it.
std::vector<std::string> FindDialogueLinkTileScript::ScreensBlocking(FindDialogueLinkType type) {
    switch (type) {
    case T::Loot: return {"frontEnd_store", "frontEnd_gacha_details", "frontEnd_store_detail"};
    case T::PVE:
    case T::FightCard: return {"frontEnd_playHub"};
    case T::PVP: return {"frontEnd_pvp_hub"};
    case T::RBE: return {"frontEnd_rbe_event_details"};
    case T::Mission: return {"frontEnd_mission_main"};
    case T::Store: return {"frontEnd_store"};
    case T::GrabBag: return {"frontEnd_store", "frontEnd_gacha_details"};
    case T::DailyReward: return {};
    }
    return {};
}

// Builds the parts once and stores references to them in the tile, which Populate later shows,
// hides and recolours. Rows are 130 apart and 120 high, leaving a gap of 10: index 2 sits at y
// -260. Several parts share a position on purpose, so a fresh cell needs Populate before it is a
// sensible sight.
FindDialogueLinkTileScript* FindDialogueLinkTileScript::Create(Engine::Transform* parent, int index) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("FindLink_" + std::to_string(index), parent, {0, -float(index) * 130.0f}, {820, 120});
    auto* tile = go->AddComponent<FindDialogueLinkTileScript>();
    tile->BackgroundBlock.Reset(Paint(go, Engine::Color(0.25f, 0.3f, 0.4f)));
    Engine::GameObject* plate = Box("Plate", go->transform(), {-395, 0}, {30, 120});
    tile->BGPlate.Reset(Paint(plate, Engine::Color(0.4f, 0.4f, 0.4f)));
    // A rich label that shrinks to fit, so the list can give every description one size; it ends
    // left of the simulate button.
    auto* description = Box("Description", go->transform(), {-130, 15}, {480, 80})->AddComponent<RGlyph::OrvRichGlyphLabel>();
    description->enableAutoSizing = true;
    description->fontSizeMin = 14;
    description->fontSizeMax = 26;
    description->SetFontSize(26);
    description->alignment = Engine::TextAlignmentOptions::Center;
    description->raycastTarget = false;
    tile->description.Reset(description);
    // Each step makes an empty and a full star at the same spot, at x -300, -260 and -220. Both
    // vectors therefore have matching indexes, which UpdateSimButton relies on to show one star of
    // each pair.
    for (int i = 0; i < kSimStars; ++i) {
        Engine::Transform* t = go->transform();
        Engine::GameObject* empty = Box("EmptyStar" + std::to_string(i), t, {-300.0f + float(i) * 40, -40}, {32, 32});
        Paint(empty, Engine::Color(0.3f, 0.3f, 0.3f))->raycastTarget = false;
        Engine::GameObject* full = Box("Star" + std::to_string(i), t, {-300.0f + float(i) * 40, -40}, {32, 32});
        Paint(full, Engine::Color(1.0f, 0.85f, 0.2f))->raycastTarget = false;
        tile->EmptyStars.emplace_back(empty);
        tile->ProgressStars.emplace_back(full);
    }
    Engine::Button* go_ = KeyButton("GoButton", go->transform(), {330, 0}, {140, 90}, "!!BUTTON_GO", tile, "OnClickGo");
    tile->goGoButton.Reset(go_->gameObject());
    // Occupies the same place as the plain go button and calls the same handler; it starts
    // inactive, and ActivateIconButton swaps the two.
    Engine::Button* iconGo =
        KeyButton("GoWithIconButton", go->transform(), {330, 0}, {140, 90}, "!!BUTTON_GO", tile, "OnClickGo");
    Engine::GameObject* icon = Box("Icon", iconGo->transform(), {-45, 0}, {50, 50});
    tile->iconImage.Reset(Paint(icon, Engine::Color(1, 1, 1)));
    tile->iconImage->raycastTarget = false;
    tile->goGoWithIconButton.Reset(iconGo->gameObject());
    iconGo->gameObject()->SetActive(false);
    Engine::GameObject* lock = Box("Lock", go->transform(), {330, 0}, {90, 90});
    Paint(lock, Engine::Color(0.1f, 0.1f, 0.1f));
    KeyLabel(lock, "!!LOCKED", 22);
    tile->goLock.Reset(lock);
    Engine::Button* sim = KeyButton("SimButton", go->transform(), {180, 0}, {140, 90}, "!!SIM", tile, "OnClickSim");
    tile->SimButton.Reset(sim->gameObject());
    tile->SimReadyBG.Reset(Box("SimReady", sim->transform(), {0, -50}, {140, 8}));
    Paint(tile->SimReadyBG.Get(), Engine::Color(0.3f, 0.9f, 0.4f))->raycastTarget = false;
    tile->SimNotReadyBG.Reset(Box("SimNotReady", sim->transform(), {0, -50}, {140, 8}));
    Paint(tile->SimNotReadyBG.Get(), Engine::Color(0.5f, 0.5f, 0.5f))->raycastTarget = false;
    // Lies where the simulate button is. UpdateSimButton hides both and then shows at most one of
    // them, depending on whether the link is a fight card or a plain quest.
    Engine::GameObject* simEvent = Box("SimEventGroup", go->transform(), {180, 0}, {160, 100});
    tile->SimEventGroup.Reset(simEvent);
    tile->SimEventReadyGroup.Reset(Box("Ready", simEvent->transform(), {0, 0}, {160, 100}));
    KeyLabel(tile->SimEventReadyGroup.Get(), "!!SIM", 24);
    Engine::GameObject* notReady = Box("NotReady", simEvent->transform(), {0, 0}, {160, 100});
    tile->SimEventNotReadyGroup.Reset(notReady);
    tile->StarCountText.Reset(BlankText("Stars", notReady->transform(), {0, 20}, {160, 40}, 22));
    tile->AvailableSimCountText.Reset(BlankText("Sims", notReady->transform(), {0, -25}, {160, 40}, 20));
    simEvent->SetActive(false);
    return tile;
}

void FindDialogueLinkTileScript::Populate(std::shared_ptr<FindDialogueLinkData> data) {
    Data = std::move(data);
    // Hidden first because a cell can be filled again with another link, and ActivateIconButton,
    // which sets this button, is not reached for locked or blocked links. A null link stops right
    // after this and leaves the other parts as they were.
    UIUtils::SetShown(goGoWithIconButton, false);
    if (!Data) {
        return;
    }
    Data->UpdateTile(*this);
    UIUtils::SetShown(goLock, Data->bModeLocked);
    UIUtils::SetShown(goGoButton, !Data->bModeLocked);
    if (BackgroundBlock) {
        // Has to come before UpdateSimButton, which may replace this colour with the simmable one.
        // Setting it on each fill is also what removes that colour left by an earlier link.
        BackgroundBlock->SetColor(Data->bModeLocked ? LockedBlockColor : UnlockedBlockColor);
    }
    if (BGPlate) {
        BGPlate->SetColor(PlateColor(Data->LinkType));
    }
    // Records the screens open at the moment of filling. OnClickGo reads this stored answer, so a
    // screen opened or closed later counts only after another Populate. Without a UIManager
    // nothing blocks.
    cannotNav = false;
    if (UIManager::HasInstance()) {
        const UIManager* screens = UIManager::Instance();
        std::vector<std::string> blocking = ScreensBlocking(Data->LinkType);
        // A grab bag popup on the stack blocks every kind.
        blocking.emplace_back("frontEnd_grabBag");
        cannotNav = std::any_of(blocking.begin(), blocking.end(),
                                [screens](const std::string& name) { return screens->GetScreen(name) != nullptr; });
    }
    // A blocked link loses its go button altogether, while a locked one still shows its lock. Only
    // a link that is neither blocked nor locked may switch to the icon button.
    if (cannotNav) {
        UIUtils::SetShown(goGoButton, false);
    } else if (!Data->bModeLocked) {
        ActivateIconButton();
    }
    UpdateSimButton();
}

// There are three outcomes: ready; not ready but with stars, which shows the star rate and the
// simulations left; and no stars yet, which hides both halves. The caller has already ruled out a
// locked link.
void FindDialogueLinkTileScript::UpdateFightCardSim(const FindDialogueFightCardLinkData& card) {
    UIUtils::SetShown(SimEventGroup, true);
    if (card.CanSim()) {
        UIUtils::SetShown(SimEventReadyGroup, true);
        UIUtils::SetShown(SimEventNotReadyGroup, false);
        return;
    }
    UIUtils::SetShown(SimEventReadyGroup, false);
    QFPVEProgressionData* progress = Progress();
    const LeagueData* league = card.GetQuest() ? card.GetQuest()->League() : nullptr;
    int total = 0;
    int current = 0;
    if (progress && league) {
        progress->GetLeagueQuestStarsEarnedRate(card.GetDifficulty(), league, total, current, true);
    }
    // Both counts stay 0 when progress or league is missing, so this return also covers that case,
    // and the code below can use progress without another null test.
    if (current < 1) {
        UIUtils::SetShown(SimEventNotReadyGroup, false);
        return;
    }
    UIUtils::SetShown(SimEventNotReadyGroup, true);
    // With 7 stars earned out of 12 the label reads "7/12".
    UIUtils::SetText(StarCountText, std::to_string(current) + "/" + std::to_string(total));
    const int sims = progress->GetSimCount(league, card.GetDifficulty());
    // Left empty when no simulations remain, and still written to the label below, so a count from
    // a previously shown link does not linger.
    std::string simText;
    if (sims >= 1) {
        simText = OrvLocalization::Get("!!SIM_COUNT_SHORT");
        Engine::ReplaceAll(simText, "<Count>", std::to_string(sims));
    }
    UIUtils::SetText(AvailableSimCountText, simText);
}

// Does not test for a lock or a blocking screen itself; Populate calls it only after ruling out
// both. Kinds that fall to the default case keep the plain button, even if they have an icon path.
void FindDialogueLinkTileScript::ActivateIconButton() {
    if (!Data || !goGoWithIconButton) {
        return;
    }
    const std::string path = Data->GetIconPath();
    bool withIcon = false;
    switch (Data->LinkType) {
    case T::Loot:
    case T::RBE:
    case T::Store:
        withIcon = !path.empty();
        if (withIcon && iconImage) {
            UIAssets::Current().LoadLooseTextureToImage(path, iconImage.Get(), nullptr, {});
        }
        break;
    case T::Mission:
        // A mission uses the icon button whatever its icon path says, since its picture is the
        // shared mission sprite and not a loaded texture.
        withIcon = true;
        if (iconImage && SharedSpritesHolder::HasInstance()) {
            iconImage->SetSprite(SharedSpritesHolder::Instance()->IconMissionMenu);
        }
        break;
    default:
        break;
    }
    UIUtils::SetShown(goGoWithIconButton, withIcon);
    // Both buttons sit at the same position, so the plain one goes away as soon as the icon one is
    // shown.
    if (withIcon) {
        UIUtils::SetShown(goGoButton, false);
    }
}

void FindDialogueLinkTileScript::OnClickGo() {
    if (!Data) {
        return;
    }
    // A blocked tap is answered with a notice and the error sound, and the redirect is not run.
    // The sound and the journey entry do not depend on the popup controller being there.
    if (cannotNav) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowNotice(OrvLocalization::Get("!!FIND_CANNOT_NAV_FROM_HERE"), 1.0f);
        }
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        Engine::Journey::Log(std::string("finditem link ") + FindDialogueLinkData::KindName(Data->LinkType) +
                             " cannot navigate");
        return;
    }
    Data->OnTapGo();
}

void FindDialogueLinkTileScript::OnClickSim() {
    // The cast gives null both for a cell without data and for a link that is not a quest. The
    // stars are read again at the tap instead of relying on how the button was drawn; a missing
    // record gives -1 and is turned away like any count below 3.
    const auto* pve = dynamic_cast<const FindDialoguePVELinkData*>(Data.get());
    if (!pve || pve->GetStarCount() < kSimStars) {
        return;
    }
    LootInfoController::CreateLootInfoPopup(pve->GetQuest(), LootInfoMode::SIM_AVAILABLE, pve->GetDifficulty(),
                                            pve->GetItem());
}

void FindDialogueLinkTileScript::UpdateSimButton() {
    // Both simulate areas are cleared first, so the early returns below leave nothing over from
    // the link shown before.
    UIUtils::SetShown(SimButton, false);
    UIUtils::SetShown(SimEventGroup, false);
    // Fight cards have to be tested before quests: their class derives from the quest link, so the
    // cast further down would accept them too and show the quest's button and stars.
    if (const auto* card = dynamic_cast<const FindDialogueFightCardLinkData*>(Data.get())) {
        for (std::size_t i = 0; i < ProgressStars.size() && i < EmptyStars.size(); ++i) {
            UIUtils::SetShown(ProgressStars[i], false);
            UIUtils::SetShown(EmptyStars[i], false);
        }
        if (!Data->bModeLocked) {
            UpdateFightCardSim(*card);
        }
        return;
    }
    const auto* pve = dynamic_cast<const FindDialoguePVELinkData*>(Data.get());
    // Data is read only once the cast has succeeded, so an empty cell passes through here and just
    // has its stars hidden.
    const int stars = pve && !Data->bModeLocked ? pve->GetStarCount() : -1;
    // With 2 stars, indexes 0 and 1 show the full star and index 2 the empty one. A count of -1 on
    // an unlocked quest shows three empty stars; a locked quest or another kind of link shows
    // none.
    for (std::size_t i = 0; i < ProgressStars.size() && i < EmptyStars.size(); ++i) {
        UIUtils::SetShown(ProgressStars[i], pve && int(i) < stars);
        UIUtils::SetShown(EmptyStars[i], pve && !Data->bModeLocked && int(i) >= stars);
    }
    if (!pve || Data->bModeLocked) {
        return;
    }
    const bool ready = stars >= kSimStars;
    UIUtils::SetShown(SimButton, true);
    if (SimButton) {
        if (auto* button = SimButton->GetComponent<Engine::Button>()) {
            // With fewer than three stars the button stays visible but cannot be pressed, and the
            // bar beneath it switches to the not-ready one.
            button->SetInteractable(ready);
        }
    }
    UIUtils::SetShown(SimReadyBG, ready);
    UIUtils::SetShown(SimNotReadyBG, !ready);
    // This only ever sets the simmable colour; otherwise the one chosen in Populate stands.
    if (ready && BackgroundBlock) {
        BackgroundBlock->SetColor(SimmableBlockColor);
    }
}
