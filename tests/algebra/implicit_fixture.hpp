// Test fixture for the implicit operator nodes: trees built in a context with the pack's
// derivative rules and integrals and a registry of user functions, and nodes made from parts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "algebra_eval.hpp"
#include "expressions_test_util.hpp"

namespace ImplicitTest {

using namespace Zuvevoru;
using ExpressionTest::ExpectRaises;
using ExpressionTest::Lit;
using ExpressionTest::Text;
using ExpressionTest::U;
using ExpressionTest::Utf8;
using ExpressionTest::Var;

class TImplicitTest : public ExpressionTest::TPointSettings {
 protected:
  /// The tree of the text in the fixture's context.
  TExpressionPtr Tree(const std::string& text) {
    return TBaseExpression::Build(&FContext, U(text));
  }
  /// The tree of the text, which must be of class T.
  template <class T>
  std::unique_ptr<T> Node(const std::string& text) {
    TExpressionPtr tree = Tree(text);
    auto* node = dynamic_cast<T*>(tree.get());
    EXPECT_NE(node, nullptr) << text << " is no node of the class asked for";
    if (!node) return nullptr;
    tree.release();
    return std::unique_ptr<T>(node);
  }
  /// The text after Simplify.
  std::string Simplified(const std::string& text) {
    TExpressionPtr tree = Tree(text);
    tree->Simplify();
    return Text(tree);
  }
  /// The explicit form's text of the implicit node of the text; "nil" without one.
  std::string ExplicitOf(const std::string& text) {
    const TExpressionPtr tree = Tree(text);
    const auto* node = dynamic_cast<const TImplicitOperatorExpression*>(tree.get());
    EXPECT_NE(node, nullptr) << text;
    return node ? Text(node->Explicit()) : "?";
  }
  /// Adds the user function name(vars) = formula.
  void Define(const std::string& name, std::vector<std::string> vars, const std::string& formula) {
    TStrings names;
    for (const std::string& v : vars) names.push_back(U(v));
    ASSERT_TRUE(FFunctions.Add(std::make_unique<TFunctionalData>(U(name), names, U(formula))));
  }

  TAutoDerivativeContext FDerivatives;
  TAutoIntegralContext FIntegrals;
  TFunctionalContext FFunctions;
  TExpressionContext FContext{&FDerivatives, &FIntegrals, &FFunctions};
};

}  // namespace ImplicitTest
