// Functions: the initialisation step, the monotype bases and generic templates, texts, and the
// function set with its lookups, ownership and table.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/exceptions.hpp"
#include "core/functions.hpp"
#include "core/functions_algebraic.hpp"
#include "core/functions_logical.hpp"
#include "core/functions_special.hpp"
#include "core/functions_transcendental.hpp"

using namespace Zuvevoru;

namespace {

// Converts to UTF-8 so gtest can print both sides of a failed comparison; every text check below
// compares through it.
std::string Utf8(const String& s) { return Rtl::ToUtf8(s); }

/// Runs f and expects exactly the exception class E with the message text.
template <class E, class F>
void ExpectFailure(F f, const String& text) {
  // f is meant to throw. Reaching the next line means it returned normally, which is reported as a
  // failure instead of passing silently.
  try {
    f();
    ADD_FAILURE() << "no exception, expected " << Utf8(text);
  } catch (const Rtl::Exception& e) {
    // Compares dynamic types exactly, so a subclass of E thrown in its place still fails. The
    // catch takes the Rtl::Exception base so that any library exception reaches this check.
    EXPECT_EQ(typeid(e), typeid(E)) << typeid(e).name();
    EXPECT_EQ(Utf8(e.Message()), Utf8(text));
  }
}

// Integer literals such as Real(4) are first converted to TFloat, so the value always carries the
// float type.
TValue Real(TFloat x) { return TValue::From(x); }

// --- test functions -----------------------------------------------------------------------------

/// Records the order of the three type operations.
class TRecordingFunction : public TMonotypeFunction {
 public:
  // Mutable because the Make hooks are const. Each hook appends its name so the test can see the
  // order in which Initialize calls them.
  mutable std::vector<std::string> Calls;
  String GetName() const override { return u"rec"; }
  int GetArgumentCount() const override { return 1; }
  int GetParameterCount() const override { return 1; }

 protected:
  // Logs, then defers to the base. The base's own calls to MakeResultType therefore also appear in
  // Calls as extra "result" entries.
  TTypeArray MakeArgumentTypes() const override {
    Calls.push_back("arguments");
    return TMonotypeFunction::MakeArgumentTypes();
  }
  TTypeArray MakeParameterTypes() const override {
    Calls.push_back("parameters");
    return TMonotypeFunction::MakeParameterTypes();
  }
  // The result type is fixed to float. The base argument and parameter makers fill their arrays
  // with it, so both arrays become {float}.
  PTypeInfo MakeResultType() const override {
    Calls.push_back("result");
    return FloatInfo();
  }
  // Returns an empty value; no test calculates with this function.
  TValue DoCalculate(std::span<const TValue>, std::span<const TValue>) const override { return {}; }
};

/// p - x, so that the order of parameter and argument shows.
class TDifference : public TRealParametricElementaryFunction {
 public:
  String GetName() const override { return u"diff"; }
  // The parameter p comes first and the argument x second. With p=3 and x=8 the result is -5;
  // swapping the order would give 5.
  TFloat Evaluate(TFloat p, TFloat x) const override { return p - x; }
  // Reports the nowhere kind for every parameter value.
  TNoValue NoValue(TFloat) const override { return {TNoValueKind::nvNowhere}; }
};

class TConjugate : public TComplexElementaryFunction {
 public:
  String GetName() const override { return u"conj"; }
  // Shows how the complex base reads its argument: a real 3 arrives as 3+0i, so its conjugate has
  // Re 3 and Im 0 (written as -0).
  TComplex Evaluate(const TComplex& z) const override { return {z.Re, -z.Im}; }
};

/// {p} * z.
class TScale : public TComplexParametricElementaryFunction {
 public:
  String GetName() const override { return u"scale"; }
  TComplex Evaluate(const TComplex& p, const TComplex& z) const override {
    // Complex product. With p=i (0,1) and z=2 (2,0): Re = 0*2 - 1*0 = 0 and Im = 0*0 + 1*2 = 2.
    return {p.Re * z.Re - p.Im * z.Im, p.Re * z.Im + p.Im * z.Re};
  }
};

using TPickBase = TGenericBinaryFunction<TFloat, bool, TFloat>;

/// pick(x c): x when c, else -x; a binary generic with two argument types.
class TPick : public TPickBase {
  // Gives TPick its own class info, with TPickBase as parent (see the DEFINE line below).
  // TFunction::Create(TPick::ClassInfo()) can then make an instance.
  ZORVAN_CLASS(TPick)

