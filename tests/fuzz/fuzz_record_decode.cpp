// libFuzzer entry for the storage target fuzzing::recordDecode (fuzz_targets.h);
// a property failure aborts so that libFuzzer keeps the input.
#include <cstdlib>

#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!fuzzing::recordDecode(data, size)) abort();
    return 0;
}
