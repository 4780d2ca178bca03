// Zuvevoru.Formulae: the real road - real-only subtrees compiled into flat programs of real
// operations over an array of doubles, and the loop that runs them.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/exceptions.hpp"
#include "core/formulae.hpp"
#include "core/number_base.hpp"
#include "core/rtl/checked_float.hpp"
#include "core/variables_standard.hpp"

namespace Zuvevoru {

namespace {

/// Set while a TGeneralRoadScope of this thread lives.
thread_local bool generalRoadForced = false;

}  // namespace

namespace Detail {

// --- programs -----------------------------------------------------------------------------------

struct TRealInstruction {
  TRealOperation Op = TRealOperation::roAdd;
  std::uint32_t Target = 0;
  std::uint32_t A = 0;
  std::uint32_t B = 0;
  std::uint32_t C = 0;
  const Rtl::TObject* Object = nullptr;
  union {
    TRealEntry1 Call1;
    TRealEntry2 Call2;
  } Call{nullptr};
};

/// A variable's held value, copied into its register when a run starts.
struct TRealSlot {
  const TValue* Value = nullptr;
  std::uint32_t Register = 0;
};

/// The registers are the constants and variables first, then the intermediate results; the
/// constants are written once, when the program is made.
class TRealProgram {
 public:
  std::vector<TRealInstruction> Code;
  std::vector<TRealSlot> Slots;
  std::vector<TFloat> Registers;
  /// The bounds of the registers' rounding for CalculateBounded, sized at its first run: those of
  /// the constants and variables stay 0, the others are written before they are read.
  std::vector<TFloat> Bounds;
  std::uint32_t Result = 0;
  TRealRoad::TResult Kind = TRealRoad::TResult::rrReal;
  PTypeInfo Float = FloatInfo();
};

}  // namespace Detail

// Labels as values are an extension of GNU C++ (g++ and clang++ both have it).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
TRealRoad::TRun TRealRoad::RunProgram(Detail::TRealProgram* program) {
  using enum TRealOperation;
  if (generalRoadForced) [[unlikely]]
    return {};
  TFloat* const r = program->Registers.data();
  // Nothing a program runs changes a variable, so reading them all first reads what the
  // general road would read where it meets them.
  for (const Detail::TRealSlot& slot : program->Slots) {
    if (slot.Value->TypeInfo() != program->Float) [[unlikely]]
      return {};
    r[slot.Register] = slot.Value->RawFloat();
  }
  // Threaded dispatch: each operation jumps to the next one's code itself, which the branch
  // predictor follows better than the one jump of a switch; the code ends with roEnd.
  static const void* const operations[] = {&&add,    &&subtract, &&multiply, &&divide, &&power,
                                           &&square, &&minus,    &&absolute, &&call1,  &&call2,
                                           &&branch, &&jump,     &&copy,     &&end};
  static_assert(std::size(operations) == static_cast<std::size_t>(roEnd) + 1);
  const Detail::TRealInstruction* const code = program->Code.data();
  const Detail::TRealInstruction* i = code;
#define ZORVAN_NEXT_OPERATION goto* operations[static_cast<std::size_t>((++i)->Op)]
#define ZORVAN_JUMP_OPERATION \
  i = code + i->B;            \
  goto* operations[static_cast<std::size_t>(i->Op)]
  goto* operations[static_cast<std::size_t>(i->Op)];
add:
  r[i->Target] = Rtl::Add(r[i->A], r[i->B]);
  ZORVAN_NEXT_OPERATION;
subtract:
  r[i->Target] = Rtl::Subtract(r[i->A], r[i->B]);
  ZORVAN_NEXT_OPERATION;
multiply:
  r[i->Target] = Rtl::Multiply(r[i->A], r[i->B]);
  ZORVAN_NEXT_OPERATION;
divide:
  r[i->Target] = Rtl::Divide(r[i->A], r[i->B]);
  ZORVAN_NEXT_OPERATION;
power:
  r[i->Target] = Zovazadidu::RealPower(r[i->A], r[i->B]);
  ZORVAN_NEXT_OPERATION;
square:
  r[i->Target] = Rtl::CheckResult(r[i->A] * r[i->A], r[i->A]);
  ZORVAN_NEXT_OPERATION;
minus:
  r[i->Target] = -r[i->A];
  ZORVAN_NEXT_OPERATION;
absolute:
  r[i->Target] = std::fabs(r[i->A]);
  ZORVAN_NEXT_OPERATION;
// The entries of the operators' and functions' real calls.
call1:
  r[i->Target] = i->Call.Call1(i->Object, r[i->A]);
  ZORVAN_NEXT_OPERATION;
call2:
  r[i->Target] = i->Call.Call2(i->Object, r[i->A], r[i->B]);
  ZORVAN_NEXT_OPERATION;
// if: the condition, then the code of the argument it chooses alone.
branch:
  if (r[i->A] == 0) {
    ZORVAN_JUMP_OPERATION;
  }
  ZORVAN_NEXT_OPERATION;
jump:
  ZORVAN_JUMP_OPERATION;
copy:
  r[i->Target] = r[i->A];
  ZORVAN_NEXT_OPERATION;
#undef ZORVAN_JUMP_OPERATION
#undef ZORVAN_NEXT_OPERATION
end:
  return {r[program->Result], program->Kind};
}
#pragma GCC diagnostic pop

namespace Detail {

// --- the compiler -------------------------------------------------------------------------------

/// Compiles a subtree, node by node in the general road's order of work. Each operator and
/// function is asked for its real call (TRealCall), which only an object of exactly the class
/// that declares one has. A node it cannot take (another class than the engine's own, another
/// type than a real or a condition, an operator or function without a real call of its own)
/// fails the whole program; the structured nodes on the way from there to the root remember
/// that they have no road.
class TRealCompiler {
 public:
  static std::unique_ptr<TRealProgram> Compile(TFormula& root);
  /// TRealRoad::HoldIndexFree.
  static void HoldIndexFree(TFormulaPtr& f, const TVariable* index,
                            std::vector<TIndexFreeFormula*>& parts);
  /// The road of a node of exactly one of the three classes that have one; none otherwise.
  static TRealRoad* RoadOf(TFormula& f);

