/*
 * Tells the engine's registries which character-visual components, animator state behaviours and
 * layers a bundle template may name, and how each JSON field lands in a C++ member.
 * RegisterCharacterVisualComponentTypes is the one entry point: it names the layers, registers the
 * components and calls RegisterStateBehaviours for the animator side. Plain fields go through a
 * member pointer, while lists of rows have hand-written readers that clear the list and rebuild
 * it. The strings are the names templates are matched against, so renaming a C++ member is
 * harmless but changing its string is not.
 */
#include "characters/visuals/VisualComponentTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "characters/animation/AnimMirrorScript.h"
#include "characters/animation/AnimStateBehaviours.h"
#include "characters/animation/BoneScaleController.h"
#include "characters/animation/CharacterAnimSmb.h"
#include "characters/animation/ClothDelayScript.h"
#include "characters/animation/DummyClipEventReceiver.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/BoneOffsets.h"
#include "characters/visuals/components/CharacterClipEventReceiver.h"
#include "characters/visuals/components/ShotPackages.h"
#include "characters/visuals/components/TreadUVAnimScript.h"
#include "characters/visuals/packages/ODBManager.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "engine/components/Animator.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/StateBehaviourTypes.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/LayerMask.h"
#include "engine/util/Json.h"

namespace {

// Writes one JSON value into an object of type T. Keeping it as a std::function lets plain members
// and hand-written list readers sit in the same map.
template <class T> using FieldReader = std::function<void(T&, const Engine::Json::Value&)>;

// Turns a pointer to member into a reader. V is deduced from the member, so the overload of
// TemplateFields::Read follows the field's own type and no caller has to name it.
template <class T, class V> FieldReader<T> Member(V T::*member) {
    return [member](T& t, const Engine::Json::Value& v) { Engine::TemplateFields::Read(v, t.*member); };
}

// A state behaviour a model's template can attach to its animator's states, with the fields the
// template may set; a field it does not know fails the template.
template <class T>
void RegisterStateBehaviour(const std::string& name, std::map<std::string, FieldReader<T>> fields) {
    // The callback runs later, when a template attaches the behaviour, so it owns its copy of the
    // name and the field map; references to the parameters would dangle by then.
    Engine::StateBehaviourTypes::Register(
        name, [name, fields = std::move(fields)](Engine::Animator& animator, const std::string& state,
                                                 const Engine::Json::Value& v) {
            // Read into a loose copy first, so that a bad field attaches nothing.
            T read;
            // A value that is not an object sets no fields, yet the behaviour is still attached
            // below with its default values.
            if (const Engine::Json::Object* object = v.if_object()) {
                for (const auto& [key, value] : *object) {
                    const auto it = fields.find(std::string(key));
                    // Keys are compared exactly, case included: "speedParameter" would not find
                    // "SpeedParameter", and the exception names both the behaviour and the key.
                    if (it == fields.end()) {
                        throw std::invalid_argument(name + " has no field \"" + std::string(key) + "\"");
                    }
                    // The reader may throw too, as the ControlSpeedList one does on a wrong shape.
                    // That also leaves the animator without the behaviour, since attaching comes
                    // after the loop.
                    it->second(read, value);
                }
            }
            *animator.AddStateBehaviour<T>(state) = read;
        });
}

// Lists the state behaviours and their settable fields. A new field on one of these types stays
// unknown to templates, and makes them fail, until it has an entry here.
void RegisterStateBehaviours() {
    RegisterStateBehaviour<CharacterAnimSmb>(
        "CharacterAnimSmb", {{"StateNames", Member(&CharacterAnimSmb::StateNames)},
                             {"IsExitSeqence", Member(&CharacterAnimSmb::IsExitSeqence)},
                             {"ShowPlayerDuringAbility", Member(&CharacterAnimSmb::ShowPlayerDuringAbility)},
                             {"ShouldYield", Member(&CharacterAnimSmb::ShouldYield)}});
    RegisterStateBehaviour<ClothAnimSmb>("ClothAnimSmb", {{"delay", Member(&ClothAnimSmb::delay)}});
    RegisterStateBehaviour<ScaleAnimSmb>(
        "ScaleAnimSmb", {{"UseXMLData", Member(&ScaleAnimSmb::UseXMLData)},
                         {"ResetScaleAfterState", Member(&ScaleAnimSmb::ResetScaleAfterState)},
                         {"RestrictToFrontEnd", Member(&ScaleAnimSmb::RestrictToFrontEnd)},
                         {"OriginalModelScale", Member(&ScaleAnimSmb::OriginalModelScale)}});
    RegisterStateBehaviour<AnimSpeedSmb>(
        "AnimSpeedSmb", {{"SpeedParameter", Member(&AnimSpeedSmb::SpeedParameter)},
                         {"ControlParameter", Member(&AnimSpeedSmb::ControlParameter)},
                         {"TargetLayer", Member(&AnimSpeedSmb::TargetLayer)},
                         // A null row stays a null row, passed over when the speed is chosen.
                         {"ControlSpeedList", [](AnimSpeedSmb& smb, const Engine::Json::Value& v) {
                              // The shape is checked before the list is touched, and throwing here
                              // abandons the whole behaviour rather than just this field.
                              if (!v.is_array()) {
                                  throw std::invalid_argument("expected a list of speed rows");
                              }
                              // The template's list replaces whatever the default object holds; it
                              // is not appended to it.
                              smb.ControlSpeedList.clear();
                              for (const Engine::Json::Value& item : v.as_array()) {
                                  if (item.is_null()) {
                                      // Keeps the positions of the later rows. For example [null,
                                      // {"control_index": 1, "speed": 2}] gives two entries, the
                                      // first empty and the second holding 1 and 2.
                                      smb.ControlSpeedList.emplace_back();
                                      continue;
                                  }
                                  const Engine::Json::Object* row = item.if_object();
                                  if (!row) {
                                      throw std::invalid_argument("expected a speed row");
                                  }
                                  // Each row starts from the defaults of AnimSpeedItem, so a
                                  // missing key keeps its default. Other keys in a row are passed
                                  // over, unlike unknown fields of the behaviour itself, which
                                  // throw.
                                  AnimSpeedItem speed;
                                  if (const auto* index = row->if_contains("control_index")) {
                                      Engine::TemplateFields::Read(*index, speed.control_index);
                                  }
                                  if (const auto* value = row->if_contains("speed")) {
                                      Engine::TemplateFields::Read(*value, speed.speed);
                                  }
                                  smb.ControlSpeedList.emplace_back(speed);
                              }
                          }}});
}

} // namespace

