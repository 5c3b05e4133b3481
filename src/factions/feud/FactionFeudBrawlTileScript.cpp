/*
 * Draws the brawl as rows, an own member on the left and a rival on the right, with one strip per
 * lineup, and marks which own lineup has claimed which rival one. Populate builds the rows, first
 * putting the rivals' claims back to those the last panel stored; RefreshDisplay then updates the
 * strips in place and queues the pause, the releases and the new marks. The queue is held until
 * loading screens and the intro are gone. Strips work on copies of their member, so new feud data
 * shows only after a Refresh. Failsafes retry, reveal or close a panel that does not come up.
 */
#include "factions/feud/FactionFeudBrawlTileScript.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudScoringDataManager.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/MatchMode.h"
#include "navigation/loading/LoadingScreenController.h"
#include "navigation/loading/SlideShowController.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

// The rows' measures: a row holds both members' names, scores and lineups at a readable size.
constexpr float kRowHeight = 160;
// The width all of one member's strips share, equal to the width of the "Squads" box made in
// BuildRows.
constexpr float kHalfWidth = 500;
constexpr float kStripWidth = 240;
constexpr float kStripHeight = 100;
// The widest a racer tile gets; Draw narrows it when a lineup would not fit its strip.
constexpr float kTileWidth = 76;
constexpr float kTileHeight = 56;
const Engine::Color kRowColour(0.14f, 0.16f, 0.24f);
const Engine::Color kRacerColour(0.22f, 0.36f, 0.6f);
const Engine::Color kOutColour(0.35f, 0.12f, 0.12f);
const Engine::Color kEmptyColour(0.2f, 0.2f, 0.24f);
const Engine::Color kHealthColour(0.3f, 0.8f, 0.35f);
// The mark's face lies over the strip's racers and power: it only tints them. Its band is solid.
const Engine::Color kMarkColour(0.8f, 0.3f, 0.1f, 0.35f);
const Engine::Color kBandColour(0.8f, 0.3f, 0.1f, 1.0f);
// One colour per own row; each part of the mark keeps its own alpha.
const std::vector<Engine::Color> kPlayerColours = {
    {0.85f, 0.3f, 0.1f}, {0.15f, 0.55f, 0.9f}, {0.3f, 0.8f, 0.3f},  {0.9f, 0.75f, 0.1f}, {0.7f, 0.3f, 0.85f},
    {0.1f, 0.8f, 0.75f}, {0.9f, 0.4f, 0.6f},   {0.55f, 0.4f, 0.2f}, {0.6f, 0.6f, 0.65f}, {0.95f, 0.55f, 0.2f},
};

} // namespace

// ---- strips ------------------------------------------------------------------------------------

void FactionFeudBrawlGantrekTileScript::Populate(const CharacterItem& wrestler, bool isOpponent) {
    // A strip's tile is a few letters wide: it names the racer by its short name where it has one.
    const std::string shortName = wrestler.Form ? wrestler.Form->ShortName() : std::string();
    UIUtils::SetText(nameText,
                     shortName.empty() ? wrestler.Name() : OrvCore::OrvLocalization::Get(shortName));
    // Boosts are looked up for the side the racer fights on, so the same racer can show the
    // indicator on one side and not on the other.
    const bool boosted =
        wrestler.Form && BoostDataManager::HasInstance() &&
        !BoostDataManager::Instance()
             .GetActiveBoosts(wrestler.Form, isOpponent ? OrvCore::PlayerType::Opponent() : OrvCore::PlayerType::User(),
                              MatchMode::FF)
             .empty();
    UIUtils::SetShown(boostIndicatorObj, boosted);
    // The HP the feud stored: working it out again would write it back into the shared racer.
    // Both without persistent boosts, so a boosted racer at full health shows a full bar.
    const int hp = wrestler.CurrentHPBase(), max = wrestler.GetBaseStat(0);
    // A maximum of 0 or less counts as unhurt, which also keeps the division below from dividing
    // by zero.
    const bool hurt = max > 0 && hp < max;
    // 300 of 1200 HP gives 0.25, and a negative HP is held at 0. An unhurt racer gets 1 and its
    // bar is hidden.
    healthBarFill = hurt ? std::clamp(float(hp) / float(max), 0.0f, 1.0f) : 1.0f;
    UIUtils::SetShown(healthBarObj, hurt);
}

// Gives an empty string without a member or when the index is outside teamIds, which is checked on
// its own because its length need not match that of wrestlerTeams.
std::string FactionFeudBrawlGantrekListScript::TeamId() const {
    return member && teamIndex >= 0 && std::size_t(teamIndex) < member->teamIds.size()
               ? member->teamIds[std::size_t(teamIndex)]
               : std::string();
}

void FactionFeudBrawlGantrekListScript::Populate(const FactionFeudMember* newMember, int newTeamIndex, bool opponent) {
    // The index and side are set before Refresh because the redraw reads both.
    teamIndex = newTeamIndex;
    isOpponent = opponent;
    Refresh(newMember);
}

void FactionFeudBrawlGantrekListScript::Refresh(const FactionFeudMember* newMember) {
    // Takes a copy, so the strip does not depend on the caller's member staying alive. Null
    // empties the strip.
    member = newMember ? std::optional<FactionFeudMember>(*newMember) : std::nullopt;
    Draw();
}

