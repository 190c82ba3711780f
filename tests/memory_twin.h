// The complete calculation checked against its twin in memory: the records
// of the open return copied into a return of its own in memory, calculated
// there by the same handlers, and every record compared with what the
// calculation of the file left. Installed for the whole-return tests, so
// every one of their returns is also calculated in memory.
#pragma once
// Wraps the shell's calculation hook: each run first copies the return into
// memory, and after the file's calculation compares the memory return's
// calculation with it (gtest failures naming the record and slot). The shell's
// buffers must come through the memory calculation untouched.
void installMemoryTwin();
void removeMemoryTwin();
