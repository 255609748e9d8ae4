Lit, textured meshes: the base pass (ambient, the sun with its cascaded shadows, the point and spot
lights of the frame's light table, fog), the additive pass of one light, and the shadow casters.

Flags:
  _F09_TransparencyMode  blended, without depth writes
  _F16_DiffuseColor      the texture is tinted by matDiffuseCol
  _F19_ReceiveShadow     the sun's cascades (and a spot light's map) darken the mesh; needs _FLAG_SHADOWMAP
  _F28_TerrainLightmap   ground that takes the terrain's soft blob shadows from terrainLightmap, through
                         terrainLightmapUVTransform, as the terrain does; white is unshadowed
  _F30_                  hardware instancing: i_data0..3 carry a matrix per instance, after the model's
  _F31_                  dynamic batching: a_indices.x picks the copy's transform and u_inst0 entry
  _F32_                  skinning on the GPU: u_model holds world times skinning matrix per joint

The shadow map is read with plain depth samples (point-sampled shadows) and compared here.
Cascades lie side by side in it; uview_shadowMapLayout says how many the sun has and how large the
map is.

Ambient light and fog come from the level environment's global uniforms when it set them
(uview_lightAmbientBottom/Top, uview_fogDensity, uview_fogColor), as the terrain takes them; without an
environment the pipeline's u_ambientColor and u_fogParams/u_fogColor stand in.

[[PARAMETERS]]
sampler2D albedoMap
{
    Address = Wrap
    Filter = MinLinear | MagLinear | MipLinear
}
float4 matDiffuseCol = { 1, 1, 1, 1 }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_GENERAL
    PixelShader = FS_AMBIENT
    CullMode = Back
#ifdef _F09_TransparencyMode
    BlendMode = Alpha
    DepthWrite = false
    // Blended over what is drawn, it leaves the target's alpha opaque.
    AlphaWrite = false
#endif
}

context LIGHTING
{
    VertexShader = VS_GENERAL
    PixelShader = FS_LIGHTING
    CullMode = Back
    BlendMode = Add
    DepthWrite = false
    DepthTest = LEqual
}

context SHADOWMAP
{
    VertexShader = VS_SHADOW
    PixelShader = FS_SHADOW
    CullMode = None
    RgbWrite = false
    AlphaWrite = false
}

[[VS_GENERAL]]
attribute vec3 a_position;
attribute vec4 a_normal;
attribute vec2 a_texcoord0;
attribute vec4 a_indices;
attribute vec4 a_weight;
#ifdef _F30_
attribute vec4 i_data0;
attribute vec4 i_data1;
attribute vec4 i_data2;
attribute vec4 i_data3;
#endif

uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];
#ifdef _F31_
uniform vec4 u_inst0[15];
#endif

varying vec3 v_worldPos;
varying vec3 v_normal;
varying vec2 v_texcoord0;
varying float v_viewDepth;
varying vec4 v_tint;

mat4 worldMatrix()
{
#if defined(_F32_)
    // The weights are shared out as the CPU skinning does: each over their sum.
    vec4 w = a_weight;
    float sum = w.x + w.y + w.z + w.w;
    w = sum > 0.0 ? w / sum : vec4(1.0, 0.0, 0.0, 0.0);
    return u_model[int(a_indices.x + 0.5)] * w.x + u_model[int(a_indices.y + 0.5)] * w.y +
           u_model[int(a_indices.z + 0.5)] * w.z + u_model[int(a_indices.w + 0.5)] * w.w;
#elif defined(_F31_)
    return u_model[int(a_indices.x + 0.5)];
#elif defined(_F30_)
    return u_model[0] * mat4(i_data0, i_data1, i_data2, i_data3);
#else
    return u_model[0];
#endif
}

void main()
{
    mat4 world = worldMatrix();
    vec4 worldPos = world * vec4(a_position, 1.0);
    v_worldPos = worldPos.xyz;
    v_normal = mat3(world[0].xyz, world[1].xyz, world[2].xyz) * a_normal.xyz;
    v_texcoord0 = a_texcoord0;
    v_viewDepth = -(u_view * worldPos).z;
#ifdef _F31_
    // A copy's parameter: tint colour in xyz, how much of it in w.
    v_tint = u_inst0[int(a_indices.x + 0.5)];
#else
    v_tint = vec4(1.0, 1.0, 1.0, 0.0);
#endif
    gl_Position = u_viewProj * worldPos;
}

