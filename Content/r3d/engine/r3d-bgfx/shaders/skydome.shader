The sky: a dome around the camera, coloured from the environment instead of a painted texture.
Its zenith takes the ambient top colour, the horizon melts into the fog colour so that distant
ground and sky meet without a seam, and the sun's colour glows around the sun direction, with a
warm wash along the horizon under a low sun. Below the horizon the dome fades to the ambient bottom
colour. The result is scaled by the skydome intensity of the bloom settings. The dome leaves the
target's alpha as the pipeline cleared it: opaque where the scene goes straight to the screen, 0 in
the post-processing scene, where alpha 0 marks sky pixels for the bloom to treat on their own.

[[PARAMETERS]]

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_SKY
    PixelShader = FS_SKY
    CullMode = None
    DepthWrite = false
    DepthTest = LEqual
    AlphaWrite = false
}

[[VS_SKY]]
attribute vec3 a_position;

uniform mat4 u_viewProj;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];
uniform mat4 u_invView;

varying vec3 v_direction;

void main()
{
    vec4 world = u_model[0] * vec4(a_position, 1.0);
    // The direction from the eye, not from the dome's centre: level with the eye is the horizon, where
    // the sky takes the fog colour that the far ground fades into, wherever the camera stands and
    // however the level places the dome. Unit length here, since the dome's size squared would
    // overflow a medium-precision fragment.
    v_direction = normalize(world.xyz - u_invView[3].xyz);
    gl_Position = u_viewProj * world;
    // Drawn at the depth of the far plane, so that the dome's far side is never cut off by it, however
    // far the camera stands from the dome's centre, and everything the scene holds lies in front of it.
    gl_Position.z = gl_Position.w * 0.99999;
}

[[FS_SKY]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform vec4 uview_sunDirection;
uniform vec4 uview_sunColor;
uniform vec4 uview_lightAmbientTop;
uniform vec4 uview_lightAmbientBottom;
uniform vec4 uview_fogColor;
uniform vec4 uview_bloomSkydomeIntensity;

varying vec3 v_direction;

void main()
{
    vec3 dir = normalize(v_direction);
    // The sun direction points from the ground towards the sun.
    vec3 toSun = normalize(uview_sunDirection.xyz + vec3(0.0, 1e-6, 0.0));
    float height = dir.y;

    float upper = pow(clamp(height, 0.0, 1.0), 0.45);
    vec3 sky = mix(uview_fogColor.rgb, uview_lightAmbientTop.rgb, upper);
    vec3 below = mix(uview_fogColor.rgb, uview_lightAmbientBottom.rgb, clamp(-height * 4.0, 0.0, 1.0));
    vec3 color = height >= 0.0 ? sky : below;

    float facing = max(dot(dir, toSun), 0.0);
    float lowSun = 1.0 - clamp(toSun.y * 2.0, 0.0, 1.0);
    float horizon = 1.0 - clamp(abs(height) * 3.0, 0.0, 1.0);
    color += uview_sunColor.rgb * (pow(facing, 8.0) * 0.35 + pow(facing, 2.0) * horizon * lowSun * 0.4);
    // The disc itself, with a soft rim.
    color += uview_sunColor.rgb * smoothstep(0.9984, 0.9994, facing) * 2.0;

    gl_FragColor = vec4(color * uview_bloomSkydomeIntensity.x, 0.0);
}