void FactionFeudBrawlGantrekListScript::Draw() {
    // One entry per slot in lineup order: "empty", "out" or the racer's ID. It is filled even when
    // there is no parent to put tiles under.
    tileTexts.clear();
    if (tileParent) {
        for (Engine::Transform* child : tileParent->transform()->children()) {
            Engine::Object::Destroy(child->gameObject());
        }
    }
    // Also covers a refreshed member with fewer lineups than before: a strip whose index no longer
    // exists shows power 0 and no tiles.
    if (!member || teamIndex < 0 || std::size_t(teamIndex) >= member->wrestlerTeams.size()) {
        UIUtils::SetText(powerText, "0");
        return;
    }
    const FeudLineup& lineup = member->wrestlerTeams[std::size_t(teamIndex)];
    for (const auto& c : lineup) {
        // A knocked-out racer counts as its member's brawl counts it.
        const bool out = c && (member->isPlayer ? member->FindCharacterHP(c->ID) == 0 || c->CalculateIsInjured()
                                                : c->CurrentHPBase() <= 0);
        tileTexts.push_back(!c ? "empty" : out ? "out" : c->ID);
        if (!tileParent) {
            continue;
        }
        const float slots = float(lineup.size());
        const auto* tilesRect = dynamic_cast<const Engine::RectTransform*>(tileParent->transform());
        const float stripWidth = tilesRect ? tilesRect->rect().width : kStripWidth;
        // The 4 is the spacing of the tile row. In a strip 240 wide, three slots would get 77.3
        // each and are held at 76, while five get (240 - 16) / 5 = 44.8.
        const float tileWidth = std::min(kTileWidth, (stripWidth - 4 * (slots - 1)) / slots);
        Engine::GameObject* tile = ScreenLayout::Box(!c ? "EmptySlot" : out ? "Injured" : "Racer", tileParent->transform(),
                                                     {0, 0}, {tileWidth, kTileHeight});
        // Tiles ignore raycasts so that a tap on them reaches the button on the whole strip.
        ScreenLayout::Paint(tile, !c ? kEmptyColour : out ? kOutColour : kRacerColour)->raycastTarget = false;
        auto* label = ScreenLayout::Label(ScreenLayout::Box("Name", tile->transform(), {0, 4}, {tileWidth - 4, 30}), "", 18);
        // Only a racer still standing gets the tile script with its bar and boost mark; empty and
        // knocked-out slots carry just a label.
        if (c && !out) {
            auto* racer = tile->AddComponent<FactionFeudBrawlGantrekTileScript>();
            racer->nameText.Reset(label);
            Engine::GameObject* bar = ScreenLayout::Box("HealthBar", tile->transform(), {0, -22}, {tileWidth - 10, 8});
            ScreenLayout::Paint(bar, kHealthColour)->raycastTarget = false;
            racer->healthBarObj.Reset(bar);
            racer->boostIndicatorObj.Reset(ScreenLayout::Box("BoostIndicator", tile->transform(), {tileWidth / 2 - 8, 22}, {14, 14}));
            racer->Populate(*c, isOpponent);
        } else {
            label->SetText(OrvCore::OrvLocalization::Get(c ? "!!FF_DEFEATED" : "!!FF_EMPTY"));
        }
    }
    // Knocked-out racers still count here, so the power shown is that of the whole lineup and not
    // of what is left of it.
    UIUtils::SetText(powerText, std::to_string(FactionFeudStrikeGroupScript::GetTeamTalent(lineup)));
}

namespace {
// A tween that is missing, disabled or on an inactive object cannot be played now; Attack and
// Release queue theirs for Update in that case.
bool CanPlay(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->gameObject()->activeInHierarchy() && tween->enabled();
}
} // namespace

void FactionFeudBrawlGantrekListScript::Update() {
    // The flag is cleared as the tween starts, so a queued fade plays once, on the first frame it
    // can.
    if (queueAttackTween && CanPlay(attackTween)) {
        queueAttackTween = false;
        attackTween->Play();
    }
    if (queueReleaseTween && CanPlay(releaseTween)) {
        queueReleaseTween = false;
        releaseTween->Play();
    }
}

void FactionFeudBrawlGantrekListScript::Attack(int colorIndex) {
    // AnimateNewClaims calls this for claims that are already marked too. The fade plays only when
    // the mark first appears, while the name and colour below are renewed on each call.
    if (!IsClaimDisplayed) {
        IsClaimDisplayed = true;
        queueReleaseTween = false;
        if (releaseTween) {
            releaseTween->ForceEnd(); // a release fading out must not switch the new mark off
        }
        if (CanPlay(attackTween)) {
            attackTween->Play();
        } else {
            // Without a tween nothing is queued, and the mark simply appears through the SetShown
            // below.
            queueAttackTween = bool(attackTween);
        }
    }
    claimColorIndex = colorIndex;
    UIUtils::SetShown(attackMark, true);
    FactionFeudManager& feud = Feud();
    // A rival strip names the own member who claimed it, and an own strip names the rival member
    // it goes against. A claimant or target that cannot be found leaves the name empty.
    if (member && isOpponent && feud.curAllianceMatchup) {
        const FactionFeudMember::ClaimData* claim = member->GetClaim(teamIndex);
        const FactionFeudMember* by = claim ? feud.curAllianceMatchup->GetMemberByID(claim->memberId) : nullptr;
        UIUtils::SetText(attackLabelText, OrvCore::OrvLocalization::Get("!!FF_OPPONENT_ATTACK_LABEL"));
        UIUtils::SetText(val_OpposingCharacterName, by ? by->name : std::string());
    } else if (member && !isOpponent && feud.curOpponentMatchup) {
        const FactionFeudMember* target = feud.curOpponentMatchup->GetClaimedMemberByMemberId(member->ID);
        UIUtils::SetText(attackLabelText, OrvCore::OrvLocalization::Get("!!FF_ALLIANCE_ATTACK_LABEL"));
        UIUtils::SetText(val_OpposingCharacterName, target ? target->name : std::string());
    }
    // A team longer than the colour list takes its colours round again rather than reading past it.
    if (colorIndex < 0 || playerColors.empty()) {
        return;
    }
    // With ten colours, row 11 takes colour 1.
    const Engine::Color colour = playerColors[std::size_t(colorIndex) % playerColors.size()];
    // Each part keeps its own alpha: the face lies over the racers and the power, so it stays see-through.
    for (auto& image : colorImages) {
        if (image) {
            image->SetColor(Engine::Color(colour.r, colour.g, colour.b, image->color().a));
        }
    }
}

void FactionFeudBrawlGantrekListScript::Release() {
    // An unmarked strip is left alone, so AnimateUnclaims may call this on strips without checking
    // them first.
    if (!IsClaimDisplayed) {
        return;
    }
    IsClaimDisplayed = false;
    claimColorIndex = -1;
    // Drops a fade-in still waiting to play, which would otherwise bring the mark back after its
    // release.
    queueAttackTween = false;
    // Without a tween nothing would switch the mark off later, so it is hidden here at once.
    if (!releaseTween) {
        UIUtils::SetShown(attackMark, false);
    } else if (CanPlay(releaseTween)) {
        releaseTween->Play(); // switches the mark off at its end
    } else {
        queueReleaseTween = true;
    }
    UIUtils::SetText(attackLabelText, "");
    UIUtils::SetText(val_OpposingCharacterName, "");
}

