// SPDX-License-Identifier: MIT
// The heap on large pages: a process touching its first pages of memory takes one fault per 4 KB
// page, and a start builds a few megabytes of objects. Called by main for headless runs.
#pragma once

namespace rh {

// Lets the C library's heap grow in large steps, into memory the kernel may back with 2 MB pages
// (where transparent huge pages are offered on request), and keeps what is freed for reuse rather
// than giving it back and faulting it in again. Harmless where none of that is available.
void heapOnLargePages();

}  // namespace rh
