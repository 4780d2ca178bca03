// zorvan-calc: the equation driver. Reads equations from standard input, one per line, and
// answers each on one line with what the main window would show for it: the result text of a
// new translator holding the --var variables, after CheckSyntax and Calculate, or "ERROR: "
// and the exception's message.
//
//   zorvan-calc [--var NAME=VALUE]... [--decimal-separator C] [--run] < lines
//
// With --run every line is a command for the interpreter (TTranslator::Run) of one translator,
// made at start with the --var variables and kept for every line, so that variables and user
// functions defined by one line serve the next; the answer is Run's message (an empty line for
// an empty message), whether the command succeeded or not.
//
// VALUE is a real number or an array literal of reals - a vector [1.5 2 3], a matrix
// [[1 2] [3 4]] or a block [[[1 2] [3 4]] [[5 6] [7 8]]] - with "." as decimal point; rows are
// taken as written, ragged ones too.
//
// Unlike the main window the driver keeps blanks, so that if{c}(a b) can be tried; only the
// line ending (LF or CR LF) is dropped. A carriage return or line feed inside an answer is
// written as the two characters \r or \n, so every answer is one line. Exit status: 0 when
// every line was answered, 1 when some line raised something that is no engine exception,
// 2 for wrong options (among them a --var name that is no valid name, that a literal takes or
// that is given twice, and a decimal separator that equations read as anything else: a digit,
// a sign, a letter, a bracket, "=", ":", a blank, ...).
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/rtl/exceptions.hpp"
#include "core/rtl/format.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"
#include "translator/translator.hpp"

namespace {

using Rtl::String;

using TVector = Rtl::TArray<Rtl::TFloat>;
using TMatrix = Rtl::TArray<TVector>;
using TBlock = Rtl::TArray<TMatrix>;
/// A real, or a real vector, matrix or block.
using TVariableValue = std::variant<double, TVector, TMatrix, TBlock>;

struct TVariableOption {
  String Name;
  TVariableValue Value;
};

struct TOptions {
  std::vector<TVariableOption> Variables;
  Rtl::TFormatSettings Settings;
  bool Run = false;
};

constexpr std::string_view Usage =
    "usage: zorvan-calc [--var NAME=VALUE]... [--decimal-separator C] [--run] < lines\n"
    "  --var NAME=VALUE         a real variable, or a real vector, matrix or block written as\n"
    "                           an array literal ([1 2], [[1 2] [3 4]]); '.' as decimal point\n"
    "  --decimal-separator C    the decimal separator of equations and results ('.')\n"
    "  --run                    each line is a command for the interpreter of one translator\n"
    "                           kept for every line (x=2, f(x)=x^2, FOR{i=1:3}(y=i), ...)\n";

[[noreturn]] void Refuse(const std::string& why) {
  std::cerr << "zorvan-calc: " << why << "\n" << Usage;
  std::exit(2);
}

/// The reals of an array literal's item texts; false when one is no number.
bool ReadReals(const Zuvevoru::TStrings& texts, TVector& reals) {
  const Rtl::TFormatSettings point{u'.', u','};
  reals = TVector(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!Rtl::TryStrToFloat(texts[i], reals[i], point)) return false;
  }
  return true;
}

/// A real vector, matrix or block written as an array literal, its rows as written; false for
/// any other text.
bool ReadArray(const String& text, TVariableValue& value) {
  using Zuvevoru::TParser;
  using Zuvevoru::TStrings;
  std::vector<std::vector<TStrings>> layers;
  std::vector<TStrings> rows;
  TStrings items;
  const auto readRows = [](const std::vector<TStrings>& texts, TMatrix& matrix) {
    matrix = TMatrix(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (!ReadReals(texts[i], matrix[i])) return false;
    }
    return true;
  };
  if (TParser::IsBlockExpression(text, layers)) {
    TBlock block(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
      if (!readRows(layers[i], block[i])) return false;
    }
    value = block;
    return true;
  }
  if (TParser::IsMatrixExpression(text, rows)) {
    TMatrix matrix;
    if (!readRows(rows, matrix)) return false;
    value = matrix;
    return true;
  }
  TVector vector;
  if (!TParser::IsVectorExpression(text, items) || !ReadReals(items, vector)) return false;
  value = vector;
  return true;
}

TVariableOption ReadVariable(std::string_view text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos)
    Refuse("--var needs NAME=VALUE, got '" + std::string(text) + "'");
  TVariableOption v;
  v.Name = Rtl::FromUtf8(text.substr(0, eq));
  const std::string_view value = text.substr(eq + 1);
  const Rtl::TFormatSettings point{u'.', u','};
  double real = 0.0;
  if (Rtl::TryStrToFloat(Rtl::FromUtf8(value), real, point)) {
    v.Value = real;
  } else if (!ReadArray(Rtl::FromUtf8(value), v.Value)) {
    Refuse("--var " + std::string(text.substr(0, eq)) + ": not a number or an array of numbers '" +
           std::string(value) + "'");
  }
  return v;
}

