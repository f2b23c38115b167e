#pragma once
// Names parameterised cases after their own "name" text, with every character that a test name
// cannot hold made an underscore.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace Tessaly::Test {

struct CaseName
{
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

} // namespace Tessaly::Test
