#include "Ribbex/HexTool.h"
#include "shell/Application.h"

int main(int argc, char **argv)
{
    return shell::run<ribbex::HexTool>(argc, argv);
}
