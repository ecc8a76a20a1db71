// The window tests drive the window system's own shared libraries (the session bus, the display
// client and its drivers, which SDL opens at run time and closes again at video shutdown). They keep
// allocations for the life of the process, and once closed their stacks cannot even be attributed,
// so the leak checker of sanitizer builds is off for this one test program; memory and undefined-
// behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
