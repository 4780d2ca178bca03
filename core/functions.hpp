// Zuvevoru.Functions: named functions of parameters and arguments (TFunction), the monotype bases
// of real and complex functions, the generic templates, and the function set of a translator.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/real_calls.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

/// The kinds of place where a real function of one real argument u has no value, as the search
/// for the points without a value of a definite integral's integrand finds them exactly where u
/// is a polynomial (algebra/syntactic_expressions_poles.cpp).
enum class TNoValueKind : std::uint8_t {
  nvNowhere,      // a value wherever u has one (a value that leaves the double range aside)
  nvZero,         // none where u = 0
  nvNegative,     // none where u < 0
  nvNotPositive,  // none where u <= 0
  nvPeriodic,     // none where u = Offset + k*pi for an integer k
  nvElsewhere,    // none at places of another kind, or none stated: only values at points tell
};

/// Where a real function of one real argument has no value.
struct TNoValue {
  TNoValueKind Kind = TNoValueKind::nvElsewhere;
  TFloat Offset = 0;  // of nvPeriodic
};

/// The three type arrays of a function.
struct TFunctionTypes {
  TTypeArray Parameters;
  TTypeArray Arguments;
  PTypeInfo Result = nullptr;
};

/// A named function: ordered parameters (written in braces) and arguments (in parentheses) of
/// fixed types, and a result type.
///
/// The three type arrays are made once by Initialize, the second step of construction: C++
/// constructors cannot dispatch virtually, so a function is made (by its default constructor or
/// its class's factory) and then initialised; Create does both. The operation registry works
/// them out once per class and hands every later function of the class the same arrays.
class TFunction : public Rtl::TObject {
  ZORVAN_CLASS(TFunction)

 public:
  /// Fixes the parameter types, then the argument types, then the result type.
  void Initialize();
  /// Takes the arrays that Initialize of another function of the same class made, without
  /// copying them: they must outlive this function (the registry keeps them with the set).
  void Initialize(const TFunctionTypes& shared);
  bool Initialized() const { return FTypes != &NoTypes; }

  /// A new, initialised function of class F.
  template <class F>
  requires std::derived_from<F, TFunction>
  static std::unique_ptr<F> Create() {
    auto f = std::make_unique<F>();
    f->Initialize();
    return f;
  }
  /// A new, initialised function made by the class's factory; none when the class is no
  /// function class or cannot be made.
  static std::unique_ptr<TFunction> Create(Rtl::TClass c);

  virtual String GetName() const = 0;
  virtual int GetArgumentCount() const = 0;
  virtual int GetParameterCount() const = 0;

  String Name() const { return GetName(); }
  int ParameterCount() const { return GetParameterCount(); }
  int ArgumentCount() const { return GetArgumentCount(); }
  const TTypeArray& ParameterTypes() const { return FTypes->Parameters; }
  const TTypeArray& ArgumentTypes() const { return FTypes->Arguments; }
  PTypeInfo ResultType() const { return FTypes->Result; }
  /// The three arrays together.
  const TFunctionTypes& Types() const { return *FTypes; }
  /// The real call of the function's exact class; none when that class declares none
  /// (ZORVAN_REAL_CALL), also where an ancestor does.
  TRealCall RealCall() const { return GetRealCall().For(*this); }
  /// Here: none.
  virtual TRealCall GetRealCall() const { return {}; }
  /// Where the function of one real argument has no value as that argument varies, its
  /// parameters being the reals given (as many as it takes). Here nvElsewhere: none stated; the
  /// real functions state theirs, each in its own class.
  virtual TNoValue NoValueOf(std::span<const TFloat> parameters) const;

  /// The value of the function. Lists whose lengths are not those of the type arrays raise
  /// EParameterCount or EArgumentCount before anything is read.
  TValue Calculate(std::span<const TValue> parameters, std::span<const TValue> arguments) const {
    if (parameters.size() != FTypes->Parameters.size()) [[unlikely]] {
      RaiseParameterCount(parameters.size());
    }
    if (arguments.size() != FTypes->Arguments.size()) [[unlikely]] {
      RaiseArgumentCount(arguments.size());
    }
    return DoCalculate(parameters, arguments);
  }