 public:
  // Looked up by name through FindClassFunction. The generic instance class has no such entry,
  // while TPick answers true.
  static bool IsRealized() { return true; }
  String GetName() const override { return u"pick"; }
  // Reads x as TFloat and c as bool with no conversion: an integer in place of x raises an invalid
  // cast. Example: x=2, c=false gives -2.
  TFloat Evaluate(const TFloat& x, const bool& c) const override { return c ? x : -x; }
};
ZORVAN_DEFINE_CLASS(TPick, TPickBase)

/// The length of a vector.
class TCount : public TGenericSimpleFunction<TArray<TFloat>, TFloat> {
 public:
  String GetName() const override { return u"count"; }
  // The element count becomes a float, so an empty array gives 0.
  TFloat Evaluate(const TArray<TFloat>& x) const override { return static_cast<TFloat>(x.size()); }
};

/// clamp{lo hi}(x).
class TClamp : public TGenericBiparametricFunction<TFloat, TFloat, TFloat, TFloat> {
 public:
  String GetName() const override { return u"clamp"; }
  // The two parameters come before the argument. With lo=0, hi=1 and x=5 the result is 1; if lo >
  // hi, any x below lo still returns lo.
  TFloat Evaluate(const TFloat& lo, const TFloat& hi, const TFloat& x) const override {
    return x < lo ? lo : (x > hi ? hi : x);
  }
};

/// A function over an object argument: finds descendants by the compatible pass.
class TBaseThing : public Rtl::TObject {
  // Base of a two-level hierarchy under Rtl::TObject. It lets the lookup test tell an exact type
  // fit from a descendant fit.
  ZORVAN_CLASS(TBaseThing)
};
ZORVAN_DEFINE_CLASS(TBaseThing, Rtl::TObject)
class TSpecialThing : public TBaseThing {
  // Derives from TBaseThing, so a TSpecialThing argument type is compatible with a function that
  // takes TBaseThing.
  ZORVAN_CLASS(TSpecialThing)
};
ZORVAN_DEFINE_CLASS(TSpecialThing, TBaseThing)

template <class Thing>
class TThingFunction : public TGenericSimpleFunction<Thing*, TFloat> {
 public:
  // Evaluate returns tag unchanged, so a test can tell which registered function was picked. name
  // lets a thing function share a key such as sqrt, or use the empty name.
  explicit TThingFunction(TFloat tag = 0, String name = u"thing")
      : FTag(tag), FName(std::move(name)) {}
  String GetName() const override { return FName; }
  // Ignores the object and returns the tag.
  TFloat Evaluate(Thing* const&) const override { return FTag; }

