The final picture: the scene with its bloom spread over a few texels, a colour added over the whole
picture and the vignette. coloringPfxParams: rgb the colour, w how much of it; both the defaults
(no colour, 1) and a missing block (no colour, 0) leave the picture as it is. The vignette map
darkens the edges; the plain white map of the material leaves them alone.

[[PARAMETERS]]
sampler2D sceneMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear
}
sampler2D bloomMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear
}
sampler2D vignetteMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear
}
float4 coloringPfxParams = { 0, 0, 0, 1 }
float4 bloomTexel = { 0.012, 0.018, 0, 0 }

[[CONTEXTS]]
context FINAL
{
    VertexShader = VS_QUAD
    PixelShader = FS_FINAL
    CullMode = None
    DepthTest = Disabled
    DepthWrite = false
}

[[VS_QUAD]]
attribute vec3 a_position;

varying vec2 v_uv;

void main()
{
    // The renderer's screen triangle spans 0..2 in x and y: the screen's 0..1 and beyond.
    v_uv = a_position.xy;
    gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0);
}

[[FS_FINAL]]
precision mediump float;

uniform sampler2D sceneMap;
uniform sampler2D bloomMap;
uniform sampler2D vignetteMap;
uniform vec4 coloringPfxParams;
uniform vec4 bloomTexel;

varying vec2 v_uv;

void main()
{
    vec3 color = texture2D(sceneMap, v_uv).rgb;
    vec2 d = bloomTexel.xy;
    // A tent of nine taps: four alone would stamp a bright sun's glow as a cross of copies.
    vec3 bloom = texture2D(bloomMap, v_uv).rgb * 0.2;
    bloom += (texture2D(bloomMap, v_uv + vec2(d.x, 0.0)).rgb + texture2D(bloomMap, v_uv - vec2(d.x, 0.0)).rgb +
              texture2D(bloomMap, v_uv + vec2(0.0, d.y)).rgb + texture2D(bloomMap, v_uv - vec2(0.0, d.y)).rgb) *
             0.12;
    bloom += (texture2D(bloomMap, v_uv + d).rgb + texture2D(bloomMap, v_uv - d).rgb +
              texture2D(bloomMap, v_uv + vec2(d.x, -d.y)).rgb + texture2D(bloomMap, v_uv + vec2(-d.x, d.y)).rgb) *
             0.08;
    bloom *= 0.6;
    color += bloom;
    color += coloringPfxParams.rgb * coloringPfxParams.w;
    color *= texture2D(vignetteMap, v_uv).rgb;
    gl_FragColor = vec4(color, 1.0);
}
