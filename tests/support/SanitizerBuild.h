#pragma once

// VELMORA_SANITIZER_BUILD is 1 in a build with AddressSanitizer or ThreadSanitizer, which
// bring their own malloc and lock interceptors (g++ says so with __SANITIZE_*__, clang
// through __has_feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORA_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELMORA_SANITIZER_BUILD 1
#endif
#endif

#ifndef VELMORA_SANITIZER_BUILD
#define VELMORA_SANITIZER_BUILD 0
#endif
