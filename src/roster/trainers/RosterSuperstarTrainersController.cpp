/*
 * Draws the trainers tab for one superstar, turning the buffs of its trainers into six offence and
 * six defence values and a list of moves. Setup makes the slot tiles and must come before
 * Populate, which stores the superstar and lets the tiles fill themselves. The set trainers are
 * read from the superstar and the chosen ones from the tiles; OnTrainerSelect and OnTrainerSet
 * compare the two buff lists to preview a pending choice. Sharing posts the set trainers to the
 * faction chat and then holds the button back. The Build functions lay out the template that
 * RegisterTemplate makes known.
 */
#include "roster/trainers/RosterSuperstarTrainersController.h"

#include <cmath>
#include <algorithm>
#include <functional>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/model/Trainer.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicExtensions.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/trainers/RosterSuperstarTrainerTileController.h"
#include "roster/trainers/TrainerShare.h"
#include "roster/trainers/TrainerTileController.h"
#include "roster/trainers/TrainersTabTiles.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Runs during static initialisation. The buttons made in BuildTab find their handlers by these
// strings, so a handler renamed here must be renamed in the AddPersistentListener calls too.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    using T = RosterSuperstarTrainersController;
    Register<T>("OnClickShareBuilds", &T::OnClickShareBuilds);
    Register<T>("OnClickTrainersInfo", &T::OnClickTrainersInfo);
    return true;
}();

// The slot row's width; three tiles fill it at full size, more share it at a smaller scale.
constexpr float kSlotRowWidth = 1020;
// The distance between slot centres at full size, a third of the row's width.
// SetUpTrainerTileGroup also divides by it to get the tiles' scale.
constexpr float kSlotTileStep = 340;
// The distance from one move row to the next. Row positions, the content's height, the view's
// height and the scroll sum all use it, so they stay in step when it changes; the row itself is
// drawn 4 units lower to leave a gap.
constexpr float kMoveTileHeight = 36;
// The gem colour of each shown stat, in stat order (1 to 6).
constexpr GemType kStatGems[7] = {GemType::None, GemType::Black, GemType::Red,   GemType::Blue,
                                  GemType::Green, GemType::Yellow, GemType::Purple};
// Stats count from 1, so entry 0 is a blank filler here and in the other seven-entry arrays.
constexpr const char* kStatNames[7] = {"", "ATK", "PWR", "AGI", "TEC", "RES", "CHT"};

// Null without a session or player data, so callers check it before use.
QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Server time rather than the device's clock. The same value is stored in TrainerBuildShared and
// later compared with a new one, so both must come from here.
long long NowUnix() {
    return OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
}

// Falls back to 10 minutes while MiscParams has no instance, so the share button still gets a
// waiting time.
int ShareBlockMinutes() {
    return MiscParams::HasInstance() ? MiscParams::TrainerBuildShareBlockMin() : 10;
}

std::string ShortFloat(float value) {
    return Engine::Json::FloatText(value);
}

// Null when there is no UI manager or the hub screen can't be found. Callers treat that as nothing
// to update.
RosterSuperstarHubController* OpenHub() {
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()
                                    : nullptr;
}

} // namespace

// Turns the three stat colours into the "#" strings that GemStatText puts in its colour tags. They
// are worked out here once, so a colour changed afterwards has no effect on the text until Setup
// runs again.
void RosterSuperstarTrainersController::Setup() {
    baseGemStatColorHex = "#" + ScenicExtensions::ToHexString(baseGemStatColor);
    positiveGemStatColorHex = "#" + ScenicExtensions::ToHexString(positiveGemStatColor);
    negativeGemStatColorHex = "#" + ScenicExtensions::ToHexString(negativeGemStatColor);
    // Clears out rows already placed under the group, which moveTiles may not know of;
    // PopulateEquippedMoves deletes just the rows it made itself.
    if (trainerMoveTileGroup) {
        const std::vector<Engine::Transform*> children = trainerMoveTileGroup->transform()->children();
        for (Engine::Transform* child : children) {
            Engine::Object::Destroy(child->gameObject());
        }
    }
    moveTiles.clear();
    SetUpTrainerTileGroup();
}

void RosterSuperstarTrainersController::SetUpTrainerTileGroup() {
    trainerTiles.clear();
    if (!trainerTileGroup) {
        return;
    }
    // A copy of the child list, because destroying a child at once takes it out of the parent's
    // own list while the loop is still running.
    const std::vector<Engine::Transform*> children = trainerTileGroup->transform()->children();
    for (Engine::Transform* child : children) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    // A negative setting counts as no slots, which leaves the row empty.
    const int slots = std::max(0, MiscParams::TrainerSlotsMax());
    if (!trainerTilePrefab) {
        return;
    }
    // Up to three slots keep the full step of 340. Four slots give 1020 / 4 = 255 and a scale of
    // 255 / 340 = 0.75, so the row never gets wider than its 1020 units.
    const float step = slots > 3 ? kSlotRowWidth / float(slots) : kSlotTileStep;
    const float scale = step / kSlotTileStep;
    for (int i = 0; i < slots; ++i) {
        Engine::GameObject* go = Engine::Instantiate(trainerTilePrefab.Get(), trainerTileGroup->transform());
        // The template is kept inactive, so each copy has to be switched on.
        go->SetActive(true);
        go->transform()->SetLocalScale({scale, scale, 1});
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform())) {
            // Centres the row on the group: three slots land at -340, 0 and 340, two at -170 and
            // 170.
            rect->SetAnchoredPosition({step * (float(i) - float(slots - 1) / 2.0f), 0});
        }
        // Added even when the component is missing, so that a tile's place in the list stays equal
        // to its slot number. That is why readers of trainerTiles check for null.
        trainerTiles.emplace_back(go->GetComponent<RosterSuperstarTrainerTileController>());
    }
}

