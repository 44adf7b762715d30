// A record that a call holds: the slot its handle names, locked until the call returns, and the
// record in it if the slot still answers to the handle. Records are locked in the order of
// core/lock_order.h.
#pragma once

#include "core/file_registry.h"
#include "strings/string_service.h"
#include "types/type_tree.h"

inline FileSlot* FindSlotOf(const void* handle, const FileInfo*) {
    return FindFileSlot(handle);
}
inline TreeSlot* FindSlotOf(const void* handle, const TypeTree*) {
    return FindTreeSlot(handle);
}
inline ServiceSlot* FindSlotOf(const void* handle, const StringService*) {
    return FindServiceSlot(handle);
}

// How a call holds its record: alone, or shared with other calls that only read it.
enum class Hold { kAlone, kShared };

template <typename Record, Hold hold = Hold::kAlone>
class HeldRecord {
  public:
    // Locks the slot the handle names and finds the record in it; holds nothing when the
    // handle names no slot, and has no record when the slot answers to another value.
    explicit HeldRecord(const void* handle)
        : slot_(FindSlotOf(handle, static_cast<const Record*>(nullptr))) {
        if (slot_ == nullptr) return;
        if constexpr (hold == Hold::kShared) {
            slot_->lock.lock_shared();
        } else {
            slot_->lock.lock();
        }
        record_ = RecordIn(slot_, handle);
    }
    ~HeldRecord() {
        if (slot_ == nullptr) return;
        if constexpr (hold == Hold::kShared) {
            slot_->lock.unlock_shared();
        } else {
            slot_->lock.unlock();
        }
    }
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;

    Record* get() const { return record_; }

  private:
    decltype(FindSlotOf(nullptr, static_cast<const Record*>(nullptr))) slot_;
    Record* record_ = nullptr;
};
