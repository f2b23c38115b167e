// The normal-map pass's fragment stage: the surface normal bent by the mesh's normal map, stored
// as colour (each axis mapped from -1..1 to 0..1), alpha the map's coverage.
#version 120

uniform sampler2D sNormalMapTexture;

varying vec3 vNormal;
varying vec2 vTexCoord;

void main()
{
    vec4 texel = texture2D(sNormalMapTexture, vTexCoord);
    vec3 bend = texel.rgb * 2.0 - 1.0;
    vec3 n = normalize(normalize(vNormal) + vec3(bend.xy, 0.0));
    gl_FragColor = vec4(n * 0.5 + 0.5, texel.a);
}
