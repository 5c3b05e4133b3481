#include "core/OrvCSUtils.h"

#include <mutex>

#include "core/OrvAndroidPlugin.h"
#include "engine/platform/Application.h"
#include "engine/util/Hash.h"
#include "engine/util/Log.h"

namespace {
std::recursive_mutex& Locker() {
    static std::recursive_mutex locker;
    return locker;
}
} // namespace

// Manifest values come through the Android bridge; every other host answers empty.
std::string OrvCSUtils::GetManifestKeyString(const std::string& key) {
    return OrvAndroidPlugin::GetManifestKeyString(key);
}
int OrvCSUtils::GetManifestKeyInt(const std::string& key) {
    return OrvAndroidPlugin::GetManifestKeyInt(key);
}
float OrvCSUtils::GetManifestKeyFloat(const std::string& key) {
    return OrvAndroidPlugin::GetManifestKeyFloat(key);
}
bool OrvCSUtils::GetManifestKeyBool(const std::string& key) {
    return OrvAndroidPlugin::GetManifestKeyBool(key);
}

bool OrvCSUtils::IsPushNotificationsEnabled() {
    return Engine::Application::platform() == Engine::RuntimePlatform::Android;
}

std::string OrvCSUtils::UTF8ToString(const std::vector<std::uint8_t>& bytes) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0, n = bytes.size();
    while (i < n) {
        std::uint8_t c = bytes[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + std::size_t(len) <= n;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (int k = 1; ok && k < len; ++k) {
            std::uint8_t cc = bytes[i + std::size_t(k)];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are invalid too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) {
            ok = false;
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(&bytes[i]), std::size_t(len));
            i += std::size_t(len);
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::vector<std::uint8_t> OrvCSUtils::StringToUTF8(std::string_view str) {
    return std::vector<std::uint8_t>(str.begin(), str.end());
}

std::string OrvCSUtils::Md5Sum(std::string_view strToEncrypt) {
    return Engine::Hash::Md5Hex(strToEncrypt);
}

std::string OrvCSUtils::Md5Sum(const std::vector<std::uint8_t>& bytes) {
    return Engine::Hash::Md5Hex(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
}

std::optional<std::string> OrvCSUtils::GetFirstWord(const std::optional<std::string>& str,
                                                    std::optional<std::string>& rest,
                                                    std::string_view delimiters) {
    if (!str) {
        rest.reset();
        return std::nullopt;
    }
    const std::string& s = *str;
    auto isDelimiter = [&](char c) { return delimiters.find(c) != std::string_view::npos; };
    std::size_t i = 0;
    while (i < s.size() && isDelimiter(s[i])) {
        ++i;
    }
    std::size_t wordStart = i;
    while (i < s.size() && !isDelimiter(s[i])) {
        ++i;
    }
    std::string word = s.substr(wordStart, i - wordStart);
    while (i < s.size() && isDelimiter(s[i])) {
        ++i;
    }
    rest = s.substr(i);
    if (word.empty()) {
        return std::nullopt;
    }
    return word;
}

void OrvCSUtils::LockAndCallFunction(const LockFunction& f, const std::any& param) {
    if (!f) {
        return;
    }
    std::lock_guard lock(Locker());
    f(param);
}

std::shared_ptr<void> OrvCSUtils::CreateObjectByTypeName(std::string_view typeName) {
    return Engine::TypeRegistry::Create(typeName);
}

std::shared_ptr<void> OrvCSUtils::CreateObjectByType(const std::type_info* t) {
    if (!t) {
        return nullptr;
    }
    if (*t == typeid(std::string)) {
        return std::make_shared<std::string>();
    }
    const Engine::TypeRegistry::Entry* entry = Engine::TypeRegistry::Find(*t);
    if (!entry) {
        Engine::Debug::LogError("CreateObjectByType: " + Engine::TypeFullName(*t) +
                                " is not registered and cannot be made");
        return nullptr;
    }
    return entry->makeAs.at(entry->type)();
}
