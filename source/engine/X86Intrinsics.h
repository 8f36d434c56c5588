#pragma once

// The x86 intrinsics of every instruction set, for the files built for one of them.
//
// GCC 12's AVX-512 extract and cast intrinsics start from _mm256_undefined_pd() and the like,
// which its own uninitialised-use check then reports wherever they are inlined (fixed in
// GCC 13). The warning's place is inside the header, so it is silenced there alone.
#if defined(__x86_64__)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
