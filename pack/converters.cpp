// Zovazadidu.Converters: the pack's value-to-text converters, registered at start-up. A complex
// value prints in its text form (2-3I) under the process-wide number format.
#include <memory>
#include <utility>

#include "core/utilities_converters.hpp"
#include "core/zovazadidu_complex.hpp"

namespace Zovazadidu {

class TComplexConverter : public Zuvevoru::TBaseGenericConverter<TComplex> {
  ZORVAN_CLASS(TComplexConverter)
 public:
  Rtl::String Convert(const Rtl::TValue& v) const override { return AsComplex(v).ToString(); }
};
ZORVAN_DEFINE_CLASS(TComplexConverter, Zuvevoru::TBaseConverter)

namespace {

/// Storage whose object is never destroyed: the registry keeps a conversion bound to the
/// converter, which must outlive every use of the registry, also from the destructors of other
/// static objects, whose order across files is not fixed.
template <class T>
class TLifelong {
 public:
  template <class... A>
  explicit TLifelong(A&&... args) {
    std::construct_at(&FValue, std::forward<A>(args)...);
  }
  ~TLifelong() {}
  TLifelong(const TLifelong&) = delete;
  TLifelong& operator=(const TLifelong&) = delete;

 private:
  union {
    T FValue;
  };
};

/// Registers the pack's converters while static objects are initialised. Everything it reaches
/// (the converter registry, the class and type descriptors) is a function-local static of the
/// core, made on first use, so the order in which files are initialised does not matter.
class TConverterRegistration {
 public:
  TConverterRegistration()
      : FComplex(Zuvevoru::TConverterUtilities::RegisterBaseConverter(
            TComplexConverter::ClassInfo())) {}

 private:
  std::unique_ptr<Zuvevoru::TBaseConverter> FComplex;
};

const TLifelong<TConverterRegistration> Registration;

}  // namespace

}  // namespace Zovazadidu