 private:
  /// Whether f may read index: a read of it below f, or a node that the road does not take
  /// (nothing more is asked of such a node: it fails the road's program anyway).
  static bool MayRead(const TFormula& f, const TVariable* index);
  /// Registers while compiling: the constants and variables by their number, the intermediate
  /// results by theirs with this tag; the program puts the latter after the former.
  static constexpr std::uint32_t Intermediate = 0x8000'0000u;

  /// f computes a real: its register in r.
  bool Real(TFormula& f, std::uint32_t& r);
  /// f computes a Boolean: its register (1 or 0) in r.
  bool Condition(TFormula& f, std::uint32_t& r);
  /// A structured node computing a Boolean or a real, as its result type says.
  bool Structured(TFormula& f, bool boolean, std::uint32_t& r);
  bool Chain(TBinaryOperationsFormula& f, bool boolean, std::uint32_t& r);
  bool Unary(TUnaryOperationFormula& f, bool boolean, std::uint32_t& r);
  bool Call(TFunctionFormula& f, bool boolean, std::uint32_t& r);
  /// An argument of an if: its code from the free register start on, then its copy to the
  /// if's result register, the first free one when the if began (base).
  bool Argument(TFormula& f, std::uint32_t start, std::uint32_t base);

  std::uint32_t Constant(TFloat x);
  std::uint32_t Variable(const TValue* value);
  /// The register of a node's result: the first intermediate one free when the node began
  /// (base); every intermediate one above it is free again.
  std::uint32_t ResultAt(std::uint32_t base);
  bool IsConstant(std::uint32_t r, TFloat x) const;
  void Emit(TRealOperation op, std::uint32_t target, std::uint32_t a, std::uint32_t b = 0,
            std::uint32_t c = 0);
  /// The operation of object's real call, with its entry.
  void EmitCall(const TRealCall& call, const Rtl::TObject& object, std::uint32_t target,
                std::uint32_t a, std::uint32_t b = 0);

