#include "engine/platform/Device.h"

#include "engine/platform/AdServiceKit.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/platform/SocialKit.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Uuid.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine::Device {

namespace {
DeviceProfile& Profile() {
    static DeviceProfile profile;
    return profile;
}

struct Gyroscope {
    bool on = false;
    int turns = 0;
};
Gyroscope& Gyro() {
    static Gyroscope gyro;
    return gyro;
}

// "gyroscope": {"attitude": [x, y, z, w]}. A member that does not read as a rotation leaves the
// device without a gyroscope (the touch steering stays) rather than failing the whole profile.
std::optional<Quaternion> ReadGyroscope(const Json::Object& o) {
    const Json::Value* v = o.if_contains("gyroscope");
    if (!v) {
        return std::nullopt;
    }
    const Json::Value* attitude = v->is_object() ? v->as_object().if_contains("attitude") : nullptr;
    if (attitude && attitude->is_array() && attitude->as_array().size() == 4) {
        float q[4] = {0, 0, 0, 0};
        bool numbers = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const Json::Value& c = attitude->as_array()[i];
            numbers = numbers && c.is_number();
            q[i] = numbers ? c.to_number<float>() : 0.0f;
        }
        const float norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        if (numbers && std::isfinite(norm) && norm > 1e-6f) {
            return Quaternion{q[0] / norm, q[1] / norm, q[2] / norm, q[3] / norm};
        }
    }
    Debug::LogWarning("device profile: \"gyroscope\" is not {\"attitude\": [x, y, z, w]} with a non-zero "
                      "rotation; the device has no gyroscope");
    return std::nullopt;
}

std::function<bool()>& LowEndProvider() {
    static std::function<bool()> provider;
    return provider;
}

template <class T> void ReadMember(const Json::Object& o, std::string_view key, T& out) {
    const Json::Value* v = o.if_contains(key);
    if (!v) {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!v->is_string()) {
            throw std::invalid_argument(std::string(key) + " is not a text");
        }
        out = std::string(v->as_string());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v->is_bool()) {
            throw std::invalid_argument(std::string(key) + " is not true or false");
        }
        out = v->as_bool();
    } else if constexpr (std::is_same_v<T, double>) {
        if (!v->is_number()) {
            throw std::invalid_argument(std::string(key) + " is not a number");
        }
        out = v->to_number<double>();
    } else {
        if (!v->is_int64()) {
            throw std::invalid_argument(std::string(key) + " is not an integer");
        }
        out = static_cast<T>(v->as_int64());
    }
}
const Json::Object* Section(const Json::Object& o, std::string_view key) {
    const Json::Value* v = o.if_contains(key);
    if (v && !v->is_object()) {
        throw std::invalid_argument(std::string(key) + " is not an object");
    }
    return v ? &v->as_object() : nullptr;
}

GameServicePlatform::Config ReadGameService(const Json::Object* o) {
    GameServicePlatform::Config c;
    if (!o) {
        return c;
    }
    using GameServicePlatform::Dialogue;
    c.available = true;
    ReadMember(*o, "available", c.available);
    ReadMember(*o, "signedIn", c.signedIn);
    ReadMember(*o, "id", c.playerId);
    ReadMember(*o, "name", c.playerName);
    ReadMember(*o, "answerSeconds", c.answerSeconds);
    std::string dialogue = "accepts";
    ReadMember(*o, "dialogue", dialogue);
    static constexpr std::pair<const char*, Dialogue> kDialogues[] = {{"accepts", Dialogue::Accepts},
                                                                      {"declines", Dialogue::Declines},
                                                                      {"fails", Dialogue::Fails},
                                                                      {"never", Dialogue::NeverAnswers}};
    const auto* found = std::find_if(std::begin(kDialogues), std::end(kDialogues),
                                     [&](const auto& d) { return dialogue == d.first; });
    if (found == std::end(kDialogues)) {
        throw std::invalid_argument("gameService.dialogue is not accepts, declines, fails or never");
    }
    c.dialogue = found->second;
    return c;
}

