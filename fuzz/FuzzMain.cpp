// The libFuzzer entry of one target; ORV_FUZZ_TARGET names its function (see FuzzTargets.h).

#include "FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Texts and record times use the local clock; a zone with daylight saving covers the days
    // whose offset changes. scripts/fuzz may choose another.
    setenv("TZ", "Europe/London", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ORV_FUZZ_TARGET(FuzzInputBytes(data, size));
    return 0;
}
