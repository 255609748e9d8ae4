The terrain lightmap: soft blob shadows, scorch marks and grass tufts drawn as quads of the sprite
sheet into the small map that follows the camera. Vertices come in world x and z; the lightmap
transform turns them into the map's coordinates, which fill the target from corner to corner.
The map is cleared to white (fully lit); each quad multiplies it by one minus its sheet alpha times
its strength, so overlapping shadows darken together without ever going below black.

[[PARAMETERS]]
sampler2D castersMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear
}

[[CONTEXTS]]
context AO
{
    VertexShader = VS_CASTER
    PixelShader = FS_CASTER
    CullMode = None
    DepthTest = Disabled
    DepthWrite = false
    BlendMode = Multiply
}

[[VS_CASTER]]
attribute vec2 a_position;
attribute vec2 a_texcoord0;
attribute vec3 a_texcoord1;

uniform vec4 terrainLightmapUVTransform[2];

varying vec2 v_texcoord0;
varying float v_strength;

void main()
{
    vec3 world = vec3(a_position, 1.0);
    vec2 uv = vec2(dot(world, terrainLightmapUVTransform[0].xyz) + terrainLightmapUVTransform[0].w,
                   dot(world, terrainLightmapUVTransform[1].xyz) + terrainLightmapUVTransform[1].w);
    v_texcoord0 = a_texcoord0;
    v_strength = a_texcoord1.x;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}

[[FS_CASTER]]
precision mediump float;

uniform sampler2D castersMap;

varying vec2 v_texcoord0;
varying float v_strength;

void main()
{
    float shadow = clamp(texture2D(castersMap, v_texcoord0).a * v_strength, 0.0, 1.0);
    gl_FragColor = vec4(vec3(1.0 - shadow), 1.0);
}
