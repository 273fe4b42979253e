#include "Parvela/MotorConfig.h"
#include "shell/Application.h"

int main(int argc, char **argv)
{
    return shell::run<parvela::MotorConfig>(argc, argv);
}
