// Zuvevoru.Formulae: construction checks and calculation of the formula tree.
#include "core/formulae.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/base_utilities.hpp"
#include "core/exceptions.hpp"
#include "core/messages.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TFormula, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TSimpleFormula, TFormula)
ZORVAN_DEFINE_CLASS(TStructuredFormula, TFormula)
ZORVAN_DEFINE_CLASS(TLiteralFormula, TSimpleFormula)
ZORVAN_DEFINE_CLASS(TVariableFormula, TSimpleFormula)
ZORVAN_DEFINE_CLASS(TIndexingFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TFunctionFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TUnaryOperationFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TBinaryOperationsFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TArrayFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TVectorFormula, TArrayFormula)
ZORVAN_DEFINE_CLASS(TMatrixFormula, TArrayFormula)
ZORVAN_DEFINE_CLASS(TBlockFormula, TArrayFormula)
ZORVAN_DEFINE_CLASS(TImplicitOperatorFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TDefiniteIntegralFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TSequenceFormula, TStructuredFormula)
ZORVAN_DEFINE_CLASS(TIndexFreeFormula, TStructuredFormula)

namespace {

int Count(std::size_t n) { return static_cast<int>(n); }

TValue Int64Value(std::int64_t i) { return TValue::From(i); }

/// The value of a limit or an index: read as a real (an empty value is 0) and accepted when it
/// lies within the integer tolerance of a 32-bit integer.
std::int32_t IndexOf(const TValue& v) {
  std::int32_t i = 0;
  if (!TUtilities::IsInteger(v.AsFloat(), i)) throw EIndexValue();
  return i;
}

}  // namespace

// --- TFormula ---------------------------------------------------------------------------------

String TFormula::ToString() const {
  return ClassType()->Name + u" (Result Type = " + TUtilities::GetTypeName(FResultType) + u")";
}

TTypeArray TFormula::GetResultTypes(std::span<const TFormulaPtr> values) {
  TTypeArray types;
  types.reserve(values.size());
  for (const TFormulaPtr& f : values) types.push_back(f ? f->ResultType() : nullptr);
  return types;
}

void TFormula::CalculateArray(std::span<const TFormulaPtr> a, std::span<TValue> values) {
  if (values.size() != a.size()) {
    throw EWrongArgument(u"Formula values count", TValue::FromInteger(Count(a.size())),
                         TValue::FromInteger(Count(values.size())));
  }
  CalculateInto(a, values);
}

void TFormula::CalculateInto(std::span<const TFormulaPtr> a, std::span<TValue> values) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    values[i] = a[i] ? a[i]->Calculate() : TValue();
  }
}

namespace {

/// Reals and Booleans take the cheap road; none is no value to carry.
bool IsPlain(PTypeInfo t) { return t == nullptr || t == FloatInfo() || t == BooleanInfo(); }

}  // namespace

std::int64_t TFormula::OwnSteps() const {
  return IsPlain(FResultType) ? ReadRounds : GeneralValueRounds;
}

namespace {

/// While the steps of a subtree that takes the real road are counted: its nodes run within its
/// program.
thread_local bool stepsOnRealRoad = false;

}  // namespace

std::int64_t TFormula::OperationSteps(std::span<const TFormulaPtr> a,
                                      std::span<const TFormulaPtr> b, std::int64_t operations,
                                      std::int64_t count) const {
  // Compiling the road now rather than at the second Calculate changes nothing but when: the
  // steps are counted where the formula is calculated again and again.
  const bool real = stepsOnRealRoad || TRealRoad::Open(const_cast<TFormula&>(*this));
  const Base::TScopedValue scope(stepsOnRealRoad, real);
  bool plain = IsPlain(FResultType);
  std::int64_t steps = 0;
  for (const std::span<const TFormulaPtr> children : {a, b}) {
    for (const TFormulaPtr& f : children) {
      if (f == nullptr) continue;
      plain = plain && IsPlain(f->ResultType());
      steps += f->Steps();
    }
  }
  if (!plain) return steps + operations + count * GeneralValueRounds;
  return steps + operations + (real ? 0 : count * GeneralRoadRounds);
}

// --- leaves -------------------------------------------------------------------------------------

TLiteralFormula::TLiteralFormula(PTypeInfo t, const TValue& value)
    : TSimpleFormula(t), FLiteral(value) {}

TVariableFormula::TVariableFormula(const TVariable* v) : FVariable(v) {
  if (v == nullptr) throw ENULLArgument(u"Variable Formula", u"Variable");
  SetResultType(v->ValueType());
}

// --- TIndexingFormula ---------------------------------------------------------------------------

