// The operation registry: what a new TAutoOperations takes from the class order and in which
// order, which classes it skips, how plug-in classes join, and the operation set's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/exceptions.hpp"
#include "core/functions_transcendental.hpp"
#include "core/operations.hpp"
#include "core/operators_real.hpp"

using namespace Zuvevoru;
using TOT = TOperatorType;
using Rtl::TClassSegmentRank;

namespace {

std::string Utf8(const String& s) { return Rtl::ToUtf8(s); }

std::vector<std::string> ClassNames(const TOperatorList& list) {
  std::vector<std::string> names;
  for (const auto& op : list) names.push_back(Utf8(op->ClassType()->Name));
  return names;
}

std::vector<std::string> ClassNames(const std::vector<TFunction*>& functions) {
  std::vector<std::string> names;
  for (const TFunction* f : functions) names.push_back(Utf8(f->ClassType()->Name));
  return names;
}

std::vector<std::string> ClassNames(const TFunctionSet::TFunctionList& list) {
  std::vector<std::string> names;
  for (const auto& f : list) names.push_back(Utf8(f->ClassType()->Name));
  return names;
}

// --- the engine's own classes -------------------------------------------------------------------

TEST(AutoOperations, HoldsTheEngineOperatorsAndFunctionsInTheClassOrder) {
  TAutoOperations ops;
  ASSERT_NE(ops.Operators(), nullptr);
  ASSERT_NE(ops.Functions(), nullptr);
  EXPECT_EQ(ops.Operators()->Count(), 21);
  EXPECT_EQ(ops.Functions()->Count(), 40);

  // Every function name is distinct, so the names come in the order of the classes.
  const std::vector<std::string> functions = {"TAbsolute",
                                              "TSignum",
                                              "TDelta",
                                              "THeaviside",
                                              "TCeiling",
                                              "TFloor",
                                              "TFraction",
                                              "TRealIf",
                                              "TSine",
                                              "TCosine",
                                              "TTangent",
                                              "TCotangent",
                                              "TSecant",
                                              "TCosecant",
                                              "TArcsine",
                                              "TArccosine",
                                              "TArctangent",
                                              "TArccotangent",
                                              "TArcsecant",
                                              "TArccosecant",
                                              "THyperbolicSine",
                                              "THyperbolicCosine",
                                              "THyperbolicTangent",
                                              "THyperbolicCotangent",
                                              "THyperbolicSecant",
                                              "THyperbolicCosecant",
                                              "THyperbolicArcsine",
                                              "THyperbolicArccosine",
                                              "THyperbolicArctangent",
                                              "THyperbolicArccotangent",
                                              "THyperbolicArcsecant",
                                              "THyperbolicArcosecant",
                                              "TLogarithm",
                                              "TNaturalLogarithm",
                                              "TDecimalLogarithm",
                                              "TBinaryLogarithm",
                                              "TExponent",
                                              "TSquareRoot",
                                              "TNthRoot",
                                              "TPower"};
  EXPECT_EQ(ClassNames(ops.GetAllFunctions()), functions);
  for (const TFunction* f : ops.GetAllFunctions()) {
    EXPECT_TRUE(f->Initialized()) << Utf8(f->Name());
  }

  // One operator of each type; the run-time operators, present in the class order, are not.
  const std::pair<TOT, const char*> operators[] = {
      {TOT::otAdd, "TRealAdd"},
      {TOT::otSubtract, "TRealSubtract"},
      {TOT::otMultiply, "TRealMultiply"},
      {TOT::otDivide, "TRealDivide"},
      {TOT::otPower, "TRealPower"},
      {TOT::otMinus, "TRealMinus"},
      {TOT::otFactorial, "TRealFactorial"},
      {TOT::otSquareRoot, "TRealSquareRoot"},
      {TOT::otAbsolute, "TRealAbsolute"},
      {TOT::otIdentically, "TRealIdentically"},
      {TOT::otApproximately, "TRealApproximately"},
      {TOT::otNotequal, "TRealNotequal"},
      {TOT::otGreater, "TRealGreater"},
      {TOT::otLess, "TRealLess"},
      {TOT::otGreaterorequal, "TRealGreaterorequal"},
      {TOT::otLessorequal, "TRealLessorequal"},
      {TOT::otNot, "TBooleanNotOperator"},
      {TOT::otAnd, "TBooleanAndOperator"},
      {TOT::otOr, "TBooleanOrOperator"},
      {TOT::otQuestion, "TRealQuestionOperator"},
      {TOT::otNumber, "TBooleanNumberOperator"},
  };
  for (const auto& [type, name] : operators) {
    const TOperatorList* list = ops.Operators()->GetList(type);
    ASSERT_NE(list, nullptr) << name;
    EXPECT_EQ(ClassNames(*list), std::vector<std::string>{name});
  }
}

TEST(AutoOperations, ASecondUpdateAddsEveryClassAgainAndLookupsKeepTheFirst) {
  TAutoOperations ops;
  TBinaryOperator* add = ops.Operators()->FindBinary(TOT::otAdd, FloatInfo(), FloatInfo());
  const TFunction* sine = ops.Functions()->FindFunction(u"sin", {}, {FloatInfo()});
  ops.UpdateDefault();
  EXPECT_EQ(ops.Operators()->Count(), 42);
  EXPECT_EQ(ops.Functions()->Count(), 80);
  EXPECT_EQ(ops.Operators()->FindBinary(TOT::otAdd, FloatInfo(), FloatInfo()), add);
  EXPECT_EQ(ops.Functions()->FindFunction(u"sin", {}, {FloatInfo()}), sine);
}

// --- classes the registry skips or takes -------------------------------------------------------

int GenericIsRealizedCalls = 0;

/// Answers true, but its name is that of a template instance.
template <class T>
class TTestGenericAdd : public TGenericAddOperator<T, T, T> {
  using Inherited = TGenericAddOperator<T, T, T>;
  ZUVEVORU_GENERIC_CLASS(TTestGenericAdd, T)

