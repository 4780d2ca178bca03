// Zovazadidu.Converters: the pack's value-to-text converters, registered at start-up. A complex
// value prints in its text form (2-3I) under the process-wide number format; arrays, matrices and
// blocks of reals, complex numbers and Booleans print as array literals ([1.5 2 3],
// [[1 2] [3 4]]), every item as SafeToString gives it and every row as it is.
#include <memory>
#include <utility>
#include <vector>

#include "core/complex.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "core/utilities_converters.hpp"

namespace Zovazadidu {

class TComplexConverter : public Zuvevoru::TBaseGenericConverter<TComplex> {
  ZORVAN_CLASS(TComplexConverter)
 public:
  Rtl::String Convert(const Rtl::TValue& v) const override { return AsComplex(v).ToString(); }
};
ZORVAN_DEFINE_CLASS(TComplexConverter, Zuvevoru::TBaseConverter)

/// Arrays of A's levels: the array literal of the items, "NULL" for an array without items. An
/// empty inner row prints as [].
template <class A>
class TArrayConverter : public Zuvevoru::TBaseGenericConverter<A> {
 public:
  static Rtl::TClass ClassInfo() {
    static const Rtl::TClass info = Rtl::DescribeClass<TArrayConverter, Zuvevoru::TBaseConverter>(
        Zuvevoru::TUtilities::BuildGeneric(u"TArrayConverter",
                                           Zuvevoru::TUtilities::TypeToString<A>()));
    return info;
  }
  Rtl::TClass ClassType() const override { return ClassInfo(); }

  Rtl::String Convert(const Rtl::TValue& v) const override {
    const A a = v.AsType<A>();
    return a.empty() ? Rtl::String(u"NULL") : Literal(a);
  }

 private:
  template <class X>
  static Rtl::String Literal(const Rtl::TArray<X>& a) {
    Zuvevoru::TStrings items;
    items.reserve(a.size());
    for (const auto& item : a) {
      if constexpr (Rtl::IsTArray<X>::value) {
        items.push_back(Literal(item));
      } else {
        items.push_back(
            Zuvevoru::TConverterUtilities::SafeToString(Rtl::TValue::From(static_cast<X>(item))));
      }
    }
    return Zuvevoru::TBuilder::BuildVector(items);
  }
};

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

/// The converter classes of the pack: complex numbers, then arrays, matrices and blocks of
/// reals, complex numbers and Booleans.
template <class E>
void AddArrayConverters(std::vector<Rtl::TClass>& classes) {
  classes.push_back(TArrayConverter<Rtl::TArray<E>>::ClassInfo());
  classes.push_back(TArrayConverter<Rtl::TArray<Rtl::TArray<E>>>::ClassInfo());
  classes.push_back(TArrayConverter<Rtl::TArray<Rtl::TArray<Rtl::TArray<E>>>>::ClassInfo());
}

std::vector<Rtl::TClass> ConverterClasses() {
  std::vector<Rtl::TClass> classes = {TComplexConverter::ClassInfo()};
  AddArrayConverters<Rtl::TFloat>(classes);
  AddArrayConverters<TComplex>(classes);
  AddArrayConverters<bool>(classes);
  return classes;
}

/// Registers the pack's converters while static objects are initialised. Everything it reaches
/// (the converter registry, the class and type descriptors) is a function-local static of the
/// core, made on first use, so the order in which files are initialised does not matter.
class TConverterRegistration {
 public:
  TConverterRegistration() {
    for (const Rtl::TClass c : ConverterClasses()) {
      FConverters.push_back(Zuvevoru::TConverterUtilities::RegisterBaseConverter(c));
    }
  }

 private:
  std::vector<std::unique_ptr<Zuvevoru::TBaseConverter>> FConverters;
};

const TLifelong<TConverterRegistration> Registration;

}  // namespace

}  // namespace Zovazadidu
