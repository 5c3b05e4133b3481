// The device's bundle cache: bundle files kept by download address and 128-bit version hash, so
// that an unchanged bundle is read from disk instead of the network. An entry is only ever
// written after its bytes were checked against the version hash, and is checked again when read.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Bundle.h"

namespace Engine::BundleCache {

// The cache folder; by default "BundleCache" in the persistent data folder.
std::string Root();
void SetRoot(const std::string& folder);
bool ready();

// Whether the cache holds a good copy for (url, hash).
bool IsVersionCached(const std::string& url, const Hash128& hash);
// The cached bytes for (url, hash); none when absent. A copy that no longer matches its hash is
// deleted and counts as absent.
std::optional<std::vector<std::uint8_t>> Read(const std::string& url, const Hash128& hash);
// Keeps bytes for (url, hash) and drops the other versions of that url. False (and nothing kept)
// when the bytes do not match the hash or the file cannot be written (a full disk).
bool Store(const std::string& url, const Hash128& hash, std::span<const std::uint8_t> bytes);
// Store for bytes the caller has itself just checked against a valid hash: they are not hashed
// again (a bundle of a few hundred kilobytes takes about as long to hash as to write).
bool StoreChecked(const std::string& url, const Hash128& hash, std::span<const std::uint8_t> bytes);
// Bundles known by a version number rather than a hash: kept by (url, version) and, when a CRC is
// given, checked against its CRC-32 when read (a copy that fails the check is deleted and counts as
// absent). Storing one drops the other versions of that url, as Store does.
std::optional<std::vector<std::uint8_t>> ReadNumbered(const std::string& url, std::uint32_t version,
                                                      std::uint32_t crc);
bool StoreNumbered(const std::string& url, std::uint32_t version, std::span<const std::uint8_t> bytes);
// The CRC-32 of data, as numbered versions are checked.
std::uint32_t Crc32(std::span<const std::uint8_t> data);
// Removes every cached bundle; false when the folder could not be removed.
bool ClearCache();

// The largest total size the cache may take; older entries go first when a store goes over it.
void SetMaximumAvailableDiskSpace(std::uint64_t bytes);
std::uint64_t maximumAvailableDiskSpace();

// Whether entries are to be kept compressed; a headless cache keeps the setting and writes the
// bytes as they came.
void SetCompressionEnabled(bool enabled);
bool compressionEnabled();

// The address without its query, used as the cache key's base.
std::string KeyOf(const std::string& url);

} // namespace Engine::BundleCache
