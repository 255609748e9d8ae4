The bloom's bright pass: the scene at a quarter of its size, keeping what lies above the threshold.
bloomParams: x threshold, y offset added to what passes, z how far the glow turns grey, w the
skydome's intensity: sky pixels (alpha 0 in the scene) glow with that weight instead of 1. Four
taps around each pixel soften the small picture before the final pass spreads it further.

[[PARAMETERS]]
sampler2D sceneMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear
}
float4 bloomParams = { 1, 0, 0, 1 }
float4 sceneTexel = { 0.003, 0.005, 0, 0 }

[[CONTEXTS]]
context BLOOM
{
    VertexShader = VS_QUAD
    PixelShader = FS_BRIGHT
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

[[FS_BRIGHT]]
precision mediump float;

uniform sampler2D sceneMap;
uniform vec4 bloomParams;
uniform vec4 sceneTexel;

varying vec2 v_uv;

vec3 bright(vec2 uv)
{
    vec4 scene = texture2D(sceneMap, uv);
    float weight = scene.a < 0.5 ? bloomParams.w : 1.0;
    vec3 glow = max(scene.rgb - vec3(bloomParams.x), vec3(0.0)) + vec3(bloomParams.y) * step(bloomParams.x, max(scene.r, max(scene.g, scene.b)));
    float grey = dot(glow, vec3(0.299, 0.587, 0.114));
    return mix(glow, vec3(grey), clamp(bloomParams.z, 0.0, 1.0)) * weight;
}

void main()
{
    vec2 d = sceneTexel.xy;
    vec3 sum = bright(v_uv + vec2(-d.x, -d.y)) + bright(v_uv + vec2(d.x, -d.y)) +
               bright(v_uv + vec2(-d.x, d.y)) + bright(v_uv + vec2(d.x, d.y));
    gl_FragColor = vec4(sum * 0.25, 1.0);
}