  /// The one argument whose value the function's value is for these parameters, so that only
  /// it needs calculating (Calculate then takes the others as empty values); -1 when the value
  /// takes every argument. Here: -1.
  virtual int ChosenArgument(std::span<const TValue> parameters) const;

  /// name{parameter types}(argument types)->(result type): root{TFloat}(TFloat)->(TFloat).
  String ToString() const override;
  /// The call written with replacer for every parameter and argument: root{x}(x).
  virtual String ToTemplate(const String& replacer) const;

 protected:
  virtual TTypeArray MakeArgumentTypes() const = 0;
  virtual TTypeArray MakeParameterTypes() const = 0;
  virtual PTypeInfo MakeResultType() const = 0;
  /// Called with exactly ParameterCount parameters and ArgumentCount arguments.
  virtual TValue DoCalculate(std::span<const TValue> parameters,
                             std::span<const TValue> arguments) const = 0;

 private:
  [[noreturn]] void RaiseParameterCount(std::size_t got) const;
  [[noreturn]] void RaiseArgumentCount(std::size_t got) const;

  static const TFunctionTypes NoTypes;  // before Initialize: no parameters, no arguments

  const TFunctionTypes* FTypes = &NoTypes;  // FOwnTypes, or arrays shared within the class
  std::unique_ptr<const TFunctionTypes> FOwnTypes;
};

// --- monotype bases -------------------------------------------------------------------------

/// Parameters and arguments all of the result type.
class TMonotypeFunction : public TFunction {
  ZORVAN_CLASS(TMonotypeFunction)

 protected:
  TTypeArray MakeArgumentTypes() const override;
  TTypeArray MakeParameterTypes() const override;
};

class TBaseElementaryFunction : public TMonotypeFunction {
  ZORVAN_CLASS(TBaseElementaryFunction)
};

class TBaseRealElementaryFunction : public TBaseElementaryFunction {
  ZORVAN_CLASS(TBaseRealElementaryFunction)

 protected:
  PTypeInfo MakeResultType() const override { return FloatInfo(); }
};

class TBaseComplexElementaryFunction : public TBaseElementaryFunction {
  ZORVAN_CLASS(TBaseComplexElementaryFunction)

 protected:
  PTypeInfo MakeResultType() const override { return ComplexInfo(); }
};

namespace Detail {

/// f(x) on reals over TBase, the logic of TRealElementaryFunction and TRealSpecialFunction: the
/// argument is read by the converting read (an empty value is 0).
template <class TBase>
class TRealOfRealFunction : public TBase {
 public:
  int GetArgumentCount() const override { return 1; }
  int GetParameterCount() const override { return 0; }
  virtual TFloat Evaluate(TFloat x) const = 0;
  /// Where f(x) has no value as x varies: every class states it.
  virtual TNoValue NoValue() const = 0;
  TNoValue NoValueOf(std::span<const TFloat>) const final { return NoValue(); }

 protected:
  TValue DoCalculate(std::span<const TValue>, std::span<const TValue> arguments) const override {
    return TValue::From(Evaluate(arguments[0].AsFloat()));
  }
};

}  // namespace Detail

/// f(x) on reals.
class TRealElementaryFunction : public Detail::TRealOfRealFunction<TBaseRealElementaryFunction> {
  ZORVAN_CLASS(TRealElementaryFunction)
};

/// f{p}(x) on reals: Evaluate(p, x), the parameter read before the argument.
class TRealParametricElementaryFunction : public TBaseRealElementaryFunction {
  ZORVAN_CLASS(TRealParametricElementaryFunction)

 public:
  int GetArgumentCount() const override { return 1; }
  int GetParameterCount() const override { return 1; }
  virtual TFloat Evaluate(TFloat p, TFloat x) const = 0;
  /// Where f{p}(x) has no value as x varies: every class states it.
  virtual TNoValue NoValue(TFloat p) const = 0;
  /// NoValue of the one parameter; nvElsewhere for another count.
  TNoValue NoValueOf(std::span<const TFloat> parameters) const final;

