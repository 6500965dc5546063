// Snackboard's entry point: notes the launch instant, tunes the allocator and hands the command line to the app.
#include "app/app_main.h"
#include "app/launch_clock.h"

#ifdef __EMSCRIPTEN__
#include "scene/front_end.h"

extern "C" const snackboard::FrontEnd::Table* SnackboardFrontEnd();
#endif

#include <cstdlib>  // defines __GLIBC__ on glibc systems
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
    snackboard::MarkLaunch();
#ifdef __EMSCRIPTEN__
    // The page has no modules to open: its front end is linked in.
    snackboard::FrontEnd::UseLinked(SnackboardFrontEnd());
#endif
#if defined(__GLIBC__)
    // Pictures decode into buffers of megabytes that live for a moment. A fixed threshold keeps
    // each in a mapping of its own, given back when freed; glibc would otherwise raise the
    // threshold after the first and keep the later ones in the heap for good. Two arenas, not one
    // per decoding thread, for the same reason.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    return snackboard::AppMain(argc, argv);
}
