// Operators and the operator set: type caches, operator texts, class descriptors of the
// templates, run-time operators over a record's declared overloads, the three lookup passes,
// ownership and the operator table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/base_assemblies.hpp"
#include "core/exceptions.hpp"
#include "core/operators.hpp"
#include "core/operators_logical.hpp"
#include "core/operators_real.hpp"

using namespace Zuvevoru;
using Rtl::ToUtf8;
using TOT = TOperatorType;

namespace {

// Runs f and requires it to raise an Rtl::Exception whose type is E and whose text equals message
// exactly. Returning normally is a failure. The type check uses typeid equality rather than a
// cast, so it wants E itself, not a class derived from E. An exception that does not derive from
// Rtl::Exception is not caught here and leaves the test.
template <class E>
void ExpectRaises(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "nothing raised, expected: " << message;
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(typeid(e), typeid(E)) << e.what();
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// --- a record type that declares operator overloads -------------------------------------------

struct TTallyNumber {
  // The only payload of the record. The overloads below read it through Read and write it through
  // MakeTally.
  double Value;
};

}  // namespace

// Lets Rtl::TypeInfoOf<TTallyNumber> resolve. It is declared before any use, and its body comes
// after TallyOverloads, whose address it needs.
template <>
struct Rtl::TypeProvider<TTallyNumber> {
  static PTypeInfo Get();
};

namespace {

// Tests compare the result by pointer. That works because Get keeps one descriptor in a static.
PTypeInfo Tally() { return Rtl::TypeInfoOf<TTallyNumber>(); }

// Takes either a tally or a plain float. The mixed overload (Float, Tally) hands TallySum a float
// as its first operand, so both kinds must read as a number.
double Read(const TValue& v) {
  if (v.TypeInfo() == Tally()) return v.AsType<TTallyNumber>().Value;
  return v.AsFloat();
}
TValue MakeTally(double x) { return TValue::From(TTallyNumber{x}); }

// Serves both &op_Addition entries. Thanks to Read, (Float, Tally) and (Tally, Tally) share one
// body.
TValue TallySum(std::span<const TValue> args) { return MakeTally(Read(args[0]) + Read(args[1])); }
TValue TallyDifference(std::span<const TValue> args) {
  return MakeTally(Read(args[0]) - Read(args[1]));
}
TValue TallyQuotient(std::span<const TValue> args) {
  // Raises with the library's own message text, so the run-time operator test can check that the
  // overload's exception reaches the caller unchanged.
  if (Read(args[1]) == 0) throw Rtl::EZeroDivide(std::u16string(Rtl::SZeroDivide));
  return MakeTally(Read(args[0]) / Read(args[1]));
}
TValue TallyNegation(std::span<const TValue> args) { return MakeTally(-Read(args[0])); }
// The body of the "Create" entry. It is a class routine, not an operator, so the run-time operator
// refuses it even though it is callable.
TValue TallyCopy(std::span<const TValue> args) { return args[0]; }

// Lists the record's overloads. Each entry gives a name, its parameter types, a result type and a
// callable. The vector is a function-local static, built on the first call, so t and f only matter
// then. The two &op_Addition entries differ in their first parameter. The &op_Multiply entry has
// no callable, which the lookups report as an error.
const std::vector<Rtl::TOperatorOverload>& TallyOverloads() {
  const PTypeInfo t = Tally();
  const PTypeInfo f = FloatInfo();
  static const std::vector<Rtl::TOperatorOverload> overloads = {
      {u"&op_Addition", {t, t}, t, TallySum},
      {u"&op_Addition", {f, t}, t, TallySum},
      {u"&op_Subtraction", {t, t}, t, TallyDifference},
      {u"&op_Division", {t, t}, t, TallyQuotient},
      {u"&op_UnaryNegation", {t}, t, TallyNegation},
      // Declared but not callable.
      {u"&op_Multiply", {t, t}, t, nullptr},
      // A class routine that is no operator.
      {u"Create", {t}, t, TallyCopy},
  };
  return overloads;
}

}  // namespace

// Passes the overload list as a function pointer, not the vector. The static makes every call
// return the same descriptor.
Rtl::PTypeInfo Rtl::TypeProvider<TTallyNumber>::Get() {
  static const PTypeInfo info = Detail::NewRecordType(u"TTallyNumber", &TallyOverloads);
  return info;
}

namespace {

// --- probes: operators with chosen types that count their questions and log their end --------

struct TProbeLog {
  // Counts every call to the probes' protected type getters, which shows whether the base class
  // caches their answers.
  int TypeQuestions = 0;
  // Tags in the order the probes were destroyed. The ownership test reads the order in which the
  // set frees its operators from this.
  std::vector<std::string> Destroyed;
};

// A unary operator whose type, operand and result are all chosen by the caller. Its type need not
// be unary, which lets the tests give the set and ToString mismatched operators. The log is
// optional.
class TProbeUnary : public TUnaryOperator {
 public:
  TProbeUnary(TOT t, PTypeInfo operand, PTypeInfo result, std::string tag = "",
              TProbeLog* log = nullptr)
      : FType(t), FOperand(operand), FResult(result), FTag(std::move(tag)), FLog(log) {}
  // Records the tag only when a log was given, so probes made without one leave no trace.
  ~TProbeUnary() override {
    if (FLog != nullptr) FLog->Destroyed.push_back(FTag);
  }
  TOT GetAType() const override { return FType; }
  // Returns its operand unchanged. The lookup tests only compare which operator was found, never a
  // result.
  TValue CalculateUnary(const TValue& operand) const override { return operand; }