  std::vector<TRealInstruction> FCode;
  /// The constants and variables in the order met; a variable's entry holds its value's
  /// address, a constant's none.
  std::vector<TFloat> FFixed;
  std::vector<const TValue*> FFixedValues;
  /// The register of each constant (by its bits) and each variable (by its value's address).
  std::unordered_map<std::uint64_t, std::uint32_t> FConstants;
  std::unordered_map<const TValue*, std::uint32_t> FVariables;
  std::uint32_t FTop = 0;
  std::uint32_t FMaxTop = 0;
};

TRealRoad* TRealCompiler::RoadOf(TFormula& f) {
  const std::type_info& type = typeid(f);
  if (type == typeid(TBinaryOperationsFormula)) {
    return &static_cast<TBinaryOperationsFormula&>(f).FRealRoad;
  }
  if (type == typeid(TUnaryOperationFormula)) {
    return &static_cast<TUnaryOperationFormula&>(f).FRealRoad;
  }
  if (type == typeid(TFunctionFormula)) return &static_cast<TFunctionFormula&>(f).FRealRoad;
  return nullptr;
}

std::unique_ptr<TRealProgram> TRealCompiler::Compile(TFormula& root) {
  const PTypeInfo type = root.ResultType();
  if (type != FloatInfo() && type != BooleanInfo()) return nullptr;
  const bool boolean = type == BooleanInfo();
  TRealCompiler compiler;
  std::uint32_t result = 0;
  if (!compiler.Structured(root, boolean, result)) return nullptr;

  auto program = std::make_unique<TRealProgram>();
  const auto fixed = static_cast<std::uint32_t>(compiler.FFixed.size());
  const auto place = [fixed](std::uint32_t r) {
    return (r & Intermediate) != 0 ? fixed + (r & ~Intermediate) : r;
  };
  program->Registers = std::move(compiler.FFixed);
  program->Registers.resize(fixed + compiler.FMaxTop, 0);
  for (std::uint32_t k = 0; k < fixed; ++k) {
    if (compiler.FFixedValues[k] != nullptr) {
      program->Slots.push_back({compiler.FFixedValues[k], k});
    }
  }
  program->Code = std::move(compiler.FCode);
  program->Code.emplace_back().Op = TRealOperation::roEnd;
  for (TRealInstruction& i : program->Code) {
    i.Target = place(i.Target);
    i.A = place(i.A);
    // The jumps' B is an instruction, no register.
    if (i.Op != TRealOperation::roIf && i.Op != TRealOperation::roJump) i.B = place(i.B);
    i.C = place(i.C);
  }
  program->Result = place(result);
  program->Kind = boolean ? TRealRoad::TResult::rrBoolean : TRealRoad::TResult::rrReal;
  return program;
}

bool TRealCompiler::MayRead(const TFormula& f, const TVariable* index) {
  const std::type_info& type = typeid(f);
  if (type == typeid(TLiteralFormula)) return false;
  if (type == typeid(TVariableFormula)) {
    return static_cast<const TVariableFormula&>(f).Variable() == index;
  }
  if (type == typeid(TBinaryOperationsFormula)) {
    const auto& chain = static_cast<const TBinaryOperationsFormula&>(f);
    return std::any_of(chain.FOperands.begin(), chain.FOperands.end(),
                       [&](const TFormulaPtr& operand) { return MayRead(*operand, index); });
  }
  if (type == typeid(TUnaryOperationFormula)) {
    return MayRead(*static_cast<const TUnaryOperationFormula&>(f).FOperand, index);
  }
  if (type == typeid(TFunctionFormula)) {
    const auto& call = static_cast<const TFunctionFormula&>(f);
    for (const TFormulaList* list : {&call.FParameters, &call.FArguments}) {
      for (const TFormulaPtr& item : *list) {
        if (item == nullptr || MayRead(*item, index)) return true;
      }
    }
    return false;
  }
  return true;
}

void TRealCompiler::HoldIndexFree(TFormulaPtr& f, const TVariable* index,
                                  std::vector<TIndexFreeFormula*>& parts) {
  if (f == nullptr || RoadOf(*f) == nullptr) return;
  // A part free of the index that the road takes, the largest one: compiled, it is one.
  if (f->ResultType() == FloatInfo() && !MayRead(*f, index) && RoadOf(*f)->Prepare(*f)) {
    auto part = std::make_unique<TIndexFreeFormula>(std::move(f));
    parts.push_back(part.get());
    f = std::move(part);
    return;
  }
  const std::type_info& type = typeid(*f);
  if (type == typeid(TBinaryOperationsFormula)) {
    for (TFormulaPtr& operand : static_cast<TBinaryOperationsFormula&>(*f).FOperands) {
      HoldIndexFree(operand, index, parts);
    }
  } else if (type == typeid(TUnaryOperationFormula)) {
    HoldIndexFree(static_cast<TUnaryOperationFormula&>(*f).FOperand, index, parts);
  } else {
    auto& call = static_cast<TFunctionFormula&>(*f);
    for (TFormulaPtr& parameter : call.FParameters) HoldIndexFree(parameter, index, parts);
    // Of several arguments a function may calculate only the one it chooses.
    if (call.FArguments.size() == 1) HoldIndexFree(call.FArguments[0], index, parts);
  }
}

bool TRealCompiler::Real(TFormula& f, std::uint32_t& r) {
  if (f.ResultType() != FloatInfo()) return false;
  const std::type_info& type = typeid(f);
  if (type == typeid(TLiteralFormula)) {
    const TValue& literal = static_cast<const TLiteralFormula&>(f).Literal();
    if (literal.TypeInfo() != FloatInfo()) return false;
    r = Constant(literal.RawFloat());
    return true;
  }
  if (type == typeid(TIndexFreeFormula)) {
    // A part worked out before the terms: its value is read as a variable's, live.
    r = Variable(&static_cast<const TIndexFreeFormula&>(f).FValue);
    return true;
  }
  if (type == typeid(TVariableFormula)) {
    // Only the kinds whose value is the one they hold; another kind may compute its value.
    const TVariable* v = static_cast<const TVariableFormula&>(f).Variable();
    const std::type_info& kind = typeid(*v);
    if (kind != typeid(TRealVariable) && kind != typeid(TObjectVariable)) return false;
    r = Variable(&static_cast<const TScalarVariable*>(v)->HeldValue());
    return true;
  }
  return Structured(f, false, r);
}

bool TRealCompiler::Condition(TFormula& f, std::uint32_t& r) {
  if (f.ResultType() != BooleanInfo()) return false;
  if (typeid(f) == typeid(TLiteralFormula)) {
    const TValue& literal = static_cast<const TLiteralFormula&>(f).Literal();
    if (literal.TypeInfo() != BooleanInfo()) return false;
    r = Constant(literal.RawBoolean() ? 1 : 0);
    return true;
  }
  return Structured(f, true, r);
}

bool TRealCompiler::Structured(TFormula& f, bool boolean, std::uint32_t& r) {
  TRealRoad* road = RoadOf(f);
  if (road == nullptr || road->FState == TRealRoad::TState::rsImpossible) return false;
  const std::type_info& type = typeid(f);
  bool done = false;
  if (type == typeid(TBinaryOperationsFormula)) {
    done = Chain(static_cast<TBinaryOperationsFormula&>(f), boolean, r);
  } else if (type == typeid(TUnaryOperationFormula)) {
    done = Unary(static_cast<TUnaryOperationFormula&>(f), boolean, r);
  } else {
    done = Call(static_cast<TFunctionFormula&>(f), boolean, r);
  }
  if (!done) road->FState = TRealRoad::TState::rsImpossible;
  return done;
}

namespace {

/// An operation computed inline from two reals.
bool IsArithmetic(TRealOperation op) {
  return op >= TRealOperation::roAdd && op <= TRealOperation::roPower;
}

}  // namespace

bool TRealCompiler::Chain(TBinaryOperationsFormula& f, bool boolean, std::uint32_t& r) {
  using enum TRealOperation;
  const std::vector<const TBinaryOperator*>& ops = f.FOperations;
  const TFormulaList& operands = f.FOperands;
  if (ops.empty()) return boolean ? Condition(*operands[0], r) : Real(*operands[0], r);
  // The operators first: a chain that cannot be taken fails before anything is compiled. A
  // real chain folds operators of reals into reals; a Boolean one is one relation, a call
  // whose 1 or 0 is its value.
  if (boolean && ops.size() != 1) return false;
  std::vector<TRealCall> calls(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) {
    calls[i] = ops[i]->RealCall();
    const TRealOperation op = calls[i].Operation;
    const bool taken =
        boolean ? op == roCall2
                : (IsArithmetic(op) || op == roCall2) && ops[i]->ReturnType() == FloatInfo();
    if (!taken) return false;
  }
  // Every operand before the first operator, as on the general road.
  const std::uint32_t base = FTop;
  std::uint32_t first = 0;
  if (!Real(*operands[0], first)) return false;
  // The fold accumulates in the chain's result register: the first operand's when it computed
  // one, else one taken now, before the other operands take theirs.
  const std::uint32_t target = ResultAt(base);
  std::vector<std::uint32_t> registers(operands.size());
  registers[0] = first;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    if (!Real(*operands[i], registers[i])) return false;
  }
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const std::uint32_t left = i == 0 ? first : target;
    const std::uint32_t right = registers[i + 1];
    const TRealOperation op = calls[i].Operation;
    if (op == roPower && IsConstant(right, 2)) {
      Emit(roSquare, target, left);
    } else if (op == roCall2) {
      EmitCall(calls[i], *ops[i], target, left, right);
    } else {
      Emit(op, target, left, right);
    }
  }
  r = ResultAt(base);
  return true;
}

