#pragma once

namespace zen {

// The whole program: start-up, the title loop and the games it starts. Returns the exit code.
int runProgram(int argc, char** argv);

}  // namespace zen
