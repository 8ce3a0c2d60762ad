#pragma once
// How every benchmark takes its arguments: --help (or -h) prints the usage
// on standard output and succeeds; arguments that do not fit print it on
// standard error and end with 2. Checked before anything else starts.

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The exit code to stop with at once, or -1 to go on.
inline int UsageExit(int argc, char** argv, const char* usage, bool argumentsFit) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
  if (argumentsFit)
    return -1;
  std::fputs(usage, stderr);
  return 2;
}

// A count given on the command line: a whole number from 1 to 100 million,
// else 0.
inline int PositiveCount(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value > 0 && value <= 100000000 ? int(value) : 0;
}
