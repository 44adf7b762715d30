/*
 * Writes and reads catalog records as chains of field operations whose status is taken at the end.
 * Both append functions share one sequence: the frame with a provisional length, the body, the
 * path, then the data region's bookkeeping and the length patch.
 */
#include "catalog/catalog_records.h"

#include "fileio/field_reader.h"
#include "fileio/field_writer.h"

namespace {

// Writes the number twice: the second copy holds the place of the length, patched at the end.
FieldWriter& BeginRecord(FieldWriter& out, uint32_t offset, uint16_t number) {
    return out.Seek(offset).U16(number).U16(number);
}

// Writes the path, takes the written bytes into the data region and fixes the record length.
FieldWriter& EndRecord(FieldWriter& out, FileInfo& record, uint32_t offset,
                       const std::string& path) {
    out.Text(path.c_str(), static_cast<uint8_t>(path.size()));
    out.Then([&] { return NoteDataWritten(record); });
    return out.Then([&] { return PatchRecordLength(record, offset, 2); });
}

}  // namespace

VemoStatus AppendDirectoryRecord(FileInfo& record, uint32_t offset, uint16_t number,
                                 const std::string& path) {
    // Checked before anything is written, because EndRecord narrows the size to one byte: 256
    // would become 0.
    if (path.size() > kMaxStoredPathLength) return VEMO_ERR_PARAMETER;
    FieldWriter out(record);
    BeginRecord(out, offset, number);
    return EndRecord(out, record, offset, path).status();
}

VemoStatus AppendFileRecord(FileInfo& record, uint32_t offset, const FileRecordFields& fields,
                            const std::string& path) {
    if (path.size() > kMaxStoredPathLength) return VEMO_ERR_PARAMETER;
    FieldWriter out(record);
    BeginRecord(out, offset, fields.number).U8(fields.kind).U8(fields.scope);
    out.Bytes(fields.programIdTemplate.data(), 8).U16(fields.directoryNumber);
    out.U16(fields.dataVersionMajor).U8(fields.dataVersionMinor).U32(fields.locale);
    return EndRecord(out, record, offset, path).status();
}

VemoStatus ReadFileRecord(FileInfo& record, uint32_t offset, FileRecordFields* fields) {
    FieldReader in(record);
    // The order must mirror AppendFileRecord field for field, since the position just advances
    // from one to the next.
    in.Seek(offset).U16(&fields->number).U16(&fields->length).U8(&fields->kind);
    in.U8(&fields->scope).Bytes(fields->programIdTemplate.data(), 8);
    in.U16(&fields->directoryNumber).U16(&fields->dataVersionMajor);
    return in.U8(&fields->dataVersionMinor).U32(&fields->locale).status();
}

VemoStatus ReadRecordPath(FileInfo& record, const OffsetList& list, uint32_t offset,
                          std::string* path) {
    // The distance to the path comes from the list, as file records have fields between frame and
    // path and directory records have none.
    return FieldReader(record).Seek(offset + list.pathOffset).Text(path).status();
}

VemoStatus ReadRecordEnd(FileInfo& record, uint32_t offset, uint32_t* end) {
    uint16_t length = 0;
    FieldReader in(record);
    // The stored length leaves out the 4-byte frame: a record at 100 with length 30 ends at 134.
    // On failure end is not written.
    if (in.Seek(offset + 2).U16(&length).status() == VEMO_OK) {
        *end = offset + kRecordFrameSize + length;
    }
    return in.status();
}
