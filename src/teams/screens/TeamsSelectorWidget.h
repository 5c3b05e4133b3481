// Steps through numbered teams with a row of dots, one per team; the next and previous buttons
// wrap around at either end and report the new team.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

class TeamSelectorPip : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> SelectedRoot, DeselectedRoot;

    void SetSelected(bool isSelected);
};

class TeamsSelectorWidget : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_TeamName;
    Engine::Ref<Engine::GameObject> PipGrid, PipPrefab;
    std::vector<Engine::Ref<TeamSelectorPip>> pips;
    int currentTeamIndex = 0;
    std::function<void(int)> OnActionSelectTeam;

    void Populate(int numTeams, int startingIndex);
    void SetName(const std::string& name);
    bool interactable() const { return interactable_; }
    // Applied to every button under the widget.
    void SetInteractable(bool value);

    void OnClickNextTeam() { Step(1); }
    void OnClickPrevTeam() { Step(-1); }

private:
    void Step(int by);
    void UpdatePips();
    bool interactable_ = true;
};
