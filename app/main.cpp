#include "app/Entry.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // Frame-sized bitmaps come and go with every transition. A fixed threshold keeps
    // each of them in its own mapping, returned to the system when it is freed; glibc's
    // adaptive threshold would move them onto the heap after the first free, where
    // they stay resident.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    return vistrel::RunEntry(argc, argv);
}
