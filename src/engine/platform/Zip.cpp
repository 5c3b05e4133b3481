#include "engine/platform/Zip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "engine/platform/ZipInflate.h"

namespace Engine::Zip {

namespace {
// Error codes, with the numbers the zip library gives them.
constexpr int ZIP_ER_MULTIDISK = 1;
constexpr int ZIP_ER_READ = 5;
constexpr int ZIP_ER_WRITE = 6;
constexpr int ZIP_ER_CRC = 7;
constexpr int ZIP_ER_NOENT = 9;
constexpr int ZIP_ER_OPEN = 11;
constexpr int ZIP_ER_ZLIB = 13;
constexpr int ZIP_ER_COMPNOTSUPP = 16;
constexpr int ZIP_ER_INVAL = 18;
constexpr int ZIP_ER_NOZIP = 19;
constexpr int ZIP_ER_INCONS = 21;
constexpr int ZIP_ER_ENCRNOTSUPP = 24;
constexpr int ZIP_ER_COMPRESSED_DATA = 31;
} // namespace

std::string ErrorText(int code) {
    if (code == kErrorTooLarge) {
        return "Entry expands past the size cap";
    }
    // The texts of the zip library's codes, which these codes keep.
    static constexpr const char* kTexts[] = {
        "No error",
        "Multi-disk zip archives not supported",
        "Renaming temporary file failed",
        "Closing zip archive failed",
        "Seek error",
        "Read error",
        "Write error",
        "CRC error",
        "Containing zip archive was closed",
        "No such file",
        "File already exists",
        "Can't open file",
        "Failure to create temporary file",
        "Zlib error",
        "Malloc failure",
        "Entry has been changed",
        "Compression method not supported",
        "Premature end of file",
        "Invalid argument",
        "Not a zip archive",
        "Internal error",
        "Zip archive inconsistent",
        "Can't remove file",
        "Entry has been deleted",
        "Encryption method not supported",
        "Read-only archive",
        "No password provided",
        "Wrong password provided",
        "Operation not supported",
        "Resource still in use",
        "Tell error",
        "Compressed data invalid",
        "Operation cancelled",
    };
    if (code < 0 || code >= int(std::size(kTexts))) {
        return "Unknown error " + std::to_string(code);
    }
    return kTexts[code];
}

// The reader is our own: the whole archive is held in memory, its directory read once, and each
// entry inflated straight from those bytes in one call into an output of its declared size, with
// one reused decompressor. An entry that is not what the directory says goes through zlib's
// bounded inflate, whose verdict gives the error code; nothing is sized from what the directory
// claims beyond what the data could expand to, and entry times are never converted (nothing
// reads them).
namespace {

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

// The entries' checksum (CRC-32 of the zip format). Every entry read is checked: libdeflate's,
// which folds blocks with carry-less multiplies where the processor has them, is several times
// as fast as zlib's table-driven one.
std::uint32_t Crc32(const void* bytes, std::size_t size) {
    return libdeflate_crc32(0, bytes, size);
}

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;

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
    // The entries by name in one open-addressed table (entry index + 1, 0 for a free slot): one
    // allocation for the directory, where a hash map took one per entry. A repeated name keeps
    // its first entry.
    std::vector<std::size_t> slots;

    static std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

    void IndexNames() {
        std::size_t capacity = 16;
        while (capacity < entries.size() * 2) {
            capacity <<= 1;
        }
        slots.assign(capacity, 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::size_t at = HashOf(entries[i].name) & (capacity - 1);
            while (slots[at] != 0 && entries[slots[at] - 1].name != entries[i].name) {
                at = (at + 1) & (capacity - 1);
            }
            if (slots[at] == 0) {
                slots[at] = i + 1;
            }
        }
    }

    // The index of the first entry of that name, if any.
    std::optional<std::size_t> Find(std::string_view name) const {
        if (slots.empty()) {
            return std::nullopt;
        }
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = HashOf(name) & mask; slots[at] != 0; at = (at + 1) & mask) {
            if (entries[slots[at] - 1].name == name) {
                return slots[at] - 1;
            }
        }
        return std::nullopt;
    }

