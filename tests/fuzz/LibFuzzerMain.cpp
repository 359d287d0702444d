// The libFuzzer entry point of a fuzzing program: it holds exactly one registered target.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TFuzzTarget target = [] {
        if (FuzzTargets().size() != 1) {
            std::fprintf(stderr, "a fuzzing program needs exactly one target, it has %zu\n",
                         FuzzTargets().size());
            std::abort();
        }
        return FuzzTargets().front();
    }();
    return target.Run(data, size);
}
