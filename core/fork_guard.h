// fork() while other threads are inside the library: before the fork the forking thread takes
// every lock of the library, in the order of core/lock_order.h; after the fork the parent
// releases them and the child makes them anew. So the child starts with every record unlocked
// and whole, and may call the library at once; a call on an existing handle that was running
// in another thread had finished before the fork. A call that is still making its new record
// (an open) holds no slot lock yet and may go on in the parent; the child never learns that
// record's handle.
#pragma once

#include <cstdint>

// What the fork handlers need of a registry: its records' locks and its parts' locks.
class ForkLockable {
  public:
    virtual ~ForkLockable() = default;
    // Locks every registered record, in ascending order of handle values.
    virtual void LockRecords() = 0;
    // Locks every part of the registry.
    virtual void LockParts() = 0;
    // With the parts locked: whether the records are still those locked by LockRecords.
    virtual bool RecordsUnchanged() const = 0;
    virtual void UnlockParts() = 0;
    virtual void UnlockRecords() = 0;
    // In the child: makes every lock anew, unlocked (a reader-writer lock cannot be unlocked by
    // a thread other than the one that locked it, and the child's thread is another).
    virtual void RenewLocks() = 0;
};

// Puts a registry under the fork handlers (installed on the first call), in the place of its
// tag (core/handle_value.h): files, then trees, then string services.
void GuardAcrossFork(ForkLockable* registry, uint32_t tag);
