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
};

class TransformerList : public std::vector<Transformer*>
{
public:
    virtual ~TransformerList() = default;
};

} // namespace Tessaly
