// The registry behind each kind of handle (open files, type trees, string services). A handle
// value (core/handle_value.h) names a part of the registry, a slot in it and the slot's
// generation, so a handle is found in constant time. Slots never move and are never freed:
// each holds the lock of its record, the handle value it answers to now (0 when free) and the
// record. A call locks the slot its handle names and then checks that the slot still answers
// to that value, so finding needs no lock of the registry at all, and calls on different
// handles never share a lock. Registering and releasing change a part's list of free slots
// under that part's exclusive lock (each thread registers in a part of its own, and moves to
// another when it finds its part held by another thread); listing the records takes the parts'
// locks shared.
//
// A record is destroyed when it is released; that happens only while its slot is locked by
// the releasing call, or for a record nobody else knows (what a string service or a catalog
// refresh opens for itself). The order of the records is not kept: no function of the
// interface can observe it.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "core/fork_guard.h"
#include "core/handle_value.h"

// Each slot has cache lines of its own, so that calls on neighbouring slots do not slow each
// other down.
template <typename Record, typename Lock>
struct alignas(64) HandleSlot {
    Lock lock;
    std::atomic<uint64_t> handle{0};  // the value the slot answers to; 0 while free
    std::unique_ptr<Record> record;   // set before handle, cleared after it
    uint64_t generation = 1;          // changed under the part's lock
};

// The record of a slot if the slot answers to the value (checked under the slot's lock, or by
// the record's owner), else null.
template <typename Record, typename Lock>
Record* RecordIn(const HandleSlot<Record, Lock>* slot, const void* handle) {
    if (slot == nullptr || handle == nullptr ||
        slot->handle.load(std::memory_order_acquire) != reinterpret_cast<uintptr_t>(handle)) {
        return nullptr;
    }
    return slot->record.get();
}

// The position of a handle's slot: two records of one kind are locked in ascending order of it.
inline uint64_t SlotPosition(const void* handle) {
    const handle_value::Parts at = handle_value::Decode(reinterpret_cast<uintptr_t>(handle));
    return uint64_t{at.part} * handle_value::kSlotsPerPart + at.slot;
}

template <typename Record, typename Lock>
class HandleRegistry final : public ForkLockable {
  public:
    using Slot = HandleSlot<Record, Lock>;

    explicit HandleRegistry(uint32_t tag) : tag_(tag) { GuardAcrossFork(this, tag); }
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    // Registers the record (taking it over) and stores its handle in it; null (the record
    // destroyed) when memory is short or the part is full.
    Record* Add(std::unique_ptr<Record> record) {
        const auto [index, hold] = LockPartToAdd();
        Part& part = parts_[index];
        const uint32_t at = TakeSlot(part);
        if (at == kNoSlot) return nullptr;
        Slot& slot = SlotOf(part, at);
        const uint64_t value =
            handle_value::Encode({tag_, static_cast<uint32_t>(index), at, slot.generation});
        record->handle = value;
        slot.record = std::move(record);
        slot.handle.store(value, std::memory_order_release);
        return slot.record.get();
    }

    // The slot a handle value could name, or null; the caller locks it and then checks that it
    // answers to the value (RecordIn).
    Slot* FindSlot(const void* handle) const {
        const handle_value::Parts at = Where(handle);
        if (at.tag != tag_) return nullptr;
        const Part& part = parts_[at.part];
        const auto [chunk, offset] = ChunkOf(at.slot);
        Slot* slots = part.chunks[chunk].load(std::memory_order_acquire);
        return slots != nullptr ? &slots[offset] : nullptr;
    }

    // The record a handle names, for its owner or the call that holds its slot; else null.
    Record* Find(const void* handle) const { return RecordIn(FindSlot(handle), handle); }

    // Takes a registered record out and destroys it: its handle is refused from now on.
    void Remove(Record* record) {
        const void* handle = reinterpret_cast<const void*>(record->handle);
        Slot* slot = FindSlot(handle);
        if (RecordIn(slot, handle) != record) return;
        slot->handle.store(0, std::memory_order_release);
        slot->record.reset();
        const handle_value::Parts at = Where(handle);
        Part& part = parts_[at.part];
        const std::unique_lock hold(part.lock);
        // A slot whose generations are used up is retired: its values are never made again.
        if (++slot->generation <= handle_value::kLastGeneration) part.free.push_back(at.slot);
    }

    // How many records are registered, and one of them or null (for tests).
    size_t Count() const {
        size_t count = 0;
        EachSlot([&](const Slot& slot) { count += slot.handle.load() != 0 ? 1 : 0; });
        return count;
    }
    Record* Any() const {
        Record* any = nullptr;
        EachSlot([&](const Slot& slot) {
            if (any == nullptr && slot.handle.load() != 0) any = slot.record.get();
        });
        return any;
    }

