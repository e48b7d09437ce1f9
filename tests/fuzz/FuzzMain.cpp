// The libFuzzer entry of one target, named by BERRY_FUZZ_TARGET at build time.
#include "tests/fuzz/FuzzTargets.h"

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
    return run(data, size);
}
