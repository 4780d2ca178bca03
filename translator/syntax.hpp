// Zuvevoru.Syntax: the syntax checker. An ordered list of character rules (outfix bars, bracket
// matching, adjacent characters that cannot stand together, first and last character) that an
// equation text passes before it is read into a tree.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/syntactic_elements.hpp"
#include "core/syntax_errors.hpp"

namespace Zuvevoru {

/// A rule: true when the text passes; false with a new fault in error otherwise.
using TSyntaxRuleFunction = bool (*)(const String& value, std::unique_ptr<TSyntaxError>& error);

struct TSyntaxRule {
  TSyntaxRuleFunction FFunction = nullptr;

  static constexpr TSyntaxRule Create(TSyntaxRuleFunction f) { return {f}; }
};

using TSymbolPairList = std::vector<TSymbolPair>;

/// An ordered list of symbol pairs with an index, so that looking up a text's adjacent
/// characters takes constant time instead of a scan of the list: each character of the pairs
/// has a number, and a table of bits answers for every two numbers (a sorted list of the pairs
/// serves when there are too many characters to number).
class TSymbolPairSet {
 public:
  explicit TSymbolPairSet(TSymbolPairList items);

  std::span<const TSymbolPair> Items() const { return FItems; }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Contains(Rtl::Char first, Rtl::Char second) const {
    if (FNumbers.empty()) return ContainsSorted(first, second);
    const std::size_t a = FNumbers[first];
    const std::size_t b = FNumbers[second];
    if (a == 0 || b == 0) return false;
    return ((FBits[a * FRowWords + b / 64] >> (b % 64)) & 1u) != 0;
  }
  bool Contains(const TSymbolPair& p) const { return Contains(p.FOpening, p.FClosing); }

 private:
  static std::uint32_t Key(Rtl::Char first, Rtl::Char second) {
    return (static_cast<std::uint32_t>(first) << 16) | second;
  }
  bool ContainsSorted(Rtl::Char first, Rtl::Char second) const;

  TSymbolPairList FItems;
  std::vector<std::uint32_t> FKeys;    // sorted, unique
  std::vector<std::uint8_t> FNumbers;  // by character: 0 for none, else 1 to 255; or empty
  std::vector<std::uint64_t> FBits;    // row a, bit b: the pair of the characters numbered so
  std::size_t FRowWords = 0;
};

/// The checker has no instances. Its class-level lists are built once, on first use (so the
/// order of static initialisation never matters), and only read afterwards: checks may run in
/// parallel. Positions count from 1.
class TSyntax {
 public:
  TSyntax() = delete;

  /// True when every rule passes; otherwise raises ESyntax with the first failing rule's fault.
  static bool Check(const String& value);

  /// ParitiesRule, ParanthesesRule, InvalidConstructionRule, ErrorSymbolRule, in this order.
  static std::span<const TSyntaxRule> Rules();
  /// Ordered character pairs that must not stand next to each other.
  static const TSymbolPairSet& NotAllowedPairs();
  static TCharList InvalidBeginSymbols();
  static TCharList InvalidEndSymbols();

  // The rules.
  static bool ParitiesRule(const String& value, std::unique_ptr<TSyntaxError>& error);
  static bool ParanthesesRule(const String& value, std::unique_ptr<TSyntaxError>& error);
  static bool InvalidConstructionRule(const String& value, std::unique_ptr<TSyntaxError>& error);
  static bool ErrorSymbolRule(const String& value, std::unique_ptr<TSyntaxError>& error);

  /// Bracket matching: 0 when the brackets match; -1 a closing bracket with nothing open; -2 a
  /// closing bracket of another pair than the innermost open one (the pair is the expected
  /// closing, then the one found); a positive count of brackets left open (at the text's length,
  /// with the innermost open pair). The scan goes on after a fault: the last one decides.
  static int PairsRule(std::u16string_view value, std::span<const TSymbolPair> pairs,
                       int& errorindex, TSymbolPair& errorpair);
  /// The parity of one outfix symbol: 0 when it passes; minus the brackets still open when the
  /// symbol closes over them (the open bracket, then the symbol); 1 when the symbol is left open
  /// at the end (the symbol twice, at the text's length), which overrides a negative result.
  static int SymbolParityRule(std::u16string_view value, Rtl::Char parity,
                              std::span<const TSymbolPair> pairs, int& errorindex,
                              TSymbolPair& errorpair);
  /// -1 when some adjacent characters form a pair of the set (the last such pair, at the
  /// position of its first character), else 0.
  static int PairsNotAllowedRule(std::u16string_view value, const TSymbolPairSet& pairs,
                                 int& errorindex, TSymbolPair& errorpair);
  /// True, with error set, when the first (last) character is in symbols; else error is a blank.
  static bool BeginSymbolError(std::u16string_view value, TCharList symbols, Rtl::Char& error);
  static bool EndSymbolError(std::u16string_view value, TCharList symbols, Rtl::Char& error);

  // The operations that build the class-level lists.
  /// The position of p in list, -1 when absent.
  static int IndexOfPair(std::span<const TSymbolPair> list, const TSymbolPair& p);
  /// Every ordered pair of two characters of s, a character with itself included.
  static TSymbolPairList AllPairs(TCharList s);
  /// Every pair of a character of s1 followed by one of s2.
  static TSymbolPairList CrossPairs(TCharList s1, TCharList s2);
  /// Adds, in order, the pairs of source that target lacks.
  static void AddPairs(TSymbolPairList& target, std::span<const TSymbolPair> source);
  /// Removes from target the pairs of source it holds.
  static void RemovePairs(TSymbolPairList& target, std::span<const TSymbolPair> source);
  static void AddSymbols(String& target, TCharList source);
  static void RemoveSymbols(String& target, TCharList source);
};

}  // namespace Zuvevoru