    // The fork handlers: every slot made so far, in ascending position, then every part.
    void LockRecords() override {
        for (size_t p = 0; p < parts_.size(); ++p) {
            const uint32_t used = UsedSlots(parts_[p]);
            for (uint32_t at = 0; at < used; ++at) SlotOf(parts_[p], at).lock.lock();
            lockedSlots_[p] = used;
        }
    }
    void LockParts() override {
        for (Part& part : parts_) part.lock.lock();
    }
    bool RecordsUnchanged() const override {
        for (size_t p = 0; p < parts_.size(); ++p) {
            if (parts_[p].used != lockedSlots_[p]) return false;
        }
        return true;
    }
    void UnlockParts() override {
        for (Part& part : parts_) part.lock.unlock();
    }
    void UnlockRecords() override {
        for (size_t p = 0; p < parts_.size(); ++p) {
            for (uint32_t at = 0; at < lockedSlots_[p]; ++at) SlotOf(parts_[p], at).lock.unlock();
        }
    }

    void RenewLocks() override {
        for (size_t p = 0; p < parts_.size(); ++p) {
            for (uint32_t at = 0; at < lockedSlots_[p]; ++at) {
                new (&SlotOf(parts_[p], at).lock) Lock();
            }
            new (&parts_[p].lock) std::shared_mutex();
        }
    }

  private:
    // Slots come in chunks that double in size, the first of 32, so that a part holds at most
    // kSlotsPerPart slots in 16 chunks and a chunk, once made, never moves.
    static constexpr unsigned kFirstChunkBits = 5;
    static constexpr size_t kChunks = handle_value::kSlotBits - kFirstChunkBits + 1;
    static constexpr uint32_t kNoSlot = ~uint32_t{0};

    struct alignas(64) Part {
        mutable std::shared_mutex lock;
        std::array<std::atomic<Slot*>, kChunks> chunks{};
        uint32_t used = 0;           // slots made so far (a prefix of the positions)
        std::vector<uint32_t> free;  // slots given back, to be used again
        ~Part() {
            for (size_t c = 0; c < kChunks; ++c) delete[] chunks[c].load();
        }
    };

    struct ChunkAt {
        size_t chunk;
        size_t offset;
    };
    static ChunkAt ChunkOf(uint32_t slot) {
        const uint64_t biased = uint64_t{slot} + (uint64_t{1} << kFirstChunkBits);
        const size_t chunk = std::bit_width(biased) - 1 - kFirstChunkBits;
        return {chunk, static_cast<size_t>(biased - (uint64_t{1} << (chunk + kFirstChunkBits)))};
    }
    static Slot& SlotOf(const Part& part, uint32_t slot) {
        const auto [chunk, offset] = ChunkOf(slot);
        return part.chunks[chunk].load(std::memory_order_relaxed)[offset];
    }
    static handle_value::Parts Where(const void* handle) {
        return handle_value::Decode(reinterpret_cast<uintptr_t>(handle));
    }
    static uint32_t UsedSlots(const Part& part) {
        const std::shared_lock hold(part.lock);
        return part.used;
    }

    // Locks a part to register in: the calling thread's home part, or, while another thread
    // holds that one, the next part nobody holds, which becomes the thread's home; its home,
    // waited for, when every part is held.
    std::pair<size_t, std::unique_lock<std::shared_mutex>> LockPartToAdd() {
        const size_t home = handle_value::HomePart();
        for (size_t step = 0; step < parts_.size(); ++step) {
            const size_t index = (home + step) % parts_.size();
            std::unique_lock hold(parts_[index].lock, std::try_to_lock);
            if (!hold.owns_lock()) continue;
            if (step != 0) handle_value::MoveHomePart(index);
            return {index, std::move(hold)};
        }
        return {home, std::unique_lock(parts_[home].lock)};
    }

    // A free slot of the part (under its exclusive lock), made when none is free; kNoSlot when
    // memory is short or the part is full.
    static uint32_t TakeSlot(Part& part) {
        try {
            if (part.free.empty()) {
                if (part.used == handle_value::kSlotsPerPart) return kNoSlot;
                const auto [chunk, offset] = ChunkOf(part.used);
                if (offset == 0) {
                    const size_t size = size_t{1} << (chunk + kFirstChunkBits);
                    part.free.reserve(part.used + size);  // so that Remove never allocates
                    part.chunks[chunk].store(new Slot[size], std::memory_order_release);
                }
                part.free.push_back(part.used++);
            }
        } catch (const std::bad_alloc&) {
            return kNoSlot;
        }
        const uint32_t slot = part.free.back();
        part.free.pop_back();
        return slot;
    }

    template <typename Visit>
    void EachSlot(Visit&& visit) const {
        for (const Part& part : parts_) {
            const std::shared_lock hold(part.lock);
            for (uint32_t at = 0; at < part.used; ++at) visit(SlotOf(part, at));
        }
    }

    const uint32_t tag_;
    std::array<Part, handle_value::kParts> parts_;
    std::array<uint32_t, handle_value::kParts> lockedSlots_{};  // what the fork handlers hold
};