 private:
  TFloat FTag;
  String FName;
};

// Builds the function and runs its initialisation step before handing it over. Type queries and
// Calculate rely on the type arrays that step fills.
template <class F, class... A>
std::unique_ptr<F> Make(A&&... args) {
  auto f = std::make_unique<F>(std::forward<A>(args)...);
  f->Initialize();
  return f;
}

// --- the function root --------------------------------------------------------------------------

TEST(Function, InitializeMakesParameterThenArgumentThenResultTypes) {
  TRecordingFunction f;
  // A freshly constructed function has not yet run its initialisation step.
  EXPECT_FALSE(f.Initialized());
  f.Initialize();
  // The monotype bases ask for the result type to fill the arrays; what matters is that the
  // parameter array is made before the argument array and the result type comes last.
  EXPECT_EQ(f.Calls,
            (std::vector<std::string>{"parameters", "result", "arguments", "result", "result"}));
  EXPECT_TRUE(f.Initialized());
  // Both arrays hold one float because both counts are 1 and the result type is float.
  EXPECT_EQ(f.ParameterTypes(), TTypeArray{FloatInfo()});
  EXPECT_EQ(f.ArgumentTypes(), TTypeArray{FloatInfo()});
  EXPECT_EQ(f.ResultType(), FloatInfo());
}

TEST(Function, CreateFromAClassMakesAnInitialisedFunctionOrNone) {
  // Creating from class info returns an owning pointer that is already initialised, so the types
  // can be read at once.
  const std::unique_ptr<TFunction> root = TFunction::Create(TNthRoot::ClassInfo());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->ClassType(), TNthRoot::ClassInfo());
  EXPECT_EQ(root->ParameterTypes(), TTypeArray{FloatInfo()});
  EXPECT_EQ(root->ResultType(), FloatInfo());

  // Each failing case yields nullptr rather than throwing.
  EXPECT_EQ(TFunction::Create(TRealElementaryFunction::ClassInfo()), nullptr);  // abstract
  EXPECT_EQ(TFunction::Create(TFunctionSet::ClassInfo()), nullptr);             // not a function
  EXPECT_EQ(TFunction::Create(nullptr), nullptr);
}

TEST(Function, ToStringAndToTemplateWriteTheCall) {
  struct TCase {
    std::unique_ptr<TFunction> Function;
    const char16_t* Text;
    const char16_t* Template;
  };
  // ToString writes the name, then {parameter types}, then (argument types) and ->(result).
  // ToTemplate writes the replacer once per type. Braces are left out when there are no
  // parameters, as for sqrt, count and conj.
  TCase cases[] = {
      {TFunction::Create<TSquareRoot>(), u"sqrt(TFloat)->(TFloat)", u"sqrt(x)"},
      {TFunction::Create<TNthRoot>(), u"root{TFloat}(TFloat)->(TFloat)", u"root{x}(x)"},
      {TFunction::Create<TRealIf>(), u"if{Boolean}(TFloat TFloat)->(TFloat)", u"if{x}(x x)"},
      {Make<TClamp>(), u"clamp{TFloat TFloat}(TFloat)->(TFloat)", u"clamp{x x}(x)"},
      {Make<TCount>(), u"count(TArray<TFloat>)->(TFloat)", u"count(x)"},
      {Make<TConjugate>(), u"conj(TComplex)->(TComplex)", u"conj(x)"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Utf8(c.Function->ToString()), Utf8(c.Text));
    EXPECT_EQ(Utf8(c.Function->ToTemplate(u"x")), Utf8(c.Template));
  }
  // An empty replacer leaves no braces, but the parentheses always stand.
  EXPECT_EQ(Utf8(TFunction::Create<TNthRoot>()->ToTemplate(u"")), "root()");
}

TEST(Function, CalculateRefusesListsOfTheWrongLength) {
  // sqrt takes no parameters and one argument.
  const auto sqrt = TFunction::Create<TSquareRoot>();
  const TValue two[] = {Real(4), Real(9)};
  // The second span holds the arguments: two values against the one expected.
  ExpectFailure<EArgumentCount>([&] { sqrt->Calculate({}, two); },
                                u"Error of argument count. Expected 1 got 2.");
  // Here the argument span has the right length, 1, so only the two parameters against the
  // expected 0 are wrong.
  ExpectFailure<EParameterCount>([&] { sqrt->Calculate(two, std::span(two, 1)); },
                                 u"Error of parameter count. Expected 0 got 2.");
  // A function never initialised has no argument types yet.
  TSquareRoot raw;
  // raw skipped its initialisation step, so its argument type array is empty and the expected
  // count reads 0.
  ExpectFailure<EArgumentCount>([&] { raw.Calculate({}, std::span(two, 1)); },
                                u"Error of argument count. Expected 0 got 1.");
}

