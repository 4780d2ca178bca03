// The libFuzzer target over the interpreter: each input is a few command lines, split at line
// breaks and run in order by TTranslator::Run on one fresh translator, so that definitions of
// variables and user functions, item assignments, loops, conditions and removals meet each
// other; the reports are printed at the end. Run must never raise, a failure must come with a
// message, and anything else (a crash, a leak, undefined behaviour) stops the run.
//
// Input: bytes that begin with 0 are the rest read as UTF-16 code units (little-endian, a lone
// last byte dropped); any other input is UTF-8 text, so the seed corpus is plain commands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/rtl/exceptions.hpp"
#include "core/rtl/format.hpp"
#include "tests/fuzz/fuzz_text.hpp"
#include "translator/translator.hpp"

namespace {

using Rtl::String;

/// A translator whose commands run fewer rounds and expand fewer nodes, so that a loop over the
/// slowest statements still ends within the fuzzer's time limit for one input; the bounds
/// themselves and their counts over nested loops are the same code as with the full bounds.
class TFuzzTranslator : public Zuvevoru::TTranslator {
 public:
  explicit TFuzzTranslator(TCreateKey key) : TTranslator(key) {
    FMaxRunRounds = Zuvevoru::MaxCalculationRounds / 100;
    FMaxExpansionNodes = Zuvevoru::MaxExpansionNodes / 5;
  }
};

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

/// Runs f; nothing may escape it.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const Rtl::Exception& e) {
    std::fprintf(stderr, "%s\n", Rtl::ToUtf8(e.Message()).c_str());
    Finding("an engine exception escaped the interpreter");
  } catch (const std::exception&) {
    std::fprintf(stderr, "%s\n", Rtl::ToUtf8(Rtl::CurrentExceptionMessage()).c_str());
    Finding("an exception outside the root class");
  } catch (...) {
    Finding("an exception of no class");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Rtl::TScopedFormatSettings settings{Rtl::TFormatSettings{u'.', u','}};
  const String text = FuzzSupport::Text(data, size);
  const auto t = Zuvevoru::TTranslator::Create<TFuzzTranslator>();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == String::npos) end = text.size();
    String line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    start = end + 1;
    String msg;
    bool result = true;
    Guarded([&] { result = t->Run(line, msg); });
    if (!result && msg.empty()) Finding("a failed command without a message");
  }
  Guarded([&] {
    t->Print();
    t->PrintUserFunctions();
  });
  return 0;
}
