// GLSL programs loaded from files, linked, and given uniforms by name; the fog code of the textures.

#include <GL/glew.h>

#include "Renderer/Shader.h"

#include "Renderer/GraphicOptions.h"
#include "Support/GLTestContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

const char* const kVertex = "#version 120\n"
                            "uniform float positionOffset;\n"
                            "void main() { gl_Position = ftransform() + vec4(0.0, 0.0, positionOffset, 0.0); }\n";
const char* const kFragment = "#version 120\n"
                              "uniform int bUseLight;\n"
                              "uniform sampler2D sTexture0;\n"
                              "void main() { gl_FragColor = bUseLight == 1 ? texture2D(sTexture0, vec2(0.5)) : vec4(1.0); }\n";

class ShaderTest : public ::testing::Test
{
protected:
    QString write(const char* name, const char* text)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }
    QTemporaryDir dir;
};

TEST(FogRenderCodeTest, EachCodeIsOneDigitFromTheHundredThousandsDownAndTheUnitsStayNine)
{
    struct Case
    {
        std::vector<int> codes;
        float value;
    };
    const Case cases[] = {
        { {}, 9.0f },
        { { 0 }, 900009.0f },
        { { 0, 5 }, 940009.0f },
        { { 5, 5, 5, 5, 5 }, 444449.0f },
        { { 0, 0, 0, 0, 0, 0 }, 999999.0f }, // only five count
        { { 7, 0 }, 90009.0f },              // an unknown code adds nothing but takes its place
    };
    for (const Case& c : cases)
        EXPECT_EQ(FogRenderCodeValue(int(c.codes.size()), c.codes.data()), c.value);
}

TEST_F(ShaderTest, AProgramLoadsLinksAndTakesItsUniformsByName)
{
    GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);
    ASSERT_TRUE(CheckGLSLSupport());
    glShaderManager manager;
    glShader* program = manager.LoadFromFiles(write("a.vert", kVertex).toLocal8Bit().constData(),
                                              write("a.frag", kFragment).toLocal8Bit().constData());
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->linked);
    EXPECT_TRUE(program->ownsShaderObjects);
    EXPECT_EQ(program->shaderObjects.size(), 2u);
    program->kind = 1;
    EXPECT_EQ(manager.FindProgramByKind(1), program);
    EXPECT_EQ(manager.FindProgramByKind(3), nullptr);

    program->Use();
    EXPECT_TRUE(program->SetUniform1i("bUseLight", 1));
    EXPECT_TRUE(program->SetPositionOffset(0.5f));
    EXPECT_FALSE(program->SetUniform1i("missing", 1)) << "a name the program lacks is reported, not set";
    EXPECT_FALSE(program->SetShadowMapUniforms(true, 7)) << "this program has no shadow map";
    GLint light = 0;
    glGetUniformiv(program->programId, program->GetUniformLocation("bUseLight"), &light);
    EXPECT_EQ(light, 1);
    glUseProgram(0);

    EXPECT_TRUE(manager.Free(program));
    EXPECT_FALSE(manager.Free(program));
    EXPECT_TRUE(manager.programs.empty());
}

TEST_F(ShaderTest, AMissingFileOrABadSourceGivesNoProgram)
{
    GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);
    ASSERT_TRUE(CheckGLSLSupport());
    glShaderManager manager;
    const QString good = write("good.frag", kFragment);
    const QString bad = write("bad.vert", "#version 120\nvoid main() { this is not glsl }\n");
    const QString empty = write("empty.vert", "");
    struct Case
    {
        const char* name;
        QString vertex;
    };
    const Case cases[] = {
        { "missing file", dir.filePath(QStringLiteral("none.vert")) },
        { "empty file", empty },
        { "bad source", bad },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.LoadFromFiles(c.vertex.toLocal8Bit().constData(), good.toLocal8Bit().constData()), nullptr);
    }
    EXPECT_TRUE(manager.programs.empty());

    aVertexShader vertex;
    EXPECT_EQ(vertex.LoadFromFile(dir.filePath(QStringLiteral("none.vert")).toLocal8Bit().constData()), -1);
    EXPECT_EQ(vertex.LoadFromFile(empty.toLocal8Bit().constData()), -2);
    vertex.SetSource("#version 120\nvoid main() { broken }\n");
    EXPECT_FALSE(vertex.Compile());
    EXPECT_STRNE(vertex.GetCompilerLog(), "[e06] Compiler log is not available!");
    glDeleteShader(vertex.shaderId);
}

} // namespace
