#pragma once
// Small pointer lists that travel with undo records; they never own what they list.

#include <utility>
#include <vector>

namespace Tessaly {

class SymmetricElement;
class Transformer;

class SymmetricPairList : public std::vector<std::pair<SymmetricElement*, SymmetricElement*>>
{
public:
    virtual ~SymmetricPairList() = default;

    // Pairs each first element with its second, first to last.
    void RestorePairs();
    // Releases each first element's pairing; the second is not consulted.
    void ReleasePairs();
};

class TransformerList : public std::vector<Transformer*>
{
public:
    virtual ~TransformerList() = default;
};

} // namespace Tessaly
