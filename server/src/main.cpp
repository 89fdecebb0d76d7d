// The gridmere data server program: see `gridmere-server help`.
#include <iostream>

#include "commands.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return gmserver::runCommand(args, std::cout, std::cerr);
}
