#include "tutorial/table/TutorialDataManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/ReaderErrors.h"
#include "core/data/MiscParams.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

template class OrvCore::DataManagerCore<TutorialDataManager, TutorialState>;
template class OrvCore::DataManager<TutorialDataManager, TutorialState>;

using OrvCore::DataTables::RowText;

namespace {

std::string TrimText(std::string_view text) {
    return std::string(Engine::Trim(text));
}

bool RowBool(const Engine::Json::Object* row, std::string_view key) {
    const Engine::Json::Value* v = row ? row->if_contains(key) : nullptr;
    if (!v || v->is_null()) {
        return false;
    }
    if (v->is_bool()) {
        return v->as_bool();
    }
    if (v->is_int64()) {
        return v->as_int64() != 0;
    }
    const std::string text = TrimText(RowText(row, key));
    return text == "1" || text == "true" || text == "True" || text == "TRUE";
}

float RowFloat(const Engine::Json::Object* row, std::string_view key, float fallback) {
    const Engine::Json::Value* v = row ? row->if_contains(key) : nullptr;
    if (!v || v->is_null()) {
        return fallback;
    }
    if (v->is_number()) {
        return static_cast<float>(v->to_number<double>());
    }
    const std::string text = TrimText(RowText(row, key));
    if (text.empty()) {
        return fallback;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size()) {
        throw OrvCore::FormatException("\"" + text + "\" is not a number in " + std::string(key));
    }
    return value;
}

// A function list: pieces between ';', empty ones dropped, the others trimmed.
std::vector<std::string> CallList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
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
std::optional<std::vector<std::string>> EntryList(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return out;
        }
        start = end + 1;
    }
}

template <class E, std::size_t N>
E EnumCell(const Engine::Json::Object* row, std::string_view key, E fallback,
           const std::array<const char*, N>& names) {
    const std::string text = TrimText(RowText(row, key));
    if (text.empty()) {
        return fallback;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view name = names[i];
        if (name.size() == text.size() &&
            std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return static_cast<E>(i);
        }
    }
    throw OrvCore::ArgumentException("\"" + text + "\" is not a value of " + std::string(key));
}

bool SplitEntry(const std::optional<std::vector<std::string>>& list, int index,
                std::optional<std::string>& keyword, std::string& target) {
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

std::string ShortName(UIScreen* screen) {
    return screen ? screen->m_PrefabShortName : std::string();
}

} // namespace

void TutorialState::Populate(const Engine::Json::Object* row) {
    SetID(RowText(row, "State"));
    EndState = RowBool(row, "EndState");
    FTUE_EndState = RowBool(row, "FTUE_EndState");
    ContinueThrough = EnumCell(row, "ContinueThrough", ContinueThroughType::Default,
                               std::array<const char*, 3>{"Default", "False", "True"});
    Text = RowText(row, "Text");
    StartDelay = RowFloat(row, "StartDelay", 0);
    HighlightDelay = RowFloat(row, "HighlightDelay", 0);
    ActorGroupID = RowText(row, "ActorGroupID");
    TextHeaderRaw = RowText(row, "TextHeader");
    SimpleIndicator = RowBool(row, "SI");
    Dependency = RowText(row, "Depend");
    RBEsToUnlock = RowText(row, "RBEsToUnlock");
    DarkenBackground = RowBool(row, "DarkenBackground");
    PanelReverse = RowBool(row, "PanelReverse");
    BigPanel = RowBool(row, "BigPanel");
    if (const std::string tex = RowText(row, "Tex"); !tex.empty()) {
        ActorTexture = "UI/WrestlersPortraitBig/" + tex;
        if (Text.empty()) {
            Engine::Debug::LogWarning("Tutorial state " + ID() +
                                      " has a character texture specified but no text");
        }
    }
    if (!RowText(row, "ActorPrefab").empty() && Text.empty()) {
        Engine::Debug::LogWarning("Tutorial state " + ID() + " has an actor prefab specified but no text");
    }
    PopupType = EnumCell(row, "PopupType", PopupTypeEnum::None,
                         std::array<const char*, 5>{"None", "Dialog", "Finger", "PlayMove", "Stay"});
    PopupLocation = EnumCell(row, "PopupLocation", PopupLocationEnum::Low,
                             std::array<const char*, 5>{"High", "MidHigh", "Mid", "MidLow", "Low"});
    ShouldStartFunctionCalls = CallList(RowText(row, "ShouldStartFunctionCall"));
    ShouldEndFunctionCalls = CallList(RowText(row, "ShouldEndFunctionCall"));
    ShouldSkipFunctionCalls = CallList(RowText(row, "ShouldSkipFunctionCall"));
    EntryFunctionCalls = CallList(RowText(row, "EntryFunctionCall"));
    DisplayFunctionCalls = CallList(RowText(row, "DisplayFunctionCall"));
    ExitFunctionCalls = CallList(RowText(row, "ExitFunctionCall"));
    TargetObjects = EntryList(RowText(row, "TargetObjectName"));
    if (const std::string cam = RowText(row, "TargetCam"); !cam.empty()) {
        TargetCamera = cam;
    }
    AnimationIndex = OrvCore::DataTables::RowInt(row, "AnimationIndex", 0);
    if (const std::string offset = TrimText(RowText(row, "TargetOffset")); !offset.empty()) {
        const std::size_t comma = offset.find(',');
        auto number = [&](const std::string& piece) {
            const std::string text = TrimText(piece);
            char* end = nullptr;
            const float value = std::strtof(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size()) {
                throw OrvCore::FormatException("\"" + offset + "\" is not an offset in TargetOffset");
            }
            return value;
        };
        TargetOffset[0] = number(offset.substr(0, comma));
        TargetOffset[1] = comma == std::string::npos ? 0.0f : number(offset.substr(comma + 1));
    }
    HighlightObjects = EntryList(RowText(row, "HighlightObjectName"));
    if (const std::string pre = RowText(row, "PrerequisiteBlocks"); !pre.empty()) {
        PrerequisiteBlocks = OrvCore::DataTables::SplitList(pre, ',', true);
    }
    QuestID = RowText(row, "QuestID");
    PlayerLocation = RowText(row, "playerLocation");
    Block = RowText(row, "Block");
    Condition = RowText(row, "Condition");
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
        row->Index = i;
        if (row->PrerequisiteBlocks) {
            carriedPrereq = row->PrerequisiteBlocks;
        } else {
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
            if (!currentBlock.empty() && currentBlock != row->Block) {
                ++blockIndex;
            }
            currentBlock = row->Block;
            if (AddBlock(*row)) {
                carriedPrereq.reset();
                carriedQuest.clear();
                carriedLocation.clear();
            }
        } else {
            row->Block = currentBlock;
        }
        row->BlockIndex = blockIndex;
        TutorialModuleController::AddToDict(row);
    }
}

