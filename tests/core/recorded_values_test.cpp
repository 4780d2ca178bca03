// Values that must not move: a few hundred ordinary points of arcosh, sech, cosech, artanh,
// arcoth, the complex quotients and the integral powers of small exponents, each compared bit
// for bit with the value recorded in recorded_values.inc. Where the functions take another road
// (beyond the range of the old formulas, the negative side of artanh and arcoth) the values are
// checked in the edge tests of their own files.
//
// The table was written by the disabled test RecordedValues.PrintTable below:
//   core_tests --gtest_also_run_disabled_tests --gtest_filter=RecordedValues.DISABLED_PrintTable
// and written again once the tolerances near zero were gone: every row it held kept its bits but
// those of artanh and arcoth within 1e-12 of their poles (infinite before, each now within half a
// unit in the last place of mpmath's value at 50 digits), and the points of cosech below 1e-12,
// which raised before, joined it (their values equally checked). The twelve rows of arcosh
// between 1 and 1.25 (from 1 + 1.5e-14 to 1.0024), where the logarithm of the rounded sum near 1
// had lost from 3 to 3.3 million units in the last place, hold the values of the road through
// ln(1 + u) that arcosh takes there now, each within 1.1 units of mpmath's value at 50 digits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "core/complex.hpp"
#include "core/functions_transcendental.hpp"
#include "core/number_base.hpp"

using namespace Zuvevoru;
using Zovazadidu::TComplex;

namespace {

/// One recorded point: up to four inputs and up to two outputs (a real function reads A and
/// gives R; a power reads A^B; a quotient reads A+Bi over C+Di, or A over C+Di, and gives R+Si).
struct TRow {
  const char* Kind;
  double A, B, C, D;
  double R, S;
};

constexpr double Inf = std::numeric_limits<double>::infinity();

constexpr TRow Recorded[] = {
#include "recorded_values.inc"
};

struct TOutput {
  double R = 0, S = 0;
};

using TCompute = std::function<TOutput(const TRow&)>;

TOutput Real(TFloat r) { return {r, 0}; }
TOutput Parts(const TComplex& z) { return {z.Re, z.Im}; }

/// How each kind of row is computed.
TCompute ComputeOf(std::string_view kind) {
  static const THyperbolicArccosine arcosh;
  static const THyperbolicSecant sech;
  static const THyperbolicCosecant cosech;
  static const THyperbolicArctangent artanh;
  static const THyperbolicArccotangent arcoth;
  if (kind == "arcosh") return [](const TRow& r) { return Real(arcosh.Evaluate(r.A)); };
  if (kind == "sech") return [](const TRow& r) { return Real(sech.Evaluate(r.A)); };
  if (kind == "cosech") return [](const TRow& r) { return Real(cosech.Evaluate(r.A)); };
  if (kind == "artanh") return [](const TRow& r) { return Real(artanh.Evaluate(r.A)); };
  if (kind == "arcoth") return [](const TRow& r) { return Real(arcoth.Evaluate(r.A)); };
  if (kind == "power") {
    return [](const TRow& r) { return Real(Zovazadidu::RealPower(r.A, r.B)); };
  }
  if (kind == "divide") {
    return [](const TRow& r) { return Parts(TComplex{r.A, r.B} / TComplex{r.C, r.D}); };
  }
  if (kind == "divide real") {
    return [](const TRow& r) { return Parts(r.A / TComplex{r.C, r.D}); };
  }
  if (kind == "inverse") {
    return [](const TRow& r) { return Parts(TComplex::Inverse(TComplex{r.C, r.D})); };
  }
  return nullptr;
}

std::string Describe(const TRow& r) {
  char text[200];
  std::snprintf(text, sizeof text, "%s(%a %a %a %a) recorded %a %a", r.Kind, r.A, r.B, r.C, r.D,
                r.R, r.S);
  return text;
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(RecordedValues, EveryOrdinaryPointKeepsItsValueBitForBit) {
  std::size_t counts[9] = {};
  const char* kinds[] = {"arcosh", "sech",        "cosech",  "artanh", "arcoth",
                         "power",  "divide real", "inverse", "divide"};
  for (const TRow& row : Recorded) {
    const TCompute compute = ComputeOf(row.Kind);
    ASSERT_TRUE(compute) << row.Kind;
    const TOutput out = compute(row);
    EXPECT_TRUE(SameBits(out.R, row.R) && SameBits(out.S, row.S))
        << Describe(row) << ", now " << out.R << " " << out.S;
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
      if (std::string_view(kinds[k]) == row.Kind) ++counts[k];
    }
  }
  // The table covers every kind with a few hundred points (the quotients by a real and the
  // inverses with fewer, as they are special cases of the full quotient).
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    EXPECT_GE(counts[k], k >= 6 && k < 8 ? 100u : 250u) << kinds[k];
  }
}

