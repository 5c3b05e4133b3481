#include "core/data/Language.h"

#include "engine/util/Text.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameHost.h"
#include "core/data/LanguageFont.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/util/Xml.h"

namespace {

// Texts are looked up by a key's view, with no copy of the key.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// A text and the switch that read it. A switch reads its sheets over the entries already there,
// so that a key both languages have keeps its entry and its text's room (a reload of the same
// language keeps nearly all), and then drops the entries it did not read.
struct SheetText {
    std::string text;
    unsigned read = 0;
};

struct State {
    bool initialized = false;
    LocalizationSettings settings;
    std::vector<std::string> availableLanguages;
    LanguageCode currentLanguage = LanguageCode::N;
    std::unordered_map<std::string, SheetText, KeyHash, std::equal_to<>> allEntrySheets;
    unsigned switches = 0;
    Engine::Ref<Engine::GameObject> fontObj;
    Engine::Ref<Engine::Component> currentLangFont;
    // The keys already reported as missing: a run names each missing text once.
    std::set<std::string, std::less<>> reportedMissing;
};

// Texts are asked from loader threads too.
std::mutex gReportedMutex;

State& S() {
    // Left to the operating system at exit: tearing down every text costs a short run more than
    // its first frame's texts.
    static State& s = *new State;
    return s;
}

bool IsAvailable(std::string_view name) {
    const auto& list = S().availableLanguages;
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

inline std::string_view TrimBlanks(std::string_view s) {
    return Engine::Trim(s);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// A sheet's entries in document order: the first attribute's value (none when the entry has no
// attribute) and the text as written, its entities still in it.
struct SheetEntry {
    std::optional<std::string_view> key;
    std::string_view text;
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool NameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }

bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

constexpr std::pair<std::string_view, char> kNamedEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

// The length of the named entity at the start of text, 0 for anything else.
std::size_t NamedEntity(std::string_view text, char* decoded = nullptr) {
    for (const auto& [name, c] : kNamedEntities) {
        if (text.starts_with(name)) {
            if (decoded) {
                *decoded = c;
            }
            return name.size();
        }
    }
    return 0;
}

// True when every '&' of the text starts one of the five named entities.
bool OnlyNamedEntities(std::string_view text) {
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        if (NamedEntity(text.substr(at)) == 0) {
            return false;
        }
    }
    return true;
}

// The text with its named entities decoded, as the XML reader gives it.
std::string Decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t amp = text.find('&', i);
        out.append(text.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i));
        if (amp == std::string_view::npos) {
            break;
        }
        char c = 0;
        i = amp + NamedEntity(text.substr(amp), &c);
        out += c;
    }
    return out;
}

