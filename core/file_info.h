// The record behind every FileInfoHandle: the common header fields of an open catalog or
// resource file, its window, and the extension that belongs to its kind.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/file_kinds.h"
#include "vemo32r.h"

constexpr uint32_t kFileInfoMagic = 0xF11E;

struct FileInfo;
struct WindowFile;  // fileio/window_file.h

// Base of each kind's extension (catalog, language, type and FPT files). Each kind derives its
// own record from it; destroying the extension frees what it owns.
struct KindExtension {
    virtual ~KindExtension() = default;
    // The kind's own step before a file is closed (the type file resets its selections).
    virtual VemoStatus CloseStep(FileInfo&) { return VEMO_OK; }
    // Writes a changed header region back on close; only the catalog can.
    virtual VemoStatus WriteBack(FileInfo&) { return VEMO_ERR_UNIMPLEMENTED; }
    // The locale value a language file carries, as its body reader read it; 0 for the other
    // kinds. The catalog reads it here when it identifies a file, so that it needs nothing of
    // the strings above it.
    virtual uint32_t Locale() const { return 0; }
};

struct FileInfo {
    // Defined in fileio/codec.cpp, where the window's type is complete, so that the record's
    // header needs only the window's name.
    FileInfo();
    ~FileInfo();
    FileInfo(const FileInfo&) = delete;
    FileInfo& operator=(const FileInfo&) = delete;

    uint32_t magic = 0;
    std::unique_ptr<WindowFile> window;  // null once the file is closed
    uint32_t kind = 0;
    uint64_t handle = 0;  // the record's handle value, set by the registry

    std::array<char, 253> versionText{};      // 252-byte header block plus a NUL
    std::array<char, 257> creatorText{};      // 256-byte header block plus a NUL
    std::array<char, 257> descriptionText{};  // 256-byte header block plus a NUL
    uint32_t infoValueA = 0;                  // 24 bits used
    uint32_t infoValueB = 0;                  // 24 bits used
    uint32_t lastPosition = 0;                // position last reported by CodecTell
    uint32_t dataStart = 0;
    uint32_t dataLength = 0;
    uint32_t headerLength = 0;
    uint16_t dataVersionMajor = 0;
    uint16_t stampYear = 0;
    uint16_t headerCrc = 0;
    uint8_t infoByteA = 0;
    uint8_t infoByteB = 0;
    uint8_t formatVersion = 0;
    uint8_t formatRevision = 0;
    uint8_t dataVersionMinor = 0;
    uint8_t stampMonth = 0;
    uint8_t stampDay = 0;
    uint8_t stampHour = 0;
    uint8_t stampMinute = 0;
    uint8_t stampSecond = 0;
    uint8_t scope = 0;
    std::array<uint8_t, 8> programId{};
    bool userSet = false;
    bool writable = false;
    bool headerInfoPending = false;
    bool versionPending = false;
    bool headerDirty = false;
    bool dataDirty = false;
    bool emptyEntriesEnabled = false;

    std::unique_ptr<KindExtension> extension;  // the kind's own part, set by its body reader
};

// The kind's extension of a record, created on first use. A record's kind never changes, so
// each kind only ever sees its own extension type.
template <typename Extension>
Extension& ExtensionOf(FileInfo& record) {
    if (!record.extension) record.extension = std::make_unique<Extension>();
    return static_cast<Extension&>(*record.extension);
}

// True when the record's file has the large header (see core/file_kinds.h).
inline bool HasLargeHeader(const FileInfo& record) {
    return HasLargeHeader(record.kind, record.formatVersion);
}
