// The structural walk of the open return file: every key of the index and
// every record read back whole, and every block of the file accounted for
// exactly once (the header, a key block, one record's chain of sub-record
// blocks, or the free list). The walk goes on past a fault wherever it can
// and answers all it found; it changes nothing.
#pragma once
#include <string>
#include <vector>

#include "storage/error.h"

struct WalkFault {
    std::string where;   // the record ("record \"1040B \"") or "" for the file as a whole
    StorageError error;  // the numbered message
};

// The walk's passes in order. A pass adds what it finds to faults; the
// blocks it accounts for go into the walk's block map (see walk.cpp). A new
// check is one more row of WalkPasses.
struct WalkState;
struct WalkPass {
    const char *name;
    void (*run)(WalkState &state, std::vector<WalkFault> &faults);
};
extern const std::vector<WalkPass> WalkPasses;

// Runs every pass over the open return file.
std::vector<WalkFault> recWalk();
