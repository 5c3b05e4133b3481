// Step functions of the tutorial's own flow that need no other feature's screen: target lookups,
// the screen fade, highlight art, campaign progress and the first-run resource tip.
#include <charconv>
#include <string>
#include <vector>

#include "campaign/tables/QuestDataManager.h"
#include "core/data/DataTables.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Runtime.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

// Pairs each highlighted target's button art with its copy's, in order, so that the copy's
// settings show on the target's button; once a frame while the state it started with is active.
Engine::Routine RefreshHighlightArt(std::string stateId) {
    while (true) {
        const TutorialState* active = TutorialController::GetActiveState();
        TutorialPanel* panel = TutorialPanel::Current();
        if (!active || active->ID() != stateId) {
            co_return;
        }
        // The highlighted targets, found afresh each frame (the copies' originals). This local list
        // is the controller's copyHighlightObjs: a list kept across frames would hold objects a
        // screen change has destroyed.
        std::vector<Engine::GameObject*> targets;
        for (int i = 0; i < active->HighlightCount(); ++i) {
            std::optional<std::string> keyword;
            std::string target;
            if (active->GetHighlightStrings(i, keyword, target)) {
                for (Engine::GameObject* found : TutorialController::FindTargetObj(target)) {
                    targets.push_back(found);
                }
            }
        }
        for (std::size_t i = 0; panel && i < targets.size() && i < panel->highlights.size(); ++i) {
            Engine::GameObject* copy = panel->highlights[i].Get();
            if (!targets[i] || !copy) {
                continue;
            }
            const auto from = targets[i]->GetComponentsInChildren<UIButtonArtSpawner>(true);
            const auto to = copy->GetComponentsInChildren<UIButtonArtSpawner>(true);
            for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) {
                to[k]->UpdateToDuplicate(from[k]);
            }
        }
        co_await Engine::NextFrame{};
    }
}

} // namespace

void TutorialController::RegisterFlowSteps() {
    sConditions["LookupFailure"] = [](const Param& param) { return FindTargetObj(param.value_or("")).empty(); };
    sConditions["ScreenFadeWait"] = [](const Param&) {
        return !ScreenFadeController::HasInstance() || !ScreenFadeController::Instance()->IsAnimationActive();
    };
    sActions["UpdateTextOnHighlight"] = [](const Param&) {
        TutorialController* owner = HasInstance() ? Instance() : nullptr;
        if (sActive && sActive->HighlightCount() > 0 && owner && Engine::Runtime::Current()) {
            owner->StartRoutine(RefreshHighlightArt(sActive->ID()), "UpdateTextOnHighlight");
        }
    };
    sConditions["IsQuestComplete"] = [](const Param& param) {
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(param.value_or(""), ',', true);
        const std::string questId = pieces.empty() ? std::string() : std::string(Engine::Trim(pieces[0]));
        int difficulty = 0;
        if (pieces.size() > 1) {
            const std::string_view text = Engine::Trim(pieces[1]);
            if (std::from_chars(text.data(), text.data() + text.size(), difficulty).ptr != text.data() + text.size()) {
                difficulty = 0;
            }
        }
        const QuestData* quest = QuestDataManager::GetDataWithDifficulty(questId, difficulty);
        int stars = -1;
        return quest && PlayerInfoScript::HasInstance() &&
               PlayerInfoScript::Instance()->SaveData.PVEProgressionData.GetQuestStarCount(difficulty, quest, stars) &&
               stars >= 1;
    };
    sActions["HideResourceTip"] = [](const Param& param) {
        PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        if (!player || !player->SaveData.PlayerData) {
            return;
        }
        std::string text(Engine::Trim(param.value_or("")));
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // A row's typo must not switch the tip off for good: anything but true or false is refused.
        if (text != "true" && text != "false") {
            Engine::Debug::LogError("### DATA ERROR ### Func_HideResourceTip: \"" + param.value_or("") +
                                    "\" is not true or false");
            return;
        }
        player->SaveData.PlayerData->FTUEHideResourceTip = text == "true";
        player->SaveQF();
    };
    // The campaign map these served is gone.
    sActions["CenteringMapNode"] = [](const Param&) {
        Engine::Debug::LogError("Func_CenteringMapNode: the campaign map view is removed");
    };
    sConditions["IsEventInfoReady"] = [](const Param&) {
        Engine::Debug::LogError("Func_IsEventInfoReady: the campaign map view is removed");
        return false;
    };
    sActions["CenteringEmptyCitySlot"] = [](const Param&) {};
    sActions["CenteringCitySlot"] = [](const Param&) {};
}
