// Zovazadidu.Integrals: the pack's table integrals of the real functions, one row per function
// key (pack/integrals.cpp), each building an antiderivative at the argument u. The call node
// uses them for the variable itself and, divided by a, for a linear argument a*x + b. Results
// are built unsimplified.
#pragma once

#include "algebra/syntactic_contexts.hpp"
#include "pack/rule_rows.hpp"

namespace Zovazadidu {

/// The pack's table integrals of functions f(u): realized, found by the automatic integral
/// context.
class TPackSimpleIntegral : public Zuvevoru::TSimpleFunctionalIntegral {
  ZORVAN_CLASS(TPackSimpleIntegral)

 public:
  static bool IsRealized() { return true; }
  /// The table of the integrals.
  static std::span<const TRuleRow> Rows();
  TExpressionPtr IntegralOf(TExpressionPtr u) const override { return Row().Simple(std::move(u)); }

 protected:
  virtual const TRuleRow& Row() const = 0;
};

/// The pack's table integrals of functions f{p}(u), whose parameter must not depend on the
/// variable.
class TPackParametricIntegral : public Zuvevoru::TParametricFunctionalIntegral {
  ZORVAN_CLASS(TPackParametricIntegral)

 public:
  static bool IsRealized() { return true; }
  /// The table of the integrals.
  static std::span<const TRuleRow> Rows();
  TExpressionPtr IntegralOf(TExpressionPtr p, TExpressionPtr u) const override {
    return Row().Parametric(std::move(p), std::move(u));
  }

 protected:
  virtual const TRuleRow& Row() const = 0;
};

/// The classes of the table integrals, one per row, in the order of the table.
Rtl::TClassList IntegralClasses();

/// The integral of sin u, the first row, for code that derives a rule class of its own from one.
using TSineIntegral = TPackRule<TPackSimpleIntegral, 0>;

}  // namespace Zovazadidu