 protected:
  // These protected getters are what the public OperandType and ReturnType ask. They are counted
  // to show that each is asked only once.
  PTypeInfo DoGetOperandType() const override { return Count(FOperand); }
  PTypeInfo DoGetReturnType() const override { return Count(FResult); }

 private:
  PTypeInfo Count(PTypeInfo t) const {
    if (FLog != nullptr) ++FLog->TypeQuestions;
    return t;
  }
  TOT FType;
  PTypeInfo FOperand;
  PTypeInfo FResult;
  std::string FTag;
  TProbeLog* FLog;
};

// The binary counterpart of TProbeUnary. CalculateBinary returns its first operand, and all three
// type getters are counted.
class TProbeBinary : public TBinaryOperator {
 public:
  TProbeBinary(TOT t, PTypeInfo operand1, PTypeInfo operand2, PTypeInfo result,
               std::string tag = "", TProbeLog* log = nullptr)
      : FType(t),
        FOperand1(operand1),
        FOperand2(operand2),
        FResult(result),
        FTag(std::move(tag)),
        FLog(log) {}
  ~TProbeBinary() override {
    if (FLog != nullptr) FLog->Destroyed.push_back(FTag);
  }
  TOT GetAType() const override { return FType; }
  TValue CalculateBinary(const TValue& a, const TValue&) const override { return a; }

 protected:
  PTypeInfo DoGetOperand1Type() const override { return Count(FOperand1); }
  PTypeInfo DoGetOperand2Type() const override { return Count(FOperand2); }
  PTypeInfo DoGetReturnType() const override { return Count(FResult); }

 private:
  PTypeInfo Count(PTypeInfo t) const {
    if (FLog != nullptr) ++FLog->TypeQuestions;
    return t;
  }
  TOT FType;
  PTypeInfo FOperand1;
  PTypeInfo FOperand2;
  PTypeInfo FResult;
  std::string FTag;
  TProbeLog* FLog;
};

// Classes for the compatible pass: an operand of a descendant class fits an operator over its
// ancestor.
class TShape : public Rtl::TObject {
  ZORVAN_CLASS(TShape)
};
class TCircle : public TShape {
  ZORVAN_CLASS(TCircle)
};
// Makes TShape the parent of TCircle, so a lookup can accept a circle where an operator expects a
// shape, but not the reverse.
ZORVAN_DEFINE_CLASS(TShape, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TCircle, TShape)

PTypeInfo ShapeInfo() { return Rtl::TypeInfoOf<TShape*>(); }
// Pointer types, because the operators over these classes take object pointers.
PTypeInfo CircleInfo() { return Rtl::TypeInfoOf<TCircle*>(); }

// Without a descriptor of its own it reports its template instance's.
class TShapeNot : public TGenericNotOperator<TShape*> {
 public:
  // True only for a null shape. The compatible-pass test passes a real circle and expects false.
  bool Evaluate(TShape* x) const override { return x == nullptr; }
};

// A class derived from a shipped one inherits its IsRealized.
class TPlainAdd : public TRealAdd {
  // Declares no IsRealized of its own. Its result in IsRealizedAndFactories shows that the lookup
  // reaches the one on TRealAdd.
  ZORVAN_CLASS(TPlainAdd)
};
ZORVAN_DEFINE_CLASS(TPlainAdd, TRealAdd)

void ExpectSameBoolean(const TValue& v, bool expected) {
  // ASSERT stops the helper when the type differs, so RawBoolean is only read from a boolean.
  ASSERT_EQ(v.TypeInfo(), BooleanInfo());
  EXPECT_EQ(v.RawBoolean(), expected);
}

// --- type caches and texts --------------------------------------------------------------------

TEST(Operator, TypesAreAskedOnceThenCached) {
  TProbeLog log;
  TProbeBinary binary(TOT::otAdd, FloatInfo(), BooleanInfo(), FloatInfo(), "b", &log);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(binary.Operand1Type(), FloatInfo());
    EXPECT_EQ(binary.Operand2Type(), BooleanInfo());
    EXPECT_EQ(binary.ReturnType(), FloatInfo());
  }
  // Three getters, each asked once over three rounds, make 3. Without the cache the count would be
  // 9.
  EXPECT_EQ(log.TypeQuestions, 3);
  TProbeUnary unary(TOT::otMinus, FloatInfo(), FloatInfo(), "u", &log);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(unary.OperandType(), FloatInfo());
    EXPECT_EQ(unary.ReturnType(), FloatInfo());
  }
  // The unary probe adds one question each for its operand and its result, so 3 + 2 = 5.
  EXPECT_EQ(log.TypeQuestions, 5);
}