// Shows the superstar passed in under infoWrestler. The hub's boost panel is updated first, so
// that happens even when the tab then finds no superstar or has nothing new to draw.
void RosterSuperstarTrainersController::Populate(UIScreen::InfoPtr info) {
    hub.Reset(OpenHub());
    if (hub) {
        hub->PopulateTrainerBoostInfo();
    }
    auto shown = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoWrestler) : nullptr;
    if (!shown) {
        Engine::Debug::LogError("ERROR: Tab doesn't receive Valid Wrestler Data");
        return;
    }
    // Skips the redraw only for the very same object. A newer object with the same ID goes
    // through, since its trainers may differ.
    if (wrestler && shown->ID == wrestler->ID && shown == wrestler) {
        return;
    }
    PrepGemStatAnimations();
    // Must be stored before the tiles are populated, because they look up their set trainer
    // through this tab's superstar.
    wrestler = std::move(shown);
    for (int i = 0; i < int(trainerTiles.size()); ++i) {
        if (trainerTiles[std::size_t(i)]) {
            trainerTiles[std::size_t(i)]->Populate(this, i);
        }
    }
    transform()->SetLocalScale({1, 1, 1});
    // Nothing is pending on a fresh tab, so the moves get the same list as old and new, and the
    // gems get no new list. Neither then shows a change.
    const auto now = GetBuffsForTrainers(GetSetTrainers());
    PopulateEquippedMoves(now, now);
    PopulateGems(now, nullptr);
    UpdateShareButton();
}

void RosterSuperstarTrainersController::OnIntroFinished() {
    if (auto* open = OpenHub()) {
        open->Handle3DModelVisibility();
    }
}

// Swaps the superstar for the player's stored object of the same ID, and keeps the old one when
// none is found. It redraws nothing; OnTrainerSet does that from the swapped object.
void RosterSuperstarTrainersController::RefreshSuperstar() {
    if (!wrestler || !PlayerInfoScript::HasInstance()) {
        return;
    }
    if (auto fresh = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter(wrestler->ID)) {
        wrestler = std::move(fresh);
    }
}

// Leaves out trainers whose character can't be found, so the result can be shorter than the
// superstar's trainer list and a position in it is not a slot number.
std::vector<std::shared_ptr<CharacterItem>> RosterSuperstarTrainersController::GetSetTrainers() const {
    std::vector<std::shared_ptr<CharacterItem>> out;
    if (!wrestler) {
        return out;
    }
    for (const auto& trainer : wrestler->Trainers) {
        if (trainer) {
            if (auto character = trainer->character()) {
                out.push_back(std::move(character));
            }
        }
    }
    return out;
}

// What the tiles show now, pending choices included. Tiles without a trainer are left out, so
// positions are not slot numbers here either.
std::vector<std::shared_ptr<CharacterItem>> RosterSuperstarTrainersController::GetSelectedTrainers() const {
    std::vector<std::shared_ptr<CharacterItem>> out;
    for (const auto& tile : trainerTiles) {
        if (tile && tile->selectedTrainer()) {
            out.push_back(tile->selectedTrainer());
        }
    }
    return out;
}

// Pools the active buffs of all the given trainers and filters the pool once at the end, so the
// filter sees them together and not trainer by trainer. Without a data manager, or when the filter
// gives no result, the list is empty and the stats show their base values.
std::vector<BuffData>
RosterSuperstarTrainersController::GetBuffsForTrainers(const std::vector<std::shared_ptr<CharacterItem>>& trainers) {
    std::vector<BuffData> all;
    if (!TrainerDataManager::HasInstance()) {
        return all;
    }
    for (const auto& trainer : trainers) {
        if (const auto buffs = TrainerDataManager::Instance().GetActiveBuffAsTrainer(trainer.get(), true)) {
            all.insert(all.end(), buffs->begin(), buffs->end());
        }
    }
    return TrainerDataManager::GetFilteredBuff(&all, TrainerData::TrainerType::User).value_or(std::vector<BuffData>());
}

bool RosterSuperstarTrainersController::AnyTrainerUnset() const {
    return std::any_of(trainerTiles.begin(), trainerTiles.end(), [](const auto& t) { return t && t->IsUnset(); });
}

// Null for a slot number outside the list or a slot without a tile, so callers may pass a number
// they haven't checked.
Engine::GameObject* RosterSuperstarTrainersController::GetTrainerSlotEmptyButton(int slot) const {
    return slot >= 0 && slot < int(trainerTiles.size()) && trainerTiles[std::size_t(slot)]
               ? trainerTiles[std::size_t(slot)]->GetEmptySlotButtonObject()
               : nullptr;
}

Engine::GameObject* RosterSuperstarTrainersController::GetTrainerSlotSetButton(int slot) const {
    return slot >= 0 && slot < int(trainerTiles.size()) && trainerTiles[std::size_t(slot)]
               ? trainerTiles[std::size_t(slot)]->GetSetButtonObject()
               : nullptr;
}

// Finds the stat whose gem has this colour and returns its value text. The search starts at 1, so
// GemType::None finds nothing although it sits at index 0 of the table.
Engine::GameObject* RosterSuperstarTrainersController::GemStats::ByGemColor(GemType gem) const {
    for (int s = 1; s <= 6; ++s) {
        if (kStatGems[s] == gem) {
            return texts[std::size_t(s)] ? texts[std::size_t(s)]->gameObject() : nullptr;
        }
    }
    return nullptr;
}