void FactionFeudBrawlGantrekListScript::OnClickSquad() {
    FactionFeudManager& feud = Feud();
    // A player who can still fight gets no response from a strip; attacks go through the battle
    // button.
    if (feud.curPlayerRoster && feud.curPlayerRoster->IsDefeated() && OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(OrvCore::OrvLocalization::Get("!!FF_MODAL_KNOCKED_OUT"),
                                                               OrvCore::OrvLocalization::Get("!!FF_MODAL_KNOCKED_OUT_DESC"));
    }
}

// ---- strike group ------------------------------------------------------------------------------

void FactionFeudStrikeGroupScript::Populate(const FactionFeudMember* newMember, bool isOpponent) {
    member = newMember ? std::optional<FactionFeudMember>(*newMember) : std::nullopt;
    UIUtils::SetText(playerName, member ? member->name : OrvCore::OrvLocalization::Get("!!FF_EMPTY"));
    UIUtils::SetText(playerScore, member ? std::to_string(member->warScore) : std::string());
    // A refill replaces the strips of the last fill rather than stacking new ones under them.
    for (auto& strip : teams) {
        if (strip) {
            // Switched off before being destroyed, so the old strip is out of sight whatever
            // moment the destruction takes effect.
            strip->gameObject()->SetActive(false);
            Engine::Object::Destroy(strip->gameObject());
        }
    }
    teams.clear();
    // An empty half keeps its placeholder name and has no strips, so a later Refresh changes
    // nothing but its score.
    if (!member || !squadListParent) {
        return;
    }
    for (std::size_t t = 0; t < member->wrestlerTeams.size(); ++t) {
        // The member's lineups share the half's width.
        const float lineups = float(member->wrestlerTeams.size());
        // The 10 is the spacing between strips. Two lineups would get 245 each and are held at
        // 240; three get (500 - 20) / 3 = 160.
        const float width = std::min(kStripWidth, (kHalfWidth - 10 * (lineups - 1)) / lineups);
        Engine::GameObject* strip = ScreenLayout::Box("Squad" + std::to_string(t), squadListParent->transform(), {0, 0},
                                                      {width, kStripHeight});
        auto* list = strip->AddComponent<FactionFeudBrawlGantrekListScript>();
        // The whole strip takes a tap: a knocked-out player is told why no lineup can be attacked.
        ScreenLayout::Paint(strip, Engine::Color(0, 0, 0, 0));
        // The listener holds a reference it tests at the tap rather than a bare pointer to a strip
        // that may be gone by then.
        Engine::Ref<FactionFeudBrawlGantrekListScript> tapped(list);
        strip->AddComponent<Engine::Button>()->onClick.AddListener([tapped] {
            if (tapped) {
                tapped->OnClickSquad();
            }
        });
        Engine::GameObject* tiles = ScreenLayout::Box("Tiles", strip->transform(), {0, 10}, {width, kTileHeight});
        auto* row = tiles->AddComponent<Engine::HorizontalLayoutGroup>();
        // The layout group must not resize its children, since Draw has already worked out tile
        // widths that fill the strip with this spacing.
        row->SetChildControlWidth(false);
        row->SetChildControlHeight(false);
        row->SetChildForceExpandWidth(false);
        row->SetSpacing(4);
        list->tileParent.Reset(tiles);
        list->powerText.Reset(ScreenLayout::Label(ScreenLayout::Box("Power", strip->transform(), {0, -32}, {width, 24}), "", 18));
        Engine::GameObject* mark = ScreenLayout::Box("AttackMark", strip->transform(), {0, 0}, {width, kStripHeight});
        // The face is a child: the mark's fades set the alpha of an image on the mark itself.
        Engine::Image* markFace =
            ScreenLayout::Paint(ScreenLayout::Fill("ClaimFace", mark->transform()), kMarkColour);
        markFace->raycastTarget = false;
        // The band over the strip and the mark's face both take the claiming row's colour.
        Engine::Image* band = ScreenLayout::Paint(
            ScreenLayout::Box("ClaimBand", mark->transform(), {0, kStripHeight / 2 - 4}, {width, 8}),
            kBandColour);
        band->raycastTarget = false;
        list->colorImages = {Engine::Ref<Engine::Image>(markFace), Engine::Ref<Engine::Image>(band)};
        list->playerColors = kPlayerColours;
        list->attackLabelText.Reset(ScreenLayout::Label(ScreenLayout::Box("AttackLabel", mark->transform(), {0, 14}, {width, 24}), "", 18));
        list->val_OpposingCharacterName.Reset(
            ScreenLayout::Label(ScreenLayout::Box("OpposingName", mark->transform(), {0, -12}, {width, 24}), "", 18));
        // The mark starts hidden, and Attack is what shows it.
        mark->SetActive(false);
        list->attackMark.Reset(mark);
        // One tween fades the mark in and the other fades it out; the release tween also switches
        // the mark off at its end, which Release relies on.
        list->attackTween.Reset(ScreenLayout::Fade(mark, strip->transform(), "attackTween", true, 0.2f, false));
        list->releaseTween.Reset(ScreenLayout::Fade(mark, strip->transform(), "releaseTween", false, 0.2f, true));
        // Comes last because it draws at once, into the tile parent and power label set above.
        list->Populate(&*member, int(t), isOpponent);
        teams.emplace_back(list);
    }
}

// Keeps the strips and their marks and redraws only the contents. The name is not rewritten and no
// strip is added for a new lineup; that takes a Populate.
void FactionFeudStrikeGroupScript::Refresh(const FactionFeudMember* newMember) {
    member = newMember ? std::optional<FactionFeudMember>(*newMember) : std::nullopt;
    UIUtils::SetText(playerScore, member ? std::to_string(member->warScore) : std::string());
    for (auto& strip : teams) {
        if (strip) {
            strip->Refresh(newMember);
        }
    }
}

int FactionFeudStrikeGroupScript::GetTeamTalent(const FeudLineup& team) {
    int talent = 0;
    for (const auto& c : team) {
        // An empty slot adds nothing: 50, empty and 70 make 120.
        talent += c ? c->Talent : 0;
    }
    return talent;
}

// ---- panel -------------------------------------------------------------------------------------

FactionFeudBrawlTileScript* FactionFeudBrawlTileScript::Create(Engine::Transform* parent) {
    // Gives null when the template is missing or does not carry this script, so the caller has to
    // check the result.
    Engine::GameObject* prefab = UIPrefabs::GetPrefab(kTemplateName);
    Engine::GameObject* made = prefab ? Engine::Instantiate(prefab, parent) : nullptr;
    return made ? made->GetComponent<FactionFeudBrawlTileScript>() : nullptr;
}

