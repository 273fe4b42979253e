#pragma once

// The host's side of a test of an instrument driver.

#include "support/Widgets.h"

class SerialInstrument;

namespace support {

/// Notes what a driver signals, and runs the clock fast.
class Host : public QObject
{
public:
    explicit Host(const SerialInstrument &driver);

    QStringList messages;
    QStringList errors;
    QStringList chosenPorts;
    int quits = 0;

private:
    // No load can make a reply late at this speed: the drivers count passes of the event loop.
    ClockSpeed m_speed{1000};
};

/// Picks that port in the port chooser, where it is listed as "path: USB serial".
DialogAnswers::Answer choosePort(const QString &path);

} // namespace support
