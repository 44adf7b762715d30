#include "catalog/catalog_identify.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/catalog_paths.h"
#include "catalog/format_header.h"
#include "container/file_open.h"
#include "fileio/window_file.h"
#include "platform/file.h"
#include "platform/system_failure.h"

namespace {

bool NamedAsFormatFile(const std::string& path) {
    const size_t dot = path.rfind('.');
    return path.size() >= 5 && dot != std::string::npos &&
           SamePathIgnoringCase(std::string_view(path).substr(dot), ".FMT");
}

// Version, scope and template from an opened file's header, and the locale of a language
// file; the file is closed.
VemoStatus TakeResourceFields(FileInfo* file, FileRecordFields* fields) {
    fields->dataVersionMajor = file->dataVersionMajor;
    fields->dataVersionMinor = file->dataVersionMinor;
    fields->scope = file->scope;
    fields->programIdTemplate = file->programId;
    if (fields->kind == VEMO_FILE_LANGUAGE) fields->locale = file->extension->Locale();
    return CloseFileInfo(file);
}

VemoStatus ScanFormatFile(std::FILE* stream, const char* path, FileRecordFields* fields) {
    fields->kind = VEMO_FILE_FORMAT;
    uint8_t* templateBytes = fields->programIdTemplate.data();
    if (stream == nullptr) {
        return ScanFormatHeader(path, &fields->dataVersionMajor, &fields->dataVersionMinor,
                                &fields->scope, templateBytes);
    }
    if (!platform::SeekFile(stream, 0)) return VEMO_ERR_NOT_FMT_FILE;
    return ScanFormatHeaderIn(stream, &fields->dataVersionMajor, &fields->dataVersionMinor,
                              &fields->scope, templateBytes);
}

// The two-step way, for a file that opens as a stream but not as a window: the kind from its
// first bytes, then the file opened again by its kind.
VemoStatus IdentifyByPeeking(const char* path, FileRecordFields* fields) {
    uint32_t kind = 0;
    VemoStatus status = PeekFileKind(path, &kind);
    if (status == VEMO_ERR_FILE_TYPE && kind == 0 && NamedAsFormatFile(path)) {
        return ScanFormatFile(nullptr, path, fields);
    }
    if (status != VEMO_OK) return status;
    fields->kind = static_cast<uint8_t>(kind);
    FileInfo* file = nullptr;
    status = OpenResourceFile(path, kind, 1, true, &file);
    return status == VEMO_OK ? TakeResourceFields(file, fields) : status;
}

// Identifies the file opened once, as a window. Only a file that cannot be opened as a window
// while the system does not fail (failures is the count before) goes the two-step way.
VemoStatus IdentifyInWindow(const char* path, FileRecordFields* fields, uint64_t failures) {
    std::unique_ptr<WindowFile> window = WindowOpen(path, "rb", 0, 1, 1, 1);
    if (!window) {
        if (platform::SystemFailures() != failures) return VEMO_ERR_SYSTEM;
        return IdentifyByPeeking(path, fields);
    }
    // The first window holds the magic; the position goes back to the start.
    std::array<char, 4> magic{};
    const bool whole = WindowRead(*window, magic.data(), magic.size()) == magic.size();
    WindowSeek(*window, 0);
    const uint32_t kind = whole ? ResourceKindOfMagic(magic) : 0;
    if (kind == 0) {
        if (!NamedAsFormatFile(path)) return VEMO_ERR_FILE_TYPE;
        return ScanFormatFile(window->stream, path, fields);
    }
    fields->kind = static_cast<uint8_t>(kind);
    FileInfo* file = nullptr;
    VemoStatus status = OpenResourceWindow(std::move(window), kind, 1, true, &file);
    return status == VEMO_OK ? TakeResourceFields(file, fields) : status;
}

}  // namespace

VemoStatus IdentifyFile(const char* path, FileRecordFields* fields) {
    // A failure of the system while the file is read (a failed read taken for a missing
    // magic, memory that ran out) says nothing about the file: it is never passed off as an
    // unusable file, nor as a file identified some other way.
    const uint64_t failures = platform::SystemFailures();
    const VemoStatus status = IdentifyInWindow(path, fields, failures);
    return platform::SystemFailures() != failures ? VEMO_ERR_SYSTEM : status;
}
