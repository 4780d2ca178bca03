// Zorvan: the desktop calculator for equations.
#include "app/application.hpp"

int main(int argc, char** argv) { return Zorvan::RunZorvan(argc, argv); }