// Collects the stat texts that the shown trainers' gem damage buffs act on. Two buffs on the same
// gem and side add the same object twice, so callers must not count on distinct entries.
std::vector<Engine::GameObject*> RosterSuperstarTrainersController::GetTrainerBuffStatObjects() const {
    std::vector<Engine::GameObject*> out;
    for (const BuffData& buff : GetBuffsForTrainers(GetSelectedTrainers())) {
        if (buff.Effect != BuffData::BuffEffectType::GemDamage &&
            buff.Effect != BuffData::BuffEffectType::GemDamageAndMoveEffectImprove) {
            continue;
        }
        // A debuff shows up in the defence row; other gem damage buffs show up in the offence row.
        const GemStats& block = buff.Type == BuffData::BuffType::Debuff ? defenseGems : offenseGems;
        if (Engine::GameObject* stat = block.ByGemColor(buff.Gem)) {
            out.push_back(stat);
        }
    }
    // With no matching buff the result falls back to the red gem's defence value, so that there is
    // normally something to point at. It stays empty only if that text is missing too.
    if (out.empty()) {
        if (Engine::GameObject* power = defenseGems.ByGemColor(GemType::Red)) {
            out.push_back(power);
        }
    }
    return out;
}

// Called after one tile's choice has changed. It first settles the other slots, then previews the
// effect of the whole set of shown trainers on stats and moves.
void RosterSuperstarTrainersController::OnTrainerSelect(RosterSuperstarTrainerTileController* changedTile) {
    if (!AnyTrainerUnset() || !changedTile) {
        return;
    }
    // One trainer, one slot: the other tiles react to the changed one.
    std::vector<TrainerSlot::View> views;
    // Stays -1 when the given tile is not one of this tab's.
    int changed = -1;
    for (int i = 0; i < int(trainerTiles.size()); ++i) {
        const auto& tile = trainerTiles[std::size_t(i)];
        TrainerSlot::View view;
        if (tile) {
            view.committed = tile->setTrainer();
            view.shown = tile->selectedTrainer();
            view.otherOriginal = tile->otherOriginalTrainerTile;
            view.locked = tile->state() == TrainerSlot::State::Locked;
            view.state = tile->state();
            if (tile.Get() == changedTile) {
                changed = i;
            }
        }
        // A missing tile still adds a blank view, because the views are matched with the tiles by
        // index, both in the call below and when the results are written back.
        views.push_back(std::move(view));
    }
    // Works on the views alone, so the tiles keep their old look until the loop below copies the
    // outcome to them.
    TrainerSlot::PreventDuplicateTrainer(views, changed);
    for (int i = 0; i < int(trainerTiles.size()); ++i) {
        const auto& tile = trainerTiles[std::size_t(i)];
        // The changed tile already holds the player's choice and a locked slot takes no trainer,
        // so neither is written to.
        if (!tile || i == changed || views[std::size_t(i)].locked) {
            continue;
        }
        tile->otherOriginalTrainerTile = views[std::size_t(i)].otherOriginal;
        tile->SetSelectedTrainer(views[std::size_t(i)].shown);
        tile->SetState(views[std::size_t(i)].state);
    }
    const auto now = GetSetTrainers();
    const auto chosen = GetSelectedTrainers();
    const auto& picked = changedTile->selectedTrainer();
    // Both tests are needed. With A and B set, choosing A for B's slot while B goes to A's slot
    // leaves two trainers and the same buffs, so there is no preview. If A's old slot ends up
    // empty instead, one trainer stands against two, B's buffs are lost and the preview is drawn.
    if (now.size() == chosen.size() && picked &&
        std::any_of(now.begin(), now.end(), [&](const auto& t) { return t && t->ID == picked->ID; })) {
        // A trainer moved between slots of this superstar: nothing to preview.
        return;
    }
    const auto buffsNow = GetBuffsForTrainers(now);
    const auto buffsNew = GetBuffsForTrainers(chosen);
    PopulateGems(buffsNow, &buffsNew);
    PopulateEquippedMoves(buffsNow, buffsNew);
}

// Redraws everything that depends on the set trainers. They are read from the stored superstar, so
// RefreshSuperstar has to come first when a change has produced a new object.
void RosterSuperstarTrainersController::OnTrainerSet() {
    const auto buffsNow = GetBuffsForTrainers(GetSetTrainers());
    const auto buffsNew = GetBuffsForTrainers(GetSelectedTrainers());
    PopulateEquippedMoves(buffsNow, buffsNew);
    // The stats preview the shown trainers like the moves do, so a choice still pending on another
    // slot reads the same in both.
    PopulateGems(buffsNow, &buffsNew);
    hub.Reset(OpenHub());
    if (hub) {
        hub->PopulateTrainerBoostInfo();
    }
    // A changed set of trainers may be shared without waiting. The timer must be cleared before
    // the button is updated, because the update reads it.
    ClearShareTimer();
    UpdateShareButton();
}

// One boost call gives both values of a stat: the return value is the offence, and the defence
// comes back through def. It starts from baseOffenseStats, so PopulateGems has to fill those
// first. Entry 0 of both arrays is left alone.
void RosterSuperstarTrainersController::GetOffensiveDefensiveStats(const std::vector<BuffData>& buffs,
                                                                   std::array<float, 7>& offense,
                                                                   std::array<float, 7>& defense) const {
    for (int s = 1; s <= 6; ++s) {
        float def = 0.0f;
        offense[std::size_t(s)] = BoostController::GetBoostPreviewEffectR15(
            BuffData::BuffEffectType::GemDamage, &buffs, baseOffenseStats[std::size_t(s)], false, &def, kStatGems[s]);
        defense[std::size_t(s)] = def;
    }
}

// Picks the colour by comparing with the base, and an equal value gets the base colour. A share is
// written as a percentage: 0.25 over a base of 0 becomes "25%" in the positive colour.
std::string RosterSuperstarTrainersController::GemStatText(float value, float base, bool percent,
                                                           std::string_view baseHex,
                                                           std::string_view positiveHex,
                                                           std::string_view negativeHex) {
    const std::string colour(value < base ? negativeHex : value > base ? positiveHex : baseHex);
    return percent ? "<color=" + colour + ">" + ShortFloat(value * 100.0f) + "%</color>"
                   : "<color=" + colour + ">" + ShortFloat(value) + "</color>";
}

