// Test helpers for the sum and power algebra: a tiny evaluator of expression trees, central
// differences, and checks that a derivative or an integral is right by value at a few points.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "core/utilities.hpp"
#include "expressions_test_util.hpp"

namespace AlgebraTest {

using namespace Zuvevoru;
using ExpressionTest::Text;
using ExpressionTest::Tree;
using ExpressionTest::U;
using ExpressionTest::Utf8;

using TPoint = std::map<std::string, double>;

double Evaluate(const TBaseExpression* e, const TPoint& at);

inline double EvaluateCall(const TFunctionExpression& f, const TPoint& at) {
  const std::string name = Utf8(f.Name());
  if (f.ArgumentCount() != 1 || f.ParameterCount() != 0) {
    throw std::runtime_error("no value for " + name);
  }
  static const std::map<std::string, std::function<double(double)>> functions = {
      {"sin", [](double v) { return std::sin(v); }},
      {"cos", [](double v) { return std::cos(v); }},
      {"ln", [](double v) { return std::log(v); }},
      {"exp", [](double v) { return std::exp(v); }},
      {"sgn", [](double v) { return static_cast<double>((v > 0) - (v < 0)); }},
      {"cosh", [](double v) { return std::cosh(v); }},
      {"sinh", [](double v) { return std::sinh(v); }},
      {"arctan", [](double v) { return std::atan(v); }},
  };
  const auto hit = functions.find(name);
  if (hit == functions.end()) throw std::runtime_error("no value for " + name);
  return hit->second(Evaluate(f.Arguments().front().get(), at));
}

inline double Apply(TOperatorType t, double a, double b) {
  switch (t) {
    case TOperatorType::otAdd:
      return a + b;
    case TOperatorType::otSubtract:
      return a - b;
    case TOperatorType::otMultiply:
      return a * b;
    case TOperatorType::otDivide:
      return a / b;
    case TOperatorType::otPower:
      return std::pow(a, b);
    default:
      throw std::runtime_error("no value for a binary operator");
  }
}

inline double EvaluateUnary(const TUnaryOperatorExpression& unary, const TPoint& at) {
  const double u = Evaluate(unary.Operand(), at);
  if (unary.IsDegenerated()) return u;
  switch (unary.OperatorType()) {
    case TOperatorType::otMinus:
      return -u;
    case TOperatorType::otSquareRoot:
      return std::sqrt(u);
    case TOperatorType::otAbsolute:
      return std::fabs(u);
    default:
      throw std::runtime_error("no value for " + Utf8(unary.Sign()));
  }
}

/// The value of the tree at the point: literals, variables, - √ ||, + - * • × / ^ (left to right)
/// and a few real functions.
inline double Evaluate(const TBaseExpression* e, const TPoint& at) {
  if (!e) throw std::runtime_error("no value for nil");
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(e)) {
    double x = 0;
    if (!ExpressionDetail::ReadLiteralReal(literal->Value(), x)) {
      throw std::runtime_error("no value for " + Utf8(literal->Value()));
    }
    return x;
  }
  if (const auto* variable = dynamic_cast<const TVariableExpression*>(e)) {
    return at.at(Utf8(variable->Name()));
  }
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e)) {
    return EvaluateUnary(*unary, at);
  }
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(e)) {
    const TExpressionList& operands = chain->Operands();
    double value = Evaluate(operands.front().get(), at);
    for (std::size_t i = 1; i < operands.size(); ++i) {
      const String& sign = chain->Operators()[i - 1];
      // The dot and the cross are products too; over reals both multiply.
      const TOperatorType t = sign == u"•" || sign == u"×"
                                  ? TOperatorType::otMultiply
                                  : TUtilities::GetOperatorType(sign, TOperatorArity::oaBinary);
      value = Apply(t, value, Evaluate(operands[i].get(), at));
    }
    return value;
  }
  if (const auto* call = dynamic_cast<const TFunctionExpression*>(e)) {
    return EvaluateCall(*call, at);
  }
  throw std::runtime_error("no value for " + Utf8(e->Reconstruct()));
}

inline double Evaluate(const TExpressionPtr& e, const TPoint& at) { return Evaluate(e.get(), at); }

/// The central difference of f by x at the point.
inline double Slope(const TBaseExpression* f, TPoint at, const std::string& x) {
  const double h = 1e-6 * std::max(1.0, std::fabs(at[x]));
  const double x0 = at[x];
  at[x] = x0 + h;
  const double up = Evaluate(f, at);
  at[x] = x0 - h;
  const double down = Evaluate(f, at);
  return (up - down) / (2 * h);
}

inline void ExpectNear(double expected, double actual, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-5 * std::max(1.0, std::fabs(expected))) << what;
}

/// The derivative of the text by x has the value of the central difference at every x given.
inline void ExpectDerivativeByValue(const std::string& text, std::vector<double> xs,
                                    TExpressionContext* context = nullptr) {
  const TExpressionPtr f = Tree(text, context);
  const TExpressionPtr d = f->Derivative(u"x");
  ASSERT_TRUE(d) << text;
  for (double x : xs) {
    const TPoint at{{"x", x}, {"y", 0.7}};
    ExpectNear(Slope(f.get(), at, "x"), Evaluate(d, at),
               text + "' = " + Text(d) + " at " + std::to_string(x));
  }
}

/// The slope of the integral of the text by x is the integrand at every x given.
inline void ExpectIntegralByValue(const std::string& text, std::vector<double> xs,
                                  TExpressionContext* context = nullptr) {
  const TExpressionPtr f = Tree(text, context);
  const TExpressionPtr integral = f->Integrate(u"x");
  ASSERT_TRUE(integral) << text;
  for (double x : xs) {
    const TPoint at{{"x", x}, {"y", 0.7}};
    ExpectNear(Evaluate(f, at), Slope(integral.get(), at, "x"),
               "∫" + text + " = " + Text(integral) + " at " + std::to_string(x));
  }
}

/// The table integral of sin, -cos of the argument as it stands: the call node itself divides
/// by the coefficient of a linear argument.
class TSineIntegral : public TFunctionalIntegral {
 public:
  String FunctionName() const override { return u"sin"; }
  int ParameterCount() const override { return 0; }
  int ArgumentCount() const override { return 1; }
  bool Overrides() const override { return false; }
  TExpressionPtr Integral(const TFunctionExpression& f, const String&) const override {
    return TUnaryOperatorExpression::Negate(
        TFunctionExpression::CreateSimple(u"cos", f.Arguments()[0]->Copy(false)));
  }
};

/// A context whose only rule is the integral of sin.
struct TSineContext {
  TSineContext() { Integrals.Add(std::make_unique<TSineIntegral>()); }
  TIntegralContext Integrals;
  TExpressionContext Context{nullptr, &Integrals, nullptr};
};

/// The text after Simplify.
inline std::string Simplified(const std::string& text) {
  TExpressionPtr tree = Tree(text);
  tree->Simplify();
  return Text(tree);
}

}  // namespace AlgebraTest
