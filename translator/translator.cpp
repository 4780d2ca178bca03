// Zuvevoru.Translator: construction, the variable interface, and the walk from an expression
// tree to the formula tree.
#include "translator/translator.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>

#include "core/base_utilities.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "core/variables_standard.hpp"
#include "parsing/syntactic_parser.hpp"
#include "translator/syntax.hpp"
#include "translator/translator_messages.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TTranslator, Rtl::TObject)

namespace {

constexpr std::u16string_view SNullLiteral = u"NULL";
constexpr std::u16string_view SNaNLiteral = u"NaN";

/// The result type of a formula that may be absent.
PTypeInfo ResultTypeOf(const TFormula* f) { return f == nullptr ? nullptr : f->ResultType(); }

/// Frees the formulas from the last to the first and empties the list.
void FreeLastFirst(TFormulaList& list) {
  while (!list.empty()) list.pop_back();
}

/// The parts of an operation's operand that are calculated with it: the operation has a value
/// only where they have one, and its explicit form may keep none of them (the derivative of a
/// constant is 0, F(b) - F(a) of an inner integral over limits is inlined into the formula of
/// an outer one or of a user function's call) or have a value where they have none (1/x where
/// ln(x) is not real). So ∂(1/0)/∂x, ∂(ln(x))/∂x at x = -1, ∂f/∂x or g(f) or ∫(f)∂y{0 1} over
/// a divergent ∫…∂x{a b} have no value, and ∂(c)/∂x names an unknown c. The parts are the
/// largest subtrees that have a formula of their own, literals left out: a sum or product over
/// an index that is no variable of the translator has none (its formula would ask for that
/// index where the explicit form asks for nothing), nor has a tree that holds one; under an
/// integral no tree that depends on its variable is a part (that variable is bound there). The
/// walk goes through a user function's call into its explicit form.
class TCheckedParts {
 public:
  /// bound: the variable that the operation binds (an integral's), or empty.
  TCheckedParts(const TTranslator& translator, String bound)
      : FTranslator(translator), FBound(std::move(bound)) {}

  /// Collects the parts of e; true when e itself has a formula (it is then the one part for
  /// all of it, unless it depends on the bound variable).
  bool Walk(const TBaseExpression* e) {
    if (e == nullptr) return true;
    const TDepthGuard guard;
    if (const auto* sequence = dynamic_cast<const TImplicitSequenceExpression*>(e);
        sequence != nullptr && !sequence->IsDegenerated() &&
        !IsRealVariable(sequence->Variable())) {
      return false;
    }
    const std::size_t first = FParts.size();
    bool whole = true;
    if (const auto* call = dynamic_cast<const TImplicitFunctionExpression*>(e)) {
      whole = Walk(call->Explicit());
    } else {
      e->ForEachChild([&](const TBaseExpression* child) { whole = Walk(child) && whole; });
    }
    if (!whole) return false;
    if (!FBound.empty() && e->DependsOn(FBound)) return true;  // its parts stand for it
    FParts.resize(first);  // e stands for the parts found below it
    if (dynamic_cast<const TLiteralExpression*>(e) == nullptr) FParts.push_back(e);
    return true;
  }

  const std::vector<const TBaseExpression*>& Parts() const { return FParts; }

 private:
  bool IsRealVariable(const String& name) const {
    const TVariable* v = FTranslator.Get(name);
    return v != nullptr && TUtilities::TypeEquals(v->ValueType(), FloatInfo());
  }

  const TTranslator& FTranslator;
  const String FBound;
  std::vector<const TBaseExpression*> FParts;
};

}  // namespace

// --- construction -------------------------------------------------------------------------------

TTranslator::~TTranslator() {
  // Each field is set to none before its object goes, so nothing reached from a destructor
  // sees a half-freed translator.
  auto release = [](auto& field) { std::exchange(field, nullptr).reset(); };
  release(FOperations);
  release(FDerivatives);
  release(FIntegrals);
  release(FFunctions);
  release(FEContext);
  release(FVariables);
}

TVariableSet& TTranslator::GlobalVariables() {
  static TVariableSet globals;
  return globals;
}

void TTranslator::CreateVariables() {
  if (!FVariables) FVariables = std::make_unique<TAutoVariableSet>();
}

void TTranslator::CreateOperations() {
  if (!FOperations) FOperations = std::make_unique<TAutoOperations>();
}

