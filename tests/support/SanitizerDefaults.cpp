// How the sanitized test programs report, built into them so that a run by
// hand, by CTest or by `make check` behaves the same: any report fails the
// run at once, leaks included, with a stack. The variables ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS still add to these. In a program built
// without the sanitizers nothing calls them.

extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

// Leaks of the system libraries under the game, not the game's own:
// fontconfig, D-Bus (SDL talks to it when a display is up) and the audio
// drivers keep caches for the life of the process.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libdbus-1\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:libSDL2\n";
}

}
