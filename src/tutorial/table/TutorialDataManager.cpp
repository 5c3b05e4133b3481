/*
 * Reads the tutorial table and keeps track of which tutorial blocks the player has completed. Each
 * row becomes a TutorialState through Populate; PostLoad then walks the rows in table order, fills
 * in values carried from earlier rows and groups the rows into blocks, where one block may have
 * several variants for different player locations. Queries pick a variant by location, by row or
 * by the FTUE list, and the save functions write and read the ids of completed blocks. The table
 * and the saved state may arrive in either order, and completion is applied once both are there.
 * Pointers to blocks lead into mBlocks, so they do not survive a reload.
 */
#include "tutorial/table/TutorialDataManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ColumnSet.h"
#include "core/RJUtilsRecords.h"
#include "core/ReaderErrors.h"
#include "core/data/MiscParams.h"
#include "core/data/TableInstance.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "session/PlayerInfoScript.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

// Explicit instantiation: the code of both base templates for this table is generated in this
// file.
template class OrvCore::DataManagerCore<TutorialDataManager, TutorialState>;
template class OrvCore::DataManager<TutorialDataManager, TutorialState>;

namespace {

// The columns of a state row, in the order the reader takes them.
#define TUTORIAL_COLUMNS(X)                                                                                  \
    X(State)                                                                                                 \
    X(EndState)                                                                                              \
    X(FTUE_EndState)                                                                                         \
    X(ContinueThrough)                                                                                       \
    X(Text)                                                                                                  \
    X(StartDelay)                                                                                            \
    X(HighlightDelay)                                                                                        \
    X(ActorGroupID)                                                                                          \
    X(TextHeader)                                                                                            \
    X(SI)                                                                                                    \
    X(Depend)                                                                                                \
    X(RBEsToUnlock)                                                                                          \
    X(DarkenBackground)                                                                                      \
    X(PanelReverse)                                                                                          \
    X(BigPanel)                                                                                              \
    X(Tex)                                                                                                   \
    X(ActorPrefab)                                                                                           \
    X(PopupType)                                                                                             \
    X(PopupLocation)                                                                                         \
    X(ShouldStartFunctionCall)                                                                               \
    X(ShouldEndFunctionCall)                                                                                 \
    X(ShouldSkipFunctionCall)                                                                                \
    X(EntryFunctionCall)                                                                                     \
    X(DisplayFunctionCall)                                                                                   \
    X(ExitFunctionCall)                                                                                      \
    X(TargetObjectName)                                                                                      \
    X(TargetCam)                                                                                             \
    X(AnimationIndex)                                                                                        \
    X(TargetOffset)                                                                                          \
    X(HighlightObjectName)                                                                                   \
    X(PrerequisiteBlocks)                                                                                    \
    X(QuestID)                                                                                               \
    X(playerLocation)                                                                                        \
    X(Block)                                                                                                 \
    X(Condition)                                                                                             \
    X(AnimTrigger)                                                                                           \
    X(ActorAngle)                                                                                            \
    X(MaxHeight)

// Ties each name in the list above to an enumerator with a k in front, such as kState, and to the
// name looked up in the row. The spelling therefore has to match the table's column exactly, as
// the small p in kplayerLocation shows.
ORV_DECLARE_COLUMNS(TUTORIAL_COLUMNS, Column, kColumnCount, TutorialColumns)

// A state row's cells, found in one pass over the row.
class Cells {
public:
    // The columns are located once here, so the many reads in Populate index an array and do not
    // search the row again.
    explicit Cells(const Engine::Json::Object& row) : slots_(TutorialColumns().Find(row)) {}

    // Null when the row has no such column. A cell that is present may still hold a JSON null, so
    // callers check for both.
    const Engine::Json::Value* operator[](Column column) const { return slots_[column]; }

    // The text of a cell, empty when missing or null; a value of another kind raises, as the
    // table's text reader does.
    std::string_view Text(Column column) const { return OrvCore::CellText(slots_[column], Name(column)); }