[[FS_AMBIENT]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D albedoMap;
uniform vec4 matDiffuseCol;
uniform vec4 u_ambientColor;
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;
uniform vec4 uview_lightAmbientBottom;
uniform vec4 uview_lightAmbientTop;
uniform vec4 uview_fogDensity;
uniform vec4 uview_fogColor;
uniform vec4 lightDir;
uniform vec4 lightColor;
uniform mat4 u_invView;
uniform vec4 uview_lights[97];
uniform sampler2D s_lightMaskMap;
#ifdef _F28_TerrainLightmap
uniform sampler2D terrainLightmap;
uniform vec4 terrainLightmapUVTransform[2];
#endif
#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
uniform sampler2D shadowMap;
uniform vec4 shadowMapSize;
uniform vec4 shadowBias;
uniform vec4 uview_shadowMapLayout;
uniform mat4 uview_shadowMats;
uniform vec4 uview_shadowSplitDists;
uniform vec4 uview_shadowCascadeTransforms[6];
#endif

varying vec3 v_worldPos;
varying vec3 v_normal;
varying vec2 v_texcoord0;
varying float v_viewDepth;
varying vec4 v_tint;

#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
// Shadow maps are larger than the placeholder the renderer binds when it has none.
const float kPlaceholderSize = 8.0;
// The depth bias in texels of the map, and the steepest slope it follows.
const float kBiasTexels = 3.0;
const float kMaxBiasTangent = 8.0;

// Cascades store the depth nearest the sun as 0: their projections put the sun's end at +1, and
// the casters turn that around, so a coordinate's depth in the map is 0.5 - 0.5 z. Four taps half
// a texel apart soften the edge; they stay inside the cascade's own strip of the map.
float sampleCascade(vec3 coord, float cascade, float bias)
{
    float width = 1.0 / uview_shadowMapLayout.x;
    float left = cascade * width;
    if (coord.x < left || coord.x > left + width || coord.y < 0.0 || coord.y > 1.0 || coord.z < -1.0 ||
        coord.z > 1.0)
        return 1.0;
    float reference = 0.5 - 0.5 * coord.z - bias;
    vec2 texel = vec2(1.0) / max(uview_shadowMapLayout.yz, vec2(1.0));
    float lo = left + 0.5 * texel.x;
    float hi = left + width - 0.5 * texel.x;
    float lit = 0.0;
    lit += reference <= texture2D(shadowMap, vec2(clamp(coord.x - 0.5 * texel.x, lo, hi), coord.y - 0.5 * texel.y)).r ? 0.25 : 0.0;
    lit += reference <= texture2D(shadowMap, vec2(clamp(coord.x + 0.5 * texel.x, lo, hi), coord.y - 0.5 * texel.y)).r ? 0.25 : 0.0;
    lit += reference <= texture2D(shadowMap, vec2(clamp(coord.x - 0.5 * texel.x, lo, hi), coord.y + 0.5 * texel.y)).r ? 0.25 : 0.0;
    lit += reference <= texture2D(shadowMap, vec2(clamp(coord.x + 0.5 * texel.x, lo, hi), coord.y + 0.5 * texel.y)).r ? 0.25 : 0.0;
    return lit;
}

// Casters shadow themselves in stripes unless the reference moves towards the sun by as much as the
// map's depth runs across the texels a tap spans. On a surface the low sun grazes that is many
// times the texel's width, so the bias grows with the tangent of the sun's angle to the normal.
// The light's own bias comes on top. mapPerFirst and depthPerFirst are the cascade's scales of
// the first cascade's x and z.
float cascadeBias(float mapPerFirst, float depthPerFirst, float cosine)
{
    vec3 across = vec3(uview_shadowMats[0][0], uview_shadowMats[1][0], uview_shadowMats[2][0]);
    vec3 along = vec3(uview_shadowMats[0][2], uview_shadowMats[1][2], uview_shadowMats[2][2]);
    float texelMetres = 1.0 / max(uview_shadowMapLayout.y * mapPerFirst * length(across), 0.0001);
    float depthPerMetre = 0.5 * depthPerFirst * length(along);
    float c = clamp(cosine, 0.1, 1.0);
    float tangent = min(sqrt(1.0 - c * c) / c, kMaxBiasTangent);
    return shadowBias.x + kBiasTexels * texelMetres * depthPerMetre * (1.0 + tangent);
}

// cosine: of the angle between the surface's normal and the direction to the sun.
float sunShadow(float cosine)
{
    // Without a shadow map the renderer binds its 4 x 4 placeholder, which holds no depths.
    if (shadowMapSize.x < kPlaceholderSize)
        return 1.0;
    // As many cascades as the sun has; the split distances past the last are stale.
    float count = uview_shadowMapLayout.x;
    if (count < 0.5)
        return 1.0;
    // The first cascade's matrix spans the whole map; its strip is the first 1 / count of it.
    vec3 first = (uview_shadowMats * vec4(v_worldPos, 1.0)).xyz;
    if (v_viewDepth < uview_shadowSplitDists.x)
        return first.x < 0.0 || first.x > 1.0
                   ? 1.0
                   : sampleCascade(vec3(first.x / count, first.y, first.z), 0.0, cascadeBias(1.0 / count, 1.0, cosine));
    // Each further cascade's coordinates follow from the one before it.
    vec3 scale = uview_shadowCascadeTransforms[0].xyz;
    vec3 second = scale * first + uview_shadowCascadeTransforms[1].xyz;
    if (count > 1.5 && v_viewDepth < uview_shadowSplitDists.y)
        return sampleCascade(second, 1.0, cascadeBias(scale.x, scale.z, cosine));
    scale *= uview_shadowCascadeTransforms[2].xyz;
    vec3 third = uview_shadowCascadeTransforms[2].xyz * second + uview_shadowCascadeTransforms[3].xyz;
    if (count > 2.5 && v_viewDepth < uview_shadowSplitDists.z)
        return sampleCascade(third, 2.0, cascadeBias(scale.x, scale.z, cosine));
    scale *= uview_shadowCascadeTransforms[4].xyz;
    vec3 fourth = uview_shadowCascadeTransforms[4].xyz * third + uview_shadowCascadeTransforms[5].xyz;
    if (count > 3.5 && v_viewDepth < uview_shadowSplitDists.w)
        return sampleCascade(fourth, 3.0, cascadeBias(scale.x, scale.z, cosine));
    return 1.0;
}
#endif

float maskBit(vec4 word, int slot)
{
    int byteIndex = slot / 8;
    float byteValue = byteIndex == 0 ? word.x : (byteIndex == 1 ? word.y : (byteIndex == 2 ? word.z : word.w));
    return mod(floor(byteValue / exp2(float(slot - 8 * byteIndex))), 2.0);
}

vec3 punctualLights(vec3 n)
{
    vec3 camera = u_invView[3].xyz;
    vec3 relative = v_worldPos - camera;
    vec4 header = uview_lights[0];
    // With the light mask the header holds the grid's scale and offset, else the light count.
    bool masked = header.y > 0.0;
    vec4 word = vec4(0.0);
    if (masked)
        word = floor(texture2D(s_lightMaskMap, relative.xz * header.xy + header.zw) * 255.0 + 0.5);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 32; ++i)
    {
        // The renderer fills the slots from the first and leaves the rest without an inverse radius,
        // so the first empty slot ends the table. The test is the same for every pixel, so a software
        // rasteriser leaves the loop there instead of running all 32 slots for the lanes a mask skips.
        vec4 position = uview_lights[1 + 3 * i];
        if (position.w <= 0.0)
            break;
        if (masked)
        {
            if (maskBit(word, i) < 0.5)
                continue;
        }
        else if (float(i) >= header.x)
            break;
        vec4 color = uview_lights[2 + 3 * i];
        vec4 spot = uview_lights[3 + 3 * i];
        vec3 toLight = position.xyz - relative;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 0.0001);
        float attenuation = clamp(1.0 - distance * position.w, 0.0, 1.0);
        attenuation *= attenuation;
        // Point lights carry -10 where spot lights carry their cone's cosine.
        if (spot.w > -2.0)
            attenuation *= smoothstep(spot.w, spot.w + 0.05, dot(-l, spot.xyz));
        sum += color.rgb * max(dot(n, l), 0.0) * attenuation;
    }
    return sum;
}