SocialKit::Config ReadSocial(const Json::Object* o) {
    SocialKit::Config c;
    if (!o) {
        return c;
    }
    ReadMember(*o, "loggedIn", c.loggedIn);
    ReadMember(*o, "id", c.userId);
    ReadMember(*o, "token", c.token);
    ReadMember(*o, "answerSeconds", c.answerSeconds);
    ReadMember(*o, "pictureUrl", c.pictureUrl);
    std::string dialogue = "accepts";
    ReadMember(*o, "dialogue", dialogue);
    static constexpr std::pair<const char*, SocialKit::Config::Dialogue> kSocialDialogues[] = {
        {"accepts", SocialKit::Config::Dialogue::Accepts},
        {"cancels", SocialKit::Config::Dialogue::Cancels},
        {"never", SocialKit::Config::Dialogue::NeverAnswers}};
    const auto* answer = std::find_if(std::begin(kSocialDialogues), std::end(kSocialDialogues),
                                      [&](const auto& d) { return dialogue == d.first; });
    if (answer == std::end(kSocialDialogues)) {
        throw std::invalid_argument("social.dialogue is not accepts, cancels or never");
    }
    c.dialogue = answer->second;
    if (const Json::Object* profile = Section(*o, "profile")) {
        c.profile = *profile;
    }
    std::string error;
    ReadMember(*o, "profileError", error);
    if (!error.empty()) {
        c.profileError = error;
    }
    return c;
}

// "ads": {"<placement>": {"load": "ok", "show": "rewarded", "count": 2}, ...}.
AdServiceKit::Config ReadAds(const Json::Object* o) {
    AdServiceKit::Config c;
    if (!o) {
        return c;
    }
    using AdServiceKit::LoadAnswer;
    using AdServiceKit::ShowEnd;
    static constexpr std::pair<const char*, LoadAnswer> kLoads[] = {
        {"ok", LoadAnswer::Ok}, {"fails", LoadAnswer::Fails}, {"never", LoadAnswer::Never}, {"sync", LoadAnswer::Sync}};
    static constexpr std::pair<const char*, ShowEnd> kShows[] = {{"rewarded", ShowEnd::Rewarded},
                                                                 {"unrewarded", ShowEnd::Unrewarded},
                                                                 {"fails", ShowEnd::Fails},
                                                                 {"closed", ShowEnd::Closed}};
    for (const auto& member : *o) {
        const std::string name(member.key());
        const Json::Object* entry = Section(*o, name);
        AdServiceKit::PlacementScript script;
        std::string load = "ok";
        std::string show = "rewarded";
        ReadMember(*entry, "load", load);
        ReadMember(*entry, "show", show);
        const auto* l = std::find_if(std::begin(kLoads), std::end(kLoads), [&](const auto& x) { return load == x.first; });
        if (l == std::end(kLoads)) {
            throw std::invalid_argument("ads." + name + ".load is not ok, fails, never or sync");
        }
        const auto* e = std::find_if(std::begin(kShows), std::end(kShows), [&](const auto& x) { return show == x.first; });
        if (e == std::end(kShows)) {
            throw std::invalid_argument("ads." + name + ".show is not rewarded, unrewarded, fails or closed");
        }
        script.load = l->second;
        script.show = e->second;
        if (entry->if_contains("count")) {
            int count = 0;
            ReadMember(*entry, "count", count);
            if (count < 0) {
                throw std::invalid_argument("ads." + name + ".count is below 0");
            }
            script.count = count;
        }
        if (!c.placements.contains(name)) {
            c.order.push_back(name);
        }
        c.placements[name] = script;
    }
    return c;
}

} // namespace

const DeviceProfile& Current() {
    return Profile();
}
void Set(const DeviceProfile& profile) {
    Profile() = profile;
}
void Reset() {
    Profile() = DeviceProfile{};
    Gyro() = Gyroscope{};
}

