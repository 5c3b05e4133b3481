/*
 * Keeps a list of pips and a current index in step: Populate rebuilds the list, Step moves the
 * index, and both end in UpdatePips, which marks the pip whose position equals the index.
 * OnActionSelectTeam is called from Step, not from Populate.
 */
#include "teams/screens/TeamsSelectorWidget.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/lists/UIUtils.h"

void TeamSelectorPip::SetSelected(bool isSelected) {
    UIUtils::SetShown(SelectedRoot, isSelected);
    UIUtils::SetShown(DeselectedRoot, !isSelected);
}

void TeamsSelectorWidget::Populate(int numTeams, int startingIndex) {
    currentTeamIndex = startingIndex;
    for (auto& pip : pips) {
        if (pip) {
            Engine::Object::Destroy(pip->gameObject());
        }
    }
    pips.clear();
    if (PipGrid && PipPrefab) {
        for (auto* pip : UIUtils::InstantiateChildren<TeamSelectorPip>(PipGrid.Get(), PipPrefab.Get(), numTeams)) {
            pips.emplace_back(pip);
        }
    }
    UpdatePips();
}

void TeamsSelectorWidget::SetName(const std::string& name) { UIUtils::SetText(val_TeamName, name); }

void TeamsSelectorWidget::SetInteractable(bool value) {
    interactable_ = value;
    for (Engine::Button* button : GetComponentsInChildren<Engine::Button>(true)) {
        button->SetInteractable(value);
    }
}

void TeamsSelectorWidget::Step(int by) {
    // With three pips last is 2: going on from 2 gives 3 and wraps to 0, going back from 0 gives
    // -1 and wraps to 2. With no pips last is -1, and both directions settle on 0.
    const int last = int(pips.size()) - 1;
    currentTeamIndex += by;
    if (currentTeamIndex > last) {
        currentTeamIndex = 0;
    } else if (currentTeamIndex < 0) {
        currentTeamIndex = last < 0 ? 0 : last;
    }
    UpdatePips();
    if (OnActionSelectTeam) {
        OnActionSelectTeam(currentTeamIndex);
    }
}

void TeamsSelectorWidget::UpdatePips() {
    for (std::size_t i = 0; i < pips.size(); ++i) {
        if (pips[i]) {
            pips[i]->SetSelected(int(i) == currentTeamIndex);
        }
    }
}
