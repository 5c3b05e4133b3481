/*
 * Turns a racer into stat rows on screen. PullStatsList copies the table's rows with one racer's
 * values, and PopulateStats pairs two such lists by index and makes one instance of the template
 * row for each entry. The table's rows are shared between racers, so nothing here keeps pointers
 * to them.
 */
#include "modes/racing/screens/GameplayStatsDisplayScript.h"

#include <cmath>
#include <string_view>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {
// The table asks for a string_view; the character reads its columns by name.
struct FieldReader {
    // A plain reference, so the reader must not outlive the racer; PullStatsList uses it as a
    // temporary for one call.
    const CharacterItem& racer;
    float GetCurrentFieldValue(std::string_view field) const {
        return racer.GetCurrentFieldValue(std::string(field));
    }
};

// Displayed stats drop the fraction (towards zero).
int Whole(float value) {
    return static_cast<int>(std::trunc(value));
}
} // namespace

// An amount of 12 with a delta of -3 as percentages reads "12%" and "-3%"; the minus sign comes
// from the number itself.
void GameplayStatsDisplayItemScript::setAmounts(int amount, bool isPercent, int delta) {
    const std::string percent = isPercent ? "%" : "";
    if (statAmtText) {
        statAmtText->SetText(std::to_string(amount) + percent);
    }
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

// An empty key keeps the tooltip already set.
void GameplayStatsDisplayItemScript::SetToolTipText(const std::string& key) {
    if (!key.empty()) {
        toolTipString = OrvCore::OrvLocalization::Get(key);
    }
}

std::vector<CharacterStatsData> GameplayStatsDisplayScript::PullStatsList(const CharacterItem& racer) {
    std::vector<CharacterStatsData> out;
    if (!CharacterStatsDataManager::HasInstance()) {
        return out;
    }
    for (CharacterStatsData* row :
         CharacterStatsDataManager::Instance().GetCurrentDisplayStatsList(FieldReader{racer})) {
        // Copied out because the next racer's read goes through the same table rows; PopulateStats
        // holds two racers' lists at once and compares them.
        CharacterStatsData copy(*row);
        copy.CurrentValue = row->CurrentValue;
        out.push_back(std::move(copy));
    }
    return out;
}

void GameplayStatsDisplayScript::PopulateStats(const CharacterItem* oldRacer, const CharacterItem* newRacer,
                                               bool showNames) {
    if (!oldRacer || !statItem || !containerObject) {
        return;
    }
    const std::vector<CharacterStatsData> oldList = PullStatsList(*oldRacer);
    const std::vector<CharacterStatsData> newList =
        newRacer ? PullStatsList(*newRacer) : std::vector<CharacterStatsData>{};
    // Loops over a copy of the child list, since destroying a child changes the original.
    for (Engine::Transform* child :
         std::vector<Engine::Transform*>(containerObject->transform()->children())) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
    for (std::size_t i = 0; i < oldList.size(); ++i) {
        auto* row = Engine::Instantiate(statItem.Get(), containerObject->transform());
        const int value = Whole(oldList[i].CurrentValue);
        // Both values lose their fraction before the subtraction, so the delta fits the numbers
        // shown: 10.9 against 12.1 shows 10 and +2. A missing partner gives 0, which leaves the
        // delta blank.
        const int delta = i < newList.size() ? Whole(newList[i].CurrentValue) - value : 0;
        row->setAmounts(value, false, delta);
        row->setNameText(OrvCore::OrvLocalization::Get(oldList[i].DisplayName()), showNames);
        row->SetToolTipText(oldList[i].ToolTip());
        row->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
        row->gameObject()->SetActive(true);
    }
}

void GameplayStatsDisplayScript::SetLayoutSpacing(float spacing) {
    if (containerObject) {
        if (auto* layout = containerObject->GetComponent<Engine::VerticalLayoutGroup>()) {
            layout->SetSpacing(spacing);
        }
    }
}