void TTranslator::CreateDerivatives() {
  if (!FDerivatives) FDerivatives = std::make_unique<TAutoDerivativeContext>();
}

void TTranslator::CreateIntegrals() {
  if (!FIntegrals) FIntegrals = std::make_unique<TAutoIntegralContext>();
}

void TTranslator::CreateFunctions() {
  if (!FFunctions) FFunctions = std::make_unique<TFunctionalContext>();
}

void TTranslator::CreateExpressionContext() {
  if (!FEContext) {
    FEContext = std::make_unique<TExpressionContext>(FDerivatives.get(), FIntegrals.get(),
                                                     FFunctions.get());
  }
}

void TTranslator::Initialize() {
  CreateVariables();
  CreateOperations();
  CreateDerivatives();
  CreateIntegrals();
  CreateFunctions();
  CreateExpressionContext();
}

// --- variables ----------------------------------------------------------------------------------

bool TTranslator::VariableExists(std::u16string_view name) const {
  return FVariables && FVariables->VariableExists(name) >= 0;
}

bool TTranslator::Add(const String& name, TFloat value) {
  if (VariableExists(name)) return false;
  return Add(std::make_unique<TRealVariable>(name, value));
}

bool TTranslator::Add(const String& name, const TArray<TFloat>& value) {
  if (VariableExists(name)) return false;
  return Add(std::make_unique<TRealArrayVariable>(name, value));
}

bool TTranslator::Add(const String& name, const TArray<TArray<TFloat>>& value) {
  if (VariableExists(name)) return false;
  return Add(std::make_unique<TRealMatrixVariable>(name, value));
}

bool TTranslator::Add(const String& name, const TArray<TArray<TArray<TFloat>>>& value) {
  if (VariableExists(name)) return false;
  return Add(std::make_unique<TRealBlockVariable>(name, value));
}

TVariable* TTranslator::Get(std::u16string_view name) const {
  return FVariables ? FVariables->Values(name) : nullptr;
}

TVariable* TTranslator::Get(int index) const {
  return FVariables ? FVariables->Variables(index) : nullptr;
}

std::unique_ptr<TVariable> TTranslator::Delete(std::u16string_view name) {
  return FVariables ? FVariables->Delete(name) : nullptr;
}

std::unique_ptr<TVariable> TTranslator::Delete(int index) {
  return FVariables ? FVariables->Delete(index) : nullptr;
}

void TTranslator::DeleteAll() {
  FVariables.reset();
  CreateVariables();
}

TVariable* TTranslator::FindVariable(const String& name) const {
  if (FBound.Variable != nullptr && name == FBound.Name) return FBound.Variable;
  if (TVariable* v = Get(name)) return v;
  return GlobalVariables().Values(name);
}

// --- syntax and literals ------------------------------------------------------------------------

bool TTranslator::CheckSyntax(const String& value) { return TSyntax::Check(value); }

TValue TTranslator::LiteralValue(const String& value, PTypeInfo& atype) {
  atype = nullptr;
  if (value == SNullLiteral) return TValue();
  TValue result;
  if (TParser::EvaluateLiteral(value, result, atype)) return result;
  // The literal makers write minus infinity as -∞ and not-a-number as NaN, texts that no
  // literal evaluator reads (Build reads -∞ as a minus over ∞, NaN as a name): a tree that
  // folded a constant into such a literal still calculates to its value.
  TFloat x = 0;
  if (value == SNaNLiteral) {
    atype = FloatInfo();
    return TValue::From(std::numeric_limits<TFloat>::quiet_NaN());
  }
  if (ExpressionDetail::ReadLiteralReal(value, x)) {
    atype = FloatInfo();
    return TValue::From(x);
  }
  throw EUnknownLiteral(value);
}

bool TTranslator::IsLiteralName(std::u16string_view name) {
  return name == SNullLiteral || TParser::IsLiteral(name);
}

TTranslator::TNameUse TTranslator::VariableNameUse(std::u16string_view name) {
  if (!TParser::IsValidName(name)) return TNameUse::nuInvalid;
  if (name == SNullLiteral) return TNameUse::nuNoValue;
  if (IsLiteralName(name)) return TNameUse::nuLiteral;
  return TNameUse::nuVariable;
}

String TTranslator::LiteralNameMessage(std::u16string_view name) {
  const String invalid = EInvalidName(String(name)).Message();
  return Rtl::Format(
      RunMessage(name == SNullLiteral ? TRunMessage::rmNoValueName : TRunMessage::rmLiteralName),
      {invalid});
}

