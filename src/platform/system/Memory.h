#pragma once
// How the C library keeps the memory the program frees.

namespace sys {

// Large blocks (a print's page buffers of some megabytes, taken and freed on
// every page) are taken from the heap and stay there once freed, instead of
// being mapped from the system and handed back each time: the cost of a print
// no longer depends on the heap's state. Called once, at the start of main.
void KeepLargeBlocksInHeap();

} // namespace sys
