// The formula tree: construction checks and their order, refused constructors leaving their
// children with the caller, calculation over live variables, chains without short-circuit, index
// and sequence limits, the array layouts, and the texts of formulas.
#include "core/formulae.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/exceptions.hpp"
#include "core/functions_algebraic.hpp"
#include "core/functions_logical.hpp"
#include "core/operators_logical.hpp"
#include "core/operators_real.hpp"
#include "core/variables_standard.hpp"
#include "tests/real_vocabulary.hpp"

using namespace Zuvevoru;

namespace {

std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(String(s)); }

using TLog = std::vector<std::string>;

// --- building blocks ----------------------------------------------------------------------------

TFormulaPtr Real(TFloat x) {
  return std::make_unique<TLiteralFormula>(FloatInfo(), TValue::From(x));
}
TFormulaPtr Bool(bool b) {
  return std::make_unique<TLiteralFormula>(BooleanInfo(), TValue::FromBoolean(b));
}
TFormulaPtr Read(const TVariable& v) { return std::make_unique<TVariableFormula>(&v); }

template <class... F>
TFormulaList List(F&&... formulas) {
  TFormulaList list;
  (list.push_back(std::forward<F>(formulas)), ...);
  return list;
}

TFormulaPtr Chain(const std::vector<const TBinaryOperator*>& ops, TFormulaList&& operands) {
  return std::make_unique<TBinaryOperationsFormula>(ops, std::move(operands));
}

/// A constant that writes its tag into a log each time it is calculated.
class TProbe : public TSimpleFormula {
 public:
  TProbe(TValue value, TLog* log, std::string tag)
      : TSimpleFormula(value.TypeInfo()), FValue(value), FLog(log), FTag(std::move(tag)) {}
  TValue Calculate() override {
    FLog->push_back(FTag);
    return FValue;
  }
  std::int64_t Steps() const override { return OwnSteps(); }

 private:
  TValue FValue;
  TLog* FLog;
  std::string FTag;
};

TFormulaPtr Probe(TValue value, TLog& log, std::string tag) {
  return std::make_unique<TProbe>(value, &log, std::move(tag));
}

/// A binary operator of the engine that writes its tag into a log each time it is applied.
template <class Op>
class TLogged : public Op {
 public:
  TLogged(TLog* log, std::string tag) : FLog(log), FTag(std::move(tag)) {}
  TValue CalculateBinary(const TValue& a, const TValue& b) const override {
    FLog->push_back(FTag);
    return Op::CalculateBinary(a, b);
  }

 private:
  TLog* FLog;
  std::string FTag;
};

/// An operator or function of the engine whose Evaluate of one real writes its tag into a log
/// each time it is called.
template <class T>
class TLoggedEvaluate : public T {
 public:
  TLoggedEvaluate(TLog* log, std::string tag) : FLog(log), FTag(std::move(tag)) {}
  TFloat Evaluate(TFloat x) const override {
    FLog->push_back(FTag);
    return T::Evaluate(x);
  }

 private:
  TLog* FLog;
  std::string FTag;
};

/// f(x y) = x*y + 1 over two reals.
class TTwoArguments : public TGenericBinaryFunction<TFloat, TFloat, TFloat> {
 public:
  String GetName() const override { return u"f"; }
  TFloat Evaluate(const TFloat& x, const TFloat& y) const override { return x * y + 1; }
};

/// A 3 x 4 real matrix of two indexes whose item [r, c] is 10r + c. It records the indexes it
/// is asked for and checks no range, so what the formula hands over is seen as it is.
class TFakeMatrix : public TIndexedVariable {
 public:
  explicit TFakeMatrix(bool slicing) : TIndexedVariable(u"m"), FSlicing(slicing) {}

  PTypeInfo GetValueType() const override { return FloatMatrixInfo(); }
  TValue GetValue() const override { return TValue(); }
  void SetValue(const TValue&) override {}
  TValue Default() const override { return TValue(); }
  String ValueToString() const override { return u"NULL"; }
  PTypeInfo GetBaseType() const override { return FloatInfo(); }
  int GetIndexCount() const override { return 2; }
  bool GetIsSlicingImplemented() const override { return FSlicing; }
  TValue GetItemValue(TIndexes indexes) const override {
    Asked.assign(indexes.begin(), indexes.end());
    return TValue::From(TFloat(10 * indexes[0] + indexes[1]));
  }
  void SetItemValue(TIndexes, const TValue&) override {}
  PTypeInfo GetItemType(TIndexes indexes) const override {
    int free = 0;
    for (int i : indexes) free += i < 0 ? 1 : 0;
    return free == 0 ? FloatInfo() : free == 1 ? FloatVectorInfo() : FloatMatrixInfo();
  }

  mutable std::vector<int> Asked;

 private:
  bool FSlicing;
};

// --- expected failures ------------------------------------------------------------------------

/// One construction or calculation that must raise exactly Class with exactly Text.
struct TRefusal {
  const char* What;
  std::function<void()> Run;
  std::type_index Class;
  const char16_t* Text;
};

void ExpectRefusals(const std::vector<TRefusal>& cases) {
  for (const TRefusal& c : cases) {
    try {
      c.Run();
      ADD_FAILURE() << c.What << ": nothing raised";
    } catch (const Rtl::Exception& e) {
      EXPECT_EQ(std::type_index(typeid(e)), c.Class) << c.What << ": " << e.what();
      EXPECT_EQ(Utf8(e.Message()), Utf8(c.Text)) << c.What;
    }
  }
}

template <class E>
std::type_index Class() {
  return std::type_index(typeid(E));
}

// --- shared operators ---------------------------------------------------------------------------

struct TOperators {
  TRealAdd Add;
  TRealSubtract Subtract;
  TRealMultiply Multiply;
  TRealDivide Divide;
  TRealPower Power;
  TRealLess Less;
  TRealGreater Greater;
  TRealMinus Minus;
  TBooleanNotOperator Not;
  TBooleanAndOperator And;
};

class FormulaTest : public ::testing::Test {
 protected:
  TOperators Op;
};

// --- chains -------------------------------------------------------------------------------------

TEST_F(FormulaTest, AChainFoldsFromTheLeftOverLiveVariables) {
  TRealVariable x(u"x", 2), y(u"y", 3), z(u"z", 4);
  TBinaryOperationsFormula f({&Op.Subtract, &Op.Add}, List(Read(x), Read(y), Read(z)));
  EXPECT_EQ(f.ResultType(), FloatInfo());
  EXPECT_EQ(f.OperationCount(), 2);
  EXPECT_EQ(f.Calculate().RawFloat(), 3.0);  // (2 - 3) + 4, not 2 - (3 + 4)
  z.SetValue(TValue::From(TFloat(10)));
  EXPECT_EQ(f.Calculate().RawFloat(), 9.0);
}

TEST_F(FormulaTest, AChainOfOneOperandIsThatOperand) {
  TBooleanVariable b(u"b", true);
  TBinaryOperationsFormula f({}, List(Read(b)));
  EXPECT_EQ(f.ResultType(), BooleanInfo());
  EXPECT_EQ(f.OperationCount(), 0);
  EXPECT_TRUE(f.Calculate().RawBoolean());
}

TEST_F(FormulaTest, EveryOperandIsCalculatedBeforeTheFirstOperator) {
  TLog log;
  TLogged<TRealAdd> plus(&log, "+");
  TBinaryOperationsFormula f(
      {&plus, &plus}, List(Probe(TValue::From(1.0), log, "a"), Probe(TValue::From(2.0), log, "b"),
                           Probe(TValue::From(3.0), log, "c")));
  EXPECT_EQ(f.Calculate().RawFloat(), 6.0);
  EXPECT_EQ(log, (TLog{"a", "b", "c", "+", "+"}));
}

TEST_F(FormulaTest, LogicalChainsDoNotShortCircuit) {
  TBooleanOrOperator orOp;
  struct TCase {
    const char* Text;
    bool NegateFirst;
    const TBinaryOperator* Op;
    bool Expected;
  };
  const TCase cases[] = {
      {"¬(1>2)&(2>1)", true, &Op.And, true},
      {"(1>2)&(2>1)", false, &Op.And, false},  // a false left side decides, yet both run
      {"¬(1>2)\\(2>1)", true, &orOp, true},    // a true left side decides, yet both run
  };
  for (const TCase& c : cases) {
    TLog log;
    TLogged<TRealGreater> left(&log, "left >"), right(&log, "right >");
    TFormulaPtr first = Chain({&left}, List(Real(1), Real(2)));
    if (c.NegateFirst) first = std::make_unique<TUnaryOperationFormula>(&Op.Not, std::move(first));
    TBinaryOperationsFormula f({c.Op},
                               List(std::move(first), Chain({&right}, List(Real(2), Real(1)))));
    EXPECT_EQ(f.ResultType(), BooleanInfo()) << c.Text;
    EXPECT_EQ(f.Calculate().RawBoolean(), c.Expected) << c.Text;
    EXPECT_EQ(log, (TLog{"left >", "right >"})) << c.Text;
  }
}

