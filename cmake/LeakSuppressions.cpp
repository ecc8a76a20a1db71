// Linked into every target of the sanitizer builds: what the leak checker leaves out. The system's
// font configuration library loses a rule it parses from the distribution's own configuration
// ("rejectfont" patterns) while it loads; nothing of ours can free it, and its frames do not unwind
// past the library, so the library is named whole.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