// --- monotype bases -----------------------------------------------------------------------------

TEST(MonotypeFunction, RealBasesReadByTheConvertingRead) {
  const auto sqrt = TFunction::Create<TSquareRoot>();
  // Passes v as the only argument with no parameters.
  const auto calc = [&](const TValue& v) {
    const TValue args[] = {v};
    return sqrt->Calculate({}, args);
  };
  EXPECT_EQ(calc(TValue()).TypeInfo(), FloatInfo());
  EXPECT_EQ(calc(TValue()).RawFloat(), 0);  // an empty value is 0
  // The integer 9 is converted to 9.0 before the square root, which gives 3.
  EXPECT_EQ(calc(TValue::FromInteger(9)).RawFloat(), 3);
  // A string is not converted to a number; the read raises an invalid cast instead.
  ExpectFailure<Rtl::EInvalidCast>([&] { calc(TValue::FromString(u"9")); },
                                   u"Invalid class typecast");
}

TEST(MonotypeFunction, ParametricBasesPassTheParameterFirst) {
  // One float parameter and one float argument come from the real parametric base.
  const auto diff = Make<TDifference>();
  EXPECT_EQ(diff->ParameterCount(), 1);
  EXPECT_EQ(diff->ArgumentTypes(), TTypeArray{FloatInfo()});
  const TValue p[] = {Real(3)};
  const TValue x[] = {Real(8)};
  EXPECT_EQ(diff->Calculate(p, x).RawFloat(), -5);
}

TEST(MonotypeFunction, ComplexBasesReadComplexRealAndEmptyValues) {
  const auto conj = Make<TConjugate>();
  EXPECT_EQ(conj->ArgumentTypes(), TTypeArray{ComplexInfo()});
  EXPECT_EQ(conj->ResultType(), ComplexInfo());
  // Each row gives an argument and the expected real and imaginary parts of its conjugate.
  struct TCase {
    TValue Argument;
    TFloat Re, Im;
  } cases[] = {
      {TValue::From(TComplex{1, 2}), 1, -2},
      {Real(3), 3, 0},
      {TValue(), 0, 0},
  };
  for (const TCase& c : cases) {
    const TValue args[] = {c.Argument};
    const TValue r = conj->Calculate({}, args);
    // ASSERT, because AsType below would read the wrong payload if the result were not complex.
    ASSERT_EQ(r.TypeInfo(), ComplexInfo());
    EXPECT_EQ(r.AsType<TComplex>().Re, c.Re);
    EXPECT_EQ(r.AsType<TComplex>().Im, c.Im);
  }
  // The complex read accepts complex, real and empty values, but not a boolean.
  const TValue flag[] = {TValue::FromBoolean(true)};
  ExpectFailure<Rtl::EInvalidCast>([&] { conj->Calculate({}, flag); }, u"Invalid class typecast");

  const auto scale = Make<TScale>();
  EXPECT_EQ(scale->ParameterTypes(), TTypeArray{ComplexInfo()});
  const TValue p[] = {TValue::From(TComplex{0, 1})};
  // The real 2 is read as 2+0i, so i*2 = 0+2i.
  const TValue z[] = {Real(2)};
  const TComplex r = scale->Calculate(p, z).AsType<TComplex>();
  EXPECT_EQ(r.Re, 0);
  EXPECT_EQ(r.Im, 2);
}

// --- generic templates --------------------------------------------------------------------------