// Reads a sheet in the plain form this game's sheets are written in: an XML declaration, one root
// element, elements with attributes in double or single quotes and only blanks between them, and
// entries whose text holds no markup. False for anything else (comments, CDATA, processing
// instructions, character references and other entities, a carriage return, a tab or line feed
// in an attribute, an entity in one, mixed text, an end tag that does not match, ...): the XML
// reader then reads the sheet, and it gives the same entries for every sheet this accepts.
bool ReadPlainSheet(std::string_view doc, std::vector<SheetEntry>& entries) {
    if (doc.find('\r') != std::string_view::npos) {
        return false;
    }
    std::size_t pos = 0;
    if (doc.starts_with("<?xml") && doc.size() > 5 && Blank(doc[5])) {
        const std::size_t end = doc.find("?>");
        if (end == std::string_view::npos) {
            return false;
        }
        pos = end + 2;
    }
    std::vector<std::string_view> open;
    int roots = 0;
    const auto skipBlanks = [&] {
        while (pos < doc.size() && Blank(doc[pos])) {
            ++pos;
        }
    };
    const auto readName = [&](std::string_view& name) {
        const std::size_t start = pos;
        if (pos >= doc.size() || !NameStart(doc[pos])) {
            return false;
        }
        while (pos < doc.size() && NameChar(doc[pos])) {
            ++pos;
        }
        name = doc.substr(start, pos - start);
        return true;
    };
    while (true) {
        skipBlanks();
        if (pos >= doc.size()) {
            break;
        }
        if (doc[pos] != '<' || pos + 1 >= doc.size()) {
            return false;
        }
        ++pos;
        if (doc[pos] == '/') {
            ++pos;
            std::string_view name;
            if (!readName(name)) {
                return false;
            }
            skipBlanks();
            if (pos >= doc.size() || doc[pos] != '>' || open.empty() || open.back() != name) {
                return false;
            }
            ++pos;
            open.pop_back();
            continue;
        }
        std::string_view name;
        if (!readName(name)) {
            return false;
        }
        if (open.empty() && ++roots > 1) {
            return false;
        }
        std::optional<std::string_view> first;
        bool closed = false;
        while (true) {
            const std::size_t before = pos;
            skipBlanks();
            if (pos >= doc.size()) {
                return false;
            }
            if (doc[pos] == '>') {
                ++pos;
                break;
            }
            if (doc[pos] == '/') {
                if (pos + 1 >= doc.size() || doc[pos + 1] != '>') {
                    return false;
                }
                pos += 2;
                closed = true;
                break;
            }
            std::string_view attribute;
            if (pos == before || !readName(attribute)) {
                return false;
            }
            skipBlanks();
            if (pos >= doc.size() || doc[pos] != '=') {
                return false;
            }
            ++pos;
            skipBlanks();
            if (pos >= doc.size() || (doc[pos] != '"' && doc[pos] != '\'')) {
                return false;
            }
            const char quote = doc[pos++];
            const std::size_t end = doc.find(quote, pos);
            if (end == std::string_view::npos) {
                return false;
            }
            const std::string_view value = doc.substr(pos, end - pos);
            for (const char c : value) {
                if (c == '<' || c == '&' || c == '\t' || c == '\n') {
                    return false;
                }
            }
            if (!first) {
                first = value;
            }
            pos = end + 1;
        }
        if (name != "entry") {
            if (!closed) {
                open.push_back(name);
            }
            continue;
        }
        SheetEntry entry{first, std::string_view()};
        if (!closed) {
            const std::size_t end = doc.find('<', pos);
            if (end == std::string_view::npos) {
                return false;
            }
            entry.text = doc.substr(pos, end - pos);
            if (!OnlyNamedEntities(entry.text)) {
                return false;
            }
            pos = end;
            if (!doc.substr(pos).starts_with(std::string_view("</entry"))) {
                return false;
            }
            pos += 7;
            skipBlanks();
            if (pos >= doc.size() || doc[pos] != '>') {
                return false;
            }
            ++pos;
        }
        entries.push_back(std::move(entry));
    }
    return open.empty() && roots == 1;
}

LocalizationSettings LoadSettings() {
    LocalizationSettings settings;
    auto text = Engine::TextAssets::Load("Languages/LocalizationSettings");
    if (!text) {
        Engine::Debug::Log("Languages/LocalizationSettings missing");
        return settings;
    }
    std::string error;
    auto value = Engine::Json::TryParse(*text, &error);
    if (!value || !value->is_object()) {
        Engine::Debug::LogError("Languages/LocalizationSettings unreadable: " + error);
        return settings;
    }
    const auto& o = value->as_object();
    if (auto it = o.find("sheetTitles"); it != o.end() && it->value().is_array()) {
        for (const auto& v : it->value().as_array()) {
            if (v.is_string()) {
                settings.sheetTitles.emplace_back(v.as_string());
            }
        }
    }
    if (auto it = o.find("useSystemLanguagePerDefault"); it != o.end() && it->value().is_bool()) {
        settings.useSystemLanguagePerDefault = it->value().as_bool();
    }
    if (auto it = o.find("defaultLangCode"); it != o.end() && it->value().is_string()) {
        settings.defaultLangCode = std::string(it->value().as_string());
    }
    return settings;
}

// Font holders come with the downloaded content; before the downloader exists none is loaded.
bool BundleDownloaderExists() {
    return OrvCore::GetGameHost().HasContentDownloader();
}

void BroadcastChangedLanguage(LanguageCode code) {
    if (!Engine::Runtime::Current()) {
        return;
    }
    std::vector<Engine::Ref<Engine::GameObject>> roots;
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
        Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i);
        if (!scene || !scene->isLoaded()) {
            continue;
        }
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            roots.emplace_back(root);
        }
    }
    for (const auto& root : roots) {
        if (Engine::GameObject* go = root.Get()) {
            go->BroadcastMessage("ChangedLanguage", code);
        }
    }
}

} // namespace

