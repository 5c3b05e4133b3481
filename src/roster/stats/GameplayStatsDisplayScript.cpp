/*
 * Builds the stat lines of a racer and of the parts fitted to it. PopulateStats makes one row per
 * displayed stat and compares two racers, while PopulatePartLines makes one row per part whose
 * base boost leads to a displayed stat; both clear their container and clone statItem. The rows
 * format their own text: whole numbers for racer stats, at most one decimal for buffs. The
 * remaining row methods rewrite a single line, for instance to show a change or a newly gained
 * stat.
 */
#include "roster/stats/GameplayStatsDisplayScript.h"

#include <charconv>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <cmath>
#include <string_view>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "roster/racers/RacingCharacterItem.h"
#include "ui/tweens/UITweenController.h"

namespace {
// The table asks for a string_view; the character reads its columns by name.
struct FieldReader {
    // Held by reference, so a reader must not outlive its racer; PullStatsList uses one for a
    // single call.
    const CharacterItem& racer;
    float GetCurrentFieldValue(std::string_view field) const {
        return racer.GetCurrentFieldValue(std::string(field));
    }
};

// Displayed stats drop the fraction (towards zero).
int Whole(float value) {
    // So 12.9 shows as 12, and -0.7 as 0.
    return static_cast<int>(std::trunc(value));
}
} // namespace

void GameplayStatsDisplayItemScript::setAmounts(int amount, bool isPercent, int delta) {
    const std::string percent = isPercent ? "%" : "";
    if (statAmtText) {
        statAmtText->SetText(std::to_string(amount) + percent);
    }
    // A negative delta brings its own minus from to_string, so only a positive one needs a sign
    // added: 5 with isPercent reads "+5%", and -3 without it reads "-3". Zero clears the text, so
    // a reused line keeps no old delta.
    if (statDeltaText) {
        statDeltaText->SetText(delta == 0 ? std::string()
                                          : (delta > 0 ? "+" : "") + std::to_string(delta) + percent);
    }
}

void GameplayStatsDisplayItemScript::setNameText(const std::string& name, bool show) {
    if (!statNameText) {
        return;
    }
    if (name.empty() || !show) {
        if (NameGroupObj) {
            NameGroupObj->SetActive(false);
        }
        return;
    }
    statNameText->SetText(name);
    statNameText->gameObject()->SetActive(true);
}

void GameplayStatsDisplayItemScript::SetToolTipText(const std::string& key) {
    // An empty key leaves the earlier tooltip in place. A line that never had one ignores clicks,
    // as OnClick tests the string.
    if (!key.empty()) {
        toolTipString = OrvCore::OrvLocalization::Get(key);
    }
}

namespace {
// The registration is a side effect of initialising this constant, which happens at static
// initialisation. Nothing reads the value itself, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<GameplayStatsDisplayItemScript>("OnClick", &GameplayStatsDisplayItemScript::OnClick);
    return true;
}();
} // namespace

// Fills a bar by setting its x scale, so 0.5 draws it at half its unscaled width while y and z
// stay as they were. The values are not clamped here; the caller passes the fraction to draw.
void GameplayStatsDisplayItemScript::setFill(float amount, float preview) {
    for (const auto& [bar, x] : {std::pair{statBarFill.Get(), amount}, std::pair{previewBarFill.Get(), preview}}) {
        if (bar) {
            Engine::Vector3 scale = bar->transform()->localScale();
            scale.x = x;
            bar->transform()->SetLocalScale(scale);
        }
    }
}

void GameplayStatsDisplayItemScript::OnClick() {
    if (toolTipString.empty() || !UIToolTipController::HasInstance()) {
        return;
    }
    // The tooltip is anchored to toolTipRoot when there is one, else to the line itself.
    UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
                                          toolTipString);
}

// ---- a car part's stat lines -------------------------------------------------------------------

std::string GameplayStatsDisplayItemScript::OneDecimal(float value) {
    // Infinity and NaN have no digits for the parsing below, where stoll would throw on their
    // text.
    if (!std::isfinite(value)) {
        return "0";
    }
    // The float's shortest decimal text decides the rounding, so that a value written 2.35 in
    // the table rounds as 2.35 and not as the binary number just below it.
    char buffer[64];
    // Fixed notation keeps exponents out of the text, which the split at the dot could not read.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // The sign is set aside so that the rounding works on the magnitude alone and treats both
    // directions alike.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.erase(0, 1);
    }
    const std::size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Tenths as one integer: whole digits and the first decimal.
    long long tenths = std::stoll(whole.empty() ? "0" : whole) * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
    const std::string rest = fraction.size() > 1 ? fraction.substr(1) : std::string();
    if (!rest.empty()) {
        // Above half rounds up, and an exact half goes to the even tenth. 2.35 is 23 tenths with
        // "5" left, and 23 is odd, so it becomes 2.4; 2.45 is 24 tenths and stays 2.4. 2.451
        // leaves "51", which is more than half, and becomes 2.5.
        const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        if (rest[0] > '5' || (rest[0] == '5' && !half) || (half && tenths % 2 == 1)) {
            ++tenths;
        }
    }
    // Counting in tenths lets a carry reach the whole digits: 9.96 is 99 tenths, rounds up to 100
    // and reads "10", as a zero decimal is dropped.
    std::string out = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        out += "." + std::to_string(tenths % 10);
    }
    // The minus returns only when something is left after rounding, so -0.04 reads "0" and not
    // "-0". ShowWeaponStatDelta relies on that when it compares with "0".
    return (negative && tenths != 0 ? "-" : "") + out;
}