float blobShadow()
{
#ifdef _F28_TerrainLightmap
    vec4 p = vec4(v_worldPos.x, v_worldPos.z, 1.0, 1.0);
    vec2 uv = vec2(dot(terrainLightmapUVTransform[0], p), dot(terrainLightmapUVTransform[1], p));
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        return 1.0;
    return texture2D(terrainLightmap, uv).r;
#else
    return 1.0;
#endif
}

void main()
{
    vec4 albedo = texture2D(albedoMap, v_texcoord0);
#ifdef _F16_DiffuseColor
    albedo *= matDiffuseCol;
#endif
    albedo.rgb = mix(albedo.rgb, albedo.rgb * v_tint.rgb, v_tint.w);
    vec3 n = normalize(v_normal);

    float sun = max(dot(n, -lightDir.xyz), 0.0);
#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
    if (sun > 0.0)
        sun *= sunShadow(sun);
#endif
    sun *= blobShadow();
    // A level's environment lights meshes as it lights the ground, from the sky above and the ground
    // below; without one the pipeline's flat ambient colour stands in.
    vec3 ambient = mix(uview_lightAmbientBottom.rgb, uview_lightAmbientTop.rgb, 0.5 + 0.5 * n.y);
    if (dot(uview_lightAmbientTop.rgb + uview_lightAmbientBottom.rgb, vec3(1.0)) <= 0.0)
        ambient = u_ambientColor.rgb;
    vec3 light = ambient + lightColor.rgb * sun + punctualLights(n);
    vec3 color = albedo.rgb * light;

    if (u_fogParams.y > u_fogParams.x)
    {
        float fog = clamp((v_viewDepth - u_fogParams.x) / (u_fogParams.y - u_fogParams.x), 0.0, 1.0);
        color = mix(color, u_fogColor.rgb, fog * u_fogParams.z);
    }
    else if (uview_fogDensity.x > 0.0)
    {
        // The environment's fog, as the ground takes it, so that far things fade into the same haze.
        float fog = clamp(pow(v_viewDepth * uview_fogDensity.x, max(uview_fogDensity.y, 0.01)), 0.0, 1.0);
        color = mix(color, uview_fogColor.rgb, fog);
    }
    gl_FragColor = vec4(color, albedo.a);
}