    static std::string_view Name(Column column) { return TutorialColumns().Name(column); }

private:
    OrvCore::ColumnSet<kColumnCount>::Slots slots_;
};

std::string TrimText(std::string_view text) {
    return std::string(Engine::Trim(text));
}

// Accepts a JSON boolean, an integer (non-zero is true) or a text. Of texts only 1, true, True and
// TRUE count as true; others, such as "yes", are false without an error.
bool CellBool(const Cells& cells, Column column) {
    const Engine::Json::Value* v = cells[column];
    if (!v || v->is_null()) {
        return false;
    }
    if (v->is_bool()) {
        return v->as_bool();
    }
    if (v->is_int64()) {
        return v->as_int64() != 0;
    }
    const std::string_view text = Engine::Trim(cells.Text(column));
    return text == "1" || text == "true" || text == "True" || text == "TRUE";
}

// Missing, null and blank cells give the fallback. A number is taken as it is, and a text has to
// be a number from its first to its last character.
float CellFloat(const Cells& cells, Column column, float fallback) {
    const Engine::Json::Value* v = cells[column];
    if (!v || v->is_null()) {
        return fallback;
    }
    if (v->is_number()) {
        return static_cast<float>(v->to_number<double>());
    }
    const std::string text = TrimText(cells.Text(column));
    if (text.empty()) {
        return fallback;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "1.5x" would read as 1.5. Comparing
    // the end position turns it into an error that names the column.
    if (end != text.c_str() + text.size()) {
        throw OrvCore::FormatException("\"" + text + "\" is not a number in " +
                                       std::string(Cells::Name(column)));
    }
    return value;
}

// A function list: pieces between ';', empty ones dropped, the others trimmed.
std::vector<std::string> CallList(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further ';' find gives npos, which min cuts down to the text's length, so the
        // last piece is handled like the others. Start then becomes the length plus one and ends
        // the loop. "a;;b;" gives "a" and "b".
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view piece(text.data() + start, end - start);
        if (!piece.empty()) {
            out.push_back(TrimText(piece));
        }
        start = end + 1;
    }
    return out;
}

// Entries between ';' as they stand, empty ones included; none for an empty value.
std::optional<std::vector<std::string>> EntryList(std::string_view text) {
    // No value and a list of entries stay distinct: an empty cell gives no list at all, whereas
    // "a;;b" gives three entries with an empty one in the middle. Keeping that empty entry matters
    // because SplitEntry picks entries by their position.
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        out.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // The last entry has been added by now, so "a;" yields "a" and an empty entry.
        if (end == std::string_view::npos) {
            return out;
        }
        start = end + 1;
    }
}

// Matches the cell against names without regard to case and turns the position found into the enum
// value. The names must therefore stand in the order of the values of E: "midhigh" matches the
// second location name and gives value 1. A blank cell gives the fallback; an unknown name raises
// an error, so a typing mistake does not pass as the default.
template <class E, std::size_t N>
E EnumCell(const Cells& cells, Column column, E fallback, const std::array<const char*, N>& names,
           bool localised = false) {
    // A localised cell may name its value through a key.
    const std::string raw =
        localised ? OrvCore::OrvLocalization::Get(cells.Text(column)) : std::string(cells.Text(column));
    const std::string_view text = Engine::Trim(raw);
    if (text.empty()) {
        return fallback;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view name = names[i];
        if (name.size() == text.size() &&
            std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
                // tolower is defined only for values of unsigned char and EOF, hence the cast
                // before each call.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return static_cast<E>(i);
        }
    }
    throw OrvCore::ArgumentException("\"" + std::string(text) + "\" is not a value of " +
                                     std::string(Cells::Name(column)));
}

// Takes one entry apart at its colons. "Key: Name" gives keyword "Key" and target "Name"; "Name"
// alone leaves the keyword unset; in "Key:Name:x" the part after the second colon is ignored. It
// returns false only if there is no entry at that index, so an empty entry gives true with an
// empty target.
bool SplitEntry(const std::optional<std::vector<std::string>>& list, int index,
                std::optional<std::string>& keyword, std::string& target) {
    // Both outputs are reset first, so a caller that reuses its variables in a loop does not see
    // the previous entry after a false return.
    keyword.reset();
    target.clear();
    if (!list || index < 0 || index >= static_cast<int>(list->size())) {
        return false;
    }
    const std::string& entry = (*list)[static_cast<std::size_t>(index)];
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos) {
        target = TrimText(entry);
        return true;
    }
    keyword = TrimText(std::string_view(entry).substr(0, colon));
    const std::size_t next = entry.find(':', colon + 1);
    target = TrimText(std::string_view(entry).substr(
        colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1));
    return true;
}

// No screen gives an empty name, which GetBlockForPlayerLocation treats as matching no location.
std::string ShortName(UIScreen* screen) {
    return screen ? screen->m_PrefabShortName : std::string();
}

} // namespace

