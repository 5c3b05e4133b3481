/*
 * Fills the panel's optional template parts from one character. PopulateWrestlerStats starts a
 * routine that, a frame later, hands its character to PopulateWrestlerStatsImplementation, which
 * stores it in mCurrentWrestler and writes the labels, tiles, logos and icons. Update then keeps
 * working from that stored character, through the same two refreshers the full fill uses. The
 * poster badge does not depend on the character and is refreshed with the request itself.
 */
#include "roster/stats/StatsPanelController.h"

#include <algorithm>

#include "characters/CharacterItem.h"
#include "characters/animation/EraAndStableTileScript.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "social/ChatChannel.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// A missing resources object gives null, which the callers take as no character to show.
std::shared_ptr<CharacterItem> SelectedSuperstar() {
    QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrentCharacter() : nullptr;
}

// The panel is driven by its template: its buttons, tweens and animation events call these.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    // These strings are the link to the template: StatsPanelPopup's refresh button names
    // "PopulateWrestlerStats" and its level-up tween names "PlayLevelUpVFX", so a rename has to be
    // made on both sides.
    Register<StatsPanelController>("PopulateWrestlerStats", &StatsPanelController::PopulateWrestlerStats);
    Register<StatsPanelController>("UpdateWrestlerAfterEvo", &StatsPanelController::UpdateWrestlerAfterEvo);
    Register<StatsPanelController>("UpdateMovesStack", &StatsPanelController::UpdateMovesStack);
    Register<StatsPanelController>("PlayShowTween", &StatsPanelController::PlayShowTween);
    Register<StatsPanelController>("PlayLevelUpVFX", &StatsPanelController::PlayLevelUpVFX);
    return true;
}();

// A category's logo: the packed sprite, else the logo loaded on demand into the image.
void LoadLogo(const CharacterCategoryData* category, Engine::Image* image) {
    if (!image) {
        return;
    }
    if (!category->LogoTexture().empty()) {
        if (auto sprite =
                OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(category->LogoTexture())) {
            image->SetSprite(sprite);
        }
    }
    if (!image->sprite()) {
        CharacterCategoryDataManager::LoadEraIconFromODL(category, image);
    }
}

// Appends in place: "" with "A" gives "A", and "B" after that gives "A / B".
void Join(std::string& text, const std::string& name) {
    if (!text.empty()) {
        text += " / ";
    }
    text += name;
}

} // namespace

// Tests for equality, not for "at least": 80 of 80 gives "80", 35 of 80 gives "35 / 80", and 90 of
// 80 would give "90 / 80".
std::string StatsPanelController::HealthText(int current, int maximum) {
    return current == maximum ? std::to_string(current) : std::to_string(current) + " / " + std::to_string(maximum);
}

// The selection is read now, not after the wait, and the routine carries it. A request for another
// character replaces the pending one, so at most one routine waits.
void StatsPanelController::PopulateWrestlerStats() {
    std::shared_ptr<CharacterItem> character = SelectedSuperstar();
    // waiting_ alone is not enough: null can mean that nothing is pending or that a pending
    // request found no character. The handle tells the two apart.
    if (waitingRoutine_ && character == waiting_) {
        return;
    }
    if (waitingRoutine_) {
        // Left running, the older routine would still show its own character and would clear the
        // fields that now belong to the newer request.
        StopRoutine(waitingRoutine_);
        waitingRoutine_ = {};
    }
    waiting_ = character;
    waitingRoutine_ = StartRoutine([this, character]() { return ShowNextFrame(character); }, "ShowWrestler");
    UpdateMovesStack();
}

// The pointer is taken by value because the coroutine keeps its parameters across the wait; a
// reference could outlive the pointer it names.
Engine::Routine StatsPanelController::ShowNextFrame(std::shared_ptr<CharacterItem> character) {
    co_await Engine::NextFrame{};
    PopulateWrestlerStatsImplementation(character);
    // Until both fields are cleared, a request for the same character counts as a repeat and is
    // dropped.
    waiting_ = nullptr;
    waitingRoutine_ = {};
}