bool TTranslator::IsBuiltInName(std::u16string_view name) const {
  const TFunctionSet* functions = FOperations ? FOperations->Functions() : nullptr;
  if (functions != nullptr && !functions->GetList(name).empty()) return true;
  return TUtilities::GetOperatorType(name, TOperatorArity::oaUnary) != TOperatorType::otUnknown ||
         TUtilities::GetOperatorType(name, TOperatorArity::oaBinary) != TOperatorType::otUnknown;
}

String TTranslator::BuiltInNameMessage(std::u16string_view name) {
  return Rtl::Format(RunMessage(TRunMessage::rmBuiltInName),
                     {EInvalidName(String(name)).Message()});
}

// --- formulas -----------------------------------------------------------------------------------

TFormulaPtr TTranslator::BuildExpressionFormula(const TBaseExpression* exp) {
  if (exp == nullptr) return nullptr;
  // Build bounds what it reads, but factories may make deeper trees: the walk and the
  // formula tree it makes stay within the same depth.
  TDepthGuard guard;
  // Within an explicit form, the formula's nodes count as the expansion's.
  TExpansionScope::CountNode();
  // The order matters: the first class that matches decides, descendants included. The test
  // walks the class descriptors' parent links (pointer comparisons): dynamic_cast on every node
  // and every candidate class cost a noticeable share of a long equation's road.
  static const Rtl::TClass literal = TLiteralExpression::ClassInfo();
  static const Rtl::TClass variable = TVariableExpression::ClassInfo();
  static const Rtl::TClass indexing = TIndexingExpression::ClassInfo();
  static const Rtl::TClass function = TFunctionExpression::ClassInfo();
  static const Rtl::TClass unary = TUnaryOperatorExpression::ClassInfo();
  static const Rtl::TClass binary = TBinaryOperationsExpression::ClassInfo();
  static const Rtl::TClass array = TArrayExpression::ClassInfo();
  static const Rtl::TClass implicit = TImplicitOperatorExpression::ClassInfo();
  const Rtl::TClass c = exp->ClassType();
  if (c->InheritsFrom(literal)) {
    return BuildLiteral(static_cast<const TLiteralExpression&>(*exp));
  }
  if (c->InheritsFrom(variable)) {
    return BuildVariable(static_cast<const TVariableExpression&>(*exp));
  }
  if (c->InheritsFrom(indexing)) {
    return BuildIndexing(static_cast<const TIndexingExpression&>(*exp));
  }
  if (c->InheritsFrom(function)) {
    return BuildFunction(static_cast<const TFunctionExpression&>(*exp));
  }
  if (c->InheritsFrom(unary)) {
    return BuildUnary(static_cast<const TUnaryOperatorExpression&>(*exp));
  }
  if (c->InheritsFrom(binary)) {
    return BuildBinary(static_cast<const TBinaryOperationsExpression&>(*exp));
  }
  if (c->InheritsFrom(array)) return BuildArray(static_cast<const TArrayExpression&>(*exp));
  if (c->InheritsFrom(implicit)) {
    return BuildImplicit(static_cast<const TImplicitOperatorExpression&>(*exp));
  }
  throw EUnsupportedExpressionType(TValue::FromObject(const_cast<TBaseExpression*>(exp)));
}

TFormulaPtr TTranslator::BuildLiteral(const TLiteralExpression& e) {
  PTypeInfo atype = nullptr;
  const TValue value = LiteralValue(e.Value(), atype);
  return std::make_unique<TLiteralFormula>(atype, value);
}

TFormulaPtr TTranslator::BuildVariable(const TVariableExpression& e) {
  TVariable* v = FindVariable(e.Name());
  if (v == nullptr) throw EVariableNotFound(e.Name());
  return std::make_unique<TVariableFormula>(v);
}

TFormulaPtr TTranslator::BuildIndexing(const TIndexingExpression& e) {
  // Indexed variables are the translator's own: the outer scope holds plain names only.
  TVariable* v = Get(e.Name());
  if (v == nullptr) throw EVariableNotFound(e.Name());
  auto* a = dynamic_cast<const TIndexedVariable*>(v);
  if (a == nullptr) {
    throw EArgumentType(&TIndexedVariable::ClassInfo()->TypeInfo, &v->ClassType()->TypeInfo);
  }
  const int count = a->IndexCount();
  if (e.IndexCount() > count) throw EIndexCount(count, e.IndexCount());
  TFormulaList indexes = BuildExpressionList(e.Indexes());
  // Missing indexes ask for a slice over their dimensions.
  indexes.resize(static_cast<std::size_t>(count));
  return std::make_unique<TIndexingFormula>(a, std::move(indexes));
}

