/*
 * Tells the component factory how to create the small UI components by name and how to fill their
 * settings from JSON. Each Register call ties a type to its name, and the Field calls chained to
 * it tie a key to a member or to a function that converts the value itself. Functions are used
 * where a member pointer is not enough, as for a list of colours or for values that go through a
 * setter.
 */
#include "ui/widgets/UIComponentTypes.h"

#include <vector>

#include "engine/objects/ComponentFactory.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Json.h"
#include "ui/lists/SortTypeTileScript.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/text/StrokeScale.h"
#include "ui/tweens/UIGradientAnimator.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/IrregularScaleAnchorHelper.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace OrvCore {

namespace {

using Engine::ComponentFactory;

// Reads a list of colours. A value that is not an array gives an empty list, even if it is a
// single colour; it is still passed to Read so that the mistake is reported.
std::vector<Engine::Color> ReadColors(const Engine::Json::Value& v) {
    std::vector<Engine::Color> out;
    if (!v.is_array()) {
        Engine::Color one;
        Engine::TemplateFields::Read(v, one); // reports the wrong kind of value
        return out;
    }
    for (const Engine::Json::Value& x : v.as_array()) {
        // A fresh colour for each entry, so one that cannot be read does not repeat its
        // predecessor's colour.
        Engine::Color c;
        Engine::TemplateFields::Read(x, c);
        out.push_back(c);
    }
    return out;
}

} // namespace

void RegisterUIUtilityComponentTypes() {
    // Shared by all calls: the second and later ones return before registering a name again.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    ComponentFactory::Register<UIGradientAnimator>("UIGradientAnimator")
        .Field("CycleColors",
               [](UIGradientAnimator& a, const Engine::Json::Value& v) { a.CycleColors = ReadColors(v); })
        .Field("animTime", &UIGradientAnimator::animTime)
        .Field("useAnimCurve", &UIGradientAnimator::useAnimCurve)
        .Field("animCurve", &UIGradientAnimator::animCurve);
    // The strings here are the keys that template data uses, so they must keep their exact
    // spelling, including initalParentSize here and clearRefrences further down. Renaming a member
    // does not require a new key, but changing a key would cut off existing data.
    ComponentFactory::Register<IrregularScaleAnchorHelper>("IrregularScaleAnchorHelper")
        .Field("isEditMode", &IrregularScaleAnchorHelper::isEditMode)
        .Field("initialLeft", &IrregularScaleAnchorHelper::initialLeft)
        .Field("initialTop", &IrregularScaleAnchorHelper::initialTop)
        .Field("initialRight", &IrregularScaleAnchorHelper::initialRight)
        .Field("initialBottom", &IrregularScaleAnchorHelper::initialBottom)
        .Field("myRect", &IrregularScaleAnchorHelper::myRect)
        .Field("parentRect", &IrregularScaleAnchorHelper::parentRect)
        .Field("initalParentSize", &IrregularScaleAnchorHelper::initalParentSize);
    ComponentFactory::Register<SetCanvasBounds>("SetCanvasBounds")
        .Field("canvasScaler", &SetCanvasBounds::canvasScaler)
        .Field("SafeAreaRect", &SetCanvasBounds::SafeAreaRect);
    ComponentFactory::Register<UIWidthFillBar>("UIWidthFillBar")
        .Field("Track", &UIWidthFillBar::Track)
        .Field("Fill", &UIWidthFillBar::Fill)
        .Field("fillPercent", &UIWidthFillBar::fillPercent);
    ComponentFactory::Register<SortTypeTileScript>("SortTypeTileScript")
        .Field("SortName", &SortTypeTileScript::SortName)
        .Field("ButtonIndex", &SortTypeTileScript::ButtonIndex)
        .Field("DefaultBG", &SortTypeTileScript::DefaultBG)
        .Field("SelectedBG", &SortTypeTileScript::SelectedBG);
    ComponentFactory::Register<SkewHelper>("OrvCore.SkewHelper")
        .Field("Skewer", &SkewHelper::Skewer)
        .Field("Skewee", &SkewHelper::Skewee)
        .Field("useSkewer", &SkewHelper::useSkewer)
        .Field("lastKnownUseSkew", &SkewHelper::lastKnownUseSkew)
        .Field("SkewValue", &SkewHelper::SkewValue)
        .Field("lastKnownSkewValue", &SkewHelper::lastKnownSkewValue)
        .Field("clearRefrences", &SkewHelper::clearRefrences)
        .Field("initialScale", &SkewHelper::initialScale);
    // A UI rectangle that components of the same template refer to.
    using SetRect = std::function<void(Engine::RectTransform&, const Engine::Json::Value&)>;
    // The size and position go through the rectangle's setters, not into members. Each setter
    // first reads into a local vector, so the rectangle receives both coordinates in one call.
    ComponentFactory::Register<Engine::RectTransform>("Engine.RectTransform")
        .Field("sizeDelta", SetRect([](Engine::RectTransform& r, const Engine::Json::Value& v) {
                   Engine::Vector2 size;
                   Engine::TemplateFields::Read(v, size);
                   r.SetSizeDelta(size);
               }))
        .Field("anchoredPosition", SetRect([](Engine::RectTransform& r, const Engine::Json::Value& v) {
                   Engine::Vector2 at;
                   Engine::TemplateFields::Read(v, at);
                   r.SetAnchoredPosition(at);
               }));
    // A tween group an effect of the same template plays (it collects its object's tweens).
    ComponentFactory::Register<UITweenController>("UITweenController")
        .Field("DisableInput", &UITweenController::DisableInput)
        .Field("EnableOnPlayIfDisabled", &UITweenController::EnableOnPlayIfDisabled)
        .Field("ResetOnPlay", &UITweenController::ResetOnPlay);
    // These three have no settings to read; registering them still makes their names known to the
    // factory.
    ComponentFactory::Register<FrontEndCameraController>("FrontEndCameraController");
    ComponentFactory::Register<FrontEndUICameraController>("FrontEndUICameraController");
    ComponentFactory::Register<FrontEndMapController>("FrontEndMapController");
}

} // namespace OrvCore