// Has to run before templates that use these types are read. Layers come first, then the
// components, with some types registering themselves through their own static functions.
void RegisterCharacterVisualComponentTypes() {
    // The numbers come from the header, 15 to 19, and the names here are the text form of the same
    // layers; the two must stay paired.
    Engine::LayerMask::RegisterLayer(kHandLayer, "Hand");
    Engine::LayerMask::RegisterLayer(kFocusCameraLayer, "FocusCamera");
    Engine::LayerMask::RegisterLayer(kBallLayer, "Ball");
    Engine::LayerMask::RegisterLayer(kOneOnOneOffenseLayer, "1v1_Offense");
    Engine::LayerMask::RegisterLayer(kOneOnOneDefenseLayer, "1v1_Defense");
    CharacterModelScript::RegisterOperations();
    CharacterClipEventReceiver::RegisterEvents();
    using Engine::ComponentFactory;
    // The string passed to Register is the type name a template uses, and each Field pairs a
    // template key with the member it fills.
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
                                     // Starts from an empty list, so the template's rows are the
                                     // only ones left, in the order they were written.
                                     m.OffsetList.clear();
                                     for (const auto& item : v.as_array()) {
                                         AnimMirrorScript::OffsetEntry entry;
                                         // Every item is taken as an object; there is no
                                         // placeholder for a null row here, as there is in the
                                         // speed list above.
                                         const auto& row = item.as_object();
                                         if (const auto* name = row.if_contains("_name")) {
                                             Engine::TemplateFields::Read(*name, entry._name);
                                         }
                                         // Name and offset are read independently, so a row with
                                         // only one of them keeps the default for the other.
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
    // The registered name includes the namespace, joined by a dot, so templates have to write
    // "OrvCore.ClothDelayScript" in full.
    ComponentFactory::Register<OrvCore::ClothDelayScript>("OrvCore.ClothDelayScript")
        .Field("frame_count", &OrvCore::ClothDelayScript::frame_count);
    ComponentFactory::Register<BoneScaleController>("BoneScaleController")
        .Field("BoneList", std::function<void(BoneScaleController&, const Engine::Json::Value&)>(
                               [](BoneScaleController& c, const Engine::Json::Value& v) {
                                   c.BoneList.clear();
                                   for (const auto& item : v.as_array()) {
                                       // The word struct is required: BoneScaleController has both
                                       // a nested type and a data member called BoneList, and the
                                       // plain name would find the member.
                                       struct BoneScaleController::BoneList bone;
                                       const auto& row = item.as_object();
                                       if (const auto* name = row.if_contains("BoneName")) {
                                           Engine::TemplateFields::Read(*name, bone.BoneName);
                                       }
                                       if (const auto* value = row.if_contains("Value")) {
                                           Engine::TemplateFields::Read(*value, bone.Value);
                                       }
                                       // The row is moved in once both keys have been looked at;
                                       // bone is made anew on each pass, so nothing carries over
                                       // from one row to the next.
                                       c.BoneList.push_back(std::move(bone));
                                   }
                               }));
    ComponentFactory::Register<TempCharOffset>("TempCharOffset")
        .Field("onoff", &TempCharOffset::onoff)
        .Field("pelvis", &TempCharOffset::pelvis);
    // Registered without fields: a template can attach it but has nothing to set on it.
    ComponentFactory::Register<DummyClipEventReceiver>("DummyClipEventReceiver");
    // A shot's effect package, as the effect bundles describe it.
    ComponentFactory::Register<ShootHitPackage>("ShootHitPackage")
        .Field("ShootPrefab", &ShootHitPackage::ShootPrefab)
        .Field("HitPrefab", &ShootHitPackage::HitPrefab)
        .Field("ShouldShootTravel", &ShootHitPackage::ShouldShootTravel)
        .Field("ShouldShootFollowBone", &ShootHitPackage::ShouldShootFollowBone);
    // Its points are found by name among the object's children when it starts.
    ComponentFactory::Register<CatchTargetsScript>("CatchTargetsScript");
    ComponentFactory::Register<CharacterCollisionEventTrigger>("CharacterCollisionEventTrigger")
        .Field("button", &CharacterCollisionEventTrigger::button);
    // The battle model's editor fields; the rest is set up from its packages at run time.
    ComponentFactory::Register<WrestlerModel>("WrestlerModel")
        .Field("myShadow", &WrestlerModel::myShadow)
        .Field("shootTarget", &WrestlerModel::shootTarget)
        .Field("shootTargetForPortrait", &WrestlerModel::shootTargetForPortrait)
        .Field("meleeTrailScript", &WrestlerModel::meleeTrailScript)
        .Field("BodyGroup", &WrestlerModel::BodyGroup)
        .Field("ReticlePlacementOffset", &WrestlerModel::ReticlePlacementOffset)
        .Field("OffsetBetweenCharX", &WrestlerModel::OffsetBetweenCharX)
        .Field("OffsetBetweenCharZ", &WrestlerModel::OffsetBetweenCharZ);
    // These three keep their field lists with their own classes, so a new field for one of them is
    // added there and not here.
    CharacterOffset::RegisterType();
    SimpleMirrorAnimation::RegisterType();
    CharacterCustomSetting::RegisterType();
    // State behaviours go into StateBehaviourTypes, a separate table from ComponentFactory,
    // because they hang on an animator's states and not on a game object.
    RegisterStateBehaviours();
    ComponentFactory::Register<TreadUVAnimScript>("TreadUVAnimScript")
        .Field("DebugStopDriver", &TreadUVAnimScript::DebugStopDriver)
        .Field("Multiplier", &TreadUVAnimScript::Multiplier);
}
