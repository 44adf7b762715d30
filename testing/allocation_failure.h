// Allocations that fail on purpose. A test program that calls these functions gets allocation
// functions (operator new and delete) that can be told to fail one allocation, so that a test
// can check that running out of memory at any point ends in a status and leaves nothing behind.
#pragma once

namespace vemo_testing {

// Makes the nth allocation from now on (1: the next one) fail, once; 0 disarms.
void FailAllocation(long nth);

// True while an armed failure has not happened yet.
bool AllocationFailurePending();

}  // namespace vemo_testing
