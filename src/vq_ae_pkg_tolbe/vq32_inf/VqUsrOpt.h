#pragma once

#include "vq_ae_pkg_tolbe/vq32_inf/Mcc.h"
#include "vq_ae_pkg_tolbe/vq32_inf/McuDesReader.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptFieldReader.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptionWords.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayoutItem;
class QLineEdit;
class QVBoxLayout;
class Ui_usrOption;

/// The option-byte editor: loads a part's description, shows a chip's option bytes as its fields,
/// and merges what the user changed back into them. Its left column expects a dark background.
class VqUsrOpt : public QFrame
{
    Q_OBJECT

public:
    using Words = OptionWords::Words;

    /// A field, and those of the widgets that its kind has.
    struct Entry
    {
        template <typename Field>
        [[nodiscard]] const Field &as() const
        {
            return static_cast<const Field &>(*field);
        }

        std::shared_ptr<const OptFieldBase> field;
        QLabel *lbWidget = nullptr;
        QComboBox *cbbWidget = nullptr;
        QCheckBox *chkWidget = nullptr;
        QLineEdit *leWidget = nullptr;
        QMap<QString, QCheckBox *> chkWidgets;
    };

    /// The values that the fields show at one moment, to be merged into option bytes that are read
    /// later. An operation takes them when it begins: the window stays live while it runs, and
    /// nothing changed meanwhile may reach the chip.
    class Choices
    {
    public:
        /// The same bytes with the bits of each field replaced by its value.
        [[nodiscard]] std::optional<QByteArray> mergeInto(const QByteArray &datas) const;

    private:
        friend class VqUsrOpt;

        /// A field, and what its widgets showed: the states of its boxes or the texts of its
        /// line edits or combo box, in the order of its entries.
        struct Value
        {
            template <typename Field>
            [[nodiscard]] const Field &as() const
            {
                return static_cast<const Field &>(*field);
            }

            std::shared_ptr<const OptFieldBase> field;
            std::vector<bool> states;
            QStringList texts;
        };

        bool updateUsrOptFlashDatasByBoolWidget(const Value &value,
                                                OptionWords::Writer &words) const;
        bool updateUsrOptFlashDatasBySValueWidget(const Value &value,
                                                  OptionWords::Writer &words) const;
        bool updateUsrOptFlashDatasByVListWidget(const Value &value,
                                                 OptionWords::Writer &words) const;
        bool updateUsrOptFlashDatasByWRPsWidget(const Value &value,
                                                OptionWords::Writer &words) const;
        bool updateUsrOptFlashDatasByUDatasWidget(const Value &value,
                                                  OptionWords::Writer &words) const;

        std::vector<Value> m_values;
        qint64 m_optFlashStartAddr = -1;
        bool m_usedBySerilo = false;
        bool m_isPartLoaded = false;
        ErrorSink m_report;
    };

    /// Without signal_En, messages go to the console. With disableTranslate, an English panel
    /// turns the catalog of the whole process off.
    explicit VqUsrOpt(bool isChineseLanguage = false, bool usedBySerilo = false,
                      bool disableTranslate = false, bool signal_En = true);
    ~VqUsrOpt() override;

    /// The part numbers, sorted; empty after a failure.
    [[nodiscard]] QStringList getDevsSupported(const QString &linkFilePath,
                                               bool isForSerilo = false) const;

    /// Loads a part, and shows its fields with their default values.
    [[nodiscard]] bool getMcuInfo(const QString &partNumber, const QString &mcuDesFileLinkPath,
                                  const QString &mcuDesFilesDir);

    /// Whether the last load succeeded. If not, mcuInf is not to be trusted, and the panel neither
    /// shows nor merges anything.
    [[nodiscard]] bool isPartLoaded() const { return m_isPartLoaded; }

    /// Shows the bytes that were read from the start of the option area.
    [[nodiscard]] bool updateUiByFlashDatas(const QByteArray &datas);

    /// Whether every field shows the bytes of the last updateUiByFlashDatas(), as edited since,
    /// rather than the part's defaults, the registers or a show that failed part-way.
    [[nodiscard]] bool showsFlashDatas() const { return m_showsFlashDatas; }

    /// The same bytes with the bits of each field replaced by what its widget shows.
    [[nodiscard]] std::optional<QByteArray> updateUsrOptDatasByUi(const QByteArray &datas) const;

    /// What the widgets show now.
    [[nodiscard]] Choices shownChoices() const;

    /// Shows the option registers, which can be read even under read protection.
    [[nodiscard]] bool updateUiByRegDatas(const Words &registers);