TEST(GenericFunction, TypesComeFromTheTemplateArguments) {
  // TPick has no parameters; its argument types follow the template order, float then bool.
  const auto pick = TFunction::Create<TPick>();
  EXPECT_EQ(pick->ParameterTypes(), TTypeArray{});
  EXPECT_EQ(pick->ArgumentTypes(), (TTypeArray{FloatInfo(), BooleanInfo()}));
  EXPECT_EQ(pick->ResultType(), FloatInfo());
  const TValue args[] = {Real(2), TValue::FromBoolean(false)};
  EXPECT_EQ(pick->Calculate({}, args).RawFloat(), -2);

  const auto clamp = Make<TClamp>();
  // Parameters lo=0 and hi=1 clamp the argument 5 down to 1.
  const TValue limits[] = {Real(0), Real(1)};
  const TValue x[] = {Real(5)};
  EXPECT_EQ(clamp->Calculate(limits, x).RawFloat(), 1);
}

TEST(GenericFunction, ReadsThePayloadUnconvertedAndRefusesAValueWithoutType) {
  const auto pick = TFunction::Create<TPick>();
  // A typeless value is refused here, although the real monotype base reads one as 0.
  const TValue untyped[] = {TValue(), TValue::FromBoolean(true)};
  ExpectFailure<Rtl::EInvalidCast>([&] { pick->Calculate({}, untyped); },
                                   u"Invalid class typecast");
  // The integer is not converted to a float: the generic read takes the payload as it is.
  const TValue integer[] = {TValue::FromInteger(2), TValue::FromBoolean(true)};
  ExpectFailure<Rtl::EInvalidCast>([&] { pick->Calculate({}, integer); },
                                   u"Invalid class typecast");
  // An empty array of the right type is an array of length 0.
  const auto count = Make<TCount>();
  const TValue empty[] = {TValue::From(TArray<TFloat>())};
  EXPECT_EQ(count->Calculate({}, empty).RawFloat(), 0);
}

TEST(GenericFunction, InstancesHaveGenericClassNamesAndNoFactory) {
  using TInstance = TGenericBinaryFunction<TFloat, bool, TFloat>;
  // The class info of a template instance gets a name built from its template arguments. Its
  // parent is the generic base on the result type, and its grandparent is TFunction.
  const Rtl::TClass instance = TInstance::ClassInfo();
  EXPECT_EQ(Utf8(instance->Name), "TGenericBinaryFunction<TFloat,Boolean,TFloat>");
  EXPECT_EQ(Utf8(instance->Parent->Name), "TBaseGenericFunction<TFloat>");
  EXPECT_EQ(instance->Parent->Parent, TFunction::ClassInfo());
  // No factory is registered, so Create cannot make the abstract instance itself.
  EXPECT_EQ(instance->Create, nullptr);
  EXPECT_EQ(instance->FindClassFunction(u"IsRealized"), nullptr);
  // A concrete class below it is realized and made by its factory.
  EXPECT_EQ(TPick::ClassInfo()->Parent, instance);
  ASSERT_NE(TPick::ClassInfo()->FindClassFunction(u"IsRealized"), nullptr);
  EXPECT_TRUE(TPick::ClassInfo()->FindClassFunction(u"IsRealized")());
  EXPECT_NE(TFunction::Create(TPick::ClassInfo()), nullptr);
}

// --- the function set ---------------------------------------------------------------------------

/// sqrt, root and the real if, as the registry would add them.
class FunctionSetTest : public ::testing::Test {
 protected:
  // Each test gets a fresh set holding these three registered functions.
  void SetUp() override {
    Set.Add(TFunction::Create<TSquareRoot>());
    Set.Add(TFunction::Create<TNthRoot>());
    Set.Add(TFunction::Create<TRealIf>());
  }
  TFunctionSet Set;
};

