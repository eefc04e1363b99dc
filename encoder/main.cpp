#include "AvProgram.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return runAv(std::vector<std::string>(argv + 1, argv + argc));
}