bool TRealCompiler::Unary(TUnaryOperationFormula& f, bool boolean, std::uint32_t& r) {
  using enum TRealOperation;
  const TUnaryOperator& op = *f.FOperation;
  const TRealCall call = op.RealCall();
  // A call gives the operator's result type, the node's: a real, or a Boolean as 1 or 0.
  const bool taken = call.Operation == roCall1 ||
                     (!boolean && (call.Operation == roMinus || call.Operation == roAbsolute));
  if (!taken) return false;
  const std::uint32_t base = FTop;
  std::uint32_t operand = 0;
  if (!Real(*f.FOperand, operand)) return false;
  r = ResultAt(base);
  if (call.Operation == roCall1) {
    EmitCall(call, op, r, operand);
  } else {
    Emit(call.Operation, r, operand);
  }
  return true;
}

bool TRealCompiler::Call(TFunctionFormula& f, bool boolean, std::uint32_t& r) {
  using enum TRealOperation;
  if (boolean) return false;  // every real call of a function gives a real
  const TFunction& function = *f.FFunction;
  const TFormulaList& parameters = f.FParameters;
  const TFormulaList& arguments = f.FArguments;
  for (const TFormulaList* list : {&parameters, &arguments}) {
    for (const TFormulaPtr& item : *list) {
      if (item == nullptr) return false;
    }
  }
  const TRealCall call = function.RealCall();
  const std::uint32_t base = FTop;
  // Parameters before arguments, as on the general road.
  switch (call.Operation) {
    case roCall1: {
      std::uint32_t x = 0;
      if (!parameters.empty() || arguments.size() != 1 || !Real(*arguments[0], x)) {
        return false;
      }
      r = ResultAt(base);
      EmitCall(call, function, r, x);
      return true;
    }
    case roCall2: {
      std::uint32_t p = 0, x = 0;
      if (parameters.size() != 1 || arguments.size() != 1 || !Real(*parameters[0], p) ||
          !Real(*arguments[0], x)) {
        return false;
      }
      r = ResultAt(base);
      EmitCall(call, function, r, p, x);
      return true;
    }
    case roIf: {
      // The condition, then the code of each argument from the same free register on, each
      // ending in a copy to the result: the branch skips the first's, a jump at its end the
      // second's, so only the argument the condition chooses is calculated.
      std::uint32_t condition = 0;
      if (parameters.size() != 1 || arguments.size() != 2 ||
          !Condition(*parameters[0], condition)) {
        return false;
      }
      const std::uint32_t start = FTop;
      const std::size_t branch = FCode.size();
      Emit(roIf, 0, condition);
      if (!Argument(*arguments[0], start, base)) return false;
      const std::size_t jump = FCode.size();
      Emit(roJump, 0, 0);
      FCode[branch].B = static_cast<std::uint32_t>(FCode.size());
      if (!Argument(*arguments[1], start, base)) return false;
      FCode[jump].B = static_cast<std::uint32_t>(FCode.size());
      r = ResultAt(base);
      return true;
    }
    default:
      return false;
  }
}

