/*
 * Draws the records of the roster list into cells that get used again, so each Populate must also
 * undo what an earlier record left behind. A row makes its cards and category tile on first need,
 * then hands each card to the record's own delegate, which fills it. A section header sets its
 * title, count, portrait and info button by section type. The record pointer kept by a header is
 * read again on a later tap, so the record has to outlive its time on show. Taps end in the shared
 * tool tip.
 */
#include "roster/inventory/RosterInventoryCells.h"

#include <algorithm>

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Find.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Unicode.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using Type = RosterInventorySection::sectionType;

// The search resumes behind the inserted text, because a replacement may contain the pattern:
// TitleText swaps "&" for a string with "&" in it, and a rescan from the same place would never
// end. The pattern must not be empty, since an empty one matches everywhere.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Without a tool tip instance nothing is shown, yet callers have already stored their text in
// lastTip.
void ShowTip(Engine::GameObject* at, const UIToolTipController::ConfigPtr& config, const std::string& text,
             std::optional<Engine::DateTime> end = std::nullopt) {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(at, config, text, -1, end);
    }
}

} // namespace

const char* RosterInventorySection::SectionName(sectionType type) {
    switch (type) {
    case Type::Owned: return "Owned";
    case Type::Loot: return "Loot";
    case Type::Find: return "Find";
    case Type::Coming: return "Coming";
    case Type::Available: return "Available";
    case Type::RequirementMet: return "RequirementMet";
    case Type::RequirementNotMet: return "RequirementNotMet";
    case Type::Boost: return "Boost";
    case Type::Link: return "Link";
    case Type::Section: return "Section";
    }
    return "Section";
}

// --- category tile ---------------------------------------------------------------------------------

void RosterInventoryCategoryTileScript::OnTap() {
    lastTip = Desc;
    ShowTip(gameObject(), statToolTipConfig, Desc);
}

// --- row ------------------------------------------------------------------------------------------

void RosterInventoryRowScript::Populate(RosterInventoryRow* row) {
    if (!row) {
        return;
    }
    cell = row;
    // The card list gets its size on the first draw and keeps it: 2 delegates with numPerRow 5
    // give 5 places. A negative numPerRow counts as 0, as the cast to size_t would otherwise turn
    // it into a huge size.
    if (!cardsMade) {
        cardsMade = true;
        // As many cards as the row has slots: a short last row may be the first record a reused
        // cell draws, and sized by its characters alone the cell could never fill a full row.
        WrestlerTiles.resize(std::max(row->populate.size(), std::size_t(std::max(row->numPerRow, 0))));
    }
    // Hidden up front so that a cell which last drew a header row doesn't keep its icon; the
    // header branch below turns it on again.
    if (CategoryTile) {
        CategoryTile->gameObject()->SetActive(false);
    }
    for (std::size_t i = 0; i < tileParents.size(); ++i) {
        Engine::GameObject* slot = tileParents[i].Get();
        if (!slot) {
            continue;
        }
        // Slots past the row's width go off along with their spacers. With 6 parents and numPerRow
        // 4, slots 4 and 5 are hidden.
        if (int(i) >= row->numPerRow) {
            slot->SetActive(false);
            if (i < tileSpacers.size() && tileSpacers[i]) {
                tileSpacers[i]->SetActive(false);
            }
            continue;
        }
        if (i < tileSpacers.size() && tileSpacers[i]) {
            tileSpacers[i]->SetActive(true);
        }
        // The category tile takes slot 0 and the loop moves on, so populate[0] and Wrestlers[0]
        // are not used in such a row; entry 1 is drawn in slot 1.
        if (i == 0 && row->bHeaderIcon) {
            if (!CategoryTile && categoryTemplate) {
                Engine::GameObject* copy = Engine::Instantiate(categoryTemplate.Get(), slot->transform());
                CategoryTile.Reset(copy ? copy->GetComponent<RosterInventoryCategoryTileScript>() : nullptr);
            }
            if (CategoryTile) {
                CategoryTile->gameObject()->SetActive(true);
                CategoryTile->Desc = OrvCore::OrvLocalization::Get(row->HeaderDescription);
                // An empty texture name sets a null sprite, which clears the picture of the
                // previous record.
                if (CategoryTile->icon) {
                    CategoryTile->icon->SetSprite(
                        row->strHeaderTexture.empty()
                            ? nullptr
                            : OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(
                                  row->strHeaderTexture));
                }
                // OnTapInfo finds the tile by this id when the matching Link header is tapped.
                CategoryTile->tooltipID = row->tooltipID;
            }
            // A card made here for an earlier record would otherwise stay visible together with
            // the icon.
            if (!WrestlerTiles.empty() && WrestlerTiles[0]) {
                WrestlerTiles[0]->gameObject()->SetActive(false);
            }
            continue;
        }
        // A card is instantiated only while its place is empty, and later records are drawn into
        // the same one.
        if (i < WrestlerTiles.size() && !WrestlerTiles[i] && tileTemplate) {
            Engine::GameObject* copy = Engine::Instantiate(tileTemplate.Get(), slot->transform());
            if (copy) {
                copy->SetActive(true);
                WrestlerTiles[i].Reset(copy->GetComponent<WrestlerTileScript>());
            }
        }
        WrestlerTileScript* tile = i < WrestlerTiles.size() ? WrestlerTiles[i].Get() : nullptr;
        // The delegate itself is tested as well as the index, because calling an empty
        // std::function throws.
        const bool filled = i < row->populate.size() && row->populate[i];
        if (tile && filled) {
            tile->gameObject()->SetActive(true);
            slot->SetActive(true);
            // Wrestlers may be shorter than populate; the delegate then receives a null character
            // and has to cope with it.
            row->populate[i](tile, i < row->Wrestlers.size() ? row->Wrestlers[i] : nullptr);
        } else if (slot->transform()->childCount() > 0) {
            slot->transform()->GetChild(0)->gameObject()->SetActive(false);
        }
    }
}

