#pragma once

#include <cstddef>

namespace pictures::testing {

// The test binary that links allocation_counter.cpp replaces malloc, calloc, realloc and free
// for the whole process, shared libraries included (libpng, giflib, libstdc++'s operator new),
// and counts the bytes they hold.
class PeakAllocation {
public:
    // Starts a window: from now on, the peak counts from the bytes held at this moment.
    PeakAllocation();
    // The most bytes held, or asked for at once, since the window started, above the bytes held
    // when it started. A request counts before it is served, so a request that fails counts too.
    std::size_t bytes() const;

private:
    std::size_t start_;
};

} // namespace pictures::testing