// The character is stored first because RefreshHealth and RefreshAllianceHelp read
// mCurrentWrestler, not the parameter. With null the fill stops there and the labels keep their
// last text.
void StatsPanelController::PopulateWrestlerStatsImplementation(const std::shared_ptr<CharacterItem>& character) {
    mCurrentWrestler = character;
    if (!character) {
        return;
    }
    // A character may have no row: its ID then stands in for the name, the title and biography are
    // emptied and no category tiles are made.
    const CharacterData* row = character->Form;
    const std::string name = row ? row->Name() : character->ID;
    UIUtils::SetText(WrestlerName, name);
    RefreshHealth();
    RefreshAllianceHelp();
    UIUtils::SetText(WrestlerLevel, std::to_string(character->Level) + "/" + std::to_string(character->MaxLevel()));
    // Must be worked out before the next two lines overwrite the record. A group shown at level 12
    // and again at 15 counts as levelled up; the first character shown, another group, or an equal
    // or lower level does not.
    const bool levelledUp =
        !shownGroup_.empty() && shownGroup_ == character->SSGroupID && character->Level > shownLevel_;
    shownGroup_ = character->SSGroupID;
    shownLevel_ = character->Level;
    if (levelledUp && LevelUpTween) {
        LevelUpTween->Play();
    }
    WrestlerTileScript::SetRarityStars(character.get(), RarityStars);
    if (Engine::GameObject* grid = EraAndStableTileGrid.Get()) {
        Engine::Transform* parent = grid->transform();
        // Counting down keeps the remaining indices valid if a child leaves the list at once, and
        // hiding it first keeps it out of sight if it lingers.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            Engine::GameObject* old = parent->GetChild(i)->gameObject();
            old->SetActive(false);
            Engine::Object::Destroy(old);
        }
        if (row && EraAndStableTilePrefab) {
            for (const CharacterCategoryData* category : row->Categories()) {
                if (!category || category->Category() == Link_Category::Rarity) {
                    continue;
                }
                Engine::GameObject* copy = Engine::Instantiate(EraAndStableTilePrefab.Get(), parent);
                // StatsPanelPopup keeps the tile template inactive, so the copy is switched on
                // here.
                copy->SetActive(true);
                if (auto* tile = copy->GetComponent<EraAndStableTileScript>()) {
                    tile->Populate(category);
                }
            }
        }
    }
    UIUtils::SetText(TalentValue, std::to_string(character->GetPower()));

    // Names of the same kind are joined, so two eras "A" and "B" read "A / B", while all eras
    // share one logo image and all colours another.
    std::string era;
    std::string colour;
    if (row) {
        for (const CharacterCategoryData* category : row->Categories()) {
            if (!category) {
                continue;
            }
            if (category->Category() == Link_Category::Era) {
                Join(era, category->Name());
                LoadLogo(category, mImageEra.Get());
            } else if (category->Category() == Link_Category::Color) {
                Join(colour, category->Name());
                LoadLogo(category, mImageClass.Get());
            }
        }
    }
    const std::string title = row ? row->Title() : std::string();
    UIUtils::SetText(mTextName, name);
    UIUtils::SetText(mTextDetailName, name);
    UIUtils::SetText(mTextSubTitle, title);
    UIUtils::SetText(mTextDetailSubTitle, title);
    const Engine::Color classColor = character->GetClassColor();
    for (const auto& text : {mTextSubTitle, mTextDetailSubTitle, mTextEraSubTitle, mTextClass}) {
        if (text) {
            text->SetColor(classColor);
        }
    }
    if (WrestlerTileScript* tile = mWrestlerTile.Get()) {
        tile->TileMode = WrestlerTileMode::RosterMain;
        tile->Populate(character, false);
    }
    if (SharedSpritesHolder::HasInstance()) {
        const auto icon = SharedSpritesHolder::Instance()->GetClassIcon(character->GetMainGemType(), false);
        for (const auto& gem : mFocusGems) {
            if (gem) {
                gem->SetSprite(icon);
            }
        }
    }
    // The row holds a localisation key, not the text. Without a key the label is emptied, so the
    // previous character's biography does not stay.
    UIUtils::SetText(mTextBio, row && !row->Bio().empty() ? OrvCore::OrvLocalization::Get(row->Bio()) : std::string());
    UIUtils::SetText(mTextClass, colour);
    UIUtils::SetText(mTextEra, era);
    if (Engine::Image* bio = mImageBio.Get(); bio && row) {
        UIAssets::Current().LoadLooseTextureToImage(character->PortraitTextureBig(), bio, {}, {});
    }

    if (mButtonSell) {
        const QFResourceData* resources = Economy::Resources();
        // Selling needs at least two characters held; with one, or without resources, the button
        // is disabled.
        mButtonSell->SetInteractable(resources && resources->Characters.size() > 1);
    }
}

void StatsPanelController::RefreshHealth() {
    if (!mCurrentWrestler) {
        return;
    }
    const int current = mCurrentWrestler->CalculateCurrentHP();
    // Stat 0 serves as the maximum health here.
    const int maximum = mCurrentWrestler->GetStat(0);
    if (mHealthBar) {
        // The casts avoid integer division: 30 of 120 fills 0.25. A maximum of 0 gives an empty
        // bar instead of a division by zero, and health above the maximum stops at 1.
        mHealthBar->SetFillAmount(maximum > 0 ? std::clamp(float(current) / float(maximum), 0.0f, 1.0f) : 0.0f);
    }
    UIUtils::SetText(HealthValue, HealthText(current, maximum));
    // Healing is offered only to a character who is hurt but not injured; for an injured one
    // RefreshAllianceHelp decides about the help button instead.
    UIUtils::SetShown(HealthButtonGroup, current < maximum && !mCurrentWrestler->CalculateIsInjured());
    const QFResourceData* resources = Economy::Resources();
    const int packs = resources ? resources->HealthPack() : 0;
    if (mHealButton) {
        mHealButton->SetInteractable(packs >= 1);
    }
    UIUtils::SetText(HealthPackCountText, "x" + std::to_string(packs));
}

