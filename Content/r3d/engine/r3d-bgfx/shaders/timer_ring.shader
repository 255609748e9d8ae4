The ring of segments under a weapon stand, which fills as the weapon's return nears. localTime.x is
the share of the ring that is full (0 to 1): going round the model's vertical axis from +z towards +x,
each of the sixteen segments lights up once its whole share of the turn lies within it; the others
stay faint. Unlit, blended over the ground without depth writes.

[[PARAMETERS]]
sampler2D albedoMap
{
    Address = Wrap
    Filter = MinLinear | MagLinear | MipLinear
}
float4 localTime = { 1, 1, 0, 0 }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_GENERAL
    PixelShader = FS_GENERAL
    CullMode = Back
    BlendMode = Alpha
    DepthWrite = false
    AlphaWrite = false
}

[[VS_GENERAL]]
attribute vec3 a_position;
attribute vec2 a_texcoord0;

uniform mat4 u_viewProj;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];

varying vec2 v_texcoord0;
varying vec2 v_around;

void main()
{
    v_texcoord0 = a_texcoord0;
    v_around = a_position.xz;
    gl_Position = u_viewProj * (u_model[0] * vec4(a_position, 1.0));
}

[[FS_GENERAL]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D albedoMap;
uniform vec4 localTime;

varying vec2 v_texcoord0;
varying vec2 v_around;

const float kSegments = 16.0;
const float kTurn = 6.2831853;

void main()
{
    vec4 colour = texture2D(albedoMap, v_texcoord0);
    // The first segment is centred on +z, so the turn is counted from half a segment before it.
    float turn = fract(atan(v_around.x, v_around.y) / kTurn + 0.5 / kSegments + 1.0);
    float segment = floor(turn * kSegments);
    float lit = step(segment + 1.0, localTime.x * kSegments + 0.001);
    gl_FragColor = vec4(colour.rgb * mix(0.45, 1.0, lit), colour.a * mix(0.35, 1.0, lit));
}