bool FactionFeudBrawlTileScript::CanBattle(const FactionFeudMatchup* own, const FactionFeudMatchup* rival,
                                           const std::string& playerId) {
    // The battle button is live only if the player has a racer standing in any lineup and some
    // rival lineup is both unclaimed and has a racer uninjured. Either matchup may be null, which
    // means no.
    const FactionFeudMember* me = own ? own->GetMemberByID(playerId) : nullptr;
    bool standing = false;
    if (me) {
        for (const auto& lineup : me->wrestlerTeams) {
            for (const auto& c : lineup) {
                standing = standing || (c && !c->CalculateIsInjured());
            }
        }
    }
    if (!standing || !rival) {
        return false;
    }
    for (const auto& m : rival->members) {
        if (!m) {
            continue;
        }
        for (int i = 0; i < int(m->wrestlerTeams.size()); ++i) {
            // Both conditions have to hold for the same lineup; a claimed one with healthy racers
            // does not count.
            if (m->GetUninjuredWrestlerCount(i) > 0 && !m->IsClaimed(i)) {
                return true;
            }
        }
    }
    return false;
}

bool FactionFeudBrawlTileScript::MemberComparison(const std::optional<FactionFeudMember>& a,
                                                  const std::optional<FactionFeudMember>& b) {
    // Empty places sort after members. Two empty places compare false both ways, as a sort's
    // ordering requires.
    if (!a || !b) {
        return a.has_value() && !b.has_value();
    }
    // The higher total talent comes first, and the name decides only between equals.
    if (a->totalTalent != b->totalTalent) {
        return a->totalTalent > b->totalTalent;
    }
    return Engine::Unicode::CollationCompare(a->name, b->name) < 0;
}

void FactionFeudBrawlTileScript::Populate(bool playIntro) {
    ResetVisibilityFailsafeTicker();
    FactionFeudManager& feud = Feud();
    if (!feud.curAllianceMatchup || !feud.curOpponentMatchup) {
        Engine::Debug::LogError(std::string("matchup for alliance or opponent is null: ") +
                                (feud.curAllianceMatchup ? feud.curAllianceMatchup->teamID : "null") + ", " +
                                (feud.curOpponentMatchup ? feud.curOpponentMatchup->teamID : "null"));
        // PopulateFailsafe calls back into this method, so the flag keeps each failed try from
        // starting another routine. A closing panel is not retried.
        if (!failsafeRunning_ && !closed) {
            failsafeRunning_ = true;
            populateFailsafe_ = StartRoutine(PopulateFailsafe(playIntro));
        }
        return;
    }
    // Ends the retry loop in PopulateFailsafe, which runs until this is set or the panel closes.
    populated_ = true;
    UpdateInfo();
    // The rival rows are first drawn with the claims the last panel showed, so that what changed
    // since plays out after a pause.
    std::vector<std::optional<FactionFeudMember>>& rivals = feud.curOpponentMatchup->members;
    // The real members are kept here while the feud's own list briefly holds the older claims,
    // because BuildRows reads the members straight from the manager.
    const std::vector<std::optional<FactionFeudMember>> source = rivals;
    std::vector<std::optional<FactionFeudMember>> copies = source;
    const bool cached = UpdateFromOpponentCache(copies);
    if (cached) {
        rivals = copies;
    }
    BuildRows();
    if (playIntro) {
        // The hub's title bar comes back with the panel's intro.
        ScreenChrome::Current().ShowTitleBar(FactionFeudController::kShortName, nullptr, false);
        PlayIntro();
    }
    // Unchanged since the last panel: the present claims are marked at once. Changed: the rows
    // show the kept claims unmarked, and the marks follow the queued pause.
    if (!cached) {
        // Runs outside the queue, so the marks are there from the start and no claim is logged as
        // new.
        AnimateNewClaims();
        return;
    }
    // The real claims go back before RefreshDisplay, which reads the members from the manager. The
    // matchup is looked up again rather than used through the earlier reference.
    if (Feud().curOpponentMatchup) {
        Feud().curOpponentMatchup->members = source;
    }
    RefreshDisplay(true);
}

bool FactionFeudBrawlTileScript::UpdateFromOpponentCache(std::vector<std::optional<FactionFeudMember>>& opponents) {
    const std::string text = Engine::SettingsStore::GetString(OPPONENT_CACHE_KEY, "");
    // Removed as soon as it is read, so stored claims are used by one panel only, even if the text
    // turns out to be unreadable.
    Engine::SettingsStore::DeleteKey(OPPONENT_CACHE_KEY);
    if (text.empty()) {
        return false;
    }
    bool changed = false;
    try {
        const std::optional<Engine::Json::Value> value = Engine::Json::TryParse(text);
        const Engine::Json::Value* opps =
            value && value->is_object() ? value->as_object().if_contains("opps") : nullptr;
        if (!opps || !opps->is_array()) {
            return false;
        }
        for (const Engine::Json::Value& entry : opps->as_array()) {
            if (!entry.is_object()) {
                continue;
            }
            const Engine::Json::Object& o = entry.as_object();
            const Engine::Json::Value* id = o.if_contains("ID");
            if (!id || !id->is_string()) {
                continue;
            }
            // A stored rival who is no longer in the matchup is skipped.
            auto copy = std::find_if(opponents.begin(), opponents.end(), [id](const auto& m) {
                return m && m->ID == std::string(id->as_string());
            });
            if (copy == opponents.end()) {
                continue;
            }
            // A reference into the caller's list, so the edits below land in the copies Populate
            // hands over.
            FactionFeudMember& member = **copy;
            const Engine::Json::Value* claims = o.if_contains("claims");
            for (const Engine::Json::Value& c : claims && claims->is_array() ? claims->as_array() : Engine::Json::Array{}) {
                if (!c.is_object()) {
                    continue;
                }
                const auto text = [&c](const char* key) {
                    const Engine::Json::Value* v = c.as_object().if_contains(key);
                    return v && v->is_string() ? std::string(v->as_string()) : std::string();
                };
                const std::string teamId = text("teamId");
                // Stored claims name a lineup by ID while GetClaim takes an index, so the ID is
                // turned into its position first.
                const auto at = std::find(member.teamIds.begin(), member.teamIds.end(), teamId);
                const FactionFeudMember::ClaimData* current =
                    at == member.teamIds.end() ? nullptr : member.GetClaim(int(at - member.teamIds.begin()));
                // Claimed when the last panel closed but not now: the claim is put back so that
                // its disappearance can be played.
                if (!current) {
                    member.Claim(teamId, text("claimingMemberId"), text("claimingTeamId"));
                    changed = true;
                } else if (current->memberId != text("claimingMemberId")) {
                    member.Unclaim(teamId);
                    changed = true;
                }
            }
        }
    } catch (const std::exception& error) {
        // A damaged cache must not stop the panel from opening. Edits made before the error stay,
        // and the returned flag still reports them.
        Engine::Debug::LogError(std::string("failed to use opponent cache: ") + error.what());
    }
    if (changed) {
        Engine::Debug::Log("using cached brawl opponent info");
    }
    return changed;
}