// Works out base values, values under the set trainers and, if buffsNew is given, values under the
// shown ones. Texts and arrows compare with the base, animations with the set trainers. Take base
// 100, set 110 and pending 105: the text reads 105 in the positive colour with an up arrow, while
// the animation shows 105 as a fall. A null buffsNew means there is no preview, so nothing
// animates.
void RosterSuperstarTrainersController::PopulateGems(const std::vector<BuffData>& buffsNow,
                                                     const std::vector<BuffData>* buffsNew) {
    baseOffenseStats.fill(0.0f);
    baseDefenseStats.fill(0.0f);
    // Without a superstar the base values stay 0. Defence has no base of its own, so a defence
    // value above 0 already counts as a rise.
    for (int s = 1; s <= 6 && wrestler; ++s) {
        baseOffenseStats[std::size_t(s)] = float(wrestler->GetStat(s));
    }
    GetOffensiveDefensiveStats(buffsNow, buffedOffenseStats, buffedDefenseStats);
    // Starts as a copy of the set trainers' values, so without a preview the two sides are equal
    // in the comparisons below.
    std::array<float, 7> offense = buffedOffenseStats, defense = buffedDefenseStats;
    if (buffsNew) {
        GetOffensiveDefensiveStats(*buffsNew, offense, defense);
    }
    SetGemStats(offenseGems, offense, baseOffenseStats, false);
    SetGemStats(defenseGems, defense, baseDefenseStats, true);
    SetGemStatsArrow(offenseGems, offense, baseOffenseStats);
    SetGemStatsArrow(defenseGems, defense, baseDefenseStats);
    changedOffense.clear();
    changedDefense.clear();
    for (int s = 1; s <= 6; ++s) {
        const auto i = std::size_t(s);
        // The changes a pending choice makes against the set trainers.
        if (buffsNew && offense[i] != buffedOffenseStats[i]) {
            changedOffense.push_back(s);
        }
        if (buffsNew && defense[i] != buffedDefenseStats[i]) {
            changedDefense.push_back(s);
        }
    }
    // Cleared once, before both calls. Clearing inside SetGemStatAnimations would make the defence
    // call delete the offence animations just made.
    PrepGemStatAnimations();
    SetGemStatAnimations(offenseGems, offense, buffedOffenseStats, false);
    SetGemStatAnimations(defenseGems, defense, buffedDefenseStats, true);
}

void RosterSuperstarTrainersController::SetGemStats(GemStats& block, const std::array<float, 7>& values,
                                                    const std::array<float, 7>& baseValues, bool percent) {
    for (int s = 1; s <= 6; ++s) {
        const auto i = std::size_t(s);
        if (block.texts[i]) {
            block.texts[i]->SetText(GemStatText(values[i], baseValues[i], percent, baseGemStatColorHex,
                                                positiveGemStatColorHex, negativeGemStatColorHex));
        }
    }
}

// Equal values hide both arrows; otherwise exactly one of the pair shows.
void RosterSuperstarTrainersController::SetGemStatsArrow(GemStats& block, const std::array<float, 7>& values,
                                                         const std::array<float, 7>& baseValues) {
    for (int s = 1; s <= 6; ++s) {
        const auto i = std::size_t(s);
        UIUtils::SetShown(block.up[i].Get(), values[i] > baseValues[i]);
        UIUtils::SetShown(block.down[i].Get(), values[i] < baseValues[i]);
    }
}

// Gives the place of a stat's gem in the animation's own colour list, which has a different order
// from the stats. Stat 2, PWR, has the red gem and gets 0, the first entry of GemColors in
// BuildGemStatAnim; stat 5, RES, is yellow and gets 2. The two lists must be changed together. A
// number outside 1 to 6 gives -1.
int RosterSuperstarTrainersController::GemSpriteIndex(int stat) {
    // ATK, PWR, AGI, TEC, RES, CHT.
    constexpr int kIndex[7] = {-1, 1, 0, 3, 4, 2, 5};
    return stat >= 0 && stat < 7 ? kIndex[stat] : -1;
}

// Removes the change animations of the last preview, so a new one doesn't pile up on top of them.
// Entries whose object is already gone are skipped.
void RosterSuperstarTrainersController::PrepGemStatAnimations() {
    for (const auto& anim : GemStatAnimations) {
        if (anim) {
            Engine::Object::Destroy(anim->gameObject());
        }
    }
    GemStatAnimations.clear();
}

// Makes one animation for each stat that differs from baseValues, which here are the values under
// the set trainers and not the bare stats. New entries are added to the shared list, so the
// offence and defence calls can follow each other.
void RosterSuperstarTrainersController::SetGemStatAnimations(GemStats& block, const std::array<float, 7>& values,
                                                             const std::array<float, 7>& baseValues, bool percent) {
    if (!GemStatAnimationTemplate) {
        return;
    }
    for (int s = 1; s <= 6; ++s) {
        const auto i = std::size_t(s);
        // The comparison is exact: a stat that no buff has touched comes out of the same sum twice
        // and so counts as unchanged. The text's parent is needed as the place to put the
        // animation.
        if (values[i] == baseValues[i] || !block.texts[i] || !block.texts[i]->transform()->parent()) {
            continue;
        }
        Engine::GameObject* go =
            Engine::Instantiate(GemStatAnimationTemplate.Get(), block.texts[i]->transform()->parent());
        go->SetActive(true);
        // The copy sits in the middle of the stat's holder, over the value it belongs to.
        go->transform()->SetLocalPosition(Engine::Vector3::zero());
        auto* anim = go->GetComponent<RosterSuperstarTrainersGemStatAnim>();
        if (!anim) {
            continue;
        }
        anim->statName = kStatNames[s];
        // The value without colour tags, kept next to the coloured text that Populate gets.
        anim->plainValue = percent ? ShortFloat(values[i] * 100.0f) + "%" : ShortFloat(values[i]);
        anim->Populate(GemSpriteIndex(s),
                       GemStatText(values[i], baseValues[i], percent, baseGemStatColorHex,
                                   positiveGemStatColorHex, negativeGemStatColorHex),
                       baseValues[i] < values[i]);
        GemStatAnimations.emplace_back(anim);
    }
}

