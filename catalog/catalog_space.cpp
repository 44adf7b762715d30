#include "catalog/catalog_space.h"

#include <new>

#include "catalog/catalog_records.h"
#include "platform/system_failure.h"

namespace {

// The lowest record offset of all lists, starting from the end of the data region, and the
// list that holds it first. Two entries of one list holding it is VEMO_ERR_INTERNAL.
VemoStatus FindLowestRecord(FileInfo& record, uint32_t* lowest, OffsetList** holder) {
    CatalogExtension& catalog = CatalogOf(record);
    *lowest = DataEnd(record);
    *holder = nullptr;
    for (OffsetList& list : catalog.lists) {
        bool inThisList = false;
        for (uint32_t i = 1; i <= list.count; ++i) {
            uint32_t offset = list.offsets[i];
            if (offset == 0) continue;
            if (offset == *lowest && inThisList) return VEMO_ERR_INTERNAL;
            if (offset < *lowest) {
                *lowest = offset;
                *holder = &list;
                inThisList = true;
            }
        }
    }
    return VEMO_OK;
}

void RepointEntry(OffsetList& list, uint32_t from, uint32_t to) {
    for (uint32_t i = 1; i <= list.count; ++i) {
        if (list.offsets[i] == from) {
            list.offsets[i] = to;
            return;
        }
    }
}

}  // namespace

VemoStatus GrowList(FileInfo& record, OffsetList& list) {
    if (list.capacity >= list.limit) return VEMO_ERR_FILE_FULL;
    uint16_t capacity = list.limit;
    uint32_t bytes = 4u * (list.limit - list.capacity);
    if (list.capacity < list.limit - 10) {
        capacity = list.capacity + 10;
        bytes = list.capacity == 0 ? 44 : 40;
    }
    try {
        list.offsets.resize(capacity + 1u, 0);
    } catch (const std::bad_alloc&) {
        platform::NoteSystemFailure();  // a scan must not take the file for an unusable one
        return VEMO_ERR_SYSTEM;
    }
    // On failure the list keeps its capacity and the index its size; records already moved
    // out of the way stay moved, which the lists reflect.
    const uint16_t oldCapacity = list.capacity;
    const uint32_t oldHeaderLength = record.headerLength;
    list.capacity = capacity;
    VemoStatus status = ReserveIndexSpace(record, bytes);
    if (status != VEMO_OK) {
        list.capacity = oldCapacity;
        record.headerLength = oldHeaderLength;
    }
    return status;
}

VemoStatus ReserveIndexSpace(FileInfo& record, uint32_t bytes) {
    if (bytes == 0) return VEMO_OK;
    record.headerLength += bytes;
    while (record.dataStart < record.headerLength) {
        if (record.dataStart != 0 && record.dataLength > 2) {
            VemoStatus status = MakeRoomAtFront(record);
            if (status != VEMO_OK) return status;
            continue;
        }
        // An empty data region (its CRC alone) just moves up behind the index.
        record.dataStart = record.headerLength;
        if (record.dataLength < 2) record.dataLength = 2;
        record.dataDirty = true;
    }
    return VEMO_OK;
}

VemoStatus MakeRoomAtFront(FileInfo& record) {
    uint32_t lowest = 0;
    OffsetList* holder = nullptr;
    VemoStatus status = FindLowestRecord(record, &lowest, &holder);
    if (status != VEMO_OK) return status;
    if (lowest < record.dataStart + 2) return VEMO_ERR_INTERNAL;
    if (lowest > record.dataStart + 2) {
        // Free space in front of the first record (or no record at all): the data CRC moves up
        // to just before it, and the region keeps its end.
        uint32_t skipped = lowest - 2 - record.dataStart;
        record.dataStart += skipped;
        record.dataLength -= skipped;
        record.dataDirty = true;
        record.headerDirty = true;
        return VEMO_OK;
    }
    if (holder == nullptr) return VEMO_ERR_INTERNAL;
    uint32_t oldEnd = DataEnd(record);
    status = MoveRecord(record, lowest, oldEnd, 2);
    if (status != VEMO_OK) return status;
    RepointEntry(*holder, lowest, oldEnd);
    return VEMO_OK;
}
