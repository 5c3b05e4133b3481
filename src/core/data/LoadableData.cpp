#include "core/data/LoadableData.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

// Two row helpers live elsewhere. The reward entries (CreateRewardEntry) and the quest-loadout
// lookup (GetQuestData) need the economy's and the campaign's types, which sit above this layer:
// they are the statics of QuestData (campaign/tables/QuestDataManager.h) that every table's rows
// call. A row names a column in its messages by the column's key text, so no VarName is needed.
namespace OrvCore {

namespace {
const std::vector<std::string> kErrorHeader = {"SOURCE ID", "SOURCE FILE", "REFERENCE ID", "REFERENCE FILE"};
const std::vector<std::string> kODBHeader = {"SOURCE ID", "SOURCE FILE", "BUNDLE_TYPE", "ASSET_BUNDLE_NAME"};

// A cell as CSV needs it: quoted when it holds a comma, a quote or a line break.
std::string CsvCell(const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        return cell;
    }
    std::string out = "\"";
    for (char c : cell) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

void WriteCsv(const std::string& path, const std::vector<std::vector<std::string>>& table) {
    std::string text;
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += CsvCell(row[i]);
        }
        text += '\n';
    }
    Engine::Files::WriteAllText(path, text);
}
} // namespace

std::optional<std::string> LoadableDataCore::GetParentFilePath() const {
    if (!Parent_) {
        return std::nullopt;
    }
    return Parent_->FilePath();
}

void LoadableDataCore::LogDataError(std::string_view srcId, std::string_view srcFile, std::string_view refId,
                                    std::string_view refFile) {
    Engine::Debug::LogError("DATA ERROR: " +
                            Engine::Format("'{0}' in '{1}' has undefined reference to '{2}' in '{3}'", srcId,
                                           srcFile, refId, refFile));
    rows.push_back({std::string(srcId), std::string(srcFile), std::string(refId), std::string(refFile)});
}

void LoadableDataCore::LogODBError(std::string_view srcId, std::string_view srcFile,
                                   AssetBundleType bundleType, std::string_view bundleName) {
    const std::string message =
        Engine::Format("'{0}' is missing for \t'{1}'\t'{2}'", bundleName, srcId, srcFile);
    const char* prefix = bundleType == AssetBundleType::OnDemandBundle ? "ODB" : "ODL";
    Engine::Debug::LogError(prefix + Engine::Format(" ERROR: {0}", message));
    rowsODB.push_back({std::string(srcId), std::string(srcFile), prefix, std::string(bundleName)});
}

void LoadableDataCore::InitErrorLog() {
    rows.clear();
    rowsODB.clear();
    rows.push_back(kErrorHeader);
    rowsODB.push_back(kODBHeader);
}

void LoadableDataCore::SaveErrorLog(const std::string& folder) {
    const std::string base = folder.empty() ? Engine::Application::persistentDataPath() : folder;
    WriteCsv(base + "/data_error_log.csv", rows);
    WriteCsv(base + "/data_odb_log.csv", rowsODB);
}

void LoadableDataCore::LogMissingRequiredField(std::string_view column) const {
    Engine::Debug::LogError(Engine::Format("DATA ERROR: column '{0}' is undefined for '{1}' in '{2}'", column,
                                           ID(), GetParentFilePath().value_or("")));
}

} // namespace OrvCore
