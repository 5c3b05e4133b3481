// The lineup screen over a faction feud: one member's teams, the feud's timer and talent
// multipliers, and the player's own lineup saved into the feud manager's roster and to the server.
#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudModalsScript.h"
#include "factions/feud/FactionFeudMultiplierDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubWrestlerSlot.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace {

// The feud modal's loot button leaves the lineup for the loot menu; its close forgets what the
// lineup would do after leaving.
[[maybe_unused]] const bool feudModalLineup = [] {
    FactionFeudModalsScript::LineupHooks& hooks = FactionFeudModalsScript::Lineup();
    hooks.leaveForLoot = [] { FightClubController::LeaveForLoot(); };
    hooks.resetOnClose = [] {
        if (auto* lineup = UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FightClubController>() : nullptr) {
            FightClubController::ResetPostLeaveActions();
            lineup->PreventTweens = false;
        }
    };
    hooks.placeInSlot = [](Engine::Behaviour& slot, const std::shared_ptr<CharacterItem>& character) {
        auto* lineupSlot = dynamic_cast<FightClubWrestlerSlot_1_2_Script*>(&slot);
        if (!lineupSlot) {
            return;
        }
        if (lineupSlot->wrestlerSelectOverride) {
            lineupSlot->wrestlerSelectOverride(*lineupSlot, character);
        } else {
            lineupSlot->SetWrestler(character, false);
        }
    };
    hooks.pauseBuckets = [] {
        if (auto* lineup = UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FightClubController>() : nullptr) {
            lineup->preventUpdateBuckets();
        }
    };
    return true;
}();

using State = FactionFeudManager::State;

std::string Replace(std::string text, std::string_view what, std::string_view with) {
    Engine::ReplaceAll(text, what, with);
    return text;
}

// "x1.5", "x1": the multiplier without trailing zeros.
std::string Times(float multiplier) {
    char text[32];
    std::snprintf(text, sizeof text, "x%g", double(multiplier));
    return text;
}

bool HasPlayer(const std::optional<FactionFeudMatchup>& matchup) {
    if (!matchup) {
        return false;
    }
    const std::string& me = FactionFeudMember::PlayerID();
    return std::any_of(matchup->members.begin(), matchup->members.end(),
                       [&](const std::optional<FactionFeudMember>& m) { return m && !me.empty() && m->ID == me; });
}

std::string IdsText(const std::vector<std::vector<std::string>>& ids) {
    Engine::Json::Array lineups;
    for (const auto& team : ids) {
        Engine::Json::Array list;
        for (const auto& id : team) {
            list.emplace_back(id);
        }
        lineups.emplace_back(std::move(list));
    }
    return Engine::Json::Write(Engine::Json::Value(std::move(lineups)));
}

// The member under the key, whether the feud screens pass it as a record, a shared record or a
// pointer to one; an empty member when there is none.
FactionFeudMember MemberOf(const UIScreen::ScreenInfo& info, const std::string& key) {
    for (const auto& [name, value] : info.dict) {
        if (name != key) {
            continue;
        }
        if (const auto* member = std::any_cast<FactionFeudMember>(&value)) {
            return *member;
        }
        if (const auto* shared = std::any_cast<std::shared_ptr<FactionFeudMember>>(&value); shared && *shared) {
            return **shared;
        }
        if (const auto* pointer = std::any_cast<FactionFeudMember*>(&value); pointer && *pointer) {
            return **pointer;
        }
        if (const auto* pointer = std::any_cast<const FactionFeudMember*>(&value); pointer && *pointer) {
            return **pointer;
        }
    }
    Engine::Debug::LogError("the feud lineup was opened without its member");
    return {};
}

} // namespace

FactionFeudMemberTileScript* FightClubController::BuildFeudMemberTile(Engine::Transform* parent,
                                                                      Engine::Vector2 center,
                                                                      Engine::Vector2 size) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("FeudMemberTile", parent, center, size);
    Engine::Image* panel = Paint(root, Engine::Color(0.14f, 0.12f, 0.26f));
    panel->raycastTarget = false;
    auto* tile = root->AddComponent<FactionFeudMemberTileScript>();
    Engine::Transform* t = root->transform();
    // The header already names the member, and the rank, level and list number belong to the
    // member boards: here the role, talent, racers standing, when last seen and the war score.
    const float top = size.y / 4, bottom = -size.y / 4, row = size.y / 2 - 6;
    tile->Val_MemberRole.Reset(BlankText("MemberRole", t, {-330, top}, {220, row}, 22));
    tile->Val_TalentScore.Reset(BlankText("TalentScore", t, {-90, top}, {240, row}, 22));
    tile->Val_Superstars.Reset(BlankText("Superstars", t, {240, top}, {380, row}, 22));
    tile->Val_LastOnline.Reset(BlankText("LastOnline", t, {-210, bottom}, {460, row}, 22));
    // One war score shows at a time, by the feud's phase.
    tile->Val_WarScore.Reset(BlankText("WarScore", t, {240, bottom}, {380, row}, 22));
    tile->Val_FeudWarScore.Reset(BlankText("FeudWarScore", t, {240, bottom}, {380, row}, 22));
    return tile;
}