// A lookup matches only on the exact name and exactly equal parameter and argument type lists.
TEST_F(FunctionSetTest, FindFunctionByExactNameAndTypes) {
  const PTypeInfo r = FloatInfo(), b = BooleanInfo();
  struct TCase {
    const char16_t* Name;
    TTypeArray Parameters, Arguments;
    const char16_t* Found;  // ToString of the function found, or none
  } cases[] = {
      {u"sqrt", {}, {r}, u"sqrt(TFloat)->(TFloat)"},
      {u"Sqrt", {}, {r}, nullptr},  // names are case-sensitive
      {u"root", {r}, {r}, u"root{TFloat}(TFloat)->(TFloat)"},
      {u"root", {}, {r}, nullptr},  // root needs its parameter
      {u"if", {b}, {r, r}, u"if{Boolean}(TFloat TFloat)->(TFloat)"},
      {u"if", {r}, {r, r}, nullptr},
      {u"sqrt", {}, {ComplexInfo()}, nullptr},  // no promotion
      {u"sqrt", {}, {nullptr}, nullptr},
      {u"", {}, {}, nullptr},
      {u"cos", {}, {r}, nullptr},
  };
  for (const TCase& c : cases) {
    // Returns a borrowed pointer; the set keeps ownership.
    const TFunction* f = Set.FindFunction(c.Name, c.Parameters, c.Arguments);
    if (c.Found == nullptr) {
      EXPECT_EQ(f, nullptr) << Utf8(c.Name);
    } else {
      ASSERT_NE(f, nullptr) << Utf8(c.Name);
      EXPECT_EQ(Utf8(f->ToString()), Utf8(c.Found));
    }
  }
}

TEST(FunctionSet, AnExactFitBeatsACompatibleOneAndTheFirstAddedWinsEachPass) {
  TFunctionSet set;
  // Lookup runs an exact pass, then a compatible pass that accepts a descendant of the declared
  // class, and the first added wins within each pass. So TSpecialThing finds 2 (3 is shadowed),
  // TBaseThing finds 1, and TObject finds none.
  set.Add(Make<TThingFunction<TBaseThing>>(1));     // accepts every thing
  set.Add(Make<TThingFunction<TSpecialThing>>(2));  // exactly the special thing
  set.Add(Make<TThingFunction<TSpecialThing>>(3));  // a duplicate: never found
  set.Add(Make<TThingFunction<TBaseThing>>(4));
  TSpecialThing thing;
  // Runs the found function on a real special thing and returns that function's tag, or -1 when
  // the lookup fails.
  const auto tag = [&](PTypeInfo argument) {
    const TFunction* f = set.FindFunction(u"thing", {}, {argument});
    if (f == nullptr) return TFloat(-1);
    const TValue args[] = {TValue::FromObject(&thing)};
    return f->Calculate({}, args).RawFloat();
  };
  EXPECT_EQ(tag(&TSpecialThing::ClassInfo()->TypeInfo), 2);
  EXPECT_EQ(tag(&TBaseThing::ClassInfo()->TypeInfo), 1);
  EXPECT_EQ(tag(&Rtl::TObject::ClassInfo()->TypeInfo), -1);  // an ancestor is not accepted
}

TEST(FunctionSet, AddOwnsCountsAndIgnoresNone) {
  TFunctionSet set;
  // A null function is ignored and leaves the count at 0.
  set.Add(nullptr);
  EXPECT_EQ(set.Count(), 0);
  EXPECT_TRUE(set.GetList(u"sqrt").empty());
  set.Add(TFunction::Create<TSquareRoot>());
  // Shares the key sqrt with the real square root, so both sit in one list.
  set.Add(Make<TThingFunction<TBaseThing>>(0, u"sqrt"));
  set.Add(TFunction::Create<TSine>());
  EXPECT_EQ(set.Count(), 3);
  ASSERT_FALSE(set.GetList(u"sqrt").empty());
  EXPECT_EQ(set.GetList(u"sqrt").size(), 2u);
  // The empty name has no list here, since nothing was added under it.
  EXPECT_TRUE(set.GetList(u"").empty());

  // A function added before its initialisation step is initialised by the set.
  set.Add(std::make_unique<TCosine>());
  ASSERT_NE(set.FindFunction(u"cos", {}, {FloatInfo()}), nullptr);

  // An empty name is kept under the empty key and never found.
  set.Add(Make<TThingFunction<TBaseThing>>(0, u""));
  EXPECT_EQ(set.Count(), 5);
  EXPECT_EQ(set.FindFunction(u"", {}, {&TBaseThing::ClassInfo()->TypeInfo}), nullptr);
}

