[[PARAMETERS]]
float4 u_tint = { 1, 0.5, 0.25, 1 }
float gloss = 2
sampler2D albedoMap { Texture = "textures/white.png" TexUnit = 0 Filter = MinPoint | MagPoint Address = Clamp }
samplerCube envMap { AddressU = Mirror }

[[CONTEXTS]]
context AMBIENT
{
    VertexShader = VS
    PixelShader = FS
    BlendMode = FuncSeparate(One, Zero, SrcAlpha, InvSrcAlpha) | Equation(Max)
    DepthTest = LEqual
}
#if defined(_F01_Shadows) && !defined(_F02_NoCast)
context SHADOWMAP { VertexShader = VS PixelShader = FS CullMode = None DepthWrite = true RgbWrite = false }
#endif

[[VS]]
attribute vec3 a_position;
uniform mat4 u_modelViewProj;
uniform mat4 u_bones[BGFX_CONFIG_MAX_BONES];
void main() { gl_Position = u_modelViewProj * vec4(a_position, 1.0); }

[[FS]]
precision mediump float;
uniform vec4 u_tint, u_extra;
uniform lowp sampler2D albedoMap;
#ifdef _F16_Tinted
void main() { gl_FragColor = u_tint; }
#else
void main() { gl_FragColor = vec4(1.0); } /* plain */
#endif
