/*
 * Runs orvantaMain on the process's arguments and standard streams; its result is the exit status.
 */
#include <iostream>

#include "app/command_line.h"

int main(int argc, char** argv) { return orv::orvantaMain(argc, argv, std::cout, std::cerr); }