 protected:
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override;
};

/// f(z) on complex numbers; the argument is read by the converting read as TComplex.
class TComplexElementaryFunction : public TBaseComplexElementaryFunction {
  ZORVAN_CLASS(TComplexElementaryFunction)

 public:
  int GetArgumentCount() const override { return 1; }
  int GetParameterCount() const override { return 0; }
  virtual TComplex Evaluate(const TComplex& z) const = 0;

 protected:
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override;
};

/// f{p}(z) on complex numbers.
class TComplexParametricElementaryFunction : public TBaseComplexElementaryFunction {
  ZORVAN_CLASS(TComplexParametricElementaryFunction)

 public:
  int GetArgumentCount() const override { return 1; }
  int GetParameterCount() const override { return 1; }
  virtual TComplex Evaluate(const TComplex& p, const TComplex& z) const = 0;

 protected:
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override;
};

class TBaseSpecialFunction : public TMonotypeFunction {
  ZORVAN_CLASS(TBaseSpecialFunction)
};

class TBaseRealSpecialFunction : public TBaseSpecialFunction {
  ZORVAN_CLASS(TBaseRealSpecialFunction)

 protected:
  PTypeInfo MakeResultType() const override { return FloatInfo(); }
};

/// f(x) on reals, as TRealElementaryFunction.
class TRealSpecialFunction : public Detail::TRealOfRealFunction<TBaseRealSpecialFunction> {
  ZORVAN_CLASS(TRealSpecialFunction)
};

// --- generic templates ----------------------------------------------------------------------

namespace Detail {

/// base<T1,T2,...> with the type names of the descriptors: the class name of a template instance.
String GenericFunctionClassName(const char* base, std::initializer_list<PTypeInfo> types);

/// The class descriptor of one instance of a template, made on first use. Its name holds "<", so
/// the operation registry never instantiates it.
template <class Self, class Parent, class... Types>
Rtl::TClass GenericFunctionClassInfo(const char* base) {
  static const Rtl::TClass info = Rtl::DescribeClass<Self, Parent>(
      GenericFunctionClassName(base, {Rtl::TypeInfoOf<Types>()...}));
  return info;
}

}  // namespace Detail

