// The list of a racer's stats: one row per shown column of the character stats table, with the
// whole-number value and, when a second racer is compared, the difference to it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterStatsDataManager.h"
#include "engine/ui/Graphic.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class BuffData;
class CharacterItem;
class WeaponItem;

class GameplayStatsDisplayItemScript : public Engine::Behaviour {
public:
    // The stat's bar and the bar of what a change would make of it.
    Engine::Ref<Engine::Image> statBarFill, previewBarFill;
    Engine::Ref<Engine::TextLabel> statNameText;
    Engine::Ref<Engine::TextLabel> statAmtText;
    Engine::Ref<Engine::TextLabel> statDeltaText;
    Engine::Ref<Engine::GameObject> NameGroupObj;
    // Shown beside a part's stat line when the next level changes it.
    Engine::Ref<Engine::GameObject> increaseArrowObject;
    Engine::Ref<UITweenController> LevelUpTween, NewStatTween;
    // Where and how the stat's tip shows when the row is tapped.
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> toolTipRoot;
    std::string toolTipString;

    // The amount, then "%" for a percentage; the delta is empty for 0, else signed ("+" only when
    // positive).
    void setAmounts(int amount, bool isPercent, int delta);
    void setNameText(const std::string& name, bool show);
    void SetToolTipText(const std::string& key);
    // The bars' x scales: the stat and its preview.
    void setFill(float amount, float preview);
    // The row's tap: the stat's tip at its root (nothing without a text or a tip controller).
    void OnClick();

    // ---- a car part's stat lines ----
    // What the part's base boost adds to the stat: "+" and its first value ("%" for a percentage).
    void PopulateWeapon(const CharacterStatsData& row, const WeaponItem& part);
    // What the buff adds: "+" and the value (a percentage as "+12.5%").
    void PopulateWeaponStats(const CharacterStatsData& row, const BuffData& buff);
    // The change the next level makes, rounded to one decimal as the line's value: "+3.4" or
    // "-0.2" with the arrow; no arrow and no text when it rounds to 0.
    void ShowWeaponStatDelta(const BuffData& buff, float newValue);
    // A stat the part gains: the gain text in place of the name, no amounts.
    void ShowWeaponStatAdd();
    void PlayLevelUpTween();
    void PlayNewStatTween();
    // A buff value as a stat line shows it: rounded to one decimal, a half to the even digit (as
    // the value reads in decimal, so 2.35 gives 2.4), and no ".0".
    static std::string OneDecimal(float value);
    // The text a buff adds: "+2.2", or "+12.5%" for a percentage.
    static std::string BuffText(const BuffData& buff);
};

class GameplayStatsDisplayScript : public Engine::Behaviour {
public:
    // The template of one row and the parent the rows go under.
    Engine::Ref<GameplayStatsDisplayItemScript> statItem;
    Engine::Ref<Engine::GameObject> containerObject;
    // Where the lines of the racer's parts go; without it a panel shows no part lines.
    Engine::Ref<Engine::GameObject> partLinesContainer;

    void PopulateStats(CharacterItem* racer, bool showNames) {
        PopulateStats(racer, nullptr, showNames);
    }
    // The old racer's list, each row with the whole-number difference to the new racer. Both
    // racers' boosts are assigned against themselves first, so the values carry their parts; a
    // screen that races them against a rival assigns them again.
    void PopulateStats(CharacterItem* oldRacer, CharacterItem* newRacer, bool showNames);
    // Copies of the shown rows with the racer's values; none without the table.
    static std::vector<CharacterStatsData> PullStatsList(const CharacterItem& racer);
    // One line per equipped part (slot order) whose base boost raises a shown stat: what the part
    // adds to it. Stock parts and boosts on stats the list does not show make no line.
    void PopulatePartLines(const CharacterItem& racer);
    // The shown stat row a part's base boost raises; none when it raises none of them.
    static const CharacterStatsData* PartLineStat(const WeaponItem& part);
    void SetLayoutSpacing(float spacing);
};
