/*
 * Reads zip archives from memory with its own parser and writes them with libzip. Opening loads
 * all bytes into Impl, and ReadDirectory turns the central directory into entries plus a name
 * index. Read then finds an entry, locates its data through DataOffset, copies or inflates it and
 * checks its CRC. Writing goes through AddEntries for files and memory alike, and libzip reads the
 * contents only at zip_close. Opening and reading report failures as codes, while writing throws
 * ZipError.
 */
#include "engine/Zip.h"

#include <ctime>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "engine/Files.h"
#include "engine/ZipInflate.h"

namespace Engine::Zip {

// kErrorTooLarge is tested first because libzip has no text for it; other codes are looked up
// there.
std::string ErrorText(int code) {
    if (code == kErrorTooLarge) {
        return "Entry expands past the size cap";
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The reader is our own: the whole archive is held in memory, its directory read once, and each
// entry inflated straight from those bytes with one reused inflate state. Nothing is sized from
// what the directory claims until the data bears it out, and entry times are never converted
// (nothing reads them).
namespace {

// Zip numbers are little-endian. Building them byte by byte works at any alignment: bytes 0x34
// 0x12 give 0x1234.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// Sizes of the fixed parts only; names, extra fields and comments follow them with their own
// lengths.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;

// One directory record. Sizes and offset are 64 bits wide so that zip64 values fit.
struct Entry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localOffset = 0;
};

} // namespace

struct Archive::Impl {
    std::vector<std::uint8_t> bytes;
    std::vector<Entry> entries;
    // The keys point into the names held by entries, so entries must not grow or move once this is
    // filled.
    std::unordered_map<std::string_view, std::size_t> byName; // first entry of each name
    // Read is const but shares one inflater between callers; this lock lets one of them use it at
    // a time.
    mutable std::mutex inflateLock;
    mutable Inflater inflater{Inflater::Format::Raw};

    // The directory, read into entries; a zip library error code on failure.
    int ReadDirectory(bool checkConsistency);
    // Where an entry's data starts, or none when its local header does not fit the archive.
    std::optional<std::uint64_t> DataOffset(const Entry& entry) const;
};

// Finds the end record, takes the directory's position from it (or from its zip64 counterpart),
// then walks the records. Each length is checked against the bytes left before it is used.
int Archive::Impl::ReadDirectory(bool checkConsistency) {
    const std::size_t n = bytes.size();
    if (n == 0) {
        return 0; // an empty file is an empty archive
    }
    if (n < kEndSize) {
        return ZIP_ER_NOZIP;
    }
    // The end record sits in the last 22 bytes plus at most a 64 KB comment.
    std::size_t end = std::string::npos;
    // Lowest place the end record can start. For 70000 bytes that is 70000 - 22 - 65535 = 4443;
    // for 100 bytes it is 0.
    const std::size_t lowest = n - kEndSize > kMaxComment ? n - kEndSize - kMaxComment : 0;
    // Searches backwards from n - 22 down to and including lowest. Comparing before the decrement
    // keeps the unsigned index from being used below 0.
    for (std::size_t at = n - kEndSize + 1; at-- > lowest;) {
        // The signature can also occur by chance, so the comment length must fit in the file as
        // well.
        if (U32(&bytes[at]) == kEndSignature && at + kEndSize + U16(&bytes[at + 20]) <= n) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) {
        return ZIP_ER_NOZIP;
    }
    const std::uint8_t* e = &bytes[end];
    // This disk's number and the directory's disk must both be 0: archives split over several
    // disks are refused.
    if (U16(e + 4) != 0 || U16(e + 6) != 0) {
        return ZIP_ER_MULTIDISK;
    }
    std::uint64_t count = U16(e + 10);
    std::uint64_t directorySize = U32(e + 12);
    std::uint64_t directoryOffset = U32(e + 16);
    // All bits set means the real value is in the zip64 record. Without a locator the values stand
    // as they are, so exactly 65535 entries can still be read.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        // The 20-byte locator sits directly before the end record and holds the zip64 record's
        // offset at byte 8.
        if (end >= 20 && U32(&bytes[end - 20]) == kEnd64LocatorSignature) {
            std::uint64_t at = U64(&bytes[end - 20 + 8]);
            // The first test keeps n - at from wrapping; 56 is the fixed size of the zip64 end
            // record.
            if (at > n || n - at < 56 || U32(&bytes[at]) != kEnd64Signature) {
                return ZIP_ER_INCONS;
            }
            const std::uint8_t* e64 = &bytes[at];
            count = U64(e64 + 32);
            directorySize = U64(e64 + 40);
            directoryOffset = U64(e64 + 48);
        }
    }
    // Compared by subtraction, because the sum of two 64-bit values from the file could wrap and
    // look small.
    if (directoryOffset > n || directorySize > n - directoryOffset) {
        return ZIP_ER_INCONS;
    }
    // The count is a claim: reserve no more than the directory's bytes can hold.
    entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, directorySize / kCentralSize)));
    std::uint64_t at = directoryOffset;
    const std::uint64_t directoryEnd = directoryOffset + directorySize;
    for (std::uint64_t i = 0; i < count; ++i) {
        // at never passes directoryEnd, so the difference cannot wrap, and 46 remaining bytes make
        // the fixed fields readable.
        if (directoryEnd - at < kCentralSize || U32(&bytes[at]) != kCentralSignature) {
            return ZIP_ER_INCONS;
        }
        const std::uint8_t* c = &bytes[at];
        const std::size_t nameLength = U16(c + 28), extraLength = U16(c + 30), commentLength = U16(c + 32);
        // The variable parts must fit too, before the name and extra field are read.
        if (directoryEnd - at - kCentralSize < nameLength + extraLength + commentLength) {
            return ZIP_ER_INCONS;
        }
        Entry entry;
        entry.flags = U16(c + 8);
        entry.method = U16(c + 10);
        entry.crc = U32(c + 16);
        entry.compressedSize = U32(c + 20);
        entry.size = U32(c + 24);
        entry.localOffset = U32(c + 42);
        entry.name.assign(reinterpret_cast<const char*>(c + kCentralSize), nameLength);
        // Sizes and offset past 32 bits live in the zip64 extra field, in this order.
        const std::uint8_t* x = c + kCentralSize + nameLength;
        // The extra field is a row of blocks, each with a 2-byte id, a 2-byte length and its data.
        // A block with 8 data bytes moves k on by 12.
        for (std::size_t k = 0; k + 4 <= extraLength;) {
            const std::size_t id = U16(x + k), length = U16(x + k + 2);
            // A block that runs past the field ends the walk; the entry keeps what it has so far.
            if (k + 4 + length > extraLength) {
                break;
            }
            if (id == 0x0001) {
                const std::uint8_t* v = x + k + 4;
                std::size_t left = length;
                // The zip64 block holds only the fields whose 32-bit form is all ones. If just the
                // offset is, the first 8 bytes are the offset, and the two earlier calls consume
                // nothing.
                auto take = [&](std::uint64_t& field) {
                    if (field == 0xFFFFFFFF && left >= 8) {
                        field = U64(v);
                        v += 8;
                        left -= 8;
                    }
                };
                take(entry.size);
                take(entry.compressedSize);
                take(entry.localOffset);
            }
            k += 4 + length;
        }
        at += kCentralSize + nameLength + extraLength + commentLength;
        entries.push_back(std::move(entry));
    }
    // Indexed only after the loop above, since moving a short string also moves its characters and
    // would leave the views dangling. emplace ignores a repeated name, so the first entry wins.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        byName.emplace(std::string_view(entries[i].name), i);
        if (checkConsistency && !DataOffset(entries[i])) {
            return ZIP_ER_INCONS;
        }
    }
    return 0;
}