// Ends in one of four states: hidden, grey without a faction, red while a request for this
// character is pending, or the button's own colours when help can be asked for.
void StatsPanelController::RefreshAllianceHelp() {
    Engine::Button* button = AllianceHelpButton.Get();
    if (!mCurrentWrestler || !button) {
        return;
    }
    // Has to run before the first tint. It is filled only once, so a later call cannot take the
    // grey or red for the button's own colours.
    if (!helpColors_) {
        helpColors_ = button->colors;
    }
    // Help is asked for a superstar whose injury is stamped, even before its recovery is reckoned.
    const bool injured = mCurrentWrestler->HPInjuredTime != 0;
    RosterFeatureHooks::EnsureInstalled();
    ChatChannelManager* chats = ChatChannelManager::HasInstance() ? ChatChannelManager::Instance() : nullptr;
    const bool named = RosterFeatureHooks::playerFaction && RosterFeatureHooks::playerFaction();
    // Without a faction the injury alone shows the button. With one, the faction chat must also be
    // subscribed, which is why chats cannot be null once the code below gets past the check for a
    // faction.
    const bool shown = injured && (!named || (chats && chats->IsSubscribedToFaction()));
    UIUtils::SetShown(AllianceParentObject, shown);
    if (!shown) {
        return;
    }
    // Starts from the current block and replaces three of its colours, so its other settings stay
    // as they are.
    auto tint = [button](const Engine::Color& color) {
        Engine::ColorBlock block = button->colors;
        block.normalColor = block.highlightedColor = block.pressedColor = color;
        button->colors = block;
    };
    Engine::TextLabel* label = button->GetComponentInChildren<Engine::TextLabel>(true);
    auto write = [label](const char* key, const Engine::Color& color) {
        if (label) {
            label->SetText(OrvCore::OrvLocalization::Get(key));
            label->SetColor(color);
        }
    };
    if (!named) {
        tint(Engine::Color(0.35f, 0.35f, 0.35f, 1));
        write("!!ALLIANCE_HELP", Engine::Color(0.5f, 0.5f, 0.5f, 1));
        return;
    }
    const FactionChatChannel* room = chats->FactionChannel();
    // Requests are looked up by the form's ID, so a character without a form shows the ordinary
    // prompt.
    if (room && mCurrentWrestler->Form && room->HasPendingHelpRequest(mCurrentWrestler->Form->ID())) {
        tint(Engine::Color(1, 0, 0, 1));
        write("!!ALLIANCE_HELP_HELP_REQUESTED", Engine::Color(0.75f, 0.75f, 0.75f, 1));
    } else {
        button->colors = *helpColors_;
        write("!!ALLIANCE_HELP", Engine::Color::white());
    }
}

void StatsPanelController::UpdateMovesStack() {
    const QFResourceData* resources = Economy::Resources();
    const int posters = resources ? resources->GetTotalPosterCount() : 0;
    // With no posters the badge is hidden and its old count is left unwritten, as nobody sees it.
    UIUtils::SetShown(mPosterStackForMoves, posters >= 1);
    if (posters >= 1) {
        UIUtils::SetText(mTextPosterStackForMoves, std::to_string(posters));
    }
}

void StatsPanelController::PlayShowTween() {
    // A tween still running is left to finish, so repeated calls do not restart it.
    if (ShowTween && !ShowTween->AnyTweenPlaying()) {
        ShowTween->Play();
    }
}

void StatsPanelController::PlayLevelUpVFX() {
    if (!LevelUpVFXPrefab || !WrestlerLevel || !ParticleCanvasController::HasInstance()) {
        return;
    }
    Engine::GameObject* canvas = ParticleCanvasController::Instance()->gameObject();
    Engine::GameObject* effect = Engine::Instantiate(LevelUpVFXPrefab.Get(), WrestlerLevel->transform());
    // Made at the label, then drawn with the canvas's effects.
    effect->transform()->SetParent(canvas->transform(), true);
    // The layer is set on each object in turn, since setting it on the root alone would leave its
    // parts on their old layer.
    for (Engine::Transform* part : effect->GetComponentsInChildren<Engine::Transform>(true)) {
        part->gameObject()->layer = canvas->layer;
    }
    // Switched on last, once it is in place and on the right layer; the popup's template for it is
    // inactive.
    effect->SetActive(true);
    mLevelUpVFX.Reset(effect);
}

// While no character is stored, each frame looks for the selected one. That feeds only the health
// display and the help button; names, tiles and logos wait for a PopulateWrestlerStats request.
void StatsPanelController::Update() {
    if (!mCurrentWrestler) {
        mCurrentWrestler = SelectedSuperstar();
    }
    RefreshHealth();
    RefreshAllianceHelp();
}
