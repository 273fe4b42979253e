#include "Ribbex/HexTool.h"
#include "ui_Ribbex.h"

#include "Ribbex/usr_def.h"
#include "platform/Catalog.h"
#include "platform/Files.h"
#include "shell/Boxes.h"
#include "shell/LogPane.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QStandardPaths>

using platform::translated;

namespace ribbex {

namespace {

constexpr int dragStripHeight = 35;
constexpr int dragStripRefreshMs = 30;

} // namespace

HexTool::HexTool() : ui(std::make_unique<Ui_Ribbex>())
{
    // The language is in force by now, so the form comes up translated.
    ui->setupUi(this);
    setWindowIcon(QIcon(":/img/img/logo.ico"));
    for (const QString &error : m_language.errors())
        errShow(error);
    init_layout();
    init_ui();
    connectSignals();
}

HexTool::~HexTool() = default;

void HexTool::init_layout()
{
    setCentralWidget(ui->frameAll);
    setWindowState(Qt::WindowNoState);
}

void HexTool::init_ui()
{
    setWindowTitle(translated("VQ Corvantix | Hex file parser"));
    for (QCheckBox *option :
         {ui->checkBox_ad0x, ui->checkBox_ad_dh, ui->checkBox_ad_space, ui->checkBox_genArr})
        option->setChecked(true);
    startTimer(dragStripRefreshMs);
}

void HexTool::connectSignals()
{
    connect(ui->pushButton_LoadImageData, &QPushButton::clicked, this, &HexTool::load_hex_file);
    connect(ui->pushButton_par, &QPushButton::clicked, this, &HexTool::parse_hex_file);
    connect(ui->btnClearMsg, &QPushButton::clicked, ui->tBMsg, &QTextBrowser::clear);
    connect(&m_converter, &Converter::msgOut, this, &HexTool::msgShow);
    connect(&m_converter, &Converter::errOut, this, &HexTool::errShow);

    connect(ui->actionAbout_Qt_A, &QAction::triggered, this, &HexTool::show_about_qt);
    connect(ui->actionLicence_L, &QAction::triggered, this, &HexTool::show_lgpl_v3);
    connect(ui->actionUpdate_history_H, &QAction::triggered, this,
            &HexTool::show_ver_update_history);
    connect(ui->actionUser_manual_D, &QAction::triggered, this, &HexTool::openUsrManual);
    connect(ui->actionAbout_software_S, &QAction::triggered, this, &HexTool::show_software_info);
}

void HexTool::load_hex_file()
{
    if (!platform::exists(file_name))
        file_name = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString chosen = QFileDialog::getOpenFileName(
        this, translated("Load hex file"), file_name, translated("data file (*.txt *.hex)"));
    if (chosen.size() <= int(qstrlen(".hex")))
        return;
    file_name = chosen;
    ui->lineEdit_filePath->setText(file_name);
}

void HexTool::parse_hex_file()
{
    // The window stands still until the conversion has ended.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_converter.convert(file_name, chosenOptions());
    QGuiApplication::restoreOverrideCursor();
}

Options HexTool::chosenOptions() const
{
    Options options;
    options.shape.width = ui->radioButton_8bits->isChecked()    ? Width::Bits8
                          : ui->radioButton_16bits->isChecked() ? Width::Bits16
                                                                : Width::Bits32;
    options.shape.endian = ui->radioButton_endian_big->isChecked() ? Endian::Big : Endian::Little;
    options.punctuation.prefix0x = ui->checkBox_ad0x->isChecked();
    options.punctuation.comma = ui->checkBox_ad_dh->isChecked();
    options.punctuation.space = ui->checkBox_ad_space->isChecked();
    options.punctuation.array = ui->checkBox_genArr->isChecked();
    options.binaryExtension = ui->lineEdit_FileExtName->text();
    options.writeFormattedText = ui->checkBox_assic_txt->isChecked();
    options.writeFpgaText = ui->checkBox_fpga->isChecked();
    return options;
}

void HexTool::msgShow(const QString &text)
{
    shell::appendLogLine(ui->tBMsg, "<font color=#339933>[ msg ]: {}</font>", text);
}

void HexTool::errShow(const QString &text)
{
    shell::appendLogLine(ui->tBMsg, "<font color=#FF0033>[ err ]: {}</font>", text);
}

void HexTool::show_about_qt()
{
    shell::showAboutQt(
        {translated("About Qt"), translated("OK"), windowIcon(), QPixmap(":/img/img/info.png")});
}

void HexTool::show_lgpl_v3()
{
    const shell::Box box{translated("LGPL v3 protocol"), translated("OK"), windowIcon()};
    if (QString error; !shell::showLicence(box, licenceFile, &error))
        errShow(error);
}

void HexTool::show_ver_update_history()
{
    const shell::Box box{translated("Update history"), translated("OK"), windowIcon()};
    const char *path = m_language.isChineseLanguage() ? chineseHistoryFile : englishHistoryFile;
    if (QString error; !shell::showUpdateHistory(box, path, &error))
        errShow(error);
}

void HexTool::openUsrManual()
{
    const char *path = m_language.isChineseLanguage() ? chineseManualFile : englishManualFile;
    if (QString error; !shell::openManual(path, &error))
        errShow(error);
}

void HexTool::show_software_info()
{
    shell::showMessage(
        {translated("Software information"), translated("Yes(&Y)"), windowIcon()},
        translated("<p align='center'>VQ Corvantix<br>url: {}<br>Hex file parser<br>{}</p>",
                   shell::makerUrl(), SoftWareVersion));
}

void HexTool::timerEvent(QTimerEvent *)
{
    set_areal_movable(QRect(0, 0, width(), dragStripHeight));
}

void HexTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_ptPress = event->pos();
    m_isPressed = m_areal_movable.contains(m_ptPress);
}

void HexTool::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isPressed)
        return;
    if (isMaximized())
        showNormal();
    move(pos() + event->pos() - m_ptPress);
}

void HexTool::mouseReleaseEvent(QMouseEvent *)
{
    m_isPressed = false;
}

void HexTool::mouseDoubleClickEvent(QMouseEvent *)
{
    if (m_areal_movable.contains(m_ptPress))
        showMaximized();
}

} // namespace ribbex