TFormulaPtr TTranslator::BuildFunction(const TFunctionExpression& e) {
  TFormulaList prms = BuildExpressionList(e.Parameters());
  TFormulaList args = BuildExpressionList(e.Arguments());
  const TTypeArray ptypes = TFormula::GetResultTypes(prms);
  const TTypeArray atypes = TFormula::GetResultTypes(args);
  const TFunctionSet* functions = FOperations ? FOperations->Functions() : nullptr;
  const TFunction* f =
      functions == nullptr ? nullptr : functions->FindFunction(e.Name(), ptypes, atypes);
  if (f == nullptr) {
    throw EFunctionNotFound(TBuilder::BuildFunction(e.Name(), TUtilities::GetTypeNames(ptypes),
                                                    TUtilities::GetTypeNames(atypes)));
  }
  return std::make_unique<TFunctionFormula>(f, std::move(prms), std::move(args));
}

TFormulaPtr TTranslator::BuildUnary(const TUnaryOperatorExpression& e) {
  TFormulaPtr operand = BuildExpressionFormula(e.Operand());
  if (e.IsDegenerated()) return operand;
  const TOperatorType t = TUtilities::GetOperatorType(e.Sign(), TOperatorArity::oaUnary);
  if (t == TOperatorType::otUnknown) throw EUnknownOperator(e.Sign());
  const PTypeInfo otype = ResultTypeOf(operand.get());
  TOperatorSet* operators = FOperations ? FOperations->Operators() : nullptr;
  const TUnaryOperator* op = operators == nullptr ? nullptr : operators->FindUnary(t, otype);
  if (op == nullptr) throw EUnaryOperatorNotFound(e.Sign(), otype);
  return std::make_unique<TUnaryOperationFormula>(op, std::move(operand));
}

TFormulaPtr TTranslator::BuildBinary(const TBinaryOperationsExpression& e) {
  const TStrings& signs = e.Operators();
  if (signs.empty()) {
    // Degenerated: the chain stands for its first operand; no other operand is built.
    return e.Operands().empty() ? nullptr : BuildExpressionFormula(e.Operands().front().get());
  }
  TFormulaList operands = BuildExpressionList(e.Operands());
  TOperatorSet* operators = FOperations ? FOperations->Operators() : nullptr;
  std::vector<const TBinaryOperator*> ops(signs.size());
  // Typed from the left: a-b+c is (a-b)+c, the running type is the last operator's result.
  PTypeInfo left = ResultTypeOf(operands.front().get());
  for (std::size_t k = 0; k < signs.size(); ++k) {
    const TOperatorType t = TUtilities::GetOperatorType(signs[k], TOperatorArity::oaBinary);
    if (t == TOperatorType::otUnknown) throw EUnknownOperator(signs[k]);
    const PTypeInfo right = ResultTypeOf(operands[k + 1].get());
    const TBinaryOperator* op =
        operators == nullptr ? nullptr : operators->FindBinary(t, left, right);
    if (op == nullptr) throw EBinaryOperatorNotFound(signs[k], left, right);
    ops[k] = op;
    left = op->ReturnType();
  }
  return std::make_unique<TBinaryOperationsFormula>(ops, std::move(operands));
}

