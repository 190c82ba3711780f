// libFuzzer entry for the reader target fuzzing::taxsimRows
// (reader_targets.h); a property failure aborts so that libFuzzer keeps the
// input.
#include <cstdlib>

#include "tests/fuzz/reader_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!fuzzing::taxsimRows(data, size)) abort();
    return 0;
}