void TutorialDataManager::ClearRows() {
    TutorialModuleController::Clear();
    DataManagerCore::ClearRows();
    mBlocks.clear();
    mBlockOrder.clear();
}

bool TutorialDataManager::AddBlock(const TutorialState& start) {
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
        mBlockOrder.push_back(start.Block);
    }
    found->second.push_back(TutorialBlock{start.Block, start.PrerequisiteBlocks, start.QuestID, start.ID(),
                                          false, start.PlayerLocation});
    return true;
}

std::vector<TutorialDataManager::TutorialBlock>* TutorialDataManager::GetBlocks(const std::string& blockId) {
    auto found = mBlocks.find(blockId);
    if (found == mBlocks.end()) {
        Engine::Debug::LogWarning("Tutorial block '" + blockId + "' not found");
        return nullptr;
    }
    return &found->second;
}

TutorialDataManager::TutorialBlock*
TutorialDataManager::GetBlockForCurrentPlayerLocation(const std::string& blockId) {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return GetBlockForPlayerLocation(blockId, ui ? ShortName(ui->TopScreen()) : "",
                                     ui ? ShortName(ui->UnderTopScreen()) : "");
}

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
            candidate = &v;
        } else if ((!top.empty() && v.PlayerLocation == top) ||
                   (top == "frontEnd_mission_main" && !underTop.empty() && v.PlayerLocation == underTop)) {
            return &v;
        }
    }
    return candidate;
}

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
        if (start->Index < state.Index && start->Index > bestIndex) {
            best = &v;
            bestIndex = start->Index;
        }
    }
    return best;
}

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
}

void TutorialDataManager::ForceCompleteBlock(const std::string& blockId) {
    auto found = mBlocks.find(blockId);
    if (found == mBlocks.end()) {
        return;
    }
    for (TutorialBlock& v : found->second) {
        ResetBlockCompletion(v);
        v.Completed = true;
    }
}

void TutorialDataManager::ResetBlockCompletion(const TutorialBlock& block) {
    for (TutorialState* row : GetDatabase()) {
        if (row && row->Block == block.ID) {
            row->Completed = false;
        }
    }
}

void TutorialDataManager::ResetBlockCompletion() {
    for (auto& [id, variants] : mBlocks) {
        for (TutorialBlock& v : variants) {
            v.Completed = false;
        }
    }
}

void TutorialDataManager::SaveToDict(Engine::Json::Object& dict) {
    Engine::Json::Array done;
    for (const std::string& id : mBlockOrder) {
        const auto& variants = mBlocks[id];
        if (!variants.empty() && variants.front().Completed) {
            done.emplace_back(id);
        }
    }
    dict["TutorialsDone"] = std::move(done);
    TutorialModuleController::SaveToDict(dict);
}

void TutorialDataManager::LoadFromDict(const Engine::Json::Object& dict) {
    TutorialModuleController::LoadFromDict(dict);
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
    TutorialModuleController::CleanupConditions(done);
}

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

std::string TutorialDataManager::Serialize() {
    Engine::Json::Object dict;
    SaveToDict(dict);
    return Engine::Json::Write(dict["TutorialsDone"]);
}
