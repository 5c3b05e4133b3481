/*
 * Draws one trainer candidate as a list row and builds the row's template in code. Populate stores
 * the candidate, chooses the texts and the state mark, fills the portrait card and then calls
 * UpdateTileColor and UpdateButton, which read the stored candidate again. A row can be populated
 * repeatedly, so each full pass hides the marks first and reuses the card made earlier. A tap
 * reaches OnClickTile through a listener bound by name and goes on to the candidate's own
 * handlers.
 */
#include "roster/trainers/TrainerTileController.h"

#include <optional>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Text.h"
#include "roster/RosterLayouts.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/trainers/TrainerTileData.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

// The lambda runs during static initialization for its side effect alone. BuildTemplate binds the
// button by the string "OnClickTile", so both places must use the same name.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<TrainerTileController>("OnClickTile", &TrainerTileController::OnClickTile);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

std::string TraineeText(const TrainerTileData& data) {
    std::string text = Loc("!!TRAINER_IN_TRAIN");
    // Without a target the placeholder becomes empty text, and the trim removes a space this
    // leaves at either end.
    Engine::ReplaceAll(text, "<ss_name>", data.target_ss ? data.target_ss->Name() : std::string());
    return std::string(Engine::Trim(text));
}

} // namespace

void TrainerTileController::Populate(std::shared_ptr<TrainerTileData> data,
                                     const Engine::Material* material) {
    using S = TrainerData::TrainerState;
    // Stored before the check because the colour, button and click methods work from this member
    // and not from the parameter.
    TrainerData = std::move(data);
    if (!TrainerData || !TrainerData->wrestler) {
        return;
    }
    const TrainerTileData& d = *TrainerData;
    std::string buffs;
    if (d.list && !d.list->empty()) {
        buffs = Loc((*d.list)[0].Desc);
        // The row has room for two buffs at most: with three in the list, the third is not shown.
        if (d.list->size() >= 2) {
            buffs += "\n" + Loc((*d.list)[1].Desc);
        }
    }
    if (tBuff) {
        tBuff->SetText(buffs);
    }
    // The name and title texts speak only of an engagement; the portrait card names the candidate.
    std::string name;
    std::string title;
    std::optional<Engine::Color> titleColour;
    // The marks are hidden up front because the switch below shows at most one and hides none.
    for (const auto& part : {AvailableObject, TrainingObject, NoBuffObject, NoEffectObject}) {
        UIUtils::SetShown(part.Get(), false);
    }
    switch (d.state) {
    case S::Available: UIUtils::SetShown(AvailableObject.Get(), true); break;
    case S::Set:
        UIUtils::SetShown(TrainingObject.Get(), true);
        name = Loc("!!TRAINER_SET");
        break;
    case S::NoEffect:
        UIUtils::SetShown(NoEffectObject.Get(), true);
        break;
    case S::NoBuff:
        UIUtils::SetShown(NoBuffObject.Get(), true);
        break;
    // These three states share the training mark and the trainee text. Title and class colour need
    // the trainee itself, so without target_ss the title stays empty.
    case S::Current:
    case S::InTrain:
    case S::SetInAnotherSlot:
        UIUtils::SetShown(TrainingObject.Get(), true);
        name = TraineeText(d);
        if (d.target_ss) {
            title = d.target_ss->Form ? d.target_ss->Form->Title() : std::string();
            titleColour = d.target_ss->GetClassColor();
        }
        break;
    case S::Loot:
    case S::NotAvailable: break;
    }
    if (tSSName) {
        tSSName->SetText(name);
    }
    if (tSSTitle) {
        tSSTitle->SetText(title);
        // The template's colour stays outside the training states; only its opacity follows the state.
        Engine::Color colour = titleColour.value_or(tSSTitle->color());
        // An owned candidate gets full opacity again here, since the same label may have been
        // dimmed to 0.6 for an unowned one before.
        colour.a = d.state == S::Loot || d.state == S::NotAvailable ? 0.6f : 1.0f;
        tSSTitle->SetColor(colour);
    }
    if (!mTile && WrestlerTilePrefab && WrestlerTileRoot) {
        Engine::GameObject* copy = Engine::Instantiate(WrestlerTilePrefab.Get(), WrestlerTileRoot.Get());
        // BuildPortraitTemplate hands out its card inactive, so the copy has to be switched on.
        copy->SetActive(true);
        mTile.Reset(copy->GetComponent<WrestlerTileScript>());
    }
    if (WrestlerTileScript* card = mTile.Get()) {
        const bool notOwned = d.state == S::Loot || d.state == S::NotAvailable;
        // An unowned candidate leads to its loot event only when it has an id to jump to; without
        // one the card is a plain preview.
        if (notOwned && !d.LootID.empty()) {
            card->TileMode = WrestlerTileMode::GetInLoot;
            card->GachaIDToJump = d.LootID;
        } else {
            card->TileMode = notOwned ? WrestlerTileMode::TrainerPreview : WrestlerTileMode::TrainerSelect;
            // The card is reused between candidates, so a jump id from an earlier one must not
            // stay behind.
            card->GachaIDToJump.clear();
        }
        card->Populate(d.wrestler, false);
        if (material) {
            card->SetWrestlerPortraitSaturation(material);
        }
    }
    UpdateTileColor();
    UpdateButton();
}

