#include "allocation_counter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

// glibc's own allocator under its exported internal names: the replacements below count and
// hand every call on to it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void request(std::size_t size) {
    const std::size_t wanted = held.load(std::memory_order_relaxed) + size;
    std::size_t seen = peak.load(std::memory_order_relaxed);
    while (wanted > seen && !peak.compare_exchange_weak(seen, wanted)) {
    }
}

void* served(void* pointer) {
    if (pointer != nullptr) {
        held.fetch_add(malloc_usable_size(pointer), std::memory_order_relaxed);
    }
    return pointer;
}

void released(void* pointer) {
    if (pointer != nullptr) {
        held.fetch_sub(malloc_usable_size(pointer), std::memory_order_relaxed);
    }
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    request(size);
    return served(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) {
    // An overflowing product fails in glibc; count it as the largest request there is.
    request(size != 0 && count > static_cast<std::size_t>(-1) / size ? static_cast<std::size_t>(-1)
                                                                     : count * size);
    return served(__libc_calloc(count, size));
}

void* realloc(void* pointer, std::size_t size) {
    request(size);
    released(pointer);
    void* moved = __libc_realloc(pointer, size);
    if (moved == nullptr && size != 0) {
        served(pointer); // the old block stays
        return nullptr;
    }
    return served(moved);
}

void free(void* pointer) {
    released(pointer);
    __libc_free(pointer);
}

} // extern "C"

namespace pictures::testing {

PeakAllocation::PeakAllocation() : start_(held.load()) {
    peak.store(start_);
}

std::size_t PeakAllocation::bytes() const {
    return std::max(peak.load(), start_) - start_;
}

} // namespace pictures::testing