/// Gives a class template instance a class descriptor named after its type arguments.
#define ZORVAN_GENERIC_FUNCTION_CLASS(Self, Parent, ...)                                   \
 public:                                                                                   \
  static ::Rtl::TClass ClassInfo() {                                                       \
    return ::Zuvevoru::Detail::GenericFunctionClassInfo<Self, Parent, __VA_ARGS__>(#Self); \
  }                                                                                        \
  ::Rtl::TClass ClassType() const override { return ClassInfo(); }

/// Fixes the result type R; the parameters and arguments are read unconverted (FromValue).
template <class R>
class TBaseGenericFunction : public TFunction {
  ZORVAN_GENERIC_FUNCTION_CLASS(TBaseGenericFunction, TFunction, R)

 protected:
  PTypeInfo MakeResultType() const override { return Rtl::TypeInfoOf<R>(); }
};

/// f(x: T): R.
template <class T, class R>
class TGenericSimpleFunction : public TBaseGenericFunction<R> {
  using TParent = TBaseGenericFunction<R>;
  ZORVAN_GENERIC_FUNCTION_CLASS(TGenericSimpleFunction, TParent, T, R)

 public:
  int GetParameterCount() const override { return 0; }
  int GetArgumentCount() const override { return 1; }
  virtual R Evaluate(const T& x) const = 0;

 protected:
  TTypeArray MakeParameterTypes() const override { return {}; }
  TTypeArray MakeArgumentTypes() const override { return {Rtl::TypeInfoOf<T>()}; }
  TValue DoCalculate(std::span<const TValue>, std::span<const TValue> arguments) const override {
    return TUtilities::ToValue<R>(Evaluate(TUtilities::FromValue<T>(arguments[0])));
  }
};

/// f{p: P}(x: T): R.
template <class P, class T, class R>
class TGenericParametricFunction : public TBaseGenericFunction<R> {
  using TParent = TBaseGenericFunction<R>;
  ZORVAN_GENERIC_FUNCTION_CLASS(TGenericParametricFunction, TParent, P, T, R)

 public:
  int GetParameterCount() const override { return 1; }
  int GetArgumentCount() const override { return 1; }
  virtual R Evaluate(const P& p, const T& x) const = 0;

 protected:
  TTypeArray MakeParameterTypes() const override { return {Rtl::TypeInfoOf<P>()}; }
  TTypeArray MakeArgumentTypes() const override { return {Rtl::TypeInfoOf<T>()}; }
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override {
    const P p = TUtilities::FromValue<P>(parameters[0]);
    return TUtilities::ToValue<R>(Evaluate(p, TUtilities::FromValue<T>(arguments[0])));
  }
};

/// f{p1: P1 p2: P2}(x: T): R.
template <class P1, class P2, class T, class R>
class TGenericBiparametricFunction : public TBaseGenericFunction<R> {
  using TParent = TBaseGenericFunction<R>;
  ZORVAN_GENERIC_FUNCTION_CLASS(TGenericBiparametricFunction, TParent, P1, P2, T, R)

 public:
  int GetParameterCount() const override { return 2; }
  int GetArgumentCount() const override { return 1; }
  virtual R Evaluate(const P1& p1, const P2& p2, const T& x) const = 0;

 protected:
  TTypeArray MakeParameterTypes() const override {
    return {Rtl::TypeInfoOf<P1>(), Rtl::TypeInfoOf<P2>()};
  }
  TTypeArray MakeArgumentTypes() const override { return {Rtl::TypeInfoOf<T>()}; }
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override {
    const P1 p1 = TUtilities::FromValue<P1>(parameters[0]);
    const P2 p2 = TUtilities::FromValue<P2>(parameters[1]);
    return TUtilities::ToValue<R>(Evaluate(p1, p2, TUtilities::FromValue<T>(arguments[0])));
  }
};

/// f{p1: P1 p2: P2 p3: P3}(x: T): R.
template <class P1, class P2, class P3, class T, class R>
class TGenericTriparametricFunction : public TBaseGenericFunction<R> {
  using TParent = TBaseGenericFunction<R>;
  ZORVAN_GENERIC_FUNCTION_CLASS(TGenericTriparametricFunction, TParent, P1, P2, P3, T, R)

 public:
  int GetParameterCount() const override { return 3; }
  int GetArgumentCount() const override { return 1; }
  virtual R Evaluate(const P1& p1, const P2& p2, const P3& p3, const T& x) const = 0;

 protected:
  TTypeArray MakeParameterTypes() const override {
    return {Rtl::TypeInfoOf<P1>(), Rtl::TypeInfoOf<P2>(), Rtl::TypeInfoOf<P3>()};
  }
  TTypeArray MakeArgumentTypes() const override { return {Rtl::TypeInfoOf<T>()}; }
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override {
    const P1 p1 = TUtilities::FromValue<P1>(parameters[0]);
    const P2 p2 = TUtilities::FromValue<P2>(parameters[1]);
    const P3 p3 = TUtilities::FromValue<P3>(parameters[2]);
    return TUtilities::ToValue<R>(Evaluate(p1, p2, p3, TUtilities::FromValue<T>(arguments[0])));
  }
};

/// f(x1: T1 x2: T2): R.
template <class T1, class T2, class R>
class TGenericBinaryFunction : public TBaseGenericFunction<R> {
  using TParent = TBaseGenericFunction<R>;
  ZORVAN_GENERIC_FUNCTION_CLASS(TGenericBinaryFunction, TParent, T1, T2, R)

 public:
  int GetParameterCount() const override { return 0; }
  int GetArgumentCount() const override { return 2; }
  virtual R Evaluate(const T1& x1, const T2& x2) const = 0;

 protected:
  TTypeArray MakeParameterTypes() const override { return {}; }
  TTypeArray MakeArgumentTypes() const override {
    return {Rtl::TypeInfoOf<T1>(), Rtl::TypeInfoOf<T2>()};
  }
  TValue DoCalculate(std::span<const TValue>, std::span<const TValue> arguments) const override {
    const T1 x1 = TUtilities::FromValue<T1>(arguments[0]);
    return TUtilities::ToValue<R>(Evaluate(x1, TUtilities::FromValue<T2>(arguments[1])));
  }
};

// --- the function set -----------------------------------------------------------------------

/// The functions of one translator under their names (exact, case-sensitive). The set owns its
/// functions; a name's functions keep the order in which they were added.
///
/// One flat table holds the functions, a name's functions side by side, the names in the order
/// they first came; an index of the names, sorted, finds a name's run. A set the operation
/// registry fills shares the index made for the class order and makes no name of its own.
class TFunctionSet : public Rtl::TObject {
  ZORVAN_CLASS(TFunctionSet)

 public:
  /// A name's functions in list order; empty stands for no list.
  using TFunctionList = std::span<const std::unique_ptr<TFunction>>;

  /// The names of a set: each with the place of its run of functions in the table.
  struct TIndex {
    struct TName {
      String Name;
      std::size_t First = 0;
      std::size_t Count = 0;
    };
    std::vector<TName> Names;         // in the order they first came
    std::vector<std::size_t> Sorted;  // numbers of Names, code unit by code unit
    /// The number of the name in Names; npos when absent.
    std::size_t Find(std::u16string_view name) const;
  };

  TFunctionSet();
  ~TFunctionSet() override;

  /// Appends x to the list of its name; none changes nothing. A function not yet initialised is
  /// initialised first, so that its type arrays are there for the lookups.
  void Add(std::unique_ptr<TFunction> x);
  /// The first function of the name whose types equal the given ones, else the first whose
  /// types accept them; none when nothing fits.
  TFunction* FindFunction(const String& name, const TTypeArray& parameters,
                          const TTypeArray& arguments) const;
  /// Frees every function, then starts an empty dictionary.
  void Clear();
  /// The number of functions over all names.
  int Count() const;
  /// Every function, by name in the order the names first came, each name's in list order. The
  /// list is the caller's; the functions stay the set's.
  std::vector<TFunction*> GetAll() const;
  /// The function table: Function, Parameters, Arguments and Returns, names in ordinal order.
  String Print() const;
  /// The list stored under name; none (empty) without a dictionary, for the empty name or an
  /// unknown one.
  TFunctionList GetList(std::u16string_view name) const;

  /// The index of initialised functions added one by one in the given order, and for each its
  /// place in the table (slots[k] for functions[k]).
  static TIndex MakeIndex(std::span<const std::unique_ptr<TFunction>> functions,
                          std::vector<std::size_t>& slots);
  /// Fills an empty set at once: table holds the functions at their places under index (as
  /// MakeIndex gives them), and owner keeps index, and whatever the functions share, alive as
  /// long as the functions. A set that holds functions, or whose table does not fit the index,
  /// adds them one by one instead.
  void Fill(std::vector<std::unique_ptr<TFunction>> table, const TIndex& index,
            std::shared_ptr<const void> owner);

 protected:
  /// Makes the dictionary when there is none.
  virtual void CreateDictionary();

 private:
  struct TDictionary {
    // Provided, so that clang can tell it is default-constructible inside this class already.
    TDictionary() noexcept {}
    std::vector<std::unique_ptr<TFunction>> Table;
    const TIndex* Index = nullptr;      // Own, or an index that Owner keeps
    std::unique_ptr<TIndex> Own;        // made by the first Add that changes a shared index
    std::shared_ptr<const void> Owner;  // what a Fill shares
  };
  void FreeAll();
  TIndex& OwnIndex();

  std::optional<TDictionary> FData;
};

}  // namespace Zuvevoru
