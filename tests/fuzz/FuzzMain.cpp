// The libFuzzer entry of one target, named by BERRY_FUZZ_TARGET at build time.
#include "tests/fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

fuzz::Entry entry() {
    for (const fuzz::Target& target : fuzz::kTargets) {
        if (std::strcmp(target.name, BERRY_FUZZ_TARGET) == 0) {
            return target.run;
        }
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Entry run = entry();
    try {
        return run(data, size);
    } catch (const fuzz::BrokenPromise& broken) {
        // A crash is what libFuzzer keeps as a finding.
        std::fprintf(stderr, "%s\n", broken.what());
        std::abort();
    }
}
