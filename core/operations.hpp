// Zuvevoru.Operations: the operator set and the function set of one translator (TOperationSet),
// and the form that fills both from the class order (TAutoOperations).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/functions.hpp"
#include "core/operators.hpp"

namespace Zuvevoru {

/// The operators and the functions of one translator. The operation set owns both sets, and
/// through them every operator and function.
class TOperationSet : public Rtl::TObject {
  ZORVAN_CLASS(TOperationSet)

 public:
  /// Both sets made, empty.
  TOperationSet();
  /// Frees the operator set (and every operator), then the function set (every function).
  ~TOperationSet() override;

  /// The operator set; none when it was never made.
  TOperatorSet* Operators() const { return FOperators.get(); }
  /// The function set; none when it was never made.
  TFunctionSet* Functions() const { return FFunctions.get(); }

  /// Makes the operator set when there is none.
  virtual void CreateOperators();
  /// Makes the function set when there is none.
  virtual void CreateFunctions();
  /// CreateOperators, then CreateFunctions.
  virtual void Initialize();
  /// Here: Initialize, so both sets exist and nothing is added.
  virtual void UpdateDefault();

  /// Every function, as the function set lists them (the list is the caller's, the functions
  /// stay the set's); empty when there is no function set.
  std::vector<TFunction*> GetAllFunctions() const;
  /// A carriage return, "Operators: ", a carriage return, the operator table, a carriage
  /// return, "Functions: ", a carriage return, the function table; a table is left out when its
  /// set does not exist.
  String Print() const;
  /// The operator table alone; empty when there is no operator set.
  String PrintOperators() const;
  /// The function table alone; empty when there is no function set.
  String PrintFunctions() const;

 protected:
  /// Makes neither set: for descendants that decide in their own constructor what to make
  /// (a base constructor cannot call a descendant's CreateOperators or CreateFunctions).
  struct TNoSets {};
  explicit TOperationSet(TNoSets) {}

 private:
  std::unique_ptr<TOperatorSet> FOperators;
  std::unique_ptr<TFunctionSet> FFunctions;
};

/// The operation set every translator makes: at construction it takes one new instance of every
/// class of the class order that descends from TOperator or TFunction, is not an instance of a
/// generic template, has an IsRealized below that root, and answers it with true, in the class
/// order. An exception raised by a class's IsRealized or construction leaves the constructor
/// (and nothing is leaked).
class TAutoOperations : public TOperationSet {
  ZORVAN_CLASS(TAutoOperations)

 public:
  /// Both sets made, then UpdateDefault.
  TAutoOperations();

  /// RegisterOperators, then RegisterFunctions. Nothing is de-duplicated: a second call adds a
  /// second instance of every class.
  void UpdateDefault() override;

  /// Adds an instance of every realized operator class, made by its argument-free constructor,
  /// so every type cache starts empty. A class that cannot be made that way, or whose operator
  /// type has no list in the operator set, adds nothing.
  void RegisterOperators();
  /// Adds an instance of every realized function class, made and initialised by
  /// TFunction::Create; a class that cannot be made adds nothing.
  void RegisterFunctions();
};

/// Where the first function of the class order's realized classes named name that computes a
/// real from one real argument and as many real parameters as given has no value with those
/// parameters (TFunction::NoValueOf); none when there is no such function. The functions asked
/// are made once per version of the class order and shared.
std::optional<TNoValue> RealFunctionNoValue(std::u16string_view name,
                                            std::span<const TFloat> parameters);

}  // namespace Zuvevoru
