/*
 * Builds the class-and-style popup and fills it from one superstar. Show registers the template,
 * packs the character into the screen info and queues the push; PushRoutine later takes the
 * character out and calls Fill before the base class carries on with the push. Fill writes the
 * superstar's own class and style first, then looks up the strong and weak matchups by class id.
 */
#include "roster/details/RosterSuperstarClassStyleInfoScript.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Unicode.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// GemType::None maps to -1, and with a negative index or no image the current picture is left
// alone.
void LoadClassIcon(const Engine::Ref<Engine::Image>& image, GemType gem, const std::string& style) {
    const int index = gem == GemType::None ? -1 : SharedSpritesHolder::GetGemTypeIndex(gem);
    if (image && index >= 0) {
        SharedSpritesHolder::SetClassGemSpriteODL(image.Get(), index, style);
    }
}

// None becomes an empty string, the same value Fill uses when a superstar has no style group.
std::string StyleName(SSGroupData::Style style) {
    return style == SSGroupData::Style::None ? std::string() : std::string(Engine::EnumToString(style));
}

} // namespace

void RosterSuperstarClassStyleInfoScript::Fill(const CharacterItem& character) {
    const GemType gem = character.GetMainGemType();
    const SSGroupData* group = character.Form ? character.Form->SSGroup() : nullptr;
    LoadClassIcon(ClassIcon, gem, "");
    // Without a form or a group the style is empty, and this request repeats the one before it.
    LoadClassIcon(ClassIcon, gem, group ? group->SuperstarStyle() : std::string());
    UIUtils::SetText(UserClassnameText, Engine::Unicode::ToUpper(character.GetClassName()));
    UIUtils::SetText(UserStyleNameText, Engine::Unicode::ToUpper(character.GetSubclassName()));
    UIUtils::SetText(ClassDescText, character.GetClassInfo());
    UIUtils::SetText(StyleDescText, character.GetClassAndStyleInfo());
    const std::string classId = character.Form ? character.Form->GetClassID() : std::string();
    // Both matchups are looked up by class id, so without one their icons and texts stay as they
    // were, which in a new popup means blank texts.
    if (classId.empty()) {
        return;
    }
    // One style serves both matchups; only the class differs between the strong and the weak side.
    const std::string against = StyleName(character.GetAgainstStyle());
    const RPSDataManager& rps = RPSDataManager::Instance();
    auto side = [&](const std::string& colour, const Engine::Ref<Engine::Image>& icon,
                    const Engine::Ref<Engine::TextLabel>& className, const Engine::Ref<Engine::TextLabel>& styleName) {
        // An empty colour means the table has no matchup on this side, and its three widgets are
        // left untouched.
        if (colour.empty()) {
            return;
        }
        // The colour is turned into a gem type, which then selects both the icon and the class
        // name.
        const GemType other = CharacterCategoryDataManager::GetGemTypeForClass(colour);
        LoadClassIcon(icon, other, against);
        UIUtils::SetText(className, CharacterItem::GetClassName(other));
        UIUtils::SetText(styleName, CharacterItem::GetSubclassName(against));
    };
    side(rps.GetStrongAgainstColor(classId), StrongAgainstIcon, StrongClassNameText, StrongStyleNameText);
    side(rps.GetWeakAgainstColor(classId), WeakAgainstIcon, WeakClassNameText, WeakStyleNameText);
}

// Without info, or without a character in it, the popup still opens with its title but unfilled.
// The character has to be read before info is moved into the base routine, because info is empty
// after that.
Engine::Routine RosterSuperstarClassStyleInfoScript::PushRoutine(InfoPtr info) {
    if (auto character = info ? info->TryGet<std::shared_ptr<CharacterItem>>(INFO_WRESTLER) : nullptr) {
        Fill(*character);
    }
    SetTitle("!!CLASSINFO_TITLE", false, titleWidth, true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void RosterSuperstarClassStyleInfoScript::Show(const std::shared_ptr<CharacterItem>& character) {
    if (!character || !UIManager::HasInstance()) {
        return;
    }
    // Comes before the push so that the short name queued below already has a path and a template
    // behind it.
    RegisterTemplate();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // PushRoutine reads this entry by the same key and as the same shared pointer type, so the two
    // places must change together.
    info->Add(INFO_WRESTLER, character);
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
}

namespace {

// Runs during static initialisation. The name given here must match the one the Close button is
// built with in BuildPopup, since the click is bound by that string.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<RosterSuperstarClassStyleInfoScript>("OnClickClose",
                                                                  &RosterSuperstarClassStyleInfoScript::OnClickClose);
    return true;
}();

// The positions are tight at the bottom. Taking them as box centres, the weak icon ends at -310 -
// 55 = -365 and the Close button starts at -410 + 35 = -375, which leaves 10 units between them.
Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("ClassStyleInfoPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 900});
    auto* screen = root->AddComponent<RosterSuperstarClassStyleInfoScript>();
    Engine::Transform* c = content->transform();
    auto icon = [&](const char* name, Engine::Vector2 at) {
        Engine::Image* image = Paint(Box(name, c, at, {110, 110}), Engine::Color::white());
        return image;
    };
    auto text = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size, int fontSize) {
        return BlankText(name, c, at, size, fontSize);
    };
    screen->ClassIcon.Reset(icon("ClassIcon", {-300, 330}));
    screen->UserClassnameText.Reset(text("ClassName", {60, 360}, {560, 50}, 36));
    screen->UserStyleNameText.Reset(text("StyleName", {60, 300}, {560, 50}, 30));
    screen->ClassDescText.Reset(text("ClassDesc", {0, 170}, {740, 150}, 26));
    screen->StyleDescText.Reset(text("StyleDesc", {0, 0}, {740, 150}, 26));
    screen->StrongAgainstIcon.Reset(icon("StrongIcon", {-300, -160}));
    screen->StrongClassNameText.Reset(text("StrongClass", {60, -140}, {560, 44}, 28));
    screen->StrongStyleNameText.Reset(text("StrongStyle", {60, -190}, {560, 44}, 24));
    screen->WeakAgainstIcon.Reset(icon("WeakIcon", {-300, -310}));
    screen->WeakClassNameText.Reset(text("WeakClass", {60, -290}, {560, 44}, 28));
    screen->WeakStyleNameText.Reset(text("WeakStyle", {60, -340}, {560, 44}, 24));
    KeyButton("Close", c, {0, -410}, {300, 70}, "!!BUTTON_CLOSE", screen, "OnClickClose");
    // These two references are inherited, not declared by this class, and are set here along with
    // the popup's own widgets.
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

// Can be called any number of times, as Show does: a template already present is not registered
// again, and try_emplace keeps an existing path for the short name.
void RosterSuperstarClassStyleInfoScript::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
