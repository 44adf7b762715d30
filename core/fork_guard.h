// fork() while other threads are inside the library: before the fork the forking thread takes
// every lock of the library, in the order of core/lock_order.h, and releases them again after
// the fork in parent and child. So the child starts with every record unlocked and whole, and
// may call the library at once; a call that was running in another thread had finished before
// the fork.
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
};

// Puts a registry under the fork handlers (installed on the first call), in the place of its
// tag (core/handle_value.h): files, then trees, then string services.
void GuardAcrossFork(ForkLockable* registry, uint32_t tag);
