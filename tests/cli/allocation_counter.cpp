// Preloaded into the command by the tests (LD_PRELOAD), it fails the run
// with status 97 if any heap allocation happens between the moment the C
// library has started the program's own initialisation (this library's
// constructor, before main) and the end of the process. What the dynamic
// loader allocates while loading comes earlier and is not counted; the
// command promises nothing about it. Allocation through operator new ends in
// malloc, so it is counted too.
#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>

namespace {

int allocations = 0;
bool counting = false;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void count() {
    if (counting) {
        ++allocations;
    }
}

[[gnu::constructor]] void start_counting() { counting = true; }

// Exits from the library's own finaliser, which runs at exit() before the
// streams are flushed, so a run that allocated fails whole.
[[gnu::destructor]] void report() {
    if (allocations != 0) {
        constexpr char message[] = "heap allocation during the run\n";
        static_cast<void>(write(STDERR_FILENO, message, sizeof message - 1));
        _exit(97);
    }
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    count();
    static const auto real = next<void* (*)(std::size_t)>("malloc");
    return real(size);
}

// dlsym itself may call calloc; it is served from a small static arena
// until the real one is known.
void* calloc(std::size_t count_of, std::size_t size) {
    static void* (*real)(std::size_t, std::size_t) = nullptr;
    static bool resolving = false;
    if (real == nullptr) {
        if (resolving) {
            alignas(16) static char arena[4096];
            return size * count_of <= sizeof arena ? arena : nullptr;
        }
        resolving = true;
        real = next<void* (*)(std::size_t, std::size_t)>("calloc");
        resolving = false;
    }
    count();
    return real(count_of, size);
}

void* realloc(void* block, std::size_t size) {
    count();
    static const auto real = next<void* (*)(void*, std::size_t)>("realloc");
    return real(block, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    static const auto real = next<void* (*)(std::size_t, std::size_t)>("aligned_alloc");
    return real(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count();
    static const auto real = next<void* (*)(std::size_t, std::size_t)>("memalign");
    return real(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    count();
    static const auto real = next<int (*)(void**, std::size_t, std::size_t)>("posix_memalign");
    return real(block, alignment, size);
}

}  // extern "C"
