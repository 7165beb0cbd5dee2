#pragma once

// Hands the memory that a large read has let go back to the system.
//
// glibc's allocator keeps what the program frees inside its heaps, for the
// next allocation: after Back from a reader that held tens of megabytes of
// a server's answers, the process would stay that large until it ends.
// Trimming the heaps returns the free pages. Other C libraries give freed
// memory back by themselves, and there this does nothing.
namespace FreedMemory {

// Returns the freed memory once the event loop is free again, after the
// objects going with the current event (a closed screen's) are gone. Asks
// made before then are one. Called on the UI thread.
void returnSoon();

// Whether a return is asked for and not yet made.
bool returnPending();

// Returns the freed memory now.
void returnNow();

} // namespace FreedMemory
