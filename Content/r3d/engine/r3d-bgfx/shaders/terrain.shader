The heightmap terrain: its detail chunks and its coarse distant model.

Layers:
  (default)              the baked layer: the level's two baked textures, albedoAmbientMap as the
                         ground looks in shadow and albedoFullMap as it looks in full sun, mixed by the
                         shadows of the moment, times the detail texture albedo2Map whose four channels
                         (sand, grass, snow, rock) the vertex colour weighs
  _F21_TileAtlas         the atlas layer: albedoMap is an 8 x 8 atlas of ground tiles, lit here by the
                         sun and the ambient light of the environment
  _F22_Coarse            the coarse model: no normals; the baked layer seen from afar, which also
                         lies over the detail chunks in places, so it takes the sun's cascades too

Flags:
  _F19_ReceiveShadow     the sun's cascades darken the ground, softened over a 3 x 3 texel kernel;
                         needs _FLAG_SHADOWMAP
  _F28_TerrainLightmap   terrainLightmap, the soft blob shadows under vehicles, objects and grass,
                         through terrainLightmapUVTransform (u = a x + b z + c + d per row); white is
                         unshadowed, so without a lightmap the ground is lit

The ground casts no shadow of its own into the cascades: the hills' long shadows are baked into
albedoFullMap, and a low sun would make the ground shadow itself in stripes.

Fog and ambient light come from the environment's global uniforms: uview_fogDensity (1 / distance,
curve power), uview_fogColor, uview_lightAmbientBottom and uview_lightAmbientTop.

[[PARAMETERS]]
sampler2D albedoAmbientMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear | MipLinear
}
sampler2D albedoFullMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear | MipLinear
}
sampler2D albedo2Map
{
    Address = Wrap
    Filter = MinLinear | MagLinear | MipLinear
}
sampler2D albedoMap
{
    Address = Clamp
    Filter = MinLinear | MagLinear | MipLinear
}
sampler2D terrainLightmap
{
    Address = Clamp
    Filter = MinLinear | MagLinear
}
float4 terrainDetailParams = { 0.25, 1.0, 0, 0 }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_GENERAL
    PixelShader = FS_AMBIENT
    CullMode = Back
}

[[VS_GENERAL]]
attribute vec3 a_position;
attribute vec4 a_normal;
attribute vec2 a_texcoord0;
attribute vec4 a_color0;

uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];

varying vec3 v_worldPos;
varying vec3 v_normal;
varying vec2 v_texcoord0;
varying vec4 v_weights;
varying float v_viewDepth;

void main()
{
    vec4 worldPos = u_model[0] * vec4(a_position, 1.0);
    v_worldPos = worldPos.xyz;
    v_normal = mat3(u_model[0][0].xyz, u_model[0][1].xyz, u_model[0][2].xyz) * a_normal.xyz;
    v_texcoord0 = a_texcoord0;
    v_weights = a_color0;
    v_viewDepth = -(u_view * worldPos).z;
    gl_Position = u_viewProj * worldPos;
}

