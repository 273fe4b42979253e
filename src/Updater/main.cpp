#include "Updater/Updater.h"
#include "shell/Application.h"

int main(int argc, char **argv)
{
    return shell::run<updater::Updater>(argc, argv);
}
