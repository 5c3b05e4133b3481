/*
 * Turns a feud match's score breakdown into a panel of score lines and animates the total they add
 * up to. The order is RegisterTemplates, then CreatePostMatchWarScoreRewards for an active copy,
 * then Populate to fill it, then RevealSequence to play it. Populate leaves its results in
 * metricTiles, scores and scoreMultiplier, and the reveal works from those alone, so a reveal run
 * before Populate has nothing to count. Entry i of metricTiles and entry i of scores belong to the
 * same line.
 */
#include "teams/postmatch/PostMatchWarScoreRewardsScript.h"

#include <algorithm>
#include <cmath>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudScoringDataManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Ties a scoring row to its score: parameter and inValue select the row, key is the member read
// from the breakdown, and label is a localisation key.
struct Metric {
    const char* parameter;
    int inValue; // -1: any
    const char* key;
    const char* label;
    // True when the label's text takes the row's InValue as a format argument.
    bool formatsInValue;
};

// FW_GemMatchBonus stands here twice, told apart by InValue: a row with 5 reads match_5_score, one
// with 4 reads match_4_score, and one with 3 matches nothing and gets no line.
constexpr Metric kMetrics[] = {
    {"FW_Damage", -1, "damage_score", "!!FF_BRAWL_INFO_SCORE_HEADER1", true},
    {"FW_DefeatOpponent", -1, "ss_defeat_score", "!!FF_BRAWL_INFO_SCORE_HEADER7", false},
    {"FW_GemMatchBonus", 5, "match_5_score", "!!FF_BRAWL_INFO_SCORE_HEADER6", false},
    {"FW_GemMatchBonus", 4, "match_4_score", "!!FF_BRAWL_INFO_SCORE_HEADER5", false},
};

// Null for a row that scores something the panel doesn't list; otherwise a pointer into the
// constant table, so it stays valid.
const Metric* MetricOf(const FactionFeudScoringData& row) {
    for (const Metric& metric : kMetrics) {
        if (row.Parameter == metric.parameter && (metric.inValue < 0 || metric.inValue == row.InValue)) {
            return &metric;
        }
    }
    return nullptr;
}

// An integer member; 0 when it is missing or no number.
int WholeOf(const Engine::Json::Value* value) {
    if (!value || !value->is_number()) {
        return 0;
    }
    const double number = value->to_number<double>();
    // Converting a double outside int's range is undefined, so the number is first held within two
    // billion either way, which fits a 32-bit int. The cast drops the fraction: 12.9 becomes 12.
    return std::isfinite(number) ? int(std::clamp(number, -2.0e9, 2.0e9)) : 0;
}

// The fade-in of a line and of the multiplier, within the reveal's wait after each.
constexpr float kRevealFadeSeconds = 0.2f;

// A missing tween is skipped, so the reveal goes on without that fade.
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

// Uses the engine's formatter because std::to_string would write 1.5 as 1.500000.
std::string NumberText(float value) {
    return Engine::ToString(Engine::FormatArg(value));
}

Engine::GameObject* BuildLine() {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("WarScoreMetric", nullptr, {0, 0}, {800, 60});
    auto* tile = root->AddComponent<WarScoreMetricTileScript>();
    tile->scoringMetric.Reset(BlankText("Label", root->transform(), {-120, 0}, {540, 56}, 32));
    tile->val_scoringMetricScore.Reset(BlankText("Score", root->transform(), {300, 0}, {180, 56}, 32));
    tile->RevealTween.Reset(
        ScreenLayout::Fade(root, root->transform(), "RevealTween", true, kRevealFadeSeconds, false));
    // The template stays inactive; Populate switches on each copy it makes.
    root->SetActive(false);
    return root;
}

Engine::GameObject* BuildPanel() {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("WarScoreRewards", nullptr, {0, 0}, {860, 520});
    auto* panel = root->AddComponent<PostMatchWarScoreRewardsScript>();
    panel->MetricGrid.Reset(Box("MetricGrid", root->transform(), {0, 80}, {820, 320}));
    panel->val_TotalAmt.Reset(BlankText("Total", root->transform(), {-150, -190}, {400, 70}, 44));
    panel->val_Multiplier.Reset(BlankText("Multiplier", root->transform(), {250, -190}, {200, 70}, 40));
    // The panel carries the line template with it, so the line's path has to be registered before
    // this builder runs.
    panel->WarScoreMetricTile_Prefab.Reset(
        Engine::Resources::Load(PostMatchWarScoreRewardsScript::kLineTemplatePath));
    panel->RevealMultiplierTween.Reset(ScreenLayout::Fade(panel->val_Multiplier->gameObject(),
                                                          root->transform(), "RevealMultiplierTween", true,
                                                          kRevealFadeSeconds, false));
    root->SetActive(false);
    return root;
}

} // namespace

void WarScoreMetricTileScript::Populate(const std::string& label, int score) {
    if (scoringMetric) {
        scoringMetric->SetText(OrvCore::OrvLocalization::Get(label));
    }
    if (val_scoringMetricScore) {
        val_scoringMetricScore->SetText(std::to_string(score));
    }
}

// May be called repeatedly: the builders are registered once, with the panel's path standing for
// both, while the name is offered on each call. try_emplace leaves an entry already under that
// name as it is.
void PostMatchWarScoreRewardsScript::RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kLineTemplatePath, BuildLine);
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPanel);
    }
    // The registry is emptied whenever it is read again from its files: name the panel each time.
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