// Rebuilds the whole move list on each call, one row per move with its effect under the old and
// the new buffs. Afterwards it scrolls to the first row that changed; passing the same list twice
// is the way to show no change.
void RosterSuperstarTrainersController::PopulateEquippedMoves(const std::vector<BuffData>& buffsNow,
                                                              const std::vector<BuffData>& buffsNew) {
    for (const auto& tile : moveTiles) {
        if (tile) {
            // Destroyed at once, so the old rows are not still under the group when the new ones
            // are added.
            Engine::Object::DestroyImmediate(tile->gameObject());
        }
    }
    moveTiles.clear();
    if (!wrestler) {
        return;
    }
    std::vector<std::shared_ptr<AbilityItem>> moves;
    // Moves count as the same when their AbilityID matches. A move in both AbilitySet and
    // InnateCards gets one row, made from the AbilitySet object because that list is read first.
    auto listed = [&](const std::shared_ptr<AbilityItem>& m) {
        return std::any_of(moves.begin(), moves.end(), [&](const auto& o) { return o->AbilityID == m->AbilityID; });
    };
    for (const auto& m : wrestler->AbilitySet) {
        if (m && !listed(m)) {
            moves.push_back(m);
        }
    }
    for (const auto& m : wrestler->InnateCards) {
        if (m && !listed(m)) {
            moves.push_back(m);
        }
    }
    std::vector<int> changed;
    Engine::RectTransform* content =
        trainerMoveTileGroup ? dynamic_cast<Engine::RectTransform*>(trainerMoveTileGroup->transform()) : nullptr;
    for (std::size_t i = 0; i < moves.size() && trainerMoveTilePrefab && content; ++i) {
        Engine::GameObject* go = Engine::Instantiate(trainerMoveTilePrefab.Get(), content);
        go->SetActive(true);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform())) {
            // Rows hang from the top edge of the content: the first at 0, the third at -72.
            rect->SetAnchoredPosition({0, -kMoveTileHeight * float(i)});
        }
        auto* tile = go->GetComponent<TrainerMoveTileController>();
        if (!tile) {
            continue;
        }
        TrainerMoveTileController::State state = TrainerMoveTileController::State::NO_CHANGE;
        tile->Populate(moves[i], &buffsNow, &buffsNew, state);
        moveTiles.emplace_back(tile);
        // A row counts as changed when state no longer reads NO_CHANGE after Populate.
        if (state != TrainerMoveTileController::State::NO_CHANGE) {
            // Counted from 1, so that position times row height is the bottom edge of that row:
            // position 5 ends at 180. The loop goes downwards, so the first entry is the topmost
            // change.
            changed.push_back(int(i) + 1);
        }
    }
    if (content) {
        // The rows are placed by hand, so the content's height must be set by hand too, or the
        // scroll view would not know how far it can go. Five moves make 180.
        content->SetSizeDelta({content->sizeDelta().x, kMoveTileHeight * float(moves.size())});
    }
    if (MoveScrollRect) {
        // Three rows fill the view, so dragging is allowed only from the fourth on.
        MoveScrollRect->vertical = moves.size() > 3;
    }
    // A scroll still waiting from an earlier call would use positions of rows that no longer
    // exist, so it is stopped before the new one starts.
    StopRoutine("CheckAndScrollToAbilityPreview");
    StartRoutine(CheckAndScrollToAbilityPreview(std::move(changed)), "CheckAndScrollToAbilityPreview");
}

// Takes the positions by value, because the routine goes on after the caller's own list is gone.
Engine::Routine RosterSuperstarTrainersController::CheckAndScrollToAbilityPreview(std::vector<int> positions) {
    // The view is measured two frames after the rows were made, when layout has had time to run.
    // The scroll view is checked only after the wait, as it may have gone in the meantime.
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    if (!MoveScrollRect) {
        co_return;
    }
    const float visible = MoveScrollRect->viewRect() ? MoveScrollRect->viewRect()->rect().height : 0.0f;
    // Stays at the top when nothing changed, when the first changed row already fits in the view
    // or when there is nothing to scroll.
    if (positions.empty() || visible >= kMoveTileHeight * float(positions.front()) || moveTiles.size() <= 3) {
        MoveScrollRect->SetVerticalNormalizedPosition(1.0f);
        co_return;
    }
    // Far enough down that the first changed move's tile ends at the view's bottom edge.
    const float total = kMoveTileHeight * float(moveTiles.size());
    // The normalised position runs from 1 at the top to 0 at the bottom. With a view of 108 and
    // six rows, total is 216 and hidden 108. A change in row 5 gives down = 180 - 108 = 72 and a
    // position of 1 - 72 / 108, about 0.33; a change in row 6 gives 0.
    const float hidden = total - visible;
    const float down = kMoveTileHeight * float(positions.front()) - visible;
    // The test on hidden keeps the division away from zero, and the cap of 1 keeps the view from
    // going past the last row.
    MoveScrollRect->SetVerticalNormalizedPosition(hidden > 0 ? 1.0f - std::min(down / hidden, 1.0f) : 1.0f);
}