TIndexingFormula::TIndexingFormula(const TIndexedVariable* a, TFormulaList&& aindexes)
    : FSource(a) {
  if (a == nullptr) throw ENULLArgument(u"Array Item Formula", u"Variable");
  const int count = a->IndexCount();
  if (Count(aindexes.size()) != count) throw EIndexCount(count, Count(aindexes.size()));
  bool slicing = false;
  std::vector<int> indexValues(aindexes.size(), 0);
  for (std::size_t i = 0; i < aindexes.size(); ++i) {
    if (aindexes[i] == nullptr) {
      slicing = true;
      indexValues[i] = -1;
    } else if (!TUtilities::TypeEquals(aindexes[i]->ResultType(), FloatInfo())) {
      throw EIndexType(FloatInfo(), aindexes[i]->ResultType());
    }
  }
  if (slicing && !a->IsSlicingImplemented()) throw ESlicingNotImplemented(a->Name());
  SetResultType(slicing ? a->GetItemType(indexValues) : a->BaseType());
  FIndexValues = std::move(indexValues);
  FIndexes = std::move(aindexes);
}

std::int64_t TIndexingFormula::Steps() const {
  return OperationSteps(FIndexes, {}, IndexRounds, 0);
}

TValue TIndexingFormula::Calculate() {
  for (std::size_t i = 0; i < FIndexes.size(); ++i) {
    // An absent index keeps the -1 set at construction.
    if (FIndexes[i]) FIndexValues[i] = IndexOf(FIndexes[i]->Calculate());
  }
  return FSource->GetItemValue(FIndexValues);
}

// --- TFunctionFormula ---------------------------------------------------------------------------

TFunctionFormula::TFunctionFormula(const TFunction* f, TFormulaList&& prms, TFormulaList&& args)
    : FFunction(f) {
  if (f == nullptr) throw ENULLArgument(u"Function Formula", u"Function");
  if (Count(prms.size()) != f->ParameterCount()) {
    throw EParameterCount(f->ParameterCount(), Count(prms.size()));
  }
  if (Count(args.size()) != f->ArgumentCount()) {
    throw EArgumentCount(f->ArgumentCount(), Count(args.size()));
  }
  PTypeInfo expected = nullptr;
  PTypeInfo got = nullptr;
  if (!TUtilities::TypesCompatible(f->ParameterTypes(), GetResultTypes(prms), expected, got)) {
    throw EParameterType(expected, got);
  }
  if (!TUtilities::TypesCompatible(f->ArgumentTypes(), GetResultTypes(args), expected, got)) {
    throw EArgumentType(expected, got);
  }
  SetResultType(f->ResultType());
  FParameterValues.resize(prms.size());
  FArgumentValues.resize(args.size());
  FParameters = std::move(prms);
  FArguments = std::move(args);
}

std::int64_t TFunctionFormula::Steps() const {
  return OperationSteps(FParameters, FArguments, FParameters.empty() ? CallRounds : 2 * CallRounds);
}

TValue TFunctionFormula::Calculate() {
  return FRealRoad.Calculate(*this, [this] { return CalculateGeneral(); });
}

TValue TFunctionFormula::CalculateGeneral() {
  if (FParameters.empty() && FArguments.size() == 1) {
    // The common call f(x), its argument held on the stack.
    const std::array<TValue, 1> argument{FArguments[0] ? FArguments[0]->Calculate() : TValue()};
    return FFunction->Calculate({}, argument);
  }
  CalculateInto(FParameters, FParameterValues);
  // A function whose value is one of its arguments (if) calculates that one alone: the others
  // may have no value there.
  const int chosen = FArguments.size() > 1 ? FFunction->ChosenArgument(FParameterValues) : -1;
  if (chosen < 0) {
    CalculateInto(FArguments, FArgumentValues);
  } else {
    for (std::size_t i = 0; i < FArguments.size(); ++i) {
      const TFormulaPtr& a = FArguments[i];
      FArgumentValues[i] = a && i == static_cast<std::size_t>(chosen) ? a->Calculate() : TValue();
    }
  }
  return FFunction->Calculate(FParameterValues, FArgumentValues);
}

// --- TUnaryOperationFormula ---------------------------------------------------------------------

TUnaryOperationFormula::TUnaryOperationFormula(const TUnaryOperator* op, TFormulaPtr&& opnd)
    : FOperation(op) {
  if (op == nullptr) throw ENULLArgument(u"Unary Operation Formula", u"Operator");
  if (opnd == nullptr) throw ENULLArgument(u"Unary Operation Formula", u"Operand");
  if (!TUtilities::TypeCompatible(op->OperandType(), opnd->ResultType())) {
    throw EArgumentType(op->OperandType(), opnd->ResultType());
  }
  SetResultType(op->ReturnType());
  FOperand = std::move(opnd);
}