TEST_F(FunctionSetTest, GetAllListsEveryFunctionAndLeavesThemToTheSet) {
  Set.Add(Make<TThingFunction<TBaseThing>>(0, u"sqrt"));
  {
    // GetAll hands out raw pointers while the set keeps ownership; they stay valid only as long as
    // the set and its contents do.
    const std::vector<TFunction*> all = Set.GetAll();
    ASSERT_EQ(all.size(), 4u);
    // sqrt's list comes first and holds the square root and then the thing function named sqrt.
    EXPECT_EQ(Utf8(all[0]->Name()), "sqrt");  // each name's functions in list order
    EXPECT_EQ(all[1]->ArgumentTypes(), TTypeArray{&TBaseThing::ClassInfo()->TypeInfo});
  }
  // Listing moves nothing out of the set.
  EXPECT_EQ(Set.Count(), 4);
  const TValue nine[] = {Real(9)};
  EXPECT_EQ(Set.FindFunction(u"sqrt", {}, {FloatInfo()})->Calculate({}, nine).RawFloat(), 3);
}

/// Logs its name when destroyed.
class TLoggedFunction : public TMonotypeFunction {
 public:
  // log is held by reference and must outlive the function.
  TLoggedFunction(String name, std::string tag, std::vector<std::string>& log)
      : FName(std::move(name)), FTag(std::move(tag)), FLog(log) {}
  // Appends the tag on destruction, which exposes the order in which a set frees its functions.
  ~TLoggedFunction() override { FLog.push_back(FTag); }
  String GetName() const override { return FName; }
  int GetArgumentCount() const override { return 0; }
  int GetParameterCount() const override { return 0; }

 protected:
  PTypeInfo MakeResultType() const override { return FloatInfo(); }
  TValue DoCalculate(std::span<const TValue>, std::span<const TValue>) const override { return {}; }

 private:
  String FName;
  std::string FTag;
  std::vector<std::string>& FLog;
};

TEST(FunctionSet, ClearAndDestroyFreeNamesAndFunctionsFromTheLast) {
  std::vector<std::string> log;
  {
    TFunctionSet set;
    const auto add = [&](const char16_t* name, const char* tag) {
      set.Add(Make<TLoggedFunction>(name, tag, log));
    };
    add(u"a", "a1");
    add(u"b", "b1");
    add(u"a", "a2");
    set.Clear();
    // Names are freed in reverse of their first appearance, b before a, and each name's functions
    // from its last: a2, then a1.
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a2", "a1"}));
    EXPECT_EQ(set.Count(), 0);
    EXPECT_TRUE(set.GetList(u"a").empty());
    log.clear();
    add(u"c", "c1");  // the set is usable after Clear
    EXPECT_EQ(set.Count(), 1);
  }
  // The set's destructor frees what is left after Clear, here c1.
  EXPECT_EQ(log, std::vector<std::string>{"c1"});
}

