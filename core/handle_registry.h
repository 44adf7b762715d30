// The registry behind each kind of handle (open files, type trees, string services). It maps a
// handle value (core/handle_value.h) to its record in constant time: the value names a part of
// the registry, a slot in it and the slot's generation. Each part has its own reader-writer
// lock: finding a record takes it shared, registering and releasing take it exclusive, each
// for a few instructions only. A thread registers in a part of its own, so threads working on
// their own handles never wait for each other here.
//
// The registry holds a counted reference to each record; Find hands out another, so a record
// stays whole while a call that found it still runs, even if another thread releases it
// meanwhile. Records carry `uint64_t handle` (set here) and `lock` (core/lock_order.h).
//
// The order of the records is not kept: no function of the interface can observe it.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <vector>

#include "core/fork_guard.h"
#include "core/handle_value.h"

template <typename Record>
class HandleRegistry final : public ForkLockable {
  public:
    explicit HandleRegistry(uint32_t tag) : tag_(tag) { GuardAcrossFork(this, tag); }
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    // Registers the record in the calling thread's part and stores its handle in it; false
    // (nothing registered) when memory is short or the part is full.
    bool Add(const std::shared_ptr<Record>& record) {
        const size_t index = handle_value::PartOfThisThread();
        Part& part = parts_[index];
        const std::unique_lock hold(part.lock);
        try {
            if (part.free.empty() && part.slots.size() < handle_value::kSlotsPerPart) {
                part.free.reserve(part.slots.size() + 1);
                part.slots.emplace_back();
                part.free.push_back(static_cast<uint32_t>(part.slots.size() - 1));
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (part.free.empty()) return false;
        const uint32_t slot = part.free.back();
        part.free.pop_back();
        part.slots[slot].record = record;
        record->handle = handle_value::Encode(
            {tag_, static_cast<uint32_t>(index), slot, part.slots[slot].generation});
        return true;
    }

    // The record a handle names, or null for a value that names no registered record (a
    // released one included).
    std::shared_ptr<Record> Find(const void* handle) const {
        const handle_value::Parts at = Where(handle);
        const Part& part = parts_[at.part];
        const std::shared_lock hold(part.lock);
        if (at.tag != tag_ || at.slot >= part.slots.size()) return nullptr;
        const Slot& slot = part.slots[at.slot];
        return slot.generation == at.generation ? slot.record : nullptr;
    }

    // Takes the record out of the registry: its handle is refused from now on. Returns the
    // registry's reference (null when the handle names no record), which the caller drops
    // outside the lock.
    std::shared_ptr<Record> Remove(const void* handle) {
        const handle_value::Parts at = Where(handle);
        Part& part = parts_[at.part];
        const std::unique_lock hold(part.lock);
        if (at.tag != tag_ || at.slot >= part.slots.size()) return nullptr;
        Slot& slot = part.slots[at.slot];
        if (slot.generation != at.generation || !slot.record) return nullptr;
        std::shared_ptr<Record> removed = std::move(slot.record);
        // A slot whose generations are used up is retired: its values are never made again.
        if (++slot.generation <= handle_value::kLastGeneration) part.free.push_back(at.slot);
        return removed;
    }

    // Every registered record (for tests and for the fork handlers).
    std::vector<std::shared_ptr<Record>> Records() const {
        std::vector<std::shared_ptr<Record>> all;
        for (const Part& part : parts_) {
            const std::shared_lock hold(part.lock);
            for (const Slot& slot : part.slots) {
                if (slot.record) all.push_back(slot.record);
            }
        }
        return all;
    }

    void LockRecords() override {
        held_ = Records();
        std::sort(held_.begin(), held_.end(),
                  [](const auto& a, const auto& b) { return a->handle < b->handle; });
        for (const auto& record : held_) record->lock.lock();
    }
    void LockParts() override {
        for (Part& part : parts_) part.lock.lock();
    }
    bool RecordsUnchanged() const override {
        size_t registered = 0;
        for (const Part& part : parts_) {
            for (const Slot& slot : part.slots) registered += slot.record ? 1 : 0;
        }
        return registered == held_.size() &&
               std::all_of(held_.begin(), held_.end(), [this](const auto& record) {
                   const handle_value::Parts at = handle_value::Decode(record->handle);
                   return parts_[at.part].slots[at.slot].record == record;
               });
    }
    void UnlockParts() override {
        for (Part& part : parts_) part.lock.unlock();
    }
    void UnlockRecords() override {
        for (const auto& record : held_) record->lock.unlock();
        held_.clear();
    }

  private:
    struct Slot {
        std::shared_ptr<Record> record;
        uint64_t generation = 1;
    };
    struct alignas(64) Part {
        mutable std::shared_mutex lock;
        std::vector<Slot> slots;
        std::vector<uint32_t> free;
    };

    static handle_value::Parts Where(const void* handle) {
        return handle_value::Decode(reinterpret_cast<uintptr_t>(handle));
    }

    const uint32_t tag_;
    std::array<Part, handle_value::kParts> parts_;
    std::vector<std::shared_ptr<Record>> held_;  // the records the fork handlers locked
};
