// The faction search screen "frontEnd_allianceNoAlliance", shown to a player without a faction: a
// random window of the open factions, a search by name and the way to found one ("Create"). Each
// faction is a tile named by the faction.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIScreen.h"

class AllianceData;

// One faction in a list: its name, tag, members and status.
class FactionTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> NameText, InfoText;
    std::shared_ptr<AllianceData> Data;

    void Populate(std::shared_ptr<AllianceData> data);
    // Opens the faction's details once the server confirms it still exists.
    void OnClick();
    static std::string InfoLine(const AllianceData& data);
};

class FactionSearchController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceNoAlliance";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceNoAlliance";
    // The most factions of the open list shown at once.
    static constexpr std::size_t kWindowSize = 8;

    Engine::Ref<Engine::GameObject> listRoot, tilePrefab, createButton;
    Engine::Ref<Engine::InputField> searchField;
    Engine::Ref<Engine::TextLabel> emptyText;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void OnLostFocus() override;

    void OnClickSearch();
    void OnClickCreate();
    void RequestOpenList();

    // The part of the open list shown: up to size factions from a start drawn by pick (given the
    // number of possible starts), wrapping around the list's end.
    static std::vector<std::shared_ptr<AllianceData>> RandomWindow(const std::vector<std::shared_ptr<AllianceData>>& all,
                                                                  std::size_t size, std::size_t start);

private:
    void ShowTiles(const std::vector<std::shared_ptr<AllianceData>>& factions);
    std::size_t draws_ = 0;
};