[[FS_LIGHTING]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D albedoMap;
uniform vec4 matDiffuseCol;
uniform vec4 lightPos;
uniform vec4 lightDir;
uniform vec4 lightColor;
uniform vec4 u_fogParams;
#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
uniform sampler2D shadowMap;
uniform vec4 shadowMapSize;
uniform mat4 shadowMats;
uniform vec4 shadowBias;
// Shadow maps are larger than the placeholder the renderer binds when it has none.
const float kPlaceholderSize = 8.0;
#endif

varying vec3 v_worldPos;
varying vec3 v_normal;
varying vec2 v_texcoord0;
varying float v_viewDepth;
varying vec4 v_tint;

void main()
{
    vec4 albedo = texture2D(albedoMap, v_texcoord0);
#ifdef _F16_DiffuseColor
    albedo *= matDiffuseCol;
#endif
    albedo.rgb = mix(albedo.rgb, albedo.rgb * v_tint.rgb, v_tint.w);
    vec3 n = normalize(v_normal);
    vec3 toLight = lightPos.xyz - v_worldPos;
    float distance = length(toLight);
    vec3 l = toLight / max(distance, 0.0001);
    float attenuation = clamp(1.0 - distance / max(lightPos.w, 0.0001), 0.0, 1.0);
    attenuation *= attenuation;
    // A cone of 180 degrees or more lights all round.
    if (lightDir.w > 0.0001)
        attenuation *= smoothstep(lightDir.w, lightDir.w + 0.05, dot(-l, lightDir.xyz));
#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
    // A spot light's map is a perspective one with the usual depth: near the light is 0.
    vec4 coord = shadowMats * vec4(v_worldPos, 1.0);
    // Without a shadow map the renderer binds its 4 x 4 placeholder, which holds no depths.
    if (coord.w > 0.0 && shadowMapSize.x >= kPlaceholderSize)
    {
        vec3 projected = coord.xyz / coord.w;
        if (projected.x >= 0.0 && projected.x <= 1.0 && projected.y >= 0.0 && projected.y <= 1.0 &&
            0.5 + 0.5 * projected.z - shadowBias.x > texture2D(shadowMap, projected.xy).r)
            attenuation = 0.0;
    }
#endif
    vec3 color = albedo.rgb * lightColor.rgb * max(dot(n, l), 0.0) * attenuation;
    gl_FragColor = vec4(color, 0.0);
}

[[VS_SHADOW]]
attribute vec3 a_position;
attribute vec4 a_indices;
attribute vec4 a_weight;
#ifdef _F30_
attribute vec4 i_data0;
attribute vec4 i_data1;
attribute vec4 i_data2;
attribute vec4 i_data3;
#endif

uniform mat4 u_viewProj;
uniform mat4 u_proj;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];

mat4 worldMatrix()
{
#if defined(_F32_)
    vec4 w = a_weight;
    float sum = w.x + w.y + w.z + w.w;
    w = sum > 0.0 ? w / sum : vec4(1.0, 0.0, 0.0, 0.0);
    return u_model[int(a_indices.x + 0.5)] * w.x + u_model[int(a_indices.y + 0.5)] * w.y +
           u_model[int(a_indices.z + 0.5)] * w.z + u_model[int(a_indices.w + 0.5)] * w.w;
#elif defined(_F31_)
    return u_model[int(a_indices.x + 0.5)];
#elif defined(_F30_)
    return u_model[0] * mat4(i_data0, i_data1, i_data2, i_data3);
#else
    return u_model[0];
#endif
}

void main()
{
    gl_Position = u_viewProj * (worldMatrix() * vec4(a_position, 1.0));
    // Cascade projections put the sun's end of the depth range at +1; turned around, the depth
    // test keeps the surface nearest the sun against a map cleared to 1.
    if (u_proj[3][3] > 0.5)
        gl_Position.z = -gl_Position.z;
}

[[FS_SHADOW]]
precision mediump float;

void main()
{
    gl_FragColor = vec4(1.0);
}