TFormulaPtr TTranslator::BuildArray(const TArrayExpression& e) {
  const int dimension = e.Dimension();
  if (dimension < 1 || dimension > 3) {
    throw EWrongArgument(u"Array expressions dimension", TValue::FromInteger(3),
                         TValue::FromInteger(dimension));
  }
  TFormulaList items = BuildExpressionList(e.Data());
  if (items.empty()) throw ENULLArgument(u"Build formula", u"Array items");
  // The first item decides the item type; no item is promoted to another's type.
  const PTypeInfo first = ResultTypeOf(items.front().get());
  PTypeInfo expected = nullptr;
  for (const PTypeInfo candidate : {FloatInfo(), ComplexInfo(), BooleanInfo()}) {
    expected = candidate;
    if (TUtilities::TypeCompatible(candidate, first)) break;
  }
  for (const TFormulaPtr& item : items) {
    const PTypeInfo t = ResultTypeOf(item.get());
    if (!TUtilities::TypeCompatible(expected, t)) {
      throw EWrongArgument(u"Array expression supports only Boolean/Real/Complex items.",
                           TValue::FromString(TUtilities::TypeToString(expected)),
                           TValue::FromString(TUtilities::TypeToString(t)));
    }
  }
  const bool real = expected == FloatInfo();
  const bool complex = expected == ComplexInfo();
  switch (dimension) {
    case 1:
      return std::make_unique<TVectorFormula>(real      ? FloatVectorInfo()
                                              : complex ? ComplexVectorInfo()
                                                        : BooleanVectorInfo(),
                                              std::move(items));
    case 2:
      return std::make_unique<TMatrixFormula>(real      ? FloatMatrixInfo()
                                              : complex ? ComplexMatrixInfo()
                                                        : BooleanMatrixInfo(),
                                              std::move(items), e.GetSize(1), e.GetSize(2));
    default:
      return std::make_unique<TBlockFormula>(real      ? FloatBlockInfo()
                                             : complex ? ComplexBlockInfo()
                                                       : BooleanBlockInfo(),
                                             std::move(items), e.GetSize(1), e.GetSize(2),
                                             e.GetSize(3));
  }
}

namespace {

// The lead of the message of a spent budget for what e's explicit form expands, as the
// expansions name themselves.
String ExpansionLead(const TImplicitOperatorExpression& e) {
  if (const auto* derivative = dynamic_cast<const TDerivativeExpression*>(&e)) {
    return u"Derivative of order " + Rtl::IntToStr(derivative->Order()) + u" too large:";
  }
  if (const auto* call = dynamic_cast<const TImplicitFunctionExpression*>(&e)) {
    return ExpressionDetail::UserFunctionLead(call->Name());
  }
  if (dynamic_cast<const TIntegralExpression*>(&e)) return u"Integral too large:";
  return u"Expression too large:";
}

}  // namespace

namespace {

/// The names that the operations within e bind (those of its derivatives, integrals, sums and
/// products, within the bodies of the user functions it calls too): a value put in for one of
/// them would change what the operation is, not the value it is taken at.
void BoundNames(const TBaseExpression* e, std::unordered_set<String>& names) {
  if (e == nullptr) return;
  const TDepthGuard guard;
  if (const auto* derivative = dynamic_cast<const TDerivativeExpression*>(e)) {
    names.insert(derivative->Variables().begin(), derivative->Variables().end());
  } else if (const auto* limit = dynamic_cast<const TImplicitLimitExpression*>(e);
             limit && !limit->IsDegenerated()) {
    names.insert(limit->Variable());
  } else if (const auto* call = dynamic_cast<const TImplicitFunctionExpression*>(e)) {
    BoundNames(call->Operand(), names);
  }
  e->ForEachChild([&](const TBaseExpression* child) { BoundNames(child, names); });
}

/// e's explicit form (owned by e: the pointer owns nothing), or, for a definite integral over
/// limits across a point where its integrand has no value, F(b) - F(a) without that check (the
/// pointer owns it): the definite integral's formula checks its integrand when it is
/// calculated and raises the same message then, so that an integral in a branch that is never
/// taken costs nothing.
std::shared_ptr<const TBaseExpression> ExplicitOrUnchecked(const TImplicitOperatorExpression& e) {
  try {
    return {std::shared_ptr<const TBaseExpression>(), e.Explicit()};
  } catch (const EDefiniteIntegral&) {
    const auto* integral = dynamic_cast<const TIntegralExpression*>(&e);
    if (!integral || integral->IsDegenerated() || !integral->HasLimits()) throw;
    return integral->UncheckedDifference();
  }
}

}  // namespace

