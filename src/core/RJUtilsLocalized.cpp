// The localised string readers, apart from the others so that reading records does not depend on
// the localisation tables.
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"

namespace OrvCore {

std::string RJRecordUtils::LoadLocalizedString(RecordRef record, std::string_view key,
                                               std::string_view defaultValue) {
    return OrvLocalization::Get(LoadString(record, key, defaultValue));
}

std::string RJRecordUtils::LoadLocalizedString(RecordRef record, std::string_view key) {
    return OrvLocalization::Get(LoadString(record, key));
}

std::string RJRecordUtils::TryLoadLocalizedString(RecordRef record, std::string_view key) {
    return OrvLocalization::Get(TryLoadString(record, key));
}

} // namespace OrvCore
