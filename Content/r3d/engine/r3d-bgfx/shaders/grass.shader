Grass tufts of the terrain chunks: four vertices at one point per tuft, opened into a quad that
stands upright and turns about its vertical axis to face the camera.

The normal stream carries the tuft's parameters: x's sign mirrors the picture, y is the size (0.5 is
the normal size), z picks one of the four pictures side by side in albedoMap (0, 0.25, 0.5, 0.75).
The vertex colour is the light baked for the spot, at half strength, with the baked sun shadow in
alpha. The pictures stand with their roots at the texture's bottom (t = 1).

[[PARAMETERS]]
sampler2D albedoMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear | MipLinear
}
float4 grassParams = { 1.8, 1.3, 0, 0.12 }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_GENERAL
    PixelShader = FS_AMBIENT
    CullMode = None
}

[[VS_GENERAL]]
attribute vec3 a_position;
attribute vec4 a_normal;
attribute vec2 a_texcoord0;
attribute vec4 a_color0;

uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];
uniform vec4 grassParams;
uniform vec4 uview_time;

varying vec2 v_texcoord0;
varying vec4 v_color;
varying float v_viewDepth;

void main()
{
    vec4 root = u_model[0] * vec4(a_position, 1.0);
    vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
    right = normalize(vec3(right.x, 0.0, right.z) + vec3(0.0001, 0.0, 0.0));
    float size = 2.0 * a_normal.y;
    float up = a_texcoord0.y;
    // The tips sway, the roots stay where they grow.
    float sway = sin(uview_time.x * 1.7 + root.x * 0.37 + root.z * 0.23) * grassParams.w * up;
    vec3 corner = right * ((a_texcoord0.x - 0.5) * grassParams.x + sway) * size +
                  vec3(0.0, up * grassParams.y * size, 0.0);
    vec4 worldPos = vec4(root.xyz + corner, 1.0);
    float u = a_normal.x < 0.0 ? 1.0 - a_texcoord0.x : a_texcoord0.x;
    // v = 1 is the picture's top edge, as for every texture, so the tips take the top of the tuft.
    v_texcoord0 = vec2(a_normal.z + 0.25 * u, up);
    v_color = a_color0;
    v_viewDepth = -(u_view * worldPos).z;
    gl_Position = u_viewProj * worldPos;
}

[[FS_AMBIENT]]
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

// Pictures are cut out where their alpha falls below half.
const float kAlphaRef = 0.5;

void main()
{
    vec4 albedo = texture2D(albedoMap, v_texcoord0);
    if (albedo.a < kAlphaRef)
        discard;
    // The baked light is stored at half strength; shadowed tufts keep a third of it.
    vec3 color = albedo.rgb * v_color.rgb * 2.0 * mix(0.35, 1.0, v_color.a);
    float fog = clamp(pow(max(v_viewDepth * uview_fogDensity.x, 0.0), max(uview_fogDensity.y, 0.01)), 0.0, 1.0);
    gl_FragColor = vec4(mix(color, uview_fogColor.rgb, fog), 1.0);
}
