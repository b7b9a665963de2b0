// The system lock made to fail as on a file system that keeps no locks (a network file
// system without its lock service): linked into a test program, this flock stands in for
// the system's in every call the program makes.

#include <cerrno>
#include <sys/file.h>

extern "C" int flock(int, int)
{
    errno = ENOLCK;
    return -1;
}
