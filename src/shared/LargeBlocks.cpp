#include "LargeBlocks.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

// Setting the threshold at all stops glibc from moving it.
void ReturnLargeBlocksToSystem() {
#if defined(M_MMAP_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