// An Absolute buff shows its value as it is, so 3 reads "+3". Any other kind holds a fraction
// shown as a percentage: 0.125 becomes 12.5 and reads "+12.5%".
std::string GameplayStatsDisplayItemScript::BuffText(const BuffData& buff) {
    return buff.ParamType == BuffData::BuffParamType::Absolute ? "+" + OneDecimal(buff.Value)
                                                               : "+" + OneDecimal(buff.Value * 100) + "%";
}

// The row supplies only the name and the id for the log; the amount comes from the part's base
// boost. Without that boost the line is left untouched, which is why PopulatePartLines asks
// PartLineStat, with the same lookup, before it makes a line.
void GameplayStatsDisplayItemScript::PopulateWeapon(const CharacterStatsData& row, const WeaponItem& part) {
    const BoostData* boost = part.Weapon && !part.Weapon->BaseBoostID.empty() && BoostDataManager::HasInstance()
                                 ? BoostDataManager::Instance().GetData(part.Weapon->BaseBoostID, true)
                                 : nullptr;
    if (!boost) {
        return;
    }
    const std::string text = BuffText(BuffData(*boost));
    if (statAmtText) {
        statAmtText->SetText(text);
    }
    if (statDeltaText) {
        statDeltaText->SetText("");
    }
    setNameText(OrvCore::OrvLocalization::Get(row.DisplayName()), true);
    Engine::Journey::Log("stats part " + part.WeaponID + " " + row.ID() + " " + text);
}

// Writes the same kind of line as PopulateWeapon, for a buff the caller already holds, so no boost
// is looked up.
void GameplayStatsDisplayItemScript::PopulateWeaponStats(const CharacterStatsData& row, const BuffData& buff) {
    const std::string text = BuffText(buff);
    if (statAmtText) {
        statAmtText->SetText(text);
    }
    if (statDeltaText) {
        statDeltaText->SetText("");
    }
    setNameText(OrvCore::OrvLocalization::Get(row.DisplayName()), true);
}

void GameplayStatsDisplayItemScript::ShowWeaponStatDelta(const BuffData& buff, float newValue) {
    // To one decimal, as the part's own line reads; a change that rounds away shows nothing.
    const float difference = newValue - buff.Value;
    const std::string d = OneDecimal(difference);
    // Decided on the rounded text: going from 2 to 2.04 reads "0" and counts as no change, while 2
    // to 2.5 reads "0.5" and is shown as "+0.5". A drop already carries its minus.
    const bool changed = d != "0";
    if (statDeltaText) {
        statDeltaText->SetText(!changed ? std::string() : difference > 0 ? "+" + d : d);
    }
    if (increaseArrowObject) {
        increaseArrowObject->SetActive(changed);
    }
}

// Turns the line into a notice of a gained stat. The name label carries the whole message, and the
// amount and delta are blanked so that values from an earlier use do not stand beside it.
void GameplayStatsDisplayItemScript::ShowWeaponStatAdd() {
    if (statNameText) {
        statNameText->SetText("<color=#06be13>+" + OrvCore::OrvLocalization::Get("!!PARTS_STAT_GAIN") + "</color>");
        statNameText->gameObject()->SetActive(true);
    }
    if (statAmtText) {
        statAmtText->SetText("");
    }
    if (statDeltaText) {
        statDeltaText->SetText("");
    }
}

void GameplayStatsDisplayItemScript::PlayLevelUpTween() {
    if (LevelUpTween) {
        LevelUpTween->Play();
    }
}

void GameplayStatsDisplayItemScript::PlayNewStatTween() {
    if (NewStatTween) {
        NewStatTween->Play();
    }
}

std::vector<CharacterStatsData> GameplayStatsDisplayScript::PullStatsList(const CharacterItem& racer) {
    std::vector<CharacterStatsData> out;
    if (!CharacterStatsDataManager::HasInstance()) {
        return out;
    }
    for (CharacterStatsData* row :
         CharacterStatsDataManager::Instance().GetCurrentDisplayStatsList(FieldReader{racer})) {
        // The manager hands out pointers to its rows, and CurrentValue in them belongs to the
        // racer just read. Copies let PopulateStats hold the values of two racers side by side.
        // CurrentValue is assigned separately, so it is kept whatever the copy constructor does
        // with it.
        CharacterStatsData copy(*row);
        copy.CurrentValue = row->CurrentValue;
        out.push_back(std::move(copy));
    }
    return out;
}

