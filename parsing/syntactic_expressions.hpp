// Zuvevoru.Syntactic.Expressions: the symbolic expression tree, every aspect behind one header -
// the base node with Build, the leaves and the structured base, and the contexts.
#pragma once

#include "parsing/syntactic_contexts.hpp"
#include "parsing/syntactic_expressions_base.hpp"
