// Zuvevoru.SyntaxErrors: the fault messages and the syntax exception.
#include "core/syntax_errors.hpp"

#include "core/messages.hpp"

namespace Zuvevoru {

namespace {

using enum TMessage;

// The view points at c itself, not at a copy, so it is valid only while c lives; each caller
// passes a field of the fault and formats at once, within the same expression.
std::u16string_view OneChar(const Rtl::Char& c) { return std::u16string_view(&c, 1); }

// Takes message m's template and formats it with args in the order given, so each caller's order
// of characters fixes which placeholder gets which one.
String Fill(TMessage m, std::initializer_list<std::u16string_view> args) {
  return Rtl::Format(Message(m), args);
}

// Evaluated before the exception's base is built, so a missing fault is refused first.
String DescriptionOf(const TSyntaxError* e) {
  // The two texts name the constructor and the parameter that was absent.
  if (e == nullptr) throw ENULLArgument(u"ESyntax.Create", u"e");
  return e->Description();
}

}  // namespace

// Registers each fault class's descriptor under its parent, in the same tree as the header's
// classes, e.g. TInvalidBeginSymbolError under TInvalidSymbolError under TSyntaxError.
ZORVAN_DEFINE_CLASS(TSyntaxError, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TParanthesisError, TSyntaxError)
ZORVAN_DEFINE_CLASS(TUnexpectedParanthesis, TParanthesisError)
ZORVAN_DEFINE_CLASS(TParanthesisExpected, TParanthesisError)
ZORVAN_DEFINE_CLASS(TParanthesisExpectedButFound, TParanthesisError)
ZORVAN_DEFINE_CLASS(TSymbolParityError, TSyntaxError)
ZORVAN_DEFINE_CLASS(TParanthesisMustBeClosedError, TSymbolParityError)
ZORVAN_DEFINE_CLASS(TClosingSymbolParityError, TSymbolParityError)
ZORVAN_DEFINE_CLASS(TInvalidConstructionError, TSyntaxError)
ZORVAN_DEFINE_CLASS(TInvalidSymbolError, TSyntaxError)
ZORVAN_DEFINE_CLASS(TInvalidBeginSymbolError, TInvalidSymbolError)
ZORVAN_DEFINE_CLASS(TInvalidEndSymbolError, TInvalidSymbolError)

TSyntaxError::TSyntaxError(String value, int pos1, int pos2)
    : FPrimary(std::move(value)), FPosition1(pos1), FPosition2(pos2) {}

// The leading text comes from msgSyntaxError, and the rest from the concrete branch's
// GetErrorMessage.
String TSyntaxError::Description() const {
  return String(Message(msgSyntaxError)) + u" " + GetErrorMessage();
}

TParanthesisError::TParanthesisError(String value, int pos1, int pos2, TSymbolPair p)
    : TSyntaxError(std::move(value), pos1, pos2), FErrorpair(p) {}

// The closing character fills the first placeholder and the opening one the second: for the pair (
// ) the arguments are ")" then "(".
String TUnexpectedParanthesis::GetErrorMessage() const {
  return Fill(msgUnexpectedParenthesis,
              {OneChar(FErrorpair.FClosing), OneChar(FErrorpair.FOpening)});
}

// Only the closing character is passed, e.g. ")" for an open "(".
String TParanthesisExpected::GetErrorMessage() const {
  return Fill(msgParenthesisExpected, {OneChar(FErrorpair.FClosing)});
}

// The opposite order to TUnexpectedParanthesis: the pair's opening field first, its closing field
// second.
String TParanthesisExpectedButFound::GetErrorMessage() const {
  return Fill(msgParenthesisExpectedButFound,
              {OneChar(FErrorpair.FOpening), OneChar(FErrorpair.FClosing)});
}

TSymbolParityError::TSymbolParityError(String value, int pos1, int pos2, TSymbolPair p)
    : TSyntaxError(std::move(value), pos1, pos2), FErrorpair(p) {}

String TParanthesisMustBeClosedError::GetErrorMessage() const {
  // Deliberately the "expected but found" text, not msgParenthesisMustBeClosed: a bar that
  // closes while a bracket inside it is open reads "Paranthesis ( expected but | found.".
  return Fill(msgParenthesisExpectedButFound,
              {OneChar(FErrorpair.FOpening), OneChar(FErrorpair.FClosing)});
}

// Only the opening field is passed, so the bar appears once in the text.
String TClosingSymbolParityError::GetErrorMessage() const {
  return Fill(msgSymbolParity, {OneChar(FErrorpair.FOpening)});
}

// FInvalid keeps the offending text as given, not a single character.
TInvalidConstructionError::TInvalidConstructionError(String value, int pos1, int pos2, String s)
    : TSyntaxError(std::move(value), pos1, pos2), FInvalid(std::move(s)) {}

String TInvalidConstructionError::GetErrorMessage() const {
  return Fill(msgInvalidConstruction, {FInvalid});
}

// The fault covers one place, so pos1 serves as both positions.
TInvalidSymbolError::TInvalidSymbolError(String value, int pos1, Rtl::Char s)
    : TSyntaxError(std::move(value), pos1, pos1), FInvalid(s) {}

String TInvalidSymbolError::GetErrorMessage() const {
  return Fill(msgSymbolNotAllowed, {OneChar(FInvalid)});
}

// Same argument as TInvalidSymbolError; only the message template differs, as with the end symbol
// below.
String TInvalidBeginSymbolError::GetErrorMessage() const {
  return Fill(msgInvalidFirstSymbol, {OneChar(FInvalid)});
}

String TInvalidEndSymbolError::GetErrorMessage() const {
  return Fill(msgInvalidLastSymbol, {OneChar(FInvalid)});
}

// The base initializer runs before FError is set, so the description is read while e still owns
// the fault; the unique_ptr then moves into the shared_ptr that copies of the exception share.
ESyntax::ESyntax(std::unique_ptr<TSyntaxError> e)
    : EZuvevoru(DescriptionOf(e.get())), FError(std::move(e)) {}

}  // namespace Zuvevoru
