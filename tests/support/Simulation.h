#pragma once

// What the simulations of scripts/run share: they start a real program beside a simulated device
// or server, and must clean up after it however the user ends them.

#include <QString>
#include <QStringList>

namespace support {

/// Catches Ctrl-C, SIGTERM and the hang-up of a closed terminal from here on, so that a simulation
/// ended while it sets up can still remove what it has made. Call it first, before anything is made
/// that must be removed.
void catchEndingSignals();

/// The signal that has ended the simulation, or 0.
int endingSignal();

/// Runs the program in the working directory until it has ended, together with every program
/// that it started, or until the user ends the simulation with Ctrl-C, a SIGTERM or by closing the
/// terminal; it then ends all of them, so that the caller can remove its folders. Gives the
/// program's exit code, or 128 and the number of the signal; the program is not started when the
/// simulation was ended before. Call it once, after catchEndingSignals(), with a QCoreApplication
/// in place.
int runSimulation(const QString &program, const QStringList &arguments = {});

} // namespace support
