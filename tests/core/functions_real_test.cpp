// The real functions of the registry: every special value and every failure, found by name and
// types in a function set as the translator finds them; the conditional and the element-wise
// conditionals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/exceptions.hpp"
#include "core/functions_logical.hpp"
#include "tests/real_vocabulary.hpp"

using namespace Zuvevoru;

namespace {

// Converts a String to UTF-8 so gtest can print it and compare it with narrow literals.
std::string Utf8(const String& s) { return Rtl::ToUtf8(s); }

// Infinity and quiet NaN serve both as arguments and as expected values. A NaN never compares
// equal, so NaN expectations go through std::isnan.
constexpr TFloat Inf = std::numeric_limits<TFloat>::infinity();
constexpr TFloat NaN = std::numeric_limits<TFloat>::quiet_NaN();
// Pi is the double nearest π, so tan(Pi/4) and the periodic poles at Offset + kPi are the points
// the functions actually receive.
constexpr TFloat Pi = std::numbers::pi;

/// A one-argument function at a point and its true value.
struct TTrueCase {
  // Used only in failure messages; the lookup goes by Name.
  const char* Call;
  const char16_t* Name;
  TFloat X;
  // The reference value, which ExpectTrueValue compares with a relative tolerance.
  TFloat True;
};

/// One function of each real function class of the registry (the functions of a new
/// TAutoOperations that compute reals from reals), each made by its class's factory.
class RealFunctionsTest : public ::testing::Test {
 protected:
  // Builds a registry only to list its real functions, records each one's class in Classes, and
  // adds a fresh instance made by that class's factory to Set. Classes and Set are filled in the
  // same order, and the first test relies on this when it pairs GetAll()[i] with Classes[i].
  void SetUp() override {
    const TAutoOperations registry;
    for (const TFunction* f : TestSupport::RealFunctions(registry)) {
      // Classes.back() is read right after the push, so each instance comes from the class just
      // recorded.
      Classes.push_back(f->ClassType());
      Set.Add(TFunction::Create(Classes.back()));
    }
  }
  /// The one-argument function of that name at x, as a formula computes it.
  TFloat Calc(const char16_t* name, TFloat x) {
    // Calc passes no parameters, so it can reach only functions whose signature has no parameter
    // and one real argument.
    const TValue arguments[] = {TValue::From(x)};
    // An Rtl::Exception raised inside Calculate propagates to the caller. Callers catch it
    // (ExpectTrueValues) or expect it (EXPECT_THROW).
    return Set.FindFunction(name, {}, {FloatInfo()})->Calculate({}, arguments).RawFloat();
  }
  /// Each case within relative of its true value (ExpectTrueValue), and without a failure.
  void ExpectTrueValues(std::span<const TTrueCase> cases, TFloat relative);

