#pragma once

#include <QObject>

/// Turns the memory sizes and core names of a data sheet into the forms that the tools use.
class FunsForMcu : public QObject
{
    Q_OBJECT

public:
    /// Without signal_En, errors go to the console.
    explicit FunsForMcu(bool signal_En = true) : signalEn(signal_En) {}

    /// "0x10000" for "64K"; empty without leading digits or without a unit.
    [[nodiscard]] QString getMemorySize(const QString &text);

    /// One of JLinkCoreStr; empty for an unknown core.
    [[nodiscard]] static QString getCoreName(const QString &text);

signals:
    void errOut(const QString &text);

private:
    void err_emit(const QString &text);

    const bool signalEn;
};