void FightClubController::PushFeudLineup(const std::shared_ptr<FactionFeudData>& feud, const FactionFeudMember& member,
                                         int warScore) {
    if (!feud || !UIManager::HasInstance()) {
        return;
    }
    RegisterTemplate();
    auto info = std::make_shared<ScreenInfo>();
    info->Add(kFeudKey, feud);
    info->Add(kFeudMemberKey, member);
    info->Add(kFeudWarScoreKey, warScore);
    UIManager::Instance()->QueuePush(FEUD_PREFAB_NAME, info);
}

void FightClubController::OpenFeudMode(const ScreenInfo& info) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("UI/Backgrounds/BG_FeudMap");
    }
    lastKnownState = feud.curState;
    const FactionFeudMember member = MemberOf(info, kFeudMemberKey);
    ffMemberId = member.ID;
    ffMemberIsPlayer = member.isPlayer;
    // New team lists over the same characters: an edit here never reaches the member's record.
    ffWrestlerTeams.clear();
    for (const auto& team : member.wrestlerTeams) {
        ffWrestlerTeams.emplace_back(team);
    }
    const int warScore = info.TryGet<int>(kFeudWarScoreKey);
    if (feudMemberTile) {
        feudMemberTile->Populate(member, warScore);
    }
    // Whose lineup it is, by the member's name; a member known by no name (a lineup being set up
    // from a roster that holds none) shows no line rather than "'s lineup".
    UIUtils::SetShown(val_MemberName, !member.name.empty());
    UIUtils::SetText(val_MemberName, Replace(OrvCore::OrvLocalization::Get("!!FF_MEMBERNAME"), "<member>", member.name));
    UIUtils::SetText(val_WarScore, std::to_string(warScore));
    UpdateFeudMultipliers(warScore);

    std::vector<FightCardSlotTemplateData*> templates;
    for (FightCardSlotTemplateData* t : currentFactionFeud->slots) {
        if (t) {
            templates.push_back(t);
        }
    }
    mBucketData.AssignTemplates(templates);
    RefreshFillBonusLines();
    ApplyCompactLayout(FightClubLineup::IsCompact(templates));
    // The feud's lineup tutorials have their say once the layout is known.
    if (feud.curState == State::Upcoming) {
        feud.StartFactionFeudPrepLineupTutorial();
    } else if (feud.curState == State::Active) {
        feud.StartFactionFeudOpenLineupTutorial();
    }
    if (templates.empty()) {
        Engine::Debug::LogError("feud " + currentFactionFeud->ID() + " has no slot templates; its lineup has no slot");
    }
    if (int(member.wrestlerTeams.size()) < int(templates.size())) {
        Engine::Debug::LogWarning("feud member " + member.ID + " has fewer teams than the feud has templates");
    }

    // A racer a fight card took since the roster was saved leaves the player's own lineup.
    if (ffMemberIsPlayer) {
        bool removed = false;
        for (auto& team : ffWrestlerTeams) {
            for (auto& c : team) {
                if (c && c->IsLockedByFightCard()) {
                    c = nullptr;
                    removed = true;
                }
            }
        }
        if (removed && feud.curPlayerRoster) {
            // A racer a fight card holds cannot race for the feud either: the roster sent leaves
            // it out now, not at the next save, so the server never counts it in both (and the
            // server refuses a roster that still names one).
            for (auto& team : feud.curPlayerRoster->wrestlerTeams) {
                for (auto& c : team) {
                    if (c && c->IsLockedByFightCard()) {
                        c = nullptr;
                    }
                }
            }
            if (PlayerInfoScript::HasInstance()) {
                PlayerInfoScript::Instance()->SaveQF();
            }
            feud.curPlayerRoster->RefreshTotalTalent();
            SavePlayerRoster();
        }
    }
    isViewOnly = CheckIfJoined();
    UIUtils::SetShown(feudGroup, true);
    UIUtils::SetShown(cardGroup, false);
    UIUtils::SetShown(val_TotalTalent, false); // the feud's power text shows the total
    UIUtils::SetShown(joinGroup, false);
    UIUtils::SetShown(quitButton, false);
    UIUtils::SetShown(continueButton, false);
    UIUtils::SetShown(autoFillButton, false);
    UIUtils::SetShown(saveButton, false);
    UIUtils::SetShown(freePlayGroup, false);
    UIUtils::SetShown(ticketGroup, false);
    StopRoutine(feudTimerCo_);
    FeudTimerTick(true);
    feudTimerCo_ = StartRoutine(UpdateFeudTimerCo(), "UpdateFeudTimerCo");
}

