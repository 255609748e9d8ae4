// The picture writer's one implementation in this test program, for the tests that write their pictures
// themselves.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
