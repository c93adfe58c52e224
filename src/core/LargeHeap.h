#pragma once

// Lets the heap hand out large tables in huge pages.
//
// Opening a text fills a few megabytes of fresh memory (the stream, the word lists, the
// selections). Touched 4 KiB at a time that memory costs a page fault per page, which on a
// virtual machine can outweigh the reading itself; in 2 MiB pages the same tables need a few.
// Call once, first thing in main(), before anything large is allocated.

namespace kov {

// Grows the heap in one step with room for the tables, marks that room for huge pages and
// keeps freed blocks for reuse instead of returning them to the system. Does nothing where
// the C library or the kernel offers no such control (and under a sanitizer's allocator).
void prepareLargeHeap();

}  // namespace kov
