// Zovazadidu.Derivatives: the pack's derivative rules of the real functions, one row per
// function key (pack/derivatives.cpp), each building the derivative of the function at its
// argument u; the chain rule of the bases multiplies it by u'. Results are built unsimplified.
#pragma once

#include "algebra/syntactic_contexts.hpp"
#include "pack/rule_rows.hpp"

namespace Zovazadidu {

/// The pack's rules of functions f(u): realized, found by the automatic derivative context.
class TPackSimpleDerivative : public Zuvevoru::TSimpleFunctionalDerivative {
  ZORVAN_CLASS(TPackSimpleDerivative)

 public:
  static bool IsRealized() { return true; }
  /// The table of the derivative rules.
  static std::span<const TRuleRow> Rows();
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override {
    return Row().Simple(std::move(u));
  }

 protected:
  virtual const TRuleRow& Row() const = 0;
};

/// The pack's rules of functions f{p}(u), whose parameter must not depend on the variable.
class TPackParametricDerivative : public Zuvevoru::TParametricFunctionalDerivative {
  ZORVAN_CLASS(TPackParametricDerivative)

 public:
  static bool IsRealized() { return true; }
  /// The table of the derivative rules.
  static std::span<const TRuleRow> Rows();
  TExpressionPtr DerivativeOf(TExpressionPtr p, TExpressionPtr u) const override {
    return Row().Parametric(std::move(p), std::move(u));
  }

 protected:
  virtual const TRuleRow& Row() const = 0;
};

/// The classes of the derivative rules, one per row, in the order of the table.
Rtl::TClassList DerivativeClasses();

/// The rule of sin u, the first row, for code that derives a rule class of its own from one.
using TSineDerivative = TPackRule<TPackSimpleDerivative, 0>;

}  // namespace Zovazadidu
