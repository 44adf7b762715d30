#include "catalog/catalog_records.h"

namespace {

// Writes the number twice: the second copy holds the place of the length, patched at the end.
VemoStatus BeginRecord(FileInfo& record, uint32_t offset, uint16_t number) {
    VemoStatus status = CodecSeek(record, offset);
    if (status == VEMO_OK) status = CodecWriteU16(record, &number);
    if (status == VEMO_OK) status = CodecWriteU16(record, &number);
    return status;
}

// Writes the path, takes the written bytes into the data region and fixes the record length.
VemoStatus EndRecord(FileInfo& record, uint32_t offset, const std::string& path) {
    VemoStatus status = CodecWriteText(record, path.c_str(), static_cast<uint8_t>(path.size()));
    if (status == VEMO_OK) status = NoteDataWritten(record);
    if (status == VEMO_OK) status = PatchRecordLength(record, offset, 2);
    return status;
}

}  // namespace

VemoStatus AppendDirectoryRecord(FileInfo& record, uint32_t offset, uint16_t number,
                                 const std::string& path) {
    if (path.size() > kMaxStoredPathLength) return VEMO_ERR_PARAMETER;
    VemoStatus status = BeginRecord(record, offset, number);
    if (status == VEMO_OK) status = EndRecord(record, offset, path);
    return status;
}

VemoStatus AppendFileRecord(FileInfo& record, uint32_t offset, const FileRecordFields& fields,
                            const std::string& path) {
    if (path.size() > kMaxStoredPathLength) return VEMO_ERR_PARAMETER;
    VemoStatus status = BeginRecord(record, offset, fields.number);
    if (status == VEMO_OK) status = CodecWriteU8(record, fields.kind);
    if (status == VEMO_OK) status = CodecWriteU8(record, fields.scope);
    if (status == VEMO_OK) status = CodecWrite(record, fields.programIdTemplate.data(), 8);
    if (status == VEMO_OK) status = CodecWriteU16(record, &fields.directoryNumber);
    if (status == VEMO_OK) status = CodecWriteU16(record, &fields.dataVersionMajor);
    if (status == VEMO_OK) status = CodecWriteU8(record, fields.dataVersionMinor);
    if (status == VEMO_OK) status = CodecWriteU32(record, &fields.locale);
    if (status == VEMO_OK) status = EndRecord(record, offset, path);
    return status;
}

VemoStatus ReadFileRecord(FileInfo& record, uint32_t offset, FileRecordFields* fields) {
    VemoStatus status = CodecSeek(record, offset);
    if (status == VEMO_OK) status = CodecReadU16(record, &fields->number);
    if (status == VEMO_OK) status = CodecReadU16(record, &fields->length);
    if (status == VEMO_OK) status = CodecReadU8(record, &fields->kind);
    if (status == VEMO_OK) status = CodecReadU8(record, &fields->scope);
    if (status == VEMO_OK) status = CodecRead(record, fields->programIdTemplate.data(), 8);
    if (status == VEMO_OK) status = CodecReadU16(record, &fields->directoryNumber);
    if (status == VEMO_OK) status = CodecReadU16(record, &fields->dataVersionMajor);
    if (status == VEMO_OK) status = CodecReadU8(record, &fields->dataVersionMinor);
    if (status == VEMO_OK) status = CodecReadU32(record, &fields->locale);
    return status;
}

VemoStatus ReadRecordPath(FileInfo& record, const OffsetList& list, uint32_t offset,
                          std::string* path) {
    VemoStatus status = CodecSeek(record, offset + list.pathOffset);
    if (status == VEMO_OK) status = CodecReadText(record, path);
    return status;
}

VemoStatus ReadRecordEnd(FileInfo& record, uint32_t offset, uint32_t* end) {
    uint16_t length = 0;
    VemoStatus status = CodecSeek(record, offset + 2);
    if (status == VEMO_OK) status = CodecReadU16(record, &length);
    if (status == VEMO_OK) *end = offset + kRecordFrameSize + length;
    return status;
}
