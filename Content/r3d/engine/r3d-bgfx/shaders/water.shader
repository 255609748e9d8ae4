The water sheet of the terrain chunks: one quad per wet cell at the water level.

The vertex colour's red channel is the depth shade (0.47 at the water line, brighter with depth), so
shallow water is clear and pale and deep water dark and opaque. Small waves move with uview_time; the
sky's colour (uview_fogColor) is reflected at grazing angles and the sun glints on the waves.

[[PARAMETERS]]
float4 waterShallowColor = { 0.32, 0.42, 0.40, 0.35 }
float4 waterDeepColor = { 0.08, 0.14, 0.18, 0.9 }
float4 waterWaveParams = { 0.6, 0.35, 0.08, 48.0 }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_GENERAL
    PixelShader = FS_AMBIENT
    CullMode = Back
    BlendMode = Alpha
    // Blended over what is drawn, it leaves the target's alpha opaque.
    AlphaWrite = false
    DepthWrite = false
}

[[VS_GENERAL]]
attribute vec3 a_position;
attribute vec2 a_texcoord0;
attribute vec4 a_color0;

uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];

varying vec3 v_worldPos;
varying vec2 v_texcoord0;
varying float v_depth;
varying float v_viewDepth;

void main()
{
    vec4 worldPos = u_model[0] * vec4(a_position, 1.0);
    v_worldPos = worldPos.xyz;
    v_texcoord0 = a_texcoord0;
    // 120 of 255 at the water line, 80 more per unit of depth.
    v_depth = clamp((a_color0.r - 120.0 / 255.0) * (255.0 / 160.0), 0.0, 1.0);
    v_viewDepth = -(u_view * worldPos).z;
    gl_Position = u_viewProj * worldPos;
}

[[FS_AMBIENT]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform vec4 waterShallowColor;
uniform vec4 waterDeepColor;
uniform vec4 waterWaveParams;
uniform vec4 lightDir;
uniform vec4 lightColor;
uniform mat4 u_invView;
uniform vec4 uview_time;
uniform vec4 uview_fogDensity;
uniform vec4 uview_fogColor;

varying vec3 v_worldPos;
varying vec2 v_texcoord0;
varying float v_depth;
varying float v_viewDepth;

void main()
{
    float t = uview_time.x;
    vec2 p = v_worldPos.xz * waterWaveParams.x;
    // Two crossing wave trains make the surface's slope.
    vec2 slope = vec2(cos(p.x + 1.3 * t) + 0.5 * cos(0.7 * p.x + 1.9 * p.y + 0.9 * t),
                      cos(p.y * 1.1 - 1.1 * t) + 0.5 * cos(1.7 * p.x - 0.6 * p.y + 1.4 * t));
    vec3 n = normalize(vec3(-slope.x * waterWaveParams.z, 1.0, -slope.y * waterWaveParams.z));
    vec3 eye = u_invView[3].xyz;
    vec3 toEye = normalize(eye - v_worldPos);
    float facing = clamp(dot(n, toEye), 0.0, 1.0);
    float fresnel = pow(1.0 - facing, 4.0);

    vec4 body = mix(waterShallowColor, waterDeepColor, v_depth);
    vec3 sunDir = -lightDir.xyz;
    vec3 color = body.rgb * (0.6 + 0.4 * max(sunDir.y, 0.0));
    color = mix(color, uview_fogColor.rgb, fresnel * waterWaveParams.y);
    vec3 halfway = normalize(sunDir + toEye);
    color += lightColor.rgb * pow(max(dot(n, halfway), 0.0), waterWaveParams.w);
    float alpha = clamp(body.a + fresnel * 0.5, 0.0, 1.0);

    float fog = clamp(pow(max(v_viewDepth * uview_fogDensity.x, 0.0), max(uview_fogDensity.y, 0.01)), 0.0, 1.0);
    gl_FragColor = vec4(mix(color, uview_fogColor.rgb, fog), alpha);
}
