// Loaded into tickdate-lines with LD_PRELOAD, makes the reads of regular
// files fail with EIO wherever they would cover the byte at the offset that
// TICKDATE_FAILING_OFFSET gives, as a bad sector on a disk does, and ask
// for at most TICKDATE_READ_LIMIT bytes, as a read may return fewer bytes
// than it asked for; with TICKDATE_FAILING_SEEK set, makes each seek of a
// regular file to a set offset past its start fail with EIO. Every other
// read and seek goes on to the C library. The C
// library's headers name its parameters with reserved names, which these
// definitions leave alone.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool is_regular_file(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool covers_failing_byte(int fd, off_t offset, size_t size) {
    static const char* const failing_text = std::getenv("TICKDATE_FAILING_OFFSET");
    struct stat status {};
    if (failing_text == nullptr || size == 0 || offset < 0 || fstat(fd, &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        return false;
    }
    const long long failing = std::atoll(failing_text);
    return failing < status.st_size && offset <= failing &&
           static_cast<unsigned long long>(failing - offset) < size;
}

// The size a read of `fd` asks for once TICKDATE_READ_LIMIT has cut it.
size_t limited_size(int fd, size_t size) {
    static const char* const limit_text = std::getenv("TICKDATE_READ_LIMIT");
    if (limit_text == nullptr || !is_regular_file(fd)) {
        return size;
    }
    const auto limit = static_cast<size_t>(std::atoll(limit_text));
    return size < limit ? size : limit;
}

template <typename Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" off_t lseek64(int fd, off_t offset, int whence) {
    static const auto real = next_definition<off_t (*)(int, off_t, int)>("lseek64");
    static const bool failing = std::getenv("TICKDATE_FAILING_SEEK") != nullptr;
    if (failing && whence == SEEK_SET && offset > 0 && is_regular_file(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, offset, whence);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" off_t lseek(int fd, off_t offset, int whence) { return lseek64(fd, offset, whence); }

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    static const auto real = next_definition<ssize_t (*)(int, void*, size_t)>("read");
    if (covers_failing_byte(fd, lseek(fd, 0, SEEK_CUR), size)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, limited_size(fd, size));
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
    static const auto real = next_definition<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    if (covers_failing_byte(fd, offset, size)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, limited_size(fd, size), offset);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    return pread64(fd, buffer, size, offset);
}
