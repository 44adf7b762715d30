/*
 * Keeps one atomic countdown per fault kind: ArmFault sets it, and FaultFires steps it down and
 * tells the caller whether to take its failure path.
 */
#include "platform/fault_switch.h"

#include <array>
#include <atomic>
#include <cerrno>

#include "platform/system_failure.h"

namespace platform {

namespace {

// Countdown per fault kind: 0 is disarmed, 1 fails the next call.
std::array<std::atomic<uint32_t>, kFaultKinds> countdown{};
std::atomic<uint32_t> fired{0};
ListingHook listingHook = nullptr;
void* listingContext = nullptr;

}  // namespace

void ArmFault(FaultKind kind, uint32_t nth) {
    countdown[static_cast<size_t>(kind)] = nth;
}

void ClearFaults() {
    for (auto& value : countdown) value = 0;
    fired = 0;
}

uint32_t FaultsFired() {
    return fired;
}

bool FaultFires(FaultKind kind) {
    std::atomic<uint32_t>& value = countdown[static_cast<size_t>(kind)];
    // Armed with 3, the value goes to 2, then 1, and the third call brings it to 0 and fires; 0
    // means disarmed, so later calls pass.
    if (value == 0 || --value != 0) return false;
    ++fired;
    errno = EIO;
    NoteSystemFailure();
    return true;
}

void SetListingHook(ListingHook hook, void* context) {
    listingHook = hook;
    listingContext = context;
}

void RunListingHook() {
    if (listingHook != nullptr) listingHook(listingContext);
}

}  // namespace platform
