// The button of one tab in a tab bar. The bar creates and fills it (caption, icon, badge, selected
// state) and wires its click; the button then sets its own end caps (the first and last tab of a
// bar have their own ends), the padded scale its stroke marks grow from and shrink back to, and
// its badge's place.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/components/AudioSource.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/text/OrvRichGlyphLabel.h"

class StackBubbleSpawner;
class UITabManager;
class UITweenController;

class GenericTabButtonScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> Val_ButtonName;
    Engine::Ref<Engine::Image> img_Icon;
    Engine::Ref<StackBubbleSpawner> stackSpawner;
    Engine::Vector2 initialStackPosition;
    bool isOffsetApplied = false;
    bool hasEndcaps = false;
    std::vector<Engine::Ref<Engine::GameObject>> stackSpacers;
    Engine::Ref<UITweenController> SelectTween;
    Engine::Ref<UITweenController> DeselectTween;
    Engine::Ref<UITweenController> ResetTween;
    Engine::Ref<UITabManager> tabManager;
    Engine::Ref<Engine::GameObject> highDiv;
    Engine::Ref<Engine::GameObject> lowDiv;
    Engine::Ref<Engine::GameObject> buttonFlipEdgeDetail;
    std::vector<Engine::Ref<Engine::Image>> colorizeBGImages;
    std::vector<Engine::Ref<Engine::Image>> colorizeGlowImages;
    Engine::Ref<Engine::Image> Background_Default;
    Engine::Ref<Engine::Image> Background_EndCap;
    Engine::Ref<Engine::Image> Highlight_Default;
    Engine::Ref<Engine::Image> Highlight_EndCap;
    Engine::Ref<Engine::Image> strokeMarks;
    float strokeMarkScaledPadding = 0;
    bool isStrokeScaleApplied = false;
    std::shared_ptr<Engine::AudioClip> clickSound;
    int tabIndex = 0;
    std::string prependText;
    std::string appendText;
    std::string overriddenButtonString;
    Engine::Ref<Engine::GameObject> particleMask;
    bool isEndCapUpdated = false;

    // Fills the button; prepend and append texts of "null" keep the stored ones, and a font size
    // of -1 keeps the caption's own maximum.
    void PopulateTabButton(const std::string& buttonName, bool selected, int tabIndex, int fontSize,
                           int stackCount, const std::string& prependText, const std::string& appendText,
                           std::shared_ptr<Engine::Sprite> iconSprite);
    // A caption that later fills keep (prepend and append as in PopulateTabButton).
    void ChangeButtonText(const std::string& newButtonText, const std::string& newPrependText,
                          const std::string& newAppendText);
    // Shows the badge with the count, or "!" with showBang; 0 without bang hides it.
    void UpdateStackCount(int newCount, bool showBang);
    // Moves the badge from its starting place; only the first call counts.
    void UpdateStackPositionOffset(float offset_x, float offset_y);
    void UpdateStackPositionOffset(Engine::Vector2 offset) { UpdateStackPositionOffset(offset.x, offset.y); }
    void SetDiv(bool setHigh, bool setLow);
    // Background and glow images take the colours' hue and saturation and keep their own value.
    void Colorize(Engine::Color bgColor, Engine::Color glowColor);
    void AddClickListener(UITabManager* tabManager);
    void OnClickTabButton();
    void SetStrokeTweenScales();
    void UpdateEndCap();

    void Start() override;
    void Update() override;

private:
    void WriteCaption(const std::string& name);
    // Takes the badge's starting place once: at start, or earlier when an offset comes first.
    void CaptureInitialStackPosition();
    bool initialStackCaptured_ = false;
    // The badge text last shown ("" while hidden), so that only changes reach the journey.
    std::string shownBadge_;
};
