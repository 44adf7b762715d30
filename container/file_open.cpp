/*
 * Opens, closes and identifies resource files. An open wraps the path in a window, registers a
 * record that takes the window over, and has the reader of the file's kind fill the record;
 * ReadResourcePrologue reads the leading fields. Until the open succeeds a PendingRecord owns the
 * record, and closing uses the same guard, so both end in AbandonFileInfo when something fails.
 * Closing writes changes back first, while the window is still open.
 */
#include "container/file_open.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "container/header.h"
#include "core/file_registry.h"
#include "fileio/codec.h"
#include "platform/file.h"

namespace {

// Releases a record when it goes out of scope unless it was handed over: every way out of an
// open other than success (an exception included) leaves nothing registered or open.
class PendingRecord {
  public:
    explicit PendingRecord(FileInfo* record) : record_(record) {}
    ~PendingRecord() { AbandonFileInfo(record_); }
    // Two guards over one record would release it twice.
    PendingRecord(const PendingRecord&) = delete;
    PendingRecord& operator=(const PendingRecord&) = delete;
    // Leaves null behind, which AbandonFileInfo ignores, so the destructor then does nothing.
    FileInfo* HandOver() { return std::exchange(record_, nullptr); }

  private:
    FileInfo* record_;
};

VemoStatus ReadBody(FileInfo& record, bool verifyCrc) {
    const FileKindFacts* facts = FactsOf(record.kind);
    if (facts == nullptr || facts->readBody == nullptr) {
        return VEMO_ERR_FILE_TYPE;  // catalogs have their own open
    }
    return facts->readBody(record, verifyCrc);
}

// The close steps before the window is closed: the kind's own step, then the write-back of a
// changed header and data CRC. The first failure skips the rest.
VemoStatus WriteBackOnClose(FileInfo& record) {
    VemoStatus status = record.extension ? record.extension->CloseStep(record) : VEMO_OK;
    // Tested after the kind's own step, so a flag set by that step is still seen.
    if (status == VEMO_OK && record.headerDirty) {
        const FileKindFacts* facts = FactsOf(record.kind);
        // A changed header of a kind that cannot write it back is reported as an error, not
        // dropped silently.
        status = facts != nullptr && facts->headerWritten && record.extension
                     ? record.extension->WriteBack(record)
                     : VEMO_ERR_UNIMPLEMENTED;
    }
    if (status == VEMO_OK && record.dataDirty) status = WriteDataCrc(record);
    return status;
}

}  // namespace

VemoStatus OpenResourceFile(const char* path, uint32_t kind, uint32_t minDataVersion,
                            bool verifyCrc, FileInfo** opened) {
    if (opened == nullptr) return VEMO_ERR_PARAMETER;
    // The bounded length reads at most one byte past the limit, so an overlong path is detected
    // without walking all of it; a path of exactly the limit is accepted.
    if (path == nullptr || ::strnlen(path, kMaxOpenPathLength + 1) > kMaxOpenPathLength) {
        return VEMO_ERR_NOT_FOUND;
    }
    std::unique_ptr<WindowFile> window = WindowOpen(path, "rb", 0, 1, 1, 1);
    if (!window) return VEMO_ERR_NOT_FOUND;
    return OpenResourceWindow(std::move(window), kind, minDataVersion, verifyCrc, opened);
}

VemoStatus OpenResourceWindow(std::unique_ptr<WindowFile> window, uint32_t kind,
                              uint32_t minDataVersion, bool verifyCrc, FileInfo** opened) {
    FileInfo* registered = nullptr;
    VemoStatus status = RegisterFileInfo(kind, &registered);
    if (registered == nullptr) return VEMO_ERR_SYSTEM;
    // The window moves into the record before the registration status is checked, so a failed
    // registration that still produced a record releases both through the guard.
    registered->window = std::move(window);
    PendingRecord pending(registered);
    if (status != VEMO_OK) return status;

    status = ReadBody(*registered, verifyCrc);
    if (status != VEMO_OK) return status;
    // Only the low 16 bits of the minimum count: 0x00010003 asks for major version 3 or higher.
    if ((minDataVersion & 0xFFFF) > registered->dataVersionMajor) return VEMO_ERR_DATA_VERSION;
    *opened = pending.HandOver();
    return VEMO_OK;
}

VemoStatus CloseFileInfo(FileInfo* record) {
    if (record == nullptr) return VEMO_ERR_HANDLE;
    // The record is released on every path from here, even when the write-back fails, so the
    // caller's pointer is dead after the call.
    PendingRecord release(record);
    VemoStatus status = WriteBackOnClose(*record);
    // The window is closed even after a failed write-back, but the earlier error is the one
    // returned.
    if (!WindowClose(std::move(record->window), 0) && status == VEMO_OK) status = VEMO_ERR_SYSTEM;
    return status;
}

void AbandonFileInfo(FileInfo* record) {
    if (record == nullptr) return;
    if (record->window) WindowClose(std::move(record->window), 0);
    ReleaseFileInfo(&record);
}

VemoStatus PeekFileKind(const char* path, uint32_t* kind) {
    // Cleared first, so the caller reads 0 after any failure.
    if (kind != nullptr) *kind = 0;
    std::FILE* stream = path != nullptr ? platform::OpenFile(path, "rb") : nullptr;
    if (stream == nullptr) return VEMO_ERR_NOT_FOUND;
    std::array<char, 4> magic{};
    size_t got = 0;
    const bool read = platform::ReadFile(stream, magic.data(), magic.size(), &got);
    platform::ReleaseFile(stream);
    // A file shorter than four bytes counts as an unknown kind, just like a failed read.
    const uint32_t found = read && got == magic.size() ? ResourceKindOfMagic(magic) : 0;
    if (found == 0) return VEMO_ERR_FILE_TYPE;
    if (kind != nullptr) *kind = found;
    return VEMO_OK;
}

uint32_t ResourceKindOfMagic(std::span<const char, 4> magic) {
    const std::string_view text(magic.data(), magic.size());
    for (const FileKindFacts& facts : kFileKinds) {
        // Kinds without a body reader are passed over, in line with ReadBody, which refuses them.
        if (facts.readBody != nullptr && IsMagicOf(facts, text)) return facts.kind;
    }
    return 0;
}

VemoStatus ReadResourcePrologue(FileInfo& record, bool verifyCrc) {
    // The steps depend on this order: header, eight program-ID bytes, then one scope byte. The
    // first failure skips the rest and is returned.
    VemoStatus status = ReadHeader(record, verifyCrc);
    if (status == VEMO_OK) status = CodecRead(record, record.programId.data(), 8);
    if (status == VEMO_OK) status = CodecReadU8(record, &record.scope);
    return status;
}