TEST(Operator, PropertiesComeFromTheOperatorTable) {
  const TRealAbsolute absolute;
  // Arity, position and sign are not overridden by the class. They follow from AType alone.
  EXPECT_EQ(absolute.AType(), TOT::otAbsolute);
  EXPECT_EQ(absolute.Arity(), TOperatorArity::oaUnary);
  EXPECT_EQ(absolute.Position(), TOperatorPosition::opOutfix);
  EXPECT_EQ(absolute.Sign(), u"||");
  const TRealPower power;
  EXPECT_EQ(power.Arity(), TOperatorArity::oaBinary);
  EXPECT_EQ(power.Position(), TOperatorPosition::opInfix);
  EXPECT_EQ(power.Sign(), u"^");
}

TEST(Operator, TextsPlaceTheSignAsItsPositionSays) {
  struct TCase {
    std::unique_ptr<TOperator> Op;
    const char16_t* Text;
  };
  // The position decides where the sign goes: infix between the operands, prefix before, postfix
  // after (the factorial's "!" is followed by the "=" of the result, which reads like "!="),
  // outfix around both sides. The last case shows the text comes from the type and the operand
  // types, not from the class.
  TCase cases[] = {
      {std::make_unique<TRealAdd>(), u"Operator (TFloat)+(TFloat)=(TFloat)"},
      {std::make_unique<TRealLessorequal>(), u"Operator (TFloat)\u2264(TFloat)=(Boolean)"},
      {std::make_unique<TRealMinus>(), u"Operator -(TFloat)=(TFloat)"},
      {std::make_unique<TRealFactorial>(), u"Operator (TFloat)!=(TFloat)"},
      {std::make_unique<TRealAbsolute>(), u"Operator |(TFloat)|=(TFloat)"},
      {std::make_unique<TRealSquareRoot>(), u"Operator \u221A(TFloat)=(TFloat)"},
      {std::make_unique<TBooleanNumberOperator>(), u"Operator #(Boolean)=(TFloat)"},
      {std::make_unique<TProbeUnary>(TOT::otNorm, FloatVectorInfo(), FloatInfo()),
       u"Operator \u2016(TArray<TFloat>)\u2016=(TFloat)"},
  };
  // Compares in UTF-8 so that a failure prints readable text instead of char16_t code units.
  for (const TCase& c : cases) EXPECT_EQ(ToUtf8(c.Op->ToString()), ToUtf8(c.Text));
}

TEST(Operator, UnaryTextRefusesAnInfixPosition) {
  // A unary operator that claims a binary type has no place for its sign.
  const TProbeUnary odd(TOT::otAdd, FloatInfo(), FloatInfo());
  // ToString finds no unary layout for an infix position and names that position in its message.
  ExpectRaises<Rtl::ENotImplemented>([&] { (void)odd.ToString(); },
                                     "Build unary operator: position = opInfix");
}

// --- class descriptors -------------------------------------------------------------------------

std::vector<std::string> Ancestry(Rtl::TClass c) {
  // Walks the Parent links up to the root, nearest class first, and stops at null.
  std::vector<std::string> names;
  for (; c != nullptr; c = c->Parent) names.push_back(ToUtf8(c->Name));
  return names;
}

