// What the game asks about the device it runs on. A headless host has no phone to ask, so the
// answers come from a device profile: built-in values, replaced by a profile file or by tests.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/util/Math.h"

namespace Engine {

struct DeviceProfile {
    std::string deviceModel = "Quillfen Desktop";
    // The name the owner gave the device.
    std::string deviceName = "Desktop";
    // The country device.json gives the platform's default locale (two ISO letters); empty leaves
    // it to the region of the locale variables.
    std::string country;
    std::string deviceType = "Desktop";
    std::string graphicsDeviceVendor = "Quillfen";
    std::string graphicsDeviceName = "Headless";
    std::string operatingSystem = "Linux";
    int systemMemorySize = 8192;   // MB
    int graphicsMemorySize = 2048; // MB
    int processorFrequency = 2400; // MHz
    int screenWidth = 1920;        // pixels
    int maxTextureSize = 8192;
    long long freeStorageMB = 64000;
    long long totalStorageMB = 128000;
    // The network as the engine reports it: 0 none, 1 mobile data, 2 a local network.
    int internetReachability = 2;
    // The device's identifier for this installation; empty: made once and kept in the persistent
    // data folder.
    std::string uniqueIdentifier;
    // The platform asks the player before apps may track them for adverts, so the game explains
    // first with its own prompt (a desktop host does not ask).
    bool trackingPrompt = false;
    // The gyroscope's attitude (a unit quaternion) when the device has one; nothing: it has none.
    std::optional<Quaternion> gyroscope;
};

namespace Device {
const DeviceProfile& Current();
void Set(const DeviceProfile& profile);
void Reset();
// Reads a JSON object whose members are named like the fields above; members left out keep
// their built-in values. Its members "gameService" and "social" configure the platform's game
// service and the social kit (GameServicePlatform, SocialKit): left out, the device has no game
// service and no social login. False (profile and kits unchanged) when the file is missing or
// malformed.
bool LoadProfile(const std::string& path);
// The profile's uniqueIdentifier, or the one made for this persistent data folder (32 lower-case
// hex digits, kept in the file "device_id" there).
std::string UniqueIdentifier();

// ---- the gyroscope -------------------------------------------------------------------------------
// Whether the device has a gyroscope (the profile's "gyroscope" member).
bool HasGyroscope();
// The game switches the gyroscope on while it reads it; it starts off.
void SetGyroscopeOn(bool on);
bool GyroscopeOn();
// The device's orientation while the gyroscope is on; the identity while it is off or absent.
Quaternion GyroscopeAttitude();
// The player turns the device (scripts and tests stand in for the hand): the attitude becomes the
// given rotation when the device has a gyroscope, and the count of turns grows by one.
void TurnDevice(Quaternion attitude);
// How many times the device was turned, so that a reader sees a new tilt once.
int GyroscopeTurns();

// ---- the device class ---------------------------------------------------------------------------
// The client stands in for an Android handheld.
bool IsAndroidDevice();
// Whether the device counts as low-end. The level-of-detail settings know (a forced switch or
// the configuration in use); they answer through the provider, and without one it is false.
bool IsLowEndDevice();
void SetLowEndProvider(std::function<bool()> provider);
} // namespace Device

} // namespace Engine