// --- section header --------------------------------------------------------------------------------

std::string RosterInventorySectionScript::TitleText(const RosterInventorySection& section) {
    // Capitals come before the lookup in Populate, so the lookup receives an upper-case string.
    // InfoText works the other way round and capitalises the localised text.
    std::string title = Engine::Unicode::ToUpper(section.Title);
    // Outside these three types each "&" starts a new, indented line: "A&B" becomes "A", a line
    // break, four spaces and "& B".
    if (section.Section != Type::Owned && section.Section != Type::Boost && section.Section != Type::Section) {
        ReplaceAll(title, "&", "\n    & ");
    }
    return title;
}

// The empty result for other types also wipes the count a reused header showed before. For Owned
// with Count 12, "[0]" in the localised text becomes "12".
std::string RosterInventorySectionScript::InfoText(const RosterInventorySection& section) {
    if (section.Section != Type::Owned) {
        return {};
    }
    std::string info = OrvCore::OrvLocalization::Get("!!SECTION_CHAR_COUNT");
    ReplaceAll(info, "[0]", std::to_string(section.Count));
    return Engine::Unicode::ToUpper(info);
}

// The total is read from the session's resources at the moment of the call, not from the section's
// Power, and counts as 0 when there are no resources.
std::string RosterInventorySectionScript::TotalTalentTip() {
    const QFResourceData* resources = Economy::Resources();
    const int total = resources ? resources->GetTotalTalentOfAllWrestlers() : 0;
    std::string tip = OrvCore::OrvLocalization::Get("!!ROSTER_TOTAL_TALENT");
    ReplaceAll(tip, "<val>", Engine::ToString(total, "N0"));
    return tip;
}

// The object, the button's interactivity and its scale effect switch together, and a template may
// lack any of them.
void RosterInventorySectionScript::SetInfoButton(bool on) {
    if (infoButtonObj) {
        infoButtonObj->SetActive(on);
    }
    if (info_Btn) {
        info_Btn->SetInteractable(on);
    }
    if (info_BtnScale) {
        info_BtnScale->SetEnabled(on);
    }
}

void RosterInventorySectionScript::Populate(RosterInventorySection* section) {
    if (!section) {
        return;
    }
    cell = section;
    if (val_SectionTitle) {
        val_SectionTitle->SetText(OrvCore::OrvLocalization::Get(TitleText(*section)));
    }
    if (val_SectionInfo) {
        val_SectionInfo->SetText(InfoText(*section));
    }
    Desc = section->HeaderDescription;
    if (auto* layout = GetComponent<Engine::LayoutElement>()) {
        layout->SetPreferredHeight(BasePreferredHeight);
    }
    // The portrait is switched on before the section type is looked at, so Owned and Link headers
    // show it even if the cell last drew a type that hides it. The other branches turn it off
    // again.
    if (WrestlerImage) {
        WrestlerImage->gameObject()->SetActive(true);
    }
    if (powerButton) {
        powerButton->SetActive(false);
    }
    switch (section->Section) {
    case Type::Owned: SetInfoButton(false); break;
    case Type::Boost:
        if (WrestlerImage) {
            WrestlerImage->gameObject()->SetActive(false);
        }
        SetInfoButton(true);
        break;
    case Type::Link:
        // The link's superstar from the portraits the holder preloaded; none without the holder.
        if (WrestlerImage) {
            const SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
            WrestlerImage->SetSprite(sprites ? sprites->GetWrestlerPortrait(section->LinkBaseSSID) : nullptr);
        }
        SetInfoButton(true);
        break;
    default:
        if (WrestlerImage) {
            WrestlerImage->gameObject()->SetActive(false);
        }
        SetInfoButton(false);
        break;
    }
}

// Needs both an active inventory page and a drawn record. A Boost header shows its own tip, a Link
// header passes the tap on to the category tile with the same tooltipID, and other types do
// nothing.
void RosterInventorySectionScript::OnTapInfo() {
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    if (!page || !cell) {
        return;
    }
    if (cell->Section == Type::Boost) {
        lastTip = OrvCore::OrvLocalization::Get(cell->tooltipID);
        // This is the one tip that passes an end time, taken from the record; the others leave it
        // unset.
        ShowTip(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig, lastTip, cell->endTime);
    } else if (cell->Section == Type::Link) {
        if (Engine::GameObject* root = page->GetScrollerRoot()) {
            for (auto* tile : root->GetComponentsInChildren<RosterInventoryCategoryTileScript>(true)) {
                if (tile->tooltipID == cell->tooltipID) {
                    // The tile shows its own description at its own place, so this header's
                    // lastTip stays unchanged.
                    tile->OnTap();
                }
            }
        }
    }
}

// The text is built anew on each tap, so it follows changes in the total since the header was
// drawn.
void RosterInventorySectionScript::OnClickTotalTalent() {
    lastTip = TotalTalentTip();
    ShowTip(TotalTalentTipAnchor ? TotalTalentTipAnchor.Get() : gameObject(), TotalTalentTipConfig, lastTip);
}
