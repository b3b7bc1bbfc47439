#pragma once
// Names of parameterized tests from their cases' `name` fields: gtest takes
// only letters, digits and "_" in a name.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace qel::testing_support {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name = info.param.name;
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
  }
};

}  // namespace qel::testing_support
