//name  section  8001
#define A
#define VALUE 3
#if defined(A) && (defined(B) || 1) && !0
uniform vec4 kept;
#elif 0
uniform vec4 gone;
#else
#undef A
#endif
#ifndef A
#include "other.glsl"
#endif
// _F03_Comment
void main() { x_F10_Fog) ; }