bool TRealCompiler::Argument(TFormula& f, std::uint32_t start, std::uint32_t base) {
  FTop = start;
  std::uint32_t value = 0;
  if (!Real(f, value)) return false;
  const std::uint32_t target = ResultAt(base);
  if (value != target) Emit(TRealOperation::roCopy, target, value);
  return true;
}

std::uint32_t TRealCompiler::Constant(TFloat x) {
  // The same bits share a register (0 and -0, and NaNs of other payloads, do not).
  const auto [entry, added] = FConstants.try_emplace(std::bit_cast<std::uint64_t>(x),
                                                     static_cast<std::uint32_t>(FFixed.size()));
  if (added) {
    FFixed.push_back(x);
    FFixedValues.push_back(nullptr);
  }
  return entry->second;
}

std::uint32_t TRealCompiler::Variable(const TValue* value) {
  const auto [entry, added] =
      FVariables.try_emplace(value, static_cast<std::uint32_t>(FFixed.size()));
  if (added) {
    FFixed.push_back(0);
    FFixedValues.push_back(value);
  }
  return entry->second;
}

std::uint32_t TRealCompiler::ResultAt(std::uint32_t base) {
  FTop = base + 1;
  if (FTop > FMaxTop) FMaxTop = FTop;
  return base | Intermediate;
}

