/*
 * Builds the rules popup in code, registers it as a template and queues it on the UIManager by
 * PREFAB_NAME. Show registers before it pushes, so the name already has a path and a builder when
 * the screen is wanted; Setup then fills in the art and the title.
 */
#include "fightcard/FightClubRulesScript.h"

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

Engine::GameObject* BuildRules() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(FightClubRulesScript::PREFAB_NAME, 22);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 1100});
    Paint(content, Engine::Color(0.12f, 0.1f, 0.22f));
    auto* popup = root->AddComponent<FightClubRulesScript>();
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(content);
    Engine::Transform* at = content->transform();
    KeyLabel(Box("Rules", at, {0, 120}, {800, 700}), "!!FC_RULES_DESC", 30);
    popup->winningImage.Reset(ArtImage("WinningImage", at, {0, -380}, {200, 200}));
    return root;
}

} // namespace

// Can be called again on each Show: an existing template is kept, and try_emplace leaves a path
// already listed under this name as it is.
void FightClubRulesScript::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildRules);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

void FightClubRulesScript::Show() {
    if (UIManager::HasInstance()) {
        RegisterTemplate();
        UIManager::Instance()->QueuePush(PREFAB_NAME, nullptr);
    }
}

void FightClubRulesScript::Setup() {
    if (auto* resources = OrvCore::OrvResourceManager::GetInstance(false, false); resources && winningImage) {
        resources->LoadOnDemandLooseTextureToImage(kWinningArt, winningImage.Get());
    }
    // Set before the base Setup runs, so that the title is already there for it.
    titleString = OrvCore::OrvLocalization::Get("!!FC_RULES_TITLE");
    PopupContentScreen::Setup();
}
