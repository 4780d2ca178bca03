// Zuvevoru.VariableSet: the variables of one translator, unique by exact name in insertion order,
// with the creator classes that make a variable for a value of a given type.
#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <vector>

#include "core/variables.hpp"

namespace Zuvevoru {

class TVariableSet : public Rtl::TObject {
  ZORVAN_CLASS(TVariableSet)
 public:
  using TVariables = std::vector<std::unique_ptr<TVariable>>;
  using TCreators = std::vector<TVariableCreatorClass>;

  /// Empty: no variables and no creators.
  TVariableSet() = default;
  /// Frees every held variable; one whose destruction fails does not keep the others alive.
  ~TVariableSet() override;

  int VariableCount() const { return static_cast<int>(FData.size()); }
  /// The variables in insertion order (the set owns them).
  const TVariables& Data() const { return FData; }
  /// The creator classes in registration order.
  const TCreators& Creators() const { return FCreators; }
  /// The variable of exactly this name; none when absent.
  TVariable* Values(std::u16string_view name) const;
  /// The variable at index; none outside 0 .. VariableCount - 1.
  TVariable* Variables(int index) const;
  /// Position of the first variable of exactly this name (case-sensitive); -1 when absent.
  int VariableExists(std::u16string_view name) const;

  /// Takes v over and appends it. None, or a name already present, answers false and leaves v
  /// with the caller.
  template <class V>
  requires std::derived_from<V, TVariable>
  bool Add(std::unique_ptr<V>&& v) {
    if (v == nullptr || VariableExists(v->Name()) >= 0) return false;
    FData.push_back(std::move(v));
    return true;
  }
  /// Removes the variable of this name and hands it back alive; none when absent.
  std::unique_ptr<TVariable> Delete(std::u16string_view name);
  /// Removes the variable at index and hands it back alive; none outside the range.
  std::unique_ptr<TVariable> Delete(int index);

  /// The first creator whose target type the requested type accepts (TypeCompatible, without
  /// numeric promotion); none for no type or when none fits.
  TVariableCreatorClass FindCreator(PTypeInfo targetType) const;

  /// A text table with the columns Variable, Name, Type and Value, one row per variable, each
  /// line opened by the separator "  |  ", lines joined by a carriage return.
  String Print() const;

 protected:
  TCreators FCreators;

 private:
  TVariables FData;
};

/// A variable set that registers, once at construction, every creator class of the class order
/// whose IsRealized answers true.
class TAutoVariableSet : public TVariableSet {
  ZORVAN_CLASS(TAutoVariableSet)
 public:
  TAutoVariableSet();
  /// Appends the realized creator classes in the class order; the list is not cleared first,
  /// so a second call lists every creator twice (lookups still find the first).
  virtual void RegisterCreators();
};

}  // namespace Zuvevoru
