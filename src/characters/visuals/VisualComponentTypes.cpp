#include "characters/visuals/VisualComponentTypes.h"

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/CharacterClipEventReceiver.h"
#include "characters/visuals/components/TreadUVAnimScript.h"
#include "characters/visuals/packages/ODBManager.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/LayerMask.h"

void RegisterCharacterVisualComponentTypes() {
    Engine::LayerMask::RegisterLayer(kHandLayer, "Hand");
    Engine::LayerMask::RegisterLayer(kFocusCameraLayer, "FocusCamera");
    Engine::LayerMask::RegisterLayer(kBallLayer, "Ball");
    Engine::LayerMask::RegisterLayer(kOneOnOneOffenseLayer, "1v1_Offense");
    Engine::LayerMask::RegisterLayer(kOneOnOneDefenseLayer, "1v1_Defense");
    CharacterModelScript::RegisterOperations();
    CharacterClipEventReceiver::RegisterEvents();
    using Engine::ComponentFactory;
    ComponentFactory::Register<RosterAnimationPackage>("RosterAnimationPackage")
        .Field("Roster_Fidget_01", &RosterAnimationPackage::Roster_Fidget_01)
        .Field("Roster_Fidget_02", &RosterAnimationPackage::Roster_Fidget_02)
        .Field("Roster_Fidget_03", &RosterAnimationPackage::Roster_Fidget_03)
        .Field("Roster_Fidget_04", &RosterAnimationPackage::Roster_Fidget_04)
        .Field("Roster_Fidget_05", &RosterAnimationPackage::Roster_Fidget_05)
        .Field("Roster_Fidget_06", &RosterAnimationPackage::Roster_Fidget_06);
    ComponentFactory::Register<RosterSharedAnimPackage>("RosterSharedAnimPackage")
        .Field("MenuIdles", &RosterSharedAnimPackage::MenuIdles)
        .Field("MenuIntros", &RosterSharedAnimPackage::MenuIntros)
        .Field("IntroTag", &RosterSharedAnimPackage::IntroTag);
    ComponentFactory::Register<ODBManager>("ODBManager")
        .Field("RosterOverrideController", &ODBManager::RosterOverrideController)
        .Field("RosterCamOverrideController", &ODBManager::RosterCamOverrideController);
    ODBManager::RegisterTemplate();
    ComponentFactory::Register<TreadUVAnimScript>("TreadUVAnimScript")
        .Field("DebugStopDriver", &TreadUVAnimScript::DebugStopDriver)
        .Field("Multiplier", &TreadUVAnimScript::Multiplier);
}
