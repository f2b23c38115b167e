// The normal-map pass's vertex stage: eye-space normal and tangent frame for the pattern meshes
// drawn into the normal buffer.
#version 120

varying vec3 vNormal;
varying vec2 vTexCoord;

void main()
{
    vNormal = gl_NormalMatrix * gl_Normal;
    vTexCoord = gl_MultiTexCoord0.xy;
    gl_Position = ftransform();
}
