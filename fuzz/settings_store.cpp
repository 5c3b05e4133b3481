// The settings store reading whatever file it finds, then changing and writing it back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    static const std::string folder = Fuzz::TempFolder("settings");
    Engine::Application::SetPersistentDataPath(folder);
    Engine::SettingsStore::Reload();
    {
        std::ofstream out(Engine::SettingsStore::FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Engine::SettingsStore::Reload();
    // Keys and values from the input itself, so that odd texts reach the writer too.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string key = text.substr(0, text.size() / 2);
    Fuzz::Guard([&] {
        (void)Engine::SettingsStore::GetInt(key);
        (void)Engine::SettingsStore::GetFloat(key);
        (void)Engine::SettingsStore::GetString(key);
        Engine::SettingsStore::SetString(key, text.substr(text.size() / 2));
        Engine::SettingsStore::Reload();
        (void)Engine::SettingsStore::GetString(key);
    });
    return 0;
}
