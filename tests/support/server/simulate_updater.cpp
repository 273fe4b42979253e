// simulate_updater <install folder>: lets the real Updater update a throwaway copy of that folder
// from a server on loopback, which publishes one new, one changed and one withdrawn file.

#include "platform/Console.h"
#include "support/Simulation.h"
#include "support/Testing.h"
#include "support/server/UpdateServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace support;

int main(int argc, char **argv)
{
    catchEndingSignals();
    const QCoreApplication application(argc, argv);
    const QTemporaryDir copy;
    if (argc != 2 || !copy.isValid()) {
        platform::printLine("Usage: simulate_updater <install folder>");
        return EXIT_FAILURE;
    }
    // Ctrl-C ends the copying tool too.
    if (QProcess::execute("cp", {"-a", QCoreApplication::arguments()[1] + "/.", copy.path()}) != 0
        || !QDir::setCurrent(copy.path())) {
        if (endingSignal() != 0)
            return 128 + endingSignal();
        platform::printLine("Cannot copy the install folder.");
        return EXIT_FAILURE;
    }

    UpdateServer server;
    writeFile("Welcome.txt", "Welcome to the suite.\n");
    writeFile("Withdrawn.txt", "No longer needed.\n");
    writeFile("Updater.xml",
              server.description("1.0", {{"Welcome.txt", "1.0.9"}, {"Withdrawn.txt", "1"}}));
    server.serveFile("Updater.xml", server.description("1.0", {{"Welcome.txt", "1.0.10"},
                                                               {R"(news\Today.txt)", "1"}}));
    server.serveFile("1.0/source/Welcome.txt", "Welcome back.\n");
    server.serveFile("1.0/source/news/Today.txt", "This file came from the simulated server.\n");

    // Until Updater and the program that it starts have ended, they need the copy.
    return runSimulation("./updater");
}
