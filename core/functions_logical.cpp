// Zuvevoru.Functions.Logical: the conditional function.
#include "core/functions_logical.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TBaseIfFunction, TFunction)
ZORVAN_DEFINE_CLASS(TRealIf, TGenericIfFunction<TFloat>)

bool TBaseIfFunction::ReadCondition(const TValue& v) {
  switch (v.Kind()) {
    case Rtl::TTypeKind::tkBoolean:
      return v.RawBoolean();
    case Rtl::TTypeKind::tkInteger:
      return v.Ordinal() != 0;
    default:
      if (v.IsEmpty()) return false;
      return v.AsType<bool>();  // raises EInvalidCast
  }
}

// Reads the condition the same way DoCalculate does, so the index given here always names the
// argument that DoCalculate returns.
int TBaseIfFunction::ChosenArgument(std::span<const TValue> parameters) const {
  return ReadCondition(parameters[0]) ? 0 : 1;
}

// Both arguments take the result type that the descendant supplies through MakeResultType.
TTypeArray TBaseIfFunction::MakeArgumentTypes() const {
  const PTypeInfo r = MakeResultType();
  return {r, r};
}

TValue TBaseIfFunction::DoCalculate(std::span<const TValue> parameters,
                                    std::span<const TValue> arguments) const {
  // Index 0 of arguments is a and index 1 is b, matching the 0 or 1 that ChosenArgument returns
  // for the same condition.
  return ReadCondition(parameters[0]) ? arguments[0] : arguments[1];
}

}  // namespace Zuvevoru