std::optional<std::uint64_t> Archive::Impl::DataOffset(const Entry& entry) const {
    const std::uint64_t n = bytes.size();
    if (entry.localOffset > n || n - entry.localOffset < kLocalSize ||
        U32(&bytes[entry.localOffset]) != kLocalSignature) {
        return std::nullopt;
    }
    const std::uint8_t* l = &bytes[entry.localOffset];
    // The lengths come from the local header, as its extra field may differ from the directory's.
    // Offset 100 with a 5-byte name and no extra field gives 100 + 30 + 5 = 135.
    const std::uint64_t start = entry.localOffset + kLocalSize + U16(l + 26) + U16(l + 28);
    if (start > n || entry.compressedSize > n - start) {
        return std::nullopt;
    }
    return start;
}

// Placed after Impl is defined, which deleting it requires.
Archive::~Archive() = default;

namespace {
// Turns a code into the result: an error drops the half-read archive and returns null. On success
// errorCode is left untouched.
std::unique_ptr<Archive> Finish(std::unique_ptr<Archive> archive, int code, int* errorCode) {
    if (code != 0) {
        if (errorCode) {
            *errorCode = code;
        }
        return nullptr;
    }
    return archive;
}
} // namespace

std::unique_ptr<Archive> Archive::Open(const std::string& path, int* errorCode, bool checkConsistency) {
    std::unique_ptr<Archive> archive(new Archive());
    archive->impl_ = std::make_unique<Impl>();
    // One read of the whole file: entries are then taken from memory without seeking.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Finish(nullptr, errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN, errorCode);
    }
    struct stat info {};
    // Opening a directory for reading can succeed, and st_size gives a content length only for
    // regular files.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Finish(nullptr, ZIP_ER_OPEN, errorCode);
    }
    std::vector<std::uint8_t>& bytes = archive->impl_->bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const std::size_t done = Files::ReadFully(fd, bytes.data(), bytes.size());
    ::close(fd);
    // Fewer bytes than fstat reported means a read error or a file that shrank meanwhile.
    if (done != bytes.size()) {
        return Finish(nullptr, ZIP_ER_READ, errorCode);
    }
    int code = archive->impl_->ReadDirectory(checkConsistency);
    return Finish(std::move(archive), code, errorCode);
}

