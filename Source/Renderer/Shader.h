#pragma once
// GLSL programs: shader objects loaded from text files and compiled, programs linked from them,
// uniforms set by name, and the manager that owns the scene's programs. Every operation does
// nothing (and reports failure) while GLSL is unavailable, so drawing falls back to fixed function.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessaly {

class glShaderObject
{
public:
    virtual ~glShaderObject();
    glShaderObject(const glShaderObject&) = delete;
    glShaderObject& operator=(const glShaderObject&) = delete;

    // 0 on success, -1 when the file cannot be opened, -2 when it is empty or unreadable, -3 when
    // memory for the text cannot be had.
    int LoadFromFile(const char* path);
    // Takes a copy of the text as the source.
    void SetSource(const char* text);
    bool Compile();
    const char* GetCompilerLog();

    // 1 vertex, 2 fragment.
    int32_t shaderType = 0;
    uint32_t shaderId = 0;
    std::vector<char> source;
    std::vector<char> compilerLog;
    bool compiled = false;

protected:
    explicit glShaderObject(int32_t type);
};

class aVertexShader : public glShaderObject
{
public:
    aVertexShader();
};

class aFragmentShader : public glShaderObject
{
public:
    aFragmentShader();
};

class glShader
{
public:
    glShader();
    virtual ~glShader();
    glShader(const glShader&) = delete;
    glShader& operator=(const glShader&) = delete;

    // Compiles the object first when needed; an object that does not compile is not added.
    void AddShader(glShaderObject* object);
    bool Link();
    const char* GetLinkerLog();
    void Use();
    // -1, with a console line, for a name the program does not have.
    int GetUniformLocation(const char* name);
    bool SetUniform1i(const char* name, int value);
    bool SetUniform1f(const char* name, float value);
    bool SetUniform2f(const char* name, float a, float b);
    bool SetPositionOffset(float offset);
    // With on, "shadowMap" and "uShadowMapIndex" name the shadow-map unit; without, the index is -1.
    bool SetShadowMapUniforms(bool on, int shadowMapUnit);

    // 0 main scene program, 1 normal-buffer program, 3 cartoon program.
    int32_t kind = 0;
    uint32_t programId = 0;
    std::vector<char> linkerLog;
    bool linked = false;
    std::vector<glShaderObject*> shaderObjects;
    bool ownsShaderObjects = false;
};

class glShaderManager
{
public:
    glShaderManager();
    virtual ~glShaderManager();
    glShaderManager(const glShaderManager&) = delete;
    glShaderManager& operator=(const glShaderManager&) = delete;

    // A linked program owned by the manager, or null (with the reason on the console).
    glShader* LoadFromFiles(const char* vertexPath, const char* fragmentPath);
    glShader* FindProgramByKind(int32_t kind) const;
    // False when the program is not the manager's.
    bool Free(glShader* program);

    std::vector<std::unique_ptr<glShader>> programs;
};

// The fog end value that tells the programs which kinds of texture the draw binds: up to five codes.
float FogRenderCodeValue(int count, const int* codes);
// Sets that value as the fixed-function fog end.
void SetFogRenderCode(int count, const int* codes);

} // namespace Tessaly