// Sets the button from the last share time, the waiting time and whether the superstar has a
// trainer, then starts the timer that looks again later. Missing player data counts as a last
// share time of 0.
void RosterSuperstarTrainersController::UpdateShareButton() {
    const QFPlayerData* player = Player();
    const bool hasTrainer = wrestler && wrestler->GetTrainerCount() > 0;
    const bool blocked =
        TrainerShare::IsBlocked(NowUnix(), player ? player->TrainerBuildShared : 0, ShareBlockMinutes(), hasTrainer);
    if (btnShare) {
        btnShare->SetInteractable(!blocked);
    }
    // The old timer is stopped first so that repeated updates leave one running. When the call
    // comes from RefreshShareCo, the routine stopped is the caller itself, so the call has to stay
    // the last step there.
    StopRoutine(refreshShareCo);
    refreshShareCo = StartRoutine(RefreshShareCo(), "RefreshShareCo");
}

// Waits once and looks again only if the button is still disabled. UpdateShareButton then starts
// the next wait, so the checks go on until a wait ends with the button enabled.
Engine::Routine RosterSuperstarTrainersController::RefreshShareCo() {
    co_await Engine::WaitForSeconds{float(TrainerShare::RefreshSeconds(ShareBlockMinutes()))};
    if (btnShare && !btnShare->interactable()) {
        UpdateShareButton();
    }
}

// Sets the last share time back to 0, the value also used when there is no player data.
void RosterSuperstarTrainersController::ClearShareTimer() {
    if (QFPlayerData* player = Player()) {
        player->TrainerBuildShared = 0;
    }
}

// Posts the superstar's set trainers to the faction chat. Pending choices are not included, since
// the list comes from the superstar and not from the tiles. The share time is written only after
// the message went to the channel, so a call that ends early costs the player no waiting time.
void RosterSuperstarTrainersController::OnClickShareBuilds() {
    RosterFeatureHooks::EnsureInstalled();
    // The hook may be unset even after EnsureInstalled; that reads the same as having no faction,
    // and the player is told a requirement isn't met.
    const std::optional<RosterFeatureHooks::Faction> faction =
        RosterFeatureHooks::playerFaction ? RosterFeatureHooks::playerFaction() : std::nullopt;
    if (!faction) {
        OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get("!!TRAINERS_SHARE_REQUIREMENT"));
        return;
    }
    if (!wrestler) {
        return;
    }
    std::vector<std::pair<std::string, int>> trainers;
    for (const auto& trainer : wrestler->Trainers) {
        if (trainer) {
            const auto character = trainer->character();
            // Unlike GetSetTrainers, this keeps a trainer whose character can't be found and sends
            // it with a power of 0. A missing ID goes out as empty text.
            trainers.emplace_back(trainer->CharacterID().value_or(""), character ? character->GetPower() : 0);
        }
    }
    if (trainers.empty()) {
        return;
    }
    ChatChannel* room =
        ChatChannelManager::HasInstance() ? ChatChannelManager::Instance()->GetChannel(ChatChannelType::FACTION) : nullptr;
    if (!room) {
        Engine::Debug::LogWarning("trainer share: no faction chat to post the build to");
        return;
    }
    TrainerBuildsChatEntry entry;
    entry.UDID = ChatEntryInfo::LocalPlayerId();
    const QFPlayerData* player = Player();
    entry.UserName = player ? player->MultiplayerPlayerName : std::string();
    entry.TargetAlliance = faction->name;
    entry.AllianceId = faction->id;
    entry.TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc();
    entry.Type = ChatEntryInfo::EType::TrainerBuilds_v2;
    entry.Polarity = ChatEntryInfo::PolarityType::Neutral;
    entry.SSID = wrestler->ID;
    entry.Message = TrainerShare::BuildMessage(trainers);
    room->Publish(entry.Serialize());
    Engine::Journey::Log("trainer share " + entry.SSID + " " + entry.Message);
    // Starts the waiting time. It must be set before UpdateShareButton at the end, which reads it
    // to disable the button.
    if (QFPlayerData* owner = Player()) {
        owner->TrainerBuildShared = NowUnix();
    }
    std::string text = OrvCore::OrvLocalization::Get("!!TRAINER_COMBINATION_SHARED");
    Engine::ReplaceAll(text, "<SS_Name>", wrestler->Name());
    OrvCore::ToastController::ShowSimpleText(text);
    UpdateShareButton();
}

