#include "core/fork_guard.h"

#include <pthread.h>

#include <array>

namespace {

// The registries by tag (index 0 unused); filled while the library's static objects are made.
std::array<ForkLockable*, 4>& GuardedRegistries() {
    static std::array<ForkLockable*, 4> registries{};
    return registries;
}

template <typename Step>
void EachRegistry(Step&& step) {
    for (ForkLockable* registry : GuardedRegistries()) {
        if (registry != nullptr) step(*registry);
    }
}

// Every record lock first, then every registry part; again from the start when a record was
// registered or released between the two (its lock would be missing).
void LockEverything() {
    for (;;) {
        EachRegistry([](ForkLockable& r) { r.LockRecords(); });
        EachRegistry([](ForkLockable& r) { r.LockParts(); });
        bool unchanged = true;
        EachRegistry([&](ForkLockable& r) { unchanged = unchanged && r.RecordsUnchanged(); });
        if (unchanged) return;
        EachRegistry([](ForkLockable& r) { r.UnlockParts(); });
        EachRegistry([](ForkLockable& r) { r.UnlockRecords(); });
    }
}

void UnlockEverything() {
    EachRegistry([](ForkLockable& r) { r.UnlockParts(); });
    EachRegistry([](ForkLockable& r) { r.UnlockRecords(); });
}

void RenewEverything() {
    EachRegistry([](ForkLockable& r) { r.RenewLocks(); });
}

}  // namespace

void GuardAcrossFork(ForkLockable* registry, uint32_t tag) {
    static const bool installed =
        pthread_atfork(LockEverything, UnlockEverything, RenewEverything) == 0;
    (void)installed;  // without the handlers a fork is as unsafe as before, nothing worse
    if (tag < GuardedRegistries().size()) GuardedRegistries()[tag] = registry;
}
