// make_manual <manual.md> <manual.pdf>: typesets a user manual.

#include "platform/Console.h"
#include "platform/Desktop.h"
#include "platform/Failure.h"
#include "platform/Files.h"

#include <QDir>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace {

// In pixels of a page at 96 dpi.
constexpr int resolution = 96;
constexpr QSize largestPicture(620, 560);

const QColor headingColour(20, 33, 61);

void styleBlock(const QTextBlock &block)
{
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    const bool isCode = format.hasProperty(QTextFormat::BlockCodeLanguage);
    const bool isTight = isCode || cursor.currentTable();
    format.setTopMargin(format.headingLevel() > 1 ? 18 : 0);
    format.setBottomMargin(isTight ? 0 : block.textList() ? 3 : 8);
    format.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    if (isCode)
        format.setBackground(QColor(0xF2F2F2));
    cursor.setBlockFormat(format);

    if (format.headingLevel() > 0) {
        QTextCharFormat heading;
        heading.setForeground(headingColour);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(heading);
    }
}

void styleTable(QTextTable &table)
{
    QTextTableFormat format = table.format();
    format.setBorderCollapse(true);
    format.setBorder(1); // Qt draws no grid for a thinner one.
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::lightGray);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setBottomMargin(8);
    format.setHeaderRowCount(1);
    table.setFormat(format);
}

/// Loads the picture that the cursor has selected and shrinks it to fit a page.
bool fitPicture(QTextCursor &cursor, const QDir &folder, QString *error)
{
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    const QImage picture(folder.filePath(format.name()));
    if (picture.isNull())
        return platform::falseBecause(error, "Cannot read the picture " + format.name());
    cursor.document()->addResource(QTextDocument::ImageResource, format.name(), picture);
    const QSize size =
        picture.size().scaled(largestPicture.boundedTo(picture.size()), Qt::KeepAspectRatio);
    format.setWidth(size.width());
    format.setHeight(size.height());
    cursor.setCharFormat(format);
    return true;
}

bool typeset(QTextDocument &document, const QString &source, QString *error)
{
    const auto markdown = platform::readFile(source, error);
    if (!markdown)
        return false;
    QFont font = platform::interfaceFont();
    font.setPointSize(10);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(*markdown));

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        styleBlock(block);
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            styleTable(*table);
    }
    const QString pictureMark(QChar::ObjectReplacementCharacter);
    for (QTextCursor at = document.find(pictureMark); !at.isNull();
         at = document.find(pictureMark, at)) {
        if (!fitPicture(at, QFileInfo(source).dir(), error))
            return false;
    }
    return true;
}

bool print(const QTextDocument &document, QIODevice &file)
{
    QPdfWriter pdf(&file);
    pdf.setTitle(document.firstBlock().text());
    pdf.setResolution(resolution);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Printing a document adds margins of its own, with the page number in them.
    pdf.setPageMargins({});
    document.print(&pdf);
    return file.pos() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();

    QString error = "Usage: make_manual <manual.md> <manual.pdf>";
    QTextDocument document;
    const auto printTo = [&](QIODevice &file) { return print(document, file); };
    if (arguments.size() == 3 && typeset(document, arguments[1], &error)
        && platform::replaceFile(arguments[2], printTo, &error))
        return EXIT_SUCCESS;
    platform::printError("make_manual", error);
    return EXIT_FAILURE;
}