bool HasGyroscope() {
    return Profile().gyroscope.has_value();
}
void SetGyroscopeOn(bool on) {
    Gyro().on = on && HasGyroscope();
}
bool GyroscopeOn() {
    return Gyro().on;
}
Quaternion GyroscopeAttitude() {
    return Gyro().on && Profile().gyroscope ? *Profile().gyroscope : Quaternion::identity();
}
void TurnDevice(Quaternion attitude) {
    if (Profile().gyroscope) {
        Profile().gyroscope = attitude;
    }
    ++Gyro().turns;
}
int GyroscopeTurns() {
    return Gyro().turns;
}

bool LoadProfile(const std::string& path) {
    try {
        Json::Value doc = Json::Parse(Files::ReadAllText(path));
        if (!doc.is_object()) {
            throw std::invalid_argument("not a JSON object");
        }
        const Json::Object& o = doc.as_object();
        DeviceProfile p;
        ReadMember(o, "deviceModel", p.deviceModel);
        ReadMember(o, "deviceName", p.deviceName);
        ReadMember(o, "country", p.country);
        ReadMember(o, "deviceType", p.deviceType);
        ReadMember(o, "graphicsDeviceVendor", p.graphicsDeviceVendor);
        ReadMember(o, "graphicsDeviceName", p.graphicsDeviceName);
        ReadMember(o, "operatingSystem", p.operatingSystem);
        ReadMember(o, "systemMemorySize", p.systemMemorySize);
        ReadMember(o, "graphicsMemorySize", p.graphicsMemorySize);
        ReadMember(o, "processorFrequency", p.processorFrequency);
        ReadMember(o, "screenWidth", p.screenWidth);
        ReadMember(o, "maxTextureSize", p.maxTextureSize);
        ReadMember(o, "freeStorageMB", p.freeStorageMB);
        ReadMember(o, "totalStorageMB", p.totalStorageMB);
        ReadMember(o, "internetReachability", p.internetReachability);
        ReadMember(o, "uniqueIdentifier", p.uniqueIdentifier);
        ReadMember(o, "trackingPrompt", p.trackingPrompt);
        p.gyroscope = ReadGyroscope(o);
        const GameServicePlatform::Config gameService = ReadGameService(Section(o, "gameService"));
        const SocialKit::Config social = ReadSocial(Section(o, "social"));
        const AdServiceKit::Config ads = ReadAds(Section(o, "ads"));
        Profile() = p;
        AdServiceKit::Configure(ads);
        GameServicePlatform::Configure(gameService);
        SocialKit::Configure(social);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError("device profile " + path + ": " + e.what());
        return false;
    }
}

std::string UniqueIdentifier() {
    if (!Profile().uniqueIdentifier.empty()) {
        return Profile().uniqueIdentifier;
    }
    const std::string path = Application::persistentDataPath() + "/device_id";
    std::string id = Files::Exists(path) ? Files::ReadAllText(path) : std::string();
    const bool usable = id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                        });
    if (!usable) {
        // One that cannot be kept serves this run, so that the run asks the same device.
        static std::pair<std::string, std::string> unkept;
        if (unkept.first == path) {
            return unkept.second;
        }
        id = Uuid::NewText();
        id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
        try {
            Files::WriteReplacing(path, id);
        } catch (const Files::IoError& e) {
            Debug::LogWarning(std::string("the device identifier cannot be kept: ") + e.what());
            unkept = {path, id};
        }
    }
    return id;
}

bool IsAndroidDevice() {
    return true;
}

bool IsLowEndDevice() {
    const std::function<bool()>& provider = LowEndProvider();
    return provider ? provider() : false;
}

void SetLowEndProvider(std::function<bool()> provider) {
    LowEndProvider() = std::move(provider);
}

} // namespace Engine::Device