TEST_F(FormulaTest, ChainRefusals) {
  TRealVariable x(u"x", 1);
  const TBinaryOperator* none = nullptr;
  ExpectRefusals({
      {"three operators over three operands",
       [&] {
         TBinaryOperationsFormula({&Op.Add, &Op.Add, &Op.Add}, List(Real(1), Real(2), Real(3)));
       },
       Class<EOperandCount>(), u"Error of operand count. Expected 4 got 3."},
      {"x < x < x on reals",
       [&] {
         TBinaryOperationsFormula({&Op.Less, &Op.Less}, List(Read(x), Read(x), Read(x)));
       },
       Class<EArgumentType>(), u"Error of argument type. Expected TFloat got Boolean."},
      {"a Boolean right operand",
       [&] { TBinaryOperationsFormula({&Op.Add}, List(Real(1), Bool(true))); },
       Class<EArgumentType>(), u"Error of argument type. Expected TFloat got Boolean."},
      {"no operands", [&] { TBinaryOperationsFormula({}, TFormulaList()); }, Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Binary Operations Formula, argument - Operands."},
      {"an absent operand",
       [&] { TBinaryOperationsFormula({&Op.Add}, List(Real(1), TFormulaPtr())); },
       Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Binary Operations Formula, argument - Operands."},
      {"an absent operator", [&] { TBinaryOperationsFormula({none}, List(Real(1), Real(2))); },
       Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Binary Operations Formula, argument - Operators."},
  });
}

TEST_F(FormulaTest, AFailedCalculationLeavesTheTreeReusable) {
  TRealVariable x(u"x", 0);
  TBinaryOperationsFormula f({&Op.Divide}, List(Real(1), Read(x)));
  ExpectRefusals({{"1 / 0", [&] { f.Calculate(); }, Class<Rtl::EZeroDivide>(),
                   u"Floating point division by zero"}});
  x.SetValue(TValue::From(TFloat(4)));
  EXPECT_EQ(f.Calculate().RawFloat(), 0.25);
}

// --- ownership ----------------------------------------------------------------------------------

// A refused constructor has moved nothing: the list or pointer handed to it by rvalue reference
// still holds the same children, which the caller frees (the sanitizers see any leak or double
// free). An accepted one has taken them.
TEST_F(FormulaTest, ARefusedConstructorLeavesTheChildrenWithTheCaller) {
  TRealVariable i(u"i", 0);
  TFakeMatrix m(false);
  const auto function = TFunction::Create<TTwoArguments>();

  TFormulaList operands = List(Real(1), Real(2));
  const TFormula* second = operands[1].get();
  EXPECT_THROW(TBinaryOperationsFormula({&Op.Add, &Op.Add}, std::move(operands)), EOperandCount);
  ASSERT_EQ(operands.size(), 2u);  // NOLINT(bugprone-use-after-move): nothing was moved
  EXPECT_EQ(operands[1].get(), second);
  TBinaryOperationsFormula accepted({&Op.Add}, std::move(operands));
  EXPECT_TRUE(operands.empty());  // NOLINT(bugprone-use-after-move)

  TFormulaList args = List(Real(1));
  EXPECT_THROW(TFunctionFormula(function.get(), TFormulaList(), std::move(args)), EArgumentCount);
  ASSERT_EQ(args.size(), 1u);  // NOLINT(bugprone-use-after-move)
  EXPECT_NE(args[0], nullptr);

  TFormulaList indexes = List(Real(0), TFormulaPtr());
  EXPECT_THROW(TIndexingFormula(&m, std::move(indexes)), ESlicingNotImplemented);
  ASSERT_EQ(indexes.size(), 2u);  // NOLINT(bugprone-use-after-move)
  EXPECT_NE(indexes[0], nullptr);

  TFormulaList items = List(Real(1), Bool(true));
  EXPECT_THROW(TVectorFormula(FloatVectorInfo(), std::move(items)), EArgumentType);
  ASSERT_EQ(items.size(), 2u);  // NOLINT(bugprone-use-after-move)
  EXPECT_NE(items[1], nullptr);

  TFormulaPtr operand = Bool(true);
  EXPECT_THROW(TUnaryOperationFormula(&Op.Minus, std::move(operand)), EArgumentType);
  EXPECT_NE(operand, nullptr);  // NOLINT(bugprone-use-after-move)
  TUnaryOperationFormula negation(&Op.Not, std::move(operand));
  EXPECT_EQ(operand, nullptr);  // NOLINT(bugprone-use-after-move)

  TFormulaPtr body = Read(i), lim1 = Real(1), lim2 = Bool(false);
  EXPECT_THROW(TSequenceFormula(std::move(body), &i, std::move(lim1), std::move(lim2), &Op.Add),
               EIndexType);
  // NOLINTNEXTLINE(bugprone-use-after-move)
  EXPECT_TRUE(body != nullptr && lim1 != nullptr && lim2 != nullptr);

  TFormulaPtr explicitForm = Real(1);
  TImplicitOperatorFormula implicit(std::move(explicitForm));
  EXPECT_EQ(explicitForm, nullptr);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(implicit.Calculate().RawFloat(), 1.0);
}

// --- leaves, unary operations, implicit operators ---------------------------------------------

TEST_F(FormulaTest, LeavesAndTheirResultTypes) {
  TLiteralFormula typed(FloatInfo(), TValue::FromBoolean(true));
  EXPECT_EQ(typed.ResultType(), FloatInfo());  // the type given, not the value's
  EXPECT_EQ(typed.Calculate().TypeInfo(), BooleanInfo());
  TLiteralFormula null(nullptr, TValue());
  EXPECT_EQ(null.ResultType(), nullptr);
  EXPECT_TRUE(null.Calculate().IsEmpty());

  TRealVariable x(u"x", 1);
  TVariableFormula read(&x);
  EXPECT_EQ(read.ResultType(), FloatInfo());
  x.SetValue(TValue::From(-2.5));
  EXPECT_EQ(read.Calculate().RawFloat(), -2.5);
}

TEST_F(FormulaTest, UnaryAndImplicitFormulas) {
  TRealVariable x(u"x", 3);
  TUnaryOperationFormula minus(&Op.Minus, Read(x));
  EXPECT_EQ(minus.ResultType(), FloatInfo());
  EXPECT_EQ(minus.Calculate().RawFloat(), -3.0);
  TImplicitOperatorFormula implicit(std::make_unique<TUnaryOperationFormula>(&Op.Not, Bool(false)));
  EXPECT_EQ(implicit.ResultType(), BooleanInfo());
  EXPECT_TRUE(implicit.Calculate().RawBoolean());
}

TEST_F(FormulaTest, LeafUnaryAndImplicitRefusals) {
  const TUnaryOperator* none = nullptr;
  ExpectRefusals({
      {"no variable", [] { TVariableFormula(nullptr); }, Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Variable Formula, argument - Variable."},
      {"no unary operator", [&] { TUnaryOperationFormula(none, Real(1)); }, Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Unary Operation Formula, argument - Operator."},
      {"no operand", [&] { TUnaryOperationFormula(&Op.Minus, TFormulaPtr()); },
       Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Unary Operation Formula, argument - Operand."},
      {"¬ of a real", [&] { TUnaryOperationFormula(&Op.Not, Real(1)); }, Class<EArgumentType>(),
       u"Error of argument type. Expected Boolean got TFloat."},
      {"no explicit form", [] { TImplicitOperatorFormula(nullptr); }, Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Implicit Operator Formula, argument - Explicit."},
  });
}

// --- functions ----------------------------------------------------------------------------------

TEST_F(FormulaTest, AFunctionCalculatesParametersThenArguments) {
  TLog log;
  const auto power = TFunction::Create<TPower>();
  TFunctionFormula f(power.get(), List(Probe(TValue::From(3.0), log, "p")),
                     List(Probe(TValue::From(2.0), log, "x")));
  EXPECT_EQ(f.ResultType(), FloatInfo());
  EXPECT_EQ(f.Calculate().RawFloat(), 8.0);  // pow{3}(2)
  EXPECT_EQ(log, (TLog{"p", "x"}));

  TRealVariable x(u"x", 2), y(u"y", 5);
  const auto two = TFunction::Create<TTwoArguments>();
  TFunctionFormula g(two.get(), TFormulaList(), List(Read(x), Read(y)));
  EXPECT_EQ(g.Calculate().RawFloat(), 11.0);
  y.SetValue(TValue::From(TFloat(0)));
  EXPECT_EQ(g.Calculate().RawFloat(), 1.0);

  const auto root = TFunction::Create<TSquareRoot>();
  TFunctionFormula h(root.get(), TFormulaList(), List(Read(x)));
  x.SetValue(TValue::From(TFloat(9)));
  EXPECT_EQ(h.Calculate().RawFloat(), 3.0);
  x.SetValue(TValue::From(TFloat(-1)));
  ExpectRefusals({{"sqrt(-1)", [&] { h.Calculate(); }, Class<Rtl::EInvalidOp>(),
                   u"Invalid floating point operation"}});
}

TEST_F(FormulaTest, FunctionRefusals) {
  const auto power = TFunction::Create<TPower>();
  const auto two = TFunction::Create<TTwoArguments>();
  const TFunction* none = nullptr;
  ExpectRefusals({
      {"no function", [&] { TFunctionFormula(none, TFormulaList(), TFormulaList()); },
       Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Function Formula, argument - Function."},
      {"one argument of two", [&] { TFunctionFormula(two.get(), TFormulaList(), List(Real(1))); },
       Class<EArgumentCount>(), u"Error of argument count. Expected 2 got 1."},
      {"pow without parameter",
       [&] { TFunctionFormula(power.get(), TFormulaList(), List(Real(1))); },
       Class<EParameterCount>(), u"Error of parameter count. Expected 1 got 0."},
      // The parameter count is tested before the argument count.
      {"both counts wrong", [&] { TFunctionFormula(power.get(), TFormulaList(), TFormulaList()); },
       Class<EParameterCount>(), u"Error of parameter count. Expected 1 got 0."},
      {"a Boolean parameter",
       [&] { TFunctionFormula(power.get(), List(Bool(true)), List(Real(2))); },
       Class<EParameterType>(), u"Error of argument type. Expected TFloat got Boolean."},
      {"a Boolean second argument",
       [&] { TFunctionFormula(two.get(), TFormulaList(), List(Real(1), Bool(false))); },
       Class<EArgumentType>(), u"Error of argument type. Expected TFloat got Boolean."},
      {"an absent argument",
       [&] { TFunctionFormula(two.get(), TFormulaList(), List(Real(1), TFormulaPtr())); },
       Class<EArgumentType>(), u"Error of argument type. Expected TFloat got NULL."},
  });
}

TEST(FormulaLists, ResultTypesAndValuesOfAListWithAnAbsentEntry) {
  TFormulaList list = List(Real(1.5), TFormulaPtr(), Bool(true));
  EXPECT_EQ(TFormula::GetResultTypes(list), (TTypeArray{FloatInfo(), nullptr, BooleanInfo()}));
  EXPECT_TRUE(TFormula::GetResultTypes(TFormulaList()).empty());
  std::vector<TValue> values(3, TValue::From(9.0));
  TFormula::CalculateArray(list, values);
  EXPECT_EQ(values[0].RawFloat(), 1.5);
  EXPECT_EQ(values[1].TypeInfo(), nullptr);
  EXPECT_TRUE(values[2].RawBoolean());
  std::vector<TValue> tooFew(2);
  ExpectRefusals({{"two places for three formulas", [&] { TFormula::CalculateArray(list, tooFew); },
                   Class<EWrongArgument>(), u"Formula values count Expected 3 got 2."}});
}

// --- indexing -----------------------------------------------------------------------------------

TEST_F(FormulaTest, IndexesAreIntegersWithinTheToleranceAndUnchecked) {
  TFakeMatrix m(false);
  TRealVariable r(u"r", 0);
  TIndexingFormula item(&m, List(Read(r), Real(1)));
  EXPECT_EQ(item.ResultType(), FloatInfo());
  EXPECT_EQ(item.IndexCount(), 2);
  struct TCase {
    TValue Index;
    int Expected;
  };
  const TCase cases[] = {
      {TValue::From(2.0), 2}, {TValue::From(2.000000001), 2}, {TValue::From(-2.9999999999), -3},
      {TValue::From(7.0), 7},  // beyond the 3 rows: the variable's to check
      {TValue(), 0},           // an empty value reads as 0
  };
  for (const TCase& c : cases) {
    r.SetValue(c.Index);
    EXPECT_EQ(item.Calculate().RawFloat(), 10.0 * c.Expected + 1);
    EXPECT_EQ(m.Asked, (std::vector<int>{c.Expected, 1}));
  }
  for (TFloat bad : {2.5, 2.00000002, 3e9, -3e9}) {
    r.SetValue(TValue::From(bad));
    ExpectRefusals({{"an index that is no integer", [&] { item.Calculate(); }, Class<EIndexValue>(),
                     u"Index value is not Integer."}});
  }
  r.SetValue(TValue::FromBoolean(true));  // a real variable may hold a value of another type
  ExpectRefusals({{"a Boolean index value", [&] { item.Calculate(); }, Class<Rtl::EInvalidCast>(),
                   u"Invalid class typecast"}});
}

TEST_F(FormulaTest, AnAbsentIndexAsksForASlice) {
  TFakeMatrix m(true);
  TIndexingFormula column(&m, List(TFormulaPtr(), Real(2)));
  EXPECT_EQ(column.ResultType(), FloatVectorInfo());
  column.Calculate();
  EXPECT_EQ(m.Asked, (std::vector<int>{-1, 2}));
}

TEST_F(FormulaTest, IndexingRefusals) {
  TFakeMatrix m(false), slicing(true);
  const TIndexedVariable* none = nullptr;
  ExpectRefusals({
      {"no variable", [&] { TIndexingFormula(none, List(Real(0), Real(0))); },
       Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Array Item Formula, argument - Variable."},
      {"one index of two", [&] { TIndexingFormula(&m, List(Real(0))); }, Class<EIndexCount>(),
       u"Error of index count. Expected 2 got 1."},
      {"a Boolean index", [&] { TIndexingFormula(&m, List(Real(0), Bool(true))); },
       Class<EIndexType>(), u"Error of index type. Expected TFloat got Boolean."},
      {"a slice of a variable without slicing",
       [&] { TIndexingFormula(&m, List(TFormulaPtr(), Real(0))); }, Class<ESlicingNotImplemented>(),
       u"Slicing not implemented for m."},
      // Every index type is tested before slicing is asked for.
      {"a slice and a Boolean index",
       [&] { TIndexingFormula(&m, List(TFormulaPtr(), Bool(true))); }, Class<EIndexType>(),
       u"Error of index type. Expected TFloat got Boolean."},
      {"a Boolean index of a slicing variable",
       [&] { TIndexingFormula(&slicing, List(TFormulaPtr(), Bool(true))); }, Class<EIndexType>(),
       u"Error of index type. Expected TFloat got Boolean."},
  });
}

// --- sequences ----------------------------------------------------------------------------------

class SequenceTest : public FormulaTest {
 protected:
  /// The sequence of operand over i from lim1 to lim2, combined with op.
  TSequenceFormula Over(TFormulaPtr operand, TFormulaPtr lim1, TFormulaPtr lim2,
                        const TBinaryOperator* op) {
    return TSequenceFormula(std::move(operand), &I, std::move(lim1), std::move(lim2), op);
  }
  void ExpectIndexUnchanged() { EXPECT_EQ(I.Value().RawFloat(), 7.0); }

  TRealVariable I{u"i", 7};
};

TEST_F(SequenceTest, TermsFromTheFirstLimitToTheSecond) {
  struct TCase {
    TFloat Lim1, Lim2;
    const TBinaryOperator* Op;
    TFloat Expected;
  };
  const TCase cases[] = {
      {1, 4, &Op.Add, 10},       {3, 3, &Op.Add, 3},  // one term: the operand alone
      {1, 5, &Op.Multiply, 120}, {-2, 1.000000001, &Op.Add, -2},
      {1, 3, &Op.Subtract, -4},  // (1 - 2) - 3: no neutral element before the first term
  };
  for (const TCase& c : cases) {
    TSequenceFormula f = Over(Read(I), Real(c.Lim1), Real(c.Lim2), c.Op);
    EXPECT_EQ(f.ResultType(), FloatInfo());
    EXPECT_EQ(f.Calculate().RawFloat(), c.Expected) << c.Lim1 << ".." << c.Lim2;
    ExpectIndexUnchanged();
  }
}

TEST_F(SequenceTest, OneTermAppliesNoOperator) {
  TLog log;
  TLogged<TRealAdd> plus(&log, "+");
  TSequenceFormula f = Over(Read(I), Real(2), Real(2), &plus);
  EXPECT_EQ(f.Calculate().RawFloat(), 2.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, FailuresRestoreTheIndexVariable) {
  TRealVariable half(u"h", 1.5);
  // 1 / (i - 3) divides by zero at the third term.
  auto reciprocal = [&] {
    return Chain({&Op.Divide}, List(Real(1), Chain({&Op.Subtract}, List(Read(I), Real(3)))));
  };
  TSequenceFormula reversed = Over(Read(I), Real(4), Real(1), &Op.Add);
  TSequenceFormula raising = Over(reciprocal(), Real(1), Real(4), &Op.Add);
  TSequenceFormula fractional = Over(Read(I), Real(1), Read(half), &Op.Add);
  TSequenceFormula huge = Over(Read(I), Real(1), Real(2e9), &Op.Add);
  ExpectRefusals({
      {"4 to 1", [&] { reversed.Calculate(); }, Class<EWrongArgument>(),
       u"Implicit sequence Limit1 > Limit2 Expected 1 got 4."},
      {"a raising term", [&] { raising.Calculate(); }, Class<Rtl::EZeroDivide>(),
       u"Floating point division by zero"},
      {"a limit of 1.5", [&] { fractional.Calculate(); }, Class<EIndexValue>(),
       u"Index value is not Integer."},
      {"two billion terms", [&] { huge.Calculate(); }, Class<EZuvevoru>(),
       u"Too many rounds: one calculation runs at most 1200000000 rounds of sums, products and "
       u"FOR loops together (a costly term or loop round counts as several)."},
  });
  ExpectIndexUnchanged();
  // The tree stays usable once the limit is fixed.
  half.SetValue(TValue::From(TFloat(4)));
  EXPECT_EQ(fractional.Calculate().RawFloat(), 10.0);
  ExpectIndexUnchanged();
}

TEST_F(SequenceTest, NestedSequencesShareOneTermBudget) {
  TRealVariable j(u"j", 0);
  // Two outer terms leave one term too few for an inner sequence of all the rest.
  auto nested = [&](TFloat innerTerms) {
    TFormulaPtr inner =
        std::make_unique<TSequenceFormula>(Read(j), &j, Real(1), Real(innerTerms), &Op.Add);
    return Over(std::move(inner), Real(1), Real(2), &Op.Add);
  };
  TSequenceFormula tooMany = nested(TSequenceFormula::TermLimit - 1);
  ExpectRefusals(
      {{"nested beyond the budget", [&] { tooMany.Calculate(); }, Class<EZuvevoru>(),
        u"Too many rounds: one calculation runs at most 1200000000 rounds of sums, "
        u"products and FOR loops together (a costly term or loop round counts as several)."}});
  ExpectIndexUnchanged();
  EXPECT_EQ(j.Value().RawFloat(), 0.0);
  // A later calculation starts with a full budget.
  TSequenceFormula fits = nested(3);
  EXPECT_EQ(fits.Calculate().RawFloat(), 12.0);
}

TEST_F(SequenceTest, SequencesUnderOneScopeShareItsRounds) {
  // Fault: each sequence had a budget of its own, so sequences side by side (or calculated by
  // the rounds of a loop) multiplied it. One scope around them holds one count of rounds.
  TSequenceFormula sixty = Over(Read(I), Real(1), Real(60), &Op.Add);
  TSequenceFormula forty = Over(Read(I), Real(1), Real(40), &Op.Add);
  TSequenceFormula one = Over(Read(I), Real(1), Real(1), &Op.Add);
  const std::int64_t term = one.TermRounds();
  ASSERT_EQ(term, ReadRounds + TermRounds);
  const String refusal = Rtl::Format(
      u"Too many rounds: one calculation runs at most %s rounds of sums, products and FOR loops "
      u"together (a costly term or loop round counts as several).",
      {Rtl::IntToStr(100 * term)});
  {
    const TRoundsScope scope(100 * term);
    EXPECT_EQ(sixty.Calculate().RawFloat(), 1830.0);
    EXPECT_EQ(forty.Calculate().RawFloat(), 820.0);  // 100 terms taken, none left
    ExpectRefusals(
        {{"the 101st term", [&] { one.Calculate(); }, Class<EZuvevoru>(), refusal.c_str()}});
    ExpectIndexUnchanged();
    // What the scope's owner takes shares the same count; a refused take takes nothing.
    EXPECT_FALSE(TRoundsScope::TryTake(1));
    EXPECT_NO_THROW(TRoundsScope::Take(0));
  }
  {
    const TRoundsScope scope(100 * term);
    // Refused before the first term: the 41 terms are not taken, the 40 after them fit.
    EXPECT_TRUE(TRoundsScope::TryTake(60 * term));
    TSequenceFormula fortyOne = Over(Read(I), Real(1), Real(41), &Op.Add);
    EXPECT_THROW(fortyOne.Calculate(), EZuvevoru);
    EXPECT_EQ(forty.Calculate().RawFloat(), 820.0);
  }
  // Without a scope nothing is taken.
  EXPECT_FALSE(TRoundsScope::TryTake(1));
}

TEST_F(SequenceTest, ATermCountsTheRoundsOfItsSteps) {
  // Fault: every term counted one round whatever it calculated, so a sum of costly terms ran
  // for minutes within the budget; then every step counted alike, so cheap terms of a few
  // operators were refused while powers and calls ran long. A term counts what each step of its
  // operand costs by its kind, and TermRounds for the term itself and the operator that
  // combines it; an operation off the real road (the test's function has no real call) costs
  // GeneralRoadRounds more.
  TRealVariable j(u"j", 0);
  const auto f = TFunction::Create<TTwoArguments>();
  auto reads = [&](int n) {
    TFormulaList operands;
    for (int k = 0; k < n; ++k) operands.push_back(Read(I));
    return Chain(std::vector<const TBinaryOperator*>(n - 1, &Op.Add), std::move(operands));
  };
  auto power = [&](TFloat exponent) { return Chain({&Op.Power}, List(Read(I), Real(exponent))); };
  auto call = [&] {
    return std::make_unique<TFunctionFormula>(f.get(), TFormulaList{}, List(Read(I), Real(2)));
  };
  constexpr std::int64_t read = ReadRounds;
  constexpr std::int64_t add = ArithmeticRounds;
  constexpr std::int64_t general = CallRounds + GeneralRoadRounds;
  const struct {
    const char* Name;
    std::function<TFormulaPtr()> Operand;
    std::int64_t Steps;
  } cases[] = {
      {"i", [&] { return Read(I); }, read},
      {"1/i", [&] { return Chain({&Op.Divide}, List(Real(1), Read(I))); },
       2 * read + DivisionRounds},
      {"-i", [&] { return std::make_unique<TUnaryOperationFormula>(&Op.Minus, Read(I)); },
       read + add},
      {"i^2", [&] { return power(2); }, 2 * read + SquareRounds},
      {"i^3", [&] { return power(3); }, 2 * read + WholePowerRounds},
      {"i^-7", [&] { return power(-7); }, 2 * read + WholePowerRounds},
      {"i^2.5", [&] { return power(2.5); }, 2 * read + PowerRounds},
      {"i^i", [&] { return Chain({&Op.Power}, List(Read(I), Read(I))); }, 2 * read + PowerRounds},
      {"f(i 2): off the real road", call, 2 * read + general},
      {"f(i 2)+i: the chain off the road too",
       [&] { return Chain({&Op.Add}, List(call(), Read(I))); },
       3 * read + general + add + GeneralRoadRounds},
      {"i+i+i", [&] { return reads(3); }, 3 * read + 2 * add},
      {"twenty reads", [&] { return reads(20); }, 20 * read + 19 * add},
      // An inner sequence counts its limits here; its terms take their rounds as it runs.
      {"∑j{j=1:1000}",
       [&] {
         return std::make_unique<TSequenceFormula>(Read(j), &j, Real(1), Real(1000), &Op.Add);
       },
       2 * read + add + GeneralRoadRounds},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Operand()->Steps(), c.Steps) << c.Name;
    EXPECT_EQ(Over(c.Operand(), Real(1), Real(2), &Op.Add).TermRounds(), c.Steps + TermRounds)
        << c.Name;
  }
  // At the bound: 50 terms of i+i+i+i take all of their rounds; 51 are refused before the first.
  TSequenceFormula fifty = Over(reads(4), Real(1), Real(50), &Op.Add);
  TSequenceFormula fiftyOne = Over(reads(4), Real(1), Real(51), &Op.Add);
  const std::int64_t all = 50 * (4 * read + 3 * add + TermRounds);
  const TRoundsScope scope(all);
  const String refusal = Rtl::Format(
      u"Too many rounds: one calculation runs at most %s rounds of sums, products and FOR loops "
      u"together (a costly term or loop round counts as several).",
      {Rtl::IntToStr(all)});
  ExpectRefusals(
      {{"51 terms", [&] { fiftyOne.Calculate(); }, Class<EZuvevoru>(), refusal.c_str()}});
  EXPECT_EQ(TRoundsScope::Left(), all);
  EXPECT_EQ(fifty.Calculate().RawFloat(), 4 * 1275.0);
  EXPECT_EQ(TRoundsScope::Left(), 0);
  ExpectIndexUnchanged();
}

TEST_F(SequenceTest, EveryKindOfNodeStatesItsCost) {
  // Fault: a node's cost defaulted to that of a number read, so a node with children that did
  // not state its own was charged as a number, whatever its children cost. The bases of the
  // formulas have no cost of their own: a class that states none cannot be made.
  static_assert(std::is_abstract_v<TFormula> && std::is_abstract_v<TSimpleFormula> &&
                std::is_abstract_v<TStructuredFormula>);
  // Nodes around others count their children: an implicit operation its explicit form and
  // what it keeps of the operand, passed on off the real road.
  const TFormulaPtr chain = Chain({&Op.Divide}, List(Real(1), Read(I)));
  const std::int64_t reciprocal = chain->Steps();
  TImplicitOperatorFormula implicit(Chain({&Op.Divide}, List(Real(1), Read(I))),
                                    List(Chain({&Op.Divide}, List(Real(1), Read(I)))));
  EXPECT_EQ(implicit.Steps(), 2 * reciprocal + GeneralRoadRounds);
  TIndexFreeFormula held(Chain({&Op.Divide}, List(Real(1), Read(I))));
  EXPECT_EQ(held.Steps(), ReadRounds);
  EXPECT_EQ(held.PartSteps(), reciprocal);
}

TEST_F(SequenceTest, NestedTermsTakeTheirRoundsAsTheyRun) {
  // An inner sequence over limits read from the outer index counts what each run asks: the
  // outer terms ten times, the inner ones 1 + 2 + ... + 10 times.
  TRealVariable j(u"j", 0);
  auto inner = std::make_unique<TSequenceFormula>(Read(j), &j, Real(1), Read(I), &Op.Add);
  const std::int64_t innerTerm = inner->TermRounds();
  TSequenceFormula triangle = Over(std::move(inner), Real(1), Real(10), &Op.Add);
  const TRoundsScope scope(100000);
  EXPECT_EQ(triangle.Calculate().RawFloat(), 220.0);
  EXPECT_EQ(TRoundsScope::Left(), 100000 - 10 * triangle.TermRounds() - 55 * innerTerm);
}

TEST_F(SequenceTest, APartFreeOfTheIndexIsWorkedOutOnceBeforeTheTerms) {
  // Fault: a term's parts that do not depend on the index were worked out and charged at every
  // term. They are worked out once before the first term and charged once; the terms read
  // their values and add or multiply as they did, so the sums are the same to the bit.
  TRealVariable x(u"x", 1.1);
  const auto root = TFunction::Create<TSquareRoot>();
  auto sqrtx = [&] {
    return std::make_unique<TFunctionFormula>(root.get(), TFormulaList{}, List(Read(x)));
  };
  auto term = [&] {
    // sqrt(x)*sqrt(x)*i + 1/3: the roots and the third are free of i, the chain is not.
    return Chain({&Op.Multiply, &Op.Multiply, &Op.Add},
                 List(sqrtx(), sqrtx(), Read(I), Chain({&Op.Divide}, List(Real(1), Real(3)))));
  };
  TSequenceFormula sum = Over(term(), Real(1), Real(1000), &Op.Add);
  TFloat expected = 0;
  for (int k = 1; k <= 1000; ++k) {
    const TFloat t = std::sqrt(1.1) * std::sqrt(1.1) * k + 1.0 / 3;
    expected = k == 1 ? t : expected + t;
  }
  std::int64_t left = 0;
  {
    const TRoundsScope scope(1 << 30);
    EXPECT_EQ(sum.Calculate().RawFloat(), expected);
    left = TRoundsScope::Left();
  }
  // A term reads the three parts and the index and runs its three operators; the roots and the
  // division are charged once.
  const std::int64_t each = 4 * ReadRounds + 3 * ArithmeticRounds + TermRounds;
  EXPECT_EQ(sum.TermRounds(), each);
  EXPECT_EQ((1 << 30) - left,
            1000 * each + 2 * (ReadRounds + CallRounds) + 2 * ReadRounds + DivisionRounds);
  // The values held go with the run: another value of x gives another sum.
  x.SetValue(TValue::From(2.0));
  expected = 0;
  for (int k = 1; k <= 1000; ++k) {
    const TFloat t = std::sqrt(2.0) * std::sqrt(2.0) * k + 1.0 / 3;
    expected = k == 1 ? t : expected + t;
  }
  EXPECT_EQ(sum.Calculate().RawFloat(), expected);
  // A part that raises is worked out by the terms as before: the first term fails as it did.
  TSequenceFormula failing = Over(
      Chain({&Op.Add},
            List(Chain({&Op.Divide}, List(Real(1), Chain({&Op.Subtract}, List(Read(I), Real(1))))),
                 Chain({&Op.Divide}, List(Real(1), Real(0))))),
      Real(1), Real(3), &Op.Add);
  ExpectRefusals({{"1/(i-1)+1/0", [&] { failing.Calculate(); }, Class<Rtl::EZeroDivide>(),
                   u"Floating point division by zero"}});
  ExpectIndexUnchanged();
}

// --- definite integrals -------------------------------------------------------------------------

/// A definite integral of value 42 over limits read from a and b, whose integrand 1/(t - pole)
/// over its own variable t logs each point it is tried at.
class DefiniteIntegralTest : public SequenceTest {
 protected:
  std::unique_ptr<TDefiniteIntegralFormula> Make(bool varies = true,
                                                 TDefiniteIntegralFormula::TExactCheck check = {}) {
    TDefiniteIntegralFormula::TIntegrand integrand;
    auto t = std::make_unique<TRealVariable>(u"t");
    TFormulaPtr shifted = Chain({&Op.Subtract}, List(Read(*t), Read(Pole)));
    TFormulaPtr reciprocal = Chain({&Op.Divide}, List(Real(1), std::move(shifted)));
    integrand.Formula =
        Chain({&Op.Add}, List(Probe(TValue::From(0.0), Log, "f"), std::move(reciprocal)));
    integrand.Variable = std::move(t);
    integrand.Varies = varies;
    integrand.Watched = {&Pole};
    return std::make_unique<TDefiniteIntegralFormula>(
        Real(42), Read(A), Read(B), std::move(integrand), std::move(check), u"1/(t-p)");
  }

  TLog Log;
  TRealVariable A{u"a", 0};
  TRealVariable B{u"b", 1};
  TRealVariable Pole{u"p", 5};
};

TEST_F(DefiniteIntegralTest, TheIntegrandIsTriedAtBothLimitsAndBetweenOnce) {
  // Regression: F(b) - F(a) was given over an interval where the integrand has no value.
  const auto integral = Make();
  EXPECT_EQ(integral->Calculate().RawFloat(), 42);
  EXPECT_EQ(Log.size(), std::size_t{TDefiniteIntegralFormula::Intervals + 1});
  EXPECT_EQ(integral->Calculate().RawFloat(), 42);  // nothing changed: not tried again
  EXPECT_EQ(Log.size(), std::size_t{TDefiniteIntegralFormula::Intervals + 1});
  Pole.SetValue(TValue::From(6.0));  // a variable the integrand reads
  B.SetValue(TValue::From(2.0));
  integral->Calculate();
  EXPECT_EQ(Log.size(), std::size_t{2 * (TDefiniteIntegralFormula::Intervals + 1)});
  Log.clear();
  Make(false)->Calculate();  // an integrand free of its variable: one point
  EXPECT_EQ(Log.size(), 1u);
  Log.clear();
  Make(true, [](TFloat, TFloat) { return true; })->Calculate();  // the form settled it
  EXPECT_TRUE(Log.empty());
}

TEST_F(DefiniteIntegralTest, APointWithoutAValueRefusesTheIntegral) {
  const auto integral = Make();
  Pole.SetValue(TValue::From(0.25));  // one of the points: 0.25 = 64/256
  const auto raising = Make(true, [](TFloat a, TFloat) -> bool {
    throw EDefiniteIntegral(u"1/(t-p)", u"t", TValue::From(a));
  });
  ExpectRefusals({
      {"a pole among the points", [&] { integral->Calculate(); }, Class<EDefiniteIntegral>(),
       u"Definite integral not defined: \"1/(t-p)\" has no value at t=0.25."},
      {"the exact check first", [&] { raising->Calculate(); }, Class<EDefiniteIntegral>(),
       u"Definite integral not defined: \"1/(t-p)\" has no value at t=0."},
  });
  EXPECT_TRUE(Log.size() <= std::size_t{TDefiniteIntegralFormula::Intervals + 1});
  // Once the pole has gone the same formula answers.
  Pole.SetValue(TValue::From(-1.0));
  EXPECT_EQ(integral->Calculate().RawFloat(), 42);
}

/// A real formula that raises, each time it is calculated, what it is told to.
class TRaisingFormula : public TSimpleFormula {
 public:
  explicit TRaisingFormula(std::function<void()> raise)
      : TSimpleFormula(FloatInfo()), FRaise(std::move(raise)) {}
  TValue Calculate() override {
    FRaise();
    return TValue::From(0.0);
  }
  std::int64_t Steps() const override { return OwnSteps(); }

 private:
  std::function<void()> FRaise;
};

TEST_F(DefiniteIntegralTest, OnlyTheArithmeticsFailuresMeanNoValueAtAPoint) {
  // Fault: every exception of the engine's root at a point read as "no value there", so an
  // internal fault (an invalid cast) became the refusal of the integral.
  const std::string noValue = "Definite integral not defined: \"1\" has no value at t=0.";
  const struct {
    const char* Name;
    std::function<void()> Raise;
    std::string Message;
  } rows[] = {
      {"a division by zero", [] { throw Rtl::EZeroDivide(String(Rtl::SZeroDivide)); }, noValue},
      {"an invalid operation", [] { throw Rtl::EInvalidOp(String(Rtl::SInvalidOp)); }, noValue},
      {"an overflow", [] { throw Rtl::EOverflow(String(Rtl::SOverflow)); }, noValue},
      {"a complex division by zero", [] { throw Rtl::EDivByZero(String(Rtl::SDivByZero)); },
       noValue},
      {"a factorial of a fraction", [] { throw EIntegerValue(u"!"); }, noValue},
      {"a root of a negative", [] { throw ENonnegativeValue(u"√"); }, noValue},
      {"the engine's refusal", [] { throw EVariableNotFound(u"y"); }, "Variable NOT found \"y\"."},
      {"an invalid cast", [] { throw Rtl::EInvalidCast(String(Rtl::SInvalidCast)); },
       "Invalid class typecast"},
      {"a method missing", [] { throw Rtl::EAbstractError(String(Rtl::SAbstractError)); },
       "Abstract Error"},
      {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory."},
  };
  for (const auto& row : rows) {
    TDefiniteIntegralFormula::TIntegrand integrand;
    integrand.Variable = std::make_unique<TRealVariable>(u"t");
    integrand.Formula = std::make_unique<TRaisingFormula>(row.Raise);
    integrand.Varies = true;
    TDefiniteIntegralFormula integral(Real(42), Real(0), Real(1), std::move(integrand), nullptr,
                                      u"1");
    std::string message = "nothing raised";
    try {
      integral.Calculate();
    } catch (...) {
      message = Rtl::ToUtf8(Rtl::CurrentExceptionMessage());
    }
    EXPECT_EQ(message, row.Message) << row.Name;
  }
}

TEST_F(DefiniteIntegralTest, AnExplicitFormWithoutAValueTakesTheRoadWithTheValuesPutIn) {
  // Regression: sin(k*x)/k at k = 0 ended in "Invalid floating point operation" although the
  // integral is 1. The road is taken only where the explicit form has no value, and where it
  // has none either (or no road is made), the explicit form's failure is the answer.
  const auto zeroDivide = [] { throw Rtl::EZeroDivide(String(Rtl::SZeroDivide)); };
  const auto noVariable = [] { throw EVariableNotFound(u"y"); };
  const std::string noValue = "Floating point division by zero";
  int taken = 0;
  const auto give = [&](std::optional<TValue> value) -> TWithValues {
    return [&taken, value] {
      ++taken;
      return value;
    };
  };
  const auto raise = [&](std::function<void()> failure) -> TWithValues {
    return [&taken, failure]() -> std::optional<TValue> {
      ++taken;
      failure();
      return std::nullopt;
    };
  };
  const struct {
    const char* Name;
    std::function<void()> Explicit;  // none: the explicit form is 42
    TWithValues Road;
    std::string Answer;  // a value or the message
  } rows[] = {
      {"the road's value", zeroDivide, give(TValue::From(1.0)), "1"},
      {"no road made", zeroDivide, give(std::nullopt), noValue},
      {"no road at all", zeroDivide, nullptr, noValue},
      {"no value on the road either", zeroDivide,
       raise([] { throw Rtl::EInvalidOp(String(Rtl::SInvalidOp)); }), noValue},
      {"the road's refusal passes on", zeroDivide, raise([] { throw EVariableNotFound(u"z"); }),
       "Variable NOT found \"z\"."},
      {"a refusal of the explicit form is no missing value", noVariable, give(TValue::From(1.0)),
       "Variable NOT found \"y\"."},
      {"an explicit form with a value", nullptr, give(TValue::From(1.0)), "42"},
  };
  const int takes[] = {1, 1, 0, 1, 1, 0, 0};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    const auto make = [&]() -> TFormulaPtr {
      if (row.Explicit) return std::make_unique<TRaisingFormula>(row.Explicit);
      return Real(42);
    };
    TDefiniteIntegralFormula::TIntegrand integrand;
    integrand.Variable = std::make_unique<TRealVariable>(u"t");
    integrand.Formula = Real(1);
    TDefiniteIntegralFormula integral(
        make(), Real(0), Real(1), std::move(integrand), [](TFloat, TFloat) { return true; }, u"1");
    integral.SetWithValues(row.Road);
    TImplicitOperatorFormula derivative(make());
    derivative.SetWithValues(row.Road);
    for (TFormula* f : {static_cast<TFormula*>(&integral), static_cast<TFormula*>(&derivative)}) {
      taken = 0;
      std::string answer;
      try {
        answer = Utf8(TUtilities::SafeToString(f->Calculate()));
      } catch (const Rtl::Exception& e) {
        answer = Utf8(e.Message());
      }
      EXPECT_EQ(answer, row.Answer) << row.Name;
      EXPECT_EQ(taken, takes[i]) << row.Name;
    }
  }
}

TEST_F(DefiniteIntegralTest, ThePointsCountAgainstTheTermsOfTheCalculation) {
  // The integral as the term of a sequence whose terms leave fewer than its points.
  TSequenceFormula crowded =
      Over(Make(), Real(1), Real(TSequenceFormula::TermLimit - 100), &Op.Add);
  ExpectRefusals(
      {{"past the budget", [&] { crowded.Calculate(); }, Class<EZuvevoru>(),
        u"Too many rounds: one calculation runs at most 1200000000 rounds of sums, "
        u"products and FOR loops together (a costly term or loop round counts as several)."}});
  EXPECT_TRUE(Log.empty());
  // Three terms over unchanged limits try the points once; over limits read from the index,
  // once a term.
  TSequenceFormula same = Over(Make(), Real(1), Real(3), &Op.Add);
  EXPECT_EQ(same.Calculate().RawFloat(), 126);
  EXPECT_EQ(Log.size(), std::size_t{TDefiniteIntegralFormula::Intervals + 1});
  Log.clear();
  TDefiniteIntegralFormula::TIntegrand integrand;
  integrand.Variable = std::make_unique<TRealVariable>(u"t");
  integrand.Formula = Probe(TValue::From(1.0), Log, "f");
  TSequenceFormula moving =
      Over(std::make_unique<TDefiniteIntegralFormula>(Real(1), Real(0), Read(I),
                                                      std::move(integrand), nullptr, u"1"),
           Real(1), Real(3), &Op.Add);
  EXPECT_EQ(moving.Calculate().RawFloat(), 3);
  EXPECT_EQ(Log.size(), std::size_t{3 * (TDefiniteIntegralFormula::Intervals + 1)});
}

TEST_F(DefiniteIntegralTest, ThePointsTakeTheRoundsOfTheIntegrandsSteps) {
  // The integrand 0 + 1/(t - p) (the probe keeps its chain off the real road) costs its steps
  // and TermRounds a point; the search of the form, where there is one, counts FormSearchPoints
  // calculations.
  static_assert(TDefiniteIntegralFormula::Intervals + 1 == 257 && FormSearchPoints == 16);
  const auto unsearched = Make();
  const auto searched = Make(true, [](TFloat, TFloat) { return false; });
  const std::int64_t point = ReadRounds + (3 * ReadRounds + DivisionRounds + ArithmeticRounds) +
                             ArithmeticRounds + GeneralRoadRounds + TermRounds;
  EXPECT_EQ(unsearched->CheckRounds(1), point);
  EXPECT_EQ(unsearched->CheckRounds(257), 257 * point);
  const String refusal =
      u"Too many rounds: one calculation runs at most %s rounds of sums, products and FOR loops "
      u"together (a costly term or loop round counts as several).";
  const struct {
    const char* Name;
    TDefiniteIntegralFormula* Integral;
    std::int64_t Rounds;
  } cases[] = {{"points", unsearched.get(), 257 * point},
               {"search and points", searched.get(), (257 + 16) * point}};
  for (const auto& c : cases) {
    {
      const TRoundsScope scope(c.Rounds - 1);
      const String text = Rtl::Format(refusal, {Rtl::IntToStr(c.Rounds - 1)});
      ExpectRefusals(
          {{c.Name, [&] { c.Integral->Calculate(); }, Class<EZuvevoru>(), text.c_str()}});
      EXPECT_TRUE(Log.empty()) << c.Name;  // refused before the first point
    }
    const TRoundsScope scope(c.Rounds);
    EXPECT_EQ(c.Integral->Calculate().RawFloat(), 42) << c.Name;
    EXPECT_EQ(TRoundsScope::Left(), 0) << c.Name;
    EXPECT_EQ(Log.size(), 257u) << c.Name;
    Log.clear();
  }
}

TEST_F(SequenceTest, ConstructionRefusals) {
  TBooleanVariable flag(u"flag", false);
  const String method =
      u"NULL argument not allowed. Method - Implicit Sequence Formula, argument - ";
  const String operand = method + u"Operand.", limit1 = method + u"Limit 1.",
               limit2 = method + u"Limit 2.", op = method + u"Operator.",
               variable = method + u"Variable.";
  ExpectRefusals({
      {"no operand", [&] { Over(nullptr, nullptr, nullptr, nullptr); }, Class<ENULLArgument>(),
       operand.c_str()},
      {"no first limit", [&] { Over(Real(1), nullptr, nullptr, nullptr); }, Class<ENULLArgument>(),
       limit1.c_str()},
      {"no second limit", [&] { Over(Real(1), Real(1), nullptr, nullptr); }, Class<ENULLArgument>(),
       limit2.c_str()},
      {"no operator", [&] { Over(Real(1), Real(1), Real(2), nullptr); }, Class<ENULLArgument>(),
       op.c_str()},
      {"no variable", [&] { TSequenceFormula(Real(1), nullptr, Real(1), Real(2), &Op.Add); },
       Class<ENULLArgument>(), variable.c_str()},
      {"a Boolean index variable and limit",
       [&] { TSequenceFormula(Real(1), &flag, Bool(true), Real(2), &Op.Add); }, Class<EIndexType>(),
       u"Error of index type. Expected TFloat got Boolean."},
      {"a Boolean second limit", [&] { Over(Real(1), Real(1), Bool(true), &Op.Add); },
       Class<EIndexType>(), u"Error of index type. Expected TFloat got Boolean."},
  });
}

// --- arrays -------------------------------------------------------------------------------------

/// The items 0, 1, 2, ... as real literals.
TFormulaList Counting(int count) {
  TFormulaList items;
  for (int i = 0; i < count; ++i) items.push_back(Real(i));
  return items;
}

TEST_F(FormulaTest, ArraysAreFilledRowByRowWithTheLastIndexFastest) {
  TVectorFormula vector(FloatVectorInfo(), Counting(3));
  TValue v = vector.Calculate();
  EXPECT_EQ(v.TypeInfo(), FloatVectorInfo());
  const auto items = v.AsType<TArray<TFloat>>();
  ASSERT_EQ(items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i], TFloat(i));

  TMatrixFormula matrix(FloatMatrixInfo(), Counting(6), 2, 3);
  EXPECT_EQ(matrix.Size(), (std::vector<int>{2, 3}));
  const auto rows = matrix.Calculate().AsType<TArray<TArray<TFloat>>>();
  ASSERT_EQ(rows.size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) {
    ASSERT_EQ(rows[r].size(), 3u);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(rows[r][c], TFloat(r * 3 + c));
  }

  TBlockFormula block(FloatBlockInfo(), Counting(24), 2, 3, 4);
  EXPECT_EQ(block.ResultType(), FloatBlockInfo());
  EXPECT_EQ(block.ItemType(), FloatInfo());
  const auto cells = block.Calculate().AsType<TArray<TArray<TArray<TFloat>>>>();
  ASSERT_EQ(cells.size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) {
    ASSERT_EQ(cells[r].size(), 3u);
    for (std::size_t c = 0; c < 3; ++c) {
      ASSERT_EQ(cells[r][c].size(), 4u);
      for (std::size_t d = 0; d < 4; ++d) EXPECT_EQ(cells[r][c][d], TFloat((r * 3 + c) * 4 + d));
    }
  }
}

TEST_F(FormulaTest, ArraysOfBooleansAndComplexNumbersOverLiveItems) {
  TBooleanVariable b(u"b", false);
  TVectorFormula flags(BooleanVectorInfo(), List(Read(b), Bool(true)));
  const TValue first = flags.Calculate();
  b.SetValue(TValue::FromBoolean(true));
  const TValue second = flags.Calculate();
  EXPECT_FALSE(first.AsType<TArray<bool>>()[0]);  // each calculation makes a new array
  EXPECT_TRUE(second.AsType<TArray<bool>>()[0]);
  EXPECT_TRUE(second.AsType<TArray<bool>>()[1]);

  TComplexVariable z(u"z", TComplex{1, -2});
  TMatrixFormula complexes(ComplexMatrixInfo(), List(Read(z), Read(z)), 1, 2);
  const auto rows = complexes.Calculate().AsType<TArray<TArray<TComplex>>>();
  EXPECT_EQ(rows[0][1].Re, 1.0);
  EXPECT_EQ(rows[0][1].Im, -2.0);
}

TEST_F(FormulaTest, ArrayRefusals) {
  ExpectRefusals({
      {"2 x 3 over 5 items", [] { TMatrixFormula(FloatMatrixInfo(), Counting(5), 2, 3); },
       Class<EWrongArgument>(), u"Array Formula items count Expected 6 got 5."},
      {"no array type", [] { TVectorFormula(nullptr, Counting(2)); }, Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Array Formula, argument - Array Type."},
      {"no items", [] { TVectorFormula(FloatVectorInfo(), TFormulaList()); },
       Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Array Formula, argument - Items."},
      {"an absent item", [] { TVectorFormula(FloatVectorInfo(), List(Real(1), TFormulaPtr())); },
       Class<ENULLArgument>(),
       u"NULL argument not allowed. Method - Array Formula, argument - Items."},
      {"mixed item types", [] { TVectorFormula(FloatVectorInfo(), List(Real(1), Bool(true))); },
       Class<EArgumentType>(), u"Error of argument type. Expected TFloat got Boolean."},
      // Two negative extents multiply to the number of items.
      {"extents -2 and -3", [] { TMatrixFormula(FloatMatrixInfo(), Counting(6), -2, -3); },
       Class<EWrongArgument>(), u"Array Formula size Expected positive got -2."},
      {"extents beyond 64 bits",
       [] { TBlockFormula(FloatBlockInfo(), Counting(1), 2147483647, 2147483647, 2147483647); },
       Class<EWrongArgument>(), u"Array Formula items count Expected 9223372036854775807 got 1."},
      {"real items in a complex array", [] { TVectorFormula(ComplexVectorInfo(), Counting(2)); },
       Class<EArgumentType>(), u"Error of argument type. Expected TComplex got TFloat."},
      {"a vector type for a matrix", [] { TMatrixFormula(FloatVectorInfo(), Counting(4), 2, 2); },
       Class<EUnsupportedExpressionType>(), u"Unsupported expression type \"TArray<TFloat>\"."},
      {"an array of strings",
       [] { TVectorFormula(Rtl::TypeInfoOf<TArray<String>>(), Counting(1)); },
       Class<EUnsupportedExpressionType>(), u"Unsupported expression type \"TArray<string>\"."},
  });
}

TEST_F(FormulaTest, AnItemHoldingAnotherTypeIsNotReinterpreted) {
  TRealVariable x(u"x", 1);
  TVectorFormula vector(FloatVectorInfo(), List(Read(x)));
  x.SetValue(TValue());  // the empty value reads as 0
  EXPECT_EQ(vector.Calculate().AsType<TArray<TFloat>>()[0], 0.0);
  x.SetValue(TValue::FromBoolean(true));
  ExpectRefusals({{"a Boolean in a real vector", [&] { vector.Calculate(); },
                   Class<Rtl::EInvalidCast>(), u"Invalid class typecast"}});
}

// --- the real road ------------------------------------------------------------------------------

/// f's value on the general road.
TValue General(TFormula& f) {
  const TRealRoad::TGeneralRoadScope general;
  return f.Calculate();
}

TEST_F(FormulaTest, TheRealRoadReadsVariablesLiveAndHandsOtherValuesToTheGeneralRoad) {
  TRealVariable x(u"x", 2), y(u"y", 3);
  TBinaryOperationsFormula f({&Op.Add},
                             List(Chain({&Op.Multiply}, List(Read(x), Read(y))), Real(2)));
  ASSERT_TRUE(TRealRoad::Open(f));
  EXPECT_EQ(f.Calculate().RawFloat(), 8.0);
  x.SetValue(TValue::From(TFloat(10)));
  EXPECT_EQ(f.Calculate().RawFloat(), 32.0);
  // A real variable holds whatever it is given; the operators read it by the converting read.
  x.SetValue(TValue::FromInteger(4));
  const TValue converted = f.Calculate();
  EXPECT_EQ(converted.TypeInfo(), FloatInfo());
  EXPECT_EQ(converted.RawFloat(), 14.0);
  x.SetValue(TValue());
  EXPECT_EQ(f.Calculate().RawFloat(), 2.0);
  x.SetValue(TValue::FromString(u"4"));
  ExpectRefusals({{"a text in x", [&] { f.Calculate(); }, Class<Rtl::EInvalidCast>(),
                   u"Invalid class typecast"}});
  x.SetValue(TValue::From(TFloat(0.5)));
  EXPECT_EQ(f.Calculate().RawFloat(), 3.5);
}

TEST_F(FormulaTest, TheRealRoadPassesOnWhatTheGeneralRoadWouldHaveHandedOver) {
  // The condition's values are held as they are: an if over an integer value gives that value.
  const auto choice = TFunction::Create<TRealIf>();
  TObjectVariable o(u"o", TValue::From(TFloat(1)));
  TFunctionFormula f(choice.get(), List(Chain({&Op.Less}, List(Real(0), Real(1)))),
                     List(Read(o), Real(2)));
  ASSERT_EQ(f.ResultType(), FloatInfo());
  ASSERT_TRUE(TRealRoad::Open(f));
  EXPECT_EQ(f.Calculate().RawFloat(), 1.0);
  o.SetValue(TValue::FromInteger(7));
  const TValue passed = f.Calculate();
  EXPECT_EQ(passed.TypeInfo(), Rtl::IntegerType());
  EXPECT_EQ(passed.Ordinal(), 7);
  // An empty value: the raw read of a template-based operator refuses it, the converting read
  // of a fixed-type one takes it as 0.
  TRealSquareRoot squareRoot;
  TRealVariable x(u"x", 4);
  TUnaryOperationFormula root(&squareRoot, Read(x));
  TUnaryOperationFormula minus(&Op.Minus, Read(x));
  ASSERT_TRUE(TRealRoad::Open(root));
  ASSERT_TRUE(TRealRoad::Open(minus));
  EXPECT_EQ(root.Calculate().RawFloat(), 2.0);
  x.SetValue(TValue());
  ExpectRefusals({{"the square root of an empty value", [&] { root.Calculate(); },
                   Class<Rtl::EInvalidCast>(), u"Invalid class typecast"}});
  const TValue zero = minus.Calculate();
  EXPECT_EQ(zero.RawFloat(), 0.0);
  EXPECT_TRUE(std::signbit(zero.RawFloat()));
}

TEST_F(FormulaTest, OnlyTheEnginesOwnClassesTakeTheRealRoad) {
  // A descendant of an engine operator and a formula class of another kind keep their own
  // code: each Calculate reaches them.
  TLog log;
  TLogged<TRealAdd> plus(&log, "+");
  TBinaryOperationsFormula logged({&plus}, List(Real(1), Real(2)));
  TBinaryOperationsFormula probed({&Op.Add}, List(Real(1), Probe(TValue::From(2.0), log, "p")));
  for (TFormula* f : {static_cast<TFormula*>(&logged), static_cast<TFormula*>(&probed)}) {
    EXPECT_FALSE(TRealRoad::Open(*f));
    for (int call = 0; call < 3; ++call) EXPECT_EQ(f->Calculate().RawFloat(), 3.0);
  }
  EXPECT_EQ(log, (TLog{"+", "+", "+", "p", "p", "p"}));
  // A leaf has no road; a Boolean chain is not real-only.
  TLiteralFormula one(FloatInfo(), TValue::From(1.0));
  EXPECT_FALSE(TRealRoad::Open(one));
  TBinaryOperationsFormula both({&Op.And}, List(Bool(true), Bool(false)));
  EXPECT_FALSE(TRealRoad::Open(both));
  EXPECT_FALSE(both.Calculate().RawBoolean());
}

TEST_F(FormulaTest, ADescendantOfAClassWithARealCallKeepsTheGeneralRoad) {
  // Each inherits its class's real call, which names that class, not the descendant: its own
  // Evaluate is reached at every Calculate.
  TLog log;
  TLoggedEvaluate<TSquareRoot> square(&log, "sqrt");
  square.Initialize();
  TLoggedEvaluate<TRealSquareRoot> root(&log, "root");
  TFunctionFormula call(&square, TFormulaList(), List(Real(4)));
  TUnaryOperationFormula unary(&root, Real(4));
  TBinaryOperationsFormula above(
      {&Op.Add},
      List(Real(1), std::make_unique<TFunctionFormula>(&square, TFormulaList(), List(Real(9)))));
  for (TFormula* f : {static_cast<TFormula*>(&call), static_cast<TFormula*>(&unary)}) {
    EXPECT_FALSE(TRealRoad::Open(*f));
    for (int round = 0; round < 3; ++round) EXPECT_EQ(f->Calculate().RawFloat(), 2.0);
  }
  EXPECT_FALSE(TRealRoad::Open(above));
  EXPECT_EQ(above.Calculate().RawFloat(), 4.0);
  EXPECT_EQ(log, (TLog{"sqrt", "sqrt", "sqrt", "root", "root", "root", "sqrt"}));
  // The classes themselves take it.
  const auto engineSqrt = TFunction::Create<TSquareRoot>();
  TRealSquareRoot engineRoot;
  TFunctionFormula engineCall(engineSqrt.get(), TFormulaList(), List(Real(4)));
  TUnaryOperationFormula engineUnary(&engineRoot, Real(4));
  EXPECT_TRUE(TRealRoad::Open(engineCall));
  EXPECT_TRUE(TRealRoad::Open(engineUnary));
}

/// The registry's operator or function in a formula over variables (the parameters of the
/// conditional a Boolean literal); none for an operator or function that is not real.
TFormulaPtr CallOverVariables(const TOperator* op, const TFunction* f, const TVariable& x,
                              const TVariable& y) {
  if (f != nullptr) {
    TFormulaList parameters, arguments;
    for (const PTypeInfo t : f->ParameterTypes()) {
      parameters.push_back(t == BooleanInfo() ? Bool(true) : Read(y));
    }
    for (std::size_t i = 0; i < f->ArgumentTypes().size(); ++i) {
      arguments.push_back(Read(i == 0 ? x : y));
    }
    return std::make_unique<TFunctionFormula>(f, std::move(parameters), std::move(arguments));
  }
  if (const auto* unary = dynamic_cast<const TUnaryOperator*>(op)) {
    return std::make_unique<TUnaryOperationFormula>(unary, Read(x));
  }
  return Chain({dynamic_cast<const TBinaryOperator*>(op)}, List(Read(x), Read(y)));
}

TEST(RealRoadVocabulary, EveryRealOperatorAndFunctionOfTheRegistryTakesTheRealRoad) {
  // The registry's vocabulary, not the classes' own declarations, says what must take it.
  const TAutoOperations registry;
  const std::vector<const TOperator*> operators = TestSupport::RealOperators(registry);
  const std::vector<const TFunction*> functions = TestSupport::RealFunctions(registry);
  ASSERT_FALSE(operators.empty());
  ASSERT_FALSE(functions.empty());
  TRealVariable x(u"x", 0.5), y(u"y", 3);
  // A value's type and text, or what was raised.
  const auto outcome = [](const std::function<TValue()>& calculate) {
    try {
      const TValue v = calculate();
      return Utf8(v.TypeInfo()->Name) + " " + Utf8(TUtilities::SafeToString(v));
    } catch (const Rtl::Exception& e) {
      return std::string(typeid(e).name()) + " " + e.what();
    }
  };
  const auto check = [&](const TOperator* op, const TFunction* f, const std::string& what) {
    SCOPED_TRACE(what);
    const TFormulaPtr formula = CallOverVariables(op, f, x, y);
    // The first Calculate on the general road, the second compiles and takes the real one.
    const std::string general = outcome([&] { return General(*formula); });
    const std::string real = outcome([&] { return formula->Calculate(); });
    EXPECT_TRUE(TRealRoad::Open(*formula)) << what << " does not reach the real road";
    EXPECT_EQ(real, general);
  };
  for (const TOperator* op : operators) check(op, nullptr, Utf8(op->ToString()));
  for (const TFunction* f : functions) check(nullptr, f, Utf8(f->ToString()));
}

TEST_F(FormulaTest, TheRealRoadRaisesWhatTheGeneralRoadRaisesInItsOrder) {
  const auto root = TFunction::Create<TSquareRoot>();
  TRealVariable x(u"x", 0), y(u"y", -1);
  // Both operands before the operator: 1/x fails before the square root of y is taken when
  // both would fail.
  TBinaryOperationsFormula f({&Op.Add}, List(Chain({&Op.Divide}, List(Real(1), Read(x))),
                                             std::make_unique<TFunctionFormula>(
                                                 root.get(), TFormulaList(), List(Read(y)))));
  ASSERT_TRUE(TRealRoad::Open(f));
  for (const bool real : {false, true}) {
    x.SetValue(TValue::From(TFloat(0)));
    const auto calculate = [&] { return real ? f.Calculate() : General(f); };
    ExpectRefusals({{"1/0 + sqrt(-1)", [&] { calculate(); }, Class<Rtl::EZeroDivide>(),
                     u"Floating point division by zero"}});
    x.SetValue(TValue::From(TFloat(4)));
    ExpectRefusals({{"1/4 + sqrt(-1)", [&] { calculate(); }, Class<Rtl::EInvalidOp>(),
                     u"Invalid floating point operation"}});
    y.SetValue(TValue::From(TFloat(9)));
    EXPECT_EQ(calculate().RawFloat(), 3.25);
    y.SetValue(TValue::From(TFloat(-1)));
  }
}

TEST_F(FormulaTest, ARelationAtTheRootGivesABooleanOnTheRealRoad) {
  TRealVariable x(u"x", 1), y(u"y", 2);
  TBinaryOperationsFormula f({&Op.Less}, List(Read(x), Read(y)));
  ASSERT_TRUE(TRealRoad::Open(f));
  const TValue less = f.Calculate();
  EXPECT_EQ(less.TypeInfo(), BooleanInfo());
  EXPECT_TRUE(less.RawBoolean());
  x.SetValue(TValue::From(TFloat(5)));
  EXPECT_FALSE(f.Calculate().RawBoolean());
}

// --- texts --------------------------------------------------------------------------------------

TEST_F(FormulaTest, ToStringNamesTheClassAndTheResultType) {
  TRealVariable x(u"x", 1);
  const std::pair<TFormulaPtr, const char16_t*> cases[] = {
      {Real(1), u"TLiteralFormula (Result Type = TFloat)"},
      {std::make_unique<TLiteralFormula>(nullptr, TValue()),
       u"TLiteralFormula (Result Type = NULL)"},
      {Chain({&Op.Less}, List(Read(x), Real(2))),
       u"TBinaryOperationsFormula (Result Type = Boolean)"},
      {std::make_unique<TVectorFormula>(FloatVectorInfo(), Counting(2)),
       u"TVectorFormula (Result Type = TArray<TFloat>)"},
  };
  for (const auto& [formula, text] : cases) EXPECT_EQ(Utf8(formula->ToString()), Utf8(text));
}

}  // namespace
