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
 * that died cannot hang the program.
 *
 * The Wine tests that stop an installation at a chosen step use it by steps instead: every
 * write into a regular file below one of the folders BRISOMEL_HOLD_UNDER names (Unix paths,
 * separated by "|") is a step. BRISOMEL_HOLD_STEPS names a file that gets one line per step (its
 * number and its file), for a run that counts them; with BRISOMEL_HOLD_STEP=N the Nth step is
 * held as above, before it writes anything, and the test ends the process there or lets it go
 * on. */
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
static int steps;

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

/* The folder's real path, also for one that does not exist yet (its parent's real path and its
 * name), as the file descriptors' links name their files. */
static void resolve(const char* folder, char* real) {
    char parent[PATH_MAX];
    const char* slash;
    if (realpath(folder, real)) return;
    snprintf(parent, sizeof parent, "%s", folder);
    slash = strrchr(folder, '/');
    if (!slash) {
        snprintf(real, PATH_MAX, "%s", folder);
        return;
    }
    parent[slash - folder] = '\0';
    if (!realpath(parent[0] ? parent : "/", real)) snprintf(real, PATH_MAX, "%s", parent);
    strncat(real, slash, PATH_MAX - strlen(real) - 1);
}

/* path receives the file's path when it is a step. */
static int is_step(int fd, char* path) {
    const char* under = getenv("BRISOMEL_HOLD_UNDER");
    struct stat status;
    char link[64], folder[PATH_MAX], real[PATH_MAX];
    ssize_t length;
    if (!under || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    length = readlink(link, path, PATH_MAX - 1);
    if (length <= 0) return 0;
    path[length] = '\0';
    while (*under) {
        size_t size = strcspn(under, "|");
        snprintf(folder, sizeof folder, "%.*s", (int)size, under);
        resolve(folder, real);
        if (strncmp(path, real, strlen(real)) == 0 && path[strlen(real)] == '/') return 1;
        under += size + (under[size] == '|');
    }
    return 0;
}

/* Waits for "go" in the signal folder once "held" is there. */
static void wait_there(const char* folder) {
    char name[PATH_MAX];
    struct timespec pause = {0, 20 * 1000 * 1000};
    FILE* file;
    int waited;
    snprintf(name, sizeof name, "%s/held", folder);
    file = fopen(name, "w");
    if (file) fclose(file);
    snprintf(name, sizeof name, "%s/go", folder);
    for (waited = 0; waited < 3000 && access(name, F_OK) != 0; ++waited) nanosleep(&pause, NULL);
}

static void hold(int fd) {
    const char* folder = getenv("BRISOMEL_HOLD_SIGNAL");
    const char* count = getenv("BRISOMEL_HOLD_STEPS");
    const char* step = getenv("BRISOMEL_HOLD_STEP");
    char path[PATH_MAX];
    FILE* file;
    if (!folder && !count) return;
    if (is_step(fd, path)) {
        ++steps;
        if (count && (file = fopen(count, "a"))) {
            fprintf(file, "%d %s\n", steps, path);
            fclose(file);
        }
        if (folder && step && atoi(step) == steps) wait_there(folder);
        return;
    }
    if (!folder || !is_held_file(fd)) return;
    held = 1;
    wait_there(folder);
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

static void hold_lookup(int dirfd, const char* path) {
    const char* folder = getenv("BRISOMEL_HOLD_SIGNAL");
    static int busy;
    /* realpath and the checks above may look paths up themselves. */
    if (busy || !folder) return;
    busy = 1;
    if (is_held_path(dirfd, path)) {
        held = 1;
        wait_there(folder);
    }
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