 public:
  static bool IsRealized() {
    ++GenericIsRealizedCalls;
    return true;
  }
  T Evaluate(T a, T b) const override { return a + b; }
};

/// A complete operator that never declares IsRealized.
class TUndeclaredAdd : public TAddOperator {
  ZORVAN_CLASS(TUndeclaredAdd)
  TValue CalculateBinary(const TValue& a, const TValue&) const override { return a; }

 protected:
  PTypeInfo DoGetOperand1Type() const override { return FloatInfo(); }
  PTypeInfo DoGetOperand2Type() const override { return FloatInfo(); }
  PTypeInfo DoGetReturnType() const override { return FloatInfo(); }
};

/// Hides the true it inherits with false.
class TRefusedAdd : public TRealAdd {
  ZORVAN_CLASS(TRefusedAdd)
  static bool IsRealized() { return false; }
};

/// Realized, but without an argument-free constructor.
class TUnmadeAdd : public TRealAdd {
  ZORVAN_CLASS(TUnmadeAdd)
  explicit TUnmadeAdd(int) {}
};

template <class T>
class TTestGenericSine : public TGenericSimpleFunction<T, T> {
  using TParent = TGenericSimpleFunction<T, T>;
  ZORVAN_GENERIC_FUNCTION_CLASS(TTestGenericSine, TParent, T)