    // Both decompressors are used under the lock: reads may come from several threads.
    mutable std::mutex inflateLock;
    mutable SizedInflater sized{Inflater::Format::Raw};
    mutable Inflater inflater{Inflater::Format::Raw};

    // The directory, read into entries; a zip library error code on failure.
    int ReadDirectory(bool checkConsistency);
    // Where an entry's data starts, or none when its local header does not fit the archive.
    std::optional<std::uint64_t> DataOffset(const Entry& entry) const;
};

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
    const std::size_t lowest = n - kEndSize > kMaxComment ? n - kEndSize - kMaxComment : 0;
    for (std::size_t at = n - kEndSize + 1; at-- > lowest;) {
        if (U32(&bytes[at]) == kEndSignature && at + kEndSize + U16(&bytes[at + 20]) <= n) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) {
        return ZIP_ER_NOZIP;
    }
    const std::uint8_t* e = &bytes[end];
    if (U16(e + 4) != 0 || U16(e + 6) != 0) {
        return ZIP_ER_MULTIDISK;
    }
    std::uint64_t count = U16(e + 10);
    std::uint64_t directorySize = U32(e + 12);
    std::uint64_t directoryOffset = U32(e + 16);
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        if (end >= 20 && U32(&bytes[end - 20]) == kEnd64LocatorSignature) {
            std::uint64_t at = U64(&bytes[end - 20 + 8]);
            if (at > n || n - at < 56 || U32(&bytes[at]) != kEnd64Signature) {
                return ZIP_ER_INCONS;
            }
            const std::uint8_t* e64 = &bytes[at];
            count = U64(e64 + 32);
            directorySize = U64(e64 + 40);
            directoryOffset = U64(e64 + 48);
        }
    }
    if (directoryOffset > n || directorySize > n - directoryOffset) {
        return ZIP_ER_INCONS;
    }
    // The count is a claim: reserve no more than the directory's bytes can hold.
    entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, directorySize / kCentralSize)));
    std::uint64_t at = directoryOffset;
    const std::uint64_t directoryEnd = directoryOffset + directorySize;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (directoryEnd - at < kCentralSize || U32(&bytes[at]) != kCentralSignature) {
            return ZIP_ER_INCONS;
        }
        const std::uint8_t* c = &bytes[at];
        const std::size_t nameLength = U16(c + 28), extraLength = U16(c + 30), commentLength = U16(c + 32);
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
        for (std::size_t k = 0; k + 4 <= extraLength;) {
            const std::size_t id = U16(x + k), length = U16(x + k + 2);
            if (k + 4 + length > extraLength) {
                break;
            }
            if (id == 0x0001) {
                const std::uint8_t* v = x + k + 4;
                std::size_t left = length;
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
    for (std::size_t i = 0; checkConsistency && i < entries.size(); ++i) {
        if (!DataOffset(entries[i])) {
            return ZIP_ER_INCONS;
        }
    }
    IndexNames();
    return 0;
}

std::optional<std::uint64_t> Archive::Impl::DataOffset(const Entry& entry) const {
    const std::uint64_t n = bytes.size();
    if (entry.localOffset > n || n - entry.localOffset < kLocalSize ||
        U32(&bytes[entry.localOffset]) != kLocalSignature) {
        return std::nullopt;
    }
    const std::uint8_t* l = &bytes[entry.localOffset];
    const std::uint64_t start = entry.localOffset + kLocalSize + U16(l + 26) + U16(l + 28);
    if (start > n || entry.compressedSize > n - start) {
        return std::nullopt;
    }
    return start;
}

Archive::~Archive() = default;

namespace {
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
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Finish(nullptr, ZIP_ER_OPEN, errorCode);
    }
    std::vector<std::uint8_t>& bytes = archive->impl_->bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const std::size_t done = Files::ReadFully(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (done != bytes.size()) {
        return Finish(nullptr, ZIP_ER_READ, errorCode);
    }
    int code = archive->impl_->ReadDirectory(checkConsistency);
    return Finish(std::move(archive), code, errorCode);
}

std::unique_ptr<Archive> Archive::FromBytes(std::span<const std::uint8_t> bytes, int* errorCode) {
    std::unique_ptr<Archive> archive(new Archive());
    archive->impl_ = std::make_unique<Impl>();
    archive->impl_->bytes.assign(bytes.begin(), bytes.end());
    int code = archive->impl_->ReadDirectory(false);
    return Finish(std::move(archive), code, errorCode);
}

bool Archive::Contains(std::string_view entry) const {
    return impl_->Find(entry).has_value();
}

std::optional<std::string> Archive::Read(std::string_view name, int* errorCode) const {
    auto fail = [&](int code) -> std::optional<std::string> {
        if (errorCode) {
            *errorCode = code;
        }
        return std::nullopt;
    };
    const std::optional<std::size_t> found = impl_->Find(name);
    if (!found) {
        return fail(ZIP_ER_NOENT);
    }
    const Entry& entry = impl_->entries[*found];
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
    if (entry.size > cap) {
        return fail(kErrorTooLarge);
    }
    std::string out;
    if (entry.method == 0) {
        if (entry.compressedSize != entry.size) {
            return fail(ZIP_ER_INCONS);
        }
        out.assign(reinterpret_cast<const char*>(data.data()), data.size());
    } else if (entry.method == 8) {
        const auto size = static_cast<std::size_t>(entry.size);
        std::lock_guard lock(impl_->inflateLock);
        bool whole = false;
        if (SizedInflater::CanExpandTo(data.size(), size)) {
            out.resize(size);
            whole = impl_->sized.Run(data, std::span(reinterpret_cast<std::uint8_t*>(out.data()), size));
        }
        if (!whole) {
            out.clear();
            const Inflater::Result result = impl_->inflater.Run(data, size, out);
            // Past its declared size, or ending short of it, the entry is not what the directory says.
            if (result != Inflater::Result::Done || out.size() != entry.size) {
                return fail(result == Inflater::Result::Corrupt ? ZIP_ER_COMPRESSED_DATA : ZIP_ER_INCONS);
            }
        }
    } else {
        return fail(ZIP_ER_COMPNOTSUPP);
    }
    if (Crc32(out.data(), out.size()) != entry.crc) {
        return fail(ZIP_ER_CRC);
    }
    return out;
}

std::vector<std::string> Archive::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(impl_->entries.size());
    for (const Entry& entry : impl_->entries) {
        names.push_back(entry.name);
    }
    return names;
}

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct Written {
    std::uint16_t flags, method;
    std::uint32_t crc, compressedSize, size, offset;
};

