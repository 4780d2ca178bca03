// Test helper shared by the layers' tests: the vocabulary of the registry as a translator's
// operation set holds it, and which of its operators and functions work on reals, so that no
// test keeps its own copy of the class order's list of them.
#pragma once

#include <vector>

#include "core/operations.hpp"

namespace TestSupport {

/// f computes a real from reals: its arguments are reals, its parameters reals or conditions
/// (Booleans: the conditional's).
inline bool IsRealFunction(const Zuvevoru::TFunction& f) {
  using namespace Zuvevoru;
  if (f.ResultType() != FloatInfo()) return false;
  for (const PTypeInfo t : f.ArgumentTypes()) {
    if (t != FloatInfo()) return false;
  }
  for (const PTypeInfo t : f.ParameterTypes()) {
    if (t != FloatInfo() && t != BooleanInfo()) return false;
  }
  return true;
}

/// op works on reals: its operands are reals, its result a real or a Boolean.
inline bool IsRealOperator(const Zuvevoru::TOperator& op) {
  using namespace Zuvevoru;
  if (op.ReturnType() != FloatInfo() && op.ReturnType() != BooleanInfo()) return false;
  if (const auto* unary = dynamic_cast<const TUnaryOperator*>(&op)) {
    return unary->OperandType() == FloatInfo();
  }
  const auto* binary = dynamic_cast<const TBinaryOperator*>(&op);
  return binary != nullptr && binary->Operand1Type() == FloatInfo() &&
         binary->Operand2Type() == FloatInfo();
}

/// Every operator of ops, by operator type and in each type's order.
inline std::vector<const Zuvevoru::TOperator*> AllOperators(const Zuvevoru::TOperationSet& ops) {
  using namespace Zuvevoru;
  std::vector<const TOperator*> all;
  for (int t = 1; t <= TUtilities::OperatorCount(); ++t) {
    for (const auto& op : *ops.Operators()->GetList(static_cast<TOperatorType>(t))) {
      all.push_back(op.get());
    }
  }
  return all;
}

/// The operators of ops that work on reals, as AllOperators lists them.
inline std::vector<const Zuvevoru::TOperator*> RealOperators(const Zuvevoru::TOperationSet& ops) {
  std::vector<const Zuvevoru::TOperator*> real;
  for (const Zuvevoru::TOperator* op : AllOperators(ops)) {
    if (IsRealOperator(*op)) real.push_back(op);
  }
  return real;
}

/// The functions of ops that compute reals from reals, in the function set's order.
inline std::vector<const Zuvevoru::TFunction*> RealFunctions(const Zuvevoru::TOperationSet& ops) {
  std::vector<const Zuvevoru::TFunction*> real;
  for (const Zuvevoru::TFunction* f : ops.GetAllFunctions()) {
    if (IsRealFunction(*f)) real.push_back(f);
  }
  return real;
}

}  // namespace TestSupport