LanguageCode Language::SystemLanguageToCode(std::string_view systemLanguage) {
    // Basque, Faroese, Latvian and Swedish map to BA, FA, LA and SW: the codes the language
    // sheets of those languages are filed under.
    static constexpr std::pair<std::string_view, LanguageCode> kMap[] = {
        {"Afrikaans", LanguageCode::AF},  {"Arabic", LanguageCode::AR},
        {"Basque", LanguageCode::BA},     {"Belarusian", LanguageCode::BE},
        {"Bulgarian", LanguageCode::BG},  {"Catalan", LanguageCode::CA},
        {"Chinese", LanguageCode::ZH},    {"Czech", LanguageCode::CS},
        {"Danish", LanguageCode::DA},     {"Dutch", LanguageCode::NL},
        {"English", LanguageCode::EN},    {"Estonian", LanguageCode::ET},
        {"Faroese", LanguageCode::FA},    {"Finnish", LanguageCode::FI},
        {"French", LanguageCode::FR},     {"German", LanguageCode::DE},
        {"Greek", LanguageCode::EL},      {"Hebrew", LanguageCode::HE},
        {"Hungarian", LanguageCode::HU},  {"Icelandic", LanguageCode::IS},
        {"Indonesian", LanguageCode::ID}, {"Italian", LanguageCode::IT},
        {"Japanese", LanguageCode::JA},   {"Korean", LanguageCode::KO},
        {"Latvian", LanguageCode::LA},    {"Lithuanian", LanguageCode::LT},
        {"Norwegian", LanguageCode::NO},  {"Polish", LanguageCode::PL},
        {"Portuguese", LanguageCode::PT}, {"Romanian", LanguageCode::RO},
        {"Russian", LanguageCode::RU},    {"SerboCroatian", LanguageCode::SH},
        {"Slovak", LanguageCode::SK},     {"Slovenian", LanguageCode::SL},
        {"Spanish", LanguageCode::ES},    {"Swedish", LanguageCode::SW},
        {"Thai", LanguageCode::TH},       {"Turkish", LanguageCode::TR},
        {"Ukrainian", LanguageCode::UK},  {"Vietnamese", LanguageCode::VI},
    };
    for (const auto& [name, code] : kMap) {
        if (name == systemLanguage) {
            return code;
        }
    }
    return LanguageCode::N;
}

void Language::Reset() {
    State& s = S();
    s = State{};
}

void Language::EnsureInitialized() {
    if (!S().initialized) {
        Initialize();
    }
}

void Language::Initialize() {
    State& s = S();
    s.initialized = true;
    s.currentLanguage = LanguageCode::N;
    s.settings = LoadSettings();
    s.availableLanguages.clear();
    if (s.settings.sheetTitles.empty()) {
        Engine::Debug::Log("None available");
    } else {
        // One listing of the folder instead of a look-up per language and extension.
        const std::vector<std::string> present = Engine::TextAssets::List("Languages");
        for (const auto& member : Engine::EnumTraits<LanguageCode>::members) {
            const std::string name(member.name);
            if (std::binary_search(present.begin(), present.end(),
                                   "Languages/" + name + "_" + baseSheetTtile)) {
                s.availableLanguages.push_back(name);
            }
        }
    }
    // What the first loads left and nothing uses goes before the texts are read.
    OrvCore::GetGameHost().ReleaseUnreferencedAssets("Language");

    if (s.settings.sheetTitles.empty()) {
        // Nothing can be switched to: every key reads as itself.
        return;
    }
    if (s.availableLanguages.empty()) {
        Engine::Debug::Log("None available");
        return;
    }

    const std::string saved = Engine::SettingsStore::GetString(kSavedLanguageKey);
    if (!saved.empty() && IsAvailable(saved)) {
        SwitchLanguage(*LanguageCodeFromName(saved));
        return;
    }

    LanguageCode chosen = LanguageCodeFromName(s.settings.defaultLangCode).value_or(LanguageCode::N);
    if (s.settings.useSystemLanguagePerDefault) {
        LanguageCode device = SystemLanguageToCode(Engine::DeviceLanguage::SystemLanguage());
        if (device == LanguageCode::N) {
            const std::string culture = Engine::DeviceLanguage::CultureTwoLetterName();
            if (culture != "iv") {
                device = LanguageCodeFromName(Upper(culture)).value_or(LanguageCode::N);
            }
        }
        if (IsAvailable(LanguageCodeName(device))) {
            chosen = device;
        } else if (device == LanguageCode::EN && IsAvailable("EN_GB")) {
            chosen = LanguageCode::EN_GB;
        } else if (device == LanguageCode::PT && IsAvailable("PT_BR")) {
            chosen = LanguageCode::PT_BR;
        }
    }
    SwitchLanguage(chosen);
}

