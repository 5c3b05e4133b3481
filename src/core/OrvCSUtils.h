// Platform questions, MD5 checksums, text encoding and a global lock.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/objects/TypeRegistry.h"

class OrvCSUtils {
public:
    using LockFunction = std::function<void(const std::any&)>;

    // The Android manifest's meta-data values; off Android an empty text, 0, 0 or false.
    static std::string GetManifestKeyString(const std::string& key);
    static int GetManifestKeyInt(const std::string& key);
    static float GetManifestKeyFloat(const std::string& key);
    static bool GetManifestKeyBool(const std::string& key);

    static bool IsPushNotificationsEnabled();
    // Whether another app plays music is not asked on this platform.
    static bool IsMusicPlaying() { return false; }
    static std::string GetShortVersionString() { return {}; }
    static std::string GetBuildVersion() { return {}; }
    static std::string GetBuildDate() { return {}; }
    static std::string GetBundleID() { return {}; }
    static std::string GetLanguageCode() { return "en"; }

    // UTF-8 decoding (invalid bytes become U+FFFD) and encoding (no byte-order mark).
    static std::string UTF8ToString(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> StringToUTF8(std::string_view str);

    // MD5 as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);
    static std::string Md5Sum(const std::vector<std::uint8_t>& bytes);

    // The first word of str between delimiter characters, with the text after it (and its
    // following delimiters) in rest; none when there is no word.
    static std::optional<std::string> GetFirstWord(const std::optional<std::string>& str,
                                                   std::optional<std::string>& rest,
                                                   std::string_view delimiters);

    // Calls f(param) while holding the one global lock; the lock is released also when f throws.
    static void LockAndCallFunction(const LockFunction& f, const std::any& param);

    // A new default-constructed instance of the type registered under that full dotted name
    // (see Engine::TypeRegistry), or nullptr when no type has the name. The typed form also
    // answers nullptr when the type is not a T.
    static std::shared_ptr<void> CreateObjectByTypeName(std::string_view typeName);
    template <class T> static std::shared_ptr<T> CreateObjectByTypeName(std::string_view typeName) {
        return Engine::TypeRegistry::Create<T>(typeName);
    }
    // nullptr for no type; an empty std::string for the text type; otherwise a new instance of
    // the registered type (nullptr, with a logged error, for a type nobody registered).
    static std::shared_ptr<void> CreateObjectByType(const std::type_info* t);
};