bool FightClubController::CheckIfJoined() const {
    const FactionFeudManager& feud = FactionFeudManager::Instance();
    return HasPlayer(feud.curState == State::Searching ? feud.curAllianceMatchup : feud.curPendingMatchup);
}

bool FightClubController::TilesClickable() const {
    if (!IsFeudMode()) {
        return currentFightCard && !currentFightCard->Joined();
    }
    return ffMemberIsPlayer && ffMemberId == FactionFeudMember::PlayerID() && !FactionFeudManager::Instance().isPlayerTeamSet &&
           !CheckIfJoined();
}

void FightClubController::InitFactionFeudButtons() {
    if (!IsFeudMode()) {
        return;
    }
    UIUtils::SetShown(val_Timer, false);
    UIUtils::SetShown(autoFillButton, false);
    UIUtils::SetShown(saveButton, false);
    // The running feud's art: its logo, and its background down the buckets' edges.
    if (const auto& feud = FactionFeudManager::Instance().curFactionFeud) {
        if (!feud->battleHubOTAArt.empty()) {
            ShowLogoArt(feud->battleHubOTAArt);
        }
        ShowBucketEdgeArt(feud->backgroundOTAArt);
    }
    if (ffMemberId != FactionFeudMember::PlayerID()) {
        return; // another member's lineup is only shown
    }
    cardTitleString = OrvCore::OrvLocalization::Get("!!FF_YOUR_LINEUP");
    UIUtils::SetText(val_CardTitle, cardTitleString);
    if (HasPlayer(FactionFeudManager::Instance().curPendingMatchup) ||
        HasPlayer(FactionFeudManager::Instance().curAllianceMatchup)) {
        return; // in a matchup: the lineup is locked
    }
    UIUtils::SetShown(autoFillButton, true);
    UIUtils::SetShown(saveButton, true);
    if (saveButton) {
        UIUtils::SetInteractable(saveButton, FilledCount() >= currentFactionFeud->MinSuperstarsRequired);
    }
}

void FightClubController::RedrawFactionFeudData() {
    if (!IsFeudMode()) {
        return;
    }
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (feud.curFactionFeud) {
        currentFactionFeud = feud.curFactionFeud;
    }
    if (feud.curState == lastKnownState) {
        InitFactionFeudButtons();
    } else {
        // The feud moved to another phase while this lineup was open.
        Close();
    }
}

FightClubController::FeudTimerText FightClubController::FeudTimer(double toStart, double toEnd) {
    FeudTimerText out;
    double value = 0;
    if (toStart > 0) {
        out.label = "!!STARTS_IN";
        value = toStart;
    } else if (toEnd > 0) {
        out.label = "!!ENDS";
        value = toEnd;
    }
    out.seconds = value > 0 ? int(std::min(std::trunc(value), 2147483647.0)) : 0;
    return out;
}

void FightClubController::FeudTimerTick(bool first) {
    if (!currentFactionFeud) {
        return;
    }
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    const double toStart = (currentFactionFeud->startTime - now).TotalSeconds();
    const double toEnd = (currentFactionFeud->endTime - now).TotalSeconds();
    const bool war = toEnd > 0 && toStart < 0;
    if (first || war != isWarInProgress) {
        isWarInProgress = war;
        InitFactionFeudButtons();
    }
    const FeudTimerText text = FeudTimer(toStart, toEnd);
    UIUtils::SetText(val_FeudTimerLabel, text.label.empty() ? std::string() : OrvCore::OrvLocalization::Get(text.label));
    UIUtils::SetText(val_FeudTimer, PlayerInfoScript::BuildSeasonDaysString(text.seconds));
}

Engine::Routine FightClubController::UpdateFeudTimerCo() {
    while (currentFactionFeud) {
        co_await Engine::WaitForSeconds{1.0f};
        FeudTimerTick(false);
    }
}

