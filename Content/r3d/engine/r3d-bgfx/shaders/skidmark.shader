Tyre marks: strips in world space laid on the ground, one band of the texture per ground kind. The
vertex alpha fades the old end and the pointed tips; drawn over the ground without writing depth.

[[PARAMETERS]]
sampler2D albedoMap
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
    BlendMode = Alpha
    // Blended over what is drawn, it leaves the target's alpha opaque.
    AlphaWrite = false
    DepthWrite = false
    DepthTest = LEqual
}

[[VS_GENERAL]]
attribute vec3 a_position;
attribute vec2 a_texcoord0;
attribute vec4 a_color0;

uniform mat4 u_viewProj;
uniform mat4 u_view;

varying vec2 v_texcoord0;
varying vec4 v_color;
varying float v_viewDepth;

void main()
{
    // Decal vertices are already in world space.
    vec4 worldPos = vec4(a_position, 1.0);
    v_texcoord0 = a_texcoord0;
    v_color = a_color0;
    v_viewDepth = -(u_view * worldPos).z;
    gl_Position = u_viewProj * worldPos;
}

[[FS_GENERAL]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D albedoMap;
uniform vec4 uview_fogDensity;
uniform vec4 uview_fogColor;

varying vec2 v_texcoord0;
varying vec4 v_color;
varying float v_viewDepth;

void main()
{
    vec4 texel = texture2D(albedoMap, v_texcoord0);
    float fog = clamp(pow(max(v_viewDepth * uview_fogDensity.x, 0.0), max(uview_fogDensity.y, 0.01)), 0.0, 1.0);
    vec3 color = mix(texel.rgb * v_color.rgb, uview_fogColor.rgb, fog);
    gl_FragColor = vec4(color, texel.a * v_color.a);
}