  // Each real function's class, in registry order; its size is the count the README must state.
  Rtl::TClassList Classes;
  // Holds one instance per class and is searched by name and types.
  TFunctionSet Set;
};

// Checks each class against its instance and against a lookup by the signature its kind implies.
TEST_F(RealFunctionsTest, EveryClassIsRealizedMadeByItsFactoryAndFoundByName) {
  // There must be exactly one function per recorded class; a merged or dropped class would change
  // the count.
  ASSERT_EQ(Set.Count(), static_cast<int>(Classes.size()));
  const std::vector<TFunction*> made = Set.GetAll();
  const PTypeInfo r = FloatInfo();
  for (std::size_t i = 0; i < Classes.size(); ++i) {
    const Rtl::TClass c = Classes[i];
    // IsRealized is looked up by name as a class function; null means the class does not publish
    // it.
    const Rtl::TClassFunction realized = c->FindClassFunction(u"IsRealized");
    ASSERT_NE(realized, nullptr) << Utf8(c->Name);
    EXPECT_TRUE(realized()) << Utf8(c->Name);
    // Pairing made[i] with Classes[i] also checks that GetAll keeps the order of Add.
    ASSERT_EQ(made[i]->ClassType(), c) << Utf8(c->Name);
    const String name = made[i]->Name();
    // Picks the lookup signature. A parametric elementary function takes one real parameter in
    // braces (log{2}, root{3}). The conditional takes a Boolean parameter and two real arguments.
    // Every other function takes no parameter and one real argument.
    const bool parametric = c->InheritsFrom(TRealParametricElementaryFunction::ClassInfo());
    const bool conditional = c == TRealIf::ClassInfo();
    const TTypeArray parameters = conditional  ? TTypeArray{BooleanInfo()}
                                  : parametric ? TTypeArray{r}
                                               : TTypeArray{};
    const TTypeArray arguments = conditional ? TTypeArray{r, r} : TTypeArray{r};
    // The lookup must land on this very class, not on another function of the same name with other
    // types.
    const TFunction* f = Set.FindFunction(name, parameters, arguments);
    ASSERT_NE(f, nullptr) << Utf8(name);
    EXPECT_EQ(f->ClassType(), c) << Utf8(name);
    // Every function found here, the conditional included, must return a real.
    EXPECT_EQ(f->ResultType(), r);
  }
}

TEST_F(RealFunctionsTest, TheReadmeCountsTheRealFunctionsOfTheRegistry) {
  // The README names the number of real functions: it follows the registry, not a list.
  std::ifstream in(std::string(ZORVAN_SOURCE_DIR) + "/README.md");
  // Stops the test when the file cannot be opened, so an empty text is never searched.
  ASSERT_TRUE(in) << "README.md";
  // Reads the whole file through stream-buffer iterators. The extra parentheses around the first
  // iterator keep the line from parsing as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The leading space makes the count's last digit sit directly before the match.
  const std::string words = " real functions";
  int found = 0;
  // Visits each occurrence. Each search resumes one character past the previous hit, so no
  // occurrence is counted twice.
  for (auto at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
    // Walks back over the digits just before the space. For "has 57 real functions", at is the
    // space and first stops at "5", giving the substring "57".
    auto first = at;
    while (first > 0 && text[first - 1] >= '0' && text[first - 1] <= '9') --first;
    if (first == at) continue;  // "the real functions", no count
    ++found;
    // The digits are parsed with stoul and compared with the number of classes, e.g. "57" must
    // equal Classes.size() == 57.
    EXPECT_EQ(std::stoul(text.substr(first, at - first)), Classes.size())
        << text.substr(first, at + words.size() - first);
  }
  // Without this, removing every counted mention from the README would pass silently.
  EXPECT_GE(found, 1) << "README.md names no number of real functions";
}

/// f{parameters}(x); none where it fails.
std::optional<TFloat> ValueAt(const TFunction& f, std::span<const TFloat> parameters, TFloat x) {
  // Parameter values are wrapped in the same order as the function's parameters.
  std::vector<TValue> values;
  for (const TFloat p : parameters) values.push_back(TValue::From(p));
  const TValue arguments[] = {TValue::From(x)};
  // Only Rtl::Exception is turned into "no value"; any other exception type propagates out of
  // ValueAt.
  try {
    return f.Calculate(values, arguments).RawFloat();
  } catch (const Rtl::Exception&) {
    return std::nullopt;
  }
}

/// Whether f{parameters}(x) has a value: a finite real, no failure.
bool HasValue(const TFunction& f, std::span<const TFloat> parameters, TFloat x) {
  const std::optional<TFloat> value = ValueAt(f, parameters, x);
  // An infinite or NaN result counts as no value, just like a failure. cotan(0), which returns
  // inf, therefore has no value here.
  return value && std::isfinite(*value);
}

// Compares each function's NoValueOf statement with its actual values, for every parameter set
// tried.
TEST_F(RealFunctionsTest, EachFunctionStatesWhereItHasNoValueAsItsValuesShow) {
  // The search for the points without a value of a definite integral's integrand asks each
  // function (TFunction::NoValueOf); a statement its values contradict would let an integral
  // across a pole through, or refuse one that has a value.
  using enum TNoValueKind;
  // The points span both signs and include 0, so the four kinds give distinct patterns. At -0.5,
  // nvZero expects a value while nvNegative and nvNotPositive expect none; at 0, nvNegative
  // expects a value and the other two expect none.
  const std::vector<TFloat> points = {-3, -1.5, -0.5, 0, 0.5, 1.5, 3};
  // 0 is left out of the parameter values; each remaining value gives a separate parameter set.
  const std::vector<TFloat> parameters = {-2, -1, -0.5, 0.5, 1, 2, 3};
  int stated = 0;
  for (const TFunction* f : Set.GetAll()) {
    // Only one-argument functions are checked here.
    if (f->ArgumentCount() != 1) continue;  // the conditional
    std::vector<std::vector<TFloat>> sets;
    // A parameterless function is checked once, with an empty set, and a one-parameter function
    // once per value. A function with any other parameter count gets no sets and is not checked.
    if (f->ParameterCount() == 0) sets.push_back({});
    for (const TFloat p : parameters) {
      if (f->ParameterCount() == 1) sets.push_back({p});
    }
    for (const std::vector<TFloat>& p : sets) {
      // Builds a label such as "log{2.000000}", since std::to_string prints six decimals.
      const std::string call =
          Utf8(f->Name()) + (p.empty() ? "" : "{" + std::to_string(p[0]) + "}");
      // The statement is asked for the given parameter values, so it may differ between them.
      const TNoValue where = f->NoValueOf(p);
      // Maps each kind to a predicate on x. The final return covers nvNotPositive, the only other
      // kind the switch passes to it.
      const auto none = [&](TFloat x) {
        if (where.Kind == nvNowhere) return false;
        if (where.Kind == nvZero) return x == 0;
        if (where.Kind == nvNegative) return x < 0;
        return x <= 0;  // nvNotPositive
      };
      switch (where.Kind) {
        case nvNowhere:
        case nvZero:
        case nvNegative:
        case nvNotPositive:
          for (const TFloat x : points) {
            // Each point must have a value exactly when the statement does not exclude it; a
            // mismatch either way fails.
            EXPECT_EQ(HasValue(*f, p, x), !none(x)) << call << " at " << x;
          }
          break;
        case nvPeriodic:
          // At the poles themselves the double nearest gives a value far beyond any other, or
          // none; half a unit away the values are ordinary.
          for (int k = -1; k <= 1; ++k) {
            // The poles checked are Offset - π, Offset and Offset + π. For Offset 0 these are -π,
            // 0 and π.
            const TFloat pole = where.Offset + k * Pi;
            const std::optional<TFloat> value = ValueAt(*f, p, pole);
            // The comparison is written as !(|v| < 1e15), so a NaN result also counts as far.
            const bool far = !value || !(std::fabs(*value) < 1e15);
            EXPECT_TRUE(far) << call << " at " << pole;
            // Points 0.5 above and 0.7 below each pole must have finite values, so a pole is not
            // claimed where the function is ordinary.
            EXPECT_TRUE(HasValue(*f, p, pole + 0.5)) << call << " at " << pole + 0.5;
            EXPECT_TRUE(HasValue(*f, p, pole - 0.7)) << call << " at " << pole - 0.7;
          }
          break;
        // At least one of the seven points must lack a value, or the function should have stated a
        // specific kind.
        case nvElsewhere: {
          // None stated: a function said to have a value everywhere must not fall here.
          const bool somewhere = std::any_of(points.begin(), points.end(),
                                             [&](TFloat x) { return !HasValue(*f, p, x); });
          EXPECT_TRUE(somewhere) << call << " has a value at every point";
          break;
        }
      }
      // Counts every (function, parameter set) pair that was checked.
      ++stated;
    }
  }
  // Guards against the loop skipping most functions, e.g. if argument or parameter counts stopped
  // matching and nearly everything was left out.
  EXPECT_GT(stated, 40);
}

// ExpectFailure indexes its table by this enum's value, so the order must match that table's rows.
// None, at 0, pairs with typeid(void).
enum class TFailure { None, Invalid, ZeroDivide, Overflow, IntegerValue };

struct TCase {
  // Shown in failure messages only.
  const char* Call;  // how the case reads in a formula
  const char16_t* Name;
  // The number of values decides how many real parameter types are looked up.
  std::vector<TFloat> Parameters;
  TFloat Argument;
  // Compared only when Calculate returns; a case built by Fails keeps 0 here.
  TFloat Expected = 0;
  TFailure Failure = TFailure::None;
};

TCase Fails(const char* call, const char16_t* name, std::vector<TFloat> parameters, TFloat x,
            TFailure failure) {
  // Builds a case that must raise the given failure.
  return {call, name, std::move(parameters), x, 0, failure};
}

// Checks both the exact class of the exception and its message text.
void ExpectFailure(const TCase& c, const Rtl::Exception& e) {
  struct {
    const std::type_info& Class;
    const char* Text;
  } const expected[] = {
      {typeid(void), ""},
      {typeid(Rtl::EInvalidOp), "Invalid floating point operation"},
      {typeid(Rtl::EZeroDivide), "Floating point division by zero"},
      {typeid(Rtl::EOverflow), "Floating point overflow"},
      {typeid(EIntegerValue), "Argument value must be integer for root."},
  };
  // If a case expects no failure but an exception came, the void row is chosen, so the type check
  // fails and reports the thrown class name.
  const auto& want = expected[static_cast<int>(c.Failure)];
  // typeid of a polymorphic reference gives its dynamic class, and equality requires that exact
  // class; a subclass of the expected class would not pass.
  EXPECT_EQ(typeid(e), want.Class) << c.Call << ": " << typeid(e).name();
  EXPECT_EQ(Utf8(e.Message()), want.Text) << c.Call;
}

/// Equal, with infinities and NaN as themselves, to the last two digits for other values.
void ExpectValue(const TCase& c, TFloat actual) {
  // Any NaN passes, whatever its sign bit.
  if (std::isnan(c.Expected)) {
    EXPECT_TRUE(std::isnan(actual)) << c.Call << " = " << actual;
  } else if (std::isinf(c.Expected) || c.Expected == 0) {
    EXPECT_EQ(actual, c.Expected) << c.Call;
  } else {
    // 4e-16 relative is about two units of double epsilon (2.2e-16). For an expected value of 3
    // the tolerance is 1.2e-15.
    EXPECT_NEAR(actual, c.Expected, std::fabs(c.Expected) * 4e-16) << c.Call;
  }
}

TEST_F(RealFunctionsTest, SpecialValuesAndFailures) {
  using enum TFailure;
  // Euler's number, used to build some expected values such as sinh(1) = (e - 1/e)/2.
  const TFloat e = std::numbers::e;
  // Each row is either a value, compared by ExpectValue, or a failure built by Fails. sgn follows
  // the sign bit even for NaN (NaN gives 1, -NaN gives -1), and H(NaN) is 0.
  const TCase cases[] = {
      // special
      {"abs(-3)", u"abs", {}, -3, 3},
      {"abs(-inf)", u"abs", {}, -Inf, Inf},
      {"sgn(-0)", u"sgn", {}, -0.0, 0},
      {"sgn(-3)", u"sgn", {}, -3, -1},
      {"sgn(1e-300)", u"sgn", {}, 1e-300, 1},
      {"sgn(NaN)", u"sgn", {}, NaN, 1},
      {"sgn(-NaN)", u"sgn", {}, -NaN, -1},
      {"delta(-0)", u"delta", {}, -0.0, 1},
      {"delta(1e-300)", u"delta", {}, 1e-300, 0},
      {"H(0)", u"H", {}, 0, 1},
      {"H(-1e-300)", u"H", {}, -1e-300, 0},
      {"H(NaN)", u"H", {}, NaN, 0},
      {"ceil(-0.5)", u"ceil", {}, -0.5, 0},
      {"ceil(2.1)", u"ceil", {}, 2.1, 3},
      {"ceil(3e9)", u"ceil", {}, 3e9, 3e9},
      {"ceil(3000000000.5)", u"ceil", {}, 3000000000.5, 3000000001},
      {"ceil(-3000000000.5)", u"ceil", {}, -3000000000.5, -3000000000},
      {"ceil(9e18)", u"ceil", {}, 9e18, 9e18},
      {"ceil(1e19)", u"ceil", {}, 1e19, 1e19},
      {"ceil(-2^63)", u"ceil", {}, -9223372036854775808.0, -9223372036854775808.0},
      Fails("ceil(inf)", u"ceil", {}, Inf, Invalid),
      Fails("ceil(NaN)", u"ceil", {}, NaN, Invalid),
      {"floor(-0.5)", u"floor", {}, -0.5, -1},
      {"floor(2.9)", u"floor", {}, 2.9, 2},
      {"floor(-3000000000.5)", u"floor", {}, -3000000000.5, -3000000001},
      {"floor(4e9)", u"floor", {}, 4e9, 4e9},
      Fails("floor(-inf)", u"floor", {}, -Inf, Invalid),
      {"frac(-2.5)", u"frac", {}, -2.5, -0.5},
      {"frac(0.25)", u"frac", {}, 0.25, 0.25},
      {"frac(1e300)", u"frac", {}, 1e300, 0},
      {"frac(inf)", u"frac", {}, Inf, 0},
      {"frac(NaN)", u"frac", {}, NaN, 0},
      // trigonometric
      {"sin(pi/2)", u"sin", {}, Pi / 2, 1},
      Fails("sin(inf)", u"sin", {}, Inf, Invalid),
      {"cos(0)", u"cos", {}, 0, 1},
      {"tan(pi/4)", u"tan", {}, Pi / 4, 1},
      {"cotan(0)", u"cotan", {}, 0, Inf},
      {"cotan(-0)", u"cotan", {}, -0.0, Inf},
      {"cotan(pi/4)", u"cotan", {}, Pi / 4, 1},
      {"sec(0)", u"sec", {}, 0, 1},
      Fails("cosec(0)", u"cosec", {}, 0, ZeroDivide),
      {"cosec(pi/2)", u"cosec", {}, Pi / 2, 1},
      // inverse trigonometric
      {"arcsin(1)", u"arcsin", {}, 1, Pi / 2},
      {"arcsin(-0.5)", u"arcsin", {}, -0.5, -Pi / 6},
      Fails("arcsin(1.5)", u"arcsin", {}, 1.5, Invalid),
      Fails("arcsin(-inf)", u"arcsin", {}, -Inf, Invalid),
      {"arccos(-1)", u"arccos", {}, -1, Pi},
      Fails("arccos(2)", u"arccos", {}, 2, Invalid),
      {"arctan(1)", u"arctan", {}, 1, Pi / 4},
      {"arccot(0)", u"arccot", {}, 0, Pi / 2},
      {"arccot(1e-13)", u"arccot", {}, 1e-13, 1.5707963267947966},
      {"arccot(-0)", u"arccot", {}, -0.0, Pi / 2},
      {"arccot(-1)", u"arccot", {}, -1, -Pi / 4},
      {"arcsec(0)", u"arcsec", {}, 0, Inf},
      {"arcsec(2)", u"arcsec", {}, 2, Pi / 3},
      Fails("arcsec(0.5)", u"arcsec", {}, 0.5, Invalid),
      Fails("arcsec(1e-13)", u"arcsec", {}, 1e-13, Invalid),
      {"arccsc(0)", u"arccsc", {}, 0, Inf},
      {"arccsc(-2)", u"arccsc", {}, -2, -Pi / 6},
      Fails("arccsc(-0.5)", u"arccsc", {}, -0.5, Invalid),
      Fails("arccsc(-1e-13)", u"arccsc", {}, -1e-13, Invalid),
      // |1/x| > 1 has no real value, also where (1 + 1/x)(1 - 1/x) would overflow first
      // (regression: "Floating point overflow")
      Fails("arccsc(1e-300)", u"arccsc", {}, 1e-300, Invalid),
      Fails("arccsc(1e-155)", u"arccsc", {}, 1e-155, Invalid),
      Fails("arcsec(-1e-160)", u"arcsec", {}, -1e-160, Invalid),
      Fails("arcsec(5e-324)", u"arcsec", {}, 5e-324, Invalid),
      Fails("arcsin(1e200)", u"arcsin", {}, 1e200, Invalid),
      Fails("arccos(-1e300)", u"arccos", {}, -1e300, Invalid),
      {"arcsec(1)", u"arcsec", {}, 1, 0},
      {"arcsec(-1)", u"arcsec", {}, -1, Pi},
      {"arccsc(1)", u"arccsc", {}, 1, Pi / 2},
      {"arccsc(-1)", u"arccsc", {}, -1, -Pi / 2},
      Fails("arcsec(0.9999999999999999)", u"arcsec", {}, 0.9999999999999999, Invalid),
      Fails("arccsc(-0.9999999999999999)", u"arccsc", {}, -0.9999999999999999, Invalid),
      // hyperbolic
      {"sinh(1e-13)", u"sinh", {}, 1e-13, 1e-13},
      {"sinh(2e-12)", u"sinh", {}, 2e-12, 2e-12},
      {"sinh(1)", u"sinh", {}, 1, (e - 1 / e) / 2},
      {"sinh(710)", u"sinh", {}, 710, 1.1169973830808555e308},
      {"sinh(-710)", u"sinh", {}, -710, -1.1169973830808555e308},
      Fails("sinh(711)", u"sinh", {}, 711, Overflow),
      Fails("sinh(-711)", u"sinh", {}, -711, Overflow),
      {"cosh(1e-13)", u"cosh", {}, 1e-13, 1},
      {"cosh(1)", u"cosh", {}, 1, (e + 1 / e) / 2},
      {"cosh(-710)", u"cosh", {}, -710, 1.1169973830808555e308},
      Fails("cosh(-711)", u"cosh", {}, -711, Overflow),
      Fails("cosh(710.476)", u"cosh", {}, 710.476, Overflow),
      {"tanh(24)", u"tanh", {}, 24, 1},
      {"tanh(-inf)", u"tanh", {}, -Inf, -1},
      {"tanh(0.5)", u"tanh", {}, 0.5, 0.46211715726000974},
      Fails("coth(0)", u"coth", {}, 0, ZeroDivide),
      Fails("coth(-0)", u"coth", {}, -0.0, ZeroDivide),
      {"sech(0)", u"sech", {}, 0, 1},
      {"cosech(1e-13)", u"cosech", {}, 1e-13, 1e13},
      Fails("cosech(0)", u"cosech", {}, 0, ZeroDivide),
      {"cosech(1)", u"cosech", {}, 1, 2 / (e - 1 / e)},
      // inverse hyperbolic
      {"arsinh(0)", u"arsinh", {}, 0, 0},
      {"arsinh(1)", u"arsinh", {}, 1, 0.88137358701954305},
      {"arsinh(1e-10)", u"arsinh", {}, 1e-10, 1e-10},
      {"arsinh(-5)", u"arsinh", {}, -5, -2.3124383412727525},
      {"arsinh(-1e5)", u"arsinh", {}, -1e5, -12.206072645555174},
      {"arsinh(-1e8)", u"arsinh", {}, -1e8, -19.113827924512311},
      {"arsinh(1e200)", u"arsinh", {}, 1e200, 461.2101657793691},
      {"arsinh(-1e308)", u"arsinh", {}, -1e308, -709.889355822726},
      {"arcosh(1)", u"arcosh", {}, 1, 0},
      {"arcosh(2)", u"arcosh", {}, 2, 1.3169578969248166},
      Fails("arcosh(0.5)", u"arcosh", {}, 0.5, Invalid),
      Fails("arcosh(-1)", u"arcosh", {}, -1, ZeroDivide),
      {"artanh(1)", u"artanh", {}, 1, Inf},
      Fails("artanh(1+1e-13)", u"artanh", {}, 1 + 1e-13, Invalid),
      {"artanh(-1)", u"artanh", {}, -1, -Inf},
      {"artanh(0.5)", u"artanh", {}, 0.5, 0.5493061443340548},
      {"artanh(1e-10)", u"artanh", {}, 1e-10, 1e-10},
      Fails("artanh(2)", u"artanh", {}, 2, Invalid),
      Fails("artanh(-1.5)", u"artanh", {}, -1.5, Invalid),
      {"arcoth(1)", u"arcoth", {}, 1, Inf},
      {"arcoth(-1)", u"arcoth", {}, -1, -Inf},
      {"arcoth(2)", u"arcoth", {}, 2, 0.5493061443340548},
      {"arcoth(1e10)", u"arcoth", {}, 1e10, 1e-10},
      Fails("arcoth(0.5)", u"arcoth", {}, 0.5, Invalid),
      Fails("arcoth(1-1e-13)", u"arcoth", {}, 1 - 1e-13, Invalid),
      Fails("arcoth(0)", u"arcoth", {}, 0, Invalid),
      {"arsech(0)", u"arsech", {}, 0, Inf},
      {"arsech(1)", u"arsech", {}, 1, 0},
      {"arsech(0.5)", u"arsech", {}, 0.5, 1.3169578969248166},
      Fails("arsech(1.5)", u"arsech", {}, 1.5, Invalid),
      Fails("arsech(-0.5)", u"arsech", {}, -0.5, Invalid),
      Fails("arsech(-1e-13)", u"arsech", {}, -1e-13, Invalid),
      Fails("arsech(1+1e-13)", u"arsech", {}, 1 + 1e-13, Invalid),
      {"arcsch(0)", u"arcsch", {}, 0, Inf},
      {"arcsch(-1e-13)", u"arcsch", {}, -1e-13, -30.626753389482539},
      {"arcsch(1)", u"arcsch", {}, 1, 0.88137358701954305},
      {"arcsch(-1)", u"arcsch", {}, -1, -0.88137358701954305},
      {"arcsch(1e200)", u"arcsch", {}, 1e200, 1e-200},
      // logarithms and exp
      {"log{2}(8)", u"log", {2}, 8, 3},
      {"log{10}(0.001)", u"log", {10}, 0.001, -3},
      Fails("log{1}(5)", u"log", {1}, 5, ZeroDivide),
      Fails("log{1}(1)", u"log", {1}, 1, Invalid),
      Fails("log{2}(0)", u"log", {2}, 0, ZeroDivide),
      Fails("log{-2}(8)", u"log", {-2}, 8, Invalid),
      Fails("log{0}(8)", u"log", {0}, 8, ZeroDivide),
      {"ln(e)", u"ln", {}, e, 1},
      Fails("ln(0)", u"ln", {}, 0, ZeroDivide),
      Fails("ln(-1)", u"ln", {}, -1, Invalid),
      {"ln(inf)", u"ln", {}, Inf, Inf},
      {"lg(1000)", u"lg", {}, 1000, 3},
      Fails("lg(0)", u"lg", {}, 0, ZeroDivide),
      {"lb(8)", u"lb", {}, 8, 3},
      Fails("lb(-8)", u"lb", {}, -8, Invalid),
      {"exp(0)", u"exp", {}, 0, 1},
      {"exp(-1000)", u"exp", {}, -1000, 0},
      Fails("exp(710)", u"exp", {}, 710, Overflow),
      // algebraic
      {"sqrt(4)", u"sqrt", {}, 4, 2},
      Fails("sqrt(-1)", u"sqrt", {}, -1, Invalid),
      {"root{3}(-8)", u"root", {3}, -8, -2},
      {"root{2.000000001}(9)", u"root", {2.000000001}, 9, 3},
      {"root{-2}(4)", u"root", {-2}, 4, 0.5},
      Fails("root{2}(-4)", u"root", {2}, -4, Invalid),
      Fails("root{2.5}(4)", u"root", {2.5}, 4, IntegerValue),
      Fails("root{1e19}(4)", u"root", {1e19}, 4, IntegerValue),
      Fails("root{0}(5)", u"root", {0}, 5, ZeroDivide),
      // degrees beyond 32 bits keep their value and their parity
      {"root{3e9}(8)", u"root", {3e9}, 8, std::exp(std::log(8.0) / 3e9)},
      {"root{4294967297}(-1)", u"root", {4294967297.0}, -1, -1},
      Fails("root{4294967296}(-1)", u"root", {4294967296.0}, -1, Invalid),
      {"pow{2}(-3)", u"pow", {2}, -3, 9},
      {"pow{0.5}(2)", u"pow", {0.5}, 2, std::numbers::sqrt2},
      Fails("pow{0.5}(-4)", u"pow", {0.5}, -4, Invalid),
      Fails("pow{-1}(0)", u"pow", {-1}, 0, ZeroDivide),
      Fails("pow{2}(1e200)", u"pow", {2}, 1e200, Overflow),
  };
  // Every real function of the registry has its cases here; the conditional has its own test.
  std::set<String> named;
  // Collects the names that have at least one case.
  for (const TCase& c : cases) named.insert(c.Name);
  for (const TFunction* f : Set.GetAll()) {
    // A registry function without cases, other than the conditional, fails here. Adding a function
    // therefore means adding its cases.
    if (f->ClassType() != TRealIf::ClassInfo()) {
      EXPECT_TRUE(named.contains(f->Name())) << "no cases of " << Utf8(f->Name());
    }
  }
  for (const TCase& c : cases) {
    // One real type per parameter value. log{2} is looked up with one real parameter, sqrt with
    // none.
    const TTypeArray parameterTypes(c.Parameters.size(), FloatInfo());
    const TFunction* f = Set.FindFunction(c.Name, parameterTypes, {FloatInfo()});
    ASSERT_NE(f, nullptr) << c.Call;
    std::vector<TValue> parameters;
    for (const TFloat p : c.Parameters) parameters.push_back(TValue::From(p));
    const TValue arguments[] = {TValue::From(c.Argument)};
    try {
      const TValue result = f->Calculate(parameters, arguments);
      // When a failure was expected but a value came, the value is reported, and the value check
      // below still runs against Expected.
      EXPECT_EQ(c.Failure, TFailure::None) << c.Call << " gave " << result.RawFloat();
      // ASSERT ends the whole test on a non-real result, since RawFloat would then be meaningless.
      ASSERT_EQ(result.TypeInfo(), FloatInfo()) << c.Call;
      ExpectValue(c, result.RawFloat());
    } catch (const Rtl::Exception& error) {
      ExpectFailure(c, error);
    }
  }
}

TEST_F(RealFunctionsTest, SignedZerosPassThroughWhereTheFunctionIsOdd) {
  // tanh must keep the sign of a zero argument, so -0 gives -0 and +0 gives +0.
  EXPECT_TRUE(std::signbit(Calc(u"tanh", -0.0)));
  EXPECT_FALSE(std::signbit(Calc(u"tanh", 0.0)));
  // sqrt(-0) must be -0, as in IEEE 754, not a failure.
  EXPECT_TRUE(std::signbit(Calc(u"sqrt", -0.0)));
  // abs must clear the sign bit of -0.
  EXPECT_FALSE(std::signbit(Calc(u"abs", -0.0)));
}

/// Within relative of the true value (1e-14 unless told), or one unit of the subnormal range
/// (2^-1074) below the normal range, where no double holds all its digits.
void ExpectTrueValue(const char* call, TFloat actual, TFloat truth, TFloat relative = 1e-14) {
  // The tolerance is the larger of the relative bound and 2^-1074, the smallest subnormal. For a
  // truth of 8.95e-309 with relative 1e-14 the relative bound, about 9e-323, wins. For a truth of
  // 0 the tolerance is about 4.9e-324, so only 0 or the smallest subnormal passes.
  const TFloat tolerance = std::max(std::fabs(truth) * relative, std::ldexp(1.0, -1074));
  EXPECT_LE(std::fabs(actual - truth), tolerance) << call << " = " << actual << ", true " << truth;
}

// An exception is recorded as a failure and the loop moves on, so one raising case does not hide
// the rest.
void RealFunctionsTest::ExpectTrueValues(std::span<const TTrueCase> cases, TFloat relative) {
  for (const TTrueCase& c : cases) {
    try {
      // Name and X go through Calc, so only parameterless one-argument functions can appear in
      // these tables.
      ExpectTrueValue(c.Call, Calc(c.Name, c.X), c.True, relative);
    } catch (const Rtl::Exception& e) {
      ADD_FAILURE() << c.Call << " raised " << Utf8(e.Message());
    }
  }
}

TEST_F(RealFunctionsTest, WhereTheFormulasLeaveTheRangeTheValuesAreStillThere) {
  // The largest finite double, passed to arcosh to reach the top of the range.
  const TFloat max = std::numeric_limits<TFloat>::max();
  // True values to twenty digits from arbitrary-precision arithmetic.
  const TTrueCase cases[] = {
      // x + sqrt((x - 1) / (x + 1)) (x + 1) overflows from half the largest double on
      {"arcosh(1e308)", u"arcosh", 1e308, 709.889355822726016},
      {"arcosh(max)", u"arcosh", max, 710.47586007394394204},
      {"arcosh(8.99e307)", u"arcosh", 8.99e307, 709.78288357821549914},
      {"arcosh(max/2)", u"arcosh", max / 2, 709.78271289338399673},
      // cosh and sinh overflow where e^|x| does; their reciprocals underflow silently
      {"sech(710)", u"sech", 710, 8.9525724513502599122e-309},
      {"sech(-800)", u"sech", -800, 0},
      {"sech(709.79)", u"sech", 709.79, 1.1044592213404375651e-308},
      {"sech(-709.79)", u"sech", -709.79, 1.1044592213404375651e-308},
      {"sech(745)", u"sech", 745, 5.6447014609438741527e-324},
      {"cosech(710)", u"cosech", 710, 8.9525724513502599122e-309},
      {"cosech(-720)", u"cosech", -720, -4.0644616048485863057e-313},
      {"cosech(-709.79)", u"cosech", -709.79, -1.1044592213404375651e-308},
      {"cosech(745)", u"cosech", 745, 5.6447014609438741527e-324},
      {"cosech(-1e300)", u"cosech", -1e300, 0},
      // near -1 the negative side keeps the digits of the positive one
      {"arcoth(-1.000001)", u"arcoth", -1.000001, -7.2543291193031805052},
      {"arcoth(-1.0000000001)", u"arcoth", -1.0000000001, -11.859499013905017289},
      {"arcoth(-2)", u"arcoth", -2, -0.5493061443340548457},
      {"arcoth(-1e10)", u"arcoth", -1e10, -1e-10},
      {"artanh(-0.999999)", u"artanh", -0.999999, -7.2543286192476693673},
      {"artanh(-0.999999999998389)", u"artanh", -0.999999999998389, -13.923642744372574147},
      {"artanh(-0.5)", u"artanh", -0.5, -0.5493061443340548457},
      {"artanh(-1e-10)", u"artanh", -1e-10, -1.0000000000000000364e-10},
  };
  // Checks every case against the 1e-14 relative bound, or the subnormal floor where that is
  // larger.
  ExpectTrueValues(cases, 1e-14);
  // The infinities keep their answers: arcosh(inf) is an invalid operation (inf / inf), sech and
  // cosech of an infinity are 0.
  EXPECT_THROW(Calc(u"arcosh", Inf), Rtl::EInvalidOp);
  EXPECT_EQ(Calc(u"sech", -Inf), 0);
  EXPECT_EQ(Calc(u"cosech", Inf), 0);
  // cosech(-710) is a tiny negative value (about -8.95e-309), and its sign must survive.
  EXPECT_TRUE(std::signbit(Calc(u"cosech", -710)));
}

TEST_F(RealFunctionsTest, SmallMagnitudesAndTheEdgeOfTheRangeKeepTheirValues) {
  // Used as an argument: floor(-max) must return -max unchanged.
  const TFloat max = std::numeric_limits<TFloat>::max();
  // The true values of the function at the double argument itself, from mpmath 1.3 at 50
  // digits (mp.dps = 50), rounded to 20: sinh(mpf(x)), 1 / sinh(mpf(x)), asech(mpf(x)),
  // acsch(mpf(x)), atan(1 / mpf(x)) for arccot, cosh(mpf(x)), atanh(mpf(x)), acoth(mpf(x)).
  // floor and ceil of a double from 2^52 on are the double.
  const TTrueCase cases[] = {
      // sinh was 0 and cosech a division by zero up to 1e-12
      {"sinh(1e-13)", u"sinh", 1e-13, 1.0000000000000000304e-13},
      {"sinh(-1e-300)", u"sinh", -1e-300, -1.0000000000000000251e-300},
      {"sinh(1e-310)", u"sinh", 1e-310, 1e-310},
      {"cosech(1e-13)", u"cosech", 1e-13, 9999999999999.9996963},
      {"cosech(-2e-12)", u"cosech", -2e-12, -500000000000.00001006},
      // arsech and arcsch were infinite up to 1e-12, arsech 0 within 1e-12 of 1
      {"arsech(1e-13)", u"arsech", 1e-13, 30.626753389482539171},
      {"arsech(1e-300)", u"arsech", 1e-300, 691.46867507877365049},
      {"arsech(1e-310)", u"arsech", 1e-310, 714.49452600871411041},
      {"arsech(1-1e-13)", u"arsech", 1 - 1e-13, 4.4728311955345451603e-7},
      {"arsech(0.999999)", u"arsech", 0.999999, 0.0014142141516494594586},
      {"arsech(0.75)", u"arsech", 0.75, 0.79536546122390563053},
      {"arsech(0.5)", u"arsech", 0.5, 1.3169578969248167086},
      {"arcsch(-1e-15)", u"arcsch", -1e-15, -35.231923575470630492},
      {"arcsch(1e-13)", u"arcsch", 1e-13, 30.626753389482539171},
      {"arcsch(1e-310)", u"arcsch", 1e-310, 714.49452600871411041},
      {"arcsch(-5e-324)", u"arcsch", -5e-324, -745.13321910194120762},
      // arccot was pi/2 up to 1e-12 on both sides: continuous on each
      {"arccot(-1e-15)", u"arccot", -1e-15, -1.5707963267948956192},
      {"arccot(1e-15)", u"arccot", 1e-15, 1.5707963267948956192},
      {"arccot(-1.1e-12)", u"arccot", -1.1e-12, -1.5707963267937966192},
      {"arccot(-1e-310)", u"arccot", -1e-310, -1.5707963267948966192},
      // every double from 2^52 on is whole
      {"floor(1e300)", u"floor", 1e300, 1e300},
      {"ceil(-1e300)", u"ceil", -1e300, -1e300},
      {"floor(-max)", u"floor", -max, -max},
      {"ceil(2^52+1)", u"ceil", 4503599627370497.0, 4503599627370497.0},
      {"floor(-(2^52-0.5))", u"floor", -4503599627370495.5, -4503599627370496.0},
      // The largest double whose e^x is finite, 709.782712893384 (ln of the largest double
      // rounded down), and the next one, where the other road starts
      {"sinh(709.782712893384)", u"sinh", 709.782712893384, 8.9884656743113660892e+307},
      {"sinh(-709.7827128933841)", u"sinh", -709.7827128933841, -8.9884656743123879594e+307},
      {"cosh(709.782712893384)", u"cosh", 709.782712893384, 8.9884656743113660892e+307},
      {"cosh(709.7827128933841)", u"cosh", 709.7827128933841, 8.9884656743123879594e+307},
      {"sech(-709.782712893384)", u"sech", -709.782712893384, 1.112536929253627111e-308},
      {"sech(709.7827128933841)", u"sech", 709.7827128933841, 1.1125369292535006302e-308},
      {"cosech(709.782712893384)", u"cosech", 709.782712893384, 1.112536929253627111e-308},
      {"cosech(-709.7827128933841)", u"cosech", -709.7827128933841, -1.1125369292535006302e-308},
      // sinh and cosh overflowed from 709.78, where e^|x| does
      {"cosh(710)", u"cosh", 710, 1.1169973830808555156e308},
      {"sinh(-710)", u"sinh", -710, -1.1169973830808555156e308},
      {"cosh(-709.79)", u"cosh", -709.79, 9.054204815152345547e307},
      {"sinh(710.475)", u"sinh", 710.475, 1.7961476505485222628e308},
      {"cosh(710.4758600739439)", u"cosh", 710.4758600739439, 1.7976931348621743821e308},
      // artanh and arcoth were infinite within 1e-12 of their poles
      {"artanh(1-1e-13)", u"artanh", 1 - 1e-13, 15.313221246314329389},
      {"artanh(-(1-1e-13))", u"artanh", -(1 - 1e-13), -15.313221246314329389},
      {"arcoth(1+1e-13)", u"arcoth", 1 + 1e-13, 15.313776493456392959},
      {"arcoth(-(1+1e-13))", u"arcoth", -(1 + 1e-13), -15.313776493456392959},
  };
  // Within four units in the last place.
  ExpectTrueValues(cases, 4 * std::numeric_limits<TFloat>::epsilon());
}

TEST_F(RealFunctionsTest, SinhAndCoshTellTheirRangeWithoutAnExponential) {
  // The range test compares |x| with 709.782712893384, the largest double whose exponential is
  // finite: the platform's exp agrees on both sides of it.
  const TFloat largest = 709.782712893384;
  // The next double above largest, where the platform's exp gives infinity.
  const TFloat next = std::nextafter(largest, Inf);
  // These two lines test the platform's exp, not the registry, so a platform whose exp disagrees
  // at this edge fails here first.
  EXPECT_TRUE(std::isfinite(std::exp(largest)));
  EXPECT_TRUE(std::isinf(std::exp(next)));
  // On both sides the values are those of the edge cases above; the infinities and NaN keep
  // theirs.
  EXPECT_EQ(Calc(u"sinh", -Inf), -Inf);
  EXPECT_EQ(Calc(u"cosh", Inf), Inf);
  EXPECT_TRUE(std::isnan(Calc(u"cosh", NaN)));
  EXPECT_TRUE(std::isnan(Calc(u"sech", NaN)));
}

TEST_F(RealFunctionsTest, NearOneTheInverseFunctionsKeepTheDigitsOfXMinusOne) {
  // Regression: arcosh(1.0000000000000002) was 2.10734243388799e-8 and arcsec(1.0000000077723814)
  // 0.000124678637337699: 1 / x rounded, or the logarithm of a sum near 1, had lost the digits
  // of x - 1. True values of the function at the double argument itself, from mpmath 1.3 at 50
  // digits (mp.dps = 50), rounded to 20: acosh(mpf(x)), asec(mpf(x)), acsc(mpf(x)); on both
  // sides of 1.25, where the other road starts.
  const TTrueCase cases[] = {
      {"arcosh(1.0000000000000002)", u"arcosh", 1.0000000000000002, 2.1073424255447015504e-8},
      {"arcosh(1.0000000000000004)", u"arcosh", 1.0000000000000004, 2.9802322387695311397e-8},
      {"arcosh(1.0000000001)", u"arcosh", 1.0000000001, 0.000014142136208675861355},
      {"arcosh(1.0000000077723814)", u"arcosh", 1.0000000077723814, 0.00012467863806665815585},
      {"arcosh(1.001)", u"arcosh", 1.001, 0.044717633608306847513},
      {"arcosh(1.1)", u"arcosh", 1.1, 0.44356825438511538295},
      {"arcosh(1.2499999999999998)", u"arcosh", 1.2499999999999998, 0.69314718055994501336},
      {"arcosh(1.25)", u"arcosh", 1.25, 0.69314718055994530942},
      {"arcsec(1.0000000077723814)", u"arcsec", 1.0000000077723814, 0.00012467863774364151481},
      {"arcsec(-1.0000000077723814)", u"arcsec", -1.0000000077723814, 3.1414679749520495969},
      {"arcsec(1.0000000000000002)", u"arcsec", 1.0000000000000002, 2.1073424255447013944e-8},
      {"arcsec(-1.0000000000000002)", u"arcsec", -1.0000000000000002, 3.141592632516368983},
      {"arcsec(1.00001)", u"arcsec", 1.00001, 0.0044721173212346034193},
      {"arcsec(-1.1)", u"arcsec", -1.1, 2.7118929874383685448},
      {"arcsec(1.2499999999999998)", u"arcsec", 1.2499999999999998, 0.64350110879328414996},
      {"arcsec(-1.25)", u"arcsec", -1.25, 2.4980915447965088517},
      {"arccsc(1.0000000077723814)", u"arccsc", 1.0000000077723814, 1.5706716481571529777},
      {"arccsc(-1.0000000077723814)", u"arccsc", -1.0000000077723814, -1.5706716481571529777},
      {"arccsc(1.0000000000000002)", u"arccsc", 1.0000000000000002, 1.5707963057214723638},
      {"arccsc(-1.00001)", u"arccsc", -1.00001, -1.5663242094736620158},
      {"arccsc(1.1)", u"arccsc", 1.1, 1.1410966606434719256},
      {"arccsc(-1.2499999999999998)", u"arccsc", -1.2499999999999998, -0.92729521800161246928},
      {"arccsc(1.25)", u"arccsc", 1.25, 0.92729521800161223243},
  };
  // Within four units in the last place.
  ExpectTrueValues(cases, 4 * std::numeric_limits<TFloat>::epsilon());
  // From 1 + 2^-52 to 1.25 in 400 steps, against identities that take half the angle, in long
  // double: arcosh x = 2 arsinh sqrt((x - 1)/2), arcsec x = 2 arcsin sqrt((x - 1)/(2x)), arccsc(-x)
  // = arcsec x - pi/2 (x - 1 is exact in both precisions).
  const TFloat ulps = 4 * std::numeric_limits<TFloat>::epsilon();
  // 401 points, k from 0 to 400 inclusive.
  for (int k = 0; k <= 400; ++k) {
    // x - 1 grows geometrically from 2^-52 (k = 0) to 0.25 (k = 400), since 0.25/2^-52 = 2^50.
    // Each step multiplies x - 1 by 2^0.125 (about 1.09), and at k = 200 x - 1 is 2^-27.
    const TFloat x = 1 + std::pow(0.25 / 0x1p-52, k / 400.0) * 0x1p-52;
    // x lies in [1, 1.25], so x - 1 is exact in double and carries every digit of the argument.
    const long double d = static_cast<long double>(x) - 1;
    // Computed once and shared by the arcsec and arccsc checks.
    const long double secant = 2 * std::asin(std::sqrt(d / (2 * static_cast<long double>(x))));
    // arcosh is compared with 2 arsinh sqrt((x - 1)/2) in long double, rounded to TFloat.
    ExpectTrueValue("arcosh", Calc(u"arcosh", x),
                    static_cast<TFloat>(2 * std::asinh(std::sqrt(d / 2))), ulps);
    ExpectTrueValue("arcsec", Calc(u"arcsec", x), static_cast<TFloat>(secant), ulps);
    // arccsc(-x) is checked through arcsec x - π/2, with π in long double.
    ExpectTrueValue("arccsc", Calc(u"arccsc", -x),
                    static_cast<TFloat>(secant - std::numbers::pi_v<long double> / 2), ulps);
  }
}

// Checks that artanh and arcoth are exactly odd across a wide range and agree with a long double
// reference.
TEST_F(RealFunctionsTest, ArtanhAndArcothAreOddToTheLastBit) {
  // From 0.1 to 1 - 1.1e-15, and from 1 + 1e-15 to 1e22.
  for (int i = 1; i < 300; ++i) {
    // i = 1 gives x of about 0.109, and i = 299 gives 1 - 10^-14.95, about 1 - 1.1e-15.
    const TFloat x = 1 - std::pow(10, -i / 20.0);
    // i = 1 gives 1 + 10^-14.875, about 1 + 1.33e-15, and i = 299 gives 10^22.375.
    const TFloat y = 1 + std::pow(10, i / 8.0 - 15);
    // Exact equality: the negative side must be the bitwise negation of the positive side, not
    // merely close to it.
    EXPECT_EQ(Calc(u"artanh", -x), -Calc(u"artanh", x)) << x;
    EXPECT_EQ(Calc(u"arcoth", -y), -Calc(u"arcoth", y)) << y;
    // A long double atanh is the reference, rounded to TFloat and checked with the default 1e-14.
    const long double truth = std::atanh(static_cast<long double>(x));
    ExpectTrueValue("artanh(-x)", Calc(u"artanh", -x), static_cast<TFloat>(-truth));
  }
  // The failures keep their kind on both sides.
  EXPECT_THROW(Calc(u"artanh", -2), Rtl::EInvalidOp);
  EXPECT_THROW(Calc(u"arcoth", -0.5), Rtl::EInvalidOp);
  // The pole at -0 of arcoth fails as an invalid operation, the same kind as arcoth(0).
  EXPECT_THROW(Calc(u"arcoth", -0.0), Rtl::EInvalidOp);
  // artanh keeps the sign of a zero argument.
  EXPECT_TRUE(std::signbit(Calc(u"artanh", -0.0)));
}

// --- the conditional ----------------------------------------------------------------------------

TEST_F(RealFunctionsTest, IfChoosesByItsCondition) {
  // The conditional has a Boolean parameter and two real arguments.
  const TFunction* f = Set.FindFunction(u"if", {BooleanInfo()}, {FloatInfo(), FloatInfo()});
  ASSERT_NE(f, nullptr);
  // The same two arguments serve every case, so a result of 10 or 20 shows which one was chosen.
  const TValue arguments[] = {TValue::From(10.0), TValue::From(20.0)};
  // Besides true and false, the condition accepts an empty TValue, which picks the second argument
  // like false, and an integer 1, which picks the first. Text is rejected, as below.
  struct {
    const char* Call;
    TValue Condition;
    TFloat Expected;
  } const cases[] = {
      {"if{1<2}(10 20)", TValue::FromBoolean(true), 10},
      {"if{1>2}(10 20)", TValue::FromBoolean(false), 20},
      {"if{NULL}(10 20)", TValue(), 20},
      {"if with an integer 1", TValue::FromInteger(1), 10},
  };
  for (const auto& c : cases) {
    const TValue parameters[] = {c.Condition};
    const TValue result = f->Calculate(parameters, arguments);
    EXPECT_EQ(result.TypeInfo(), FloatInfo()) << c.Call;
    EXPECT_EQ(result.RawFloat(), c.Expected) << c.Call;
  }
  // The text "True" is not read as a Boolean; the call must raise exactly EInvalidCast.
  const TValue text[] = {TValue::FromString(u"True")};
  try {
    f->Calculate(text, arguments);
    // Reached only when no exception was raised.
    ADD_FAILURE() << "a text condition was read";
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(typeid(e), typeid(Rtl::EInvalidCast));
    EXPECT_EQ(Utf8(e.Message()), "Invalid class typecast");
  }
}

template <class T>
TArray<T> Vector(std::vector<T> items) {
  // Moves the items into a TArray to build test values.
  return TArray<T>(std::move(items));
}

template <class T>
std::vector<T> Items(const TValue& v) {
  // Reads the TValue as a TArray of T and copies it into a std::vector, so gtest can compare and
  // print it.
  const TArray<T> a = v.AsType<TArray<T>>();
  return std::vector<T>(a.begin(), a.end());
}

TEST(ElementwiseIf, VectorsChooseItemByItemFromArraysOrScalars) {
  // The condition true, false, true decides, element by element, which argument supplies each
  // item.
  const auto condition = TValue::From(Vector<bool>({true, false, true}));
  const auto a = TValue::From(Vector<TFloat>({1, 2, 3}));
  const auto b = TValue::From(Vector<TFloat>({4, 5, 6}));
  const auto x = TValue::From(7.0), y = TValue::From(8.0);
  const TValue parameters[] = {condition};
  // Every call shares the same condition parameter; only the two arguments vary.
  const auto calc = [&](const TFunction& f, TValue first, TValue second) {
    const TValue arguments[] = {first, second};
    return Items<TFloat>(f.Calculate(parameters, arguments));
  };
  // The four variants differ in which argument is a scalar: neither, both, the first (Scalar1) or
  // the second (Scalar2).
  const auto arrays = TFunction::Create<TArrayIfFunction<TFloat>>();
  const auto scalars = TFunction::Create<TArrayIfFunctionScalar<TFloat>>();
  const auto scalar1 = TFunction::Create<TArrayIfFunctionScalar1<TFloat>>();
  const auto scalar2 = TFunction::Create<TArrayIfFunctionScalar2<TFloat>>();
  // True positions take a (1 and 3) and the false position takes b (5), giving 1, 5, 3.
  EXPECT_EQ(calc(*arrays, a, b), (std::vector<TFloat>{1, 5, 3}));
  EXPECT_EQ(calc(*scalars, x, y), (std::vector<TFloat>{7, 8, 7}));
  // A scalar first argument fills every true position: 7, then 5 from b, then 7.
  EXPECT_EQ(calc(*scalar1, x, b), (std::vector<TFloat>{7, 5, 7}));
  EXPECT_EQ(calc(*scalar2, a, y), (std::vector<TFloat>{1, 8, 3}));

  // The array variants take a Boolean vector as their parameter.
  EXPECT_EQ(arrays->ParameterTypes(), TTypeArray{BooleanVectorInfo()});
  EXPECT_EQ(scalar1->ArgumentTypes(), (TTypeArray{FloatInfo(), FloatVectorInfo()}));
  EXPECT_EQ(scalar2->ResultType(), FloatVectorInfo());
  // The signature text gives the name, the parameter types in braces, the arguments separated by
  // spaces in parentheses, and the result after the arrow.
  EXPECT_EQ(Utf8(scalar2->ToString()),
            "if{TArray<Boolean>}(TArray<TFloat> TFloat)->(TArray<TFloat>)");
  EXPECT_EQ(Utf8(TArrayIfFunction<TFloat>::ClassInfo()->Name), "TArrayIfFunction<TFloat>");
  // Each element-wise class must derive from TBaseArrayIfFunction of the same element type.
  EXPECT_EQ(TArrayIfFunction<TFloat>::ClassInfo()->Parent,
            TBaseArrayIfFunction<TFloat>::ClassInfo());
}

TEST(ElementwiseIf, AnArrayOfAnotherLengthRaisesIndexCount) {
  const auto f = TFunction::Create<TArrayIfFunction<TFloat>>();
  const TValue parameters[] = {TValue::From(Vector<bool>({true, false, true}))};
  // The second argument has 2 items, while the condition and the first argument have 3.
  const TValue arguments[] = {TValue::From(Vector<TFloat>({1, 2, 3})),
                              TValue::From(Vector<TFloat>({4, 5}))};
  try {
    f->Calculate(parameters, arguments);
    ADD_FAILURE() << "lengths 3 and 2 were accepted";
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(typeid(e), typeid(EIndexCount));
    // The message gives the length the function expected (3) and the length it got (2).
    EXPECT_EQ(Utf8(e.Message()), "Error of index count. Expected 3 got 2.");
  }
}

TEST(ElementwiseIf, MatricesAndBlocksCheckEveryLevel) {
  using TMatrix = TArray<TArray<TFloat>>;
  // The condition is ragged, with rows of length 2 and 1; the arguments must match it row by row.
  const TArray<TArray<bool>> condition({Vector<bool>({true, false}), Vector<bool>({false})});
  const TValue parameters[] = {TValue::From(condition)};
  const TMatrix a({Vector<TFloat>({1, 2}), Vector<TFloat>({3})});
  const auto f = TFunction::Create<TMatrixIfFunctionScalar2<TFloat>>();
  // The second argument is the scalar 0, which fills every false position.
  const TValue arguments[] = {TValue::From(a), TValue::From(0.0)};
  // Row 0 keeps a's 1 and takes 0, and row 1 takes 0, since its only condition is false.
  const TMatrix r = f->Calculate(parameters, arguments).AsType<TMatrix>();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ((std::vector<TFloat>(r[0].begin(), r[0].end())), (std::vector<TFloat>{1, 0}));
  EXPECT_EQ((std::vector<TFloat>(r[1].begin(), r[1].end())), (std::vector<TFloat>{0}));

  // The outer count matches (2 rows), but the second row has 2 items against the condition's 1.
  // This shows each row's length is checked, not only the number of rows.
  const TMatrix ragged({Vector<TFloat>({1, 2}), Vector<TFloat>({3, 4})});
  const TValue wrong[] = {TValue::From(ragged), TValue::From(0.0)};
  try {
    f->Calculate(parameters, wrong);
    ADD_FAILURE() << "a row of another length was accepted";
  } catch (const EIndexCount& e) {
    EXPECT_EQ(Utf8(e.Message()), "Error of index count. Expected 1 got 2.");
  }

  // A block of Booleans.
  using TBlock = TArray<TArray<TArray<bool>>>;
  // A 1×1×2 block holding true, false.
  const TBlock cube({TArray<TArray<bool>>({Vector<bool>({true, false})})});
  const auto g = TFunction::Create<TBlockIfFunctionScalar<bool>>();
  const TValue blockParameters[] = {TValue::From(cube)};
  // Both arguments are scalar Booleans. A true position takes the first (false) and a false
  // position takes the second (true), so the single row becomes false, true.
  const TValue flags[] = {TValue::FromBoolean(false), TValue::FromBoolean(true)};
  const TBlock chosen = g->Calculate(blockParameters, flags).AsType<TBlock>();
  const auto& row = chosen[0][0];
  ASSERT_EQ(row.size(), 2u);
  EXPECT_FALSE(row[0]);
  EXPECT_TRUE(row[1]);
  // The result is a Boolean block, matching the shape of the condition.
  EXPECT_EQ(g->ResultType(), BooleanBlockInfo());
}

}  // namespace
