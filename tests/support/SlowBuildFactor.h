#pragma once

namespace quenta::test {

// How many times longer than in a plain build a program may take to do the same work in this
// build: a sanitizer build runs several times slower. A test that bounds the real time a program
// takes scales only its allowance for work by this, so the plain build keeps its tight bound.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kSlowBuildFactor = 5;
#else
inline constexpr int kSlowBuildFactor = 1;
#endif

}  // namespace quenta::test
