// Test helpers for the unary, call and chain nodes: trees put together from their constructors,
// so that a case states its tree in one line.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/utilities.hpp"
#include "expressions_test_util.hpp"

namespace NodeTest {

using namespace Zuvevoru;
using ExpressionTest::Lit;
using ExpressionTest::U;
using ExpressionTest::Var;

template <class... T>
TExpressionList List(T&&... nodes) {
  TExpressionList list;
  (list.push_back(std::forward<T>(nodes)), ...);
  return list;
}

inline TStrings Signs(std::initializer_list<const char*> signs) {
  TStrings texts;
  for (const char* sign : signs) texts.push_back(U(sign));
  return texts;
}

/// A chain of class C with these signs between the operands.
template <class C, class... T>
TExpressionPtr Chain(std::initializer_list<const char*> signs, T&&... operands) {
  return std::make_unique<C>(String(SNotDefined), Signs(signs), List(std::forward<T>(operands)...));
}

inline TExpressionPtr Unary(const char* sign, TOperatorPosition position, TExpressionPtr operand) {
  return std::make_unique<TUnaryOperatorExpression>(String(SNotDefined), U(sign), position,
                                                    std::move(operand));
}
inline TExpressionPtr Pre(const char* sign, TExpressionPtr operand) {
  return Unary(sign, TOperatorPosition::opPrefix, std::move(operand));
}
inline TExpressionPtr Post(const char* sign, TExpressionPtr operand) {
  return Unary(sign, TOperatorPosition::opPostfix, std::move(operand));
}
inline TExpressionPtr Out(const char* sign, TExpressionPtr operand) {
  return Unary(sign, TOperatorPosition::opOutfix, std::move(operand));
}

/// name(arguments), without parameters.
template <class... T>
TExpressionPtr Call(const char* name, T&&... arguments) {
  return std::make_unique<TFunctionExpression>(String(SNotDefined), U(name), TExpressionList{},
                                               List(std::forward<T>(arguments)...));
}

template <class T>
T& As(const TExpressionPtr& node) {
  return dynamic_cast<T&>(*node);
}

}  // namespace NodeTest
