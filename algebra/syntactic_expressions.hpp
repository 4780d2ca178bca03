// Zuvevoru.Syntactic.Expressions: the symbolic expression tree, every aspect behind one header -
// the base node with Build, the leaves and the structured base, the unary, call, chain and array
// nodes, the implicit operator nodes (derivative, user-function call, integral, sum and product
// over an index), and the contexts.
#pragma once

#include "algebra/syntactic_contexts.hpp"
#include "algebra/syntactic_expressions_array.hpp"
#include "algebra/syntactic_expressions_base.hpp"
#include "algebra/syntactic_expressions_calls.hpp"
#include "algebra/syntactic_expressions_chains.hpp"
#include "algebra/syntactic_expressions_implicit.hpp"
#include "algebra/syntactic_expressions_power.hpp"
#include "algebra/syntactic_expressions_product.hpp"
#include "algebra/syntactic_expressions_sum.hpp"
#include "algebra/syntactic_expressions_unary.hpp"