TEST(OperatorClasses, TemplateInstancesHaveGenericNamesInTheAncestry) {
  // Template instances appear with their arguments written out. TRealAdd derives from TAddOperator
  // directly, so its chain has no generic instance.
  EXPECT_EQ(Ancestry(TRealSquareRoot::ClassInfo()),
            (std::vector<std::string>{
                "TRealSquareRoot", "TGenericSquareRootOperator<TFloat,TFloat>",
                "TGenericUnaryOperator<TFloat,TFloat>", "TUnaryOperator", "TOperator", "TObject"}));
  EXPECT_EQ(Ancestry(TBooleanAndOperator::ClassInfo()),
            (std::vector<std::string>{"TBooleanAndOperator", "TGenericAndOperator<Boolean,Boolean>",
                                      "TGenericBinaryOperator<Boolean,Boolean,Boolean>",
                                      "TBinaryOperator", "TOperator", "TObject"}));
  EXPECT_EQ(Ancestry(TRealAdd::ClassInfo()),
            (std::vector<std::string>{"TRealAdd", "TAddOperator", "TBinaryOperator", "TOperator",
                                      "TObject"}));
  // TShapeNot declares no class of its own, so it reports the template instance's. The argument
  // appears as TShape, not TShape*, and bool appears as Boolean.
  EXPECT_EQ(ToUtf8(TShapeNot::ClassInfo()->Name), "TGenericNotOperator<TShape>");
  using TElementLess = TBaseGenericLessOperator<TArray<TFloat>, TFloat, TArray<bool>>;
  EXPECT_EQ(ToUtf8(TElementLess::ClassInfo()->Name),
            "TBaseGenericLessOperator<TArray<TFloat>,TFloat,TArray<Boolean>>");
  // The same instance has one descriptor; an object reports its own class.
  using TRealUnary = TGenericUnaryOperator<TFloat, TFloat>;
  // The instance reached by name and the one reached through two Parent links are the same object.
  EXPECT_EQ(TRealUnary::ClassInfo(), TRealSquareRoot::ClassInfo()->Parent->Parent);
  EXPECT_EQ(TRealSquareRoot().ClassType(), TRealSquareRoot::ClassInfo());
  // The registry recognises template instances by their names.
  EXPECT_TRUE(Base::TClassFinder::IsClassGeneric(TRealUnary::ClassInfo()));
  EXPECT_FALSE(Base::TClassFinder::IsClassGeneric(TRealSquareRoot::ClassInfo()));
}

TEST(OperatorClasses, IsRealizedAndFactories) {
  // Gives -1 when IsRealized cannot be found, otherwise 1 or 0 from calling it.
  const auto realized = [](Rtl::TClass c) -> int {  // -1: none declared
    Rtl::TClassFunction f = c->FindClassFunction(u"IsRealized");
    return f == nullptr ? -1 : f() ? 1 : 0;
  };
  // None of the abstract bases or the generic add instance declare IsRealized. The two run-time
  // operator classes declare it and answer false.
  EXPECT_EQ(realized(TOperator::ClassInfo()), -1);
  EXPECT_EQ(realized(TBinaryOperator::ClassInfo()), -1);
  EXPECT_EQ(realized(TAddOperator::ClassInfo()), -1);
  EXPECT_EQ(realized(TGenericAddOperator<TFloat, TFloat, TFloat>::ClassInfo()), -1);
  EXPECT_EQ(realized(TRealAdd::ClassInfo()), 1);
  EXPECT_EQ(realized(TPlainAdd::ClassInfo()), 1);
  EXPECT_EQ(realized(TRuntimeUnaryOperator::ClassInfo()), 0);
  EXPECT_EQ(realized(TRuntimeBinaryOperator::ClassInfo()), 0);
  // Abstract classes cannot be made; complete ones are made with empty caches.
  EXPECT_EQ(TOperator::ClassInfo()->Create, nullptr);
  EXPECT_EQ(TGenericNotOperator<bool>::ClassInfo()->Create, nullptr);
  ASSERT_NE(TBooleanOrOperator::ClassInfo()->Create, nullptr);
  // Create hands back a TObject. The dynamic_cast checks that it is the concrete class and that
  // its type is otOr.
  std::unique_ptr<Rtl::TObject> made = TBooleanOrOperator::ClassInfo()->Create();
  auto* op = dynamic_cast<TBooleanOrOperator*>(made.get());
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->AType(), TOT::otOr);
}

// --- run-time operators -------------------------------------------------------------------------

TEST(RuntimeOperator, CallsTheDeclaredOverloadWithTheOperandsInOrder) {
  // Binds the named overload of the tally type. The first type given is reported as Overloader.
  const TRuntimeBinaryOperator minus(TOT::otSubtract, Tally(), Tally(), Tally(),
                                     u"&op_Subtraction");
  EXPECT_EQ(minus.AType(), TOT::otSubtract);
  EXPECT_EQ(minus.Overloader(), Tally());
  EXPECT_EQ(minus.ReturnType(), Tally());
  const TValue operands[] = {MakeTally(10), MakeTally(3)};
  // 10 - 3 = 7. Swapped operands would give -7, so this shows the operands keep their order.
  const TValue r = minus.Calculate(operands);
  ASSERT_EQ(r.TypeInfo(), Tally());
  EXPECT_EQ(r.AsType<TTallyNumber>().Value, 7);

  const TRuntimeUnaryOperator negation(TOT::otMinus, Tally(), u"&op_UnaryNegation");
  EXPECT_EQ(negation.OperandType(), Tally());
  const TValue operand[] = {MakeTally(4)};
  // The negation overload turns 4 into -4.
  EXPECT_EQ(negation.Calculate(operand).AsType<TTallyNumber>().Value, -4);
  EXPECT_EQ(ToUtf8(negation.ToString()), "Operator -(TTallyNumber)=(TTallyNumber)");
}