std::int64_t TUnaryOperationFormula::Steps() const {
  // A sign or an absolute value is one operation of the arithmetic; another operator is a call.
  const TRealOperation op = FOperation->RealCall().Operation;
  const bool arithmetic = op == TRealOperation::roMinus || op == TRealOperation::roAbsolute;
  return OperationSteps(std::span(&FOperand, 1), {}, arithmetic ? ArithmeticRounds : CallRounds);
}

TValue TUnaryOperationFormula::Calculate() {
  return FRealRoad.Calculate(*this, [this] { return CalculateGeneral(); });
}

TValue TUnaryOperationFormula::CalculateGeneral() {
  const std::array<TValue, 1> operand{FOperand->Calculate()};
  return FOperation->Calculate(operand);
}

// --- TBinaryOperationsFormula -------------------------------------------------------------------

TBinaryOperationsFormula::TBinaryOperationsFormula(const std::vector<const TBinaryOperator*>& ops,
                                                   TFormulaList&& opnds) {
  const String method = u"Binary Operations Formula";
  if (opnds.empty()) throw ENULLArgument(method, u"Operands");
  if (opnds.size() != ops.size() + 1) {
    throw EOperandCount(Count(ops.size() + 1), Count(opnds.size()));
  }
  if (opnds[0] == nullptr) throw ENULLArgument(method, u"Operands");
  PTypeInfo left = opnds[0]->ResultType();
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const TBinaryOperator* op = ops[i];
    if (op == nullptr) throw ENULLArgument(method, u"Operators");
    if (opnds[i + 1] == nullptr) throw ENULLArgument(method, u"Operands");
    const PTypeInfo right = opnds[i + 1]->ResultType();
    if (!TUtilities::TypeCompatible(op->Operand1Type(), left)) {
      throw EArgumentType(op->Operand1Type(), left);
    }
    if (!TUtilities::TypeCompatible(op->Operand2Type(), right)) {
      throw EArgumentType(op->Operand2Type(), right);
    }
    left = op->ReturnType();
  }
  SetResultType(left);
  FOperations = ops;
  FOperandValues.resize(opnds.size());
  FOperands = std::move(opnds);
}

std::int64_t TBinaryOperationsFormula::Steps() const {
  // A power is a call of the library's routine unless its exponent is a whole number written
  // out, which a few products raise to (a square one).
  std::int64_t operations = 0;
  for (std::size_t i = 0; i < FOperations.size(); ++i) {
    switch (FOperations[i]->AType()) {
      case TOperatorType::otPower: {
        const auto* exponent = dynamic_cast<const TLiteralFormula*>(FOperands[i + 1].get());
        const bool whole =
            exponent != nullptr && exponent->Literal().TypeInfo() == FloatInfo() &&
            std::trunc(exponent->Literal().RawFloat()) == exponent->Literal().RawFloat();
        operations += !whole                                  ? PowerRounds
                      : exponent->Literal().RawFloat() == 2.0 ? SquareRounds
                                                              : WholePowerRounds;
        break;
      }
      case TOperatorType::otDivide:
        operations += DivisionRounds;
        break;
      default:
        operations += ArithmeticRounds;
    }
  }
  return OperationSteps(FOperands, {}, operations, static_cast<std::int64_t>(FOperations.size()));
}

TValue TBinaryOperationsFormula::Calculate() {
  return FRealRoad.Calculate(*this, [this] { return CalculateGeneral(); });
}

TValue TBinaryOperationsFormula::CalculateGeneral() {
  if (FOperations.size() == 1) {
    // The common pair a op b, held on the stack: the same order of work, and measurably faster
    // than going through the buffer.
    std::array<TValue, 2> pair{FOperands[0]->Calculate(), FOperands[1]->Calculate()};
    return FOperations[0]->Calculate(pair);
  }
  CalculateInto(FOperands, FOperandValues);
  // The fold runs in place: step i reads the pair (result so far, operand i+1), which lie side
  // by side in the buffer, and leaves its result in the slot of operand i+1.
  const std::span<TValue> values(FOperandValues);
  for (std::size_t i = 0; i < FOperations.size(); ++i) {
    values[i + 1] = FOperations[i]->Calculate(values.subspan(i, 2));
  }
  return std::move(values.back());
}

// --- TArrayFormula ------------------------------------------------------------------------------

namespace {

/// The element type nested depth levels inside an array type; none when t is not an array that
/// deep.
PTypeInfo InnermostElement(PTypeInfo t, std::size_t depth) {
  for (std::size_t level = 0; level < depth; ++level) {
    if (t == nullptr || t->Kind != Rtl::TTypeKind::tkDynArray) return nullptr;
    t = t->ElementType;
  }
  return t;
}

/// The product of the extents, held at the largest Int64 once it passes it: such a product can
/// never equal a number of items.
std::int64_t ExtentProduct(const std::vector<int>& sizes) {
  std::int64_t product = 1;
  for (int extent : sizes) {
    if (__builtin_mul_overflow(product, static_cast<std::int64_t>(extent), &product)) {
      return std::numeric_limits<std::int64_t>::max();
    }
  }
  return product;
}

}  // namespace