TFormulaPtr TTranslator::BuildImplicit(const TImplicitOperatorExpression& e) {
  if (const auto* sequence = dynamic_cast<const TImplicitSequenceExpression*>(&e)) {
    return BuildSequence(*sequence);
  }
  TFormulaList dropped;
  if (!e.IsDegenerated()) {
    const auto* integral = dynamic_cast<const TIntegralExpression*>(&e);
    TCheckedParts parts(*this, integral ? integral->Variable() : String());
    if (const auto* call = dynamic_cast<const TImplicitFunctionExpression*>(&e)) {
      for (const TExpressionPtr& argument : call->Arguments()) parts.Walk(argument.get());
    } else {
      parts.Walk(e.Operand());
    }
    for (const TBaseExpression* part : parts.Parts()) {
      dropped.push_back(BuildExpressionFormula(part));
    }
  }
  TFormulaPtr formula;
  {
    // The integrand a definite integral tries is built within the same count of nodes.
    const TExpansionScope expansion;
    {
      // The outermost form names the expansion; the integrand below is built without it.
      const Base::TScopedValue expanding(FExpanding,
                                         FExpanding.empty() ? ExpansionLead(e) : FExpanding);
      formula = BuildExpressionFormula(ExplicitOrUnchecked(e).get());
    }
    if (formula == nullptr) {
      throw ENULLArgument(u"Build implicit operation formula", u"Explict formula");
    }
    if (const auto* integral = dynamic_cast<const TIntegralExpression*>(&e);
        integral && !integral->IsDegenerated() && integral->HasLimits()) {
      formula = BuildDefiniteIntegral(*integral, std::move(formula));
      if (dropped.empty()) return formula;
    }
  }
  auto implicit =
      std::make_unique<TImplicitOperatorFormula>(std::move(formula), std::move(dropped));
  // A derivative reads the names of its operand and of its explicit form (the bodies of the
  // user functions it calls); a call of a user function those of its explicit form, where
  // integrals over limits stand inlined. The names that it or an operation within it binds
  // are no values to put in.
  TStrings names;
  if (dynamic_cast<const TDerivativeExpression*>(&e) && !e.IsDegenerated()) {
    TBaseExpression::GetVariableNames(e.Operand(), names);
    TBaseExpression::GetVariableNames(e.Explicit(), names);
  } else if (dynamic_cast<const TImplicitFunctionExpression*>(&e)) {
    TBaseExpression::GetVariableNames(e.Explicit(), names);
  }
  implicit->SetWithValues(WithValuesRoad(e, names));
  return implicit;
}

namespace {

/// What make makes, or nil where the engine refuses it or its arithmetic fails (1/0, ln(0)): the
/// values make no number of it. Every other exception (an invalid cast, out of memory) passes on.
template <class F>
auto OrNilWhereNoValue(F&& make) -> decltype(make()) {
  try {
    return make();
  } catch (const EZuvevoru&) {
  } catch (const Rtl::EMathError&) {
  } catch (const Rtl::EIntError&) {
  }
  return nullptr;
}

/// The tree that make makes with every name of names that has a real value now put in as that
/// number, simplified: f so that the poles that depend on those values can be found, an
/// operation to be worked out with those values; nil when that cannot be made (the points and
/// the explicit form tell).
template <class F>
TExpressionPtr WithValues(F&& make, const std::vector<const TVariable*>& names) {
  return OrNilWhereNoValue([&] {
    TExpressionPtr tree = make();
    if (!tree) return tree;
    for (const TVariable* v : names) {
      const TValue value = v->Value();
      if (value.Kind() != Rtl::TTypeKind::tkFloat) continue;
      TStructuredExpression::ReplaceInTree(tree, v->Name(),
                                           *TLiteralExpression::Make(value.RawFloat()));
    }
    ExpressionDetail::CountSimplifyWork(tree.get());
    tree->Simplify();
    return tree;
  });
}

}  // namespace