TEST(RuntimeOperator, ExceptionsOfTheOverloadPassThrough) {
  const TRuntimeBinaryOperator divide(TOT::otDivide, Tally(), Tally(), Tally(), u"&op_Division");
  const TValue operands[] = {MakeTally(1), MakeTally(0)};
  // The overload's EZeroDivide reaches the caller with its own type and text, without being
  // wrapped.
  ExpectRaises<Rtl::EZeroDivide>([&] { divide.Calculate(operands); },
                                 "Floating point division by zero");
}

TEST(RuntimeOperator, RefusesWhatIsNoCallableOperatorOverload) {
  // Three ways to fail. "Create" exists but is no operator. &op_Multiply is declared without a
  // callable. (Tally, Boolean) matches neither &op_Addition parameter list. Each is refused in the
  // constructor with the name in the message.
  ExpectRaises<EZuvevoru>([] { TRuntimeUnaryOperator(TOT::otMinus, Tally(), u"Create"); },
                          "Method is not an overloaded operator Create.");
  ExpectRaises<EZuvevoru>(
      [] { TRuntimeBinaryOperator(TOT::otMultiply, Tally(), Tally(), Tally(), u"&op_Multiply"); },
      "Method is not an overloaded operator &op_Multiply.");
  ExpectRaises<EZuvevoru>(
      [] { TRuntimeBinaryOperator(TOT::otAdd, Tally(), BooleanInfo(), Tally(), u"&op_Addition"); },
      "Method is not an overloaded operator &op_Addition.");
  // Made by the plain constructor, it holds nothing to call.
  const TRuntimeUnaryOperator empty;
  const TValue operand[] = {MakeTally(1)};
  ExpectRaises<EZuvevoru>([&] { empty.Calculate(operand); },
                          "Calling method is not an overloaded operator .");
  const TRuntimeBinaryOperator emptyBinary;
  const TValue operands[] = {MakeTally(1), MakeTally(2)};
  ExpectRaises<EZuvevoru>([&] { emptyBinary.Calculate(operands); },
                          "Calling method is not an overloaded operator .");
}

// --- the operator set: lookups ---------------------------------------------------------------

TEST(OperatorSet, ExactFitWinsOverEarlierOperatorsForOtherTypes) {
  TOperatorSet set;
  set.Add(std::make_unique<TProbeBinary>(TOT::otAdd, BooleanInfo(), BooleanInfo(), BooleanInfo()));
  set.Add(std::make_unique<TProbeBinary>(TOT::otAdd, Tally(), FloatInfo(), Tally()));
  TOperator* real = set.Add(std::make_unique<TRealAdd>());
  // The two earlier add operators do not take (Float, Float), so TRealAdd is found even though it
  // was added last.
  EXPECT_EQ(set.FindBinary(TOT::otAdd, FloatInfo(), FloatInfo()), real);
  // Count totals the operators across all lists.
  EXPECT_EQ(set.Count(), 3);
}

TEST(OperatorSet, ExactBeatsCompatibleAndTheFirstFitWins) {
  TOperatorSet set;
  TOperator* shape = set.Add(std::make_unique<TShapeNot>());
  set.Add(std::make_unique<TProbeUnary>(TOT::otNot, ShapeInfo(), BooleanInfo()));
  TOperator* circle =
      set.Add(std::make_unique<TProbeUnary>(TOT::otNot, CircleInfo(), BooleanInfo()));
  // Two earlier operators over the ancestor fit a circle, but the exact one comes first.
  EXPECT_EQ(set.FindUnary(TOT::otNot, CircleInfo()), circle);
  // Both shape operators fit exactly, and the first one added wins.
  EXPECT_EQ(set.FindUnary(TOT::otNot, ShapeInfo()), shape);
  set.Clear();
  TOperator* first = set.Add(std::make_unique<TShapeNot>());
  set.Add(std::make_unique<TProbeUnary>(TOT::otNot, ShapeInfo(), BooleanInfo()));
  // With no circle operator the compatible pass runs, and the first operator added over the
  // ancestor is chosen.
  TUnaryOperator* found = set.FindUnary(TOT::otNot, CircleInfo());
  EXPECT_EQ(found, first);
  // The template reads a circle as the shape it expects.
  TCircle disc;
  const TValue operand[] = {TValue::FromObject(&disc)};
  ExpectSameBoolean(found->Calculate(operand), false);
  // An ancestor never fits an operator over a descendant.
  set.Clear();
  set.Add(std::make_unique<TProbeUnary>(TOT::otNot, CircleInfo(), BooleanInfo()));
  // Only a descendant may stand in for an ancestor, so a shape finds no circle operator.
  EXPECT_EQ(set.FindUnary(TOT::otNot, ShapeInfo()), nullptr);
}

