// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "Renderer/Shader.h"

#include "Renderer/GraphicOptions.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Tessaly {

namespace {

constexpr int kMaxFogCodes = 5;

} // namespace

// ---- shader objects ----

glShaderObject::glShaderObject(int32_t type)
    : shaderType(type)
{
    InitializeGLExtensions();
    if (glslAvailable)
        shaderId = glCreateShader(type == 1 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
}

glShaderObject::~glShaderObject() = default;

aVertexShader::aVertexShader()
    : glShaderObject(1)
{ }

aFragmentShader::aFragmentShader()
    : glShaderObject(2)
{ }

int glShaderObject::LoadFromFile(const char* path)
{
    if (!path)
        return -1;
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const qint64 length = file.size();
    if (length <= 0)
        return -2;
    QByteArray text = file.readAll();
    if (text.isEmpty())
        return -2;
    try {
        source.assign(text.constData(), text.constData() + text.size());
        source.push_back('\0');
    } catch (const std::bad_alloc&) {
        source.clear();
        return -3;
    }
    return 0;
}

void glShaderObject::SetSource(const char* text)
{
    source.clear();
    if (!text)
        return;
    source.assign(text, text + std::strlen(text));
    source.push_back('\0');
}

bool glShaderObject::Compile()
{
    compiled = false;
    if (!glslAvailable || shaderId == 0 || source.empty())
        return false;
    const GLchar* text = source.data();
    const GLint length = GLint(source.size() - 1);
    glShaderSource(shaderId, 1, &text, &length);
    glCompileShader(shaderId);
    GLint status = 0;
    glGetShaderiv(shaderId, GL_COMPILE_STATUS, &status);
    compiled = status == GL_TRUE;
    return compiled;
}

const char* glShaderObject::GetCompilerLog()
{
    if (!glslAvailable)
        return "[e00] GLSL is not available!";
    if (shaderId == 0)
        return "[e01] Not a valid program object!";
    GLint length = 0;
    glGetShaderiv(shaderId, GL_INFO_LOG_LENGTH, &length);
    if (length > 1) {
        compilerLog.assign(size_t(length), '\0');
        glGetShaderInfoLog(shaderId, length, nullptr, compilerLog.data());
    }
    return compilerLog.empty() ? "[e06] Compiler log is not available!" : compilerLog.data();
}

// ---- programs ----

glShader::glShader()
{
    if (glslAvailable)
        programId = glCreateProgram();
    else
        std::printf("**ERROR: OpenGL Shading Language is NOT available!\n");
}

glShader::~glShader()
{
    if (glslAvailable) {
        for (glShaderObject* object : shaderObjects) {
            if (object && programId)
                glDetachShader(programId, object->shaderId);
            if (object && object->shaderId)
                glDeleteShader(object->shaderId);
        }
        if (programId)
            glDeleteProgram(programId);
    }
    if (ownsShaderObjects)
        for (glShaderObject* object : shaderObjects)
            delete object;
}

void glShader::AddShader(glShaderObject* object)
{
    if (!object)
        return;
    if (!object->compiled) {
        std::printf("**warning** please compile program before adding object! trying to compile now...\n");
        if (!object->Compile()) {
            std::printf("...compile ERROR!\n");
            return;
        }
        std::printf("...ok!\n");
    }
    shaderObjects.push_back(object);
}

bool glShader::Link()
{
    if (!glslAvailable || programId == 0)
        return false;
    if (linked) {
        std::printf("**warning** Object is already linked, trying to link again\n");
        for (glShaderObject* object : shaderObjects)
            glDetachShader(programId, object->shaderId);
    }
    for (glShaderObject* object : shaderObjects)
        glAttachShader(programId, object->shaderId);
    glLinkProgram(programId);
    GLint status = 0;
    glGetProgramiv(programId, GL_LINK_STATUS, &status);
    linked = status == GL_TRUE;
    if (!linked)
        std::printf("**linker error**\n");
    return linked;
}

const char* glShader::GetLinkerLog()
{
    if (!glslAvailable)
        return "[e00] GLSL is not available!";
    if (programId == 0)
        return "[e02] Not a valid object!";
    GLint length = 0;
    glGetProgramiv(programId, GL_INFO_LOG_LENGTH, &length);
    if (length > 1) {
        linkerLog.assign(size_t(length), '\0');
        glGetProgramInfoLog(programId, length, nullptr, linkerLog.data());
    }
    return linkerLog.empty() ? "[e05] Linker log is not available!" : linkerLog.data();
}

void glShader::Use()
{
    if (glslAvailable && programId != 0 && linked)
        glUseProgram(programId);
}

int glShader::GetUniformLocation(const char* name)
{
    if (!glslAvailable || programId == 0 || !name)
        return -1;
    const GLint location = glGetUniformLocation(programId, name);
    if (location == -1)
        std::printf("Error: can't find uniform variable \"%s\"\n", name);
    return location;
}

bool glShader::SetUniform1i(const char* name, int value)
{
    const int location = GetUniformLocation(name);
    if (location == -1)
        return false;
    glUniform1i(location, value);
    return true;
}

bool glShader::SetUniform1f(const char* name, float value)
{
    const int location = GetUniformLocation(name);
    if (location == -1)
        return false;
    glUniform1f(location, value);
    return true;
}

bool glShader::SetUniform2f(const char* name, float a, float b)
{
    const int location = GetUniformLocation(name);
    if (location == -1)
        return false;
    glUniform2f(location, a, b);
    return true;
}

bool glShader::SetPositionOffset(float offset)
{
    return SetUniform1f("positionOffset", offset);
}

bool glShader::SetShadowMapUniforms(bool on, int shadowMapUnit)
{
    if (!on)
        return SetUniform1i("uShadowMapIndex", -1);
    const bool map = SetUniform1i("shadowMap", shadowMapUnit);
    return SetUniform1i("uShadowMapIndex", shadowMapUnit) && map;
}

// ---- the manager ----

glShaderManager::glShaderManager()
{
    InitializeGLExtensions();
}

glShaderManager::~glShaderManager() = default;

glShader* glShaderManager::LoadFromFiles(const char* vertexPath, const char* fragmentPath)
{
    auto program = std::make_unique<glShader>();
    auto vertex = std::make_unique<aVertexShader>();
    auto fragment = std::make_unique<aFragmentShader>();
    // On a failure the OpenGL objects the program does not list go too.
    struct Discard
    {
        glShader& program;
        glShaderObject* objects[2];
        bool keep = false;
        ~Discard()
        {
            if (keep || !glslAvailable)
                return;
            for (glShaderObject* object : objects) {
                const bool listed = std::find(program.shaderObjects.begin(), program.shaderObjects.end(), object)
                    != program.shaderObjects.end();
                if (!listed && object->shaderId)
                    glDeleteShader(object->shaderId);
            }
        }
    } discard { *program, { vertex.get(), fragment.get() } };
    if (vertexPath && vertex->LoadFromFile(vertexPath) != 0) {
        std::printf("error: can't load vertex shader!\n");
        return nullptr;
    }
    if (fragmentPath && fragment->LoadFromFile(fragmentPath) != 0) {
        std::printf("error: can't load fragment shader!\n");
        return nullptr;
    }
    if (vertexPath && !vertex->Compile()) {
        std::printf("***COMPILER ERROR (Vertex Shader):\n%s\n", vertex->GetCompilerLog());
        return nullptr;
    }
    if (fragmentPath && !fragment->Compile()) {
        std::printf("***COMPILER ERROR (Fragment Shader):\n%s\n", fragment->GetCompilerLog());
        return nullptr;
    }
    // The program deletes the OpenGL objects it lists; the others go with the unique pointers.
    if (vertexPath)
        program->AddShader(vertex.get());
    if (fragmentPath)
        program->AddShader(fragment.get());
    if (!program->Link()) {
        std::printf("**LINKER ERROR\n%s\n", program->GetLinkerLog());
        return nullptr;
    }
    if (vertexPath)
        vertex.release();
    if (fragmentPath)
        fragment.release();
    discard.keep = true;
    program->ownsShaderObjects = true;
    programs.push_back(std::move(program));
    return programs.back().get();
}

glShader* glShaderManager::FindProgramByKind(int32_t kind) const
{
    for (const auto& program : programs)
        if (program->kind == kind)
            return program.get();
    return nullptr;
}

bool glShaderManager::Free(glShader* program)
{
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [program](const std::unique_ptr<glShader>& p) { return p.get() == program; });
    if (found == programs.end())
        return false;
    programs.erase(found);
    return true;
}

float FogRenderCodeValue(int count, const int* codes)
{
    float value = 9.0f;
    float place = 100000.0f;
    const int n = codes ? std::min(std::max(count, 0), kMaxFogCodes) : 0;
    for (int i = 0; i < n; ++i) {
        if (codes[i] >= 0 && codes[i] <= 5)
            value += place * float(9 - codes[i]);
        place /= 10.0f;
    }
    return value;
}

void SetFogRenderCode(int count, const int* codes)
{
    glFogf(GL_FOG_END, FogRenderCodeValue(count, codes));
}

} // namespace Tessaly
