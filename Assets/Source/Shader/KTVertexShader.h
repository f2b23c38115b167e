// The scene program's vertex stage: eye-space position and normal for per-pixel lighting, the
// vertex colour, the first texture coordinate, the shadow-map coordinate and a small depth offset.
#version 120

uniform float positionOffset;
uniform int uShadowMapIndex;

varying vec3 vEyePosition;
varying vec3 vNormal;
varying vec4 vColour;
varying vec2 vTexCoord;
varying vec4 vShadowCoord;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vEyePosition = eye.xyz;
    vNormal = gl_NormalMatrix * gl_Normal;
    vColour = gl_Color;
    vTexCoord = gl_MultiTexCoord0.xy;
    // The shadow unit's texture matrix maps eye space into the light's depth texture.
    vShadowCoord = vec4(0.0);
    for (int unit = 0; unit < 8; ++unit) {
        if (unit == uShadowMapIndex)
            vShadowCoord = gl_TextureMatrix[unit] * eye;
    }
    gl_Position = gl_ProjectionMatrix * eye;
    // Pulls overlays towards the eye by a fraction of the depth range.
    gl_Position.z -= positionOffset * 0.0001 * gl_Position.w;
}
