#include "support/instruments/Bench.h"

#include "vq_ae_pkg_tolbe/Vuart/SerialInstrument.h"

#include <QComboBox>

namespace support {

Host::Host(const SerialInstrument &driver)
{
    const auto note = [&](auto signal, QStringList &texts) {
        connect(&driver, signal, this, [&texts](const QString &text) { texts << text; });
    };
    note(&SerialInstrument::msgOut, messages);
    note(&SerialInstrument::errOut, errors);
    note(&SerialInstrument::portInfoReset, chosenPorts);
    connect(&driver, &SerialInstrument::usrQuitAtu, this, [this] { ++quits; });
}

DialogAnswers::Answer choosePort(const QString &path)
{
    return [path](QDialog &chooser) {
        auto &list = child<QComboBox>(chooser, "cb_portsList");
        list.clear();
        list.addItem(path + ": USB serial");
        click(chooser, "btn_UseCurrentPort");
    };
}

} // namespace support