void FactionFeudBrawlTileScript::CacheOpponents() {
    // Nothing is stored once the rival matchup is gone, as there would be no brawl for a next
    // panel to compare with.
    if (!Feud().curOpponentMatchup) {
        return;
    }
    Engine::Json::Array opps;
    // Reads the copies held by the rows and not the manager's members, so what is stored is what
    // this panel last showed.
    for (const auto& group : opponentGroups) {
        if (!group || !group->member) {
            continue;
        }
        Engine::Json::Array claims;
        for (const auto& [teamId, claim] : group->member->claimData) {
            claims.push_back(Engine::Json::Object{
                {"teamId", teamId}, {"claimingTeamId", claim.teamId}, {"claimingMemberId", claim.memberId}});
        }
        opps.push_back(Engine::Json::Object{{"ID", group->member->ID}, {"claims", std::move(claims)}});
    }
    Engine::SettingsStore::SetString(OPPONENT_CACHE_KEY,
                                     Engine::Json::Write(Engine::Json::Value(Engine::Json::Object{{"opps", std::move(opps)}})));
}

void FactionFeudBrawlTileScript::OnDestroy() {
    CacheOpponents();
}

// ---- the animation queue ------------------------------------------------------------------------

void FactionFeudBrawlTileScript::RunAnimation(const std::string& kind, const AnimationAction& action) {
    if (kind == "pause") {
        Engine::Journey::Log("feud brawl action pause " + std::to_string(pauseLength));
    }
    // An action returns how many times it will call the finish callback, and 0 means it was done
    // when it returned. The callback tests the panel first, since it may outlive it.
    Engine::Ref<FactionFeudBrawlTileScript> self(this);
    // While the action runs the count is 0, so a finish called from inside it is not counted. An
    // action that returns a wait has to finish after it has returned.
    playingAnimWaitCount = 0;
    // Claims and releases are logged only while this is set, which keeps the marks Populate puts
    // up directly out of the log.
    announce_ = true;
    const int waits = action([self] {
        if (self) {
            self->OnAnimationFinish();
        }
    });
    announce_ = false;
    playingAnimWaitCount = std::max(0, waits);
}

void FactionFeudBrawlTileScript::PlayOrQueueAnimation(const std::string& kind, AnimationAction action) {
    if (!action) {
        return;
    }
    // Anything already queued, still playing or held back by the loading wait sends the new action
    // to the back, so actions run in the order they were given.
    if (!animationQueue.empty() || playingAnimWaitCount > 0 || isWaitingToStartAnimations) {
        animationQueue.emplace_back(kind, std::move(action));
        return;
    }
    RunAnimation(kind, action);
}

void FactionFeudBrawlTileScript::OnAnimationFinish() {
    const int was = playingAnimWaitCount;
    playingAnimWaitCount = std::max(0, playingAnimWaitCount - 1);
    // Only the step from 1 to 0 moves the queue on. An action waiting for two finishes continues
    // after the second, and a stray finish at 0 does nothing.
    if (was == 1) {
        PlayNextQueuedAnimation();
    }
}

void FactionFeudBrawlTileScript::PlayNextQueuedAnimation() {
    // Actions with nothing to wait for run on in the same call. With a pause, the releases and the
    // claims queued, the loop stops after the pause; its finish then runs the other two together.
    while (!animationQueue.empty()) {
        // Taken out of the queue before it runs, since an action may itself add to the queue or
        // clear it.
        auto [kind, action] = std::move(animationQueue.front());
        animationQueue.pop_front();
        RunAnimation(kind, action);
        if (playingAnimWaitCount != 0) {
            return;
        }
    }
}

int FactionFeudBrawlTileScript::AnimatePause(std::function<void()> callback) {
    // Returning 0 tells the queue there is nothing to wait for. Written this way round, the test
    // also rejects a length that is not a number.
    if (!callback || !(pauseLength > 0)) {
        return 0;
    }
    // The length is copied, so changing pauseLength does not affect a pause already under way.
    const float seconds = pauseLength;
    StartRoutine([seconds, callback = std::move(callback)]() -> Engine::Routine {
        co_await Engine::WaitForSeconds(seconds);
        callback();
    });
    return 1;
}

Engine::Routine FactionFeudBrawlTileScript::WaitForLoadingScreen() {
    // The gate is already open, so there is nothing to wait for or to start.
    if (!isWaitingToStartAnimations) {
        co_return;
    }
    // The routine belongs to the panel: it ends with it, so a loading screen that never goes
    // keeps only this panel's animations waiting, never the input.
    while (SlideShowController::HasInstance() || LoadingScreenController::HasInstance() ||
           (introTween && introTween->AnyTweenPlaying())) {
        co_await Engine::NextFrame();
    }
    // Opened before the queue is run; while the flag is set, PlayOrQueueAnimation only adds to the
    // queue and nothing would start the new entries.
    isWaitingToStartAnimations = false;
    PlayNextQueuedAnimation();
}

Engine::Routine FactionFeudBrawlTileScript::PopulateFailsafe(bool playIntro) {
    while (!populated_ && !closed) {
        // Each pass waits a second and tries once more. Counted from 0, the sixth failed try
        // brings the ticker to 6, and the panel then closes instead of staying empty.
        if (abortTicker > 5) {
            CloseBrawlTile();
            break;
        }
        co_await Engine::WaitForSeconds(1.0f);
        ++abortTicker;
        Engine::Debug::Log("Faction Feud brawl panel: populating again, attempt " + std::to_string(abortTicker));
        Populate(playIntro);
    }
    // Cleared at the end, so a later Populate that fails can start the retries again.
    failsafeRunning_ = false;
}