void TrainerTileController::UpdateTileColor() {
    using S = TrainerData::TrainerState;
    if (!TrainerData) {
        return;
    }
    const TrainerTileData& d = *TrainerData;
    // The grey default is what Loot, NoBuff and NotAvailable end up with, as their cases set no
    // colour.
    Engine::Color colour = colGrayout;
    bool inactive = false;
    bool loot = false;
    bool lootUnchanged = false;
    switch (d.state) {
    case S::Current: colour = colCurrent; break;
    // The tint follows effectiveness between two colours: at 0.5, the minimum (0.15, 0.2, 0.3) and
    // maximum (0.2, 0.3, 0.5) give (0.175, 0.25, 0.4).
    case S::Available: colour = Engine::Color::Lerp(colAvailableMin, colAvailableMax, d.fEffectiveness); break;
    case S::Set:
    case S::InTrain: colour = colInTraining; break;
    case S::Loot: loot = true; break;
    case S::NoEffect: colour = colNoBuffEffect; break;
    case S::SetInAnotherSlot:
        colour = colInTraining;
        inactive = true;
        break;
    case S::NoBuff:
        inactive = true;
        lootUnchanged = true;
        break;
    case S::NotAvailable: inactive = true; break;
    }
    for (const auto& image : Images) {
        if (image) {
            image->SetColor(colour);
        }
    }
    UIUtils::SetShown(InactiveOverlayObject.Get(), inactive);
    if (!lootUnchanged) {
        UIUtils::SetShown(GetInLootOverlayObject.Get(), loot);
    }
}

void TrainerTileController::UpdateButton() {
    // A row without a candidate stays tappable too, but OnClickTile then does nothing.
    UpdateButtonInteraction(!TrainerData || TrainerData->state != TrainerData::TrainerState::NoBuff);
}

void TrainerTileController::UpdateButtonInteraction(bool on) {
    if (btnTile) {
        btnTile->SetInteractable(on);
    }
    if (uiscaleTile) {
        uiscaleTile->SetEnabled(on);
    }
}

void TrainerTileController::OnClickTile() {
    // The handler may close the screen and rebuild the list: hold the candidate.
    if (const auto data = TrainerData) {
        data->OnClick();
    }
}

Engine::GameObject* TrainerTileController::GetButtonObject() const {
    return btnTile ? btnTile->gameObject() : nullptr;
}

