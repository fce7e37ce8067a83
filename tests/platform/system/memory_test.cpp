// Large blocks freed by the program stay in its heap: a print's page buffers
// of some megabytes are neither mapped from the system nor handed back to it
// on every page, whatever the heap's state.
#include "platform/system/Memory.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include <gtest/gtest.h>

namespace {

void* volatile kept = nullptr;  // so that the blocks are really taken

}  // namespace

TEST(Memory, PageSizedBlocksComeFromTheHeapAndStayThereOnceFreed)
{
    sys::KeepLargeBlocksInHeap();
    constexpr size_t kBlock = 10 << 20;
    const struct mallinfo2 start = mallinfo2();
    size_t heap = 0;
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        char* a = static_cast<char*>(std::malloc(kBlock));
        char* b = static_cast<char*>(std::malloc(kBlock));
        ASSERT_TRUE(a && b);
        std::memset(a, 1, kBlock);
        std::memset(b, 2, kBlock);
        kept = a;
        kept = b;
        const struct mallinfo2 taken = mallinfo2();
        EXPECT_EQ(taken.hblks, start.hblks);  // none mapped on its own
        std::free(b);
        std::free(a);
        const struct mallinfo2 freed = mallinfo2();
        EXPECT_EQ(freed.arena, taken.arena);  // nothing handed back
        if (page > 0)
            EXPECT_EQ(taken.arena, heap);  // the next page finds its room
        heap = taken.arena;
    }
}
