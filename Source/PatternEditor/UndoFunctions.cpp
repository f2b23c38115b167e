#include "PatternEditor/UndoFunctions.h"

#include "PatternEditor/Editor2D.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Tessaly {

// ---- UnReFunction ----

UnReFunction::UnReFunction() = default;

UnReFunction::~UnReFunction()
{
    // The three base lists never own what they list.
    lineList.clear();
    pointList.clear();
    transformerList.clear();
}

void UnReFunction::Undo(Editor2D*) { }

void UnReFunction::Redo(Editor2D*) { }

int UnReFunction::GetSyncLevel()
{
    return 0;
}

int UnReFunction::PrepareSync()
{
    return GetSyncLevel();
}

std::string UnReFunction::TypeName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    return std::string("class ") + (status == 0 && demangled ? demangled.get() : mangled);
}

void UnReFunction::DumpDebug(FILE* file)
{
    if (file)
        std::fprintf(file, "O %s\n", TypeName().c_str());
}

// ---- UnReFunctionCloth ----

UnReFunctionCloth::UnReFunctionCloth(Editor2D* editor)
{
    if (editor)
        savedSelectionCenter = editor->pivot;
}

void UnReFunctionCloth::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
    if (file)
        std::fputs("- Cloth\n", file);
}

void UnReFunctionCloth::Swap(Editor2D*, bool) { }

void UnReFunctionCloth::SwapSelectionCenter(Editor2D* editor)
{
    auto* patternEditor = dynamic_cast<PatternEditor*>(editor);
    if (!patternEditor)
        return;
    const Vector2 current = patternEditor->pivot;
    patternEditor->pivot = savedSelectionCenter;
    patternEditor->pivotStart = savedSelectionCenter;
    savedSelectionCenter = current;
}

void UnReFunctionCloth::RestoreSelectionCenter(Editor2D* editor)
{
    SwapSelectionCenter(editor);
}

// ---- UnReFunctionAvatar ----

void UnReFunctionAvatar::DumpDebug(FILE* file)
{
    UnReFunction::DumpDebug(file);
    if (file)
        std::fputs("- Avatar\n", file);
}

// ---- UnReMultipleOperations ----

UnReMultipleOperations::UnReMultipleOperations(Editor2D*) { }

UnReMultipleOperations::~UnReMultipleOperations()
{
    while (!children.empty())
        children.pop_back();
}

void UnReMultipleOperations::Append(std::unique_ptr<UnReFunction> command)
{
    if (command)
        children.push_back(std::move(command));
}

void UnReMultipleOperations::Undo(Editor2D* editor)
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->Undo(editor);
}

void UnReMultipleOperations::Redo(Editor2D* editor)
{
    for (const auto& child : children)
        child->Redo(editor);
}

int UnReMultipleOperations::GetSyncLevel()
{
    int level = 0;
    for (const auto& child : children)
        level = std::max(level, child->GetSyncLevel());
    return level;
}

int UnReMultipleOperations::PrepareSync()
{
    for (const auto& child : children)
        child->PrepareSync();
    return GetSyncLevel();
}

} // namespace Tessaly

namespace Tessaly {


} // namespace Tessaly
