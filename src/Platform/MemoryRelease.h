#pragma once

namespace hv {

// Gives the heap's free memory back to the system, as far as the allocator can: for after a large release (a long
// list let go), which would otherwise stay with the process in the allocator's free lists. Costs a walk of the
// heap, so it is for rare occasions, not for every release. Does nothing where the allocator cannot.
void releaseFreeMemory();

} // namespace hv
