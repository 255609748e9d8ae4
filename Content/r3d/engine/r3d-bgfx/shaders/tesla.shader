Lightning ribbons: camera-facing quads in world space. The first texture coordinate runs across the
ribbon, the second along it; the core texture scrolls along the bolt while the glow stays put, so the
bolt seems to crawl. Added to the scene without writing depth.

[[PARAMETERS]]
sampler2D albedoMap
{
    Address = Wrap
    Filter = MinLinear | MagLinear | MipLinear
}
sampler2D albedo2Map
{
    Address = Wrap
    Filter = MinLinear | MagLinear | MipLinear
}

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_GENERAL
    PixelShader = FS_GENERAL
    CullMode = None
    BlendMode = Add
    DepthWrite = false
    DepthTest = LEqual
}

[[VS_GENERAL]]
attribute vec3 a_position;
attribute vec2 a_texcoord0;

uniform mat4 u_viewProj;

varying vec2 v_texcoord0;

void main()
{
    v_texcoord0 = a_texcoord0;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}

[[FS_GENERAL]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D albedoMap;
uniform sampler2D albedo2Map;

varying vec2 v_texcoord0;

void main()
{
    vec4 core = texture2D(albedoMap, v_texcoord0);
    vec4 glow = texture2D(albedo2Map, v_texcoord0);
    vec3 color = core.rgb * core.a + glow.rgb * glow.a * 0.6;
    gl_FragColor = vec4(color, 1.0);
}