TArrayFormula::TArrayFormula(PTypeInfo aType, TFormulaList&& itemsf, std::vector<int> sizes) {
  Assign(aType, std::move(itemsf), std::move(sizes));
}

TArrayFormula::TArrayFormula(PTypeInfo aType, TFormulaList&& itemsf) {
  constexpr std::size_t most = std::numeric_limits<int>::max();
  const int count = static_cast<int>(itemsf.size() < most ? itemsf.size() : most);
  Assign(aType, std::move(itemsf), {count});
}

void TArrayFormula::Assign(PTypeInfo aType, TFormulaList&& itemsf, std::vector<int> sizes) {
  const String method = u"Array Formula";
  if (aType == nullptr) throw ENULLArgument(method, u"Array Type");
  if (itemsf.empty()) throw ENULLArgument(method, u"Items");
  if (sizes.empty()) throw ENULLArgument(method, u"Sizes");
  // Negative extents could multiply to the right count and then shape no array.
  for (int extent : sizes) {
    if (extent < 1) {
      throw EWrongArgument(u"Array Formula size", TValue::FromString(u"positive"),
                           TValue::FromInteger(extent));
    }
  }
  const std::int64_t product = ExtentProduct(sizes);
  if (product != static_cast<std::int64_t>(itemsf.size())) {
    throw EWrongArgument(u"Array Formula items count", Int64Value(product),
                         Int64Value(static_cast<std::int64_t>(itemsf.size())));
  }
  for (const TFormulaPtr& item : itemsf) {
    if (item == nullptr) throw ENULLArgument(method, u"Items");
  }
  const PTypeInfo itemType = itemsf[0]->ResultType();
  for (std::size_t i = 1; i < itemsf.size(); ++i) {
    if (!TUtilities::TypeCompatible(itemType, itemsf[i]->ResultType())) {
      throw EArgumentType(itemType, itemsf[i]->ResultType());
    }
  }
  // The items' values become the array's elements as they are, so the array type must be an
  // array of exactly the items' type, nested once per dimension.
  const PTypeInfo element = InnermostElement(aType, sizes.size());
  if (element == BooleanInfo()) {
    FItemKind = TArrayItemKind::akBoolean;
  } else if (element == FloatInfo()) {
    FItemKind = TArrayItemKind::akFloat;
  } else if (element == ComplexInfo()) {
    FItemKind = TArrayItemKind::akComplex;
  } else {
    throw EUnsupportedExpressionType(aType);
  }
  if (!TUtilities::TypeCompatible(element, itemType)) throw EArgumentType(element, itemType);
  SetResultType(aType);
  FItemType = itemType;
  FSize = std::move(sizes);
  FItemValues.resize(itemsf.size());
  FItems = std::move(itemsf);
}

void TArrayFormula::CalculateItems() { CalculateInto(FItems, FItemValues); }

TValue TArrayFormula::Calculate() {
  CalculateItems();
  return MakeValue();
}

// The items' types were checked against the element type, but a variable may hold a value of
// another type than it declares: the converting reads take what fits and raise on the rest,
// and never reinterpret another type's bytes.
template <>
bool TArrayFormula::ItemPayload<bool>(std::size_t i) const {
  const TValue& v = FItemValues[i];
  return v.IsEmpty() ? false : v.AsType<bool>();
}

template <>
TFloat TArrayFormula::ItemPayload<TFloat>(std::size_t i) const {
  return FItemValues[i].AsFloat();
}

template <>
TComplex TArrayFormula::ItemPayload<TComplex>(std::size_t i) const {
  return Zovazadidu::AsComplex(FItemValues[i]);
}

namespace {

/// Calls f with a value of the C++ element type of kind.
template <class F>
TValue WithItemType(TArrayItemKind kind, F f) {
  switch (kind) {
    case TArrayItemKind::akBoolean:
      return f(bool{});
    case TArrayItemKind::akComplex:
      return f(TComplex{});
    case TArrayItemKind::akFloat:
      break;
  }
  return f(TFloat{});
}

}  // namespace

TVectorFormula::TVectorFormula(PTypeInfo aType, TFormulaList&& itemsf)
    : TArrayFormula(aType, std::move(itemsf)) {}