bool TRealCompiler::IsConstant(std::uint32_t r, TFloat x) const {
  return (r & Intermediate) == 0 && FFixedValues[r] == nullptr && FFixed[r] == x;
}

void TRealCompiler::Emit(TRealOperation op, std::uint32_t target, std::uint32_t a, std::uint32_t b,
                         std::uint32_t c) {
  TRealInstruction& i = FCode.emplace_back();
  i.Op = op;
  i.Target = target;
  i.A = a;
  i.B = b;
  i.C = c;
}

void TRealCompiler::EmitCall(const TRealCall& call, const Rtl::TObject& object,
                             std::uint32_t target, std::uint32_t a, std::uint32_t b) {
  Emit(call.Operation, target, a, b);
  TRealInstruction& i = FCode.back();
  i.Object = &object;
  if (call.Operation == TRealOperation::roCall1) {
    i.Call.Call1 = call.Call1;
  } else {
    i.Call.Call2 = call.Call2;
  }
}

}  // namespace Detail

// --- the bounded run ---------------------------------------------------------------------------

namespace {

/// Half a unit in the last place of a double, relative: the bound of one correctly rounded
/// operation.
constexpr TFloat RoundingUnit = 0x1p-53;
/// The units of RoundingUnit that a call of a function or a power the library computes counts:
/// the engine's functions are within a few units of the last place.
constexpr TFloat CallRoundingUnits = 4;

constexpr TFloat Unbounded = std::numeric_limits<TFloat>::infinity();

/// A bound that arithmetic on bounds made NaN (0 times infinity) is none.
TFloat Sane(TFloat e) { return std::isnan(e) ? Unbounded : e; }

/// What the rounding of a result t adds, in units of RoundingUnit.
TFloat Rounding(TFloat t, TFloat units = 1) { return units * RoundingUnit * std::fabs(t); }

// The rounding errors of the four operations themselves, exactly (a sum's by Knuth's two-sum, a
// product's and a quotient's by a fused multiply-add): a result that is exact adds nothing, so
// that 7+1 is the exponent 8 and not a range about it.
TFloat SumRounding(TFloat a, TFloat b, TFloat s) {
  const TFloat bb = s - a;
  return std::fabs((a - (s - bb)) + (b - bb));
}
TFloat ProductRounding(TFloat a, TFloat b, TFloat t) { return std::fabs(std::fma(a, b, -t)); }
TFloat QuotientRounding(TFloat a, TFloat b, TFloat t) { return std::fabs(std::fma(-t, b, a) / b); }

/// How far calculate(x) moves from t while x moves within e of a: the larger distance at
/// a - e and a + e, infinite where one of them has no value. A range narrower than the spacing
/// of the doubles about a is taken a spacing wide and the distance scaled down to it: the
/// rounding of a large argument (of cos at 2.5e6) is less than its last place, yet moves the
/// value by far more than its own.
template <class F>
TFloat Spread(F calculate, TFloat t, TFloat a, TFloat e) {
  if (e == 0) return 0;
  if (!std::isfinite(e)) return Unbounded;
  const TFloat step =
      std::max({e, std::fabs(a) * 0x1p-52, std::numeric_limits<TFloat>::denorm_min()});
  TFloat spread = 0;
  for (const TFloat end : {a - step, a + step}) {
    // The double nearest a + step may lie nearer or farther: the distance scales by the step
    // taken.
    const TFloat taken = std::fabs(end - a);
    try {
      spread = std::max(spread, Sane(std::fabs(calculate(end) - t) * (e / taken)));
    } catch (const Rtl::Exception& failure) {
      if (!IsNoValue(failure)) throw;
      return Unbounded;
    }
  }
  return spread;
}

/// The spread of a two-operand calculation: what each operand's range moves it by, together.
template <class F>
TFloat Spread2(F calculate, TFloat t, TFloat a, TFloat ea, TFloat b, TFloat eb) {
  return Spread([&](TFloat x) { return calculate(x, b); }, t, a, ea) +
         Spread([&](TFloat y) { return calculate(a, y); }, t, b, eb);
}

/// Whether y is a whole number small enough for RealPower's products.
bool IsProductExponent(TFloat y) { return std::fabs(y) <= 64 && y == std::trunc(y); }

}  // namespace

