// The trainers tab of the superstar hub: the superstar's trainer slots, its six gem stats as
// offence values and defence percentages coloured against its own, its moves under the trainers'
// buffs with a mark where a pending choice changes one, and the share of the trainer build, blocked
// for a while after each share. A choice stays pending on its slot until it is confirmed there.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "gear/parts/BuffData.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class CharacterItem;
class RosterSuperstarHubController;
class RosterSuperstarTrainerTileController;
class RosterSuperstarTrainersGemStatAnim;
class TrainerMoveTileController;
namespace Engine {
class ScrollRect;
}

class RosterSuperstarTrainersController : public UITabScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_ss_trainers_tab";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/TrainersTab";
    static constexpr const char* infoWrestler = "wrestler";
    // The stat colours of the template, and their "#RRGGBB" texts made from them by Setup.
    Engine::Color baseGemStatColor = Engine::Color::white();
    Engine::Color positiveGemStatColor = Engine::Color(0, 1, 0);
    Engine::Color negativeGemStatColor = Engine::Color(1, 0, 0);
    std::string baseGemStatColorHex = "#FFFFFF";
    std::string positiveGemStatColorHex = "#00FF00";
    std::string negativeGemStatColorHex = "#FF0000";

    // The stat texts and their up and down arrows, indexed by stat (0, health, is not shown).
    struct GemStats {
        std::array<Engine::Ref<Engine::TextLabel>, 7> texts;
        std::array<Engine::Ref<Engine::GameObject>, 7> up, down;
        // The object of the stat text of a gem colour (Black attack, Red power, Blue agility, Green
        // technique, Yellow resilience, Purple cheat); none for any other colour or a missing text.
        Engine::GameObject* ByGemColor(GemType gem) const;
    };

    std::shared_ptr<CharacterItem> wrestler;
    // The slot tiles' container and template; Setup creates one tile per trainer slot.
    Engine::Ref<Engine::GameObject> trainerTileGroup, trainerTilePrefab;
    std::vector<Engine::Ref<RosterSuperstarTrainerTileController>> trainerTiles;
    // The open superstar hub, or none.
    Engine::Ref<RosterSuperstarHubController> hub;
    GemStats offenseGems, defenseGems;
    // The move tiles' container and template, the moves' scroll view, the stat change template.
    Engine::Ref<Engine::GameObject> trainerMoveTileGroup, trainerMoveTilePrefab, GemStatAnimationTemplate;
    Engine::Ref<Engine::ScrollRect> MoveScrollRect;
    std::vector<Engine::Ref<TrainerMoveTileController>> moveTiles;
    // The stat change animations shown now.
    std::vector<Engine::Ref<RosterSuperstarTrainersGemStatAnim>> GemStatAnimations;
    Engine::Ref<Engine::Button> btnShare;
    std::array<float, 7> baseOffenseStats{}, baseDefenseStats{}, buffedOffenseStats{}, buffedDefenseStats{};
    // The stat texts of a pending preview that differ from the set trainers' (shown as changes).
    std::vector<int> changedOffense, changedDefense;

    void Setup() override;
    // Empties the slot container and creates MiscParams::TrainerSlotsMax slot tiles in it.
    void SetUpTrainerTileGroup();
    void Populate(UIScreen::InfoPtr info) override;
    void OnIntroFinished() override;
    void OnTrainerSelect(RosterSuperstarTrainerTileController* changedTile);
    void OnTrainerSet();
    // Reads the superstar again from the saved resources (after the server changed it).
    void RefreshSuperstar();

    std::vector<std::shared_ptr<CharacterItem>> GetSetTrainers() const;
    std::vector<std::shared_ptr<CharacterItem>> GetSelectedTrainers() const;
    static std::vector<BuffData> GetBuffsForTrainers(const std::vector<std::shared_ptr<CharacterItem>>& trainers);
    bool AnyTrainerUnset() const;
    // Slot i's empty-slot button object and set button object, for pointing at a slot; none
    // for a slot out of range or without a tile.
    Engine::GameObject* GetTrainerSlotEmptyButton(int slot) const;
    Engine::GameObject* GetTrainerSlotSetButton(int slot) const;
    // The stat objects the pending trainers' gem damage buffs touch: a debuff's defence stat of its
    // gem colour, a buff's offence stat; the defence power stat alone when there is none.
    std::vector<Engine::GameObject*> GetTrainerBuffStatObjects() const;

    void PopulateGems(const std::vector<BuffData>& buffsNow, const std::vector<BuffData>* buffsNew);
    // The previewed offence (damage) and defence (fraction) of each stat under buffs.
    void GetOffensiveDefensiveStats(const std::vector<BuffData>& buffs, std::array<float, 7>& offense,
                                    std::array<float, 7>& defense) const;
    // "<color=#..>value</color>" (a percent value x 100 with "%"), coloured against its base.
    static std::string GemStatText(float value, float base, bool percent,
                                   std::string_view baseHex = "#FFFFFF",
                                   std::string_view positiveHex = "#00FF00",
                                   std::string_view negativeHex = "#FF0000");
    void SetGemStats(GemStats& block, const std::array<float, 7>& values, const std::array<float, 7>& baseValues,
                     bool percent);
    void SetGemStatsArrow(GemStats& block, const std::array<float, 7>& values, const std::array<float, 7>& baseValues);
    // Removes the stat change animations shown.
    void PrepGemStatAnimations();
    // An animation over each stat whose value differs from its base.
    void SetGemStatAnimations(GemStats& block, const std::array<float, 7>& values,
                              const std::array<float, 7>& baseValues, bool percent);
    // The gem sprite index of a stat's animation.
    static int GemSpriteIndex(int stat);
    void PopulateEquippedMoves(const std::vector<BuffData>& buffsNow, const std::vector<BuffData>& buffsNew);

    void UpdateShareButton();
    void ClearShareTimer();
    void OnClickShareBuilds();
    void OnClickTrainersInfo() {}

    static void RegisterTemplate();

private:
    Engine::Routine RefreshShareCo();
    Engine::Routine CheckAndScrollToAbilityPreview(std::vector<int> positions);
    Engine::RoutineHandle refreshShareCo;
};
