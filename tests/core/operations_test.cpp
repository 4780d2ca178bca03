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
#include "tests/class_order.hpp"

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

/// The engine's realized operator and function classes in the class order (core/assembly.cpp),
/// the one table of their registration order: every list and count below is derived from it.
struct TEngineOperations {
  Rtl::TClassList Operators = TestSupport::RealizedClasses(TOperator::ClassInfo());
  Rtl::TClassList Functions = TestSupport::RealizedClasses(TFunction::ClassInfo());
  int OperatorCount() const { return static_cast<int>(Operators.size()); }
  int FunctionCount() const { return static_cast<int>(Functions.size()); }
};

/// How a function set lists the functions of these classes: the functions of one name side by
/// side, in the class order, and the names in the order they first come.
std::vector<std::string> FunctionSetOrder(const Rtl::TClassList& classes) {
  std::vector<std::pair<String, std::vector<std::string>>> byName;
  for (const Rtl::TClass c : classes) {
    const String name = TFunction::Create(c)->Name();
    auto it = std::find_if(byName.begin(), byName.end(),
                           [&name](const auto& entry) { return entry.first == name; });
    if (it == byName.end()) it = byName.insert(byName.end(), {name, {}});
    it->second.push_back(Utf8(c->Name));
  }
  std::vector<std::string> names;
  for (const auto& entry : byName)
    names.insert(names.end(), entry.second.begin(), entry.second.end());
  return names;
}

/// The operator type of an operator class, asked of an instance its factory makes.
TOT TypeOf(Rtl::TClass c) {
  const std::unique_ptr<Rtl::TObject> made = c->Create();
  const auto* op = dynamic_cast<const TOperator*>(made.get());
  return op == nullptr ? TOT::otUnknown : op->AType();
}

/// The lookup a translator makes for op: by its type and its own operand types.
const TOperator* LookUp(TOperatorSet& set, const TOperator& op) {
  if (const auto* unary = dynamic_cast<const TUnaryOperator*>(&op)) {
    return set.FindUnary(op.AType(), unary->OperandType());
  }
  const auto& binary = dynamic_cast<const TBinaryOperator&>(op);
  return set.FindBinary(op.AType(), binary.Operand1Type(), binary.Operand2Type());
}

TEST(AutoOperations, HoldsTheEngineOperatorsAndFunctionsInTheClassOrder) {
  const TEngineOperations engine;
  ASSERT_GT(engine.OperatorCount(), 0);
  ASSERT_GT(engine.FunctionCount(), 0);
  TAutoOperations ops;
  ASSERT_NE(ops.Operators(), nullptr);
  ASSERT_NE(ops.Functions(), nullptr);
  EXPECT_EQ(ops.Operators()->Count(), engine.OperatorCount());
  EXPECT_EQ(ops.Functions()->Count(), engine.FunctionCount());

  // Every function of the class order, in its order; each answers its own lookup, so no class
  // of the order hides another of its name and types.
  EXPECT_EQ(ClassNames(ops.GetAllFunctions()), FunctionSetOrder(engine.Functions));
  for (const TFunction* f : ops.GetAllFunctions()) {
    EXPECT_TRUE(f->Initialized()) << Utf8(f->Name());
    EXPECT_EQ(ops.Functions()->FindFunction(f->Name(), f->ParameterTypes(), f->ArgumentTypes()), f)
        << Utf8(f->ClassType()->Name) << " is not what its own lookup finds";
  }

  // Every operator of the class order in the list of its type, in the class order, each
  // answering its own lookup.
  std::vector<std::string> listed;
  for (int t = 1; t <= TUtilities::OperatorCount(); ++t) {
    const TOT type = static_cast<TOT>(t);
    const TOperatorList* list = ops.Operators()->GetList(type);
    ASSERT_NE(list, nullptr) << t;
    std::vector<std::string> expected;
    for (const Rtl::TClass c : engine.Operators) {
      if (TypeOf(c) == type) expected.push_back(Utf8(c->Name));
    }
    EXPECT_EQ(ClassNames(*list), expected) << Utf8(TUtilities::GetOperatorSign(type));
    for (const auto& op : *list) {
      EXPECT_EQ(LookUp(*ops.Operators(), *op), op.get())
          << Utf8(op->ClassType()->Name) << " is not what its own lookup finds";
      listed.push_back(Utf8(op->ClassType()->Name));
    }
  }
  EXPECT_EQ(static_cast<int>(listed.size()), engine.OperatorCount());

  // The run-time operators answer false: present in the class order, never registered.
  const Rtl::TClassList order = Rtl::ProgramClasses();
  for (const Rtl::TClass c :
       {TRuntimeUnaryOperator::ClassInfo(), TRuntimeBinaryOperator::ClassInfo()}) {
    EXPECT_NE(std::find(order.begin(), order.end(), c), order.end()) << Utf8(c->Name);
    EXPECT_EQ(std::find(listed.begin(), listed.end(), Utf8(c->Name)), listed.end())
        << Utf8(c->Name);
  }
}

