/*
 * Keeps two sets of values for the shown superstar, the earlier and the current, and turns them
 * into the rows of the details tab. Both Populate overloads meet in the one taking a character:
 * SetWrestler shifts the current values to the earlier ones, then either the rows are filled at
 * once or the StatsAnimation routine counts them up. The target buttons change the panel and
 * refill the rows, while a level-up passes through a check, a request and a callback before it
 * returns to Populate. Stats and trainer skills share one numbering: 0 to 7 are the StatType rows
 * and skill j stands at 8 + j.
 */
#include "roster/details/RosterSuperstarDetailsController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "content/OrvPrefabManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/GemType.h"
#include "core/data/OrvLocalization.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/TopMenuController.h"
#include "roster/details/RosterSuperstarDetailStatTileController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/levelup/LevelUpRequest.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// The gem rows: their stat (HP, ATK, PWR, AGI, TEC, RES, CHT), gem and title.
struct GemRow {
    RosterSuperstarDetailsController::StatType type;
    int stat;
    GemType gem;
    const char* title;
};
// In these rows the stat index is the StatType value less one: GemRed is row 3 and reads stat 2,
// GemPurple is row 7 and reads stat 6. Stat 0 fills the health row in StatsOf, and stat 1 has no
// row.
constexpr GemRow kGemRows[] = {
    {RosterSuperstarDetailsController::StatType::GemRed, 2, GemType::Red, "!!GEM_RED_NAME"},
    {RosterSuperstarDetailsController::StatType::GemBlue, 3, GemType::Blue, "!!GEM_BLUE_NAME"},
    {RosterSuperstarDetailsController::StatType::GemGreen, 4, GemType::Green, "!!GEM_GREEN_NAME"},
    {RosterSuperstarDetailsController::StatType::GemYellow, 5, GemType::Yellow, "!!GEM_YELLOW_NAME"},
    {RosterSuperstarDetailsController::StatType::GemPurple, 6, GemType::Purple, "!!GEM_PURPLE_NAME"},
};
// The trainer-skill icon among the enhance kinds.
constexpr int kNewTrainerSkill = 4;

bool IsPercent(const BuffData& skill) {
    return skill.ParamType == BuffData::BuffParamType::Percent;
}

// Gives the first skill with that id, or null when there is none. The pointer leads into the
// caller's vector, so it holds only while that vector lives and keeps its elements in place.
const BuffData* FindSkill(const std::vector<BuffData>& skills, const std::string& id) {
    auto it = std::find_if(skills.begin(), skills.end(), [&](const BuffData& s) { return s.BuffID == id; });
    return it == skills.end() ? nullptr : &*it;
}

void SetCurrencyBars() {
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetCurrencyBars(true, false, true, true, false, false, false, false, false,
                                                       "", true);
    }
}

void CloseToolTip() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}

} // namespace

// ---- tab page ----------------------------------------------------------------------------------

void RosterSuperstarDetailsController::Setup() {
    // Without a group or template this returns with statTiles still empty, so the next Populate
    // with an info tries the setup again. Until then StatTile gives null, which the code filling
    // the rows checks for.
    Engine::Transform* group = statTileGroup.Get();
    if (!group || !StatTilePrefab) {
        Engine::Debug::LogError("RosterSuperstarDetailsController: no stat tile group or template");
        return;
    }
    OrvCore::OrvPrefabManager::FixPrefab(StatTilePrefab->gameObject());
    OrvCore::OrvPrefabManager::FixPrefab(movesToolTipPrefab.Get());
    // Clears the group before the new tiles go in, and both lists with it, since their entries
    // refer to tiles of this group. Trainer-skill tiles are not rebuilt here; GetTrainerStatTile
    // makes them when a skill needs one.
    ScenicExtensions::DestroyAllChildren(group);
    statTiles.clear();
    trainerStatTiles.clear();
    for (int i = 0; i < kStatCount; ++i) {
        auto* tile = Engine::Instantiate(StatTilePrefab.Get(), group);
        // The template is kept inactive, so the copy is switched on here.
        tile->gameObject()->SetActive(true);
        statTiles.emplace_back(tile);
    }
    const SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    for (const GemRow& row : kGemRows) {
        const auto i = static_cast<std::size_t>(row.type);
        statTitles[i] = OrvCore::OrvLocalization::Get(row.title);
        statIcons[i] = sprites ? sprites->GetIconGemSprite(row.gem) : nullptr;
    }
}

