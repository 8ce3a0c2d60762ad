#pragma once
// SSE2 where the processor is sure to have it: every x86-64 one. Code that
// uses it keeps a plain loop beside it that gives the same results.

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QS_SSE2 1
#endif
