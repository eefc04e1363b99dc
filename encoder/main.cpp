#include "AvProgram.h"
#include "StopSignals.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    installStopSignals();
    return runAv(std::vector<std::string>(argv + 1, argv + argc));
}