[[FS_AMBIENT]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D albedoAmbientMap;
uniform sampler2D albedoFullMap;
uniform sampler2D albedo2Map;
uniform sampler2D albedoMap;
uniform vec4 terrainDetailParams;
uniform vec4 lightDir;
uniform vec4 lightColor;
uniform vec4 uview_lightAmbientBottom;
uniform vec4 uview_lightAmbientTop;
uniform vec4 uview_fogDensity;
uniform vec4 uview_fogColor;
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
varying vec4 v_weights;
varying float v_viewDepth;

#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
// Shadow maps are larger than the placeholder the renderer binds when it has none.
const float kPlaceholderSize = 8.0;

// Cascades store the depth nearest the sun as 0 (the casters turn their depth around), so a
// coordinate's depth in the map is 0.5 - 0.5 z. Nine taps a texel apart soften the edge; they stay
// inside the cascade's own strip of the map, whose layout (cascades, width, height) the sun's
// shadow pass hands on.
float sampleCascade(vec3 coord, float cascade, float slope)
{
    float width = 1.0 / uview_shadowMapLayout.x;
    float left = cascade * width;
    if (coord.x < left || coord.x > left + width || coord.y < 0.0 || coord.y > 1.0 || coord.z < -1.0 ||
        coord.z > 1.0)
        return 1.0;
    float reference = 0.5 - 0.5 * coord.z - shadowBias.x * (1.0 + 4.0 * slope);
    vec2 texel = vec2(1.0) / max(uview_shadowMapLayout.yz, vec2(1.0));
    float lo = left + 0.5 * texel.x;
    float hi = left + width - 0.5 * texel.x;
    float lit = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
        {
            vec2 at = coord.xy + vec2(float(i), float(j)) * texel;
            at.x = clamp(at.x, lo, hi);
            lit += reference <= texture2D(shadowMap, at).r ? 1.0 : 0.0;
        }
    return lit / 9.0;
}

float sunShadow(float slope)
{
    if (shadowMapSize.x < kPlaceholderSize)
        return 1.0;
    // As many cascades as the sun has; the split distances past the last are stale.
    float count = uview_shadowMapLayout.x;
    if (count < 0.5)
        return 1.0;
    // The first cascade's matrix spans the whole map; its strip is the first 1 / count of it.
    vec3 first = (uview_shadowMats * vec4(v_worldPos, 1.0)).xyz;
    if (v_viewDepth < uview_shadowSplitDists.x)
        return first.x < 0.0 || first.x > 1.0 ? 1.0 : sampleCascade(vec3(first.x / count, first.y, first.z), 0.0, slope);
    vec3 second = uview_shadowCascadeTransforms[0].xyz * first + uview_shadowCascadeTransforms[1].xyz;
    if (count > 1.5 && v_viewDepth < uview_shadowSplitDists.y)
        return sampleCascade(second, 1.0, slope);
    vec3 third = uview_shadowCascadeTransforms[2].xyz * second + uview_shadowCascadeTransforms[3].xyz;
    if (count > 2.5 && v_viewDepth < uview_shadowSplitDists.z)
        return sampleCascade(third, 2.0, slope);
    vec3 fourth = uview_shadowCascadeTransforms[4].xyz * third + uview_shadowCascadeTransforms[5].xyz;
    if (count > 3.5 && v_viewDepth < uview_shadowSplitDists.w)
        return sampleCascade(fourth, 3.0, slope);
    return 1.0;
}
#endif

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

vec3 applyFog(vec3 color)
{
    // The density is 1 / the fog's distance, where the fog closes in; 0 turns it off.
    float amount = clamp(pow(max(v_viewDepth * uview_fogDensity.x, 0.0), max(uview_fogDensity.y, 0.01)), 0.0, 1.0);
    return mix(color, uview_fogColor.rgb, amount);
}

void main()
{
    float lit = blobShadow();
#if defined(_F21_TileAtlas)
    vec3 n = normalize(v_normal);
    float sun = max(dot(n, -lightDir.xyz), 0.0);
#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
    if (sun > 0.0)
        sun *= sunShadow(1.0 - sun);
#endif
    vec3 ambient = mix(uview_lightAmbientBottom.rgb, uview_lightAmbientTop.rgb, 0.5 + 0.5 * n.y);
    vec3 albedo = texture2D(albedoMap, v_texcoord0).rgb;
    vec3 color = albedo * (ambient + lightColor.rgb * sun * lit);
#else
#if defined(_F19_ReceiveShadow) && defined(_FLAG_SHADOWMAP)
    lit *= sunShadow(0.25);
#endif
    vec3 shade = texture2D(albedoAmbientMap, v_texcoord0).rgb;
    vec3 full = texture2D(albedoFullMap, v_texcoord0).rgb;
    vec4 detailTexel = texture2D(albedo2Map, v_worldPos.xz * terrainDetailParams.x);
    vec4 weights = v_weights / max(dot(v_weights, vec4(1.0)), 0.0001);
    // A detail texel of 0.5 leaves the baked colour as it is.
    float detail = mix(1.0, 2.0 * dot(weights, detailTexel), terrainDetailParams.y);
    vec3 color = mix(shade, full, lit) * detail;
#endif
    gl_FragColor = vec4(applyFog(color), 1.0);
}
