#pragma once
// Broken invariants of our own code: the box "Assertion failed: EXPR, file F, line N",
// captioned with the program's file name, then "Abnormal program termination", then the
// process ends at once with exit code 3 and no destructor runs.

[[noreturn]] void FatalAssertFailed(const char* expr, const char* file, int line);

#define TQ_ASSERT(expr) ((expr) ? (void)0 : FatalAssertFailed(#expr, __FILE__, __LINE__))
// For assertions whose reported text, file and line are part of the program's known behaviour.
#define TQ_ASSERT_AT(expr, text, file, line) ((expr) ? (void)0 : FatalAssertFailed(text, file, line))