TValue TVectorFormula::MakeValue() const {
  return WithItemType(ItemKind(), [this]<class T>(T) {
    const std::size_t count = static_cast<std::size_t>(ItemCount());
    TArray<T> vector(count);
    for (std::size_t i = 0; i < count; ++i) vector[i] = ItemPayload<T>(i);
    return Wrap(vector);
  });
}

TMatrixFormula::TMatrixFormula(PTypeInfo aType, TFormulaList&& itemsf, int m, int n)
    : TArrayFormula(aType, std::move(itemsf), {m, n}) {}

TValue TMatrixFormula::MakeValue() const {
  return WithItemType(ItemKind(), [this]<class T>(T) {
    const std::size_t m = static_cast<std::size_t>(Size()[0]);
    const std::size_t n = static_cast<std::size_t>(Size()[1]);
    TArray<TArray<T>> matrix(m);
    for (std::size_t r = 0; r < m; ++r) {
      TArray<T> row(n);
      for (std::size_t c = 0; c < n; ++c) row[c] = ItemPayload<T>(r * n + c);
      matrix[r] = row;
    }
    return Wrap(matrix);
  });
}

TBlockFormula::TBlockFormula(PTypeInfo aType, TFormulaList&& itemsf, int m, int n, int k)
    : TArrayFormula(aType, std::move(itemsf), {m, n, k}) {}

TValue TBlockFormula::MakeValue() const {
  return WithItemType(ItemKind(), [this]<class T>(T) {
    const std::size_t m = static_cast<std::size_t>(Size()[0]);
    const std::size_t n = static_cast<std::size_t>(Size()[1]);
    const std::size_t k = static_cast<std::size_t>(Size()[2]);
    TArray<TArray<TArray<T>>> block(m);
    for (std::size_t r = 0; r < m; ++r) {
      TArray<TArray<T>> layer(n);
      for (std::size_t c = 0; c < n; ++c) {
        TArray<T> column(k);
        for (std::size_t d = 0; d < k; ++d) column[d] = ItemPayload<T>((r * n + c) * k + d);
        layer[c] = column;
      }
      block[r] = layer;
    }
    return Wrap(block);
  });
}

// --- TImplicitOperatorFormula -------------------------------------------------------------------

TImplicitOperatorFormula::TImplicitOperatorFormula(TFormulaPtr&& explt, TFormulaList&& dropped) {
  if (explt == nullptr) throw ENULLArgument(u"Implicit Operator Formula", u"Explicit");
  SetResultType(explt->ResultType());
  FExplicit = std::move(explt);
  FDropped = std::move(dropped);
}

std::int64_t TImplicitOperatorFormula::Steps() const {
  // The explicit form's value is passed on as a value, off the real road.
  return OperationSteps(FDropped, std::span(&FExplicit, 1), 0, 1);
}

namespace {

/// explt's value; where it has none, withValues' (see TWithValues), else explt's failure.
/// explicitGave (when given) says which of the two it is.
TValue CalculateOrWithValues(TFormula& explt, const TWithValues& withValues,
                             bool* explicitGave = nullptr) {
  if (explicitGave) *explicitGave = true;
  try {
    return explt.Calculate();
  } catch (const Rtl::Exception& e) {
    if (!withValues || !IsNoValue(e)) throw;
    std::optional<TValue> value;
    try {
      const TRoundsScope scope;
      value = withValues();
    } catch (const Rtl::Exception& other) {
      if (!IsNoValue(other)) throw;
    }
    if (!value) throw;
    if (explicitGave) *explicitGave = false;
    return *value;
  }
}

}  // namespace

TValue TImplicitOperatorFormula::Calculate() {
  for (const TFormulaPtr& part : FDropped) {
    if (part != nullptr) part->Calculate();
  }
  return CalculateOrWithValues(*FExplicit, FWithValues);
}

// --- TSequenceFormula ---------------------------------------------------------------------------

TSequenceFormula::TSequenceFormula(TFormulaPtr&& operand, TVariable* v, TFormulaPtr&& lim1,
                                   TFormulaPtr&& lim2, const TBinaryOperator* op)
    : FOperator(op), FVariable(v) {
  const String method = u"Implicit Sequence Formula";
  if (operand == nullptr) throw ENULLArgument(method, u"Operand");
  if (lim1 == nullptr) throw ENULLArgument(method, u"Limit 1");
  if (lim2 == nullptr) throw ENULLArgument(method, u"Limit 2");
  if (op == nullptr) throw ENULLArgument(method, u"Operator");
  if (v == nullptr) throw ENULLArgument(method, u"Variable");
  for (PTypeInfo t : {v->ValueType(), lim1->ResultType(), lim2->ResultType()}) {
    if (!TUtilities::TypeEquals(t, FloatInfo())) throw EIndexType(FloatInfo(), t);
  }
  SetResultType(op->ReturnType());
  FOperand = std::move(operand);
  FLimit1 = std::move(lim1);
  FLimit2 = std::move(lim2);
  // The parts that do not depend on the index first: the steps count them as values read.
  TRealRoad::HoldIndexFree(FOperand, FVariable, FIndexFree);
  for (const TIndexFreeFormula* part : FIndexFree) FIndexFreeRounds += part->PartSteps();
  // A term is its operand and the operator that combines it with the terms before.
  const bool plain = IsPlain(FOperand->ResultType());
  FTermRounds = TRoundsScope::OfSteps(FOperand->Steps() + Zuvevoru::TermRounds +
                                      (plain ? 0 : GeneralValueRounds));
}

