// The run's device facts and the date parse culture, and dates and time spans read as text with
// that culture. Part of RJUtils (RJUtils.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/DateTime.h"
#include "engine/util/Format.h"

namespace OrvCore {

class RJCultureUtils {
public:
    // The device's user-visible name, set by Init.
    static inline std::optional<std::string> DeviceName;
    // The persistent data folder; taken from the platform by Init or when first needed.
    static inline std::string persistentDataPath;
    // persistentDataPath, taken from the platform when not yet known.
    static const std::string& PersistentDataPath();

    static bool AmazonDevice();
    static void SetAmazonDevice(bool value);

    // ---- culture and start-up ---------------------------------------------------------------
    // Once per run (the session passes "en-US"): the persistent data path when not yet known,
    // the device name and model, then the date parse culture.
    static void Init(std::string_view dateTimeParserCultureDesired);
    // A blank name selects the invariant culture, any other the named one (untrimmed); an unknown
    // name raises ArgumentException. Only dates and time spans follow this culture; no thread or
    // process default is changed.
    static void SetDateTimeParseCulture(std::string_view culture);
    static void SetDateTimeParseCultureUS() { SetDateTimeParseCulture("en-US"); }
    static const Engine::CultureInfo& dateTimeParserCulture();
    static const Engine::CultureInfo& decimalParserCulture() { return Engine::CultureInfo::Invariant(); }

    static Engine::DateTime ParseDateTime(std::string_view s, Engine::DateTime defaultValue);
    static Engine::TimeSpan ParseTimeSpan(std::string_view s, Engine::TimeSpan defaultValue);

protected:
    static void ResetCultureForTests();
};

} // namespace OrvCore
