// One kind of opponent in the campaign pre-match screen's enemy summary: its portrait, its class
// icon and colours, its power (one value, or the range when several of the kind differ), and the
// mark of a limited-time boost in the current match mode.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "teams/prematch/PreMatchController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class PreMatchOpponentTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> portraitImage;
    Engine::Ref<Engine::Image> classIcon;
    Engine::Ref<Engine::TextLabel> opponentPowerLabel;
    bool prependPowerSymbol = false;
    std::vector<Engine::Ref<Engine::Image>> classColorImages;
    std::vector<Engine::Ref<Engine::Image>> brightClassColorImages;
    Engine::Ref<Engine::GameObject> ltBoostMark;

    void Populate(const PreMatchController::EnemyListItem& data);
    // "<nobr>min-max</nobr>" for several of a kind whose powers differ, else "<nobr>max</nobr>".
    static std::string PowerText(const PreMatchController::EnemyListItem& data);
};