// --- TIndexFreeFormula --------------------------------------------------------------------------

TIndexFreeFormula::TIndexFreeFormula(TFormulaPtr&& part) {
  if (part == nullptr) throw ENULLArgument(u"Index Free Formula", u"Part");
  SetResultType(part->ResultType());
  FPart = std::move(part);
}

void TIndexFreeFormula::Hold() {
  FValue = FPart->Calculate();
  FHeld = true;
}

void TIndexFreeFormula::Release() {
  FHeld = false;
  FValue = TValue();
}

std::int64_t TSequenceFormula::Steps() const {
  return OperationSteps(std::span(&FLimit1, 1), std::span(&FLimit2, 1));
}

namespace {

/// The parts of a term free of its index held while the scope lasts: all of them, or none where
/// working one out raises.
class TIndexFreeParts {
 public:
  explicit TIndexFreeParts(std::span<TIndexFreeFormula* const> parts) : FParts(parts) {
    try {
      for (TIndexFreeFormula* part : FParts) part->Hold();
    } catch (const Rtl::Exception&) {
      Release();
    }
  }
  ~TIndexFreeParts() { Release(); }
  TIndexFreeParts(const TIndexFreeParts&) = delete;
  TIndexFreeParts& operator=(const TIndexFreeParts&) = delete;

 private:
  void Release() {
    for (TIndexFreeFormula* part : FParts) part->Release();
  }
  std::span<TIndexFreeFormula* const> FParts;
};

/// Gives a variable back its value when the scope ends, on every way out.
class TValueRestorer {
 public:
  explicit TValueRestorer(TVariable* v) : FVariable(v), FSaved(v->Value()) {}
  ~TValueRestorer() {
    if (FVariable == nullptr) return;
    // Leaving by an exception: that exception is the one to pass on, and a destructor must not
    // raise, so a failure to restore is dropped here.
    try {
      FVariable->SetValue(FSaved);
    } catch (...) {  // NOLINT(bugprone-empty-catch)
    }
  }
  /// Restores now, passing on what the variable raises.
  void Restore() {
    TVariable* v = FVariable;
    FVariable = nullptr;
    v->SetValue(FSaved);
  }
  TValueRestorer(const TValueRestorer&) = delete;
  TValueRestorer& operator=(const TValueRestorer&) = delete;

 private:
  TVariable* FVariable;
  TValue FSaved;
};

}  // namespace

// --- TDefiniteIntegralFormula -------------------------------------------------------------------

TDefiniteIntegralFormula::TDefiniteIntegralFormula(TFormulaPtr&& explt, TFormulaPtr&& lim1,
                                                   TFormulaPtr&& lim2, TIntegrand&& integrand,
                                                   TExactCheck check, String text)
    : FCheck(std::move(check)), FText(std::move(text)) {
  const String method = u"Definite Integral Formula";
  if (explt == nullptr) throw ENULLArgument(method, u"Explicit");
  if (lim1 == nullptr) throw ENULLArgument(method, u"Limit 1");
  if (lim2 == nullptr) throw ENULLArgument(method, u"Limit 2");
  SetResultType(explt->ResultType());
  FExplicit = std::move(explt);
  FLimit1 = std::move(lim1);
  FLimit2 = std::move(lim2);
  FIntegrand = std::move(integrand);
  if (FIntegrand.Formula) FPointSteps = FIntegrand.Formula->Steps();
  FExplicitSteps = FExplicit->Steps();
}

std::int64_t TDefiniteIntegralFormula::Steps() const {
  return OperationSteps(std::span(&FLimit1, 1), std::span(&FLimit2, 1)) + FExplicitSteps;
}

std::int64_t TDefiniteIntegralFormula::CheckRounds(std::int64_t n) const {
  return TRoundsScope::OfSteps(TRoundsScope::Times(n, FPointSteps + TermRounds));
}

