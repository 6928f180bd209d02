// Preloaded into a program under test: its opening of the file VISTREL_HELD_FILE names
// waits until the file VISTREL_HELD_UNTIL names exists, so that a test decides when the
// program gets to read it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <ctime>

namespace {

bool sameFile(const char* a, const char* b)
{
    struct stat first {}, second {};
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void waitWhileHeld(const char* path)
{
    const char* held = std::getenv("VISTREL_HELD_FILE");
    const char* until = std::getenv("VISTREL_HELD_UNTIL");
    if (!held || !until || !path || !sameFile(path, held))
        return;
    const timespec pause{0, 10'000'000};
    struct stat info {};
    while (stat(until, &info) != 0)
        nanosleep(&pause, nullptr);
}

int openAfterWait(const char* path, int flags, va_list arguments)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(arguments, int)) : 0;
    waitWhileHeld(path);
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openAfterWait(path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openAfterWait(path, flags, arguments);
    va_end(arguments);
    return fd;
}
