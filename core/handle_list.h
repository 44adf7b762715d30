// The doubly linked, most-recently-used-first list behind each registry of handles (open
// files, type trees, string services), with a set of the registered addresses beside it, so
// that finding, moving to the front and taking out a record cost the same however many are
// registered. Records carry their own `next` and `previous` pointers. An address is only
// compared here, never dereferenced, until it was found in the set.
#pragma once

#include <new>
#include <unordered_set>

template <typename Record>
class HandleList {
  public:
    Record* Head() const { return head_; }

    // Links the record at the head; false (and nothing linked) when memory is short.
    bool PushFront(Record* record) {
        try {
            addresses_.insert(record);
        } catch (const std::bad_alloc&) {
            return false;
        }
        LinkAtHead(record);
        return true;
    }

    // The registered record at the address, or null.
    Record* Find(const void* address) const {
        if (!addresses_.contains(address)) return nullptr;
        return static_cast<Record*>(const_cast<void*>(address));
    }

    // Moves a record found with Find to the head of the list.
    void MoveToFront(Record* found) {
        if (found == head_) return;
        Detach(found);
        LinkAtHead(found);
    }

    // Takes the record out of the list; false when it is not registered.
    bool Unlink(const void* address) {
        Record* found = Find(address);
        if (found == nullptr) return false;
        Detach(found);
        addresses_.erase(found);
        return true;
    }

  private:
    void LinkAtHead(Record* record) {
        record->previous = nullptr;
        record->next = head_;
        if (head_ != nullptr) head_->previous = record;
        head_ = record;
    }

    void Detach(Record* record) {
        (record->previous != nullptr ? record->previous->next : head_) = record->next;
        if (record->next != nullptr) record->next->previous = record->previous;
        record->next = nullptr;
        record->previous = nullptr;
    }

    Record* head_ = nullptr;
    std::unordered_set<const void*> addresses_;
};
