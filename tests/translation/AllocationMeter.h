#pragma once
// Measures the heap a piece of code takes at its peak, for tests that bound the memory of
// readers fed hostile input. It counts through AddressSanitizer's allocation hooks, so it works
// in sanitizer builds (the test build and the fuzzing build); elsewhere Available() is false.

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOL_ALLOCATION_METER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZOL_ALLOCATION_METER 1
#endif

#ifdef ZOL_ALLOCATION_METER
// Declared here rather than through <sanitizer/allocator_interface.h>, which GCC does not ship;
// both GCC's and clang's AddressSanitizer runtimes provide them.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

class AllocationMeter {
public:
    static bool Available() {
#ifdef ZOL_ALLOCATION_METER
        return true;
#else
        return false;
#endif
    }

    // Starts measuring. Meters nest: an outer meter still sees the peak reached while an inner
    // one was measuring. Releases of memory allocated before the meter count against it, so
    // measure work on objects created after it.
    AllocationMeter() {
        Install();
        State& s = Counters();
        fStart = s.current.load();
        fOuterPeak = s.peak.exchange(fStart);
    }
    ~AllocationMeter() {
        State& s = Counters();
        long long peak = s.peak.load();
        while (peak < fOuterPeak && !s.peak.compare_exchange_weak(peak, fOuterPeak)) {
        }
    }
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // The most bytes held at once beyond what was held at the meter's creation.
    long long Peak() const {
        return Counters().peak.load() - fStart;
    }

private:
    struct State {
        std::atomic<long long> current{0};
        std::atomic<long long> peak{0};
    };
    static State& Counters() {
        static State s;
        return s;
    }
    long long fStart = 0;
    long long fOuterPeak = 0;
#ifdef ZOL_ALLOCATION_METER
    static void OnMalloc(const volatile void*, std::size_t size) {
        State& s = Counters();
        const long long now = s.current += static_cast<long long>(size);
        long long peak = s.peak.load(std::memory_order_relaxed);
        while (now > peak && !s.peak.compare_exchange_weak(peak, now)) {
        }
    }
    static void OnFree(const volatile void* p) {
        State& s = Counters();
        if (!p) return;
        s.current -= static_cast<long long>(__sanitizer_get_allocated_size(p));
    }
    static void Install() {
        static const bool installed = [] {
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
            return true;
        }();
        (void)installed;
    }
#else
    static void Install() {}
#endif
};