// Reads one row into this state. Values that depend on other rows, such as a missing block or
// quest, are left empty here and filled in by PostLoad.
void TutorialState::Populate(const Engine::Json::Object* row) {
    if (!row) {
        OrvCore::RJDetail::Require(row, Cells::Name(kState));
    }
    const Cells cells(*row);
    // Set before the other cells are read because the warnings below name the state by its ID.
    SetID(std::string(cells.Text(kState)));
    EndState = CellBool(cells, kEndState);
    FTUE_EndState = CellBool(cells, kFTUE_EndState);
    ContinueThrough = EnumCell(cells, kContinueThrough, ContinueThroughType::Default,
                               std::array<const char*, 3>{"Default", "False", "True"});
    Text = cells.Text(kText);
    StartDelay = CellFloat(cells, kStartDelay, 0);
    HighlightDelay = CellFloat(cells, kHighlightDelay, 0);
    AnimTrigger = cells.Text(kAnimTrigger);
    ActorAngle = CellFloat(cells, kActorAngle, 0);
    // A missing column gives -1 without a call to the integer reader; the reader also gets -1 as
    // its default.
    MaxHeight = cells[kMaxHeight] ? OrvCore::DataTables::RowInt(row, Cells::Name(kMaxHeight), -1) : -1;
    ActorGroupID = cells.Text(kActorGroupID);
    TextHeaderRaw = cells.Text(kTextHeader);
    SimpleIndicator = CellBool(cells, kSI);
    Dependency = cells.Text(kDepend);
    RBEsToUnlock = cells.Text(kRBEsToUnlock);
    DarkenBackground = CellBool(cells, kDarkenBackground);
    PanelReverse = CellBool(cells, kPanelReverse);
    BigPanel = CellBool(cells, kBigPanel);
    if (const std::string_view tex = cells.Text(kTex); !tex.empty()) {
        // The cell holds only the texture's name; the folder is put in front here. An empty cell
        // leaves ActorTexture as it was.
        ActorTexture = "UI/WrestlersPortraitBig/";
        ActorTexture += tex;
        if (Text.empty()) {
            Engine::Debug::LogWarning("Tutorial state " + ID() +
                                      " has a character texture specified but no text");
        }
    }
    if (!cells.Text(kActorPrefab).empty() && Text.empty()) {
        Engine::Debug::LogWarning("Tutorial state " + ID() + " has an actor prefab specified but no text");
    }
    // The names are in the order of the enum's values. The final true lets the cell hold a
    // localisation key, which is looked up before the name is matched.
    PopupType = EnumCell(cells, kPopupType, PopupTypeEnum::None,
                         std::array<const char*, 5>{"None", "Dialog", "Finger", "PlayMove", "Stay"}, true);
    PopupLocation = EnumCell(cells, kPopupLocation, PopupLocationEnum::Low,
                             std::array<const char*, 5>{"High", "MidHigh", "Mid", "MidLow", "Low"}, true);
    ShouldStartFunctionCalls = CallList(cells.Text(kShouldStartFunctionCall));
    ShouldEndFunctionCalls = CallList(cells.Text(kShouldEndFunctionCall));
    ShouldSkipFunctionCalls = CallList(cells.Text(kShouldSkipFunctionCall));
    EntryFunctionCalls = CallList(cells.Text(kEntryFunctionCall));
    DisplayFunctionCalls = CallList(cells.Text(kDisplayFunctionCall));
    ExitFunctionCalls = CallList(cells.Text(kExitFunctionCall));
    // The whole cell is localised before it is split, so a key may stand for a list of several
    // targets. HighlightObjects below is split without that lookup.
    TargetObjects = EntryList(OrvCore::OrvLocalization::Get(cells.Text(kTargetObjectName)));
    if (const std::string_view cam = cells.Text(kTargetCam); !cam.empty()) {
        TargetCamera = std::string(cam);
    }
    // A present cell goes through the table's integer reader, for its errors and their log.
    AnimationIndex =
        cells[kAnimationIndex] ? OrvCore::DataTables::RowInt(row, Cells::Name(kAnimationIndex), 0) : 0;
    // Reads "12,-30" as 12 and -30, and "12" as 12 and 0. A comma needs a number after it: "12,"
    // raises an error because the second piece is empty.
    if (const std::string offset = TrimText(cells.Text(kTargetOffset)); !offset.empty()) {
        const std::size_t comma = offset.find(',');
        auto number = [&](const std::string& piece) {
            const std::string text = TrimText(piece);
            char* end = nullptr;
            const float value = std::strtof(text.c_str(), &end);
            // An empty piece is refused on its own, since strtof would return 0 for it with end at
            // the start, which is also the text's end.
            if (text.empty() || end != text.c_str() + text.size()) {
                throw OrvCore::FormatException("\"" + offset + "\" is not an offset in TargetOffset");
            }
            return value;
        };
        TargetOffset[0] = number(offset.substr(0, comma));
        TargetOffset[1] = comma == std::string::npos ? 0.0f : number(offset.substr(comma + 1));
    }
    HighlightObjects = EntryList(cells.Text(kHighlightObjectName));
    // Left unset when the cell is empty, because PostLoad uses exactly that to decide whether the
    // row inherits the prerequisites of an earlier one.
    if (const std::string_view pre = cells.Text(kPrerequisiteBlocks); !pre.empty()) {
        PrerequisiteBlocks = OrvCore::DataTables::SplitList(pre, ',', true);
    }
    QuestID = cells.Text(kQuestID);
    PlayerLocation = cells.Text(kplayerLocation);
    Block = cells.Text(kBlock);
    Condition = cells.Text(kCondition);
    // Turns the named location into a vertical offset from the centre, with Mid as 0. A row
    // without a location got Low from EnumCell above, so it takes the low offset.
    switch (PopupLocation) {
    case PopupLocationEnum::High:
        PopupPosY = PopupLocationHighOffsetFromCenter;
        break;
    case PopupLocationEnum::MidHigh:
        PopupPosY = PopupLocationMidHighOffsetFromCenter;
        break;
    case PopupLocationEnum::Mid:
        PopupPosY = 0;
        break;
    case PopupLocationEnum::MidLow:
        PopupPosY = PopupLocationMidLowOffsetFromCenter;
        break;
    case PopupLocationEnum::Low:
        PopupPosY = PopupLocationLowOffsetFromCenter;
        break;
    }
    PositionSet = true;
}

