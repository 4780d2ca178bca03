// Test helpers for the expression tree: building trees from UTF-8 texts, their texts back in
// UTF-8, and the check that a call raises exactly one exception class with one message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "algebra/syntactic_expressions.hpp"
#include "core/rtl/format.hpp"
#include "expect_raises.hpp"
#include "tests/parsing/parser_text.hpp"

namespace ExpressionTest {

using ParserTest::U;
using ParserTest::Utf8;

/// The tree of a text, built without context.
inline Zuvevoru::TExpressionPtr Tree(const std::string& text,
                                     Zuvevoru::TExpressionContext* context = nullptr) {
  return Zuvevoru::TBaseExpression::Build(context, U(text));
}

/// Reconstruct in UTF-8; "nil" for no node.
inline std::string Text(const Zuvevoru::TBaseExpression* node) {
  return node ? Utf8(node->Reconstruct()) : "nil";
}
inline std::string Text(const Zuvevoru::TExpressionPtr& node) { return Text(node.get()); }

inline Zuvevoru::TExpressionPtr Lit(const std::string& text) {
  return std::make_unique<Zuvevoru::TLiteralExpression>(U(text));
}
inline Zuvevoru::TExpressionPtr Var(const std::string& name) {
  return std::make_unique<Zuvevoru::TVariableExpression>(U(name));
}

using TestSupport::ExpectRaises;

/// The point as decimal separator for the life of a test.
class TPointSettings : public ::testing::Test {
 private:
  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
};

}  // namespace ExpressionTest