void FactionFeudBrawlTileScript::BuildRows() {
    // Both matchups have to be set, since their members are read below without a check; Populate
    // makes sure of that first.
    FactionFeudManager& feud = Feud();
    if (!feudTileListParent) {
        return;
    }
    for (Engine::Transform* child : feudTileListParent->transform()->children()) {
        Engine::Object::Destroy(child->gameObject());
    }
    allianceGroups.clear();
    opponentGroups.clear();
    // These are copies, so sorting them for display leaves the manager's order as it was.
    auto own = feud.curAllianceMatchup->members;
    auto rival = feud.curOpponentMatchup->members;
    if (own.size() != rival.size()) {
        Engine::Debug::LogError("there's a mismatch in alliance and opponent count in faction feud matchup");
    }
    // Both sides are sorted the same way, so the strongest faces the strongest and empty places
    // end up at the bottom. The pairing in a row says nothing about who has claimed whom.
    std::stable_sort(own.begin(), own.end(), MemberComparison);
    std::stable_sort(rival.begin(), rival.end(), MemberComparison);
    // With five members against four, four rows are made and the last of the longer side is left
    // out.
    const std::size_t rows = std::min(own.size(), rival.size());
    for (std::size_t r = 0; r < rows; ++r) {
        Engine::GameObject* row = ScreenLayout::Box("BrawlRow" + std::to_string(r), feudTileListParent->transform(), {0, 0},
                                                    {1040, kRowHeight});
        auto* size = row->AddComponent<Engine::LayoutElement>();
        size->SetMinHeight(kRowHeight);
        size->SetPreferredHeight(kRowHeight);
        ScreenLayout::Paint(row, kRowColour)->raycastTarget = false;
        auto half = [row](const char* name, const std::optional<FactionFeudMember>& m, bool isOpponent) {
            // In a row 1040 wide, halves of 510 centred at 262 either side of the middle run from
            // 7 to 517, which leaves a gap of 14 between them.
            Engine::GameObject* go = ScreenLayout::Box(name, row->transform(), {isOpponent ? 262.0f : -262.0f, 0}, {510, kRowHeight});
            auto* group = go->AddComponent<FactionFeudStrikeGroupScript>();
            group->playerName.Reset(ScreenLayout::Label(ScreenLayout::Box("Name", go->transform(), {-80, 60}, {340, 36}), "", 28));
            group->playerScore.Reset(ScreenLayout::Label(ScreenLayout::Box("Score", go->transform(), {180, 60}, {140, 36}), "", 28));
            Engine::GameObject* squads = ScreenLayout::Box("Squads", go->transform(), {0, -20}, {500, kStripHeight});
            auto* strips = squads->AddComponent<Engine::HorizontalLayoutGroup>();
            strips->SetChildControlWidth(false);
            strips->SetChildControlHeight(false);
            strips->SetChildForceExpandWidth(false);
            // The same 10 that the group's Populate subtracts for each gap when it works out the
            // strips' widths.
            strips->SetSpacing(10);
            group->squadListParent.Reset(squads);
            // The labels and the strip parent are set by now; Populate returns without making
            // strips if it finds no parent.
            group->Populate(m ? &*m : nullptr, isOpponent);
            return Engine::Ref<FactionFeudStrikeGroupScript>(group);
        };
        // A group's position in this list is its row number, which AnimateNewClaims uses as the
        // claim's colour.
        allianceGroups.push_back(half("Ally", own[r], false));
        opponentGroups.push_back(half("Opponent", rival[r], true));
    }
}

void FactionFeudBrawlTileScript::AnimateUnclaims() {
    FactionFeudManager& feud = Feud();
    for (auto& group : opponentGroups) {
        // The conditional yields a copy of the list, or an empty one for a missing group; the
        // references in the copy still lead to the same strips.
        for (auto& strip : group ? group->teams : std::vector<Engine::Ref<FactionFeudBrawlGantrekListScript>>{}) {
            if (strip && (!strip->member || !strip->member->IsClaimed(strip->teamIndex))) {
                if (strip->IsClaimDisplayed && announce_) {
                    Engine::Journey::Log("feud brawl action release " + (strip->member ? strip->member->ID : std::string("-")));
                }
                strip->Release();
            }
        }
    }
    for (auto& group : allianceGroups) {
        if (!group) {
            continue;
        }
        // The rival member this own member has a claim on, or null if there is none.
        const FactionFeudMember* target =
            group->member && feud.curOpponentMatchup ? feud.curOpponentMatchup->GetClaimedMemberByMemberId(group->member->ID)
                                                     : nullptr;
        for (auto& strip : group->teams) {
            // An own strip keeps its mark only while the claimed rival still holds a claim by that
            // very lineup, so switching to another lineup releases the first.
            if (strip && (!target || target->GetClaimedTeamIdByTeamId(strip->TeamId()).empty())) {
                strip->Release();
            }
        }
    }
}

void FactionFeudBrawlTileScript::AnimateNewClaims() {
    for (auto& group : opponentGroups) {
        for (auto& strip : group ? group->teams : std::vector<Engine::Ref<FactionFeudBrawlGantrekListScript>>{}) {
            // A claim carries the ID of the claiming own lineup, and that ID is what links a rival
            // strip to its partner among the own rows.
            const FactionFeudMember::ClaimData* claim =
                strip && strip->member ? strip->member->GetClaim(strip->teamIndex) : nullptr;
            if (!claim) {
                continue;
            }
            bool marked = false;
            // The search ends at the first own strip that matches. A claim whose lineup is in none
            // of the rows leaves the rival strip unmarked.
            for (std::size_t r = 0; r < allianceGroups.size() && !marked; ++r) {
                for (auto& own : allianceGroups[r] ? allianceGroups[r]->teams
                                                   : std::vector<Engine::Ref<FactionFeudBrawlGantrekListScript>>{}) {
                    if (own && own->TeamId() == claim->teamId) {
                        if (!strip->IsClaimDisplayed && announce_) {
                            Engine::Journey::Log("feud brawl action claim " + strip->member->ID + " by " + claim->memberId);
                        }
                        // Both ends of a claim get the same row number and so the same colour: a
                        // claim by own row 3 shows colour 3 on both strips.
                        own->Attack(int(r));
                        strip->Attack(int(r));
                        marked = true;
                        break;
                    }
                }
            }
        }
    }
}