// Finds the speaker for the row's actor group and keeps the id in wrestlerId_. That field has
// three states: unset means not looked up yet, empty means the lookup found nobody, and any other
// text is the id. Only the id is kept; the character's data is fetched from its table on each
// call.
const CharacterData* TutorialState::Wrestler() const {
    // Not kept before the character table is read, when it would find nobody.
    if (!wrestlerId_ && CharacterDataManager::HasInstance() && CharacterDataManager::Instance().IsLoaded()) {
        wrestlerId_ = ActorGroupID.empty() ? std::string() : CharacterItem::GetLowestCharacterIDOnSSGroup(ActorGroupID);
    }
    // Still unset because the character table is not loaded. Nothing is stored, so a later call
    // tries again.
    if (!wrestlerId_) {
        return nullptr;
    }
    return wrestlerId_->empty() || !CharacterDataManager::HasInstance()
               ? nullptr
               : CharacterDataManager::Instance().GetData(*wrestlerId_, true);
}

// Picks the header in a fixed order: the row's own text, then the speaker's short name, then the
// full name, each passed through localisation. With none of them the header is empty.
std::string TutorialState::TextHeader() const {
    if (!TextHeaderRaw.empty()) {
        return OrvCore::OrvLocalization::Get(TextHeaderRaw);
    }
    const CharacterData* speaker = Wrestler();
    if (!speaker) {
        return {};
    }
    if (const std::string shortName = speaker->ShortName(); !shortName.empty()) {
        return OrvCore::OrvLocalization::Get(shortName);
    }
    const std::string name = speaker->Name();
    return name.empty() ? std::string() : OrvCore::OrvLocalization::Get(name);
}

// Empties the target and drag lists. With destroyedOnly set, only references whose object no
// longer exists are removed and living ones keep their order.
void TutorialState::ClearOutTutorialObjects(bool destroyedOnly) {
    for (auto* list : {&ObjectList, &DragTargetList}) {
        if (destroyedOnly) {
            std::erase_if(*list, [](const Engine::Ref<TutorialObject>& object) { return !object; });
        } else {
            list->clear();
        }
    }
}

bool TutorialState::GetTargetStrings(int index, std::optional<std::string>& keyword,
                                     std::string& target) const {
    return SplitEntry(TargetObjects, index, keyword, target);
}

bool TutorialState::GetHighlightStrings(int index, std::optional<std::string>& keyword,
                                        std::string& target) const {
    return SplitEntry(HighlightObjects, index, keyword, target);
}