TFormulaPtr TTranslator::BuildDefiniteIntegral(const TIntegralExpression& e, TFormulaPtr explt) {
  const String method = u"Build definite integral formula";
  TFormulaPtr limit1 = BuildExpressionFormula(e.Limit1());
  if (limit1 == nullptr) throw ENULLArgument(method, u"Limit 1");
  TFormulaPtr limit2 = BuildExpressionFormula(e.Limit2());
  if (limit2 == nullptr) throw ENULLArgument(method, u"Limit 2");
  // The integrand as it was integrated: simplified, calculus forms made explicit.
  std::shared_ptr<const TBaseExpression> f(
      e.Operand() ? TBaseExpression::ExplicitExpression(e.Operand(), true) : MakeUnit());
  const String x = e.Variable();
  const String text = e.Operand() ? e.Operand()->Reconstruct() : String(u"1");
  TDefiniteIntegralFormula::TIntegrand integrand;
  integrand.Varies = f->DependsOn(x);
  TStrings names;
  TBaseExpression::GetVariableNames(f.get(), names);
  for (const String& name : names) {
    if (name == x) continue;
    if (const TVariable* v = FindVariable(name)) integrand.Watched.push_back(v);
  }
  integrand.Variable = std::make_unique<TRealVariable>(x);
  integrand.Degree = ExpressionDetail::PolynomialDegree(f.get(), x);
  // Without an integrand formula there are no points to try: the explicit form answers.
  integrand.Formula = OrNilWhereNoValue([&] {
    // x stands for the integral's own variable while the integrand is built, whatever the
    // translator holds under that name.
    const Base::TScopedValue bound(FBound, TBoundName{x, integrand.Variable.get()});
    return BuildExpressionFormula(f.get());
  });
  auto check = [f, x, text, watched = integrand.Watched](TFloat a, TFloat b) {
    // The other names' values are put in only where the form alone does not settle it. The
    // nodes the search makes (the tree with the values, simplified) take their rounds, as the
    // search runs again whenever the values change.
    TNodeCharge charge;
    bool settled = ExpressionDetail::CheckPoles(*f, x, a, b, text);
    if (!settled && !watched.empty()) {
      const TExpressionPtr known = WithValues([&] { return f->Copy(false); }, watched);
      settled = known && ExpressionDetail::CheckPoles(*known, x, a, b, text);
    }
    if (!charge.Settle()) throw EZuvevoru(TRoundsScope::Refusal());
    return settled;
  };
  auto integral = std::make_unique<TDefiniteIntegralFormula>(
      std::move(explt), std::move(limit1), std::move(limit2), std::move(integrand),
      std::move(check), text);
  integral->SetWithValues(WithValuesRoad(e, names));
  return integral;
}

TWithValues TTranslator::WithValuesRoad(const TImplicitOperatorExpression& e,
                                        const TStrings& names) {
  std::vector<const TVariable*> watched;
  for (const String& name : names) {
    if (const TVariable* v = FindVariable(name)) watched.push_back(v);
  }
  if (watched.empty()) return nullptr;
  // The road keeps the operation's text to read it again (the tree goes once its formula is
  // built, and reading it only where the road is taken costs nothing until then), the name
  // bound while it is built, and the formula it made for the values last put in. The names
  // the operation binds are found in the tree read again, when the road is taken.
  struct TRoad {
    String Text;
    TExpressionContext* Context = nullptr;
    std::vector<const TVariable*> Watched;
    TBoundName Bound;
    /// The values last tried (none before the first try); Formula is nil where they made none.
    std::vector<TValue> Values;
    TFormulaPtr Formula;
  };
  auto road = std::make_shared<TRoad>();
  road->Text = e.Reconstruct();
  road->Context = e.Context() ? e.Context() : FEContext.get();
  road->Watched = std::move(watched);
  road->Bound = FBound;
  return [this, road]() -> std::optional<TValue> {
    std::vector<TValue> values;
    bool real = false;
    for (const TVariable* v : road->Watched) {
      values.push_back(v->Value());
      real = real || values.back().Kind() == Rtl::TTypeKind::tkFloat;
    }
    // Without a real to put in, the road would be the operation itself again.
    if (!real) return std::nullopt;
    if (!SameReals(values, road->Values)) {
      road->Formula.reset();
      road->Values.clear();
      TNodeCharge charge;
      TFormulaPtr formula;
      TExpressionPtr tree =
          OrNilWhereNoValue([&] { return TBaseExpression::Build(road->Context, road->Text); });
      std::unordered_set<String> bound;
      BoundNames(tree.get(), bound);
      std::vector<const TVariable*> free;
      for (const TVariable* v : road->Watched) {
        if (!bound.contains(v->Name()) && v->Value().Kind() == Rtl::TTypeKind::tkFloat) {
          free.push_back(v);
        }
      }
      if (!free.empty()) {
        if (const TExpressionPtr known = WithValues([&] { return std::move(tree); }, free)) {
          const Base::TScopedValue name(FBound, road->Bound);
          formula = OrNilWhereNoValue([&] { return BuildExpressionFormula(known.get()); });
        }
      }
      if (!charge.Settle()) throw EZuvevoru(TRoundsScope::Refusal());
      road->Formula = std::move(formula);
      road->Values = std::move(values);
    }
    if (!road->Formula) return std::nullopt;
    return road->Formula->Calculate();
  };
}

