#include "characters/visuals/VisualComponentTypes.h"

#include "characters/animation/AnimMirrorScript.h"
#include "characters/animation/BoneScaleController.h"
#include "characters/animation/ClothDelayScript.h"
#include "characters/animation/DummyClipEventReceiver.h"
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
    // The small helpers a character model's template carries around its animation.
    ComponentFactory::Register<AnimMirrorScript>("AnimMirrorScript")
        .Field("mirrorXY", &AnimMirrorScript::mirrorXY)
        .Field("mirrorPos", &AnimMirrorScript::mirrorPos)
        .Field("mirrorAxis", &AnimMirrorScript::mirrorAxis)
        .Field("Offset", &AnimMirrorScript::Offset)
        .Field("OffsetList", std::function<void(AnimMirrorScript&, const Engine::Json::Value&)>(
                                 [](AnimMirrorScript& m, const Engine::Json::Value& v) {
                                     m.OffsetList.clear();
                                     for (const auto& item : v.as_array()) {
                                         AnimMirrorScript::OffsetEntry entry;
                                         const auto& row = item.as_object();
                                         if (const auto* name = row.if_contains("_name")) {
                                             Engine::TemplateFields::Read(*name, entry._name);
                                         }
                                         if (const auto* offset = row.if_contains("_offset")) {
                                             Engine::TemplateFields::Read(*offset, entry._offset);
                                         }
                                         m.OffsetList.push_back(std::move(entry));
                                     }
                                 }))
        .Field("FlipAxisForGlobal", &AnimMirrorScript::FlipAxisForGlobal)
        .Field("FlipAxisForPuppet", &AnimMirrorScript::FlipAxisForPuppet)
        .Field("FlipAxisForPelvis", &AnimMirrorScript::FlipAxisForPelvis)
        .Field("DefaultFlipAxis", &AnimMirrorScript::DefaultFlipAxis);
    ComponentFactory::Register<OrvCore::ClothDelayScript>("OrvCore.ClothDelayScript")
        .Field("frame_count", &OrvCore::ClothDelayScript::frame_count);
    ComponentFactory::Register<BoneScaleController>("BoneScaleController")
        .Field("BoneList", std::function<void(BoneScaleController&, const Engine::Json::Value&)>(
                               [](BoneScaleController& c, const Engine::Json::Value& v) {
                                   c.BoneList.clear();
                                   for (const auto& item : v.as_array()) {
                                       struct BoneScaleController::BoneList bone;
                                       const auto& row = item.as_object();
                                       if (const auto* name = row.if_contains("BoneName")) {
                                           Engine::TemplateFields::Read(*name, bone.BoneName);
                                       }
                                       if (const auto* value = row.if_contains("Value")) {
                                           Engine::TemplateFields::Read(*value, bone.Value);
                                       }
                                       c.BoneList.push_back(std::move(bone));
                                   }
                               }));
    ComponentFactory::Register<TempCharOffset>("TempCharOffset")
        .Field("onoff", &TempCharOffset::onoff)
        .Field("pelvis", &TempCharOffset::pelvis);
    ComponentFactory::Register<DummyClipEventReceiver>("DummyClipEventReceiver");
    ComponentFactory::Register<TreadUVAnimScript>("TreadUVAnimScript")
        .Field("DebugStopDriver", &TreadUVAnimScript::DebugStopDriver)
        .Field("Multiplier", &TreadUVAnimScript::Multiplier);
}
