// The benchmark's equations, shared by zorvan_bench and zorvan_profile: the ten reference
// equations over seven real variables, the flat equations of the scaling series, and the
// calculus and array forms that only Zorvan reads.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace Bench {

// Every equation reads the same in both engines: one-argument functions of both vocabularies,
// no chained powers (Zorvan folds ^ from the left, muparser from the right), no prefix minus
// before a power (Zorvan binds it tighter, muparser looser), positive logarithms.
inline const std::vector<std::string> Equations = {
    "a+b",
    "a*b+c",
    "(a+b)*(c-d)/x",
    "a^2+b^2-2*a*b*cos(x)",
    "sqrt(a*a+b*b)+abs(c-d)*y",
    "sin(x)*cos(y)+tan(z/10)-exp(-a/10)",
    "((a+b)^2-(c-d)^2)/(x*y+z)+ln(a+b+c)",
    "(a*x^2+b*x+c)/(d*y^2+x*y+z)-sqrt(abs(a-b)+c)*exp(-z/10)+sin(a*x)*cos(b*y)-ln(1+x*x)",
    "((a+b+c)*(x-y+z)-(d*x-a*y)^2)/(1+abs(sin(a*x+b))+cos(c*y-d)^2)+sqrt(a*a+b*b+c*c)*"
    "tanh(x/y)-exp(-((x-z)^2)/(2*d*d))+ln(a*b+c)",
    "(a*sin(x)+b*cos(y)-c*tan(z/10))^2/(1+d*d)+sqrt((x-a)^2+(y-b)^2+(z-c)^2)*exp(-d/(x+y+z))"
    "-ln(1+abs(a*x-b*y))*cosh(z/10)+((a+b)*(c+d)-(x*y-z))/(sinh(1+a/10)+tanh(x*y))+abs(c-d)^3"
    "-c*sqrt(a*b*x)/(1+exp(-y*z))",
};

struct TVariable {
  const char* Name;
  double Value;
};
inline const TVariable Variables[] = {{"a", 1.5}, {"b", 2.25}, {"c", 0.75}, {"d", 3.0},
                                      {"x", 0.5}, {"y", 1.25}, {"z", 2.0}};

/// A flat equation of k operands over the seven variables, the signs + * - / in turn:
/// a+b*c-d/x+y*z-a/b+... Two characters an operand, so that muparser, which refuses texts of
/// more than 20000 characters, reads it at 10000 operands too.
inline std::string ScaledEquation(int terms) {
  const char* signs[] = {"+", "*", "-", "/"};
  std::string text;
  for (int k = 0; k < terms; ++k) {
    if (k > 0) text += signs[k % 4];
    text += Variables[static_cast<std::size_t>(k) % std::size(Variables)].Name;
  }
  return text;
}

inline const int ScaleTerms[] = {10, 100, 1000, 10000};

/// Forms without a peer, each with the answer Zorvan gives (checked before measuring): the
/// derivatives, integrals, sums and products over an index, array literals and indexing. The
/// variables are the seven above, the index i, the array v = [1.5 2 3] and the matrix
/// m = [[1 2 3] [4 5 6]].
struct TForm {
  const char* Name;
  const char* Text;
  const char* Answer;
};
inline const TForm Forms[] = {
    {"derivative", "∂(a*x^3+sin(b*x))/∂x", "2.095147162797"},
    {"derivative2", "∂²(x^2*y^3)/∂x∂y", "4.6875"},
    {"integral", "∫(a*x^2+b*x)∂x{0 2}", "8.5"},
    {"integral_indefinite", "∂(∫(x^3+cos(x))∂x)/∂x", "1.00258256189037"},
    {"sum", "∑(i^2*a){i=1:100}", "507525"},
    {"product", "∏(1+x/i){i=1:20}", "5.14019819240275"},
    {"vector", "[a b c x y z]", "[1.5 2.25 0.75 0.5 1.25 2]"},
    {"matrix", "[[a b] [c d]]", "[[1.5 2.25] [0.75 3]]"},
    {"indexing", "v[0]*m[1][2]+v[2]-m[0][1]", "10"},
    {"slice", "m[][2]", "[3 6]"},
};

}  // namespace Bench