TFormulaPtr TTranslator::BuildSequence(const TImplicitSequenceExpression& e) {
  if (e.IsDegenerated()) return BuildExpressionFormula(e.Operand());
  // The index is the translator's own variable: the outer scope holds no index.
  TVariable* index = Get(e.Variable());
  if (index == nullptr) {
    // In an explicit form, a sum or product over whole limits stands unexpanded only where the
    // bounds of expansion kept it so: that is what failed, not a missing index.
    std::int32_t a = 0;
    std::int32_t b = 0;
    if (!FExpanding.empty() && e.IntegerLimits(a, b)) {
      const bool sum = e.OperatorType() == TOperatorType::otAdd;
      const String tail =
          std::int64_t{b} - a + 1 > MaxSequenceTerms
              ? (sum ? u" a sum of more than " : u" a product of more than ") +
                    Rtl::IntToStr(MaxSequenceTerms) + (sum ? u" terms" : u" factors")
              : u" more than " + Rtl::IntToStr(FMaxExpansionNodes) + u" nodes in all";
      throw EZuvevoru(FExpanding + tail);
    }
    throw EVariableNotFound(e.Variable());
  }
  if (!TUtilities::TypeEquals(index->ValueType(), FloatInfo())) {
    throw EIndexType(FloatInfo(), index->ValueType());
  }
  const String method = u"Build implicit sequence formula";
  TFormulaPtr operand = BuildExpressionFormula(e.Operand());
  if (operand == nullptr) throw ENULLArgument(method, u"Operand");
  const PTypeInfo type = operand->ResultType();
  TOperatorSet* operators = FOperations ? FOperations->Operators() : nullptr;
  const TBinaryOperator* op =
      operators == nullptr ? nullptr : operators->FindBinary(e.OperatorType(), type, type);
  if (op == nullptr) throw EBinaryOperatorNotFound(e.Name(), type, type);
  TFormulaPtr limit1 = BuildExpressionFormula(e.Limit1());
  if (limit1 == nullptr) throw ENULLArgument(method, u"Limit 1");
  TFormulaPtr limit2 = BuildExpressionFormula(e.Limit2());
  if (limit2 == nullptr) throw ENULLArgument(method, u"Limit 2");
  return std::make_unique<TSequenceFormula>(std::move(operand), index, std::move(limit1),
                                            std::move(limit2), op);
}

TFormulaList TTranslator::BuildExpressionList(std::span<const TExpressionPtr> list) {
  TFormulaList result;
  result.reserve(list.size());
  try {
    for (const TExpressionPtr& item : list) result.push_back(BuildExpressionFormula(item.get()));
  } catch (...) {
    FreeLastFirst(result);
    throw;
  }
  return result;
}

TFormulaPtr TTranslator::BuildFormula(const String& value) {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = TBaseExpression::Build(FEContext.get(), value);
  return BuildExpressionFormula(tree.get());
}

TFormulaList TTranslator::BuildFormulae(std::span<const String> values) {
  TFormulaList result;
  result.reserve(values.size());
  try {
    for (const String& value : values) result.push_back(BuildFormula(value));
  } catch (...) {
    FreeLastFirst(result);
    throw;
  }
  return result;
}

TFormulaListPtr TTranslator::BuildFormulaList(const TStrings* values) {
  if (values == nullptr) return nullptr;
  return std::make_unique<TFormulaList>(BuildFormulae(*values));
}

TValue TTranslator::Calculate(const String& value) {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TFormulaPtr formula = BuildFormula(value);
  if (formula == nullptr) throw ENULLArgument(u"Calculate", u"value");
  return formula->Calculate();
}

TValue TTranslator::Calculate(const TBaseExpression* expr) {
  if (expr == nullptr) throw ENULLArgument(u"Calculate", u"expr");
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TFormulaPtr formula = BuildExpressionFormula(expr);
  if (formula == nullptr) throw ENULLArgument(u"Calculate", u"expr");
  return formula->Calculate();
}

int TTranslator::DestroyFormulaList(TFormulaListPtr& fl) {
  if (fl == nullptr) return 0;
  // A C++ destructor cannot fail, so every present formula counts.
  int count = 0;
  for (auto it = fl->rbegin(); it != fl->rend(); ++it) {
    TFormulaPtr formula = std::move(*it);
    if (formula != nullptr) ++count;
  }
  fl.reset();
  return count;
}

}  // namespace Zuvevoru