TEST(FunctionSet, AFilledTableIsTheSetOfItsIndexAndAnUnfitOneIsAddedOneByOne) {
  std::vector<std::string> log;
  // In the order they were made: b1, a1, c1, a2 — the index puts a name's functions together.
  std::vector<std::unique_ptr<TFunction>> made;
  for (const auto& [name, tag] : {std::pair{u"b", "b1"}, std::pair{u"a", "a1"},
                                  std::pair{u"c", "c1"}, std::pair{u"a", "a2"}}) {
    made.push_back(Make<TLoggedFunction>(name, tag, log));
  }
  std::vector<std::size_t> slots;
  // Groups the functions by name in order of first appearance: b, a, c. Made entries b1, a1, c1,
  // a2 go to slots 0, 1, 3, 2, so a1 and a2 sit together.
  const TFunctionSet::TIndex index = TFunctionSet::MakeIndex(made, slots);
  EXPECT_EQ(slots, (std::vector<std::size_t>{0, 1, 3, 2}));
  ASSERT_EQ(index.Names.size(), 3u);
  // Find gives a name's position in Names (b=0, a=1, c=2), not its slot; c is at position 2 but in
  // slot 3. A missing name gives npos.
  EXPECT_EQ(index.Find(u"a"), 1u);
  EXPECT_EQ(index.Find(u"c"), 2u);
  EXPECT_EQ(index.Find(u"d"), std::u16string_view::npos);
  std::vector<TFunction*> order(made.size());
  std::vector<std::unique_ptr<TFunction>> table(made.size());
  for (std::size_t k = 0; k < made.size(); ++k) {
    // Places each function at its slot, giving the table order b1, a1, a2, c1.
    order[slots[k]] = made[k].get();
    table[slots[k]] = std::move(made[k]);
  }
  {
    TFunctionSet set;
    // A table that fits the index is taken over in its given order, so GetAll returns exactly that
    // order.
    set.Fill(std::move(table), index, nullptr);
    EXPECT_EQ(set.GetAll(), order);
    EXPECT_EQ(set.GetList(u"a").size(), 2u);
    // a's second function is a2, which sits in slot 2.
    EXPECT_EQ(set.GetList(u"a")[1].get(), order[2]);
    // A table that does not fit the index is added as Add would add it.
    std::vector<std::unique_ptr<TFunction>> more;
    more.push_back(Make<TLoggedFunction>(u"c", "c2", log));
    more.push_back(Make<TLoggedFunction>(u"b", "b2", log));
    // Two entries cannot fit a three-name index of four slots. They are added one by one, joining
    // the existing c and b lists.
    set.Fill(std::move(more), index, nullptr);
    EXPECT_EQ(set.Count(), 6);
    EXPECT_EQ(set.GetList(u"b").size(), 2u);
    EXPECT_EQ(set.GetList(u"c").size(), 2u);
  }
  // Freed from the table's end: c, then a, then b, each name's from its last.
  EXPECT_EQ(log, (std::vector<std::string>{"c2", "c1", "a2", "a1", "b2", "b1"}));
}

// Only the header row, with no line break after it.
TEST(FunctionSet, PrintOfAnEmptySetIsTheHeaderLine) {
  const TFunctionSet set;
  EXPECT_EQ(Utf8(set.Print()), "  |  Function  |  Parameters  |  Arguments  |  Returns");
}

TEST_F(FunctionSetTest, PrintListsNamesInOrdinalOrderEachOnce) {
  Set.Add(Make<TThingFunction<TBaseThing>>(0, u"sqrt"));
  Set.Add(TFunction::Create<THeaviside>());
  // Rows are separated by \r with none at the end. Names sort by code unit, so H comes before the
  // lowercase names. A second function of the same name leaves the name cell blank. Type names are
  // printed without their leading T, and each column is padded to its widest cell.
  const std::string expected =
      "  |  Function  |  Parameters  |  Arguments    |  Returns\r"
      "  |  H         |              |  Float        |  Float  \r"
      "  |  if        |  Boolean     |  Float Float  |  Float  \r"
      "  |  root      |  Float       |  Float        |  Float  \r"
      "  |  sqrt      |              |  Float        |  Float  \r"
      "  |            |              |  BaseThing    |  Float  ";
  EXPECT_EQ(Utf8(Set.Print()), expected);
}

}  // namespace
