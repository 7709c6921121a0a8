// Linked into every program of the sanitizer build. The software GL driver
// keeps a few allocations for the life of the process and is unloaded before
// the leak check runs, which leaves unattributable reports. Keeping it loaded
// lets the check name it; the suppressions below cover exactly the system
// libraries that keep process-long allocations (GL driver, X and D-Bus
// clients, font configuration), and the speech library, whose grammar parser
// keeps a few kilobytes of parsed tokens for every grammar it reads (we free
// the decoder and its configuration): leaks of our own code are still reported.
// One more library frame: the sound-file library's Vorbis open, failing on a
// cut-off or damaged file, returns no handle (so there is nothing for us to
// close) and never frees the codec set-up it made with vorbis_info_init; the
// suppression names that allocation frame only. And the printing library's
// PDF writer loses a few small arrays of its own while it finishes a
// document (we finish and destroy the surface; the report stops at the
// library's frame, so the library is named).
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
            if (dlopen(lib, RTLD_LAZY | RTLD_NODELETE)) break;
    }
} keep;
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libfontconfig.so\n"
           "leak:libsphinxbase.so\nleak:libpocketsphinx.so\n"
           "leak:vorbis_info_init\nleak:libcairo.so\n";
}