// The carried values hold for one load: a row without a block, prerequisites, quest or location
// takes the last one given, until a new variant starts.
void TutorialDataManager::PostLoad() {
    // Starts from nothing, so loading the table again does not add its blocks a second time. The
    // module controller is emptied too, because it is handed pointers to the rows below.
    mBlocks.clear();
    mBlockOrder.clear();
    TutorialModuleController::Clear();
    std::string currentBlock;
    int blockIndex = 0;
    std::optional<std::vector<std::string>> carriedPrereq;
    std::string carriedQuest;
    std::string carriedLocation;
    for (int i = 0; i < GetDataCount(); ++i) {
        TutorialState* row = GetData(i);
        if (!row) {
            continue;
        }
        // The row's position in the table. GetBlock relies on it to decide which variant a row
        // belongs to.
        row->Index = i;
        if (row->PrerequisiteBlocks) {
            carriedPrereq = row->PrerequisiteBlocks;
        } else {
            // Copies the carried value, which may itself be unset if no earlier row gave
            // prerequisites since the last reset.
            row->PrerequisiteBlocks = carriedPrereq;
        }
        if (row->QuestID.empty()) {
            row->QuestID = carriedQuest;
        } else {
            carriedQuest = row->QuestID;
        }
        if (row->PlayerLocation.empty()) {
            row->PlayerLocation = carriedLocation;
        } else {
            carriedLocation = row->PlayerLocation;
        }
        if (!row->Block.empty()) {
            // The index goes up whenever the block's name changes from one named row to the next.
            // Names A, A, B, A give 0, 0, 1, 2, so a name that comes back later gets a new index.
            if (!currentBlock.empty() && currentBlock != row->Block) {
                ++blockIndex;
            }
            currentBlock = row->Block;
            // True if the row starts a new variant. The carried values are cleared after this row
            // has taken its own, so the variant keeps them in its TutorialBlock while the rows
            // that follow start without them.
            if (AddBlock(*row)) {
                carriedPrereq.reset();
                carriedQuest.clear();
                carriedLocation.clear();
            }
        } else {
            // A row without a block belongs to the last one named above it. Rows before the first
            // named block keep an empty name.
            row->Block = currentBlock;
        }
        row->BlockIndex = blockIndex;
        // Comes last, once the row's block, indices and carried values are final.
        TutorialModuleController::AddToDict(row);
    }
    // The blocks were just rebuilt with Completed false. If the player's state was read before the
    // table, it is applied now; otherwise OnSavedStateRead does it later.
    if (mSavedStateRead) {
        LoadFromPlayersState();
    }
}

void TutorialDataManager::ClearRows() {
    // The module controller lets go first, while the rows it was given pointers to still exist.
    // mSavedStateRead is kept, so the next PostLoad restores completion from the player's state.
    TutorialModuleController::Clear();
    DataManagerCore::ClearRows();
    mBlocks.clear();
    mBlockOrder.clear();
    mCompletedUnseen.clear();
}

// Registers the row as the start of a variant, unless its block already has one for the same
// player location. It returns true only if a variant was added, and PostLoad resets its carried
// values on that.
bool TutorialDataManager::AddBlock(const TutorialState& start) {
    // Handled before the check for an existing variant, so a row that starts no new variant can
    // still tie events to its block.
    if (!start.RBEsToUnlock.empty()) {
        for (const std::string& id : OrvCore::DataTables::SplitList(start.RBEsToUnlock, ',', true)) {
            RBEEventsToUnlock.emplace(id, start.Block);
        }
    }
    auto found = mBlocks.find(start.Block);
    if (found != mBlocks.end()) {
        for (const TutorialBlock& v : found->second) {
            if (v.PlayerLocation == start.PlayerLocation) {
                return false;
            }
        }
    } else {
        found = mBlocks.emplace(start.Block, std::vector<TutorialBlock>{}).first;
        // Names are kept in order of first appearance. The saved list and the list of conditional
        // blocks follow this order.
        mBlockOrder.push_back(start.Block);
    }
    found->second.push_back(TutorialBlock{start.Block, start.PrerequisiteBlocks, start.QuestID, start.ID(),
                                          false, start.PlayerLocation});
    return true;
}

// An unknown block logs a warning, so callers for whom a missing block is normal ask HasBlock
// first.
std::vector<TutorialDataManager::TutorialBlock>* TutorialDataManager::GetBlocks(const std::string& blockId) {
    auto found = mBlocks.find(blockId);
    if (found == mBlocks.end()) {
        Engine::Debug::LogWarning("Tutorial block '" + blockId + "' not found");
        return nullptr;
    }
    return &found->second;
}

// Takes the location from the two uppermost screens. Without a UI manager both names are empty and
// only a variant without a location can match.
TutorialDataManager::TutorialBlock*
TutorialDataManager::GetBlockForCurrentPlayerLocation(const std::string& blockId) {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return GetBlockForPlayerLocation(blockId, ui ? ShortName(ui->TopScreen()) : "",
                                     ui ? ShortName(ui->UnderTopScreen()) : "");
}