    [[nodiscard]] std::optional<Words> makeDataDictWithBytes(const QByteArray &datas) const;
    [[nodiscard]] std::optional<QByteArray> makeBytesWithWordsDict(const Words &words) const;

    [[nodiscard]] QString getRdpLevelTxt() const;
    [[nodiscard]] bool ifSeriloCanModifyRDP() const;

    /// The register bits of the RDP field, under "raddr", "rboffset" and "rbwidth".
    [[nodiscard]] QMap<QString, qint64> regMsgOfRDP() const;
    [[nodiscard]] bool isReadProtectedByRegValue(quint32 registerValue) const;

    void setAllWRPsStates(Qt::CheckState state);

    McuDes mcuInf;

    /// The registers that updateUiByRegDatas() needs.
    QList<quint32> usrOptFieldsRegAddrList;

signals:
    void errOut(const QString &text);
    void msgOut(const QString &text);

private:
    /// The routines of one kind of field.
    struct Kind;
    [[nodiscard]] static const Kind &kindOf(const QString &fieldType);

    void err_emit(const QString &text);
    void msg_emit(const QString &text);
    [[nodiscard]] bool requirePart();
    [[nodiscard]] const Entry *entryNamed(const QString &name) const;
    [[nodiscard]] std::vector<const Entry *> entriesOfType(const QString &fieldType) const;
    [[nodiscard]] QString inLanguage(const Descriptions &texts) const;
    [[nodiscard]] bool createField(pugi::xml_node element);

    // VqUsrOptWidgets.cpp
    void setUpTables();
    void emptyUnusedTables();
    template <typename Field>
    [[nodiscard]] bool addField(pugi::xml_node element, void (VqUsrOpt::*addWidgets)(Entry &));
    [[nodiscard]] bool usrOptCreateVListFieldObjAndWidgets(pugi::xml_node element);
    [[nodiscard]] bool usrOptCreateBoolFieldObjAndWidgets(pugi::xml_node element);
    [[nodiscard]] bool usrOptCreateSValueFieldObjAndWidgets(pugi::xml_node element);
    [[nodiscard]] bool usrOptCreateWRPsFieldObjAndWidgets(pugi::xml_node element);
    [[nodiscard]] bool usrOptCreateUDatasFieldObjAndWidgets(pugi::xml_node element);
    void addComboBox(Entry &entry);
    void addCheckBox(Entry &entry);
    void addLineEdit(Entry &entry);
    void fillProtectionTable(Entry &entry);
    void fillDataTable(Entry &entry);
    void layoutOtherUsrOption();
    void removeAllInLayout(QLayoutItem *item);
    void usrOptBoolFieldCheckStateChange(int state);

    // VqUsrOptValues.cpp
    bool updateUsrOptBoolWidgetByFlashDatas(const Entry &entry, const Words &words);
    bool updateUsrOptSValueWidgetByFlashDatas(const Entry &entry, const Words &words);
    bool updateUsrOptVListWidgetByFlashDatas(const Entry &entry, const Words &words);
    bool updateUsrOptWRPsWidgetByFlashDatas(const Entry &entry, const Words &words);
    bool updateUsrOptUDatasWidgetByFlashDatas(const Entry &entry, const Words &words);
    bool updateUsrOptBoolWidgetByRegDatas(const Entry &entry, const Words &registers);
    bool updateUsrOptSValueWidgetByRegDatas(const Entry &entry, const Words &registers);
    bool updateUsrOptVListWidgetByRegDatas(const Entry &entry, const Words &registers);
    bool updateUsrOptWRPsWidgetByRegDatas(const Entry &entry, const Words &registers);
    bool updateUsrOptUDatasWidgetByRegDatas(const Entry &entry, const Words &registers);
    [[nodiscard]] QLabel *dataLabel(int row) const;
    [[nodiscard]] QLineEdit *dataEdit(int row) const;

    const bool signalEn;
    const bool isChineseLanguage;
    std::unique_ptr<Ui_usrOption> ui;
    QVBoxLayout *lyOtherOptions = nullptr;
    std::vector<Entry> dictUsrOpts; ///< In the order of the description file.
    ::MccField MccField;

    ErrorSink m_report;
    McuDesReader m_partReader;
    OptFieldReader m_fieldReader;
    bool m_isPartLoaded = false;
    bool m_showsFlashDatas = false;

    /// Never shown. It owns the left column's widgets before they are laid out, which a failed
    /// load never comes to, and after they are taken out.
    std::unique_ptr<QWidget> m_backstage;
};