// --- the recorder -------------------------------------------------------------------------------

/// A fixed pseudo-random sequence (splitmix64), so the points do not depend on the library.
class TSequence {
 public:
  std::uint64_t Next() {
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [lo, hi).
  double Uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1p-53;
  }
  int Integer(int lo, int hi) { return lo + static_cast<int>(Next() % (hi - lo + 1)); }
  double Sign() { return (Next() & 1) ? -1.0 : 1.0; }

 private:
  std::uint64_t FState = 20240611;
};

/// The literal of x in the table: hexadecimal, the infinities by name.
std::string Literal(double x) {
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

void Print(const TRow& r) {
  std::printf("{\"%s\", %s, %s, %s, %s, %s, %s},\n", r.Kind, Literal(r.A).c_str(),
              Literal(r.B).c_str(), Literal(r.C).c_str(), Literal(r.D).c_str(),
              Literal(r.R).c_str(), Literal(r.S).c_str());
}

/// Prints a row for every point where the computation gives a value (points that raise are left
/// out: their failures are tested elsewhere).
void Record(const char* kind, double a, double b, double c, double d) {
  TRow row{kind, a, b, c, d, 0, 0};
  try {
    const TOutput out = ComputeOf(kind)(row);
    row.R = out.R;
    row.S = out.S;
  } catch (const Rtl::Exception&) {
    return;
  }
  Print(row);
}

TEST(RecordedValues, DISABLED_PrintTable) {
  TSequence s;
  // arcosh on [1, 2^1023): 1 + 10^u, u spread over [-15, 307.9].
  Record("arcosh", 1, 0, 0, 0);
  for (int i = 0; i < 300; ++i) Record("arcosh", 1 + std::pow(10, s.Uniform(-15, 307.9)), 0, 0, 0);
  // sech and cosech on both sides, from 1e-14 to the edge of the exponential's range.
  for (const char* kind : {"sech", "cosech"}) {
    for (int i = 0; i < 280; ++i) {
      Record(kind, s.Sign() * std::pow(10, s.Uniform(-14, std::log10(709.78))), 0, 0, 0);
    }
    for (const double x : {0.0, 1.0, 20.0, 709.0, 709.78, 709.782712893}) {
      Record(kind, x, 0, 0, 0);
      Record(kind, -x, 0, 0, 0);
    }
  }
  // artanh on [0, 1) and arcoth on (1, 1e300]: near the pole, near zero (or far out) and between.
  for (int i = 0; i < 150; ++i) {
    Record("artanh", std::pow(10, s.Uniform(-15, 0)), 0, 0, 0);
    Record("artanh", 1 - std::pow(10, s.Uniform(-15, -0.3)), 0, 0, 0);
    Record("arcoth", 1 + std::pow(10, s.Uniform(-15, 300)), 0, 0, 0);
    Record("arcoth", s.Uniform(1, 100), 0, 0, 0);
  }
  // Integral powers with exponents up to 64 in magnitude, of either sign of base; a few
  // non-integral exponents.
  for (int i = 0; i < 300; ++i) {
    const double x = s.Sign() * std::pow(10, s.Uniform(-3, 3));
    Record("power", x, s.Integer(-64, 64), 0, 0);
  }
  for (int i = 0; i < 40; ++i) {
    Record("power", std::pow(10, s.Uniform(-3, 3)), s.Uniform(-50, 50), 0, 0);
  }
  // Complex quotients with dividend parts from 1e-100 to 1e100.
  const auto part = [&s] { return s.Sign() * std::pow(10, s.Uniform(-100, 100)); };
  // Divisors from 1e-5 to 1e150, whose squared modulus neither vanishes nor overflows.
  const auto divisor = [&s] { return s.Sign() * std::pow(10, s.Uniform(-5, 150)); };
  const auto small = [&s] { return s.Sign() * std::pow(10, s.Uniform(-5, 5)); };
  for (int i = 0; i < 150; ++i) {
    Record("divide", part(), part(), divisor(), divisor());
    Record("divide", small(), small(), small(), small());
  }
  for (int i = 0; i < 120; ++i) {
    Record("divide real", part(), 0, divisor(), divisor());
    Record("inverse", 0, 0, divisor(), divisor());
  }
}

}  // namespace