std::optional<TRealRoad::TBounded> TRealRoad::CalculateBounded(TFormula& f) {
  using enum TRealOperation;
  TRealRoad* road = Detail::TRealCompiler::RoadOf(f);
  if (road == nullptr || !road->Prepare(f)) return std::nullopt;
  Detail::TRealProgram& program = *road->FProgram;
  if (program.Kind != TResult::rrReal) return std::nullopt;
  // In place, as RunProgram: nothing a program calls runs a program.
  std::vector<TFloat>& r = program.Registers;
  std::vector<TFloat>& e = program.Bounds;
  if (e.size() != r.size()) e.assign(r.size(), 0);
  for (const Detail::TRealSlot& slot : program.Slots) {
    if (slot.Value->TypeInfo() != program.Float) return std::nullopt;
    r[slot.Register] = slot.Value->RawFloat();
  }
  // The code runs as RunProgram runs it: an if's condition, then the code of the argument it
  // chooses alone (a branch and a jump, which write no register).
  const std::vector<Detail::TRealInstruction>& code = program.Code;
  for (std::size_t at = 0; at < code.size();) {
    const Detail::TRealInstruction& i = code[at];
    if (i.Op == roEnd) break;
    if (i.Op == roIf || i.Op == roJump) {
      at = i.Op == roJump || r[i.A] == 0 ? i.B : at + 1;
      continue;
    }
    ++at;
    const TFloat a = r[i.A];
    const TFloat ea = e[i.A];
    const TFloat b = r[i.B];
    const TFloat eb = e[i.B];
    TFloat t = 0;
    TFloat bound = 0;
    switch (i.Op) {
      case roAdd:
        t = Rtl::Add(a, b);
        bound = ea + eb + SumRounding(a, b, t);
        break;
      case roSubtract:
        t = Rtl::Subtract(a, b);
        bound = ea + eb + SumRounding(a, -b, t);
        break;
      case roMultiply:
        t = Rtl::Multiply(a, b);
        bound = std::fabs(a) * eb + std::fabs(b) * ea + ea * eb + ProductRounding(a, b, t);
        break;
      case roDivide:
        t = Rtl::Divide(a, b);
        bound = std::fabs(b) > eb
                    ? (ea + std::fabs(t) * eb) / (std::fabs(b) - eb) + QuotientRounding(a, b, t)
                    : Unbounded;
        break;
      case roPower: {
        t = Zovazadidu::RealPower(a, b);
        const auto power = [](TFloat x, TFloat y) { return Zovazadidu::RealPower(x, y); };
        bound = Spread2(power, t, a, ea, b, eb) +
                Rounding(t, IsProductExponent(b) ? std::max<TFloat>(1, std::fabs(b))
                                                 : CallRoundingUnits);
        break;
      }
      case roSquare:
        t = Rtl::CheckResult(a * a, a);
        bound = 2 * std::fabs(a) * ea + ea * ea + ProductRounding(a, a, t);
        break;
      case roMinus:
        t = -a;
        bound = ea;
        break;
      case roAbsolute:
        t = std::fabs(a);
        bound = ea;
        break;
      case roCall1: {
        t = i.Call.Call1(i.Object, a);
        const auto call = [&i](TFloat x) { return i.Call.Call1(i.Object, x); };
        bound = Spread(call, t, a, ea) + Rounding(t, CallRoundingUnits);
        break;
      }
      case roCall2: {
        t = i.Call.Call2(i.Object, a, b);
        const auto call = [&i](TFloat x, TFloat y) { return i.Call.Call2(i.Object, x, y); };
        bound = Spread2(call, t, a, ea, b, eb) + Rounding(t, CallRoundingUnits);
        break;
      }
      case roCopy:
        t = a;
        bound = ea;
        break;
      case roIf:
      case roJump:
      case roEnd:
        break;
    }
    r[i.Target] = t;
    e[i.Target] = Sane(bound);
  }
  return TBounded{r[program.Result], e[program.Result]};
}

