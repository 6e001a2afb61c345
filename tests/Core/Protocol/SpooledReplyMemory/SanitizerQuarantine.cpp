// This program measures its own resident memory. AddressSanitizer holds freed memory in a
// quarantine of 256 MiB by default, which would count as the client's: here it holds 8 MiB, so the
// measure stays the client's while a use of recently freed memory is still caught.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
#endif
