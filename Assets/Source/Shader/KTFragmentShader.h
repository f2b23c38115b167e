// The scene program's fragment stage: per-pixel lighting of the material colour by the lights of
// the fixed-function state, one or both faces lit, and the textures the fog end names per unit
// (one decimal digit per unit from the hundred-thousands down; 0 means no texture on that unit).
#version 120

uniform int bUseLight;
uniform int bUseDoubleSidedLighting;
uniform sampler2D sTexture0;
uniform sampler2D sTexture1;
uniform sampler2D sTexture2;
uniform sampler2D sTexture3;

varying vec3 vEyePosition;
varying vec3 vNormal;
varying vec4 vColour;
varying vec2 vTexCoord;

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
    vec3 light = gl_LightSource[0].position.w == 0.0 ? normalize(gl_LightSource[0].position.xyz)
                                                     : normalize(gl_LightSource[0].position.xyz - vEyePosition);
    float diffuse = max(dot(n, light), 0.0);
    vec3 halfway = normalize(light + toEye);
    float specular = pow(max(dot(n, halfway), 0.0), 32.0) * 0.15;
    vec3 ambient = gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb;
    vec3 lit = colour.rgb * (ambient + diffuse * gl_LightSource[0].diffuse.rgb) + vec3(specular);
    gl_FragColor = vec4(min(lit, vec3(1.0)), colour.a);
}
