// Zovazadidu.Assembly: the pack's segment of the class order, the one list of the pack's
// registrable classes, registered while static objects are initialised.
#include "pack/assembly.hpp"

#include "pack/derivatives.hpp"
#include "pack/integrals.hpp"

namespace Zovazadidu {

namespace {

// The rank csPlugIn puts these before the engine's classes. Each key has one rule here, so the
// order decides no lookup; it follows the function modules (trigonometric, inverse,
// hyperbolic, inverse hyperbolic, exponential and logarithms, algebraic and special).
Rtl::TClassList Classes() {
  static const Rtl::TClassList classes = {
      // Derivative rules.
      TSineDerivative::ClassInfo(),
      TCosineDerivative::ClassInfo(),
      TTangentDerivative::ClassInfo(),
      TCotangentDerivative::ClassInfo(),
      TSecantDerivative::ClassInfo(),
      TCosecantDerivative::ClassInfo(),
      TArcsineDerivative::ClassInfo(),
      TArccosineDerivative::ClassInfo(),
      TArctangentDerivative::ClassInfo(),
      TArccotangentDerivative::ClassInfo(),
      TArcsecantDerivative::ClassInfo(),
      TArccosecantDerivative::ClassInfo(),
      THyperbolicSineDerivative::ClassInfo(),
      THyperbolicCosineDerivative::ClassInfo(),
      THyperbolicTangentDerivative::ClassInfo(),
      THyperbolicCotangentDerivative::ClassInfo(),
      THyperbolicSecantDerivative::ClassInfo(),
      THyperbolicCosecantDerivative::ClassInfo(),
      THyperbolicArcsineDerivative::ClassInfo(),
      THyperbolicArccosineDerivative::ClassInfo(),
      THyperbolicArctangentDerivative::ClassInfo(),
      THyperbolicArccotangentDerivative::ClassInfo(),
      THyperbolicArcsecantDerivative::ClassInfo(),
      THyperbolicArccosecantDerivative::ClassInfo(),
      TExponentDerivative::ClassInfo(),
      TNaturalLogarithmDerivative::ClassInfo(),
      TDecimalLogarithmDerivative::ClassInfo(),
      TBinaryLogarithmDerivative::ClassInfo(),
      TSquareRootDerivative::ClassInfo(),
      TAbsoluteDerivative::ClassInfo(),
      TSignDerivative::ClassInfo(),
      THeavisideDerivative::ClassInfo(),
      TCeilingDerivative::ClassInfo(),
      TFloorDerivative::ClassInfo(),
      TFractionalPartDerivative::ClassInfo(),
      TLogarithmDerivative::ClassInfo(),
      TNthRootDerivative::ClassInfo(),
      TPowerDerivative::ClassInfo(),
      // Table integrals.
      TSineIntegral::ClassInfo(),
      TCosineIntegral::ClassInfo(),
      TTangentIntegral::ClassInfo(),
      TCotangentIntegral::ClassInfo(),
      TSecantIntegral::ClassInfo(),
      TCosecantIntegral::ClassInfo(),
      TArcsineIntegral::ClassInfo(),
      TArccosineIntegral::ClassInfo(),
      TArctangentIntegral::ClassInfo(),
      TArccotangentIntegral::ClassInfo(),
      TArcsecantIntegral::ClassInfo(),
      TArccosecantIntegral::ClassInfo(),
      THyperbolicSineIntegral::ClassInfo(),
      THyperbolicCosineIntegral::ClassInfo(),
      THyperbolicTangentIntegral::ClassInfo(),
      THyperbolicCotangentIntegral::ClassInfo(),
      THyperbolicSecantIntegral::ClassInfo(),
      THyperbolicCosecantIntegral::ClassInfo(),
      THyperbolicArcsineIntegral::ClassInfo(),
      THyperbolicArccosineIntegral::ClassInfo(),
      THyperbolicArctangentIntegral::ClassInfo(),
      THyperbolicArccotangentIntegral::ClassInfo(),
      THyperbolicArcsecantIntegral::ClassInfo(),
      THyperbolicArccosecantIntegral::ClassInfo(),
      TExponentIntegral::ClassInfo(),
      TNaturalLogarithmIntegral::ClassInfo(),
      TDecimalLogarithmIntegral::ClassInfo(),
      TBinaryLogarithmIntegral::ClassInfo(),
      TSquareRootIntegral::ClassInfo(),
      TAbsoluteIntegral::ClassInfo(),
      TLogarithmIntegral::ClassInfo(),
      TNthRootIntegral::ClassInfo(),
      TPowerIntegral::ClassInfo(),
  };
  return classes;
}

// The segment registry is a function-local static of the runtime, so the order in which files
// are initialised does not matter.
[[maybe_unused]] const int Registration =
    Rtl::RegisterClassSegment(Rtl::TClassSegmentRank::csPlugIn, u"Zovazadidu", &Classes);

}  // namespace

Rtl::TClassList PackClasses() { return Classes(); }

}  // namespace Zovazadidu
