/* A library preloaded into a test's child (LD_PRELOAD) that makes one call
 * fail or stall on the files whose path holds a given text:
 *   VR_FAULT_CALL   "fsync" or "close": the call to interfere with;
 *   VR_FAULT_PATH   the text the file's path must hold;
 *   VR_FAULT_STALL  when set, a file this call makes before it waits (up to
 *                   60 s, whatever signals arrive meanwhile) and then goes on;
 *                   otherwise the call fails with EIO (close after closing).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int Targeted(const char* call, int fd) {
  const char* wanted = getenv("VR_FAULT_CALL");
  const char* text = getenv("VR_FAULT_PATH");
  if (wanted == NULL || text == NULL || strcmp(wanted, call) != 0) return 0;
  char link[64];
  char path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length < 0) return 0;
  path[length] = '\0';
  return strstr(path, text) != NULL;
}

/* Returns 1 when the call is to fail. */
static int Interfere(void) {
  const char* marker = getenv("VR_FAULT_STALL");
  if (marker == NULL) return 1;
  const int saved = errno;
  close(open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  struct timespec end;
  clock_gettime(CLOCK_MONOTONIC, &end);
  end.tv_sec += 60;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, NULL) == EINTR) {
  }
  errno = saved;
  return 0;
}

int fsync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  if (Targeted("fsync", fd) && Interfere()) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int close(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
  if (Targeted("close", fd) && Interfere()) {
    real(fd);
    errno = EIO;
    return -1;
  }
  return real(fd);
}
