// The one order in which the library's locks are taken. A thread that holds a lock only ever
// waits for a lock that comes after it here:
//
//   1. the lock of an open file (catalogs included), before
//   2. the lock of a type tree, before
//   3. the lock of a string service, before
//   4. the lock of one part (shard) of a registry: of the file, tree or service registry.
//
// Two objects of one kind are locked in ascending order of the position of their slots in the
// registry (SlotPosition, core/handle_registry.h); a graft locks both of its trees so. A registry
// part is locked only for the few instructions that find, add or remove a record, and never while
// another registry part is held; finding a record takes no registry lock at all, only the record's
// own. What a string service or a reference resolution opens for itself is used under the lock of
// its owner (the service, the call) alone: nobody else knows those handles. The fork handlers
// (core/fork_guard.cpp) take every lock in this same order.
#pragma once

#include <mutex>
#include <shared_mutex>

// The lock of an open file: readers that change nothing (searches of a catalog) share it.
using FileLock = std::shared_mutex;
// The lock of a type tree or a string service: every call changes the walk or the caches.
using ObjectLock = std::mutex;