std::unique_ptr<Archive> Archive::FromBytes(std::span<const std::uint8_t> bytes, int* errorCode) {
    std::unique_ptr<Archive> archive(new Archive());
    archive->impl_ = std::make_unique<Impl>();
    // Copied, so the caller's bytes may go away after the call.
    archive->impl_->bytes.assign(bytes.begin(), bytes.end());
    // Local headers are not checked here; a bad one shows up when its entry is read.
    int code = archive->impl_->ReadDirectory(false);
    return Finish(std::move(archive), code, errorCode);
}

bool Archive::Contains(std::string_view entry) const {
    return impl_->byName.contains(entry);
}

std::optional<std::string> Archive::Read(std::string_view name, int* errorCode) const {
    auto fail = [&](int code) -> std::optional<std::string> {
        if (errorCode) {
            *errorCode = code;
        }
        return std::nullopt;
    };
    auto found = impl_->byName.find(name);
    if (found == impl_->byName.end()) {
        return fail(ZIP_ER_NOENT);
    }
    const Entry& entry = impl_->entries[found->second];
    // Bit 0 of the flags marks an encrypted entry.
    if (entry.flags & 0x1) {
        return fail(ZIP_ER_ENCRNOTSUPP);
    }
    std::optional<std::uint64_t> start = impl_->DataOffset(entry);
    if (!start) {
        return fail(ZIP_ER_INCONS);
    }
    std::span<const std::uint8_t> data(impl_->bytes.data() + *start,
                                       static_cast<std::size_t>(entry.compressedSize));
    const std::size_t cap = MaxExpandedSize();
    // The declared size is held against the cap before any data is expanded.
    if (entry.size > cap) {
        return fail(kErrorTooLarge);
    }
    std::string out;
    // Method 0 is stored data, so both sizes must agree; method 8 is deflate.
    if (entry.method == 0) {
        if (entry.compressedSize != entry.size) {
            return fail(ZIP_ER_INCONS);
        }
        out.assign(reinterpret_cast<const char*>(data.data()), data.size());
    } else if (entry.method == 8) {
        Inflater::Result result;
        {
            // Held only while inflating; the CRC check runs without it.
            std::lock_guard lock(impl_->inflateLock);
            result = impl_->inflater.Run(data, static_cast<std::size_t>(entry.size), out);
        }
        // Past its declared size, or ending short of it, the entry is not what the directory says.
        if (result != Inflater::Result::Done || out.size() != entry.size) {
            return fail(result == Inflater::Result::Corrupt ? ZIP_ER_COMPRESSED_DATA : ZIP_ER_INCONS);
        }
    } else {
        return fail(ZIP_ER_COMPNOTSUPP);
    }
    // Taken over the expanded bytes. An empty entry has CRC 0.
    if (static_cast<std::uint32_t>(crc32_z(0L, reinterpret_cast<const Bytef*>(out.data()), out.size())) !=
        entry.crc) {
        return fail(ZIP_ER_CRC);
    }
    return out;
}