// A variant bound to the player's location wins over the one without a location, whichever comes
// first in the table. If none matches, the unbound variant is returned, or null when the block has
// none.
TutorialDataManager::TutorialBlock*
TutorialDataManager::GetBlockForPlayerLocation(const std::string& blockId, const std::string& top,
                                               const std::string& underTop) {
    std::vector<TutorialBlock>* variants = GetBlocks(blockId);
    if (!variants) {
        return nullptr;
    }
    TutorialBlock* candidate = nullptr;
    for (TutorialBlock& v : *variants) {
        if (v.PlayerLocation.empty()) {
            // Only remembered, not returned, since a later variant may still match the location.
            // AddBlock admits one variant per location, so there is at most one such candidate.
            candidate = &v;
        } else if ((!top.empty() && v.PlayerLocation == top) ||
                   (top == "frontEnd_mission_main" && !underTop.empty() && v.PlayerLocation == underTop)) {
            return &v;
        }
    }
    return candidate;
}

// Picks a variant without regard to the screen: the one with no location, or else the block's sole
// variant. Several variants that are all bound to locations give null, as none of them is the
// obvious choice.
TutorialDataManager::TutorialBlock* TutorialDataManager::GetDefaultBlock(const std::string& blockId) {
    std::vector<TutorialBlock>* variants = GetBlocks(blockId);
    if (!variants) {
        return nullptr;
    }
    for (TutorialBlock& v : *variants) {
        if (v.PlayerLocation.empty()) {
            return &v;
        }
    }
    return variants->size() == 1 ? &variants->front() : nullptr;
}

// Finds the variant a row belongs to by its place in the table: the one whose start row is the
// nearest at or above it. With starts at 10 and 20, row 14 belongs to the first and row 20 to the
// second, while row 5 belongs to neither and gives null.
TutorialDataManager::TutorialBlock* TutorialDataManager::GetBlock(const TutorialState& state) {
    auto found = mBlocks.find(state.Block);
    if (found == mBlocks.end() || found->second.empty()) {
        return nullptr;
    }
    if (found->second.size() == 1) {
        return &found->second.front();
    }
    TutorialBlock* best = nullptr;
    int bestIndex = -1;
    for (TutorialBlock& v : found->second) {
        const TutorialState* start = GetData(v.StartState, true);
        if (!start) {
            continue;
        }
        if (start->Index == state.Index) {
            return &v;
        }
        // Only starts above the row count, and of those the latest. The variants need not be
        // stored in row order for this to work.
        if (start->Index < state.Index && start->Index > bestIndex) {
            best = &v;
            bestIndex = start->Index;
        }
    }
    return best;
}

// Goes by the order of the FTUE list, not of the table. Listed blocks that the table lacks, or
// that have no default variant, are passed over.
TutorialDataManager::TutorialBlock* TutorialDataManager::GetFirstIncompleteFTUEBlock() {
    for (const std::string& id : MiscParams::FtueBlocks()) {
        if (!HasBlock(id)) {
            continue;
        }
        TutorialBlock* block = GetDefaultBlock(id);
        if (block && !block->Completed) {
            return block;
        }
    }
    return nullptr;
}

// Works out where the player stands in the FTUE: the first open block, its quest, the quest after
// it and the active quest. It does more than read, because it also sets the active quest in the
// game state from the completed blocks.
TutorialDataManager::FTUEState TutorialDataManager::GetFTUEState() {
    FTUEState out;
    GameStateData* game = PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->StateData : nullptr;
    std::string nextQuestId;
    for (const std::string& id : MiscParams::FtueBlocks()) {
        TutorialBlock* block = HasBlock(id) ? GetDefaultBlock(id) : nullptr;
        if (!block) {
            continue;
        }
        if (block->Completed) {
            if (!block->QuestID.empty() && game) {
                if (QuestData* quest = QuestDataManager::GetDataWithDifficulty(block->QuestID, 0)) {
                    // Runs for each completed block that has a quest, in list order, so the last
                    // of them decides the active quest.
                    game->SetActiveQuest(quest, quest->League());
                }
            }
        } else if (!out.block) {
            out.block = block;
        } else if (nextQuestId.empty() && !block->QuestID.empty()) {
            nextQuestId = block->QuestID;
        }
    }
    if (nextQuestId.empty()) {
        nextQuestId = MiscParams::FirstPostFTUEQuest();
    }
    // Read after the loop, so that it reflects the quests set there.
    out.activeQuest = game ? game->CurrentActiveQuest() : nullptr;
    if (out.block && !out.block->QuestID.empty()) {
        out.blockQuest = QuestDataManager::GetDataWithDifficulty(out.block->QuestID, 0);
    }
    out.nextQuest = nextQuestId.empty() ? nullptr : QuestDataManager::GetDataWithDifficulty(nextQuestId, 0);
    return out;
}

