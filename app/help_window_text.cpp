// The help window's text: 39 lines holding the four topics.
#include "app/help_window.hpp"

namespace Zorvan {

// THelpWin1's constructor joins these entries with newlines into its hidden text, so each entry's
// index here becomes its block number there. ShowHelpTopic then copies each topic by the fixed
// line ranges of its Topics table. Adding, removing or moving an entry therefore shifts what every
// later topic shows, unless that table changes with it.
const std::array<const char*, THelpWin1::LineCount>& HelpLines() {
  // This is a function-local static: it is built once, on the first call, and lives until the
  // program ends, so the returned reference stays valid for every caller. The entries are string
  // literals read as UTF-8. The array holds LineCount entries, and an extra entry does not
  // compile.
  static const std::array<const char*, THelpWin1::LineCount> lines = {
      // 0-14: creating and editing equations.
      "       Zorvan for Windows",
      "",
      "Welcome to Zorvan, a calculator for equations over variables you name yourself.",
      "Set up an equation, define its variables and their values, and calculate the result.",
      "Zorvan keeps a record of each equation: change and save the equation and its values,",
      "and add or remove variables whenever you like.",
      "Choose the number of variables with the spin box above the variable table.",
      "Each variable needs a name, an optional description and a numeric value;",
      "values with decimals are shown with four decimal places.",
      "Constants may be typed straight into the equation.",
      "Variable names are made of letters only.",
      "Type the equation without blanks, for example a*(b+c).",
      "The supported operations are those of the operation list:",
      "+ - * / ^ abs exp lg ln cos sin tan sec cotan cosec",
      "arccos arcsin arctan arcsec cosh sinh tanh coth sech sqrt",
      // 15-27: saving and calculating.
      "",
      "Working with Zorvan, step by step:",
      "1. Enter the name of the project for the equation and its data.",
      "2. Enter a description of the project.",
      "3. Choose the number of variables.",
      "4. Fill in the variable table: the name, description and value of each variable.",
      "5. Type the equation, with no blanks between names, operators and brackets.",
      "6. Press Go (or Enter in the equation field) for the numeric result.",
      "7. Add your comments in the comment area below the equation.",
      "8. Save the project with the Save button of the tool bar.",
      "9. Pick another saved equation from the list next to the project name",
      "   to load it with its variables.",
      "",
      // 28-32: options.
      "The Options button opens the options window.",
      "Click a style in its list to change the look of Zorvan at once,",
      "then press OK to keep it for the next start.",
      "The options window also chooses the equation loaded at start-up.",
      "",
      // 32-35: about (line 32 ends the options and starts this topic).
      "Zorvan was written in 2025 as a desktop calculator for equations.",
      "Its equations are checked and calculated by Zorvan's own expression engine.",
      "Zorvan 1.0",
      // 36-38.
      "",
      "",
      "",
  };
  // Every call returns this same const array, which nothing can write to.
  return lines;
}

}  // namespace Zorvan