 public:
  static bool IsRealized() {
    ++GenericIsRealizedCalls;
    return true;
  }
  String GetName() const override { return u"sin"; }
  T Evaluate(const T& x) const override { return x; }
};

class TUndeclaredSine : public TRealElementaryFunction {
  ZORVAN_CLASS(TUndeclaredSine)
  String GetName() const override { return u"sin"; }
  TFloat Evaluate(TFloat x) const override { return x; }
};

/// Derived without overriding anything: it inherits a true IsRealized.
class TPlainAdd : public TRealAdd {
  ZORVAN_CLASS(TPlainAdd)
};

class TPlainSine : public TSine {
  ZORVAN_CLASS(TPlainSine)
};

class TFailingAdd : public TRealAdd {
  ZORVAN_CLASS(TFailingAdd)
  static bool IsRealized() { throw EZuvevoru(u"Not ready."); }
};

ZORVAN_DEFINE_CLASS(TUndeclaredAdd, TAddOperator)
ZORVAN_DEFINE_CLASS(TRefusedAdd, TRealAdd)
ZORVAN_DEFINE_CLASS(TUnmadeAdd, TRealAdd)
ZORVAN_DEFINE_CLASS(TUndeclaredSine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TPlainAdd, TRealAdd)
ZORVAN_DEFINE_CLASS(TPlainSine, TSine)
ZORVAN_DEFINE_CLASS(TFailingAdd, TRealAdd)

TEST(AutoOperations, SkipsGenericUndeclaredRefusedAndUnmadeClasses) {
  const Rtl::TScopedClassSegment segment(
      TClassSegmentRank::csPlugIn,
      {TTestGenericAdd<TFloat>::ClassInfo(), TUndeclaredAdd::ClassInfo(), TRefusedAdd::ClassInfo(),
       TUnmadeAdd::ClassInfo(), TTestGenericSine<TFloat>::ClassInfo(),
       TUndeclaredSine::ClassInfo()});
  ASSERT_EQ(Utf8(TTestGenericAdd<TFloat>::ClassInfo()->Name), "TTestGenericAdd<TFloat>");
  GenericIsRealizedCalls = 0;
  TAutoOperations ops;
  EXPECT_EQ(ops.Operators()->Count(), 21);
  EXPECT_EQ(ops.Functions()->Count(), 40);
  EXPECT_EQ(ClassNames(*ops.Operators()->GetList(TOT::otAdd)),
            std::vector<std::string>{"TRealAdd"});
  EXPECT_EQ(ClassNames(ops.Functions()->GetList(u"sin")), std::vector<std::string>{"TSine"});
  // The generic test comes before IsRealized: a template instance is never asked.
  EXPECT_EQ(GenericIsRealizedCalls, 0);
}

TEST(AutoOperations, AnInheritedTrueRegistersAndTheFirstRegisteredWinsALookup) {
  struct {
    TClassSegmentRank Rank;
    std::vector<std::string> Adds;
    std::vector<std::string> Sines;
  } const cases[] = {
      {TClassSegmentRank::csPlugIn, {"TPlainAdd", "TRealAdd"}, {"TPlainSine", "TSine"}},
      {TClassSegmentRank::csTest, {"TRealAdd", "TPlainAdd"}, {"TSine", "TPlainSine"}},
  };
  for (const auto& c : cases) {
    const Rtl::TScopedClassSegment segment(c.Rank,
                                           {TPlainAdd::ClassInfo(), TPlainSine::ClassInfo()});
    TAutoOperations ops;
    EXPECT_EQ(ops.Operators()->Count(), 22);
    EXPECT_EQ(ops.Functions()->Count(), 41);
    EXPECT_EQ(ClassNames(*ops.Operators()->GetList(TOT::otAdd)), c.Adds);
    EXPECT_EQ(ClassNames(ops.Functions()->GetList(u"sin")), c.Sines);
    const TBinaryOperator* add = ops.Operators()->FindBinary(TOT::otAdd, FloatInfo(), FloatInfo());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(Utf8(add->ClassType()->Name), c.Adds.front());
    const TFunction* sine = ops.Functions()->FindFunction(u"sin", {}, {FloatInfo()});
    ASSERT_NE(sine, nullptr);
    EXPECT_EQ(Utf8(sine->ClassType()->Name), c.Sines.front());
  }
  // Without the segments the class order is the engine's again, and so are the sets.
  const TAutoOperations after;
  EXPECT_EQ(after.Operators()->Count(), 21);
  EXPECT_EQ(after.Functions()->Count(), 40);
  EXPECT_EQ(ClassNames(*after.Operators()->GetList(TOT::otAdd)),
            std::vector<std::string>{"TRealAdd"});
  EXPECT_EQ(ClassNames(after.Functions()->GetList(u"sin")), std::vector<std::string>{"TSine"});
}

/// A sine under another name.
class TRenamedSine : public TSine {
 public:
  String GetName() const override { return u"sine"; }
};

TEST(AutoOperations, EachSetMakesItsOwnObjectsAndSharesOnlyWhatNeverChanges) {
  TAutoOperations first;
  const TAutoOperations second;
  const std::vector<TFunction*> mine = first.GetAllFunctions();
  const std::vector<TFunction*> theirs = second.GetAllFunctions();
  ASSERT_EQ(mine.size(), theirs.size());
  for (std::size_t k = 0; k < mine.size(); ++k) {
    EXPECT_NE(mine[k], theirs[k]);
    EXPECT_EQ(mine[k]->ClassType(), theirs[k]->ClassType());
    EXPECT_EQ(&mine[k]->Types(), &theirs[k]->Types());  // the type arrays, worked out once
    EXPECT_EQ(mine[k]->ToString(), theirs[k]->ToString());
  }
  for (int t = 1; t <= static_cast<int>(TOT::otNorm); ++t) {
    const TOperatorList& a = *first.Operators()->GetList(static_cast<TOT>(t));
    const TOperatorList& b = *second.Operators()->GetList(static_cast<TOT>(t));
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NE(a[k].get(), b[k].get());
  }

  // Functions added to one set, under a name it has and under a new one, leave the other set
  // as it was, although the two share their index of names.
  first.Functions()->Add(TFunction::Create<TPlainSine>());
  first.Functions()->Add(TFunction::Create<TRenamedSine>());
  EXPECT_EQ(ClassNames(first.Functions()->GetList(u"sin")),
            (std::vector<std::string>{"TSine", "TPlainSine"}));
  EXPECT_EQ(ClassNames(first.Functions()->GetList(u"sine")), std::vector<std::string>{"TSine"});
  std::vector<std::string> all = ClassNames(mine);
  all.insert(all.begin() + 9, "TPlainSine");  // behind the first function of its name
  all.push_back("TSine");                     // a new name comes last
  EXPECT_EQ(ClassNames(first.GetAllFunctions()), all);
  EXPECT_EQ(first.Functions()->Count(), 42);
  const String table = first.PrintFunctions();
  EXPECT_NE(table.find(u"sine"), String::npos);
  EXPECT_EQ(std::count(table.begin(), table.end(), u'\r'), 42);

  EXPECT_EQ(second.Functions()->Count(), 40);
  EXPECT_EQ(ClassNames(second.Functions()->GetList(u"sin")), std::vector<std::string>{"TSine"});
  EXPECT_TRUE(second.Functions()->GetList(u"sine").empty());
  EXPECT_EQ(ClassNames(second.GetAllFunctions()), ClassNames(mine));
  const TFunction* sine = second.Functions()->FindFunction(u"sin", {}, {FloatInfo()});
  ASSERT_NE(sine, nullptr);
  EXPECT_EQ(sine->ClassType(), TSine::ClassInfo());

  // After Clear the set is its own.
  first.Functions()->Clear();
  first.Functions()->Add(TFunction::Create<TRenamedSine>());
  EXPECT_EQ(first.Functions()->Count(), 1);
  EXPECT_TRUE(first.Functions()->GetList(u"sin").empty());
  EXPECT_EQ(second.Functions()->Count(), 40);
}

TEST(AutoOperations, AnIsRealizedThatRaisesLeavesTheConstructor) {
  const Rtl::TScopedClassSegment segment(TClassSegmentRank::csTest, {TFailingAdd::ClassInfo()});
  try {
    TAutoOperations ops;
    ADD_FAILURE() << "the registration went on";
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(typeid(e), typeid(EZuvevoru));
    EXPECT_EQ(Utf8(e.Message()), "Not ready.");
  }
}

// --- the plain set and the reports --------------------------------------------------------------

/// Makes the operator set alone, as a descendant whose CreateFunctions makes nothing would.
class TOperatorsOnly : public TOperationSet {
 public:
  TOperatorsOnly() : TOperationSet(TNoSets{}) { CreateOperators(); }
};

TEST(OperationSet, APlainSetHasBothSetsEmptyAndItsUpdateAddsNothing) {
  TOperationSet ops;
  ASSERT_NE(ops.Operators(), nullptr);
  ASSERT_NE(ops.Functions(), nullptr);
  ops.UpdateDefault();
  EXPECT_EQ(ops.Operators()->Count(), 0);
  EXPECT_EQ(ops.Functions()->Count(), 0);
  EXPECT_TRUE(ops.GetAllFunctions().empty());
}

TEST(OperationSet, PrintLabelsBothTablesAndLeavesOutAMissingOne) {
  TAutoOperations ops;
  const String operators = ops.PrintOperators();
  const String functions = ops.PrintFunctions();
  EXPECT_TRUE(operators.starts_with(u"  |  Operator")) << Utf8(operators);
  EXPECT_TRUE(functions.starts_with(u"  |  Function")) << Utf8(functions);
  // A header line and one line per operator or function.
  EXPECT_EQ(std::count(operators.begin(), operators.end(), u'\r'), 21);
  EXPECT_EQ(std::count(functions.begin(), functions.end(), u'\r'), 40);
  EXPECT_EQ(ops.Print(), u"\rOperators: \r" + operators + u"\rFunctions: \r" + functions);

  TOperatorsOnly partial;
  EXPECT_EQ(partial.Functions(), nullptr);
  EXPECT_EQ(Utf8(partial.PrintFunctions()), "");
  EXPECT_TRUE(partial.GetAllFunctions().empty());
  EXPECT_EQ(partial.Print(), u"\rOperators: \r" + partial.PrintOperators() + u"\rFunctions: \r");
}

}  // namespace