// An event that no block holds back is unlocked. So is one whose block is not in the table or has
// no default variant; otherwise it could not be unlocked at all.
bool TutorialDataManager::IsFTUEAchievementUnlocked(const std::string& eventId) {
    auto locked = RBEEventsToUnlock.find(eventId);
    if (locked == RBEEventsToUnlock.end()) {
        return true;
    }
    TutorialBlock* block = HasBlock(locked->second) ? GetDefaultBlock(locked->second) : nullptr;
    return !block || block->Completed;
}

// Lists blocks where at least one variant's start row has a condition. The break keeps a block
// with several such variants from being listed twice.
std::vector<std::string> TutorialDataManager::GetConditionalTutorialBlockIDs() {
    std::vector<std::string> out;
    for (const std::string& id : mBlockOrder) {
        for (const TutorialBlock& variant : mBlocks[id]) {
            const TutorialState* start = GetData(variant.StartState, true);
            if (start && !start->Condition.empty()) {
                out.push_back(id);
                break;
            }
        }
    }
    return out;
}

// Sets or clears completion for a whole block: its rows and all its variants. An unknown id
// changes nothing. The block also leaves the unseen set, so SaveToDict goes by its Completed flag
// alone.
void TutorialDataManager::ForceCompleteBlockAndState(const std::string& blockId, bool complete) {
    auto found = mBlocks.find(blockId);
    if (found == mBlocks.end()) {
        return;
    }
    for (TutorialState* row : GetDatabase()) {
        if (row && row->Block == blockId) {
            row->Completed = complete;
        }
    }
    for (TutorialBlock& v : found->second) {
        v.Completed = complete;
    }
    mCompletedUnseen.erase(blockId);
}

// Marks the block done but clears the flags of its rows, unlike ForceCompleteBlockAndState, which
// sets rows and block alike.
void TutorialDataManager::ForceCompleteBlock(const std::string& blockId) {
    auto found = mBlocks.find(blockId);
    if (found == mBlocks.end()) {
        return;
    }
    for (TutorialBlock& v : found->second) {
        ResetBlockCompletion(v);
        v.Completed = true;
    }
    mCompletedUnseen.erase(blockId);
}

// Marks a block that was completed without being seen, which SaveToDict then leaves out of the
// list. An id the table lacks is not added, and clearing a mark that is not set does no harm.
void TutorialDataManager::SetCompletedUnseen(const std::string& blockId, bool unseen) {
    if (unseen && HasBlock(blockId)) {
        mCompletedUnseen.insert(blockId);
    } else {
        mCompletedUnseen.erase(blockId);
    }
}

// Clears the flags of the rows only, matching them by block name, so it covers the rows of all
// variants. The variant's own Completed flag is left to the caller.
void TutorialDataManager::ResetBlockCompletion(const TutorialBlock& block) {
    for (TutorialState* row : GetDatabase()) {
        if (row && row->Block == block.ID) {
            row->Completed = false;
        }
    }
}

// The counterpart without a parameter: it clears all variants and the unseen marks but does not
// touch the rows.
void TutorialDataManager::ResetBlockCompletion() {
    for (auto& [id, variants] : mBlocks) {
        for (TutorialBlock& v : variants) {
            v.Completed = false;
        }
    }
    mCompletedUnseen.clear();
}

void TutorialDataManager::SaveToDict(Engine::Json::Object& dict) {
    // A block the last save listed was seen then; skipping its end step now does not undo that.
    std::set<std::string> listedBefore;
    // Has to be read before the key is overwritten below, since dict still holds the list from the
    // last save.
    if (const Engine::Json::Value* before = dict.if_contains("TutorialsDone"); before && before->is_array()) {
        for (const Engine::Json::Value& entry : before->as_array()) {
            listedBefore.insert(Engine::Json::ToText(entry));
        }
    }
    Engine::Json::Array done;
    for (const std::string& id : mBlockOrder) {
        const auto& variants = mBlocks[id];
        // The first variant stands for the whole block; the functions here that change completion
        // set all variants alike.
        if (variants.empty() || !variants.front().Completed) {
            continue;
        }
        // A completed block is left out only if it is marked unseen and the previous list did not
        // have it. Once listed, it stays listed as long as it is completed.
        if (mCompletedUnseen.count(id) == 0 || listedBefore.count(id) > 0) {
            done.emplace_back(id);
        }
    }
    dict["TutorialsDone"] = std::move(done);
    TutorialModuleController::SaveToDict(dict);
}

