// RJUtils, the utilities every table row and server reply goes through, named as one class over
// its parts: reading records (RJUtilsRecords.h), the device facts and date culture
// (RJUtilsCulture.h), diagnostics (RJUtilsDiagnostics.h), the server clock and time windows
// (RJUtilsClock.h), data files and gzip (RJUtilsFiles.h) and small helpers (RJUtilsHelpers.h).
// Callers name every member as RJUtils::X.
#pragma once
#include "core/RJUtilsClock.h"
#include "core/RJUtilsCulture.h"
#include "core/RJUtilsDiagnostics.h"
#include "core/RJUtilsFiles.h"
#include "core/RJUtilsHelpers.h"
#include "core/RJUtilsRecords.h"

namespace OrvCore {

class RJUtils : public RJRecordUtils,
                public RJCultureUtils,
                public RJDiagnosticUtils,
                public RJClockUtils,
                public RJFileUtils,
                public RJHelperUtils {
public:
    // Tests start from the initial state: no server offset, the initial culture, no device facts.
    static void ResetForTests();
};

} // namespace OrvCore
