// Zuvevoru.Syntactic.Expressions, calls aspect: TIndexingExpression, an item of an array variable
// (name[i][j]), and TFunctionExpression, a call name{p1 p2}(a1 a2) whose derivative and integral
// come from the rules of the context, with the toolkit those rules build and recognise calls by.
#pragma once

#include <functional>

#include "algebra/syntactic_expressions_base.hpp"
#include "algebra/syntactic_expressions_unary.hpp"

namespace Zuvevoru {

/// An item of an array variable: name[i][j]. Never degenerated.
class TIndexingExpression : public TStructuredExpression {
  ZORVAN_CLASS(TIndexingExpression)

 public:
  /// Takes the indexes (none for an empty list) and the context they carry.
  TIndexingExpression(String aValue, String aName, TExpressionList theIndexes);
  ~TIndexingExpression() override;

  const String& Name() const { return FName; }
  const TExpressionList& Indexes() const { return FIndexes; }
  int IndexCount() const { return static_cast<int>(FIndexes.size()); }

  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  /// Raises EExpressionTypeIntegral ("Indexing", the node's text).
  TExpressionPtr OwnIntegral(const String& vName) const override;
  String Reconstruct() const override;
  bool IsConstant() const override { return false; }
  /// vName is the item itself (its primary or its printed text), the array, or a name an
  /// index depends on.
  bool DependsOn(const String& vName) const override;
  /// 1 by the item itself, 0 by a name it does not depend on; raises EDerivative otherwise.
  TExpressionPtr Derivative(const String& vName) const override;
  void Simplify() override;
  String Print(int level) const override;
  /// The array's name, then every index.
  void VisitParts(TExpressionVisitor& visitor) const override;
  int GetOwnPrecedence() const override;
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  TExpressionPtr CreateExplicit(bool simplified) const override;
  /// Hands over the indexes.
  TExpressionList Release() override;
  String ToString() const override;

 private:
  String FName;
  TExpressionList FIndexes;
};

class TFunctionExpression;

/// The outer derivative of a call, handed to ChainRule.
using TFuncDiff = std::function<TExpressionPtr(const TFunctionExpression& f)>;

/// A call of a named function: name{p1 p2}(a1 a2), the braces only with parameters. It knows no
/// function: its derivative and integral are the context's rules for (name, parameter count,
/// argument count). Never degenerated.
class TFunctionExpression : public TStructuredExpression {
  ZORVAN_CLASS(TFunctionExpression)

 public:
  /// Takes both lists (an empty list stands for none) and the context they carry.
  TFunctionExpression(String aValue, String aName, TExpressionList theParameters,
                      TExpressionList theArguments);
  ~TFunctionExpression() override;

  const String& Name() const { return FName; }
  const TExpressionList& Parameters() const { return FParameters; }
  const TExpressionList& Arguments() const { return FArguments; }
  int ParameterCount() const { return static_cast<int>(FParameters.size()); }
  int ArgumentCount() const { return static_cast<int>(FArguments.size()); }

  /// Raises EFunctionIntegralParameter (op 2) or EFunctionDerivativeParameter (any other op)
  /// when a parameter depends on vName.
  void CheckParametersDependency(const String& vName, int op) const;

  /// The context of the arguments first, then of the parameters.
  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  /// The context's integral rule for the call's key; raises EFunctionIntegral without one.
  TExpressionPtr OwnIntegral(const String& vName) const override;
  String Reconstruct() const override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  /// 0 for a call free of vName; else the context's derivative rule for the call's key, and
  /// EFunctionDerivative without one.
  TExpressionPtr Derivative(const String& vName) const override;
  void Simplify() override;
  String Print(int level) const override;
  /// Every parameter, then every argument.
  void VisitParts(TExpressionVisitor& visitor) const override;
  int GetOwnPrecedence() const override;
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  TExpressionPtr CreateExplicit(bool simplified) const override;
  /// Hands over the parameters, then the arguments, and clears the name.
  TExpressionList Release() override;
  String ToString() const override;

  // --- class functions: new calls with the text "NOT_DEFINED" that own the nodes passed ---
  /// func(argument).
  static TExpressionPtr CreateSimple(const String& func, TExpressionPtr argument);
  /// func(a1 a2).
  static TExpressionPtr CreateBinary(const String& func, TExpressionPtr a1, TExpressionPtr a2);
  /// func{parameter}(argument).
  static TExpressionPtr CreateParametric(const String& func, TExpressionPtr parameter,
                                         TExpressionPtr argument);
  /// func{p1 p2}(argument).
  static TExpressionPtr CreateBiparametric(const String& func, TExpressionPtr p1, TExpressionPtr p2,
                                           TExpressionPtr argument);
  /// func{p}(argument1 argument2).
  static TExpressionPtr CreateBinaryparametric(const String& func, TExpressionPtr p,
                                               TExpressionPtr argument1, TExpressionPtr argument2);
  /// diff (f)·u' for the argument u at that index; 0 when u is constant or free of vName; nil
  /// for nil f. An index outside the arguments raises EArgumentOutOfRangeException.
  static TExpressionPtr ChainRule(const TFunctionExpression* f, int argument, const TFuncDiff& diff,
                                  const String& vName);
  /// expr itself (no look-through) is a call of one argument and pcount parameters, named
  /// fName unless that is empty, whose argument is the variable vName unless that is empty.
  static bool IsFunction(const TBaseExpression* expr, const String& fName, const String& vName,
                         int pcount);
  /// The same for a call of two arguments, the variables vName1 and vName2 where given.
  static bool IsFunction(const TBaseExpression* expr, const String& fName, const String& vName1,
                         const String& vName2, int pcount);
  /// IsFunction (expr, fName, vName, 0).
  static bool IsFunction(const TBaseExpression* expr, const String& fName, const String& vName);

 private:
  String FName;
  TExpressionList FParameters;
  TExpressionList FArguments;
};

}  // namespace Zuvevoru
