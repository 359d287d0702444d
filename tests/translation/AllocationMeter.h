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

    // Starts counting from zero; allocations made before are not counted, and neither are
    // their releases.
    AllocationMeter() {
        Install();
        State& s = Counters();
        s.current = 0;
        s.peak = 0;
        s.active.store(true);
    }
    ~AllocationMeter() {
        Counters().active.store(false);
    }
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // The most bytes held at once, counted from the meter's creation.
    long long Peak() const {
        return Counters().peak.load();
    }

private:
    struct State {
        std::atomic<bool> active{false};
        std::atomic<long long> current{0};
        std::atomic<long long> peak{0};
    };
    static State& Counters() {
        static State s;
        return s;
    }
#ifdef ZOL_ALLOCATION_METER
    static void OnMalloc(const volatile void*, std::size_t size) {
        State& s = Counters();
        if (!s.active.load(std::memory_order_relaxed)) return;
        const long long now = s.current += static_cast<long long>(size);
        long long peak = s.peak.load(std::memory_order_relaxed);
        while (now > peak && !s.peak.compare_exchange_weak(peak, now)) {
        }
    }
    static void OnFree(const volatile void* p) {
        State& s = Counters();
        if (!s.active.load(std::memory_order_relaxed) || !p) return;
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
