#include "Serilo/Serilo.h"
#include "shell/Application.h"

int main(int argc, char **argv)
{
    return shell::run<serilo::Serilo>(argc, argv);
}
