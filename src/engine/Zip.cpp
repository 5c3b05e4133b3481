#include "engine/Zip.h"

#include <ctime>

#include <zip.h>

#include <cstdio>

namespace Engine::Zip {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct Archive::Impl {
    zip_t* za = nullptr;
    std::vector<std::uint8_t> bytes; // the memory an in-memory archive reads from
    ~Impl() {
        if (za) {
            zip_discard(za);
        }
    }
};

Archive::~Archive() = default;

std::unique_ptr<Archive> Archive::Open(const std::string& path, int* errorCode, bool checkConsistency) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | (checkConsistency ? ZIP_CHECKCONS : 0), &err);
    if (!za) {
        if (errorCode) {
            *errorCode = err;
        }
        return nullptr;
    }
    std::unique_ptr<Archive> archive(new Archive());
    archive->impl_ = std::make_unique<Impl>();
    archive->impl_->za = za;
    return archive;
}

std::unique_ptr<Archive> Archive::FromBytes(std::span<const std::uint8_t> bytes, int* errorCode) {
    std::unique_ptr<Archive> archive(new Archive());
    archive->impl_ = std::make_unique<Impl>();
    archive->impl_->bytes.assign(bytes.begin(), bytes.end());
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src =
        zip_source_buffer_create(archive->impl_->bytes.data(), archive->impl_->bytes.size(), 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    if (!za) {
        if (src) {
            zip_source_free(src);
        }
        if (errorCode) {
            *errorCode = zip_error_code_zip(&error);
        }
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    archive->impl_->za = za;
    return archive;
}

bool Archive::Contains(std::string_view entry) const {
    return zip_name_locate(impl_->za, std::string(entry).c_str(), 0) >= 0;
}

std::optional<std::string> Archive::Read(std::string_view entry, int* errorCode) const {
    auto fail = [&](int code) -> std::optional<std::string> {
        if (errorCode) {
            *errorCode = code;
        }
        return std::nullopt;
    };
    std::string name(entry);
    zip_int64_t index = zip_name_locate(impl_->za, name.c_str(), 0);
    if (index < 0) {
        return fail(ZIP_ER_NOENT);
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(impl_->za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        return fail(zip_error_code_zip(zip_get_error(impl_->za)));
    }
    zip_file_t* file = zip_fopen_index(impl_->za, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        return fail(zip_error_code_zip(zip_get_error(impl_->za)));
    }
    std::string out;
    if (st.valid & ZIP_STAT_SIZE) {
        out.reserve(static_cast<std::size_t>(st.size));
    }
    char buffer[64 * 1024];
    while (true) {
        zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            int code = zip_error_code_zip(zip_file_get_error(file));
            zip_fclose(file);
            return fail(code);
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    // A damaged entry shows up as a CRC error on close.
    if (int code = zip_fclose(file); code != 0) {
        return fail(code);
    }
    return out;
}

std::vector<std::string> Archive::EntryNames() const {
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(impl_->za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(impl_->za, static_cast<zip_uint64_t>(i), 0)) {
            names.emplace_back(name);
        }
    }
    return names;
}

namespace {
void AddEntries(zip_t* za, const Entries& entries) {
    for (const auto& [name, content] : entries) {
        zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
        if (!src) {
            throw ZipError("zip: cannot add " + name, zip_error_code_zip(zip_get_error(za)));
        }
        const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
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
        zip_discard(za);
        throw;
    }
    // The entries' texts are read here, while they are still alive.
    if (zip_close(za) != 0) {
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
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        if (size > 0) {
            out.resize(static_cast<std::size_t>(size));
            zip_int64_t n = zip_source_read(src, out.data(), out.size());
            out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        zip_source_close(src);
    }
    zip_source_free(src);
    return out;
}

bool Validate(const std::string& path) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        return false;
    }
    zip_discard(za);
    return true;
}

} // namespace Engine::Zip
