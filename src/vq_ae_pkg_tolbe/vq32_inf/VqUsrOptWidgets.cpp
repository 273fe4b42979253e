// How VqUsrOpt builds and lays out the widgets of a part's fields.

#include "vq_ae_pkg_tolbe/vq32_inf/VqUsrOpt.h"

#include "platform/Catalog.h"
#include "ui_usrOption.h"
#include "vq_ae_pkg_tolbe/vq32_inf/OptionColours.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>

using platform::translated;

namespace {

constexpr int rowHeight = 25;
constexpr QLatin1String boolBoxPrefix("chkBool_", 8);

// A widget's own sheet outranks the panel's, so the orange state has to be repeated here.
constexpr char protectionBoxStyle[] = R"(
    QCheckBox { color: #000000; spacing: 5px; font-size: 9pt; }
    QCheckBox[chkti="2"] { color: #FF9966; }
    QCheckBox::indicator { width: 13px; height: 13px; }
)";

/// A style sheet's text colour is also the tick's, and a white tick is lost in its white box.
class DarkTickBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QCheckBox::paintEvent(event);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        option.palette = QApplication::palette();
        QPainter painter(this);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    }
};

struct Column
{
    QString title;
    int width;
};

void setUpTable(QTableWidget &table, const QList<Column> &columns, int rows)
{
    table.setColumnCount(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        table.setHorizontalHeaderItem(i, new QTableWidgetItem(columns[i].title));
        table.setColumnWidth(i, columns[i].width);
    }
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.horizontalHeader()->setStretchLastSection(true);
    table.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table.horizontalHeader()->setFixedHeight(rowHeight);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setMinimumSectionSize(rowHeight);
    table.verticalHeader()->setDefaultSectionSize(rowHeight);
    table.verticalHeader()->hide();
    table.setRowCount(rows);
}

void emptyCells(QTableWidget &table)
{
    // The table would delete them only later, and until then the old names would still be found.
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column)
            delete table.cellWidget(row, column);
    }
    table.clearContents();
}

enum class Fit { Fill, Centre };

QFrame *cellWith(QWidget *widget, Fit fit)
{
    auto *cell = new QFrame;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    if (fit == Fit::Centre) {
        layout->insertStretch(0);
        layout->addStretch();
    }
    return cell;
}

QTableWidgetItem *textItem(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(static_cast<int>(alignment));
    return item;
}

QLabel *plainLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *captionOf(const OptFieldBase &field, const QString &prefix, QWidget *parent)
{
    QLabel *label = plainLabel(field.caption(), parent);
    label->setObjectName(prefix + field.Name);
    colourText(*label, knownOptionColour);
    return label;
}

QLineEdit *numberEdit(const QString &text, QWidget *parent = nullptr)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

/// Two halves of equal width, so that the rows line up.
void addRow(QVBoxLayout &column, QWidget *left, QWidget *right)
{
    auto *row = new QHBoxLayout;
    column.addLayout(row);
    row->addWidget(left, 1);
    if (right)
        row->addWidget(right, 1);
}

} // namespace

void VqUsrOpt::setUpTables()
{
    setUpTable(*ui->tableWidget_WriteProtection,
               {{translated("WRPs"), 100},
                {translated("Protection address"), 150},
                {translated("Description"), 80}},
               16);
    setUpTable(*ui->tableWidget_UserData, {{translated("Name"), 100}, {translated("Value"), 100}},
               2);
}

void VqUsrOpt::emptyUnusedTables()
{
    if (entriesOfType(OptFieldWRPs::FIELD_TYPE).empty())
        emptyCells(*ui->tableWidget_WriteProtection);
    if (entriesOfType(OptFieldDatas::FIELD_TYPE).empty())
        emptyCells(*ui->tableWidget_UserData);
}

template <typename Field>
bool VqUsrOpt::addField(pugi::xml_node element, void (VqUsrOpt::*addWidgets)(Entry &))
{
    auto field = std::make_unique<Field>();
    if (!m_fieldReader.read(element, *field))
        return false;
    if (field->IsExist) {
        Entry &entry = dictUsrOpts.emplace_back();
        entry.field = std::move(field);
        (this->*addWidgets)(entry);
    }
    return true;
}

bool VqUsrOpt::usrOptCreateVListFieldObjAndWidgets(pugi::xml_node element)
{
    return addField<OptFieldWithValueList>(element, &VqUsrOpt::addComboBox);
}

bool VqUsrOpt::usrOptCreateBoolFieldObjAndWidgets(pugi::xml_node element)
{
    return addField<OptFieldBool>(element, &VqUsrOpt::addCheckBox);
}

bool VqUsrOpt::usrOptCreateSValueFieldObjAndWidgets(pugi::xml_node element)
{
    return addField<OptFieldSingleValue>(element, &VqUsrOpt::addLineEdit);
}

bool VqUsrOpt::usrOptCreateWRPsFieldObjAndWidgets(pugi::xml_node element)
{
    return addField<OptFieldWRPs>(element, &VqUsrOpt::fillProtectionTable);
}

bool VqUsrOpt::usrOptCreateUDatasFieldObjAndWidgets(pugi::xml_node element)
{
    return addField<OptFieldDatas>(element, &VqUsrOpt::fillDataTable);
}

