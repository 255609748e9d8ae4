// Every test program starts with the environment the tests are written for: an offscreen GL
// context held to OpenGL ES 2.0, a sound device that needs no sound card, and a plain locale.
// A value the caller set already is kept. The user's XDG folders are dropped: the tests give the game
// folders of their own, and check the defaults under a home folder they choose.
#include <cstdlib>

namespace
{
struct TestEnvironment
{
    TestEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("LC_ALL", "C.UTF-8", 0);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CACHE_HOME");
    }
};

const TestEnvironment gTestEnvironment;
} // namespace
