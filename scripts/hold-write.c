/* Preloaded (LD_PRELOAD) into the Wine process of one setup or uninstaller run by the main job,
 * to hold a step the example goes through quicker than any screen capture:
 * - BRISOMEL_HOLD_FILE (a Unix path): the first write into that file waits until the driver
 *   has captured the screen. Held, setup's installing page shows the file being written, the
 *   bar with the files before it.
 * - BRISOMEL_HOLD_LOOKUP (a Unix path): once the driver has armed the hold, the first time the
 *   process looks that file up (Wine's stat of its path, as it opens the file to delete it),
 *   it waits. The driver arms it after the uninstaller has checked every path (which looks the
 *   file up too) and asked its question; held, the progress window shows the removal.
 * Nothing else changes: every other call passes straight through.
 *
 * BRISOMEL_HOLD_SIGNAL names a folder: the driver arms the look-up by creating "arm" in it; the
 * held call creates "held" there and goes on when "go" appears, or after a minute, so a driver
 * that died cannot hang the program. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

static int held;

static int is_held_file(int fd) {
    const char* target = getenv("BRISOMEL_HOLD_FILE");
    struct stat status;
    char link[64], path[PATH_MAX];
    ssize_t length;
    if (held || !target || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return 0;
    path[length] = '\0';
    return strcmp(path, target) == 0;
}

static int in_signal_folder(const char* leaf) {
    const char* folder = getenv("BRISOMEL_HOLD_SIGNAL");
    char name[PATH_MAX];
    struct stat status;
    static int (*next)(int, const char*, struct stat*, int);
    if (!folder) return 0;
    if (!next) next = (int (*)(int, const char*, struct stat*, int))dlsym(RTLD_NEXT, "fstatat");
    snprintf(name, sizeof name, "%s/%s", folder, leaf);
    return next(AT_FDCWD, name, &status, 0) == 0;
}

/* A look-up of the held path, relative to dirfd as the *at functions take it. */
static int is_held_path(int dirfd, const char* path) {
    const char* target = getenv("BRISOMEL_HOLD_LOOKUP");
    const char* leaf;
    char full[PATH_MAX], link[64], resolved[PATH_MAX];
    ssize_t length;
    if (held || !target || !path) return 0;
    leaf = strrchr(target, '/');
    leaf = leaf ? leaf + 1 : target;
    /* Only a path with the same last name is worth resolving. */
    length = (ssize_t)strlen(path);
    if (length < (ssize_t)strlen(leaf) || strcmp(path + length - strlen(leaf), leaf) != 0)
        return 0;
    if (path[0] == '/' || dirfd == AT_FDCWD) {
        snprintf(full, sizeof full, "%s", path);
    } else {
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        length = readlink(link, full, sizeof full - 1);
        if (length <= 0) return 0;
        full[length] = '\0';
        snprintf(full + length, sizeof full - (size_t)length, "/%s", path);
    }
    return realpath(full, resolved) && strcmp(resolved, target) == 0 && in_signal_folder("arm");
}

static void hold_here(void) {
    const char* folder = getenv("BRISOMEL_HOLD_SIGNAL");
    char name[PATH_MAX];
    struct timespec pause = {0, 20 * 1000 * 1000};
    FILE* file;
    int waited;
    if (!folder) return;
    held = 1;
    snprintf(name, sizeof name, "%s/held", folder);
    file = fopen(name, "w");
    if (file) fclose(file);
    snprintf(name, sizeof name, "%s/go", folder);
    for (waited = 0; waited < 3000 && access(name, F_OK) != 0; ++waited) nanosleep(&pause, NULL);
}

static void hold(int fd) {
    if (is_held_file(fd)) hold_here();
}

static void hold_lookup(int dirfd, const char* path) {
    static int busy;
    /* realpath and the checks above may look paths up themselves. */
    if (busy) return;
    busy = 1;
    if (is_held_path(dirfd, path)) hold_here();
    busy = 0;
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static ssize_t (*next)(int, const void*, size_t);
    if (!next) next = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    hold(fd);
    return next(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    static ssize_t (*next)(int, const void*, size_t, off_t);
    if (!next) next = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    hold(fd);
    return next(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    static ssize_t (*next)(int, const void*, size_t, off64_t);
    if (!next) next = (ssize_t(*)(int, const void*, size_t, off64_t))dlsym(RTLD_NEXT, "pwrite64");
    hold(fd);
    return next(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec* vector, int count) {
    static ssize_t (*next)(int, const struct iovec*, int);
    if (!next) next = (ssize_t(*)(int, const struct iovec*, int))dlsym(RTLD_NEXT, "writev");
    hold(fd);
    return next(fd, vector, count);
}

int stat(const char* path, struct stat* status) {
    static int (*next)(const char*, struct stat*);
    if (!next) next = (int (*)(const char*, struct stat*))dlsym(RTLD_NEXT, "stat");
    hold_lookup(AT_FDCWD, path);
    return next(path, status);
}

int lstat(const char* path, struct stat* status) {
    static int (*next)(const char*, struct stat*);
    if (!next) next = (int (*)(const char*, struct stat*))dlsym(RTLD_NEXT, "lstat");
    hold_lookup(AT_FDCWD, path);
    return next(path, status);
}

int fstatat(int dirfd, const char* path, struct stat* status, int flags) {
    static int (*next)(int, const char*, struct stat*, int);
    if (!next) next = (int (*)(int, const char*, struct stat*, int))dlsym(RTLD_NEXT, "fstatat");
    hold_lookup(dirfd, path);
    return next(dirfd, path, status, flags);
}
