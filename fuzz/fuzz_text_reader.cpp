// The line and word readers of the text formats (OBJ, MTL, ASCII STL), with small buffers too.
#include "FuzzSupport.h"

#include "Common/TextReader.h"

#include <vector>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::WriteSeed(folder, "obj", "# cube\r\nv 1 2 3\nv 4 5 6\n\tusemtl red \nf 1 2 3\n");
    Fuzz::WriteSeed(folder, "stl", "solid x\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n endsolid");
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (size_t bufferSize : { size_t(1), size_t(2), size_t(7), size_t(1024) }) {
        std::vector<char> buffer(bufferSize);
        Test::RecordFile lines(bytes);
        while (!std::feof(lines.file))
            ReadTrimmedLine(lines.file, buffer.data(), buffer.size());
        Test::RecordFile words(bytes);
        while (!std::feof(words.file))
            ReadWord(words.file, buffer.data(), buffer.size());
    }
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const qsizetype half = text.size() / 2;
    NaturalNameLess(text.left(half), text.mid(half));
    RemoveFileExtension(text);
}