void FactionFeudBrawlTileScript::UpdateInfo() {
    FactionFeudManager& feud = Feud();
    // Each side is filled only if its matchup is there, and the other side keeps what it showed.
    if (feud.curAllianceMatchup) {
        UIUtils::SetText(allyFactionName, feud.curAllianceMatchup->factionName);
        UIUtils::SetText(allyFactionBrawlScore, std::to_string(feud.curAllianceMatchup->GetBrawlWarScore()));
    }
    if (feud.curOpponentMatchup) {
        UIUtils::SetText(oppFactionName, feud.curOpponentMatchup->factionName);
        UIUtils::SetText(oppFactionBrawlScore, std::to_string(feud.curOpponentMatchup->GetBrawlWarScore()));
        if (!feud.curOpponentMatchup->factionLogo.empty()) {
            AllianceLogoDataManager::LoadLogoIconFromODL(feud.curOpponentMatchup->factionLogo, oppFactionIcon.Get());
        }
    }
    // The own faction shows its symbol: the packed picture, else its texture fetched on demand.
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    if (auto sprite = AllianceLogoDataManager::GetSelfSprite(); sprite && allyFactionIcon) {
        allyFactionIcon->SetSprite(sprite);
    } else if (mine && !mine->Symbol.empty()) {
        AllianceLogoDataManager::LoadLogoIconFromODL(mine->Symbol, allyFactionIcon.Get());
    }
    if (battleButton) {
        // Missing matchups go in as null, which CanBattle answers with no, so the button is then
        // disabled.
        battleButton->SetInteractable(CanBattle(feud.curAllianceMatchup ? &*feud.curAllianceMatchup : nullptr,
                                                feud.curOpponentMatchup ? &*feud.curOpponentMatchup : nullptr,
                                                FactionFeudMember::PlayerID()));
    }
}

void FactionFeudBrawlTileScript::RefreshDisplay(bool pauseFirst) {
    FactionFeudManager& feud = Feud();
    if (!feud.curAllianceMatchup || !feud.curOpponentMatchup) {
        return;
    }
    UpdateInfo();
    for (auto& g : allianceGroups) {
        if (g && g->member) {
            // The member is looked up by ID because the rows are in their own sorted order. If the
            // lookup gives null the group is emptied, and later refreshes skip it until the rows
            // are built again.
            g->Refresh(feud.curAllianceMatchup->GetMemberByID(g->member->ID));
        }
    }
    for (auto& g : opponentGroups) {
        if (g && g->member) {
            g->Refresh(feud.curOpponentMatchup->GetMemberByID(g->member->ID));
        }
    }
    // Steps still waiting are dropped, since the ones queued below read the strips when they run
    // and cover the same changes. A pause already playing goes on, and the new steps wait behind
    // it.
    animationQueue.clear();
    Engine::Ref<FactionFeudBrawlTileScript> self(this);
    if (pauseFirst) {
        PlayOrQueueAnimation("pause", [self](std::function<void()> finished) {
            return self ? self->AnimatePause(std::move(finished)) : 0;
        });
    }
    // Takes no finish callback and returns 0, so the claims step follows in the same call, with
    // old marks already on their way out.
    PlayOrQueueAnimation("unclaims", [self](std::function<void()>) {
        if (self) {
            self->AnimateUnclaims();
        }
        return 0;
    });
    PlayOrQueueAnimation("claims", [self](std::function<void()>) {
        if (self) {
            self->AnimateNewClaims();
        }
        return 0;
    });
}

void FactionFeudBrawlTileScript::OnEnable() {
    // Stops a wait from an earlier enable, so at most one is watching for the loading screen.
    StopRoutine(loadingWait_);
    loadingWait_ = StartRoutine(WaitForLoadingScreen(), "WaitForLoadingScreen");
    Engine::Ref<FactionFeudBrawlTileScript> self(this);
    updateToken_ = Feud().OnFactionFeudUnifiedUpdate.Subscribe([self] {
        if (self) {
            self->RefreshDisplay(false);
        }
    });
}

void FactionFeudBrawlTileScript::OnDisable() {
    StopRoutine(loadingWait_);
    // Closes the gate again, so after the next enable animations wait once more for loading
    // screens and the intro.
    isWaitingToStartAnimations = true;
    Feud().OnFactionFeudUnifiedUpdate.Unsubscribe(updateToken_);
    updateToken_ = 0;
}

void FactionFeudBrawlTileScript::PlayIntro() {
    StopRoutine(introFailsafe_);
    // Reset before the play starts, because the callback may set it before PlayThen returns; the
    // check below then starts no failsafe.
    introComplete = false;
    introFailsafeCount = 0;
    Engine::Ref<FactionFeudBrawlTileScript> self(this);
    UITweenController::PlayThen(introTween.Get(), this, [self] {
        if (self) {
            self->introComplete = true;
        }
    });
    if (!introComplete) {
        introFailsafe_ = StartRoutine(IntroFailsafe(), "IntroFailsafe");
    }
}

// Plays the intro again once a second until an end is reported or the panel closes.
Engine::Routine FactionFeudBrawlTileScript::IntroFailsafe() {
    // No close on the count here: a new play ends the one before it, whose end marks the intro
    // complete, so an intro never stays unfinished past its first try.
    if (BrawlTileRoot && !BrawlTileRoot->activeSelf()) {
        BrawlTileRoot->SetActive(true);
    }
    while (!introComplete && !closed) {
        ++introFailsafeCount;
        co_await Engine::WaitForSeconds{1.0f};
        // Checked again after the wait, since the intro may have ended or the panel closed during
        // that second.
        if (introComplete || closed) {
            break;
        }
        Engine::Debug::Log("feud brawl panel intro played again, try " + std::to_string(introFailsafeCount));
        Engine::Ref<FactionFeudBrawlTileScript> self(this);
        UITweenController::PlayThen(introTween.Get(), this, [self] {
            if (self) {
                self->introComplete = true;
            }
        });
    }
}