// Makes a hidden card that serves as a picture, for Populate to copy under the portrait root. The
// scale applies to all of the card, so its inner layout keeps its proportions.
Engine::GameObject* TrainerTileController::BuildPortraitTemplate(Engine::Transform* parent, float scale) {
    Engine::GameObject* card = RosterLayouts::BuildCard();
    card->transform()->SetParent(parent, false);
    card->transform()->SetLocalScale({scale, scale, 1.0f});
    // A picture only: the card has no button of its own and lets every tap through.
    if (auto* button = card->GetComponent<Engine::Button>()) {
        // Removed from the template itself, so cards copied from it have no button to begin with.
        Engine::Object::DestroyImmediate(button);
    }
    // Every graphic found is covered, because a single one still catching taps would keep them
    // from the row's button.
    for (auto* graphic : card->GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->raycastTarget = false;
    }
    card->SetActive(false);
    return card;
}

Engine::GameObject* TrainerTileController::BuildTemplate(Engine::Transform* parent, Engine::Vector2 size) {
    using namespace ScreenLayout;
    // The box is 10 units lower than the height asked for, which leaves a gap between rows: 120
    // gives 110.
    Engine::GameObject* row = Box("TrainerTile", parent, {0, 0}, {size.x, size.y - 10});
    row->AddComponent<ScrollerTileCellView>();
    auto* tile = row->AddComponent<TrainerTileController>();
    // The row's background is the one image that UpdateTileColor tints; this first colour lasts
    // until then.
    tile->Images.emplace_back(Paint(row, tile->colAvailableMin));
    auto* button = row->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(tile, "OnClickTile");
    tile->btnTile.Reset(button);
    tile->uiscaleTile.Reset(row->AddComponent<UIButtonScale>());
    Engine::Transform* t = row->transform();
    // Positions count from the middle of the row. With a width of 1000, left is -500, the portrait
    // root sits at -440 and the title at 300.
    const float left = -size.x / 2;
    // The portrait card, small at the row's left; the row's button takes the taps.
    Engine::GameObject* portraitRoot = Box("WrestlerTileRoot", t, {left + 60, 0}, {72, 98});
    tile->WrestlerTileRoot.Reset(portraitRoot->transform());
    // The template is a child of the row, while the card made from it goes under the root above.
    tile->WrestlerTilePrefab.Reset(BuildPortraitTemplate(t, 0.42f));
    tile->tSSName.Reset(BlankText("Name", t, {left + 330, 26}, {420, 44}, 32));
    tile->tSSTitle.Reset(BlankText("Title", t, {size.x / 2 - 200, 26}, {380, 40}, 24));
    tile->tBuff.Reset(BlankText("Buffs", t, {60, -26}, {size.x - 160, 50}, 22));
    // The four marks share one place at the right edge, which works because Populate shows no more
    // than one of them.
    auto mark = [&](const char* name, Engine::Color colour) {
        Engine::GameObject* go = Box(name, t, {size.x / 2 - 20, 0}, {16, size.y - 30});
        Paint(go, colour);
        go->SetActive(false);
        return go;
    };
    tile->AvailableObject.Reset(mark("AvailableObject", Engine::Color(0.2f, 0.8f, 0.3f)));
    tile->TrainingObject.Reset(mark("TrainingObject", Engine::Color(0.6f, 0.4f, 0.9f)));
    tile->NoBuffObject.Reset(mark("NoBuffObject", Engine::Color(0.5f, 0.5f, 0.5f)));
    tile->NoEffectObject.Reset(mark("NoEffectObject", Engine::Color(0.8f, 0.6f, 0.2f)));
    Engine::GameObject* inactive = Fill("InactiveOverlayObject", t);
    // A veil over the tile, not a target of its own: taps reach the tile's button.
    Paint(inactive, Engine::Color(0, 0, 0, 0.35f))->raycastTarget = false;
    inactive->SetActive(false);
    tile->InactiveOverlayObject.Reset(inactive);
    Engine::GameObject* loot = Box("GetInLootOverlayObject", t, {left + 60, -40}, {96, 24});
    Paint(loot, Engine::Color(0.85f, 0.65f, 0.1f));
    loot->SetActive(false);
    tile->GetInLootOverlayObject.Reset(loot);
    // The template stays hidden; it is the copies that get shown.
    row->SetActive(false);
    return row;
}
