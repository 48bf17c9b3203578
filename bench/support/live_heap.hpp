// The live heap bytes of the benchmark's own process, counted as they are
// asked for and given back, and their peak since a chosen moment. Unlike
// the resident size, the figure does not depend on what the allocator kept
// from earlier runs, on page reuse or on the machine: the same run gives
// the same bytes.
//
// A benchmark that uses it links live_heap.cpp, which replaces malloc and
// its kin for the whole process (C++'s operator new comes to them too).
// Under a sanitizer that owns malloc the counter is left out and
// `counting()` is false.
#pragma once

namespace kxbench::heap {

// True when this process counts its heap.
bool counting();

// The bytes asked for and not yet given back.
long long live_bytes();

// Starts the peak afresh from the bytes live now.
void restart_peak();

// The most bytes live at once since the last restart_peak().
long long peak_bytes();

}  // namespace kxbench::heap