void FactionFeudBrawlTileScript::CloseBrawlTile() {
    // Update keeps calling this on each frame once the time is up, and without the check the outro
    // would start over each time. The flag also ends both failsafe loops.
    if (closed) {
        return;
    }
    closed = true;
    StopRoutine(introFailsafe_);
    // Gone at once where the outro cannot play (no outro, or the panel not on screen).
    if (!outroTween || !gameObject()->activeInHierarchy()) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Engine::Ref<FactionFeudBrawlTileScript> self(this);
    outroTween->PlayWithCallback(
        [self] {
            if (self) {
                Engine::Object::Destroy(self->gameObject());
            }
        },
        true);
}

void FactionFeudBrawlTileScript::Update() {
    FactionFeudManager& feud = Feud();
    const int seconds = std::max(0, feud.warTimeLeftInFeud());
    UIUtils::SetText(brawlTimerText, PlayerInfoScript::BuildSeasonDaysString(seconds));
    // Counts frames, and only those at zero, so the panel closes on the 101st such frame and
    // leaves some time for the feud's data to change first.
    if (seconds == 0 && ++ticksAtZero > 100) {
        CloseBrawlTile();
        return;
    }
    const bool noneStanding = feud.curAllianceMatchup && feud.curAllianceMatchup->NoneStanding();
    // Asked again on each frame for as long as the own matchup is missing, the time is up or
    // nobody on the own side is standing.
    if (!feud.curAllianceMatchup || seconds < 1 || noneStanding) {
        feud.DebugRedrawFactionFeudData();
    }
    // The panel fills whatever holds it.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        // Anchors at the parent's two corners with no size difference make the panel exactly as
        // large as its parent.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetLocalPosition({0, 0, 0});
        rect->SetSizeDelta({0, 0});
    }
    if (isUseVisibilityFailSafe && BrawlTileRoot) {
        const auto* group = BrawlTileRoot->GetComponent<Engine::CanvasGroup>();
        // A fade still under way counts as hidden, because an alpha below 1 is enough.
        const bool hidden = !BrawlTileRoot->activeInHierarchy() || (group && group->alpha() < 1.0f);
        // The ticker rises by one per frame, visible or not, so a hidden panel is forced on at the
        // 32nd frame after a reset at the earliest. It is forced once, and the next Populate arms
        // it again.
        if (hidden && visibilityFailSafeTicker >= 31) {
            BrawlTileRoot->SetActive(true);
            if (auto* fade = BrawlTileRoot->GetComponent<Engine::CanvasGroup>()) {
                fade->SetAlpha(1.0f);
            }
            isUseVisibilityFailSafe = false;
            Engine::Debug::Log("feud brawl panel: shown by the visibility failsafe");
        } else {
            ++visibilityFailSafeTicker;
        }
    }
    if (ChatStack) {
        UIUtils::SetText(ChatStack, std::to_string(StackCountManager::Instance().Get(StackCountType::stack_FactionFeudChat)));
    }
}

void FactionFeudBrawlTileScript::ResetVisibilityFailsafeTicker() {
    // Called at the start of Populate, so each fill gives the panel a new grace period before it
    // is forced visible.
    visibilityFailSafeTicker = 0;
    isUseVisibilityFailSafe = true;
}

void FactionFeudBrawlTileScript::OnClickTeamChat() {
    if (UIManager::HasInstance()) {
        if (auto* hub = UIManager::Instance()->GetScreen<FactionFeudController>()) {
            Engine::Journey::Log("feud brawl team chat");
            hub->OnClickShowTeamChat();
        }
    }
}

void FactionFeudBrawlTileScript::OnClickBattle() {
    FactionFeudManager& feud = Feud();
    // Tested at the tap as well as through the button's state, so that a knocked-out player is
    // told why instead of getting to the pre-match screen.
    if (feud.curPlayerRoster && feud.curPlayerRoster->IsDefeated()) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvCore::OrvLocalization::Get("!!FF_MODAL_KNOCKED_OUT"),
                OrvCore::OrvLocalization::Get("!!FF_MODAL_KNOCKED_OUT_DESC"));
        }
        return;
    }
    // The hook is an optional function, so its installation is ensured before it is tested and
    // called.
    FactionsFeatureHooks::EnsureInstalled();
    if (FactionsFeatureHooks::openFeudPreMatch) {
        FactionsFeatureHooks::openFeudPreMatch();
    }
}

void FactionFeudBrawlTileScript::OnClickInfo() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(FactionFeudBrawlHelpScript::kShortName);
    }
}

void FactionFeudBrawlTileScript::OnClickLeaderboard() {
    if (UIManager::HasInstance()) {
        if (auto* hub = UIManager::Instance()->GetScreen<FactionFeudController>()) {
            hub->OnClickLeaderboard();
        }
    }
}

// ---- help --------------------------------------------------------------------------------------

Engine::Routine FactionFeudBrawlHelpScript::PushRoutine(InfoPtr info) {
    // The texts are filled before the base class brings the popup up, so it does not appear with
    // unfilled labels.
    Fill();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionFeudBrawlHelpScript::Fill() {
    UIUtils::SetText(Title, OrvCore::OrvLocalization::Get("!!FF_BRAWL_INFO_TITLE"));
    FactionFeudManager& feud = Feud();
    // Without a feud or the scoring table only the title is set, and the other labels keep the
    // text they had.
    if (!feud.curFactionFeud || !FactionFeudScoringDataManager::HasInstance()) {
        return;
    }
    for (const FactionFeudScoringData* row :
         FactionFeudScoringDataManager::Instance().getDataForScoringId(feud.curFactionFeud->scoringID)) {
        const std::string amount = "+ " + std::to_string(row->OutValue);
        if (row->Parameter == "FW_Damage") {
            UIUtils::SetText(ScoreDesc1Text, Engine::Format(OrvCore::OrvLocalization::Get("!!FF_BRAWL_INFO_SCORE_HEADER1"), row->InValue));
            UIUtils::SetText(ScoreAmt1Text, amount);
        } else if (row->Parameter == "FW_DefeatOpponent_StarRating" && row->InValue >= 1 && row->InValue <= 3) {
            const Engine::Ref<Engine::TextLabel>* texts[] = {&ScoreAmt2Text, &ScoreAmt3Text, &ScoreAmt4Text};
            UIUtils::SetText(*texts[row->InValue - 1], amount);
        } else if (row->Parameter == "FW_GemMatchBonus" && (row->InValue == 4 || row->InValue == 5)) {
            UIUtils::SetText(row->InValue == 4 ? ScoreAmt5Text : ScoreAmt6Text, amount);
        }
    }
}