namespace {

using namespace ScreenLayout;

// Builds the template that SetUpTrainerTileGroup copies for each slot. At 320 wide and a step of
// 340, neighbours stand 20 apart at full size, and the gap shrinks along with the scale.
Engine::GameObject* BuildSlotTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("TrainerSlot", parent, {0, 0}, {320, 300});
    // Switched off before the component is added, so the template itself is neither shown nor run;
    // only its copies are switched on.
    root->SetActive(false);
    Paint(root, Engine::Color{0.12f, 0.14f, 0.2f, 0.9f});
    auto* tile = root->AddComponent<RosterSuperstarTrainerTileController>();
    Engine::Button* slot = MakeButton("SlotButton", root->transform(), {0, 15}, {300, 160}, "");
    slot->onClick.AddPersistentListener(tile, "OnClick");
    tile->slotButton.Reset(slot);
    tile->title.Reset(Label(Box("Title", root->transform(), {0, 128}, {300, 40}), "", 30));
    // The looks of the states sit on the slot's button, so a tap on any of them is the slot's.
    Engine::GameObject* filled = Box("Filled", slot->transform(), {0, 0}, {300, 160});
    tile->trainerName.Reset(Label(Box("Name", filled->transform(), {55, 0}, {190, 80}), "", 30));
    tile->filledSlotObjs.Reset(filled);
    // The trainer's portrait card, small, left of the name; the slot's button takes the taps.
    Engine::GameObject* portraitRoot = Box("PortraitRoot", filled->transform(), {-95, 0}, {102, 138});
    tile->wrestlerTileParent.Reset(portraitRoot->transform());
    tile->wrestlerTilePrefab.Reset(TrainerTileController::BuildPortraitTemplate(root->transform(), 0.6f));
    // The empty look has no button of its own. This is the same button as slotButton, so switching
    // one off switches off the other.
    tile->emptySlotButton.Reset(slot);
    Engine::GameObject* empty = Box("Empty", slot->transform(), {0, 0}, {300, 160});
    Label(empty, "+", 80);
    tile->emptySlotObjs.Reset(empty);
    Engine::GameObject* locked = Box("Locked", slot->transform(), {0, 0}, {300, 160});
    Label(locked, "Locked", 40);
    tile->lockedSlotObjs.Reset(locked);
    Engine::TextLabel* setText = nullptr;
    Engine::Button* set = MakeButton("SetButton", root->transform(), {0, -110}, {300, 80}, "Set", &setText);
    set->onClick.AddPersistentListener(tile, "OnClickSet");
    tile->setButton.Reset(set);
    tile->setLabel.Reset(setText);
    tile->setCostLabel.Reset(Label(Box("SetCost", set->transform(), {20, -26}, {120, 28}), "", 24));
    tile->setCostIcon.Reset(
        Paint(Box("SetCostIcon", set->transform(), {-60, -26}, {24, 24}), Engine::Color::white()));
    // The cost group is the set button's own object, so hiding the group hides the whole button
    // along with its label and cost.
    tile->setCostGroup.Reset(set->gameObject());
    Engine::TextLabel* unsetText = nullptr;
    // Takes exactly the same place as the set button, so the two cover each other if both are
    // shown.
    Engine::Button* unset =
        MakeButton("UnsetButton", root->transform(), {0, -110}, {300, 80}, "Unset", &unsetText);
    unset->onClick.AddPersistentListener(tile, "OnClickUnset");
    tile->unsetButton.Reset(unset);
    tile->unsetCostLabel.Reset(Label(Box("UnsetCost", unset->transform(), {20, -26}, {120, 28}), "", 24));
    tile->unsetCostIcon.Reset(
        Paint(Box("UnsetCostIcon", unset->transform(), {-60, -26}, {24, 24}), Engine::Color::white()));
    tile->trainerIcon.Reset(Box("TrainerIcon", root->transform(), {130, 128}, {30, 30}));
    return root;
}

// The change animation over a stat: its gem, a glow for a rise, the new value.
Engine::GameObject* BuildGemStatAnim(Engine::Transform* parent) {
    // Switched off like the other templates; SetGemStatAnimations copies it into a stat's holder
    // and switches the copy on.
    Engine::GameObject* root = Box("GemStatAnimation", parent, {0, 0}, {170, 40});
    root->SetActive(false);
    auto* anim = root->AddComponent<RosterSuperstarTrainersGemStatAnim>();
    Engine::Image* glow = Paint(Fill("Glow", root->transform()), Engine::Color(0.2f, 0.9f, 0.3f, 0.35f));
    // Lets taps pass through the glow to whatever lies below it.
    glow->raycastTarget = false;
    anim->GlowImage.Reset(glow);
    anim->GemImage.Reset(Paint(Box("Gem", root->transform(), {-70, 0}, {24, 24}), Engine::Color::white()));
    // Translucent, so the stat's own text stays readable under the change.
    anim->GemColors = {Engine::Color(0.9f, 0.2f, 0.2f, 0.45f), Engine::Color(0.2f, 0.2f, 0.2f, 0.45f),
                       Engine::Color(0.9f, 0.8f, 0.2f, 0.45f), Engine::Color(0.2f, 0.4f, 0.9f, 0.45f),
                       Engine::Color(0.2f, 0.8f, 0.3f, 0.45f), Engine::Color(0.6f, 0.3f, 0.8f, 0.45f)};
    anim->val_NewValue.Reset(Label(Box("NewValue", root->transform(), {60, 24}, {60, 24}), "", 20));
    // Gives gem, glow and value one common alpha, so the animation can fade as a whole.
    root->AddComponent<Engine::CanvasGroup>();
    anim->IncreaseStatTween.Reset(Fade(root, root->transform(), "IncreaseStatTween", false, 1.2f, true));
    anim->DecreaseStatTween.Reset(Fade(root, root->transform(), "DecreaseStatTween", false, 1.2f, true));
    return root;
}