// Directory order, with repeated names listed each time.
std::vector<std::string> Archive::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(impl_->entries.size());
    for (const Entry& entry : impl_->entries) {
        names.push_back(entry.name);
    }
    return names;
}

namespace {
void AddEntries(zip_t* za, const Entries& entries) {
    for (const auto& [name, content] : entries) {
        // The last argument 0 means libzip neither copies nor frees the content, so entries must
        // live until zip_close.
        zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
        if (!src) {
            throw ZipError("zip: cannot add " + name, zip_error_code_zip(zip_get_error(za)));
        }
        // With ZIP_FL_OVERWRITE a later entry of the same name replaces the earlier one.
        const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(src);
            throw ZipError("zip: cannot add " + name, zip_error_code_zip(zip_get_error(za)));
        }
        // A fixed time stamp, so the same entries always make the same bytes (and the same MD5).
        zip_file_set_mtime(za, zip_uint64_t(index), time_t(1577836800), 0);
    }
}
} // namespace

void Write(const std::string& path, const Entries& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        throw ZipError("zip: cannot create " + path + ": " + ErrorText(err), err);
    }
    try {
        AddEntries(za, entries);
    } catch (...) {
        // Releases the archive without writing the entries added so far.
        zip_discard(za);
        throw;
    }
    // The entries' texts are read here, while they are still alive.
    if (zip_close(za) != 0) {
        // The code is fetched first, as zip_discard destroys the error with the archive. A failed
        // zip_close leaves the archive open, so it must be discarded.
        int code = zip_error_code_zip(zip_get_error(za));
        zip_discard(za);
        throw ZipError("zip: cannot write " + path + ": " + ErrorText(code), code);
    }
}

std::vector<std::uint8_t> WriteToBytes(const Entries& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!src) {
        int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw ZipError("zip: cannot make an archive in memory", code);
    }
    // Adds a second reference: the archive gives up one in zip_close or zip_discard, and the other
    // keeps the written bytes readable afterwards.
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
    if (!za) {
        int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        zip_source_free(src);
        throw ZipError("zip: cannot make an archive in memory", code);
    }
    zip_error_fini(&error);
    try {
        AddEntries(za, entries);
    } catch (...) {
        zip_discard(za);
        zip_source_free(src);
        throw;
    }
    if (zip_close(za) != 0) {
        int code = zip_error_code_zip(zip_get_error(za));
        zip_discard(za);
        zip_source_free(src);
        throw ZipError("zip: cannot write the archive", code);
    }
    std::vector<std::uint8_t> out;
    if (zip_source_open(src) == 0) {
        // The size is found by seeking to the end; the read must then start again from 0.
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        if (size > 0) {
            out.resize(static_cast<std::size_t>(size));
            zip_int64_t n = zip_source_read(src, out.data(), out.size());
            // Cuts the buffer to the bytes really read.
            out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        zip_source_close(src);
    }
    zip_source_free(src);
    return out;
}

// Checks the directory and each entry's local header, but expands no entry and compares no CRC. An
// empty file passes as an empty archive.
bool Validate(const std::string& path) {
    return Archive::Open(path, nullptr, true) != nullptr;
}

} // namespace Engine::Zip
