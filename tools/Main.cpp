/*
 * Runs packsetup with the arguments after the program name and the standard streams.
 */
#include <iostream>

#include "tools/Commands.h"

int main(int argc, char** argv) {
    return RunPacksetup(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