void GameplayStatsDisplayScript::PopulateStats(CharacterItem* oldRacer, CharacterItem* newRacer, bool showNames) {
    // Only the old racer is required; with no new one the rows show plain values without deltas.
    if (!oldRacer || !statItem || !containerObject) {
        return;
    }
    // The buffs are assigned before the lists are pulled, because the pull reads the racers'
    // current values. A null newRacer stays null through the cast and is skipped, as is a racer of
    // another type.
    for (CharacterItem* racer : {oldRacer, newRacer}) {
        if (auto* racing = dynamic_cast<RacingCharacterItem*>(racer)) {
            racing->PopulateAssignedBuffs(racing);
        }
    }
    const std::vector<CharacterStatsData> oldList = PullStatsList(*oldRacer);
    const std::vector<CharacterStatsData> newList =
        newRacer ? PullStatsList(*newRacer) : std::vector<CharacterStatsData>{};
    // Walks a copy of the child list, since destroying a child at once would change the
    // container's own list during the loop.
    for (Engine::Transform* child :
         std::vector<Engine::Transform*>(containerObject->transform()->children())) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    for (std::size_t i = 0; i < oldList.size(); ++i) {
        auto* row = Engine::Instantiate(statItem.Get(), containerObject->transform());
        const int value = Whole(oldList[i].CurrentValue);
        // The delta is taken between the whole numbers, so it agrees with the figures on show:
        // 10.9 to 12.1 gives 12 - 10 = 2, although the raw change is 1.2. Rows are paired by
        // index, which counts on both lists having the same order; a row with no partner gets 0
        // and so no delta.
        const int delta = i < newList.size() ? Whole(newList[i].CurrentValue) - value : 0;
        row->setAmounts(value, false, delta);
        row->setNameText(OrvCore::OrvLocalization::Get(oldList[i].DisplayName()), showNames);
        row->SetToolTipText(oldList[i].ToolTip());
        row->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
        // Switched on last, once its texts are set, so the row does not rely on the template being
        // active.
        row->gameObject()->SetActive(true);
    }
}

// Follows the part to its weapon row, base boost, buff effect and finally the stat row of that
// name. A break anywhere along the way gives null, which PopulatePartLines takes as no line for
// this part.
const CharacterStatsData* GameplayStatsDisplayScript::PartLineStat(const WeaponItem& part) {
    const BoostData* boost = part.Weapon && !part.Weapon->BaseBoostID.empty() && BoostDataManager::HasInstance()
                                 ? BoostDataManager::Instance().GetData(part.Weapon->BaseBoostID, true)
                                 : nullptr;
    if (!boost || !CharacterStatsDataManager::HasInstance()) {
        return nullptr;
    }
    const BuffData buff(*boost);
    if (buff.Effect == BuffData::BuffEffectType::None) {
        return nullptr;
    }
    // The racing stats' buff kinds carry the stats' own names.
    const std::string stat = Engine::EnumToString(buff.Effect);
    const CharacterStatsData* row = CharacterStatsDataManager::Instance().GetData(stat, true);
    // A stat that exists but is not meant for display counts as none.
    return row && row->ForDisplay() ? row : nullptr;
}

void GameplayStatsDisplayScript::PopulatePartLines(const CharacterItem& racer) {
    if (!partLinesContainer || !statItem) {
        return;
    }
    // Copied for the same reason as in PopulateStats: the live list changes as children are
    // destroyed.
    for (Engine::Transform* child :
         std::vector<Engine::Transform*>(partLinesContainer->transform()->children())) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    for (const std::shared_ptr<WeaponItem>& part : racer.WeaponSet) {
        // An empty slot in the set is passed over before it is dereferenced, so the lines follow
        // the order of the set without gaps.
        const CharacterStatsData* stat = part ? PartLineStat(*part) : nullptr;
        if (!stat) {
            continue;
        }
        auto* line = Engine::Instantiate(statItem.Get(), partLinesContainer->transform());
        line->PopulateWeapon(*stat, *part);
        // A part's line states a value and not a change, so the arrow is turned off in case the
        // template has it on.
        if (line->increaseArrowObject) {
            line->increaseArrowObject->SetActive(false);
        }
        line->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
        line->gameObject()->SetActive(true);
    }
}

// Reaches only the racer stats' container; the part lines have their own and keep their spacing.
// Without a vertical layout group on the container the call does nothing.
void GameplayStatsDisplayScript::SetLayoutSpacing(float spacing) {
    if (containerObject) {
        if (auto* layout = containerObject->GetComponent<Engine::VerticalLayoutGroup>()) {
            layout->SetSpacing(spacing);
        }
    }
}
