One flat colour, unlit and opaque: the engine's debug shapes and the tracers drawn on its prism. The
colour's alpha is ignored, since the callers leave it at 0.

[[PARAMETERS]]
float4 diffuseColor = { 1, 1, 1, 1 }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_GENERAL
    PixelShader = FS_GENERAL
    CullMode = None
}

[[VS_GENERAL]]
attribute vec3 a_position;

uniform mat4 u_viewProj;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];

void main()
{
    gl_Position = u_viewProj * (u_model[0] * vec4(a_position, 1.0));
}

[[FS_GENERAL]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform vec4 diffuseColor;

void main()
{
    gl_FragColor = vec4(diffuseColor.rgb, 1.0);
}
