// Under AddressSanitizer the render tests keep every check but the leak report: the GL
// driver (Mesa, loaded and unloaded by EGL) leaves a few hundred bytes behind at exit in
// code that is gone by the time the report is written, so they cannot be suppressed by name.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
