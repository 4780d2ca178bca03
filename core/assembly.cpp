// Zuvevoru.Assembly: the engine's own segment of the class order, the one list of the core's
// registrable classes.
#include "core/base_assemblies.hpp"
#include "core/functions_algebraic.hpp"
#include "core/functions_logical.hpp"
#include "core/functions_special.hpp"
#include "core/functions_transcendental.hpp"
#include "core/operators.hpp"
#include "core/operators_logical.hpp"
#include "core/operators_real.hpp"
#include "core/variables_standard.hpp"

namespace Zuvevoru {

namespace {

// The engine's classes in the class order. Each registry takes the descendants of its own base
// from it, in this order, which decides among candidates that fit a lookup equally.
//
// The operations come first: the functions of the special, transcendental and algebraic
// modules, then the real and the logical operators, in their registration order. The variable
// kinds and their creators follow them. Neither group can change what the other's registry
// takes (the operation set looks only at operators and functions, the variable set only at
// creators), so this relative place decides nothing; it keeps the modules in the order of their
// names (functions, operators, variables).
Rtl::TClassList EngineClasses() {
  static const Rtl::TClassList classes = {
      // Zuvevoru.Functions.Special (the conditional with them).
      TAbsolute::ClassInfo(),
      TSignum::ClassInfo(),
      TDelta::ClassInfo(),
      THeaviside::ClassInfo(),
      TCeiling::ClassInfo(),
      TFloor::ClassInfo(),
      TFraction::ClassInfo(),
      TRealIf::ClassInfo(),
      // Zuvevoru.Functions.Transcendental.
      TSine::ClassInfo(),
      TCosine::ClassInfo(),
      TTangent::ClassInfo(),
      TCotangent::ClassInfo(),
      TSecant::ClassInfo(),
      TCosecant::ClassInfo(),
      TArcsine::ClassInfo(),
      TArccosine::ClassInfo(),
      TArctangent::ClassInfo(),
      TArccotangent::ClassInfo(),
      TArcsecant::ClassInfo(),
      TArccosecant::ClassInfo(),
      THyperbolicSine::ClassInfo(),
      THyperbolicCosine::ClassInfo(),
      THyperbolicTangent::ClassInfo(),
      THyperbolicCotangent::ClassInfo(),
      THyperbolicSecant::ClassInfo(),
      THyperbolicCosecant::ClassInfo(),
      THyperbolicArcsine::ClassInfo(),
      THyperbolicArccosine::ClassInfo(),
      THyperbolicArctangent::ClassInfo(),
      THyperbolicArccotangent::ClassInfo(),
      THyperbolicArcsecant::ClassInfo(),
      THyperbolicArcosecant::ClassInfo(),
      TLogarithm::ClassInfo(),
      TNaturalLogarithm::ClassInfo(),
      TDecimalLogarithm::ClassInfo(),
      TBinaryLogarithm::ClassInfo(),
      TExponent::ClassInfo(),
      // Zuvevoru.Functions.Algebraic.
      TSquareRoot::ClassInfo(),
      TNthRoot::ClassInfo(),
      TPower::ClassInfo(),
      // The real operators.
      TRealAdd::ClassInfo(),
      TRealSubtract::ClassInfo(),
      TRealMultiply::ClassInfo(),
      TRealDivide::ClassInfo(),
      TRealPower::ClassInfo(),
      TRealMinus::ClassInfo(),
      TRealFactorial::ClassInfo(),
      TRealSquareRoot::ClassInfo(),
      TRealAbsolute::ClassInfo(),
      TRealIdentically::ClassInfo(),
      TRealApproximately::ClassInfo(),
      TRealNotequal::ClassInfo(),
      TRealGreater::ClassInfo(),
      TRealLess::ClassInfo(),
      TRealGreaterorequal::ClassInfo(),
      TRealLessorequal::ClassInfo(),
      // The logical operators, with the conversions ? and # between reals and Booleans.
      TBooleanNotOperator::ClassInfo(),
      TBooleanAndOperator::ClassInfo(),
      TBooleanOrOperator::ClassInfo(),
      TRealQuestionOperator::ClassInfo(),
      TBooleanNumberOperator::ClassInfo(),
      // The run-time operators answer false: present, never registered.
      TRuntimeUnaryOperator::ClassInfo(),
      TRuntimeBinaryOperator::ClassInfo(),
      // Variable kinds: the scalar ones, then arrays, matrices and blocks of each item type.
      TObjectVariable::ClassInfo(),
      TRealVariable::ClassInfo(),
      TComplexVariable::ClassInfo(),
      TBooleanVariable::ClassInfo(),
      TRealArrayVariable::ClassInfo(),
      TRealMatrixVariable::ClassInfo(),
      TRealBlockVariable::ClassInfo(),
      TComplexArrayVariable::ClassInfo(),
      TComplexMatrixVariable::ClassInfo(),
      TComplexBlockVariable::ClassInfo(),
      TBooleanArrayVariable::ClassInfo(),
      TBooleanMatrixVariable::ClassInfo(),
      TBooleanBlockVariable::ClassInfo(),
      // Variable creators in their registration order: for each item type (real, Boolean,
      // complex) the scalar creator, then those of arrays, matrices and blocks.
      TRealVariableCreator::ClassInfo(),
      TRealArrayVariableCreator::ClassInfo(),
      TRealMatrixVariableCreator::ClassInfo(),
      TRealBlockVariableCreator::ClassInfo(),
      TBooleanVariableCreator::ClassInfo(),
      TBooleanArrayVariableCreator::ClassInfo(),
      TBooleanMatrixVariableCreator::ClassInfo(),
      TBooleanBlockVariableCreator::ClassInfo(),
      TComplexVariableCreator::ClassInfo(),
      TComplexArrayVariableCreator::ClassInfo(),
      TComplexMatrixVariableCreator::ClassInfo(),
      TComplexBlockVariableCreator::ClassInfo(),
  };
  return classes;
}

}  // namespace

void RegisterEngineClasses() {
  // A function-local static: the segment is registered exactly once, on the first call, which
  // may come before or after the static initialisation of any other module.
  static const int token =
      Rtl::RegisterClassSegment(Rtl::TClassSegmentRank::csEngine, u"Zuvevoru", &EngineClasses);
  (void)token;
}

namespace {
// Programs that read the class order without searching it see the segment too.
[[maybe_unused]] const bool registeredAtStartUp = (RegisterEngineClasses(), true);
}  // namespace

}  // namespace Zuvevoru
