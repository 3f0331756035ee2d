/* Preloaded (LD_PRELOAD) into the Wine process of the engine's tests: every write into the file
 * BRISOMEL_FULL_DISK_FILE (its Unix path) fails with ENOSPC, as on a disk that has filled up.
 * A real small disk needs mount rights, which a container may not grant; this runs anywhere.
 * Every other write passes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* The same file, whatever path (link or not) led to it. */
static int is_full(int fd) {
    const char* target = getenv("BRISOMEL_FULL_DISK_FILE");
    struct stat file, full;
    if (!target || fstat(fd, &file) != 0 || stat(target, &full) != 0) return 0;
    if (file.st_dev != full.st_dev || file.st_ino != full.st_ino) return 0;
    errno = ENOSPC;
    return 1;
}

typedef ssize_t (*write_function)(int, const void*, size_t);
typedef ssize_t (*pwrite_function)(int, const void*, size_t, off_t);
typedef ssize_t (*pwrite64_function)(int, const void*, size_t, off64_t);
typedef ssize_t (*writev_function)(int, const struct iovec*, int);

ssize_t write(int fd, const void* buffer, size_t size) {
    static write_function next;
    if (!next) next = (write_function)dlsym(RTLD_NEXT, "write");
    return is_full(fd) ? -1 : next(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    static pwrite_function next;
    if (!next) next = (pwrite_function)dlsym(RTLD_NEXT, "pwrite");
    return is_full(fd) ? -1 : next(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    static pwrite64_function next;
    if (!next) next = (pwrite64_function)dlsym(RTLD_NEXT, "pwrite64");
    return is_full(fd) ? -1 : next(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec* vector, int count) {
    static writev_function next;
    if (!next) next = (writev_function)dlsym(RTLD_NEXT, "writev");
    return is_full(fd) ? -1 : next(fd, vector, count);
}