TEST(OperatorSet, SkipsOperatorsOfTheOtherArity) {
  TOperatorSet set;
  // A binary operator that claims the unary minus's type lands in that list but never fits.
  set.Add(std::make_unique<TProbeBinary>(TOT::otMinus, FloatInfo(), FloatInfo(), FloatInfo()));
  // Lists are keyed by AType, so the binary probe sits in the otMinus list, but a unary lookup
  // passes over it.
  EXPECT_EQ(set.FindUnary(TOT::otMinus, FloatInfo()), nullptr);
  TOperator* minus = set.Add(std::make_unique<TRealMinus>());
  EXPECT_EQ(set.FindUnary(TOT::otMinus, FloatInfo()), minus);
  // The binary one is found by a binary lookup of that type.
  EXPECT_EQ(set.FindBinary(TOT::otMinus, FloatInfo(), FloatInfo()),
            set.GetList(TOT::otMinus)->front().get());
}

TEST(OperatorSet, NothingFits) {
  TOperatorSet set;
  set.Add(std::make_unique<TRealFactorial>());
  set.Add(std::make_unique<TRealAdd>());
  EXPECT_EQ(set.FindUnary(TOT::otFactorial, BooleanInfo()), nullptr);
  // A null operand type fits nothing, and the lookup returns null rather than raising.
  EXPECT_EQ(set.FindUnary(TOT::otFactorial, nullptr), nullptr);
  EXPECT_EQ(set.FindBinary(TOT::otAdd, FloatInfo(), BooleanInfo()), nullptr);
  EXPECT_EQ(set.FindBinary(TOT::otUnknown, FloatInfo(), FloatInfo()), nullptr);
  // Types that have no list find nothing, and no operator is added along the way.
  EXPECT_EQ(set.FindUnary(static_cast<TOT>(39), FloatInfo()), nullptr);
  EXPECT_EQ(set.Count(), 2);
}

TEST(OperatorSet, MakesARuntimeOperatorOnceAndKeepsIt) {
  TOperatorSet set;
  set.Add(std::make_unique<TRealAdd>());
  // No registered add fits tallies, so the set builds a run-time operator from the declared
  // &op_Addition and keeps it. The count goes from 1 to 2.
  TBinaryOperator* sum = set.FindBinary(TOT::otAdd, Tally(), Tally());
  ASSERT_NE(sum, nullptr);
  auto* runtime = dynamic_cast<TRuntimeBinaryOperator*>(sum);
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->Operation(), u"&op_Addition");
  EXPECT_EQ(runtime->Overloader(), Tally());
  EXPECT_EQ(set.Count(), 2);
  // The second lookup finds the kept operator among the registered ones, so nothing new is made.
  EXPECT_EQ(set.FindBinary(TOT::otAdd, Tally(), Tally()), sum);
  EXPECT_EQ(set.Count(), 2);
  const TValue operands[] = {MakeTally(1.5), MakeTally(2)};
  // 1.5 + 2 = 3.5, through TallySum.
  EXPECT_EQ(sum->Calculate(operands).AsType<TTallyNumber>().Value, 3.5);

  // Declared by the second operand's type, which is recorded as the overloader.
  TBinaryOperator* mixed = set.FindBinary(TOT::otAdd, FloatInfo(), Tally());
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(dynamic_cast<TRuntimeBinaryOperator&>(*mixed).Overloader(), Tally());
  EXPECT_EQ(set.Count(), 3);

  // The unary minus maps to &op_UnaryNegation. It is made once, which brings the count to 4.
  TUnaryOperator* negation = set.FindUnary(TOT::otMinus, Tally());
  ASSERT_NE(negation, nullptr);
  EXPECT_EQ(set.FindUnary(TOT::otMinus, Tally()), negation);
  EXPECT_EQ(set.Count(), 4);

  // ≈ has no overload name; the factorial none either.
  EXPECT_EQ(set.FindBinary(TOT::otApproximately, Tally(), Tally()), nullptr);
  EXPECT_EQ(set.FindUnary(TOT::otFactorial, Tally()), nullptr);
  // No declared addition takes (Tally, Boolean). Like the two lookups before it, it adds nothing,
  // and the count stays 4.
  EXPECT_EQ(set.FindBinary(TOT::otAdd, Tally(), BooleanInfo()), nullptr);
  EXPECT_EQ(set.Count(), 4);
}