std::string Language::Get(std::string_view key) {
    return Get(key, "");
}

std::string Language::Get(std::string_view key, std::string_view sheetTitle) {
    EnsureInitialized();
    if (!sheetTitle.empty()) {
        return std::string(key);
    }
    if (auto text = Find(key)) {
        return *std::move(text);
    }
    const auto& map = S().allEntrySheets;
    // With no sheet read at all every text is missing, which the sheet loading reports itself.
    if (key.starts_with("!!") && !map.empty()) {
        State& s = S();
        const std::lock_guard lock(gReportedMutex);
        if (s.reportedMissing.insert(std::string(key)).second) {
            Engine::Debug::LogError("no English text for " + std::string(key));
        }
    }
    return std::string(key);
}

std::optional<std::string> Language::Find(std::string_view key) {
    EnsureInitialized();
    const auto& map = S().allEntrySheets;
    auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional<std::string>(it->second.text);
}

std::vector<std::string> Language::GetLanguages() {
    EnsureInitialized();
    return S().availableLanguages;
}

bool Language::SwitchLanguage(std::string_view langCode) {
    return SwitchLanguage(LanguageCodeFromName(Upper(langCode)).value_or(LanguageCode::N));
}

bool Language::SwitchLanguage(LanguageCode code) {
    EnsureInitialized();
    State& s = S();
    if (IsAvailable(LanguageCodeName(code))) {
        Switch(code);
        return true;
    }
    Engine::Debug::LogError("Could not switch from language " + LanguageCodeName(s.currentLanguage) + " to " +
                            LanguageCodeName(code));
    if (s.currentLanguage == LanguageCode::N && !s.availableLanguages.empty()) {
        const LanguageCode first = *LanguageCodeFromName(s.availableLanguages.front());
        Switch(first);
        Engine::Debug::Log("Switched to " + LanguageCodeName(first) + " instead");
    }
    return false;
}

void Language::ReloadLanguage() {
    EnsureInitialized();
    // With no language available there is nothing to rebuild.
    if (S().currentLanguage == LanguageCode::N && S().availableLanguages.empty()) {
        return;
    }
    SwitchLanguage(S().currentLanguage);
}

void Language::Switch(LanguageCode code) {
    State& s = S();
    const std::string name = LanguageCodeName(code);
    Engine::SettingsStore::SetString(kSavedLanguageKey, name);
    s.currentLanguage = code;
    ++s.switches;
    const bool hadTexts = !s.allEntrySheets.empty();

    std::vector<std::string> sheets = s.settings.sheetTitles;
    LocalizationDataManager* table =
        LocalizationDataManager::HasInstance() ? &LocalizationDataManager::Instance() : nullptr;
    if (table) {
        for (const LocalizationData* row : table->GetDatabase()) {
            const std::string& id = row->ID();
            const std::size_t last = id.rfind('_');
            if (last == std::string::npos) {
                continue;
            }
            const std::string sheet = id.substr(last + 1);
            if (id.substr(0, last) == name &&
                std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) {
                sheets.push_back(sheet);
            }
        }
    }

    for (const std::string& sheet : sheets) {
        const std::string id = name + "_" + sheet;
        // A table's sheet is read where the table keeps it (a sheet is a few hundred kilobytes).
        std::string builtInText;
        const std::string* document = nullptr;
        if (const LocalizationData* row = table ? table->GetData(id, true) : nullptr) {
            document = &row->XMLString;
        } else if (auto builtIn = Engine::TextAssets::Load("Languages/" + id)) {
            builtInText = std::move(*builtIn);
            document = &builtInText;
        }
        if (document && !document->empty()) {
            ReadSheet(*document);
        }
    }
    if (hadTexts) {
        std::erase_if(s.allEntrySheets, [&s](const auto& entry) { return entry.second.read != s.switches; });
    }

    OrvCore::GetGameHost().ReapplyLocalizedAssets();
    LoadFontAsset(code);
    BroadcastChangedLanguage(code);
}

