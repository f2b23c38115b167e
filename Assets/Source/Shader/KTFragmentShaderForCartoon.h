// The cartoon program's fragment stage: the scene program's inputs, lit in a few flat bands with
// a dark rim where the surface turns away from the eye.
#version 120

uniform int bUseLight;
uniform int bUseDoubleSidedLighting;
uniform int uLightCount;
uniform sampler2D sTexture0;

varying vec3 vEyePosition;
varying vec3 vNormal;
varying vec4 vColour;
varying vec2 vTexCoord;
varying vec4 vShadowCoord;

float unitDigit(int unit)
{
    float place = pow(10.0, float(5 - unit));
    return mod(floor(gl_Fog.end / place + 0.5), 10.0);
}

void main()
{
    vec4 colour = vColour;
    if (unitDigit(0) > 0.5)
        colour *= texture2D(sTexture0, vTexCoord);
    if (bUseLight == 0) {
        gl_FragColor = colour;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(-vEyePosition);
    if (dot(n, toEye) < 0.0 && bUseDoubleSidedLighting != 0)
        n = -n;
    float intensity = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount)
            break;
        vec3 light = gl_LightSource[i].position.w == 0.0 ? normalize(gl_LightSource[i].position.xyz)
                                                         : normalize(gl_LightSource[i].position.xyz - vEyePosition);
        intensity = max(intensity, dot(n, light));
    }
    float band = intensity > 0.9 ? 1.0 : intensity > 0.5 ? 0.75 : intensity > 0.2 ? 0.5 : 0.3;
    float rim = dot(n, toEye) < 0.2 ? 0.4 : 1.0;
    gl_FragColor = vec4(colour.rgb * band * rim, colour.a);
}
