#include "platform/system/Memory.h"

#include <malloc.h>

namespace sys {

void KeepLargeBlocksInHeap()
{
    // A block under 32 MB (the largest threshold glibc allows on 64 bits)
    // comes from the heap; up to 64 MB freed at its top is kept for the next
    // page rather than trimmed. Peak memory stays what the work needs.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

} // namespace sys