PostMatchWarScoreRewardsScript* PostMatchWarScoreRewardsScript::CreatePostMatchWarScoreRewards(Engine::Transform* parent) {
    Engine::GameObject* prefab = UIPrefabs::GetPrefab(PREFAB_NAME);
    if (!prefab) {
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(prefab, parent);
    made->SetActive(true);
    return made->GetComponent<PostMatchWarScoreRewardsScript>();
}

// Makes a line for each scoring row that has a known metric and a positive score. Without a
// breakdown or a current feud there are no lines and the multiplier text is left alone, but the
// total still starts at 0. Lines are appended and never cleared here, so fill a panel once.
void PostMatchWarScoreRewardsScript::Populate(std::optional<int>, const std::optional<Engine::Json::Object>& breakdown) {
    if (breakdown) {
        const auto& feud = FactionFeudManager::Instance().curFactionFeud;
        const auto rows = feud
                              ? FactionFeudScoringDataManager::Instance().getDataForScoringId(feud->scoringID)
                              : std::vector<const FactionFeudScoringData*>();
        Engine::GameObject* lineTemplate = WarScoreMetricTile_Prefab.Get();
        for (const FactionFeudScoringData* row : rows) {
            float candidate = 0;
            int value = 0;
            const Metric* metric = row ? MetricOf(*row) : nullptr;
            if (metric) {
                if (const auto* score = breakdown->if_contains(metric->key)) {
                    // Negative scores count as 0, and a score of 0 gets no line below.
                    value = std::max(0, WholeOf(score));
                    // The multiplier is looked at only for a row whose score is in the breakdown;
                    // a missing, non-numeric or non-positive one leaves the candidate at 0.
                    if (const auto* multiplier = breakdown->if_contains("score_multiplier");
                        multiplier && multiplier->is_number() && multiplier->to_number<double>() > 0) {
                        candidate = float(multiplier->to_number<double>());
                    }
                }
            }
            if (metric && value > 0 && MetricGrid && lineTemplate) {
                Engine::GameObject* made = Engine::Instantiate(lineTemplate, MetricGrid->transform());
                made->SetActive(true);
                auto* line = made->GetComponent<WarScoreMetricTileScript>();
                std::string label = metric->label;
                if (metric->formatsInValue) {
                    // The text has to be fetched before InValue can be put into it, so this label
                    // is localised here already.
                    label = Engine::Format(OrvCore::OrvLocalization::Get(label), row->InValue);
                }
                if (line) {
                    line->Populate(label, value);
                    if (auto* rect = made->GetComponent<Engine::RectTransform>()) {
                        // The size is read before this line is added, so it is the line's own
                        // index: the first sits at 130, the second at 66, the third at 2.
                        rect->SetAnchoredPosition({0, 130.0f - 64.0f * float(metricTiles.size())});
                    }
                    // Both lists grow together, and only for a copy that has its tile script;
                    // RevealSequence pairs them by index.
                    metricTiles.emplace_back(line);
                    scores.push_back(value);
                }
            }
            // A row without a score brings a candidate of 0, and the maximum keeps what an earlier
            // row found: 1.5 followed by 0 stays 1.5.
            scoreMultiplier = std::max(scoreMultiplier, candidate);
            if (val_Multiplier) {
                val_Multiplier->SetText("x" + NumberText(scoreMultiplier));
            }
        }
    }
    if (val_TotalAmt) {
        val_TotalAmt->SetText("0");
    }
}

Engine::Routine PostMatchWarScoreRewardsScript::RevealSequence() {
    int total = 0;
    for (std::size_t i = 0; i < metricTiles.size() && i < scores.size(); ++i) {
        // A tile that is gone loses only its fade; its score still counts towards the total.
        if (metricTiles[i]) {
            Play(metricTiles[i]->RevealTween);
        }
        co_await Engine::WaitForSeconds{0.2f};
        // Awaited so that one count ends before the next starts, as both write the same total
        // label.
        co_await StartRoutine(CountUpSequence(total, total + scores[i]));
        total += scores[i];
    }
    co_await Engine::WaitForSeconds{0.1f};
    // A multiplier of 1 or less, including the 0 that means none was found, skips this step and
    // leaves the plain sum standing.
    if (scoreMultiplier > 1) {
        Play(RevealMultiplierTween);
        co_await Engine::WaitForSeconds{0.6f};
        co_await StartRoutine(CountUpSequence(total, int(std::lround(double(scoreMultiplier) * total))));
    }
    co_await Engine::WaitForSeconds{0.2f};
}

Engine::Routine PostMatchWarScoreRewardsScript::CountUpSequence(int startCount, int endCount) {
    // Each frame moves the total on by that frame's time, so even the first frame shows progress;
    // the count ends in the frame after the one that reached the end value.
    float elapsed = 0;
    float p = 0;
    while (p < 1.0f) {
        elapsed += Engine::Time::deltaTime();
        // Clamped so that a long frame cannot overshoot; at exactly 1 the text below is endCount
        // itself.
        p = std::clamp(elapsed / kCountUpSeconds, 0.0f, 1.0f);
        if (val_TotalAmt) {
            // Going from 100 to 300, a quarter of the way through shows 150.
            val_TotalAmt->SetText(std::to_string(int(std::lround(startCount + (endCount - startCount) * double(p)))));
        }
        co_await Engine::NextFrame{};
    }
}
