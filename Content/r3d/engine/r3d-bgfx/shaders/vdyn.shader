A plain shader for meshes whose vertices move: the start-up warms it with the combinations _F12_,
_F12_ with _F32_, and _F32_ alone, so that none of them compiles in the middle of a drive. No
material of the game asks for _F12_ yet, and it changes nothing here. With _F32_ every vertex is
placed by up to four joints of the skeleton, their weights shared out over their sum; without it by
the mesh's own transform. The mesh is drawn unlit and opaque in the material's diffuse colour,
shaded a little by how far its normal turns up, so that its shape still reads.

[[PARAMETERS]]
float4 diffuseColor = { 1, 1, 1, 1 }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS_VDYN
    PixelShader = FS_VDYN
}

[[VS_VDYN]]
attribute vec3 a_position;
attribute vec4 a_normal;
attribute vec4 a_indices;
attribute vec4 a_weight;

uniform mat4 u_viewProj;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];

varying float v_up;

#ifdef _F32_
mat4 jointBlend()
{
    float total = dot(a_weight, vec4(1.0));
    vec4 share = total > 0.0 ? a_weight / total : vec4(1.0, 0.0, 0.0, 0.0);
    mat4 blend = u_model[int(a_indices.x + 0.5)] * share.x;
    blend += u_model[int(a_indices.y + 0.5)] * share.y;
    blend += u_model[int(a_indices.z + 0.5)] * share.z;
    blend += u_model[int(a_indices.w + 0.5)] * share.w;
    return blend;
}
#endif

void main()
{
#ifdef _F32_
    mat4 toWorld = jointBlend();
#else
    mat4 toWorld = u_model[0];
#endif
    vec3 normal = (toWorld * vec4(a_normal.xyz, 0.0)).xyz;
    v_up = 0.5 + 0.5 * normalize(normal + vec3(0.0, 1e-4, 0.0)).y;
    gl_Position = u_viewProj * (toWorld * vec4(a_position, 1.0));
}

[[FS_VDYN]]
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform vec4 diffuseColor;

varying float v_up;

void main()
{
    gl_FragColor = vec4(diffuseColor.rgb * (0.55 + 0.45 * v_up), 1.0);
}
