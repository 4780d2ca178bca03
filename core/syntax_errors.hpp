// Zuvevoru.SyntaxErrors: the syntax fault classes (which text, where, what is wrong) and the
// exception ESyntax that carries one of them.
#pragma once

#include <memory>

#include "core/exceptions.hpp"
#include "core/rtl/types.hpp"
#include "core/syntactic_elements.hpp"

namespace Zuvevoru {

/// One fault found in a checked text; positions count from 1. Never changes once made.
/// The abstract branches (TSyntaxError, TParanthesisError, TSymbolParityError) have no message
/// of their own, so C++ refuses to make them.
class TSyntaxError : public Rtl::TObject {
  ZORVAN_CLASS(TSyntaxError)

 public:
  TSyntaxError(String value, int pos1, int pos2);

  /// "Syntax error.", a blank, and the fault's own message.
  String Description() const;
  const String& Primary() const { return FPrimary; }
  int Position1() const { return FPosition1; }
  int Position2() const { return FPosition2; }

  /// The fault's own message, from the message table.
  virtual String GetErrorMessage() const = 0;

 private:
  String FPrimary;
  int FPosition1;
  int FPosition2;
};

/// A bracket fault; the pair's meaning is the branch's (see each class).
class TParanthesisError : public TSyntaxError {
  ZORVAN_CLASS(TParanthesisError)

 public:
  TParanthesisError(String value, int pos1, int pos2, TSymbolPair p);
  const TSymbolPair& ErrorPair() const { return FErrorpair; }

 protected:
  TSymbolPair FErrorpair;
};

/// A closing bracket with nothing open: the pair of that closing bracket.
class TUnexpectedParanthesis : public TParanthesisError {
  ZORVAN_CLASS(TUnexpectedParanthesis)

 public:
  using TParanthesisError::TParanthesisError;
  String GetErrorMessage() const override;
};

/// A bracket left open at the end: the innermost open pair.
class TParanthesisExpected : public TParanthesisError {
  ZORVAN_CLASS(TParanthesisExpected)

 public:
  using TParanthesisError::TParanthesisError;
  String GetErrorMessage() const override;
};

/// A closing bracket of another pair: the expected closing bracket, then the one found.
class TParanthesisExpectedButFound : public TParanthesisError {
  ZORVAN_CLASS(TParanthesisExpectedButFound)

 public:
  using TParanthesisError::TParanthesisError;
  String GetErrorMessage() const override;
};

/// A fault of an outfix symbol (the absolute-value bars).
class TSymbolParityError : public TSyntaxError {
  ZORVAN_CLASS(TSymbolParityError)

 public:
  TSymbolParityError(String value, int pos1, int pos2, TSymbolPair p);
  const TSymbolPair& ErrorPair() const { return FErrorpair; }

 protected:
  TSymbolPair FErrorpair;
};

/// Bars closed over an open bracket: the bracket still open, then the closing bar.
class TParanthesisMustBeClosedError : public TSymbolParityError {
  ZORVAN_CLASS(TParanthesisMustBeClosedError)

 public:
  using TSymbolParityError::TSymbolParityError;
  String GetErrorMessage() const override;
};

/// A bar left open at the end: the bar twice.
class TClosingSymbolParityError : public TSymbolParityError {
  ZORVAN_CLASS(TClosingSymbolParityError)

 public:
  using TSymbolParityError::TSymbolParityError;
  String GetErrorMessage() const override;
};

/// Two adjacent characters that must not stand together.
class TInvalidConstructionError : public TSyntaxError {
  ZORVAN_CLASS(TInvalidConstructionError)

 public:
  TInvalidConstructionError(String value, int pos1, int pos2, String s);
  const String& Invalid() const { return FInvalid; }
  String GetErrorMessage() const override;

 private:
  String FInvalid;
};

/// One character not allowed where it stands; both positions are the one given.
class TInvalidSymbolError : public TSyntaxError {
  ZORVAN_CLASS(TInvalidSymbolError)

 public:
  TInvalidSymbolError(String value, int pos1, Rtl::Char s);
  Rtl::Char Invalid() const { return FInvalid; }
  String GetErrorMessage() const override;

 protected:
  Rtl::Char FInvalid;
};

class TInvalidBeginSymbolError : public TInvalidSymbolError {
  ZORVAN_CLASS(TInvalidBeginSymbolError)

 public:
  using TInvalidSymbolError::TInvalidSymbolError;
  String GetErrorMessage() const override;
};

class TInvalidEndSymbolError : public TInvalidSymbolError {
  ZORVAN_CLASS(TInvalidEndSymbolError)

 public:
  using TInvalidSymbolError::TInvalidSymbolError;
  String GetErrorMessage() const override;
};

/// The syntax exception: owns its fault (copies share it; the last copy destroyed frees it) and
/// its message is the fault's Description.
class ESyntax : public EZuvevoru {
 public:
  /// Refuses no fault with ENULLArgument, so a raised ESyntax always carries one.
  explicit ESyntax(std::unique_ptr<TSyntaxError> e);

  const TSyntaxError& Error() const { return *FError; }

 private:
  std::shared_ptr<const TSyntaxError> FError;
};

}  // namespace Zuvevoru