void FightClubController::UpdateFeudMultipliers(int power) {
    const auto& table = FactionFeudMultiplierDataManager::Instance();
    if (CheckIfJoined()) {
        UIUtils::SetShown(feudBattleHeader, true);
        UIUtils::SetShown(feudSetupHeader, false);
        UIUtils::SetShown(talentBar, false); // the bar leads to the next multiplier, which no longer changes
        UIUtils::SetText(val_FleetMultiplier, Times(table.GetMultiplier(power)));
        return;
    }
    UIUtils::SetShown(feudSetupHeader, true);
    UIUtils::SetShown(feudBattleHeader, false);
    UIUtils::SetShown(talentBar, true);
    float current = 1, next = -1;
    int minTalent = 0, maxTalent = -1;
    table.GetMultipliers(power, current, next, minTalent, maxTalent);
    const bool top = maxTalent == -1;
    UIUtils::SetText(val_CurrentMultiplier, Times(current));
    UIUtils::SetText(val_NextMultiplier, Times(top ? current : next));
    UIUtils::SetText(val_FeudPower, std::to_string(power));
    // The bar from the row's least talent to the next row's, full on the top row.
    ShowTalentProgress(top ? 1.0f
                           : maxTalent > minTalent ? std::clamp(float(power - minTalent) / float(maxTalent - minTalent), 0.0f, 1.0f)
                                                   : 0.0f);
    UIUtils::SetText(val_NextPower, top ? OrvCore::OrvLocalization::Get("!!FF_TOP_REWARD_TIER")
                                        : Replace(OrvCore::OrvLocalization::Get("!!FF_NEXT_RWEARD_TIER_AT"), "<val1>",
                                                  std::to_string(maxTalent)));
}

void FightClubController::OnClickSave() {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    // One save a visit: the screen leaves with it, and a tap meanwhile sends nothing more.
    if (!IsFeudMode() || feudSaveSent || !TilesClickable() || FilledCount() < currentFactionFeud->MinSuperstarsRequired) {
        return;
    }
    feudSaveSent = true;
    if (!feud.curPlayerRoster) {
        feud.CreateEmptyRoster();
    }
    if (!feud.curPlayerRoster) {
        return;
    }
    // Slots in one running order: team 0 takes the first ones, team 1 the next, and so on.
    std::vector<FeudLineup> teams;
    for (const auto& bucket : mBucketData.buckets) {
        if (!bucket.templateData) {
            continue;
        }
        auto& team = teams.emplace_back();
        for (int k = 0; k < bucket.SlotLength(); ++k) {
            const std::size_t s = std::size_t(bucket.slotStartIndex + k);
            team.push_back(s < mWrestlerBladeScripts.size() && mWrestlerBladeScripts[s] ? mWrestlerBladeScripts[s]->Wrestler
                                                                                      : nullptr);
        }
    }
    feud.curPlayerRoster->wrestlerTeams = std::move(teams);
    ffWrestlerTeams = feud.curPlayerRoster->wrestlerTeams;
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    feud.curPlayerRoster->RefreshTotalTalent();
    SavePlayerRoster();
    changesMade = false;
    OnConfirmLeaveClose(false, false);
}

bool FightClubController::SavePlayerRoster() {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (!feud.curFactionFeud || !feud.curPlayerRoster) {
        return false;
    }
    const auto ids = feud.curPlayerRoster->GetWrestlerTeamIds();
    int slots = 0;
    for (const auto& team : ids) {
        slots += int(team.size());
    }
    // The roster's own total, refreshed by every caller: the buckets' totals are still 0 while
    // the lineup is being opened.
    const int talent = feud.curPlayerRoster->totalTalent;
    QFAnalyticsManager::IsAutofillFactionFeudLineup = isAutofill;
    using T = OrvCore::KQMPMessageType;
    if (const auto& send = FactionFeudManager::Hooks().send) {
        return send(int(T::SAVE_FEUD_ROSTER), IdsText(ids) + " talent " + std::to_string(talent));
    }
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!sessions || !sessions->session || !bus) {
        return false;
    }
    auto op = Multiplayer::Multiplayer::SaveFeudRoster(*sessions->session, feud.curFactionFeud->ID(), ids, talent, nullptr);
    if (!op) {
        return false;
    }
    const std::string awaited = OrvCore::MessageTypeText(T::SAVE_FEUD_ROSTER);
    bus->BlockTillMessage(T::SAVE_FEUD_ROSTER,
                          [bus, awaited, slots](const std::string& type) {
                              if (type == awaited) {
                                  const auto* reply = bus->GetMessageResponse(awaited);
                                  const int code = reply ? reply->errorCode : 0;
                                  Engine::Journey::Log("fightclub feud save " +
                                                       (code < 0 ? "refused " + std::to_string(code) : std::string("ok")) +
                                                       " slots " + std::to_string(slots));
                              }
                              return true;
                          },
                          op);
    op->Execute();
    return true;
}

void FightClubController::OnClickSelect() {
    StartRoutine(
        [](Engine::Ref<FightClubController> self) -> Engine::Routine {
            co_await Engine::NextFrame{};
            if (self) {
                self->InitFactionFeudButtons();
            }
        }(Engine::Ref<FightClubController>(this)),
        "OnClickSelectCo");
}

void FightClubController::OnClickFeudHelp() {
    OnClickHelpFeud();
    OrvCore::OrvSoundPlayer::PlayClickSound2();
}

void FightClubController::OnClickHelpFeud() {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add("modalMode", 13); // the feud's rules
    UIManager::Instance()->QueuePush("frontEnd_factionfeud_modals", info);
}