void RosterSuperstarDetailsController::Cleanup() {
    if (RosterSuperstarHubController* hub = Hub()) {
        hub->UpdateSimpleLevelText();
    }
    CloseToolTip();
    UITabScreen::Cleanup();
}

void RosterSuperstarDetailsController::OnFocus() {
    UITabScreen::OnFocus();
    RefreshLevelUpPanel();
    SetCurrencyBars();
}

void RosterSuperstarDetailsController::OnDisable() {
    CloseToolTip();
    SetCurrencyBars();
}

void RosterSuperstarDetailsController::Update() {
    // With the anchors on opposite corners of the parent, the size delta is the difference from
    // the parent's size. Zero therefore gives exactly that size: under a parent of 1060 by 1080
    // the page is 1060 by 1080 as well.
    if (auto* rect = Engine::AsRectTransform(transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetLocalPosition({0, 0, 0});
        rect->SetSizeDelta({0, 0});
    }
}

void RosterSuperstarDetailsController::Populate(UIScreen::InfoPtr info) {
    if (statTiles.empty()) {
        Setup();
    }
    std::shared_ptr<CharacterItem> character =
        info ? info->TryGet<std::shared_ptr<CharacterItem>>(INFO_WRESTLER) : nullptr;
    // Compares pointers, so being handed the object already on show leaves the rows and a running
    // count-up alone. A finished level-up, which shows the same object again, therefore calls the
    // other overload directly.
    if (!character || character == wrestler) {
        return;
    }
    // A promotion needs two passes. Populate(before) makes the old form's values the current ones,
    // and the call at the end moves them to prevStats. If the old form has talent 900 and the new
    // one 1200, the Talent row then counts from 900 to 1200, provided both share a group id.
    if (EvoSequenceController::HasInstance()) {
        EvoSequenceController* evo = EvoSequenceController::Instance();
        std::shared_ptr<CharacterItem> before;
        if (evo->TryGetPrevWrestler(character->SSGroupID, before) && before) {
            // The form before the promotion first, so the rows count up to the new one.
            Populate(before);
            evo->RemovePromote(character->SSGroupID);
        }
    }
    Populate(std::move(character));
    SetCurrencyBars();
}

void RosterSuperstarDetailsController::Populate(std::shared_ptr<CharacterItem> character) {
    if (!character) {
        return;
    }
    // A different object makes the panel treat its next refresh as a first one. After a level-up
    // the pointer is the same, so LevelUpCallback sets this flag itself.
    if (character != wrestler) {
        panel.firstRefresh = true;
    }
    // Has to be worked out before SetWrestler, which replaces the superstar compared against. The
    // group id is used rather than the pointer so that a promoted form, a different object, still
    // counts up.
    const bool sameGroup = wrestler && wrestler->SSGroupID == character->SSGroupID;
    SetWrestler(std::move(character));
    if (RosterSuperstarHubController* hub = Hub()) {
        hub->UpdateSimpleLevelText();
    }
    // Ends any earlier count-up before a new one starts or the rows are filled; otherwise two
    // routines could write to the same tiles and share isAnimating and presentationTold_.
    StopStatsAnimation();
    if (sameGroup) {
        // Reads the flag and clears it in one go, so a single count-up is told as the level-up's
        // presentation. The other branch clears it too, so it can't carry over to another
        // superstar.
        const bool present = levelUpCountUpPending_;
        levelUpCountUpPending_ = false;
        statsAnimCo_ = StartRoutine([this, present] { return StatsAnimation(present); }, "StatsAnimation");
    } else {
        levelUpCountUpPending_ = false;
        // The panel comes first because FillStatRows reads its setTargetLevel, through
        // StatsAtTarget, to work out the gains.
        RefreshLevelUpPanel();
        FillStatRows();
    }
}

// Needs a character that isn't null. The stats are stored as plain numbers, not read back from the
// object later, which is what lets a superstar levelled up in place be compared with its former
// self. The order matters: the old lists move to prevStats and prevBuffs before the new ones are
// read, and the skills are looked up with the talent just placed in currStats[0].
void RosterSuperstarDetailsController::SetWrestler(std::shared_ptr<CharacterItem> character) {
    wrestler = std::move(character);
    prevStats = std::move(currStats);
    prevBuffs = std::move(currBuffs);
    currStats = StatsOf(*wrestler);
    currBuffs = TrainerSkills(*wrestler, static_cast<int>(currStats[0]), true);
}

// ---- what it shows -----------------------------------------------------------------------------

RosterSuperstarDetailsController::Stats RosterSuperstarDetailsController::StatsOf(const CharacterItem& c) {
    Stats out(kStatCount, 0.0f);
    out[std::size_t(StatType::Talent)] = static_cast<float>(c.GetPower());
    out[std::size_t(StatType::Level)] = static_cast<float>(c.Level);
    out[std::size_t(StatType::MaxHealth)] = static_cast<float>(c.GetStat(0));
    for (const GemRow& row : kGemRows) {
        out[std::size_t(row.type)] = static_cast<float>(c.GetStat(row.stat));
    }
    return out;
}

RosterSuperstarDetailsController::Stats RosterSuperstarDetailsController::StatsAtTarget() const {
    if (!wrestler) {
        return Stats(kStatCount, 0.0f);
    }
    const Stats own = StatsOf(*wrestler);
    // With no higher level chosen, or a capped superstar, the target equals the own values, so
    // each gain comes out as 0.
    if (panel.setTargetLevel <= wrestler->Level || wrestler->IsLevelCapped()) {
        return own;
    }
    // Only what the level changes: a copy carries no boosts or trainers the superstar has, so
    // its gain is measured against a copy at the superstar's own level.
    std::shared_ptr<CharacterItem> at = CopyAtLevel(*wrestler, panel.setTargetLevel);
    std::shared_ptr<CharacterItem> base = CopyAtLevel(*wrestler, wrestler->Level);
    if (!at || !base) {
        return own;
    }
    const Stats to = StatsOf(*at);
    const Stats from = StatsOf(*base);
    Stats out(kStatCount, 0.0f);
    for (int i = 0; i < kStatCount; ++i) {
        // Own value plus the difference between the two copies. If the superstar shows 1050 with
        // its boosts and the copies give 1000 at its own level and 1200 at the target, the result
        // is 1050 + (1200 - 1000) = 1250, a gain of 200.
        out[std::size_t(i)] = own[std::size_t(i)] + (to[std::size_t(i)] - from[std::size_t(i)]);
    }
    return out;
}

// Gives an empty list both when there is no trainer data and when the filter yields no value, so
// callers can loop over the result without a check.
std::vector<BuffData> RosterSuperstarDetailsController::TrainerSkills(const CharacterItem& character, int power,
                                                                      bool userSideOnly) {
    if (!TrainerDataManager::HasInstance()) {
        return {};
    }
    std::vector<BuffData> skills =
        TrainerDataManager::Instance().GetActiveBuffsAsTrainer(character.SSGroupID, power, true);
    if (!userSideOnly) {
        return skills;
    }
    return TrainerDataManager::GetFilteredBuff(&skills, TrainerData::TrainerType::User).value_or(
        std::vector<BuffData>{});
}

RosterSuperstarDetailStatTileController* RosterSuperstarDetailsController::StatTile(StatType type) const {
    const auto i = static_cast<std::size_t>(type);
    return i < statTiles.size() ? statTiles[i].Get() : nullptr;
}

// Grows the list up to the index and keeps the tiles for reuse. A new copy is still inactive, like
// its template, and callers switch it on. The regular rows must exist first, because new tiles
// join the same group after them. Gives null when the template or group is missing.
RosterSuperstarDetailStatTileController* RosterSuperstarDetailsController::GetTrainerStatTile(int index) {
    if (statTiles.size() < std::size_t(kStatCount)) {
        Engine::Debug::LogError("Can't get trainer stat tile until regular stat tiles have ben initialized!");
        return nullptr;
    }
    // Made on demand after the regular rows, from the same template.
    while (trainerStatTiles.size() <= std::size_t(index) && StatTilePrefab && statTileGroup) {
        trainerStatTiles.emplace_back(Engine::Instantiate(StatTilePrefab.Get(), statTileGroup.Get()));
    }
    return std::size_t(index) < trainerStatTiles.size() ? trainerStatTiles[std::size_t(index)].Get() : nullptr;
}

void RosterSuperstarDetailsController::FillStatRows() {
    if (!wrestler) {
        return;
    }
    Stats current = currStats;
    Stats target = StatsAtTarget();
    // Asks for the skills at the target's talent, unfiltered. Entries are only looked up by the id
    // of a skill in currBuffs, so extra ones in this list never add a row.
    const std::vector<BuffData> targetSkills = TrainerSkills(*wrestler, static_cast<int>(target[0]), false);
    for (const BuffData& skill : currBuffs) {
        const float shown = static_cast<float>(ShownSkillValue(skill));
        current.push_back(shown);
        const BuffData* there = FindSkill(targetSkills, skill.BuffID);
        // A skill the target list lacks keeps its present value, which makes its gain 0 rather
        // than a drop.
        target.push_back(there ? static_cast<float>(ShownSkillValue(*there)) : shown);
    }
    for (int i = 0; i < kStatCount; ++i) {
        if (RosterSuperstarDetailStatTileController* tile = StatTile(StatType(i))) {
            const auto k = std::size_t(i);
            tile->Populate(statIcons[k], statTitles[k], static_cast<int>(current[k]),
                           static_cast<int>(target[k] - current[k]), false, nullptr, i, 1.0f, false);
        }
    }
    const SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    const auto skillIcon = sprites ? sprites->GetSSEnhanceTypeIcon(kNewTrainerSkill) : nullptr;
    const std::string skillTitle = OrvCore::OrvLocalization::Get("!!TRAINER_SKILL");
    for (std::size_t j = 0; j < currBuffs.size(); ++j) {
        RosterSuperstarDetailStatTileController* tile = GetTrainerStatTile(int(j));
        if (!tile) {
            // The index only grows, so once a tile can't be made the later ones can't either.
            break;
        }
        tile->gameObject()->SetActive(true);
        const std::size_t k = kStatCount + j;
        // Copied because the info action outlives this call: currBuffs is replaced by the next
        // SetWrestler, and a reference into it would dangle. The tile goes in as a Ref for the
        // same reason, so the action can find it gone.
        const BuffData skill = currBuffs[j];
        Engine::Ref<RosterSuperstarDetailStatTileController> tileRef(tile);
        tile->Populate(skillIcon, skillTitle, static_cast<int>(current[k]), static_cast<int>(target[k] - current[k]),
                       IsPercent(skill), [this, tileRef, skill] { ShowTrainerSkillTip(tileRef.Get(), skill); },
                       int(k), 1.0f, false);
    }
    // Hides tiles left from a superstar with more skills. With three tiles made and one skill now,
    // tiles 1 and 2 are switched off and kept for later.
    for (std::size_t j = currBuffs.size(); j < trainerStatTiles.size(); ++j) {
        if (auto* tile = trainerStatTiles[j].Get()) {
            tile->gameObject()->SetActive(false);
        }
    }
    UpdateHubLevelStack();
}

// The tile may be null when its row no longer exists; the tip is then skipped, but the click sound
// still plays.
void RosterSuperstarDetailsController::ShowTrainerSkillTip(RosterSuperstarDetailStatTileController* tile,
                                                           const BuffData& skill) {
    if (tile && UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(tile->InfoButton(), statToolTipConfig, skill.Desc);
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

void RosterSuperstarDetailsController::UpdateHubLevelStack() {
    RosterSuperstarHubController* hub = Hub();
    if (hub && hub->currentCharacter) {
        hub->level_stack = hub->currentCharacter->GetLevelupStackCount();
    }
}

// Looks among the parents first, then asks the UI manager. Either can come up empty, so callers
// must check for null.
RosterSuperstarHubController* RosterSuperstarDetailsController::Hub() const {
    if (auto* hub = GetComponentInParent<RosterSuperstarHubController>()) {
        return hub;
    }
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>() : nullptr;
}

// ---- the level-up panel ------------------------------------------------------------------------

void RosterSuperstarDetailsController::RefreshLevelUpPanel() {
    if (wrestler) {
        panel.Refresh(*wrestler, isAnimating);
    }
}

// Run after Plus, Minus or Max reports true. The rows are refilled directly, without SetWrestler,
// so the earlier and current values stay as they are and only the gains follow the new target.
void RosterSuperstarDetailsController::AfterTargetChange() {
    if (wrestler) {
        panel.Show(*wrestler);
        FillStatRows();
    }
}

void RosterSuperstarDetailsController::OnClickXPSliderPlus() {
    if (panel.levelUpState == LevelUpState::Available && panel.Plus()) {
        AfterTargetChange();
    }
}

void RosterSuperstarDetailsController::OnClickXPSliderMinus() {
    if (panel.levelUpState == LevelUpState::Available && panel.Minus()) {
        AfterTargetChange();
    }
}

void RosterSuperstarDetailsController::OnClickMax() {
    if (panel.levelUpState == LevelUpState::Available && panel.Max()) {
        AfterTargetChange();
    }
}

void RosterSuperstarDetailsController::OnClickGetMore() {
    // The level table is keyed by text, so a lowest target of 13 looks up "13". A missing row is
    // logged, and a row without a bag opens nothing.
    const CharacterLevelData* row =
        CharacterLevelDataManager::HasInstance()
            ? CharacterLevelDataManager::Instance().GetData(std::to_string(panel.targets.minTargetLevel), true)
            : nullptr;
    if (!row) {
        Engine::Debug::Log("level data for upsell bag not found.");
        return;
    }
    if (!row->ContextualUpsellBag().empty()) {
        GrabBagModalScript::ShowUpsellBag(row->ContextualUpsellBag());
    }
}

void RosterSuperstarDetailsController::OnClickLevelUp() {
    if (!wrestler || panel.levelUpState != LevelUpState::Available) {
        return;
    }
    // The callback may run after the tab is gone, so it holds a Ref and tests it. It starts the
    // click over from the top, which checks the superstar, the panel state and the costs again.
    Engine::Ref<RosterSuperstarDetailsController> self(this);
    const auto check = LevelUpRequest::CheckBeforeSend(panel.levelUpCost, panel.xpCost, [self] {
        if (self) {
            self->OnClickLevelUp();
        }
    });
    if (check == LevelUpRequest::Check::Send) {
        SendLevelUp();
    }
}

// The buttons go off before the request is sent, so a second tap can't send another while the
// first is under way.
void RosterSuperstarDetailsController::SendLevelUp() {
    panel.DisableButtons();
    if (RosterInventoryController* inventory = RosterInventoryController::ActivePage()) {
        inventory->FlagForFullRefresh();
    }
    if (RosterSuperstarHubController* hub = Hub()) {
        hub->ShowBanner(EvoSequenceMode::LevelUp, BannerAttachPoint.Get());
    }
    Engine::Ref<RosterSuperstarDetailsController> self(this);
    LevelUpRequest::Send(wrestler, LevelUpRequest::SingleItemDictionary(panel.xpCost), panel.levelUpCost,
                         [self](bool success) {
                             if (self) {
                                 self->LevelUpCallback(success);
                             }
                         });
}

void RosterSuperstarDetailsController::LevelUpCallback(bool success) {
    if (wrestler) {
        // Runs whether or not the request succeeded, using the level the superstar has now. At
        // level 12 the lowest target becomes 13, and Minus is usable only if the chosen target is
        // 14 or more.
        panel.firstRefresh = true;
        panel.targets.minTargetLevel = wrestler->Level + 1;
        if (Engine::Button* minus = panel.MinusButton.Get()) {
            minus->SetInteractable(panel.targets.minTargetLevel < panel.setTargetLevel);
        }
    }
    Engine::Ref<RosterSuperstarDetailsController> self(this);
    // With a hub this is handed to HideBanner, otherwise it runs at once. The pending flag must be
    // set before Populate, which reads and clears it. After a failed request nothing here changes
    // the rows.
    auto shown = [self, success] {
        if (self && success && self->wrestler) {
            // The same superstar again: its rows count up from before the level-up.
            self->levelUpCountUpPending_ = true;
            self->Populate(self->wrestler);
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackLeanPlumTotalTalent(true);
            }
        }
    };
    if (RosterSuperstarHubController* hub = Hub()) {
        hub->HideBanner(std::move(shown));
    } else {
        shown();
    }
}

// ---- the count-up ------------------------------------------------------------------------------

void RosterSuperstarDetailsController::StopStatsAnimation() {
    if (statsAnimCo_) {
        StopRoutine(statsAnimCo_);
        statsAnimCo_ = {};
    }
    // A stopped routine never reaches its own closing lines, so the presentation it announced is
    // ended here. The flag is cleared first, which keeps each start paired with one end.
    if (presentationTold_) {
        presentationTold_ = false;
        LevelUpRequest::EndPresentation();
    }
    isAnimating = false;
}

// Counts the rows up one after another, waits for all of them, then shows the gains together.
// fromStats, toStats and nextStats run in parallel, with the skills appended after the eight
// stats. currBuffs is read across the waits; that works because Populate stops this routine right
// after SetWrestler replaces the list.
Engine::Routine RosterSuperstarDetailsController::StatsAnimation(bool presentLevelUp) {
    isAnimating = true;
    // StartPresentation is called only for the tab's own level-up, and its answer decides whether
    // an end is owed later.
    presentationTold_ = presentLevelUp && LevelUpRequest::StartPresentation();
    RefreshLevelUpPanel();
    Stats fromStats = prevStats;
    fromStats.resize(kStatCount, 0.0f);
    Stats toStats = currStats;
    Stats nextStats = StatsAtTarget();
    const std::vector<BuffData> targetSkills = TrainerSkills(*wrestler, static_cast<int>(nextStats[0]), false);
    for (const BuffData& skill : currBuffs) {
        const BuffData* before = FindSkill(prevBuffs, skill.BuffID);
        // A skill the superstar did not have before counts up from 0.
        fromStats.push_back(before ? static_cast<float>(ShownSkillValue(*before)) : 0.0f);
        const float own = static_cast<float>(ShownSkillValue(skill));
        toStats.push_back(own);
        const BuffData* there = FindSkill(targetSkills, skill.BuffID);
        nextStats.push_back(there ? static_cast<float>(ShownSkillValue(*there)) : own);
    }
    // Shared with the tiles: a count-up may outlive this routine when it is stopped.
    auto done = std::make_shared<int>(0);
    auto countOne = [done] { ++*done; };
    for (int i = 0; i < kStatCount; ++i) {
        RosterSuperstarDetailStatTileController* tile = StatTile(StatType(i));
        if (!tile) {
            // A missing row counts as finished; otherwise the wait for all rows below would never
            // end.
            ++*done;
            continue;
        }
        // Holds the routine until the row is really visible, so its count-up isn't started on a
        // hidden page.
        while (!tile->gameObject()->activeInHierarchy()) {
            co_await Engine::NextFrame{};
        }
        const auto k = std::size_t(i);
        tile->AnimateOriginalValue(statIcons[k], statTitles[k], static_cast<int>(fromStats[k]),
                                   static_cast<int>(toStats[k]), false, nullptr, levelUpDuration, countOne);
        // Spaces the starts, not the ends. With the defaults, rows start 0.2 seconds apart and are
        // each given 0.6, so about three count at the same time.
        co_await Engine::WaitForSeconds{delayBetweenStatAnimation};
    }
    const SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    const auto skillIcon = sprites ? sprites->GetSSEnhanceTypeIcon(kNewTrainerSkill) : nullptr;
    const std::string skillTitle = OrvCore::OrvLocalization::Get("!!TRAINER_SKILL");
    for (std::size_t j = 0; j < currBuffs.size(); ++j) {
        RosterSuperstarDetailStatTileController* tile = GetTrainerStatTile(int(j));
        if (!tile) {
            ++*done;
            continue;
        }
        tile->gameObject()->SetActive(true);
        const std::size_t k = kStatCount + j;
        const BuffData skill = currBuffs[j];
        Engine::Ref<RosterSuperstarDetailStatTileController> tileRef(tile);
        tile->AnimateOriginalValue(skillIcon, skillTitle, static_cast<int>(fromStats[k]), static_cast<int>(toStats[k]),
                                   IsPercent(skill),
                                   [this, tileRef, skill] { ShowTrainerSkillTip(tileRef.Get(), skill); },
                                   levelUpDuration, countOne);
        co_await Engine::WaitForSeconds{delayBetweenStatAnimation};
    }
    for (std::size_t j = currBuffs.size(); j < trainerStatTiles.size(); ++j) {
        if (auto* tile = trainerStatTiles[j].Get()) {
            tile->gameObject()->SetActive(false);
        }
    }
    // With eight stats and two skills this waits for a count of 10. The last rows are usually
    // still counting when the loops above finish.
    while (*done < kStatCount + static_cast<int>(currBuffs.size())) {
        co_await Engine::NextFrame{};
    }
    // The gains come last, in one pass. A row that ended at 1050 with 1250 at the target now gets
    // 1050 and a gain of 200.
    for (std::size_t k = 0; k < toStats.size(); ++k) {
        RosterSuperstarDetailStatTileController* tile =
            k < std::size_t(kStatCount) ? StatTile(StatType(k)) : GetTrainerStatTile(int(k) - kStatCount);
        if (tile) {
            tile->SetValue(static_cast<int>(toStats[k]), static_cast<int>(nextStats[k] - toStats[k]));
        }
    }
    OrvCore::OrvSoundPlayer::Play(arrowSound);
    UpdateHubLevelStack();
    statsAnimCo_ = {};
    // Must be cleared before the refresh, which passes it on to the panel; otherwise the panel
    // would still be told that the rows are moving.
    isAnimating = false;
    RefreshLevelUpPanel();
    if (presentationTold_) {
        presentationTold_ = false;
        LevelUpRequest::EndPresentation();
    }
}
