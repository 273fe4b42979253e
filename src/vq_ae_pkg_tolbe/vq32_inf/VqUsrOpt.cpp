#include "vq_ae_pkg_tolbe/vq32_inf/VqUsrOpt.h"

#include "platform/Catalog.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "ui_usrOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

using platform::translated;

namespace {

constexpr char moduleName[] = "vqUsrOpt";

constexpr char panelStyle[] = R"(
    * { font-size: 10pt; }
    #scrollAreaOtherUserOptions, #scrollAreaWcOtherUserOptions { background: transparent; }
    QTableWidget { background: white; border: 1px solid #000000; }
    QTableWidget::item { color: #000000; }
    QTableWidget::item:hover { background: rgba(92, 188, 227, 200); }
    QTableWidget::item:selected { background: #1B89A1; }
    QHeaderView::section, QTableCornerButton::section {
        padding: 3px; margin: 0; color: #DCDCDC;
        border: 1px solid #242424; border-left-width: 0; border-top-width: 0;
        background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #646464, stop: 1 #525252);
    }
    QLineEdit[leti="1"] { color: #000000; border: none; background: transparent; }
    QLineEdit[leti="2"] { color: #FF9966; border: none; }
    QCheckBox { color: #FFFFFF; }
    QCheckBox[chkti="1"], QLabel[lbti="1"] { color: #000000; }
    QCheckBox[chkti="2"], QLabel[lbti="2"] { color: #FF9966; }
)";

} // namespace

struct VqUsrOpt::Kind
{
    const char *fieldType;
    int failureCode;
    bool ownsTable;
    bool (VqUsrOpt::*create)(pugi::xml_node);
    bool (VqUsrOpt::*showFlash)(const Entry &, const Words &);
    bool (VqUsrOpt::*showRegisters)(const Entry &, const Words &);
    bool (Choices::*merge)(const Choices::Value &, OptionWords::Writer &) const;
};

const VqUsrOpt::Kind &VqUsrOpt::kindOf(const QString &fieldType)
{
    static constexpr Kind kinds[] = {
        {OptFieldBool::FIELD_TYPE, 1, false, &VqUsrOpt::usrOptCreateBoolFieldObjAndWidgets,
         &VqUsrOpt::updateUsrOptBoolWidgetByFlashDatas, &VqUsrOpt::updateUsrOptBoolWidgetByRegDatas,
         &Choices::updateUsrOptFlashDatasByBoolWidget},
        {OptFieldSingleValue::FIELD_TYPE, 2, false, &VqUsrOpt::usrOptCreateSValueFieldObjAndWidgets,
         &VqUsrOpt::updateUsrOptSValueWidgetByFlashDatas,
         &VqUsrOpt::updateUsrOptSValueWidgetByRegDatas,
         &Choices::updateUsrOptFlashDatasBySValueWidget},
        {OptFieldWithValueList::FIELD_TYPE, 3, false,
         &VqUsrOpt::usrOptCreateVListFieldObjAndWidgets,
         &VqUsrOpt::updateUsrOptVListWidgetByFlashDatas,
         &VqUsrOpt::updateUsrOptVListWidgetByRegDatas,
         &Choices::updateUsrOptFlashDatasByVListWidget},
        {OptFieldWRPs::FIELD_TYPE, 4, true, &VqUsrOpt::usrOptCreateWRPsFieldObjAndWidgets,
         &VqUsrOpt::updateUsrOptWRPsWidgetByFlashDatas, &VqUsrOpt::updateUsrOptWRPsWidgetByRegDatas,
         &Choices::updateUsrOptFlashDatasByWRPsWidget},
        {OptFieldDatas::FIELD_TYPE, 5, true, &VqUsrOpt::usrOptCreateUDatasFieldObjAndWidgets,
         &VqUsrOpt::updateUsrOptUDatasWidgetByFlashDatas,
         &VqUsrOpt::updateUsrOptUDatasWidgetByRegDatas,
         &Choices::updateUsrOptFlashDatasByUDatasWidget},
    };
    static_assert(std::size(kinds) == UsrOptFieldType.size());
    return *std::find_if(std::begin(kinds), std::end(kinds),
                         [&](const Kind &kind) { return fieldType == kind.fieldType; });
}

VqUsrOpt::VqUsrOpt(bool isChineseLanguage, bool usedBySerilo, bool disableTranslate, bool signal_En)
    : mcuInf(usedBySerilo),
      signalEn(signal_En),
      isChineseLanguage(isChineseLanguage),
      ui(std::make_unique<Ui_usrOption>()),
      m_report([this](const QString &text) { err_emit(text); }),
      m_partReader(m_report),
      m_fieldReader(mcuInf, usrOptFieldsRegAddrList, m_report),
      m_backstage(std::make_unique<QWidget>())
{
    ui->setupUi(this);
    if (disableTranslate && !isChineseLanguage) {
        platform::installCatalog(platform::joinPath(
            platform::programFolder(), "gettextNone/zh_EN/LC_MESSAGES/tr_vqUsrOpt.mo"));
    }
    lyOtherOptions = new QVBoxLayout(ui->scrollAreaWcOtherUserOptions);
    lyOtherOptions->setContentsMargins(4, 4, 4, 4);
    setUpTables();
    setStyleSheet(panelStyle);
}

VqUsrOpt::~VqUsrOpt() = default;

QStringList VqUsrOpt::getDevsSupported(const QString &linkFilePath, bool isForSerilo) const
{
    return m_partReader.getDevsSupported(linkFilePath, isForSerilo);
}

bool VqUsrOpt::getMcuInfo(const QString &partNumber, const QString &mcuDesFileLinkPath,
                          const QString &mcuDesFilesDir)
{
    m_isPartLoaded = false;
    m_showsFlashDatas = false;
    dictUsrOpts.clear();
    usrOptFieldsRegAddrList.clear();
    m_backstage = std::make_unique<QWidget>();

    if (!m_partReader.readPart(partNumber, mcuDesFileLinkPath, mcuDesFilesDir, mcuInf,
                               [this](pugi::xml_node element) { return createField(element); }))
        return false;
    layoutOtherUsrOption();
    emptyUnusedTables();
    m_isPartLoaded = true;
    return true;
}

bool VqUsrOpt::createField(pugi::xml_node element)
{
    const QString name = element.name();
    const Kind &kind = kindOf(element.attribute("FieldType").value());
    if (entryNamed(name)) {
        err_emit(translated("field [{}] already exists!", name));
        return false;
    }
    if (kind.ownsTable && !entriesOfType(kind.fieldType).empty()) {
        err_emit(translated("[{0}] is a second field of type [{1}]!", name, kind.fieldType));
        return false;
    }
    return (this->*kind.create)(element);
}

bool VqUsrOpt::updateUiByFlashDatas(const QByteArray &datas)
{
    m_showsFlashDatas = false;
    const auto words = makeDataDictWithBytes(datas);
    if (!words || !requirePart())
        return false;
    for (const Entry &entry : dictUsrOpts) {
        const Kind &kind = kindOf(entry.field->fieldType());
        if (!(this->*kind.showFlash)(entry, *words)) {
            err_emit(platform::format("{} {}", kind.failureCode, entry.field->Name));
            return false;
        }
    }
    m_showsFlashDatas = true;
    return true;
}

std::optional<QByteArray> VqUsrOpt::updateUsrOptDatasByUi(const QByteArray &datas) const
{
    return shownChoices().mergeInto(datas);
}

VqUsrOpt::Choices VqUsrOpt::shownChoices() const
{
    Choices choices;
    choices.m_optFlashStartAddr = mcuInf.optFlashStartAddr;
    choices.m_usedBySerilo = mcuInf.usedBySerilo;
    choices.m_isPartLoaded = m_isPartLoaded;
    choices.m_report = m_report;
    for (const Entry &entry : dictUsrOpts) {
        Choices::Value &value = choices.m_values.emplace_back();
        value.field = entry.field;
        if (entry.chkWidget)
            value.states.push_back(entry.chkWidget->isChecked());
        if (entry.leWidget)
            value.texts << entry.leWidget->text();
        if (entry.cbbWidget)
            value.texts << entry.cbbWidget->currentText();
        if (const auto *table = dynamic_cast<const OptFieldWRPs *>(entry.field.get())) {
            for (const auto &item : table->items)
                value.states.push_back(entry.chkWidgets.value(item->Name)->isChecked());
        }
        if (const auto *table = dynamic_cast<const OptFieldDatas *>(entry.field.get())) {
            for (int row = 0; row < table->itemNum; ++row)
                value.texts << dataEdit(row)->text();
        }
    }
    return choices;
}

std::optional<QByteArray> VqUsrOpt::Choices::mergeInto(const QByteArray &datas) const
{
    auto words = OptionWords::fromBytes(datas, m_optFlashStartAddr, m_report);
    if (!words)
        return std::nullopt;
    if (!m_isPartLoaded) {
        m_report(translated("No MCU description is loaded!"));
        return std::nullopt;
    }
    OptionWords::Writer writer(*words, m_report);
    for (const Value &value : m_values) {
        if (!(this->*kindOf(value.field->fieldType()).merge)(value, writer))
            return std::nullopt;
    }
    return OptionWords::toBytes(*words, m_optFlashStartAddr, m_report);
}

bool VqUsrOpt::updateUiByRegDatas(const Words &registers)
{
    m_showsFlashDatas = false;
    if (!requirePart())
        return false;
    msg_emit(translated("Start using register data to update Usr-OPT's Ui..."));
    for (const Entry &entry : dictUsrOpts) {
        if (!(this->*kindOf(entry.field->fieldType()).showRegisters)(entry, registers))
            return false;
    }
    msg_emit(translated(
        "The orange font indicates that the current device has this parameter, but it cannot be obtained when the read protection is enabled!"));
    return true;
}

std::optional<VqUsrOpt::Words> VqUsrOpt::makeDataDictWithBytes(const QByteArray &datas) const
{
    return OptionWords::fromBytes(datas, mcuInf.optFlashStartAddr, m_report);
}

std::optional<QByteArray> VqUsrOpt::makeBytesWithWordsDict(const Words &words) const
{
    return OptionWords::toBytes(words, mcuInf.optFlashStartAddr, m_report);
}

QString VqUsrOpt::getRdpLevelTxt() const
{
    const Entry *rdp = entryNamed(readProtectionField);
    return rdp ? rdp->cbbWidget->currentText() : QString();
}

bool VqUsrOpt::ifSeriloCanModifyRDP() const
{
    const Entry *rdp = entryNamed(readProtectionField);
    return !rdp || rdp->as<OptFieldWithValueList>().SeriloWriteAble;
}

QMap<QString, qint64> VqUsrOpt::regMsgOfRDP() const
{
    const Entry *rdp = entryNamed(readProtectionField);
    if (!rdp)
        return {};
    const OptBits &bits = rdp->as<OptFieldWithValueList>();
    return {{"raddr", bits.RegAddr}, {"rboffset", bits.RegOffset}, {"rbwidth", bits.RegBitWidth}};
}

bool VqUsrOpt::isReadProtectedByRegValue(quint32 registerValue) const
{
    const Entry *rdp = entryNamed(readProtectionField);
    return !rdp || OptionWords::isReadProtected(rdp->as<OptFieldWithValueList>(), registerValue);
}

void VqUsrOpt::setAllWRPsStates(Qt::CheckState state)
{
    if (const Entry *entry = entryNamed(writeProtectionField)) {
        for (QCheckBox *box : entry->chkWidgets)
            box->setCheckState(state);
    }
}

void VqUsrOpt::err_emit(const QString &text)
{
    if (signalEn)
        emit errOut(text);
    else
        platform::printError(moduleName, text);
}

void VqUsrOpt::msg_emit(const QString &text)
{
    if (signalEn)
        emit msgOut(text);
    else
        platform::printMessage(moduleName, text);
}

bool VqUsrOpt::requirePart()
{
    if (!m_isPartLoaded)
        err_emit(translated("No MCU description is loaded!"));
    return m_isPartLoaded;
}

const VqUsrOpt::Entry *VqUsrOpt::entryNamed(const QString &name) const
{
    const auto found = std::find_if(dictUsrOpts.begin(), dictUsrOpts.end(),
                                    [&](const Entry &entry) { return entry.field->Name == name; });
    return found == dictUsrOpts.end() ? nullptr : &*found;
}

std::vector<const VqUsrOpt::Entry *> VqUsrOpt::entriesOfType(const QString &fieldType) const
{
    std::vector<const Entry *> found;
    for (const Entry &entry : dictUsrOpts) {
        if (entry.field->fieldType() == fieldType)
            found.push_back(&entry);
    }
    return found;
}

QString VqUsrOpt::inLanguage(const Descriptions &texts) const
{
    return texts.value(isChineseLanguage ? chineseKey : englishKey);
}