void VqUsrOpt::addComboBox(Entry &entry)
{
    const auto &field = entry.as<OptFieldWithValueList>();
    entry.lbWidget = captionOf(field, "lbVList_", m_backstage.get());
    auto *box = entry.cbbWidget = new QComboBox(m_backstage.get());
    box->setObjectName("cbbVList_" + field.Name);
    for (const OptFieldValue &value : field.Values) {
        const int index = box->count();
        box->addItem(value.TextShow);
        box->setItemData(index, inLanguage(value.DesStr), Qt::ToolTipRole);
        if (value.IsDefault)
            box->setCurrentIndex(index);
    }
}

void VqUsrOpt::addCheckBox(Entry &entry)
{
    const auto &field = entry.as<OptFieldBool>();
    auto *box = entry.chkWidget = new DarkTickBox(field.caption(), m_backstage.get());
    box->setObjectName(boolBoxPrefix + field.Name);
    box->setChecked(field.defaultTrue);
    box->setToolTip(inLanguage(field.valueFor(field.defaultTrue).DesStr));
    connect(box, &QCheckBox::stateChanged, this, &VqUsrOpt::usrOptBoolFieldCheckStateChange);
}

void VqUsrOpt::addLineEdit(Entry &entry)
{
    const auto &field = entry.as<OptFieldSingleValue>();
    entry.lbWidget = captionOf(field, "lbSValue_", m_backstage.get());
    entry.leWidget = numberEdit(field.DefaultValue, m_backstage.get());
    entry.leWidget->setObjectName("leSValue_" + field.Name);
    entry.leWidget->setToolTip(inLanguage(field.ValueDes));
}

void VqUsrOpt::fillProtectionTable(Entry &entry)
{
    const auto &field = entry.as<OptFieldWRPs>();
    QTableWidget &table = *ui->tableWidget_WriteProtection;
    emptyCells(table);
    table.setRowCount(field.WRPsNumber);
    for (int row = 0; row < field.WRPsNumber; ++row) {
        const OptWrpItem &item = *field.items[row];
        auto *box = entry.chkWidgets[item.Name] = new QCheckBox(item.Name);
        box->setObjectName("chkWRPs_" + item.Name);
        box->setProperty("chkti", "1");
        box->setStyleSheet(protectionBoxStyle);
        box->setChecked(field.DefaultTrue);
        table.setCellWidget(row, 0, cellWith(box, Fit::Centre));
        table.setItem(row, 1, textItem(item.SectorAddr, Qt::AlignCenter));
        table.setItem(row, 2, textItem(inLanguage(item.Des), Qt::AlignLeft | Qt::AlignVCenter));
    }
}

void VqUsrOpt::fillDataTable(Entry &entry)
{
    const auto &field = entry.as<OptFieldDatas>();
    QTableWidget &table = *ui->tableWidget_UserData;
    emptyCells(table);
    table.setRowCount(field.itemNum);
    for (int row = 0; row < field.itemNum; ++row) {
        const OptDataItem &item = *field.items[row];
        QLabel *label = plainLabel(item.Name);
        label->setAlignment(Qt::AlignCenter);
        label->setProperty("lbti", "1");
        label->setToolTip(platform::format(isChineseLanguage ? "{}({} bits)。" : "{}({} bits).",
                                           inLanguage(item.Des), item.OptFlashBitWidth));
        QLineEdit *edit = numberEdit(item.DefaultValue);
        edit->setProperty("leti", "1");
        table.setCellWidget(row, 0, cellWith(label, Fit::Fill));
        table.setCellWidget(row, 1, cellWith(edit, Fit::Fill));
    }
}

void VqUsrOpt::layoutOtherUsrOption()
{
    removeAllInLayout(lyOtherOptions);
    for (const Entry *entry : entriesOfType(OptFieldWithValueList::FIELD_TYPE))
        addRow(*lyOtherOptions, entry->lbWidget, entry->cbbWidget);

    const auto flags = entriesOfType(OptFieldBool::FIELD_TYPE);
    for (size_t i = 0; i < flags.size(); i += 2) {
        addRow(*lyOtherOptions, flags[i]->chkWidget,
               i + 1 < flags.size() ? flags[i + 1]->chkWidget : nullptr);
    }

    for (const Entry *entry : entriesOfType(OptFieldSingleValue::FIELD_TYPE))
        addRow(*lyOtherOptions, entry->lbWidget, entry->leWidget);
    lyOtherOptions->addStretch();
}

void VqUsrOpt::removeAllInLayout(QLayoutItem *item)
{
    if (QLayout *layout = item->layout()) {
        while (QLayoutItem *taken = layout->takeAt(0)) {
            removeAllInLayout(taken);
            delete taken;
            layout->update();
        }
    } else if (QWidget *widget = item->widget()) {
        widget->setParent(m_backstage.get());
        widget->deleteLater();
    }
}

void VqUsrOpt::usrOptBoolFieldCheckStateChange(int state)
{
    // After a failed load the boxes on show are the former part's, whose fields are gone.
    const Entry *entry = entryNamed(sender()->objectName().mid(boolBoxPrefix.size()));
    if (!entry || entry->chkWidget != sender())
        return;
    const OptFieldValue &value = entry->as<OptFieldBool>().valueFor(state == Qt::Checked);
    entry->chkWidget->setToolTip(inLanguage(value.DesStr));
}
