// The singly linked, most-recently-used-first list behind each registry of handles (open files,
// type trees, string services). Records carry their own `next` pointer. An address is only
// compared here, never dereferenced, until it was found in the list.
#pragma once

template <typename Record>
class HandleList {
  public:
    Record* Head() const { return head_; }

    void PushFront(Record* record) {
        record->next = head_;
        head_ = record;
    }

    // The registered record at the address, or null; previous (may be null) receives the record
    // before it.
    Record* Find(const void* address, Record** previous = nullptr) const {
        Record* before = nullptr;
        for (Record* at = head_; at != nullptr; before = at, at = at->next) {
            if (at == address) {
                if (previous != nullptr) *previous = before;
                return at;
            }
        }
        return nullptr;
    }

    // Moves a record found with Find to the head of the list.
    void MoveToFront(Record* found, Record* previous) {
        if (previous == nullptr) return;
        previous->next = found->next;
        found->next = head_;
        head_ = found;
    }

    // Takes the record out of the list; false when it is not registered.
    bool Unlink(const void* address) {
        Record* previous = nullptr;
        Record* found = Find(address, &previous);
        if (found == nullptr) return false;
        (previous != nullptr ? previous->next : head_) = found->next;
        found->next = nullptr;
        return true;
    }

  private:
    Record* head_ = nullptr;
};
