/*
 * Hands the command line to zen::runProgram and returns its exit status.
 */
#include "shell/Program.h"

int main(int argc, char** argv) { return zen::runProgram(argc, argv); }
