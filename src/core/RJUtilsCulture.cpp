/*
 * Holds the process-wide state that date parsing and file lookup depend on: the parse culture, the
 * device name and the persistent data path. Init fills it at start-up, though parsing works before
 * that with the invariant culture and the path is fetched on first use. The parsers report bad
 * text to the log and return the caller's default instead of throwing, whereas selecting an
 * unknown culture throws. The reset shared by the clock and culture parts is also defined here.
 */
#include "core/RJUtils.h"

#include <unistd.h>

#include <atomic>

#include "engine/platform/Application.h"
#include "engine/util/Text.h"

namespace OrvCore {

using Engine::DateTime;
using Engine::TimeSpan;

namespace {

// Never null: it starts at the invariant culture and is only replaced by a culture that was found,
// so dateTimeParserCulture can dereference it unchecked.
std::atomic<const Engine::CultureInfo*> gParseCulture{&Engine::CultureInfo::Invariant()};
std::atomic<bool> gAmazonDevice{false};

std::string HostName() {
    char name[256] = {0};
    // One byte less than the zeroed buffer is offered, so the name stays terminated even if it is
    // cut short.
    if (gethostname(name, sizeof name - 1) != 0) {
        return "localhost";
    }
    return name;
}

} // namespace

const std::string& RJCultureUtils::PersistentDataPath() {
    if (persistentDataPath.empty()) {
        persistentDataPath = Engine::Application::persistentDataPath();
    }
    return persistentDataPath;
}

// ---- culture and start-up ----------------------------------------------------------------------------

bool RJCultureUtils::AmazonDevice() {
    return gAmazonDevice;
}
void RJCultureUtils::SetAmazonDevice(bool value) {
    gAmazonDevice = value;
}

void RJCultureUtils::Init(std::string_view dateTimeParserCultureDesired) {
    PersistentDataPath();
    DeviceName = HostName();
    // This client runs on desktop Linux only; the device model never names that store's devices.
    std::string model = "linux";
    if (model.find("amazon") != std::string::npos) {
        gAmazonDevice = true;
    }
    // Comes last because it can throw; the path and device name are already set by then.
    SetDateTimeParseCulture(dateTimeParserCultureDesired);
}

void RJCultureUtils::SetDateTimeParseCulture(std::string_view culture) {
    if (Engine::Trim(culture).empty()) {
        gParseCulture = &Engine::CultureInfo::Invariant();
        return;
    }
    const Engine::CultureInfo* found = Engine::CultureInfo::Find(culture);
    if (!found) {
        throw ArgumentException("Culture is not supported. Culture name: " + std::string(culture));
    }
    // Reached only after a successful lookup, so a failed call leaves the previous culture in
    // force.
    gParseCulture = found;
}

const Engine::CultureInfo& RJCultureUtils::dateTimeParserCulture() {
    return *gParseCulture.load();
}

// ---- dates as text -----------------------------------------------------------------------------------

DateTime RJCultureUtils::ParseDateTime(std::string_view s, DateTime defaultValue) {
    // Fetched once, so the parse and the error text refer to the same culture even if another
    // thread switches it in between.
    const Engine::CultureInfo& culture = dateTimeParserCulture();
    auto parsed = DateTime::TryParse(s, culture);
    if (!parsed) {
        Engine::Debug::LogWarning("String '" + RJDetail::QuotedText(s) +
                                  "' was not recognized as a valid DateTime.");
        Engine::Debug::LogError(Engine::Format(
            "Could not convert value to DateTime using culture \"{1}\"!\nValue={0}\"", s, culture.Name()));
        return defaultValue;
    }
    return *parsed;
}

TimeSpan RJCultureUtils::ParseTimeSpan(std::string_view s, TimeSpan defaultValue) {
    auto parsed = TimeSpan::TryParse(s);
    if (!parsed) {
        Engine::Debug::LogWarning("String '" + RJDetail::QuotedText(s) +
                                  "' was not recognized as a valid TimeSpan.");
        Engine::Debug::LogError(
            Engine::Format("Could not convert value to TimeSpan using culture \"{1}\"!\nValue={0}\"", s,
                           dateTimeParserCulture().Name()));
        return defaultValue;
    }
    return *parsed;
}

void RJCultureUtils::ResetCultureForTests() {
    gParseCulture = &Engine::CultureInfo::Invariant();
    gAmazonDevice = false;
    DeviceName.reset();
    persistentDataPath.clear();
}

void RJUtils::ResetForTests() {
    // The clock and culture resets are protected in their own classes and are reachable here
    // because RJUtils derives from both.
    ResetClockForTests();
    ResetCultureForTests();
}

} // namespace OrvCore