TEST(OperatorSet, ARegisteredOperatorBeatsTheOverload) {
  TOperatorSet set;
  TOperator* probe = set.Add(std::make_unique<TProbeBinary>(TOT::otAdd, Tally(), Tally(), Tally()));
  // A registered exact fit comes before any overload, so no run-time operator is built.
  EXPECT_EQ(set.FindBinary(TOT::otAdd, Tally(), Tally()), probe);
  EXPECT_EQ(set.Count(), 1);
}

TEST(OperatorSet, ADefectiveOverloadIsReportedByTheLookup) {
  TOperatorSet set;
  // The lookup raises the run-time operator's refusal instead of returning null, and adds nothing
  // to the set.
  ExpectRaises<EZuvevoru>([&] { set.FindBinary(TOT::otMultiply, Tally(), Tally()); },
                          "Method is not an overloaded operator &op_Multiply.");
  EXPECT_EQ(set.Count(), 0);
}

// The complex numbers declare their arithmetic as overloads; no complex operator is registered.
TEST(OperatorSet, ComplexArithmeticRunsOnTheDeclaredOverloads) {
  using Zovazadidu::TComplex;
  TOperatorSet set;
  set.Add(std::make_unique<TRealAdd>());
  set.Add(std::make_unique<TRealDivide>());
  set.Add(std::make_unique<TRealMinus>());
  set.Add(std::make_unique<TRealApproximately>());
  // Only the four real operators are registered. Every complex lookup that succeeds adds one
  // run-time operator.
  const PTypeInfo C = ComplexInfo();
  const auto complex = [](const TValue& v) {
    EXPECT_EQ(v.TypeInfo(), ComplexInfo());
    const TComplex z = v.AsType<TComplex>();
    return std::pair{z.Re, z.Im};
  };

  TBinaryOperator* sum = set.FindBinary(TOT::otAdd, C, C);
  ASSERT_NE(dynamic_cast<TRuntimeBinaryOperator*>(sum), nullptr);
  EXPECT_EQ(dynamic_cast<TRuntimeBinaryOperator&>(*sum).Operation(), u"&op_Addition");
  EXPECT_EQ(sum->ReturnType(), C);
  // 4 registered plus the new complex addition makes 5.
  EXPECT_EQ(set.Count(), 5);
  EXPECT_EQ(set.FindBinary(TOT::otAdd, C, C), sum);
  EXPECT_EQ(set.Count(), 5);
  const TValue operands[] = {TValue::From(TComplex{1, 2}), TValue::From(TComplex{3, -1})};
  // (1 + 2i) + (3 - i) = 4 + i.
  EXPECT_EQ(complex(sum->Calculate(operands)), (std::pair{4.0, 1.0}));

  // The overload that takes a float first belongs to the complex type. It is built and kept, which
  // makes 6.
  TBinaryOperator* mixed = set.FindBinary(TOT::otAdd, FloatInfo(), C);
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(dynamic_cast<TRuntimeBinaryOperator&>(*mixed).Overloader(), C);
  const TValue realFirst[] = {TValue::From(2.0), TValue::From(TComplex{1, 1})};
  // 2 + (1 + i) = 3 + i.
  EXPECT_EQ(complex(mixed->Calculate(realFirst)), (std::pair{3.0, 1.0}));

  TUnaryOperator* negation = set.FindUnary(TOT::otMinus, C);
  ASSERT_NE(negation, nullptr);
  const TValue single[] = {TValue::From(TComplex{1, -2})};
  // -(1 - 2i) = -1 + 2i. The negation makes 7.
  EXPECT_EQ(complex(negation->Calculate(single)), (std::pair{-1.0, 2.0}));

  // ≈ has no overload name, so there is nothing to fall back on.
  EXPECT_EQ(set.FindBinary(TOT::otApproximately, C, C), nullptr);

  TBinaryOperator* quotient = set.FindBinary(TOT::otDivide, C, C);
  ASSERT_NE(quotient, nullptr);
  const TValue byZero[] = {TValue::From(TComplex{1, 0}), TValue::From(TComplex{0, 0})};
  // The complex division raises EDivByZero with its own text. That is a different class and
  // message from the tally's EZeroDivide.
  ExpectRaises<Rtl::EDivByZero>([&] { quotient->Calculate(byZero); }, "Division by zero");
  // The quotient makes 8. The failed ≈ lookup added nothing.
  EXPECT_EQ(set.Count(), 8);
}

// --- the operator set: ownership ---------------------------------------------------------------

