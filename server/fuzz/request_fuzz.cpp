// libFuzzer target: requests to the data server's paths, their form reading and field rules.
#include <cstdio>
#include <cstdlib>

#include "requestfuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gmserver::fuzz::Outcome o = gmserver::fuzz::runRequest(data, size);
    if (!o.fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", o.path.c_str(), o.fault.c_str());
        std::abort();
    }
    return 0;
}