// --- TRealRoad ----------------------------------------------------------------------------------

TRealRoad::TRealRoad() = default;
TRealRoad::~TRealRoad() = default;

TRealRoad::TRun TRealRoad::SecondCall(TFormula& owner) {
  if (generalRoadForced || !Prepare(owner)) return {};
  return RunProgram(FProgram.get());
}

bool TRealRoad::Prepare(TFormula& owner) {
  if (FProgram != nullptr) return true;
  if (FState == TState::rsImpossible) return false;
  std::unique_ptr<Detail::TRealProgram> program = Detail::TRealCompiler::Compile(owner);
  if (program == nullptr) {
    FState = TState::rsImpossible;
    return false;
  }
  FProgram = std::move(program);
  FState = TState::rsCompiled;
  return true;
}

void TRealRoad::HoldIndexFree(TFormulaPtr& f, const TVariable* index,
                              std::vector<TIndexFreeFormula*>& parts) {
  Detail::TRealCompiler::HoldIndexFree(f, index, parts);
}

bool TRealRoad::Open(TFormula& f) {
  TRealRoad* road = Detail::TRealCompiler::RoadOf(f);
  return road != nullptr && road->Prepare(f);
}

TRealRoad::TGeneralRoadScope::TGeneralRoadScope() : FSaved(generalRoadForced) {
  generalRoadForced = true;
}

TRealRoad::TGeneralRoadScope::~TGeneralRoadScope() { generalRoadForced = FSaved; }

}  // namespace Zuvevoru