TEST(AutoOperations, ASecondUpdateAddsEveryClassAgainAndLookupsKeepTheFirst) {
  const TEngineOperations engine;
  TAutoOperations ops;
  TBinaryOperator* add = ops.Operators()->FindBinary(TOT::otAdd, FloatInfo(), FloatInfo());
  const TFunction* sine = ops.Functions()->FindFunction(u"sin", {}, {FloatInfo()});
  ops.UpdateDefault();
  EXPECT_EQ(ops.Operators()->Count(), 2 * engine.OperatorCount());
  EXPECT_EQ(ops.Functions()->Count(), 2 * engine.FunctionCount());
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
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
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
  const TEngineOperations engine;
  const Rtl::TScopedClassSegment segment(
      TClassSegmentRank::csPlugIn,
      {TTestGenericAdd<TFloat>::ClassInfo(), TUndeclaredAdd::ClassInfo(), TRefusedAdd::ClassInfo(),
       TUnmadeAdd::ClassInfo(), TTestGenericSine<TFloat>::ClassInfo(),
       TUndeclaredSine::ClassInfo()});
  ASSERT_EQ(Utf8(TTestGenericAdd<TFloat>::ClassInfo()->Name), "TTestGenericAdd<TFloat>");
  GenericIsRealizedCalls = 0;
  TAutoOperations ops;
  EXPECT_EQ(ops.Operators()->Count(), engine.OperatorCount());
  EXPECT_EQ(ops.Functions()->Count(), engine.FunctionCount());
  EXPECT_EQ(ClassNames(*ops.Operators()->GetList(TOT::otAdd)),
            std::vector<std::string>{"TRealAdd"});
  EXPECT_EQ(ClassNames(ops.Functions()->GetList(u"sin")), std::vector<std::string>{"TSine"});
  // The generic test comes before IsRealized: a template instance is never asked.
  EXPECT_EQ(GenericIsRealizedCalls, 0);
}

TEST(AutoOperations, AnInheritedTrueRegistersAndTheFirstRegisteredWinsALookup) {
  const TEngineOperations engine;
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
    EXPECT_EQ(ops.Operators()->Count(), engine.OperatorCount() + 1);
    EXPECT_EQ(ops.Functions()->Count(), engine.FunctionCount() + 1);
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
  EXPECT_EQ(after.Operators()->Count(), engine.OperatorCount());
  EXPECT_EQ(after.Functions()->Count(), engine.FunctionCount());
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
  const TEngineOperations engine;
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
  const auto firstSine = std::find(all.begin(), all.end(), "TSine");
  ASSERT_NE(firstSine, all.end());
  all.insert(firstSine + 1, "TPlainSine");  // behind the first function of its name
  all.push_back("TSine");                   // a new name comes last
  EXPECT_EQ(ClassNames(first.GetAllFunctions()), all);
  EXPECT_EQ(first.Functions()->Count(), engine.FunctionCount() + 2);
  const String table = first.PrintFunctions();
  EXPECT_NE(table.find(u"sine"), String::npos);
  EXPECT_EQ(std::count(table.begin(), table.end(), u'\r'), engine.FunctionCount() + 2);

  EXPECT_EQ(second.Functions()->Count(), engine.FunctionCount());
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
  EXPECT_EQ(second.Functions()->Count(), engine.FunctionCount());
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
  const TEngineOperations engine;
  TAutoOperations ops;
  const String operators = ops.PrintOperators();
  const String functions = ops.PrintFunctions();
  EXPECT_TRUE(operators.starts_with(u"  |  Operator")) << Utf8(operators);
  EXPECT_TRUE(functions.starts_with(u"  |  Function")) << Utf8(functions);
  // A header line and one line per operator or function.
  EXPECT_EQ(std::count(operators.begin(), operators.end(), u'\r'), engine.OperatorCount());
  EXPECT_EQ(std::count(functions.begin(), functions.end(), u'\r'), engine.FunctionCount());
  EXPECT_EQ(ops.Print(), u"\rOperators: \r" + operators + u"\rFunctions: \r" + functions);

  TOperatorsOnly partial;
  EXPECT_EQ(partial.Functions(), nullptr);
  EXPECT_EQ(Utf8(partial.PrintFunctions()), "");
  EXPECT_TRUE(partial.GetAllFunctions().empty());
  EXPECT_EQ(partial.Print(), u"\rOperators: \r" + partial.PrintOperators() + u"\rFunctions: \r");
}

}  // namespace
