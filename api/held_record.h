// A record that a call holds: found through its handle, kept alive and locked until the call
// returns. Records of one kind are locked in the order of core/lock_order.h.
#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>

#include "core/file_registry.h"
#include "strings/string_service.h"
#include "types/type_tree.h"

inline std::shared_ptr<FileInfo> FindRecord(const void* handle, const FileInfo*) {
    return FindFileInfo(handle);
}
inline std::shared_ptr<TypeTree> FindRecord(const void* handle, const TypeTree*) {
    return FindTypeTree(handle);
}
inline std::shared_ptr<StringService> FindRecord(const void* handle, const StringService*) {
    return FindStringService(handle);
}

// How a call holds its record: alone, or shared with other calls that only read it.
enum class Hold { kAlone, kShared };

template <typename Record, Hold hold = Hold::kAlone>
class HeldRecord {
  public:
    // Finds the record and waits for its lock; holds nothing when the handle names no record.
    explicit HeldRecord(const void* handle)
        : record_(FindRecord(handle, static_cast<const Record*>(nullptr))) {
        if (record_ != nullptr) Lock();
    }
    ~HeldRecord() { Unlock(); }
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;

    Record* get() const { return record_.get(); }

  private:
    void Lock() {
        if constexpr (hold == Hold::kShared) {
            record_->lock.lock_shared();
        } else {
            record_->lock.lock();
        }
    }
    void Unlock() {
        if (record_ == nullptr) return;
        if constexpr (hold == Hold::kShared) {
            record_->lock.unlock_shared();
        } else {
            record_->lock.unlock();
        }
    }

    std::shared_ptr<Record> record_;
};