TValue TDefiniteIntegralFormula::Calculate() {
  const TValue a = FLimit1->Calculate();
  const TValue b = FLimit2->Calculate();
  // Limits of another kind have no interval to check; the explicit form answers for them.
  if (a.Kind() != Rtl::TTypeKind::tkFloat || b.Kind() != Rtl::TTypeKind::tkFloat) {
    return FExplicit->Calculate();
  }
  Check(a.RawFloat(), b.RawFloat());
  bool explicitGave = true;
  const TValue value = CalculateOrWithValues(*FExplicit, FWithValues, &explicitGave);
  // The road with the values put in is an integral of its own, settled by its own formula.
  return explicitGave ? Settle(a.RawFloat(), b.RawFloat(), value) : value;
}

std::vector<TValue> TDefiniteIntegralFormula::Watch(TFloat a, TFloat b) const {
  std::vector<TValue> values{TValue::From(a), TValue::From(b)};
  for (const TVariable* v : FIntegrand.Watched) values.push_back(v->Value());
  return values;
}

namespace {

/// What calculate answers, or false where it raised for a point without a value (IsNoValue).
/// Every other exception passes on, and so does what is no Rtl::Exception (out of memory).
template <class F>
bool HasValue(F&& calculate) {
  try {
    return calculate();
  } catch (const Rtl::Exception& e) {
    if (!IsNoValue(e)) throw;
  }
  return false;
}

}  // namespace

bool SameReals(const std::vector<TValue>& x, const std::vector<TValue>& y) {
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i].Kind() != Rtl::TTypeKind::tkFloat || y[i].Kind() != Rtl::TTypeKind::tkFloat ||
        x[i].TypeInfo() != y[i].TypeInfo()) {
      return false;
    }
    if (std::bit_cast<std::uint64_t>(x[i].RawFloat()) !=
        std::bit_cast<std::uint64_t>(y[i].RawFloat())) {
      return false;
    }
  }
  return true;
}

void TDefiniteIntegralFormula::Check(TFloat a, TFloat b) {
  std::vector<TValue> watched = Watch(a, b);
  if (!FChecked.empty() && SameReals(watched, FChecked)) return;
  FChecked.clear();
  const TRoundsScope scope;
  // The search of the form walks the integrand's tree; what else it does (the values put in
  // and simplified) it takes itself.
  if (FCheck) TRoundsScope::Take(CheckRounds(FormSearchPoints));
  const bool settled = FCheck && FCheck(a, b);
  TVariable* v = FIntegrand.Variable.get();
  if (!settled && FIntegrand.Formula && v && std::isfinite(a) && std::isfinite(b)) {
    const std::int64_t points = FIntegrand.Varies ? Intervals + 1 : 1;
    TRoundsScope::Take(CheckRounds(points));
    for (std::int64_t k = 0; k < points; ++k) {
      // The ends exactly, then the points between; the middle of a symmetric interval is 0.
      const TFloat t = k == 0 ? a
                       : k == Intervals
                           ? b
                           : a + (b - a) * static_cast<TFloat>(k) / static_cast<TFloat>(Intervals);
      v->SetValue(TValue::From(t));
      const bool has = HasValue([&] {
        const TValue y = FIntegrand.Formula->Calculate();
        return y.Kind() != Rtl::TTypeKind::tkFloat || std::isfinite(y.RawFloat());
      });
      if (!has) throw EDefiniteIntegral(FText, v->Name(), TValue::From(t));
    }
  }
  FChecked = std::move(watched);
}

namespace {

/// The rounds of a calculation of that many steps that also bounds its rounding.
std::int64_t BoundedRounds(std::int64_t steps) {
  return TRoundsScope::OfSteps(TRoundsScope::Times(steps, BoundedStepWeight));
}

}  // namespace