// A move row: its description under the buffs, the up and down marks and the change sign.
Engine::GameObject* BuildMoveTile(Engine::Transform* parent) {
    // The row is 32 high in a step of 36, which leaves 4 between rows.
    Engine::GameObject* root = Box("TrainerMoveTile", parent, {0, 0}, {1000, kMoveTileHeight - 4});
    root->SetActive(false);
    auto* rect = dynamic_cast<Engine::RectTransform*>(root->transform());
    // Anchors and pivot sit at the top centre, because PopulateEquippedMoves places rows by their
    // distance below the content's top edge. With a centred pivot they would be off by half a row.
    rect->SetAnchorMin({0.5f, 1.0f});
    rect->SetAnchorMax({0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    auto* tile = root->AddComponent<TrainerMoveTileController>();
    Engine::Image* band = Paint(Box("ColorBG", root->transform(), {-494, 0}, {10, kMoveTileHeight - 4}), Engine::Color::white());
    tile->colorBGSprites.emplace_back(band);
    tile->description.Reset(Label(Box("Description", root->transform(), {-20, 0}, {920, kMoveTileHeight - 4}), "", 18));
    Engine::GameObject* up = Box("Up", root->transform(), {470, 0}, {18, 18});
    Paint(up, Engine::Color(0.2f, 0.9f, 0.3f));
    up->SetActive(false);
    tile->goUp.Reset(up);
    // At the same spot as the up mark. Both start hidden.
    Engine::GameObject* down = Box("Down", root->transform(), {470, 0}, {18, 18});
    Paint(down, Engine::Color(0.95f, 0.25f, 0.2f));
    down->SetActive(false);
    tile->goDown.Reset(down);
    Engine::GameObject* sign = Box("Change", root->transform(), {440, 0}, {60, kMoveTileHeight - 4});
    tile->ChangeText.Reset(Label(sign, "", 20));
    tile->ChangeGlow.Reset(sign);
    tile->IncreaseTween.Reset(Fade(sign, root->transform(), "IncreaseTween", true, 0.3f, false));
    tile->DecreaseTween.Reset(Fade(sign, root->transform(), "DecreaseTween", true, 0.3f, false));
    tile->BothTween.Reset(Fade(sign, root->transform(), "BothTween", true, 0.3f, false));
    return root;
}

// Builds the whole tab without a parent. Parts made later are drawn over earlier ones, which is
// why the backdrop comes first.
Engine::GameObject* BuildTab() {
    Engine::GameObject* root = Box("TrainersTab", nullptr, {0, 0}, {1040, 1200});
    auto* tab = root->AddComponent<RosterSuperstarTrainersController>();
    // Everything below the hub's page tabs, which sit over the top of the page area, on a backdrop
    // that hides the hub's panels behind the page.
    Paint(Box("Backdrop", root->transform(), {0, -310}, {1040, 600}), Engine::Color{0.08f, 0.09f, 0.13f, 1.0f});
    tab->trainerTileGroup.Reset(Box("TrainerTileGroup", root->transform(), {0, -160}, {1040, 300}));
    tab->trainerTilePrefab.Reset(BuildSlotTile(root->transform()));
    Engine::GameObject* stats = Box("GemStats", root->transform(), {0, -350}, {1040, 76});
    // Six columns right of the chat button, which stands over the row's left end.
    for (int s = 1; s <= 6; ++s) {
        // Columns stand 140 apart, from -260 for the first stat to 440 for the sixth. With holders
        // 136 wide, the last one ends at 508, inside the row's half width of 520.
        const float x = -260.0f + 140.0f * float(s - 1);
        for (int row = 0; row < 2; ++row) {
            RosterSuperstarTrainersController::GemStats& block = row == 0 ? tab->offenseGems : tab->defenseGems;
            // Each stat in its own holder, where its change animation goes.
            Engine::GameObject* holder = Box((row == 0 ? "Offense" : "Defense") + std::to_string(s), stats->transform(),
                                             {x, row == 0 ? 19.0f : -19.0f}, {136, 38});
            // The offence value has its stat's short name beside it, which names the column for
            // the defence value under it too.
            if (row == 0) {
                Label(Box("Caption", holder->transform(), {-42, 0}, {52, 38}), kStatNames[s], 20);
            }
            // The offence value makes room for its caption: the caption covers -68 to -16 and the
            // value -16 to 68, so they meet without overlapping. A defence value has the full 136
            // to itself.
            block.texts[std::size_t(s)].Reset(Label(Box("Value", holder->transform(), row == 0 ? Engine::Vector2{26, 0} : Engine::Vector2{0, 0},
                                                        row == 0 ? Engine::Vector2{84, 38} : Engine::Vector2{136, 38}),
                                                    "", 24));
            Engine::GameObject* up = Box("Up", holder->transform(), {60, 0}, {14, 14});
            Paint(up, Engine::Color(0.2f, 0.9f, 0.3f));
            up->SetActive(false);
            block.up[std::size_t(s)].Reset(up);
            Engine::GameObject* down = Box("Down", holder->transform(), {60, 0}, {14, 14});
            Paint(down, Engine::Color(0.95f, 0.25f, 0.2f));
            down->SetActive(false);
            block.down[std::size_t(s)].Reset(down);
        }
    }
    tab->GemStatAnimationTemplate.Reset(BuildGemStatAnim(root->transform()));
    // The moves: three rows on view, scrolling when there are more.
    Engine::GameObject* scrollView = Box("MoveScrollRect", root->transform(), {0, -446}, {1000, 3 * kMoveTileHeight});
    // Cuts off rows that lie outside the three-row view.
    scrollView->AddComponent<Engine::RectMask2D>();
    auto* scroll = scrollView->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    // Starts with no height; PopulateEquippedMoves sets it from the number of moves.
    Engine::GameObject* moves = Box("TrainerMoveTileGroup", scrollView->transform(), {0, 0}, {1000, 0});
    auto* content = dynamic_cast<Engine::RectTransform*>(moves->transform());
    content->SetAnchorMin({0.5f, 1.0f});
    content->SetAnchorMax({0.5f, 1.0f});
    // With the pivot on the top edge the content grows downwards, so its first row stays in place
    // when the height changes.
    content->SetPivot({0.5f, 1.0f});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    tab->MoveScrollRect.Reset(scroll);
    tab->trainerMoveTileGroup.Reset(moves);
    tab->trainerMoveTilePrefab.Reset(BuildMoveTile(root->transform()));
    // Under the moves, above the hub's bottom strip.
    Engine::Button* share = MakeButton("ShareButton", root->transform(), {-260, -522}, {400, 40}, "Share");
    share->onClick.AddPersistentListener(tab, "OnClickShareBuilds");
    tab->btnShare.Reset(share);
    Engine::Button* infoButton = MakeButton("InfoButton", root->transform(), {260, -522}, {400, 40}, "Info");
    infoButton->onClick.AddPersistentListener(tab, "OnClickTrainersInfo");
    return root;
}

} // namespace

// Can be called repeatedly: a template already registered under the path is left alone, and
// try_emplace keeps a path already stored for the short name. BuildTab is handed over as a
// function and not called here.
void RosterSuperstarTrainersController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTab);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