/// A separator that would read as part of a number (a digit, a sign or a letter, as the e of an
/// exponent) turns numbers into other numbers, and one that equations read as anything else
/// (an operator, a bracket, the "=" or ":" of a form, a blank) changes what they mean: refused.
void CheckSeparator(Rtl::Char c, std::string_view text) {
  const auto refuse = [text](const char* what) {
    Refuse("--decimal-separator '" + std::string(text) + "': " + what +
           " cannot be the decimal separator");
  };
  if (Zuvevoru::ParserDetail::IsUnicodeDigit(c)) refuse("a digit");
  if (c == u'+' || c == u'-') refuse("a sign");
  if (Zuvevoru::ParserDetail::IsUnicodeLetter(c)) refuse("a letter");
  if (c <= u' ') refuse("a blank or a control character");
  if (Zuvevoru::TParser::IsFormulaCharacter(c)) refuse("a character that equations read");
}

Rtl::TFormatSettings ReadSeparator(std::string_view text) {
  const String c = Rtl::FromUtf8(text);
  if (c.size() != 1)
    Refuse("--decimal-separator needs one character, got '" + std::string(text) + "'");
  CheckSeparator(c[0], text);
  Rtl::TFormatSettings settings;
  settings.DecimalSeparator = c[0];
  // The thousands separator must differ from the decimal one: the point takes the comma's
  // place when the comma becomes the decimal separator.
  if (settings.ThousandSeparator == c[0]) settings.ThousandSeparator = u'.';
  return settings;
}

/// Every --var name must be one that an equation reads as that variable: a valid name that no
/// literal takes (e, I, True, NULL, ...; read under the separator of the equations), given once.
void CheckVariableNames(const TOptions& options) {
  const Rtl::TScopedFormatSettings settings(options.Settings);
  for (std::size_t i = 0; i < options.Variables.size(); ++i) {
    const String& name = options.Variables[i].Name;
    const std::string text = Rtl::ToUtf8(name);
    using TNameUse = Zuvevoru::TTranslator::TNameUse;
    switch (Zuvevoru::TTranslator::VariableNameUse(name)) {
      case TNameUse::nuInvalid:
        Refuse("--var " + text + ": '" + text + "' is not a valid name");
      case TNameUse::nuNoValue:
        Refuse("--var " + text + ": '" + text + "' is taken: it stands for no value");
      case TNameUse::nuLiteral:
        Refuse("--var " + text + ": '" + text + "' is taken: equations read it as a literal");
      case TNameUse::nuVariable:
        break;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (options.Variables[j].Name == name) {
        Refuse("--var " + text + ": the name is given twice");
      }
    }
  }
}

TOptions ReadOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      std::exit(0);
    }
    if (arg == "--run") {
      options.Run = true;
      continue;
    }
    if (arg != "--var" && arg != "--decimal-separator")
      Refuse("unknown option '" + std::string(arg) + "'");
    if (i + 1 >= argc) Refuse(std::string(arg) + " needs a value");
    const std::string_view value = argv[++i];
    if (arg == "--var") {
      options.Variables.push_back(ReadVariable(value));
    } else {
      options.Settings = ReadSeparator(value);
    }
  }
  CheckVariableNames(options);
  return options;
}

/// One line of output: carriage returns and line feeds as \r and \n.
std::string OneLine(std::u16string_view text) {
  std::string out;
  for (const char c : Rtl::ToUtf8(text)) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

/// A new translator holding the --var variables.
std::unique_ptr<Zuvevoru::TTranslator> NewTranslator(const TOptions& options) {
  auto translator = Zuvevoru::TTranslator::Create();
  for (const TVariableOption& v : options.Variables) {
    std::visit([&](const auto& value) { translator->Add(v.Name, value); }, v.Value);
  }
  return translator;
}

/// The main window's road for one equation, without its blank removal and grid checks.
String Answer(const TOptions& options, const String& equation) {
  const auto translator = NewTranslator(options);
  translator->CheckSyntax(equation);
  return Zuvevoru::TUtilities::SafeToString(translator->Calculate(equation));
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ReadOptions(argc, argv);
  Rtl::FormatSettings() = options.Settings;
  std::ios::sync_with_stdio(false);

  int status = 0;
  // The interpreter's one translator; none for equations, each of which gets a new one.
  const auto interpreter = options.Run ? NewTranslator(options) : nullptr;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string answer;
    try {
      if (interpreter) {
        // Run never raises an engine exception: its message is the answer either way.
        String msg;
        interpreter->Run(Rtl::FromUtf8(line), msg);
        answer = OneLine(msg);
      } else {
        answer = OneLine(Answer(options, Rtl::FromUtf8(line)));
      }
    } catch (const Rtl::Exception& e) {
      answer = "ERROR: " + OneLine(e.Message());
    } catch (...) {
      // Not the engine's family (out of memory, an internal fault): answered with the engine's
      // message for it, and the exit status tells.
      answer = "ERROR: " + OneLine(Rtl::CurrentExceptionMessage());
      status = 1;
    }
    std::cout << answer << '\n';
  }
  std::cout.flush();
  return status;
}