TEST(OperatorSet, AddRefusesNoneAndOperatorsWithoutAList) {
  TOperatorSet set;
  // Null is refused with a null result.
  EXPECT_EQ(set.Add(nullptr), nullptr);
  auto unknown = std::make_unique<TProbeUnary>(TOT::otUnknown, FloatInfo(), FloatInfo());
  std::unique_ptr<TOperator> outside =
      std::make_unique<TProbeUnary>(static_cast<TOT>(40), FloatInfo(), FloatInfo());
  // Operators whose type has no list are refused, and the unique_ptr is not moved from. That is
  // why both are still non-null below.
  EXPECT_EQ(set.Add(std::move(unknown)), nullptr);
  EXPECT_EQ(set.Add(std::move(outside)), nullptr);
  // Refused operators stay with the caller.
  EXPECT_NE(unknown, nullptr);
  EXPECT_NE(outside, nullptr);
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.GetList(TOT::otUnknown), nullptr);
  EXPECT_EQ(set.GetList(static_cast<TOT>(39)), nullptr);
  // The otNorm list exists, empty, before anything is added.
  ASSERT_NE(set.GetList(TOT::otNorm), nullptr);
  EXPECT_TRUE(set.GetList(TOT::otNorm)->empty());
}

TEST(OperatorSet, ListsKeepTheOrderOfAdding) {
  TOperatorSet set;
  TOperator* a = set.Add(std::make_unique<TRealAdd>());
  TOperator* b = set.Add(std::make_unique<TPlainAdd>());
  set.Add(std::make_unique<TRealMinus>());
  const TOperatorList& adds = *set.GetList(TOT::otAdd);
  ASSERT_EQ(adds.size(), 2u);
  // Operators are appended to their type's list in the order they are added.
  EXPECT_EQ(adds[0].get(), a);
  EXPECT_EQ(adds[1].get(), b);
  // Both fit exactly; the first added wins.
  EXPECT_EQ(set.FindBinary(TOT::otAdd, FloatInfo(), FloatInfo()), a);
}

TEST(OperatorSet, ClearAndDestructionFreeTheLastListFirstAndEachListFromItsEnd) {
  TProbeLog log;
  {
    TOperatorSet set;
    set.Add(std::make_unique<TProbeBinary>(TOT::otAnd, BooleanInfo(), BooleanInfo(), BooleanInfo(),
                                           "and1", &log));
    set.Add(std::make_unique<TProbeUnary>(TOT::otNorm, FloatInfo(), FloatInfo(), "norm", &log));
    set.Add(std::make_unique<TProbeBinary>(TOT::otAnd, BooleanInfo(), BooleanInfo(), BooleanInfo(),
                                           "and2", &log));
    set.Clear();
    // Clear frees the otNorm list before the otAnd list, and within otAnd it frees and2 before
    // and1.
    EXPECT_EQ(log.Destroyed, (std::vector<std::string>{"norm", "and2", "and1"}));
    EXPECT_EQ(set.Count(), 0);
    set.Add(std::make_unique<TProbeUnary>(TOT::otNot, BooleanInfo(), BooleanInfo(), "not", &log));
    // The set stays usable after Clear and counts from 0 again.
    EXPECT_EQ(set.Count(), 1);
  }
  // The set's destructor frees the operator added after Clear. It is the last tag logged.
  EXPECT_EQ(log.Destroyed.back(), "not");
}

// --- the operator table -------------------------------------------------------------------------

TEST(OperatorSet, PrintOfAnEmptySetIsTheHeaderLine) {
  // With no rows only the header is printed: no padding after "Result" and no trailing line break.
  EXPECT_EQ(ToUtf8(TOperatorSet().Print()), "  |  Operator  |  Operand 1  |  Operand 2  |  Result");
}

// Rows are separated by \r, with none after the last. Every column is padded to its widest entry,
// which is "TallyNumber". Type names lose their leading T. A sign is printed only on the first row
// of its type. Unary rows leave Operand 2 blank. Rows follow the order of the types' lists, not
// the order of adding: "+" and "-" come before the "||" that was added first.
TEST(OperatorSet, PrintAlignsColumnsAndNamesEachTypeOnce) {
  TOperatorSet set;
  set.Add(std::make_unique<TRealAbsolute>());
  set.Add(std::make_unique<TRealAdd>());
  set.Add(std::make_unique<TProbeBinary>(TOT::otAdd, Tally(), FloatInfo(), Tally()));
  set.Add(std::make_unique<TRealMinus>());
  const std::string expected =
      "  |  Operator  |  Operand 1    |  Operand 2  |  Result     \r"
      "  |  +         |  Float        |  Float      |  Float      \r"
      "  |            |  TallyNumber  |  Float      |  TallyNumber\r"
      "  |  -         |  Float        |             |  Float      \r"
      "  |  ||        |  Float        |             |  Float      ";
  EXPECT_EQ(ToUtf8(set.Print()), expected);
}

}  // namespace
