// The scene program's fragment stage: per-pixel lighting of the material colour by the enabled
// lights of the fixed-function state, one or both faces lit, the shadow of the shadow light, and
// the textures the fog end names per unit (one decimal digit per unit from the hundred-thousands
// down; 0 means no texture on that unit).
#version 120

uniform int bUseLight;
uniform int bUseDoubleSidedLighting;
uniform int uLightCount;
uniform int uShadowLightIndex;
uniform int uShadowMapIndex;
uniform sampler2DShadow shadowMap;
uniform sampler2D sTexture0;
uniform sampler2D sTexture1;
uniform sampler2D sTexture2;
uniform sampler2D sTexture3;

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

float shadowFactor()
{
    if (uShadowMapIndex < 0 || vShadowCoord.w <= 0.0)
        return 1.0;
    return 0.5 + 0.5 * shadow2DProj(shadowMap, vShadowCoord).r;
}

void main()
{
    vec4 colour = vColour;
    if (unitDigit(0) > 0.5)
        colour *= texture2D(sTexture0, vTexCoord);
    if (unitDigit(1) > 0.5)
        colour.rgb *= texture2D(sTexture1, vTexCoord).rgb;
    if (unitDigit(2) > 0.5)
        colour.rgb *= texture2D(sTexture2, vTexCoord).rgb;
    if (unitDigit(3) > 0.5)
        colour.rgb *= texture2D(sTexture3, vTexCoord).rgb;
    if (bUseLight == 0) {
        gl_FragColor = colour;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(-vEyePosition);
    if (dot(n, toEye) < 0.0) {
        if (bUseDoubleSidedLighting == 0) {
            gl_FragColor = vec4(colour.rgb * 0.2, colour.a);
            return;
        }
        n = -n;
    }
    float shade = shadowFactor();
    // The material's ambient colour takes the ambient light, the drawn colour the diffuse light.
    vec3 ambientColour = gl_FrontMaterial.ambient.rgb;
    vec3 lit = ambientColour * gl_LightModel.ambient.rgb;
    vec3 specular = vec3(0.0);
    float shininess = max(gl_FrontMaterial.shininess, 1.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount)
            break;
        vec3 light = gl_LightSource[i].position.w == 0.0 ? normalize(gl_LightSource[i].position.xyz)
                                                         : normalize(gl_LightSource[i].position.xyz - vEyePosition);
        float diffuse = max(dot(n, light), 0.0);
        float visible = i == uShadowLightIndex ? shade : 1.0;
        vec3 halfway = normalize(light + toEye);
        specular += gl_FrontMaterial.specular.rgb * gl_LightSource[i].specular.rgb
            * pow(max(dot(n, halfway), 0.0), shininess) * visible;
        lit += ambientColour * gl_LightSource[i].ambient.rgb + colour.rgb * visible * diffuse * gl_LightSource[i].diffuse.rgb;
    }
    gl_FragColor = vec4(min(lit + specular, vec3(1.0)), colour.a);
}