void Language::ReadSheet(const std::string& document) {
    // Most sheets are read without building the XML reader's tree.
    std::vector<SheetEntry> plain;
    Engine::Xml::Document doc;
    std::vector<Engine::Xml::Node> nodes;
    if (!ReadPlainSheet(document, plain)) {
        plain.clear();
        std::string error;
        if (!doc.Load(document, &error)) {
            // A broken sheet must not take the others with it.
            Engine::Debug::LogError("Could not read a language sheet: " + error);
            return;
        }
        nodes = doc.ElementsByName("entry");
    }
    const bool fromTree = !nodes.empty();
    const std::size_t count = fromTree ? nodes.size() : plain.size();
    State& s = S();
    auto& map = s.allEntrySheets;
    const bool fresh = map.empty();
    map.reserve(map.size() + count);
    std::optional<std::string> treeKey;
    std::string text; // one buffer for every entry's text
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::string_view> key;
        if (fromTree) {
            treeKey = nodes[i].FirstAttributeValue();
            if (treeKey) {
                key = *treeKey;
                text.assign(TrimBlanks(nodes[i].InnerText()));
            }
        } else if (plain[i].key) {
            key = *plain[i].key;
            const std::string_view raw = plain[i].text;
            if (raw.find('&') == std::string_view::npos) {
                text.assign(TrimBlanks(raw));
            } else {
                text.assign(TrimBlanks(Decoded(raw)));
            }
        }
        if (!key) {
            continue;
        }
        // The sheets are written with their entities escaped once more than XML needs.
        if (text.find('&') != std::string::npos) {
            ReplaceAll(text, "&apos;", "'");
            ReplaceAll(text, "&quot;", "\"");
            ReplaceAll(text, "&gt;", ">");
            ReplaceAll(text, "&lt;", "<");
            ReplaceAll(text, "&amp;", "&");
        }
        // Into an empty map (a first start) nearly every entry is new: it is placed with no
        // look-up of its own.
        auto it = fresh ? map.end() : map.find(*key);
        if (it == map.end()) {
            it = map.emplace(std::string(*key), SheetText{}).first;
        }
        it->second.text.assign(text);
        it->second.read = s.switches;
    }
}

std::shared_ptr<Engine::Asset> Language::GetAsset(std::string_view name) {
    EnsureInitialized();
    return OrvCore::GetGameHost().FindResource("FontAssets/" + LanguageCodeName(S().currentLanguage) + "/" +
                                               std::string(name));
}

std::string Language::GetLanguageName(std::string_view code) {
    return OrvCore::OrvLocalization::Get("!!LANG_NAME_" + std::string(code));
}

bool Language::DoesNeedFontAssetODB() {
    const LanguageCode c = currentLanguage();
    return c == LanguageCode::JA || c == LanguageCode::KO || c == LanguageCode::RU;
}

void Language::LoadFontAsset(LanguageCode code) {
    State& s = S();
    if (code == LanguageCode::EN || !BundleDownloaderExists()) {
        return;
    }
    if (const LanguageFont* holder = CurrentLangFont(); holder && holder->ServedLanguage() == code) {
        return;
    }
    const std::string path = "FontAssets/" + LanguageCodeName(s.currentLanguage) + "/FontHolder";
    // Until the language's font bundle has arrived the texts keep the font they have.
    Engine::GameObject* font = OrvCore::GetGameHost().IsOnDemandResourceMissing(path)
                                   ? s.fontObj.Get()
                                   : Engine::Resources::Load(path);
    s.fontObj.Reset(font);
    s.currentLangFont.Reset(font ? dynamic_cast<Engine::Component*>(font->GetComponent<LanguageFont>())
                                 : nullptr);
}

const LanguageFont* Language::CurrentLangFont() {
    return dynamic_cast<const LanguageFont*>(S().currentLangFont.Get());
}

std::string Language::GetRGXFont() {
    const LanguageFont* holder = CurrentLangFont();
    return holder ? holder->GetFontAsset() : std::string();
}

std::string Language::GetRGXFontMaterial(std::string_view material) {
    const LanguageFont* holder = CurrentLangFont();
    return holder ? holder->GetFontMaterial(material).value_or(std::string()) : std::string();
}

LanguageCode Language::currentLanguage() {
    EnsureInitialized();
    return S().currentLanguage;
}

const LocalizationSettings& Language::settings() {
    EnsureInitialized();
    return S().settings;
}

std::string LanguageCodeName(LanguageCode code) {
    return Engine::EnumToString(code);
}

std::optional<LanguageCode> LanguageCodeFromName(std::string_view text) {
    for (const auto& member : Engine::EnumTraits<LanguageCode>::members) {
        if (member.name == text) {
            return member.value;
        }
    }
    return std::nullopt;
}