// The fields a local header and a directory entry share, from the version needed to extract to
// the name's length.
void PutEntry(std::vector<std::uint8_t>& out, const Written& w, const std::string& name) {
    // 2020-01-01 00:00:00 in the DOS form of zip headers.
    constexpr std::uint32_t kDosTime = 0;
    constexpr std::uint32_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
    Put16(out, 20);
    Put16(out, w.flags);
    Put16(out, w.method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, w.crc);
    Put32(out, w.compressedSize);
    Put32(out, w.size);
    Put16(out, std::uint32_t(name.size()));
}

// The entries deflated (or stored, when deflating does not make them smaller) into a zip archive.
// A name given twice keeps its first place and its last content. Every entry has the same time
// stamp, so the same entries always make the same bytes (and the same MD5).
std::vector<std::uint8_t> Pack(const Entries& given) {
    Entries entries;
    for (const auto& [name, content] : given) {
        auto same =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
        if (same != entries.end()) {
            same->second = content;
        } else {
            entries.emplace_back(name, content);
        }
    }
    std::vector<Written> written;
    std::vector<std::uint8_t> out;
    for (const auto& [name, content] : entries) {
        if (name.empty() || name.size() > 0xFFFF) {
            throw ZipError("zip: cannot add an entry named \"" + name.substr(0, 64) + "\"", ZIP_ER_INVAL);
        }
        if (content.size() > 0xFFFFFFFEu || out.size() > 0xFFFFFFFEu || entries.size() > 0xFFFF) {
            throw ZipError("zip: " + name + " does not fit an archive without 64-bit fields", ZIP_ER_INVAL);
        }
        const auto* data = reinterpret_cast<const Bytef*>(content.data());
        Written w{};
        w.flags = std::any_of(name.begin(), name.end(),
                              [](char c) { return static_cast<unsigned char>(c) >= 0x80; })
                      ? 0x0800 // the name is UTF-8
                      : 0;
        w.crc = Crc32(data, content.size());
        w.size = static_cast<std::uint32_t>(content.size());
        w.offset = static_cast<std::uint32_t>(out.size());
        std::vector<std::uint8_t> packed(deflateBound(nullptr, uLong(content.size())) + 16);
        z_stream z{};
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw ZipError("zip: cannot deflate " + name, ZIP_ER_ZLIB);
        }
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = uInt(content.size());
        z.next_out = packed.data();
        z.avail_out = uInt(packed.size());
        const int rc = deflate(&z, Z_FINISH);
        const std::size_t deflated = packed.size() - z.avail_out;
        deflateEnd(&z);
        if (rc != Z_STREAM_END) {
            throw ZipError("zip: cannot deflate " + name, ZIP_ER_ZLIB);
        }
        const bool store = deflated >= content.size();
        w.method = store ? 0 : 8;
        w.compressedSize = static_cast<std::uint32_t>(store ? content.size() : deflated);
        Put32(out, kLocalSignature);
        PutEntry(out, w, name);
        Put16(out, 0); // extra
        out.insert(out.end(), name.begin(), name.end());
        if (store) {
            out.insert(out.end(), content.begin(), content.end());
        } else {
            out.insert(out.end(), packed.begin(), packed.begin() + std::ptrdiff_t(deflated));
        }
        written.push_back(w);
    }
    const std::size_t directory = out.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Written& w = written[i];
        const std::string& name = entries[i].first;
        Put32(out, kCentralSignature);
        Put16(out, (3 << 8) | 20); // made on a Unix system, by version 2.0
        PutEntry(out, w, name);
        Put16(out, 0); // extra
        Put16(out, 0); // comment
        Put16(out, 0); // disk
        Put16(out, 0); // internal attributes
        Put32(out, 0100644u << 16);
        Put32(out, w.offset);
        out.insert(out.end(), name.begin(), name.end());
    }
    if (out.size() > 0xFFFFFFFEu) {
        throw ZipError("zip: the archive does not fit without 64-bit fields", ZIP_ER_INVAL);
    }
    const std::size_t directorySize = out.size() - directory;
    Put32(out, kEndSignature);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, std::uint32_t(entries.size()));
    Put16(out, std::uint32_t(entries.size()));
    Put32(out, std::uint32_t(directorySize));
    Put32(out, std::uint32_t(directory));
    Put16(out, 0);
    return out;
}
} // namespace

void Write(const std::string& path, const Entries& entries) {
    if (entries.empty()) {
        // An archive without entries is no file at all.
        std::remove(path.c_str());
        return;
    }
    const std::vector<std::uint8_t> bytes = Pack(entries);
    const std::string temp = path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw ZipError("zip: cannot create " + path + ": " + ErrorText(ZIP_ER_OPEN), ZIP_ER_OPEN);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += std::size_t(n);
    }
    const bool closed = ::close(fd) == 0;
    if (done != bytes.size() || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw ZipError("zip: cannot write " + path + ": " + ErrorText(ZIP_ER_WRITE), ZIP_ER_WRITE);
    }
}

std::vector<std::uint8_t> WriteToBytes(const Entries& entries) {
    return entries.empty() ? std::vector<std::uint8_t>{} : Pack(entries);
}

bool Validate(const std::string& path) {
    return Archive::Open(path, nullptr, true) != nullptr;
}

} // namespace Engine::Zip
