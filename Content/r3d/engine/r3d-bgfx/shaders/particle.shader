Particle quads of the effect files: vertices already in world space (or in the node's space, with
the node's matrix as the model transform), coloured per vertex and textured from stage 0. The
blend state comes with each draw; the fog fades blended particles like the meshes behind them and
leaves additive ones alone (u_fogMultiplierMote.x is 0 for them).

[[PARAMETERS]]
// Stage 0: the device binds each layer's texture over it; layers without one show the plain white.
sampler2D s_particle
{
    Address = Clamp
    Filter = MinLinear | MagLinear
}

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_PARTICLE
    PixelShader = FS_PARTICLE
    CullMode = None
    DepthWrite = false
}

[[VS_PARTICLE]]
attribute vec4 a_position;
attribute vec4 a_color0;
attribute vec2 a_texcoord0;

uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];

varying vec4 v_color;
varying vec2 v_texcoord0;
varying float v_viewDepth;

void main()
{
    vec4 worldPos = u_model[0] * vec4(a_position.xyz, 1.0);
    v_color = a_color0;
    v_texcoord0 = a_texcoord0;
    v_viewDepth = -(u_view * worldPos).z;
    gl_Position = u_viewProj * worldPos;
}

[[FS_PARTICLE]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D s_particle;
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;
uniform vec4 u_fogMultiplierMote;

varying vec4 v_color;
varying vec2 v_texcoord0;
varying float v_viewDepth;

void main()
{
    vec4 color = texture2D(s_particle, v_texcoord0) * v_color;
    if (u_fogParams.y > u_fogParams.x)
    {
        float fog = clamp((v_viewDepth - u_fogParams.x) / (u_fogParams.y - u_fogParams.x), 0.0, 1.0);
        color.rgb = mix(color.rgb, u_fogColor.rgb, fog * u_fogParams.z * u_fogMultiplierMote.x);
    }
    gl_FragColor = color;
}