void TutorialDataManager::LoadFromDict(const Engine::Json::Object& dict) {
    // The module controller reads its part first, because the loop below asks it IsRepeatDone for
    // each saved block.
    TutorialModuleController::LoadFromDict(dict);
    // Loading replaces the completion state and does not add to it, so a block missing from the
    // save ends up open. This holds also when the save has no list and the function returns early.
    ResetBlockCompletion();
    const Engine::Json::Value* list = dict.if_contains("TutorialsDone");
    if (!list || !list->is_array()) {
        return;
    }
    std::vector<std::string> done;
    for (const Engine::Json::Value& entry : list->as_array()) {
        const std::string id = Engine::Json::ToText(entry);
        auto found = mBlocks.find(id);
        // A block the table no longer has is skipped; one that may still repeat stays open.
        if (found == mBlocks.end() || !TutorialModuleController::IsRepeatDone(id)) {
            continue;
        }
        for (TutorialBlock& v : found->second) {
            v.Completed = true;
        }
        done.push_back(id);
    }
    // Receives only the ids accepted above, not those skipped as unknown or still to be repeated.
    TutorialModuleController::CleanupConditions(done);
}

// Completes either the FTUE blocks or the whole table, rows included. FTUE ids that the table
// lacks are ignored by ForceCompleteBlockAndState.
void TutorialDataManager::DebugCompleteAllTutorials(bool ftueOnly) {
    const std::vector<std::string> ids = ftueOnly ? MiscParams::FtueBlocks() : mBlockOrder;
    for (const std::string& id : ids) {
        ForceCompleteBlockAndState(id, true);
    }
}

void TutorialDataManager::DebugCompleteAllBlocks(const std::vector<std::string>& ids) {
    mCompletedUnseen.clear(); // the developer sets every block as listed
    for (auto& [id, variants] : mBlocks) {
        // Blocks outside the list are reopened, not left as they were. The Completed flags of the
        // rows are not changed.
        const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
        for (TutorialBlock& v : variants) {
            v.Completed = listed;
        }
    }
}

void TutorialDataManager::DebugCompleteAllBlocksExcept(const std::vector<std::string>& ids) {
    mCompletedUnseen.clear(); // the developer sets every block as listed
    for (auto& [id, variants] : mBlocks) {
        const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
        for (TutorialBlock& v : variants) {
            v.Completed = !listed;
        }
    }
}

void TutorialDataManager::DebugResetAllTutorialsExceptOnRails() {
    const std::vector<std::string> onRails = MiscParams::FtueBlocks();
    const std::vector<std::string> ids = mBlockOrder;
    for (const std::string& id : ids) {
        // Only blocks outside the FTUE list are reopened, along with their rows; the listed ones
        // keep their present state.
        if (std::find(onRails.begin(), onRails.end(), id) == onRails.end()) {
            ForceCompleteBlockAndState(id, false);
        }
    }
}

// Called when the player's state has been read. If the table is not loaded yet, only the flag is
// set, and PostLoad applies the state when the rows arrive.
void TutorialDataManager::OnSavedStateRead() {
    mSavedStateRead = true;
    if (IsLoaded()) {
        LoadFromPlayersState();
    }
}

// The completion list is kept among the other keys of the PVE progression data. Without a player
// the present state stays as it is.
void TutorialDataManager::LoadFromPlayersState() {
    if (PlayerInfoScript::HasInstance()) {
        LoadFromDict(PlayerInfoScript::Instance()->SaveData.PVEProgressionData.OtherKeys());
    }
}

// Reopens the blocks that are still due to repeat, by the same IsRepeatDone test with which
// LoadFromDict leaves such blocks open. The flags of the rows stay as they are.
void TutorialDataManager::ResetBlockCompletionForRepeat() {
    for (auto& [id, variants] : mBlocks) {
        if (TutorialModuleController::IsRepeatDone(id)) {
            continue;
        }
        for (TutorialBlock& v : variants) {
            v.Completed = false;
        }
    }
}

// Written as valid JSON, without a trailing comma, so the list reads back as it was written.
std::string TutorialDataManager::Serialize() {
    Engine::Json::Object dict;
    // Starts from an empty dictionary, so there is no earlier list to compare with and completed
    // blocks marked unseen are left out. What the module controller adds is not part of the
    // result; only the list is written.
    SaveToDict(dict);
    return Engine::Json::Write(dict["TutorialsDone"]);
}