TValue TDefiniteIntegralFormula::Settle(TFloat a, TFloat b, const TValue& value) {
  if (value.TypeInfo() != FloatInfo() || !FIntegrand.Formula || !FIntegrand.Variable ||
      FIntegrand.Formula->ResultType() != FloatInfo() || !std::isfinite(a) || !std::isfinite(b)) {
    return value;
  }
  std::vector<TValue> watched = Watch(a, b);
  if (!FSettled.empty() && SameReals(watched, FSettled)) {
    switch (FSettledBy) {
      case TSettled::stExplicit:
        return value;
      case TSettled::stRules:
        return TValue::From(FSettledValue);
      case TSettled::stRefused:
        throw EIntegralDigits(FText, TValue::From(a), TValue::From(b));
    }
  }
  FSettled.clear();
  const TRoundsScope scope;
  // An explicit form without a real road (a literal, one of complex or array parts) has no
  // bound: its value stands, as it did.
  std::optional<TRealRoad::TBounded> bounded;
  if (TRealRoad::Open(*FExplicit)) {
    TRoundsScope::Take(BoundedRounds(FExplicitSteps));
    bounded = TRealRoad::CalculateBounded(*FExplicit);
  }
  const TFloat v = value.RawFloat();
  const auto settle = [&](TSettled by, TFloat x) {
    FSettled = std::move(watched);
    FSettledBy = by;
    FSettledValue = x;
  };
  const auto within = [](TFloat error, TFloat x, TFloat share) {
    return error <= share * std::fabs(x);
  };
  if (!bounded || within(bounded->Bound, v, KeptError)) {
    settle(TSettled::stExplicit, v);
    return value;
  }
  const Quadrature::TResult rules = Integrate(a, b);
  // The rules confirm F(b) - F(a) to KeptError: its bound was only pessimistic, and it stands.
  if (within(rules.Error, rules.Value, GivenError) &&
      within(std::fabs(rules.Value - v) + rules.Error, v, KeptError)) {
    settle(TSettled::stExplicit, v);
    return value;
  }
  // The road of the smaller bound first; the other where only it is within GivenError.
  const bool rulesFirst = rules.Error < bounded->Bound;
  for (const bool byRules : {rulesFirst, !rulesFirst}) {
    if (byRules && within(rules.Error, rules.Value, GivenError)) {
      settle(TSettled::stRules, rules.Value);
      return TValue::From(rules.Value);
    }
    if (!byRules && within(bounded->Bound, v, GivenError)) {
      settle(TSettled::stExplicit, v);
      return value;
    }
  }
  // F(b) - F(a) is 0 and the rules' value within its bound of 0: no road tells it from 0.
  if (v == 0 && std::fabs(rules.Value) <= rules.Error) {
    settle(TSettled::stExplicit, v);
    return value;
  }
  settle(TSettled::stRefused, v);
  throw EIntegralDigits(FText, TValue::From(a), TValue::From(b));
}

Quadrature::TResult TDefiniteIntegralFormula::Integrate(TFloat a, TFloat b) {
  TVariable* v = FIntegrand.Variable.get();
  TFormula& f = *FIntegrand.Formula;
  const auto sample = [&](std::span<const TFloat> points, std::span<Quadrature::TSample> samples) {
    TRoundsScope::Take(BoundedRounds(
        TRoundsScope::Times(static_cast<std::int64_t>(points.size()), FPointSteps + TermRounds)));
    for (std::size_t k = 0; k < points.size(); ++k) {
      v->SetValue(TValue::From(points[k]));
      Quadrature::TSample& s = samples[k];
      const bool has = HasValue([&] {
        if (const std::optional<TRealRoad::TBounded> y = TRealRoad::CalculateBounded(f)) {
          s = {y->Value, y->Bound};
        } else {
          // A value of another kind is no real value of the integrand.
          const TValue general = f.Calculate();
          s = {general.TypeInfo() == FloatInfo() ? general.RawFloat() : std::nan(""), 0};
        }
        return std::isfinite(s.Value);
      });
      if (!has) throw EDefiniteIntegral(FText, v->Name(), TValue::From(points[k]));
    }
  };
  return Quadrature::Integrate(sample, a, b, Quadrature::RulePoints(FIntegrand.Degree),
                               MaxQuadraturePanels, RulesTolerance);
}

// --- TSequenceFormula ---------------------------------------------------------------------------

TValue TSequenceFormula::Calculate() {
  const std::int32_t a = IndexOf(FLimit1->Calculate());
  const std::int32_t b = IndexOf(FLimit2->Calculate());
  if (a > b) {
    throw EWrongArgument(u"Implicit sequence Limit1 > Limit2", TValue::FromInteger(b),
                         TValue::FromInteger(a));
  }
  const TRoundsScope scope;
  const std::int64_t terms = TRoundsScope::Times(std::int64_t{b} - a + 1, FTermRounds);
  TRoundsScope::Take(TRoundsScope::Plus(terms, FIndexFreeRounds));
  // The parts free of the index are worked out before the first term; where one raises, the
  // terms calculate every part themselves, so that the first term fails as it did.
  const TIndexFreeParts held(FIndexFree);
  TValueRestorer restorer(FVariable);
  TValue result = Combine(a, b);
  restorer.Restore();
  return result;
}

TValue TSequenceFormula::Combine(std::int64_t a, std::int64_t b) {
  // 64-bit counting: b may be the largest 32-bit integer.
  FVariable->SetValue(TValue::From(static_cast<TFloat>(a)));
  std::array<TValue, 2> pair{FOperand->Calculate(), TValue()};
  for (std::int64_t i = a + 1; i <= b; ++i) {
    FVariable->SetValue(TValue::From(static_cast<TFloat>(i)));
    pair[1] = FOperand->Calculate();
    pair[0] = FOperator->Calculate(pair);
  }
  return std::move(pair[0]);
}

}  // namespace Zuvevoru
